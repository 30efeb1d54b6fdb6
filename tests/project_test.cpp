// The project file (every key written and read back, the refusals with their lines, the
// atomic save), the examples, the format document, and the command line as a process.
#include "project/CommandLine.h"
#include "project/Project.h"
#include "project/Schema.h"
#include "clock/ToolsClock.h"
#include "core/Mapr.h"
#include "gpio/PinPlan.h"
#include "tim/Tim.h"
#include "usart/Usart.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

using project::Key;
using project::KeyKind;
using project::Value;

namespace {

const QString kSource = QStringLiteral(KORVEL_SOURCE_DIR);
const QString kKorvel = QStringLiteral(KORVEL_BINARY);

std::string ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void WriteAll(const QString &path, const std::string &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
}

QStringList Examples()
{
    QStringList paths;
    for (const QString &name : QDir(kSource + "/examples").entryList({"*.korvel"}, QDir::Files))
        paths << kSource + "/examples/" + name;
    return paths;
}

// The values a key can take, the ends of its range and a text with characters TOML escapes.
std::vector<Value> SampleValues(const Key &key)
{
    switch (key.kind) {
    case KeyKind::Bool: return {Value(false), Value(true)};
    case KeyKind::Integer: return {Value(key.minimum), Value(key.maximum)};
    case KeyKind::Choice: {
        std::vector<Value> all;
        for (std::size_t i = 0; i < key.choices.size(); ++i) all.emplace_back(std::int64_t(i));
        return all;
    }
    case KeyKind::Text:
        return {Value(std::string()), Value(std::string("12,5MHz \"x\" \\ Ъ")),
                Value(std::string(64, '9'))};
    }
    return {};
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs korvel with no display at all, as in CI.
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

// The headings of the board's file, in order: which instances it holds.
std::vector<std::string> Headings(const std::string &code)
{
    std::vector<std::string> headings;
    std::istringstream lines(code);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("//==== ", 0) == 0)
            headings.push_back(line.substr(7, line.find_last_not_of("= ") - 6));
    return headings;
}

const std::string kClock = "Вкладка «Тактирование»", kPlan = "Вкладка «Порты», план выводов",
                  kUsart1 = "Вкладка «USART», USART1", kUsart2 = "Вкладка «USART», USART2",
                  kRtc = "Вкладка «RTC»", kAdc = "Вкладка «ADC1»";
std::string Channel(int n) { return "Вкладка «DMA1», канал " + std::to_string(n); }

}  // namespace

// Every value of every key is written on its own line of its table and read back into the
// same settings, writing those again gives the same bytes; or, a value no control of its tab
// could hold there, refused at that line.
// A list's keys are tried on the second of two entries (PA2, PA10: written in pin order).
TEST(ProjectFile, EveryKeyRoundTrips)
{
    for (const project::Table &table : project::Schema()) {
        for (const Key &key : table.keys) {
            std::vector<Value> values = SampleValues(key);
            if (table.list && key.name == "pin") values = {Value(std::string("PB0")), Value(std::string("PC15"))};
            for (const Value &value : values) {
                SCOPED_TRACE(table.name + "." + key.name + " = " + project::ValueText(key, value));
                BoardSettings settings;
                if (table.list) {
                    settings.pinPlan.pins.resize(2);
                    settings.pinPlan.pins[0].at = {0, 2};
                    settings.pinPlan.pins[1].at = {0, 10};
                    key.setAt(settings, 1, value);
                    ASSERT_EQ(key.getAt(settings, 1), value);
                } else {
                    key.set(settings, value);
                    ASSERT_EQ(key.get(settings), value);
                }
                const std::string text = project::ProjectText(settings);
                const std::string line = key.name + " = " + project::ValueText(key, value) + "\n";
                std::size_t header = text.find("\n" + table.header() + "\n");
                if (table.list) {
                    EXPECT_LT(text.find("pin = \"PA2\""), text.find("pin = \"PA10\""));
                    header = text.find("\n" + table.header() + "\n", header + 1);
                }
                // An instance out of the board with the settings it started with is left out.
                if (table.omit && table.omit(settings)) {
                    EXPECT_EQ(header, std::string::npos);
                } else {
                    ASSERT_NE(header, std::string::npos);
                    EXPECT_NE(text.find(line, header), std::string::npos);
                }

                const project::ReadResult read = project::ParseProjectText(text, "t.korvel");
                // A value no control of the tab could hold there is refused at its own line.
                if (table.checkTable && !table.checkTable(settings).empty()) {
                    ASSERT_FALSE(read.ok);
                    const std::size_t at = text.find(line, header);
                    EXPECT_EQ(read.error.line, std::count(text.begin(), text.begin() + at, '\n') + 1);
                    EXPECT_EQ(read.error.message.rfind(table.header() + " " + key.name + ": ", 0), 0u)
                        << read.error.message;
                    continue;
                }
                ASSERT_TRUE(read.ok) << read.error.text();
                EXPECT_TRUE(read.warnings.empty());
                EXPECT_TRUE(read.settings == settings);
                EXPECT_EQ(project::ProjectText(read.settings), text);
            }
        }
    }
}

// The file says what it is first, has only LF line ends, and a file of those lines alone is
// the start state.
TEST(ProjectFile, HeadAndDefaults)
{
    const std::string text = project::ProjectText(BoardSettings{});
    EXPECT_EQ(text.rfind("format = \"korvel-project\"\nversion = 2\ngenerator = \"Korvel " +
                             std::string(project::KorvelVersion()) + "\"\n\n[clock]\n",
                         0),
              0u);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');

    const project::ReadResult read =
        project::ParseProjectText("format = \"korvel-project\"\nversion = 2\n", "t.korvel");
    ASSERT_TRUE(read.ok) << read.error.text();
    EXPECT_TRUE(read.settings == BoardSettings{});
}

