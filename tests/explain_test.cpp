// The tool tip texts of every tab: frequency limits, register fields, the baud table and
// conversion times, without a window.
#include "adc/AdcExplain.h"
#include "clock/ClockCode.h"
#include "clock/ClockExplain.h"
#include "clock/ClockTree.h"
#include "gpio/GpioExplain.h"
#include "rtc/RtcExplain.h"
#include "usart/UsartExplain.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The F103 diagram of the worked example: HSE 8 MHz into the PLL, factor 9, PLL as SYSCLK.
ToolsClock::Tree103 pll72()
{
    ToolsClock::Tree103 t;
    t.hse = "8MHz";
    t.pllSrcHsi = false, t.pllSrcHse = true;
    t.pllMul = 7;
    t.swHsi = false, t.swPll = true;
    return t;
}

// The F100 diagram with HSE 24 MHz through PREDIV1 1 and PLL x2 as SYSCLK: 48 MHz.
ToolsClock::Tree100 pll48()
{
    ToolsClock::Tree100 t;
    t.hse = "24MHz";
    t.pllSrcHsi = false, t.pllSrcHse = true;
    t.swHsi = false, t.swPll = true;
    return t;
}

const char kPaintedByHclk[] = "\n(цвет надписи SYSCLK решает HCLK, частота после делителя AHB)";
const char kF100Buses[] =
    "\n(у STM32F100xx шины APB1 и APB2 ограничены той же частотой, что и HCLK; превышение "
    "отмечает красным надпись SYSCLK)";

}  // namespace

// ---- Clock: frequency limits ----------------------------------------------------------------

// The tips of the limited labels of a diagram as the calculator leaves it: red labels say by
// how much they are over, black ones that they are within the limit.
TEST(ClockFrequencyTip, RedAndBlackLabelsOfBothLines)
{
    using namespace ToolsClock;
    struct Case {
        const char *what;
        std::function<std::string()> tip;
        std::string expected;
    };
    const Case cases[] = {
        {"F103 PCLK1 72 MHz, red",
         [] {
             Tree103 t = pll72();
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lblPCLK1;
         },
         "PCLK1 = 72 MHz: больше допустимых 36 MHz на 36 MHz"},
        {"F103 PCLK1 36 MHz, black",
         [] {
             Tree103 t = pll72();
             t.apb1 = 1;
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lblPCLK1;
         },
         "PCLK1 = 36 MHz: не больше допустимых 36 MHz"},
        {"F103 PCLK2 72 MHz, black",
         [] {
             Tree103 t = pll72();
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lblPCLK2;
         },
         "PCLK2 = 72 MHz: не больше допустимых 72 MHz"},
        {"F103 SYSCLK 72 MHz, black",
         [] {
             Tree103 t = pll72();
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lbl75;
         },
         std::string("SYSCLK = 72 MHz\nHCLK = 72 MHz: не больше допустимых 72 MHz") +
             kPaintedByHclk},
        {"F103 ADCCLK 18 MHz, red",
         [] {
             Tree103 t = pll72();
             t.adc = 1;
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lbl82;
         },
         "ADCCLK = 18 MHz: больше допустимых 14 MHz на 4 MHz"},
        {"F103 USB 72 MHz, red",
         [] {
             Tree103 t = pll72();
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lbl99;
         },
         "USBCLK = 72 MHz: USB нужна ровно 48 MHz, здесь больше на 24 MHz"},
        {"F103 USB 48 MHz, black",
         [] {
             Tree103 t = pll72();
             t.usb = 1;
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lbl99;
         },
         "USBCLK = 48 MHz: ровно 48 MHz, как нужно USB"},
        {"F103 USB at the start, 8 MHz, red",
         [] {
             Tree103 t;
             t.hse = "8MHz";
             SetClk_103(t, ".");
             return FrequencyTipsOf(t, ".").lbl99;
         },
         "USBCLK = 8 MHz: USB нужна ровно 48 MHz, здесь меньше на 40 MHz"},
        // The SYSCLK label is judged by HCLK: 48 MHz in red, and in black once AHB halves it.
        {"F100 SYSCLK 48 MHz, HCLK 48 MHz, red",
         [] {
             Tree100 t = pll48();
             SetClk_100(t, ",");
             return FrequencyTipsOf(t, ",").lbl41;
         },
         std::string("SYSCLK = 48 MHz\nHCLK = 48 MHz: больше допустимых 24 MHz на 24 MHz") +
             kPaintedByHclk},
        {"F100 SYSCLK 48 MHz, HCLK 24 MHz, black",
         [] {
             Tree100 t = pll48();
             t.ahb = 1;
             SetClk_100(t, ",");
             return FrequencyTipsOf(t, ",").lbl41;
         },
         std::string("SYSCLK = 48 MHz\nHCLK = 24 MHz: не больше допустимых 24 MHz") +
             kPaintedByHclk},
        // The HCLK label stays black: its tip gives the limit, the SYSCLK label the verdict.
        {"F100 HCLK over the limit, its label black",
         [] {
             Tree100 t = pll48();
             SetClk_100(t, ",");
             return FrequencyTipsOf(t, ",").lbl44;
         },
         std::string("HCLK = 48 MHz, допустимо не больше 24 MHz") + kPaintedByHclk},
        {"F100 bus clock over the HCLK limit it shares",
         [] {
             Tree100 t = pll48();
             SetClk_100(t, ",");
             return FrequencyTipsOf(t, ",").lbl48;
         },
         std::string("PCLK1 = 48 MHz, допустимо не больше 24 MHz") + kF100Buses},
        {"F100 ADCCLK with a fraction and the comma",
         [] {
             Tree100 t;
             t.hse = "20MHz";
             t.prediv1 = 2;  // 6.666 MHz
             t.pllSrcHsi = false, t.pllSrcHse = true;
             t.pllMul = 0;  // x2: 13.33 MHz
             t.swHsi = false, t.swPll = true;
             SetClk_100(t, ",");
             return FrequencyTipsOf(t, ",").lbl51;
         },
         "ADCCLK = 6,666 MHz: не больше допустимых 12 MHz"},
        {"F100 ADCCLK over by a fraction",
         [] { return FrequencyTip(LimitedClock::AdcClk, 0, "12,5MHz", true, ","); },
         "ADCCLK = 12,5 MHz: больше допустимых 12 MHz на 0,5 MHz"},
        // A value just over the limit that the five characters of the caption cut away.
        {"red although the caption reads the limit",
         [] { return FrequencyTip(LimitedClock::Pclk1, 1, "36.00MHz", true, "."); },
         "PCLK1 = 36.00 MHz: больше допустимых 36 MHz (надпись показывает частоту не "
         "полностью)"},
        // Black before the first recalculation, yet 8 MHz is not what USB needs.
        {"the caption of the form before the first recalculation",
         [] { return FrequencyTip(LimitedClock::UsbClk, 1, " 8MHz", false, "."); },
         "USBCLK = 8 MHz: USB нужна ровно 48 MHz, здесь меньше на 40 MHz"},
        {"a typed HSE text that is not a frequency",
         [] { return FrequencyTip(LimitedClock::Sysclk, 0, "abc", false, ".", "8MHz"); },
         std::string("SYSCLK: надпись «abc»\nHCLK = 8 MHz: не больше допустимых 24 MHz") +
             kPaintedByHclk},
    };
    for (const Case &c : cases) EXPECT_EQ(c.tip(), c.expected) << c.what;
}

