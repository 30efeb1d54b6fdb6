#include "project/CommandLine.h"

#include "project/Files.h"
#include "project/Project.h"
#include "project/Report.h"

#include "core/BoardCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace project {

namespace {

constexpr const char *kSummary =
    "Korvel: STM32F100/F103 peripherals set up on block diagrams, and C code for them.\n"
    "Without options it opens the window (with FILE, that project).";

struct Options {
    QCommandLineOption generate{QStringLiteral("generate"),
                                QStringLiteral("Write the whole board's C code of the project FILE "
                                               "to standard output, or to OUT.c with -o."),
                                QStringLiteral("FILE")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("With --generate: write the code to OUT.c (a "
                                             "temporary file renamed over it when complete)."),
                              QStringLiteral("OUT.c")};
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Exit 0 when CODE.c is what the project FILE "
                                            "generates, else 1 with a unified diff on standard "
                                            "output."),
                             QStringLiteral("FILE")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Print the board of the project FILE as Markdown on "
                                             "standard output: device, clocks, pins, DMA1, "
                                             "interrupts and the board's check."),
                              QStringLiteral("FILE")};
    QCommandLineOption strict{QStringLiteral("strict"),
                              QStringLiteral("With --generate, --check or --report: a warning, of "
                                             "the reader or of the board's check, fails the run "
                                             "(exit 1) as an error does.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show Korvel's version and exit.")};
};

void Print(std::FILE *stream, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

void PrintLine(std::FILE *stream, const QString &text) { Print(stream, text.toStdString() + "\n"); }

int Usage(std::FILE *err, const QString &message)
{
    PrintLine(err, QStringLiteral("korvel: ") + message);
    PrintLine(err, QStringLiteral("Try 'korvel --help'."));
    return kExitUsage;
}

// A file named on the command line: its name's bytes as given (project/Files.h) and the
// same bytes for messages.
struct Named {
    explicit Named(const QString &argument) : bytes(NativeBytes(argument)), shown(bytes.toStdString()) {}
    QByteArray bytes;
    std::string shown;
};

// The code file --check compares: a regular file of a board's code, never more than this.
constexpr long long kMaxCodeBytes = 16ll << 20;

// Reads the project `file`: its problem, or its warnings and every typed value that its tab
// refuses (told at its key), go to `err` as "FILE:LINE: message". False when it cannot be
// read; `refused` says whether a value was refused.
bool Read(const Named &file, ReadResult *read, bool *refused, std::FILE *err)
{
    *read = ReadProjectFile(file.bytes, file.shown);
    if (!read->ok) {
        Print(err, read->error.text() + "\n");
        return false;
    }
    for (const Problem &warning : read->warnings) Print(err, warning.text() + "\n");
    const std::vector<Problem> refusals = CodeRefusals(*read, file.shown);
    for (const Problem &problem : refusals) Print(err, problem.text() + "\n");
    *refused = !refusals.empty();
    return true;
}

// The line of the file a verdict's setting is at: its key's, else its table's; 0 when the
// file has neither (an instance left out, an entry of a list).
int LineOf(const ReadResult &read, const std::string &setting)
{
    if (setting.empty()) return 0;
    if (const auto at = read.lines.find(setting); at != read.lines.end()) return at->second;
    const std::size_t dot = setting.rfind('.');
    if (dot == std::string::npos) return 0;
    const auto table = read.lines.find(setting.substr(0, dot));
    return table == read.lines.end() ? 0 : table->second;
}

// The board's check of `read`: every verdict on `err` as "FILE:LINE: ошибка: …" or
// "FILE: предупреждение: …". Whether the run goes on: no error, and under `strict` no
// warning of the check or of the reader.
bool CheckPasses(const Named &file, const ReadResult &read, bool strict, std::FILE *err)
{
    const std::vector<core::Verdict> verdicts = core::CheckBoard(read.settings);
    for (const core::Verdict &v : verdicts)
        Print(err, Problem{file.shown, LineOf(read, v.setting),
                           std::string(core::SeverityWord(v.severity)) + ": " + v.text}
                           .text() +
                       "\n");
    const bool errors = core::CountOf(verdicts, core::Verdict::Severity::Error) > 0;
    return !errors && !(strict && (!verdicts.empty() || !read.warnings.empty()));
}

// Reads, checks and generates the project `file`; the warnings, the problems and the board's
// verdicts go to `err`. Nothing is generated when a value is refused or the check does not
// pass. Under `strict` a warning fails the run as an error does.
bool Generate(const Named &file, bool strict, std::string *code, std::FILE *err)
{
    ReadResult read;
    bool refused = false;
    if (!Read(file, &read, &refused, err) || refused) return false;
    if (!CheckPasses(file, read, strict, err)) return false;
    const ExportResult exported = ExportBoard(read.settings, ProjectName(QString::fromStdString(file.shown)));
    if (!exported.ok) {
        Print(err, Problem{file.shown, 0, exported.error}.text() + "\n");
        return false;
    }
    *code = exported.code;
    return true;
}

// Reads the code file of --check; false with the reason on `err`.
bool ReadCode(const Named &file, std::string *code, std::FILE *err)
{
    const FileBytes read = ReadFileBytes(file.bytes, kMaxCodeBytes);
    std::string why;
    switch (read.fault) {
    case FileBytes::Fault::None:
        *code = read.bytes;
        return true;
    case FileBytes::Fault::Open:
    case FileBytes::Fault::Read: why = ErrnoText(read.error); break;
    case FileBytes::Fault::Folder: why = "это папка, а не файл кода"; break;
    case FileBytes::Fault::NotRegular: why = "не обычный файл (устройство, канал или сокет): не читается"; break;
    case FileBytes::Fault::TooLarge:
        why = "больше " + std::to_string(kMaxCodeBytes >> 20) + " МиБ: код платы не бывает таким большим";
        break;
    }
    Print(err, file.shown + ": не удалось прочитать: " + why + "\n");
    return false;
}

}  // namespace

