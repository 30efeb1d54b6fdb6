// The regular group of ADC1 and the whole ADC1 code: a table of settings with the exact
// lines of each, what the sub-tab shows for a setting, and the clock note.
#include "adc/Regular.h"

#include "adc/AdcExplain.h"
#include "adc/AdcTab.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
    return all;
}

::testing::AssertionResult SameListing(const std::string &expected, const std::string &actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t line = 1, at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        if (expected[at] == '\n') ++line;
        ++at;
    }
    return ::testing::AssertionFailure() << "first difference at line " << line
                                         << "\nwhole actual text:\n" << actual;
}

// A pane's context: the device line and the separator of the numbers in comments.
core::CodeContext contextOf(bool f103, const std::string &separator = ".")
{
    core::CodeContext context;
    context.line = f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
    context.separator = separator;
    return context;
}

ADC::RegularForm threeChannels()
{
    ADC::RegularForm f;
    f.count = 3;
    f.channel = {0, 1, 8};
    f.continuous = true;
    f.dma = true;
    return f;
}

ADC::SampleTimeForm slowChannel1()
{
    ADC::SampleTimeForm t;
    t.sampleTimeIndex[1] = 7;  // 239.5 cycles
    return t;
}

ADC::RegularForm internalChannels()
{
    ADC::RegularForm f;
    f.count = 2;
    f.channel = {16, 17};
    return f;
}

ADC::SampleTimeForm internalTimes()
{
    ADC::SampleTimeForm t;
    t.sampleTimeIndex[16] = 7;
    t.sampleTimeIndex[17] = 5;
    return t;
}

ADC::RegularForm discontinuous()
{
    ADC::RegularForm f;
    f.count = 4;
    f.channel = {3, 4, 5, 6};
    f.discontinuous = true;
    f.discontinuousCount = 2;
    f.trigger = 5;  // TIM3 TRGO
    return f;
}

ADC::RegularForm leftInterrupt()
{
    ADC::RegularForm f;
    f.channel = {9};
    f.leftAligned = true;
    f.interrupt = true;
    return f;
}

}  // namespace

