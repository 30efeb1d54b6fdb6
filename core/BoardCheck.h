// The check of the board as a whole: every descriptor's own checks, then the rules that walk
// the claims of the instances in the board (pins, DMA1 channels). The window lists what it
// finds beside the tabs; `korvel --generate`, `--check` and `--report` print it, and an error
// writes no code.
#pragma once

#include "core/Peripheral.h"

#include <string>
#include <vector>

namespace core {

// The board's verdicts, errors first, each kind in the order of the registry and then of the
// board-wide rules. Never throws: a clock the tab cannot compute (a typed crystal it refuses)
// leaves out the checks that need it, as the export reports that value itself.
std::vector<Verdict> CheckBoard(const BoardSettings &board);
// The same over the descriptors of `registry` in place of the program's.
std::vector<Verdict> CheckBoard(const BoardSettings &board, const std::vector<const Peripheral *> &registry);

// The verdicts of `severity` among `verdicts`.
int CountOf(const std::vector<Verdict> &verdicts, Verdict::Severity severity);

// A count with its noun in the Russian form that follows the number: 1 ошибка, 2 ошибки,
// 5 ошибок, 11 ошибок, 21 ошибка.
std::string Counted(int n, const char *one, const char *few, const char *many);

// The line of the window's check button: "Проверка: замечаний нет", or the counts,
// "Проверка: 1 ошибка, 2 предупреждения".
std::string CheckSummary(const std::vector<Verdict> &verdicts);

// "ошибка" or "предупреждение", as a verdict is introduced on the command line.
const char *SeverityWord(Verdict::Severity severity);

}  // namespace core
