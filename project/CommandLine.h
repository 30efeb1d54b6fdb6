// The command line of `korvel`, where it needs no window:
//     korvel --generate FILE [-o OUT.c]   the whole board's code of FILE, to OUT.c or stdout
//     korvel --check FILE CODE.c          exit 0 when CODE.c is what FILE generates, else 1
//                                         with a unified diff on stdout
//     korvel --report FILE                the board of FILE as Markdown on stdout
//     korvel --help | --version
// A project file that cannot be read or generated prints "FILE:LINE: message" on stderr and
// exits 1; a wrong command line prints what is wrong and exits 2. --generate and --check
// print every verdict of the board's check on stderr ("FILE: ошибка: …", "FILE:
// предупреждение: …"); an error exits 1 and writes nothing, and so does a warning with
// --strict (given before or after the other options). --report exits 1 for an error (with
// --strict, for a warning too), after printing the report.
#pragma once

#include <QStringList>

#include <cstdio>
#include <string>

namespace project {

// Exit statuses.
enum : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Whether the arguments (argv as main() gets it) ask for a run without a window: one of the
// options above. Read before any application object exists, so that a run without a window
// never touches the display.
bool IsCommandLineRun(int argc, char **argv);

// Runs the command line `arguments` (program name first, as QCoreApplication::arguments()
// gives them) and returns the exit status. Needs a QCoreApplication.
int RunCommandLine(const QStringList &arguments, std::FILE *out = stdout, std::FILE *err = stderr);

// The window's command line, `korvel [FILE]` beside Qt's own options (-platform NAME,
// -style NAME, ...), checked before any application object exists: false with the message
// in `*error` for an option neither knows or for more than one FILE (exit 2).
bool CheckWindowArguments(int argc, char **argv, std::string *error);

// The project to open in the window, empty for none: what is left of the arguments once Qt's
// application object took its own options.
QString WindowFile(const QStringList &arguments);

}  // namespace project