TEST(AdcRegularCode, TableOfSettings)
{
    struct Case {
        const char *name;
        ADC::RegularForm form;
        ADC::SampleTimeForm times;
        bool f103;
        const char *separator;
        const char *listing;
    };
    const Case cases[] = {
        // one channel, single conversion, software start: ADC1_Read starts and reads
        {"OneChannelSingle", ADC::RegularForm{}, ADC::SampleTimeForm{}, {false}, ".",
         R"code(//********************************************************************************
//Function: инициализация регулярной группы АЦП1                                //
//********************************************************************************
void ADC1_RegularInit(void)
{
  //Тактирование АЦП и портов
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA
  //Настройка портов для ввода аналогового сигнала
  GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  //Время выборки каналов группы
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(0*3))) | (0UL<<(0*3));  //канал 0, время преобразования 1 мкс
  //Задание номеров каналов регулярной группы
  ADC1->SQR1   =   0;                                //в регулярной группе 1 преобразование
  ADC1->SQR2   =   0;                                //предочистка регистров последовательности
  ADC1->SQR3   =   0;                                //
  ADC1->SQR3  |=   0<<0;                             //преобразование 1 - канал 0
  ADC1->CR2   |=   7<<17;                            //источник запуска - SWSTART (программный запуск)
  ADC1->CR2   |=   ADC_CR2_EXTTRIG;                  //разрешить запуск по событию
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  //преобразование запускает функция ADC1_Read
}
  
//********************************************************************************
//Function: чтение результата преобразования регулярной группы                  //
//Result  : результат последнего преобразования (ADC1->DR)                      //
//********************************************************************************
uint16_t ADC1_Read(void)
{
  ADC1->CR2   |=   ADC_CR2_SWSTART;                  //программный запуск преобраз.
  while(!(ADC1->SR & ADC_SR_EOC)){};                 //ждем окончания преобразования
  return (uint16_t)ADC1->DR;                         //чтение результата сбрасывает флаг EOC
})code"},
        // three channels continuous with DMA: circular channel 1 set up after the calibration, then the start
        {"ThreeChannelsContinuousDma", threeChannels(), slowChannel1(), {true}, ".",
         R"code(volatile uint16_t BuffAdc[3];                      //результаты преобразований в порядке последовательности
//********************************************************************************
//Function: инициализация регулярной группы АЦП1                                //
//********************************************************************************
void ADC1_RegularInit(void)
{
  //Тактирование АЦП и портов
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA
  RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                //разрешить тактирование GPIOB
  //Настройка портов для ввода аналогового сигнала
  GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0
  GPIOA->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);  //GPIOA.1 - канал 1
  GPIOB->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOB.0 - канал 8
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  //Время выборки каналов группы
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(0*3))) | (0UL<<(0*3));  //канал 0, время преобразования 1 мкс
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(1*3))) | (7UL<<(1*3));  //канал 1, время преобразования 18 мкс
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(8*3))) | (0UL<<(8*3));  //канал 8, время преобразования 1 мкс
  //Задание номеров каналов регулярной группы
  ADC1->SQR1   =   2<<20;                            //в регулярной группе 3 преобразования
  ADC1->SQR2   =   0;                                //предочистка регистров последовательности
  ADC1->SQR3   =   0;                                //
  ADC1->SQR3  |=   0<<0;                             //преобразование 1 - канал 0
  ADC1->SQR3  |=   1<<5;                             //преобразование 2 - канал 1
  ADC1->SQR3  |=   8<<10;                            //преобразование 3 - канал 8
  ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: все преобразования группы
  ADC1->CR2   |=   ADC_CR2_CONT;                     //непрерывный режим
  ADC1->CR2   |=   7<<17;                            //источник запуска - SWSTART (программный запуск)
  ADC1->CR2   |=   ADC_CR2_EXTTRIG;                  //разрешить запуск по событию
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  //Канал 1 DMA1: результаты преобразований в буфер BuffAdc
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel1->CCR  &= ~DMA_CCR1_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel1->CPAR  =  (uint32_t) &ADC1->DR;      //адрес регистра перефирии
  DMA1_Channel1->CMAR  =  (uint32_t) &BuffAdc[0];      //адрес буфера в памяти
  DMA1_Channel1->CNDTR =  3;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel1->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel1->CCR  |=  DMA_CCR1_CIRC;               //включить циклический режим 
  DMA1_Channel1->CCR  &= ~DMA_CCR1_DIR;                //направление: чтение из перефирии
  //Настроить работу с переферийным устройством
  DMA1_Channel1->CCR  |=  DMA_CCR1_PSIZE_0;            //размерность данных 16 бит
  DMA1_Channel1->CCR  &= ~DMA_CCR1_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel1->CCR  |=  DMA_CCR1_MSIZE_0;            //размерность данных 16 бит
  DMA1_Channel1->CCR  |=  DMA_CCR1_MINC;               //использовать инкремент указателя
   
  DMA1_Channel1->CCR  |=  DMA_CCR1_EN;          //разрешить работу канала
  ADC1->CR2  |=  ADC_CR2_DMA;                          //разрешить запросы DMA от ADC1
   
  ADC1->CR2   |=   ADC_CR2_SWSTART;                  //программный запуск преобраз.
})code"},
        // the temperature sensor and Vref+: TSVREFE, no port, the user's separator
        {"InternalChannels", internalChannels(), internalTimes(), {true}, ",",
         R"code(//********************************************************************************
//Function: инициализация регулярной группы АЦП1                                //
//********************************************************************************
void ADC1_RegularInit(void)
{
  //Тактирование АЦП и портов
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  ADC1->CR2   |=   ADC_CR2_TSVREFE;                  //подключить термодатчик и Vref+ (каналы 16 и 17)
  //Время выборки каналов группы
  ADC1->SMPR1  =  (ADC1->SMPR1 & ~(7UL<<(6*3))) | (7UL<<(6*3));  //канал 16 (термодатчик), время преобразования 18 мкс
  ADC1->SMPR1  =  (ADC1->SMPR1 & ~(7UL<<(7*3))) | (5UL<<(7*3));  //канал 17 (Vref+), время преобразования 4,857 мкс
  //Задание номеров каналов регулярной группы
  ADC1->SQR1   =   1<<20;                            //в регулярной группе 2 преобразования
  ADC1->SQR2   =   0;                                //предочистка регистров последовательности
  ADC1->SQR3   =   0;                                //
  ADC1->SQR3  |=   16<<0;                            //преобразование 1 - канал 16
  ADC1->SQR3  |=   17<<5;                            //преобразование 2 - канал 17
  ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: все преобразования группы
  ADC1->CR2   |=   7<<17;                            //источник запуска - SWSTART (программный запуск)
  ADC1->CR2   |=   ADC_CR2_EXTTRIG;                  //разрешить запуск по событию
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  //преобразование запускает функция ADC1_Read
}
  
//********************************************************************************
//Function: чтение результата преобразования регулярной группы                  //
//Result  : результат последнего преобразования (ADC1->DR)                      //
//********************************************************************************
uint16_t ADC1_Read(void)
{
  ADC1->CR2   |=   ADC_CR2_SWSTART;                  //программный запуск преобраз.
  while(!(ADC1->SR & ADC_SR_EOC)){};                 //ждем окончания преобразования
  return (uint16_t)ADC1->DR;                         //чтение результата сбрасывает флаг EOC
})code"},
        // four conversions, two per TIM3 TRGO event: no software start anywhere
        {"DiscontinuousExternalTrigger", discontinuous(), ADC::SampleTimeForm{}, {true}, ".",
         R"code(//********************************************************************************
//Function: инициализация регулярной группы АЦП1                                //
//********************************************************************************
void ADC1_RegularInit(void)
{
  //Тактирование АЦП и портов
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA
  //Настройка портов для ввода аналогового сигнала
  GPIOA->CRL  &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);  //GPIOA.3 - канал 3
  GPIOA->CRL  &= ~(GPIO_CRL_MODE4 | GPIO_CRL_CNF4);  //GPIOA.4 - канал 4
  GPIOA->CRL  &= ~(GPIO_CRL_MODE5 | GPIO_CRL_CNF5);  //GPIOA.5 - канал 5
  GPIOA->CRL  &= ~(GPIO_CRL_MODE6 | GPIO_CRL_CNF6);  //GPIOA.6 - канал 6
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  //Время выборки каналов группы
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(3*3))) | (0UL<<(3*3));  //канал 3, время преобразования 1 мкс
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(4*3))) | (0UL<<(4*3));  //канал 4, время преобразования 1 мкс
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(5*3))) | (0UL<<(5*3));  //канал 5, время преобразования 1 мкс
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(6*3))) | (0UL<<(6*3));  //канал 6, время преобразования 1 мкс
  //Задание номеров каналов регулярной группы
  ADC1->SQR1   =   3<<20;                            //в регулярной группе 4 преобразования
  ADC1->SQR2   =   0;                                //предочистка регистров последовательности
  ADC1->SQR3   =   0;                                //
  ADC1->SQR3  |=   3<<0;                             //преобразование 1 - канал 3
  ADC1->SQR3  |=   4<<5;                             //преобразование 2 - канал 4
  ADC1->SQR3  |=   5<<10;                            //преобразование 3 - канал 5
  ADC1->SQR3  |=   6<<15;                            //преобразование 4 - канал 6
  ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: все преобразования группы
  ADC1->CR1   |=   ADC_CR1_DISCEN;                   //прерывистый режим
  ADC1->CR1   |=   1<<13;                            //преобразований за один запуск: 2 (DISCNUM)
  ADC1->CR2   |=   4<<17;                            //источник запуска - TIM3 TRGO
  ADC1->CR2   |=   ADC_CR2_EXTTRIG;                  //разрешить запуск по событию
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  //преобразования запускает событие TIM3 TRGO
}
  
