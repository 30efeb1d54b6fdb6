#include "app/Start.h"

#include "app/Diagram.h"
#include "app/Unit1.h"

#include <QApplication>

TForm1 *StartMainWindow()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Генератор кода"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));
    Diagram::loadFonts();
    auto *window = new TForm1(nullptr, TForm1::Build::FrontFirst);
    window->show();
    return window;
}
