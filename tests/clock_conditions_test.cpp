// The clock solver with conditions against every setting of the diagram run through the
// clock tree calculator: the ten best settings in the order, and, when none qualifies, the
// smallest set of conditions that cannot hold and the values each condition's clock takes.
#include "clock/ClockConditions.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"
#include "usart/Usart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

using namespace ToolsClock;

namespace {

using C = ConditionClock;

// ---- Every setting, through the calculator ---------------------------------------------
//
// The part before SYSCLK (crystal, switch, PLL, USB prescaler) is run in full with the
// prescalers at their first items; the prescalers from AHB on once per SYSCLK value.

struct Upper {
    ClockSetting setting;
    int crystal;  // 0 the diagram's
    Frequencies values;
    bool usbRed;
    std::string hse;
};

struct Buses {
    int ahb, apb1, apb2, adc;
    Frequencies values;
};

struct Setting {
    ClockSetting setting;
    std::string hse;
    int crystal;
    Frequencies values;  // with the USB clock of the PLL that runs
};

// A USART's bus clock: PCLK2 for USART1, PCLK1 for USART2 and USART3.
long double busOf(int usart, const Frequencies &v) { return usart == 0 ? v.pclk2 : v.pclk1; }
// The bit of a USART's baud error among the conditions, after the six clocks.
unsigned baudBit(int usart) { return 64u << usart; }
constexpr unsigned kEveryCondition = 511;

// The USART's bus clock in Hz, as the USART tab takes it.
long double busHz(long double mhz)
{
    usart::UsartLabels labels;
    labels.busMHz = mhz;
    return usart::BusHz(labels);
}

bool same15(long double a, long double b) { return Numbers::RoundTo15(a) == Numbers::RoundTo15(b); }

bool meetsBound(const ClockBound &b, long double v)
{
    switch (b.bound) {
    case Bound::Any: return true;
    case Bound::Equal: return same15(v, b.mhz);
    case Bound::AtLeast: return v >= b.mhz || same15(v, b.mhz);
    case Bound::AtMost: return v <= b.mhz || same15(v, b.mhz);
    }
    return false;
}

class Enumeration {
public:
    Enumeration(const ConditionContext &x, bool anyCrystal) : x_(x), f103_(x.line == DeviceLine::F103)
    {
        std::vector<std::string> crystals{x.hse};
        if (anyCrystal)
            for (const std::string &item : HseItems(x.line))
                if (item != x.hse) crystals.push_back(item);
        for (int k = 0; k < static_cast<int>(crystals.size()); ++k)
            for (auto source : {SystemClockSource::Hsi, SystemClockSource::Hse, SystemClockSource::Pll})
                for (bool fromHse : {false, true})
                    for (int divider = 0; divider < (f103_ ? 2 : 16); ++divider)
                        for (int mul = 0; mul < 15; ++mul)
                            for (int usb = 0; usb < (f103_ ? 2 : 1); ++usb) {
                                if (!fromHse && divider != 0) continue;  // HSI/2 has no divider
                                ClockSetting s;
                                s.source = source, s.pllFromHse = fromHse, s.pllMul = mul, s.usb = usb;
                                s.pllXtpre = f103_ && divider == 1;
                                if (!f103_) s.prediv1 = divider;
                                run(s, crystals[k], k);
                            }
    }

