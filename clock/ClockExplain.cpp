#include "clock/ClockExplain.h"

#include "clock/ClockLimits.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/FieldCaption.h"
#include "core/Numbers.h"

#include <optional>

namespace ToolsClock {

namespace {

// A frequency as its label shows it: the number without "MHz" and the blanks of the start
// captions, and the value read from it the way the calculator reads it back.
struct Shown {
    std::string number;
    std::optional<long double> mhz;
};

Shown shown(const std::string &caption, const std::string &separator,
            std::optional<long double> exact = std::nullopt)
{
    Shown s;
    std::string text = caption;
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    const std::size_t length = Numbers::CharCount(text);
    if (length >= 3 && text.compare(text.size() - 3, 3, "MHz") == 0)
        text = Numbers::FirstChars(text, length - 3);
    s.number = text;
    try {
        s.mhz = ParseFrequencyText(caption, separator);
        // The clock itself where the tree gives it: the caption may be cut.
        if (exact) s.mhz = Numbers::RoundTo15(*exact);
    } catch (const Numbers::ConversionError &) {
    }
    return s;
}

std::string megahertz(int value) { return std::to_string(value) + " MHz"; }

// "PCLK1 = 72 MHz: больше допустимых 36 MHz на 36 MHz".
std::string judged(const std::string &name, const std::string &caption, int limit, bool over,
                   const std::string &separator, std::optional<long double> exact)
{
    const Shown s = shown(caption, separator, exact);
    if (!s.mhz)
        return name + ": надпись «" + caption + "» не является частотой; допустимо не больше " +
               megahertz(limit);
    const std::string head = name + " = " + s.number + " MHz: ";
    if (!over) return head + "не больше допустимых " + megahertz(limit);
    const long double excess = *s.mhz - limit;
    if (excess > 0)
        return head + "больше допустимых " + megahertz(limit) + " на " +
               Numbers::FormatGeneral(excess, separator) + " MHz";
    // The label keeps five characters: the part above the limit fell off the caption.
    return head + "больше допустимых " + megahertz(limit) +
           " (надпись показывает частоту не полностью)";
}

// A label the diagram never paints, whose value another label's colour judges: its tip gives
// the value and the limit but no verdict, as the label itself stays black. Within the limit
// it says so, as a black label does.
std::string unpainted(const std::string &name, const std::string &caption, int limit, bool over,
                      const std::string &separator, std::optional<long double> exact)
{
    const Shown s = shown(caption, separator, exact);
    if (!s.mhz || !over) return judged(name, caption, limit, false, separator, exact);
    return name + " = " + s.number + " MHz, допустимо не больше " + megahertz(limit);
}

std::string usbTip(const std::string &caption, bool red, const std::string &separator,
                   std::optional<long double> exact)
{
    const Shown s = shown(caption, separator, exact);
    const std::string need = "USB нужна ровно " + megahertz(UsbClock103);
    if (!s.mhz) return "USBCLK: надпись «" + caption + "» не является частотой; " + need;
    const std::string head = "USBCLK = " + s.number + " MHz: ";
    // The value decides, not only the colour: before the first recalculation the label
    // shows the form's 8 MHz in black.
    const long double difference = *s.mhz - UsbClock103;
    if (!red && difference == 0) return head + "ровно " + megahertz(UsbClock103) + ", как нужно USB";
    if (difference > 0)
        return head + need + ", здесь больше на " + Numbers::FormatGeneral(difference, separator) +
               " MHz";
    if (difference < 0)
        return head + need + ", здесь меньше на " +
               Numbers::FormatGeneral(-difference, separator) + " MHz";
    return head + need + " (надпись показывает частоту не полностью)";
}

const char kPaintedByHclk[] = "цвет надписи SYSCLK решает HCLK, частота после делителя AHB";

}  // namespace

std::string FrequencyTip(LimitedClock clock, std::uint8_t isF103, const std::string &caption,
                         bool red, const std::string &separator, const std::string &hclkCaption,
                         std::optional<long double> mhz, std::optional<long double> hclkMhz)
{
    const bool f103 = isF103 != 0;
    const int maxHclk = f103 ? MaxHclk103 : MaxHclk100;
    switch (clock) {
    case LimitedClock::Sysclk: {
        const Shown s = shown(caption, separator);
        const std::string sysclk =
            s.mhz ? "SYSCLK = " + s.number + " MHz" : "SYSCLK: надпись «" + caption + "»";
        return sysclk + "\n" + judged("HCLK", hclkCaption, maxHclk, red, separator, hclkMhz) + "\n(" +
               kPaintedByHclk + ")";
    }
    case LimitedClock::Hclk:
        return unpainted("HCLK", caption, maxHclk, red, separator, mhz) + "\n(" + kPaintedByHclk + ")";
    case LimitedClock::Pclk1:
    case LimitedClock::Pclk2: {
        const std::string name = clock == LimitedClock::Pclk1 ? "PCLK1" : "PCLK2";
        if (f103)
            return judged(name, caption,
                          clock == LimitedClock::Pclk1 ? MaxPclk1_103 : MaxPclk2_103, red,
                          separator, mhz);
        // The bus never runs faster than HCLK: a bus over the limit means HCLK is over it
        // too, and the SYSCLK label shows that in red.
        const std::optional<long double> value = shown(caption, separator, mhz).mhz;
        return unpainted(name, caption, MaxHclk100, value && *value > MaxHclk100, separator, mhz) +
               "\n(у STM32F100xx шины APB1 и APB2 ограничены той же частотой, что и HCLK; "
               "превышение отмечает красным надпись SYSCLK)";
    }
    case LimitedClock::AdcClk:
        return judged("ADCCLK", caption, f103 ? MaxAdcClk103 : MaxAdcClk100, red, separator, mhz);
    case LimitedClock::UsbClk:
        return usbTip(caption, red, separator, mhz);
    }
    return {};
}

FrequencyTips100 FrequencyTipsOf(const Tree100 &t, const std::string &sep)
{
    FrequencyTips100 tips;
    const Frequencies &f = t.mhz;
    tips.lbl41 = FrequencyTip(LimitedClock::Sysclk, 0, t.lbl41, t.lbl41Red, sep, t.lbl44, f.sysClk, f.hclk);
    tips.lbl44 = FrequencyTip(LimitedClock::Hclk, 0, t.lbl44, t.lbl41Red, sep, {}, f.hclk);
    tips.lbl48 = FrequencyTip(LimitedClock::Pclk1, 0, t.lbl48, false, sep, {}, f.pclk1);
    tips.lbl49 = FrequencyTip(LimitedClock::Pclk2, 0, t.lbl49, false, sep, {}, f.pclk2);
    tips.lbl51 = FrequencyTip(LimitedClock::AdcClk, 0, t.lbl51, t.lbl51Red, sep, {}, f.adcClk);
    return tips;
}

FrequencyTips103 FrequencyTipsOf(const Tree103 &t, const std::string &sep)
{
    FrequencyTips103 tips;
    const Frequencies &f = t.mhz;
    tips.lbl75 = FrequencyTip(LimitedClock::Sysclk, 1, t.lbl75, t.lbl75Red, sep, t.lbl78, f.sysClk, f.hclk);
    tips.lbl78 = FrequencyTip(LimitedClock::Hclk, 1, t.lbl78, t.lbl75Red, sep, {}, f.hclk);
    tips.lblPCLK1 = FrequencyTip(LimitedClock::Pclk1, 1, t.lblPCLK1, t.lblPCLK1Red, sep, {}, f.pclk1);
    tips.lblPCLK2 = FrequencyTip(LimitedClock::Pclk2, 1, t.lblPCLK2, t.lblPCLK2Red, sep, {}, f.pclk2);
    tips.lbl82 = FrequencyTip(LimitedClock::AdcClk, 1, t.lbl82, t.lbl82Red, sep, {}, f.adcClk);
    tips.lbl99 = FrequencyTip(LimitedClock::UsbClk, 1, t.lbl99, t.lbl99Red, sep, {}, f.usbClk);
    return tips;
}

// ---- Register fields ---------------------------------------------------------------------

namespace {

std::string sw(unsigned v, bool)
{
    switch (v) {
    case 0: return "системная частота SYSCLK от генератора HSI (8 MHz)";
    case 1: return "системная частота SYSCLK от генератора HSE";
    case 2: return "системная частота SYSCLK от PLL";
    default: return "недопустимое значение";
    }
}

std::string pllsrc(unsigned v, bool f103)
{
    if (v == 0) return "на вход PLL подаётся HSI/2 (4 MHz)";
    return f103 ? "на вход PLL подаётся HSE (через делитель PLLXTPRE)"
                : "на вход PLL подаётся HSE через делитель PREDIV1";
}

std::string pllxtpre(unsigned v, bool)
{
    return v == 0 ? "HSE подаётся на PLL без деления" : "HSE делится на 2 перед PLL";
}

std::string pllmul(unsigned v, bool)
{
    return "PLL умножает на " + std::to_string(v < 15 ? v + 2 : 16);  // 1111 is x16 as well
}

std::string prediv1(unsigned v, bool) { return "PREDIV1 делит HSE на " + std::to_string(v + 1); }

std::string hpre(unsigned v, bool)
{
    if (v < 8) return "HCLK = SYSCLK, без деления";
    return "HCLK = SYSCLK / " + std::to_string(AhbDivisor(static_cast<int>(v) - 7));  // 1000: /2
}

// The timers of a bus run at twice its clock whenever the bus is divided.
std::string ppre(const std::string &bus, unsigned v)
{
    if (v < 4) return bus + " = HCLK, без деления; таймеры шины получают " + bus;
    return bus + " = HCLK / " + std::to_string(ApbDivisor(static_cast<int>(v) - 3)) + "; таймеры шины получают " +
           bus + " × 2";
}
std::string ppre1(unsigned v, bool) { return ppre("PCLK1", v); }
std::string ppre2(unsigned v, bool) { return ppre("PCLK2", v); }

std::string adcpre(unsigned v, bool)
{
    return "ADCCLK = PCLK2 / " + std::to_string(AdcDivisor(static_cast<int>(v)));
}

std::string usbpre(unsigned v, bool)
{
    return v == 1 ? "USBCLK = PLLCLK, без деления" : "USBCLK = PLLCLK / 1.5";
}

struct ClockField {
    const char *name;
    const char *reg;
    int high, low;  // place in the register
    std::string (*meaning)(unsigned value, bool f103);
};

const ClockField kFields[] = {
    {"SW", "RCC_CFGR", 1, 0, sw},
    {"HPRE", "RCC_CFGR", 7, 4, hpre},
    {"PPRE1", "RCC_CFGR", 10, 8, ppre1},
    {"PPRE2", "RCC_CFGR", 13, 11, ppre2},
    {"ADCPRE", "RCC_CFGR", 15, 14, adcpre},
    {"PLLSRC", "RCC_CFGR", 16, 16, pllsrc},
    {"PLLXTPRE", "RCC_CFGR", 17, 17, pllxtpre},
    {"PLLMUL", "RCC_CFGR", 21, 18, pllmul},
    {"USBPRE", "RCC_CFGR", 22, 22, usbpre},
    {"PREDIV1", "RCC_CFGR2", 3, 0, prediv1},
};

}  // namespace

std::string FieldTip(const std::string &caption, std::uint8_t isF103)
{
    const std::optional<FieldCaption::Field> field = FieldCaption::Read(caption);
    if (!field) return {};
    for (const ClockField &f : kFields) {
        if (field->name != f.name) continue;
        if (static_cast<int>(field->bits.size()) != f.high - f.low + 1) return {};
        return FieldCaption::Tip(f.reg, f.high, f.low, f.name, field->bits,
                                 f.meaning(field->value(), isF103 != 0));
    }
    return {};
}

}  // namespace ToolsClock
