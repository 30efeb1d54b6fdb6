#include "rtc/Rtc.h"

#include "core/Numbers.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using RTC::RtcClockSource;
using Lines = std::vector<std::string>;

namespace {

Lines operator+(Lines a, const Lines &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Whole texts compared line by line, so a failure names the first line that differs.
::testing::AssertionResult SameLines(const Lines &expected, const Lines &actual)
{
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    if (i == expected.size() && i == actual.size()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult f = ::testing::AssertionFailure();
    f << "first difference at line " << i + 1 << "\n  expected: ["
      << (i < expected.size() ? expected[i] : "<end>") << "]\n  actual:   ["
      << (i < actual.size() ? actual[i] : "<end>") << "]\nwhole actual text:\n";
    for (const std::string &line : actual) f << line << "\n";
    return f;
}

RTC::RtcCodeSettings settings(RtcClockSource source, const std::string &clockText,
                              bool second = false, bool alarm = false, bool overflow = false)
{
    RTC::RtcCodeSettings s;
    s.source = source;
    s.clockText = clockText;
    s.secondInterrupt = second;
    s.alarmInterrupt = alarm;
    s.overflowInterrupt = overflow;
    return s;
}

// The pane's lines of the RTC's code.
Lines code(const RTC::RtcCodeSettings &s) { return RTC::RtcCode(s, core::CodeContext{}).pane(); }

const Lines kLseInit = {
    "//********************************************************************************",
    "//function инициализация RTC                                                    //",
    "//argument none                                                                 //",
    "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //",
    "//         2 - кварц 32768 не запустился, RTC не выбран и не включен            //",
    "//********************************************************************************",
    "uint8_t RtcInit (void)",
    "{",
    "  uint8_t result = 0;",
    "   ",
    "  //разрешить тактирование модулей управления питанием и управлением резервной областью",
    "  RCC->APB1ENR |= RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN;",
    "  //разрешить доступ к области резервных данных",
    "  PWR->CR |= PWR_CR_DBP;",
    "  //если часы выключены - инициализировать их",
    "  if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)",
    "  {",
    "    //выполнить сброс области резервных данных",
    "    RCC->BDCR |=  RCC_BDCR_BDRST;",
    "    RCC->BDCR &= ~RCC_BDCR_BDRST;",
    "    //включить внешний генератор 32768 и дождаться его пуска; кварц запускается",
    "    //до нескольких секунд: ждать HCLK/2 проходов цикла (около 5 с)",
    "    RCC->BDCR |= RCC_BDCR_LSEON;",
    "    for (uint32_t timeOut = 4000000UL; (RCC->BDCR & RCC_BDCR_LSERDY) != RCC_BDCR_LSERDY; timeOut--)",
    "    {",
    "      if (timeOut == 0) return 2;          //кварц не запустился: RTC не выбран и не включен",
    "    }",
    "    //управление тактированием",
    "    RCC->BDCR |=  RCC_BDCR_RTCSEL_LSE;     //внешний кварц 32768",
    "    RCC->BDCR |=  RCC_BDCR_RTCEN;          //подать тактирование",
    "     ",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "    RTC->CRL  |=  RTC_CRL_CNF;             //разрешить изменение регистров RTC",
    "    RTC->PRLL  =  0x7FFF;                  //настроить входной делитель",
    "    RTC->CRL  &= ~RTC_CRL_CNF;             //запретить изменение регистров RTC",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "     ",
    "    result = 1;",
    "  }",
    "   ",
    "  //дождаться синхронизации регистров RTC после сброса",
    "  RTC->CRL &= (uint16_t)~RTC_CRL_RSF;",
    "  while((RTC->CRL & RTC_CRL_RSF) != RTC_CRL_RSF){}",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  return result;",
    "}",
    " ",
};

const Lines kLsiInit = {
    "//********************************************************************************",
    "//function инициализация RTC                                                    //",
    "//argument none                                                                 //",
    "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //",
    "//********************************************************************************",
    "uint8_t RtcInit (void)",
    "{",
    "  uint8_t result = 0;",
    "   ",
    "  //разрешить тактирование модулей управления питанием и управлением резервной областью",
    "  RCC->APB1ENR |= RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN;",
    "  //разрешить доступ к области резервных данных",
    "  PWR->CR |= PWR_CR_DBP;",
    "  //включить внутренний RC-генератор 40 kHz и дождаться его пуска",
    "  RCC->CSR |= RCC_CSR_LSION;",
    "  while ((RCC->CSR & RCC_CSR_LSIRDY) != RCC_CSR_LSIRDY){}",
    "  //если часы выключены - инициализировать их",
    "  if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)",
    "  {",
    "    //выполнить сброс области резервных данных",
    "    RCC->BDCR |=  RCC_BDCR_BDRST;",
    "    RCC->BDCR &= ~RCC_BDCR_BDRST;",
    "    //управление тактированием",
    "    RCC->BDCR |=  RCC_BDCR_RTCSEL_LSI;     //внутренний RC-генератор",
    "    RCC->BDCR |=  RCC_BDCR_RTCEN;          //подать тактирование",
    "     ",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "    RTC->CRL  |=  RTC_CRL_CNF;             //разрешить изменение регистров RTC",
    "    RTC->PRLL  =  0x9C3F;                  //настроить входной делитель",
    "    RTC->CRL  &= ~RTC_CRL_CNF;             //запретить изменение регистров RTC",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "     ",
    "    result = 1;",
    "  }",
    "   ",
    "  //дождаться синхронизации регистров RTC после сброса",
    "  RTC->CRL &= (uint16_t)~RTC_CRL_RSF;",
    "  while((RTC->CRL & RTC_CRL_RSF) != RTC_CRL_RSF){}",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  return result;",
    "}",
    " ",
};

const Lines kHseInitHead = {
    "//********************************************************************************",
    "//function инициализация RTC                                                    //",
    "//argument none                                                                 //",
    "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //",
    "//         2 - генератор HSE не запустился, RTC не выбран и не включен          //",
    "//********************************************************************************",
    "uint8_t RtcInit (void)",
    "{",
    "  uint8_t result = 0;",
    "   ",
    "  //разрешить тактирование модулей управления питанием и управлением резервной областью",
    "  RCC->APB1ENR |= RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN;",
    "  //разрешить доступ к области резервных данных",
    "  PWR->CR |= PWR_CR_DBP;",
    "  //включить генератор HSE и дождаться его пуска (ждать не дольше HCLK/2 проходов)",
    "  RCC->CR |= RCC_CR_HSEON;",
    "  for (uint32_t timeOut = 4000000UL; (RCC->CR & RCC_CR_HSERDY) != RCC_CR_HSERDY; timeOut--)",
    "  {",
    "    if (timeOut == 0) return 2;            //генератор HSE не запустился: RTC не выбран и не включен",
    "  }",
    "  //если часы выключены - инициализировать их",
    "  if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)",
    "  {",
    "    //выполнить сброс области резервных данных",
    "    RCC->BDCR |=  RCC_BDCR_BDRST;",
    "    RCC->BDCR &= ~RCC_BDCR_BDRST;",
    "    //управление тактированием",
    "    RCC->BDCR |=  RCC_BDCR_RTCSEL_HSE;     //HSE-генератор / 128",
    "    RCC->BDCR |=  RCC_BDCR_RTCEN;          //подать тактирование",
    "     ",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "    RTC->CRL  |=  RTC_CRL_CNF;             //разрешить изменение регистров RTC",
};

const Lines kHseInitTail = {
    "    RTC->CRL  &= ~RTC_CRL_CNF;             //запретить изменение регистров RTC",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "     ",
    "    result = 1;",
    "  }",
    "   ",
    "  //дождаться синхронизации регистров RTC после сброса",
    "  RTC->CRL &= (uint16_t)~RTC_CRL_RSF;",
    "  while((RTC->CRL & RTC_CRL_RSF) != RTC_CRL_RSF){}",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  return result;",
    "}",
    " ",
};

const Lines kAlarmOnly = {
    "//********************************************************************************",
    "//function инициализация RTC                                                    //",
    "//argument none                                                                 //",
    "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //",
    "//         2 - кварц 32768 не запустился, RTC не выбран и не включен            //",
    "//********************************************************************************",
    "uint8_t RtcInit (void)",
    "{",
    "  uint8_t result = 0;",
    "   ",
    "  //разрешить тактирование модулей управления питанием и управлением резервной областью",
    "  RCC->APB1ENR |= RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN;",
    "  //разрешить доступ к области резервных данных",
    "  PWR->CR |= PWR_CR_DBP;",
    "  //если часы выключены - инициализировать их",
    "  if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)",
    "  {",
    "    //выполнить сброс области резервных данных",
    "    RCC->BDCR |=  RCC_BDCR_BDRST;",
    "    RCC->BDCR &= ~RCC_BDCR_BDRST;",
    "    //включить внешний генератор 32768 и дождаться его пуска; кварц запускается",
    "    //до нескольких секунд: ждать HCLK/2 проходов цикла (около 5 с)",
    "    RCC->BDCR |= RCC_BDCR_LSEON;",
    "    for (uint32_t timeOut = 4000000UL; (RCC->BDCR & RCC_BDCR_LSERDY) != RCC_BDCR_LSERDY; timeOut--)",
    "    {",
    "      if (timeOut == 0) return 2;          //кварц не запустился: RTC не выбран и не включен",
    "    }",
    "    //управление тактированием",
    "    RCC->BDCR |=  RCC_BDCR_RTCSEL_LSE;     //внешний кварц 32768",
    "    RCC->BDCR |=  RCC_BDCR_RTCEN;          //подать тактирование",
    "     ",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "    RTC->CRL  |=  RTC_CRL_CNF;             //разрешить изменение регистров RTC",
    "    RTC->PRLL  =  0x7FFF;                  //настроить входной делитель",
    "    RTC->CRL  &= ~RTC_CRL_CNF;             //запретить изменение регистров RTC",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "     ",
    "    result = 1;",
    "  }",
    "   ",
    "  //дождаться синхронизации регистров RTC после сброса",
    "  RTC->CRL &= (uint16_t)~RTC_CRL_RSF;",
    "  while((RTC->CRL & RTC_CRL_RSF) != RTC_CRL_RSF){}",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  //прерывания одной записью в RTC_CRH: каждая запись в RTC ждет окончания предыдущей",
    "  RTC->CRH   =  RTC_CRH_ALRIE;           //прерывание при совпадении счетного и сигнального регистра",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  NVIC_EnableIRQ (RTC_IRQn);               //вызвать функцию, которая разрешит прерывание от модуля RTC",
    "  return result;",
    "}",
    " ",
    "//********************************************************************************",
    "//function обработчик прерывания RTC (в некоторых случаях RTCAlarm_IRQHandler)  //",
    "//********************************************************************************",
    "void RTC_IRQHandler (void)",
    "{",
    "  //причина прерывания - совпадение счетного и сигнального регистра",
    "  if(RTC->CRL & RTC_CRL_ALRF)",
    "  {",
    "    RTC->CRL &= ~RTC_CRL_ALRF;    //сбросить флаг (обязательно!!!)",
    "    //выполняем какие-то действия",
    "  }",
    "   ",
    "}",
};

const Lines kAllThree = {
    "//********************************************************************************",
    "//function инициализация RTC                                                    //",
    "//argument none                                                                 //",
    "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //",
    "//         2 - кварц 32768 не запустился, RTC не выбран и не включен            //",
    "//********************************************************************************",
    "uint8_t RtcInit (void)",
    "{",
    "  uint8_t result = 0;",
    "   ",
    "  //разрешить тактирование модулей управления питанием и управлением резервной областью",
    "  RCC->APB1ENR |= RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN;",
    "  //разрешить доступ к области резервных данных",
    "  PWR->CR |= PWR_CR_DBP;",
    "  //если часы выключены - инициализировать их",
    "  if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)",
    "  {",
    "    //выполнить сброс области резервных данных",
    "    RCC->BDCR |=  RCC_BDCR_BDRST;",
    "    RCC->BDCR &= ~RCC_BDCR_BDRST;",
    "    //включить внешний генератор 32768 и дождаться его пуска; кварц запускается",
    "    //до нескольких секунд: ждать HCLK/2 проходов цикла (около 5 с)",
    "    RCC->BDCR |= RCC_BDCR_LSEON;",
    "    for (uint32_t timeOut = 4000000UL; (RCC->BDCR & RCC_BDCR_LSERDY) != RCC_BDCR_LSERDY; timeOut--)",
    "    {",
    "      if (timeOut == 0) return 2;          //кварц не запустился: RTC не выбран и не включен",
    "    }",
    "    //управление тактированием",
    "    RCC->BDCR |=  RCC_BDCR_RTCSEL_LSE;     //внешний кварц 32768",
    "    RCC->BDCR |=  RCC_BDCR_RTCEN;          //подать тактирование",
    "     ",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "    RTC->CRL  |=  RTC_CRL_CNF;             //разрешить изменение регистров RTC",
    "    RTC->PRLL  =  0x7FFF;                  //настроить входной делитель",
    "    RTC->CRL  &= ~RTC_CRL_CNF;             //запретить изменение регистров RTC",
    "    while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "     ",
    "    result = 1;",
    "  }",
    "   ",
    "  //дождаться синхронизации регистров RTC после сброса",
    "  RTC->CRL &= (uint16_t)~RTC_CRL_RSF;",
    "  while((RTC->CRL & RTC_CRL_RSF) != RTC_CRL_RSF){}",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  //прерывания одной записью в RTC_CRH: каждая запись в RTC ждет окончания предыдущей",
    "  RTC->CRH   =  RTC_CRH_SECIE            //разрешить прерывание от секундных импульсов",
    "             |  RTC_CRH_ALRIE            //прерывание при совпадении счетного и сигнального регистра",
    "             |  RTC_CRH_OWIE;            //прерывание при переполнении счетного регистра",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC",
    "  NVIC_EnableIRQ (RTC_IRQn);               //вызвать функцию, которая разрешит прерывание от модуля RTC",
    "  return result;",
    "}",
    " ",
    "//********************************************************************************",
    "//function обработчик прерывания RTC (в некоторых случаях RTCAlarm_IRQHandler)  //",
    "//********************************************************************************",
    "void RTC_IRQHandler (void)",
    "{",
    "  //причина прерывания - переполнение входного делителя (новая секунда)",
    "  if(RTC->CRL & RTC_CRL_SECF)",
    "  {",
    "    RTC->CRL &= ~RTC_CRL_SECF;    //сбросить флаг (обязательно!!!)",
    "    //выполняем какие-то действия",
    "  }",
    "   ",
    "  //причина прерывания - совпадение счетного и сигнального регистра",
    "  if(RTC->CRL & RTC_CRL_ALRF)",
    "  {",
    "    RTC->CRL &= ~RTC_CRL_ALRF;    //сбросить флаг (обязательно!!!)",
    "    //выполняем какие-то действия",
    "  }",
    "   ",
    "  //причина прерывания - переполнение счетного регистра",
    "  if(RTC->CRL & RTC_CRL_OWF)",
    "  {",
    "    RTC->CRL &= ~RTC_CRL_OWF;     //сбросить флаг (обязательно!!!)",
    "    //выполняем какие-то действия",
    "  }",
    "   ",
    "}",
};

const Lines kAccessors = {
    "//********************************************************************************",
    "//function читает счетный регистр RTC                                           //",
    "//argument none                                                                 //",
    "//return   содержимое счетного регистра                                         //",
    "//********************************************************************************",
    "uint32_t RTC_GetCounter (void)",
    "{",
    "  uint16_t high = (uint16_t)RTC->CNTH;     //старшая половина счетного регистра",
    "  uint16_t low  = (uint16_t)RTC->CNTL;     //младшая половина",
    "  if ((uint16_t)RTC->CNTH != high)         //перенос между чтениями: прочитать обе заново",
    "  {",
    "    high = (uint16_t)RTC->CNTH;",
    "    low  = (uint16_t)RTC->CNTL;",
    "  }",
    "  return ((uint32_t)high << 16) | low;",
    "}",
    " ",
    "static uint32_t RtcAlarm = 0xFFFFFFFFUL;  //последнее значение RTC_SetAlarm (после системного сброса не сохраняется)",
    "//********************************************************************************",
    "//function последнее значение, записанное в сигнальный регистр RTC функцией     //",
    "//         RTC_SetAlarm (регистр только для записи и не читается)               //",
    "//argument none                                                                 //",
    "//return   записанное значение; после системного сброса не сохраняется:         //",
    "//         0xFFFFFFFF, как до первой записи                                     //",
    "//********************************************************************************",
    "uint32_t RTC_GetAlarm (void)",
    "{",
    "  return  RtcAlarm;",
    "}",
    " ",
    "//********************************************************************************",
    "//function записывает данные в счетный регистр RTC                              //",
    "//argument записываемые данные                                                  //",
    "//return   none                                                                 //",
    "//********************************************************************************",
    "void RTC_SetCounter (uint32_t value)",
    "{",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){} //дождаться окончания записи в регистры RTC",
    "  RTC->CRL |= RTC_CRL_CNF;    //включить режим конфигурирования",
    "  RTC->CNTH = value>>16;      //записать новое значение счетного регистра",
    "  RTC->CNTL = value;          //",
    "  RTC->CRL &= ~RTC_CRL_CNF;   //выйти из режима конфигурирования",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){} //дождаться окончания записи в регистры RTC",
    "}",
    " ",
    "//********************************************************************************",
    "//function записывает данные в сигнальный регистр RTC                           //",
    "//argument записываемые данные                                                  //",
    "//return   none                                                                 //",
    "//********************************************************************************",
    "void RTC_SetAlarm (uint32_t value)",
    "{",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){} //дождаться окончания записи в регистры RTC",
    "  RTC->CRL |= RTC_CRL_CNF;    //включить режим конфигурирования",
    "  RTC->ALRH = value>>16;      //записать новое значение сигнального регистра",
    "  RTC->ALRL = value;          //",
    "  RTC->CRL &= ~RTC_CRL_CNF;   //выйти из режима конфигурирования",
    "  while(!(RTC->CRL & RTC_CRL_RTOFF)){} //дождаться окончания записи в регистры RTC",
    "  RtcAlarm = value;           //запомнить: сигнальный регистр не читается",
    "}",
    " ",
};

}  // namespace