//********************************************************************************
//Function: чтение результата преобразования регулярной группы                  //
//Result  : результат последнего преобразования (ADC1->DR)                      //
//********************************************************************************
uint16_t ADC1_Read(void)
{
  while(!(ADC1->SR & ADC_SR_EOC)){};                 //ждем окончания преобразования
  return (uint16_t)ADC1->DR;                         //чтение результата сбрасывает флаг EOC
})code"},
        // left alignment with the end-of-conversion interrupt on STM32F100xx (ADC1_IRQn)
        {"LeftAlignedInterrupt", leftInterrupt(), ADC::SampleTimeForm{}, {false}, ".",
         R"code(volatile uint16_t AdcResult;                       //результат последнего преобразования
//********************************************************************************
//Function: инициализация регулярной группы АЦП1                                //
//********************************************************************************
void ADC1_RegularInit(void)
{
  //Тактирование АЦП и портов
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                //разрешить тактирование GPIOB
  //Настройка портов для ввода аналогового сигнала
  GPIOB->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);  //GPIOB.1 - канал 9
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  //Время выборки каналов группы
  ADC1->SMPR2  =  (ADC1->SMPR2 & ~(7UL<<(9*3))) | (0UL<<(9*3));  //канал 9, время преобразования 1 мкс
  //Задание номеров каналов регулярной группы
  ADC1->SQR1   =   0;                                //в регулярной группе 1 преобразование
  ADC1->SQR2   =   0;                                //предочистка регистров последовательности
  ADC1->SQR3   =   0;                                //
  ADC1->SQR3  |=   9<<0;                             //преобразование 1 - канал 9
  ADC1->CR1   |=   ADC_CR1_EOCIE;                    //разрешить прерывание по окончанию преобраз.
  ADC1->CR2   |=   ADC_CR2_ALIGN;                    //выравнивание результата влево
  ADC1->CR2   |=   7<<17;                            //источник запуска - SWSTART (программный запуск)
  ADC1->CR2   |=   ADC_CR2_EXTTRIG;                  //разрешить запуск по событию
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  NVIC_EnableIRQ (ADC1_IRQn);                        //разрешить прерывание от ADC в контроллере прерываний
  ADC1->CR2   |=   ADC_CR2_SWSTART;                  //программный запуск преобраз.
}
 
//********************************************************************************
//function обработчик прерывания ADC1                                            //
//********************************************************************************
void ADC1_IRQHandler (void)
{
  //причина прерывания - окончание преобразования регулярной группы
  if(ADC1->SR & ADC_SR_EOC)
  {
    AdcResult = ADC1->DR;        //чтение результата сбрасывает флаг EOC
    //выполняем какие-то действия
  }
})code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ADC::SampleTimeForm times = c.times;
        EXPECT_TRUE(SameListing(
            c.listing, Joined(ADC::RegularCode(c.form, times, contextOf(c.f103, c.separator)).pane())));
    }
}

