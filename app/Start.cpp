#include "app/Start.h"

#include "app/Diagram.h"
#include "app/Unit1.h"

#include <QApplication>

TForm1 *StartMainWindow(const QString &projectFile)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Генератор кода"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));
    Diagram::loadFonts();
    auto *window = new TForm1(nullptr, TForm1::Build::FrontFirst);
    window->show();
    if (!projectFile.isEmpty()) window->openWhenBuilt(projectFile);
    return window;
}
