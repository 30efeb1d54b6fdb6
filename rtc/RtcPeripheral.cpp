// The «RTC» tab's peripheral as the board knows it: one instance, its project table, its code
// and what it claims of the chip.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"

namespace RTC {

namespace {

using core::EntryProblem;
using core::Table;

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    Table rtc{"rtc", "the «RTC» tab", {
        Bool("in_board", "in the board: its code in the board's file",
             [](auto &s) -> auto & { return s.rtc.inBoard; }),
        Choice("source", "RTCCLK source", {"lse", "lsi", "hse_div128"},
               [](auto &s) -> auto & { return s.rtc.settings.source; }),
        Choice("hse", "HSE frequency for the HSE/128 source", {"4MHz", "8MHz", "12MHz", "16MHz"},
               [](auto &s) -> auto & { return s.rtc.settings.hseIndex; }),
        Bool("overflow_interrupt", "counter overflow interrupt",
             [](auto &s) -> auto & { return s.rtc.settings.overflowInterrupt; }),
        Bool("alarm_interrupt", "alarm interrupt", [](auto &s) -> auto & { return s.rtc.settings.alarmInterrupt; }),
        Bool("second_interrupt", "second interrupt", [](auto &s) -> auto & { return s.rtc.settings.secondInterrupt; }),
        Bool("tamper_output_on", "TAMPER output box: `false` (nothing enables it)",
             [](auto &s) -> auto & { return s.rtc.settings.tamperOn; }),
        Choice("tamper_output", "signal on the TAMPER output: `\"second\"` (hidden while the box is off)",
               {"rtcclk_div64", "second", "alarm"}, [](auto &s) -> auto & { return s.rtc.settings.tamperOutput; }),
    }};
    rtc.omit = [](const BoardSettings &s) { return s.rtc == core::Instance<RtcSettings>{}; };
    // Nothing enables «TAMPER», so the output stays off and its signal choice stays hidden at
    // the 1 Hz tick the tab starts with.
    rtc.checkTable = [](const BoardSettings &s) {
        std::vector<EntryProblem> problems;
        const RtcSettings &r = s.rtc.settings;
        if (r.tamperOn)
            problems.push_back({"tamper_output_on",
                                "true не подходит: флажок «TAMPER» на вкладке «RTC» не включается; допустимо: false"});
        if (r.tamperOutput != RtcSettings{}.tamperOutput) {
            const char *given = r.tamperOutput == TamperOutput::Alarm ? "\"alarm\"" : "\"rtcclk_div64\"";
            problems.push_back({"tamper_output",
                                std::string(given) + " не подходит: сигнал выхода TAMPER на вкладке «RTC» не "
                                                     "выбирается, пока флажок «TAMPER» выключен, а включить его нельзя; "
                                                     "допустимо: \"second\""});
        }
        return problems;
    };
    tables.push_back(std::move(rtc));

    return tables;
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "rtc";
        p.tab = "ts3";
        p.instanceName = [](int) { return std::string("RTC"); };
        p.heading = [](int) { return std::string("Вкладка «RTC»"); };
        p.inBoard = [](const BoardSettings &s, int) { return s.rtc.inBoard; };
        p.putInBoard = [](BoardSettings &s, int, bool in) { s.rtc.inBoard = in; };
        p.tables = Tables;
        p.code = [](const BoardSettings &s, int, const core::CodeContext &context) {
            return RtcCode(s.rtc.settings, context);
        };
        p.claims = [](const BoardSettings &s, int, core::Claims &claims) {
            const RtcSettings &rtc = s.rtc.settings;
            // The 32768 Hz crystal sits on OSC32_IN and OSC32_OUT.
            if (rtc.source == RtcClockSource::Lse) {
                claims.pins.push_back({{2, 14}, gpio::ClaimKind::Lse, "LSE OSC32_IN", "кварцевый резонатор", {}});
                claims.pins.push_back({{2, 15}, gpio::ClaimKind::Lse, "LSE OSC32_OUT", "кварцевый резонатор", {}});
            }
            if (rtc.secondInterrupt || rtc.alarmInterrupt || rtc.overflowInterrupt)
                claims.irqs.push_back({"RTC_IRQHandler", "RTC"});
        };
        return p;
    }();
    return descriptor;
}

}  // namespace RTC
