// The board's pin plan: every GPIO pin the board sets up, with its settings, beside the pins
// the board's instances claim (a USART's TX and RX, the ADC1 inputs, the HSE and LSE
// crystals) and the debug port it keeps; which claims cannot share a pin; and the code that
// sets up every pin of the plan at once, one write per configuration register.
#pragma once

#include "core/CodeUnits.h"
#include "gpio/DebugPort.h"
#include "gpio/Gpio.h"
#include "help/Help.h"

#include <array>
#include <string>
#include <vector>

namespace gpio {

// A port pin by number: port 0..6 for GPIOA..GPIOG, pin 0..15.
struct PinId {
    int port = 0;
    int pin = 0;
    friend bool operator==(const PinId &, const PinId &) = default;
    // Port by port, pin by pin: PA0, PA1, ... PA10, PB0.
    friend bool operator<(const PinId &a, const PinId &b)
    {
        return a.port != b.port ? a.port < b.port : a.pin < b.pin;
    }
};
std::string PinName(PinId pin);  // "PA9"
// "PA9" -> {0, 9}; false for a text that names no port pin.
bool ParsePinName(const std::string &name, PinId &pin);

// One pin of the plan: where it is and what the diagram set for it.
struct PlannedPin {
    PinId at{1, 0};
    PinMode mode = PinMode::Input;
    InputKind inputKind = InputKind::Analog;
    PullResistor pull = PullResistor::NoPull;
    OutputFunction outputFunction = OutputFunction::GeneralPurpose;
    OutputType outputType = OutputType::PushPull;
    bool levelHigh = false;  // the level a general-purpose output starts with
    friend bool operator==(const PlannedPin &, const PlannedPin &) = default;
};
// The diagram's pin as a plan entry, and back. A pin with no port or pin position has none.
bool PlannedFrom(const PinConfig &config, bool levelHigh, PlannedPin &planned);
PinConfig ConfigOf(const PlannedPin &planned);


// The tip of the debug port selector: the SWJ_CFG field it writes and the pins it keeps.
std::string DebugPortTip(DebugPort port);

// The plan: its pins in pin order, one entry per pin, and the debug port it keeps.
struct PinPlan {
    std::vector<PlannedPin> pins;
    DebugPort debugPort = DebugPort::SwdJtag;
    friend bool operator==(const PinPlan &, const PinPlan &) = default;
};

// The pin of the diagram goes into the plan, or replaces the plan's entry of that pin.
// Returns the message refusing a pin the package does not have (the plan is then as it
// was), else an empty text.
std::string PutPin(PinPlan &plan, const PlannedPin &pin, Help::DeviceLine line,
                   core::Package package = core::Package::Lqfp48);
// Takes the pin's entry out of the plan; false when there was none.
bool RemovePin(PinPlan &plan, PinId pin);
// The entry of the pin in the plan, or null.
const PlannedPin *FindPin(const PinPlan &plan, PinId pin);

// Who claims a pin.
// A timer's channel driving its pin (TimOutput) or reading it (TimInput, also TIM1's BKIN).
enum class ClaimKind { UsartTx, UsartRx, AdcRegular, AdcInjected, TimOutput, TimInput, Hse, Lse, Debug, Gpio };

// A claim an instance of the board makes on a pin (a peripheral's signal, a crystal), as its
// descriptor gives it to the plan. The texts are the table's: "USART1 TX" and "выход
// альтернативной функции", "USART1 RX" and "вход", "ADC1 IN2 (регулярная)" or "(инжектированная)"
// and "аналоговый вход", "HSE OSC_IN" and "кварцевый резонатор", "LSE OSC32_IN" ...
struct PinClaim {
    PinId at;
    ClaimKind kind = ClaimKind::Gpio;  // the order of a pin's claims, and what may share it
    std::string purpose;               // "USART1 TX"
    std::string mode;                  // "выход альтернативной функции"
    std::string signal;                // the pinout's name of the pin when not its own ("OSC_IN")
    int channel = -1;                  // an ADC input's channel
    friend bool operator==(const PinClaim &, const PinClaim &) = default;
};

// One row of the plan's table: a claim on a pin.
struct PlanRow {
    PinId at;
    ClaimKind kind = ClaimKind::Gpio;
    std::string pin;      // column "Вывод": "PA9"
    std::string purpose;  // column "Назначение": "USART1 TX", "выход GPIO"
    std::string mode;     // column "Режим"
    bool conflict = false;   // a conflict or a pin the package does not have
    std::string tip;         // the row's problems, one a line ("PA9: USART1 TX и выход GPIO")
};

// A pin of the package marked in the pinout: the signal that finds its row ("PA9",
// "OSC_IN") and the tip naming the claims that collide there.
struct MarkedPin {
    std::string signal;
    std::string tip;
};

struct PlanView {
    std::vector<PlanRow> rows;           // in pin order; a pin's claims in ClaimKind order
    std::vector<std::string> problems;   // one a line; empty when there is none
    std::string summary;                 // "Конфликтов нет", or the problems a line each
    std::vector<MarkedPin> marked;       // pins with a conflict, in pin order
};
// The plan's table with `claims`, the claims of the instances in the board, on `package` of
// `line`: besides them, the plan claims the debug port's pins and its own. A claim given twice
// is one row. What may share a pin: an ADC input in both groups, and a GPIO entry that sets
// the pin up as the other claim needs it (analog input for ADC1, an alternate function output
// for TX and a timer's output, a digital input for RX and a timer's input).
PlanView ViewOf(const PinPlan &plan, Help::DeviceLine line, const std::vector<PinClaim> &claims,
                core::Package package = core::Package::Lqfp48);

// What the setting of the pin does, as the "Режим" column and the code's comments say it
// ("выход 2MHz, общего назначения, симетричный").
std::string ModeText(const PlannedPin &pin);

// The set-up of every pin of the plan: the clocks of the ports used (and AFIO for the debug
// port), the debug port when it is not the one out of reset, then port by port the output
// data of pulled inputs and outputs through BSRR, and each of CRL and CRH written once.
// Empty for an empty plan that keeps the debug port.
std::vector<std::string> GeneratePlanCode(const PinPlan &plan);
// The same as code units: the statements of `PinPlanInit`, which BoardInit calls; none for a
// plan with nothing to set up.
core::CodeUnits PlanCode(const PinPlan &plan);

}  // namespace gpio
