#include "gpio/Gpio.h"

namespace gpio {

namespace {

// Line tails of the configuration code. A pin numbered 10..15 makes the register field
// name one character longer, so each two-digit tail has one blank fewer before its "//":
// with a five-letter port name every comment then starts in column 34.
enum Tail {
    ClearMode,
    ClearCnf,
    FloatingInput,
    PullUpInput,
    PullDownInput,
    PullResistorOn,
    Speed2MHz,
    Speed10MHz,
    Speed50MHz,
    GeneralPushPull,
    GeneralOpenDrain,
    AlternatePushPull,
    AlternateOpenDrain,
};

struct TailPair {
    const char *oneDigit;
    const char *twoDigit;
};

const TailPair kTails[] = {
    {";   //очистить разряды MODE", ";  //очистить разряды MODE"},  // ClearMode
    {";    //очистить разряды CNF", ";   //очистить разряды CNF"},  // ClearCnf
    {"_0;  //дискретный вход, третье состояние", "_0; //дискретный вход, третье состояние"},  // FloatingInput
    {"_1;  //дискретный вход, подтяжка к плюсу", "_1; //дискретный вход, подтяжка к плюсу"},  // PullUpInput
    {"_1;  //дискретный вход, подтяжка к \"земле\"", "_1; //дискретный вход, подтяжка к \"земле\""},  // PullDownInput
    {";    //включить подтягивающий резистор", ";   //включить подтягивающий резистор"},  // PullResistorOn
    {"_1; //выход, 2MHz", "_1;//выход, 2MHz"},  // Speed2MHz
    {"_0; //выход, 10MHz", "_0;//выход, 10MHz"},  // Speed10MHz
    {";   //выход, 50MHz", ";  //выход, 50MHz"},  // Speed50MHz
    {";    //общего назначения, симетричный", ";   //общего назначения, симетричный"},  // GeneralPushPull
    {"_0;  //общего назначения, открытый сток", "_0; //общего назначения, открытый сток"},  // GeneralOpenDrain
    {"_1;  //альтернативная функция, симетричный", "_1; //альтернативная функция, симетричный"},  // AlternatePushPull
    {";    //альтернативная функция, открытый сток", ";   //альтернативная функция, открытый сток"},  // AlternateOpenDrain
};

bool twoDigitPin(const PinConfig &pin) { return pin.pinIndex >= 10; }

// Pins 0..7 sit in the low configuration register, 8..15 in the high one.
bool highRegister(const PinConfig &pin) { return pin.pinIndex >= 8; }

std::string tail(const PinConfig &pin, Tail row)
{
    return twoDigitPin(pin) ? kTails[row].twoDigit : kTails[row].oneDigit;
}

bool isOutput(const PinConfig &pin) { return pin.mode != PinMode::Input; }

}  // namespace

PinFieldCaptions PinFields(const PinConfig &pin)
{
    PinFieldCaptions f;
    if (!isOutput(pin)) {
        f.mode = "MODE[1:0]=00";
        if (pin.inputKind == InputKind::Analog)
            f.cnf = "CNF[1:0]=00";
        else
            f.cnf = pin.pull != PullResistor::NoPull ? "CNF[1:0]=10" : "CNF[1:0]=01";
        return f;
    }
    switch (pin.mode) {
    case PinMode::Output2MHz: f.mode = "MODE[1:0]=10"; break;
    case PinMode::Output10MHz: f.mode = "MODE[1:0]=01"; break;
    default: f.mode = "MODE[1:0]=11"; break;
    }
    const bool alternate = pin.outputFunction == OutputFunction::AlternateFunction;
    const bool openDrain = pin.outputType == OutputType::OpenDrain;
    f.cnf = alternate ? (openDrain ? "CNF[1:0]=11" : "CNF[1:0]=10")
                      : (openDrain ? "CNF[1:0]=01" : "CNF[1:0]=00");
    return f;
}

PinCircuit CircuitOf(const PinConfig &pin)
{
    PinCircuit c;
    const bool digital = pin.inputKind == InputKind::Digital;
    c.inputStage = !isOutput(pin);
    c.outputStage = isOutput(pin);
    c.pullNetwork = digital;
    c.pullUpWire = digital && pin.pull == PullResistor::PullUp;
    c.pullDownWire = digital && pin.pull == PullResistor::PullDown;
    c.pmosBranch = pin.outputType != OutputType::OpenDrain;
    c.testButtons = digital;
    return c;
}

PullResistor PullAfterWrite(PullResistor pull, PinWrite write)
{
    if (pull == PullResistor::NoPull) return pull;
    switch (write) {
    case PinWrite::Zero: return PullResistor::PullDown;
    case PinWrite::One: return PullResistor::PullUp;
    case PinWrite::Toggle: break;
    }
    return pull == PullResistor::PullUp ? PullResistor::PullDown : PullResistor::PullUp;
}

std::vector<std::string> GeneratePinConfig(const PinConfig &pin)
{
    const std::string &P = pin.port;
    const std::string &N = pin.pin;
    const std::string R = highRegister(pin) ? "CRH" : "CRL";
    const std::string M = (highRegister(pin) ? "GPIO_CRH_MODE" : "GPIO_CRL_MODE") + N;
    const std::string C = (highRegister(pin) ? "GPIO_CRH_CNF" : "GPIO_CRL_CNF") + N;
    const std::string reg = P + "->" + R;

    std::vector<std::string> lines;
    lines.push_back("//Конфигурирование " + P + "." + N);
    lines.push_back(reg + " &= ~" + M + tail(pin, ClearMode));
    lines.push_back(reg + " &= ~" + C + tail(pin, ClearCnf));

    if (!isOutput(pin)) {
        if (pin.inputKind == InputKind::Analog) return lines;  // MODE and CNF stay 00
        switch (pin.pull) {
        case PullResistor::NoPull:
            lines.push_back(reg + " |=  " + C + tail(pin, FloatingInput));
            break;
        case PullResistor::PullUp:
            lines.push_back(reg + " |=  " + C + tail(pin, PullUpInput));
            lines.push_back(P + "->BSRR =  GPIO_BSRR_BS" + N + tail(pin, PullResistorOn));
            break;
        case PullResistor::PullDown:
            lines.push_back(reg + " |=  " + C + tail(pin, PullDownInput));
            lines.push_back(P + "->BSRR =  GPIO_BSRR_BR" + N + tail(pin, PullResistorOn));
            break;
        }
        return lines;
    }

    const Tail speed = pin.mode == PinMode::Output2MHz    ? Speed2MHz
                       : pin.mode == PinMode::Output10MHz ? Speed10MHz
                                                          : Speed50MHz;
    lines.push_back(reg + " |=  " + M + tail(pin, speed));
    const bool alternate = pin.outputFunction == OutputFunction::AlternateFunction;
    const bool openDrain = pin.outputType == OutputType::OpenDrain;
    if (!alternate && !openDrain) {
        // CNF 00 is already there after clearing; the line still states it.
        lines.push_back(reg + " &= ~" + C + tail(pin, GeneralPushPull));
    } else {
        const Tail function = !alternate ? GeneralOpenDrain
                              : openDrain ? AlternateOpenDrain
                                          : AlternatePushPull;
        lines.push_back(reg + " |=  " + C + tail(pin, function));
    }
    return lines;
}

std::vector<std::string> PortClockCode(const PinConfig &pin)
{
    if (pin.portIndex < 0 || pin.portIndex > 6) return {};
    const std::string letter(1, static_cast<char>('A' + pin.portIndex));
    return {"RCC->APB2ENR |= RCC_APB2ENR_IOP" + letter + "EN;   // Разрешить тактирование GPIO" +
            letter};
}

std::vector<std::string> LockCode(const PinConfig &pin)
{
    const std::string &P = pin.port;
    const std::string lockTail = twoDigitPin(pin) ? ";  //включение защиты настроек"
                                                  : ";   //включение защиты настроек";
    // The key is written 1, 0, 1 into LCKK, then LCKR is read twice to confirm the lock.
    return {
        P + "->LCKR |=  GPIO_LCKR_LCK" + pin.pin + lockTail,
        P + "->LCKR |=  GPIO_LCKR_LCKK;   //Записать в LCKK \"1”-\"0”-\"1”",
        P + "->LCKR &= ~GPIO_LCKR_LCKK;   //",
        P + "->LCKR |=  GPIO_LCKR_LCKK;   //",
        "tmp = " + P + "->LCKR;                //Две операции чтения регистра LCKR",
        "tmp = " + P + "->LCKR;                //",
    };
}

std::vector<std::string> WriteCode(const PinConfig &pin, PinWrite write)
{
    const std::string &P = pin.port;
    const std::string &N = pin.pin;
    switch (write) {
    case PinWrite::Zero: return {P + "->BSRR =  GPIO_BSRR_BR" + N + ";  //" + P + "." + N + "=0"};
    case PinWrite::One: return {P + "->BSRR =  GPIO_BSRR_BS" + N + ";  //" + P + "." + N + "=1"};
    case PinWrite::Toggle: break;
    }
    return {P + "->ODR = " + P + "->ODR ^ (1<<" + N + ");  //инвертировать " + P + "." + N};
}

std::vector<std::string> TestCode(const PinConfig &pin, bool forOne)
{
    const std::string &P = pin.port;
    const std::string &N = pin.pin;
    if (forOne) return {"if(" + P + "->IDR & GPIO_IDR_IDR" + N + ") {};       //если на выводе \"1\""};
    return {"if(!(" + P + "->IDR & GPIO_IDR_IDR" + N + ")) {};    //если на выводе \"0\""};
}

}  // namespace gpio

namespace gpio {

const std::vector<std::string> &PortNames()
{
    static const std::vector<std::string> names = {"GPIOA", "GPIOB", "GPIOC", "GPIOD",
                                                   "GPIOE", "GPIOF", "GPIOG"};
    return names;
}

PinConfig WithPin(PinConfig pin, int portIndex, int pinIndex)
{
    const bool portListed = portIndex >= 0 && portIndex < static_cast<int>(PortNames().size());
    pin.portIndex = portListed ? portIndex : -1;
    pin.port = portListed ? PortNames()[portIndex] : std::string();
    const bool pinListed = pinIndex >= 0 && pinIndex < 16;
    pin.pinIndex = pinListed ? pinIndex : -1;
    pin.pin = pinListed ? std::to_string(pinIndex) : std::string();
    return pin;
}

}  // namespace gpio
