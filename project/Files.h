// Files named by the bytes of their names, as the system and the command line give them
// (a name need not be UTF-8), read within a bound and written atomically; every reason a
// file could not be taken told in Russian.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace project {

// Why an operation on a file failed, from its errno: "файл не найден", "нет прав доступа",
// "петля символических ссылок", "это папка", "превышен предел размера файла (ulimit -f)".
std::string ErrnoText(int error);

// What reading a file gave.
struct FileBytes {
    enum class Fault {
        None,
        Open,        // could not be opened: `error` says why
        Folder,      // a folder
        NotRegular,  // a device, a pipe or a socket: never read (/dev/zero has no end)
        TooLarge,    // more than the limit: `size` is its size as far as it was read
        Read,        // a read failed: `error` says why
    };
    Fault fault = Fault::None;
    int error = 0;
    long long size = 0;
    std::string bytes;  // the whole file when fault is None
};

// Reads the regular file at `path` whole, when it holds at most `limit` bytes. Opening does
// not wait for a writer (a pipe) and takes no terminal; what it is comes from the open file,
// so a file replaced meanwhile is not read in its stead.
FileBytes ReadFileBytes(const QByteArray &path, long long limit);

// Writes `bytes` to `path`: into a new file beside it (the old one's permissions, else
// 0666 less the umask), flushed to the disk, then renamed over it; a symbolic link keeps
// pointing where it did, and the file it names is replaced. A path that is a device or a
// pipe (/dev/stdout) is written straight, never replaced. False with the reason in
// `*why`; the old file is then as it was and no new one is left.
bool WriteFileBytes(const QByteArray &path, const std::string &bytes, std::string *why);

// Writes every file of `files` as WriteFileBytes does, all of them or none: each into a new
// file beside it first, and only when every one is written are they put in place, in order;
// should one fail to go in place, those before it get back what they held. False with the
// reason in `*why` and the position of the file it concerns in `*failed`.
struct FileToWrite {
    QByteArray path;
    std::string bytes;
};
bool WriteFilesBytes(const std::vector<FileToWrite> &files, std::string *why, std::size_t *failed);

// Whether two names name one file (the same device and inode: another path, a hard or a
// symbolic link). False when either does not exist.
bool SameFile(const QByteArray &a, const QByteArray &b);

// The arguments as main() got them, decoded losslessly: valid UTF-8 as it reads, and every
// byte of another encoding as the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF), so that
// NativeBytes() gives back the bytes the command line held (a Latin-1 file name).
QStringList LosslessArguments(int argc, char **argv);
QByteArray NativeBytes(const QString &argument);

}  // namespace project