    // Every qualifying setting under the conditions `mask` of `c` (bits by ConditionClock,
    // bits 6 to 8 the baud errors of USART1 to USART3), the PLL ranges applied where the PLL
    // runs.
    std::vector<Setting> qualifying(const ClockConditions &c, unsigned mask) const
    {
        std::vector<Setting> found;
        const bool usbStated = f103_ && (mask & (1u << 5)) && c[C::Usbclk].bound != Bound::Any;
        for (const Upper &u : uppers_) {
            const bool pllSys = u.setting.source == SystemClockSource::Pll;
            const bool pllRuns = pllSys || usbStated;
            if (!pllRuns && !firstItems(u.setting)) continue;
            if (pllRuns && !pllInRange(u.values)) continue;
            if (usbStated && (u.usbRed || !meetsBound(c[C::Usbclk], u.values.usbClk))) continue;
            if (f103_ && !usbStated && pllSys && u.setting.usb != firstGiving48(u)) continue;
            if (f103_ && !pllRuns && u.setting.usb != 0) continue;
            // A crystal other than the diagram's only where HSE is taken.
            const bool takesHse = u.setting.source == SystemClockSource::Hse || (pllRuns && u.setting.pllFromHse);
            if (u.crystal != 0 && !takesHse) continue;
            if ((mask & 1) && !meetsBound(c[C::Sysclk], u.values.sysClk)) continue;
            for (const Buses &b : busesOf(u)) {
                const Frequencies &v = b.values;
                if ((mask & 2) && !meetsBound(c[C::Hclk], v.hclk)) continue;
                if ((mask & 4) && !meetsBound(c[C::Pclk1], v.pclk1)) continue;
                if ((mask & 8) && !meetsBound(c[C::Pclk2], v.pclk2)) continue;
                if ((mask & 16) && !meetsBound(c[C::Adcclk], v.adcClk)) continue;
                bool baudsHold = true;
                for (int n = 0; n < kConditionUsarts; ++n) {
                    const std::optional<BaudCondition> &b = c.usarts[n];
                    if (!(mask & baudBit(n)) || !b || !b->largestBaudError) continue;
                    const auto d = usart::ComputeBaudRateDivisor(busHz(busOf(n, v)), usart::ParseBaudRate(b->baudText));
                    if (!usart::BrrHolds(d) || std::fabs(usart::BaudRateErrorPercent(d)) > *b->largestBaudError + 1e-12L)
                        baudsHold = false;
                }
                if (!baudsHold) continue;
                Setting s{u.setting, u.hse, u.crystal, v};
                s.setting.ahb = b.ahb, s.setting.apb1 = b.apb1, s.setting.apb2 = b.apb2, s.setting.adc = b.adc;
                s.setting.pllInUse = pllRuns;
                if (!pllRuns) s.setting.pllFromHse = false, s.setting.prediv1 = 0, s.setting.pllXtpre = false, s.setting.pllMul = 0;
                s.values.sysClk = u.values.sysClk, s.values.pllIn = u.values.pllIn;
                s.values.pllClk = u.values.pllClk, s.values.usbClk = u.values.usbClk;
                found.push_back(s);
            }
        }
        return found;
    }

    // The order, written out: AHB, SYSCLK, PCLK2, PCLK1, ADCCLK, the crystal, the feed of
    // SYSCLK, then the PLL that runs for USB alone.
    static auto rank(const Setting &s, bool f103)
    {
        const ClockSetting &c = s.setting;
        auto divisor = [&] { return !c.pllFromHse ? 2 : f103 ? (c.pllXtpre ? 2 : 1) : c.prediv1 + 1; };
        const bool pll = c.source == SystemClockSource::Pll;
        const bool usbAlone = !pll && c.pllInUse;
        const int crystal = (c.source == SystemClockSource::Hse || (c.pllInUse && c.pllFromHse)) ? s.crystal : 0;
        return std::make_tuple(c.ahb, -Numbers::RoundTo15(s.values.sysClk), c.apb2, c.apb1, c.adc, crystal,
                               pll ? !c.pllFromHse : c.source == SystemClockSource::Hsi,
                               pll ? divisor() : 1, pll ? c.pllMul + 2 : 1,
                               usbAlone ? !c.pllFromHse : 0, usbAlone ? divisor() : 0,
                               usbAlone ? c.pllMul + 2 : 0);
    }

