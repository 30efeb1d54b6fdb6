#include "clock/ClockSolver.h"

#include "clock/ClockLimits.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"
#include "core/Quoted.h"

#include <algorithm>
#include <tuple>

namespace ToolsClock {

long double SysClkLimit(DeviceLine line) { return line == DeviceLine::F103 ? MaxHclk103 : MaxHclk100; }

const std::vector<std::string> &UsualSolveTargets(DeviceLine line)
{
    static const std::vector<std::string> f100 = {"24MHz", "16MHz", "12MHz", "8MHz"};
    static const std::vector<std::string> f103 = {"72MHz", "64MHz", "56MHz", "48MHz",
                                                  "36MHz", "24MHz", "16MHz", "8MHz"};
    return line == DeviceLine::F103 ? f103 : f100;
}

long double ReadSolveTarget(const std::string &text, DeviceLine line,
                            const std::string &separator)
{
    const std::optional<long double> mhz = ReadTypedMHz(text, separator, UnitMHz::Optional);
    if (!mhz)
        throw SolveTargetError(Quote::Typed(text) + " не является частотой в MHz: " +
                               TypedMHzForm(separator, UnitMHz::Optional));
    if (!(*mhz > 0))
        throw SolveTargetError("Частота SYSCLK " + Quote::Typed(text) + " должна быть больше нуля");
    const long double limit = SysClkLimit(line);
    if (*mhz > limit)
        throw SolveTargetError("Частота SYSCLK " + Quote::Typed(text) + " выше предела " +
                               FormatFrequencyText(limit, separator) + " для " +
                               (line == DeviceLine::F103 ? "STM32F103xx" : "STM32F100xx"));
    return *mhz;
}

namespace {

// What both diagrams share: the PLL source and factor, the switch and the bus prescalers.
template <class Tree> void selectShared(const ClockSetting &s, Tree &t)
{
    t.pllSrcHsi = !s.pllFromHse, t.pllSrcHse = s.pllFromHse;
    t.pllMul = s.pllMul;
    t.swHsi = s.source == SystemClockSource::Hsi;
    t.swPll = s.source == SystemClockSource::Pll;
    t.swHse = s.source == SystemClockSource::Hse;
    t.ahb = s.ahb, t.apb1 = s.apb1, t.apb2 = s.apb2, t.adc = s.adc;
}

}  // namespace

void SelectSetting(const ClockSetting &s, Tree100 &t)
{
    selectShared(s, t);
    t.prediv1 = s.prediv1;
}

void SelectSetting(const ClockSetting &s, Tree103 &t)
{
    selectShared(s, t);
    t.xtpreOff = !s.pllXtpre, t.xtpreOn = s.pllXtpre;
    t.usb = s.usb;
}

namespace {

constexpr int kFirstFactor = 2, kLastFactor = 16;

// One way into the PLL: HSI/2, or HSE through one PREDIV1 or PLLXTPRE position.
struct PllInput {
    bool fromHse;
    int position;     // PREDIV1 position on STM32F100xx, 1 for PLLXTPRE on STM32F103xx
    int divisor;      // what rule 6 compares: 2 for HSI/2
    long double mhz;  // the PLL input
};

// One way to a clock at the system clock switch (or, for USB, out of the PLL).
struct Path {
    SystemClockSource source;
    int input;        // into the PLL inputs; PLL only
    int factor;       // 1 straight from the oscillator
    bool fromHse;
    int divisor;      // 1 straight from the oscillator
    long double mhz;  // the clock at the switch (15 digits)
};

// Rules 5, 6 and 7: fed by HSE first, then the smaller divider, then the smaller factor.
bool rankedBefore(const Path &a, const Path &b)
{
    return std::make_tuple(!a.fromHse, a.divisor, a.factor) <
           std::make_tuple(!b.fromHse, b.divisor, b.factor);
}

struct Buses {
    int ahb, apb1, apb2, adc;
};

// How far below a value its caption can read back: the cut keeps at least four significant
// digits of values from 1 up, and three decimals below 1. (Values from 10000 up lose whole
// digits and are looked at one by one.)
long double cutSlack(long double mhz) { return 0.0011L * std::max<long double>(1, mhz); }

// Whether the caption of `mhz` can read back as `target`: a caption is never above its
// value (beyond the rounding to 15 digits) and never further below it than the cut allows.
bool captionMayRead(long double mhz, long double target)
{
    if (!(mhz < 10000)) return true;
    return target <= mhz * (1 + 1e-9L) && target >= mhz - cutSlack(mhz);
}

class Search {
public:
    Search(DeviceLine line, const std::string &hse, const std::string &separator)
        : line_(line), hse_(hse), separator_(separator)
    {
        inputs_.push_back({false, 0, 2, 4});  // HSI/2
        // The diagram reads the crystal here exactly as it will when the setting is made; a
        // text it cannot read stops the search with the diagram's own error. Every clock is
        // taken at the value the tree computes, not as its caption cuts it.
        if (line_ == DeviceLine::F100) {
            Tree100 t = hseTree100();
            SetClk_100(t, separator_);
            hseMhz_ = Numbers::RoundTo15(t.mhz.sysClk);
            for (int divisor = 1; divisor <= 16; ++divisor)
                inputs_.push_back({true, divisor - 1, divisor, t.mhz.hse / divisor});
        } else {
            Tree103 t = hseTree103(false);
            SetClk_103(t, separator_);
            hseMhz_ = Numbers::RoundTo15(t.mhz.sysClk);
            inputs_.push_back({true, 0, 1, t.mhz.pllIn});
            // Halving needs a whole number of MHz; otherwise the diagram refuses PLLXTPRE.
            Tree103 halved = hseTree103(true);
            try {
                SetClk_103(halved, separator_);
                inputs_.push_back({true, 1, 2, halved.mhz.pllIn});
            } catch (const Numbers::ConversionError &) {
            }
        }
    }

