// The tables of version 1 of the project file, as that version wrote them, and what makes a
// board of instances of them. Version 1 held one tab's state per table: `[usart]` the USART
// the tab showed (its `usart` key) with its settings, `[dma]` the channel the tab showed (its
// `channel` key) with its transfer, and the board's file held the code of every tab. The
// keys of `[usart]`, `[dma]` and the baud rate of `[clock.conditions]` are read into a staging
// record first, then given to the instance they name.
#include "project/Version1.h"

#include "project/Schema.h"

#include "core/BoardClaims.h"
#include "core/KeyBuilders.h"
#include "clock/ClockConditions.h"
#include "gpio/PinPlan.h"
#include "help/Help.h"

#include <algorithm>
#include <stdexcept>

namespace project {

namespace {

using core::Key;
using core::Table;
using core::keys::kTypedAllowed;
using core::keys::TypedText;

// What version 1 held of the tab that showed one instance at a time, before it is given to
// the instance it names.
struct Staged {
    int usartIndex = 0;            // [usart] usart: USART1 .. USART3
    usart::UsartSettings usart;
    int channelIndex = 3;          // [dma] channel: 0 = channel 1; version 1 started on channel 4
    DMA::DmaOptions dma;
    ToolsClock::BaudConditionChoice baud;  // [clock.conditions] baud, baud_error
};

// A table version 1 wrote as version 2 does, but for the `in_board` key that version 1 had
// not: the version 2 table of the same name without it (and always read, never left out).
Table AsVersion2(const std::string &name)
{
    for (const Table &table : Schema()) {
        if (table.name != name) continue;
        Table copy = table;
        copy.keys.erase(std::remove_if(copy.keys.begin(), copy.keys.end(),
                                       [](const Key &k) { return k.name == "in_board"; }),
                        copy.keys.end());
        copy.omit = {};
        return copy;
    }
    throw std::logic_error("no table " + name + " in the registry");
}

// [clock.conditions] of version 1: one baud-rate row, that of the USART [usart] names. The
// rows of USART2 and USART3 came with version 2.
Table ConditionsTable(Staged &v1)
{
    using namespace core::keys;
    Table table = AsVersion2("clock.conditions");
    std::vector<Key> keys;
    for (Key &key : table.keys) {
        if (key.name == "baud")
            keys.push_back(Text("baud", key.meaning, kTypedAllowed, TypedText,
                                [&v1](auto &) -> auto & { return v1.baud.baud; }));
        else if (key.name == "baud_error")
            keys.push_back(Text("baud_error", key.meaning, kTypedAllowed, TypedText,
                                [&v1](auto &) -> auto & { return v1.baud.baudError; }));
        else if (key.name.rfind("baud", 0) != 0)
            keys.push_back(std::move(key));
    }
    table.keys = std::move(keys);
    return table;
}

std::vector<Table> UsartTables(Staged &v1)
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"usart", "the «USART» tab", {
        Choice("usart", "the USART", {"USART1", "USART2", "USART3"},
               [&v1](auto &) -> auto & { return v1.usartIndex; }),
        Bool("remap", "USART1 on PB6/PB7 («Remap») instead of PA9/PA10",
             [&v1](auto &) -> auto & { return v1.usart.remap; }),
        Text("baud", "baud rate, as typed", kTypedAllowed, TypedText,
             [&v1](auto &) -> auto & { return v1.usart.baudText; }),
        Number("word_length", "data bits", {"8", "9"},
               [&v1](auto &) -> auto & { return v1.usart.wordLength; }),
        Number("stop_bits", "stop bits", {"1", "0.5", "2", "1.5"},
               [&v1](auto &) -> auto & { return v1.usart.stopBits; }),
        Bool("clock_on", "«Тактирование USART» box", [&v1](auto &) -> auto & { return v1.usart.clockOn; }),
        Bool("module_on", "«Модуль USART» box", [&v1](auto &) -> auto & { return v1.usart.moduleOn; }),
        Bool("transmitter_on", "«Передатчик» box", [&v1](auto &) -> auto & { return v1.usart.transmitterOn; }),
        Bool("receiver_on", "«Приемник» box", [&v1](auto &) -> auto & { return v1.usart.receiverOn; }),
        Bool("tc_interrupt", "transmission-complete interrupt (TCIE)",
             [&v1](auto &) -> auto & { return v1.usart.tcInterrupt; }),
        Bool("rxne_interrupt", "receive interrupt (RXNEIE)",
             [&v1](auto &) -> auto & { return v1.usart.rxneInterrupt; }),
    }});

    return tables;
}

std::vector<Table> DmaTables(Staged &v1)
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"dma", "the «DMA1» tab: the channel (with the first request of its row) and the transfer", {
        Number("channel", "DMA1 channel", {"1", "2", "3", "4", "5", "6", "7"},
               [&v1](auto &) -> auto & { return v1.channelIndex; }),
        Text("buffer_size", "buffer size, as typed", kTypedAllowed, TypedText,
             [&v1](auto &) -> auto & { return v1.dma.bufferSize; }),
        Choice("direction", "transfer direction", {"from_peripheral", "from_memory"},
               [&v1](auto &) -> auto & { return v1.dma.readFromMemory; }),
        Number("peripheral_size", "peripheral data size in bits", {"8", "16", "32"},
               [&v1](auto &) -> auto & { return v1.dma.peripheralSize; }),
        Bool("peripheral_increment", "peripheral address increment",
             [&v1](auto &) -> auto & { return v1.dma.peripheralIncrement; }),
        Number("memory_size", "memory data size in bits", {"8", "16", "32"},
               [&v1](auto &) -> auto & { return v1.dma.memorySize; }),
        Bool("memory_increment", "memory address increment",
             [&v1](auto &) -> auto & { return v1.dma.memoryIncrement; }),
        Bool("circular", "circular mode", [&v1](auto &) -> auto & { return v1.dma.circular; }),
        Choice("priority", "channel priority", {"low", "medium", "high", "very_high"},
               [&v1](auto &) -> auto & { return v1.dma.priority; }),
        Bool("half_transfer_interrupt", "half-transfer interrupt",
             [&v1](auto &) -> auto & { return v1.dma.halfTransferInterrupt; }),
        Bool("transfer_complete_interrupt", "transfer-complete interrupt",
             [&v1](auto &) -> auto & { return v1.dma.transferCompleteInterrupt; }),
        Bool("transfer_error_interrupt", "transfer-error interrupt",
             [&v1](auto &) -> auto & { return v1.dma.transferErrorInterrupt; }),
    }});

    return tables;
}