// A file that cannot be taken is refused whole, with its line, its key and what is allowed;
// a name Korvel does not know, or a known one of the wrong kind, is refused the same way.
TEST(ProjectFile, RefusalsNameTheLine)
{
    const std::string head = "format = \"korvel-project\"\nversion = 2\n";
    const std::string v1 = "format = \"korvel-project\"\nversion = 1\n";
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    const Case cases[] = {
        {head + "[usart.usart1]\nbaud = \"9600\nstop_bits = 1\n", 4, "ошибка синтаксиса TOML"},
        {head + "[usart.usart2]\nstop_bits = 3\n", 4, "[usart.usart2] stop_bits: 3 не входит в список значений; допустимо: одно из: 1, 0.5, 2, 1.5"},
        {head + "[usart.usart3]\nstop_bits = \"2\"\n", 4, "значение другого вида"},
        {head + "[ports]\nmode = \"output_20mhz\"\n", 4, "\"output_20mhz\" не входит в список"},
        {head + "[ports]\npin = 16\n", 4, "[ports] pin: 16 вне допустимого диапазона; допустимо: целое число от 0 до 15"},
        {head + "[adc.comparator]\nhigh = -1\n", 4, "целое число от 0 до 4095"},
        {head + "[clock]\nautogenerate = 1\n", 4, "допустимо: true или false"},
        {head + "\n[uart]\nbaud = \"9600\"\n", 4, "неизвестная таблица [uart]; таблицы проекта: [clock], [clock.conditions],"},
        {head + "[clock.stm32f105]\n", 3,
         "неизвестная таблица [clock.stm32f105]; может быть, [clock.stm32f100] или [clock.stm32f103]?"},
        {head + "colour = 1\n", 3, "неизвестный ключ colour; вне таблиц допустимы: format, version, generator, clock"},
        {head + "[usart.usart1]\nbaud = \"115200\"\nparity = \"even\"\n", 5,
         "[usart.usart1] неизвестный ключ parity; ключи таблицы: in_board, remap, baud,"},
        {head + "[[ports.plan]]\npin = \"PA1\"\npul = \"up\"\n", 5,
         "[[ports.plan]] неизвестный ключ pul; может быть, pull?"},
        {head + "clock = 5\n", 3, "[clock]: ожидается таблица, а не значение"},
        {head + "[[clock]]\ndevice = \"STM32F103xx\"\n", 3, "[clock]: ожидается таблица, а не массив таблиц"},
        {head + "[clock]\nstm32f103 = 5\n", 4, "[clock.stm32f103]: ожидается таблица, а не значение"},
        {head + "[usart.usart2.baud]\n", 3, "[usart.usart2] baud: ожидается значение, а не таблица"},
        {head + "[usart.usart1]\nbaud = \"" + std::string(65, '9') + "\"\n", 4,
         "[usart.usart1] baud: \"" + std::string(40, '9') + "…\" не подходит; допустимо: строка до 64 символов"},
        {"format = \"korvel-project\"\nversion = 3\n[future]\n", 2,
         "более новой версией Korvel; эта версия (" + std::string(project::KorvelVersion()) +
             ") читает формат версии 2"},
        {"format = \"korvel-project\"\nversion = 0\n", 2, "допустима версия формата от 1 до 2"},
        // Version 1 by its own tables: a table of version 2 is none of them.
        {v1 + "[usart]\nstop_bits = 3\n", 4, "[usart] stop_bits: 3 не входит в список значений; допустимо: одно из: 1, 0.5, 2, 1.5"},
        {v1 + "[usart]\nusart = \"USART4\"\n", 4, "[usart] usart: \"USART4\" не входит в список"},
        {v1 + "[dma]\nchannel = 0\n", 4, "[dma] channel: 0 не входит в список"},
        {v1 + "[usart.usart1]\nbaud = \"9600\"\n", 3, "неизвестная таблица [usart.usart1]"},
        {head + "[usart.usart4]\n", 3, "неизвестная таблица [usart.usart4]"},
        {"version = 1\n", 1, "не проект Korvel"},
        // The pin plan: a pin the package lacks, twice, not a pin, a bad word, no pin, no list.
        {head + "[[ports.plan]]\npin = \"PA1\"\n[[ports.plan]]\npin = \"PD5\"\n", 6,
         "[[ports.plan]] pin: вывода PD5 нет в корпусе LQFP48 у STM32F100xx"},
        {head + "[clock]\ndevice = \"STM32F103xx\"\n[[ports.plan]]\npin = \"PD2\"\n", 6, "вывода PD2 нет"},
        {head + "[[ports.plan]]\npin = \"PA2\"\n[[ports.plan]]\nmode = \"input\"\npin = \"PA2\"\n", 7,
         "[[ports.plan]] pin: вывод PA2 уже есть в плане"},
        {head + "[[ports.plan]]\npin = \"PA16\"\n", 4, "[[ports.plan]] pin: \"PA16\" не подходит; допустимо: вывод порта от \"PA0\" до \"PG15\""},
        {head + "[[ports.plan]]\npin = \"PA3\"\nmode = \"output_20mhz\"\n", 5, "[[ports.plan]] mode: \"output_20mhz\" не входит"},
        {head + "[[ports.plan]]\npin = \"PA3\"\n\n[[ports.plan]]\nmode = \"input\"\n", 6, "[[ports.plan]]: нет ключа pin"},
        {head + "[ports.plan]\npin = \"PA3\"\n", 3, "[[ports.plan]]: ожидается список таблиц"},
        {head + "[ports]\ndebug_port = \"jtag\"\n", 4, "допустимо: одно из: \"swd_jtag\", \"swd\", \"none\""},
        {"format = \"other\"\nversion = 1\n", 1, "не проект Korvel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const project::ReadResult read = project::ParseProjectText(c.text, "bad.korvel");
        ASSERT_FALSE(read.ok);
        EXPECT_EQ(read.error.line, c.line);
        EXPECT_EQ(read.error.text().rfind("bad.korvel:" + std::to_string(c.line) + ": ", 0), 0u);
        EXPECT_NE(read.error.message.find(c.says), std::string::npos) << read.error.message;
    }

    // The first mistake by line is told, with the count of the others.
    const project::ReadResult read = project::ParseProjectText(
        head + "colour = 1\n[usart.usart2]\nbaud = \"115200\"\nparity = \"even\"\n[ports.extra]\n", "w.korvel");
    ASSERT_FALSE(read.ok);
    EXPECT_EQ(read.error.line, 3);
    EXPECT_NE(read.error.message.find("(и ещё ошибок: 2)"), std::string::npos) << read.error.message;

    // Plan entries in any order are read in pin order.
    const project::ReadResult plan = project::ParseProjectText(
        head + "[[ports.plan]]\npin = \"PB0\"\n[[ports.plan]]\npin = \"PA10\"\n"
               "[[ports.plan]]\npin = \"PA2\"\nlevel_high = true\n", "p.korvel");
    ASSERT_TRUE(plan.ok) << plan.error.text();
    EXPECT_TRUE(plan.warnings.empty());
    ASSERT_EQ(plan.settings.pinPlan.pins.size(), 3u);
    EXPECT_EQ(gpio::PinName(plan.settings.pinPlan.pins[0].at), "PA2");
    EXPECT_TRUE(plan.settings.pinPlan.pins[0].levelHigh);
    EXPECT_EQ(gpio::PinName(plan.settings.pinPlan.pins[1].at), "PA10");
    EXPECT_EQ(gpio::PinName(plan.settings.pinPlan.pins[2].at), "PB0");
}

// Files that are not project files at all: a folder, a missing file, a fifo, one far too
// large, one that cannot be read.
TEST(ProjectFile, NotAProjectFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString large = dir.filePath("large.korvel");
    WriteAll(large, "format = \"korvel-project\"\nversion = 1\n#" + std::string(2 << 20, 'x') + "\n");
    const QString fifo = dir.filePath("fifo.korvel");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const std::pair<QString, std::string> cases[] = {
        {dir.path(), "это папка, а не файл проекта"},
        {dir.filePath("none.korvel"), "файл не найден"},
        {fifo, "не обычный файл"},
        {large, "слишком большой для файла проекта"},
    };
    for (const auto &[path, says] : cases) {
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_FALSE(read.ok);
        EXPECT_EQ(read.error.line, 0);
        EXPECT_EQ(read.error.text().rfind(path.toStdString() + ": " + says, 0), 0u) << read.error.text();
    }
}

TEST(ProjectFile, UnreadableFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = dir.filePath("locked.korvel");
    WriteAll(locked, project::ProjectText(BoardSettings{}));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (QFile(locked).open(QIODevice::ReadOnly)) GTEST_SKIP() << "run as root: every file is readable";
    const project::ReadResult read = project::ReadProject(locked);
    ASSERT_FALSE(read.ok);
    EXPECT_EQ(read.error.text().rfind(locked.toStdString() + ": не удалось прочитать: ", 0), 0u);
}

// A save that cannot complete (a folder in the way, a full disk) says why and leaves the
// old file as it was; a good save replaces it whole.
TEST(ProjectFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("board.korvel");
    const std::string old = "format = \"korvel-project\"\nversion = 1\n# the old file\n";
    WriteAll(path, old);
    BoardSettings settings;
    settings.usart[0].settings.baudText = "115200";

    QString error;
    EXPECT_FALSE(project::SaveProject(dir.path(), settings, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("это папка"))) << error.toStdString();
    EXPECT_FALSE(project::SaveProject(dir.filePath("no/such/folder/board.korvel"), settings, &error));
    EXPECT_FALSE(error.isEmpty());

    // A disk that takes 64 bytes more: the write of the temporary file fails half-way.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = project::SaveProject(path, settings, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось сохранить ") + path)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"board.korvel"});

    ASSERT_TRUE(project::SaveProject(path, settings, &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), project::ProjectText(settings));
}

// The examples open without a warning, are written as Korvel writes them, hold the instances
// their names say, and their C files are what they generate now.
TEST(ProjectFile, Examples)
{
    const std::map<std::string, std::vector<std::string>> boards = {
        {"f100-24mhz-rtc-lse", {kClock, kRtc}},
        {"f103-72mhz-usb-usart1", {kClock, kPlan, kUsart1}},
        {"f103-adc1-dma1", {kClock, Channel(1), kAdc}},
        {"f103-two-usarts-dma", {kClock, kUsart1, kUsart2, Channel(1), Channel(4), Channel(5), kAdc}},
    };
    ASSERT_EQ(Examples().size(), boards.size());
    for (const QString &path : Examples()) {
        SCOPED_TRACE(path.toStdString());
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_TRUE(read.ok) << read.error.text();
        EXPECT_TRUE(read.warnings.empty());
        EXPECT_EQ(project::ProjectText(read.settings), ReadAll(path));
        const std::string name = project::ProjectName(path);
        const project::ExportResult code = project::ExportBoard(read.settings, name, name + ".h");
        ASSERT_TRUE(code.ok) << code.error;
        EXPECT_EQ(Headings(code.code), boards.at(name));
        QString c = path, h = path;
        c.replace(QStringLiteral(".korvel"), QStringLiteral(".c"));
        h.replace(QStringLiteral(".korvel"), QStringLiteral(".h"));
        EXPECT_EQ(ReadAll(c), code.code)
            << "regenerate it: korvel --generate " << path.toStdString() << " -o " << c.toStdString();
        EXPECT_EQ(ReadAll(h), code.header) << "korvel --generate -o " << c.toStdString() << " writes it too";
    }
}

// Today's version 1 files open, table by table, as the board version 1 exported: every tab's
// instance in the board, the diagram's pin in the plan where the package has it and the plan
// does not hold it, else named in a warning. Saved, they are version 2 of the same board.
TEST(ProjectFile, Version1OpensAsTheBoardItExported)
{
    struct Case {
        const char *name;
        std::vector<std::string> board;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        // PC8 is no pin of STM32F100xx in LQFP48: version 1 wrote PinInit for it all the same.
        {"f100-24mhz-rtc-lse", {kClock, kUsart1, Channel(4), kRtc, kAdc},
         {":59: [ports]: вывод схемы PC8 не внесён в план выводов: его нет в корпусе LQFP48 у "
          "STM32F100xx; в коде платы его настройки больше нет"}},
        // PC13 is in the plan as the diagram has it: the plan's entry stands, nothing to say.
        {"f103-72mhz-usb-usart1", {kClock, kPlan, kUsart1, Channel(4), kRtc, kAdc}, {}},
        {"f103-adc1-dma1", {kClock, kPlan, kUsart1, Channel(1), kRtc, kAdc}, {}},
    };
    for (const Case &c : cases) {
        const QString path = kSource + "/tests/project_v1/" + c.name + ".korvel";
        SCOPED_TRACE(path.toStdString());
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_TRUE(read.ok) << read.error.text();
        std::vector<std::string> warnings;
        for (const project::Problem &warning : read.warnings)
            warnings.push_back(warning.text().substr(path.toStdString().size()));
        EXPECT_EQ(warnings, c.warnings);
        const project::ExportResult code = project::ExportBoard(read.settings, c.name);
        ASSERT_TRUE(code.ok) << code.error;
        EXPECT_EQ(Headings(code.code), c.board);
        const std::string text = project::ProjectText(read.settings);
        EXPECT_EQ(text.find("\nversion = 2\n"), text.find('\n'));
        const project::ReadResult again = project::ParseProjectText(text, "v2.korvel");
        ASSERT_TRUE(again.ok) << again.error.text();
        EXPECT_TRUE(again.warnings.empty());
        EXPECT_TRUE(again.settings == read.settings);
    }
    const BoardSettings usb = project::ReadProject(kSource + "/tests/project_v1/f103-72mhz-usb-usart1.korvel").settings;
    EXPECT_EQ(usb.usart[0].settings.baudText, "115200");
    EXPECT_TRUE(usb.usart[0].settings.rxneInterrupt);
    EXPECT_FALSE(usb.usart[1].inBoard || usb.usart[2].inBoard);
    EXPECT_EQ(usb.pinPlan.pins.size(), 4u);
    EXPECT_TRUE(usb.dma[3].inBoard);
    EXPECT_EQ(usb.dma[3].settings, DMA::DmaOptions{});  // what version 1 started the channel with
    const BoardSettings adc = project::ReadProject(kSource + "/tests/project_v1/f103-adc1-dma1.korvel").settings;
    ASSERT_EQ(adc.pinPlan.pins.size(), 1u);
    EXPECT_EQ(gpio::PinName(adc.pinPlan.pins[0].at), "PA0");
    EXPECT_EQ(adc.pinPlan.pins[0].inputKind, gpio::InputKind::Analog);
    EXPECT_TRUE(adc.dma[0].inBoard && adc.adcInBoard.regular && adc.adcInBoard.injected && adc.adcInBoard.comparator);
    EXPECT_EQ(adc.dma[0].settings.bufferSize, "64");  // as read: ADC1's group takes it over in the code

    // [usart] names its USART and [dma] its channel; a remap is USART1's alone. A diagram's
    // pin the plan holds otherwise keeps the plan's entry and is told.
    const std::string v1 = "format = \"korvel-project\"\nversion = 1\n";
    const project::ReadResult named = project::ParseProjectText(
        v1 + "[usart]\nusart = \"USART3\"\nremap = true\nbaud = \"57600\"\n"
             "[dma]\nchannel = 7\nbuffer_size = \"8\"\n[clock.conditions]\nbaud = \"57600\"\nbaud_error = \"0.5\"\n"
             "[ports]\nport = \"GPIOB\"\npin = 5\n[[ports.plan]]\npin = \"PB5\"\nmode = \"output_2mhz\"\n",
        "n.korvel");
    ASSERT_TRUE(named.ok) << named.error.text();
    const BoardSettings &n = named.settings;
    EXPECT_TRUE(n.usart[2].inBoard);
    EXPECT_EQ(n.usart[2].settings.baudText, "57600");
    EXPECT_FALSE(n.usart[2].settings.remap);
    EXPECT_EQ(n.clock.conditions.usarts[2].baud, "57600");  // the row of the USART [usart] names
    EXPECT_EQ(n.clock.conditions.usarts[2].baudError, "0.5");
    EXPECT_EQ(n.clock.conditions.usarts[0], ToolsClock::BaudConditionChoice{});
    EXPECT_EQ(n.usart[0], BoardSettings{}.usart[0]);
    EXPECT_TRUE(n.dma[6].inBoard);
    EXPECT_EQ(n.dma[6].settings.bufferSize, "8");
    EXPECT_EQ(n.dma[3], BoardSettings{}.dma[3]);
    ASSERT_EQ(n.pinPlan.pins.size(), 1u);
    EXPECT_EQ(n.pinPlan.pins[0].mode, gpio::PinMode::Output2MHz);
    ASSERT_EQ(named.warnings.size(), 1u);
    EXPECT_EQ(named.warnings[0].text(), "n.korvel:15: [ports]: вывод схемы PB5 уже есть в плане выводов с "
                                        "другой настройкой; в коде платы, как и прежде, настройка из плана");

    // A file of its head alone is version 1's start state, every tab in the board: USART1,
    // channel 4, the RTC, ADC1's groups, and the diagram's pin PB0 in the plan.
    const project::ReadResult bare = project::ParseProjectText(v1, "b.korvel");
    ASSERT_TRUE(bare.ok) << bare.error.text();
    EXPECT_EQ(Headings(project::ExportBoard(bare.settings, "b").code),
              (std::vector<std::string>{kClock, kPlan, kUsart1, Channel(4), kRtc, kAdc}));
    ASSERT_EQ(bare.settings.pinPlan.pins.size(), 1u);
    EXPECT_EQ(gpio::PinName(bare.settings.pinPlan.pins[0].at), "PB0");
}

// The format document lists the keys as the schema has them and shows an example whole.
TEST(ProjectFile, FormatDocumentAgrees)
{
    const std::string doc = ReadAll(kSource + "/doc/project-format.md");
    const auto between = [&](const std::string &from, const std::string &to) {
        const std::size_t start = doc.find(from), end = doc.find(to);
        if (start == std::string::npos || end == std::string::npos) return std::string("(missing)");
        return doc.substr(start + from.size(), end - start - from.size());
    };
    EXPECT_EQ(between("<!-- keys -->\n", "<!-- /keys -->"), project::FormatReference());
    EXPECT_EQ(between("<!-- example -->\n```toml\n", "```\n<!-- /example -->"),
              ReadAll(kSource + "/examples/f103-two-usarts-dma.korvel"));
}

// The whole board's code: the head, the include, the clock first, statements in functions of
// their own, BoardInit calling the set-up functions in order.
TEST(BoardCode, Layout)
{
    const project::ReadResult read =
        project::ReadProject(kSource + "/examples/f103-72mhz-usb-usart1.korvel");
    ASSERT_TRUE(read.ok);
    const project::ExportResult code = project::ExportBoard(read.settings, "board");
    ASSERT_TRUE(code.ok) << code.error;
    const std::string &c = code.code;
    EXPECT_NE(c.find("//Проект board: код настройки всей платы"), std::string::npos);
    EXPECT_NE(c.find("Записан Korvel " + std::string(project::KorvelVersion()) + " "), std::string::npos);
    EXPECT_LT(c.find("#include \"stm32f10x.h\"\n"), c.find("unsigned char InitClk(void)\n{"));
    // The plan's code whole in a function of its own, its register copy inside it; the
    // diagram's pin (PC13) is in the plan, so the plan's entry alone sets it up.
    std::string plan = "void PinPlanInit(void)\n{\n";
    for (const std::string &line : gpio::GeneratePlanCode(read.settings.pinPlan)) plan += "  " + line + "\n";
    EXPECT_NE(c.find(plan + "}\n"), std::string::npos) << c;
    EXPECT_EQ(c.find("\nuint32_t tmp;"), std::string::npos);
    EXPECT_EQ(c.find("PinInit"), std::string::npos);
    EXPECT_NE(c.find("uint32_t BoardInit(void)\n{\n  uint32_t status = BOARD_OK;\n"
                     "  if (InitClk() == 1) status |= BOARD_HSE_FAILED;\n  PinPlanInit();\n"
                     "  if (status & BOARD_HSE_FAILED) return status;\n  USART1_Init();\n  return status;\n}\n"),
              std::string::npos)
        << c;
    // The board's pins are the plan's: the diagram's pin outside the plan has no code in the
    // board; an empty plan that keeps the debug port, no PinPlanInit.
    BoardSettings other = read.settings;
    gpio::RemovePin(other.pinPlan, {2, 13});
    const std::string kept = project::ExportBoard(other, "board").code;
    EXPECT_EQ(kept.find("IOPCEN"), std::string::npos) << kept;
    EXPECT_NE(kept.find("  PinPlanInit();\n  if (status & BOARD_HSE_FAILED) return status;\n  USART1_Init();\n"),
              std::string::npos);
    other.pinPlan = {};
    const std::string none = project::ExportBoard(other, "board").code;
    EXPECT_EQ(none.find("PinPlanInit"), std::string::npos);
    EXPECT_NE(none.find("status |= BOARD_HSE_FAILED;\n  if (status & BOARD_HSE_FAILED) return status;\n  USART1_Init();\n"),
              std::string::npos);
    // Every function is defined once.
    for (const char *name : {"void USART1_IRQHandler(void)\n", "unsigned char InitClk(void)\n", "uint32_t BoardInit(void)\n"}) {
        const std::size_t first = c.find(name);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(c.find(name, first + 1), std::string::npos) << name;
    }

    // One interrupt, one handler: the injected group's and the window comparator's ADC1
    // handlers become one, with both flag tests.
    const project::ReadResult every = project::ReadProject(kSource + "/tests/export/every-interrupt.korvel");
    ASSERT_TRUE(every.ok) << every.error.text();
    const std::string all = project::ExportBoard(every.settings, "every").code;
    const std::size_t handler = all.find("void ADC1_IRQHandler (void)\n{\n");
    ASSERT_NE(handler, std::string::npos);
    EXPECT_EQ(all.find("void ADC1_IRQHandler", handler + 1), std::string::npos);
    const std::size_t end = all.find("\n}\n", handler);
    EXPECT_LT(all.find("ADC_SR_JEOC", handler), end);
    EXPECT_LT(all.find("ADC_SR_AWD", handler), end);

    BoardSettings bad = read.settings;
    bad.usart[1] = {};
    bad.usart[1].settings.baudText = "fast";
    bad.usart[1].inBoard = true;
    const project::ExportResult refused = project::ExportBoard(bad, "board");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Вкладка «USART», USART2: \"fast\" не является числом") << refused.error;
}

