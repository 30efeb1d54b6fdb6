// The clock tree calculator and the InitClk generator, without a window.
#include "clock/ClockCode.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace ToolsClock;

namespace {

std::string join(const std::vector<std::string> &parts, const char *glue)
{
    std::string all;
    for (std::size_t i = 0; i < parts.size(); ++i) all += (i ? glue : "") + parts[i];
    return all;
}

// Captions in signal order, the red ones marked with "!".
std::string captions(const Tree100 &t)
{
    return join({t.lbl39, t.lbl42, t.lbl43, t.lbl40, t.lbl13, t.lbl41 + (t.lbl41Red ? "!" : ""),
                 t.lbl44, t.lbl45, t.lbl48, t.lbl49, t.lbl51 + (t.lbl51Red ? "!" : "")},
                " ");
}

std::string captions(const Tree103 &t)
{
    return join({t.lbl73, t.lbl77, t.lbl74, t.lbl55, t.lbl75 + (t.lbl75Red ? "!" : ""), t.lbl78,
                 t.lbl79, t.lblPCLK1 + (t.lblPCLK1Red ? "!" : ""),
                 t.lblPCLK2 + (t.lblPCLK2Red ? "!" : ""), t.lbl82 + (t.lbl82Red ? "!" : ""),
                 t.lbl99 + (t.lbl99Red ? "!" : "")},
                " ");
}

// Source, PllSrcFlag, HseText, PllInDiv, PllMul, AhbDiv, Apb1Div, Apb2Div, AdcDiv, HclkMHz.
std::string model(const ClockModelRecord &m)
{
    std::ostringstream hclk;
    hclk.precision(18);
    hclk << m.HclkMHz;
    return join({std::to_string(m.Source), std::to_string(m.PllSrcFlag), m.HseText, m.PllInDiv,
                 std::to_string(m.PllMul), m.AhbDiv, m.Apb1Div, m.Apb2Div, m.AdcDiv, hclk.str()},
                " ");
}

Tree100 start100()
{
    Tree100 t;
    t.hse = "8MHz";
    return t;
}

Tree103 start103()
{
    Tree103 t;
    t.hse = "8MHz";
    return t;
}

void pllFromHse(Tree100 &t) { t.pllSrcHsi = false, t.pllSrcHse = true; }
void pllFromHse(Tree103 &t) { t.pllSrcHsi = false, t.pllSrcHse = true; }
template <class T> void switchTo(T &t, char source)
{
    t.swHsi = source == 'I', t.swPll = source == 'P', t.swHse = source == 'E';
}

class ClockTree : public ::testing::Test {};

}  // namespace

TEST_F(ClockTree, Stm32f100Selections)
{
    struct Case {
        const char *what;
        std::function<void(Tree100 &)> select;
        const char *separator;
        const char *captions;
        const char *model;
    } cases[] = {
        {"start selection", [](Tree100 &) {}, ".",
         "8MHz 8MHz 8MHz 4MHz 8MHz 8MHz 8MHz 1MHz 8MHz 8MHz 4MHz",
         "0 0 8MHz 1 2 1 1 1 2 8"},
        {"HSE 24 through the PLL: SYSCLK red", [](Tree100 &t) {
             t.hse = "24MHz", pllFromHse(t), switchTo(t, 'P');
         }, ".", "24MHz 24MHz 24MHz 24MHz 48MHz 48MHz! 48MHz 6MHz 48MHz 48MHz 24MHz!",
         "5 -1 24MHz 1 2 1 1 1 2 48"},
        {"AHB 2 brings HCLK to 24: black though it reads 48", [](Tree100 &t) {
             t.hse = "24MHz", pllFromHse(t), switchTo(t, 'P'), t.ahb = 1;
         }, ".", "24MHz 24MHz 24MHz 24MHz 48MHz 48MHz 24MHz 3MHz 24MHz 24MHz 12MHz",
         "5 -1 24MHz 1 2 2 1 1 2 24"},
        {"HSI/2 times 16", [](Tree100 &t) { t.pllMul = 14, switchTo(t, 'P'); }, ".",
         "8MHz 8MHz 8MHz 4MHz 64MHz 64MHz! 64MHz 8MHz 64MHz 64MHz 32MHz!",
         "2 0 8MHz 1 16 1 1 1 2 64"},
        {"HSE as the system clock", [](Tree100 &t) { t.hse = "16MHz", switchTo(t, 'E'); }, ".",
         "16MHz 16MHz 16MHz 4MHz 8MHz 16MHz 16MHz 2MHz 16MHz 16MHz 8MHz",
         "1 0 16MHz 1 2 1 1 1 2 16"},
        {"smallest values, never an exponent", [](Tree100 &t) {
             t.ahb = 8, t.apb2 = 4, t.adc = 3;
         }, ".", "8MHz 8MHz 8MHz 4MHz 8MHz 8MHz 0.015MHz 0.001MHz 0.015MHz 0.000MHz 0.000MHz",
         "0 0 8MHz 1 2 512 1 16 8 0.015625"},
        {"the PLL multiplies the exact PREDIV1 output, its caption only shows it (24 MHz, black)",
         [](Tree100 &t) { t.prediv1 = 2, pllFromHse(t), t.pllMul = 7, switchTo(t, 'P'); }, ".",
         "8MHz 8MHz 2.666MHz 2.666MHz 24MHz 24MHz 24MHz 3MHz 24MHz 24MHz 12MHz",
         "5 -1 8MHz 3 9 1 1 1 2 24"},
        {"the same with a decimal comma", [](Tree100 &t) {
             t.prediv1 = 2, pllFromHse(t), t.pllMul = 7, switchTo(t, 'P');
         }, ",", "8MHz 8MHz 2,666MHz 2,666MHz 24MHz 24MHz 24MHz 3MHz 24MHz 24MHz 12MHz",
         "5 -1 8MHz 3 9 1 1 1 2 24"},
        {"a third of a crystal through the PLL: every block from the exact value", [](Tree100 &t) {
             t.hse = "4MHz", t.prediv1 = 2, pllFromHse(t), t.pllMul = 4, switchTo(t, 'P'), t.apb2 = 2;
         }, ".", "4MHz 4MHz 1.333MHz 1.333MHz 8MHz 8MHz 8MHz 1MHz 8MHz 2MHz 1MHz",
         "5 -1 4MHz 3 6 1 1 4 2 8"},
        {"a typed crystal PREDIV1 divides as it stands", [](Tree100 &t) {
             t.hse = "12.5MHz", t.prediv1 = 4, pllFromHse(t), t.pllMul = 2, switchTo(t, 'P'), t.apb1 = 4;
         }, ".", "12.5MHz 12.5MHz 2.5MHz 2.5MHz 10MHz 10MHz 10MHz 1.25MHz 0.625MHz 10MHz 5MHz",
         "5 -1 12.5MHz 5 4 1 16 1 2 10"},
    };
    for (const Case &c : cases) {
        Tree100 t = start100();
        c.select(t);
        SetClk_100(t, c.separator);
        EXPECT_EQ(captions(t), c.captions) << c.what;
        EXPECT_EQ(model(t.model), c.model) << c.what;
    }
}

