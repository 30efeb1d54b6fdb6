// The tables of version 1 of the project file, as that version wrote them, and what makes a
// board of instances of them. Version 1 held one tab's state per table: `[usart]` the USART
// the tab showed (its `usart` key) with its settings, `[dma]` the channel the tab showed (its
// `channel` key) with its transfer, and the board's file held the code of every tab. The
// keys of `[usart]`, `[dma]` and the baud rate of `[clock.conditions]` are read into a staging
// record first, then given to the instance they name.
#include "project/Version1.h"

#include "core/BoardClaims.h"
#include "core/KeyBuilders.h"
#include "clock/ClockConditions.h"
#include "gpio/PinPlan.h"
#include "help/Help.h"

#include <algorithm>

namespace project {

namespace {

using core::EntryProblem;
using core::Key;
using core::KeyKind;
using core::Table;
using core::Value;
using core::keys::kTypedAllowed;
using core::keys::TypedText;

// What version 1 held of the tab that showed one instance at a time, before it is given to
// the instance it names.
struct Staged {
    int usartIndex = 0;            // [usart] usart: USART1 .. USART3
    usart::UsartSettings usart;
    int channelIndex = 3;          // [dma] channel: 0 = channel 1; version 1 started on channel 4
    DMA::DmaOptions dma;
    ToolsClock::BaudConditionChoice baud;  // [clock.conditions] baud, baud_error
};

std::vector<Table> ClockTables(Staged &v1)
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
        const std::vector<Key> rest = {
            Text("baud", "«бод»: baud rate of the USART tab's USART, as typed or picked", kTypedAllowed,
                 TypedText, [&v1](auto &) -> auto & { return v1.baud.baud; }),
            Text("baud_error", "«ошибка не больше, %»: per cent, or «любая», as typed or picked", kTypedAllowed,
                 TypedText, [&v1](auto &) -> auto & { return v1.baud.baudError; }),
            Choice("crystal", "«Кварц»: as on the diagram, or any HSE item of the line", {"as_drawn", "any_listed"},
                   [](auto &s) -> auto & { return s.clock.conditions.anyCrystal; }),
        };
        conditions.insert(conditions.end(), rest.begin(), rest.end());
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

Table PlanTable()
{
    using namespace core::keys;
    Table table{"ports.plan", "the pin plan of the «Порты» tab: one table per pin, in pin order", {}};
    table.list = true;
    const auto entry = [](std::size_t i) {
        return [i](auto &s) -> auto & { return s.pinPlan.pins[i]; };
    };
    Key pin;
    pin.name = "pin";
    pin.kind = KeyKind::Text;
    pin.meaning = "the port pin; on the package of the device line of [clock]";
    pin.allowed = "вывод порта от \"PA0\" до \"PG15\"";
    pin.documented = "pin name `\"PA0\"` to `\"PG15\"`";
    pin.accepts = [](const std::string &text) {
        gpio::PinId at;
        return gpio::ParsePinName(text, at);
    };
    pin.required = true;
    pin.getAt = [](const BoardSettings &s, std::size_t i) { return Value(gpio::PinName(s.pinPlan.pins[i].at)); };
    pin.setAt = [](BoardSettings &s, std::size_t i, const Value &v) {
        gpio::ParsePinName(std::get<std::string>(v), s.pinPlan.pins[i].at);
    };
    table.keys = {
        pin,
        Entry([entry](std::size_t i) {
            return Choice("mode", "input, or output with its speed (MODE[1:0])",
                          {"input", "output_2mhz", "output_10mhz", "output_50mhz"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).mode; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("input", "analog or digital input", {"analog", "digital"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).inputKind; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("pull", "pull resistor of a digital input", {"none", "up", "down"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).pull; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("output_function", "general purpose or alternate function output",
                          {"general_purpose", "alternate_function"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).outputFunction; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("output_type", "open-drain or push-pull output", {"open_drain", "push_pull"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).outputType; });
        }),
        Entry([entry](std::size_t i) {
            return Bool("level_high", "the level a general-purpose output starts with",
                        [f = entry(i)](auto &s) -> auto & { return f(s).levelHigh; });
        }),
    };
    table.maxCount = 7 * 16;  // one entry per pin, PA0 to PG15
    table.count = [](const BoardSettings &s) { return s.pinPlan.pins.size(); };
    table.resize = [](BoardSettings &s, std::size_t n) { s.pinPlan.pins.resize(n); };
    table.sort = [](BoardSettings &s) {
        std::stable_sort(s.pinPlan.pins.begin(), s.pinPlan.pins.end(),
                         [](const gpio::PlannedPin &a, const gpio::PlannedPin &b) { return a.at < b.at; });
    };
    table.check = [](const BoardSettings &s, std::size_t i) -> std::optional<EntryProblem> {
        const auto &pins = s.pinPlan.pins;
        const std::string name = gpio::PinName(pins[i].at);
        const bool f103 = s.clock.line == ToolsClock::DeviceLine::F103;
        const core::Package package = core::BoardPackage(s);
        if (Help::PackagePinOf(core::PinoutLine(s), name, package) == 0)
            return EntryProblem{"pin", "вывода " + name + " нет в корпусе " + core::PackageName(package) +
                                           " у " + (f103 ? "STM32F103xx" : "STM32F100xx") +
                                           " (device в [clock])"};
        for (std::size_t j = 0; j < i; ++j)
            if (pins[j].at == pins[i].at)
                return EntryProblem{"pin", "вывод " + name + " уже есть в плане: один вывод — одна запись"};
        return std::nullopt;
    };
    return table;
}

std::vector<Table> PortsTables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"ports", "the «Порты» tab: the pin of the diagram, and the debug port of the pin plan", {
        Choice("port", "the port", gpio::PortNames(),
               [](auto &s) -> auto & { return s.ports.portIndex; }),
        Integer("pin", "the pin number", 0, 15, [](auto &s) -> auto & { return s.ports.pinIndex; }),
        Choice("mode", "input, or output with its speed (MODE[1:0])",
               {"input", "output_2mhz", "output_10mhz", "output_50mhz"},
               [](auto &s) -> auto & { return s.ports.mode; }),
        Choice("input", "analog or digital input", {"analog", "digital"},
               [](auto &s) -> auto & { return s.ports.inputKind; }),
        Choice("pull", "pull resistor of a digital input", {"none", "up", "down"},
               [](auto &s) -> auto & { return s.ports.pull; }),
        Choice("output_function", "general purpose or alternate function output", {"general_purpose", "alternate_function"},
               [](auto &s) -> auto & { return s.ports.outputFunction; }),
        Choice("output_type", "open-drain or push-pull output", {"open_drain", "push_pull"},
               [](auto &s) -> auto & { return s.ports.outputType; }),
        Bool("level_high", "«Уровень 1»: the level a general-purpose output starts with in the plan",
             [](auto &s) -> auto & { return s.ports.levelHigh; }),
        Choice("debug_port", "the pin plan's debug port (SWJ_CFG): SWD and JTAG as out of reset, SWD only, none",
               {"swd_jtag", "swd", "none"}, [](auto &s) -> auto & { return s.pinPlan.debugPort; }),
    }});
    // The port and pin are held as positions and names; the names follow the positions.
    for (Key &key : tables.back().keys) {
        if (key.name != "port" && key.name != "pin") continue;
        const auto set = key.set;
        key.set = [set](BoardSettings &s, const Value &v) {
            set(s, v);
            s.ports = gpio::WithPin(s.ports, s.ports.portIndex, s.ports.pinIndex);
        };
    }

    tables.push_back(PlanTable());

    return tables;
}

std::vector<Table> UsartTables(Staged &v1)
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"usart", "the «USART» tab", {
        Choice("usart", "the USART", {"USART1", "USART2", "USART3"},
               [&v1](auto &) -> auto & { return v1.usartIndex; }),
        Bool("remap", "USART1 on PB6/PB7 («Remap») instead of PA9/PA10",
             [&v1](auto &) -> auto & { return v1.usart.remap; }),
        Text("baud", "baud rate, as typed", kTypedAllowed, TypedText,
             [&v1](auto &) -> auto & { return v1.usart.baudText; }),
        Number("word_length", "data bits", {"8", "9"},
               [&v1](auto &) -> auto & { return v1.usart.wordLength; }),
        Number("stop_bits", "stop bits", {"1", "0.5", "2", "1.5"},
               [&v1](auto &) -> auto & { return v1.usart.stopBits; }),
        Bool("clock_on", "«Тактирование USART» box", [&v1](auto &) -> auto & { return v1.usart.clockOn; }),
        Bool("module_on", "«Модуль USART» box", [&v1](auto &) -> auto & { return v1.usart.moduleOn; }),
        Bool("transmitter_on", "«Передатчик» box", [&v1](auto &) -> auto & { return v1.usart.transmitterOn; }),
        Bool("receiver_on", "«Приемник» box", [&v1](auto &) -> auto & { return v1.usart.receiverOn; }),
        Bool("tc_interrupt", "transmission-complete interrupt (TCIE)",
             [&v1](auto &) -> auto & { return v1.usart.tcInterrupt; }),
        Bool("rxne_interrupt", "receive interrupt (RXNEIE)",
             [&v1](auto &) -> auto & { return v1.usart.rxneInterrupt; }),
    }});

    return tables;
}

