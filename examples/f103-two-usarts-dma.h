//********************************************************************************
//Проект f103-two-usarts-dma: объявления кода настройки всей платы              //
//Записан Korvel 0.2.0 вместе с кодом платы; после правки                       //
//проекта запишите оба заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)       //
//********************************************************************************
#ifndef F103_TWO_USARTS_DMA_H
#define F103_TWO_USARTS_DMA_H

#include "stm32f10x.h"

//Результат BoardInit: BOARD_OK или биты того, что не запустилось
#define BOARD_OK         0u             //все ok
#define BOARD_HSE_FAILED (1u << 0)      //генератор HSE не запустился: частоты шин не те, на которые рассчитана настройка

//Вкладка «Тактирование»
unsigned char InitClk(void);
void NMI_Handler(void);

//Вкладка «USART», USART1
void USART1_Init(void);
void USART1_SendData(unsigned char data);
unsigned char USART1_ReceiveData(void);

//Вкладка «USART», USART2
void USART2_Init(void);
void USART2_SendData(unsigned char data);
unsigned char USART2_ReceiveData(void);

//Вкладка «DMA1», канал 1
extern volatile uint16_t BuffAdc[2];
void ADC1_DMA_Init(void);
void StartDMAChannel1(unsigned int LengthBufer);
unsigned char GetStateDMAChannel1(void);

//Вкладка «DMA1», канал 4
extern unsigned char BuffTxdCh4[32];
void USART1_TX_DMA_Init(void);
void StartDMAChannel4(unsigned int LengthBufer);
unsigned char GetStateDMAChannel4(void);

//Вкладка «DMA1», канал 5
extern volatile unsigned char BuffRxdCh5[32];
void USART1_RX_DMA_Init(void);
void StartDMAChannel5(unsigned int LengthBufer);
unsigned char GetStateDMAChannel5(void);

//Вкладка «ADC1»
void ADC1_Init(void);

//Настройка всей платы
uint32_t BoardInit(void);

#endif
