// The «USART» tab's peripheral as the board knows it: its project tables.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"

namespace usart {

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
    tables.push_back({"usart", "the «USART» tab", {
        Choice("usart", "the USART", {"USART1", "USART2", "USART3"},
               [](auto &s) -> auto & { return s.usart.usartIndex; }),
        Bool("remap", "USART1 on PB6/PB7 («Remap») instead of PA9/PA10",
             [](auto &s) -> auto & { return s.usart.remap; }),
        Text("baud", "baud rate, as typed", kTypedAllowed, TypedText,
             [](auto &s) -> auto & { return s.usart.baudText; }),
        Number("word_length", "data bits", {"8", "9"},
               [](auto &s) -> auto & { return s.usart.wordLength; }),
        Number("stop_bits", "stop bits", {"1", "0.5", "2", "1.5"},
               [](auto &s) -> auto & { return s.usart.stopBits; }),
        Bool("clock_on", "«Тактирование USART» box", [](auto &s) -> auto & { return s.usart.clockOn; }),
        Bool("module_on", "«Модуль USART» box", [](auto &s) -> auto & { return s.usart.moduleOn; }),
        Bool("transmitter_on", "«Передатчик» box", [](auto &s) -> auto & { return s.usart.transmitterOn; }),
        Bool("receiver_on", "«Приемник» box", [](auto &s) -> auto & { return s.usart.receiverOn; }),
        Bool("tc_interrupt", "transmission-complete interrupt (TCIE)",
             [](auto &s) -> auto & { return s.usart.tcInterrupt; }),
        Bool("rxne_interrupt", "receive interrupt (RXNEIE)",
             [](auto &s) -> auto & { return s.usart.rxneInterrupt; }),
    }});

    return tables;
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "usart";
        p.tab = "ts6";
        p.instanceName = [](int) { return std::string("USART"); };
        p.heading = [](int) { return std::string("Вкладка «USART»"); };
        p.inBoard = [](const BoardSettings &, int) { return true; };
        p.tables = Tables;
        return p;
    }();
    return descriptor;
}

}  // namespace usart
