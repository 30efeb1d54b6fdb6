// The «DMA1» tab's peripheral as the board knows it: its project tables.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"

namespace DMA {

namespace {

using core::EntryProblem;
using core::Key;
using core::KeyKind;
using core::Table;
using core::Value;
using core::keys::kTypedAllowed;
using core::keys::TypedText;

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"dma", "the «DMA1» tab: the channel (with the first request of its row) and the transfer", {
        Number("channel", "DMA1 channel", {"1", "2", "3", "4", "5", "6", "7"},
               [](auto &s) -> auto & { return s.dma.channelIndex; }),
        Text("buffer_size", "buffer size, as typed", kTypedAllowed, TypedText,
             [](auto &s) -> auto & { return s.dma.options.bufferSize; }),
        Choice("direction", "transfer direction", {"from_peripheral", "from_memory"},
               [](auto &s) -> auto & { return s.dma.options.readFromMemory; }),
        Number("peripheral_size", "peripheral data size in bits", {"8", "16", "32"},
               [](auto &s) -> auto & { return s.dma.options.peripheralSize; }),
        Bool("peripheral_increment", "peripheral address increment",
             [](auto &s) -> auto & { return s.dma.options.peripheralIncrement; }),
        Number("memory_size", "memory data size in bits", {"8", "16", "32"},
               [](auto &s) -> auto & { return s.dma.options.memorySize; }),
        Bool("memory_increment", "memory address increment",
             [](auto &s) -> auto & { return s.dma.options.memoryIncrement; }),
        Bool("circular", "circular mode", [](auto &s) -> auto & { return s.dma.options.circular; }),
        Choice("priority", "channel priority", {"low", "medium", "high", "very_high"},
               [](auto &s) -> auto & { return s.dma.options.priority; }),
        Bool("half_transfer_interrupt", "half-transfer interrupt",
             [](auto &s) -> auto & { return s.dma.options.halfTransferInterrupt; }),
        Bool("transfer_complete_interrupt", "transfer-complete interrupt",
             [](auto &s) -> auto & { return s.dma.options.transferCompleteInterrupt; }),
        Bool("transfer_error_interrupt", "transfer-error interrupt",
             [](auto &s) -> auto & { return s.dma.options.transferErrorInterrupt; }),
    }});

    return tables;
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "dma";
        p.tab = "ts8";
        p.instanceName = [](int) { return std::string("DMA1"); };
        p.heading = [](int) { return std::string("Вкладка «DMA1»"); };
        p.inBoard = [](const BoardSettings &, int) { return true; };
        p.tables = Tables;
        return p;
    }();
    return descriptor;
}

}  // namespace DMA
