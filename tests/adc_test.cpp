#include "adc/Adc.h"
#include "adc/AdcTab.h"

#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

::testing::AssertionResult SameLines(const Lines &expected, const Lines &actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    auto failure = ::testing::AssertionFailure();
    failure << "first difference at line " << i + 1 << "\n  expected: ["
            << (i < expected.size() ? expected[i] : "<end>") << "]\n  actual:   ["
            << (i < actual.size() ? actual[i] : "<end>") << "]\nwhole actual text:\n";
    for (const std::string &line : actual) failure << line << "\n";
    return failure;
}

// The context of a pane on the device line.
core::CodeContext lineOf(bool f103)
{
    core::CodeContext context;
    context.line = f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
    return context;
}

Lines injectedPane(const ADC::InjectedForm &form, bool f103 = false)
{
    return ADC::InjectedCode(form, lineOf(f103)).pane();
}

Lines comparatorPane(const ADC::ComparatorForm &form)
{
    return ADC::ComparatorCode(form, lineOf(false)).pane();
}

ADC::SampleTimeForm clockOf(int mhz)
{
    ADC::SampleTimeForm form;
    form.adcClockIndex = mhz - 1;
    form.adcClockText = std::to_string(mhz) + " MHz";
    return form;
}

}  // namespace

// ---- Conversion time -------------------------------------------------------------------

TEST(AdcConversionTime, TruncatedToThreeDecimalsAtEveryClock)
{
    struct Case {
        int mhz;
        const char *times[8];
    } cases[] = {
        {14, {"1", "1.428", "1.857", "2.928", "3.857", "4.857", "6", "18"}},
        {12, {"1.166", "1.666", "2.166", "3.416", "4.5", "5.666", "7", "21"}},
        {1, {"14", "20", "26", "41", "54", "68", "84", "252"}},
    };
    for (const Case &c : cases) {
        for (int s = 0; s < 8; ++s) {
            ADC::SampleTimeForm form = clockOf(c.mhz);
            form.sampleTimeIndex[4] = s;
            const long double time = ADC::ConversionTime(form, 4, ".");
            EXPECT_EQ(form.timeText[4], c.times[s]) << c.mhz << " MHz, item " << s;
            EXPECT_EQ(Numbers::FormatGeneral(time, "."), c.times[s]);
        }
        EXPECT_EQ(ADC::TimeText(ADC::MinimumConversionTime(clockOf(c.mhz)), "."), c.times[0]);
    }
    ADC::SampleTimeForm form = clockOf(12);
    form.sampleTimeIndex[0] = 1;
    ADC::ConversionTime(form, 0, ",");
    EXPECT_EQ(form.timeText[0], "1,666");
}

TEST(AdcSampleTimeCode, StartStateWritesOnlyTheClearingLinesAndEveryLabelReadsOne)
{
    ADC::SampleTimeForm form;
    for (std::string &text : form.timeText) text = "stale";
    EXPECT_TRUE(SameLines(
        {"//Настройка тактирования и времени преобразования",
         "//частота тактирования ADCCLK = 14 MHz",
         "RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП",
         "//время преобразования всех каналов 1 мкс",
         "ADC1->SMPR1   =  0;                    //очистка регистров времени выборки",
         "ADC1->SMPR2   =  0;                    //"},
        ADC::GenerateSampleTimeCode(form, ".")));
    for (int c = 0; c < ADC::kChannelCount; ++c) EXPECT_EQ(form.timeText[c], "1") << c;
}

TEST(AdcSampleTimeCode, OneChannelLineAfterTheClearingLines)
{
    ADC::SampleTimeForm form;
    form.sampleTimeIndex[3] = 7;
    EXPECT_TRUE(SameLines(
        {"//Настройка тактирования и времени преобразования",
         "//частота тактирования ADCCLK = 14 MHz",
         "RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП",
         "ADC1->SMPR1   =  0;                    //очистка регистров времени выборки",
         "ADC1->SMPR2   =  0;                    //",
         "ADC1->SMPR2  |=  (uint32_t)(7<<(3*3));  //канал 3, время преобразования 18 мкс",
         "//время преобразования остальных каналов 1 мкс"},
        ADC::GenerateSampleTimeCode(form, ".")));
    EXPECT_EQ(form.timeText[3], "18");
    // Each generation follows the selectors as they are: nothing of the one before stays.
    form.sampleTimeIndex[3] = 0;
    for (const std::string &line : ADC::GenerateSampleTimeCode(form, "."))
        EXPECT_EQ(line.find("SMPR2  |="), std::string::npos) << line;
}