    // The best ten, one for each setting up to the PLL that runs for USB alone.
    std::vector<Setting> bestTen(const ClockConditions &c) const
    {
        std::vector<Setting> all = qualifying(c, kEveryCondition);
        std::stable_sort(all.begin(), all.end(), [this](const Setting &a, const Setting &b) {
            return rank(a, f103_) < rank(b, f103_);
        });
        std::vector<Setting> ten;
        for (const Setting &s : all) {
            auto r = rank(s, f103_);
            if (!ten.empty()) {
                auto q = rank(ten.back(), f103_);
                if (std::get<0>(r) == std::get<0>(q) && std::get<1>(r) == std::get<1>(q) &&
                    std::get<2>(r) == std::get<2>(q) && std::get<3>(r) == std::get<3>(q) &&
                    std::get<4>(r) == std::get<4>(q) && std::get<6>(r) == std::get<6>(q) &&
                    std::get<7>(r) == std::get<7>(q) && std::get<8>(r) == std::get<8>(q) &&
                    s.setting.source == ten.back().setting.source && s.setting.source != SystemClockSource::Pll &&
                    s.hse == ten.back().hse)
                    continue;  // another PLL for USB alone
            }
            ten.push_back(s);
            if (ten.size() == 10) break;
        }
        return ten;
    }

private:
    static bool firstItems(const ClockSetting &s) { return !s.pllFromHse && s.prediv1 == 0 && !s.pllXtpre && s.pllMul == 0; }
    bool pllInRange(const Frequencies &v) const
    {
        return v.pllIn >= 1 && v.pllIn <= (f103_ ? 25 : 24) && v.pllClk >= 16 && v.pllClk <= (f103_ ? 72 : 24);
    }
    int firstGiving48(const Upper &u) const
    {
        for (const Upper &o : uppers_)
            if (o.crystal == u.crystal && o.setting.source == u.setting.source &&
                o.setting.pllFromHse == u.setting.pllFromHse && o.setting.pllXtpre == u.setting.pllXtpre &&
                o.setting.prediv1 == u.setting.prediv1 && o.setting.pllMul == u.setting.pllMul && !o.usbRed)
                return o.setting.usb;
        return 0;
    }

    void run(const ClockSetting &s, const std::string &hse, int k)
    {
        try {
            if (f103_) {
                Tree103 t;
                t.hse = hse;
                SelectSetting(s, t);
                SetClk_103(t, x_.separator);
                uppers_.push_back({s, k, t.mhz, t.lbl99Red, hse});
            } else {
                Tree100 t;
                t.hse = hse;
                SelectSetting(s, t);
                SetClk_100(t, x_.separator);
                uppers_.push_back({s, k, t.mhz, false, hse});
            }
        } catch (const Numbers::ConversionError &) {
        }
    }

    // Every prescaler setting within the limits under the SYSCLK of `u`, on the calculator,
    // with the part before SYSCLK of `u` (the first setting of each SYSCLK value).
    const std::vector<Buses> &busesOf(const Upper &u) const
    {
        auto &cached = cache_[{f103_, u.values.sysClk, x_.separator}];
        if (cached) return *cached;
        cached.emplace();
        for (int ahb = 0; ahb < 9; ++ahb)
            for (int apb2 = 0; apb2 < 5; ++apb2)
                for (int apb1 = 0; apb1 < 5; ++apb1)
                    for (int adc = 0; adc < 4; ++adc) {
                        ClockSetting s = u.setting;
                        s.ahb = ahb, s.apb1 = apb1, s.apb2 = apb2, s.adc = adc;
                        if (f103_) {
                            Tree103 t;
                            t.hse = u.hse;
                            SelectSetting(s, t);
                            SetClk_103(t, x_.separator);
                            if (!(t.lbl75Red || t.lblPCLK1Red || t.lblPCLK2Red || t.lbl82Red))
                                cached->push_back({ahb, apb1, apb2, adc, t.mhz});
                        } else {
                            Tree100 t;
                            t.hse = u.hse;
                            SelectSetting(s, t);
                            SetClk_100(t, x_.separator);
                            if (!(t.lbl41Red || t.lbl51Red)) cached->push_back({ahb, apb1, apb2, adc, t.mhz});
                        }
                    }
        return *cached;
    }

