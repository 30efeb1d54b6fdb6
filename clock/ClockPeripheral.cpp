// The «Тактирование» tab's peripheral as the board knows it: its project tables, its code and
// the pins of its crystal.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"
#include "clock/ClockConditions.h"
#include "clock/ClockReadings.h"
#include "core/Numbers.h"

namespace ToolsClock {

namespace {

using core::Key;
using core::Table;
using core::keys::kTypedAllowed;
using core::keys::TypedText;

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"clock", "the «Тактирование» tab: device line, autogeneration, the SYSCLK solver", {
        Choice("device", "device line (selector cbb25)", {"STM32F100xx", "STM32F103xx"},
               [](auto &s) -> auto & { return s.clock.line; }),
        Bool("autogenerate", "«Автогенерация»: the code follows every change", [](auto &s) -> auto & { return s.clock.autoGenerate; }),
        Text("solver_target", "the «Подбор SYSCLK:» field, as typed", kTypedAllowed, TypedText,
             [](auto &s) -> auto & { return s.clock.solveTarget; }),
        Bool("solver_usb_48mhz", "the solver's «USB 48MHz» box (STM32F103xx)",
             [](auto &s) -> auto & { return s.clock.solveUsb48; }),
    }});
    {
        // The conditions panel's rows in its order: each clock's condition, then its value.
        std::vector<Key> conditions;
        const char *const clocks[] = {"sysclk", "hclk", "pclk1", "pclk2", "adcclk", "usbclk"};
        for (int i = 0; i < ToolsClock::kConditionClocks; ++i) {
            const auto row = static_cast<ToolsClock::ConditionClock>(i);
            const std::string name = ToolsClock::ConditionClockName(row);
            const std::string line = row == ToolsClock::ConditionClock::Usbclk ? " (STM32F103xx)" : "";
            conditions.push_back(Choice(clocks[i], "condition on " + name + line + ": «любая», «=», «не меньше», «не больше»",
                                        {"any", "equal", "at_least", "at_most"},
                                        [row](auto &s) -> auto & { return s.clock.conditions[row].bound; }));
            conditions.push_back(Text(std::string(clocks[i]) + "_mhz",
                                      name + " in MHz, as typed (with or without «MHz», either decimal separator)",
                                      kTypedAllowed, TypedText,
                                      [row](auto &s) -> auto & { return s.clock.conditions[row].mhz; }));
        }
        // Each USART's baud-rate row: USART1's keys keep their names, USART2's and USART3's
        // carry their USART.
        for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
            const std::string suffix = u == 0 ? "" : "_usart" + std::to_string(u + 1);
            const std::string usart = "USART" + std::to_string(u + 1);
            const auto row = static_cast<std::size_t>(u);
            conditions.push_back(Text("baud" + suffix, "«бод» of " + usart + " (its row shows while it is in the board), as typed or picked",
                                      kTypedAllowed, TypedText,
                                      [row](auto &s) -> auto & { return s.clock.conditions.usarts[row].baud; }));
            conditions.push_back(Text("baud_error" + suffix, "«ошибка не больше, %» of " + usart + ": per cent, or «любая», as typed or picked",
                                      kTypedAllowed, TypedText,
                                      [row](auto &s) -> auto & { return s.clock.conditions.usarts[row].baudError; }));
        }
        conditions.push_back(Choice("crystal", "«Кварц»: as on the diagram, or any HSE item of the line", {"as_drawn", "any_listed"},
                                    [](auto &s) -> auto & { return s.clock.conditions.anyCrystal; }));
        tables.push_back({"clock.conditions", "the solver's conditions (the panel «Условия…» shows)", conditions});
    }
    tables.push_back({"clock.stm32f100", "the STM32F100xx clock diagram (kept while the other line is shown)", {
        Bool("hsi_on", "HSI oscillator box", [](auto &s) -> auto & { return s.clock.f100.hsiOn; }),
        Bool("hse_on", "HSE oscillator box", [](auto &s) -> auto & { return s.clock.f100.hseOn; }),
        Text("hse", "HSE crystal: an item of the list or a typed frequency such as \"8MHz\"", kTypedAllowed,
             TypedText, [](auto &s) -> auto & { return s.clock.f100.hse; }),
        Number("prediv1", "PREDIV1 divisor",
               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
               [](auto &s) -> auto & { return s.clock.f100.prediv1; }),
        Choice("pll_source", "PLL input", {"hsi_div2", "prediv1"},
               [](auto &s) -> auto & { return s.clock.f100.pllFromHse; }),
        Bool("pll_on", "PLL box", [](auto &s) -> auto & { return s.clock.f100.pllOn; }),
        Number("pll_multiplier", "PLL factor",
               {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
               [](auto &s) -> auto & { return s.clock.f100.pllMul; }),
        Choice("system_clock", "system clock switch", {"hsi", "hse", "pll"},
               [](auto &s) -> auto & { return s.clock.f100.systemClock; }),
        Number("ahb_prescaler", "AHB prescaler", {"1", "2", "4", "8", "16", "64", "128", "256", "512"},
               [](auto &s) -> auto & { return s.clock.f100.ahb; }),
        Number("apb1_prescaler", "APB1 prescaler", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f100.apb1; }),
        Number("apb2_prescaler", "APB2 prescaler", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f100.apb2; }),
        Number("adc_prescaler", "ADC prescaler", {"2", "4", "6", "8"},
               [](auto &s) -> auto & { return s.clock.f100.adc; }),
    }});
    tables.push_back({"clock.stm32f103", "the STM32F103xx clock diagram (kept while the other line is shown)", {
        Bool("hsi_on", "HSI oscillator box", [](auto &s) -> auto & { return s.clock.f103.hsiOn; }),
        Bool("hse_on", "HSE oscillator box", [](auto &s) -> auto & { return s.clock.f103.hseOn; }),
        Word("hse", "HSE crystal", ToolsClock::CrystalItems(ToolsClock::DeviceLine::F103),
             [](auto &s) -> auto & { return s.clock.f103.hse; }),
        Number("hse_divider", "HSE divisor before the PLL (PLLXTPRE)", {"1", "2"},
               [](auto &s) -> auto & { return s.clock.f103.hseHalved; }),
        Choice("pll_source", "PLL input", {"hsi_div2", "hse"},
               [](auto &s) -> auto & { return s.clock.f103.pllFromHse; }),
        Bool("pll_on", "PLL box", [](auto &s) -> auto & { return s.clock.f103.pllOn; }),
        Number("pll_multiplier", "PLL factor",
               {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
               [](auto &s) -> auto & { return s.clock.f103.pllMul; }),
        Number("usb_prescaler", "USB prescaler", {"1", "1.5"},
               [](auto &s) -> auto & { return s.clock.f103.usb; }),
        Choice("system_clock", "system clock switch", {"hsi", "hse", "pll"},
               [](auto &s) -> auto & { return s.clock.f103.systemClock; }),
        Number("ahb_prescaler", "AHB prescaler", {"1", "2", "4", "8", "16", "64", "128", "256", "512"},
               [](auto &s) -> auto & { return s.clock.f103.ahb; }),
        Number("apb1_prescaler", "APB1 prescaler", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f103.apb1; }),
        Number("apb2_prescaler", "APB2 prescaler", {"1", "2", "4", "8", "16"},
               [](auto &s) -> auto & { return s.clock.f103.apb2; }),
        Number("adc_prescaler", "ADC prescaler", {"2", "4", "6", "8"},
               [](auto &s) -> auto & { return s.clock.f103.adc; }),
    }});

    return tables;
}