std::vector<Table> DmaTables(Staged &v1)
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"dma", "the «DMA1» tab: the channel (with the first request of its row) and the transfer", {
        Number("channel", "DMA1 channel", {"1", "2", "3", "4", "5", "6", "7"},
               [&v1](auto &) -> auto & { return v1.channelIndex; }),
        Text("buffer_size", "buffer size, as typed", kTypedAllowed, TypedText,
             [&v1](auto &) -> auto & { return v1.dma.bufferSize; }),
        Choice("direction", "transfer direction", {"from_peripheral", "from_memory"},
               [&v1](auto &) -> auto & { return v1.dma.readFromMemory; }),
        Number("peripheral_size", "peripheral data size in bits", {"8", "16", "32"},
               [&v1](auto &) -> auto & { return v1.dma.peripheralSize; }),
        Bool("peripheral_increment", "peripheral address increment",
             [&v1](auto &) -> auto & { return v1.dma.peripheralIncrement; }),
        Number("memory_size", "memory data size in bits", {"8", "16", "32"},
               [&v1](auto &) -> auto & { return v1.dma.memorySize; }),
        Bool("memory_increment", "memory address increment",
             [&v1](auto &) -> auto & { return v1.dma.memoryIncrement; }),
        Bool("circular", "circular mode", [&v1](auto &) -> auto & { return v1.dma.circular; }),
        Choice("priority", "channel priority", {"low", "medium", "high", "very_high"},
               [&v1](auto &) -> auto & { return v1.dma.priority; }),
        Bool("half_transfer_interrupt", "half-transfer interrupt",
             [&v1](auto &) -> auto & { return v1.dma.halfTransferInterrupt; }),
        Bool("transfer_complete_interrupt", "transfer-complete interrupt",
             [&v1](auto &) -> auto & { return v1.dma.transferCompleteInterrupt; }),
        Bool("transfer_error_interrupt", "transfer-error interrupt",
             [&v1](auto &) -> auto & { return v1.dma.transferErrorInterrupt; }),
    }});

    return tables;
}