// The board's file of examples/f103-two-usarts-dma: USART1 at 115200 baud with DMA transmit
// on channel 4 and receive on channel 5, USART2 at 9600 baud, ADC1's regular group with DMA on
// channel 1, the RTC out of the board. It holds those instances and no other, each under its
// own names, BoardInit sets them up in the registry's order, and an instance's code is the
// same whatever else is in the board.
TEST(BoardCode, HoldsTheInstancesOfTheBoardAndNoOther)
{
    const project::ReadResult read = project::ReadProject(kSource + "/examples/f103-two-usarts-dma.korvel");
    ASSERT_TRUE(read.ok) << read.error.text();
    const BoardSettings &board = read.settings;
    EXPECT_EQ(board.usart[0].settings.baudText, "115200");
    EXPECT_EQ(board.usart[1].settings.baudText, "9600");
    EXPECT_FALSE(board.usart[2].inBoard);
    EXPECT_FALSE(board.rtc.inBoard);
    for (int channel = 1; channel <= 7; ++channel)
        EXPECT_EQ(board.dma[std::size_t(channel - 1)].inBoard, channel == 1 || channel == 4 || channel == 5) << channel;
    EXPECT_TRUE(board.adcInBoard.regular && !board.adcInBoard.injected && !board.adcInBoard.comparator);

    const std::string c = project::ExportBoard(board, "board").code;
    EXPECT_EQ(Headings(c), (std::vector<std::string>{kClock, kUsart1, kUsart2, Channel(1), Channel(4), Channel(5), kAdc}));
    EXPECT_NE(c.find("  if (status & BOARD_HSE_FAILED) return status;\n  USART1_Init();\n  USART2_Init();\n"
                     "  ADC1_DMA_Init();\n  USART1_TX_DMA_Init();\n  USART1_RX_DMA_Init();\n  ADC1_Init();\n"
                     "  return status;\n}\n"),
              std::string::npos) << c;
    for (const char *declared : {"unsigned char BuffTxdCh4[32];", "volatile unsigned char BuffRxdCh5[32];", "volatile uint16_t BuffAdc[2];"}) {
        const std::size_t at = c.find(std::string("\n") + declared);
        EXPECT_NE(at, std::string::npos) << declared;
        EXPECT_EQ(c.find(std::string("\n") + declared, at + 1), std::string::npos) << declared;
    }
    for (const char *absent : {"USART3", "RTC->", "DMA1_Channel2", "DMA1_Channel3", "DMA1_Channel6",
                               "DMA1_Channel7", "ADC_CR2_JSWSTART", "ADC1->HTR", "PinPlanInit"})
        EXPECT_EQ(c.find(absent), std::string::npos) << absent;

    // The section of each instance, from its heading to the next one or to BoardInit.
    const auto section = [](const std::string &code, const std::string &heading) {
        const std::size_t start = code.find("//==== " + heading + " ");
        if (start == std::string::npos) return std::string();
        const std::size_t end = std::min(code.find("\n//==== ", start + 1), code.find("\nuint32_t BoardInit", start));
        return code.substr(start, end - start);
    };
    BoardSettings other = board;
    other.usart[1].inBoard = false;
    other.dma[4].inBoard = false;
    other.rtc.inBoard = true;
    other.usart[2].inBoard = true;
    const std::string changed = project::ExportBoard(other, "board").code;
    EXPECT_EQ(Headings(changed), (std::vector<std::string>{kClock, kUsart1, "Вкладка «USART», USART3",
                                                            Channel(1), Channel(4), kRtc, kAdc}));
    for (const std::string &heading : {kUsart1, Channel(1), Channel(4), kAdc})
        EXPECT_EQ(section(changed, heading), section(c, heading)) << heading;
}

