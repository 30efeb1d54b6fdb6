#include "usart/Usart.h"

#include "clock/ToolsClock.h"
#include "core/Numbers.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

using usart::UsartView;

namespace {

std::string joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) all += '\n';
        all += lines[i];
    }
    return all;
}

// The clock tab's bus clocks of both lines: captions and values in MHz.
ToolsClock::ClockOutputs busClocks(const char *pclk1F100, const char *pclk2F100, const char *pclk1F103,
                                   const char *pclk2F103, long double pclk1F100MHz, long double pclk2F100MHz,
                                   long double pclk1F103MHz, long double pclk2F103MHz)
{
    ToolsClock::ClockOutputs clock;
    clock.pclk1F100 = pclk1F100, clock.pclk2F100 = pclk2F100;
    clock.pclk1F103 = pclk1F103, clock.pclk2F103 = pclk2F103;
    clock.f100.pclk1 = pclk1F100MHz, clock.f100.pclk2 = pclk2F100MHz;
    clock.f103.pclk1 = pclk1F103MHz, clock.f103.pclk2 = pclk2F103MHz;
    return clock;
}

// A USART1 view on an STM32F100xx whose PCLK2 is 72 MHz and PCLK1 36 MHz.
UsartView clockedView()
{
    UsartView view;
    view.context.clocks = busClocks("36MHz", "72MHz", "8MHz", "8MHz", 36, 72, 8, 8);
    return view;
}

// The bus clock as the clock tab shows it, and its value: read from the caption unless
// given (the caption cuts it to five characters).
long double busValue(const char *caption, const char *separator, long double exact)
{
    return exact != 0 ? exact : ToolsClock::ParseFrequencyText(caption, separator);
}

class UsartModule : public ::testing::Test {};

}  // namespace

// BRR and error text of the divisor, with the sixteenths rounded on their first decimal
// digit and a fraction of 16 carried into the mantissa.
TEST_F(UsartModule, BaudRateDivisorAndErrorText)
{
    struct Case {
        const char *bus, *baud, *separator, *brr, *error;
        long double exact = 0;
    };
    const Case cases[] = {
        {"72MHz", "9600", ".", "0x1D4C", "0"},
        {"72MHz", "115200", ".", "0x0271", "0"},
        {"36MHz", "115200", ".", "0x0139", "-0.16"},                // S = 8.5 rounds up
        {"36MHz", "76800", ".", "0x01D5", "-0.0533333333333333"},   // S = 4.75 rounds up
        {"8MHz", "9600", ".", "0x0341", "0.04"},                    // S = 1.33 kept
        {"8MHz", "115200", ".", "0x0045", "0.64"},                  // S = 5.44 kept
        {"13.5MHz", "38400", ".", "0x0160", "-0.124444444444444"},  // 16 sixteenths carried
        {"13,5MHz", "38400", ",", "0x0160", "-0,124444444444444"},
        // The bus clock is used as the clock tree computes it, not as its label cuts it.
        {"0.562MHz", "2400", ".", "0x00EA", "0.0711743772241993", 0.562L},
        {"0.562MHz", "2400", ".", "0x00EA", "0.16", 0.5625L},
        {"0,562MHz", "9600", ",", "0x003B", "-0,782918149466192", 0.562L},
        {"0,562MHz", "9600", ",", "0x003B", "-0,693333333333333", 0.5625L},
        // 24 MHz from 8 MHz / 3 x 9: the caption reads 23.99 at most, the chip runs at 24.
        {"24MHz", "9600", ".", "0x09C4", "0", 8.0L / 3 * 9},
        {"8MHz", "300", ".", "0x682B", "-0.00125"},
        {"8MHz", "123", ".", "0xFE11", "-0.0005375"},              // the lowest rate at 8 MHz
        // The error from the exact bus clock: 100 x (F - BRR x B) / F, no noise of its
        // arithmetic (the bus clock rounded to 15 digits gave -0.799999999999958 and
        // -0.00800000000025002).
        {"3.428MHz", "115200", ".", "0x001E", "-0.8", 24.0L / 7},
        {"13.33MHz", "9600", ".", "0x056D", "-0.008", 40.0L / 3},
        {"23.27MHz", "2400", ".", "0x25E1", "-0.0003125", 256.0L / 11},
        {"12.28MHz", "9600", ".", "0x0500", "0", 12.288L},         // a typed crystal, exactly 80
        {"8MHz", "500000", ".", "0x0010", "0"},                     // the highest: USARTDIV 1
    };
    for (const Case &c : cases) {
        UsartView view;
        view.context.separator = c.separator;
        view.labels.busFrequency = c.bus;
        view.labels.busMHz = busValue(c.bus, c.separator, c.exact);
        view.settings.baudText = c.baud;
        usart::EmitUsartBaudRate(view);
        EXPECT_EQ(view.labels.brr, c.brr) << c.bus << " " << c.baud;
        EXPECT_EQ(view.labels.errorPercent, c.error) << c.bus << " " << c.baud;
        const std::vector<std::string> lines = view.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "//Задание режима работы");
        EXPECT_EQ(lines[1], std::string("USART1->BRR   =   0x") + (c.brr + 2) +
                                     ";                            //Cкорость обмена " + c.baud +
                                     " бод");
    }
}

