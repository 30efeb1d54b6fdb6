// The pin's configuration code, field indicators, circuit parts and snippets.
#include "gpio/Gpio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gpio;

namespace {

using Lines = std::vector<std::string>;

PinConfig pinOf(const std::string &port, int pin, PinMode mode, InputKind kind,
                PullResistor pull, OutputFunction function, OutputType type)
{
    PinConfig p;
    p.portIndex = port.back() - 'A';
    p.port = port;
    p.pinIndex = pin;
    p.pin = std::to_string(pin);
    p.mode = mode;
    p.inputKind = kind;
    p.pull = pull;
    p.outputFunction = function;
    p.outputType = type;
    return p;
}

PinConfig portPin(const std::string &port, int pin)
{
    return pinOf(port, pin, PinMode::Input, InputKind::Analog, PullResistor::NoPull,
                 OutputFunction::GeneralPurpose, OutputType::PushPull);
}

// Whole listings compared line by line; a mismatch shows the first differing line.
::testing::AssertionResult SameLines(const Lines &expected, const Lines &actual)
{
    for (std::size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "<end>";
        const std::string a = i < actual.size() ? actual[i] : "<end>";
        if (e != a)
            return ::testing::AssertionFailure() << "line " << i + 1 << "\n  expected: [" << e
                                                 << "]\n  actual:   [" << a << "]";
    }
    return ::testing::AssertionSuccess();
}

struct ConfigCase {
    const char *what;
    PinConfig pin;
    Lines lines;
};

const ConfigCase kConfigCases[] = {
    {"pull-up input, low register",
     pinOf("GPIOB", 5, PinMode::Input, InputKind::Digital,
           PullResistor::PullUp, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOB.5",
      "GPIOB->CRL &= ~GPIO_CRL_MODE5;   //очистить разряды MODE",
      "GPIOB->CRL &= ~GPIO_CRL_CNF5;    //очистить разряды CNF",
      "GPIOB->CRL |=  GPIO_CRL_CNF5_1;  //дискретный вход, подтяжка к плюсу",
      "GPIOB->BSRR =  GPIO_BSRR_BS5;    //включить подтягивающий резистор"}},
    {"alternate push-pull at 2 MHz, two-digit pin",
     pinOf("GPIOB", 15, PinMode::Output2MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::AlternateFunction, OutputType::PushPull),
     {"//Конфигурирование GPIOB.15",
      "GPIOB->CRH &= ~GPIO_CRH_MODE15;  //очистить разряды MODE",
      "GPIOB->CRH &= ~GPIO_CRH_CNF15;   //очистить разряды CNF",
      "GPIOB->CRH |=  GPIO_CRH_MODE15_1;//выход, 2MHz",
      "GPIOB->CRH |=  GPIO_CRH_CNF15_1; //альтернативная функция, симетричный"}},
    {"analog input, last pin of the low register",
     pinOf("GPIOA", 7, PinMode::Input, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOA.7",
      "GPIOA->CRL &= ~GPIO_CRL_MODE7;   //очистить разряды MODE",
      "GPIOA->CRL &= ~GPIO_CRL_CNF7;    //очистить разряды CNF"}},
    {"analog input, two-digit pin",
     pinOf("GPIOC", 13, PinMode::Input, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOC.13",
      "GPIOC->CRH &= ~GPIO_CRH_MODE13;  //очистить разряды MODE",
      "GPIOC->CRH &= ~GPIO_CRH_CNF13;   //очистить разряды CNF"}},
    {"floating input, pin 8: high register, one-digit tails; output fields play no part",
     pinOf("GPIOC", 8, PinMode::Input, InputKind::Digital,
           PullResistor::NoPull, OutputFunction::AlternateFunction, OutputType::OpenDrain),
     {"//Конфигурирование GPIOC.8",
      "GPIOC->CRH &= ~GPIO_CRH_MODE8;   //очистить разряды MODE",
      "GPIOC->CRH &= ~GPIO_CRH_CNF8;    //очистить разряды CNF",
      "GPIOC->CRH |=  GPIO_CRH_CNF8_0;  //дискретный вход, третье состояние"}},
    {"pull-down input, pin 9",
     pinOf("GPIOD", 9, PinMode::Input, InputKind::Digital,
           PullResistor::PullDown, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOD.9",
      "GPIOD->CRH &= ~GPIO_CRH_MODE9;   //очистить разряды MODE",
      "GPIOD->CRH &= ~GPIO_CRH_CNF9;    //очистить разряды CNF",
      "GPIOD->CRH |=  GPIO_CRH_CNF9_1;  //дискретный вход, подтяжка к \"земле\"",
      "GPIOD->BSRR =  GPIO_BSRR_BR9;    //включить подтягивающий резистор"}},
    {"pull-down input, pin 10",
     pinOf("GPIOE", 10, PinMode::Input, InputKind::Digital,
           PullResistor::PullDown, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOE.10",
      "GPIOE->CRH &= ~GPIO_CRH_MODE10;  //очистить разряды MODE",
      "GPIOE->CRH &= ~GPIO_CRH_CNF10;   //очистить разряды CNF",
      "GPIOE->CRH |=  GPIO_CRH_CNF10_1; //дискретный вход, подтяжка к \"земле\"",
      "GPIOE->BSRR =  GPIO_BSRR_BR10;   //включить подтягивающий резистор"}},
    {"floating input, pin 12",
     pinOf("GPIOB", 12, PinMode::Input, InputKind::Digital,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOB.12",
      "GPIOB->CRH &= ~GPIO_CRH_MODE12;  //очистить разряды MODE",
      "GPIOB->CRH &= ~GPIO_CRH_CNF12;   //очистить разряды CNF",
      "GPIOB->CRH |=  GPIO_CRH_CNF12_0; //дискретный вход, третье состояние"}},
    {"pull-up input, two-digit pin",
     pinOf("GPIOG", 11, PinMode::Input, InputKind::Digital,
           PullResistor::PullUp, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOG.11",
      "GPIOG->CRH &= ~GPIO_CRH_MODE11;  //очистить разряды MODE",
      "GPIOG->CRH &= ~GPIO_CRH_CNF11;   //очистить разряды CNF",
      "GPIOG->CRH |=  GPIO_CRH_CNF11_1; //дискретный вход, подтяжка к плюсу",
      "GPIOG->BSRR =  GPIO_BSRR_BS11;   //включить подтягивающий резистор"}},
    {"general push-pull at 10 MHz",
     pinOf("GPIOF", 0, PinMode::Output10MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOF.0",
      "GPIOF->CRL &= ~GPIO_CRL_MODE0;   //очистить разряды MODE",
      "GPIOF->CRL &= ~GPIO_CRL_CNF0;    //очистить разряды CNF",
      "GPIOF->CRL |=  GPIO_CRL_MODE0_0; //выход, 10MHz",
      "GPIOF->CRL &= ~GPIO_CRL_CNF0;    //общего назначения, симетричный"}},
    {"general open drain at 50 MHz; the kept pull-up plays no part",
     pinOf("GPIOA", 9, PinMode::Output50MHz, InputKind::Digital,
           PullResistor::PullUp, OutputFunction::GeneralPurpose, OutputType::OpenDrain),
     {"//Конфигурирование GPIOA.9",
      "GPIOA->CRH &= ~GPIO_CRH_MODE9;   //очистить разряды MODE",
      "GPIOA->CRH &= ~GPIO_CRH_CNF9;    //очистить разряды CNF",
      "GPIOA->CRH |=  GPIO_CRH_MODE9;   //выход, 50MHz",
      "GPIOA->CRH |=  GPIO_CRH_CNF9_0;  //общего назначения, открытый сток"}},
    {"alternate open drain at 2 MHz",
     pinOf("GPIOC", 7, PinMode::Output2MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::AlternateFunction, OutputType::OpenDrain),
     {"//Конфигурирование GPIOC.7",
      "GPIOC->CRL &= ~GPIO_CRL_MODE7;   //очистить разряды MODE",
      "GPIOC->CRL &= ~GPIO_CRL_CNF7;    //очистить разряды CNF",
      "GPIOC->CRL |=  GPIO_CRL_MODE7_1; //выход, 2MHz",
      "GPIOC->CRL |=  GPIO_CRL_CNF7;    //альтернативная функция, открытый сток"}},
    {"general open drain at 10 MHz, two-digit pin",
     pinOf("GPIOD", 15, PinMode::Output10MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::OpenDrain),
     {"//Конфигурирование GPIOD.15",
      "GPIOD->CRH &= ~GPIO_CRH_MODE15;  //очистить разряды MODE",
      "GPIOD->CRH &= ~GPIO_CRH_CNF15;   //очистить разряды CNF",
      "GPIOD->CRH |=  GPIO_CRH_MODE15_0;//выход, 10MHz",
      "GPIOD->CRH |=  GPIO_CRH_CNF15_0; //общего назначения, открытый сток"}},
    {"alternate open drain at 50 MHz, two-digit pin",
     pinOf("GPIOE", 11, PinMode::Output50MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::AlternateFunction, OutputType::OpenDrain),
     {"//Конфигурирование GPIOE.11",
      "GPIOE->CRH &= ~GPIO_CRH_MODE11;  //очистить разряды MODE",
      "GPIOE->CRH &= ~GPIO_CRH_CNF11;   //очистить разряды CNF",
      "GPIOE->CRH |=  GPIO_CRH_MODE11;  //выход, 50MHz",
      "GPIOE->CRH |=  GPIO_CRH_CNF11;   //альтернативная функция, открытый сток"}},
    {"general push-pull at 2 MHz, pin 8",
     pinOf("GPIOB", 8, PinMode::Output2MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOB.8",
      "GPIOB->CRH &= ~GPIO_CRH_MODE8;   //очистить разряды MODE",
      "GPIOB->CRH &= ~GPIO_CRH_CNF8;    //очистить разряды CNF",
      "GPIOB->CRH |=  GPIO_CRH_MODE8_1; //выход, 2MHz",
      "GPIOB->CRH &= ~GPIO_CRH_CNF8;    //общего назначения, симетричный"}},
    {"general push-pull at 50 MHz, two-digit pin",
     pinOf("GPIOG", 13, PinMode::Output50MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::GeneralPurpose, OutputType::PushPull),
     {"//Конфигурирование GPIOG.13",
      "GPIOG->CRH &= ~GPIO_CRH_MODE13;  //очистить разряды MODE",
      "GPIOG->CRH &= ~GPIO_CRH_CNF13;   //очистить разряды CNF",
      "GPIOG->CRH |=  GPIO_CRH_MODE13;  //выход, 50MHz",
      "GPIOG->CRH &= ~GPIO_CRH_CNF13;   //общего назначения, симетричный"}},
    {"alternate push-pull at 10 MHz",
     pinOf("GPIOA", 3, PinMode::Output10MHz, InputKind::Analog,
           PullResistor::NoPull, OutputFunction::AlternateFunction, OutputType::PushPull),
     {"//Конфигурирование GPIOA.3",
      "GPIOA->CRL &= ~GPIO_CRL_MODE3;   //очистить разряды MODE",
      "GPIOA->CRL &= ~GPIO_CRL_CNF3;    //очистить разряды CNF",
      "GPIOA->CRL |=  GPIO_CRL_MODE3_0; //выход, 10MHz",
      "GPIOA->CRL |=  GPIO_CRL_CNF3_1;  //альтернативная функция, симетричный"}},
};

}  // namespace

