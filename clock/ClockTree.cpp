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

// SYSCLK in MHz for the source the switch chose just now.
long double systemClockMHz(const Frequencies &f)
{
    switch (ClockModel.Source) {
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

void SetClk_100(Tree100 &t, const std::string &sep)
{
    ClockModel.PllSrcFlag = t.pllSrcHsi ? 0 : -1;
    Frequencies &f = t.mhz;

    const int ahb = AhbDivisor(t.ahb);
    ClockModel.AhbDiv = std::to_string(ahb);

    t.lbl39 = t.lbl42 = t.hse;
    ClockModel.HseText = t.hse;

    const int prediv = t.prediv1 + 1;
    f.hse = ParseCrystalText(t.hse, sep);
    const long double prediv1Out = f.hse / prediv;
    t.lbl43 = FormatFrequencyText(prediv1Out, sep);
    ClockModel.PllInDiv = std::to_string(prediv);

    t.lbl40 = t.pllSrcHse ? t.lbl43 : "4MHz";
    f.pllIn = t.pllSrcHse ? prediv1Out : 4;

    f.pllClk = f.pllIn * (t.pllMul + 2);
    ClockModel.PllMul = t.pllMul + 2;
    t.lbl13 = FormatFrequencyText(f.pllClk, sep);

    const std::string sysClk = systemClock(t, t.lbl39, t.lbl13);
    t.lbl41 = sysClk;
    f.sysClk = systemClockMHz(f);

    const long double hclk = f.sysClk / ahb;
    f.hclk = hclk;
    ClockModel.HclkMHz = hclk;
    t.lbl41Red = Numbers::RoundTo15(hclk) > MaxHclk100;
    t.lbl44 = FormatFrequencyText(hclk, sep);

    t.lbl45 = FormatFrequencyText(hclk / 8, sep);

    const int apb1 = ApbDivisor(t.apb1);
    ClockModel.Apb1Div = std::to_string(apb1);
    f.pclk1 = hclk / apb1;
    t.lbl48 = FormatFrequencyText(f.pclk1, sep);

    const int apb2 = ApbDivisor(t.apb2);
    ClockModel.Apb2Div = std::to_string(apb2);
    const long double pclk2 = hclk / apb2;
    f.pclk2 = pclk2;
    t.lbl49 = FormatFrequencyText(pclk2, sep);

    const int adc = AdcDivisor(t.adc);
    ClockModel.AdcDiv = std::to_string(adc);
    const long double adcClk = pclk2 / adc;
    f.adcClk = adcClk;
    t.lbl51 = FormatFrequencyText(adcClk, sep);
    t.lbl51Red = Numbers::RoundTo15(adcClk) > MaxAdcClk100;

    f.usbClk = f.pllClk;
    ClockModel.UsbDiv.clear();
}

void SetClk_103(Tree103 &t, const std::string &sep)
{
    ClockModel.PllSrcFlag = t.pllSrcHsi ? 0 : -1;
    Frequencies &f = t.mhz;

    const int ahb = AhbDivisor(t.ahb);
    ClockModel.AhbDiv = std::to_string(ahb);

    t.lbl73 = t.hse;
    ClockModel.HseText = t.hse;

    // PLLXTPRE halves a whole number of MHz; the remainder is dropped.
    std::string mhz = withoutUnit(t.hse);
    if (t.xtpreOn) mhz = std::to_string(Numbers::ParseInteger(mhz) / 2);
    mhz.append("MHz");
    t.lbl77 = mhz;
    ClockModel.PllInDiv.assign(1, t.xtpreOff ? '1' : '2');
    // A typed HSE text is read where the signal path first needs it, so that an unreadable
    // text stops the recalculation at the same step as ever.
    try {
        f.hse = ParseFrequencyText(t.hse, sep);
    } catch (const Numbers::ConversionError &) {
    }
    const long double xtpreOut = t.xtpreOn ? f.hse / 2 : f.hse;

    t.lbl74 = t.pllSrcHse ? t.lbl77 : "4MHz";
    f.pllIn = t.pllSrcHse ? xtpreOut : 4;
    ParseFrequencyText(t.lbl74, sep);

    f.pllClk = f.pllIn * (t.pllMul + 2);
    ClockModel.PllMul = t.pllMul + 2;
    t.lbl55 = FormatFrequencyText(f.pllClk, sep);

    const std::string sysClk = systemClock(t, t.lbl73, t.lbl55);
    t.lbl75 = sysClk;
    ParseFrequencyText(sysClk, sep);
    f.sysClk = systemClockMHz(f);

    const long double hclk = f.sysClk / ahb;
    f.hclk = hclk;
    ClockModel.HclkMHz = hclk;
    t.lbl75Red = Numbers::RoundTo15(hclk) > MaxHclk103;
    t.lbl78 = FormatFrequencyText(hclk, sep);

    t.lbl79 = FormatFrequencyText(hclk / 8, sep);

    // The bus clocks are compared as they are shown, at 15 significant digits.
    const int apb1 = ApbDivisor(t.apb1);
    ClockModel.Apb1Div = std::to_string(apb1);
    const long double pclk1 = Numbers::RoundTo15(hclk / apb1);
    f.pclk1 = hclk / apb1;
    t.lblPCLK1Red = pclk1 > MaxPclk1_103;
    t.lblPCLK1 = FormatFrequencyText(pclk1, sep);

    const int apb2 = ApbDivisor(t.apb2);
    ClockModel.Apb2Div = std::to_string(apb2);
    const long double pclk2 = hclk / apb2;
    f.pclk2 = pclk2;
    t.lblPCLK2Red = Numbers::RoundTo15(pclk2) > MaxPclk2_103;
    t.lblPCLK2 = FormatFrequencyText(pclk2, sep);

    const int adc = AdcDivisor(t.adc);
    ClockModel.AdcDiv = std::to_string(adc);
    const long double adcClk = pclk2 / adc;
    f.adcClk = adcClk;
    t.lbl82 = FormatFrequencyText(adcClk, sep);
    t.lbl82Red = Numbers::RoundTo15(adcClk) > MaxAdcClk103;

    // USB runs from PLLCLK; only exactly 48 MHz is right for it.
    long double usb = f.pllClk;
    if (t.usb == 1) usb = usb / 1.5L;
    f.usbClk = usb;
    ClockModel.UsbDiv = t.usb == 1 ? "1.5" : "1";
    t.lbl99Red = Numbers::RoundTo15(usb) != UsbClock103;
    t.lbl99 = FormatFrequencyText(usb, sep);
}

}  // namespace ToolsClock
