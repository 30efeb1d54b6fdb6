// A board's project: its file (read, checked, written), the whole board's C code, and the
// check that a C file is still what its project generates. QtCore at most, no widgets:
// `korvel --generate` and `--check` run on this and the modules alone.
//
// The window calls these from TForm1::openProject / saveProject and the "Файл" menu:
//     project::ReadResult read = project::ReadProject(path);
//     if (!read.ok) -> show read.error.text(), change nothing
//     else          -> apply read.settings; tell read.warnings (none yet)
//     project::SaveProject(path, settings, &error)        -> false: show error; nothing lost
//     project::ExportResult code = project::ExportBoard(settings, project::ProjectName(path));
#pragma once

#include "core/Board.h"
#include "project/ProjectText.h"
#include "project/Version.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace project {

// Project files end in this; the file dialogs filter on it.
inline constexpr const char *kFileSuffix = ".korvel";

// Reads and checks the project file at `path`. Not ok when it is not a regular file (a
// folder, a device, a pipe: never read), cannot be opened (why: no such file, no
// permission, a loop of links) or read, is larger than a project file can be, or when
// ParseProjectText refuses it; the error then names the file (as `path` was given), the
// line and the key. Nothing else changes.
ReadResult ReadProject(const QString &path);
// The same for a name as bytes (project/Files.h), told in messages as `file`.
ReadResult ReadProjectFile(const QByteArray &path, const std::string &file);

// Writes `settings` to `path` atomically: a temporary file beside it, renamed over it when
// all is written. False with the reason in `*error` (a folder, no permission, a full disk);
// the old file is then as it was.
bool SaveProject(const QString &path, const BoardSettings &settings, QString *error = nullptr);

// Writes `text` to `path` the same way (the exported C file, `korvel --generate -o`); a path
// that is a device or a pipe (/dev/stdout) is written straight, never replaced
// (project/Files.h, WriteFileBytes).
bool SaveText(const QString &path, const std::string &text, QString *error = nullptr);

// The project's name for the head comment of its code: the file's name without its folder
// and without ".korvel" ("board" for "/work/board.korvel").
std::string ProjectName(const QString &path);

// The whole board's code: one C translation unit. A head comment with the project's name and
// Korvel's version (no date), the device header's include, the code of every instance in the
// board under a heading of its own, in the order of the registry (the order the chip needs
// them set up: the clock first), statement code wrapped in functions of its own, and
// `void BoardInit(void)` calling the set-ups in that order. Not ok when an instance's code
// cannot be generated (a typed value its tab refuses); `error` says which and why ("Вкладка
// «USART», USART2: ..."). The code's decimal point is "." whatever the desktop's regional
// settings.
struct ExportResult {
    bool ok = false;
    std::string code;   // UTF-8, LF line ends, a line end after the last line
    std::string error;
};
ExportResult ExportBoard(const BoardSettings &settings, const std::string &projectName);

// Every instance in the board that refuses to make its code for `settings`, in the order of
// the code: its heading ("Вкладка «USART», USART2"), why, and which instance it is. An
// instance that computes with the clocks does not stand for the clock tab's refusal: that is
// the clock tab's own, and the only one told.
struct TabRefusal {
    std::string tab;
    std::string message;
    std::string peripheral;  // the descriptor's id ("usart")
    int instance = 0;
};
std::vector<TabRefusal> TabRefusals(const BoardSettings &settings);

// The typed values of a read project that their tab refuses when it makes its code (a baud
// rate, a crystal frequency, a buffer size, a comparator channel): one problem each,
// "FILE:LINE: [usart.usart2] baud: Вкладка «USART», USART2: ...", at the key's line (its table's when the
// file has no such key). The window opens such a file as typed and tells the tab's error;
// the command line refuses it.
std::vector<Problem> CodeRefusals(const ReadResult &read, const std::string &file);

// A unified diff ("---", "+++", "@@" hunks with three lines of context) that turns
// `before` into `after`; empty when they are equal.
std::string UnifiedDiff(const std::string &before, const std::string &after,
                        const std::string &beforeName, const std::string &afterName);

}  // namespace project