TEST(GpioConfig, ListingOfEveryModeAndWidthClass)
{
    for (const ConfigCase &c : kConfigCases)
        EXPECT_TRUE(SameLines(c.lines, GeneratePinConfig(c.pin))) << c.what;
}

TEST(GpioConfig, CommentsFormOneColumnForEveryPinAndPort)
{
    const PinMode modes[] = {PinMode::Input, PinMode::Output2MHz, PinMode::Output10MHz,
                             PinMode::Output50MHz};
    for (char letter = 'A'; letter <= 'G'; ++letter)
        for (int pin = 0; pin < 16; ++pin)
            for (PinMode mode : modes)
                for (InputKind kind : {InputKind::Analog, InputKind::Digital})
                    for (PullResistor pull : {PullResistor::NoPull, PullResistor::PullUp,
                                              PullResistor::PullDown})
                        for (OutputFunction function : {OutputFunction::GeneralPurpose,
                                                        OutputFunction::AlternateFunction})
                            for (OutputType type : {OutputType::OpenDrain, OutputType::PushPull}) {
                                const Lines lines = GeneratePinConfig(pinOf(
                                    std::string("GPIO") + letter, pin, mode, kind, pull, function, type));
                                const bool expectFive = mode != PinMode::Input ||
                                                        (kind == InputKind::Digital &&
                                                         pull != PullResistor::NoPull);
                                if (expectFive) EXPECT_EQ(lines.size(), 5u);
                                for (std::size_t i = 1; i < lines.size(); ++i)
                                    ASSERT_EQ(lines[i].find("//"), 33u)
                                        << letter << pin << " line " << i + 1 << ": " << lines[i];
                            }
}

