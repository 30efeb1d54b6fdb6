// The clock tree calculator of both device lines: from the selection on the diagram to
// every frequency caption, the colours of the limited labels and the model that the
// InitClk generator reads.
//
// The diagram is handed in as a plain record (selector positions and texts, radio states,
// the captions and colours the labels show now). The calculation writes into it (captions,
// clocks and the generator's model) step by step in signal order; when a text cannot be read as a number it throws
// Numbers::ConversionError and everything written before that step stays written.
#pragma once

#include <cstdint>
#include <string>

namespace ToolsClock {

// Where the system clock comes from.
enum : std::uint8_t {
    SourceHsi = 0,     // HSI
    SourceHse = 1,     // HSE
    SourcePllHsi = 2,  // PLL fed by HSI/2
    SourcePll = 3,     // PLL, source not decided yet (only inside the calculation)
    SourcePllHse = 5,  // PLL fed by HSE
};

// The clocks of one diagram in MHz as the chip makes them: each block computes from the
// exact value of the block before it, the captions only show these values. Everything that
// reads a clock (the USART divisor, the solver, the tips, the limits) takes it from here.
struct Frequencies {
    long double hse = 8;       // HSE crystal
    long double pllIn = 4;     // PLL input: HSI/2, or HSE after PREDIV1/PLLXTPRE
    long double pllClk = 8;    // PLLCLK
    long double sysClk = 8;    // SYSCLK
    long double hclk = 8;      // HCLK
    long double pclk1 = 8;     // PCLK1
    long double pclk2 = 8;     // PCLK2
    long double adcClk = 4;    // ADCCLK
    long double usbClk = 8;    // USBCLK (STM32F103xx)
    bool operator==(const Frequencies &) const = default;
};


// Divisors of the prescaler selectors by position (the AHB list has no 32).
int AhbDivisor(int position);
int ApbDivisor(int position);
int AdcDivisor(int position);

// The steps of the calculation, each from the value of the block before it, as SetClk_100
// and SetClk_103 run them; the solver runs the same steps on many settings.
// PLL input from HSE: through PREDIV1 (STM32F100xx), through PLLXTPRE (STM32F103xx).
long double Prediv1Output(long double hse, int prediv1Position);
long double XtpreOutput(long double hse, bool halved);
// The caption of HSE after PLLXTPRE (lbl77): the crystal text's whole number of MHz, halved
// with the remainder dropped; throws Numbers::ConversionError when it is not a whole number.
std::string XtpreCaption(const std::string &hse, bool halved);
long double PllClkOf(long double pllIn, int pllMulPosition);
// A block from SYSCLK on: its clock, and whether the diagram paints the label that judges it
// red (every limit compared at 15 significant digits).
struct ChainClock {
    long double mhz = 0;
    bool red = false;
};
// HCLK; red is the colour of the SYSCLK label, which HCLK decides.
ChainClock HclkOf(bool f103, long double sysClk, int ahbPosition);
ChainClock Pclk1Of(bool f103, long double hclk, int apb1Position);  // never red on STM32F100xx
ChainClock Pclk2Of(bool f103, long double hclk, int apb2Position);  // never red on STM32F100xx
ChainClock AdcClkOf(bool f103, long double pclk2, int adcPosition);
// USBCLK (STM32F103xx); red unless exactly 48 MHz.
ChainClock UsbClkOf(long double pllClk, int usbPosition);

// What the InitClk generator needs of a diagram: the record its recalculation writes step by
// step (a failing step leaves the fields after it as they were). Zero before the first.
struct ClockModelRecord {
    std::uint8_t Source = 0;
    std::int32_t PllSrcFlag = 0;  // 0: HSI/2 feeds the PLL, -1: HSE does
    std::string HseText;          // the HSE selector's text, "8MHz"
    std::string PllInDiv;         // divisor between HSE and the PLL input, "1".."16"
    std::int32_t PllMul = 0;      // PLL factor 2..16
    std::string AhbDiv;           // "1".."512"
    std::string Apb1Div;          // "1".."16"
    std::string Apb2Div;          // "1".."16"
    std::string AdcDiv;           // "2".."8"
    long double HclkMHz = 0;
    std::string UsbDiv;           // USB prescaler "1" or "1.5"; empty on STM32F100xx, which has none
    bool PllOn = false;           // the PLL box: the PLL runs though SYSCLK does not come from it
};


// The STM32F100xx diagram.
struct Tree100 {
    // Selection.
    std::string hse;         // cbb20 text
    int prediv1 = 0;         // cbb21 position
    bool pllSrcHsi = true;   // rb24
    bool pllSrcHse = false;  // rb25 (PREDIV1 output)
    int pllMul = 0;          // cbb19 position
    bool pllOn = false;      // chk19
    bool swHsi = true;       // rb26
    bool swPll = false;      // rb27
    bool swHse = false;      // rb28
    int ahb = 0;             // cbb26
    int apb1 = 0;            // cbb22
    int apb2 = 0;            // cbb23
    int adc = 0;             // cbb24
    // Labels.
    std::string lbl39, lbl42;  // HSE at the system clock switch and at PREDIV1
    std::string lbl43;         // PREDIV1 output
    std::string lbl40;         // PLL input
    std::string lbl13;         // PLLCLK
    std::string lbl41;         // SYSCLK
    std::string lbl44;         // HCLK
    std::string lbl45;         // system timer
    std::string lbl48, lbl49;  // PCLK1, PCLK2
    std::string lbl51;         // ADCCLK
    bool lbl41Red = false, lbl51Red = false;
    Frequencies mhz;           // what the labels show, at full precision
    ClockModelRecord model;    // what the InitClk generator reads
};

// The STM32F103xx diagram.
struct Tree103 {
    std::string hse;         // cbb28 text
    bool xtpreOff = true;    // rb34: HSE undivided
    bool xtpreOn = false;    // rb35: HSE / 2
    bool pllSrcHsi = true;   // rb29
    bool pllSrcHse = false;  // rb30
    int pllMul = 0;          // cbb27
    bool pllOn = false;      // chk21
    bool swHsi = true;       // rb31
    bool swPll = false;      // rb32
    bool swHse = false;      // rb33
    int ahb = 0;             // cbb30
    int apb1 = 0;            // cbb31
    int apb2 = 0;            // cbb32
    int adc = 0;             // cbb33
    int usb = 0;             // cbb29: 0 undivided, 1 divided by 1.5
    std::string lbl73;       // HSE at the system clock switch
    std::string lbl77;       // HSE after PLLXTPRE
    std::string lbl74;       // PLL input
    std::string lbl55;       // PLLCLK
    std::string lbl75;       // SYSCLK
    std::string lbl78;       // HCLK
    std::string lbl79;       // system timer
    std::string lblPCLK1, lblPCLK2;
    std::string lbl82;       // ADCCLK
    std::string lbl99;       // USBCLK
    Frequencies mhz;         // what the labels show, at full precision
    bool lbl75Red = false, lblPCLK1Red = false, lblPCLK2Red = false, lbl82Red = false,
         lbl99Red = false;
    ClockModelRecord model;  // what the InitClk generator reads
};

// The diagrams as the window first shows them: the start selection and the captions of the
// form description, before the first recalculation.
Tree100 StartTree100();
Tree103 StartTree103();

// Recalculate one diagram and fill its model. `separator` is the user's decimal separator.
void SetClk_100(Tree100 &tree, const std::string &separator);
void SetClk_103(Tree103 &tree, const std::string &separator);

}  // namespace ToolsClock