bool IsCommandLineRun(int argc, char **argv)
{
    static const char *const options[] = {"--generate", "--check",   "--report",   "--strict",
                                           "--help",     "-h",        "-?",         "--version",
                                           "-v",         "--help-all", "-o",        "--output"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        for (const char *option : options) {
            const std::size_t n = std::strlen(option);
            if (std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
        }
    }
    return false;
}

int RunCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    // A limit on the size of files written (ulimit -f) is then a failed write with its
    // reason (EFBIG), told and exit 1, rather than the end of the process by a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kSummary));
    parser.addOptions({o.generate, o.output, o.check, o.report, o.strict, o.help, o.version});
    parser.addPositionalArgument(QStringLiteral("CODE.c"),
                                 QStringLiteral("With --check: the C file to compare."),
                                 QStringLiteral("[CODE.c]"));
    if (!parser.parse(arguments)) return Usage(err, parser.errorText());

    if (parser.isSet(o.help)) {
        // Qt's first line names the program by the path it was started with.
        QString help = parser.helpText();
        help.replace(0, help.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: korvel [FILE]\n"
                                    "       korvel [--strict] --generate FILE [-o OUT.c]\n"
                                    "       korvel [--strict] --check FILE CODE.c\n"
                                    "       korvel [--strict] --report FILE"));
        Print(out, help.toStdString());
        return kExitOk;
    }
    if (parser.isSet(o.version)) {
        Print(out, std::string("Korvel ") + KorvelVersion() + "\n");
        return kExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    const bool generate = parser.isSet(o.generate), check = parser.isSet(o.check),
               report = parser.isSet(o.report);
    if (int(generate) + int(check) + int(report) > 1)
        return Usage(err, QStringLiteral("--generate, --check and --report exclude each other."));
    if (parser.values(o.generate).size() > 1 || parser.values(o.check).size() > 1 ||
        parser.values(o.report).size() > 1 || parser.values(o.output).size() > 1)
        return Usage(err, QStringLiteral("each option may be given once."));

    const bool strict = parser.isSet(o.strict);
    if (strict && !generate && !check && !report)
        return Usage(err, QStringLiteral("--strict goes with --generate, --check or --report."));

    if (generate) {
        if (!positional.isEmpty())
            return Usage(err, QStringLiteral("unexpected argument '%1'.").arg(positional.first()));
        const Named project(parser.value(o.generate));
        const bool toFile = parser.isSet(o.output);
        const Named output(toFile ? parser.value(o.output) : QString());
        // The project is never replaced by its own code, whatever name the output has.
        if (toFile && SameFile(project.bytes, output.bytes)) {
            Print(err, output.shown + ": это сам файл проекта " + project.shown +
                           "; код в него не записан (укажите другой файл после -o)\n");
            return kExitFailed;
        }
        std::string code;
        if (!Generate(project, strict, &code, err)) return kExitFailed;
        if (toFile) {
            std::string why;
            if (!WriteFileBytes(output.bytes, code, &why)) {
                Print(err, "Не удалось сохранить " + output.shown + ": " + why + "\n");
                return kExitFailed;
            }
            return kExitOk;
        }
        errno = 0;
        Print(out, code);
        if (std::fflush(out) != 0 || std::ferror(out)) {
            Print(err, "korvel: не удалось записать стандартный вывод: " +
                           (errno ? ErrnoText(errno) : std::string("ошибка записи")) + "\n");
            return kExitFailed;
        }
        return kExitOk;
    }

    if (check) {
        if (parser.isSet(o.output)) return Usage(err, QStringLiteral("-o goes with --generate only."));
        if (positional.size() != 1)
            return Usage(err, positional.isEmpty()
                                  ? QStringLiteral("--check needs the C file to compare: "
                                                   "korvel --check FILE CODE.c")
                                  : QStringLiteral("unexpected argument '%1'.").arg(positional.at(1)));
        const Named project(parser.value(o.check)), codeFile(positional.first());
        std::string code, present;
        if (!Generate(project, strict, &code, err)) return kExitFailed;
        if (!ReadCode(codeFile, &present, err)) return kExitFailed;
        if (present == code) return kExitOk;
        Print(out, UnifiedDiff(present, code, codeFile.shown, project.shown + " (korvel --generate)"));
        std::fflush(out);
        return kExitFailed;
    }

    if (report) {
        if (parser.isSet(o.output)) return Usage(err, QStringLiteral("-o goes with --generate only."));
        if (!positional.isEmpty())
            return Usage(err, QStringLiteral("unexpected argument '%1'.").arg(positional.first()));
        // The report tells the verdicts itself; standard error has the reader's problems.
        const Named project(parser.value(o.report));
        ReadResult read;
        bool refused = false;
        if (!Read(project, &read, &refused, err)) return kExitFailed;
        const std::vector<core::Verdict> verdicts = core::CheckBoard(read.settings);
        errno = 0;
        Print(out, BoardReport(read.settings, ProjectName(QString::fromStdString(project.shown)), verdicts));
        if (std::fflush(out) != 0 || std::ferror(out)) {
            Print(err, "korvel: не удалось записать стандартный вывод: " +
                           (errno ? ErrnoText(errno) : std::string("ошибка записи")) + "\n");
            return kExitFailed;
        }
        const bool errors = core::CountOf(verdicts, core::Verdict::Severity::Error) > 0;
        const bool warned = !verdicts.empty() || !read.warnings.empty();
        return refused || errors || (strict && warned) ? kExitFailed : kExitOk;
    }

    if (parser.isSet(o.output)) return Usage(err, QStringLiteral("-o goes with --generate only."));
    return Usage(err, QStringLiteral("nothing to do."));
}