// Continuous mode takes no discontinuous mode, whatever its box holds: no DISCEN line, and
// DISCEN shows 0. Sixteen conversions fill SQR1 too.
TEST(AdcRegularCode, ContinuousIgnoresDiscontinuousAndLongSequencesReachSqr1)
{
    ADC::RegularForm f;
    f.count = 16;
    for (int k = 0; k < 16; ++k) f.channel[k] = ADC::RegularChannels[k % 12];
    f.continuous = true;
    f.discontinuous = true;
    f.discontinuousCount = 8;
    const std::string code = Joined(ADC::RegularCode(f, {}, contextOf(true)).pane());
    EXPECT_EQ(code.find("DISCEN"), std::string::npos);
    for (const char *line :
         {"ADC1->SQR1   =   15<<20;                           //в регулярной группе 16 преобразований",
          "ADC1->SQR2  |=   6<<0;                             //преобразование 7 - канал 6",
          "ADC1->SQR1  |=   3<<15;                            //преобразование 16 - канал 3",
          "ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: все преобразования группы"})
        EXPECT_NE(code.find(line), std::string::npos) << line;
    const ADC::RegularView view = ADC::ShowRegular(f, {}, ".");
    EXPECT_EQ(view.discen, "DISCEN = 0");
    EXPECT_EQ(view.discnum, "DISCNUM[2:0] = 000");
    EXPECT_FALSE(view.discontinuousEnabled);
}

// The whole ADC1 code: every sub-tab's part in the order the chip needs, the configuration
// written while the converter is off, one NVIC line and one handler for the ADC interrupts,
// the DMA handler for the regular group's results.
TEST(AdcWholeCode, EverySubTabInTheOrderTheChipNeeds)
{
    ADC::AdcSettings s;
    s.sampleTime.sampleTimeIndex = slowChannel1().sampleTimeIndex;
    s.regular = threeChannels();
    s.regular.interrupt = true;
    s.injected.countIndex = 1;
    s.injected.channel = {16, 2};
    s.injected.interrupt = true;
    s.comparator.interrupt = true;
    s.comparator.regularWatched = true;
    EXPECT_TRUE(SameListing(R"code(volatile uint16_t BuffAdc[3];                      //результаты преобразований в порядке последовательности
//********************************************************************************
//Function: инициализация АЦП1 (все подвкладки вкладки ADC1)                    //
//********************************************************************************
void ADC1_Init(void)
{
  //Настройка тактирования и времени преобразования
  //частота тактирования ADCCLK = 14 MHz
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA
  RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                //разрешить тактирование GPIOB
  //Настройка портов для ввода аналогового сигнала
  GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0
  GPIOA->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);  //GPIOA.1 - канал 1
  GPIOA->CRL  &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);  //GPIOA.2 - канал 2
  GPIOB->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOB.0 - канал 8
  ADC1->SMPR1   =  0;                    //очистка регистров времени выборки
  ADC1->SMPR2   =  0;                    //
  ADC1->SMPR2  |=  (uint32_t)(7<<(1*3));  //канал 1, время преобразования 18 мкс
  //время преобразования остальных каналов 1 мкс
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  ADC1->CR2   |=   ADC_CR2_TSVREFE;                  //подключить термодатчик и Vref+ (каналы 16 и 17)
  //Задание номеров каналов регулярной группы
  ADC1->SQR1   =   2<<20;                            //в регулярной группе 3 преобразования
  ADC1->SQR2   =   0;                                //предочистка регистров последовательности
  ADC1->SQR3   =   0;                                //
  ADC1->SQR3  |=   0<<0;                             //преобразование 1 - канал 0
  ADC1->SQR3  |=   1<<5;                             //преобразование 2 - канал 1
  ADC1->SQR3  |=   8<<10;                            //преобразование 3 - канал 8
  ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: все преобразования группы
  ADC1->CR2   |=   ADC_CR2_CONT;                     //непрерывный режим
  ADC1->CR2   |=   7<<17;                            //источник запуска - SWSTART (программный запуск)
  ADC1->CR2   |=   ADC_CR2_EXTTRIG;                  //разрешить запуск по событию
  //Инжектированная группа
  //Задание номеров каналов в каждом преобразовании
  ADC1->JSQR   =   1<<20;                            //в группе инжектированных каналов 2 преобразования
  ADC1->JSQR  |=   16<<10;                           //преобразование 1 - канал 16
  ADC1->JSQR  |=   2<<15;                            //преобразование 2 - канал 2
  ADC1->CR2   |=   7<<12;                            //источник внешнего запуска - JSWSTART 
  ADC1->CR2   |=   ADC_CR2_JEXTTRIG;                 //разрешить внешний запуск
  ADC1->CR1   |=   ADC_CR1_JEOCIE;                   //разрешить прерывание по окончанию преобраз.
  //Настройка оконного компаратора
  ADC1->HTR    =   2000;                             //верхний предел
  ADC1->LTR    =   2000;                             //нижний предел
  ADC1->CR1   &=  ~ADC_CR1_JAWDEN;                   //оконный компаратор отключен от инжект. группы
  ADC1->CR1   |=   ADC_CR1_AWDEN;                    //оконный компаратор подключен к регулярной группе
  ADC1->CR1   &=  ~ADC_CR1_AWDSGL;                   //проверять все каналы
  ADC1->CR1   |=   ADC_CR1_AWDIE;                    //разрешить запрос прерывания от оконного компаратора
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  //Канал 1 DMA1: результаты преобразований в буфер BuffAdc
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel1->CCR  &= ~DMA_CCR1_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel1->CPAR  =  (uint32_t) &ADC1->DR;      //адрес регистра перефирии
  DMA1_Channel1->CMAR  =  (uint32_t) &BuffAdc[0];      //адрес буфера в памяти
  DMA1_Channel1->CNDTR =  3;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel1->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel1->CCR  |=  DMA_CCR1_CIRC;               //включить циклический режим 
  DMA1_Channel1->CCR  &= ~DMA_CCR1_DIR;                //направление: чтение из перефирии
  //Настроить работу с переферийным устройством
  DMA1_Channel1->CCR  |=  DMA_CCR1_PSIZE_0;            //размерность данных 16 бит
  DMA1_Channel1->CCR  &= ~DMA_CCR1_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel1->CCR  |=  DMA_CCR1_MSIZE_0;            //размерность данных 16 бит
  DMA1_Channel1->CCR  |=  DMA_CCR1_MINC;               //использовать инкремент указателя
  //Уровень приоритета канала
  DMA1_Channel1->CCR  &= ~DMA_CCR1_PL;                 //самый низкий приоритет
  //Управление прерываниями канала
  DMA1_Channel1->CCR  |=  DMA_CCR1_TCIE;               //событие "конец обмена"
  NVIC_EnableIRQ (DMA1_Channel1_IRQn);                 //разрешить прерывания от выбранного канала
   
  DMA1_Channel1->CCR  |=  DMA_CCR1_EN;          //разрешить работу канала
  ADC1->CR2  |=  ADC_CR2_DMA;                          //разрешить запросы DMA от ADC1
   
  NVIC_EnableIRQ (ADC1_2_IRQn);                      //разрешить прерывание от ADC в контроллере прерываний
  ADC1->CR2   |=   ADC_CR2_SWSTART;                  //программный запуск преобраз.
  ADC1->CR2   |=   ADC_CR2_JSWSTART;                 //программный запуск преобраз.
}
 
//********************************************************************************
//function обработчик прерывания ADC1                                            //
//********************************************************************************
void ADC1_2_IRQHandler (void)
{
  //причина прерывания - окончание преобразования инжектированной группы
  if(ADC1->SR & ADC_SR_JEOC)
  {
    ADC1->SR = ~ADC_SR_JEOC;     //сбросить флаг (обязательно!!!)
    //выполняем какие-то действия
  }
  
  //причина прерывания - сработал оконный компаратор
  if(ADC1->SR & ADC_SR_AWD)
  {
    ADC1->SR = ~ADC_SR_AWD;      //сбросить флаг (обязательно!!!)
    //выполняем какие-то действия
  }
}
  
//********************************************************************************
//Function: обработчик прерывания канала 1 DMA1 (результаты АЦП1)               //
//********************************************************************************
void DMA1_Channel1_IRQHandler (void)
{
  //причина прерывания - результаты всех преобразований в буфере
  if(DMA1->ISR & DMA_ISR_TCIF1)
  {
    DMA1->IFCR   =   DMA_IFCR_CTCIF1;                  //сбросить флаг (обязательно!!!)
    //результаты в BuffAdc[0]...BuffAdc[2] в порядке преобразований
  }
})code",
                            Joined(ADC::AdcInitCode(s, {true, true, true}, contextOf(true)).pane())));
}

