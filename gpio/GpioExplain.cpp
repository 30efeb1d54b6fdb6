#include "gpio/GpioExplain.h"

#include "core/FieldCaption.h"

#include <optional>

namespace gpio {

namespace {

bool listedPin(const PinConfig &pin) { return pin.pinIndex >= 0 && pin.pinIndex <= 15; }

std::string portName(const PinConfig &pin) { return pin.port.empty() ? "GPIOx" : pin.port; }

// Pins 0..7 have their four bits in CRL, pins 8..15 in CRH; MODE is the lower pair.
std::string tip(const PinConfig &pin, const char *field, int lowBit, const std::string &bits,
                const std::string &meaning)
{
    if (!listedPin(pin))
        return portName(pin) + ", вывод «" + pin.pin + "» не из списка: " + field + " = " + bits +
               ": " + meaning;
    const int n = pin.pinIndex;
    const std::string reg = portName(pin) + (n >= 8 ? "_CRH" : "_CRL");
    const int low = 4 * (n % 8) + lowBit;
    return FieldCaption::Tip(reg, low + 1, low, field + std::to_string(n), bits, meaning);
}

std::optional<FieldCaption::Field> twoBits(const std::string &caption, const char *name)
{
    std::optional<FieldCaption::Field> field = FieldCaption::Read(caption);
    if (!field || field->name != name || field->bits.size() != 2) return std::nullopt;
    return field;
}

std::string modeMeaning(unsigned v)
{
    switch (v) {
    case 0: return "вход";
    case 1: return "выход, максимальная частота 10 MHz";
    case 2: return "выход, максимальная частота 2 MHz";
    default: return "выход, максимальная частота 50 MHz";
    }
}

// A pulled input pulls the way its output data bit says.
std::string pulledInput(const PinConfig &pin)
{
    const std::string odr = listedPin(pin)
                                ? "бит " + std::to_string(pin.pinIndex) + " регистра " +
                                      portName(pin) + "_ODR"
                                : "бит ODR вывода";
    switch (pin.pull) {
    case PullResistor::PullUp: return "цифровой вход с подтяжкой к плюсу (" + odr + " = 1)";
    case PullResistor::PullDown: return "цифровой вход с подтяжкой к земле (" + odr + " = 0)";
    default:
        return "цифровой вход с подтяжкой: к плюсу при " + odr + " = 1, к земле при 0";
    }
}

std::string cnfMeaning(unsigned v, bool input, const PinConfig &pin)
{
    if (input) {
        switch (v) {
        case 0: return "аналоговый вход";
        case 1: return "цифровой вход без подтяжки (третье состояние)";
        case 2: return pulledInput(pin);
        default: return "зарезервированное значение";
        }
    }
    switch (v) {
    case 0: return "выход общего назначения, симметричный";
    case 1: return "выход общего назначения, открытый сток";
    case 2: return "альтернативная функция, симметричный выход";
    default: return "альтернативная функция, открытый сток";
    }
}

}  // namespace

std::string ModeFieldTip(const std::string &modeCaption, const PinConfig &pin)
{
    const std::optional<FieldCaption::Field> mode = twoBits(modeCaption, "MODE");
    if (!mode) return {};
    return tip(pin, "MODE", 0, mode->bits, modeMeaning(mode->value()));
}

std::string CnfFieldTip(const std::string &cnfCaption, const std::string &modeCaption,
                        const PinConfig &pin)
{
    const std::optional<FieldCaption::Field> cnf = twoBits(cnfCaption, "CNF");
    if (!cnf) return {};
    const std::optional<FieldCaption::Field> mode = twoBits(modeCaption, "MODE");
    const bool input = mode ? mode->value() == 0 : pin.mode == PinMode::Input;
    return tip(pin, "CNF", 2, cnf->bits, cnfMeaning(cnf->value(), input, pin));
}

}  // namespace gpio