// No peripheral of the board uses USB yet: USBCLK is judged once one does.
bool UsbInBoard(const BoardSettings &) { return false; }

// Every clock of the diagram beyond its limit: the labels the diagram paints red, and the
// PLL outside its datasheet ranges.
void Checks(const BoardSettings &board, std::vector<core::Verdict> &out)
{
    std::vector<ClockReading> readings;
    try {
        readings = ReadClocks(board.clock, UsbInBoard(board));
    } catch (const std::exception &) {
        return;  // a crystal the tab cannot read: its code is refused with the reason
    }
    for (const ClockReading &r : readings)
        if (r.over)
            out.push_back({core::Verdict::Severity::Warning, OverLimitText(r, board.clock.line), "clock",
                           0, r.key});
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "clock";
        p.tab = "tsCLK";
        p.checks = Checks;
        p.instanceName = [](int) { return std::string("Тактирование"); };
        p.heading = [](int) { return std::string("Вкладка «Тактирование»"); };
        p.inBoard = [](const BoardSettings &, int) { return true; };
        p.tables = Tables;
        p.code = [](const BoardSettings &board, int, const core::CodeContext &context) {
            return ClockCodeOf(board.clock, context.separator);
        };
        // The HSE crystal on OSC_IN and OSC_OUT (PD0 and PD1 by their port names).
        p.claims = [](const BoardSettings &board, int, core::Claims &claims) {
            if (!HseUsed(board.clock)) return;
            for (const auto &[pin, end] : {std::pair{0, "OSC_IN"}, std::pair{1, "OSC_OUT"}})
                claims.pins.push_back({{3, pin}, gpio::ClaimKind::Hse, std::string("HSE ") + end,
                                       "кварцевый резонатор", end});
        };
        return p;
    }();
    return descriptor;
}

}  // namespace ToolsClock
