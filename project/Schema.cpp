#include "project/Schema.h"

#include "core/Registry.h"

#include <algorithm>

namespace project {

namespace {

std::vector<Table> BuildSchema()
{
    std::vector<Table> tables;
    for (const core::Peripheral *peripheral : core::Registry()) {
        if (!peripheral->tables) continue;
        std::vector<Table> own = peripheral->tables();
        tables.insert(tables.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    return tables;
}

}  // namespace

const std::vector<Table> &Schema()
{
    static const std::vector<Table> tables = BuildSchema();
    return tables;
}

std::string AllowedText(const Key &key)
{
    switch (key.kind) {
    case KeyKind::Bool:
        return "true или false";
    case KeyKind::Integer:
        return "целое число от " + std::to_string(key.minimum) + " до " + std::to_string(key.maximum);
    case KeyKind::Choice: {
        std::string text = key.choices.size() == 1 ? "" : "одно из: ";
        for (std::size_t i = 0; i < key.choices.size(); ++i) {
            if (i) text += ", ";
            text += key.numeric ? key.choices[i] : TomlString(key.choices[i]);
        }
        return text;
    }
    case KeyKind::Text:
        return key.allowed;
    }
    return {};
}

std::string ValueText(const Key &key, const Value &value)
{
    switch (key.kind) {
    case KeyKind::Bool:
        return std::get<bool>(value) ? "true" : "false";
    case KeyKind::Integer:
        return std::to_string(std::get<std::int64_t>(value));
    case KeyKind::Choice: {
        const auto index = static_cast<std::size_t>(std::get<std::int64_t>(value));
        const std::string word = index < key.choices.size() ? key.choices[index] : key.choices.front();
        return key.numeric ? word : TomlString(word);
    }
    case KeyKind::Text:
        return TomlString(std::get<std::string>(value));
    }
    return {};
}

namespace {

// What a key allows, in the words of the format document.
std::string AllowedWords(const Key &key)
{
    switch (key.kind) {
    case KeyKind::Bool:
        return "`true`, `false`";
    case KeyKind::Integer:
        return "whole number " + std::to_string(key.minimum) + " to " + std::to_string(key.maximum);
    case KeyKind::Choice: {
        std::string text;
        for (std::size_t i = 0; i < key.choices.size(); ++i)
            text += (i ? ", `" : "`") + (key.numeric ? key.choices[i] : TomlString(key.choices[i])) + "`";
        return text;
    }
    case KeyKind::Text:
        return key.documented.empty() ? "text: up to 64 characters" : key.documented;
    }
    return {};
}

}  // namespace

std::string FormatReference()
{
    const BoardSettings defaults;
    std::string text;
    for (const Table &table : Schema()) {
        std::string meaning = table.meaning;
        if (!meaning.empty() && meaning[0] >= 'a' && meaning[0] <= 'z') meaning[0] = char(meaning[0] - 32);
        text += "\n### ";
        text += table.header();
        text += "\n\n" + meaning + ".\n\n";
        // A list's defaults are those of an entry that gives only its required keys.
        BoardSettings entry;
        if (table.list) table.resize(entry, 1);
        text += "| key | values | default | meaning |\n|---|---|---|---|\n";
        for (const Key &key : table.keys) {
            std::string fallback = "required";
            if (!key.required) {
                fallback = "`";
                fallback += ValueText(key, table.list ? key.getAt(entry, 0) : key.get(defaults));
                fallback += '`';
            }
            text += "| `" + key.name + "` | " + AllowedWords(key) + " | " + fallback + " | " + key.meaning + " |\n";
        }
    }
    return text;
}

std::string TomlString(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                static const char hex[] = "0123456789ABCDEF";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

}  // namespace project