// The bus box follows the USART (APB2 for USART1, APB1 for the others) and the device line.
TEST_F(UsartModule, BusClockLabelsByUsartAndDeviceLine)
{
    struct Case {
        int usart;
        ToolsClock::DeviceLine line;
        const char *name, *frequency, *prescaler;
        long double busMHz;
    };
    using ToolsClock::DeviceLine;
    const Case cases[] = {
        {0, DeviceLine::F100, "PCLK2", "49MHz", "От APB2 Prescaler", 49},
        {1, DeviceLine::F100, "PCLK1", "48MHz", "От APB1 Prescaler", 48},
        {2, DeviceLine::F100, "PCLK1", "48MHz", "От APB1 Prescaler", 48},
        {0, DeviceLine::F103, "PCLK2", "72MHz", "От APB2 Prescaler", 72},
        {1, DeviceLine::F103, "PCLK1", "36MHz", "От APB1 Prescaler", 36},
        {2, DeviceLine::F103, "PCLK1", "36MHz", "От APB1 Prescaler", 36},
    };
    for (const Case &c : cases) {
        UsartView view;
        view.index = c.usart;
        view.context.clocks = busClocks("48MHz", "49MHz", "36MHz", "72MHz", 48, 49, 36, 72);
        view.context.line = c.line;
        usart::GenerateUsartCode(view);
        EXPECT_EQ(view.labels.busName, c.name) << c.usart;
        EXPECT_EQ(view.labels.busFrequency, c.frequency) << c.usart;
        EXPECT_EQ(view.labels.busPrescaler, c.prescaler) << c.usart;
        EXPECT_EQ(view.labels.busMHz, c.busMHz) << c.usart;
        EXPECT_EQ(view.labels.clockEnableName, usart::UsartNameFor(c.usart) + "EN[0] = ");
    }
}