    ClockSolution solve(long double target, bool usb48)
    {
        ClockSolution result;
        if (const std::optional<Buses> buses = busesFor(target)) {
            for (const Path &path : pathsTo(target)) {
                ClockSetting setting;
                setting.ahb = buses->ahb, setting.apb1 = buses->apb1;
                setting.apb2 = buses->apb2, setting.adc = buses->adc;
                setting.source = path.source;
                if (!completePll(setting, path, usb48)) continue;
                if (qualifies(setting, target, usb48)) {
                    result.found = true;
                    result.setting = setting;
                    return result;
                }
            }
        }
        nearest(target, usb48, result);
        return result;
    }

private:
    Tree100 hseTree100() const
    {
        Tree100 t;
        t.hse = hse_;
        t.pllSrcHsi = false, t.pllSrcHse = true;
        t.swHsi = false, t.swHse = true;
        return t;
    }

    Tree103 hseTree103(bool halved) const
    {
        Tree103 t;
        t.hse = hse_;
        t.xtpreOff = !halved, t.xtpreOn = halved;
        t.pllSrcHsi = false, t.pllSrcHse = true;
        t.swHsi = false, t.swHse = true;
        return t;
    }

    // PLLCLK of an input and a factor, as the calculator computes it (15 digits).
    long double pllCaption(int input, int factor) const
    {
        return Numbers::RoundTo15(inputs_[input].mhz * factor);
    }

    Path pllPath(int input, int factor, long double mhz) const
    {
        return {SystemClockSource::Pll, input, factor, inputs_[input].fromHse,
                inputs_[input].divisor, mhz};
    }

    // Whether a PLL product may show as a PLLCLK that USB can take: 48 MHz undivided, or
    // 72 MHz through the USB prescaler's 1.5.
    static bool mayFeedUsb(long double raw)
    {
        return captionMayRead(raw, UsbClock103) || captionMayRead(raw, UsbClock103 * 1.5L);
    }

