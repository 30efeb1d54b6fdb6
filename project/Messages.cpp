#include "project/Messages.h"

#include "core/Quoted.h"

#include <algorithm>
#include <utility>

namespace project {

namespace {

bool IsBareKey(const std::string &name)
{
    if (name.empty() || name.size() > Quote::kQuotedChars) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// Letters to add, drop or change to turn `a` into `b`; more than `bound` is told as bound + 1.
std::size_t EditDistance(const std::string &a, const std::string &b, std::size_t bound)
{
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > bound) return bound + 1;
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return std::min(row[b.size()], bound + 1);
}

// A slice of `text` long enough for a quote: up to the line's end and at most as many bytes
// as the quoted characters can take, and one more so that the quote knows it was cut.
std::string QuotedSlice(const std::string &text, std::size_t from)
{
    const std::size_t most = 4 * (Quote::kQuotedChars + 1);
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    return text.substr(from, std::min(end - from, most));
}

// What the parser found, in the program's words; its English reason decides.
std::string Reason(const std::string &description)
{
    // "Error while parsing string: unknown escape sequence '\q'": what follows the scope.
    const std::size_t colon = description.find(": ");
    const std::string reason = colon == std::string::npos ? description : description.substr(colon + 2);
    const auto has = [&](const char *words) { return reason.find(words) != std::string::npos; };
    const std::pair<std::vector<const char *>, const char *> reasons[] = {
        {{"utf-8"}, "текст не в кодировке UTF-8"},
        {{"control character"}, "управляющий символ; в строке TOML его пишут как \\uXXXX"},
        {{"end-of-file", "EOF"}, "файл кончается посреди записи"},
        {{"escape sequence"}, "неизвестная escape-последовательность"},
        {{"surrogates", "U+10FFFF", "hex digit"}, "неверный код символа в escape-последовательности"},
        {{"redefine", "cannot insert"}, "этот ключ или эта таблица уже есть выше"},
        {{"nested value depth"}, "слишком глубокая вложенность значений"},
        {{"'}'"}, "ошибка во встроенной таблице { }: ожидается ключ = значение, запятая или «}»"},
        {{"expected '='"}, "после ключа ожидается «=»"},
        {{"bare key", "blank bare keys"},
         "ожидается ключ: латинские буквы, цифры, «_» и «-» или строка в кавычках"},
        {{"expected keys, tables"}, "ожидается ключ = значение, заголовок таблицы или комментарий"},
        {{"expected value", "could not determine value type"},
         "ожидается значение: строка в кавычках, число, true или false"},
        {{"expected comma or closing ']'", "saw comma"}, "в массиве ожидается запятая или «]»"},
        {{"expected ']'"}, "ожидается «]»"},
        {{"hour", "minute", "second", "month", "day", "year", "'T'", "':'", "'-'"},
         "неверная запись даты или времени"},
        {{"digit", "underscore", "zero", "exponent", "numeric", "precision", "length limit", "hexadecimal",
          "'x'", "'.'", "'0'"},
         "неверная запись числа"},
        {{"comment or whitespace", "value-terminator"},
         "после значения ожидается конец строки или комментарий"},
    };
    for (const auto &[words, text] : reasons)
        for (const char *word : words)
            if (has(word)) return text;
    return "неверная запись TOML";
}

}  // namespace

std::string ShownName(const std::string &name) { return IsBareKey(name) ? name : Quote::Typed(name); }

std::string ShownDotted(const std::string &prefix, const std::string &name)
{
    return prefix.empty() ? ShownName(name) : prefix + "." + ShownName(name);
}

std::string ShownText(const std::string &text)
{
    // A quote never shows more than its first characters; the rest need not be copied.
    return Quote::Typed(text.substr(0, 4 * (Quote::kQuotedChars + 1)));
}

std::optional<std::string> NearestName(const std::string &name, const std::vector<std::string> &known)
{
    constexpr std::size_t kBound = 2;
    std::vector<const std::string *> nearest;
    std::size_t best = kBound + 1;
    for (const std::string &candidate : known) {
        const std::size_t distance = EditDistance(name, candidate, kBound);
        if (distance >= name.size() || distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(&candidate);
    }
    if (nearest.empty() || best > kBound) return std::nullopt;
    std::string names;
    for (std::size_t i = 0; i < nearest.size(); ++i) names += (i ? " или " : "") + *nearest[i];
    return names;
}

std::string UnknownName(const std::string &what, const std::string &name,
                        const std::vector<std::string> &known, const std::string &listedAs)
{
    const std::string adjective = what == "таблица" ? "неизвестная " : "неизвестный ";
    std::string message = adjective + what + " " + name;
    if (const auto nearest = NearestName(name, known)) return message + "; может быть, " + *nearest + "?";
    if (known.empty()) return message;
    message += "; " + listedAs + ": ";
    for (std::size_t i = 0; i < known.size(); ++i) message += (i ? ", " : "") + known[i];
    return message;
}

std::string TomlErrorText(const std::string &description, const std::string &text, int line, int column)
{
    // The start of the line, then `column - 1` characters (code points) into it.
    std::size_t at = 0;
    for (int l = 1; l < line && at < text.size(); ++l) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    for (int c = 1; c < column && at < text.size() && text[at] != '\n'; ++c) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    std::string reason = Reason(description);
    // A line break met inside a string: the string was not closed on its line.
    if (description.find("control character") != std::string::npos && (at == text.size() || text[at] == '\n' ||
                                                                       text[at] == '\r'))
        reason = "строка не закрыта кавычкой до конца строки";
    std::string message = "ошибка синтаксиса TOML, столбец " + std::to_string(column) + ": " + reason;
    const std::string slice = QuotedSlice(text, at);
    if (!slice.empty()) return message + ": " + Quote::Typed(slice);
    if (at < text.size() && text[at] == '\n' && reason.find("не закрыта") != std::string::npos) return message;
    return message + (text.find('\n', at) == std::string::npos ? " (в конце файла)" : " (в конце строки)");
}

}  // namespace project
