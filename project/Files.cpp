#include "project/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace project {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

bool WriteAll(int fd, const std::string &bytes, int *error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder part of a path, "." for a bare name.
QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return path.left(slash);
}

// Where a write through `path` lands: the file a symbolic link names, else `path`.
QByteArray Destination(const QByteArray &path)
{
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) return path;  // a link to nowhere: the link itself is replaced
    QByteArray target(resolved);
    std::free(resolved);
    return target;
}

// Length of the UTF-8 sequence at `at` when it is a valid one (no overlong form, no
// surrogate, nothing above U+10FFFF), else 0.
int ValidSequence(const char *text, int length, int at)
{
    const auto byte = [&](int i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    int count = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) count = 2;
    else if (lead == 0xE0) count = 3, low = 0xA0;
    else if (lead == 0xED) count = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) count = 3;
    else if (lead == 0xF0) count = 4, low = 0x90;
    else if (lead == 0xF4) count = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) count = 4;
    else return 0;
    if (at + count > length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (int i = 2; i < count; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return count;
}

}  // namespace

std::string ErrnoText(int error)
{
    switch (error) {
    case ENOENT: return "файл не найден";
    case EACCES:
    case EPERM: return "нет прав доступа";
    case ELOOP: return "петля символических ссылок";
    case ENOTDIR: return "часть пути не является папкой";
    case EISDIR: return "это папка";
    case ENAMETOOLONG: return "слишком длинное имя";
    case ENOSPC: return "диск полон";
    case EDQUOT: return "превышена квота диска";
    case EFBIG: return "превышен предел размера файла (ulimit -f)";
    case EROFS: return "файловая система только для чтения";
    case EIO: return "ошибка ввода-вывода";
    case ETXTBSY: return "файл занят";
    case ENXIO:
    case ENODEV: return "устройство недоступно";
    default: return std::string("ошибка ") + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

FileBytes ReadFileBytes(const QByteArray &path, long long limit)
{
    FileBytes read;
    const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd < 0) {
        read.fault = FileBytes::Fault::Open;
        read.error = errno;
        return read;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        read.fault = FileBytes::Fault::Read;
        read.error = errno;
        return read;
    }
    if (S_ISDIR(status.st_mode)) {
        read.fault = FileBytes::Fault::Folder;
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.fault = FileBytes::Fault::NotRegular;
        return read;
    }
    read.size = status.st_size;
    if (status.st_size > limit) {
        read.fault = FileBytes::Fault::TooLarge;
        return read;
    }
    // The size read may differ from the size told (a file that grows): one byte more than
    // the limit is enough to know.
    read.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const long long room = limit + 1 - static_cast<long long>(read.bytes.size());
        const ssize_t n = ::read(file.fd, buffer, static_cast<std::size_t>(std::min<long long>(room, sizeof buffer)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.fault = FileBytes::Fault::Read;
            read.error = errno;
            read.bytes.clear();
            return read;
        }
        if (n == 0) break;
        read.bytes.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<long long>(read.bytes.size()) > limit) {
            read.fault = FileBytes::Fault::TooLarge;
            read.size = static_cast<long long>(read.bytes.size());
            read.bytes.clear();
            return read;
        }
    }
    read.size = static_cast<long long>(read.bytes.size());
    return read;
}

