// The «DMA1» tab's peripheral as the board knows it: seven channels, each in the board or out
// of it, with its project table, its code and its claims of the chip.
#include "adc/Regular.h"
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"

namespace DMA {

namespace {

using core::Table;

// What channel i (0 = channel 1) transfers with: its own options, or, while ADC1's regular
// group takes its results by it, the group's setting in every control the group takes over.
DmaOptions EffectiveOptions(const BoardSettings &s, int i)
{
    const DmaOptions &own = s.dma[static_cast<std::size_t>(i)].settings;
    if (IsAdcRequest(RequestOf(i + 1)))
        if (const auto adc = ADC::RegularDmaOptions(s.adc.regular)) return OwnedByAdc(own, *adc);
    return own;
}

// What the tab writes for a channel whatever the user does: the direction its request sets
// (of «Чтение из перефирии» and «Чтение из памяти» only that one takes input) and a
// peripheral address that stays put (the peripheral's «Инкремент указателя» never takes
// input); the channel's own options, not those ADC1's regular group lends it.
std::vector<core::EntryProblem> ForcedOptionsRefused(const BoardSettings &s, int i)
{
    std::vector<core::EntryProblem> problems;
    const int channel = i + 1;
    const std::string request = RequestOf(channel);
    const DmaOptions &own = s.dma[static_cast<std::size_t>(i)].settings;
    const bool fromMemory = IsUsartRequest(request) && DirectionOf(request) == TransferDirection::Transmit;
    if (own.readFromMemory != fromMemory) {
        const char *given = own.readFromMemory ? "\"from_memory\"" : "\"from_peripheral\"";
        const char *forced = fromMemory ? "«Чтение из памяти»" : "«Чтение из перефирии»";
        const char *allowed = fromMemory ? "\"from_memory\"" : "\"from_peripheral\"";
        problems.push_back({"direction", std::string(given) + " не подходит: канал " + std::to_string(channel) +
                                             " обслуживает запрос " + request +
                                             ", и вкладка «DMA1» оставляет ему только " + forced +
                                             "; допустимо: " + allowed});
    }
    if (own.peripheralIncrement)
        problems.push_back({"peripheral_increment",
                            "true не подходит: «Инкремент указателя» периферии на вкладке «DMA1» не "
                            "включается, адрес регистра данных периферии не меняется; допустимо: false"});
    return problems;
}

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const std::string n = std::to_string(i + 1);
        const auto options = [i](auto &s) -> auto & { return s.dma[i].settings; };
        Table table("dma.channel" + n, "the «DMA1» tab, channel " + n + " (request " + RequestOf(int(i) + 1) +
                                           "): the transfer", {
            Bool("in_board", "in the board: its code in the board's file",
                 [i](auto &s) -> auto & { return s.dma[i].inBoard; }),
            Text("buffer_size", "buffer size, as typed", kTypedAllowed, TypedText,
                 [options](auto &s) -> auto & { return options(s).bufferSize; }),
            Choice("direction",
                   "transfer direction: the one the channel's request sets, `\"from_memory\"` for a "
                   "USART's TX, `\"from_peripheral\"` otherwise",
                   {"from_peripheral", "from_memory"},
                   [options](auto &s) -> auto & { return options(s).readFromMemory; }),
            Number("peripheral_size", "peripheral data size in bits", {"8", "16", "32"},
                   [options](auto &s) -> auto & { return options(s).peripheralSize; }),
            Bool("peripheral_increment", "peripheral address increment: `false` (its box takes no input)",
                 [options](auto &s) -> auto & { return options(s).peripheralIncrement; }),
            Number("memory_size", "memory data size in bits", {"8", "16", "32"},
                   [options](auto &s) -> auto & { return options(s).memorySize; }),
            Bool("memory_increment", "memory address increment",
                 [options](auto &s) -> auto & { return options(s).memoryIncrement; }),
            Bool("circular", "circular mode", [options](auto &s) -> auto & { return options(s).circular; }),
            Choice("priority", "channel priority", {"low", "medium", "high", "very_high"},
                   [options](auto &s) -> auto & { return options(s).priority; }),
            Bool("half_transfer_interrupt", "half-transfer interrupt",
                 [options](auto &s) -> auto & { return options(s).halfTransferInterrupt; }),
            Bool("transfer_complete_interrupt", "transfer-complete interrupt",
                 [options](auto &s) -> auto & { return options(s).transferCompleteInterrupt; }),
            Bool("transfer_error_interrupt", "transfer-error interrupt",
                 [options](auto &s) -> auto & { return options(s).transferErrorInterrupt; }),
        });
        table.omit = [i](const BoardSettings &s) {
            return !s.dma[i].inBoard && s.dma[i].settings == ChannelDefaults(int(i) + 1);
        };
        table.checkTable = [i](const BoardSettings &s) { return ForcedOptionsRefused(s, int(i)); };
        tables.push_back(std::move(table));
    }
    return tables;
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "dma";
        p.tab = "ts8";
        p.instances = kChannelCount;
        p.instanceName = [](int i) { return "DMA1, канал " + std::to_string(i + 1); };
        p.heading = [](int i) { return "Вкладка «DMA1», канал " + std::to_string(i + 1); };
        p.inBoard = [](const BoardSettings &s, int i) { return s.dma[static_cast<std::size_t>(i)].inBoard; };
        p.putInBoard = [](BoardSettings &s, int i, bool in) { s.dma[static_cast<std::size_t>(i)].inBoard = in; };
        p.tables = Tables;
        p.code = [](const BoardSettings &s, int i, const core::CodeContext &context) {
            return GenerateDmaCode(i + 1, EffectiveOptions(s, i), context);
        };
        p.typedSetting = [](int i) {
            return std::pair<std::string, std::string>("dma.channel" + std::to_string(i + 1), "buffer_size");
        };
        p.claims = [](const BoardSettings &s, int i, core::Claims &claims) {
            const std::string owner = "DMA1, канал " + std::to_string(i + 1);
            claims.dma.push_back({i + 1, RequestOf(i + 1), owner});
            if (AnyInterrupt(EffectiveOptions(s, i)))
                claims.irqs.push_back({"DMA1_Channel" + std::to_string(i + 1) + "_IRQHandler", owner});
        };
        return p;
    }();
    return descriptor;
}

}  // namespace DMA