    // The first USB prescaler position that makes 48 MHz of a PLLCLK caption.
    static std::optional<int> usb48Position(long double pllMhz)
    {
        if (pllMhz == UsbClock103) return 0;
        if (Numbers::RoundTo15(pllMhz / 1.5L) == UsbClock103) return 1;
        return std::nullopt;
    }

    // Rules 1 to 4 for one SYSCLK value: the prescalers depend on nothing else.
    std::optional<Buses> busesFor(long double sysclk) const
    {
        const bool f103 = line_ == DeviceLine::F103;
        const long double adcLimit = f103 ? MaxAdcClk103 : MaxAdcClk100;
        for (int ahb = 0; ahb < 9; ++ahb) {
            const long double hclk = sysclk / AhbDivisor(ahb);
            if (!(hclk <= SysClkLimit(line_))) continue;
            int apb1 = 0;
            if (f103)
                while (apb1 < 5 && Numbers::RoundTo15(hclk / ApbDivisor(apb1)) > MaxPclk1_103) ++apb1;
            if (apb1 == 5) continue;
            for (int apb2 = 0; apb2 < 5; ++apb2) {
                const long double pclk2 = hclk / ApbDivisor(apb2);
                if (f103 && Numbers::RoundTo15(pclk2) > MaxPclk2_103) continue;
                for (int adc = 0; adc < 4; ++adc)
                    if (pclk2 / AdcDivisor(adc) <= adcLimit) return Buses{ahb, apb1, apb2, adc};
            }
        }
        return std::nullopt;
    }

    // Every way to a SYSCLK caption that reads back as the target, by rules 5 to 7.
    std::vector<Path> pathsTo(long double target) const
    {
        std::vector<Path> paths;
        if (target == 8) paths.push_back({SystemClockSource::Hsi, 0, 1, false, 1, 8});
        if (target == hseMhz_) paths.push_back({SystemClockSource::Hse, 0, 1, true, 1, hseMhz_});
        for (int input = 0; input < static_cast<int>(inputs_.size()); ++input)
            for (int factor = kFirstFactor; factor <= kLastFactor; ++factor) {
                if (!captionMayRead(inputs_[input].mhz * factor, target)) continue;
                const long double mhz = pllCaption(input, factor);
                if (mhz == target) paths.push_back(pllPath(input, factor, mhz));
            }
        std::sort(paths.begin(), paths.end(), rankedBefore);
        return paths;
    }

    // Rule 8: the first PLL by rules 5 to 7 that gives USB 48 MHz, found once.
    const std::optional<Path> &usbPll()
    {
        if (!usbPllSearched_) {
            usbPllSearched_ = true;
            for (int input = 0; input < static_cast<int>(inputs_.size()); ++input)
                for (int factor = kFirstFactor; factor <= kLastFactor; ++factor) {
                    const long double raw = inputs_[input].mhz * factor;
                    if (!mayFeedUsb(raw)) continue;
                    const long double mhz = pllCaption(input, factor);
                    if (!usb48Position(mhz)) continue;
                    const Path path = pllPath(input, factor, mhz);
                    if (!usbPll_ || rankedBefore(path, *usbPll_)) usbPll_ = path;
                }
        }
        return usbPll_;
    }

    void selectPll(ClockSetting &s, const Path &pll) const
    {
        const PllInput &in = inputs_[pll.input];
        s.pllFromHse = in.fromHse;
        if (line_ == DeviceLine::F100)
            s.prediv1 = in.fromHse ? in.position : 0;
        else
            s.pllXtpre = in.fromHse && in.position == 1;
        s.pllMul = pll.factor - kFirstFactor;
    }

    // The PLL and USB part of a setting whose SYSCLK comes by `path`; false when USB 48 MHz
    // is required and cannot be had with it.
    bool completePll(ClockSetting &s, const Path &path, bool usb48)
    {
        std::optional<int> usb;
        if (path.source == SystemClockSource::Pll) {
            selectPll(s, path);
            s.pllInUse = true;
            usb = usb48Position(path.mhz);
        } else if (usb48) {
            if (!usbPll()) return false;
            selectPll(s, *usbPll());
            s.pllInUse = true;
            usb = usb48Position(usbPll()->mhz);
        } else {
            usb = usb48Position(pllCaption(0, kFirstFactor));  // the PLL at its first items
        }
        if (usb48 && !usb) return false;
        if (line_ == DeviceLine::F103) s.usb = usb.value_or(0);
        return true;
    }