// The header declares what the user's code can call and read of the board's file: every
// function the file defines, by its prototype, and every object at file scope the file does
// not keep to itself, as extern of the same type (volatile where a DMA channel writes it);
// the status bits BoardInit sets; a guard, and the device header.
TEST(BoardCode, HeaderDeclaresWhatTheCodeDefines)
{
    QStringList projects = Examples();
    for (const char *folder : {"/tests/export/", "/tests/chip/"})
        for (const QString &name : QDir(kSource + folder).entryList({"*.korvel"}, QDir::Files))
            projects << kSource + folder + name;
    for (const QString &path : projects) {
        SCOPED_TRACE(path.toStdString());
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_TRUE(read.ok) << read.error.text();
        const project::ExportResult code = project::ExportBoard(read.settings, "b", "my-board.h");
        ASSERT_TRUE(code.ok) << code.error;
        const std::string &h = code.header;
        EXPECT_NE(h.find("\n#ifndef MY_BOARD_H\n#define MY_BOARD_H\n\n#include \"stm32f10x.h\"\n"), std::string::npos) << h;
        EXPECT_EQ(h.substr(h.size() - 8), "\n#endif\n");
        EXPECT_NE(code.code.find("\n#include \"my-board.h\"\n"), std::string::npos);
        EXPECT_EQ(code.code.find("stm32f10x.h"), std::string::npos);
        EXPECT_NE(h.find("\n#define BOARD_OK"), std::string::npos);

        std::vector<std::string> lines;
        std::istringstream in(code.code);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        int functions = 0, objects = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string &line = lines[i];
            if (line.empty() || line[0] == ' ' || line[0] == '/' || line[0] == '#' || line[0] == '{' || line[0] == '}')
                continue;
            if (lines[i + 1] == "{") {  // a definition's head: "uint8_t RtcInit (void)"
                std::string prototype = line.substr(0, line.find(')') + 1);
                const std::size_t open = prototype.find('(');
                if (prototype[open - 1] == ' ') prototype.erase(open - 1, 1);
                EXPECT_NE(h.find("\n" + prototype + ";\n"), std::string::npos) << prototype;
                ++functions;
            } else if (line.rfind("static ", 0) == 0) {  // the file's own
                const std::string object = line.substr(0, line.find_first_of("=;"));
                EXPECT_EQ(h.find(object.substr(7, object.find_last_not_of(' ') - 6)), std::string::npos) << object;
            } else {
                const std::string object = line.substr(0, line.find(';'));
                EXPECT_NE(h.find("\nextern " + object + ";\n"), std::string::npos) << object;
                ++objects;
            }
        }
        EXPECT_GT(functions, 1);
        EXPECT_NE(h.find("\nuint32_t BoardInit(void);\n"), std::string::npos);
        for (std::size_t at = code.code.find("status |= "); at != std::string::npos;
             at = code.code.find("status |= ", at + 1)) {
            const std::string bit = code.code.substr(at + 10, code.code.find(';', at) - at - 10);
            EXPECT_NE(h.find("\n#define " + bit + " "), std::string::npos) << bit;
        }
    }
}