// Whatever the selection, a tip says "over" exactly when its label is red; the HCLK label,
// never painted, never says it.
TEST(ClockFrequencyTip, SaysOverExactlyWhenTheLabelIsRed)
{
    using namespace ToolsClock;
    const auto over = [](const std::string &tip) {
        return tip.find(": больше допустимых") != std::string::npos ||
               tip.find("USB нужна ровно") != std::string::npos;
    };
    for (const char *hse : {"8MHz", "12MHz", "16MHz"})
        for (int mul = 0; mul < 15; ++mul)
            for (int ahb = 0; ahb < 9; ahb += 2)
                for (int apb = 0; apb < 5; ++apb)
                    for (int adc = 0; adc < 4; ++adc)
                        for (int usb = 0; usb < 2; ++usb) {
                            Tree103 t = pll72();
                            t.hse = hse;
                            t.pllMul = mul, t.ahb = ahb, t.apb1 = apb, t.apb2 = 4 - apb;
                            t.adc = adc, t.usb = usb;
                            SetClk_103(t, ".");
                            const FrequencyTips103 tips = FrequencyTipsOf(t, ".");
                            const std::string state = std::string(hse) + " x" +
                                                      std::to_string(mul + 2) + " " + t.lbl78;
                            ASSERT_EQ(over(tips.lbl75), t.lbl75Red) << state << '\n' << tips.lbl75;
                            ASSERT_FALSE(over(tips.lbl78)) << state << '\n' << tips.lbl78;
                            ASSERT_EQ(over(tips.lblPCLK1), t.lblPCLK1Red) << state;
                            ASSERT_EQ(over(tips.lblPCLK2), t.lblPCLK2Red) << state;
                            ASSERT_EQ(over(tips.lbl82), t.lbl82Red) << state;
                            ASSERT_EQ(over(tips.lbl99), t.lbl99Red) << state;
                        }
}