// ---- Diagram labels --------------------------------------------------------------------

TEST(RtcDiagram, LabelsFollowTheSourceAndTheHseItem)
{
    struct Case {
        RtcClockSource source;
        int hseIndex;
        const char *clock, *prescaler, *div64;
    };
    const Case cases[] = {
        {RtcClockSource::Lse, 1, "32768", "/32768", "512"},
        {RtcClockSource::Lsi, 1, "40000", "/40000", "625"},
        {RtcClockSource::HseDiv128, 0, "31250", "/31250", "488"},
        {RtcClockSource::HseDiv128, 1, "62500", "/62500", "976"},
        {RtcClockSource::HseDiv128, 2, "93750", "/93750", "1464"},
        {RtcClockSource::HseDiv128, 3, "125000", "/125000", "1953"},
    };
    for (const Case &c : cases) {
        RTC::RtcDiagram d;
        d.source = c.source;
        d.hseIndex = c.hseIndex;
        d.clockText = "0";
        RTC::UpdateRtcDiagram(d);
        EXPECT_EQ(d.clockText, c.clock) << c.hseIndex;
        EXPECT_EQ(d.prescalerCaption, c.prescaler) << c.hseIndex;
        EXPECT_EQ(d.clockDiv64Text, c.div64) << c.hseIndex;
    }
}

