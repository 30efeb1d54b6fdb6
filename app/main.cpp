#include "app/Start.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TForm1 *window = StartMainWindow();
    const int result = app.exec();
    delete window;
    return result;
}