TEST(AdcSampleTimeCode, SmprOneFieldWithTheUsersSeparator)
{
    for (const char *separator : {".", ","}) {
        ADC::SampleTimeForm form;
        form.sampleTimeIndex[12] = 2;
        const std::string sep = separator;
        EXPECT_TRUE(SameLines(
            {"//Настройка тактирования и времени преобразования",
             "//частота тактирования ADCCLK = 14 MHz",
             "RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП",
             "ADC1->SMPR1   =  0;                    //очистка регистров времени выборки",
             "ADC1->SMPR2   =  0;                    //",
             "ADC1->SMPR1  |=  (uint32_t)(2<<(2*3));  //канал 12, время преобразования 1" + sep +
                 "857 мкс",
             "//время преобразования остальных каналов 1 мкс"},
            ADC::GenerateSampleTimeCode(form, sep)))
            << "separator " << sep;
    }
}

// Channels 16 and 17 use fixed shifts and name the sensor and the reference; all lines
// come in channel order, and the times follow the ADC clock, also those at 1.5 cycles.
TEST(AdcSampleTimeCode, SeveralChannelsInChannelOrderAtTwelveMegahertz)
{
    ADC::SampleTimeForm form = clockOf(12);
    form.sampleTimeIndex[17] = 3;
    form.sampleTimeIndex[16] = 7;
    form.sampleTimeIndex[15] = 1;
    form.sampleTimeIndex[9] = 5;
    form.sampleTimeIndex[0] = 4;
    form.sampleTimeIndex[10] = 6;
    EXPECT_TRUE(SameLines(
        {"//Настройка тактирования и времени преобразования",
         "//частота тактирования ADCCLK = 12 MHz",
         "RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП",
         "ADC1->SMPR1   =  0;                    //очистка регистров времени выборки",
         "ADC1->SMPR2   =  0;                    //",
         "ADC1->SMPR2  |=  (uint32_t)(4<<(0*3));  //канал 0, время преобразования 4.5 мкс",
         "ADC1->SMPR2  |=  (uint32_t)(5<<(9*3));  //канал 9, время преобразования 5.666 мкс",
         "ADC1->SMPR1  |=  (uint32_t)(6<<(0*3));  //канал 10, время преобразования 7 мкс",
         "ADC1->SMPR1  |=  (uint32_t)(1<<(5*3));  //канал 15, время преобразования 1.666 мкс",
         "ADC1->SMPR1  |=  (uint32_t)(7<<(6*3));  //канал 16 (термодатчик), время преобразования 21 мкс",
         "ADC1->SMPR1  |=  (uint32_t)(3<<(7*3));  //канал 17 (Vref+), время преобразования 3.416 мкс",
         "//время преобразования остальных каналов 1.166 мкс"},
        ADC::GenerateSampleTimeCode(form, ".")));
    EXPECT_EQ(form.timeText[1], "1.166");
    EXPECT_EQ(form.timeText[16], "21");
}

// ---- Injected group --------------------------------------------------------------------

