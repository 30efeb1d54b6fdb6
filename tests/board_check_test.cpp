// The board's check: each class of verdict from a small board, with its text, severity, the
// instance and the setting it points at; what must pass without a verdict; the counts of the
// window's button in their Russian forms.
#include "core/BoardCheck.h"

#include "clock/ClockReadings.h"
#include "core/Registry.h"
#include "tim/Tim.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using core::Verdict;
using Severity = core::Verdict::Severity;

std::string Describe(const std::vector<Verdict> &verdicts)
{
    std::string out;
    for (const Verdict &v : verdicts)
        out += std::string(core::SeverityWord(v.severity)) + ": " + v.text + " [" + v.peripheral +
               " " + std::to_string(v.instance) + " " + v.setting + "]\n";
    return out;
}

// What a test expects of one verdict.
struct Expected {
    Severity severity;
    std::string text, peripheral;
    int instance;
    std::string setting;
};

void ExpectVerdicts(const BoardSettings &board, const std::vector<Expected> &expected)
{
    const std::vector<Verdict> got = core::CheckBoard(board);
    ASSERT_EQ(got.size(), expected.size()) << Describe(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].severity, expected[i].severity) << i << "\n" << Describe(got);
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].peripheral, expected[i].peripheral) << i;
        EXPECT_EQ(got[i].instance, expected[i].instance) << i;
        EXPECT_EQ(got[i].setting, expected[i].setting) << i;
    }
}

gpio::PlannedPin Pin(int port, int pin, gpio::PinMode mode,
                     gpio::InputKind input = gpio::InputKind::Analog)
{
    gpio::PlannedPin p;
    p.at = {port, pin};
    p.mode = mode;
    p.inputKind = input;
    return p;
}

// STM32F103xx at 72 MHz from an 8 MHz crystal, every bus within its limit.
BoardSettings BluePill()
{
    BoardSettings b;
    b.clock.line = ToolsClock::DeviceLine::F103;
    auto &d = b.clock.f103;
    d.hseOn = true;
    d.pllFromHse = true;
    d.pllOn = true;
    d.pllMul = 7;  // x9
    d.systemClock = ToolsClock::SystemClockSource::Pll;
    d.apb1 = 1;  // 36 MHz
    d.adc = 2;   // 12 MHz
    d.usb = 1;   // 48 MHz
    return b;
}

}  // namespace

TEST(BoardCheck, StartStateAndAWellMadeBoardPass)
{
    EXPECT_TRUE(core::CheckBoard(BoardSettings{}).empty()) << Describe(core::CheckBoard(BoardSettings{}));
    BoardSettings board = BluePill();
    board.usart[0].inBoard = true;
    board.adcInBoard.regular = board.adcInBoard.injected = true;
    board.adc.sampleTime.adcClockIndex = 11;  // the clock tab's 12 MHz
    // A GPIO entry set up as its claim needs it shares the pin: analog input under ADC1.
    board.pinPlan.pins = {Pin(0, 0, gpio::PinMode::Input), Pin(2, 13, gpio::PinMode::Output2MHz)};
    EXPECT_TRUE(core::CheckBoard(board).empty()) << Describe(core::CheckBoard(board));
}

