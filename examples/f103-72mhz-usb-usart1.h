//********************************************************************************
//Проект f103-72mhz-usb-usart1: объявления кода настройки всей платы            //
//Записан Korvel 0.2.0 вместе с кодом платы; после правки                       //
//проекта запишите оба заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)       //
//********************************************************************************
#ifndef F103_72MHZ_USB_USART1_H
#define F103_72MHZ_USB_USART1_H

#include "stm32f10x.h"

//Результат BoardInit: BOARD_OK или биты того, что не запустилось
#define BOARD_OK         0u             //все ok
#define BOARD_HSE_FAILED (1u << 0)      //генератор HSE не запустился: частоты шин не те, на которые рассчитана настройка

//Вкладка «Тактирование»
unsigned char InitClk(void);
void NMI_Handler(void);

//Вкладка «Порты», план выводов
void PinPlanInit(void);

//Вкладка «USART», USART1
void USART1_Init(void);
void USART1_IRQHandler(void);

//Настройка всей платы
uint32_t BoardInit(void);

#endif
