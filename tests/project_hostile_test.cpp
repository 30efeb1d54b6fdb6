// Files made to hurt, given to the program as CI runs it: each is refused at once (or read),
// exit 1, with a message of one line that names the file and the line and quotes nothing
// raw; and the files around a run (the code file, the output, the names) that it must not
// read without bound, overwrite or misname.
#include "project/Project.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral(KORVEL_SOURCE_DIR);
const QString kKorvel = QStringLiteral(KORVEL_BINARY);
const std::string kHead = "format = \"korvel-project\"\nversion = 2\n";

struct Outcome {
    int status = -1;
    std::string out, err;
    qint64 ms = 0;
};

// What the child does before it runs korvel: a limit of the size of files it writes
// (ulimit -f), or taking another user's rights.
std::function<void()> FileSizeLimit(rlim_t bytes)
{
    return [bytes] {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}
std::function<void()> AsNobody()
{
    return [] {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    };
}

// Runs korvel in `folder`, the child set up by `child` first.
Outcome Korvel(const QStringList &arguments, const QString &folder, const std::function<void()> &child = {},
               const QString &program = kKorvel)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (child) process.setChildProcessModifier(child);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForFinished(30000);
    Outcome run;
    run.ms = clock.elapsed();
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

void Write(const QString &path, const std::string &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

std::string Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
}

std::string Repeat(const std::string &part, int times, const std::string &between = "")
{
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? between : "") + part;
    return text;
}

// A message a terminal shows as it is: one line, no control character but its line end.
void ExpectPlainLine(const std::string &err)
{
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
    for (unsigned char c : err.substr(0, err.size() - 1)) EXPECT_FALSE(c < 0x20 || c == 0x7F) << err;
    EXPECT_LT(err.size(), 1000u);
}

}  // namespace

