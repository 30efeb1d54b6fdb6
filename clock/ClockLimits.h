// The frequency limits of both device lines in MHz, as the clock diagrams judge them: a
// limited label turns red when its clock is strictly above the limit, the USB label when
// its clock is anything but exactly 48 MHz.
#pragma once

namespace ToolsClock {

// HCLK, judged on the SYSCLK label. On STM32F100xx both APB buses share this limit.
inline constexpr int MaxHclk100 = 24;
inline constexpr int MaxHclk103 = 72;

// The APB buses of STM32F103xx.
inline constexpr int MaxPclk1_103 = 36;
inline constexpr int MaxPclk2_103 = 72;

// ADCCLK.
inline constexpr int MaxAdcClk100 = 12;
inline constexpr int MaxAdcClk103 = 14;

// The only clock USB works at (STM32F103xx).
inline constexpr int UsbClock103 = 48;

// The PLL's ranges of the datasheets, both ends allowed: its input and its output PLLCLK.
inline constexpr int MinPllIn = 1;
inline constexpr int MaxPllIn100 = 24;
inline constexpr int MaxPllIn103 = 25;
inline constexpr int MinPllOut = 16;
inline constexpr int MaxPllOut100 = 24;
inline constexpr int MaxPllOut103 = 72;

}  // namespace ToolsClock
