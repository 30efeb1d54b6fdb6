// Tool tips of the clock diagrams: what a frequency label is judged against, and what the
// setting in a register field label means. Texts are Russian, UTF-8; a tip that starts
// with no tag is plain text, lines broken by '\n'.
#pragma once

#include "clock/ClockTree.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ToolsClock {

// The frequency labels that carry a limit.
enum class LimitedClock {
    Sysclk,  // SYSCLK label, painted by HCLK: lbl41, lbl75
    Hclk,    // HCLK label, whose value decides the SYSCLK colour: lbl44, lbl78
    Pclk1,   // lbl48, lblPCLK1
    Pclk2,   // lbl49, lblPCLK2
    AdcClk,  // lbl51, lbl82
    UsbClk,  // lbl99
};

// The tool tip of a frequency label: the clock, its value as the label shows it, its
// limit and, when the label is over it, by how much ("PCLK1 = 72 MHz: больше допустимых
// 36 MHz на 36 MHz"); the USB label says that USB needs exactly 48 MHz. A tip says a clock
// is over its limit only where the diagram paints that label red: the HCLK label and the
// STM32F100xx bus labels stay black (the SYSCLK label's colour tells), so above the limit
// their tips give the value and the limit without a verdict.
//   isF103      the line of the diagram the label is on (0 STM32F100xx, 1 STM32F103xx);
//   caption     the label's caption, a FrequencyText;
//   red         whether the calculator painted the limit as broken: the label's own colour,
//               and for the HCLK label the colour of the SYSCLK label. STM32F100xx paints
//               neither bus clock; their tips compare the value with the HCLK limit the
//               buses share, and `red` is not used;
//   hclkCaption for the SYSCLK label only: the caption of the HCLK label;
//   mhz, hclkMhz the clocks as the tree computes them, where known: the caption is cut to
//               five characters, the comparison with the limit takes the clock itself.
// The USB tip compares the value with 48 MHz whatever the colour: the label is black
// before the first recalculation although it shows 8 MHz.
// A caption that is not a frequency gives a tip that says so; nothing throws.
std::string FrequencyTip(LimitedClock clock, std::uint8_t isF103, const std::string &caption,
                         bool red, const std::string &separator,
                         const std::string &hclkCaption = {},
                         std::optional<long double> mhz = std::nullopt,
                         std::optional<long double> hclkMhz = std::nullopt);

// The tips of every limited label of a diagram as the calculator left it, also after a
// run that stopped half-way (the captions and colours the tree holds are the ones shown).
struct FrequencyTips100 {
    std::string lbl41, lbl44, lbl48, lbl49, lbl51;
};
struct FrequencyTips103 {
    std::string lbl75, lbl78, lblPCLK1, lblPCLK2, lbl82, lbl99;
};
FrequencyTips100 FrequencyTipsOf(const Tree100 &tree, const std::string &separator);
FrequencyTips103 FrequencyTipsOf(const Tree103 &tree, const std::string &separator);

// The tool tip of a register field label of the clock diagrams, from its caption as shown
// ("PLLMUL[3:0]=0111" gives "RCC_CFGR, биты 21:18 PLLMUL = 0111: PLL умножает на 9"):
// SW, PLLSRC, PLLMUL, PREDIV1, PLLXTPRE, HPRE, PPRE1, PPRE2, ADCPRE and USBPRE. `isF103` is
// the line of the diagram the label is on (it decides what feeds the PLL for PLLSRC = 1).
// Empty for a caption that is not one of these fields.
std::string FieldTip(const std::string &caption, std::uint8_t isF103);

}  // namespace ToolsClock
