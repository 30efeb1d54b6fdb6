#include "clock/ClockTree.h"

#include "clock/ClockLimits.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"

namespace ToolsClock {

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
std::string systemClock(Tree &tree, const std::string &hseCaption, const std::string &pllCaption)
{
    ClockModelRecord &model = tree.model;
    std::string text;
    if (tree.swHsi) {
        text = "8MHz";
        model.Source = SourceHsi;
    }
    if (tree.swHse) {
        text = hseCaption;
        model.Source = SourceHse;
    }
    if (tree.swPll) {
        text = pllCaption;
        model.Source = SourcePll;
    }
    if (model.Source == SourcePll)
        model.Source = tree.pllSrcHsi ? SourcePllHsi : SourcePllHse;
    return text;
}

// SYSCLK in MHz for the source the switch chose just now.
long double systemClockMHz(const ClockModelRecord &model, const Frequencies &f)
{
    switch (model.Source) {
    case SourceHse: return f.hse;
    case SourcePllHsi:
    case SourcePllHse: return f.pllClk;
    default: return 8;
    }
}

}  // namespace

Tree100 StartTree100()
{
    Tree100 t;
    t.hse = "8MHz";
    t.lbl39 = t.lbl42 = t.lbl43 = t.lbl13 = t.lbl41 = t.lbl44 = " 8MHz";
    t.lbl40 = " 4MHz";
    t.lbl45 = "1MHz";
    t.lbl48 = t.lbl49 = "8MHz";
    t.lbl51 = "4MHz";
    return t;
}

Tree103 StartTree103()
{
    Tree103 t;
    t.hse = "8MHz";
    t.lbl73 = t.lbl77 = t.lbl55 = t.lbl75 = t.lbl78 = t.lbl99 = " 8MHz";
    t.lbl74 = " 4MHz";
    t.lbl79 = "1MHz";
    t.lblPCLK1 = t.lblPCLK2 = "8MHz";
    t.lbl82 = "4MHz";
    return t;
}

namespace {

// RoundTo15(mhz) > limit for a whole limit, the rounding spared where the value lies plainly
// on one side: a value up to the limit never rounds above it, one more than 1e-13 above it
// never rounds down to it.
bool aboveLimit(long double mhz, int limit)
{
    if (mhz <= limit) return false;
    if (mhz > limit * (1 + 1e-13L)) return true;
    return Numbers::RoundTo15(mhz) > limit;
}

}  // namespace

long double Prediv1Output(long double hse, int prediv1Position) { return hse / (prediv1Position + 1); }

long double XtpreOutput(long double hse, bool halved) { return halved ? hse / 2 : hse; }

// PLLXTPRE halves a whole number of MHz; the remainder is dropped.
std::string XtpreCaption(const std::string &hse, bool halved)
{
    std::string mhz = withoutUnit(hse);
    if (halved) mhz = std::to_string(Numbers::ParseInteger(mhz) / 2);
    return mhz.append("MHz");
}

long double PllClkOf(long double pllIn, int pllMulPosition) { return pllIn * (pllMulPosition + 2); }

ChainClock HclkOf(bool f103, long double sysClk, int ahbPosition)
{
    const long double hclk = sysClk / AhbDivisor(ahbPosition);
    return {hclk, aboveLimit(hclk, f103 ? MaxHclk103 : MaxHclk100)};
}

// The bus clocks are compared as they are shown, at 15 significant digits.
ChainClock Pclk1Of(bool f103, long double hclk, int apb1Position)
{
    const long double pclk1 = hclk / ApbDivisor(apb1Position);
    return {pclk1, f103 && aboveLimit(pclk1, MaxPclk1_103)};
}

ChainClock Pclk2Of(bool f103, long double hclk, int apb2Position)
{
    const long double pclk2 = hclk / ApbDivisor(apb2Position);
    return {pclk2, f103 && aboveLimit(pclk2, MaxPclk2_103)};
}

ChainClock AdcClkOf(bool f103, long double pclk2, int adcPosition)
{
    const long double adcClk = pclk2 / AdcDivisor(adcPosition);
    return {adcClk, aboveLimit(adcClk, f103 ? MaxAdcClk103 : MaxAdcClk100)};
}

// USB runs from PLLCLK; only exactly 48 MHz is right for it.
ChainClock UsbClkOf(long double pllClk, int usbPosition)
{
    const long double usb = usbPosition == 1 ? pllClk / 1.5L : pllClk;
    const bool near48 = usb > UsbClock103 * (1 - 1e-13L) && usb < UsbClock103 * (1 + 1e-13L);
    return {usb, !near48 || Numbers::RoundTo15(usb) != UsbClock103};
}

