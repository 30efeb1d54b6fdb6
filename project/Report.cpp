#include "project/Report.h"

#include "clock/ClockReadings.h"
#include "clock/ToolsClock.h"
#include "core/BoardCheck.h"
#include "core/BoardClaims.h"
#include "core/Numbers.h"
#include "gpio/PinPlan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace project {

namespace {

std::string hex(const char *format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Length of the UTF-8 sequence at `at`, 0 when the bytes there start none.
std::size_t sequenceAt(const std::string &text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    for (std::size_t k = 1; k < length; ++k)
        if (at + k >= text.size() || (static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

unsigned codePoint(const std::string &text, std::size_t at, std::size_t length)
{
    static const unsigned leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned cp = static_cast<unsigned char>(text[at]) & leadBits[length];
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return cp;
}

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
        const std::size_t length = sequenceAt(text, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            out += hex("\\\\x%02X", lead);
            ++i;
            continue;
        }
        if (length == 1) {
            if (lead < 0x20 || lead == 0x7F)
                out += hex("\\\\x%02X", lead);
            else if (std::strchr(kMarkup, lead))
                out += std::string("\\") + static_cast<char>(lead);
            else
                out += static_cast<char>(lead);
        } else if (const unsigned cp = codePoint(text, i, length);
                   (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
                   (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) {
            out += hex("\\\\u%04X", cp);
        } else {
            out.append(text, i, length);
        }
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
