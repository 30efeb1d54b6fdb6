#include "usart/UsartExplain.h"

#include "clock/ToolsClock.h"
#include "core/FieldCaption.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace usart {

namespace {

constexpr std::uint32_t kMaxMantissa = 4095;  // DIV_Mantissa is 12 bits wide

std::string html(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}


// "PCLK2 = 72 MHz": the bus name and the frequency as its label shows it.
std::string busText(const UsartLabels &labels)
{
    std::string frequency = trimmed(labels.busFrequency);
    const std::size_t length = Numbers::CharCount(frequency);
    if (length >= 3 && frequency.compare(frequency.size() - 3, 3, "MHz") == 0)
        frequency = Numbers::FirstChars(frequency, length - 3) + " MHz";
    return labels.busName + " = " + frequency;
}

// The error as the table shows it: rounded to hundredths of a per cent.
std::string errorText(long double percent, const std::string &separator)
{
    return Numbers::FormatGeneral(std::round(percent * 100) / 100, separator);
}

struct Row {
    std::int32_t baud = 0;
    std::string brr, error, note;
    bool marked = false;
    bool typed = false;
};

Row rowOf(long double hz, std::int32_t baud, const std::string &separator)
{
    Row row;
    row.baud = baud;
    const BaudRateDivisor divisor = ComputeBaudRateDivisor(hz, baud);
    // Unreachable exactly when the generator refuses the rate: its own check.
    if (!BrrHolds(divisor)) {
        row.brr = row.error = "—";
        row.note = divisor.usartDiv >= 1 ? "недостижима: мантисса больше 4095"
                                         : "недостижима: USARTDIV меньше 1";
        row.marked = true;
    } else {
        const long double error = BaudRateErrorPercent(divisor);
        row.brr = BrrText(divisor.brr);
        row.error = errorText(error, separator);
        if (std::fabs(error) > BaudErrorMarkPercent) {
            row.note = "ошибка больше " + std::to_string(BaudErrorMarkPercent) + " %";
            row.marked = true;
        }
    }
    return row;
}

std::string cell(const std::string &text, bool right, const Row &row)
{
    if (text.empty()) return "<td></td>";
    std::string inner = html(text);
    if (row.typed) inner = "<b>" + inner + "</b>";
    if (row.marked) inner = "<font color=\"#ff0000\">" + inner + "</font>";
    return std::string(right ? "<td align=\"right\">" : "<td>") + inner + "</td>";
}

}  // namespace

std::string BaudTableTip(const UsartLabels &labels, const std::string &baudText,
                         const std::string &separator)
{
    // The bus clock as the divisor reads it: the clock tree's value, not the caption.
    const long double hz = BusHz(labels);

    // The typed rate joins the table when it is a rate and not already listed.
    std::int32_t typed = 0;  // 0: no rate typed that gives a divisor
    std::string typedNote;
    try {
        typed = ParseBaudRate(baudText);
        if (typed == 0) typedNote = "Скорость 0 бод не задаёт делитель";
    } catch (const Numbers::ConversionError &error) {
        typedNote = std::string("Набранная скорость: ") + error.what();
    }
    std::vector<std::int32_t> rates(TableBaudRates.begin(), TableBaudRates.end());
    if (typed != 0 && std::find(rates.begin(), rates.end(), typed) == rates.end())
        rates.insert(std::upper_bound(rates.begin(), rates.end(), typed), typed);

    std::string out = "<p><b>USART_BRR при " + html(busText(labels)) + "</b></p>\n";
    out += "<table cellspacing=\"0\" cellpadding=\"3\">\n";
    out += "<tr><th align=\"right\">бод</th><th align=\"left\">USART_BRR</th>"
           "<th align=\"right\">ошибка, %</th><th></th></tr>\n";
    for (std::int32_t baud : rates) {
        Row row = rowOf(hz, baud, separator);
        row.typed = typed == baud;
        out += "<tr>" + cell(std::to_string(baud), true, row) + cell(row.brr, false, row) +
               cell(row.error, true, row) + cell(row.note, false, row) + "</tr>\n";
    }
    out += "</table>\n";
    out += "<p>Жирным: набранная скорость.<br>Красным: ошибка больше " +
           std::to_string(BaudErrorMarkPercent) + " % или скорость недостижима</p>";
    if (!typedNote.empty()) out += "\n<p>" + html(typedNote) + "</p>";
    return out;
}

std::string BrrTip(const UsartLabels &labels, const std::string &usartName,
                   const std::string &separator)
{
    const std::string name = usartName.empty() ? "USART1" : usartName;
    const std::string caption = trimmed(labels.brr);
    if (caption.size() < 3 || caption.compare(0, 2, "0x") != 0 ||
        caption.find_first_not_of("0123456789ABCDEFabcdef", 2) != std::string::npos ||
        caption.size() > 10)
        return {};
    const std::uint32_t brr =
        static_cast<std::uint32_t>(std::strtoul(caption.c_str() + 2, nullptr, 16));
    const std::uint32_t mantissa = brr >> 4, fraction = brr & 15;
    std::string tip = name + "_BRR = " + caption + ": DIV_Mantissa (биты 15:4) = " +
                      std::to_string(mantissa) + ", DIV_Fraction (биты 3:0) = " +
                      std::to_string(fraction);
    if (mantissa > kMaxMantissa)
        return tip + "\nмантисса больше 4095 и не помещается в 12 бит поля DIV_Mantissa";
    const long double usartDiv = mantissa + fraction / 16.0L;
    tip += "\nUSARTDIV = " + std::to_string(mantissa) + " + " + std::to_string(fraction) +
           "/16 = " + Numbers::FormatGeneral(usartDiv, separator);
    if (mantissa == 0) return tip + ": меньше 1, с таким делителем USART не работает";
    const long double hz = BusHz(labels);
    if (hz > 0)
        tip += "\nпри " + busText(labels) + " скорость обмена " +
               std::to_string(std::llround(hz / (16 * usartDiv))) + " бод";
    return tip;
}

std::string ClockEnableTip(const UsartLabels &labels)
{
    const std::string &caption = labels.clockEnableName;
    const std::size_t en = caption.find("EN");
    if (en == std::string::npos) return {};
    const std::string name = caption.substr(0, en);
    if (name.empty()) return {};
    const std::string bit = trimmed(labels.clockEnableBit);
    if (bit != "0" && bit != "1") return {};

    struct Enable {
        const char *usart, *reg;
        int bit;
    };
    static const Enable kEnables[] = {
        {"USART1", "RCC_APB2ENR", 14}, {"USART2", "RCC_APB1ENR", 17}, {"USART3", "RCC_APB1ENR", 18}};
    for (const Enable &e : kEnables) {
        if (name != e.usart) continue;
        return FieldCaption::Tip(e.reg, e.bit, e.bit, name + "EN", bit,
                                 bit == "1" ? "тактирование " + name + " включено"
                                            : "тактирование " + name +
                                                  " выключено, его регистры не работают");
    }
    return "У " + name + " нет бита разрешения тактирования";
}

}  // namespace usart