std::vector<Table> RtcTables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"rtc", "the «RTC» tab", {
        Choice("source", "RTCCLK source", {"lse", "lsi", "hse_div128"},
               [](auto &s) -> auto & { return s.rtc.settings.source; }),
        Choice("hse", "HSE frequency for the HSE/128 source", {"4MHz", "8MHz", "12MHz", "16MHz"},
               [](auto &s) -> auto & { return s.rtc.settings.hseIndex; }),
        Bool("overflow_interrupt", "counter overflow interrupt",
             [](auto &s) -> auto & { return s.rtc.settings.overflowInterrupt; }),
        Bool("alarm_interrupt", "alarm interrupt", [](auto &s) -> auto & { return s.rtc.settings.alarmInterrupt; }),
        Bool("second_interrupt", "second interrupt", [](auto &s) -> auto & { return s.rtc.settings.secondInterrupt; }),
        Bool("tamper_output_on", "TAMPER output box", [](auto &s) -> auto & { return s.rtc.settings.tamperOn; }),
        Choice("tamper_output", "signal on the TAMPER output", {"rtcclk_div64", "second", "alarm"},
               [](auto &s) -> auto & { return s.rtc.settings.tamperOutput; }),
    }});

    return tables;
}

std::vector<Table> AdcTables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"adc", "the «ADC1» tab: its clock", {
        Number("clock_mhz", "ADCCLK of the conversion-time sub-tab, MHz",
               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"},
               [](auto &s) -> auto & { return s.adc.sampleTime.adcClockIndex; }),
        Bool("temp_sensor_vref", "TSVREFE: temperature sensor and Vref connected",
             [](auto &s) -> auto & { return s.adc.sampleTime.tempSensorVref; }),
    }});
    {
        std::vector<Key> times;
        for (int i = 0; i < ADC::kChannelCount; ++i)
            times.push_back(Number("channel_" + std::to_string(i),
                                   "sampling time of channel " + std::to_string(i),
                                   {ADC::SampleCycles.begin(), ADC::SampleCycles.end()},
                                   [i](auto &s) -> auto & { return s.adc.sampleTime.sampleTimeIndex[i]; }));
        tables.push_back({"adc.sample_time", "sampling time of channels 0 to 17, in ADCCLK cycles", times});
    }
    {
        std::vector<Key> regular = {
            Integer("conversions", "number of conversions of the regular sequence", 1,
                    ADC::kRegularLength, [](auto &s) -> auto & { return s.adc.regular.count; }),
        };
        std::vector<std::string> channels;
        for (int channel : ADC::RegularChannels) channels.push_back(std::to_string(channel));
        for (int i = 0; i < ADC::kRegularLength; ++i) {
            // The field holds the channel's number, the key its place among the channels.
            Key key = Number("channel_" + std::to_string(i + 1),
                             "channel of conversion " + std::to_string(i + 1), channels,
                             [i](auto &s) -> auto & { return s.adc.regular.channel[i]; });
            key.get = [i](const BoardSettings &s) {
                const auto &list = ADC::RegularChannels;
                const auto at = std::find(list.begin(), list.end(), s.adc.regular.channel[i]);
                return Value(static_cast<std::int64_t>(at == list.end() ? 0 : at - list.begin()));
            };
            key.set = [i](BoardSettings &s, const Value &v) {
                s.adc.regular.channel[i] = ADC::RegularChannels[static_cast<std::size_t>(std::get<std::int64_t>(v))];
            };
            regular.push_back(key);
        }
        const std::vector<Key> rest = {
            Bool("continuous", "CONT: continuous conversion (single otherwise)",
                 [](auto &s) -> auto & { return s.adc.regular.continuous; }),
            Bool("discontinuous", "DISCEN: discontinuous mode (taken in single mode only)",
                 [](auto &s) -> auto & { return s.adc.regular.discontinuous; }),
            Integer("discontinuous_count", "DISCNUM + 1: conversions per trigger", 1, 8,
                    [](auto &s) -> auto & { return s.adc.regular.discontinuousCount; }),
            Choice("trigger", "EXTSEL: start of the group",
                   {"swstart", "tim1_cc1", "tim1_cc2", "tim1_cc3", "tim2_cc2", "tim3_trgo",
                    "tim4_cc4", "exti11"},
                   [](auto &s) -> auto & { return s.adc.regular.trigger; }),
            Choice("alignment", "ALIGN: alignment of the result", {"right", "left"},
                   [](auto &s) -> auto & { return s.adc.regular.leftAligned; }),
            Bool("interrupt", "EOCIE: interrupt (the DMA's transfer complete with DMA)",
                 [](auto &s) -> auto & { return s.adc.regular.interrupt; }),
            Bool("dma", "results by DMA1 channel 1", [](auto &s) -> auto & { return s.adc.regular.dma; }),
        };
        regular.insert(regular.end(), rest.begin(), rest.end());
        tables.push_back({"adc.regular", "the regular group", regular});
    }
    {
        std::vector<Key> injected = {
            Number("conversions", "number of conversions", {"1", "2", "3", "4"},
                   [](auto &s) -> auto & { return s.adc.injected.countIndex; }),
        };
        for (int i = 0; i < 4; ++i)
            injected.push_back(Integer("channel_" + std::to_string(i + 1),
                                       "channel of conversion " + std::to_string(i + 1), 0,
                                       ADC::kChannelCount - 1, [i](auto &s) -> auto & {
                                           return s.adc.injected.channel[i];
                                       }));
        const std::vector<Key> rest = {
            Bool("auto_injection", "JAUTO: automatic injection after the regular group",
                 [](auto &s) -> auto & { return s.adc.injected.autoInjection; }),
            Bool("interrupt", "JEOCIE: interrupt", [](auto &s) -> auto & { return s.adc.injected.interrupt; }),
            Bool("external_trigger", "JEXTTRIG: external trigger",
                 [](auto &s) -> auto & { return s.adc.injected.externalTrigger; }),
            Choice("trigger", "JEXTSEL: trigger source",
                   {"tim1_trgo", "tim1_cc4", "tim2_trgo", "tim1_cc1", "tim3_cc4", "tim4_trgo",
                    "exti15_tim8_cc4", "jswstart"},
                   [](auto &s) -> auto & { return s.adc.injected.triggerIndex; }),
            Number("timer_clock_mhz", "clock of the trigger timer, MHz (shown for a timer trigger)",
                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"},
                   [](auto &s) -> auto & { return s.adc.injected.timerClockIndex; }),
            Text("timer_period", "trigger period in µs, as typed", kTypedAllowed, TypedText,
                 [](auto &s) -> auto & { return s.adc.injected.timerPeriod; }),
        };
        injected.insert(injected.end(), rest.begin(), rest.end());
        tables.push_back({"adc.injected", "the injected group", injected});
    }
    tables.push_back({"adc.comparator", "the window comparator (analog watchdog)", {
        Integer("high", "high threshold HTR", 0, 4095, [](auto &s) -> auto & { return s.adc.comparator.high; }),
        Integer("low", "low threshold LTR", 0, 4095, [](auto &s) -> auto & { return s.adc.comparator.low; }),
        Bool("regular", "AWDEN: watch the regular group",
             [](auto &s) -> auto & { return s.adc.comparator.regularWatched; }),
        Bool("injected", "JAWDEN: watch the injected group",
             [](auto &s) -> auto & { return s.adc.comparator.injectedWatched; }),
        Choice("channels", "AWDSGL: all channels or a single one", {"single", "all"},
               [](auto &s) -> auto & { return s.adc.comparator.allChannels; }),
        Text("channel", "the single channel, as picked (empty when the list is)",
             kTypedAllowed, TypedText, [](auto &s) -> auto & { return s.adc.comparator.channelText; }),
        Bool("interrupt", "AWDIE: interrupt", [](auto &s) -> auto & { return s.adc.comparator.interrupt; }),
    }});

    return tables;
}

