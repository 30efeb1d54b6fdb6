#include "clock/ClockReadings.h"

#include "clock/ClockLimits.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"

namespace ToolsClock {

namespace {

using Limit = ClockReading::Limit;

std::string unitMHz(int value) { return std::to_string(value) + "MHz"; }

// Whether a value lies within [low, high] at 15 significant digits.
bool within(long double value, int low, int high)
{
    const long double shown = Numbers::RoundTo15(value);
    return shown >= low && shown <= high;
}

}  // namespace

ClockOutputs CheckedClocks(const ClockSettings &settings) { return PublishedClocks(settings, "."); }

std::string ClockReading::limitText() const
{
    switch (limit) {
    case Limit::None: break;
    case Limit::AtMost: return "не выше " + unitMHz(high);
    case Limit::Range: return "от " + std::to_string(low) + " до " + unitMHz(high);
    case Limit::Exactly: return "ровно " + unitMHz(high);
    }
    return {};
}

std::vector<ClockReading> ReadClocks(const ClockSettings &settings, bool usbInUse)
{
    const bool f103 = settings.line == DeviceLine::F103;
    const ClockOutputs published = CheckedClocks(settings);
    const Frequencies &f = f103 ? published.f103 : published.f100;
    const std::string table = f103 ? "clock.stm32f103." : "clock.stm32f100.";
    const SystemClockSource source = f103 ? settings.f103.systemClock : settings.f100.systemClock;
    const int ahb = f103 ? settings.f103.ahb : settings.f100.ahb;
    const int apb1 = f103 ? settings.f103.apb1 : settings.f100.apb1;
    const int apb2 = f103 ? settings.f103.apb2 : settings.f100.apb2;
    const int adc = f103 ? settings.f103.adc : settings.f100.adc;
    const bool pllFromHse = f103 ? settings.f103.pllFromHse : settings.f100.pllFromHse;
    // InitClk runs the PLL for SYSCLK, or where its box is ticked and its input runs: HSI/2
    // always, HSE where InitClk starts it for SYSCLK. USB needs it too, once a peripheral
    // uses USB.
    const bool pllOn = f103 ? settings.f103.pllOn : settings.f100.pllOn;
    const bool pllUsed = source == SystemClockSource::Pll ||
                         (pllOn && (!pllFromHse || source == SystemClockSource::Hse)) ||
                         (f103 && usbInUse);

    std::vector<ClockReading> out;
    auto add = [&](std::string name, long double value, Limit limit, int low, int high, bool used,
                   bool over, const char *key) {
        out.push_back({std::move(name), value, limit, low, high, used, used && over, table + key});
    };
    add("HSE", f.hse, Limit::None, 0, 0, HseUsed(settings), false, "hse");
    const int pllInMax = f103 ? MaxPllIn103 : MaxPllIn100;
    add("вход PLL", f.pllIn, Limit::Range, MinPllIn, pllInMax, pllUsed,
        !within(f.pllIn, MinPllIn, pllInMax),
        !pllFromHse ? "pll_source" : f103 ? "hse_divider" : "prediv1");
    const int pllOutMax = f103 ? MaxPllOut103 : MaxPllOut100;
    add("PLLCLK", f.pllClk, Limit::Range, MinPllOut, pllOutMax, pllUsed,
        !within(f.pllClk, MinPllOut, pllOutMax), "pll_multiplier");
    const int maxHclk = f103 ? MaxHclk103 : MaxHclk100;
    // The diagram paints SYSCLK's label red by HCLK; SYSCLK itself above the limit always
    // comes from a PLL beyond its range, which that reading tells.
    add("SYSCLK", f.sysClk, Limit::AtMost, 0, maxHclk, true, false, "system_clock");
    add("HCLK", f.hclk, Limit::AtMost, 0, maxHclk, true, HclkOf(f103, f.sysClk, ahb).red,
        "ahb_prescaler");
    add("системный таймер (HCLK/8)", f.hclk / 8, Limit::None, 0, 0, true, false, "ahb_prescaler");
    // On STM32F100xx both APB buses share HCLK's limit, which they never pass.
    add("PCLK1", f.pclk1, Limit::AtMost, 0, f103 ? MaxPclk1_103 : MaxHclk100, true,
        Pclk1Of(f103, f.hclk, apb1).red, "apb1_prescaler");
    add("PCLK2", f.pclk2, Limit::AtMost, 0, f103 ? MaxPclk2_103 : MaxHclk100, true,
        Pclk2Of(f103, f.hclk, apb2).red, "apb2_prescaler");
    add("ADCCLK", f.adcClk, Limit::AtMost, 0, f103 ? MaxAdcClk103 : MaxAdcClk100, true,
        AdcClkOf(f103, f.pclk2, adc).red, "adc_prescaler");
    if (f103)
        add("USBCLK", f.usbClk, Limit::Exactly, 0, UsbClock103, usbInUse,
            UsbClkOf(f.pllClk, settings.f103.usb).red, "usb_prescaler");
    return out;
}

std::string OverLimitText(const ClockReading &r, DeviceLine line)
{
    const std::string lineName = line == DeviceLine::F103 ? "STM32F103xx" : "STM32F100xx";
    const std::string value = r.name + " = " + FormatFrequencyText(r.mhz, ".");
    switch (r.limit) {
    case Limit::Exactly: return value + ", а USB работает только при " + unitMHz(r.high);
    case Limit::Range: return value + " вне диапазона " + r.limitText() + " (" + lineName + ")";
    case Limit::AtMost:
    case Limit::None: break;
    }
    return value + " выше предела " + unitMHz(r.high) + " (" + lineName + ")";
}

}  // namespace ToolsClock
