// The store of AFIO_MAPR: the pin remaps of one instance (in its tab's pane) or of the whole
// board (in the board's file, written once), with SWJ_CFG written whole. SWJ_CFG is write
// only and reads back undefined (RM0008, AFIO_MAPR): a read-modify-write that keeps it would
// write back whatever it read, giving PA15, PB3 and PB4 back to JTAG or taking SWD away.
#pragma once

#include "core/CodeUnits.h"
#include "gpio/DebugPort.h"

#include <vector>

namespace core {

// One store: the fields of `remaps` and SWJ_CFG cleared in what was read, then their values
// and the debug port's SWJ_CFG (000 as out of reset writes no term); the other bits as read.
// Unindented lines, each with its comment at `commentColumn` (or one blank after a longer
// statement): a pane puts them where its neighbouring lines have theirs.
Lines MaprStore(const std::vector<Remap> &remaps, gpio::DebugPort port, std::size_t commentColumn = 48);

}  // namespace core
