// The «USART» tab's peripheral as the board knows it: USART1..USART3, each in the board or out
// of it, their project tables, their code and what they claim of the chip.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"
#include "usart/Usart.h"

namespace usart {

namespace {

using core::Key;
using core::Table;

// The settings of the instance `index` of a (const or not) board.
template <class Board> auto &SettingsOf(Board &board, int index)
{
    return board.usart[static_cast<std::size_t>(index)].settings;
}

// One table per USART, `in_board` first; only USART1 has the remap key.
Table TableOf(int index)
{
    using namespace core::keys;
    const auto i = static_cast<std::size_t>(index);
    const std::string name = UsartNameFor(index);
    std::vector<Key> keys;
    keys.push_back(Bool("in_board", "in the board: its code in the board's file",
                        [i](auto &s) -> auto & { return s.usart[i].inBoard; }));
    if (index == 0)
        keys.push_back(Bool("remap", "USART1 on PB6/PB7 («Remap») instead of PA9/PA10",
                            [i](auto &s) -> auto & { return s.usart[i].settings.remap; }));
    keys.push_back(Text("baud", "baud rate, as typed", kTypedAllowed, TypedText,
                        [i](auto &s) -> auto & { return s.usart[i].settings.baudText; }));
    keys.push_back(Number("word_length", "data bits", {"8", "9"},
                          [i](auto &s) -> auto & { return s.usart[i].settings.wordLength; }));
    keys.push_back(Number("stop_bits", "stop bits", {"1", "0.5", "2", "1.5"},
                          [i](auto &s) -> auto & { return s.usart[i].settings.stopBits; }));
    keys.push_back(Bool("clock_on", "«Тактирование USART» box",
                        [i](auto &s) -> auto & { return s.usart[i].settings.clockOn; }));
    keys.push_back(Bool("module_on", "«Модуль USART» box",
                        [i](auto &s) -> auto & { return s.usart[i].settings.moduleOn; }));
    keys.push_back(Bool("transmitter_on", "«Передатчик» box",
                        [i](auto &s) -> auto & { return s.usart[i].settings.transmitterOn; }));
    keys.push_back(Bool("receiver_on", "«Приемник» box",
                        [i](auto &s) -> auto & { return s.usart[i].settings.receiverOn; }));
    keys.push_back(Bool("tc_interrupt", "transmission-complete interrupt (TCIE)",
                        [i](auto &s) -> auto & { return s.usart[i].settings.tcInterrupt; }));
    keys.push_back(Bool("rxne_interrupt", "receive interrupt (RXNEIE)",
                        [i](auto &s) -> auto & { return s.usart[i].settings.rxneInterrupt; }));
    Table table("usart.usart" + std::to_string(index + 1), name + " of the «USART» tab", keys);
    // A USART out of the board that still has the settings it started with is not written.
    table.omit = [i](const BoardSettings &s) {
        return !s.usart[i].inBoard && s.usart[i].settings == UsartSettings{};
    };
    return table;
}

std::vector<Table> Tables()
{
    std::vector<Table> tables;
    for (int index = 0; index < kUsartCount; ++index) tables.push_back(TableOf(index));
    return tables;
}

// TX as an alternate-function output, RX as an input, on the pins the USART uses; the
// interrupt vector when its code has a handler.
void ClaimsOf(const BoardSettings &board, int index, core::Claims &claims)
{
    const UsartSettings &s = SettingsOf(board, index);
    const PinCaptions pins = index == 0 && s.remap ? Usart1RemapPins() : PinsFor(index);
    const std::string name = UsartNameFor(index);
    gpio::PinId tx, rx;
    if (gpio::ParsePinName(pins.tx, tx))
        claims.pins.push_back({tx, gpio::ClaimKind::UsartTx, name + " TX", "выход альтернативной функции", {}, -1});
    if (gpio::ParsePinName(pins.rx, rx))
        claims.pins.push_back({rx, gpio::ClaimKind::UsartRx, name + " RX", "вход", {}, -1});
    if (s.tcInterrupt || s.rxneInterrupt) claims.irqs.push_back({name + "_IRQHandler", name});
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "usart";
        p.tab = "ts6";
        p.instances = kUsartCount;
        p.instanceName = UsartNameFor;
        p.heading = [](int index) { return "Вкладка «USART», " + UsartNameFor(index); };
        p.inBoard = [](const BoardSettings &board, int index) {
            return board.usart[static_cast<std::size_t>(index)].inBoard;
        };
        p.tables = Tables;
        p.code = [](const BoardSettings &board, int index, const core::CodeContext &context) {
            return UsartCode(index, SettingsOf(board, index), context);
        };
        p.claims = ClaimsOf;
        return p;
    }();
    return descriptor;
}

}  // namespace usart
