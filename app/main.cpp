#include "app/Start.h"
#include "app/Unit1.h"
#include "project/CommandLine.h"
#include "project/Files.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    // --generate, --check, --help and --version: the modules and QtCore only, no window and
    // no display.
    if (project::IsCommandLineRun(argc, argv)) {
        QCoreApplication app(argc, argv);
        return project::RunCommandLine(project::LosslessArguments(argc, argv));
    }
    // A wrong command line is told before anything needs a display.
    std::string error;
    if (!project::CheckWindowArguments(argc, argv, &error)) {
        std::fprintf(stderr, "%s\nTry 'korvel --help'.\n", error.c_str());
        return project::kExitUsage;
    }

    // The window, `korvel [FILE]`; Qt takes its own options (-platform, -style) first.
    StartWarmUp warmUp;  // the font configuration is read while the application object is built
    QApplication app(argc, argv);
    const QString file = project::WindowFile(project::LosslessArguments(argc, argv));
    TForm1 *window = StartMainWindow(file, &warmUp);  // opens `file`, when given, once the window is whole
    const int result = app.exec();
    delete window;
    return result;
}