TEST(GpioFields, ModeAndCnfOfEveryConfiguration)
{
    struct Case {
        PinConfig pin;
        const char *mode;
        const char *cnf;
    } cases[] = {
        {pinOf("GPIOB", 0, PinMode::Input, InputKind::Analog, PullResistor::NoPull,
               OutputFunction::AlternateFunction, OutputType::OpenDrain), "MODE[1:0]=00", "CNF[1:0]=00"},
        {pinOf("GPIOB", 0, PinMode::Input, InputKind::Digital, PullResistor::NoPull,
               OutputFunction::GeneralPurpose, OutputType::PushPull), "MODE[1:0]=00", "CNF[1:0]=01"},
        {pinOf("GPIOB", 0, PinMode::Input, InputKind::Digital, PullResistor::PullUp,
               OutputFunction::GeneralPurpose, OutputType::PushPull), "MODE[1:0]=00", "CNF[1:0]=10"},
        {pinOf("GPIOB", 0, PinMode::Input, InputKind::Digital, PullResistor::PullDown,
               OutputFunction::GeneralPurpose, OutputType::PushPull), "MODE[1:0]=00", "CNF[1:0]=10"},
        {pinOf("GPIOB", 0, PinMode::Output2MHz, InputKind::Digital, PullResistor::PullUp,
               OutputFunction::GeneralPurpose, OutputType::PushPull), "MODE[1:0]=10", "CNF[1:0]=00"},
        {pinOf("GPIOB", 0, PinMode::Output10MHz, InputKind::Analog, PullResistor::NoPull,
               OutputFunction::GeneralPurpose, OutputType::OpenDrain), "MODE[1:0]=01", "CNF[1:0]=01"},
        {pinOf("GPIOB", 0, PinMode::Output50MHz, InputKind::Analog, PullResistor::NoPull,
               OutputFunction::AlternateFunction, OutputType::PushPull), "MODE[1:0]=11", "CNF[1:0]=10"},
        {pinOf("GPIOB", 0, PinMode::Output2MHz, InputKind::Analog, PullResistor::NoPull,
               OutputFunction::AlternateFunction, OutputType::OpenDrain), "MODE[1:0]=10", "CNF[1:0]=11"},
    };
    for (const Case &c : cases) {
        const PinFieldCaptions f = PinFields(c.pin);
        EXPECT_EQ(f.mode, c.mode);
        EXPECT_EQ(f.cnf, c.cnf) << c.mode;
    }
}