// ---- Clock: register fields -----------------------------------------------------------------

TEST(ClockFieldTip, EveryKindOfField)
{
    using ToolsClock::FieldTip;
    struct Case {
        const char *caption;
        std::uint8_t isF103;
        const char *expected;
    };
    const Case cases[] = {
        {"PLLMUL[3:0]=0111", 0, "RCC_CFGR, биты 21:18 PLLMUL = 0111: PLL умножает на 9"},
        {"PLLMUL[3:0] = 0000", 1, "RCC_CFGR, биты 21:18 PLLMUL = 0000: PLL умножает на 2"},
        {"PLLMUL[3:0]=1111", 1, "RCC_CFGR, биты 21:18 PLLMUL = 1111: PLL умножает на 16"},
        {"SW[1:0]=00", 0, "RCC_CFGR, биты 1:0 SW = 00: системная частота SYSCLK от генератора HSI (8 MHz)"},
        {"SW[1:0]=01", 1, "RCC_CFGR, биты 1:0 SW = 01: системная частота SYSCLK от генератора HSE"},
        {"SW[1:0]=10", 1, "RCC_CFGR, биты 1:0 SW = 10: системная частота SYSCLK от PLL"},
        {"PLLSRC=0", 0, "RCC_CFGR, бит 16 PLLSRC = 0: на вход PLL подаётся HSI/2 (4 MHz)"},
        {"PLLSRC=1", 0, "RCC_CFGR, бит 16 PLLSRC = 1: на вход PLL подаётся HSE через делитель PREDIV1"},
        {"PLLSRC=1", 1, "RCC_CFGR, бит 16 PLLSRC = 1: на вход PLL подаётся HSE (через делитель PLLXTPRE)"},
        {"PREDIV1[3:0] = 0000", 0, "RCC_CFGR2, биты 3:0 PREDIV1 = 0000: PREDIV1 делит HSE на 1"},
        {"PREDIV1[3:0]=1001", 0, "RCC_CFGR2, биты 3:0 PREDIV1 = 1001: PREDIV1 делит HSE на 10"},
        {"PLLXTPRE=0", 1, "RCC_CFGR, бит 17 PLLXTPRE = 0: HSE подаётся на PLL без деления"},
        {"PLLXTPRE=1", 1, "RCC_CFGR, бит 17 PLLXTPRE = 1: HSE делится на 2 перед PLL"},
        {"HPRE[3:0]=0000", 0, "RCC_CFGR, биты 7:4 HPRE = 0000: HCLK = SYSCLK, без деления"},
        {"HPRE[3:0]=1100", 1, "RCC_CFGR, биты 7:4 HPRE = 1100: HCLK = SYSCLK / 64"},
        {"PPRE1[2:0]=000", 0, "RCC_CFGR, биты 10:8 PPRE1 = 000: PCLK1 = HCLK, без деления; таймеры шины получают PCLK1"},
        {"PPRE1[2:0]=100", 0, "RCC_CFGR, биты 10:8 PPRE1 = 100: PCLK1 = HCLK / 2; таймеры шины получают PCLK1 × 2"},
        {"PPRE2[2:0]=111", 1, "RCC_CFGR, биты 13:11 PPRE2 = 111: PCLK2 = HCLK / 16; таймеры шины получают PCLK2 × 2"},
        {"ADCPRE[1:0]=10", 1, "RCC_CFGR, биты 15:14 ADCPRE = 10: ADCCLK = PCLK2 / 6"},
        {"USBPRE[0]=1", 1, "RCC_CFGR, бит 22 USBPRE = 1: USBCLK = PLLCLK, без деления"},
        {"USBPRE[0]=0", 1, "RCC_CFGR, бит 22 USBPRE = 0: USBCLK = PLLCLK / 1.5"},
        // Not a field of the clock diagrams, or not a field at all.
        {"x2", 0, ""},
        {"HSE/10", 0, ""},
        {"JAUTO = 1", 0, ""},
        {"PLLMUL[3:0]=011", 0, ""},
        {"SW[1:0]=12", 0, ""},
        {"PPRE1[1:2]=00", 0, ""},
        {"", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FieldTip(c.caption, c.isF103), c.expected) << c.caption;
}

// Every caption a clock handler writes is explained with the divisor or factor that the
// selector position stands for in the calculator.
TEST(ClockFieldTip, AgreesWithTheCalculatorForEveryPosition)
{
    using namespace ToolsClock;
    const auto endsWith = [](const std::string &text, const std::string &tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (int p = 0; p < 15; ++p)
        EXPECT_TRUE(endsWith(FieldTip("PLLMUL[3:0]=" + FourBits(p), 0),
                             "умножает на " + std::to_string(p + 2)))
            << p;
    for (int p = 0; p < 16; ++p)
        EXPECT_TRUE(endsWith(FieldTip("PREDIV1[3:0]=" + FourBits(p), 0),
                             "делит HSE на " + std::to_string(p + 1)))
            << p;
    for (int p = 1; p < 9; ++p)
        EXPECT_TRUE(endsWith(FieldTip(HpreField(p), 0), "/ " + std::to_string(AhbDivisor(p)))) << p;
    for (int p = 1; p < 5; ++p) {
        const std::string divisor = "/ " + std::to_string(ApbDivisor(p)) + ";";
        EXPECT_NE(FieldTip(Ppre1Field(p), 1).find(divisor), std::string::npos) << p;
        EXPECT_NE(FieldTip(Ppre2Field(p), 1).find(divisor), std::string::npos) << p;
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(endsWith(FieldTip(AdcpreField(p), 1), "/ " + std::to_string(AdcDivisor(p)))) << p;
    EXPECT_TRUE(endsWith(FieldTip(UsbpreField(1), 1), "/ 1.5"));
}

// ---- GPIO ----------------------------------------------------------------------------------

TEST(GpioFieldTip, ModeAndCnfOfLowAndHighPins)
{
    struct Case {
        const char *what;
        std::function<void(gpio::PinConfig &)> set;
        const char *mode, *cnf;
    };
    const Case cases[] = {
        {"start: analog input, GPIOB pin 0", [](gpio::PinConfig &) {},
         "GPIOB_CRL, биты 1:0 MODE0 = 00: вход",
         "GPIOB_CRL, биты 3:2 CNF0 = 00: аналоговый вход"},
        {"floating input, pin 7",
         [](gpio::PinConfig &p) {
             p.pinIndex = 7, p.pin = "7";
             p.inputKind = gpio::InputKind::Digital;
         },
         "GPIOB_CRL, биты 29:28 MODE7 = 00: вход",
         "GPIOB_CRL, биты 31:30 CNF7 = 01: цифровой вход без подтяжки (третье состояние)"},
        {"pulled-up input, GPIOA pin 8",
         [](gpio::PinConfig &p) {
             p.portIndex = 0, p.port = "GPIOA", p.pinIndex = 8, p.pin = "8";
             p.inputKind = gpio::InputKind::Digital, p.pull = gpio::PullResistor::PullUp;
         },
         "GPIOA_CRH, биты 1:0 MODE8 = 00: вход",
         "GPIOA_CRH, биты 3:2 CNF8 = 10: цифровой вход с подтяжкой к плюсу (бит 8 регистра "
         "GPIOA_ODR = 1)"},
        {"pulled-down input, pin 9",
         [](gpio::PinConfig &p) {
             p.pinIndex = 9, p.pin = "9";
             p.inputKind = gpio::InputKind::Digital, p.pull = gpio::PullResistor::PullDown;
         },
         "GPIOB_CRH, биты 5:4 MODE9 = 00: вход",
         "GPIOB_CRH, биты 7:6 CNF9 = 10: цифровой вход с подтяжкой к земле (бит 9 регистра "
         "GPIOB_ODR = 0)"},
        {"output 10 MHz, alternate open drain, GPIOG pin 15",
         [](gpio::PinConfig &p) {
             p.portIndex = 6, p.port = "GPIOG", p.pinIndex = 15, p.pin = "15";
             p.mode = gpio::PinMode::Output10MHz;
             p.outputFunction = gpio::OutputFunction::AlternateFunction;
             p.outputType = gpio::OutputType::OpenDrain;
         },
         "GPIOG_CRH, биты 29:28 MODE15 = 01: выход, максимальная частота 10 MHz",
         "GPIOG_CRH, биты 31:30 CNF15 = 11: альтернативная функция, открытый сток"},
        {"output 2 MHz, general push-pull",
         [](gpio::PinConfig &p) { p.mode = gpio::PinMode::Output2MHz; },
         "GPIOB_CRL, биты 1:0 MODE0 = 10: выход, максимальная частота 2 MHz",
         "GPIOB_CRL, биты 3:2 CNF0 = 00: выход общего назначения, симметричный"},
        {"output 50 MHz, general open drain",
         [](gpio::PinConfig &p) {
             p.mode = gpio::PinMode::Output50MHz;
             p.outputType = gpio::OutputType::OpenDrain;
         },
         "GPIOB_CRL, биты 1:0 MODE0 = 11: выход, максимальная частота 50 MHz",
         "GPIOB_CRL, биты 3:2 CNF0 = 01: выход общего назначения, открытый сток"},
        {"a typed pin that is not in the list",
         [](gpio::PinConfig &p) {
             p.pinIndex = -1, p.pin = "x";
             p.mode = gpio::PinMode::Output50MHz;
             p.outputFunction = gpio::OutputFunction::AlternateFunction;
         },
         "GPIOB, вывод «x» не из списка: MODE = 11: выход, максимальная частота 50 MHz",
         "GPIOB, вывод «x» не из списка: CNF = 10: альтернативная функция, симметричный выход"},
    };
    for (const Case &c : cases) {
        gpio::PinConfig pin;
        c.set(pin);
        const gpio::PinFieldCaptions fields = gpio::PinFields(pin);
        EXPECT_EQ(gpio::ModeFieldTip(fields.mode, pin), c.mode) << c.what;
        EXPECT_EQ(gpio::CnfFieldTip(fields.cnf, fields.mode, pin), c.cnf) << c.what;
    }
    EXPECT_EQ(gpio::ModeFieldTip("CNF[1:0]=00", gpio::PinConfig{}), "");
    EXPECT_EQ(gpio::CnfFieldTip("MODE[1:0]=00", "MODE[1:0]=00", gpio::PinConfig{}), "");
}

// ---- USART ---------------------------------------------------------------------------------

TEST(UsartTip, BrrAndClockEnableBit)
{
    usart::UsartLabels labels;
    labels.busFrequency = "72MHz";
    labels.busMHz = 72;
    labels.brr = "0x1D4C";
    EXPECT_EQ(usart::BrrTip(labels, "", "."),
              "USART1_BRR = 0x1D4C: DIV_Mantissa (биты 15:4) = 468, DIV_Fraction (биты 3:0) = 12\n"
              "USARTDIV = 468 + 12/16 = 468.75\n"
              "при PCLK2 = 72 MHz скорость обмена 9600 бод");

    labels.busName = "PCLK1", labels.busFrequency = "36MHz", labels.brr = "0x0139";
    labels.busMHz = 36;
    EXPECT_EQ(usart::BrrTip(labels, "USART2", ","),
              "USART2_BRR = 0x0139: DIV_Mantissa (биты 15:4) = 19, DIV_Fraction (биты 3:0) = 9\n"
              "USARTDIV = 19 + 9/16 = 19,5625\n"
              "при PCLK1 = 36 MHz скорость обмена 115016 бод");

    labels.brr = "0x0000";  // the caption of the form
    EXPECT_EQ(usart::BrrTip(labels, "USART3", "."),
              "USART3_BRR = 0x0000: DIV_Mantissa (биты 15:4) = 0, DIV_Fraction (биты 3:0) = 0\n"
              "USARTDIV = 0 + 0/16 = 0: меньше 1, с таким делителем USART не работает");

    labels.brr = "0x1A0AA";  // a rate too low for the bus: the mantissa needs 13 bits
    EXPECT_EQ(usart::BrrTip(labels, "USART1", "."),
              "USART1_BRR = 0x1A0AA: DIV_Mantissa (биты 15:4) = 6666, DIV_Fraction (биты 3:0) = "
              "10\nмантисса больше 4095 и не помещается в 12 бит поля DIV_Mantissa");
    labels.brr = "?";
    EXPECT_EQ(usart::BrrTip(labels, "USART1", "."), "");

    struct Case {
        const char *name, *bit, *expected;
    };
    const Case cases[] = {
        {"USART1EN[0] =", "1", "RCC_APB2ENR, бит 14 USART1EN = 1: тактирование USART1 включено"},
        {"USART2EN[0] = ", "0",
         "RCC_APB1ENR, бит 17 USART2EN = 0: тактирование USART2 выключено, его регистры не "
         "работают"},
        {"USART3EN[0] = ", "1", "RCC_APB1ENR, бит 18 USART3EN = 1: тактирование USART3 включено"},
        {"USART0EN[0] = ", "1", "У USART0 нет бита разрешения тактирования"},
        {"USART1EN[0] = ", "", ""},
    };
    for (const Case &c : cases) {
        labels.clockEnableName = c.name, labels.clockEnableBit = c.bit;
        EXPECT_EQ(usart::ClockEnableTip(labels), c.expected) << c.name << c.bit;
    }
}

namespace {

const char kBaudHead[] =
    "<table cellspacing=\"0\" cellpadding=\"3\">\n"
    "<tr><th align=\"right\">бод</th><th align=\"left\">USART_BRR</th><th "
    "align=\"right\">ошибка, %</th><th></th></tr>\n";
const char kBaudLegend[] =
    "</table>\n<p>Жирным: набранная скорость.<br>Красным: ошибка больше 2 % или скорость "
    "недостижима</p>";

}  // namespace

// The table at a fast bus with the point: every rate reachable, 9600 (listed) in bold.
TEST(UsartBaudTable, FastBusWithThePoint)
{
    usart::UsartLabels labels;
    labels.busFrequency = "72MHz";
    labels.busMHz = 72;
    EXPECT_EQ(usart::BaudTableTip(labels, "9600", "."),
              std::string("<p><b>USART_BRR при PCLK2 = 72 MHz</b></p>\n") + kBaudHead +
                  "<tr><td align=\"right\">1200</td><td>0xEA60</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">2400</td><td>0x7530</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">4800</td><td>0x3A98</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\"><b>9600</b></td><td><b>0x1D4C</b></td><td align=\"right\"><b>0</b></td><td></td></tr>\n"
                  "<tr><td align=\"right\">14400</td><td>0x1388</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">19200</td><td>0x0EA6</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">28800</td><td>0x09C4</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">38400</td><td>0x0753</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">57600</td><td>0x04E2</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">76800</td><td>0x03AA</td><td align=\"right\">-0.05</td><td></td></tr>\n"
                  "<tr><td align=\"right\">115200</td><td>0x0271</td><td align=\"right\">0</td><td></td></tr>\n"
                  "<tr><td align=\"right\">230400</td><td>0x0139</td><td align=\"right\">-0.16</td><td></td></tr>\n"
                  "<tr><td align=\"right\">460800</td><td>0x009C</td><td align=\"right\">0.16</td><td></td></tr>\n"
                  "<tr><td align=\"right\">921600</td><td>0x004E</td><td align=\"right\">0.16</td><td></td></tr>\n" +
                  kBaudLegend);
}

// The table at a slow bus cut to five characters, with the comma: errors above 2 % and
// rates the divisor cannot reach are marked, the typed rate joins the table in its place.
TEST(UsartBaudTable, SlowBusWithTheCommaAndATypedRate)
{
    usart::UsartLabels labels;
    labels.busName = "PCLK1";
    labels.busFrequency = "0,562MHz";
    labels.busMHz = 0.562L;
    const std::string red = "<font color=\"#ff0000\">";
    const std::string unreachable =
        "</font></td><td>" + red + "—</font></td><td align=\"right\">" + red +
        "—</font></td><td>" + red + "недостижима: USARTDIV меньше 1</font></td></tr>\n";
    std::string expected = std::string("<p><b>USART_BRR при PCLK1 = 0,562 MHz</b></p>\n") + kBaudHead +
        "<tr><td align=\"right\">1200</td><td>0x01D4</td><td align=\"right\">0,07</td><td></td></tr>\n"
        "<tr><td align=\"right\">2400</td><td>0x00EA</td><td align=\"right\">0,07</td><td></td></tr>\n"
        "<tr><td align=\"right\">4800</td><td>0x0075</td><td align=\"right\">0,07</td><td></td></tr>\n"
        "<tr><td align=\"right\">9600</td><td>0x003B</td><td align=\"right\">-0,78</td><td></td></tr>\n"
        "<tr><td align=\"right\">14400</td><td>0x0027</td><td align=\"right\">0,07</td><td></td></tr>\n"
        "<tr><td align=\"right\">19200</td><td>0x001D</td><td align=\"right\">0,93</td><td></td></tr>\n"
        "<tr><td align=\"right\">" + red + "28800</font></td><td>" + red + "0x0014</font></td>"
        "<td align=\"right\">" + red + "-2,49</font></td><td>" + red + "ошибка больше 2 %</font></td></tr>\n"
        "<tr><td align=\"right\"><b>31250</b></td><td><b>0x0012</b></td><td align=\"right\"><b>-0,09</b></td><td></td></tr>\n";
    for (const char *baud : {"38400", "57600", "76800", "115200", "230400", "460800", "921600"})
        expected += "<tr><td align=\"right\">" + red + baud + unreachable;
    expected += kBaudLegend;
    EXPECT_EQ(usart::BaudTableTip(labels, "31250", ","), expected);
}

TEST(UsartBaudTable, MantissaTooWideTypedTextAndUnreadableBus)
{
    usart::UsartLabels labels;
    labels.busFrequency = "128MHz";  // 1200 baud needs a mantissa of 6666
    labels.busMHz = 128;
    const std::string tip = usart::BaudTableTip(labels, "96 00", ".");
    EXPECT_NE(tip.find("<tr><td align=\"right\"><font color=\"#ff0000\">1200</font></td>"),
              std::string::npos);
    EXPECT_NE(tip.find("недостижима: мантисса больше 4095"), std::string::npos);
    EXPECT_NE(tip.find("<td>0xD055</td>"), std::string::npos);  // 2400: 3333.33, 5.33 kept at 5
    EXPECT_EQ(tip.find("<b>"), tip.find("<b>USART_BRR"));  // no row is bold
    EXPECT_NE(tip.find("<p>Набранная скорость: &quot;96 00&quot; не является числом</p>"),
              std::string::npos);

    EXPECT_NE(usart::BaudTableTip(labels, "0", ".").find("<p>Скорость 0 бод не задаёт делитель</p>"),
              std::string::npos);

}

// ---- RTC -----------------------------------------------------------------------------------

TEST(RtcPrescalerTip, ReloadValueInBothRegisters)
{
    struct Case {
        const char *caption, *expected;
    };
    const Case cases[] = {
        {"/32768",
         "RTC_PRLH, биты 3:0 PRL[19:16] = 0000; RTC_PRLL, биты 15:0 PRL[15:0] = 0x7FFF\n"
         "PRL = 32767: RTCCLK 32768 Hz делится на PRL + 1 = 32768, счётчик RTC_CNT получает 1 Hz"},
        {"/40000",
         "RTC_PRLH, биты 3:0 PRL[19:16] = 0000; RTC_PRLL, биты 15:0 PRL[15:0] = 0x9C3F\n"
         "PRL = 39999: RTCCLK 40000 Hz делится на PRL + 1 = 40000, счётчик RTC_CNT получает 1 Hz"},
        {"/125000",
         "RTC_PRLH, биты 3:0 PRL[19:16] = 0001; RTC_PRLL, биты 15:0 PRL[15:0] = 0xE847\n"
         "PRL = 124999: RTCCLK 125000 Hz делится на PRL + 1 = 125000, счётчик RTC_CNT получает 1 Hz"},
        {"/1048577",
         "RTC_PRLH и RTC_PRLL: делитель 1048577 не помещается в 20 бит PRL (допустимо от 1 до "
         "1048576)"},
        {"/0",
         "RTC_PRLH и RTC_PRLL: делитель 0 не помещается в 20 бит PRL (допустимо от 1 до 1048576)"},
        {"/", "RTC_PRLH и RTC_PRLL: делитель «» не является целым числом"},
    };
    for (const Case &c : cases) EXPECT_EQ(RTC::PrescalerTip(c.caption), c.expected) << c.caption;
}

// ---- ADC -----------------------------------------------------------------------------------

TEST(AdcFieldTip, InjectedGroupAndWatchdogFields)
{
    struct Case {
        std::string caption;
        const char *expected;
    };
    const Case cases[] = {
        {"JEXTSEL[2:0] = 111",
         "ADC_CR2, биты 14:12 JEXTSEL = 111: инжектированную группу запускает программа "
         "установкой бита JSWSTART"},
        {ADC::TriggerIndicator(4),
         "ADC_CR2, биты 14:12 JEXTSEL = 100: инжектированную группу запускает событие CC4 "
         "таймера TIM3"},
        {ADC::TriggerIndicator(3),
         "ADC_CR2, биты 14:12 JEXTSEL = 011: инжектированную группу запускает событие CC1 "
         "таймера TIM2"},
        {"JEXTTRIG = 0", "ADC_CR2, бит 15 JEXTTRIG = 0: запуск инжектированной группы по событию запрещён"},
        {ADC::BitIndicator("JAUTO", true),
         "ADC_CR1, бит 10 JAUTO = 1: инжектированная группа запускается сама по окончании "
         "регулярной"},
        {"JEOCIE = 0",
         "ADC_CR1, бит 7 JEOCIE = 0: прерывание по окончании преобразования инжектированной "
         "группы запрещено"},
        {"AWDSGL = 0", "ADC_CR1, бит 9 AWDSGL = 0: оконный компаратор проверяет все каналы"},
        {"AWDSGL = 1",
         "ADC_CR1, бит 9 AWDSGL = 1: оконный компаратор проверяет один канал, заданный в AWDCH "
         "(биты 4:0)"},
        {ADC::BitIndicator("AWDEN", false),
         "ADC_CR1, бит 23 AWDEN = 0: каналы регулярной группы оконный компаратор не проверяет"},
        {ADC::BitIndicator("JAWDEN", true),
         "ADC_CR1, бит 22 JAWDEN = 1: оконный компаратор следит за каналами инжектированной "
         "группы"},
        {ADC::BitIndicator("AWDIE", true),
         "ADC_CR1, бит 6 AWDIE = 1: прерывание от оконного компаратора (флаг AWD) разрешено"},
        {"Запрос на прерывание", ""},
        {"PLLSRC=1", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(ADC::FieldTip(c.caption), c.expected) << c.caption;
}

TEST(AdcSampleTimeTip, ConversionTimeOfTheChannel)
{
    ADC::SampleTimeForm form;
    form.adcClockIndex = 11, form.adcClockText = "12 MHz";
    form.sampleTimeIndex[3] = 7;
    form.sampleTimeIndex[12] = 1;
    EXPECT_EQ(ADC::SampleTimeTip(form, 3, "."),
              "Канал 3 (PA3): ADC_SMPR2, биты 11:9 SMP3 = 111: выборка 239.5 такта\n"
              "239.5 (выборка) + 12.5 (преобразование) = 252 такта ADCCLK\n"
              "время преобразования при ADCCLK 12 MHz: 21 мкс");
    EXPECT_EQ(ADC::SampleTimeTip(form, 12, ","),
              "Канал 12 (PC2): ADC_SMPR1, биты 8:6 SMP12 = 001: выборка 7,5 такта\n"
              "7,5 (выборка) + 12,5 (преобразование) = 20 тактов ADCCLK\n"
              "время преобразования при ADCCLK 12 MHz: 1,666 мкс");
    EXPECT_EQ(ADC::SampleTimeTip(form, 17, "."),
              "Канал 17 (Vref+): ADC_SMPR1, биты 23:21 SMP17 = 000: выборка 1.5 такта\n"
              "1.5 (выборка) + 12.5 (преобразование) = 14 тактов ADCCLK\n"
              "время преобразования при ADCCLK 12 MHz: 1.166 мкс");
    form.sampleTimeIndex[5] = -1;
    EXPECT_EQ(ADC::SampleTimeTip(form, 5, "."), "Канал 5 (PA5): время выборки не выбрано");
    EXPECT_EQ(ADC::SampleTimeTip(form, 18, "."), "");
}

// The time in the tip is the figure of the channel's time label at every clock and sampling time.
TEST(AdcSampleTimeTip, SameFigureAsTheTimeLabel)
{
    for (int clock = 0; clock < 14; ++clock) {
        ADC::SampleTimeForm form;
        form.adcClockIndex = clock;
        for (int c = 0; c < ADC::kChannelCount; ++c) form.sampleTimeIndex[c] = c % 8;
        ADC::GenerateSampleTimeCode(form, ",");
        for (int c = 0; c < ADC::kChannelCount; ++c) {
            const std::string tip = ADC::SampleTimeTip(form, c, ",");
            const std::string tail = ": " + form.timeText[c] + " мкс";
            EXPECT_EQ(tip.substr(tip.size() - tail.size()), tail) << clock + 1 << " MHz, channel " << c;
        }
    }
}

// A rate is marked unreachable in the table exactly when the generator refuses it: at the
// edges of the 12-bit mantissa (with and without the rounding carry), of a divisor of 1,
// and where the mantissa is so wide that the register's low 16 bits look harmless.
TEST(UsartBaudTable, UnreachableExactlyWhenTheGeneratorRefuses)
{
    struct Case {
        const char *bus;
        const char *baud;
        bool refused;
    };
    const Case cases[] = {
        {"8MHz", "122", true},             // USARTDIV 4098.4
        {"8MHz", "123", false},            // 4065.04
        {"65.53552MHz", "1000", true},     // 4095.97: the fraction carries, mantissa 4096
        {"65.5MHz", "1000", false},        // 4093.75
        {"8MHz", "500000", false},         // exactly 1
        {"8MHz", "500001", true},          // just below 1
        {"4294.969056MHz", "1", true},     // mantissa 2^28 + 110: its low bits fit 12 bits
    };
    for (const Case &c : cases) {
        usart::UsartLabels labels;
        labels.busFrequency = c.bus;
        labels.busMHz = std::stold(c.bus);
        const std::string tip = usart::BaudTableTip(labels, c.baud, ".");
        const std::size_t typed = tip.find(std::string("<b>") + c.baud + "</b>");
        ASSERT_NE(typed, std::string::npos) << c.bus << " " << c.baud;
        const std::string row = tip.substr(typed, tip.find("</tr>", typed) - typed);
        EXPECT_EQ(row.find("недостижима") != std::string::npos, c.refused) << c.bus << " " << c.baud;

        usart::UsartView view;
        view.context.clocks.pclk2F100 = c.bus;
        view.context.clocks.f100.pclk2 = std::stold(c.bus);
        view.settings.baudText = c.baud;
        bool refused = false;
        try {
            usart::GenerateUsartCode(view);
        } catch (const usart::BaudRateRangeError &) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.bus << " " << c.baud;
    }
}
