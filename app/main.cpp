#include "app/Unit1.h"
#include "app/Diagram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Генератор кода"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));
    Diagram::loadFonts();
    auto *window = new TForm1;
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}
