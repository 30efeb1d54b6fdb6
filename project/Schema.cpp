#include "project/Schema.h"

#include "project/SchemaKeys.h"

namespace project {

namespace {

std::string Quote(const std::string &word) { return "\"" + word + "\""; }

}  // namespace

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
            text += key.numeric ? key.choices[i] : Quote(key.choices[i]);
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
        return key.numeric ? word : Quote(word);
    }
    case KeyKind::Text:
        return TomlString(std::get<std::string>(value));
    }
    return {};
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