TEST(BoardCheck, ClocksOverTheirLimits)
{
    const std::string f100 = "clock.stm32f100.", f103 = "clock.stm32f103.";
    {
        SCOPED_TRACE("STM32F100xx, HSI/2 x 16 on the PLL: PLLCLK, HCLK and ADCCLK too fast");
        BoardSettings b;
        b.clock.f100.pllMul = 14;
        b.clock.f100.systemClock = ToolsClock::SystemClockSource::Pll;
        ExpectVerdicts(b, {
            {Severity::Warning, "PLLCLK = 64MHz вне диапазона от 16 до 24MHz (STM32F100xx)", "clock", 0, f100 + "pll_multiplier"},
            {Severity::Warning, "HCLK = 64MHz выше предела 24MHz (STM32F100xx)", "clock", 0, f100 + "ahb_prescaler"},
            {Severity::Warning, "ADCCLK = 32MHz выше предела 12MHz (STM32F100xx)", "clock", 0, f100 + "adc_prescaler"},
        });
        b.clock.f100.systemClock = ToolsClock::SystemClockSource::Hsi;  // the PLL runs no more
        ExpectVerdicts(b, {});
        b.clock.f100.pllOn = true;  // ... unless its box is ticked: InitClk starts it on HSI/2
        ExpectVerdicts(b, {{Severity::Warning, "PLLCLK = 64MHz вне диапазона от 16 до 24MHz (STM32F100xx)",
                            "clock", 0, f100 + "pll_multiplier"}});
        b.clock.f100.pllFromHse = true;  // from HSE, which InitClk does not start for HSI
        ExpectVerdicts(b, {});
    }
    {
        SCOPED_TRACE("STM32F100xx, 8 MHz through PREDIV1 /16: the PLL's input too slow");
        BoardSettings b;
        b.clock.f100.prediv1 = 15;
        b.clock.f100.pllFromHse = true;
        b.clock.f100.pllMul = 14;  // 0.5 x 16 = 8 MHz: below the output's range as well
        b.clock.f100.systemClock = ToolsClock::SystemClockSource::Pll;
        ExpectVerdicts(b, {
            {Severity::Warning, "вход PLL = 0.5MHz вне диапазона от 1 до 24MHz (STM32F100xx)", "clock", 0, f100 + "prediv1"},
            {Severity::Warning, "PLLCLK = 8MHz вне диапазона от 16 до 24MHz (STM32F100xx)", "clock", 0, f100 + "pll_multiplier"},
        });
    }
    {
        SCOPED_TRACE("STM32F103xx: APB1 undivided, ADC /4, then 16 MHz x 16 under AHB /4");
        BoardSettings b = BluePill();
        b.clock.f103.apb1 = 0;
        b.clock.f103.adc = 1;
        ExpectVerdicts(b, {
            {Severity::Warning, "PCLK1 = 72MHz выше предела 36MHz (STM32F103xx)", "clock", 0, f103 + "apb1_prescaler"},
            {Severity::Warning, "ADCCLK = 18MHz выше предела 14MHz (STM32F103xx)", "clock", 0, f103 + "adc_prescaler"},
        });
        b = BluePill();
        b.clock.f103.hse = "16MHz";
        b.clock.f103.pllMul = 14;
        b.clock.f103.ahb = 2;  // HCLK 64 MHz, PCLK2 64, ADCCLK 64 / 6
        b.clock.f103.apb1 = 1;
        ExpectVerdicts(b, {
            {Severity::Warning, "PLLCLK = 256MHz вне диапазона от 16 до 72MHz (STM32F103xx)", "clock", 0, f103 + "pll_multiplier"},
        });
    }
}

// USBCLK is judged once a peripheral of the board uses USB; none does yet, so the start of
// STM32F103xx (USB label red at 8 MHz) passes, while the reading itself knows the rule.
TEST(BoardCheck, UsbClockOnlyForABoardThatUsesUsb)
{
    BoardSettings b;
    b.clock.line = ToolsClock::DeviceLine::F103;
    EXPECT_TRUE(core::CheckBoard(b).empty()) << Describe(core::CheckBoard(b));
    const auto readings = ToolsClock::ReadClocks(b.clock, true);
    const auto usb = std::find_if(readings.begin(), readings.end(),
                                  [](const ToolsClock::ClockReading &r) { return r.name == "USBCLK"; });
    ASSERT_NE(usb, readings.end());
    EXPECT_TRUE(usb->over);
    EXPECT_EQ(ToolsClock::OverLimitText(*usb, b.clock.line), "USBCLK = 8MHz, а USB работает только при 48MHz");
    const auto used = ToolsClock::ReadClocks(BluePill().clock, true);
    EXPECT_TRUE(std::none_of(used.begin(), used.end(), [](const auto &r) { return r.over; }));
}

