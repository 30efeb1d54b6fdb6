#include "project/CommandLine.h"

#include "project/Project.h"
#include "project/Report.h"

#include "core/BoardCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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
                              QStringLiteral("A warning of the board's check fails the run "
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

// Reads the project at `path`: the reader's warnings and any problem go to `err` as
// "FILE:LINE: message".
bool Read(const QString &path, ReadResult *read, std::FILE *err)
{
    *read = ReadProject(path);
    if (!read->ok) {
        Print(err, read->error.text() + "\n");
        return false;
    }
    for (const Problem &warning : read->warnings) Print(err, warning.text() + "\n");
    return true;
}

// Whether the board's check lets the run go on: no error, and with `strict` no warning.
bool Passes(const std::vector<core::Verdict> &verdicts, bool strict)
{
    return core::CountOf(verdicts, core::Verdict::Severity::Error) == 0 &&
           (!strict || verdicts.empty());
}

// Checks the board, telling every verdict on `err` as "FILE: ошибка: …" or
// "FILE: предупреждение: …".
bool CheckPasses(const QString &path, const BoardSettings &board, bool strict, std::FILE *err)
{
    const std::vector<core::Verdict> verdicts = core::CheckBoard(board);
    for (const core::Verdict &v : verdicts)
        Print(err, Problem{path.toStdString(), 0,
                           std::string(core::SeverityWord(v.severity)) + ": " + v.text}
                       .text() +
                       "\n");
    return Passes(verdicts, strict);
}

// Reads, checks and generates the project at `path`; the problems, warnings and verdicts go
// to `err`. Nothing is generated when the check does not pass.
bool Generate(const QString &path, bool strict, std::string *code, std::FILE *err)
{
    ReadResult read;
    if (!Read(path, &read, err)) return false;
    if (!CheckPasses(path, read.settings, strict, err)) return false;
    const ExportResult exported = ExportBoard(read.settings, ProjectName(path));
    if (!exported.ok) {
        Print(err, Problem{path.toStdString(), 0, exported.error}.text() + "\n");
        return false;
    }
    *code = exported.code;
    return true;
}

}  // namespace

bool IsCommandLineRun(int argc, char **argv)
{
    static const char *const options[] = {"--generate", "--check",  "--report", "--strict",
                                           "--help",     "-h",       "-?",       "--version",
                                           "-v",         "--help-all", "-o",     "--output"};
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
               report = parser.isSet(o.report), strict = parser.isSet(o.strict);
    if (int(generate) + int(check) + int(report) > 1)
        return Usage(err, QStringLiteral("--generate, --check and --report exclude each other."));
    if (parser.values(o.generate).size() > 1 || parser.values(o.check).size() > 1 ||
        parser.values(o.report).size() > 1 || parser.values(o.output).size() > 1)
        return Usage(err, QStringLiteral("each option may be given once."));

    if (generate) {
        if (!positional.isEmpty())
            return Usage(err, QStringLiteral("unexpected argument '%1'.").arg(positional.first()));
        std::string code;
        if (!Generate(parser.value(o.generate), strict, &code, err)) return kExitFailed;
        if (parser.isSet(o.output)) {
            QString error;
            if (!SaveText(parser.value(o.output), code, &error)) {
                PrintLine(err, error);
                return kExitFailed;
            }
            return kExitOk;
        }
        Print(out, code);
        if (std::fflush(out) != 0 || std::ferror(out)) {
            PrintLine(err, QStringLiteral("korvel: standard output could not be written."));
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
        std::string code;
        if (!Generate(parser.value(o.check), strict, &code, err)) return kExitFailed;
        const QString codePath = positional.first();
        QFile file(codePath);
        if (QFileInfo(codePath).isDir() || !file.open(QIODevice::ReadOnly)) {
            const QString why = QFileInfo(codePath).isDir() ? QStringLiteral("это папка")
                                                            : file.errorString();
            PrintLine(err, codePath + QStringLiteral(": не удалось прочитать: ") + why);
            return kExitFailed;
        }
        const std::string present = file.readAll().toStdString();
        if (present == code) return kExitOk;
        Print(out, UnifiedDiff(present, code, codePath.toStdString(),
                               parser.value(o.check).toStdString() + " (korvel --generate)"));
        std::fflush(out);
        return kExitFailed;
    }

    if (report) {
        if (parser.isSet(o.output)) return Usage(err, QStringLiteral("-o goes with --generate only."));
        if (!positional.isEmpty())
            return Usage(err, QStringLiteral("unexpected argument '%1'.").arg(positional.first()));
        const QString path = parser.value(o.report);
        ReadResult read;
        if (!Read(path, &read, err)) return kExitFailed;
        const std::vector<core::Verdict> verdicts = core::CheckBoard(read.settings);
        Print(out, BoardReport(read.settings, ProjectName(path), verdicts));
        if (std::fflush(out) != 0 || std::ferror(out)) {
            PrintLine(err, QStringLiteral("korvel: standard output could not be written."));
            return kExitFailed;
        }
        return Passes(verdicts, strict) ? kExitOk : kExitFailed;
    }

    if (parser.isSet(o.output)) return Usage(err, QStringLiteral("-o goes with --generate only."));
    if (strict) return Usage(err, QStringLiteral("--strict goes with --generate, --check or --report."));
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