TEST(RtcDiagram, HseItemDoesNotReachLseOrLsi)
{
    for (RtcClockSource source : {RtcClockSource::Lse, RtcClockSource::Lsi}) {
        RTC::RtcDiagram first;
        first.source = source;
        RTC::UpdateRtcDiagram(first);
        for (int index : {0, 2, 3, -1}) {
            RTC::RtcDiagram d;
            d.source = source;
            d.hseIndex = index;
            RTC::UpdateRtcDiagram(d);
            EXPECT_EQ(d.clockText, first.clockText);
            EXPECT_EQ(d.clockDiv64Text, first.clockDiv64Text);
        }
    }
}

TEST(RtcDiagram, TamperIndicatorShowsTheChosenOutputOnlyWhenSwitchedOn)
{
    struct Case {
        RTC::TamperOutput output;
        bool on;
        const char *text;
    };
    const Case cases[] = {
        {RTC::TamperOutput::ClockDiv64, true, "625 Hz"},
        {RTC::TamperOutput::Second, false, "1 Hz"},
        {RTC::TamperOutput::Alarm, true, "Alarm"},
    };
    for (const Case &c : cases) {
        RTC::RtcDiagram d;
        d.source = RtcClockSource::Lsi;
        d.tamperOutput = c.output;
        d.tamperOn = c.on;
        d.tamperChoiceVisible = !c.on;
        d.tamperText = "?";
        RTC::UpdateRtcDiagram(d);
        EXPECT_EQ(d.tamperText, c.text);
        EXPECT_EQ(d.tamperChoiceVisible, c.on);
    }
}