TEST_F(ClockTree, Stm32f103Selections)
{
    auto pll72 = [](Tree103 &t) { pllFromHse(t), t.pllMul = 7, switchTo(t, 'P'); };
    struct Case {
        const char *what;
        std::function<void(Tree103 &)> select;
        const char *captions;
        const char *model;
    } cases[] = {
        {"start selection: USB red", [](Tree103 &) {},
         "8MHz 8MHz 4MHz 8MHz 8MHz 8MHz 1MHz 8MHz 8MHz 4MHz 8MHz!",
         "0 0 8MHz 1 2 1 1 1 2 8"},
        {"72 MHz with APB1 1, ADC 2, USB 1", pll72,
         "8MHz 8MHz 8MHz 72MHz 72MHz 72MHz 9MHz 72MHz! 72MHz 36MHz! 72MHz!",
         "5 -1 8MHz 1 9 1 1 1 2 72"},
        {"72 MHz with APB1 2, ADC 6, USB 1.5: all at their limits", [&](Tree103 &t) {
             pll72(t), t.apb1 = 1, t.adc = 2, t.usb = 1;
         }, "8MHz 8MHz 8MHz 72MHz 72MHz 72MHz 9MHz 36MHz 72MHz 12MHz 48MHz",
         "5 -1 8MHz 1 9 1 2 1 6 72"},
        {"ADC 4 gives 18", [&](Tree103 &t) { pll72(t), t.apb1 = 1, t.adc = 1; },
         "8MHz 8MHz 8MHz 72MHz 72MHz 72MHz 9MHz 36MHz 72MHz 18MHz! 72MHz!",
         "5 -1 8MHz 1 9 1 2 1 4 72"},
        {"PLLXTPRE halves 12", [](Tree103 &t) {
             t.hse = "12MHz", t.xtpreOff = false, t.xtpreOn = true, pllFromHse(t);
         }, "12MHz 6MHz 6MHz 12MHz 8MHz 8MHz 1MHz 8MHz 8MHz 4MHz 12MHz!",
         "0 -1 12MHz 2 2 1 1 1 2 8"},
        {"256 MHz PLL", [](Tree103 &t) {
             t.hse = "16MHz", pllFromHse(t), t.pllMul = 14, switchTo(t, 'P');
         }, "16MHz 16MHz 16MHz 256MHz 256MHz! 256MHz 32MHz 256MHz! 256MHz! 128MHz! 256MHz!",
         "5 -1 16MHz 1 16 1 1 1 2 256"},
        {"AHB 4 brings the 256 MHz PLL to 64", [](Tree103 &t) {
             t.hse = "16MHz", pllFromHse(t), t.pllMul = 14, switchTo(t, 'P'), t.ahb = 2;
         }, "16MHz 16MHz 16MHz 256MHz 256MHz 64MHz 8MHz 64MHz! 64MHz 32MHz! 256MHz!",
         "5 -1 16MHz 1 16 4 1 1 2 64"},
        {"HSE as the system clock, PLL from HSI/2", [](Tree103 &t) {
             t.hse = "16MHz", t.pllMul = 10, switchTo(t, 'E'), t.usb = 1;
         }, "16MHz 16MHz 4MHz 48MHz 16MHz 16MHz 2MHz 16MHz 16MHz 8MHz 32MHz!",
         "1 0 16MHz 1 12 1 1 1 2 16"},
    };
    for (const Case &c : cases) {
        Tree103 t = start103();
        c.select(t);
        SetClk_103(t, ".");
        EXPECT_EQ(captions(t), c.captions) << c.what;
        EXPECT_EQ(model(t.model), c.model) << c.what;
    }
}

TEST_F(ClockTree, UnreadableHseTextStopsAtTheStepThatReadsIt)
{
    const char *bad[] = {"", "MHz", "abc", "1e999", "1e99999MHz", "8,5MHz", "8MHz8MHz",
                         "31250", "-8MHz", "99999999999999999999MHz"};
    for (const char *text : bad) {
        Tree100 t = start100();
        t.model.PllInDiv = "old";
        t.lbl43 = t.lbl51 = "before";
        t.lbl51Red = true;
        t.hse = text;
        EXPECT_THROW(SetClk_100(t, "."), Numbers::ConversionError) << text;
        // Written before the PREDIV1 step: kept; from it on: untouched.
        EXPECT_EQ(t.lbl39, text);
        EXPECT_EQ(t.lbl42, text);
        EXPECT_EQ(t.model.HseText, text);
        EXPECT_EQ(t.model.AhbDiv, "1");
        EXPECT_EQ(t.lbl43, "before");
        EXPECT_EQ(t.lbl51, "before");
        EXPECT_TRUE(t.lbl51Red);
        EXPECT_EQ(t.model.PllInDiv, "old");
        EXPECT_EQ(t.model.PllMul, 0);
    }
}

