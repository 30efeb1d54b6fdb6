// The board's check on the command line, run as the built program: every class of error a
// project file can hold exits 1 and writes nothing, warnings are told and pass unless
// --strict (before or after the other options); --report prints the board as Markdown, the
// project's own text escaped, and exits 0 for each example.
#include "project/Project.h"
#include "project/Report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

const QString kSource = QStringLiteral(KORVEL_SOURCE_DIR);
const QString kKorvel = QStringLiteral(KORVEL_BINARY);

struct Outcome {
    int status = -1;
    std::string out, err;
};

Outcome Korvel(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(kKorvel, arguments);
    process.waitForFinished(20000);
    Outcome run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QString Write(const QTemporaryDir &folder, const QString &name, const BoardSettings &board)
{
    const QString path = folder.filePath(name);
    QString error;
    EXPECT_TRUE(project::SaveProject(path, board, &error)) << error.toStdString();
    return path;
}

gpio::PlannedPin Pin(int port, int pin, gpio::PinMode mode)
{
    gpio::PlannedPin p;
    p.at = {port, pin};
    p.mode = mode;
    return p;
}

// The boards of each class of error a file can hold, the line it is told with and the key
// whose line of the file it is told at (none for an entry of the pin plan's list).
struct Faulty {
    const char *name;
    BoardSettings board;
    std::string told;
    std::string key;
};

// "FILE:LINE: " at the key's line in the file, "FILE: " without a key.
std::string Where(const QString &path, const std::string &key)
{
    if (key.empty()) return path.toStdString() + ": ";
    const project::ReadResult read = project::ReadProject(path);
    const auto at = read.lines.find(key);
    EXPECT_NE(at, read.lines.end()) << key;
    return path.toStdString() + ":" + std::to_string(at == read.lines.end() ? 0 : at->second) + ": ";
}

std::vector<Faulty> FaultyBoards()
{
    std::vector<Faulty> boards;
    {
        BoardSettings b;
        b.usart[0].inBoard = true;
        b.pinPlan.pins = {Pin(0, 9, gpio::PinMode::Output2MHz)};
        boards.push_back({"pins", b, "ошибка: PA9: USART1 TX и выход GPIO", ""});
    }
    {
        BoardSettings b;
        b.dma[3].inBoard = true;
        boards.push_back({"dma", b, "ошибка: канал 4 DMA1 обслуживает запрос USART1_TX, а USART1 не в проекте",
                          "dma.channel4.in_board"});
    }
    {
        BoardSettings b;
        b.adc.sampleTime.adcClockIndex = 3;
        b.adcInBoard.injected = true;
        b.adc.injected.channel[0] = 10;
        boards.push_back({"adc", b,
                          "ошибка: канал 10 ADC1 (инжектированная группа, преобразование 1): вывода PC0 нет в корпусе LQFP48",
                          "adc.injected.channel_1"});
    }
    return boards;
}

// Warnings only: PC13 at 50 MHz.
BoardSettings WarnedBoard()
{
    BoardSettings b;
    b.pinPlan.pins = {Pin(2, 13, gpio::PinMode::Output50MHz)};
    return b;
}

}  // namespace

TEST(CheckCommandLine, EachErrorExitsOneAndWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Faulty &f : FaultyBoards()) {
        SCOPED_TRACE(f.name);
        const QString path = Write(folder, QString::fromLatin1(f.name) + ".korvel", f.board);
        const QString code = folder.filePath(QString::fromLatin1(f.name) + ".c");
        const std::string told = Where(path, f.key) + f.told + "\n";
        for (const QStringList &args : {QStringList{"--generate", path, "-o", code}, QStringList{"--generate", path}}) {
            const Outcome run = Korvel(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, told);
            EXPECT_FALSE(QFileInfo::exists(code));
        }
        // --check compares nothing: no diff, whatever the C file holds.
        QFile c(code);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write("int x;\n");
        c.close();
        const Outcome check = Korvel({"--check", path, code});
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.out, "");
        EXPECT_EQ(check.err, told);
        QFile::remove(code);
    }
}

TEST(CheckCommandLine, WarningsPassUnlessStrict)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = Write(folder, "led.korvel", WarnedBoard());
    const QString code = folder.filePath("led.c");
    const std::string told = Where(path, "") +
                             "предупреждение: PC13: выход 50MHz, а PC13, PC14 и PC15 допускают "
                             "выход не быстрее 2MHz (и ток до 3 мА)\n";

    Outcome run = Korvel({"--generate", path, "-o", code});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, told);
    ASSERT_TRUE(QFileInfo::exists(code));
    EXPECT_EQ(Korvel({"--check", path, code}).status, 0);

    QFile::remove(code);
    for (const QStringList &args : {QStringList{"--strict", "--generate", path, "-o", code},
                                    QStringList{"--generate", path, "-o", code, "--strict"}}) {
        run = Korvel(args);
        EXPECT_EQ(run.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.err, told);
        EXPECT_FALSE(QFileInfo::exists(code));
    }
    run = Korvel({"--generate", path, "-o", code});
    ASSERT_EQ(run.status, 0);
    run = Korvel({"--check", path, code, "--strict"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");

    // A board without a verdict passes --strict.
    const QString clean = Write(folder, "clean.korvel", BoardSettings{});
    run = Korvel({"--strict", "--generate", clean});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("BoardInit"), std::string::npos);
}