TEST(GpioCircuit, PartsFollowTheModeKindPullAndType)
{
    // Output mode keeps the digital pull-up of the input side: its network stays "shown"
    // inside the hidden input stage, and the test buttons stay enabled.
    const PinCircuit kept = CircuitOf(pinOf("GPIOA", 1, PinMode::Output10MHz, InputKind::Digital,
                                            PullResistor::PullUp, OutputFunction::GeneralPurpose,
                                            OutputType::OpenDrain));
    EXPECT_FALSE(kept.inputStage);
    EXPECT_TRUE(kept.outputStage);
    EXPECT_TRUE(kept.pullNetwork);
    EXPECT_TRUE(kept.pullUpWire);
    EXPECT_FALSE(kept.pullDownWire);
    EXPECT_FALSE(kept.pmosBranch);
    EXPECT_TRUE(kept.testButtons);

    const PinCircuit analog = CircuitOf(portPin("GPIOA", 1));
    EXPECT_TRUE(analog.inputStage);
    EXPECT_FALSE(analog.outputStage);
    EXPECT_FALSE(analog.pullNetwork);
    EXPECT_FALSE(analog.pullUpWire);
    EXPECT_FALSE(analog.pullDownWire);
    EXPECT_TRUE(analog.pmosBranch);
    EXPECT_FALSE(analog.testButtons);

    const PinCircuit down = CircuitOf(pinOf("GPIOA", 1, PinMode::Input, InputKind::Digital,
                                            PullResistor::PullDown, OutputFunction::GeneralPurpose,
                                            OutputType::PushPull));
    EXPECT_TRUE(down.pullNetwork);
    EXPECT_FALSE(down.pullUpWire);
    EXPECT_TRUE(down.pullDownWire);
}

