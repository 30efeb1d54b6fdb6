// Register fields as the diagrams show them, read back for the texts that explain them.
//
// A field indicator is the field's name, its bit range in brackets, "=" and the bits, most
// significant first: "PLLMUL[3:0]=0111", "SW[1:0]=10", "USBPRE[0]=1"; a single bit may stand
// without a range ("PLLSRC=1"), and blanks may surround the "=" ("JEXTSEL[2:0] = 011").
#pragma once

#include <optional>
#include <string>

namespace FieldCaption {

struct Field {
    std::string name;  // "PLLMUL"
    std::string bits;  // "0111", most significant first, only '0' and '1'
    unsigned value() const;
};

// The field of an indicator caption, or nothing when the caption is not one: no name, no
// "=", bits other than 0 and 1, or fewer or more bits than its range says.
std::optional<Field> Read(const std::string &caption);

// Where a field sits in its register, in words: "бит 16", "биты 21:18".
std::string BitPlace(int high, int low);

// The tip of a field: "RCC_CFGR, биты 21:18 PLLMUL = 0111: PLL умножает на 9".
std::string Tip(const std::string &reg, int high, int low, const std::string &name,
                const std::string &bits, const std::string &meaning);

// The bits of `value` as `width` binary digits, most significant first.
std::string Binary(unsigned value, int width);

}  // namespace FieldCaption