// A typed crystal is a number directly followed by "MHz", from 4 to 24 MHz; the text is
// read whole, not cut like a label ("31250" was read as 31, "-8MHz" as minus 8).
TEST_F(ClockTree, TypedCrystalIsANumberOfMHzFrom4To24)
{
    struct Case {
        const char *text, *separator;
        const char *prediv1Out;  // lbl43 with PREDIV1 1; nullptr: refused
    } cases[] = {
        {"4MHz", ".", "4MHz"},        {"24MHz", ".", "24MHz"},
        {"12.5MHz", ".", "12.5MHz"},  {"12,5MHz", ",", "12,5MHz"},
        {"08MHz", ".", "8MHz"},       {"23.999999MHz", ".", "23.99MHz"},
        {"31250", ".", nullptr},      {"-8MHz", ".", nullptr},
        {"8", ".", nullptr},          {"3.99MHz", ".", nullptr},
        {"24.01MHz", ".", nullptr},   {"0MHz", ".", nullptr},
        {"25MHz", ".", nullptr},      {"12,5MHz", ".", nullptr},
        {"12.5MHz", ",", nullptr},    {"+8MHz", ".", nullptr},
        {" 8MHz", ".", nullptr},      {"8 MHz", ".", nullptr},
        {"8MHz ", ".", nullptr},      {"8mhz", ".", nullptr},
        {"8.MHz", ".", nullptr},      {".5MHz", ".", nullptr},
        {"1e1MHz", ".", nullptr},     {"8MHzMHz", ".", nullptr},
        {"８MHz", ".", nullptr},  // a full-width digit
    };
    for (const Case &c : cases) {
        Tree100 t = start100();
        t.hse = c.text;
        t.lbl43 = "before";
        if (!c.prediv1Out) {
            EXPECT_THROW(SetClk_100(t, c.separator), Numbers::ConversionError) << c.text;
            EXPECT_EQ(t.lbl43, "before") << c.text;
            continue;
        }
        EXPECT_NO_THROW(SetClk_100(t, c.separator)) << c.text;
        EXPECT_EQ(t.lbl43, c.prediv1Out) << c.text;
    }
    try {
        ParseCrystalText("31250", ".");
        ADD_FAILURE() << "31250 read as a crystal";
    } catch (const Numbers::ConversionError &e) {
        EXPECT_STREQ(e.what(), "\"31250\" не является частотой кварца: нужно число от 4 до 24 "
                               "и сразу за ним \"MHz\", например \"8MHz\"");
    }
    // Labels are read back as before: cut at their unit, whatever precedes it.
    EXPECT_EQ(ParseFrequencyText("0.001MHz", "."), 0.001L);
    EXPECT_EQ(ParseFrequencyText("72MHz", "."), 72);
}

// The USB prescaler of the STM32F103xx diagram reaches the model; STM32F100xx has none.
TEST_F(ClockTree, UsbDividerInTheModel)
{
    Tree103 f103 = start103();
    SetClk_103(f103, ".");
    EXPECT_EQ(f103.model.UsbDiv, "1");
    f103.usb = 1;
    SetClk_103(f103, ".");
    EXPECT_EQ(f103.model.UsbDiv, "1.5");
    Tree100 f100 = start100();
    SetClk_100(f100, ".");
    EXPECT_EQ(f100.model.UsbDiv, "");
}

TEST_F(ClockTree, Stm32f103ReadsTheHseTextOnlyWhereItIsUsed)
{
    // Halving needs a whole number of MHz.
    Tree103 halved = start103();
    halved.hse = "7.5MHz";
    halved.xtpreOff = false, halved.xtpreOn = true;
    halved.lbl77 = "before";
    EXPECT_THROW(SetClk_103(halved, "."), Numbers::ConversionError);
    EXPECT_EQ(halved.lbl73, "7.5MHz");
    EXPECT_EQ(halved.lbl77, "before");

    // Undivided, the text passes on as it stands and fails where the PLL reads it.
    Tree103 t = start103();
    t.hse = "x8MHz";
    pllFromHse(t);
    t.lbl55 = "before";
    EXPECT_THROW(SetClk_103(t, "."), Numbers::ConversionError);
    EXPECT_EQ(t.lbl77, "x8MHz");
    EXPECT_EQ(t.lbl74, "x8MHz");
    EXPECT_EQ(t.lbl55, "before");

    // Neither the PLL nor the switch uses HSE: nothing reads it, nothing fails.
    Tree103 unused = start103();
    unused.hse = "x8MHz";
    EXPECT_NO_THROW(SetClk_103(unused, "."));
    EXPECT_EQ(unused.lbl77, "x8MHz");
    EXPECT_EQ(unused.lbl78, "8MHz");
}

// ---- InitClk ----------------------------------------------------------------------------

namespace {

std::string listing(const Lines &lines) { return join(lines, "\n") + "\n"; }

ClockModelRecord modelOf(std::uint8_t source, std::int32_t pllSrcFlag, const char *hse,
                         const char *pllInDiv, int pllMul, const char *ahb, const char *apb1,
                         const char *apb2, const char *adc, long double hclk)
{
    return {source, pllSrcFlag, hse, pllInDiv, pllMul, ahb, apb1, apb2, adc, hclk};
}

const char *const kNmi =
    "//********************************************************************************\n"
    "//Function: обработчик прерывания при сбое генератора HSE                       //\n"
    "//********************************************************************************\n"
    "void NMI_Handler(void)\n"
    "{\n"
    "  //Сбросить флаг системы контроля сбоя HSE \n"
    "  if (RCC->CIR & RCC_CIR_CSSF) RCC->CIR |= RCC_CIR_CSSC;  \n"
    "\n"
    "  //Если контроллер здесь, значит HSE не работает\n"
    "  //Что-то можно предпринять: перезапустить генератор, дать сигнал аврии и т.п.\n"
    "}\n"
    "//********************************************************************************\n";

const char *const kHseStart =
    "  unsigned long int TimeOut = 10000;         \n"
    "\n"
    "  //Запустить HSE\n"
    "  RCC->CR   |=  RCC_CR_HSEON;            //Включить генератор HSE\n"
    "  while((RCC->CR & RCC_CR_HSERDY)==0)    //Ожидание готовности HSE\n"
    "  if(TimeOut) TimeOut--; else break;\n"
    "  if(TimeOut==0) return 1;               //Ошибка!!! Генератор HSE не запустился\n"
    "  RCC->CR   |=  RCC_CR_CSSON;            //Разрешить работу системы защиты сбоя HSE\n";

}  // namespace

