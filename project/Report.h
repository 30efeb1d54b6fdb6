// The board as a Markdown document (`korvel --report FILE`): the device, every clock with its
// limit, the pins, DMA1's channels, the interrupt handlers and the board's check. Every text
// that comes from the project is escaped, so that it reads as the text it is.
#pragma once

#include "core/Board.h"
#include "core/Peripheral.h"

#include <string>
#include <vector>

namespace project {

std::string BoardReport(const BoardSettings &board, const std::string &projectName,
                        const std::vector<core::Verdict> &verdicts);

// `text` as Markdown shows it literally, also inside a table's cell: every ASCII punctuation
// character that Markdown reads as markup escaped with a backslash, a line break and every
// other control character (and a byte that is no UTF-8) shown as a visible escape.
std::string MarkdownText(const std::string &text);

}  // namespace project
