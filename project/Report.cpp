#include "project/Report.h"

#include "clock/ClockReadings.h"
#include "clock/ToolsClock.h"
#include "core/BoardCheck.h"
#include "core/BoardClaims.h"
#include "core/Numbers.h"
#include "core/Quoted.h"
#include "gpio/PinPlan.h"

#include <algorithm>
#include <cstring>

namespace project {

namespace {

// A table row of cells already escaped.
std::string row(std::initializer_list<std::string> cells)
{
    std::string line = "|";
    for (const std::string &cell : cells) line += " " + (cell.empty() ? std::string("—") : cell) + " |";
    return line + "\n";
}

std::string separatorRow(std::size_t columns)
{
    std::string line = "|";
    for (std::size_t i = 0; i < columns; ++i) line += "---|";
    return line + "\n";
}

const char *lineName(ToolsClock::DeviceLine line)
{
    return line == ToolsClock::DeviceLine::F103 ? "STM32F103xx" : "STM32F100xx";
}

void device(std::string &out, const BoardSettings &board)
{
    out += "## Устройство\n\n";
    out += "- Линейка: " + MarkdownText(lineName(board.clock.line)) + "\n";
    out += "- Корпус: LQFP48\n\n";
}

void clocks(std::string &out, const BoardSettings &board)
{
    out += "## Тактирование\n\n";
    std::vector<ToolsClock::ClockReading> readings;
    try {
        readings = ToolsClock::ReadClocks(board.clock, false);
    } catch (const std::exception &e) {
        out += MarkdownText(std::string("Частоты не рассчитаны: ") + e.what()) + "\n\n";
        return;
    }
    out += row({"Сигнал", "Частота", "Предел", "Примечание"});
    out += separatorRow(4);
    for (const ToolsClock::ClockReading &r : readings) {
        const std::string note = r.over   ? "за пределом"
                                 : !r.used ? "не используется"
                                           : "";
        out += row({MarkdownText(r.name), MarkdownText(ToolsClock::FormatFrequencyText(r.mhz, ".")),
                    MarkdownText(r.limitText()), note});
    }
    out += "\n";
}

void pins(std::string &out, const BoardSettings &board)
{
    out += "## Выводы\n\n";
    out += "- Отладочный порт: " +
           MarkdownText(gpio::DebugPortItems[static_cast<std::size_t>(board.pinPlan.debugPort)]) + "\n";
    out += "- В плане выводов: " + std::to_string(board.pinPlan.pins.size()) + "\n\n";
    const gpio::PlanView view = core::BoardPlanView(board);
    if (view.rows.empty()) {
        out += "Выводы не заняты.\n\n";
        return;
    }
    out += row({"Вывод", "Назначение", "Режим", "Конфликт"});
    out += separatorRow(4);
    for (const gpio::PlanRow &r : view.rows)
        out += row({MarkdownText(r.pin), MarkdownText(r.purpose), MarkdownText(r.mode),
                    r.conflict ? "да" : ""});
    out += "\n";
}

void dma(std::string &out, const core::Claims &claims)
{
    out += "## DMA1\n\n";
    if (claims.dma.empty()) {
        out += "Каналы не заняты.\n\n";
        return;
    }
    out += row({"Канал", "Запрос", "Кто"});
    out += separatorRow(3);
    std::vector<core::DmaClaim> byChannel = claims.dma;
    std::stable_sort(byChannel.begin(), byChannel.end(),
                     [](const core::DmaClaim &a, const core::DmaClaim &b) { return a.channel < b.channel; });
    for (const core::DmaClaim &c : byChannel)
        out += row({std::to_string(c.channel), MarkdownText(c.request), MarkdownText(c.owner)});
    out += "\n";
}

void interrupts(std::string &out, const core::Claims &claims)
{
    out += "## Прерывания\n\n";
    if (claims.irqs.empty()) {
        out += "Обработчиков прерываний нет.\n\n";
        return;
    }
    out += row({"Обработчик", "Кто"});
    out += separatorRow(2);
    for (const core::IrqClaim &c : claims.irqs)
        out += row({MarkdownText(c.handler), MarkdownText(c.owner)});
    out += "\n";
}

void verdictList(std::string &out, const std::vector<core::Verdict> &verdicts)
{
    out += "## Проверка\n\n";
    if (verdicts.empty()) {
        out += "Замечаний нет.\n";
        return;
    }
    for (const core::Verdict &v : verdicts)
        out += std::string("- **") + core::SeverityWord(v.severity) + "**: " + MarkdownText(v.text) + "\n";
}

}  // namespace

std::string MarkdownText(const std::string &text)
{
    // What Markdown reads as markup inside a line (the texts never start one): emphasis, code,
    // links and images (their brackets: a parenthesis alone is no link), inline HTML and
    // entities, headings' closing marks, table cells, strike-through and maths of the common
    // extensions.
    static const char kMarkup[] = "\\`*_{}[]<>#!|~&$";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Quote::Character ch = Quote::CharacterAt(text, i);
        const std::size_t length = ch.length == 0 ? 1 : ch.length;  // not UTF-8: the byte alone
        const std::string escape = Quote::VisibleEscape(text, i, ch);
        if (!escape.empty())
            out += "\\" + escape;  // its backslash escaped, so that Markdown shows it
        else if (ch.length == 1 && std::strchr(kMarkup, text[i]))
            out += std::string("\\") + text[i];
        else
            out.append(text, i, length);
        i += length;
    }
    return out;
}

std::string BoardReport(const BoardSettings &board, const std::string &projectName,
                        const std::vector<core::Verdict> &verdicts)
{
    std::string out = "# " + MarkdownText(projectName) + "\n\n";
    device(out, board);
    clocks(out, board);
    pins(out, board);
    const core::Claims claims = core::BoardClaims(board);
    dma(out, claims);
    interrupts(out, claims);
    verdictList(out, verdicts);
    return out;
}

}  // namespace project
