// The clock solver against the clock tree calculator: what it finds, what it prefers, and
// how it reads a target.
#include "clock/ClockSolver.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

using namespace ToolsClock;

namespace {

const char *lineName(DeviceLine line) { return line == DeviceLine::F103 ? "F103" : "F100"; }

int pllDivisor(DeviceLine line, const ClockSetting &s)
{
    if (!s.pllFromHse) return 2;
    return line == DeviceLine::F100 ? s.prediv1 + 1 : (s.pllXtpre ? 2 : 1);
}

std::string pllText(DeviceLine line, const ClockSetting &s)
{
    return std::string(s.pllFromHse ? "HSE/" : "HSI/") + std::to_string(pllDivisor(line, s)) +
           " x" + std::to_string(s.pllMul + 2);
}

// "PLL HSE/1 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"; a PLL that runs for USB alone
// in brackets after the system clock source.
std::string describe(DeviceLine line, const ClockSetting &s)
{
    std::string text = s.source == SystemClockSource::Hsi   ? "HSI"
                       : s.source == SystemClockSource::Hse ? "HSE"
                                                            : "PLL " + pllText(line, s);
    if (s.source != SystemClockSource::Pll && s.pllInUse) text += " (PLL " + pllText(line, s) + ")";
    text += ", AHB /" + std::to_string(AhbDivisor(s.ahb)) + ", APB1 /" +
            std::to_string(ApbDivisor(s.apb1)) + ", APB2 /" + std::to_string(ApbDivisor(s.apb2)) +
            ", ADC /" + std::to_string(AdcDivisor(s.adc));
    if (line == DeviceLine::F103) text += s.usb ? ", USB /1.5" : ", USB /1";
    return text;
}

// The diagram recalculated with a setting, as the window would show it.
struct Shown {
    std::string caption;  // SYSCLK
    long double sysclk;
    bool red;     // any limited label but USB
    bool usbRed;  // STM32F103xx only
};

Shown show(DeviceLine line, const std::string &hse, const ClockSetting &s, const char *sep = ".")
{
    if (line == DeviceLine::F100) {
        Tree100 t;
        t.hse = hse;
        SelectSetting(s, t);
        SetClk_100(t, sep);
        return {t.lbl41, Numbers::RoundTo15(t.mhz.sysClk), t.lbl41Red || t.lbl51Red, false};
    }
    Tree103 t;
    t.hse = hse;
    SelectSetting(s, t);
    SetClk_103(t, sep);
    return {t.lbl75, Numbers::RoundTo15(t.mhz.sysClk),
            t.lbl75Red || t.lblPCLK1Red || t.lblPCLK2Red || t.lbl82Red, t.lbl99Red};
}

// ---- The exhaustive enumeration through the calculator -------------------------------------
//
// Every setting splits in two: the part up to the system clock switch (switch, PLL source,
// divider, factor, USB prescaler) and the prescalers from AHB on. The calculator reads HCLK
// back from the SYSCLK caption, so which prescalers paint nothing red depends on that caption
// alone: the first part is enumerated in full, the prescalers once per caption.

struct Upper {
    ClockSetting setting;  // prescalers at their first items
    std::string caption;   // SYSCLK
    long double sysclk;
    bool usbBlack;
};

// What the order ranks on, smaller first. Rules 1 to 4: the divisors from SYSCLK to each bus
// (a smaller one is a higher clock); rules 5 to 7 for the system clock, then for a PLL that
// runs for USB alone.
using Rank = std::tuple<int, int, int, int, int, int, int, int, int, int>;

std::tuple<int, int, int> feedRank(DeviceLine line, const ClockSetting &s, bool viaPll)
{
    if (!viaPll) return {s.source == SystemClockSource::Hsi, 1, 1};
    return {!s.pllFromHse, pllDivisor(line, s), s.pllMul + 2};
}

Rank rank(DeviceLine line, const ClockSetting &s, bool usb48)
{
    const int ahb = AhbDivisor(s.ahb);
    const bool pll = s.source == SystemClockSource::Pll;
    const auto [hsi, divisor, factor] = feedRank(line, s, pll);
    std::tuple<int, int, int> usbPll{0, 0, 0};
    if (usb48 && !pll) usbPll = feedRank(line, s, true);
    return {ahb,
            ahb * ApbDivisor(s.apb2),
            ahb * ApbDivisor(s.apb1),
            ahb * ApbDivisor(s.apb2) * AdcDivisor(s.adc),
            hsi,
            divisor,
            factor,
            std::get<0>(usbPll),
            std::get<1>(usbPll),
            std::get<2>(usbPll)};
}

class Enumeration {
public:
    Enumeration(DeviceLine line, const std::string &hse, const char *sep)
        : line_(line), hse_(hse), sep_(sep)
    {
        const bool f103 = line == DeviceLine::F103;
        for (auto source : {SystemClockSource::Hsi, SystemClockSource::Hse, SystemClockSource::Pll})
            for (bool fromHse : {false, true})
                for (int divider = 0; divider < (f103 ? 2 : 16); ++divider)
                    for (int mul = 0; mul < 15; ++mul)
                        for (int usb = 0; usb < (f103 ? 2 : 1); ++usb) {
                            ClockSetting s;
                            s.source = source, s.pllFromHse = fromHse, s.pllMul = mul, s.usb = usb;
                            if (f103)
                                s.pllXtpre = divider == 1;
                            else
                                s.prediv1 = divider;
                            add(s);
                        }
    }