namespace {

ADC::InjectedForm injected(std::vector<int> channels)
{
    ADC::InjectedForm form;
    form.countIndex = static_cast<int>(channels.size()) - 1;
    for (std::size_t k = 0; k < channels.size(); ++k) form.channel[k] = channels[k];
    return form;
}

// Enabling the module and calibrating it: the same in every listing.
const Lines kCalibration = {
    " ",
    "//Включение модуля и выполнение калибровки",
    "ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль",
    "ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки ",
    "while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки",
    "ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки ",
    "while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки",
    " "};

Lines join(Lines head, const Lines &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

TEST(AdcInjectedCode, StartStateStartsTheGroupBySoftware)
{
    EXPECT_TRUE(SameLines(
        join(join({"//Настройка портов для ввода аналогового сигнала",
                   "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA",
                   "GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0",
                   "//Задание номеров каналов в каждом преобразовании",
                   "ADC1->JSQR   =   0;                                //в группе инжектированных каналов 1 преобразование",
                   "ADC1->JSQR  |=   0<<15;                            //преобразование 1 - канал 0",
                   "//Настройка управляющих регистров",
                   "ADC1->CR1    =   0;                                //предочистка первого управляющего регистра",
                   "ADC1->CR2    =   0;                                //предочистка второго управляющего регистра",
                   "ADC1->CR2   |=   7<<12;                            //источник внешнего запуска - JSWSTART ",
                   "ADC1->CR2   |=   ADC_CR2_JEXTTRIG;                 //разрешить внешний запуск"},
                  kCalibration),
             {"ADC1->CR2   |=   ADC_CR2_JSWSTART;                 //программный запуск преобраз."}),
        injectedPane(ADC::InjectedForm{})));
}

// Only the port part and the sequence change with the channels: compare the lines up to
// the control-register comment.
TEST(AdcInjectedCode, PortsAndSequenceFollowTheChannels)
{
    struct Case {
        const char *what;
        std::vector<int> channels;
        Lines head;
    } cases[] = {
        {"two-digit channel, no filler blank",
         {12},
         {"//Настройка портов для ввода аналогового сигнала",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;                //разрешить тактирование GPIOC",
          "GPIOC->CRL  &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);  //GPIOC.2 - канал 12",
          "//Задание номеров каналов в каждом преобразовании",
          "ADC1->JSQR   =   0;                                //в группе инжектированных каналов 1 преобразование",
          "ADC1->JSQR  |=   12<<15;                           //преобразование 1 - канал 12"}},
        {"one channel twice",
         {3, 3},
         {"//Настройка портов для ввода аналогового сигнала",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA",
          "GPIOA->CRL  &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);  //GPIOA.3 - канал 3",
          "//Задание номеров каналов в каждом преобразовании",
          "ADC1->JSQR   =   1<<20;                            //в группе инжектированных каналов 2 преобразования",
          "ADC1->JSQR  |=   3<<10;                            //преобразование 1 - канал 3",
          "ADC1->JSQR  |=   3<<15;                            //преобразование 2 - канал 3"}},
        {"temperature sensor: no pin",
         {16},
         {"//Настройка портов для ввода аналогового сигнала",
          "//Задание номеров каналов в каждом преобразовании",
          "ADC1->JSQR   =   0;                                //в группе инжектированных каналов 1 преобразование",
          "ADC1->JSQR  |=   16<<15;                           //преобразование 1 - канал 16"}},
        {"three ports, pins in channel order; conversions from JSQ2 on",
         {9, 0, 11},
         {"//Настройка портов для ввода аналогового сигнала",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                //разрешить тактирование GPIOB",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;                //разрешить тактирование GPIOC",
          "GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0",
          "GPIOB->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);  //GPIOB.1 - канал 9",
          "GPIOC->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);  //GPIOC.1 - канал 11",
          "//Задание номеров каналов в каждом преобразовании",
          "ADC1->JSQR   =   2<<20;                            //в группе инжектированных каналов 3 преобразования",
          "ADC1->JSQR  |=   9<<5;                             //преобразование 1 - канал 9",
          "ADC1->JSQR  |=   0<<10;                            //преобразование 2 - канал 0",
          "ADC1->JSQR  |=   11<<15;                           //преобразование 3 - канал 11"}},
        {"four conversions: the first one in JSQ1, the last in JSQ4",
         {17, 8, 15, 1},
         {"//Настройка портов для ввода аналогового сигнала",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                //разрешить тактирование GPIOB",
          "RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;                //разрешить тактирование GPIOC",
          "GPIOA->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);  //GPIOA.1 - канал 1",
          "GPIOB->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOB.0 - канал 8",
          "GPIOC->CRL  &= ~(GPIO_CRL_MODE5 | GPIO_CRL_CNF5);  //GPIOC.5 - канал 15",
          "//Задание номеров каналов в каждом преобразовании",
          "ADC1->JSQR   =   3<<20;                            //в группе инжектированных каналов 4 преобразования",
          "ADC1->JSQR  |=   17;                               //преобразование 1 - канал 17",
          "ADC1->JSQR  |=   8<<5;                             //преобразование 2 - канал 8",
          "ADC1->JSQR  |=   15<<10;                           //преобразование 3 - канал 15",
          "ADC1->JSQR  |=   1<<15;                            //преобразование 4 - канал 1"}},
    };
    for (const Case &c : cases) {
        Lines lines = injectedPane(injected(c.channels));
        const auto end = std::find(lines.begin(), lines.end(), "//Настройка управляющих регистров");
        ASSERT_NE(end, lines.end()) << c.what;
        EXPECT_TRUE(SameLines(c.head, Lines(lines.begin(), end))) << c.what;
        EXPECT_EQ(ADC::AnalogInputLines(c.channels).size(),
                  static_cast<std::size_t>(std::count_if(c.head.begin(), c.head.end(),
                                                         [](const std::string &l) {
                                                             return l.rfind("GPIO", 0) == 0;
                                                         })))
            << c.what;
    }
}

// JSQR as the generated lines program it, read back as the ADC runs it: JL + 1
// conversions from JSQ(4 - JL) up to JSQ4, results into JDR1, JDR2, ... in that order.
// Every count and position gives the channels in the order the diagram numbers them.
TEST(AdcInjectedCode, JsqrConvertsInTheOrderOfTheDiagram)
{
    const std::vector<std::vector<int>> sequences = {
        {5}, {3, 3}, {14, 2}, {9, 0, 11}, {17, 8, 15, 1}, {1, 2, 3, 14}, {12, 16, 7}};
    for (const std::vector<int> &channels : sequences) {
        std::uint32_t jsqr = 0;
        for (const std::string &line : injectedPane(injected(channels))) {
            if (line.rfind("ADC1->JSQR", 0) != 0) continue;
            // "ADC1->JSQR   =   3<<20;" sets, "ADC1->JSQR  |=   12<<10;" adds.
            const std::size_t value = line.find_first_of("0123456789", 10);
            std::size_t end = 0;
            const unsigned long number = std::stoul(line.substr(value), &end);
            unsigned shift = 0;
            if (line.compare(value + end, 2, "<<") == 0) shift = std::stoul(line.substr(value + end + 2));
            jsqr = (line.find("|=") != std::string::npos ? jsqr : 0) | (number << shift);
        }
        const unsigned jl = (jsqr >> 20) & 3;
        std::vector<int> converted;
        for (unsigned field = 4 - jl; field <= 4; ++field)
            converted.push_back(static_cast<int>((jsqr >> (5 * (field - 1))) & 31));
        EXPECT_EQ(converted, channels) << "JSQR = " << jsqr;
        // Fields below the sequence stay clear.
        EXPECT_EQ(jsqr & ((1u << (5 * (3 - jl))) - 1), 0u) << "JSQR = " << jsqr;
    }
}

// A channel selector beyond the conversion count enters no line.
TEST(AdcInjectedCode, InactiveConversionsAreIgnored)
{
    ADC::InjectedForm form = injected({2, 4, 10, 14});
    form.countIndex = 1;
    EXPECT_EQ(ADC::InjectedChannels(form), (std::vector<int>{2, 4}));
    EXPECT_EQ(ADC::AnalogInputLines(ADC::InjectedChannels(form)).size(), 2u);
    for (const std::string &line : injectedPane(form)) {
        EXPECT_EQ(line.find("GPIOC"), std::string::npos) << line;
        EXPECT_EQ(line.find("<<5;"), std::string::npos) << line;
    }
}

TEST(AdcInjectedCode, TriggerAutoInjectionAndInterrupt)
{
    const Lines head = {
        "//Настройка портов для ввода аналогового сигнала",
        "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA",
        "GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0",
        "//Задание номеров каналов в каждом преобразовании",
        "ADC1->JSQR   =   0;                                //в группе инжектированных каналов 1 преобразование",
        "ADC1->JSQR  |=   0<<15;                            //преобразование 1 - канал 0",
        "//Настройка управляющих регистров",
        "ADC1->CR1    =   0;                                //предочистка первого управляющего регистра",
        "ADC1->CR2    =   0;                                //предочистка второго управляющего регистра"};

    // External trigger off: no trigger lines and no software start, whatever the source.
    ADC::InjectedForm off;
    off.externalTrigger = false;
    EXPECT_TRUE(SameLines(join(head, kCalibration), injectedPane(off)));

    // JEOCIE: the ADC's interrupt in the NVIC, named by the device line, and a handler that
    // tests and clears JEOC.
    ADC::InjectedForm timer;
    timer.triggerIndex = 4;
    timer.autoInjection = true;
    timer.interrupt = true;
    const auto handler = [](const char *name) {
        return Lines{" ",
                     "//********************************************************************************",
                     "//function обработчик прерывания ADC1                                            //",
                     "//********************************************************************************",
                     name, "{",
                     "  //причина прерывания - окончание преобразования инжектированной группы",
                     "  if(ADC1->SR & ADC_SR_JEOC)", "  {",
                     "    ADC1->SR = ~ADC_SR_JEOC;     //сбросить флаг (обязательно!!!)",
                     "    //выполняем какие-то действия", "  }", "}"};
    };
    const Lines trigger = {
        "ADC1->CR2   |=   4<<12;                            //источник внешнего запуска - Timer3 CC4",
        "ADC1->CR2   |=   ADC_CR2_JEXTTRIG;                 //разрешить внешний запуск",
        "ADC1->CR1   |=   ADC_CR1_JAUTO;                    //разрешить автоматический запуск по окончанию преобраз. группы",
        "ADC1->CR1   |=   ADC_CR1_JEOCIE;                   //разрешить прерывание по окончанию преобраз."};
    EXPECT_TRUE(SameLines(
        join(join(join(join(head, trigger),
                       {"NVIC_EnableIRQ (ADC1_IRQn);                        //разрешить прерывание от ADC в контроллере прерываний"}),
                  kCalibration),
             handler("void ADC1_IRQHandler (void)")),
        injectedPane(timer)));
    EXPECT_TRUE(SameLines(
        join(join(join(join(head, trigger),
                       {"NVIC_EnableIRQ (ADC1_2_IRQn);                      //разрешить прерывание от ADC в контроллере прерываний"}),
                  kCalibration),
             handler("void ADC1_2_IRQHandler (void)")),
        injectedPane(timer, true)));
}

// More than one conversion: SCAN, or only the first of them runs.
TEST(AdcInjectedCode, ScanForMoreThanOneConversion)
{
    const std::string scan =
        "ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: преобразовать все каналы группы";
    for (int count = 1; count <= 4; ++count) {
        ADC::InjectedForm form;
        form.countIndex = count - 1;
        const Lines lines = injectedPane(form);
        const auto cr2 = std::find(lines.begin(), lines.end(),
                                   "ADC1->CR2    =   0;                                //предочистка второго управляющего регистра");
        ASSERT_NE(cr2, lines.end());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), scan), count > 1 ? 1 : 0) << count;
        if (count > 1) EXPECT_EQ(*(cr2 + 1), scan) << count;
    }
}

