// The command line of `korvel`, where it needs no window:
//     korvel --generate FILE [-o OUT.c]   the whole board's code of FILE, to OUT.c or stdout
//     korvel --check FILE CODE.c          exit 0 when CODE.c is what FILE generates, else 1
//                                         with a unified diff on stdout
//     korvel --report FILE                the board of FILE as Markdown on stdout
//     --strict (before or after the others) a warning exits 1 as an error does
//     korvel --help | --version
// A project file that cannot be read or generated prints "FILE:LINE: message" on stderr and
// exits 1, as does a file that cannot be read or written (with why), -o naming the project
// itself and a limit on the size of files (ulimit -f); a wrong command line prints what is
// wrong and exits 2. File names are taken as the bytes the command line holds, UTF-8 or not.
// --generate and --check print every verdict of the board's check on stderr ("FILE:LINE:
// ошибка: …", "FILE: предупреждение: …", the line where the verdict's key has one); an error
// exits 1 and writes nothing (no code, no diff), and so does a warning with --strict.
// --report prints the report whatever the check finds and exits 1 for an error (with
// --strict, for a warning too).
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

// Runs the command line `arguments` (program name first; LosslessArguments() of main()'s
// argv, so that a name that is not UTF-8 keeps its bytes) and returns the exit status.
// Needs a QCoreApplication. Ignores SIGXFSZ from then on.
int RunCommandLine(const QStringList &arguments, std::FILE *out = stdout, std::FILE *err = stderr);

// The window's command line, `korvel [FILE]` beside Qt's own options (-platform NAME,
// -style NAME, ...), checked before any application object exists: false with the message
// in `*error` for an option neither knows or for more than one FILE (exit 2).
bool CheckWindowArguments(int argc, char **argv, std::string *error);

// The project to open in the window, empty for none: what is left of the arguments once Qt's
// application object took its own options.
QString WindowFile(const QStringList &arguments);

}  // namespace project