// ADC1_Init sets up the groups in the board and nothing of the others, for every subset of
// the three: their pins and port clocks, their registers, their start, their branch of the
// one ADC handler, the regular group's result variable; the clock, sampling times, power-on
// and calibration always. No group, no code.
TEST(AdcWholeCode, SetsUpOnlyTheGroupsInTheBoard)
{
    ADC::AdcSettings s;
    s.regular = leftInterrupt();  // channel 9 (PB1), its interrupt: AdcResult and EOC
    s.injected.countIndex = 1;
    s.injected.channel = {12, 3};  // PC2, PA3
    s.injected.interrupt = true;
    s.comparator.high = 3000;
    s.comparator.interrupt = true;
    enum Group { Regular, Injected, Comparator, Always };
    const std::pair<const char *, Group> marks[] = {
        {"volatile uint16_t AdcResult;", Regular},
        {"RCC_APB2ENR_IOPBEN", Regular},
        {"GPIOB->CRL  &= ~(GPIO_CRL_MODE1 | GPIO_CRL_CNF1);", Regular},
        {"ADC1->SQR1   =   0;", Regular},
        {"ADC_CR1_EOCIE", Regular},
        {"ADC_CR2_SWSTART;", Regular},
        {"if(ADC1->SR & ADC_SR_EOC)", Regular},
        {"RCC_APB2ENR_IOPCEN", Injected},
        {"GPIOA->CRL  &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);", Injected},
        {"//Инжектированная группа", Injected},
        {"ADC1->JSQR   =   1<<20;", Injected},
        {"//режим сканирования: преобразовать все каналы группы", Injected},
        {"ADC_CR1_JEOCIE", Injected},
        {"ADC_CR2_JSWSTART;", Injected},
        {"if(ADC1->SR & ADC_SR_JEOC)", Injected},
        {"ADC1->HTR    =   3000;", Comparator},
        {"ADC_CR1_AWDIE;", Comparator},
        {"if(ADC1->SR & ADC_SR_AWD)", Comparator},
        {"void ADC1_Init(void)", Always},
        {"//частота тактирования ADCCLK = 14 MHz", Always},
        {"ADC1->SMPR1   =  0;", Always},
        {"ADC1->CR2   |=   ADC_CR2_CAL;", Always},
        {"NVIC_EnableIRQ (ADC1_2_IRQn);", Always},  // each group here has its interrupt
    };
    for (int mask = 1; mask < 8; ++mask) {
        const ADC::AdcInBoard in{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
        SCOPED_TRACE("regular " + std::to_string(in.regular) + ", injected " + std::to_string(in.injected) +
                     ", comparator " + std::to_string(in.comparator));
        const core::CodeUnits units = ADC::AdcInitCode(s, in, contextOf(true));
        const std::string code = Joined(units.pane());
        const bool taken[] = {in.regular, in.injected, in.comparator, true};
        for (const auto &[text, group] : marks)
            EXPECT_EQ(code.find(text) != std::string::npos, taken[group]) << text;
        // One set-up for BoardInit, one handler with a branch for each group in the board,
        // the result variable for a header.
        int setups = 0, handlers = 0;
        for (const core::CodeUnit &unit : units.units) {
            if (unit.setup) {
                ++setups;
                EXPECT_EQ(unit.name, "ADC1_Init");
                EXPECT_EQ(unit.prototype, "void ADC1_Init(void)");
            }
            if (unit.kind == core::CodeUnit::Kind::Handler) {
                ++handlers;
                EXPECT_EQ(unit.name, "ADC1_2_IRQHandler");
                EXPECT_EQ(unit.lines[unit.bodyBegin - 1], "{");
                EXPECT_EQ(unit.lines[unit.bodyEnd], "}");
                EXPECT_EQ(unit.bodyEnd + 1, unit.lines.size());
                const auto branches = std::count_if(unit.lines.begin(), unit.lines.end(), [](const std::string &l) {
                    return l.rfind("  if(ADC1->SR & ", 0) == 0;
                });
                EXPECT_EQ(branches, int(in.regular) + int(in.injected) + int(in.comparator));
            }
            if (unit.kind == core::CodeUnit::Kind::Declaration) {
                EXPECT_TRUE(in.regular);
                EXPECT_EQ(unit.name, "AdcResult");
                EXPECT_EQ(unit.prototype, "volatile uint16_t AdcResult");
            }
        }
        EXPECT_EQ(setups, 1);
        EXPECT_EQ(handlers, 1);
    }
    EXPECT_TRUE(ADC::AdcInitCode(s, {}, contextOf(true)).units.empty());
    EXPECT_EQ(ADC::AdcPane(s, {}, contextOf(true)).whole, std::vector<std::string>{ADC::kNoGroupInBoard});
}

// The injected group alone: its set-up whole, the banner naming it, the other groups absent.
TEST(AdcWholeCode, InjectedGroupAlone)
{
    ADC::AdcSettings s;
    s.injected.countIndex = 1;
    s.injected.channel = {12, 3};
    s.injected.interrupt = true;
    s.regular = threeChannels();  // out of the board: no buffer, no DMA, no regular start
    EXPECT_TRUE(SameListing(R"code(//********************************************************************************
//Function: инициализация АЦП1 (инжектированная группа)                         //
//********************************************************************************
void ADC1_Init(void)
{
  //Настройка тактирования и времени преобразования
  //частота тактирования ADCCLK = 14 MHz
  RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП
  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA
  RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;                //разрешить тактирование GPIOC
  //Настройка портов для ввода аналогового сигнала
  GPIOA->CRL  &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);  //GPIOA.3 - канал 3
  GPIOC->CRL  &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);  //GPIOC.2 - канал 12
  //время преобразования всех каналов 1 мкс
  ADC1->SMPR1   =  0;                    //очистка регистров времени выборки
  ADC1->SMPR2   =  0;                    //
  //Настройка управляющих регистров
  ADC1->CR1    =   0;                                //предочистка первого управляющего регистра
  ADC1->CR2    =   0;                                //предочистка второго управляющего регистра
  //Инжектированная группа
  //Задание номеров каналов в каждом преобразовании
  ADC1->JSQR   =   1<<20;                            //в группе инжектированных каналов 2 преобразования
  ADC1->JSQR  |=   12<<10;                           //преобразование 1 - канал 12
  ADC1->JSQR  |=   3<<15;                            //преобразование 2 - канал 3
  ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: преобразовать все каналы группы
  ADC1->CR2   |=   7<<12;                            //источник внешнего запуска - JSWSTART 
  ADC1->CR2   |=   ADC_CR2_JEXTTRIG;                 //разрешить внешний запуск
  ADC1->CR1   |=   ADC_CR1_JEOCIE;                   //разрешить прерывание по окончанию преобраз.
   
  //Включение модуля и выполнение калибровки
  ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль
  for(volatile uint32_t i = 0; i < 100; i++){};      //ожидание стабилизации АЦП (tSTAB)
  ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки 
  while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки
  ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки 
  while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки
   
  NVIC_EnableIRQ (ADC1_IRQn);                        //разрешить прерывание от ADC в контроллере прерываний
  ADC1->CR2   |=   ADC_CR2_JSWSTART;                 //программный запуск преобраз.
}
 
//********************************************************************************
//function обработчик прерывания ADC1                                            //
//********************************************************************************
void ADC1_IRQHandler (void)
{
  //причина прерывания - окончание преобразования инжектированной группы
  if(ADC1->SR & ADC_SR_JEOC)
  {
    ADC1->SR = ~ADC_SR_JEOC;     //сбросить флаг (обязательно!!!)
    //выполняем какие-то действия
  }
})code",
                            Joined(ADC::AdcInitCode(s, {false, true, false}, contextOf(false)).pane())));
}