    ConditionContext x_;
    bool f103_;
    std::vector<Upper> uppers_;
    static inline std::map<std::tuple<bool, long double, std::string>, std::optional<std::vector<Buses>>> cache_;
};

std::string describe(DeviceLine line, const ClockSetting &s, const std::string &hse)
{
    auto pll = [&] {
        const int divisor = !s.pllFromHse ? 2 : line == DeviceLine::F103 ? (s.pllXtpre ? 2 : 1) : s.prediv1 + 1;
        return std::string(s.pllFromHse ? "HSE/" : "HSI/") + std::to_string(divisor) + " x" + std::to_string(s.pllMul + 2);
    };
    std::string text = hse + " " +
                       (s.source == SystemClockSource::Hsi   ? "HSI"
                        : s.source == SystemClockSource::Hse ? "HSE"
                                                             : "PLL " + pll());
    if (s.source != SystemClockSource::Pll && s.pllInUse) text += " (PLL " + pll() + ")";
    text += ", AHB /" + std::to_string(AhbDivisor(s.ahb)) + ", APB1 /" + std::to_string(ApbDivisor(s.apb1)) +
            ", APB2 /" + std::to_string(ApbDivisor(s.apb2)) + ", ADC /" + std::to_string(AdcDivisor(s.adc));
    if (line == DeviceLine::F103) text += s.usb ? ", USB /1.5" : ", USB /1";
    return text;
}

// The clock conditions `bounds`, USART1 in the board at 9600 baud with any error.
ClockConditions conditions(std::initializer_list<std::tuple<C, Bound, long double>> bounds)
{
    ClockConditions c;
    for (const auto &[clock, bound, mhz] : bounds) c[clock] = {bound, mhz};
    c.usarts[0] = BaudCondition{};
    return c;
}

struct Case {
    const char *what;
    ConditionContext context;
    ClockConditions conditions;
    const char *first;  // the best setting, or the explanation
};

std::vector<Case> knownAnswers()
{
    const ConditionContext f103{DeviceLine::F103, "8MHz", "."};
    const ConditionContext f100{DeviceLine::F100, "8MHz", "."};
    std::vector<Case> cases = {
        {"F103 8 MHz: SYSCLK 72, PCLK1 36, ADCCLK at most 12", f103,
         conditions({{C::Sysclk, Bound::Equal, 72}, {C::Pclk1, Bound::Equal, 36}, {C::Adcclk, Bound::AtMost, 12}}),
         "8MHz PLL HSE/1 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"},
        {"F103: USB 48 and USART1 at 115200 within 0.5 %", f103,
         conditions({{C::Usbclk, Bound::Equal, 48}}),
         "8MHz PLL HSE/1 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"},
        {"F103: USART2 at 115200 within 0.1 % and SYSCLK at most 48", {DeviceLine::F103, "8MHz", "."},
         conditions({{C::Sysclk, Bound::AtMost, 48}}),
         "8MHz PLL HSE/2 x11, AHB /1, APB1 /2, APB2 /1, ADC /4, USB /1"},
        {"F100 at 24 with ADCCLK = 12", f100,
         conditions({{C::Sysclk, Bound::Equal, 24}, {C::Adcclk, Bound::Equal, 12}}),
         "8MHz PLL HSE/1 x3, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"F100: HCLK at most 8 from AHB /1 before a higher SYSCLK", f100,
         conditions({{C::Hclk, Bound::AtMost, 8}, {C::Pclk2, Bound::AtLeast, 8}}),
         "8MHz HSE, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"F100 typed crystal, comma", {DeviceLine::F100, "7,3728MHz", ","},
         conditions({{C::Sysclk, Bound::AtMost, 23}}),
         "7,3728MHz PLL HSE/1 x3, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"the contradictory pair", f103,
         conditions({{C::Sysclk, Bound::Equal, 72}, {C::Adcclk, Bound::Equal, 14}}),
         "SYSCLK = 72MHz и ADCCLK = 14MHz вместе не выполнимы.\n"
         "При ADCCLK = 14MHz SYSCLK бывает 56MHz или 28MHz.\n"
         "При SYSCLK = 72MHz ADCCLK бывает 12MHz, 9MHz, 6MHz или 4.5MHz."},
        {"72 out of reach of a 4 MHz crystal, another crystal named", {DeviceLine::F103, "4MHz", "."},
         conditions({{C::Sysclk, Bound::Equal, 72}, {C::Usbclk, Bound::Equal, 48}}),
         "Условие SYSCLK = 72MHz не выполнимо.\n"
         "SYSCLK бывает 64MHz, 60MHz, 56MHz или 52MHz.\n"
         "С кварцем 8MHz все условия выполнимы: выберите \"любой из списка\"."},
        {"the crystal free to change: the diagram's cannot, 8 MHz first", {DeviceLine::F103, "4MHz", "."},
         conditions({{C::Sysclk, Bound::Equal, 72}, {C::Usbclk, Bound::Equal, 48}}),
         "8MHz PLL HSE/1 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"},
        {"the crystal free, the diagram's kept when it can", f100,
         conditions({{C::Sysclk, Bound::Equal, 16}}), "8MHz PLL HSE/1 x2, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"USB alone on the PLL, HSE on the switch", f103,
         conditions({{C::Sysclk, Bound::Equal, 8}, {C::Usbclk, Bound::Equal, 48}}),
         "8MHz HSE (PLL HSE/1 x6), AHB /1, APB1 /1, APB2 /1, ADC /2, USB /1"},
        {"the baud error alone: no bus clock of the line holds the divisor", {DeviceLine::F100, "8MHz", "."}, conditions({}),
         "Условие ошибка USART1 при 2000000 бод не больше 0.1% не выполнимо.\n"
         "Ошибка USART1 при 2000000 бод: делитель не помещается в BRR."},
        {"a PLL output below 16 MHz is not offered", f100,
         conditions({{C::Sysclk, Bound::Equal, 8}, {C::Hclk, Bound::Equal, 8}}),
         "8MHz HSE, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"USART1 and USART2 at 115200 within 0.1 %, each on its bus", f103,
         conditions({{C::Sysclk, Bound::AtMost, 48}}),
         "8MHz PLL HSE/2 x11, AHB /1, APB1 /2, APB2 /1, ADC /4, USB /1"},
        {"USART1 and USART3 that cannot both hold: one HCLK for PCLK2 24, another for PCLK1 20", f100,
         conditions({}),
         "ошибка USART1 при 1500000 бод не больше 0% и ошибка USART3 при 1250000 бод не больше 0% вместе не выполнимы.\n"
         "При ошибка USART3 при 1250000 бод не больше 0% ошибка USART1 при 1500000 бод: делитель не помещается в BRR.\n"
         "При ошибка USART1 при 1500000 бод не больше 0% ошибка USART3 при 1250000 бод бывает 1.042%."},
        {"no USART in the board: no rate, no divisor", f100,
         conditions({{C::Sysclk, Bound::Equal, 24}}), "8MHz PLL HSE/1 x3, AHB /1, APB1 /1, APB2 /1, ADC /2"},
    };
    cases[1].conditions.usarts[0] = BaudCondition{"115200", 0.5L};
    cases[2].conditions.usarts[0].reset();
    cases[2].conditions.usarts[1] = BaudCondition{"115200", 0.1L};
    cases[8].conditions.anyCrystal = true;
    cases[9].conditions.anyCrystal = true;
    cases[11].conditions.usarts[0] = BaudCondition{"2000000", 0.1L};
    cases[13].conditions.usarts[0] = BaudCondition{"115200", 0.1L};
    cases[13].conditions.usarts[1] = BaudCondition{"115200", 0.1L};
    cases[14].conditions.usarts[0] = BaudCondition{"1500000", 0};  // PCLK2 24 MHz alone
    cases[14].conditions.usarts[2] = BaudCondition{"1250000", 0};  // PCLK1 20 MHz alone
    cases[15].conditions.usarts[0].reset();
    return cases;
}

}  // namespace

