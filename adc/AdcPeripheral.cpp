// The «ADC1» tab's peripheral as the board knows it: one instance whose groups are each in
// the board or out of it, its project tables, its code and what it claims of the chip.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"
#include "core/Numbers.h"
#include "core/Quoted.h"
#include "clock/ClockReadings.h"
#include "help/Help.h"
#include <algorithm>

namespace ADC {

namespace {

using core::EntryProblem;
using core::Key;
using core::Table;
using core::Value;
using core::keys::kTypedAllowed;
using core::keys::TypedText;

// The texts the comparator's single-channel list can show: a channel number as the injected
// group's selectors give it ("0" to "17"), or none while the list is empty.
bool ComparatorListHolds(const std::string &text)
{
    if (text.empty()) return true;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (text == std::to_string(channel)) return true;
    return false;
}

// A text key whose values the format document names in its own words.
Key Documented(Key key, std::string words)
{
    key.documented = std::move(words);
    return key;
}

// What the trigger period's field takes: nothing, or up to kTimerPeriodDigits digits.
bool TimerPeriodFieldHolds(const std::string &text)
{
    return text.size() <= static_cast<std::size_t>(kTimerPeriodDigits) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    // ADC1 as it first was: no group in the board, every setting at its start.
    const auto untouched = [](const BoardSettings &s) {
        return !s.adcInBoard.any() && s.adc.sampleTime == SampleTimeSettings{};
    };
    Table adc{"adc", "the «ADC1» tab: its clock", {
        Number("clock_mhz", "ADCCLK of the conversion-time sub-tab, MHz",
               {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"},
               [](auto &s) -> auto & { return s.adc.sampleTime.adcClockIndex; }),
        Bool("temp_sensor_vref", "TSVREFE: temperature sensor and Vref connected",
             [](auto &s) -> auto & { return s.adc.sampleTime.tempSensorVref; }),
    }};
    adc.omit = untouched;
    tables.push_back(std::move(adc));
    {
        std::vector<Key> times;
        for (int i = 0; i < ADC::kChannelCount; ++i)
            times.push_back(Number("channel_" + std::to_string(i),
                                   "sampling time of channel " + std::to_string(i),
                                   {ADC::SampleCycles.begin(), ADC::SampleCycles.end()},
                                   [i](auto &s) -> auto & { return s.adc.sampleTime.sampleTimeIndex[i]; }));
        Table sampleTime{"adc.sample_time", "sampling time of channels 0 to 17, in ADCCLK cycles", times};
        sampleTime.omit = untouched;
        tables.push_back(std::move(sampleTime));
    }
    {
        std::vector<Key> regular = {
            Bool("in_board", "in the board: its code in the board's file",
                 [](auto &s) -> auto & { return s.adcInBoard.regular; }),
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
        Table table{"adc.regular", "the regular group", regular};
        table.omit = [](const BoardSettings &s) {
            return !s.adcInBoard.regular && s.adc.regular == RegularForm{};
        };
        tables.push_back(std::move(table));
    }
    {
        std::vector<Key> injected = {
            Bool("in_board", "in the board: its code in the board's file",
                 [](auto &s) -> auto & { return s.adcInBoard.injected; }),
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
            Documented(Text("timer_period", "trigger period in µs, as typed", kTypedAllowed, TypedText,
                            [](auto &s) -> auto & { return s.adc.injected.timerPeriod; }),
                       "text: up to " + std::to_string(kTimerPeriodDigits) + " digits `0` to `9`, or empty"),
        };
        injected.insert(injected.end(), rest.begin(), rest.end());
        Table table{"adc.injected", "the injected group", injected};
        table.omit = [](const BoardSettings &s) {
            return !s.adcInBoard.injected && s.adc.injected == InjectedForm{};
        };
        table.checkTable = [](const BoardSettings &s) {
            std::vector<EntryProblem> problems;
            const std::string &period = s.adc.injected.timerPeriod;
            if (!TimerPeriodFieldHolds(period))
                problems.push_back({"timer_period", Quote::Typed(period) +
                                                        " не подходит: поле «Период запуска АЦП» на вкладке «ADC1» "
                                                        "принимает только цифры, не больше " +
                                                        std::to_string(kTimerPeriodDigits) +
                                                        "; допустимо: пустая строка или до " +
                                                        std::to_string(kTimerPeriodDigits) + " цифр"});
            return problems;
        };
        tables.push_back(std::move(table));
    }
    Table comparator{"adc.comparator", "the window comparator (analog watchdog)", {
        Bool("in_board", "in the board: its code in the board's file",
             [](auto &s) -> auto & { return s.adcInBoard.comparator; }),
        Integer("high", "high threshold HTR", 0, 4095, [](auto &s) -> auto & { return s.adc.comparator.high; }),
        Integer("low", "low threshold LTR", 0, 4095, [](auto &s) -> auto & { return s.adc.comparator.low; }),
        Bool("regular", "AWDEN: watch the regular group",
             [](auto &s) -> auto & { return s.adc.comparator.regularWatched; }),
        Bool("injected", "JAWDEN: watch the injected group",
             [](auto &s) -> auto & { return s.adc.comparator.injectedWatched; }),
        Choice("channels", "AWDSGL: all channels or a single one", {"single", "all"},
               [](auto &s) -> auto & { return s.adc.comparator.allChannels; }),
        Documented(Text("channel", "the single channel, as picked (empty when the list is)", kTypedAllowed,
                        TypedText, [](auto &s) -> auto & { return s.adc.comparator.channelText; }),
                   "channel number `\"0\"` to `\"17\"`, or `\"\"`"),
        Bool("interrupt", "AWDIE: interrupt", [](auto &s) -> auto & { return s.adc.comparator.interrupt; }),
    }};
    comparator.omit = [](const BoardSettings &s) {
        return !s.adcInBoard.comparator && s.adc.comparator == ComparatorForm{};
    };
    comparator.checkTable = [](const BoardSettings &s) {
        std::vector<EntryProblem> problems;
        const std::string &channel = s.adc.comparator.channelText;
        if (!ComparatorListHolds(channel))
            problems.push_back({"channel", Quote::Typed(channel) +
                                               " не подходит: список одного канала оконного компаратора на "
                                               "вкладке «ADC1» держит только номера каналов от 0 до 17; "
                                               "допустимо: пустая строка или номер канала от 0 до 17"});
        return problems;
    };
    tables.push_back(std::move(comparator));

    return tables;
}

// The inputs of a group in the board: each channel with a pin once, in conversion order.
void AddInputs(core::Claims &claims, const std::vector<int> &channels, gpio::ClaimKind kind)
{
    const char *group = kind == gpio::ClaimKind::AdcRegular ? " (регулярная)" : " (инжектированная)";
    std::vector<int> seen;
    for (int channel : channels) {
        if (std::find(seen.begin(), seen.end(), channel) != seen.end()) continue;
        seen.push_back(channel);
        ChannelPin pin;
        if (!PinOfChannel(channel, pin)) continue;  // the sensor and Vref+ have no pin
        claims.pins.push_back({{pin.port - 'A', pin.pin}, kind,
                               "ADC1 IN" + std::to_string(channel) + group, "аналоговый вход", {}, channel});
    }
}

void Claims(const BoardSettings &s, int, core::Claims &claims)
{
    const AdcInBoard &in = s.adcInBoard;
    core::CodeContext context;
    context.line = s.clock.line;
    const std::string handler = AdcHandlerName(context);
    if (in.regular) {
        AddInputs(claims, RegularSequence(s.adc.regular), gpio::ClaimKind::AdcRegular);
        const std::string owner = "ADC1 (регулярная группа)";
        // The results go to memory by DMA1 channel 1, the one channel of ADC1's requests.
        if (s.adc.regular.dma) {
            claims.dma.push_back({1, "ADC1", owner});
            if (s.adc.regular.interrupt) claims.irqs.push_back({"DMA1_Channel1_IRQHandler", owner});
        } else if (s.adc.regular.interrupt) {
            claims.irqs.push_back({handler, owner});
        }
    }
    if (in.injected) {
        AddInputs(claims, InjectedChannels(s.adc.injected), gpio::ClaimKind::AdcInjected);
        if (s.adc.injected.interrupt) claims.irqs.push_back({handler, "ADC1 (инжектированная группа)"});
    }
    if (in.comparator && s.adc.comparator.interrupt)
        claims.irqs.push_back({handler, "ADC1 (оконный компаратор)"});
}

// ADC1's conversion times computed at another ADCCLK than the clock tab gives, and a
// channel whose input the package does not bring out.
void Checks(const BoardSettings &board, std::vector<core::Verdict> &out)
{
    const AdcInBoard &groups = board.adcInBoard;
    if (!groups.regular && !groups.injected && !groups.comparator) return;
    using core::Verdict;
    try {
        core::CodeContext context;
        context.line = board.clock.line;
        context.clocks = ToolsClock::CheckedClocks(board.clock);
        const std::string &given = context.f103() ? context.clocks.adcF103 : context.clocks.adcF100;
        if (AdcClockSource(FormOf(board.adc.sampleTime), context).red)
            out.push_back({Verdict::Severity::Warning,
                           "время преобразования ADC1 рассчитано при ADCCLK = " +
                               std::to_string(board.adc.sampleTime.adcClockIndex + 1) +
                               " MHz, а вкладка «Тактирование» дает ADCCLK = " + given,
                           "adc", 0, "adc.clock_mhz"});
    } catch (const std::exception &) {
        // A crystal the clock tab cannot read: its code is refused with the reason.
    }

    const Help::DeviceLine line = board.clock.line == ToolsClock::DeviceLine::F103
                                      ? Help::DeviceLine::F103
                                      : Help::DeviceLine::F100;
    auto judge = [&](int channel, const std::string &where, const std::string &key) {
        ChannelPin pin;
        if (!PinOfChannel(channel, pin)) return;
        const std::string name = std::string("P") + pin.port + std::to_string(pin.pin);
        if (Help::PackagePinOf(line, name) != 0) return;
        out.push_back({Verdict::Severity::Error,
                       "канал " + std::to_string(channel) + " ADC1 (" + where + "): вывода " + name +
                           " нет в корпусе LQFP48",
                       "adc", 0, key});
    };
    if (groups.regular) {
        const std::vector<int> sequence = RegularSequence(board.adc.regular);
        for (std::size_t k = 0; k < sequence.size(); ++k)
            judge(sequence[k], "регулярная группа, преобразование " + std::to_string(k + 1),
                  "adc.regular.channel_" + std::to_string(k + 1));
    }
    if (groups.injected) {
        const std::vector<int> injected = InjectedChannels(board.adc.injected);
        for (std::size_t k = 0; k < injected.size(); ++k)
            judge(injected[k], "инжектированная группа, преобразование " + std::to_string(k + 1),
                  "adc.injected.channel_" + std::to_string(k + 1));
    }
    const ComparatorForm &comparator = board.adc.comparator;
    if (groups.comparator && !comparator.allChannels) {
        try {
            judge(Numbers::ParseInteger(comparator.channelText), "оконный компаратор",
                  "adc.comparator.channel");
        } catch (const Numbers::ConversionError &) {
        }
    }
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "adc";
        p.tab = "ts7";
        p.checks = Checks;
        p.instanceName = [](int) { return std::string("ADC1"); };
        p.heading = [](int) { return std::string("Вкладка «ADC1»"); };
        p.inBoard = [](const BoardSettings &s, int) { return s.adcInBoard.any(); };
        p.putInBoard = [](BoardSettings &s, int, bool in) { s.adcInBoard = {in, in, in}; };
        p.typedSetting = [](int) { return std::pair<std::string, std::string>("adc.comparator", "channel"); };
        p.tables = Tables;
        p.code = [](const BoardSettings &s, int, const core::CodeContext &context) {
            return AdcInitCode(s.adc, s.adcInBoard, context);
        };
        p.claims = Claims;
        return p;
    }();
    return descriptor;
}

}  // namespace ADC