TEST(GpioSnippets, PortClockOfEveryPortAndOfNone)
{
    const char *lines[] = {
        "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;   // Разрешить тактирование GPIOA",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;   // Разрешить тактирование GPIOB",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;   // Разрешить тактирование GPIOC",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPDEN;   // Разрешить тактирование GPIOD",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPEEN;   // Разрешить тактирование GPIOE",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPFEN;   // Разрешить тактирование GPIOF",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPGEN;   // Разрешить тактирование GPIOG",
    };
    for (int port = 0; port < 7; ++port) {
        PinConfig p = portPin(std::string("GPIO") + char('A' + port), 0);
        EXPECT_TRUE(SameLines({lines[port]}, PortClockCode(p))) << port;
    }
    PinConfig none = portPin("GPIOA", 0);
    none.portIndex = -1;
    none.port.clear();
    EXPECT_TRUE(PortClockCode(none).empty());
}

TEST(GpioSnippets, LockSequenceOfBothWidthClasses)
{
    EXPECT_TRUE(SameLines({"GPIOB->LCKR |=  GPIO_LCKR_LCK9;   //включение защиты настроек",
                           "GPIOB->LCKR |=  GPIO_LCKR_LCKK;   //Записать в LCKK \"1”-\"0”-\"1”",
                           "GPIOB->LCKR &= ~GPIO_LCKR_LCKK;   //",
                           "GPIOB->LCKR |=  GPIO_LCKR_LCKK;   //",
                           "tmp = GPIOB->LCKR;                //Две операции чтения регистра LCKR",
                           "tmp = GPIOB->LCKR;                //"},
                          LockCode(portPin("GPIOB", 9))));
    EXPECT_TRUE(SameLines({"GPIOE->LCKR |=  GPIO_LCKR_LCK10;  //включение защиты настроек",
                           "GPIOE->LCKR |=  GPIO_LCKR_LCKK;   //Записать в LCKK \"1”-\"0”-\"1”",
                           "GPIOE->LCKR &= ~GPIO_LCKR_LCKK;   //",
                           "GPIOE->LCKR |=  GPIO_LCKR_LCKK;   //",
                           "tmp = GPIOE->LCKR;                //Две операции чтения регистра LCKR",
                           "tmp = GPIOE->LCKR;                //"},
                          LockCode(portPin("GPIOE", 10))));
}

TEST(GpioSnippets, WriteToggleAndTestLines)
{
    const PinConfig b5 = portPin("GPIOB", 5);
    EXPECT_TRUE(SameLines({"GPIOB->BSRR =  GPIO_BSRR_BR5;  //GPIOB.5=0"}, WriteCode(b5, PinWrite::Zero)));
    EXPECT_TRUE(SameLines({"GPIOB->BSRR =  GPIO_BSRR_BS5;  //GPIOB.5=1"}, WriteCode(b5, PinWrite::One)));
    EXPECT_TRUE(SameLines({"GPIOB->ODR = GPIOB->ODR ^ (1<<5);  //инвертировать GPIOB.5"}, WriteCode(b5, PinWrite::Toggle)));
    const PinConfig c13 = portPin("GPIOC", 13);
    EXPECT_TRUE(SameLines({"if(!(GPIOC->IDR & GPIO_IDR_IDR13)) {};    //если на выводе \"0\""}, TestCode(c13, false)));
    EXPECT_TRUE(SameLines({"if(GPIOC->IDR & GPIO_IDR_IDR13) {};       //если на выводе \"1\""}, TestCode(c13, true)));
}

TEST(GpioSnippets, PullResistorFollowsTheWrittenBit)
{
    struct Case {
        PullResistor before;
        PinWrite write;
        PullResistor after;
    } cases[] = {
        {PullResistor::NoPull, PinWrite::Zero, PullResistor::NoPull},
        {PullResistor::NoPull, PinWrite::One, PullResistor::NoPull},
        {PullResistor::NoPull, PinWrite::Toggle, PullResistor::NoPull},
        {PullResistor::PullUp, PinWrite::Zero, PullResistor::PullDown},
        {PullResistor::PullDown, PinWrite::Zero, PullResistor::PullDown},
        {PullResistor::PullDown, PinWrite::One, PullResistor::PullUp},
        {PullResistor::PullUp, PinWrite::One, PullResistor::PullUp},
        {PullResistor::PullUp, PinWrite::Toggle, PullResistor::PullDown},
        {PullResistor::PullDown, PinWrite::Toggle, PullResistor::PullUp},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PullAfterWrite(c.before, c.write), c.after)
            << int(c.before) << " write " << int(c.write);
}
