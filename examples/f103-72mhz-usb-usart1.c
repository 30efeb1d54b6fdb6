//********************************************************************************
//Проект f103-72mhz-usb-usart1: код настройки всей платы                        //
//Записан Korvel 0.2.0 из файла проекта; после правки проекта запишите          //
//его заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)                        //
//********************************************************************************
#include "stm32f10x.h"

//==== Вкладка «Тактирование» ====================================================
//********************************************************************************
//Function: настройкa системы тактирования контроллера STM32F103xx              //
//          источник сигнала - HSE генератор с кварцем 8MHz через PLL           //
//return:   0 - ok; 1 - генератор HSE не запустился                             //
//********************************************************************************
unsigned char InitClk()
{
  unsigned long int TimeOut = 10000;         

  //Запустить HSE
  RCC->CR   |=  RCC_CR_HSEON;            //Включить генератор HSE
  while((RCC->CR & RCC_CR_HSERDY)==0)    //Ожидание готовности HSE
  if(TimeOut) TimeOut--; else break;
  if(TimeOut==0) return 1;               //Ошибка!!! Генератор HSE не запустился
  RCC->CR   |=  RCC_CR_CSSON;            //Разрешить работу системы защиты сбоя HSE

  //Перейти на HSI на время настройки PLL
  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI
  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSI;           //Выбрать источником тактового сигнала HSI
  while((RCC->CFGR&RCC_CFGR_SWS)!=0x00){}//Ожидание переключения на HSI

  //Настроить делитель для AHB
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV1;      //Установить "AHB Prescaler" равным 1

  //Настроить делитель для шины APB1
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE1) | RCC_CFGR_PPRE1_DIV2;    //Установить "APB1 Prescaler" равным 2

  //Настроить делитель для шины APB2
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE2) | RCC_CFGR_PPRE2_DIV1;    //Установить "APB2 Prescaler" равным 1

  //Настроить делитель для ADC
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV6;  //Установить "ADC Prescaler" равным 6

  //Настроить делитель для USB
  RCC->CFGR &= ~RCC_CFGR_USBPRE;         //Предделитель для USB равен 1.5

  //Частота  SystemCoreClock выше 24 MHz - разрешить буфер предварительной выборки FLASH
  FLASH->ACR|=  FLASH_ACR_PRFTBE;        //Включить буфер предварительной выборки
  FLASH->ACR = (FLASH->ACR & ~FLASH_ACR_LATENCY) | FLASH_ACR_LATENCY_2; //Пропускать 2 такта

  //Настройка PLL 
  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL
  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL
  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE
  RCC->CFGR &= ~RCC_CFGR_PLLXTPRE;       //Не использовать делитель HSE
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL9;    //Коефициент умножения = 9
  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL
  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL

  //Переключиться на тактирование от PLL
  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_PLL;           //Выбрать источником тактового сигнала PLL
  while((RCC->CFGR&RCC_CFGR_SWS)!=0x08){}//Ожидание переключения на PLL
  SystemCoreClock = 72000000;            //Частота ядра (HCLK), Гц

  return 0;                              //Все ok, работаем от HSE
}

//********************************************************************************
//Function: обработчик прерывания при сбое генератора HSE                       //
//********************************************************************************
void NMI_Handler(void)
{
  //Сбросить флаг системы контроля сбоя HSE 
  if (RCC->CIR & RCC_CIR_CSSF) RCC->CIR |= RCC_CIR_CSSC;  

  //Если контроллер здесь, значит HSE не работает
  //Что-то можно предпринять: перезапустить генератор, дать сигнал аврии и т.п.
}
//********************************************************************************

//==== Вкладка «Порты», план выводов =============================================
//********************************************************************************
//Function: настройка выводов платы по плану                                    //
//********************************************************************************
void PinPlanInit(void)
{
  //Настройка выводов по плану
  uint32_t tmp;                                   //копия регистра конфигурации
  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN              //тактирование GPIOA
               | RCC_APB2ENR_IOPBEN               //GPIOB
               | RCC_APB2ENR_IOPCEN               //GPIOC
               | RCC_APB2ENR_AFIOEN;              //AFIO
  AFIO->MAPR = (AFIO->MAPR & ~AFIO_MAPR_SWJ_CFG)  //SWJ_CFG не читается: поле пишется целиком
             | AFIO_MAPR_SWJ_CFG_JTAGDISABLE;     //только SWD: PA15, PB3, PB4 свободны
  //GPIOA: PA0, PA15
  GPIOA->BSRR = GPIO_BSRR_BS0                     //PA0: подтяжка к плюсу
              | GPIO_BSRR_BR15;                   //PA15: выход, уровень 0
  tmp = GPIOA->CRL;
  tmp &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);       //PA0: дискретный вход, подтяжка к плюсу
  tmp |=   GPIO_CRL_CNF0_1;                       //PA0
  GPIOA->CRL = tmp;
  tmp = GPIOA->CRH;
  tmp &= ~(GPIO_CRH_MODE15 | GPIO_CRH_CNF15);     //PA15: выход 10MHz, общего назначения, симетричный
  tmp |=   GPIO_CRH_MODE15_0;                     //PA15
  GPIOA->CRH = tmp;
  //GPIOB: PB12
  tmp = GPIOB->CRH;
  tmp &= ~(GPIO_CRH_MODE12 | GPIO_CRH_CNF12);     //PB12: выход 50MHz, альтернативная функция, симетричный
  tmp |=   GPIO_CRH_MODE12 | GPIO_CRH_CNF12_1;    //PB12
  GPIOB->CRH = tmp;
  //GPIOC: PC13
  GPIOC->BSRR = GPIO_BSRR_BS13;                   //PC13: выход, уровень 1
  tmp = GPIOC->CRH;
  tmp &= ~(GPIO_CRH_MODE13 | GPIO_CRH_CNF13);     //PC13: выход 2MHz, общего назначения, симетричный
  tmp |=   GPIO_CRH_MODE13_1;                     //PC13
  GPIOC->CRH = tmp;
}

//==== Вкладка «USART», USART1 ===================================================
//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          115200 бод; 8 бит данных; 1 стоп-бит                                  //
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
  USART1->BRR   =   0x0271;                            //Cкорость обмена 115200 бод
  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Количество стоп-битов: 1
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
  //Разрешить прерывания
  NVIC_EnableIRQ (USART1_IRQn);                        //Прерывания USART1
  USART1->CR1  |= USART_CR1_RXNEIE;                    //Прерывание по завершении приема
}
 
//********************************************************************************
//Function: Прерывание, генерируемое USART1                                     //
//********************************************************************************
void USART1_IRQHandler(void)
{
  unsigned char tmp;                                  //для временного хранения 
   
  //Если причина прерывания окончание приема байта
  if((USART1->SR & USART_SR_RXNE)!=0) 
  {
    tmp = USART1->DR;                                 //прочитать принятый байт 
    (void)tmp;                                        //байт в tmp пока не используется
    //можно выполнить другие действия
  }
   
}

//********************************************************************************
//Function: настройка всей платы, по порядку, который нужен контроллеру         //
//********************************************************************************
void BoardInit(void)
{
  InitClk();
  PinPlanInit();
  USART1_Init();
}
