//********************************************************************************
//Проект f103-adc1-dma1: объявления кода настройки всей платы                   //
//Записан Korvel 0.2.0 вместе с кодом платы; после правки                       //
//проекта запишите оба заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)       //
//********************************************************************************
#ifndef F103_ADC1_DMA1_H
#define F103_ADC1_DMA1_H

#include "stm32f10x.h"

//Результат BoardInit: BOARD_OK или биты того, что не запустилось
#define BOARD_OK         0u             //все ok
#define BOARD_HSE_FAILED (1u << 0)      //генератор HSE не запустился: частоты шин не те, на которые рассчитана настройка

//Вкладка «Тактирование»
unsigned char InitClk(void);
void NMI_Handler(void);

//Вкладка «DMA1», канал 1
extern volatile uint16_t BuffAdc[3];
void ADC1_DMA_Init(void);
void StartDMAChannel1(unsigned int LengthBufer);
unsigned char GetStateDMAChannel1(void);

//Вкладка «ADC1»
void ADC1_Init(void);

//Настройка всей платы
uint32_t BoardInit(void);

#endif