// Start selection on STM32F100xx: SYSCLK to HSI and wait for the switch, every divider
// written whatever its reset value, each in one store.
TEST(ClockCode, HsiListing)
{
    const Lines lines =
        ClockCode(modelOf(SourceHsi, 0, "8MHz", "1", 2, "1", "1", "1", "2", 8), DeviceLine::F100);
    EXPECT_EQ(listing(lines),
              "//********************************************************************************\n"
              "//Function: настройкa системы тактирования контроллера STM32F100xx              //\n"
              "//          источник сигнала - внутренний RC генератор                          //\n"
              "//********************************************************************************\n"
              "void InitClk()\n"
              "{\n"
              "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI\n"
              "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSI;           //Выбрать источником тактового сигнала HSI\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x00){}//Ожидание переключения на HSI\n"
              "\n"
              "  //Настройка PLL \n"
              "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
              "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2\n"
              "  //Настройка делителя HSE\n"
              "  RCC->CFGR2 = (RCC->CFGR2 & ~RCC_CFGR2_PREDIV1) | RCC_CFGR2_PREDIV1_DIV1; // Делить частоту HSE на 1\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL2;    //Коефициент умножения = 2\n"
              "\n"
              "  //Настроить делитель для AHB\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV1;      //Установить \"AHB Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для шины APB1\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE1) | RCC_CFGR_PPRE1_DIV1;    //Установить \"APB1 Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для шины APB2\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE2) | RCC_CFGR_PPRE2_DIV1;    //Установить \"APB2 Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для ADC\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV2;  //Установить \"ADC Prescaler\" равным 2\n"
              "\n"
              "  SystemCoreClock = 8000000;             //Частота ядра (HCLK), Гц\n"
              "}\n");
    for (const std::string &line : lines)
        if (line.rfind("//", 0) == 0) EXPECT_EQ(Numbers::CharCount(line), 82u) << line;
}

// STM32F103xx at 72 MHz with USB: HSE started, SYSCLK to HSI, the final dividers and wait
// states while on HSI, the PLL stopped before its fields are written, then the switch.
TEST(ClockCode, Stm32f103HseThroughPllAt72MHz)
{
    ClockModelRecord m = modelOf(SourcePllHse, -1, "8MHz", "1", 9, "1", "2", "1", "6", 72);
    m.UsbDiv = "1.5";
    EXPECT_EQ(listing(ClockCode(m, DeviceLine::F103)),
              "//********************************************************************************\n"
              "//Function: настройкa системы тактирования контроллера STM32F103xx              //\n"
              "//          источник сигнала - HSE генератор с кварцем 8MHz через PLL           //\n"
              "//return:   0 - ok; 1 - генератор HSE не запустился                             //\n"
              "//********************************************************************************\n"
              "unsigned char InitClk()\n"
              "{\n"
              "  unsigned long int TimeOut = 10000;         \n"
              "\n"
              "  //Запустить HSE\n"
              "  RCC->CR   |=  RCC_CR_HSEON;            //Включить генератор HSE\n"
              "  while((RCC->CR & RCC_CR_HSERDY)==0)    //Ожидание готовности HSE\n"
              "  if(TimeOut) TimeOut--; else break;\n"
              "  if(TimeOut==0) return 1;               //Ошибка!!! Генератор HSE не запустился\n"
              "  RCC->CR   |=  RCC_CR_CSSON;            //Разрешить работу системы защиты сбоя HSE\n"
              "\n"
              "  //Перейти на HSI на время настройки PLL\n"
              "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI\n"
              "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSI;           //Выбрать источником тактового сигнала HSI\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x00){}//Ожидание переключения на HSI\n"
              "\n"
              "  //Настроить делитель для AHB\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV1;      //Установить \"AHB Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для шины APB1\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE1) | RCC_CFGR_PPRE1_DIV2;    //Установить \"APB1 Prescaler\" равным 2\n"
              "\n"
              "  //Настроить делитель для шины APB2\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE2) | RCC_CFGR_PPRE2_DIV1;    //Установить \"APB2 Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для ADC\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV6;  //Установить \"ADC Prescaler\" равным 6\n"
              "\n"
              "  //Настроить делитель для USB\n"
              "  RCC->CFGR &= ~RCC_CFGR_USBPRE;         //Предделитель для USB равен 1.5\n"
              "\n"
              "  //Частота  SystemCoreClock выше 24 MHz - разрешить буфер предварительной выборки FLASH\n"
              "  FLASH->ACR|=  FLASH_ACR_PRFTBE;        //Включить буфер предварительной выборки\n"
              "  FLASH->ACR = (FLASH->ACR & ~FLASH_ACR_LATENCY) | FLASH_ACR_LATENCY_2; //Пропускать 2 такта\n"
              "\n"
              "  //Настройка PLL \n"
              "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
              "  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE\n"
              "  RCC->CFGR &= ~RCC_CFGR_PLLXTPRE;       //Не использовать делитель HSE\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL9;    //Коефициент умножения = 9\n"
              "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL\n"
              "\n"
              "  //Переключиться на тактирование от PLL\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_PLL;           //Выбрать источником тактового сигнала PLL\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x08){}//Ожидание переключения на PLL\n"
              "  SystemCoreClock = 72000000;            //Частота ядра (HCLK), Гц\n"
              "\n"
              "  return 0;                              //Все ok, работаем от HSE\n"
              "}\n"
              "\n"
              "//********************************************************************************\n"
              "//Function: обработчик прерывания при сбое генератора HSE                       //\n"
              "//********************************************************************************\n"
              "void NMI_Handler(void)\n"
              "{\n"
              "  //Сбросить флаг системы контроля сбоя HSE \n"
              "  if (RCC->CIR & RCC_CIR_CSSF) RCC->CIR |= RCC_CIR_CSSC;  \n"
              "\n"
              "  //Если контроллер здесь, значит HSE не работает\n"
              "  //Что-то можно предпринять: перезапустить генератор, дать сигнал аврии и т.п.\n"
              "}\n"
              "//********************************************************************************\n");
}