TEST(BoardCheck, AdcTimesAtAnotherClockThanTheClockTabs)
{
    BoardSettings b = BluePill();  // ADCCLK 12 MHz; the conversion-time sub-tab starts at 14 MHz
    EXPECT_TRUE(core::CheckBoard(b).empty()) << "ADC1 out of the board";
    b.adcInBoard.comparator = true;
    ExpectVerdicts(b, {{Severity::Warning,
                        "время преобразования ADC1 рассчитано при ADCCLK = 14 MHz, а вкладка "
                        "«Тактирование» дает ADCCLK = 12MHz",
                        "adc", 0, "adc.clock_mhz"}});
    b.adc.sampleTime.adcClockIndex = 11;
    ExpectVerdicts(b, {});
}

// Channels 10 to 15 are PC0..PC5, which LQFP48 does not bring out; the window offers them.
TEST(BoardCheck, AdcChannelWithoutAPinOnThePackage)
{
    BoardSettings b;
    b.adc.sampleTime.adcClockIndex = 3;  // the clock tab's 4 MHz
    b.adc.injected.countIndex = 1;
    b.adc.injected.channel = {3, 12, 0, 0};
    b.adc.comparator.allChannels = false;
    b.adc.comparator.channelText = "15";
    ExpectVerdicts(b, {});  // nothing in the board
    b.adcInBoard.injected = b.adcInBoard.comparator = true;
    ExpectVerdicts(b, {
        {Severity::Error, "канал 12 ADC1 (инжектированная группа, преобразование 2): вывода PC2 нет в корпусе LQFP48", "adc", 0, "adc.injected.channel_2"},
        {Severity::Error, "канал 15 ADC1 (оконный компаратор): вывода PC5 нет в корпусе LQFP48", "adc", 0, "adc.comparator.channel"},
    });
}

TEST(BoardCheck, PinsThatCannotBeShared)
{
    BoardSettings b = BluePill();
    b.pinPlan.pins = {Pin(0, 9, gpio::PinMode::Output2MHz)};
    ExpectVerdicts(b, {});  // USART1 out of the board claims nothing
    b.usart[0].inBoard = true;
    ExpectVerdicts(b, {{Severity::Error, "PA9: USART1 TX и выход GPIO", "ports", 0, "ports.plan[0].pin"}});
    // ADC1's analog input under the plan's pulled-up digital input (the button on PA0).
    b = BluePill();
    b.adc.sampleTime.adcClockIndex = 11;
    b.adcInBoard.regular = true;
    b.pinPlan.pins = {Pin(0, 0, gpio::PinMode::Input, gpio::InputKind::Digital)};
    ExpectVerdicts(b, {{Severity::Error, "PA0: ADC1 IN0 (регулярная) и вход GPIO", "ports", 0, "ports.plan[0].pin"}});
    // A plan's pin the package does not have (read from a file: the window refuses it).
    b = BluePill();
    b.pinPlan.pins = {Pin(2, 8, gpio::PinMode::Output2MHz)};
    ExpectVerdicts(b, {{Severity::Error, "PC8: выход GPIO, такого вывода нет в корпусе LQFP48", "ports", 0, "ports.plan[0].pin"}});
}

TEST(BoardCheck, BackupDomainPinsDriveAtTwoMegahertzAtMost)
{
    BoardSettings b;
    b.pinPlan.pins = {Pin(1, 13, gpio::PinMode::Output50MHz), Pin(2, 13, gpio::PinMode::Output50MHz),
                      Pin(2, 14, gpio::PinMode::Output2MHz), Pin(2, 15, gpio::PinMode::Output10MHz)};
    b.pinPlan.pins[1].outputFunction = gpio::OutputFunction::AlternateFunction;
    ExpectVerdicts(b, {
        {Severity::Warning, "PC13: выход 50MHz, а PC13, PC14 и PC15 допускают выход не быстрее 2MHz (и ток до 3 мА)", "ports", 0, "ports.plan[1].mode"},
        {Severity::Warning, "PC15: выход 10MHz, а PC13, PC14 и PC15 допускают выход не быстрее 2MHz (и ток до 3 мА)", "ports", 0, "ports.plan[3].mode"},
    });
}

