// What the user chooses on the "Тактирование" tab, as values: the device line, both line's
// diagrams (each keeps its own selection while the other is shown), autogeneration, the
// solver's fields and the conditions panel's; and what the tab publishes of it to the other
// tabs.
#pragma once

#include "clock/ClockTree.h"
#include "core/CodeUnits.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ToolsClock {

// The device line: 0 STM32F100xx, 1 STM32F103xx.
enum class DeviceLine : std::uint8_t { F100 = 0, F103 = 1 };

// The system clock switch.
enum class SystemClockSource : std::uint8_t { Hsi, Hse, Pll };

// The STM32F100xx diagram. Selector choices are item positions (0-based).
struct Diagram100Settings {
    bool hsiOn = false;        // chk18
    std::string hse = "8MHz";  // cbb20: an item or a typed crystal
    bool hseOn = false;        // chk17
    int prediv1 = 0;           // cbb21: divisor = position + 1
    bool pllFromHse = false;   // rb25 (PREDIV1 output) rather than rb24 (HSI/2)
    bool pllOn = false;        // chk19
    int pllMul = 0;            // cbb19: factor = position + 2
    SystemClockSource systemClock = SystemClockSource::Hsi;  // rb26, rb28, rb27
    int ahb = 0;               // cbb26
    int apb1 = 0;              // cbb22
    int apb2 = 0;              // cbb23
    int adc = 0;               // cbb24
    bool operator==(const Diagram100Settings &) const = default;
};

// The STM32F103xx diagram.
struct Diagram103Settings {
    bool hsiOn = false;        // chk20
    std::string hse = "8MHz";  // cbb28: one of its items
    bool hseOn = false;        // chk22
    bool hseHalved = false;    // rb35 (PLLXTPRE, HSE / 2) rather than rb34
    bool pllFromHse = false;   // rb30 rather than rb29
    bool pllOn = false;        // chk21
    int pllMul = 0;            // cbb27
    int usb = 0;               // cbb29: 0 "Делить на 1", 1 "Делить на 1.5"
    SystemClockSource systemClock = SystemClockSource::Hsi;  // rb31, rb33, rb32
    int ahb = 0;               // cbb30
    int apb1 = 0;              // cbb31
    int apb2 = 0;              // cbb32
    int adc = 0;               // cbb33
    bool operator==(const Diagram103Settings &) const = default;
};

// What a condition asks of a clock: "любая", "=", "не меньше", "не больше".
enum class Bound : std::uint8_t { Any, Equal, AtLeast, AtMost };

// The clocks a condition can name, in the order of the panel's rows.
enum class ConditionClock : std::uint8_t { Sysclk, Hclk, Pclk1, Pclk2, Adcclk, Usbclk };
inline constexpr int kConditionClocks = 6;

// One clock's row of the conditions panel, as the user left it.
struct ClockConditionChoice {
    Bound bound = Bound::Any;  // cbbCond<Clock>
    std::string mhz;           // cbbCondVal<Clock>, as typed
    bool operator==(const ClockConditionChoice &) const = default;
};

// The largest baud error field's word for no condition.
inline constexpr const char *kAnyError = "любая";

// The USARTs the panel gives a baud-rate row, USART1..USART3; a row is shown while its USART
// is in the board.
inline constexpr int kConditionUsarts = 3;

// One USART's baud-rate row of the conditions panel, as the user left it: USART1's fields are
// cbbCondBaud and cbbCondBaudError, USART2's and USART3's cbbCondBaudUsart2,
// cbbCondBaudErrorUsart2 and alike.
struct BaudConditionChoice {
    std::string baud = "9600";          // as typed or picked
    std::string baudError = kAnyError;  // as typed or picked
    bool operator==(const BaudConditionChoice &) const = default;
};

// The conditions panel: what the user states for the solver, as the fields hold it (typed
// texts as typed; the solver reads them when it searches, ReadConditions). The USBCLK row is
// kept while the STM32F100xx line hides it, a USART's row while its USART is out of the board.
struct ConditionSettings {
    std::array<ClockConditionChoice, kConditionClocks> clocks{};  // by ConditionClock
    std::array<BaudConditionChoice, kConditionUsarts> usarts{};   // USART1 first
    bool anyCrystal = false;          // cbbCondCrystal: "любой из списка" rather than "как на схеме"

    ClockConditionChoice &operator[](ConditionClock c) { return clocks[static_cast<int>(c)]; }
    const ClockConditionChoice &operator[](ConditionClock c) const { return clocks[static_cast<int>(c)]; }
    bool operator==(const ConditionSettings &) const = default;
};

struct ClockSettings {
    DeviceLine line = DeviceLine::F100;  // cbb25
    bool autoGenerate = false;           // chk23
    Diagram100Settings f100;
    Diagram103Settings f103;
    std::string solveTarget = "24MHz";   // cbbSolveTarget, as typed or picked
    bool solveUsb48 = false;             // chkSolveUsb (STM32F103xx only)
    ConditionSettings conditions;        // the panel shown by "Условия…"
    bool operator==(const ClockSettings &) const = default;
};

// Whether the board runs the HSE oscillator, so that its crystal takes OSC_IN and OSC_OUT:
// the selected line's diagram has its HSE box ticked, or InitClk starts HSE for the system
// clock (straight or through the PLL).
bool HseUsed(const ClockSettings &settings);

// The items of the crystal selectors.
const std::vector<std::string> &CrystalItems(DeviceLine line);

// What the clock tab publishes to the other tabs: the device line and the bus clock captions
// of each diagram as it shows them (FrequencyTexts, the start captions until the diagram is
// first recalculated).
struct ClockOutputs {
    DeviceLine line = DeviceLine::F100;
    std::string pclk1F100 = "8MHz", pclk2F100 = "8MHz", adcF100 = "4MHz";
    std::string pclk1F103 = "8MHz", pclk2F103 = "8MHz", adcF103 = "4MHz";
    // The clocks of each diagram at full precision, as the calculator made them: what other
    // tabs compute with (the captions only show them).
    Frequencies f100, f103;
    bool operator==(const ClockOutputs &) const = default;
};

// The selection of a diagram as the calculator's record (the labels left empty).
Tree100 TreeOf(const Diagram100Settings &diagram);
Tree103 TreeOf(const Diagram103Settings &diagram);

// What the tab publishes once both diagrams are recalculated from `settings`. Throws the
// calculator's Numbers::ConversionError for a crystal text it cannot read.
ClockOutputs PublishedClocks(const ClockSettings &settings, const std::string &separator);

// The tab's code for `settings`, as its generate button writes it: the selected line's
// diagram recalculated, then the whole InitClk (and NMI_Handler when HSE is used). Throws as
// PublishedClocks. ClockPane is its pane.
core::CodeUnits ClockCodeOf(const ClockSettings &settings, const std::string &separator);
std::vector<std::string> ClockPane(const ClockSettings &settings, const std::string &separator);

}  // namespace ToolsClock

namespace ToolsClock {

// The clock tab's published values and their change notification: the tab publishes after
// each recalculation; a listener hears of every change of a value.
class ClockFeed {
public:
    using Listener = std::function<void(const ClockOutputs &)>;
    const ClockOutputs &values() const { return values_; }
    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
    void publish(const ClockOutputs &values)
    {
        if (values == values_) return;
        values_ = values;
        for (const Listener &listener : listeners_) listener(values_);
    }

private:
    ClockOutputs values_;
    std::vector<Listener> listeners_;
};

}  // namespace ToolsClock