// USBPRE is written in both directions by every variant of STM32F103xx, after the ADC group
// (the PLL that feeds USB may run while SYSCLK does not come from it); STM32F100xx has none.
TEST(ClockCode, UsbPrescalerGroup)
{
    const std::string one = "  RCC->CFGR |=  RCC_CFGR_USBPRE;         //Предделитель для USB равен 1";
    const std::string oneAndHalf = "  RCC->CFGR &= ~RCC_CFGR_USBPRE;         //Предделитель для USB равен 1.5";
    struct Case {
        std::uint8_t source, isF103;
        const char *usb;
        const std::string *written;
    } cases[] = {
        {SourcePllHse, 1, "1", &one},          {SourcePllHsi, 1, "1", &one},
        {SourcePllHse, 1, "1.5", &oneAndHalf}, {SourcePllHsi, 1, "1.5", &oneAndHalf},
        {SourceHse, 1, "1", &one},             {SourceHsi, 1, "1.5", &oneAndHalf},
        {SourcePllHsi, 0, "1", nullptr},       {SourcePllHsi, 0, "", nullptr},
    };
    for (const Case &c : cases) {
        ClockModelRecord m = modelOf(c.source, 0, "8MHz", "1", 6, "1", "1", "1", "2", 24);
        m.UsbDiv = c.usb;
        Lines lines;
        EmitBusDividers(lines, m, c.isF103);
        const std::string what = std::to_string(c.source) + " " + std::to_string(c.isF103) + " " + c.usb;
        ASSERT_EQ(lines.size(), c.written ? 15u : 12u) << what;
        if (c.written) {
            EXPECT_EQ(listing(Lines(lines.begin() + 12, lines.end())),
                      "  //Настроить делитель для USB\n" + *c.written + "\n\n")
                << what;
        }
        const Lines all = ClockCode(m, c.isF103 ? DeviceLine::F103 : DeviceLine::F100);
        EXPECT_EQ(std::count(all.begin(), all.end(), one) + std::count(all.begin(), all.end(), oneAndHalf),
                  c.written ? 1 : 0)
            << what;
    }
}

// The code as units for the board's file: InitClk, called by BoardInit, and with HSE the
// clock security handler, its body between its braces; the pane is their lines in order.
TEST(ClockCode, UnitsOfTheBoardsFile)
{
    using Kind = core::CodeUnit::Kind;
    const core::CodeUnits hsi =
        ClockUnits(modelOf(SourceHsi, 0, "8MHz", "1", 2, "1", "1", "1", "2", 8), DeviceLine::F100);
    ASSERT_EQ(hsi.units.size(), 1u);
    EXPECT_EQ(hsi.units[0].kind, Kind::Function);
    EXPECT_EQ(hsi.units[0].name, "InitClk");
    EXPECT_TRUE(hsi.units[0].setup);
    EXPECT_EQ(hsi.units[0].prototype, "void InitClk(void)");

    const ClockModelRecord m = modelOf(SourcePllHse, -1, "8MHz", "1", 9, "1", "2", "1", "6", 72);
    const core::CodeUnits hse = ClockUnits(m, DeviceLine::F103);
    EXPECT_EQ(hse.pane(), ClockCode(m, DeviceLine::F103));
    ASSERT_EQ(hse.units.size(), 3u);
    EXPECT_EQ(hse.units[0].prototype, "unsigned char InitClk(void)");
    EXPECT_EQ(hse.units[0].lines.back(), "}");
    EXPECT_EQ(hse.units[1].kind, Kind::Text);
    const core::CodeUnit &nmi = hse.units[2];
    EXPECT_EQ(nmi.kind, Kind::Handler);
    EXPECT_EQ(nmi.name, "NMI_Handler");
    EXPECT_EQ(nmi.lines[nmi.bodyBegin - 1], "{");
    EXPECT_EQ(nmi.lines[nmi.bodyBegin], "  //Сбросить флаг системы контроля сбоя HSE ");
    EXPECT_EQ(nmi.lines[nmi.bodyEnd], "}");
    EXPECT_EQ(listing(nmi.lines), kNmi);
}

// Where SYSCLK does not come from the PLL, the PLL is stopped and written as the diagram
// shows it, and started only where its box is ticked and its input runs: HSI/2 always, HSE
// where InitClk has started it.
TEST(ClockCode, PllWhereSysclkDoesNotComeFromIt)
{
    const std::string on = "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL";
    const std::string off = "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL";
    const std::string notFromHse = "  //PLL от HSE не включается: генератор HSE здесь не запущен";
    struct Case {
        std::uint8_t source;
        std::int32_t pllSrcFlag;
        bool pllOn;
        bool started, told;
    } cases[] = {
        {SourceHsi, 0, false, false, false}, {SourceHsi, 0, true, true, false},
        {SourceHsi, -1, true, false, true},  {SourceHse, -1, true, true, false},
        {SourceHse, 0, false, false, false},
    };
    for (const Case &c : cases) {
        ClockModelRecord m = modelOf(c.source, c.pllSrcFlag, "8MHz", "2", 6, "1", "1", "1", "2", 8);
        m.PllOn = c.pllOn;
        for (DeviceLine line : {DeviceLine::F100, DeviceLine::F103}) {
            const Lines lines = ClockCode(m, line);
            const std::string what = std::to_string(c.source) + " " + std::to_string(c.pllSrcFlag) +
                                     (c.pllOn ? " on" : " off") + (line == DeviceLine::F103 ? " F103" : " F100");
            EXPECT_EQ(std::count(lines.begin(), lines.end(), off), 1) << what;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), on), c.started ? 1 : 0) << what;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), notFromHse), c.told ? 1 : 0) << what;
            // The input divider is written whatever feeds the PLL.
            const std::string divider = line == DeviceLine::F103
                                            ? "  RCC->CFGR |=  RCC_CFGR_PLLXTPRE;       //Использовать делитель HSE"
                                            : "  RCC->CFGR2 = (RCC->CFGR2 & ~RCC_CFGR2_PREDIV1) | RCC_CFGR2_PREDIV1_DIV2; // Делить частоту HSE на 2";
            EXPECT_EQ(std::count(lines.begin(), lines.end(), divider), 1) << what;
        }
    }
}

