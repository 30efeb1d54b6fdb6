// The board's pin plan: who claims which pin, which claims collide, the package check, the
// order of the plan and the code that sets up all its pins.
#include "gpio/PinPlan.h"

#include "core/BoardClaims.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gpio;

namespace {

using Lines = std::vector<std::string>;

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

PinId pin(const char *name)
{
    PinId id;
    EXPECT_TRUE(ParsePinName(name, id)) << name;
    return id;
}

PlannedPin input(const char *name, InputKind kind = InputKind::Digital,
                 PullResistor pull = PullResistor::NoPull)
{
    PlannedPin p;
    p.at = pin(name);
    p.inputKind = kind;
    p.pull = pull;
    return p;
}

PlannedPin output(const char *name, PinMode speed = PinMode::Output2MHz,
                  OutputFunction function = OutputFunction::GeneralPurpose,
                  OutputType type = OutputType::PushPull, bool high = false)
{
    PlannedPin p;
    p.at = pin(name);
    p.mode = speed;
    p.outputFunction = function;
    p.outputType = type;
    p.levelHigh = high;
    return p;
}

PinPlan planOf(std::vector<PlannedPin> pins, DebugPort debug = DebugPort::Off)
{
    PinPlan plan;
    plan.debugPort = debug;
    for (const PlannedPin &p : pins) EXPECT_EQ(PutPin(plan, p, Help::DeviceLine::F100), "");
    return plan;
}

// The claims the board's instances give, as their descriptors word them: a USART's TX and
// RX, ADC1's inputs by group, the crystals.
using Claims = std::vector<PinClaim>;

Claims operator+(Claims a, const Claims &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Claims usartPins(int index, bool remap = false)
{
    static const char *const pins[][2] = {{"PA9", "PA10"}, {"PA2", "PA3"}, {"PB10", "PB11"}};
    const std::string name = "USART" + std::to_string(index + 1);
    const bool moved = index == 0 && remap;
    return {{pin(moved ? "PB6" : pins[index][0]), ClaimKind::UsartTx, name + " TX", "выход альтернативной функции"},
            {pin(moved ? "PB7" : pins[index][1]), ClaimKind::UsartRx, name + " RX", "вход"}};
}

Claims adc(std::vector<int> regular, std::vector<int> injected)
{
    Claims claims;
    const auto group = [&claims](const std::vector<int> &channels, ClaimKind kind, const char *name) {
        for (int channel : channels) {
            if (channel > 15) continue;  // the sensor and Vref+ have no pin
            const PinId at = channel < 8 ? PinId{0, channel} : channel < 10 ? PinId{1, channel - 8} : PinId{2, channel - 10};
            claims.push_back({at, kind, "ADC1 IN" + std::to_string(channel) + name, "аналоговый вход", {}, channel});
        }
    };
    group(regular, ClaimKind::AdcRegular, " (регулярная)");
    group(injected, ClaimKind::AdcInjected, " (инжектированная)");
    return claims;
}

Claims hse()
{
    return {{{3, 0}, ClaimKind::Hse, "HSE OSC_IN", "кварцевый резонатор", "OSC_IN"},
            {{3, 1}, ClaimKind::Hse, "HSE OSC_OUT", "кварцевый резонатор", "OSC_OUT"}};
}

Claims lse()
{
    return {{pin("PC14"), ClaimKind::Lse, "LSE OSC32_IN", "кварцевый резонатор"},
            {pin("PC15"), ClaimKind::Lse, "LSE OSC32_OUT", "кварцевый резонатор"}};
}

// A timer's channel pins as its descriptor claims them.
Claims timOutput(const char *at, const char *purpose)
{
    return {{pin(at), ClaimKind::TimOutput, purpose, "выход 50MHz, альтернативная функция, симетричный"}};
}
Claims timInput(const char *at, const char *purpose)
{
    return {{pin(at), ClaimKind::TimInput, purpose, "дискретный вход, третье состояние"}};
}

struct ConflictCase {
    const char *what;
    PinPlan plan;
    Claims claims;
    Lines problems;
};

}  // namespace

TEST(PinPlan, ConflictsOfPlansAndClaims)
{
    const ConflictCase cases[] = {
        {"start state: nothing in the board but the empty plan", PinPlan{}, {}, {}},
        {"USART1, both ADC1 groups on channel 0, LSE", PinPlan{}, usartPins(0) + adc({0}, {0}) + lse(), {}},
        {"USART1 TX under a GPIO output", planOf({output("PA9")}), usartPins(0),
         {"PA9: USART1 TX и выход GPIO"}},
        {"USART1 RX under a GPIO output", planOf({output("PA10")}), usartPins(0),
         {"PA10: USART1 RX и выход GPIO"}},
        {"remapped USART1 leaves PA9 free", planOf({output("PA9")}), usartPins(0, true), {}},
        {"remapped USART1 on PB6", planOf({output("PB6")}), usartPins(0, true),
         {"PB6: USART1 TX и выход GPIO"}},
        {"two USARTs", planOf({output("PA2")}), usartPins(0) + usartPins(1),
         {"PA2: USART2 TX и выход GPIO"}},
        {"TX on an alternate function output, RX on a digital input",
         planOf({output("PB10", PinMode::Output50MHz, OutputFunction::AlternateFunction),
                 input("PB11", InputKind::Digital, PullResistor::PullUp)}),
         usartPins(2), {}},
        {"RX on an analog input", planOf({input("PB11", InputKind::Analog)}), usartPins(2),
         {"PB11: USART3 RX и вход GPIO"}},
        {"an input in both ADC groups, given twice in one", PinPlan{}, adc({2, 2}, {2}), {}},
        {"USART2 TX on an ADC input", PinPlan{}, adc({5, 2}, {}) + usartPins(1),
         {"PA2: USART2 TX и ADC1 IN2 (регулярная)"}},
        {"an analog GPIO input on an ADC input", planOf({input("PB1", InputKind::Analog)}),
         adc({}, {9}), {}},
        {"a digital GPIO input on an ADC input", planOf({input("PA3")}), adc({}, {3}),
         {"PA3: ADC1 IN3 (инжектированная) и вход GPIO"}},
        {"three claims on one pin", planOf({output("PA2")}), adc({2}, {}) + usartPins(1),
         {"PA2: USART2 TX и ADC1 IN2 (регулярная)", "PA2: USART2 TX и выход GPIO",
          "PA2: ADC1 IN2 (регулярная) и выход GPIO"}},
        {"an ADC input the package does not have", PinPlan{}, adc({}, {10, 16}),
         {"PC0: ADC1 IN10 (инжектированная), такого вывода нет в корпусе LQFP48"}},
        {"HSE on OSC_IN and OSC_OUT", planOf({output("PC13")}), hse(), {}},
        {"LSE under a GPIO output", planOf({output("PC14")}), lse(), {"PC14: LSE OSC32_IN и выход GPIO"}},
        {"LSE off frees PC14", planOf({output("PC14")}), hse(), {}},
        {"SWD and JTAG keep PB3", planOf({input("PB3")}, DebugPort::SwdJtag), {},
         {"PB3: отладка JTDO и вход GPIO"}},
        {"SWD only frees PB3 and keeps PA13", planOf({input("PB3"), output("PA13")}, DebugPort::SwdOnly),
         {}, {"PA13: отладка SWDIO и выход GPIO"}},
        {"no debug port frees PA13 and PA14", planOf({output("PA13"), output("PA14")}), {}, {}},
        {"a timer's output on an alternate function output, its input on a pulled input",
         planOf({output("PA8", PinMode::Output10MHz, OutputFunction::AlternateFunction, OutputType::OpenDrain),
                 input("PA6", InputKind::Digital, PullResistor::PullDown)}),
         timOutput("PA8", "TIM1 CH1") + timInput("PA6", "TIM3 CH1"), {}},
        {"a timer's output under a GPIO output", planOf({output("PA0")}), timOutput("PA0", "TIM2 CH1"),
         {"PA0: TIM2 CH1 и выход GPIO"}},
        {"a timer's input on an analog input", planOf({input("PB12", InputKind::Analog)}),
         timInput("PB12", "TIM1 BKIN"), {"PB12: TIM1 BKIN и вход GPIO"}},
        {"a timer's input under an alternate function output",
         planOf({output("PB6", PinMode::Output50MHz, OutputFunction::AlternateFunction)}),
         timInput("PB6", "TIM4 CH1"), {"PB6: TIM4 CH1 и выход GPIO"}},
        {"a timer's output on USART1's TX", PinPlan{}, usartPins(0) + timOutput("PA9", "TIM1 CH2"),
         {"PA9: USART1 TX и TIM1 CH2"}},
        {"a timer's output on an ADC input", PinPlan{}, adc({1}, {}) + timOutput("PA1", "TIM2 CH2"),
         {"PA1: ADC1 IN1 (регулярная) и TIM2 CH2"}},
        {"a remapped timer on JTAG's pins the plan keeps", planOf({}, DebugPort::SwdJtag),
         timOutput("PA15", "TIM2 CH1") + timOutput("PB3", "TIM2 CH2"),
         {"PA15: TIM2 CH1 и отладка JTDI", "PB3: TIM2 CH2 и отладка JTDO"}},
        {"SWD only frees them", planOf({}, DebugPort::SwdOnly),
         timOutput("PA15", "TIM2 CH1") + timOutput("PB3", "TIM2 CH2"), {}},
    };
    for (const ConflictCase &c : cases) {
        const PlanView view = ViewOf(c.plan, Help::DeviceLine::F100, c.claims);
        EXPECT_TRUE(SameLines(c.problems, view.problems)) << c.what;
        std::string summary;
        for (const std::string &p : c.problems) summary += (summary.empty() ? "" : "\n") + p;
        EXPECT_EQ(view.summary, c.problems.empty() ? "Конфликтов нет" : summary) << c.what;
    }
}

// The rows of the table: the plan's pins and every claim, in pin order, a pin's claims in
// one order; the conflicting rows carry their conflicts as tips, and their pins are marked.
TEST(PinPlan, RowsInPinOrderWithTheirColumnsAndConflicts)
{
    PinPlan plan = planOf({output("PA9", PinMode::Output10MHz, OutputFunction::GeneralPurpose,
                                  OutputType::OpenDrain, true),
                           input("PA1", InputKind::Digital, PullResistor::PullDown)},
                          DebugPort::SwdOnly);
    const PlanView view = ViewOf(plan, Help::DeviceLine::F103, adc({1}, {1, 10}) + usartPins(0) + hse());

    struct Row {
        const char *pin, *purpose, *mode;
        bool conflict;
        const char *tip;
    };
    const Row expected[] = {
        {"PA1", "ADC1 IN1 (регулярная)", "аналоговый вход", true, "PA1: ADC1 IN1 (регулярная) и вход GPIO"},
        {"PA1", "ADC1 IN1 (инжектированная)", "аналоговый вход", true, "PA1: ADC1 IN1 (инжектированная) и вход GPIO"},
        {"PA1", "вход GPIO", "дискретный вход, подтяжка к \"земле\"", true,
         "PA1: ADC1 IN1 (регулярная) и вход GPIO\nPA1: ADC1 IN1 (инжектированная) и вход GPIO"},
        {"PA9", "USART1 TX", "выход альтернативной функции", true, "PA9: USART1 TX и выход GPIO"},
        {"PA9", "выход GPIO", "выход 10MHz, общего назначения, открытый сток; уровень 1", true,
         "PA9: USART1 TX и выход GPIO"},
        {"PA10", "USART1 RX", "вход", false, ""},
        {"PA13", "отладка SWDIO", "отладочный порт", false, ""},
        {"PA14", "отладка SWCLK", "отладочный порт", false, ""},
        {"PC0", "ADC1 IN10 (инжектированная)", "аналоговый вход", true,
         "PC0: ADC1 IN10 (инжектированная), такого вывода нет в корпусе LQFP48"},
        {"PD0", "HSE OSC_IN", "кварцевый резонатор", false, ""},
        {"PD1", "HSE OSC_OUT", "кварцевый резонатор", false, ""},
    };
    ASSERT_EQ(view.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const PlanRow &r = view.rows[i];
        EXPECT_EQ(r.pin, expected[i].pin) << i;
        EXPECT_EQ(r.purpose, expected[i].purpose) << i;
        EXPECT_EQ(r.mode, expected[i].mode) << i;
        EXPECT_EQ(r.conflict, expected[i].conflict) << i;
        EXPECT_EQ(r.tip, expected[i].tip) << i;
    }
    EXPECT_EQ(view.rows[2].kind, ClaimKind::Gpio);
    ASSERT_EQ(view.marked.size(), 2u);  // PC0 is no pin of the package to mark
    EXPECT_EQ(view.marked[0].signal, "PA1");
    EXPECT_EQ(view.marked[0].tip, view.rows[2].tip);
    EXPECT_EQ(view.marked[1].signal, "PA9");
    EXPECT_EQ(view.marked[1].tip, "PA9: USART1 TX и выход GPIO");
}

// Pins stay in pin order by number (PA2 before PA10), one entry a pin; putting a pin again
// replaces its entry, removing it takes it out.
TEST(PinPlan, KeepsPinOrderOneEntryAPin)
{
    PinPlan plan;
    for (const char *name : {"PB0", "PA10", "PA2", "PC13", "PA1", "PB15"})
        EXPECT_EQ(PutPin(plan, input(name), Help::DeviceLine::F103), "") << name;
    std::vector<std::string> order;
    for (const PlannedPin &p : plan.pins) order.push_back(PinName(p.at));
    EXPECT_EQ(order, (std::vector<std::string>{"PA1", "PA2", "PA10", "PB0", "PB15", "PC13"}));

    EXPECT_EQ(PutPin(plan, output("PA10", PinMode::Output50MHz), Help::DeviceLine::F103), "");
    ASSERT_EQ(plan.pins.size(), 6u);
    EXPECT_EQ(plan.pins[2], output("PA10", PinMode::Output50MHz));
    ASSERT_NE(FindPin(plan, pin("PA10")), nullptr);
    EXPECT_EQ(FindPin(plan, pin("PA10"))->mode, PinMode::Output50MHz);

    EXPECT_TRUE(RemovePin(plan, pin("PA2")));
    EXPECT_FALSE(RemovePin(plan, pin("PA2")));
    EXPECT_EQ(FindPin(plan, pin("PA2")), nullptr);
    EXPECT_EQ(plan.pins.size(), 5u);
}

// The package has PA0..PA15, PB0..PB15, PC13..PC15 and no other port pin: PD0 and PD1 are
// OSC_IN and OSC_OUT, not port pins, in the pinout of either line.
TEST(PinPlan, RefusesAPinThePackageDoesNotHave)
{
    for (Help::DeviceLine line : {Help::DeviceLine::F100, Help::DeviceLine::F103}) {
        for (const char *name : {"PA0", "PA13", "PA15", "PB2", "PB3", "PB15", "PC13", "PC14", "PC15"}) {
            PinPlan plan;
            EXPECT_EQ(PutPin(plan, input(name), line), "") << name;
            EXPECT_EQ(plan.pins.size(), 1u) << name;
        }
        for (const char *name : {"PC0", "PC12", "PD0", "PD1", "PD2", "PE0", "PG15"}) {
            PinPlan plan = planOf({input("PA1")});
            const PinPlan before = plan;
            const std::string line103 = line == Help::DeviceLine::F103 ? "STM32F103xx" : "STM32F100xx";
            EXPECT_EQ(PutPin(plan, input(name), line),
                      std::string("Вывода ") + name + " нет в корпусе LQFP48 у " + line103 +
                          ": в план он не внесён.");
            EXPECT_EQ(plan, before) << name;
        }
    }
    EXPECT_EQ(Help::PackagePinOf(Help::DeviceLine::F100, "PA0"), 10);
    EXPECT_EQ(Help::PackagePinOf(Help::DeviceLine::F100, "OSC_IN"), 5);
    EXPECT_EQ(Help::PackagePinOf(Help::DeviceLine::F103, "PC14"), 3);
    EXPECT_EQ(Help::PackagePinOf(Help::DeviceLine::F103, "PA14"), 37);
    EXPECT_EQ(Help::PackagePinOf(Help::DeviceLine::F103, "PA1"), 11);  // not PA10 or PA13

    PlannedPin none;
    PinConfig typed = ConfigOf(input("PA1"));
    typed.pinIndex = -1;  // a typed pin that is no entry of the list
    EXPECT_FALSE(PlannedFrom(typed, false, none));
}

// Two ports: the clocks in one statement, the debug port, then each port's output data and
// each of its configuration registers once, every pin named in its comment.
TEST(PinPlan, CodeOfAPlanOnTwoPorts)
{
    const PinPlan plan = planOf(
        {output("PA1", PinMode::Output2MHz, OutputFunction::GeneralPurpose, OutputType::PushPull, true),
         input("PA5", InputKind::Digital, PullResistor::PullDown),
         output("PA9", PinMode::Output50MHz, OutputFunction::AlternateFunction),
         input("PA10"),
         input("PB0", InputKind::Analog),
         output("PB12", PinMode::Output10MHz, OutputFunction::GeneralPurpose, OutputType::OpenDrain),
         output("PB15", PinMode::Output50MHz, OutputFunction::AlternateFunction, OutputType::OpenDrain)},
        DebugPort::SwdOnly);
    EXPECT_TRUE(SameLines(
        {
            "//Настройка выводов по плану",
            "uint32_t tmp;                                   //копия регистра конфигурации",
            "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN              //тактирование GPIOA",
            "             | RCC_APB2ENR_IOPBEN               //GPIOB",
            "             | RCC_APB2ENR_AFIOEN;              //AFIO",
            "AFIO->MAPR = (AFIO->MAPR & ~AFIO_MAPR_SWJ_CFG)  //SWJ_CFG не читается: поле пишется целиком",
            "           | AFIO_MAPR_SWJ_CFG_JTAGDISABLE;     //только SWD: PA15, PB3, PB4 свободны",
            "//GPIOA: PA1, PA5, PA9, PA10",
            "GPIOA->BSRR = GPIO_BSRR_BS1                     //PA1: выход, уровень 1",
            "            | GPIO_BSRR_BR5;                    //PA5: подтяжка к \"земле\"",
            "tmp = GPIOA->CRL;",
            "tmp &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1         //PA1: выход 2MHz, общего назначения, симетричный",
            "       | GPIO_CRL_MODE5 | GPIO_CRL_CNF5);       //PA5: дискретный вход, подтяжка к \"земле\"",
            "tmp |=   GPIO_CRL_MODE1_1                       //PA1",
            "       | GPIO_CRL_CNF5_1;                       //PA5",
            "GPIOA->CRL = tmp;",
            "tmp = GPIOA->CRH;",
            "tmp &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9         //PA9: выход 50MHz, альтернативная функция, симетричный",
            "       | GPIO_CRH_MODE10 | GPIO_CRH_CNF10);     //PA10: дискретный вход, третье состояние",
            "tmp |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1       //PA9",
            "       | GPIO_CRH_CNF10_0;                      //PA10",
            "GPIOA->CRH = tmp;",
            "//GPIOB: PB0, PB12, PB15",
            "GPIOB->BSRR = GPIO_BSRR_BR12;                   //PB12: выход, уровень 0",
            "tmp = GPIOB->CRL;",
            "tmp &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);       //PB0: аналоговый вход",
            "GPIOB->CRL = tmp;",
            "tmp = GPIOB->CRH;",
            "tmp &= ~(GPIO_CRH_MODE12 | GPIO_CRH_CNF12       //PB12: выход 10MHz, общего назначения, открытый сток",
            "       | GPIO_CRH_MODE15 | GPIO_CRH_CNF15);     //PB15: выход 50MHz, альтернативная функция, открытый сток",
            "tmp |=   GPIO_CRH_MODE12_0 | GPIO_CRH_CNF12_0   //PB12",
            "       | GPIO_CRH_MODE15 | GPIO_CRH_CNF15;      //PB15",
            "GPIOB->CRH = tmp;",
        },
        GeneratePlanCode(plan)));
}

// The debug port alone: no port clock, no register variable; the start setting writes
// nothing at all.
TEST(PinPlan, CodeOfTheDebugPortAlone)
{
    EXPECT_TRUE(GeneratePlanCode(PinPlan{}).empty());
    PinPlan off;
    off.debugPort = DebugPort::Off;
    EXPECT_TRUE(SameLines(
        {
            "//Настройка выводов по плану",
            "RCC->APB2ENR |= RCC_APB2ENR_AFIOEN;             //тактирование AFIO",
            "AFIO->MAPR = (AFIO->MAPR & ~AFIO_MAPR_SWJ_CFG)  //SWJ_CFG не читается: поле пишется целиком",
            "           | AFIO_MAPR_SWJ_CFG_DISABLE;         //без отладки: PA13, PA14, PA15, PB3, PB4 свободны",
        },
        GeneratePlanCode(off)));
    const PinPlan kept = planOf({input("PC13", InputKind::Digital, PullResistor::PullUp)},
                                DebugPort::SwdJtag);
    EXPECT_TRUE(SameLines(
        {
            "//Настройка выводов по плану",
            "uint32_t tmp;                                   //копия регистра конфигурации",
            "RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;             //тактирование GPIOC",
            "//GPIOC: PC13",
            "GPIOC->BSRR = GPIO_BSRR_BS13;                   //PC13: подтяжка к плюсу",
            "tmp = GPIOC->CRH;",
            "tmp &= ~(GPIO_CRH_MODE13 | GPIO_CRH_CNF13);     //PC13: дискретный вход, подтяжка к плюсу",
            "tmp |=   GPIO_CRH_CNF13_1;                      //PC13",
            "GPIOC->CRH = tmp;",
        },
        GeneratePlanCode(kept)));
}

// The plan's code for the board's file: the statements of PinPlanInit, its lines the pane's;
// nothing to set up, no unit.
TEST(PinPlan, CodeUnitsOfThePlan)
{
    EXPECT_TRUE(PlanCode(PinPlan{}).units.empty());
    const PinPlan plan = planOf({output("PB12")}, DebugPort::SwdOnly);
    const core::CodeUnits units = PlanCode(plan);
    ASSERT_EQ(units.units.size(), 1u);
    EXPECT_EQ(units.units[0].kind, core::CodeUnit::Kind::Statements);
    EXPECT_EQ(units.units[0].name, "PinPlanInit");
    EXPECT_EQ(units.units[0].purpose, "настройка выводов платы по плану");
    EXPECT_EQ(units.pane(), GeneratePlanCode(plan));
}

// The claims of the board are those of its instances in the board: a USART out of it claims
// nothing, whatever its settings; the clock claims the HSE crystal's pins when the board runs
// HSE. The walker asks no instance out of the board.
TEST(BoardClaims, OnlyTheInstancesInTheBoardClaim)
{
    const auto names = [](const BoardSettings &board) {
        std::vector<std::string> out;
        for (const PinClaim &c : core::BoardClaims(board).pins) out.push_back(PinName(c.at) + " " + c.purpose);
        return out;
    };
    using Names = std::vector<std::string>;
    BoardSettings board;
    EXPECT_EQ(names(board), Names{});
    EXPECT_EQ(core::BoardPlanView(board).rows.size(), 5u);  // the debug port alone

    board.usart[1].inBoard = true;
    EXPECT_EQ(names(board), (Names{"PA2 USART2 TX", "PA3 USART2 RX"}));
    board.usart[0].settings.remap = true;  // USART1's setting, USART1 out of the board
    EXPECT_EQ(names(board), (Names{"PA2 USART2 TX", "PA3 USART2 RX"}));
    board.usart[0].inBoard = true;
    board.usart[1].inBoard = false;
    EXPECT_EQ(names(board), (Names{"PB6 USART1 TX", "PB7 USART1 RX"}));
    board.usart[0].inBoard = false;

    // HSE: the selected line's box, or InitClk starting it for the system clock.
    board.clock.f100.hseOn = true;
    EXPECT_EQ(names(board), (Names{"PD0 HSE OSC_IN", "PD1 HSE OSC_OUT"}));
    board.clock.line = ToolsClock::DeviceLine::F103;
    EXPECT_EQ(names(board), Names{});
    board.clock.f103.systemClock = ToolsClock::SystemClockSource::Pll;
    EXPECT_EQ(names(board), Names{});  // the PLL on HSI/2
    board.clock.f103.pllFromHse = true;
    EXPECT_EQ(names(board), (Names{"PD0 HSE OSC_IN", "PD1 HSE OSC_OUT"}));
    EXPECT_TRUE(core::BoardPlanView(board).problems.empty());

    // A timer claims the pins of its used channels while it is in the board, whatever it is set
    // to out of it.
    board.tim[1].settings.channels[0].mode = tim::ChannelMode::Pwm1;
    board.tim[1].settings.channels[2].mode = tim::ChannelMode::CaptureOwn;
    EXPECT_EQ(names(board), (Names{"PD0 HSE OSC_IN", "PD1 HSE OSC_OUT"}));
    board.tim[1].inBoard = true;
    EXPECT_EQ(names(board), (Names{"PD0 HSE OSC_IN", "PD1 HSE OSC_OUT", "PA0 TIM2 CH1", "PA2 TIM2 CH3"}));
    board.tim[1].settings.remap = 1;  // PA15 for CH1: JTAG's JTDI while the plan keeps JTAG
    EXPECT_EQ(core::BoardPlanView(board).problems, (Lines{"PA15: TIM2 CH1 и отладка JTDI"}));
    board.pinPlan.debugPort = DebugPort::SwdOnly;
    EXPECT_TRUE(core::BoardPlanView(board).problems.empty());
    board.tim[1].inBoard = false;
    EXPECT_EQ(names(board), (Names{"PD0 HSE OSC_IN", "PD1 HSE OSC_OUT"}));

    // A descriptor of two instances, the second in the board.
    core::Peripheral two;
    two.instances = 2;
    two.inBoard = [](const BoardSettings &, int i) { return i == 1; };
    two.claims = [](const BoardSettings &, int i, core::Claims &claims) {
        EXPECT_EQ(i, 1) << "asked for an instance out of the board";
        claims.irqs.push_back({"TIM2_IRQHandler", "TIM2"});
    };
    const core::Claims claims = core::BoardClaims(BoardSettings{}, {&two});
    ASSERT_EQ(claims.irqs.size(), 1u);
    EXPECT_TRUE(claims.pins.empty());
}