TEST(AdcRegularView, IndicatorsTimesAndTips)
{
    ADC::RegularForm f = discontinuous();
    f.channel[1] = 17;
    f.leftAligned = true;
    f.dma = true;
    f.interrupt = true;
    ADC::SampleTimeForm t;
    t.adcClockIndex = 11;  // 12 MHz
    t.sampleTimeIndex[17] = 1;
    const ADC::RegularView v = ADC::ShowRegular(f, t, ".");
    EXPECT_EQ(v.length, "L[3:0] = 0011");
    EXPECT_EQ(v.sequence[0], "SQ1[4:0] = 00011");
    EXPECT_EQ(v.sequence[1], "SQ2[4:0] = 10001");
    EXPECT_EQ(v.time[0], "1.166");
    EXPECT_EQ(v.time[1], "1.666");
    EXPECT_EQ(v.scan, "SCAN = 1");
    EXPECT_EQ(v.discen, "DISCEN = 1");
    EXPECT_EQ(v.discnum, "DISCNUM[2:0] = 001");
    EXPECT_EQ(v.eocie, "EOCIE = 0");  // with DMA the interrupt is DMA's transfer complete
    EXPECT_EQ(v.cont, "CONT = 0");
    EXPECT_EQ(v.align, "ALIGN = 1");
    EXPECT_EQ(v.extsel, "EXTSEL[2:0] = 100");
    EXPECT_EQ(v.dma, "DMA = 1");
    EXPECT_TRUE(v.tsvrefeShown);
    EXPECT_EQ(v.tsvrefe, "TSVREFE = 1");
    EXPECT_EQ(v.channelTip[1],
              "Преобразование 2: ADC_SQR3, биты 9:5 SQ2 = 10001: Канал 17 (Vref+)\n"
              "время преобразования при ADCCLK 12 MHz: 1.666 мкс (выборка 7.5 такта)");
    for (const std::string &field : {v.length, v.scan, v.discen, v.discnum, v.eocie, v.cont,
                                     v.align, v.extsel, v.dma, v.tsvrefe})
        EXPECT_FALSE(ADC::FieldTip(field).empty()) << field;
    EXPECT_EQ(ADC::FieldTip(v.extsel),
              "ADC_CR2, биты 19:17 EXTSEL = 100: регулярную группу запускает событие TRGO таймера TIM3");
    EXPECT_EQ(ADC::FieldTip(v.length), "ADC_SQR1, биты 23:20 L = 0011: в регулярной группе 4 преобразования");

    EXPECT_EQ(ADC::ChannelText(0), "Канал 0 (PA0)");
    EXPECT_EQ(ADC::ChannelText(9), "Канал 9 (PB1)");
    EXPECT_EQ(ADC::ChannelText(16), "Канал 16 (термодатчик)");
    EXPECT_EQ(ADC::ChannelText(17), "Канал 17 (Vref+)");
}