    // The best setting by the order that shows `target` (no value when there is none).
    std::optional<std::pair<Rank, ClockSetting>> best(long double target, bool usb48) const
    {
        std::optional<std::pair<Rank, ClockSetting>> found;
        for (const Upper &u : uppers_) {
            if (u.sysclk != target || (usb48 && !u.usbBlack)) continue;
            const std::optional<ClockSetting> buses = bestBuses(u);
            if (!buses) continue;
            ClockSetting s = u.setting;
            s.ahb = buses->ahb, s.apb1 = buses->apb1, s.apb2 = buses->apb2, s.adc = buses->adc;
            const Rank r = rank(line_, s, usb48);
            if (!found || r < found->first) found = {{r, s}};
        }
        return found;
    }

    // Every SYSCLK within (0, the limit] that a qualifying setting shows.
    std::set<long double> reachable(bool usb48) const
    {
        std::set<long double> values;
        for (const Upper &u : uppers_)
            if (u.sysclk > 0 && u.sysclk <= SysClkLimit(line_) && (!usb48 || u.usbBlack) &&
                bestBuses(u))
                values.insert(u.sysclk);
        return values;
    }

private:
    void add(const ClockSetting &s)
    {
        try {
            const Shown shown = show(line_, hse_, s, sep_);
            uppers_.push_back({s, shown.caption, shown.sysclk, !shown.usbRed});
        } catch (const Numbers::ConversionError &) {
            // A setting the diagram cannot show: not reachable.
        }
    }

    // The prescaler settings on a diagram that shows this SYSCLK caption, in the sequence of
    // rules 1 to 4: AHB, then APB2, APB1 and ADC each from its smallest divisor. The first
    // that paints nothing red is the best. Kept per caption across the diagrams of a line.
    std::optional<ClockSetting> bestBuses(const Upper &u) const
    {
        auto &cache = cache_[{line_, u.caption, sep_}];
        if (cache.searched) return cache.best;
        cache.searched = true;
        if (!(u.sysclk <= SysClkLimit(line_))) return std::nullopt;
        for (int ahb = 0; ahb < 9; ++ahb)
            for (int apb2 = 0; apb2 < 5; ++apb2)
                for (int apb1 = 0; apb1 < 5; ++apb1)
                    for (int adc = 0; adc < 4; ++adc) {
                        ClockSetting s = u.setting;
                        s.ahb = ahb, s.apb1 = apb1, s.apb2 = apb2, s.adc = adc;
                        if (!show(line_, hse_, s, sep_).red) return cache.best = s;
                    }
        return std::nullopt;
    }

    struct Buses {
        bool searched = false;
        std::optional<ClockSetting> best;
    };