// HSE as SYSCLK: moved to HSI first (SystemInit may have left the PLL running at 72 MHz),
// the PLL stopped there with every field of the diagram written, the dividers and zero wait
// states, then the switch to HSE and its wait, and SystemCoreClock.
TEST(ClockCode, HseAsSystemClockWithEveryDivider)
{
    const Lines lines = ClockCode(
        modelOf(SourceHse, 0, "16MHz", "1", 2, "512", "16", "8", "8", 16.0L / 512), DeviceLine::F103);
    EXPECT_EQ(listing(lines),
              "//********************************************************************************\n"
              "//Function: настройкa системы тактирования контроллера STM32F103xx              //\n"
              "//          источник сигнала - HSE генератор с кварцем 16MHz                     //\n"
              "//return:   0 - ok; 1 - генератор HSE не запустился                             //\n"
              "//********************************************************************************\n"
              "unsigned char InitClk()\n"
              "{\n"
              "  unsigned long int TimeOut = 10000;         \n"
              "\n"
              "  //Запустить HSE\n"
              "  RCC->CR   |=  RCC_CR_HSEON;            //Включить генератор HSE\n"
              "  while((RCC->CR & RCC_CR_HSERDY)==0)    //Ожидание готовности HSE\n"
              "  if(TimeOut) TimeOut--; else break;\n"
              "  if(TimeOut==0) return 1;               //Ошибка!!! Генератор HSE не запустился\n"
              "  RCC->CR   |=  RCC_CR_CSSON;            //Разрешить работу системы защиты сбоя HSE\n"
              "\n"
              "  //Перейти на HSI на время настройки делителей\n"
              "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI\n"
              "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSI;           //Выбрать источником тактового сигнала HSI\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x00){}//Ожидание переключения на HSI\n"
              "\n"
              "  //Настройка PLL \n"
              "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
              "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2\n"
              "  RCC->CFGR &= ~RCC_CFGR_PLLXTPRE;       //Не использовать делитель HSE\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL2;    //Коефициент умножения = 2\n"
              "\n"
              "  //Настроить делитель для AHB\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV512;    //Установить \"AHB Prescaler\" равным 512\n"
              "\n"
              "  //Настроить делитель для шины APB1\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE1) | RCC_CFGR_PPRE1_DIV16;   //Установить \"APB1 Prescaler\" равным 16\n"
              "\n"
              "  //Настроить делитель для шины APB2\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE2) | RCC_CFGR_PPRE2_DIV8;    //Установить \"APB2 Prescaler\" равным 8\n"
              "\n"
              "  //Настроить делитель для ADC\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV8;  //Установить \"ADC Prescaler\" равным 8\n"
              "\n"
              "  //Настроить делитель для USB\n"
              "  RCC->CFGR |=  RCC_CFGR_USBPRE;         //Предделитель для USB равен 1\n"
              "\n"
              "  //Частота  SystemCoreClock не выше 24 MHz - FLASH без пропуска тактов\n"
              "  FLASH->ACR&= ~FLASH_ACR_LATENCY;       //Очистить FLASH_ACR_LATENCY\n"
              "\n"
              "  //Подключить систему к HSE\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSE;           //Выбрать источником тактового сигнала HSE\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x04){}//Ожидание переключения на HSE\n"
              "  SystemCoreClock = 31250;               //Частота ядра (HCLK), Гц\n"
              "\n"
              "  return 0;                              //Все ok, работаем от HSE\n"
              "}\n"
              "\n"
              "//********************************************************************************\n"
              "//Function: обработчик прерывания при сбое генератора HSE                       //\n"
              "//********************************************************************************\n"
              "void NMI_Handler(void)\n"
              "{\n"
              "  //Сбросить флаг системы контроля сбоя HSE \n"
              "  if (RCC->CIR & RCC_CIR_CSSF) RCC->CIR |= RCC_CIR_CSSC;  \n"
              "\n"
              "  //Если контроллер здесь, значит HSE не работает\n"
              "  //Что-то можно предпринять: перезапустить генератор, дать сигнал аврии и т.п.\n"
              "}\n"
              "//********************************************************************************\n");
}

