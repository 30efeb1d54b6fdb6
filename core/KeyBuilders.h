// Builders of a peripheral's project keys: one line per key binds a name to a field of the board's
// settings. `field` is a generic lambda that gives the field of a (const or not) BoardSettings:
//     [](auto &s) -> auto & { return s.usart.receiverOn; }
#pragma once

#include "core/Keys.h"

#include <algorithm>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace core::keys {

// What the window takes as typed text: at most 64 characters (its fields hold no more),
// whatever they are: a pasted tab or NUL stays in the field, as typed, and the file writes
// it escaped. Whether the tab can use it (a crystal frequency, a baud rate) is the tab's to
// say when it generates, as it does when the text is typed.
inline constexpr const char *kTypedAllowed = "строка до 64 символов";
inline constexpr std::size_t kTypedMaxChars = 64;
inline bool TypedText(const std::string &text)
{
    std::size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters <= kTypedMaxChars;
}

template <class Field>
Key Bool(std::string name, std::string meaning, Field field)
{
    Key key;
    key.name = std::move(name);
    key.kind = KeyKind::Bool;
    key.meaning = std::move(meaning);
    key.get = [field](const BoardSettings &s) { return Value(static_cast<bool>(field(s))); };
    key.set = [field](BoardSettings &s, const Value &v) { field(s) = std::get<bool>(v); };
    return key;
}

// One of `words`; the field holds the word's position (an enum in the same order, or an int).
template <class Field>
Key Choice(std::string name, std::string meaning, std::vector<std::string> words, Field field,
           bool numeric = false)
{
    Key key;
    key.name = std::move(name);
    key.kind = KeyKind::Choice;
    key.meaning = std::move(meaning);
    key.choices = std::move(words);
    key.numeric = numeric;
    key.get = [field](const BoardSettings &s) {
        return Value(static_cast<std::int64_t>(field(s)));
    };
    key.set = [field](BoardSettings &s, const Value &v) {
        auto &target = field(s);
        target = static_cast<std::remove_reference_t<decltype(target)>>(std::get<std::int64_t>(v));
    };
    return key;
}

// One of `words`, held as the word itself (a selector whose text is the setting).
template <class Field>
Key Word(std::string name, std::string meaning, std::vector<std::string> words, Field field)
{
    Key key;
    key.name = std::move(name);
    key.kind = KeyKind::Choice;
    key.meaning = std::move(meaning);
    key.choices = std::move(words);
    key.get = [field, choices = key.choices](const BoardSettings &s) {
        const auto found = std::find(choices.begin(), choices.end(), field(s));
        return Value(static_cast<std::int64_t>(found == choices.end() ? 0 : found - choices.begin()));
    };
    key.set = [field, choices = key.choices](BoardSettings &s, const Value &v) {
        field(s) = choices[static_cast<std::size_t>(std::get<std::int64_t>(v))];
    };
    return key;
}

// A choice among numbers, written unquoted ("pll_multiplier = 9"); the field holds the
// position of the number in `words`.
template <class Field>
Key Number(std::string name, std::string meaning, std::vector<std::string> words, Field field)
{
    return Choice(std::move(name), std::move(meaning), std::move(words), field, true);
}

// A whole number from `minimum` to `maximum`, held as it stands.
template <class Field>
Key Integer(std::string name, std::string meaning, std::int64_t minimum, std::int64_t maximum,
            Field field)
{
    Key key;
    key.name = std::move(name);
    key.kind = KeyKind::Integer;
    key.meaning = std::move(meaning);
    key.minimum = minimum;
    key.maximum = maximum;
    key.get = [field](const BoardSettings &s) { return Value(static_cast<std::int64_t>(field(s))); };
    key.set = [field](BoardSettings &s, const Value &v) {
        auto &target = field(s);
        target = static_cast<std::remove_reference_t<decltype(target)>>(std::get<std::int64_t>(v));
    };
    return key;
}

// A text that `accepts` takes; `allowed` says in words which texts those are.
template <class Field>
Key Text(std::string name, std::string meaning, std::string allowed,
         std::function<bool(const std::string &)> accepts, Field field)
{
    Key key;
    key.name = std::move(name);
    key.kind = KeyKind::Text;
    key.meaning = std::move(meaning);
    key.allowed = std::move(allowed);
    key.accepts = std::move(accepts);
    key.get = [field](const BoardSettings &s) { return Value(std::string(field(s))); };
    key.set = [field](BoardSettings &s, const Value &v) { field(s) = std::get<std::string>(v); };
    return key;
}

// A key of a list's entries: `make(i)` builds it with one of the builders above for the
// field of entry i; the key then reads and writes the field of any entry.
template <class Make>
Key Entry(Make make)
{
    Key key = make(std::size_t{0});
    key.get = {};
    key.set = {};
    key.getAt = [make](const BoardSettings &s, std::size_t i) { return make(i).get(s); };
    key.setAt = [make](BoardSettings &s, std::size_t i, const Value &v) { make(i).set(s, v); };
    return key;
}

}  // namespace core::keys