    // The setting on the calculator itself: SYSCLK reads back as the target, nothing red.
    bool qualifies(const ClockSetting &s, long double target, bool usb48) const
    {
        try {
            if (line_ == DeviceLine::F100) {
                Tree100 t;
                t.hse = hse_;
                SelectSetting(s, t);
                SetClk_100(t, separator_);
                return Numbers::RoundTo15(t.mhz.sysClk) == target && !t.lbl41Red && !t.lbl51Red;
            }
            Tree103 t;
            t.hse = hse_;
            SelectSetting(s, t);
            SetClk_103(t, separator_);
            return Numbers::RoundTo15(t.mhz.sysClk) == target && !t.lbl75Red && !t.lblPCLK1Red && !t.lblPCLK2Red &&
                   !t.lbl82Red && !(usb48 && t.lbl99Red);
        } catch (const Numbers::ConversionError &) {
            return false;
        }
    }

    // The nearest reachable SYSCLK values below and above the target, within the limit.
    void nearest(long double target, bool usb48, ClockSolution &result)
    {
        const long double limit = SysClkLimit(line_);
        auto consider = [&](long double mhz) {
            if (!(mhz > 0) || mhz > limit || mhz == target || !busesFor(mhz)) return;
            if (mhz < target && (!result.below || mhz > *result.below)) result.below = mhz;
            if (mhz > target && (!result.above || mhz < *result.above)) result.above = mhz;
        };
        if (!usb48 || usbPll()) {
            consider(8);
            consider(hseMhz_);
        }

        struct Product {
            long double mhz;
            int input, factor;
        };
        std::vector<Product> products;
        for (int input = 0; input < static_cast<int>(inputs_.size()); ++input)
            for (int factor = kFirstFactor; factor <= kLastFactor; ++factor) {
                const long double mhz = inputs_[input].mhz * factor;
                // From 10000 on a caption keeps at least four whole digits: above any limit.
                if (mhz > 0 && mhz < 10000) products.push_back({mhz, input, factor});
            }
        std::sort(products.begin(), products.end(),
                  [](const Product &a, const Product &b) { return a.mhz < b.mhz; });
        auto look = [&](const Product &p) {
            if (usb48 && !mayFeedUsb(p.mhz)) return;
            const long double mhz = pllCaption(p.input, p.factor);
            if (!usb48 || usb48Position(mhz)) consider(mhz);
        };
        // Upwards from the target: a caption lies in (value - slack, value].
        for (const Product &p : products) {
            if (p.mhz * (1 + 1e-9L) <= target) continue;
            const long double lowest = p.mhz - cutSlack(p.mhz);
            if (lowest > limit || (result.above && lowest > *result.above)) break;
            look(p);
        }
        for (auto p = products.rbegin(); p != products.rend(); ++p) {
            if (p->mhz - cutSlack(p->mhz) >= target) continue;
            if (result.below && p->mhz * (1 + 1e-9L) <= *result.below) break;
            look(*p);
        }
    }

    DeviceLine line_;
    std::string hse_, separator_;
    long double hseMhz_ = 0;        // SYSCLK with HSE on the switch
    std::vector<PllInput> inputs_;  // HSI/2 first
    bool usbPllSearched_ = false;
    std::optional<Path> usbPll_;
};

}  // namespace

ClockSolution SolveClock(DeviceLine line, const std::string &hse, long double targetMHz,
                         bool usb48, const std::string &separator)
{
    Search search(line, hse, separator);
    return search.solve(targetMHz, usb48 && line == DeviceLine::F103);
}

}  // namespace ToolsClock