TEST(ClockCode, Stm32f100Prediv1AndHsiPllListings)
{
    // HSE 8 MHz, PREDIV1 2, factor 6: 24 MHz. PREDIV1 is written in one store while the PLL
    // is off, and STM32F100xx has no flash lines at any speed.
    const Lines prediv = ClockCode(
        modelOf(SourcePllHse, -1, "8MHz", "2", 6, "1", "1", "1", "2", 24), DeviceLine::F100);
    const auto stopped = std::find(prediv.begin(), prediv.end(),
                                   "  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE");
    ASSERT_NE(stopped, prediv.end());
    EXPECT_EQ(listing(Lines(stopped - 2, stopped + 3)),
              "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
              "  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE\n"
              "  //Настройка делителя HSE\n"
              "  RCC->CFGR2 = (RCC->CFGR2 & ~RCC_CFGR2_PREDIV1) | RCC_CFGR2_PREDIV1_DIV2; // Делить частоту HSE на 2\n");
    for (const std::string &line : prediv) EXPECT_EQ(line.find("FLASH"), std::string::npos);

    const Lines hsiPll = ClockCode(
        modelOf(SourcePllHsi, 0, "8MHz", "1", 16, "1", "1", "1", "2", 64), DeviceLine::F100);
    EXPECT_EQ(listing(hsiPll),
              "//Внимание! Частота выше допустимой: SYSCLK 64 MHz > 24 MHz, HCLK 64 MHz > 24 MHz, PCLK1 64 MHz > 24 MHz, PCLK2 64 MHz > 24 MHz, ADCCLK 32 MHz > 12 MHz\n"
              "//********************************************************************************\n"
              "//Function: настройкa системы тактирования контроллера STM32F100xx              //\n"
              "//          источник сигнала - внутренний RC генератор через умножитель         //\n"
              "//********************************************************************************\n"
              "void InitClk()\n"
              "{\n"
              "  //Перейти на HSI на время настройки PLL\n"
              "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI\n"
              "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSI;           //Выбрать источником тактового сигнала HSI\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x00){}//Ожидание переключения на HSI\n"
              "\n"
              "  //Настроить делитель для AHB\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV1;      //Установить \"AHB Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для шины APB1\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE1) | RCC_CFGR_PPRE1_DIV1;    //Установить \"APB1 Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для шины APB2\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE2) | RCC_CFGR_PPRE2_DIV1;    //Установить \"APB2 Prescaler\" равным 1\n"
              "\n"
              "  //Настроить делитель для ADC\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV2;  //Установить \"ADC Prescaler\" равным 2\n"
              "\n"
              "  //Настройка PLL \n"
              "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
              "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL16;   //Коефициент умножения = 16\n"
              "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL\n"
              "\n"
              "  //Переключиться на тактирование от PLL\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_PLL;           //Выбрать источником тактового сигнала PLL\n"
              "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x08){}//Ожидание переключения на PLL\n"
              "  SystemCoreClock = 64000000;            //Частота ядра (HCLK), Гц\n"
              "}\n");
}

// The wait states follow SYSCLK (HCLK times the AHB divisor) and are set on HSI, before
// the PLL: on STM32F103xx always, none above nothing on STM32F100xx.
TEST(ClockCode, FlashWaitStatesFollowTheSystemClock)
{
    const std::string none =
        "  //Частота  SystemCoreClock не выше 24 MHz - FLASH без пропуска тактов\n"
        "  FLASH->ACR&= ~FLASH_ACR_LATENCY;       //Очистить FLASH_ACR_LATENCY\n\n";
    const auto some = [](const char *latency) {
        return std::string(
                   "  //Частота  SystemCoreClock выше 24 MHz - разрешить буфер предварительной выборки FLASH\n"
                   "  FLASH->ACR|=  FLASH_ACR_PRFTBE;        //Включить буфер предварительной выборки\n") +
               latency + "\n\n";
    };
    const std::string one = some("  FLASH->ACR = (FLASH->ACR & ~FLASH_ACR_LATENCY) | FLASH_ACR_LATENCY_1; //Пропускать 1 такт");
    const std::string two = some("  FLASH->ACR = (FLASH->ACR & ~FLASH_ACR_LATENCY) | FLASH_ACR_LATENCY_2; //Пропускать 2 такта");
    struct Case {
        int pllMul;
        const char *ahb;
        long double hclk;
        const std::string *flash;
    } cases[] = {
        {6, "1", 24, &none},  // HSI/2 x 6: exactly 24 MHz
        {7, "1", 28, &one},   {12, "1", 48, &one}, {13, "1", 52, &two}, {16, "1", 128, &two},
        // AHB 4 after a 64 MHz PLL: HCLK 16, but the flash runs at SYSCLK, 64.
        {16, "4", 16, &two},  {12, "4", 12, &one}, {6, "4", 6, &none},
    };
    for (const Case &c : cases) {
        ClockModelRecord m = modelOf(SourcePllHsi, 0, "8MHz", "1", c.pllMul, c.ahb, "1", "1", "2", c.hclk);
        const std::string what = std::to_string(c.pllMul) + " / " + c.ahb;
        Lines lines;
        EmitSwitchToPll(lines, m, 1);
        const std::size_t flashLines = c.flash == &none ? 3 : 4;
        ASSERT_EQ(lines.size(), flashLines + 11) << what;
        EXPECT_EQ(listing(Lines(lines.begin(), lines.begin() + flashLines)), *c.flash) << what;
        EXPECT_EQ(lines[flashLines], "  //Настройка PLL ") << what;
        lines.clear();
        EmitSwitchToPll(lines, m, 0);
        EXPECT_EQ(lines.size(), 11u) << what;
    }
}

// The PLL alone, as the factor handlers show it: stopped before its fields are written.
TEST(ClockCode, PllSetupSnippet)
{
    ClockModelRecord m = modelOf(SourcePllHse, -1, "8MHz", "1", 9, "1", "1", "1", "2", 72);
    Lines nine;
    EmitPllSetup(nine, m);
    EXPECT_EQ(listing(nine),
              "  //Настройка PLL \n"
              "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
              "  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE\n"
              "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL9;    //Коефициент умножения = 9\n"
              "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL\n"
              "  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL\n");
    m.PllMul = 10;
    Lines ten;
    EmitPllSetup(ten, m);
    EXPECT_EQ(ten[4], "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL10;   //Коефициент умножения = 10");
}

