// DMA1: the requests each of the seven channels serves, the defaults a channel takes from its
// request, and the code that sets up a channel for a USART transfer (or ADC1's results),
// starts it and waits for it (by polling or in the channel's interrupt).
#pragma once

#include "core/CodeContext.h"
#include "core/CodeUnits.h"

#include <array>
#include <string>
#include <vector>

namespace DMA {

constexpr int kChannelCount = 7;
constexpr int kRequestButtonCount = 7;  // rb44 .. rb50

// Caption of a request button whose cell of the map is empty (the button is hidden).
inline constexpr const char *kNoRequest = "-------------";

// The requests of one channel in the order of the request buttons; nullptr where the
// channel has no request for that button.
using RequestRow = std::array<const char *, kRequestButtonCount>;
// Row of channel 1 .. 7.
const RequestRow &DmaRequestMap(int channel);
// The request a channel (1 .. 7) serves: the first of its row, the one button that takes input.
std::string RequestOf(int channel);

// What the window shows of one request button.
struct RequestButton {
    std::string caption;
    bool visible = true;
    bool enabled = false;
    bool checked = false;
};
using RequestButtons = std::array<RequestButton, kRequestButtonCount>;

// Shows the requests of the channel at `channelIndex` of the selector (0 = channel 1): the
// captions and which buttons are shown; rb44 (the request a transfer can be set up for) is
// enabled on every channel. A channel outside 1 .. 7 changes no caption.
void FillDmaRequests(int channelIndex, RequestButtons &buttons);
// The caption of the checked button; `before` when none is checked.
std::string ReadDmaRequest(const RequestButtons &buttons, const std::string &before);

// The ADC1 request of channel 1: ADC1's regular conversions, peripheral to memory.
bool IsAdcRequest(const std::string &request);
// The buffer of ADC1's results, and the line that lets ADC1 ask DMA1 for each result.
extern const char *const kAdcBuffer;
extern const char *const kAdcDmaRequestLine;

enum class TransferDirection { Transmit, Receive };
// One of the six USART requests, the only ones a transfer can be set up for.
bool IsUsartRequest(const std::string &request);
// Transmit for the "_TX" requests (memory to USART), Receive for the "_RX" ones.
TransferDirection DirectionOf(const std::string &request);

// The options of one channel as the tab's controls hold them.
struct DmaOptions {
    std::string bufferSize = "32";     // cbb39, as typed or chosen
    int peripheralSize = 0;            // cbb37: 8, 16, 32 bits
    bool peripheralIncrement = false;  // chk33
    int memorySize = 0;                // cbb38: 8, 16, 32 bits
    bool memoryIncrement = true;       // chk31
    bool readFromMemory = true;        // rb52 ("Чтение из памяти") checked
    int priority = 0;                  // cbb40: Low, Medium, High, Very high
    bool circular = false;             // chk32
    bool halfTransferInterrupt = false;      // chk34
    bool transferCompleteInterrupt = false;  // chk35
    bool transferErrorInterrupt = false;     // chk36
    bool operator==(const DmaOptions &) const = default;
};

// What a channel (1 .. 7) holds before anyone changes it: its request's defaults. The
// pointers of the peripheral never increment, those of the memory do, the priority is Low,
// no circular mode; bytes for a USART, 16-bit results for ADC1; a transmit request reads
// from memory, a receive request and ADC1 from the peripheral.
DmaOptions ChannelDefaults(int channel);

// Whether any of the channel's interrupts is chosen.
bool AnyInterrupt(const DmaOptions &options);

// A buffer size is a count of CNDTR: a whole number from 1 to 65535 written plainly
// (no sign, no blanks, no leading zero, which C would read as octal). Throws
// Numbers::ConversionError otherwise.
void CheckBufferSize(const std::string &text);

// The buffer a channel's transfer uses, named with its channel so that no two channels
// declare one name: "BuffTxdCh4", "BuffRxdCh5"; ADC1's results on channel 1 go to
// kAdcBuffer. Empty for a request the tab sets up no transfer for.
std::string BufferName(int channel);
// The caption of the memory box pnl67: the buffer and its size ("BuffTxdCh4[32]").
std::string MemoryCaption(int channel, const DmaOptions &options);

// The code of channel 1 .. 7 for its request and `options`: for a USART request or ADC1 the
// buffer (a declaration) and the set-up function BoardInit calls; then the start function
// and either the channel's interrupt handler (when an interrupt is chosen) or the function
// that polls the end of the transfer; the comments between as text. The pane and the board's
// file are the same lines. The buffer size is checked first, so a bad size gives nothing.
core::CodeUnits GenerateDmaCode(int channel, const DmaOptions &options,
                                const core::CodeContext &context);

// What the tab holds of channel 1 while ADC1's regular group takes its results by it: the
// group's setting (`adc`, ADC::RegularDmaOptions) in every control the group takes over,
// the tab's own in the others (the peripheral increment, the direction).
DmaOptions OwnedByAdc(DmaOptions tab, const DmaOptions &adc);

// The lines that switch a channel off and on ("1" .. "7"). Its addresses and count take
// writes only while it is off.
std::string DisableLine(const std::string &channelText);
std::string EnableLine(const std::string &channelText);
// The set-up lines of channel 1 for ADC1's results into kAdcBuffer, unindented: the lines
// the ADC1 request writes, for the code of the ADC1 tab.
std::vector<std::string> Adc1ChannelSetup(const DmaOptions &options);

}  // namespace DMA