// Each text of the table is refused with exit 1 within a second, at its line, as a plain
// line of text; the reader's depth and the cost of its checks do not follow the file.
TEST(HostileProject, RefusedAtOnceWithItsLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *what;
        std::string text;
        int line;
        std::string says;
    };
    const std::string big(1000000, '9');
    const Case cases[] = {
        {"a key of 40,000 parts", kHead + Repeat("a", 40000, ".") + " = 1\n", 3,
         "имя ключа из более чем 8 частей через точку"},
        {"a table of 40,000 parts", kHead + "[" + Repeat("a", 40000, ".") + "]\n", 3,
         "имя таблицы из более чем 8 частей через точку"},
        {"arrays 40,000 deep", kHead + "[usart.usart1]\nbaud = " + std::string(40000, '[') + std::string(40000, ']') + "\n",
         4, "массив внутри массива"},
        {"inline tables 40,000 deep", kHead + "a = " + Repeat("{b=", 40000) + "1" + std::string(40000, '}') + "\n",
         3, "встроенные таблицы { } вложены глубже 8 уровней"},
        {"349,000 plan entries", kHead + "[ports]\nplan = [" + Repeat("{}", 349000, ",") + "]\n", 4,
         "[[ports.plan]]: 349000 записей; допустимо не больше 112"},
        {"69,000 plan tables", kHead + Repeat("[[ports.plan]]\n", 69000), 3, "[[ports.plan]]: 69000 записей"},
        {"ESC, BEL and CR in a quoted key", kHead + "[usart.usart1]\n\"a\\u001B]0;x\\u0007\\r\" = 1\n", 4,
         "[usart.usart1] неизвестный ключ \"a\\x1B]0;x\\x07\\r\"; ключи таблицы: in_board,"},
        {"raw ESC in a string", kHead + "[usart.usart1]\nbaud = \"96\x1b[2J\"\n", 4,
         "ошибка синтаксиса TOML, столбец 11: управляющий символ; в строке TOML его пишут как \\uXXXX: "
         "\"\\x1B[2J\"\""},
        {"a string left open", kHead + "[usart.usart1]\nbaud = \"9600\nstop_bits = 1\n", 4,
         "ошибка синтаксиса TOML, столбец 13: строка не закрыта кавычкой до конца строки\n"},
        {"a 1 MB value", kHead + "[usart.usart1]\nbaud = \"" + big + "\"\n", 4,
         "[usart.usart1] baud: \"" + std::string(40, '9') + "…\" не подходит"},
        {"a misspelt key", kHead + "[[ports.plan]]\npin = \"PA1\"\npul = \"up\"\n", 5,
         "[[ports.plan]] неизвестный ключ pul; может быть, pull?"},
        {"a known table as a value", kHead + "clock = 5\n", 3, "[clock]: ожидается таблица, а не значение"},
        // A typed value the tab refuses when it makes its code: at its key, naming that tab.
        {"a crystal of the other line", kHead + "[clock]\ndevice = \"STM32F103xx\"\n[clock.stm32f100]\nhse = \"fastMHz\"\n",
         6, "[clock.stm32f100] hse: Вкладка «Тактирование»: \"fastMHz\" не является частотой кварца"},
        {"a baud rate", kHead + "[usart.usart2]\nin_board = true\nbaud = \"96OO\"\n", 5,
         "[usart.usart2] baud: Вкладка «USART», USART2: \"96OO\""},
        {"a buffer size", kHead + "[dma.channel4]\nin_board = true\nbuffer_size = \"0\"\n", 5,
         "[dma.channel4] buffer_size: Вкладка «DMA1», канал 4: \"0\""},
        {"a line break in a baud rate", kHead + "[usart.usart1]\nin_board = true\nbaud = \"96\\n00\"\n", 5,
         "[usart.usart1] baud: Вкладка «USART», USART1: \"96\\n00\""},
        // A version 1 file: the same refusal at the key of its [usart], named as its instance.
        {"a baud rate of version 1",
         "format = \"korvel-project\"\nversion = 1\n[usart]\nusart = \"USART3\"\nbaud = \"96OO\"\n", 5,
         "[usart.usart3] baud: Вкладка «USART», USART3: \"96OO\""},
        // A value no control of the tab could hold: at reading, at its key, in either version.
        {"a channel the comparator's list cannot show",
         kHead + "[adc.comparator]\nin_board = true\nchannels = \"single\"\nchannel = \"x\"\n", 6,
         "[adc.comparator] channel: \"x\" не подходит"},
        {"a direction of version 1 its channel's request forces otherwise",
         "format = \"korvel-project\"\nversion = 1\n[dma]\nchannel = 5\ndirection = \"from_memory\"\n", 5,
         "[dma.channel5] direction: \"from_memory\" не подходит"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("hostile.korvel");
        Write(path, c.text);
        const Outcome run = Korvel({"--generate", path}, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_LT(run.ms, 1000);
        const std::string at = path.toStdString() + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(run.err.rfind(at, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        ExpectPlainLine(run.err);
    }
}

// What the shape check must not take for depth: dots and brackets in strings, quoted keys
// and comments are text.
TEST(HostileProject, TextIsNotShape)
{
    const std::string dotted = "a.b.c.d.e.f.g.h.i.j [[[ {{{";
    const project::ReadResult typed = project::ParseProjectText(
        kHead + "[usart.usart1]\n# " + dotted + " = [[[\nbaud = \"" + dotted + "\"\n[dma.channel4]\nbuffer_size = '[[[.'\n", "t.korvel");
    ASSERT_TRUE(typed.ok) << typed.error.text();
    EXPECT_EQ(typed.settings.usart[0].settings.baudText, dotted);
    EXPECT_EQ(typed.lines.at("usart.usart1.baud"), 5);
    // A string over two lines is one value, as typed (the tab refuses it when it makes its code).
    const project::ReadResult lines = project::ParseProjectText(
        kHead + "[usart.usart1]\nbaud = \"\"\"x\n[[[[a.b.c.d.e.f.g.h.i.j\"\"\"\n", "t.korvel");
    ASSERT_TRUE(lines.ok) << lines.error.text();
    EXPECT_EQ(lines.settings.usart[0].settings.baudText, "x\n[[[[a.b.c.d.e.f.g.h.i.j");

    const std::pair<std::string, std::string> refused[] = {
        {kHead + "[usart.usart1]\n\"" + dotted + "\" = 1\n", "[usart.usart1] неизвестный ключ \"a.b.c.d.e.f.g.h.i.j [[[ {{{\""},
        {kHead + "[usart.usart1]\nbaud = '''x'''''\nstop_bits = 3\n", "[usart.usart1] stop_bits: 3"},
    };
    for (const auto &[text, says] : refused) {
        const project::ReadResult read = project::ParseProjectText(text, "t.korvel");
        ASSERT_FALSE(read.ok);
        EXPECT_NE(read.error.message.find(says), std::string::npos) << read.error.message;
    }
}

// The files around a run: a code file read only when it is a regular one of a sane size,
// the project never overwritten by its own code, a limit on file sizes told, every reason a
// file cannot be opened said, and a name that is not UTF-8 opened by its bytes.
TEST(HostileProject, FilesAroundARun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    const QString example = kSource + "/examples/f103-72mhz-usb-usart1.korvel";
    const QString project = dir.filePath("board.korvel");
    ASSERT_TRUE(QFile::copy(example, project));
    const std::string text = Read(project);
    const Outcome generated = Korvel({"--generate", project}, folder);
    ASSERT_EQ(generated.status, 0) << generated.err;

    QFile sparse(dir.filePath("huge.c"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(17ll << 20));
    sparse.close();
    ASSERT_TRUE(QFile::link(project, dir.filePath("link.korvel")));
    ASSERT_EQ(link(project.toLocal8Bit().constData(), dir.filePath("hard.korvel").toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("loop-b", dir.filePath("loop-a").toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("loop-a", dir.filePath("loop-b").toLocal8Bit().constData()), 0);
    ASSERT_TRUE(QDir(folder).mkdir("folder.korvel"));
    // The header beside the code named as the project: a project called board.h, and a link.
    ASSERT_TRUE(QFile::copy(example, dir.filePath("named.h")));
    ASSERT_TRUE(QFile::link(project, dir.filePath("linked.h")));
    // A code file whose header beside it is a device, and one whose header is too large.
    for (const char *code : {"dev.c", "big.c"})
        ASSERT_EQ(Korvel({"--generate", project, "-o", code}, folder).status, 0);
    ASSERT_TRUE(QFile::remove(dir.filePath("dev.h")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("dev.h")));
    ASSERT_TRUE(QFile::resize(dir.filePath("big.h"), 17ll << 20));

    struct Case {
        QStringList arguments;
        std::string says;
    };
    const Case cases[] = {
        {{"--check", project, "/dev/zero"}, "/dev/zero: не удалось прочитать: не обычный файл"},
        {{"--check", project, "huge.c"}, "huge.c: не удалось прочитать: больше 16 МиБ"},
        {{"--check", project, "folder.korvel"}, "folder.korvel: не удалось прочитать: это папка"},
        {{"--check", project, "missing.c"}, "missing.c: не удалось прочитать: файл не найден"},
        {{"--check", project, "dev.c"}, "dev.h: не удалось прочитать: не обычный файл"},
        {{"--check", project, "big.c"}, "big.h: не удалось прочитать: больше 16 МиБ"},
        {{"--generate", "board.korvel", "-o", project}, project.toStdString() + ": это сам файл проекта board.korvel"},
        {{"--generate", project, "-o", "link.korvel"}, "link.korvel: это сам файл проекта"},
        {{"--generate", "hard.korvel", "-o", "./board.korvel"}, "./board.korvel: это сам файл проекта hard.korvel"},
        {{"--generate", "loop-a"}, "loop-a: не удалось открыть: петля символических ссылок"},
        {{"--generate", "missing.korvel"}, "missing.korvel: файл не найден"},
        {{"--generate", "folder.korvel"}, "folder.korvel: это папка, а не файл проекта"},
        {{"--generate", "named.h", "-o", "named.c"}, "named.h: это сам файл проекта named.h; заголовок"},
        {{"--generate", project, "-o", "linked"}, "linked.h: это сам файл проекта"},
        {{"--generate", project, "-o", "say\"hi\".c"}, "say\"hi\".h: в имени заголовка есть кавычка"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = Korvel(c.arguments, folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.ms, 1000);
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
        ExpectPlainLine(run.err);
    }
    EXPECT_EQ(Read(project), text);
    EXPECT_EQ(Read(dir.filePath("named.h")), text);
    for (const char *written : {"named.c", "linked", "say\"hi\".c", "say\"hi\".h"})
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(written))) << written;

    // A limit on the size of files written: told, exit 1, and no file left half-written.
    const Outcome limited = Korvel({"--generate", project, "-o", "limited.c"}, folder, FileSizeLimit(1024));
    EXPECT_EQ(limited.status, 1);
    // The header goes first, and neither it nor the code is left.
    EXPECT_EQ(limited.err, "Не удалось сохранить limited.h: превышен предел размера файла (ulimit -f)\n");
    EXPECT_EQ(QDir(folder).entryList({"*limited*"}, QDir::Files | QDir::Hidden), QStringList());
    {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.setStandardOutputFile(dir.filePath("stdout.c"));
        process.setChildProcessModifier(FileSizeLimit(1024));
        process.start(kKorvel, {"--generate", project});
        process.waitForFinished(10000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "korvel: не удалось записать стандартный вывод: превышен предел размера файла (ulimit -f)\n");
    }

    // A Latin-1 name, as the shell gives its bytes.
    ASSERT_TRUE(QFile::copy(project, dir.filePath("plain.korvel")));
    ASSERT_EQ(rename(dir.filePath("plain.korvel").toLocal8Bit().constData(),
                     (dir.path().toLocal8Bit() + "/caf\xe9.korvel").constData()),
              0);
    const Outcome latin = Korvel({"-c", "exec \"$0\" --generate \"$(printf 'caf\\351.korvel')\"", kKorvel}, folder,
                                 {}, QStringLiteral("/bin/sh"));
    EXPECT_EQ(latin.status, 0) << latin.err;
    EXPECT_NE(latin.out.find("\nuint32_t BoardInit(void)\n"), std::string::npos) << latin.out.substr(0, 300);
    unlink((dir.path().toLocal8Bit() + "/caf\xe9.korvel").constData());  // a name QDir cannot remove

}

// A file in a folder without search permission, and one without read permission: each
// said as it is (a run as root takes the rights of nobody for it).
TEST(HostileProject, NoPermission)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    ASSERT_TRUE(QDir(folder).mkdir("locked"));
    ASSERT_TRUE(QFile::copy(kSource + "/examples/f103-72mhz-usb-usart1.korvel", dir.filePath("locked/board.korvel")));
    ASSERT_TRUE(QFile::copy(kSource + "/examples/f103-72mhz-usb-usart1.korvel", dir.filePath("unreadable.korvel")));
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(dir.filePath("locked").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(chmod(dir.filePath("unreadable.korvel").toLocal8Bit().constData(), 0200), 0);
    const std::function<void()> child = geteuid() == 0 ? AsNobody() : std::function<void()>();
    const Outcome locked = Korvel({"--generate", "locked/board.korvel"}, folder, child);
    const Outcome unreadable = Korvel({"--generate", "unreadable.korvel"}, folder, child);
    chmod(dir.filePath("locked").toLocal8Bit().constData(), 0700);
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.err, "locked/board.korvel: не удалось открыть: нет прав доступа\n");
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.err, "unreadable.korvel: не удалось открыть: нет прав доступа\n");
}

// --strict stands before or after the other options; alone it is a wrong command line.
TEST(HostileProject, StrictAnywhere)
{
    const QString example = kSource + "/examples/f103-72mhz-usb-usart1.korvel";
    const Outcome plain = Korvel({"--generate", example}, kSource);
    ASSERT_EQ(plain.status, 0);
    for (const QStringList &arguments : {QStringList{"--strict", "--generate", example},
                                         QStringList{"--generate", example, "--strict"}}) {
        const Outcome strict = Korvel(arguments, kSource);
        EXPECT_EQ(strict.status, 0) << strict.err;
        EXPECT_EQ(strict.out, plain.out);
    }
    const Outcome checked = Korvel({"--check", example, "--strict", kSource + "/examples/f103-72mhz-usb-usart1.c"}, kSource);
    EXPECT_EQ(checked.status, 0) << checked.err << checked.out.substr(0, 500);
    const Outcome alone = Korvel({"--strict"}, kSource);
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--strict goes with --generate, --check or --report"), std::string::npos) << alone.err;
}