// A diagram over the chip's limits gets its code with a warning line on top that names
// every clock over its limit; a diagram within them gets none.
TEST(ClockCode, WarningLineForClocksOverTheirLimits)
{
    struct Case {
        std::uint8_t isF103;
        ClockModelRecord model;
        const char *warning;
    } cases[] = {
        {0, modelOf(SourcePllHse, -1, "24MHz", "1", 2, "2", "1", "1", "2", 24),
         "//Внимание! Частота выше допустимой: SYSCLK 48 MHz > 24 MHz"},
        {0, modelOf(SourcePllHsi, 0, "8MHz", "1", 16, "1", "1", "1", "2", 64),
         "//Внимание! Частота выше допустимой: SYSCLK 64 MHz > 24 MHz, HCLK 64 MHz > 24 MHz, "
         "PCLK1 64 MHz > 24 MHz, PCLK2 64 MHz > 24 MHz, ADCCLK 32 MHz > 12 MHz"},
        {1, modelOf(SourcePllHse, -1, "8MHz", "1", 9, "1", "1", "1", "4", 72),
         "//Внимание! Частота выше допустимой: PCLK1 72 MHz > 36 MHz, ADCCLK 18 MHz > 14 MHz, "
         "USBCLK 72 MHz > 48 MHz"},
        {1, modelOf(SourcePllHse, -1, "8MHz", "1", 9, "1", "2", "1", "6", 72),
         "//Внимание! Частота выше допустимой: USBCLK 72 MHz > 48 MHz"},  // USB undivided
        {0, modelOf(SourcePllHse, -1, "8MHz", "3", 9, "1", "1", "1", "2", 24), nullptr},
    };
    ClockModelRecord usb15 = modelOf(SourcePllHse, -1, "8MHz", "1", 9, "1", "2", "1", "6", 72);
    usb15.UsbDiv = "1.5";
    EXPECT_EQ(ClockCode(usb15, DeviceLine::F103)[0], Banner);  // 72 MHz with USB at 48
    for (const Case &c : cases) {
        const Lines lines = ClockCode(c.model, c.isF103 ? DeviceLine::F103 : DeviceLine::F100);
        if (c.warning) {
            EXPECT_EQ(lines[0], c.warning);
            EXPECT_EQ(lines[1], Banner);
        } else {
            EXPECT_EQ(lines[0], Banner);
        }
    }
}

TEST(ClockSnippets, FieldLabelsAndLines)
{
    EXPECT_EQ(FourBits(0), "0000");
    EXPECT_EQ(FourBits(7), "0111");
    EXPECT_EQ(FourBits(9), "1001");
    EXPECT_EQ(FourBits(14), "1110");
    EXPECT_EQ(FourBits(15), "1111");

    const char *ahb[][2] = {
        {"HPRE[3:0]=0000", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV1;    //Установить \"AHB Prescaler\" равным 1"},
        {"HPRE[3:0]=1000", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV2;    //Установить \"AHB Prescaler\" равным 2"},
        {"HPRE[3:0]=1001", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV4;    //Установить \"AHB Prescaler\" равным 4"},
        {"HPRE[3:0]=1010", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV8;    //Установить \"AHB Prescaler\" равным 8"},
        {"HPRE[3:0]=1011", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV16;   //Установить \"AHB Prescaler\" равным 16"},
        {"HPRE[3:0]=1100", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV64;   //Установить \"AHB Prescaler\" равным 64"},
        {"HPRE[3:0]=1101", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV128;  //Установить \"AHB Prescaler\" равным 128"},
        {"HPRE[3:0]=1110", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV256;  //Установить \"AHB Prescaler\" равным 256"},
        {"HPRE[3:0]=1111", "RCC->CFGR |=  RCC_CFGR_HPRE_DIV512;  //Установить \"AHB Prescaler\" равным 512"},
    };
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(HpreField(p), ahb[p][0]);
        EXPECT_EQ(AhbLine(p), ahb[p][1]);
    }
    const char *apb1[][2] = {
        {"PPRE1[2:0]=000", "RCC->CFGR |=  RCC_CFGR_PPRE1_DIV1; //Предделитель APB1 равен 1"},
        {"PPRE1[2:0]=100", "RCC->CFGR |=  RCC_CFGR_PPRE1_DIV2; //Предделитель APB1 равен 2"},
        {"PPRE1[2:0]=101", "RCC->CFGR |=  RCC_CFGR_PPRE1_DIV4; //Предделитель APB1 равен 4"},
        {"PPRE1[2:0]=110", "RCC->CFGR |=  RCC_CFGR_PPRE1_DIV8; //Предделитель APB1 равен 8"},
        {"PPRE1[2:0]=111", "RCC->CFGR |=  RCC_CFGR_PPRE1_DIV16;//Предделитель APB1 равен 16"},
    };
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(Ppre1Field(p), apb1[p][0]);
        EXPECT_EQ(Apb1Line(p), apb1[p][1]);
    }
    EXPECT_EQ(Ppre2Field(3), "PPRE2[2:0]=110");
    EXPECT_EQ(Apb2Line(3), "RCC->CFGR |=  RCC_CFGR_PPRE2_DIV8; //Предделитель APB2 равен 8");
    EXPECT_EQ(Apb2Line(4), "RCC->CFGR |=  RCC_CFGR_PPRE2_DIV16;//Предделитель APB2 равен 16");
    EXPECT_EQ(AdcpreField(2), "ADCPRE[1:0]=10");
    EXPECT_EQ(AdcLine(2), "RCC->CFGR |=  RCC_CFGR_ADCPRE_DIV6;  //Установить \"ADC Prescaler\" равным 6");
    EXPECT_EQ(UsbpreField(0), "USBPRE[0]=1");
    EXPECT_EQ(UsbpreField(1), "USBPRE[0]=0");
    EXPECT_EQ(UsbLine(0), "RCC->CFGR |=  RCC_CFGR_USBPRE; //Предделитель для USB равен 1");
    EXPECT_EQ(UsbLine(1), "RCC->CFGR &= ~RCC_CFGR_USBPRE; //Предделитель для USB равен 1.5");
    EXPECT_EQ(Prediv1Line(9), "RCC->CFGR2 |=  RCC_CFGR2_PREDIV1_DIV9; // Делить частоту HSE на 9");
    EXPECT_EQ(Prediv1Line(10), "RCC->CFGR2 |=  RCC_CFGR2_PREDIV1_DIV10;// Делить частоту HSE на 10");
}