bool CheckWindowArguments(int argc, char **argv, std::string *error)
{
    // The options Qt's application object reads itself, with and without a value.
    static const char *const withValue[] = {
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger",
        "-qwindowgeometry", "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-style",
        "-stylesheet", "-session", "-display", "-name", "-visual"};
    static const char *const flags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    const auto among = [](const char *argument, const auto &list) {
        for (const char *option : list) {
            const char *name = argument[1] == '-' ? argument + 1 : argument;  // --style as -style
            if (std::strcmp(name, option) == 0) return true;
        }
        return false;
    };
    int files = 0;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (!onlyFiles && std::strcmp(argument, "--") == 0) {
            onlyFiles = true;
        } else if (!onlyFiles && argument[0] == '-' && argument[1] != '\0') {
            if (among(argument, withValue)) {
                if (i + 1 == argc) {
                    *error = std::string("korvel: ") + argument + " needs a value.";
                    return false;
                }
                ++i;
            } else if (std::strchr(argument, '=') == nullptr && !among(argument, flags)) {
                *error = std::string("korvel: unknown option '") + argument + "'.";
                return false;
            }
        } else if (++files > 1) {
            *error = "korvel: one project at a time.";
            return false;
        }
    }
    return true;
}

QString WindowFile(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i)
        if (arguments.at(i) != QStringLiteral("--")) return arguments.at(i);
    return {};
}

}  // namespace project
