// Where a generator's lines go: the tab's code pane, or the whole board's C file.
#pragma once

namespace core {

// The pane holds the code as the tab has always written it. The whole board's file is one
// translation unit that compiles with -Wall -Wextra without a warning, so the few lines of
// the pane that draw a compiler warning are written there in a form that does not (each
// generator says which).
enum class CodeTarget { Pane, BoardFile };

}  // namespace core
