// A peripheral module's description of itself, Qt-free, one per folder: its instances and
// which of them are in the board, its project tables and keys, its code units, what it claims
// of the chip (pins, DMA channels, interrupt vectors) and its checks of the board. The
// registry (core/Registry.h) lists them in the order the chip needs them set up; the schema,
// the reader and writer, the format document, the export, the pin plan and the tests walk it.
#pragma once

#include "core/Board.h"
#include "core/CodeContext.h"
#include "core/CodeUnits.h"
#include "core/Keys.h"
#include "gpio/PinPlan.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {

// A DMA1 channel an instance asks for, and the request it needs there.
struct DmaClaim {
    int channel = 0;          // 1 .. 7
    std::string request;      // "USART1_TX", "ADC1"
    std::string owner;        // the instance that asks ("USART1", "ADC1 (регулярная группа)")
};

// An interrupt vector an instance's code has a handler for.
struct IrqClaim {
    std::string handler;      // "USART1_IRQHandler"
    std::string owner;
};

// What one instance claims of the chip.
struct Claims {
    std::vector<gpio::PinClaim> pins;
    std::vector<DmaClaim> dma;
    std::vector<IrqClaim> irqs;
};

// A finding of the board's check.
struct Verdict {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    std::string text;         // Russian, as the program says it
    std::string peripheral;   // the descriptor's id ("usart")
    int instance = 0;
    std::string setting;      // the project key it concerns, after its table, or empty:
                              // "clock.stm32f103.ahb_prescaler", "ports.plan[2].mode"
};

struct Peripheral {
    std::string id;           // "usart": the project tables' prefix, the instance keys' owner
    std::string tab;          // objectName of the page that shows it ("ts6"), empty for none
    int instances = 1;        // USART1..USART3: 3
    // "USART2": how the code and the messages name an instance.
    std::function<std::string(int instance)> instanceName;
    // Whether the instance is in the board: its code goes into the board's file, its claims
    // into the plan and the checks.
    std::function<bool(const BoardSettings &, int instance)> inBoard;
    // Puts the instance into the board or takes it out (its settings stay as they are); for
    // ADC1, all of its groups.
    std::function<void(BoardSettings &, int instance, bool)> putInBoard;
    // Where the board's file begins the instance's code: "Вкладка «USART», USART2".
    std::function<std::string(int instance)> heading;
    // Its tables of the project file, in the file's order.
    std::function<std::vector<Table>()> tables;
    // The instance's code for `context` (the board's file asks only for instances in the
    // board). Throws, as the tab's handlers do, for a typed value it cannot generate code for.
    std::function<CodeUnits(const BoardSettings &, int instance, const CodeContext &)> code;
    // The table and key of the one typed value the instance's code reads ("usart.usart2",
    // "baud"): where a refusal of its code is told. Unset where the code reads none.
    std::function<std::pair<std::string, std::string>(int instance)> typedSetting;
    // What the instance claims of the chip (asked for instances in the board).
    std::function<void(const BoardSettings &, int instance, Claims &)> claims;
    // Its checks of the whole board.
    std::function<void(const BoardSettings &, std::vector<Verdict> &)> checks;
};

}  // namespace core
