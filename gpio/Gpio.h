// One pin of a general-purpose I/O port (GPIOA..GPIOG, pins 0..15): its configuration as
// the port tab holds it, the MODE[1:0] / CNF[1:0] fields it gives, which parts of the pin
// circuit apply to it, and the C code that configures and drives it.
#pragma once

#include <string>
#include <vector>

namespace gpio {

enum class PinMode { Input, Output2MHz, Output10MHz, Output50MHz };
enum class InputKind { Analog, Digital };
enum class PullResistor { NoPull, PullUp, PullDown };
enum class OutputFunction { GeneralPurpose, AlternateFunction };
enum class OutputType { OpenDrain, PushPull };

// Every choice of the "Порты" tab: the pin as the tab's controls hold it. Its pane after a
// change of the pin is GeneratePinConfig.
struct PinConfig {
    int portIndex = 1;          // position in the port list, -1 for none
    std::string port = "GPIOB"; // name of the port's register block
    int pinIndex = 0;           // position in the pin list (= pin number), -1 for none
    std::string pin = "0";      // pin number as listed
    PinMode mode = PinMode::Input;
    InputKind inputKind = InputKind::Analog;
    PullResistor pull = PullResistor::NoPull;
    OutputFunction outputFunction = OutputFunction::GeneralPurpose;
    OutputType outputType = OutputType::PushPull;
    bool levelHigh = false;     // the level a general-purpose output starts with in the pin plan
    bool operator==(const PinConfig &) const = default;
};

// The items of the port and pin selectors.
const std::vector<std::string> &PortNames();  // "GPIOA" .. "GPIOG"
// The pin at `portIndex` and `pinIndex` of the selectors, its names filled in from them
// (-1 and an empty name for a position outside a list).
PinConfig WithPin(PinConfig pin, int portIndex, int pinIndex);

// The two field indicators: "MODE[1:0]=.." and "CNF[1:0]=..".
struct PinFieldCaptions {
    std::string mode;
    std::string cnf;
};
PinFieldCaptions PinFields(const PinConfig &pin);

// Which parts of the pin circuit are drawn, and whether the input test buttons work.
struct PinCircuit {
    bool inputStage = true;    // the whole input stage
    bool outputStage = false;  // the whole output stage
    bool pullNetwork = false;  // both resistors, the junction wire and dot, both pull boxes
    bool pullUpWire = false;
    bool pullDownWire = false;
    bool pmosBranch = true;    // P-MOS with "+V", its gate wire, the transistors' junction dot
    bool testButtons = false;  // "Проверка на 0" / "Проверка на 1" enabled
};
PinCircuit CircuitOf(const PinConfig &pin);

// The pull resistor after a write or toggle button: the output data bit selects the
// resistor of a pulled input, so a pulled pin follows the value written; no pull stays
// no pull.
enum class PinWrite { Zero, One, Toggle };
PullResistor PullAfterWrite(PullResistor pull, PinWrite write);

// Configuration code of the pin: 3 lines for an analog input, 4 for a floating one,
// 5 for a pulled input or an output.
std::vector<std::string> GeneratePinConfig(const PinConfig &pin);

// The one-click snippets of the action buttons.
std::vector<std::string> PortClockCode(const PinConfig &pin);  // empty without a port
std::vector<std::string> LockCode(const PinConfig &pin);
std::vector<std::string> WriteCode(const PinConfig &pin, PinWrite write);
std::vector<std::string> TestCode(const PinConfig &pin, bool forOne);

}  // namespace gpio