std::vector<Table> PinoutTables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"pinout", "the «Справка» tab: the pin table", {
        Choice("device", "device line whose table is shown", {"STM32F100xx", "STM32F103xx"},
               [](auto &s) -> auto & { return s.help.line; }),
    }});
    return tables;
}

// The line of a key of a table of the document ("ports", "pin"), else of the table, else 0.
int LineOfKey(const toml::table &root, const char *table, const char *key)
{
    const toml::node *found = root.get(table);
    const toml::table *t = found ? found->as_table() : nullptr;
    if (!t) return 0;
    if (const toml::node *k = t->get(key)) return LineOf(*k);
    return LineOf(*t);
}

// The diagram's pin of version 1 had a set-up of its own in the board's file unless the plan
// held it. The board of version 2 sets up its plan alone: the pin goes into the plan, unless
// the package lacks it or the plan's own entry stands for it.
void DiagramPinIntoPlan(const toml::table &root, BoardSettings &settings, std::vector<Finding> &warnings)
{
    gpio::PlannedPin shown;
    if (!gpio::PlannedFrom(settings.ports, settings.ports.levelHigh, shown)) return;
    const std::string name = gpio::PinName(shown.at);
    const bool f103 = settings.clock.line == ToolsClock::DeviceLine::F103;
    const core::Package package = core::BoardPackage(settings);
    const int line = LineOfKey(root, "ports", "pin");
    if (Help::PackagePinOf(core::PinoutLine(settings), name, package) == 0) {
        warnings.push_back({line, "[ports]: вывод схемы " + name +
                                      " не внесён в план выводов: его нет в корпусе " +
                                      core::PackageName(package) + " у " +
                                      (f103 ? "STM32F103xx" : "STM32F100xx") +
                                      "; в коде платы его настройки больше нет"});
        return;
    }
    if (const gpio::PlannedPin *planned = gpio::FindPin(settings.pinPlan, shown.at)) {
        if (!(*planned == shown))
            warnings.push_back({line, "[ports]: вывод схемы " + name +
                                          " уже есть в плане выводов с другой настройкой; "
                                          "в коде платы, как и прежде, настройка из плана"});
        return;
    }
    gpio::PutPin(settings.pinPlan, shown, core::PinoutLine(settings));
}

