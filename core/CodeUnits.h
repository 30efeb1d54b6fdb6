// Generated code as structured units: what a generator returns for one instance. The pane
// shows the units' lines in order; the board's file (and its header) gathers them by kind:
// declarations once each, functions as they stand, one handler per interrupt vector with the
// bodies of every part that handles it, bare statements wrapped in a function of their own,
// and BoardInit calling the set-ups. Nothing reads C text back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace core {

using Lines = std::vector<std::string>;

// The clocks a set-up's code is computed for, by name. kSystemClock: the system clock and the
// bus clocks InitClk makes (a USART's BRR, ADCCLK, a timer's prescaler, a time-out counted in
// passes of a loop).
inline constexpr const char *kSystemClock = "SYSCLK";

// A pin remap an instance sets in AFIO_MAPR: the field, written whole, and its value.
struct Remap {
    std::string field;    // "AFIO_MAPR_USART1_REMAP", "AFIO_MAPR_TIM3_REMAP"
    std::string value;    // "AFIO_MAPR_USART1_REMAP", "AFIO_MAPR_TIM3_REMAP_PARTIALREMAP"
    std::string comment;  // what it connects, the comment of its line
};

// How a set-up tells that it failed, and what is then not as the board plans it.
struct Failure {
    std::string returned;  // what its function returns then ("1")
    std::string status;    // the bit of BoardInit's status that tells it ("BOARD_HSE_FAILED")
    std::string clock;     // the clock that is then not as planned (kSystemClock, "LSE")
    std::string meaning;   // what happened, for the header ("генератор HSE не запустился")
};

struct CodeUnit {
    enum class Kind {
        Text,         // comments and blank lines of the pane; in the board's file they go with
                      // the unit that follows them
        Declaration,  // a file-scope object (a buffer, a result): declared once in the file
        Function,     // a function definition
        Handler,      // an interrupt handler, named as its vector
        Statements,   // register writes that stand bare in the pane: the board's file puts
                      // them into the function `name` (banner: `purpose`)
    };
    Kind kind = Kind::Text;
    Lines lines;             // as the pane shows them, comments above included
    std::string name;        // Declaration: the object; Function/Statements: the function;
                             // Handler: the handler ("USART1_IRQHandler")
    std::string prototype;   // Function: its declaration without ";" ("void USART1_Init(void)");
                             // Declaration: its extern form for a header ("volatile uint16_t
                             // BuffAdc[3]"); empty where a header has nothing to declare
    bool setup = false;      // Function/Statements: BoardInit calls it, with no arguments
    std::string purpose;     // Statements: what the wrapping function does, for its banner
    std::size_t bodyBegin = 0, bodyEnd = 0;  // Handler: lines[bodyBegin, bodyEnd) is its body

    // Function/Statements: lines[maprBegin, maprEnd) is the instance's one store of AFIO_MAPR
    // (core/Mapr.h), of its `remaps` and of SWJ_CFG, which it writes whole with the board's
    // debug port. The board's file writes AFIO_MAPR in one place: the first unit's store
    // becomes the store of every remap of the board, and the others' stores go.
    std::vector<Remap> remaps;
    std::size_t maprBegin = 0, maprEnd = 0;
    bool writesMapr() const { return maprEnd > maprBegin; }

    // A set-up (Function with `setup`) that can fail: what it returns then. BoardInit sets the
    // status bit and calls no set-up that needs the clock it names.
    std::optional<Failure> failure;
    // A set-up's clocks (kSystemClock): when a set-up before it failed to make one of them,
    // BoardInit returns before it.
    std::vector<std::string> needs;
};

struct CodeUnits {
    std::vector<CodeUnit> units;

    // The pane: every unit's lines in order.
    Lines pane() const
    {
        Lines out;
        for (const CodeUnit &unit : units) out.insert(out.end(), unit.lines.begin(), unit.lines.end());
        return out;
    }
    void append(const CodeUnits &more) { units.insert(units.end(), more.units.begin(), more.units.end()); }
    CodeUnit &add(CodeUnit::Kind kind, std::string name = {})
    {
        units.emplace_back();
        units.back().kind = kind;
        units.back().name = std::move(name);
        return units.back();
    }
};

}  // namespace core