TEST(ClockConditions, KnownAnswersAgainstEverySettingOfTheDiagram)
{
    for (const Case &c : knownAnswers()) {
        SCOPED_TRACE(c.what);
        const ConditionResult got = SolveConditions(c.conditions, c.context);
        const Enumeration all(c.context, c.conditions.anyCrystal);
        const std::vector<Setting> ten = all.bestTen(c.conditions);
        ASSERT_EQ(got.rows.size(), ten.size());
        if (got.rows.empty()) {
            EXPECT_EQ(ExplainConditions(got.why, c.conditions, c.context), c.first);
            // The set named cannot hold; every smaller one of the stated conditions can.
            unsigned conflict = 0;
            for (const ConditionRef &ref : got.why.conflict)
                conflict |= ref.clock ? 1u << static_cast<int>(*ref.clock) : baudBit(ref.usart);
            EXPECT_TRUE(all.qualifying(c.conditions, conflict).empty());
            unsigned stated = 0;
            for (int n = 0; n < kConditionUsarts; ++n)
                if (c.conditions.usarts[n] && c.conditions.usarts[n]->largestBaudError) stated |= baudBit(n);
            for (int i = 0; i < kConditionClocks; ++i)
                if (c.conditions.clocks[i].bound != Bound::Any) stated |= 1u << i;
            for (unsigned t = 0; t <= kEveryCondition; ++t)
                if ((t & stated) == t && std::popcount(t) < std::popcount(conflict))
                    EXPECT_FALSE(all.qualifying(c.conditions, t).empty()) << t;
            continue;
        }
        EXPECT_EQ(describe(c.context.line, got.rows[0].setting, got.rows[0].hse), c.first);
        for (std::size_t i = 0; i < ten.size(); ++i) {
            const ConditionRow &row = got.rows[i];
            const Setting &want = ten[i];
            EXPECT_EQ(describe(c.context.line, row.setting, row.hse), describe(c.context.line, want.setting, want.hse))
                << "row " << i;
            EXPECT_EQ(row.setting, want.setting) << "row " << i;
            // The row shows what the diagram shows with the setting.
            EXPECT_EQ(row.sysclk, want.values.sysClk);
            EXPECT_EQ(row.hclk, want.values.hclk);
            EXPECT_EQ(row.pclk1, want.values.pclk1);
            EXPECT_EQ(row.pclk2, want.values.pclk2);
            EXPECT_EQ(row.adcclk, want.values.adcClk);
            if (row.setting.pllInUse && c.context.line == DeviceLine::F103) {
                ASSERT_TRUE(row.usbclk.has_value());
                EXPECT_EQ(*row.usbclk, want.values.usbClk);
            }
            // Each USART in the board at its rate on its bus, the others none.
            for (int n = 0; n < kConditionUsarts; ++n) {
                const std::optional<BaudCondition> &b = c.conditions.usarts[n];
                if (!b) {
                    EXPECT_FALSE(row.divisor[n].has_value()) << n;
                    continue;
                }
                const auto divisor = usart::ComputeBaudRateDivisor(busHz(busOf(n, want.values)),
                                                                   usart::ParseBaudRate(b->baudText));
                ASSERT_TRUE(row.divisor[n].has_value()) << n;
                EXPECT_EQ(row.divisor[n]->brr, divisor.brr) << n;
                EXPECT_EQ(row.baudError[n], usart::BaudRateErrorPercent(divisor)) << n;
            }
        }
    }
}