TEST(AdcInjectedCode, Indicators)
{
    const char *codes[] = {"000", "001", "010", "011", "100", "101", "110", "111"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ADC::TriggerIndicator(i), std::string("JEXTSEL[2:0] = ") + codes[i]);
    EXPECT_EQ(ADC::BitIndicator("JAUTO", true), "JAUTO = 1");
    EXPECT_EQ(ADC::BitIndicator("JEXTTRIG", false), "JEXTTRIG = 0");
}

// ---- Window comparator -----------------------------------------------------------------

TEST(AdcWindowComparator, DefaultsClearEveryBit)
{
    EXPECT_TRUE(SameLines(
        {"//Настройка оконного компаратора",
         "ADC1->HTR    =   2000;                             //верхний предел",
         "ADC1->LTR    =   2000;                             //нижний предел",
         "ADC1->CR1   &=  ~ADC_CR1_JAWDEN;                   //оконный компаратор отключен от инжект. группы",
         "ADC1->CR1   &=  ~ADC_CR1_AWDEN;                    //оконный компаратор отключен от регулярной группы",
         "ADC1->CR1   &=  ~ADC_CR1_AWDSGL;                   //проверять все каналы",
         "ADC1->CR1   &=  ~ADC_CR1_AWDIE;                    //запретить запрос прерывания от оконного компаратора"},
        comparatorPane(ADC::ComparatorForm{})));
}