// BoardInit's status: BOARD_OK where no set-up can fail; a bit per set-up that can, set when
// it returns its failure; a return before the first set-up built on a clock that failed (the
// pin plan, which needs none, still before it).
TEST(BoardCode, BoardInitTellsWhatFailed)
{
    const auto boardInit = [](const BoardSettings &board) {
        const std::string c = project::ExportBoard(board, "b", "b.h").code;
        return c.substr(c.find("\nuint32_t BoardInit(void)\n{\n") + 28);
    };
    const auto headerOf = [](const BoardSettings &board) { return project::ExportBoard(board, "b", "b.h").header; };
    BoardSettings hsi;  // the start state: HSI, nothing else
    hsi.usart[0].inBoard = true;
    EXPECT_EQ(boardInit(hsi), "  InitClk();\n  USART1_Init();\n  return BOARD_OK;\n}\n");
    EXPECT_EQ(headerOf(hsi).find("_FAILED"), std::string::npos);

    const BoardSettings rtc = project::ReadProject(kSource + "/tests/chip/remap-rtc-lse.korvel").settings;
    EXPECT_EQ(boardInit(rtc), "  uint32_t status = BOARD_OK;\n"
                              "  if (InitClk() == 1) status |= BOARD_HSE_FAILED;\n"
                              "  PinPlanInit();\n"
                              "  if (status & BOARD_HSE_FAILED) return status;\n"
                              "  USART1_Init();\n"
                              "  if (RtcInit() == 2) status |= BOARD_LSE_FAILED;\n"
                              "  return status;\n}\n");
    const std::string h = headerOf(rtc);
    EXPECT_NE(h.find("\n#define BOARD_OK         0u "), std::string::npos) << h;
    EXPECT_NE(h.find("\n#define BOARD_HSE_FAILED (1u << 0) "), std::string::npos) << h;
    EXPECT_NE(h.find("\n#define BOARD_LSE_FAILED (1u << 1) "), std::string::npos) << h;

    // The RTC on the HSI's clock: only the LSE can fail, and nothing comes after it.
    BoardSettings lse = hsi;
    lse.rtc = rtc.rtc;
    EXPECT_EQ(boardInit(lse), "  uint32_t status = BOARD_OK;\n  InitClk();\n  USART1_Init();\n"
                              "  if (RtcInit() == 2) status |= BOARD_LSE_FAILED;\n  return status;\n}\n");
    EXPECT_NE(headerOf(lse).find("\n#define BOARD_LSE_FAILED (1u << 0) "), std::string::npos);
}