    DeviceLine line_;
    std::string hse_;
    const char *sep_;
    std::vector<Upper> uppers_;
    static inline std::map<std::tuple<DeviceLine, std::string, std::string>, Buses> cache_;
};

struct Crystal {
    DeviceLine line;
    const char *hse;
    const char *sep;
};

// The listed crystals of both HSE selectors, and typed ones: a fraction that the HSE switch
// shows uncut but PREDIV1 cuts and PLLXTPRE refuses, and a decimal comma.
const Crystal kCrystals[] = {
    {DeviceLine::F100, "4MHz", "."},      {DeviceLine::F100, "8MHz", "."},
    {DeviceLine::F100, "12MHz", "."},     {DeviceLine::F100, "16MHz", "."},
    {DeviceLine::F100, "20MHz", "."},     {DeviceLine::F100, "24MHz", "."},
    {DeviceLine::F103, "4MHz", "."},      {DeviceLine::F103, "8MHz", "."},
    {DeviceLine::F103, "12MHz", "."},     {DeviceLine::F103, "16MHz", "."},
    {DeviceLine::F100, "7.3728MHz", "."}, {DeviceLine::F103, "7.3728MHz", "."},
    {DeviceLine::F100, "12,5MHz", ","},
};

std::optional<long double> nearestBelow(const std::set<long double> &values, long double target)
{
    auto it = values.lower_bound(target);
    if (it == values.begin()) return std::nullopt;
    return *--it;
}

std::optional<long double> nearestAbove(const std::set<long double> &values, long double target)
{
    auto it = values.upper_bound(target);
    if (it == values.end()) return std::nullopt;
    return *it;
}

}  // namespace

TEST(ClockSolver, FindsExactlyWhatTheDiagramCanShowAndPrefersByTheOrder)
{
    for (const Crystal &c : kCrystals) {
        const Enumeration all(c.line, c.hse, c.sep);
        for (bool usb48 : {false, true}) {
            const bool usbCounts = usb48 && c.line == DeviceLine::F103;
            const std::set<long double> reachable = all.reachable(usbCounts);
            // Every whole MHz up to the limit, and every value the diagram reaches, cut or not.
            std::set<long double> targets = reachable;
            for (int mhz = 1; mhz <= SysClkLimit(c.line); ++mhz) targets.insert(mhz);

            for (long double target : targets) {
                std::ostringstream where;
                where.precision(18);
                where << lineName(c.line) << " HSE " << c.hse << " SYSCLK " << target
                      << (usb48 ? " USB 48" : "");
                const ClockSolution got = SolveClock(c.line, c.hse, target, usb48, c.sep);
                const auto best = all.best(target, usbCounts);
                ASSERT_EQ(got.found, best.has_value()) << where.str();
                if (!got.found) {
                    EXPECT_EQ(got.below, nearestBelow(reachable, target)) << where.str();
                    EXPECT_EQ(got.above, nearestAbove(reachable, target)) << where.str();
                    continue;
                }
                const Shown shown = show(c.line, c.hse, got.setting, c.sep);
                EXPECT_EQ(shown.sysclk, target) << where.str();
                EXPECT_FALSE(shown.red) << where.str();
                if (usbCounts) EXPECT_FALSE(shown.usbRed) << where.str();
                EXPECT_EQ(rank(c.line, got.setting, usbCounts), best->first)
                    << where.str() << ": " << describe(c.line, got.setting) << " against "
                    << describe(c.line, best->second);

                // What no rule decides.
                const ClockSetting &s = got.setting;
                if (!s.pllInUse) {
                    EXPECT_TRUE(!s.pllFromHse && s.prediv1 == 0 && !s.pllXtpre && s.pllMul == 0)
                        << where.str() << ": " << describe(c.line, s);
                } else {
                    EXPECT_TRUE(s.source == SystemClockSource::Pll || usbCounts) << where.str();
                }
                if (c.line == DeviceLine::F103 && s.usb == 0) {
                    ClockSetting divided = s;
                    divided.usb = 1;
                    EXPECT_TRUE(!shown.usbRed || show(c.line, c.hse, divided, c.sep).usbRed)
                        << where.str() << ": USB /1.5 would give 48 MHz";
                }
                if (c.line == DeviceLine::F103 && s.usb == 1) EXPECT_FALSE(shown.usbRed);
            }
        }
    }
}