namespace {

// A file on its way: written and flushed into `temporary` beside `target`, to be renamed
// over it; or a device or a pipe, written straight when its turn comes.
struct Prepared {
    QByteArray path;       // as named
    QByteArray target;     // where the write lands (a symbolic link's file)
    QByteArray temporary;  // empty for a device
    std::string bytes;     // a device's, until it is written
    bool exists = false;
};

// Picks a free name beside `target` ("." base "." number suffix) and opens it, created.
int OpenBeside(const QByteArray &target, const char *suffix, mode_t mode, QByteArray *name)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = folder + "/." + base + "." + QByteArray::number(random() % 1000000000u) + suffix;
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes `bytes` for `path` into a temporary file beside it (a device: nothing yet). 0, or
// the errno of what failed; no temporary file is left then.
int Prepare(const QByteArray &path, const std::string &bytes, Prepared *file)
{
    file->path = path;
    struct stat status {};
    file->exists = ::stat(path.constData(), &status) == 0;
    if (file->exists && S_ISDIR(status.st_mode)) return EISDIR;
    if (file->exists && !S_ISREG(status.st_mode)) {
        // A device or a pipe (-o /dev/stdout): nothing to rename over, and renaming a file
        // over /dev/null would replace it. Written straight.
        file->bytes = bytes;
        return 0;
    }
    file->target = Destination(path);
    const mode_t mode = file->exists ? (status.st_mode & 07777) : 0666;  // a new file: less the umask
    const int fd = OpenBeside(file->target, ".tmp", mode, &file->temporary);
    if (fd < 0) return errno;
    Descriptor written(fd);
    const auto discard = [&](int error) {
        ::unlink(file->temporary.constData());
        file->temporary.clear();
        return error;
    };
    int error = 0;
    if (!WriteAll(written.fd, bytes, &error)) return discard(error);
    if (file->exists && ::fchmod(written.fd, mode) != 0) return discard(errno);
    if (::fsync(written.fd) != 0) return discard(errno);
    const int closed = ::close(written.fd);
    written.fd = -1;
    if (closed != 0) return discard(errno);
    return 0;
}

// Puts a prepared file in place: 0 or the errno of what failed.
int Commit(const Prepared &file)
{
    if (file.temporary.isEmpty()) {
        const Descriptor device(::open(file.path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (device.fd < 0) return errno;
        int error = 0;
        return WriteAll(device.fd, file.bytes, &error) ? 0 : error;
    }
    return ::rename(file.temporary.constData(), file.target.constData()) == 0 ? 0 : errno;
}

}  // namespace

bool WriteFileBytes(const QByteArray &path, const std::string &bytes, std::string *why)
{
    std::size_t failed = 0;
    return WriteFilesBytes({{path, bytes}}, why, &failed);
}

bool WriteFilesBytes(const std::vector<FileToWrite> &files, std::string *why, std::size_t *failed)
{
    const auto fail = [&](std::size_t at, int error) {
        if (why) *why = ErrnoText(error);
        if (failed) *failed = at;
        return false;
    };
    std::vector<Prepared> prepared(files.size());
    const auto discardAll = [&] {
        for (const Prepared &file : prepared)
            if (!file.temporary.isEmpty()) ::unlink(file.temporary.constData());
    };
    for (std::size_t i = 0; i < files.size(); ++i)
        if (const int error = Prepare(files[i].path, files[i].bytes, &prepared[i]); error != 0) {
            discardAll();
            return fail(i, error);
        }
    // Every file is written: each goes in place in turn. A file replaced before one that
    // cannot be gets back what it held: a hard link keeps the old one meanwhile (where the
    // file system has none, the old one is not kept).
    std::vector<QByteArray> kept(files.size());
    const auto dropKept = [&] {
        for (const QByteArray &old : kept)
            if (!old.isEmpty()) ::unlink(old.constData());
    };
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const Prepared &file = prepared[i];
        if (i + 1 < prepared.size() && file.exists && !file.temporary.isEmpty()) {
            QByteArray old;
            const int fd = OpenBeside(file.target, ".old", 0600, &old);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(old.constData());
                if (::link(file.target.constData(), old.constData()) == 0) kept[i] = old;
            }
        }
        if (const int error = Commit(file); error != 0) {
            for (std::size_t j = 0; j < i; ++j) {
                const Prepared &done = prepared[j];
                if (done.temporary.isEmpty()) continue;  // a device: what was written stays
                if (!kept[j].isEmpty()) {
                    if (::rename(kept[j].constData(), done.target.constData()) == 0) kept[j].clear();
                } else if (!done.exists) {
                    ::unlink(done.target.constData());
                }
            }
            for (std::size_t j = i; j < prepared.size(); ++j)
                if (!prepared[j].temporary.isEmpty()) ::unlink(prepared[j].temporary.constData());
            dropKept();
            return fail(i, error);
        }
    }
    dropKept();
    return true;
}

bool SameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat first {}, second {};
    if (::stat(a.constData(), &first) != 0 || ::stat(b.constData(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QStringList LosslessArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const char *text = argv[i];
        const int length = static_cast<int>(std::strlen(text));
        QString argument;
        for (int at = 0; at < length;) {
            const int count = ValidSequence(text, length, at);
            if (count == 0) {
                argument += QChar(char16_t(0xDC00 + static_cast<unsigned char>(text[at])));
                ++at;
                continue;
            }
            argument += QString::fromUtf8(text + at, count);
            at += count;
        }
        arguments << argument;
    }
    return arguments;
}

QByteArray NativeBytes(const QString &argument)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument.at(i).unicode();
        const bool pairStart = QChar::isHighSurrogate(unit) && i + 1 < argument.size() &&
                               argument.at(i + 1).isLowSurrogate();
        if (pairStart) {
            bytes += argument.mid(i, 2).toUtf8();
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            bytes += static_cast<char>(unit - 0xDC00);
        } else {
            bytes += QString(QChar(unit)).toUtf8();
        }
    }
    return bytes;
}

}  // namespace project
