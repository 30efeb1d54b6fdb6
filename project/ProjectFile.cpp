#include "project/Project.h"

#include "project/Files.h"

#include <QFileInfo>

#include <cerrno>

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

ReadResult ReadProject(const QString &path) { return ReadProjectFile(NativeBytes(path), path.toStdString()); }

ReadResult ReadProjectFile(const QByteArray &path, const std::string &file)
{
    const FileBytes read = ReadFileBytes(path, kMaxProjectBytes);
    switch (read.fault) {
    case FileBytes::Fault::None:
        return ParseProjectText(read.bytes, file);
    case FileBytes::Fault::Open:
        if (read.error == ENOENT) return Refused(file, "файл не найден");
        return Refused(file, "не удалось открыть: " + ErrnoText(read.error));
    case FileBytes::Fault::Folder:
        return Refused(file, "это папка, а не файл проекта");
    case FileBytes::Fault::NotRegular:
        return Refused(file, "не обычный файл (устройство, канал или сокет)");
    case FileBytes::Fault::TooLarge:
        return Refused(file, "слишком большой для файла проекта (" + std::to_string(read.size) +
                                 " байт, допустимо до " + std::to_string(kMaxProjectBytes) + ")");
    case FileBytes::Fault::Read:
        break;
    }
    return Refused(file, "не удалось прочитать: " + ErrnoText(read.error));
}

bool SaveText(const QString &path, const std::string &text, QString *error)
{
    std::string why = "не задано имя файла";
    if (!path.isEmpty() && WriteFileBytes(NativeBytes(path), text, &why)) return true;
    if (error) *error = QStringLiteral("Не удалось сохранить %1: %2").arg(path, QString::fromStdString(why));
    return false;
}

QByteArray HeaderPathFor(const QByteArray &codePath)
{
    if (codePath.endsWith(".c") || codePath.endsWith(".C")) return codePath.left(codePath.size() - 2) + ".h";
    return codePath + ".h";
}

std::string IncludeNameOf(const QByteArray &headerPath, std::string *why)
{
    const std::string name = headerPath.mid(headerPath.lastIndexOf('/') + 1).toStdString();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            if (why) *why = "в имени заголовка есть кавычка, обратная косая черта или управляющий символ: "
                            "его не включить строкой #include";
            return {};
        }
    return name;
}

bool SaveExport(const QByteArray &codePath, const QByteArray &headerPath, const ExportResult &exported,
                const QByteArray &projectPath, std::string *error)
{
    // The project is never replaced by its own code, whatever names the files have.
    for (const QByteArray &path : {codePath, headerPath})
        if (!projectPath.isEmpty() && SameFile(path, projectPath)) {
            if (error)
                *error = path.toStdString() + ": это сам файл проекта " + projectPath.toStdString() +
                         "; код платы не записан (выберите другое имя файла кода)";
            return false;
        }
    std::string why;
    std::size_t failed = 0;
    // The header goes in place first: the code that includes it never stands beside an old one.
    if (WriteFilesBytes({{headerPath, exported.header}, {codePath, exported.code}}, &why, &failed)) return true;
    if (error) *error = "Не удалось сохранить " + (failed == 0 ? headerPath : codePath).toStdString() + ": " + why;
    return false;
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
