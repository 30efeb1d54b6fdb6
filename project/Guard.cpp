#include "project/Guard.h"

#include <vector>

namespace project {

namespace {

class Scanner {
public:
    explicit Scanner(const std::string &text) : text_(text) {}

    std::optional<GuardRefusal> run()
    {
        while (at_ < text_.size() && !refusal_) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
                if (nesting_.empty()) mode_ = Mode::LineStart;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
                continue;
            }
            if (c == '#') {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
                continue;
            }
            step(c);
        }
        return refusal_;
    }

private:
    enum class Mode {
        LineStart,  // a key or a table header may begin
        Key,        // in a key, before its "="
        Header,     // in a table header's name, before its "]"
        Value,      // a value may begin
        AfterValue, // after a value: a comma, a closing bracket or the line's end
        Rest,       // after a table header: nothing but a comment to the line's end
    };

    void refuse(std::string message)
    {
        if (!refusal_) refusal_ = GuardRefusal{line_, std::move(message)};
    }

    void startName(Mode mode)
    {
        mode_ = mode;
        parts_ = 1;
    }

    void nextPart()
    {
        if (++parts_ > kMaxNameParts)
            refuse(std::string(mode_ == Mode::Header ? "имя таблицы" : "имя ключа") +
                   " из более чем " + std::to_string(kMaxNameParts) +
                   " частей через точку; в проекте имена из одной–трёх частей");
    }

    void open(char bracket)
    {
        if (bracket == '[' && arrays_ > 0) {
            refuse("массив внутри массива; в файле проекта массивы не вкладываются");
            return;
        }
        if (bracket == '{' && ++inlineTables_ > kMaxInlineNesting) {
            refuse("встроенные таблицы { } вложены глубже " + std::to_string(kMaxInlineNesting) +
                   " уровней");
            return;
        }
        if (bracket == '[') ++arrays_;
        nesting_.push_back(bracket);
    }

    void close(char bracket)
    {
        const char opening = bracket == ']' ? '[' : '{';
        if (nesting_.empty() || nesting_.back() != opening) return;  // the parser tells it
        nesting_.pop_back();
        if (opening == '[') --arrays_;
        else --inlineTables_;
    }

    // Skips the string that starts at the quote at `at_`: basic ("...", with backslash
    // escapes) or literal ('...'), on one line or, tripled, over several.
    void skipString()
    {
        const char quote = text_[at_];
        const bool escapes = quote == '"';
        if (text_.compare(at_, 3, std::string(3, quote)) == 0) {
            at_ += 3;
            while (at_ < text_.size()) {
                const char c = text_[at_];
                if (escapes && c == '\\') {
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++line_;
                    at_ += 2;
                    continue;
                }
                if (c == '\n') ++line_;
                if (text_.compare(at_, 3, std::string(3, quote)) == 0) {
                    at_ += 3;
                    // Up to two more quotes belong to the text: """a"""" is a".
                    for (int extra = 0; extra < 2 && at_ < text_.size() && text_[at_] == quote; ++extra) ++at_;
                    return;
                }
                ++at_;
            }
            return;
        }
        ++at_;
        while (at_ < text_.size() && text_[at_] != '\n') {
            const char c = text_[at_];
            if (escapes && c == '\\') {
                at_ += at_ + 1 < text_.size() && text_[at_ + 1] != '\n' ? 2 : 1;
                continue;
            }
            ++at_;
            if (c == quote) return;
        }
    }

    void step(char c)
    {
        switch (mode_) {
        case Mode::LineStart:
            if (c == '[') {
                ++at_;
                if (at_ < text_.size() && text_[at_] == '[') ++at_;
                startName(Mode::Header);
                return;
            }
            startName(Mode::Key);
            return;  // the same character again, as the key's first
        case Mode::Key:
        case Mode::Header:
            if (c == '"' || c == '\'') {
                skipString();
                return;
            }
            ++at_;
            if (c == '.') nextPart();
            else if (c == '=' && mode_ == Mode::Key) mode_ = Mode::Value;
            else if (c == ']' && mode_ == Mode::Header) {
                if (at_ < text_.size() && text_[at_] == ']') ++at_;
                mode_ = Mode::Rest;
            } else if (c == '}' && mode_ == Mode::Key) {  // "{}", or a comma before "}"
                close('}');
                mode_ = Mode::AfterValue;
            }
            return;
        case Mode::Value:
            if (c == '"' || c == '\'') {
                skipString();
                mode_ = Mode::AfterValue;
                return;
            }
            ++at_;
            if (c == '[') {
                open('[');
            } else if (c == '{') {
                open('{');
                startName(Mode::Key);
            } else if (c == ']' || c == '}') {
                close(c);
                mode_ = Mode::AfterValue;
            } else {
                mode_ = Mode::AfterValue;  // a number, a date, true or false
            }
            return;
        case Mode::AfterValue:
            if (c == '"' || c == '\'') {
                skipString();
                return;
            }
            ++at_;
            if (c == ',') {
                if (!nesting_.empty() && nesting_.back() == '{') startName(Mode::Key);
                else if (!nesting_.empty()) mode_ = Mode::Value;
            } else if (c == ']' || c == '}') {
                close(c);
            }
            return;
        case Mode::Rest:
            ++at_;
            return;
        }
    }

    const std::string &text_;
    std::size_t at_ = 0;
    int line_ = 1;
    Mode mode_ = Mode::LineStart;
    int parts_ = 0;
    int arrays_ = 0, inlineTables_ = 0;
    std::vector<char> nesting_;
    std::optional<GuardRefusal> refusal_;
};

}  // namespace

std::optional<GuardRefusal> CheckTextShape(const std::string &text) { return Scanner(text).run(); }

}  // namespace project