// ---- Generated code ----------------------------------------------------------------------

TEST(RtcCode, StartStateIsTheCrystalWithoutInterrupts)
{
    EXPECT_TRUE(SameLines(kLseInit + kAccessors,
                          code(settings(RtcClockSource::Lse, "32768"))));
}

TEST(RtcCode, InternalOscillatorIsSwitchedOnBeforeTheSynchronisation)
{
    EXPECT_TRUE(SameLines(kLsiInit + kAccessors,
                          code(settings(RtcClockSource::Lsi, "40000"))));
}

TEST(RtcCode, HseDividedBy128WithEachItem)
{
    struct Case {
        const char *clock;
        Lines prescaler;
    };
    const Case cases[] = {
        {"31250", {"    RTC->PRLL  =  0x7A11;                  //настроить входной делитель"}},
        {"62500", {"    RTC->PRLL  =  0xF423;                  //настроить входной делитель"}},
        {"93750",
         {"    RTC->PRLL  =  0x6E35;                  //настроить входной делитель",
          "    RTC->PRLH  =  0x0001;                  //"}},
        {"125000",
         {"    RTC->PRLL  =  0xE847;                  //настроить входной делитель",
          "    RTC->PRLH  =  0x0001;                  //"}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(SameLines(kHseInitHead + c.prescaler + kHseInitTail + kAccessors,
                              code(settings(RtcClockSource::HseDiv128, c.clock))))
            << c.clock;
}

TEST(RtcCode, ClockTextOutsideThePrescalerTableWritesNoReload)
{
    EXPECT_TRUE(RTC::RtcPrescalerTable("1000").empty());
    EXPECT_TRUE(SameLines(kHseInitHead + kHseInitTail + kAccessors,
                          code(settings(RtcClockSource::HseDiv128, "1000"))));
}

TEST(RtcCode, AlarmAloneEnablesItsInterruptAndHasItsOwnBranch)
{
    EXPECT_TRUE(SameLines(kAlarmOnly + kAccessors,
                          code(
                              settings(RtcClockSource::Lse, "32768", false, true, false))));
}

TEST(RtcCode, AllThreeInterruptsInTheirFixedOrder)
{
    EXPECT_TRUE(SameLines(kAllThree + kAccessors,
                          code(
                              settings(RtcClockSource::Lse, "32768", true, true, true))));
}

TEST(RtcCode, HeaderLinesAre82Characters)
{
    for (const RTC::RtcCodeSettings &s :
         {settings(RtcClockSource::Lse, "32768", true, true, true),
          settings(RtcClockSource::HseDiv128, "125000")}) {
        const Lines pane = code(s);
        int headers = 0;
        for (const std::string &line : pane) {
            if (line.rfind("//", 0) != 0) continue;
            ++headers;
            EXPECT_EQ(Numbers::CharCount(line), 82u) << line;
            if (line[2] == '*')
                EXPECT_EQ(line, "//" + std::string(80, '*'));
            else
                EXPECT_EQ(line.substr(line.size() - 2), "//") << line;
        }
        EXPECT_EQ(headers, s.secondInterrupt ? 31 : 28);  // each with its line of the time-out
    }
}

// The alarm register is write-only: RTC_GetAlarm reads none of it but the value RTC_SetAlarm
// wrote last, kept in a variable of the file declared before it, and its comment says that
// a system reset does not keep that value.
TEST(RtcCode, AlarmReadIsTheValueWrittenLast)
{
    const core::CodeUnits units = RTC::RtcCode(settings(RtcClockSource::Lsi, "40000"), core::CodeContext{});
    std::vector<std::string> order;
    for (const core::CodeUnit &unit : units.units) {
        if (unit.kind == core::CodeUnit::Kind::Text) continue;
        order.push_back(unit.name);
        std::string text;
        for (const std::string &line : unit.lines) text += line + "\n";
        if (unit.name == "RtcAlarm") {
            EXPECT_EQ(unit.kind, core::CodeUnit::Kind::Declaration);
            EXPECT_NE(text.find("static uint32_t RtcAlarm"), std::string::npos);
            EXPECT_NE(text.find("после системного сброса не сохраняется"), std::string::npos);
        }
        if (unit.name == "RTC_GetAlarm") {
            EXPECT_EQ(text.find("RTC->ALR"), std::string::npos) << text;
            EXPECT_NE(text.find("return  RtcAlarm;"), std::string::npos) << text;
            EXPECT_NE(text.find("после системного сброса не сохраняется"), std::string::npos) << text;
        }
        if (unit.name == "RTC_SetAlarm") EXPECT_NE(text.find("  RtcAlarm = value;"), std::string::npos) << text;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"RtcInit", "RTC_GetCounter", "RtcAlarm", "RTC_GetAlarm",
                                               "RTC_SetCounter", "RTC_SetAlarm"}));
}

