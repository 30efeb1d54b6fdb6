// USART1..USART3: settings, baud-rate divisor and driver code.
//
// The board holds the three USARTs, each with its own settings; the "USART" tab shows one of
// them at a time. The generator takes the instance, its settings and the code context (the
// device line, the clock tab's bus clocks, the decimal separator) and writes the diagram's
// labels and the code units in the order the tab shows them, keeping what it wrote when the
// run stops half-way.
#pragma once

#include "clock/ClockSettings.h"
#include "core/CodeContext.h"
#include "core/CodeUnits.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace usart {

inline constexpr int kUsartCount = 3;

// "USART" followed by the 1-based number of the instance at `index` (0-based).
std::string UsartNameFor(int index);

// A divisor that cannot be computed: a zero baud rate, or the error of a zero divisor (the
// generator refuses a zero bus clock before, as a rate it cannot reach). The message is the
// text the user sees.
class DivisionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class WordLength { Bits8, Bits9 };
enum class StopBits { Stop1, Stop0_5, Stop2, Stop1_5 };

// Every choice of one USART on the "USART" tab (which USART the tab shows is the page's).
struct UsartSettings {
    bool remap = false;                     // "Remap" (PB6/PB7) checked; USART1 only has it
    std::string baudText = "9600";          // text of the baud-rate selector, as typed
    WordLength wordLength = WordLength::Bits8;
    StopBits stopBits = StopBits::Stop2;
    bool clockOn = true;                    // "Тактирование USART"
    bool moduleOn = true;                   // "Модуль USART"
    bool transmitterOn = true;              // "Передатчик"
    bool receiverOn = true;                 // "Приемник"
    bool rxneInterrupt = false;             // receive interrupt
    bool tcInterrupt = false;               // transmission-complete interrupt
    bool operator==(const UsartSettings &) const = default;
};

// Captions of the labels of the USART diagram that the generator writes.
struct UsartLabels {
    std::string busName = "PCLK2";                      // lbl110
    std::string busFrequency = "8MHz";                  // lbl111
    std::string busPrescaler = "От APB2 Prescaler";     // lbl80
    std::string clockEnableName = "USART1EN[0] =";      // lbl112
    std::string clockEnableBit = "1";                   // lbl113
    std::string brr = "0x0000";                         // lbl108
    std::string errorPercent = "0";                     // lbl114
    long double busMHz = 8;                             // the bus clock lbl111 shows, in MHz
};

// One run of the generator for one USART: what it is given, and what it writes.
struct UsartView {
    int index = 0;                  // the instance: 0 USART1, 1 USART2, 2 USART3
    UsartSettings settings;
    core::CodeContext context;      // device line, bus clocks, decimal separator
    UsartLabels labels;             // captions before the run in, after it out
    core::CodeUnits units;          // the code, as far as the run got
    std::string indent;             // the emitter's: empty, or two blanks inside a body
    std::string name() const { return UsartNameFor(index); }
    core::Lines lines() const { return units.pane(); }
};

// The bus clock of the USART in Hz, as the clock tree computes it (its full precision).
long double BusHz(const UsartLabels &labels);

// Captions of the TX, RX, CTS and RTS pin panels for the selector entry `index` (default
// pin group).
struct PinCaptions {
    const char *tx, *rx, *cts, *rts;
};
PinCaptions PinsFor(int index);
// TX and RX of USART1 on its remapped pins (no CTS or RTS there: null).
PinCaptions Usart1RemapPins();

// A rate whose divisor BRR cannot hold at the bus clock. The message is the text the user
// sees: the rate, the bus clock and the rates that can be reached at it.
class BaudRateRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The divisor of one bus clock and baud rate: the register value and the ideal divisor.
struct BaudRateDivisor {
    std::uint32_t brr = 0;
    long double usartDiv = 0;  // F / (16 x B)
    long double mantissa = 0;  // whole part of the divisor after the rounding carry
    long double busHz = 0;     // F
    std::int32_t baud = 0;     // B
};
// BRR from the bus clock in Hz and the baud rate: the mantissa, the fraction rounded half
// up to sixteenths on its first decimal digit, a fraction of 16 carried into the mantissa.
// Throws DivisionError for a zero baud rate.
BaudRateDivisor ComputeBaudRateDivisor(long double busHz, std::int32_t baud);
// Whether BRR holds the divisor: USARTDIV at least 1 and a mantissa that fits its 12 bits
// (at most 4095 after the rounding carry).
bool BrrHolds(const BaudRateDivisor &divisor);
// The whole rates BRR can reach at a bus clock in Hz, lowest and highest; none (lowest
// above highest) when the clock is below 16 Hz.
struct BaudRateRange {
    std::int64_t lowest = 1, highest = 0;
    bool empty() const { return lowest > highest; }
};
BaudRateRange ReachableBaudRates(long double busHz);
// The message for a rate BRR cannot hold; `busCaption` is the bus clock as the diagram shows it.
std::string UnreachableRateMessage(std::int32_t baud, const std::string &busCaption,
                                   const BaudRateRange &reachable);
// Error of the programmed rate in per cent (positive when the real rate is above the
// requested one): 100 x (F - BRR x B) / F, from the bus clock itself, so that an error the
// clocks make exact shows exactly (-0.8 for 24/7 MHz at 115200 baud). Throws DivisionError
// when the ideal divisor is 0.
long double BaudRateErrorPercent(const BaudRateDivisor &divisor);
// "0x" and at least four upper-case hexadecimal digits.
std::string BrrText(std::uint32_t brr);
// The baud text as a rate: a whole positive decimal number within 32 bits. Throws
// Numbers::ConversionError otherwise.
std::int32_t ParseBaudRate(const std::string &text);

// The parts of one run of the generator, in the order it calls them.
void EmitUsartLine(UsartView &view, const std::string &text);
void SetBusClockLabels(UsartView &view);
void SetClockEnableLabel(UsartView &view);
void EmitUsartBaudRate(UsartView &view);
void EmitUsartFrameFormat(UsartView &view);
void EmitUsartClockOff(UsartView &view);
void EmitUsartSendData(UsartView &view);
void EmitUsartReceiveData(UsartView &view);
void EmitUsartIrqHandler(UsartView &view);

// Rewrites the code units and the labels of `view`. A baud text or a bus clock that
// cannot be used stops the run where it is read (Numbers::ConversionError or
// DivisionError), and so does a rate whose divisor BRR cannot hold (BaudRateRangeError),
// before BRR is shown or written; what was written before stays in the view.
void GenerateUsartCode(UsartView &view);

// Runs the generator over `view` for the instance `index` with `settings` in `context`; the
// view's labels go in as shown and come out as the run leaves them. Throws as
// GenerateUsartCode, the view keeping what was written before.
void RunUsart(UsartView &view, int index, const UsartSettings &settings,
              const core::CodeContext &context);

// The code units of the instance `index` with `settings` in `context`: the pane's lines,
// USARTn_Init (a set-up of the board), the send and receive functions or the interrupt
// handler. Throws as GenerateUsartCode.
core::CodeUnits UsartCode(int index, const UsartSettings &settings, const core::CodeContext &context);

}  // namespace usart
