#include "clock/ClockTree.h"

#include "clock/ClockLimits.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"

namespace ToolsClock {

ClockModelRecord ClockModel;

int AhbDivisor(int position)
{
    static const int divisors[] = {1, 2, 4, 8, 16, 64, 128, 256, 512};
    return position >= 0 && position < 9 ? divisors[position] : 1;
}

int ApbDivisor(int position)
{
    static const int divisors[] = {1, 2, 4, 8, 16};
    return position >= 0 && position < 5 ? divisors[position] : 1;
}

int AdcDivisor(int position)
{
    static const int divisors[] = {2, 4, 6, 8};
    return position >= 0 && position < 4 ? divisors[position] : 2;
}

namespace {

// The text of a selector without its unit ("12MHz" -> "12"), counted in characters.
std::string withoutUnit(const std::string &text)
{
    const std::size_t length = Numbers::CharCount(text);
    return Numbers::FirstChars(text, length >= 3 ? length - 3 : 0);
}

// The system clock switch: the later match wins, as the three tests run in this order.
template <class Tree>
std::string systemClock(const Tree &tree, const std::string &hseCaption,
                        const std::string &pllCaption)
{
    std::string text;
    if (tree.swHsi) {
        text = "8MHz";
        ClockModel.Source = SourceHsi;
    }
    if (tree.swHse) {
        text = hseCaption;
        ClockModel.Source = SourceHse;
    }
    if (tree.swPll) {
        text = pllCaption;
        ClockModel.Source = SourcePll;
    }
    if (ClockModel.Source == SourcePll)
        ClockModel.Source = tree.pllSrcHsi ? SourcePllHsi : SourcePllHse;
    return text;
}

}  // namespace

ChainClock HclkOf(bool f103, long double sysclk, int ahbPosition)
{
    const long double hclk = sysclk / AhbDivisor(ahbPosition);
    return {hclk, hclk > (f103 ? MaxHclk103 : MaxHclk100)};
}

// On STM32F103xx the bus clocks are compared as they are shown, at 15 significant digits;
// PCLK1 is also carried so.
ChainClock Pclk1Of(bool f103, long double hclk, int apb1Position)
{
    if (!f103) return {hclk / ApbDivisor(apb1Position), false};
    const long double pclk1 = Numbers::RoundTo15(hclk / ApbDivisor(apb1Position));
    return {pclk1, pclk1 > MaxPclk1_103};
}

ChainClock Pclk2Of(bool f103, long double hclk, int apb2Position)
{
    const long double pclk2 = hclk / ApbDivisor(apb2Position);
    return {pclk2, f103 && Numbers::RoundTo15(pclk2) > MaxPclk2_103};
}

ChainClock AdcClkOf(bool f103, long double pclk2, int adcPosition)
{
    const long double adcClk = pclk2 / AdcDivisor(adcPosition);
    return {adcClk, adcClk > (f103 ? MaxAdcClk103 : MaxAdcClk100)};
}

// USB runs from the PLLCLK caption; only exactly 48 MHz is right for it.
ChainClock UsbClkOf(long double pllClk, int usbPosition)
{
    const long double usb = usbPosition == 1 ? Numbers::RoundTo15(pllClk / 1.5L) : pllClk;
    return {usb, usb != UsbClock103};
}

std::string Prediv1Caption(long double crystalMhz, int prediv1Position, const std::string &sep)
{
    return FormatFrequencyText(crystalMhz / (prediv1Position + 1), sep);
}

// PLLXTPRE halves a whole number of MHz; the remainder is dropped.
std::string XtpreCaption(const std::string &hse, bool halved)
{
    std::string mhz = withoutUnit(hse);
    if (halved) mhz = std::to_string(Numbers::ParseInteger(mhz) / 2);
    return mhz.append("MHz");
}

std::string PllClkCaption(const std::string &pllInput, int pllMulPosition, const std::string &sep)
{
    return FormatFrequencyText(ParseFrequencyText(pllInput, sep) * (pllMulPosition + 2), sep);
}

void SetClk_100(Tree100 &t, const std::string &sep)
{
    ClockModel.PllSrcFlag = t.pllSrcHsi ? 0 : -1;

    ClockModel.AhbDiv = std::to_string(AhbDivisor(t.ahb));

    t.lbl39 = t.lbl42 = t.hse;
    ClockModel.HseText = t.hse;

    t.lbl43 = Prediv1Caption(ParseCrystalText(t.hse, sep), t.prediv1, sep);
    ClockModel.PllInDiv = std::to_string(t.prediv1 + 1);

    t.lbl40 = t.pllSrcHse ? t.lbl43 : "4MHz";
    t.values.pllIn = ParseFrequencyText(t.lbl40, sep);

    ClockModel.PllMul = t.pllMul + 2;
    t.lbl13 = PllClkCaption(t.lbl40, t.pllMul, sep);
    t.values.pllClk = ParseFrequencyText(t.lbl13, sep);

    const std::string sysClk = systemClock(t, t.lbl39, t.lbl13);
    t.lbl41 = sysClk;

    t.values.sysclk = ParseFrequencyText(sysClk, sep);
    const ChainClock hclk = HclkOf(false, t.values.sysclk, t.ahb);
    t.values.hclk = ClockModel.HclkMHz = hclk.mhz;
    t.lbl41Red = hclk.red;
    t.lbl44 = FormatFrequencyText(hclk.mhz, sep);

    t.lbl45 = FormatFrequencyText(hclk.mhz / 8, sep);

    ClockModel.Apb1Div = std::to_string(ApbDivisor(t.apb1));
    t.values.pclk1 = Pclk1Of(false, hclk.mhz, t.apb1).mhz;
    t.lbl48 = FormatFrequencyText(t.values.pclk1, sep);

    ClockModel.Apb2Div = std::to_string(ApbDivisor(t.apb2));
    t.values.pclk2 = Pclk2Of(false, hclk.mhz, t.apb2).mhz;
    t.lbl49 = FormatFrequencyText(t.values.pclk2, sep);

    ClockModel.AdcDiv = std::to_string(AdcDivisor(t.adc));
    const ChainClock adcClk = AdcClkOf(false, t.values.pclk2, t.adc);
    t.values.adcclk = adcClk.mhz;
    t.lbl51 = FormatFrequencyText(adcClk.mhz, sep);
    t.lbl51Red = adcClk.red;

    ClockModel.UsbDiv.clear();
}

void SetClk_103(Tree103 &t, const std::string &sep)
{
    ClockModel.PllSrcFlag = t.pllSrcHsi ? 0 : -1;

    ClockModel.AhbDiv = std::to_string(AhbDivisor(t.ahb));

    t.lbl73 = t.hse;
    ClockModel.HseText = t.hse;

    t.lbl77 = XtpreCaption(t.hse, t.xtpreOn);
    ClockModel.PllInDiv.assign(1, t.xtpreOff ? '1' : '2');

    t.lbl74 = t.pllSrcHse ? t.lbl77 : "4MHz";
    t.values.pllIn = ParseFrequencyText(t.lbl74, sep);

    ClockModel.PllMul = t.pllMul + 2;
    t.lbl55 = PllClkCaption(t.lbl74, t.pllMul, sep);
    t.values.pllClk = ParseFrequencyText(t.lbl55, sep);

    const std::string sysClk = systemClock(t, t.lbl73, t.lbl55);
    t.lbl75 = sysClk;

    t.values.sysclk = ParseFrequencyText(sysClk, sep);
    const ChainClock hclk = HclkOf(true, t.values.sysclk, t.ahb);
    t.values.hclk = ClockModel.HclkMHz = hclk.mhz;
    t.lbl75Red = hclk.red;
    t.lbl78 = FormatFrequencyText(hclk.mhz, sep);

    t.lbl79 = FormatFrequencyText(hclk.mhz / 8, sep);

    ClockModel.Apb1Div = std::to_string(ApbDivisor(t.apb1));
    const ChainClock pclk1 = Pclk1Of(true, hclk.mhz, t.apb1);
    t.values.pclk1 = pclk1.mhz;
    t.lblPCLK1Red = pclk1.red;
    t.lblPCLK1 = FormatFrequencyText(pclk1.mhz, sep);

    ClockModel.Apb2Div = std::to_string(ApbDivisor(t.apb2));
    const ChainClock pclk2 = Pclk2Of(true, hclk.mhz, t.apb2);
    t.values.pclk2 = pclk2.mhz;
    t.lblPCLK2Red = pclk2.red;
    t.lblPCLK2 = FormatFrequencyText(pclk2.mhz, sep);

    ClockModel.AdcDiv = std::to_string(AdcDivisor(t.adc));
    const ChainClock adcClk = AdcClkOf(true, pclk2.mhz, t.adc);
    t.values.adcclk = adcClk.mhz;
    t.lbl82 = FormatFrequencyText(adcClk.mhz, sep);
    t.lbl82Red = adcClk.red;

    const ChainClock usb = UsbClkOf(t.values.pllClk, t.usb);
    ClockModel.UsbDiv = t.usb == 1 ? "1.5" : "1";
    t.values.usbclk = usb.mhz;
    t.lbl99Red = usb.red;
    t.lbl99 = FormatFrequencyText(usb.mhz, sep);
}

}  // namespace ToolsClock