TEST(ClockSolver, KnownAnswers)
{
    struct Case {
        const char *what;
        DeviceLine line;
        const char *hse;
        long double target;
        bool usb48;
        const char *setting;  // or "none" with the nearest targets
    } cases[] = {
        {"72 MHz with USB", DeviceLine::F103, "8MHz", 72, true,
         "PLL HSE/1 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"},
        {"72 MHz without USB: USB still 48 since it can be", DeviceLine::F103, "8MHz", 72, false,
         "PLL HSE/1 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"},
        {"24 MHz: HSE over HSI/2 x6, then PREDIV1 1 over 2 and 4", DeviceLine::F100, "8MHz", 24,
         false, "PLL HSE/1 x3, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"the crystal straight over HSI and over HSE/2 x2", DeviceLine::F100, "8MHz", 8, false,
         "HSE, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"HSE over HSI, then the smallest PREDIV1 of 3, 6, 9, 12, 15", DeviceLine::F100, "12MHz",
         8, false, "PLL HSE/3 x2, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"a cut caption is no clock: 8 / 3 x 9 is 24, and 23.99 out of reach", DeviceLine::F100,
         "8MHz", 23.99L, false, "none below 22.4 above 24"},
        {"the PLL from HSE over HSI/2 at the same factor", DeviceLine::F100, "4MHz", 24, false,
         "PLL HSE/1 x6, AHB /1, APB1 /1, APB2 /1, ADC /2"},
        {"PLLXTPRE off over on, and over HSI/2", DeviceLine::F103, "8MHz", 32, false,
         "PLL HSE/1 x4, AHB /1, APB1 /1, APB2 /1, ADC /4, USB /1"},
        {"PLLXTPRE on when off cannot make it", DeviceLine::F103, "16MHz", 72, true,
         "PLL HSE/2 x9, AHB /1, APB1 /2, APB2 /1, ADC /6, USB /1.5"},
        {"only HSI/2 makes it", DeviceLine::F103, "12MHz", 28, false,
         "PLL HSI/2 x7, AHB /1, APB1 /1, APB2 /1, ADC /2, USB /1"},
        {"the highest PCLK1 and ADCCLK at 48", DeviceLine::F103, "8MHz", 48, true,
         "PLL HSE/1 x6, AHB /1, APB1 /2, APB2 /1, ADC /4, USB /1"},
        {"USB alone on the PLL: the smaller factor, 6 over 9", DeviceLine::F103, "8MHz", 8, true,
         "HSE (PLL HSE/1 x6), AHB /1, APB1 /1, APB2 /1, ADC /2, USB /1"},
        {"above the limit the AHB divides", DeviceLine::F100, "8MHz", 48, false,
         "PLL HSE/1 x6, AHB /2, APB1 /1, APB2 /1, ADC /2"},
        {"USB 48 leaves 8, 48 and 72", DeviceLine::F103, "8MHz", 36, true, "none below 8 above 48"},
        {"below the lowest PLL output", DeviceLine::F100, "8MHz", 0.5L, false,
         "none below - above 1"},
        {"72 out of reach of a 4 MHz crystal", DeviceLine::F103, "4MHz", 72, true,
         "none below 48 above -"},
    };
    auto value = [](const std::optional<long double> &v) {
        return v ? Numbers::FormatGeneral(*v, ".") : std::string("-");
    };
    for (const Case &c : cases) {
        const ClockSolution got = SolveClock(c.line, c.hse, c.target, c.usb48, ".");
        const std::string text = got.found ? describe(c.line, got.setting)
                                           : "none below " + value(got.below) + " above " +
                                                 value(got.above);
        EXPECT_EQ(text, c.setting) << c.what;
    }
}

TEST(ClockSolver, ReadsTheHseTextAsTheDiagramDoes)
{
    // A crystal the diagram cannot read stops the search with the diagram's message.
    for (DeviceLine line : {DeviceLine::F100, DeviceLine::F103}) {
        try {
            SolveClock(line, "8,5MHz", 8, false, ".");
            ADD_FAILURE() << lineName(line) << ": no error";
        } catch (const Numbers::ConversionError &e) {
            EXPECT_NE(std::string(e.what()).find("\"8,5MHz\""), std::string::npos) << e.what();
        }
    }
    // The same text with the user's separator is a crystal; PLLXTPRE refuses to halve it,
    // the switch and the PLL take it as it is.
    auto solved = [](DeviceLine line, const char *hse, long double target, const char *sep) {
        const ClockSolution got = SolveClock(line, hse, target, false, sep);
        return got.found ? describe(line, got.setting) : "none";
    };
    EXPECT_EQ(solved(DeviceLine::F103, "8,5MHz", 8.5L, ","),
              "HSE, AHB /1, APB1 /1, APB2 /1, ADC /2, USB /1");
    EXPECT_EQ(solved(DeviceLine::F103, "7.5MHz", 11.25L, "."), "none");  // 3.75 x 3
    EXPECT_EQ(solved(DeviceLine::F100, "7.3728MHz", 7.3728L, "."),
              "HSE, AHB /1, APB1 /1, APB2 /1, ADC /2");
    EXPECT_EQ(solved(DeviceLine::F100, "7.3728MHz", 14.7456L, "."),  // 7.3728 x 2
              "PLL HSE/1 x2, AHB /1, APB1 /1, APB2 /1, ADC /2");
    EXPECT_EQ(solved(DeviceLine::F100, "7.3728MHz", 14.74L, "."), "none");  // only its caption
}