void SetClk_100(Tree100 &t, const std::string &sep)
{
    t.model.PllSrcFlag = t.pllSrcHsi ? 0 : -1;
    t.model.PllOn = t.pllOn;
    Frequencies &f = t.mhz;

    t.model.AhbDiv = std::to_string(AhbDivisor(t.ahb));

    t.lbl39 = t.lbl42 = t.hse;
    t.model.HseText = t.hse;

    f.hse = ParseCrystalText(t.hse, sep);
    const long double prediv1Out = Prediv1Output(f.hse, t.prediv1);
    t.lbl43 = FormatFrequencyText(prediv1Out, sep);
    t.model.PllInDiv = std::to_string(t.prediv1 + 1);

    t.lbl40 = t.pllSrcHse ? t.lbl43 : "4MHz";
    f.pllIn = t.pllSrcHse ? prediv1Out : 4;

    f.pllClk = PllClkOf(f.pllIn, t.pllMul);
    t.model.PllMul = t.pllMul + 2;
    t.lbl13 = FormatFrequencyText(f.pllClk, sep);

    const std::string sysClk = systemClock(t, t.lbl39, t.lbl13);
    t.lbl41 = sysClk;
    f.sysClk = systemClockMHz(t.model, f);

    const ChainClock hclk = HclkOf(false, f.sysClk, t.ahb);
    f.hclk = t.model.HclkMHz = hclk.mhz;
    t.lbl41Red = hclk.red;
    t.lbl44 = FormatFrequencyText(hclk.mhz, sep);

    t.lbl45 = FormatFrequencyText(hclk.mhz / 8, sep);

    t.model.Apb1Div = std::to_string(ApbDivisor(t.apb1));
    f.pclk1 = Pclk1Of(false, hclk.mhz, t.apb1).mhz;
    t.lbl48 = FormatFrequencyText(f.pclk1, sep);

    t.model.Apb2Div = std::to_string(ApbDivisor(t.apb2));
    f.pclk2 = Pclk2Of(false, hclk.mhz, t.apb2).mhz;
    t.lbl49 = FormatFrequencyText(f.pclk2, sep);

    t.model.AdcDiv = std::to_string(AdcDivisor(t.adc));
    const ChainClock adcClk = AdcClkOf(false, f.pclk2, t.adc);
    f.adcClk = adcClk.mhz;
    t.lbl51 = FormatFrequencyText(adcClk.mhz, sep);
    t.lbl51Red = adcClk.red;

    f.usbClk = f.pllClk;
    t.model.UsbDiv.clear();
}

void SetClk_103(Tree103 &t, const std::string &sep)
{
    t.model.PllSrcFlag = t.pllSrcHsi ? 0 : -1;
    t.model.PllOn = t.pllOn;
    Frequencies &f = t.mhz;

    t.model.AhbDiv = std::to_string(AhbDivisor(t.ahb));

    t.lbl73 = t.hse;
    t.model.HseText = t.hse;

    t.lbl77 = XtpreCaption(t.hse, t.xtpreOn);
    t.model.PllInDiv.assign(1, t.xtpreOff ? '1' : '2');
    // A typed HSE text is read where the signal path first needs it, so that an unreadable
    // text stops the recalculation at the same step as ever.
    try {
        f.hse = ParseFrequencyText(t.hse, sep);
    } catch (const Numbers::ConversionError &) {
    }
    const long double xtpreOut = XtpreOutput(f.hse, t.xtpreOn);

    t.lbl74 = t.pllSrcHse ? t.lbl77 : "4MHz";
    f.pllIn = t.pllSrcHse ? xtpreOut : 4;
    ParseFrequencyText(t.lbl74, sep);

    f.pllClk = PllClkOf(f.pllIn, t.pllMul);
    t.model.PllMul = t.pllMul + 2;
    t.lbl55 = FormatFrequencyText(f.pllClk, sep);

    const std::string sysClk = systemClock(t, t.lbl73, t.lbl55);
    t.lbl75 = sysClk;
    ParseFrequencyText(sysClk, sep);
    f.sysClk = systemClockMHz(t.model, f);

    const ChainClock hclk = HclkOf(true, f.sysClk, t.ahb);
    f.hclk = t.model.HclkMHz = hclk.mhz;
    t.lbl75Red = hclk.red;
    t.lbl78 = FormatFrequencyText(hclk.mhz, sep);

    t.lbl79 = FormatFrequencyText(hclk.mhz / 8, sep);

    t.model.Apb1Div = std::to_string(ApbDivisor(t.apb1));
    const ChainClock pclk1 = Pclk1Of(true, hclk.mhz, t.apb1);
    f.pclk1 = pclk1.mhz;
    t.lblPCLK1Red = pclk1.red;
    t.lblPCLK1 = FormatFrequencyText(Numbers::RoundTo15(pclk1.mhz), sep);

    t.model.Apb2Div = std::to_string(ApbDivisor(t.apb2));
    const ChainClock pclk2 = Pclk2Of(true, hclk.mhz, t.apb2);
    f.pclk2 = pclk2.mhz;
    t.lblPCLK2Red = pclk2.red;
    t.lblPCLK2 = FormatFrequencyText(pclk2.mhz, sep);

    t.model.AdcDiv = std::to_string(AdcDivisor(t.adc));
    const ChainClock adcClk = AdcClkOf(true, pclk2.mhz, t.adc);
    f.adcClk = adcClk.mhz;
    t.lbl82 = FormatFrequencyText(adcClk.mhz, sep);
    t.lbl82Red = adcClk.red;

    const ChainClock usb = UsbClkOf(f.pllClk, t.usb);
    f.usbClk = usb.mhz;
    t.model.UsbDiv = t.usb == 1 ? "1.5" : "1";
    t.lbl99Red = usb.red;
    t.lbl99 = FormatFrequencyText(usb.mhz, sep);
}

}  // namespace ToolsClock