// The wait for the LSE counts HCLK / 2 passes of the clock InitClk made on the device line
// of the board, whatever the other line's diagram gives; the other sources have no such wait.
TEST(RtcCode, LseTimeOutCountsAtTheHclkOfTheLine)
{
    struct Case {
        ToolsClock::DeviceLine line;
        long double hclk100, hclk103;
        const char *count;
    };
    const Case cases[] = {
        {ToolsClock::DeviceLine::F103, 24, 72, "36000000UL"},
        {ToolsClock::DeviceLine::F100, 24, 72, "12000000UL"},
        {ToolsClock::DeviceLine::F100, 8.0L / 3, 8, "1333333UL"},
    };
    for (const Case &c : cases) {
        core::CodeContext context;
        context.line = c.line;
        context.clocks.f100.hclk = c.hclk100;
        context.clocks.f103.hclk = c.hclk103;
        const Lines pane = RTC::RtcCode(settings(RtcClockSource::Lse, "32768"), context).pane();
        const std::string loop = std::string("    for (uint32_t timeOut = ") + c.count +
                                 "; (RCC->BDCR & RCC_BDCR_LSERDY) != RCC_BDCR_LSERDY; timeOut--)";
        EXPECT_NE(std::find(pane.begin(), pane.end(), loop), pane.end()) << c.count;
        for (const std::string &line : RTC::RtcCode(settings(RtcClockSource::Lsi, "40000"), context).pane())
            EXPECT_EQ(line.find("timeOut"), std::string::npos) << line;
        // The HSE's wait for HSE/128 is counted alike.
        const Lines hse = RTC::RtcCode(settings(RtcClockSource::HseDiv128, "62500"), context).pane();
        const std::string hseLoop = std::string("  for (uint32_t timeOut = ") + c.count +
                                    "; (RCC->CR & RCC_CR_HSERDY) != RCC_CR_HSERDY; timeOut--)";
        EXPECT_NE(std::find(hse.begin(), hse.end(), hseLoop), hse.end()) << c.count;
    }
}