// The regular group's DMA channel: one result of 16 bits per conversion, circular only when
// the group runs continuously.
TEST(AdcRegularDma, ChannelOneFollowsTheGroup)
{
    EXPECT_FALSE(ADC::RegularDmaOptions(ADC::RegularForm{}));
    ADC::RegularForm f = threeChannels();
    f.interrupt = true;
    const DMA::DmaOptions o = *ADC::RegularDmaOptions(f);
    EXPECT_EQ(o.bufferSize, "3");
    EXPECT_EQ(o.peripheralSize, 1);
    EXPECT_EQ(o.memorySize, 1);
    EXPECT_TRUE(o.memoryIncrement);
    EXPECT_FALSE(o.peripheralIncrement);
    EXPECT_FALSE(o.readFromMemory);
    EXPECT_TRUE(o.circular);
    EXPECT_TRUE(o.transferCompleteInterrupt);
    f.continuous = false;
    EXPECT_FALSE(ADC::RegularDmaOptions(f)->circular);
}

TEST(AdcClockNote, SaysWhereTheTwoClocksDiffer)
{
    // The clock tab's ADCCLK on the line shown: its caption, and its exact value.
    const auto clockTab = [](const char *caption, long double mhz, const char *separator = ".") {
        core::CodeContext context = contextOf(true, separator);
        context.clocks.line = context.line;
        context.clocks.adcF103 = caption;
        context.clocks.f103.adcClk = mhz;
        context.clocks.adcF100 = "4MHz";  // the other line's, which the note does not read
        return context;
    };
    ADC::SampleTimeForm t;  // 14 MHz
    const ADC::ClockSourceNote differ = ADC::AdcClockSource(t, clockTab("4MHz", 4));
    EXPECT_TRUE(differ.red);
    EXPECT_EQ(differ.text,
              "Время преобразования рассчитано при ADCCLK = 14 MHz (подвкладка \"Время "
              "преобразования\");\nвкладка \"Тактирование\" дает ADCCLK = 4MHz: частоты различаются");
    EXPECT_FALSE(ADC::AdcClockSource(t, clockTab("14MHz", 14)).red);
    t.adcClockIndex = 11;
    EXPECT_FALSE(ADC::AdcClockSource(t, clockTab("12MHz", 12)).red);
    EXPECT_TRUE(ADC::AdcClockSource(t, clockTab("12.5MHz", 12.5L)).red);
    EXPECT_FALSE(ADC::AdcClockSource(t, clockTab("12MHz", 12, ",")).red);
    // What the chain's arithmetic leaves of an exact 12 MHz (8/3 MHz times 9, halved).
    EXPECT_FALSE(ADC::AdcClockSource(t, clockTab("12MHz", 8.0L / 3 * 9 / 2)).red);
    EXPECT_TRUE(ADC::AdcClockSource(t, clockTab("12.00001MHz", 12.00001L)).red);
}