TEST(BoardCheck, ErrorsComeFirst)
{
    BoardSettings b;
    b.pinPlan.pins = {Pin(2, 8, gpio::PinMode::Output2MHz), Pin(2, 13, gpio::PinMode::Output50MHz)};
    const std::vector<Verdict> got = core::CheckBoard(b);
    ASSERT_EQ(got.size(), 2u) << Describe(got);
    EXPECT_EQ(got[0].severity, Severity::Error);
    EXPECT_EQ(got[1].severity, Severity::Warning);
    EXPECT_EQ(core::CheckSummary(got), "Проверка: 1 ошибка, 1 предупреждение");
}

TEST(BoardCheck, CountsInTheirRussianForms)
{
    const struct {
        int n;
        const char *errors, *warnings;
    } cases[] = {
        {1, "1 ошибка", "1 предупреждение"},      {2, "2 ошибки", "2 предупреждения"},
        {4, "4 ошибки", "4 предупреждения"},      {5, "5 ошибок", "5 предупреждений"},
        {11, "11 ошибок", "11 предупреждений"},   {12, "12 ошибок", "12 предупреждений"},
        {14, "14 ошибок", "14 предупреждений"},   {21, "21 ошибка", "21 предупреждение"},
        {22, "22 ошибки", "22 предупреждения"},   {25, "25 ошибок", "25 предупреждений"},
        {111, "111 ошибок", "111 предупреждений"}, {0, "0 ошибок", "0 предупреждений"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(core::Counted(c.n, "ошибка", "ошибки", "ошибок"), c.errors);
        EXPECT_EQ(core::Counted(c.n, "предупреждение", "предупреждения", "предупреждений"), c.warnings);
    }
    auto verdicts = [](int errors, int warnings) {
        std::vector<Verdict> v(static_cast<std::size_t>(errors), Verdict{Severity::Error, "e", "", 0, ""});
        v.resize(static_cast<std::size_t>(errors + warnings), Verdict{Severity::Warning, "w", "", 0, ""});
        return v;
    };
    EXPECT_EQ(core::CheckSummary({}), "Проверка: замечаний нет");
    EXPECT_EQ(core::CheckSummary(verdicts(1, 2)), "Проверка: 1 ошибка, 2 предупреждения");
    EXPECT_EQ(core::CheckSummary(verdicts(0, 5)), "Проверка: 5 предупреждений");
    EXPECT_EQ(core::CheckSummary(verdicts(3, 0)), "Проверка: 3 ошибки");
}

// A DMA1 channel in the board serves its row's first request; the instance it serves must
// be in the board too. ADC1's regular group and channel 1's own setting are one claim.
TEST(BoardCheck, DmaChannelServingAnInstanceOutOfTheBoard)
{
    BoardSettings b;
    b.dma[3].inBoard = true;  // USART1_TX
    ExpectVerdicts(b, {{Severity::Error, "канал 4 DMA1 обслуживает запрос USART1_TX, а USART1 не в проекте",
                        "dma", 3, "dma.channel4.in_board"}});
    b.usart[0].inBoard = true;
    ExpectVerdicts(b, {});

    b = BoardSettings{};
    b.adc.sampleTime.adcClockIndex = 3;
    b.dma[0].inBoard = true;  // ADC1
    b.adcInBoard.injected = true;  // ADC1 in the board, but not the group whose results DMA1 takes
    ExpectVerdicts(b, {{Severity::Error,
                        "канал 1 DMA1 обслуживает запрос ADC1, а регулярная группа ADC1 не в проекте",
                        "dma", 0, "dma.channel1.in_board"}});
    b.adcInBoard.regular = true;
    b.adc.regular.dma = true;  // the group claims channel 1 for ADC1 as well
    ExpectVerdicts(b, {});
}

// Two instances asking one channel for different requests: a timer that claims channel 1 for
// TIM2_CH3 while ADC1's regular group takes its results by it.
TEST(BoardCheck, TwoRequestsOnOneDmaChannel)
{
    core::Peripheral timer;
    timer.id = "tim";
    timer.inBoard = [](const BoardSettings &, int) { return true; };
    timer.claims = [](const BoardSettings &, int, core::Claims &c) {
        c.dma.push_back({1, "TIM2_CH3", "TIM2"});
    };
    std::vector<const core::Peripheral *> registry = core::Registry();
    registry.push_back(&timer);

    BoardSettings b;
    b.adc.sampleTime.adcClockIndex = 3;
    b.adcInBoard.regular = true;
    b.adc.regular.dma = true;
    const std::vector<Verdict> got = core::CheckBoard(b, registry);
    ASSERT_EQ(got.size(), 1u) << Describe(got);
    EXPECT_EQ(got[0].severity, Severity::Error);
    EXPECT_EQ(got[0].text, "канал 1 DMA1 занят двумя запросами: ADC1 от ADC1 (регулярная группа) и TIM2_CH3 от TIM2");
    EXPECT_EQ(got[0].peripheral, "dma");
    EXPECT_EQ(got[0].instance, 0);
    EXPECT_TRUE(core::CheckBoard(b).empty()) << Describe(core::CheckBoard(b));
}

// A typed crystal the clock tab cannot read: the export refuses it with its reason; the
// check leaves out what needs the clock and tells the rest.
TEST(BoardCheck, AClockTheTabCannotComputeLeavesOutWhatNeedsIt)
{
    BoardSettings b;
    b.clock.f100.hse = "восемь";
    b.clock.f100.systemClock = ToolsClock::SystemClockSource::Hse;
    b.adcInBoard.regular = true;
    b.pinPlan.pins = {Pin(2, 13, gpio::PinMode::Output50MHz)};
    std::vector<Verdict> got;
    ASSERT_NO_THROW(got = core::CheckBoard(b));
    ASSERT_EQ(got.size(), 1u) << Describe(got);
    EXPECT_EQ(got[0].peripheral, "ports");
}

// A timer in the board: its pins against the plan's, a target no PSC and ARR reach, and its
// clock over the line's limit; out of the board it says nothing.
TEST(BoardCheck, Timers)
{
    BoardSettings b = BluePill();
    tim::TimSettings &tim2 = b.tim[1].settings;
    tim2.channels[0].mode = tim::ChannelMode::Pwm1;  // TIM2 CH1 on PA0
    tim2.target = "0.001Hz";
    b.pinPlan.pins = {Pin(0, 0, gpio::PinMode::Output2MHz)};
    ExpectVerdicts(b, {});
    b.tim[1].inBoard = true;
    const std::vector<Verdict> got = core::CheckBoard(b);
    ASSERT_EQ(got.size(), 2u) << Describe(got);
    EXPECT_EQ(got[0].severity, Severity::Error);
    EXPECT_EQ(got[0].text, "PA0: TIM2 CH1 и выход GPIO");
    EXPECT_EQ(got[1].severity, Severity::Warning);
    EXPECT_EQ(got[1].peripheral, "tim");
    EXPECT_EQ(got[1].instance, 1);
    EXPECT_EQ(got[1].setting, "tim.tim2.target");
    EXPECT_EQ(got[1].text.rfind("TIM2: \"0.001Hz\" не достичь: ", 0), 0u) << got[1].text;

    // A set-up alternate-function output on the pin shares it; a reachable target passes.
    b.pinPlan.pins.front().outputFunction = gpio::OutputFunction::AlternateFunction;
    tim2.target = "1kHz";
    ExpectVerdicts(b, {});
}