TEST(CheckCommandLine, ReportOfABoard)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    BoardSettings board = FaultyBoards().front().board;
    board.pinPlan.pins.push_back(Pin(2, 13, gpio::PinMode::Output50MHz));
    board.clock.f100.pllMul = 14;  // HSI/2 x 16
    board.clock.f100.systemClock = ToolsClock::SystemClockSource::Pll;
    // A name that Markdown would read as markup.
    const QString path = Write(folder, "a*b_[c]<i>.korvel", board);
    Outcome run = Korvel({"--report", path});
    EXPECT_EQ(run.status, 1);  // an error
    EXPECT_EQ(run.err, "");
    const std::string &md = run.out;
    EXPECT_EQ(md.rfind("# a\\*b\\_\\[c\\]\\<i\\>\n\n## Устройство\n", 0), 0u) << md.substr(0, 200);
    std::size_t at = 0;
    for (const char *section : {"## Устройство", "## Тактирование", "## Выводы", "## DMA1", "## Прерывания", "## Проверка"}) {
        const std::size_t next = md.find(std::string("\n") + section + "\n", at);
        EXPECT_NE(next, std::string::npos) << section;
        at = next;
    }
    for (const char *line : {"- Линейка: STM32F100xx\n", "- Корпус: LQFP48\n",
                             "| HCLK | 64MHz | не выше 24MHz | за пределом |\n",
                             "| ADCCLK | 32MHz | не выше 12MHz | за пределом |\n",
                             "| PA9 | USART1 TX | выход альтернативной функции | да |\n",
                             "| PA9 | выход GPIO | выход 2MHz, общего назначения, симетричный; уровень 0 | да |\n",
                             "- **ошибка**: PA9: USART1 TX и выход GPIO\n",
                             "- **предупреждение**: HCLK = 64MHz выше предела 24MHz (STM32F100xx)\n"})
        EXPECT_NE(md.find(line), std::string::npos) << line << "\n" << md;

    // Warnings alone: exit 0, or 1 with --strict.
    const QString warned = Write(folder, "led.korvel", WarnedBoard());
    EXPECT_EQ(Korvel({"--report", warned}).status, 0);
    EXPECT_EQ(Korvel({"--report", warned, "--strict"}).status, 1);
    run = Korvel({"--report", Write(folder, "clean.korvel", BoardSettings{})});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("## Проверка\n\nЗамечаний нет.\n"), std::string::npos) << run.out;
}

// Every example carries no verdict: --strict passes, and its report exits 0.
TEST(CheckCommandLine, ExamplesCarryNoVerdict)
{
    const QStringList examples = QDir(kSource + "/examples").entryList({"*.korvel"}, QDir::Files);
    ASSERT_FALSE(examples.isEmpty());
    for (const QString &name : examples) {
        const QString path = kSource + "/examples/" + name;
        SCOPED_TRACE(name.toStdString());
        const Outcome generated = Korvel({"--strict", "--generate", path});
        EXPECT_EQ(generated.status, 0);
        EXPECT_EQ(generated.err, "");
        const Outcome report = Korvel({"--report", path});
        EXPECT_EQ(report.status, 0);
        EXPECT_NE(report.out.find("## Проверка\n\nЗамечаний нет.\n"), std::string::npos) << report.out;
    }
}

TEST(CheckCommandLine, MarkdownTextShowsItselfLiterally)
{
    EXPECT_EQ(project::MarkdownText("PA9 | x_y *z* [l](u) <b> `c` #1 ~s~ &amp; $m$ \\"),
              "PA9 \\| x\\_y \\*z\\* \\[l\\](u) \\<b\\> \\`c\\` \\#1 \\~s\\~ \\&amp; \\$m\\$ \\\\");
    EXPECT_EQ(project::MarkdownText("a\nb\x1B[2J\tc"), "a\\\\x0Ab\\\\x1B\\[2J\\\\x09c");
    EXPECT_EQ(project::MarkdownText("Вывод\xE2\x80\xAE" "ok\xFF"), "Вывод\\\\u202Eok\\\\xFF");
}
