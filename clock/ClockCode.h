// The clock initialisation code: the InitClk function for the state drawn on the clock
// diagram, NMI_Handler for the clock security system whenever HSE is used, and the short
// snippets the option handlers show while autogeneration is off.
#pragma once

#include "clock/ClockSettings.h"
#include "clock/ClockTree.h"
#include "core/CodeUnits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ToolsClock {

using Lines = std::vector<std::string>;

// The banner that frames the header comment of every generated function.
extern const char *const Banner;

// Appends one line as it stands (an empty text is an empty line).
void AppendClockLine(Lines &lines, const std::string &text);

// Steps of InitClk, each appending at the end of `lines`.
void EmitHseStart(Lines &lines);
// The PLL alone (the snippet of the PLL factor handlers): off, source, factor, on.
void EmitPllSetup(Lines &lines, const ClockModelRecord &model);
// SYSCLK to HSI, where the PLL and every divider may change safely.
void EmitSwitchToHsi(Lines &lines);
// From HSI to the PLL: flash wait states, the PLL with its input divider, the switch.
void EmitSwitchToPll(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103);
// Every prescaler of the diagram, each field in one store whatever its reset value; on
// STM32F103xx the PLL variants also set the USB prescaler.
void EmitBusDividers(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103);
// The clocks of the diagram above the chip's limits, "HCLK 48 MHz > 24 MHz, ...";
// empty when every clock is within them.
std::string ClocksOverLimits(const ClockModelRecord &model, std::uint8_t isF103);
void EmitNmiHandler(Lines &lines);

// The code of the diagram whose recalculation left `model`, on `line`: InitClk, BoardInit's
// set-up (a warning above it when a clock of the diagram is over its limit), and
// NMI_Handler when the system clock comes from HSE.
core::CodeUnits ClockUnits(const ClockModelRecord &model, DeviceLine line);
// The whole pane: the lines of ClockUnits.
Lines ClockCode(const ClockModelRecord &model, DeviceLine line);

// ---- Field labels and snippets of the option handlers -----------------------------------

// A selector position as four bits, most significant first: 7 -> "0111".
std::string FourBits(int position);

std::string HpreField(int position);    // "HPRE[3:0]=1010"
std::string Ppre1Field(int position);   // "PPRE1[2:0]=100"
std::string Ppre2Field(int position);   // "PPRE2[2:0]=100"
std::string AdcpreField(int position);  // "ADCPRE[1:0]=01"
std::string UsbpreField(int position);  // "USBPRE[0]=1"

std::string AhbLine(int position);
std::string Apb1Line(int position);
std::string Apb2Line(int position);
std::string AdcLine(int position);
std::string UsbLine(int position);
std::string Prediv1Line(int divisor);  // divisor 1..16

}  // namespace ToolsClock