// The nearest values of an explanation are the values the calculator gives that clock over
// the settings meeting the other conditions of the set.
TEST(ClockConditions, NearestValuesAreWhatTheOtherConditionsAllow)
{
    const ConditionContext x{DeviceLine::F103, "8MHz", "."};
    const ClockConditions c = conditions({{C::Sysclk, Bound::Equal, 72}, {C::Adcclk, Bound::Equal, 14}});
    const ConditionResult got = SolveConditions(c, x);
    ASSERT_TRUE(got.rows.empty());
    ASSERT_EQ(got.why.conflict.size(), 2u);
    const Enumeration all(x, false);
    auto valuesOf = [&](unsigned mask, long double Frequencies::*clock) {
        std::set<long double> values;
        for (const Setting &s : all.qualifying(c, mask)) values.insert(s.values.*clock);
        return values;
    };
    const std::set<long double> adc = valuesOf(1, &Frequencies::adcClk);  // SYSCLK = 72 held
    for (long double v : got.why.nearest[1]) EXPECT_TRUE(adc.count(v)) << static_cast<double>(v);
    EXPECT_EQ(*adc.rbegin(), got.why.nearest[1].front());  // the nearest to 14, 12, first
    const std::set<long double> sys = valuesOf(16, &Frequencies::sysClk);  // ADCCLK = 14 held
    EXPECT_EQ(std::vector<long double>(sys.rbegin(), sys.rend()), got.why.nearest[0]);
}