// ---- The RTC in the board ----------------------------------------------------------------

// The board knows the RTC as one instance: in the board only when ticked, its code the
// pane's (RtcInit its set-up), the crystal's pins claimed only on the LSE, the vector only
// with an interrupt; its table starts with in_board and is left out while untouched.
TEST(RtcPeripheral, InstanceCodeAndClaims)
{
    const core::Peripheral *rtc = core::FindPeripheral("rtc");
    ASSERT_NE(rtc, nullptr);
    EXPECT_EQ(rtc->instances, 1);
    EXPECT_EQ(rtc->heading(0), "Вкладка «RTC»");
    BoardSettings board;
    EXPECT_FALSE(rtc->inBoard(board, 0));
    const std::vector<core::Table> tables = rtc->tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].keys.front().name, "in_board");
    EXPECT_TRUE(tables[0].omit(board));
    board.rtc.settings.alarmInterrupt = true;
    EXPECT_FALSE(tables[0].omit(board));  // out of the board, but no longer as it started
    board.rtc.inBoard = true;
    EXPECT_TRUE(rtc->inBoard(board, 0));

    const core::CodeUnits units = rtc->code(board, 0, core::CodeContext{});
    EXPECT_EQ(units.pane(), RTC::RtcCode(board.rtc.settings, core::CodeContext{}).pane());
    std::vector<std::string> setups, handlers;
    for (const core::CodeUnit &unit : units.units) {
        if (unit.setup) setups.push_back(unit.prototype);
        if (unit.kind != core::CodeUnit::Kind::Handler) continue;
        handlers.push_back(unit.name);
        EXPECT_EQ(unit.lines[unit.bodyBegin - 1], "{");
        EXPECT_EQ(unit.lines[unit.bodyBegin], "  //причина прерывания - совпадение счетного и сигнального регистра");
        EXPECT_EQ(unit.lines[unit.bodyEnd], "}");
    }
    EXPECT_EQ(setups, std::vector<std::string>{"uint8_t RtcInit(void)"});
    EXPECT_EQ(handlers, std::vector<std::string>{"RTC_IRQHandler"});

    struct Case {
        RtcClockSource source;
        bool interrupt;
        std::vector<std::string> pins, irqs;
    };
    const Case cases[] = {
        {RtcClockSource::Lse, true, {"LSE OSC32_IN", "LSE OSC32_OUT"}, {"RTC_IRQHandler"}},
        {RtcClockSource::Lsi, false, {}, {}},
        {RtcClockSource::HseDiv128, true, {}, {"RTC_IRQHandler"}},
    };
    for (const Case &c : cases) {
        board.rtc.settings.source = c.source;
        board.rtc.settings.alarmInterrupt = c.interrupt;
        core::Claims claims;
        rtc->claims(board, 0, claims);
        std::vector<std::string> pins, irqs;
        for (const gpio::PinClaim &pin : claims.pins) {
            pins.push_back(pin.purpose);
            EXPECT_EQ(pin.kind, gpio::ClaimKind::Lse);
            EXPECT_EQ(pin.at.port, 2);  // PC14, PC15
            EXPECT_EQ(pin.mode, "кварцевый резонатор");
        }
        for (const core::IrqClaim &irq : claims.irqs) irqs.push_back(irq.handler);
        EXPECT_EQ(pins, c.pins);
        EXPECT_EQ(irqs, c.irqs);
        EXPECT_TRUE(claims.dma.empty());
    }
}
