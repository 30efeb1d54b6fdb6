// Which debug port the chip keeps (AFIO_MAPR's SWJ_CFG): the pin plan chooses it for the
// board, and every store of AFIO_MAPR writes it whole, since the field reads back undefined.
#pragma once

#include <array>

namespace gpio {

// As out of reset (SWD and JTAG), SWD only, none.
enum class DebugPort { SwdJtag, SwdOnly, Off };
inline constexpr std::array<const char *, 3> DebugPortItems = {"SWD и JTAG", "только SWD",
                                                               "без отладки"};

}  // namespace gpio
