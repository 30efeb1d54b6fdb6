// DMA1: the requests each of the seven channels serves, the selection of a channel and
// its request, and the code that sets up a channel for a USART transfer, starts it and
// waits for it (by polling or in the channel's interrupt).
#pragma once

#include "core/CodeTarget.h"

#include <array>
#include <optional>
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

// The selected channel, "1" .. "7" (index of the channel selector + 1).
extern std::string DmaChannelText;
// Name of the selected request: the caption of the checked request button.
extern std::string DmaRequest;
// Prefix of every emitted line: empty, or two blanks inside a function body.
extern std::string DmaIndent;

// What the window shows of one request button.
struct RequestButton {
    std::string caption;
    bool visible = true;
    bool enabled = false;
    bool checked = false;
};
using RequestButtons = std::array<RequestButton, kRequestButtonCount>;

// Shows the requests of the channel at `channelIndex` of the selector (0 = channel 1):
// sets DmaChannelText, the captions and which buttons are shown; rb44 (the request a
// transfer can be set up for) is enabled on every channel. A channel outside 1 .. 7 changes no caption.
void FillDmaRequests(int channelIndex, RequestButtons &buttons);
// DmaRequest := caption of the checked button; unchanged when none is checked.
void ReadDmaRequest(const RequestButtons &buttons);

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

// The options of the tab as its controls hold them.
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

// Every choice of the "DMA1" tab: the channel (the request is the first of its row, the one
// button that takes input) and the options.
struct DmaSettings {
    int channelIndex = 3;  // cbb35: 0 = channel 1
    DmaOptions options;
    bool operator==(const DmaSettings &) const = default;
};

// Whether any of the channel's interrupts is chosen.
bool AnyInterrupt(const DmaOptions &options);

// The whole pane, and what the run sets on the window besides it.
struct DmaCode {
    core::CodeTarget target = core::CodeTarget::Pane;
    std::vector<std::string> lines;
    std::optional<std::string> memoryCaption;  // caption of the memory box pnl67
    std::optional<bool> priorityEnabled;       // enabling of the priority selector cbb40
};

// A buffer size is a count of CNDTR: a whole number from 1 to 65535 written plainly
// (no sign, no blanks, no leading zero, which C would read as octal). Throws
// Numbers::ConversionError otherwise.
void CheckBufferSize(const std::string &text);

// The code of the selected channel and request (DmaChannelText, DmaRequest). For a USART
// request the buffer size is checked first, so a bad size leaves the pane as it was.
// For the whole board's file (`target` BoardFile) the start function is declared void, for
// it returns nothing, and the state function's second return stands at the indent of the
// first, where GCC's -Wreturn-type and -Wmisleading-indentation would warn about the pane's.
DmaCode GenerateDmaCode(const DmaOptions &options,
                        core::CodeTarget target = core::CodeTarget::Pane);

// The pieces of the generator, each appending to `code` through EmitDmaLine.
void EmitDmaLine(DmaCode &code, const std::string &text);
void EmitUsartDmaInit(DmaCode &code, const DmaOptions &options);
void EmitAdcDmaInit(DmaCode &code, const DmaOptions &options);
void EmitDmaChannelSetup(DmaCode &code, const DmaOptions &options, const std::string &peripheral,
                         const std::string &buffer);

// Sets DmaChannelText and DmaRequest for the channel at `channelIndex` with its first request
// button checked, as the tab holds them.
void SelectChannel(int channelIndex);

// What the tab holds of channel 1 while ADC1's regular group takes its results by it: the
// group's setting (`adc`, ADC::RegularDmaOptions) in every control the group takes over,
// the tab's own in the others (the peripheral increment, the direction).
DmaOptions OwnedByAdc(DmaOptions tab, const DmaOptions &adc);

// The tab's pane for `settings`: the channel and request selected, then the whole code.
// Throws as GenerateDmaCode.
DmaCode DmaPane(const DmaSettings &settings, core::CodeTarget target = core::CodeTarget::Pane);
// The lines that switch a channel off and on ("1" .. "7"). Its addresses and count take
// writes only while it is off.
std::string DisableLine(const std::string &channelText);
std::string EnableLine(const std::string &channelText);
// The set-up lines of channel 1 for ADC1's results into kAdcBuffer, unindented: the lines
// the ADC1 request writes, for the code of the ADC1 tab.
std::vector<std::string> Adc1ChannelSetup(const DmaOptions &options);

}  // namespace DMA