// Version 1 exported every tab: each instance a tab showed is in the board.
void MakeBoard(const toml::table &root, const Staged &v1, BoardSettings &settings,
               std::vector<Finding> &warnings)
{
    auto &usart = settings.usart[static_cast<std::size_t>(v1.usartIndex)];
    usart.settings = v1.usart;
    // Version 1 took the remap for USART1 alone; the others have none.
    if (v1.usartIndex != 0) usart.settings.remap = false;
    usart.inBoard = true;
    // The conditions panel's baud-rate row was that of the USART the tab showed.
    settings.clock.conditions.usarts[static_cast<std::size_t>(v1.usartIndex)] = v1.baud;

    auto &channel = settings.dma[static_cast<std::size_t>(v1.channelIndex)];
    channel.settings = v1.dma;
    channel.inBoard = true;

    settings.rtc.inBoard = true;
    settings.adcInBoard.regular = settings.adcInBoard.injected = settings.adcInBoard.comparator = true;

    DiagramPinIntoPlan(root, settings, warnings);
}

std::vector<Table> Tables(Staged &v1)
{
    std::vector<Table> tables;
    for (std::vector<Table> own : {ClockTables(v1), PortsTables(), UsartTables(v1), DmaTables(v1),
                                   RtcTables(), AdcTables(), PinoutTables()})
        tables.insert(tables.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return tables;
}

}  // namespace

void ReadVersion1(const toml::table &root, BoardSettings &settings, Findings &errors,
                  std::vector<Finding> &warnings, std::map<std::string, int> &keyLines)
{
    Staged v1;
    ReadTables(root, Tables(v1), settings, errors, keyLines);
    if (!errors.empty()) return;
    MakeBoard(root, v1, settings, warnings);
    // The lines of [usart] and [dma] stand for the instances they named.
    const std::pair<std::string, std::string> named[] = {
        {"usart", "usart.usart" + std::to_string(v1.usartIndex + 1)},
        {"dma", "dma.channel" + std::to_string(v1.channelIndex + 1)},
    };
    std::map<std::string, int> renamed;
    for (const auto &[name, line] : keyLines)
        for (const auto &[table, instance] : named)
            if (name == table || name.rfind(table + ".", 0) == 0) renamed[instance + name.substr(table.size())] = line;
    keyLines.insert(renamed.begin(), renamed.end());
}

}  // namespace project