// The blanks after the semicolon keep the comment in one column for 1 to 4 digits; the
// upper threshold may lie below the lower one and is written as set.
TEST(AdcWindowComparator, ThresholdCommentsStayInOneColumn)
{
    struct Case {
        int high, low;
        const char *htr, *ltr;
    } cases[] = {
        {5, 4095,
         "ADC1->HTR    =   5;                                //верхний предел",
         "ADC1->LTR    =   4095;                             //нижний предел"},
        {50, 500,
         "ADC1->HTR    =   50;                               //верхний предел",
         "ADC1->LTR    =   500;                              //нижний предел"},
        {500, 50,
         "ADC1->HTR    =   500;                              //верхний предел",
         "ADC1->LTR    =   50;                               //нижний предел"},
        {4095, 5,
         "ADC1->HTR    =   4095;                             //верхний предел",
         "ADC1->LTR    =   5;                                //нижний предел"},
        {9, 10,
         "ADC1->HTR    =   9;                                //верхний предел",
         "ADC1->LTR    =   10;                               //нижний предел"},
        {999, 1000,
         "ADC1->HTR    =   999;                              //верхний предел",
         "ADC1->LTR    =   1000;                             //нижний предел"},
    };
    for (const Case &c : cases) {
        ADC::ComparatorForm form;
        form.high = c.high;
        form.low = c.low;
        const Lines lines = comparatorPane(form);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], c.htr);
        EXPECT_EQ(lines[2], c.ltr);
    }
}