TEST(ClockSolver, ReadsTheTargetText)
{
    struct Case {
        const char *text;
        DeviceLine line;
        const char *sep;
        long double mhz;  // 0: refused
    } cases[] = {
        {"72MHz", DeviceLine::F103, ".", 72},
        {"72", DeviceLine::F103, ".", 72},
        {" 36 MHz ", DeviceLine::F103, ".", 0},
        {"23.99", DeviceLine::F100, ".", 23.99L},
        {"23,99MHz", DeviceLine::F100, ",", 23.99L},
        {"0.5MHz", DeviceLine::F100, ".", 0.5L},
        {"24MHz", DeviceLine::F100, ".", 24},
        {"23.99", DeviceLine::F100, ",", 0},
        {"24.5MHz", DeviceLine::F100, ".", 0},
        {"73", DeviceLine::F103, ".", 0},
        {"0MHz", DeviceLine::F103, ".", 0},
        {"-8", DeviceLine::F103, ".", 0},
        {"", DeviceLine::F103, ".", 0},
        {"MHz", DeviceLine::F103, ".", 0},
        {"72Mhz", DeviceLine::F103, ".", 0},
        {"seventy", DeviceLine::F103, ".", 0},
        {"1e999", DeviceLine::F103, ".", 0},
    };
    for (const Case &c : cases) {
        if (c.mhz != 0) {
            EXPECT_EQ(ReadSolveTarget(c.text, c.line, c.sep), c.mhz) << c.text;
            continue;
        }
        try {
            ReadSolveTarget(c.text, c.line, c.sep);
            ADD_FAILURE() << "\"" << c.text << "\" accepted";
        } catch (const SolveTargetError &e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(c.text) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
    try {
        ReadSolveTarget("80MHz", DeviceLine::F103, ".");
        ADD_FAILURE() << "80MHz accepted";
    } catch (const SolveTargetError &e) {
        EXPECT_STREQ(e.what(), "Частота SYSCLK \"80MHz\" выше предела 72MHz для STM32F103xx");
    }
}

// The target field and the crystal selector read a typed frequency by one rule: each text
// that one takes the other takes too (within the crystal's 4 to 24 MHz), and a refusal names
// the form.
TEST(ClockSolver, TargetAndCrystalReadFrequenciesAlike)
{
    for (const char *text : {"24MHz", "8MHz", "12.5MHz", "08MHz", "24 MHz", "+24MHz", "24e0MHz",
                             "24.MHz", ".5MHz", " 8MHz", "8MHz ", "8mhz", "８MHz", "8\tMHz"}) {
        bool crystal = true, target = true;
        try {
            ParseCrystalText(text, ".");
        } catch (const Numbers::ConversionError &) {
            crystal = false;
        }
        try {
            ReadSolveTarget(text, DeviceLine::F100, ".");
        } catch (const SolveTargetError &e) {
            target = false;
            EXPECT_NE(std::string(e.what()).find("например \"8\", \"8MHz\" или \"23.99MHz\""),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(crystal, target) << text;
    }
}

TEST(ClockSolver, UsualTargetsAreReachable)
{
    EXPECT_EQ(UsualSolveTargets(DeviceLine::F103),
              (std::vector<std::string>{"72MHz", "64MHz", "56MHz", "48MHz", "36MHz", "24MHz",
                                        "16MHz", "8MHz"}));
    EXPECT_EQ(UsualSolveTargets(DeviceLine::F100),
              (std::vector<std::string>{"24MHz", "16MHz", "12MHz", "8MHz"}));
    for (DeviceLine line : {DeviceLine::F100, DeviceLine::F103})
        for (const std::string &text : UsualSolveTargets(line)) {
            const long double target = ReadSolveTarget(text, line, ".");
            EXPECT_TRUE(SolveClock(line, "8MHz", target, false, ".").found)
                << lineName(line) << " " << text;
        }
}
