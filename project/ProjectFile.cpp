#include "project/Project.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace project {

namespace {

// A project file is a few kilobytes; anything far larger is not one, and is not read whole.
constexpr qint64 kMaxProjectBytes = 1 << 20;

ReadResult Refused(const std::string &file, const std::string &message)
{
    ReadResult result;
    result.error = Problem{file, 0, message};
    return result;
}

}  // namespace

ReadResult ReadProject(const QString &path)
{
    const std::string file = path.toStdString();
    const QFileInfo info(path);
    if (!info.exists()) return Refused(file, "файл не найден");
    if (info.isDir()) return Refused(file, "это папка, а не файл проекта");
    if (!info.isFile()) return Refused(file, "не обычный файл");
    if (info.size() > kMaxProjectBytes)
        return Refused(file, "слишком большой для файла проекта (" + std::to_string(info.size()) +
                                 " байт, допустимо до " + std::to_string(kMaxProjectBytes) + ")");
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return Refused(file, "не удалось прочитать: " + input.errorString().toStdString());
    const QByteArray bytes = input.read(kMaxProjectBytes + 1);
    if (input.error() != QFileDevice::NoError)
        return Refused(file, "не удалось прочитать: " + input.errorString().toStdString());
    return ParseProjectText(bytes.toStdString(), file);
}

bool SaveText(const QString &path, const std::string &text, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error) *error = QStringLiteral("Не удалось сохранить %1: %2").arg(path, why);
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("не задано имя файла"));
    const QFileInfo info(path);
    if (info.isDir()) return fail(QStringLiteral("это папка"));
    const QByteArray bytes = QByteArray::fromStdString(text);
    if (info.exists() && !info.isFile()) {
        // A device or a pipe (-o /dev/stdout): nothing to rename over, and renaming a file
        // over /dev/null would replace it. Written straight.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(device.errorString());
        if (device.write(bytes) != bytes.size()) return fail(device.errorString());
        return true;
    }
    QSaveFile output(path);
    // Unbuffered: a buffered QSaveFile loses the error of its last flush (a full disk) and
    // commits the cut file over the old one; written straight, a short write is seen here.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(output.errorString());
    if (output.write(bytes) != bytes.size()) {
        QString why = output.errorString();
        if (output.error() == QFileDevice::NoError || why.isEmpty() || why == QLatin1String("Unknown error"))
            why = QStringLiteral("записано не всё (диск полон или файл слишком велик)");
        output.cancelWriting();
        return fail(why);
    }
    if (!output.commit()) return fail(output.errorString());
    return true;
}

bool SaveProject(const QString &path, const BoardSettings &settings, QString *error)
{
    return SaveText(path, ProjectText(settings), error);
}

std::string ProjectName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(kFileSuffix)) && name.size() > int(qstrlen(kFileSuffix)))
        name.chop(int(qstrlen(kFileSuffix)));
    return name.toStdString();
}

}  // namespace project