TEST(AdcWindowComparator, OneChannelAllBitsSet)
{
    ADC::ComparatorForm form;
    form.regularWatched = form.injectedWatched = form.interrupt = true;
    form.allChannels = false;
    form.channelText = "5";
    const Lines head = {
        "//Настройка оконного компаратора",
        "ADC1->HTR    =   2000;                             //верхний предел",
        "ADC1->LTR    =   2000;                             //нижний предел",
        "ADC1->CR1   |=   ADC_CR1_JAWDEN;                   //оконный компаратор подключен к инжект. группе",
        "ADC1->CR1   |=   ADC_CR1_AWDEN;                    //оконный компаратор подключен к регулярной группе",
        "ADC1->CR1   |=   ADC_CR1_AWDSGL;                   //проверять один канал, заданный в AWDCH"};
    // AWDIE: the ADC's interrupt in the NVIC and a handler that tests and clears AWD.
    const Lines interrupt = {
        "ADC1->CR1   |=   ADC_CR1_AWDIE;                    //разрешить запрос прерывания от оконного компаратора",
        "NVIC_EnableIRQ (ADC1_IRQn);                        //разрешить прерывание от ADC в контроллере прерываний",
        " ",
        "//********************************************************************************",
        "//function обработчик прерывания ADC1                                            //",
        "//********************************************************************************",
        "void ADC1_IRQHandler (void)", "{",
        "  //причина прерывания - сработал оконный компаратор",
        "  if(ADC1->SR & ADC_SR_AWD)", "  {",
        "    ADC1->SR = ~ADC_SR_AWD;      //сбросить флаг (обязательно!!!)",
        "    //выполняем какие-то действия", "  }", "}"};
    EXPECT_TRUE(SameLines(
        join(join(head, {"ADC1->CR1   &=  ~ADC_CR1_AWDCH;                    //предочистка разрядов AWDCH",
                    "ADC1->CR1   |=   5;                                //проверяемый канал"}),
        interrupt), comparatorPane(form)));
    form.channelText = "12";
    EXPECT_TRUE(SameLines(
        join(join(head, {"ADC1->CR1   &=  ~ADC_CR1_AWDCH;                    //предочистка разрядов AWDCH",
                    "ADC1->CR1   |=   12;                               //проверяемый канал"}),
        interrupt), comparatorPane(form)));
    // An empty channel list: no AWDCH lines.
    form.channelText = "";
    EXPECT_TRUE(SameLines(join(head, interrupt), comparatorPane(form)));
}