// AFIO_MAPR in the board's file: one store, in the first set-up that stores it, of every
// remap of the board and the plan's debug port; no other instance's code writes it. The
// USART1 tab's pane has its own masked store, with the debug port the context gives.
TEST(BoardCode, OneStoreOfAfioMapr)
{
    const auto stores = [](const std::string &c) {
        int n = 0;
        for (std::size_t at = c.find("AFIO->MAPR"); at != std::string::npos; at = c.find("AFIO->MAPR", at + 1)) ++n;
        return n / 2;  // "AFIO->MAPR = (AFIO->MAPR & ..."
    };
    BoardSettings board = project::ReadProject(kSource + "/tests/chip/remap-rtc-lse.korvel").settings;
    ASSERT_TRUE(board.usart[0].inBoard && board.usart[0].settings.remap);
    const std::string c = project::ExportBoard(board, "b").code;
    EXPECT_EQ(stores(c), 1);
    const std::size_t plan = c.find("void PinPlanInit(void)\n{\n"), usart = c.find("void USART1_Init(void)\n{\n");
    const std::size_t store = c.find("  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_USART1_REMAP))");
    EXPECT_LT(plan, store);
    EXPECT_LT(store, usart);
    EXPECT_LT(c.find("             | AFIO_MAPR_USART1_REMAP ", store), c.find("| AFIO_MAPR_SWJ_CFG_JTAGDISABLE;", store));

    // A timer's remap joins the one store; TIM3_Init writes none of its own.
    BoardSettings timers = board;
    timers.tim[2].inBoard = true;
    timers.tim[2].settings.remap = 1;  // partial: CH1 PB4, CH2 PB5
    timers.tim[2].settings.channels[1].mode = tim::ChannelMode::Pwm1;
    const std::string t = project::ExportBoard(timers, "b").code;
    EXPECT_EQ(stores(t), 1);
    const std::size_t both = t.find("AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_USART1_REMAP | AFIO_MAPR_TIM3_REMAP))");
    EXPECT_LT(t.find("void PinPlanInit(void)"), both);
    EXPECT_LT(both, t.find("| AFIO_MAPR_TIM3_REMAP_PARTIALREMAP", both));
    EXPECT_LT(t.find("| AFIO_MAPR_TIM3_REMAP_PARTIALREMAP", both), t.find("| AFIO_MAPR_SWJ_CFG_JTAGDISABLE;", both));
    const std::size_t tim3 = t.find("void TIM3_Init(void)\n{\n");
    ASSERT_NE(tim3, std::string::npos);
    EXPECT_EQ(t.find("AFIO->MAPR", tim3), std::string::npos);

    // A plan that keeps the debug port as out of reset writes no store: USART1_Init, which
    // switches AFIO's clock on first, writes it, SWJ_CFG 000.
    board.pinPlan.debugPort = gpio::DebugPort::SwdJtag;
    const std::string reset = project::ExportBoard(board, "b").code;
    EXPECT_EQ(stores(reset), 1);
    const std::size_t init = reset.find("void USART1_Init(void)\n{\n");
    const std::size_t at = reset.find("AFIO->MAPR = ");
    EXPECT_LT(reset.find("RCC_APB2ENR_AFIOEN;", init), at);
    EXPECT_LT(init, at);
    EXPECT_EQ(reset.find("AFIO_MAPR_SWJ_CFG_", at), std::string::npos);
    EXPECT_NE(reset.find("пишется 000, как после сброса", at), std::string::npos);

    // The pane: the masked store whole, with whatever debug port the board keeps.
    for (const gpio::DebugPort port : {gpio::DebugPort::SwdJtag, gpio::DebugPort::SwdOnly, gpio::DebugPort::Off}) {
        core::CodeContext context;
        context.debugPort = port;
        context.clocks = ToolsClock::PublishedClocks(board.clock, ".");
        context.line = board.clock.line;
        const core::CodeUnits units = usart::UsartCode(0, board.usart[0].settings, context);
        const core::CodeUnit &setup = units.units.front();
        ASSERT_TRUE(setup.writesMapr());
        const core::Lines store(setup.lines.begin() + long(setup.maprBegin), setup.lines.begin() + long(setup.maprEnd));
        core::Lines expected;
        // Its comments in the column of the set-up's other lines.
        for (const std::string &line : core::MaprStore(setup.remaps, port, 53)) expected.push_back("  " + line);
        EXPECT_EQ(store, expected);
        EXPECT_EQ(store.back().find("//"), setup.lines[setup.maprBegin - 1].find("//"));
        EXPECT_EQ(store.back().find(port == gpio::DebugPort::SwdJtag ? "| AFIO_MAPR_USART1_REMAP;"
                                    : port == gpio::DebugPort::SwdOnly ? "| AFIO_MAPR_SWJ_CFG_JTAGDISABLE;"
                                                                       : "| AFIO_MAPR_SWJ_CFG_DISABLE;"),
                  13u)
            << store.back();
    }
}

