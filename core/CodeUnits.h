// Generated code as structured units: what a generator returns for one instance. The pane
// shows the units' lines in order; the board's file (and its header) gathers them by kind:
// declarations once each, functions as they stand, one handler per interrupt vector with the
// bodies of every part that handles it, bare statements wrapped in a function of their own,
// and BoardInit calling the set-ups. Nothing reads C text back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace core {

using Lines = std::vector<std::string>;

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
