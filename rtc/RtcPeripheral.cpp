// The «RTC» tab's peripheral as the board knows it: its project tables.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"

namespace RTC {

namespace {

using core::EntryProblem;
using core::Key;
using core::KeyKind;
using core::Table;
using core::Value;
using core::keys::kTypedAllowed;
using core::keys::TypedText;

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"rtc", "the «RTC» tab", {
        Choice("source", "RTCCLK source", {"lse", "lsi", "hse_div128"},
               [](auto &s) -> auto & { return s.rtc.source; }),
        Choice("hse", "HSE frequency for the HSE/128 source", {"4MHz", "8MHz", "12MHz", "16MHz"},
               [](auto &s) -> auto & { return s.rtc.hseIndex; }),
        Bool("overflow_interrupt", "counter overflow interrupt",
             [](auto &s) -> auto & { return s.rtc.overflowInterrupt; }),
        Bool("alarm_interrupt", "alarm interrupt", [](auto &s) -> auto & { return s.rtc.alarmInterrupt; }),
        Bool("second_interrupt", "second interrupt", [](auto &s) -> auto & { return s.rtc.secondInterrupt; }),
        Bool("tamper_output_on", "TAMPER output box", [](auto &s) -> auto & { return s.rtc.tamperOn; }),
        Choice("tamper_output", "signal on the TAMPER output", {"rtcclk_div64", "second", "alarm"},
               [](auto &s) -> auto & { return s.rtc.tamperOutput; }),
    }});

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
        p.inBoard = [](const BoardSettings &, int) { return true; };
        p.tables = Tables;
        return p;
    }();
    return descriptor;
}

}  // namespace RTC