// Texts the divisor cannot use, and rates whose divisor BRR cannot hold, stop the run
// before BRR: the lines of the header, the clocks and the pins stay, the bus labels are
// written, BRR, error and clock bit keep their captions.
TEST_F(UsartModule, UnusableBaudOrBusClockStopsTheRunAtTheDivisor)
{
    enum Kind { Conversion, Division, Range };
    struct Case {
        const char *bus, *baud, *message;
        Kind kind;
        long double exact = 0;
    };
    const Case cases[] = {
        {"72MHz", "96a0", "\"96a0\" не является числом", Conversion},
        {"72MHz", "", "\"\" не является числом", Conversion},
        {"72MHz", "0", "Деление на ноль: скорость обмена 0 бод", Division},
        {"72MHz", "-9600", "\"-9600\": скорость обмена не может быть отрицательной", Conversion},
        {"72MHz", "99999999999", "\"99999999999\" не является 32-битным целым числом", Conversion},
        // BRR 0x1E848 would leave 0xE848 in the register, another rate altogether.
        {"8MHz", "64", "Скорость обмена 64 бод недостижима при частоте шины 8MHz: "
                       "достижимы скорости от 123 до 500000 бод", Range},
        {"8MHz", "500001", "Скорость обмена 500001 бод недостижима при частоте шины 8MHz: "
                           "достижимы скорости от 123 до 500000 бод", Range},
        {"72MHz", "1", "Скорость обмена 1 бод недостижима при частоте шины 72MHz: "
                       "достижимы скорости от 1099 до 4500000 бод", Range},
        {"0.562MHz", "115200", "Скорость обмена 115200 бод недостижима при частоте шины 0.562MHz: "
                               "достижимы скорости от 9 до 35125 бод", Range},
        // The slowest bus, 8 MHz / 512 / 16, whose caption reads 0: it still reaches a few rates.
        {"0.000MHz", "2400", "Скорость обмена 2400 бод недостижима при частоте шины 0.000MHz: "
                             "достижимы скорости от 1 до 61 бод", Range, 8.0L / 512 / 16},
    };
    for (const Case &c : cases) {
        UsartView view = clockedView();
        view.context.clocks.pclk2F100 = c.bus;
        view.context.clocks.f100.pclk2 = busValue(c.bus, ".", c.exact);
        view.settings.baudText = c.baud;
        view.labels.brr = view.labels.errorPercent = view.labels.clockEnableBit = "old";
        std::string message;
        Kind kind = Conversion;
        try {
            usart::GenerateUsartCode(view);
        } catch (const usart::DivisionError &e) {
            message = e.what();
            kind = Division;
        } catch (const usart::BaudRateRangeError &e) {
            message = e.what();
            kind = Range;
        } catch (const Numbers::ConversionError &e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.bus << " " << c.baud;
        EXPECT_EQ(kind, c.kind) << c.baud;
        EXPECT_EQ(view.lines().size(), 15u) << c.baud;
        EXPECT_EQ(view.lines()[14], "  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние");
        EXPECT_EQ(view.labels.busFrequency, c.bus);
        EXPECT_EQ(view.labels.clockEnableName, "USART1EN[0] = ");
        EXPECT_EQ(view.labels.brr, "old");
        EXPECT_EQ(view.labels.errorPercent, "old");
        EXPECT_EQ(view.labels.clockEnableBit, "old");
    }
    // The next good run starts from an empty pane and an empty indent.
    UsartView view = clockedView();
    usart::GenerateUsartCode(view);
    EXPECT_EQ(view.lines().front(), "//********************************************************************************");
    EXPECT_EQ(view.lines().size(), 46u);
    EXPECT_EQ(view.labels.errorPercent, "0");
    EXPECT_EQ(view.labels.clockEnableBit, "1");
}

// BRR holds a 12-bit mantissa and a 4-bit fraction: USARTDIV from 1 up to the last value
// whose rounding does not carry into a 13th bit.
TEST_F(UsartModule, BrrHoldsDivisorsFromOneToTwelveBits)
{
    struct Case {
        long double busHz;
        std::int32_t baud;
        const char *brr;  // nullptr: BRR cannot hold it
    } cases[] = {
        {16, 1, "0x0010"},          // USARTDIV exactly 1
        {15.9L, 1, nullptr},        // below 1: the mantissa would be 0
        {65520, 1, "0xFFF0"},       // 4095
        {65535.4L, 1, "0xFFFF"},    // 4095.9625: 15.4 sixteenths, kept at 15
        {65535.5L, 1, nullptr},     // 4095.96875: 15.5 sixteenths carry into 4096
        {65536, 1, nullptr},        // 4096
        {8000000, 64, nullptr},     // 7812.5: 0x1E848
        {8000000, 122, nullptr},    // 4098.4
        {8000000, 123, "0xFE11"},   // 4065.04: 0.65 sixteenths round up
        {8000000, 500000, "0x0010"},
        {8000000, 500001, nullptr},
    };
    for (const Case &c : cases) {
        const usart::BaudRateDivisor d = usart::ComputeBaudRateDivisor(c.busHz, c.baud);
        EXPECT_EQ(usart::BrrHolds(d), c.brr != nullptr) << static_cast<double>(c.busHz) << " " << c.baud;
        if (c.brr) EXPECT_EQ(usart::BrrText(d.brr), c.brr) << static_cast<double>(c.busHz) << " " << c.baud;
    }
}

// The reachable rates are one run; its ends are the first and last rate BRR holds.
TEST_F(UsartModule, ReachableRatesAtABusClock)
{
    struct Case {
        long double busHz;
        std::int64_t lowest, highest;  // lowest > highest: none
    } cases[] = {
        {8000000, 123, 500000},  {72000000, 1099, 4500000}, {36000000, 550, 2250000},
        {562000, 9, 35125},      {1000, 1, 62},             {65535.4L, 1, 4095},
        {65535.5L, 2, 4095},     {16, 1, 1},                {15.9L, 1, 0},
        {0, 1, 0},               {1e12L, 15258906, 2147483647},
    };
    auto holds = [](long double busHz, std::int64_t baud) {
        return usart::BrrHolds(usart::ComputeBaudRateDivisor(busHz, static_cast<std::int32_t>(baud)));
    };
    for (const Case &c : cases) {
        const usart::BaudRateRange r = usart::ReachableBaudRates(c.busHz);
        const double bus = static_cast<double>(c.busHz);
        EXPECT_EQ(r.lowest, c.lowest) << bus;
        EXPECT_EQ(r.highest, c.highest) << bus;
        if (r.empty()) continue;
        EXPECT_TRUE(holds(c.busHz, r.lowest) && holds(c.busHz, r.highest)) << bus;
        if (r.lowest > 1) EXPECT_FALSE(holds(c.busHz, r.lowest - 1)) << bus;
        if (r.highest < 2147483647) EXPECT_FALSE(holds(c.busHz, r.highest + 1)) << bus;
    }
}

TEST_F(UsartModule, WholeListings)
{
    using Setup = std::function<void(UsartView &)>;
    struct Case {
        const char *name;
        Setup setup;
        const char *expected;
    };
    const Case cases[] = {
        // USART1 at the start: 9600 baud, 8 bits, 2 stop bits, all on.
        {"default", [](UsartView &) {}, R"code(//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART1_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1
  //Конфигурирование PORTA.9 для TX; PORTA.10 для RX 
  GPIOA->CRH   &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9);   //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние
  //Задание режима работы
  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод
  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART1->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART1 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART1_SendData(unsigned char data)
{
  USART1->DR  =  data;                                //запустить процесс передачи
  while((USART1->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART1->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART1 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART1_ReceiveData(void)
{
  while((USART1->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART1->DR;                                //прочитать принятый байт 
})code"},
        {"USART1 remapped", [](UsartView &v) { v.settings.remap = true; }, R"code(//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART1_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPBEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1
  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_USART1_REMAP)) //SWJ_CFG не читается: пишется 000, как после сброса
             | AFIO_MAPR_USART1_REMAP;                 //USART1 на второй группе выводов: TX PB6, RX PB7
  //Конфигурирование PORTB.6 для TX; PORTB.7 для RX 
  GPIOB->CRL   &= ~(GPIO_CRL_MODE6 | GPIO_CRL_CNF6);   //Предочистка MODE и CNF
  GPIOB->CRL   |=   GPIO_CRL_MODE6 | GPIO_CRL_CNF6_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOB->CRL   &= ~(GPIO_CRL_MODE7 | GPIO_CRL_CNF7);   //Предочистка MODE и CNF
  GPIOB->CRL   |=   GPIO_CRL_CNF7_0;                   //Вход, третье состояние
  //Задание режима работы
  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод
  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART1->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART1 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART1_SendData(unsigned char data)
{
  USART1->DR  =  data;                                //запустить процесс передачи
  while((USART1->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART1->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART1 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART1_ReceiveData(void)
{
  while((USART1->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART1->DR;                                //прочитать принятый байт 
})code"},
        {"USART2", [](UsartView &v) { v.index = 1; }, R"code(//********************************************************************************
//Function: инициализация модуля USART2                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART2_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB1ENR |=   RCC_APB1ENR_USART2EN;              //Тактирование USART2
  //Конфигурирование PORTA.2 для TX; PORTA.3 для RX 
  GPIOA->CRL   &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);   //Предочистка MODE и CNF
  GPIOA->CRL   |=   GPIO_CRL_MODE2 | GPIO_CRL_CNF2_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRL   &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);   //Предочистка MODE и CNF
  GPIOA->CRL   |=   GPIO_CRL_CNF3_0;                   //Вход, третье состояние
  //Задание режима работы
  USART2->BRR   =   0x0EA6;                            //Cкорость обмена 9600 бод
  USART2->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART2->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART2->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART2->CR1  |=   USART_CR1_UE;                      //Включение модуля USART2
  USART2->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART2->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART2 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART2_SendData(unsigned char data)
{
  USART2->DR  =  data;                                //запустить процесс передачи
  while((USART2->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART2->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART2 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART2_ReceiveData(void)
{
  while((USART2->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART2->DR;                                //прочитать принятый байт 
})code"},
        {"USART3", [](UsartView &v) { v.index = 2; }, R"code(//********************************************************************************
//Function: инициализация модуля USART3                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART3_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPBEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB1ENR |=   RCC_APB1ENR_USART3EN;              //Тактирование USART3
  //Конфигурирование PORTB.10 для TX; PORTB.11 для RX 
  GPIOB->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOB->CRH   |=   GPIO_CRH_MODE10 | GPIO_CRH_CNF10_1;//Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOB->CRH   &= ~(GPIO_CRH_MODE11 | GPIO_CRH_CNF11); //Предочистка MODE и CNF
  GPIOB->CRH   |=   GPIO_CRH_CNF11_0;                  //Вход, третье состояние
  //Задание режима работы
  USART3->BRR   =   0x0EA6;                            //Cкорость обмена 9600 бод
  USART3->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART3->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART3->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART3->CR1  |=   USART_CR1_UE;                      //Включение модуля USART3
  USART3->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART3->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART3 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART3_SendData(unsigned char data)
{
  USART3->DR  =  data;                                //запустить процесс передачи
  while((USART3->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART3->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART3 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART3_ReceiveData(void)
{
  while((USART3->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART3->DR;                                //прочитать принятый байт 
})code"},
        {"TC only", [](UsartView &v) { v.settings.tcInterrupt = true; }, R"code(//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART1_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1
  //Конфигурирование PORTA.9 для TX; PORTA.10 для RX 
  GPIOA->CRH   &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9);   //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние
  //Задание режима работы
  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод
  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART1->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
  //Разрешить прерывания
  NVIC_EnableIRQ (USART1_IRQn);                        //Прерывания USART1
  USART1->CR1  |= USART_CR1_TCIE;                      //Прерывание по завершении передачи
}
 
//********************************************************************************
//Function: Прерывание, генерируемое USART1                                     //
//********************************************************************************
void USART1_IRQHandler(void)
{
  //Если причина прерывания окончание передачи байта
  if((USART1->SR & USART_SR_TC)!=0) 
  {
    USART1->SR = ~USART_SR_TC;                        //очистить флаг
    //выполнить какие-то действия
  }
   
})code"},
        {"RXNE only",
         [](UsartView &v) {
             v.index = 1;
             v.settings.rxneInterrupt = true;
         },
         R"code(//********************************************************************************
//Function: инициализация модуля USART2                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART2_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB1ENR |=   RCC_APB1ENR_USART2EN;              //Тактирование USART2
  //Конфигурирование PORTA.2 для TX; PORTA.3 для RX 
  GPIOA->CRL   &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);   //Предочистка MODE и CNF
  GPIOA->CRL   |=   GPIO_CRL_MODE2 | GPIO_CRL_CNF2_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRL   &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);   //Предочистка MODE и CNF
  GPIOA->CRL   |=   GPIO_CRL_CNF3_0;                   //Вход, третье состояние
  //Задание режима работы
  USART2->BRR   =   0x0EA6;                            //Cкорость обмена 9600 бод
  USART2->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART2->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART2->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART2->CR1  |=   USART_CR1_UE;                      //Включение модуля USART2
  USART2->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART2->CR1  |=   USART_CR1_RE;                      //Включение приемника
  //Разрешить прерывания
  NVIC_EnableIRQ (USART2_IRQn);                        //Прерывания USART2
  USART2->CR1  |= USART_CR1_RXNEIE;                    //Прерывание по завершении приема
}
 
//********************************************************************************
//Function: Прерывание, генерируемое USART2                                     //
//********************************************************************************
void USART2_IRQHandler(void)
{
  unsigned char tmp;                                  //для временного хранения 
   
  //Если причина прерывания окончание приема байта
  if((USART2->SR & USART_SR_RXNE)!=0) 
  {
    tmp = USART2->DR;                                 //прочитать принятый байт 
    (void)tmp;                                        //байт в tmp пока не используется
    //можно выполнить другие действия
  }
   
})code"},
        {"both interrupts",
         [](UsartView &v) {
             v.index = 2;
             v.settings.rxneInterrupt = v.settings.tcInterrupt = true;
         },
         R"code(//********************************************************************************
//Function: инициализация модуля USART3                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART3_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPBEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB1ENR |=   RCC_APB1ENR_USART3EN;              //Тактирование USART3
  //Конфигурирование PORTB.10 для TX; PORTB.11 для RX 
  GPIOB->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOB->CRH   |=   GPIO_CRH_MODE10 | GPIO_CRH_CNF10_1;//Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOB->CRH   &= ~(GPIO_CRH_MODE11 | GPIO_CRH_CNF11); //Предочистка MODE и CNF
  GPIOB->CRH   |=   GPIO_CRH_CNF11_0;                  //Вход, третье состояние
  //Задание режима работы
  USART3->BRR   =   0x0EA6;                            //Cкорость обмена 9600 бод
  USART3->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART3->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART3->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART3->CR1  |=   USART_CR1_UE;                      //Включение модуля USART3
  USART3->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART3->CR1  |=   USART_CR1_RE;                      //Включение приемника
  //Разрешить прерывания
  NVIC_EnableIRQ (USART3_IRQn);                        //Прерывания USART3
  USART3->CR1  |= USART_CR1_TCIE;                      //Прерывание по завершении передачи
  USART3->CR1  |= USART_CR1_RXNEIE;                    //Прерывание по завершении приема
}
 
//********************************************************************************
//Function: Прерывание, генерируемое USART3                                     //
//********************************************************************************
void USART3_IRQHandler(void)
{
  unsigned char tmp;                                  //для временного хранения 
   
  //Если причина прерывания окончание приема байта
  if((USART3->SR & USART_SR_RXNE)!=0) 
  {
    tmp = USART3->DR;                                 //прочитать принятый байт 
    (void)tmp;                                        //байт в tmp пока не используется
    //можно выполнить другие действия
  }
   
  //Если причина прерывания окончание передачи байта
  if((USART3->SR & USART_SR_TC)!=0) 
  {
    USART3->SR = ~USART_SR_TC;                        //очистить флаг
    //выполнить какие-то действия
  }
   
})code"},
        {"1 stop bit", [](UsartView &v) { v.settings.stopBits = usart::StopBits::Stop1; },
         R"code(//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          9600 бод; 8 бит данных; 1 стоп-бит                                  //
//********************************************************************************
void USART1_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1
  //Конфигурирование PORTA.9 для TX; PORTA.10 для RX 
  GPIOA->CRH   &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9);   //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние
  //Задание режима работы
  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод
  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Количество стоп-битов: 1
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART1 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART1_SendData(unsigned char data)
{
  USART1->DR  =  data;                                //запустить процесс передачи
  while((USART1->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART1->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART1 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART1_ReceiveData(void)
{
  while((USART1->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART1->DR;                                //прочитать принятый байт 
})code"},
        {"clock, module, transmitter, receiver off",
         [](UsartView &v) {
             v.index = 1;
             v.settings.clockOn = v.settings.moduleOn = false;
             v.settings.transmitterOn = v.settings.receiverOn = false;
         },
         R"code(//********************************************************************************
//Function: инициализация модуля USART2                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART2_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB1ENR |=   RCC_APB1ENR_USART2EN;              //Тактирование USART2
  //Конфигурирование PORTA.2 для TX; PORTA.3 для RX 
  GPIOA->CRL   &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);   //Предочистка MODE и CNF
  GPIOA->CRL   |=   GPIO_CRL_MODE2 | GPIO_CRL_CNF2_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRL   &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);   //Предочистка MODE и CNF
  GPIOA->CRL   |=   GPIO_CRL_CNF3_0;                   //Вход, третье состояние
  //Задание режима работы
  USART2->BRR   =   0x0EA6;                            //Cкорость обмена 9600 бод
  USART2->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART2->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART2->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  RCC->APB1ENR &=  ~RCC_APB1ENR_USART2EN;              //Отключить тактирование USART2
  USART2->CR1  &=  ~USART_CR1_UE;                      //Отключить модуль USART2
  USART2->CR1  &=  ~USART_CR1_TE;                      //Отключить передатчик
  USART2->CR1  &=  ~USART_CR1_RE;                      //Отключить приемник
}
 
//********************************************************************************
//Function: USART2 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART2_SendData(unsigned char data)
{
  USART2->DR  =  data;                                //запустить процесс передачи
  while((USART2->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART2->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART2 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART2_ReceiveData(void)
{
  while((USART2->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART2->DR;                                //прочитать принятый байт 
})code"},
        {"typed 009600, 9 bits, 1.5 stop bits",
         [](UsartView &v) {
             v.settings.baudText = "009600";
             v.settings.wordLength = usart::WordLength::Bits9;
             v.settings.stopBits = usart::StopBits::Stop1_5;
         },
         R"code(//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          009600 бод; 9 бит данных; 1.5 стоп-бита                               //
//********************************************************************************
void USART1_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1
  //Конфигурирование PORTA.9 для TX; PORTA.10 для RX 
  GPIOA->CRH   &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9);   //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние
  //Задание режима работы
  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод
  USART1->CR1  |=   USART_CR1_M;                       //9 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART1->CR2  |=   USART_CR2_STOP_0|USART_CR2_STOP_1; //Количество стоп-битов: 1.5
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART1 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART1_SendData(unsigned char data)
{
  USART1->DR  =  data;                                //запустить процесс передачи
  while((USART1->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART1->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART1 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART1_ReceiveData(void)
{
  while((USART1->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART1->DR;                                //прочитать принятый байт 
})code"},
    };
    for (const Case &c : cases) {
        UsartView view = clockedView();
        c.setup(view);
        usart::GenerateUsartCode(view);
        EXPECT_EQ(joined(view.lines()), c.expected) << c.name;
        EXPECT_EQ(view.indent, "") << c.name;
    }
}

TEST_F(UsartModule, ClockBitLabelAndStopBitsOfHalfABit)
{
    UsartView view = clockedView();
    view.settings.clockOn = false;
    view.settings.stopBits = usart::StopBits::Stop0_5;
    usart::GenerateUsartCode(view);
    EXPECT_EQ(view.labels.clockEnableBit, "0");
    const std::vector<std::string> lines = view.lines();
    EXPECT_EQ(lines[2], "//          9600 бод; 8 бит данных; 0.5 стоп-бита                               //");
    EXPECT_EQ(lines[18], "  USART1->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов");
    EXPECT_EQ(lines[19], "  USART1->CR2  |=   USART_CR2_STOP_0;                  //Количество стоп-битов: 0.5");
    EXPECT_EQ(lines[21], "  RCC->APB2ENR &=  ~RCC_APB2ENR_USART1EN;              //Отключить тактирование USART1");
}

TEST(UsartPins, CaptionsOfTheDefaultPinGroup)
{
    const usart::PinCaptions expected[] = {{"PA9", "PA10", "PA11", "PA12"},
                                           {"PA2", "PA3", "PA0", "PA1"},
                                           {"PB10", "PB11", "PB13", "PB14"}};
    for (int i = 0; i < 3; ++i) {
        const usart::PinCaptions p = usart::PinsFor(i);
        EXPECT_STREQ(p.tx, expected[i].tx);
        EXPECT_STREQ(p.rx, expected[i].rx);
        EXPECT_STREQ(p.cts, expected[i].cts);
        EXPECT_STREQ(p.rts, expected[i].rts);
    }
}

// The code as units: USARTn_Init a set-up of the board with its prototype, the polled
// functions or the handler with its body marked, blank lines between; every name the code
// declares or uses carries its own USART, so two USARTs in one board never clash.
TEST_F(UsartModule, CodeUnitsOfEachUsartCarryItsName)
{
    using Kind = core::CodeUnit::Kind;
    for (int index = 0; index < usart::kUsartCount; ++index) {
        const std::string name = usart::UsartNameFor(index);
        for (bool interrupts : {false, true}) {
            usart::UsartSettings settings;
            settings.rxneInterrupt = settings.tcInterrupt = interrupts;
            settings.remap = true;  // USART1's only; the others keep their pins
            core::CodeContext context;
            context.clocks = busClocks("36MHz", "72MHz", "8MHz", "8MHz", 36, 72, 8, 8);
            const core::CodeUnits units = usart::UsartCode(index, settings, context);
            SCOPED_TRACE(name + (interrupts ? " with interrupts" : " polled"));

            std::vector<Kind> kinds;
            for (const core::CodeUnit &unit : units.units) kinds.push_back(unit.kind);
            const std::vector<Kind> expected =
                interrupts ? std::vector<Kind>{Kind::Function, Kind::Text, Kind::Handler}
                           : std::vector<Kind>{Kind::Function, Kind::Text, Kind::Function, Kind::Text,
                                               Kind::Function};
            ASSERT_EQ(kinds, expected);
            const core::CodeUnit &init = units.units[0];
            EXPECT_EQ(init.name, name + "_Init");
            EXPECT_EQ(init.prototype, "void " + name + "_Init(void)");
            EXPECT_TRUE(init.setup);
            EXPECT_EQ(init.lines.back(), "}");
            EXPECT_EQ(units.units[1].lines, std::vector<std::string>{" "});
            if (interrupts) {
                const core::CodeUnit &handler = units.units[2];
                EXPECT_EQ(handler.name, name + "_IRQHandler");
                EXPECT_EQ(handler.lines[handler.bodyBegin - 1], "{");
                EXPECT_EQ(handler.lines[handler.bodyBegin],
                          "  unsigned char tmp;                                  //для временного хранения ");
                EXPECT_EQ(handler.bodyEnd, handler.lines.size() - 1);
                EXPECT_EQ(handler.lines.back(), "}");
            } else {
                EXPECT_EQ(units.units[2].prototype, "void " + name + "_SendData(unsigned char data)");
                EXPECT_EQ(units.units[4].prototype, "unsigned char " + name + "_ReceiveData(void)");
                for (std::size_t u : {2u, 4u}) EXPECT_FALSE(units.units[u].setup);
            }

            // Every USARTn in the code (registers, bits, vectors, functions) is this one.
            const std::regex numbered("USART[0-9]");
            for (const std::string &line : units.pane())
                for (auto it = std::sregex_iterator(line.begin(), line.end(), numbered);
                     it != std::sregex_iterator(); ++it)
                    EXPECT_EQ(it->str(), name) << line;
            for (const core::CodeUnit &unit : units.units)
                if (unit.kind != Kind::Text) EXPECT_EQ(unit.name.rfind(name + "_", 0), 0u) << unit.name;
            // The remap belongs to USART1's code alone.
            EXPECT_EQ(joined(units.pane()).find("AFIO_MAPR_USART1_REMAP") != std::string::npos, index == 0);
        }
    }
}

// The descriptor: three instances, none in the board at the start; per instance its heading,
// its table (in_board first, remap only for USART1, left out while untouched and out of the
// board), its code as the generator writes it, and its claims.
TEST(UsartPeripheral, InstancesTablesCodeAndClaims)
{
    const core::Peripheral *usart = core::FindPeripheral("usart");
    ASSERT_NE(usart, nullptr);
    ASSERT_EQ(usart->instances, 3);
    BoardSettings board;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(usart->inBoard(board, i));
    EXPECT_EQ(usart->instanceName(1), "USART2");
    EXPECT_EQ(usart->heading(2), "Вкладка «USART», USART3");

    const std::vector<core::Table> tables = usart->tables();
    ASSERT_EQ(tables.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const core::Table &table = tables[static_cast<std::size_t>(i)];
        EXPECT_EQ(table.name, "usart.usart" + std::to_string(i + 1));
        ASSERT_FALSE(table.keys.empty());
        EXPECT_EQ(table.keys.front().name, "in_board");
        const bool remap = std::any_of(table.keys.begin(), table.keys.end(),
                                       [](const core::Key &k) { return k.name == "remap"; });
        EXPECT_EQ(remap, i == 0) << table.name;
        ASSERT_TRUE(table.omit);
        EXPECT_TRUE(table.omit(board)) << table.name;
    }
    // A key reads and writes its own instance only.
    const auto key = [&](int i, const char *name) {
        for (const core::Key &k : tables[static_cast<std::size_t>(i)].keys)
            if (k.name == name) return k;
        throw std::logic_error(name);
    };
    key(1, "baud").set(board, std::string("115200"));
    key(2, "in_board").set(board, true);
    EXPECT_EQ(board.usart[1].settings.baudText, "115200");
    EXPECT_EQ(board.usart[0].settings.baudText, "9600");
    EXPECT_TRUE(usart->inBoard(board, 2));
    EXPECT_FALSE(usart->inBoard(board, 1));
    EXPECT_TRUE(tables[0].omit(board));
    EXPECT_FALSE(tables[1].omit(board));  // changed, though out of the board
    EXPECT_FALSE(tables[2].omit(board));  // in the board, though unchanged

    core::CodeContext context;
    context.clocks = busClocks("36MHz", "72MHz", "8MHz", "8MHz", 36, 72, 8, 8);
    EXPECT_EQ(usart->code(board, 1, context).pane(),
              usart::UsartCode(1, board.usart[1].settings, context).pane());

    struct Case {
        int usart;
        bool remap, interrupt;
        std::vector<std::string> pins;  // "pin | purpose | mode"
        std::vector<std::string> irqs;
    } cases[] = {
        {0, false, false,
         {"PA9 | USART1 TX | выход альтернативной функции", "PA10 | USART1 RX | вход"}, {}},
        {0, true, true,
         {"PB6 | USART1 TX | выход альтернативной функции", "PB7 | USART1 RX | вход"},
         {"USART1_IRQHandler"}},
        {1, true, false,  // the remap is USART1's only
         {"PA2 | USART2 TX | выход альтернативной функции", "PA3 | USART2 RX | вход"}, {}},
        {2, false, true,
         {"PB10 | USART3 TX | выход альтернативной функции", "PB11 | USART3 RX | вход"},
         {"USART3_IRQHandler"}},
    };
    for (const Case &c : cases) {
        BoardSettings s;
        s.usart[static_cast<std::size_t>(c.usart)].settings.remap = c.remap;
        s.usart[static_cast<std::size_t>(c.usart)].settings.rxneInterrupt = c.interrupt;
        core::Claims claims;
        usart->claims(s, c.usart, claims);
        std::vector<std::string> pins, irqs;
        for (const gpio::PinClaim &p : claims.pins)
            pins.push_back(gpio::PinName(p.at) + " | " + p.purpose + " | " + p.mode);
        for (const core::IrqClaim &irq : claims.irqs) irqs.push_back(irq.handler);
        EXPECT_EQ(pins, c.pins) << c.usart;
        EXPECT_EQ(irqs, c.irqs) << c.usart;
        EXPECT_EQ(claims.pins.front().kind, gpio::ClaimKind::UsartTx);
        EXPECT_EQ(claims.pins.back().kind, gpio::ClaimKind::UsartRx);
        EXPECT_TRUE(claims.dma.empty());
    }
}

// SR's flags are cleared by writing 0, its other bits read-only: TC is cleared by writing
// its complement, never by a read-modify-write that would clear RXNE or ORE set between
// the read and the write.
TEST_F(UsartModule, StatusFlagClearedByWritingItsComplement)
{
    const std::regex readModifyWrite(R"(->SR\s*[&|^]=)");
    for (int index = 0; index < usart::kUsartCount; ++index)
        for (bool interrupts : {false, true}) {
            usart::UsartSettings settings;
            settings.tcInterrupt = settings.rxneInterrupt = interrupts;
            const std::vector<std::string> pane = usart::UsartCode(index, settings, {}).pane();
            const std::string name = usart::UsartNameFor(index);
            int clears = 0;
            for (const std::string &line : pane) {
                EXPECT_FALSE(std::regex_search(line, readModifyWrite)) << line;
                if (line.find(name + "->SR = ~USART_SR_TC;") != std::string::npos) ++clears;
            }
            EXPECT_EQ(clears, 1) << name << (interrupts ? " with interrupts" : " polled");
        }
}