TEST(AdcWindowComparator, ChannelListHoldsTheDistinctInjectedChannels)
{
    using Texts = std::vector<std::string>;
    const std::array<std::string, 4> channels = {"5", "12", "5", "7"};
    EXPECT_EQ(ADC::FillComparatorChannelList(true, 3, channels), (Texts{"5", "12"}));
    EXPECT_EQ(ADC::FillComparatorChannelList(true, 4, channels), (Texts{"5", "12", "7"}));
    EXPECT_EQ(ADC::FillComparatorChannelList(true, 1, channels), (Texts{"5"}));
    EXPECT_EQ(ADC::FillComparatorChannelList(false, 4, channels), Texts{});
    EXPECT_EQ(ADC::FillComparatorChannelList(true, 4, {"3", "3", "3", "3"}), (Texts{"3"}));

    // Only the first InjectedCount positions are compared.
    Texts items = {"1", "2", "3"};
    ADC::AddComparatorChannel(items, "3", 2);
    EXPECT_EQ(items, (Texts{"1", "2", "3", "3"}));
    ADC::AddComparatorChannel(items, "2", 2);
    EXPECT_EQ(items.size(), 4u);
}

// ADC_SR's flags are cleared by writing 0 and its other bits are read-only: a flag is cleared
// by writing its complement, never by a read-modify-write, which would also clear a flag set
// between the read and the write. Every pane with every handler branch says so.
TEST(AdcStatusRegister, FlagsClearedByWritingTheirComplement)
{
    ADC::InjectedForm injectedForm;
    injectedForm.interrupt = true;
    ADC::ComparatorForm comparatorForm;
    comparatorForm.interrupt = true;
    ADC::AdcSettings all;
    all.injected = injectedForm;
    all.comparator = comparatorForm;
    all.regular.interrupt = true;
    const core::CodeContext context = lineOf(true);
    const std::vector<Lines> panes = {
        injectedPane(injectedForm), comparatorPane(comparatorForm),
        ADC::AdcInitCode(all, {true, true, true}, context).pane(),
        ADC::RegularCode(all.regular, ADC::FormOf(all.sampleTime), context).pane()};
    std::vector<std::string> cleared;
    for (const Lines &pane : panes)
        for (const std::string &line : pane) {
            // A store to SR: "ADC1->SR" and an assignment (a test "ADC1->SR & ..." reads).
            static const std::regex storeTo(R"(ADC1->SR\s*[&|]?=[^;]*;)");
            std::smatch found;
            if (!std::regex_search(line, found, storeTo)) continue;
            const std::string store = found.str();
            EXPECT_EQ(store.rfind("ADC1->SR = ~ADC_SR_", 0), 0u) << line;
            cleared.push_back(store);
        }
    EXPECT_EQ(cleared, (std::vector<std::string>{"ADC1->SR = ~ADC_SR_JEOC;", "ADC1->SR = ~ADC_SR_AWD;",
                                                 "ADC1->SR = ~ADC_SR_JEOC;", "ADC1->SR = ~ADC_SR_AWD;"}));
}