TEST(ClockConditions, RefusesTextsThatAreNoRate)
{
    for (const char *text : {"", "abc", "0", "-9600", "96.5"}) {
        ClockConditions c;
        c.usarts[1] = BaudCondition{text};
        try {
            SolveConditions(c, {});
            ADD_FAILURE() << text;
        } catch (const ConditionError &e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(text) + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SolveConditions({}, {DeviceLine::F100, "x8MHz", "."}), Numbers::ConversionError);
}

// The panel's fields as the solver reads them: what states a condition and what does not,
// and a bad text refused with its field named.
TEST(ClockConditions, ReadsThePanelsFields)
{
    ConditionSettings fields;
    fields[C::Sysclk] = {Bound::Equal, "72MHz"};
    fields[C::Pclk1] = {Bound::AtMost, "4,5"};
    fields[C::Hclk] = {Bound::Any, "36"};      // "любая": the value says nothing
    fields[C::Adcclk] = {Bound::AtLeast, " "};  // no value: no condition
    fields[C::Usbclk] = {Bound::Equal, "48"};
    fields.usarts[0] = {"115200", "0.5%"};
    fields.usarts[1] = {"bad", "worse"};  // USART2 out of the board: its row states nothing
    fields.usarts[2] = {"9600", "1"};
    fields.anyCrystal = true;
    const std::array<bool, kConditionUsarts> board = {true, false, true};
    ClockConditions f103 = ReadConditions(fields, DeviceLine::F103, ".", board);
    EXPECT_EQ(f103[C::Sysclk], (ClockBound{Bound::Equal, 72}));
    EXPECT_EQ(f103[C::Pclk1], (ClockBound{Bound::AtMost, 4.5L}));
    EXPECT_EQ(f103[C::Hclk], ClockBound{});
    EXPECT_EQ(f103[C::Adcclk], ClockBound{});
    EXPECT_EQ(f103[C::Usbclk], (ClockBound{Bound::Equal, 48}));
    EXPECT_EQ(f103.usarts[0], (BaudCondition{"115200", 0.5L}));
    EXPECT_EQ(f103.usarts[1], std::nullopt);
    EXPECT_EQ(f103.usarts[2], (BaudCondition{"9600", 1}));
    const std::array<std::optional<BaudCondition>, kConditionUsarts> none{};
    EXPECT_EQ(ReadConditions(fields, DeviceLine::F103, ".", {}).usarts, none);
    EXPECT_TRUE(f103.anyCrystal);
    // STM32F100xx hides the USBCLK row: it states nothing there, whatever it holds.
    fields[C::Usbclk].mhz = "bad";
    EXPECT_EQ(ReadConditions(fields, DeviceLine::F100, ",", board)[C::Usbclk], ClockBound{});

    const struct {
        C clock;
        const char *text;
        const char *named;
    } bad[] = {{C::Pclk2, "9x", "PCLK2"}, {C::Usbclk, "0", "USBCLK"}};
    for (const auto &b : bad) {
        ConditionSettings f = fields;
        f[b.clock] = {Bound::Equal, b.text};
        try {
            ReadConditions(f, DeviceLine::F103, ".", board);
            ADD_FAILURE() << b.text;
        } catch (const ConditionError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(b.named, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + b.text + "\""), std::string::npos) << e.what();
        }
    }
    ConditionSettings f = fields;
    f.usarts[0].baudError = "abc";
    EXPECT_THROW(ReadConditions(f, DeviceLine::F103, ".", board), ConditionError);
    f = fields;
    f.usarts[2].baud = "96OO";
    EXPECT_THROW(ReadConditions(f, DeviceLine::F103, ".", board), ConditionError);
    // USART2 in the board: its rate is read, the first bad field in the panel's order named.
    try {
        ReadConditions(fields, DeviceLine::F103, ".", {true, true, true});
        ADD_FAILURE() << "USART2's rate read";
    } catch (const ConditionError &e) {
        EXPECT_NE(std::string(e.what()).find("\"bad\""), std::string::npos) << e.what();
    }
}