// The line of a key of a table of the document ("ports", "pin"), else of the table, else 0.
int LineOfKey(const toml::table &root, const char *table, const char *key)
{
    const toml::node *found = root.get(table);
    const toml::table *t = found ? found->as_table() : nullptr;
    if (!t) return 0;
    if (const toml::node *k = t->get(key)) return LineOf(*k);
    return LineOf(*t);
}

// The diagram's pin of version 1 had a set-up of its own in the board's file unless the plan
// held it. The board of version 2 sets up its plan alone: the pin goes into the plan, unless
// the package lacks it or the plan's own entry stands for it.
void DiagramPinIntoPlan(const toml::table &root, BoardSettings &settings, std::vector<Finding> &warnings)
{
    gpio::PlannedPin shown;
    if (!gpio::PlannedFrom(settings.ports, settings.ports.levelHigh, shown)) return;
    const std::string name = gpio::PinName(shown.at);
    const bool f103 = settings.clock.line == ToolsClock::DeviceLine::F103;
    const core::Package package = core::BoardPackage(settings);
    const int line = LineOfKey(root, "ports", "pin");
    if (Help::PackagePinOf(core::PinoutLine(settings), name, package) == 0) {
        warnings.push_back({line, "[ports]: вывод схемы " + name +
                                      " не внесён в план выводов: его нет в корпусе " +
                                      core::PackageName(package) + " у " +
                                      (f103 ? "STM32F103xx" : "STM32F100xx") +
                                      "; в коде платы его настройки больше нет"});
        return;
    }
    if (const gpio::PlannedPin *planned = gpio::FindPin(settings.pinPlan, shown.at)) {
        if (!(*planned == shown))
            warnings.push_back({line, "[ports]: вывод схемы " + name +
                                          " уже есть в плане выводов с другой настройкой; "
                                          "в коде платы, как и прежде, настройка из плана"});
        return;
    }
    gpio::PutPin(settings.pinPlan, shown, core::PinoutLine(settings));
}

// Version 1 exported every tab: each instance a tab showed is in the board.
void MakeBoard(const toml::table &root, const Staged &v1, BoardSettings &settings,
               std::vector<Finding> &warnings)
{
    auto &usart = settings.usart[static_cast<std::size_t>(v1.usartIndex)];
    usart.settings = v1.usart;
    // Version 1 took the remap for USART1 alone; the others have none.
    if (v1.usartIndex != 0) usart.settings.remap = false;
    usart.inBoard = true;
    // The conditions panel's baud-rate row was that of the USART the tab showed.
    settings.clock.conditions.usarts[static_cast<std::size_t>(v1.usartIndex)] = v1.baud;

    auto &channel = settings.dma[static_cast<std::size_t>(v1.channelIndex)];
    channel.settings = v1.dma;
    channel.inBoard = true;

    settings.rtc.inBoard = true;
    settings.adcInBoard.regular = settings.adcInBoard.injected = settings.adcInBoard.comparator = true;

    DiagramPinIntoPlan(root, settings, warnings);
}

// Version 1's tables in its order: those of the clock, the port tab, the RTC, ADC1 and the
// pinout as version 2 has them; [clock.conditions], [usart] and [dma] as version 1 had them.
std::vector<Table> Tables(Staged &v1)
{
    std::vector<Table> tables = {AsVersion2("clock"), ConditionsTable(v1), AsVersion2("clock.stm32f100"),
                                 AsVersion2("clock.stm32f103"), AsVersion2("ports"), AsVersion2("ports.plan")};
    for (std::vector<Table> own : {UsartTables(v1), DmaTables(v1)})
        tables.insert(tables.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    for (const char *name : {"rtc", "adc", "adc.sample_time", "adc.regular", "adc.injected", "adc.comparator", "pinout"})
        tables.push_back(AsVersion2(name));
    return tables;
}

}  // namespace

void ReadVersion1(const toml::table &root, BoardSettings &settings, Findings &errors,
                  std::vector<Finding> &warnings, std::map<std::string, int> &keyLines)
{
    Staged v1;
    ReadTables(root, Tables(v1), settings, errors, keyLines);
    if (!errors.empty()) return;
    MakeBoard(root, v1, settings, warnings);
    // The lines of [usart] and [dma] stand for the instances they named.
    const std::pair<std::string, std::string> named[] = {
        {"usart", "usart.usart" + std::to_string(v1.usartIndex + 1)},
        {"dma", "dma.channel" + std::to_string(v1.channelIndex + 1)},
    };
    std::map<std::string, int> renamed;
    for (const auto &[name, line] : keyLines)
        for (const auto &[table, instance] : named)
            if (name == table || name.rfind(table + ".", 0) == 0) renamed[instance + name.substr(table.size())] = line;
    keyLines.insert(renamed.begin(), renamed.end());
}

}  // namespace project
