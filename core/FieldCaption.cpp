#include "core/FieldCaption.h"

namespace FieldCaption {

namespace {

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

bool digits(const std::string &text)
{
    if (text.empty() || text.size() > 2) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

unsigned Field::value() const
{
    unsigned v = 0;
    for (char c : bits) v = v * 2 + (c == '1' ? 1 : 0);
    return v;
}

std::optional<Field> Read(const std::string &caption)
{
    const std::size_t equals = caption.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string head = trimmed(caption.substr(0, equals));
    Field field;
    field.bits = trimmed(caption.substr(equals + 1));
    if (field.bits.empty() || field.bits.size() > 16) return std::nullopt;
    for (char c : field.bits)
        if (c != '0' && c != '1') return std::nullopt;

    std::size_t width = 1;
    const std::size_t open = head.find('[');
    if (open != std::string::npos) {
        if (head.back() != ']') return std::nullopt;
        const std::string range = head.substr(open + 1, head.size() - open - 2);
        head.erase(open);
        const std::size_t colon = range.find(':');
        if (colon == std::string::npos) {
            if (!digits(range)) return std::nullopt;
        } else {
            const std::string high = range.substr(0, colon), low = range.substr(colon + 1);
            if (!digits(high) || !digits(low) || std::stoi(high) < std::stoi(low))
                return std::nullopt;
            width = static_cast<std::size_t>(std::stoi(high) - std::stoi(low) + 1);
        }
    }
    if (head.empty() || head.find(' ') != std::string::npos) return std::nullopt;
    if (field.bits.size() != width) return std::nullopt;
    field.name = head;
    return field;
}

std::string BitPlace(int high, int low)
{
    if (high == low) return "бит " + std::to_string(high);
    return "биты " + std::to_string(high) + ":" + std::to_string(low);
}

std::string Tip(const std::string &reg, int high, int low, const std::string &name,
                const std::string &bits, const std::string &meaning)
{
    return reg + ", " + BitPlace(high, low) + " " + name + " = " + bits + ": " + meaning;
}

std::string Binary(unsigned value, int width)
{
    std::string bits;
    for (int bit = width - 1; bit >= 0; --bit) bits += (value >> bit) & 1 ? '1' : '0';
    return bits;
}

}  // namespace FieldCaption