// ---- ADC1 in the board ----------------------------------------------------------------

// The board knows ADC1 as one instance, in the board while one of its groups is: its code is
// ADC1_Init of those groups; it claims the inputs of the regular and injected groups in the
// board (each pin once per group, the sensor and Vref+ none), DMA1 channel 1 for the regular
// group's results and the vectors of the interrupts chosen; its group tables start with
// in_board.
TEST(AdcPeripheral, GroupsInTheBoardCodeAndClaims)
{
    const core::Peripheral *adc = core::FindPeripheral("adc");
    ASSERT_NE(adc, nullptr);
    EXPECT_EQ(adc->instances, 1);
    EXPECT_EQ(adc->heading(0), "Вкладка «ADC1»");
    BoardSettings board;
    board.clock.line = ToolsClock::DeviceLine::F103;
    EXPECT_FALSE(adc->inBoard(board, 0));
    for (const core::Table &table : adc->tables()) {
        ASSERT_TRUE(table.omit) << table.name;
        EXPECT_TRUE(table.omit(board)) << table.name;
        if (table.name == "adc" || table.name == "adc.sample_time") continue;
        EXPECT_EQ(table.keys.front().name, "in_board") << table.name;
    }
    board.adc.regular = threeChannels();  // PA0, PA1, PB0 by DMA, continuous
    board.adc.regular.interrupt = true;
    board.adc.regular.channel[1] = 0;     // PA0 twice: one claim
    board.adc.injected.countIndex = 2;
    board.adc.injected.channel = {16, 0, 12};
    board.adc.injected.interrupt = true;
    board.adc.comparator.interrupt = true;

    struct Case {
        ADC::AdcInBoard in;
        std::vector<std::string> pins, irqs;
        bool dma;
    };
    const Case cases[] = {
        {{true, false, false},
         {"ADC1 IN0 (регулярная)", "ADC1 IN8 (регулярная)"}, {"DMA1_Channel1_IRQHandler"}, true},
        {{false, true, false},
         {"ADC1 IN0 (инжектированная)", "ADC1 IN12 (инжектированная)"}, {"ADC1_2_IRQHandler"}, false},
        {{false, false, true}, {}, {"ADC1_2_IRQHandler"}, false},
        {{true, true, true},
         {"ADC1 IN0 (регулярная)", "ADC1 IN8 (регулярная)", "ADC1 IN0 (инжектированная)",
          "ADC1 IN12 (инжектированная)"},
         {"DMA1_Channel1_IRQHandler", "ADC1_2_IRQHandler", "ADC1_2_IRQHandler"}, true},
    };
    for (const Case &c : cases) {
        board.adcInBoard = c.in;
        SCOPED_TRACE(c.pins.size());
        EXPECT_TRUE(adc->inBoard(board, 0));
        core::CodeContext context = contextOf(true);
        EXPECT_EQ(adc->code(board, 0, context).pane(), ADC::AdcInitCode(board.adc, c.in, context).pane());
        core::Claims claims;
        adc->claims(board, 0, claims);
        std::vector<std::string> pins, irqs;
        for (const gpio::PinClaim &pin : claims.pins) {
            pins.push_back(pin.purpose);
            EXPECT_EQ(pin.mode, "аналоговый вход");
            ADC::ChannelPin at;
            ASSERT_TRUE(ADC::PinOfChannel(pin.channel, at));
            EXPECT_EQ(pin.at.port, at.port - 'A');
            EXPECT_EQ(pin.at.pin, at.pin);
        }
        for (const core::IrqClaim &irq : claims.irqs) irqs.push_back(irq.handler);
        EXPECT_EQ(pins, c.pins);
        EXPECT_EQ(irqs, c.irqs);
        ASSERT_EQ(claims.dma.size(), c.dma ? 1u : 0u);
        if (c.dma) {
            EXPECT_EQ(claims.dma[0].channel, 1);
            EXPECT_EQ(claims.dma[0].request, "ADC1");
        }
    }
}