// The diff of --check is the one diff(1) writes, hunks and line ends included.
TEST(BoardCode, UnifiedDiffAsDiffWritesIt)
{
    QTemporaryDir dir;
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\n";
    std::string edited = lines;
    edited.replace(edited.find("line 3\n"), 7, "line three\n");
    edited.replace(edited.find("line 20\n"), 8, "");
    edited += "line 31\n";
    const std::pair<std::string, std::string> cases[] = {
        {lines, edited},
        {"a\nb\nc\n", "a\nb\nc"},
        {"", "only\n"},
        {"x\ny\n", ""},
    };
    for (const auto &[before, after] : cases) {
        WriteAll(dir.filePath("a"), before);
        WriteAll(dir.filePath("b"), after);
        QProcess diff;
        diff.setWorkingDirectory(dir.path());
        diff.start(QStringLiteral("diff"), {"-u", "--label", "a", "--label", "b", "a", "b"});
        if (!diff.waitForFinished(5000)) GTEST_SKIP() << "diff(1) is not there";
        EXPECT_EQ(project::UnifiedDiff(before, after, "a", "b"), diff.readAllStandardOutput().toStdString());
    }
    EXPECT_EQ(project::UnifiedDiff(lines, lines, "a", "b"), "");
}

// The command line, run as CI runs it: no display. --generate writes what the export
// function gives, to stdout or atomically to -o; --check says 0 or 1 with a diff; a bad
// project is "FILE:LINE: message" and 1; bad usage 2.
TEST(CommandLine, GenerateAndCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &path : Examples()) {
        SCOPED_TRACE(path.toStdString());
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_TRUE(read.ok);
        const std::string name = project::ProjectName(path);
        const std::string alone = project::ExportBoard(read.settings, name).code;
        const project::ExportResult pair = project::ExportBoard(read.settings, name, "board.h");

        // Standard output: one file, the header's text in place of its include.
        const Outcome printed = Korvel({"--generate", path});
        EXPECT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(printed.out, alone);
        EXPECT_EQ(printed.err, "");
        const project::ExportResult named = project::ExportBoard(read.settings, name, name + ".h");
        std::string inlined = named.code;
        const std::string include = "#include \"" + name + ".h\"\n";
        inlined.replace(inlined.find(include), include.size(), "\n" + named.header);
        EXPECT_EQ(alone, inlined);

        // -o: the code and its header beside it, which the code includes.
        const QString out = dir.filePath("board.c");
        WriteAll(out, "old\n");
        const Outcome written = Korvel({"--generate", path, "-o", out});
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(ReadAll(out), pair.code);
        EXPECT_EQ(ReadAll(dir.filePath("board.h")), pair.header);
        EXPECT_EQ(Korvel({"--check", path, out}).status, 0);

        // What standard output wrote is checked as the one file it is.
        WriteAll(dir.filePath("alone.c"), printed.out);
        EXPECT_EQ(Korvel({"--check", path, dir.filePath("alone.c")}).status, 0);
    }

    // A version 1 file: generated and checked as the board it made, with what could not be
    // carried over told on standard error as a warning.
    const QString old = kSource + "/tests/project_v1/f100-24mhz-rtc-lse.korvel";
    const Outcome migrated = Korvel({"--generate", old, "-o", dir.filePath("old")});
    EXPECT_EQ(migrated.status, 0) << migrated.err;
    // The board's check then tells what version 1 hid: ADC1's times at another clock.
    EXPECT_EQ(migrated.err, old.toStdString() + ":59: [ports]: вывод схемы PC8 не внесён в план выводов: его "
                                                "нет в корпусе LQFP48 у STM32F100xx; в коде платы его "
                                                "настройки больше нет\n" +
                                old.toStdString() + ":105: предупреждение: время преобразования ADC1 рассчитано "
                                                    "при ADCCLK = 14 MHz, а вкладка «Тактирование» дает "
                                                    "ADCCLK = 12MHz\n");
    // A name without ".c": the header's name is it with ".h" added.
    const project::ExportResult oldPair =
        project::ExportBoard(project::ReadProject(old).settings, "f100-24mhz-rtc-lse", "old.h");
    EXPECT_EQ(ReadAll(dir.filePath("old")), oldPair.code);
    EXPECT_EQ(ReadAll(dir.filePath("old.h")), oldPair.header);
    EXPECT_EQ(Korvel({"--check", old, dir.filePath("old")}).status, 0);

    // -o a pipe: written into it, and the pipe stays a pipe (an atomic rename would have put
    // a file in its place, as it would over /dev/null). Nothing is beside a pipe: it gets the
    // one self-contained file, as standard output does.
    const QString fifo = dir.filePath("pipe.c");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(reader.waitForStarted());
    const Outcome piped = Korvel({"--generate", Examples().first(), "-o", fifo});
    reader.waitForFinished(10000);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(reader.readAllStandardOutput().toStdString(),
              project::ExportBoard(project::ReadProject(Examples().first()).settings,
                                   project::ProjectName(Examples().first()))
                  .code);
    struct stat status {};
    ASSERT_EQ(stat(fifo.toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    const QString project = dir.filePath("board.korvel"), code = dir.filePath("board.c");
    BoardSettings settings;
    settings.usart[0].inBoard = true;
    ASSERT_TRUE(project::SaveProject(project, settings));
    ASSERT_EQ(Korvel({"--generate", project, "-o", code}).status, 0);
    EXPECT_EQ(Korvel({"--check", project, code}).status, 0);
    settings.usart[0].settings.baudText = "115200";  // the project changed, the code was not regenerated
    ASSERT_TRUE(project::SaveProject(project, settings));
    const Outcome drift = Korvel({"--check", project, code});
    EXPECT_EQ(drift.status, 1);
    EXPECT_EQ(drift.out.rfind("--- " + code.toStdString() + "\n+++ " + project.toStdString() +
                                  " (korvel --generate)\n@@ ",
                              0),
              0u)
        << drift.out;
    EXPECT_NE(drift.out.find("\n+  USART1->BRR   =   0x0045;"), std::string::npos) << drift.out;
    EXPECT_EQ(drift.out.find("board.h"), std::string::npos) << "the header did not change";
    EXPECT_EQ(Korvel({"--check", project, dir.filePath("missing.c")}).status, 1);

    // The header is checked with its code: one changed by hand, or gone, fails the check.
    ASSERT_EQ(Korvel({"--generate", project, "-o", code}).status, 0);
    const QString header = dir.filePath("board.h");
    const std::string written = ReadAll(header);
    WriteAll(header, written + "void Mine(void);\n");
    const Outcome edited = Korvel({"--check", project, code});
    EXPECT_EQ(edited.status, 1);
    EXPECT_EQ(edited.out.rfind("--- " + header.toStdString() + "\n+++ " + project.toStdString() +
                                   " (korvel --generate)\n@@ ",
                               0),
              0u)
        << edited.out;
    EXPECT_NE(edited.out.find("\n-void Mine(void);\n"), std::string::npos) << edited.out;
    QFile::remove(header);
    const Outcome gone = Korvel({"--check", project, code});
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.err, header.toStdString() + ": не удалось прочитать: файл не найден\n");
    WriteAll(header, written);
    EXPECT_EQ(Korvel({"--check", project, code}).status, 0);

    WriteAll(project, "format = \"korvel-project\"\nversion = 2\n\n[dma.channel4]\nperipheral_size = 9\n");
    const Outcome bad = Korvel({"--generate", project, "-o", code});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.rfind(project.toStdString() + ":5: [dma.channel4] peripheral_size: 9 ", 0), 0u) << bad.err;
    EXPECT_EQ(Korvel({"--check", project, code}).status, 1);

    const Outcome version = Korvel({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Korvel " + std::string(project::KorvelVersion()) + "\n");
    const Outcome help = Korvel({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: korvel [FILE]\n       korvel [--strict] --generate FILE [-o OUT.c]\n", 0), 0u);

    const QStringList usage[] = {
        {"--generate"}, {"--generate", project, "extra.c"}, {"--check", project},
        {"--generate", project, "--check", project, code}, {"-o", code}, {"--frobnicate"},
        {project, project},
    };
    for (const QStringList &arguments : usage) {
        const Outcome run = Korvel(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString() << "\n" << run.err;
        EXPECT_NE(run.err.find("korvel --help"), std::string::npos) << run.err;
    }
}
