#include "clock/ClockSettings.h"

#include "clock/ClockCode.h"
#include "clock/ToolsClock.h"

namespace ToolsClock {

const std::vector<std::string> &CrystalItems(DeviceLine line)
{
    static const std::vector<std::string> f100 = {"4MHz",  "8MHz",  "12MHz",
                                                  "16MHz", "20MHz", "24MHz"};
    static const std::vector<std::string> f103 = {"4MHz", "8MHz", "12MHz", "16MHz"};
    return line == DeviceLine::F103 ? f103 : f100;
}

bool HseUsed(const ClockSettings &s)
{
    const auto uses = [](const auto &diagram) {
        return diagram.hseOn || diagram.systemClock == SystemClockSource::Hse ||
               (diagram.systemClock == SystemClockSource::Pll && diagram.pllFromHse);
    };
    return s.line == DeviceLine::F103 ? uses(s.f103) : uses(s.f100);
}

Tree100 TreeOf(const Diagram100Settings &d)
{
    Tree100 t;
    t.hse = d.hse;
    t.prediv1 = d.prediv1;
    t.pllSrcHsi = !d.pllFromHse, t.pllSrcHse = d.pllFromHse;
    t.pllMul = d.pllMul;
    t.pllOn = d.pllOn;
    t.swHsi = d.systemClock == SystemClockSource::Hsi;
    t.swPll = d.systemClock == SystemClockSource::Pll;
    t.swHse = d.systemClock == SystemClockSource::Hse;
    t.ahb = d.ahb, t.apb1 = d.apb1, t.apb2 = d.apb2, t.adc = d.adc;
    return t;
}

Tree103 TreeOf(const Diagram103Settings &d)
{
    Tree103 t;
    t.hse = d.hse;
    t.xtpreOff = !d.hseHalved, t.xtpreOn = d.hseHalved;
    t.pllSrcHsi = !d.pllFromHse, t.pllSrcHse = d.pllFromHse;
    t.pllMul = d.pllMul;
    t.pllOn = d.pllOn;
    t.swHsi = d.systemClock == SystemClockSource::Hsi;
    t.swPll = d.systemClock == SystemClockSource::Pll;
    t.swHse = d.systemClock == SystemClockSource::Hse;
    t.ahb = d.ahb, t.apb1 = d.apb1, t.apb2 = d.apb2, t.adc = d.adc, t.usb = d.usb;
    return t;
}

ClockOutputs PublishedClocks(const ClockSettings &s, const std::string &separator)
{
    ClockOutputs out;
    out.line = s.line;
    // The other line first, the selected one last, as the tab recalculates them.
    Tree100 t100 = TreeOf(s.f100);
    Tree103 t103 = TreeOf(s.f103);
    if (s.line == DeviceLine::F103) {
        SetClk_100(t100, separator);
        SetClk_103(t103, separator);
    } else {
        SetClk_103(t103, separator);
        SetClk_100(t100, separator);
    }
    out.pclk1F100 = t100.lbl48, out.pclk2F100 = t100.lbl49, out.adcF100 = t100.lbl51;
    out.pclk1F103 = t103.lblPCLK1, out.pclk2F103 = t103.lblPCLK2, out.adcF103 = t103.lbl82;
    out.f100 = t100.mhz, out.f103 = t103.mhz;
    return out;
}

core::CodeUnits ClockCodeOf(const ClockSettings &s, const std::string &separator)
{
    if (s.line == DeviceLine::F103) {
        Tree103 t = TreeOf(s.f103);
        SetClk_103(t, separator);
        return ClockUnits(t.model, s.line);
    }
    Tree100 t = TreeOf(s.f100);
    SetClk_100(t, separator);
    return ClockUnits(t.model, s.line);
}

std::vector<std::string> ClockPane(const ClockSettings &s, const std::string &separator)
{
    return ClockCodeOf(s, separator).pane();
}

}  // namespace ToolsClock
