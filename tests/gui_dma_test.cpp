#include "GuiTest.h"

#include <QTabWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "core/Board.h"
#include "dma/Dma.h"
#include "project/Project.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Channel 4 at start: USART1_TX, memory to USART, polling.
const char *const kStart = R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
//********************************************************************************
//Function: инициализация DMA1 для работы с USART1 (передача данных)            //
//********************************************************************************
void USART1_TX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel4->CCR  &= ~DMA_CCR4_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel4->CPAR  =  (uint32_t) &USART1->DR;      //адрес регистра перефирии
  DMA1_Channel4->CMAR  =  (uint32_t) &BuffTxdCh4[0];      //адрес буфера в памяти
  DMA1_Channel4->CNDTR =  32;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel4->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel4->CCR  &= ~DMA_CCR4_CIRC;               //выключить циклический режим 
  DMA1_Channel4->CCR  |=  DMA_CCR4_DIR;                //направление: чтение из памяти
  //Настроить работу с переферийным устройством
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PSIZE;              //размерность данных 8 бит
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel4->CCR  &= ~DMA_CCR4_MSIZE;              //размерность данных 8 бит
  DMA1_Channel4->CCR  |=  DMA_CCR4_MINC;               //использовать инкремент указателя
   
  USART1->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу USART1 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №4                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel4(unsigned int LengthBufer)
{
  DMA1_Channel4->CCR  &= ~DMA_CCR4_EN;          //запретить работу канала
  DMA1_Channel4->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF4;       //сбросить флаг окончания обмена
  USART1->SR          =  ~USART_SR_TC;          //сбросить флаг окончания передачи USART1
  DMA1_Channel4->CCR  |=  DMA_CCR4_EN;          //разрешить работу канала
}
//********************************************************************************
//Function: проверка флага окончания обмена в канале №4                         //
//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //
//********************************************************************************
unsigned char GetStateDMAChannel4(void)
{
  if(DMA1->ISR & DMA_ISR_TCIF4) return 1;             //обмен окончен 
  return 0;                                           //обмен продолжается 
}
  )code";


// Channel 4 at the default choices with the buffer size "64".
const char *const kChannel4Buffer64 = R"code(unsigned char BuffTxdCh4[64];      //буфер передатчика
//********************************************************************************
//Function: инициализация DMA1 для работы с USART1 (передача данных)            //
//********************************************************************************
void USART1_TX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel4->CCR  &= ~DMA_CCR4_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel4->CPAR  =  (uint32_t) &USART1->DR;      //адрес регистра перефирии
  DMA1_Channel4->CMAR  =  (uint32_t) &BuffTxdCh4[0];      //адрес буфера в памяти
  DMA1_Channel4->CNDTR =  64;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel4->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel4->CCR  &= ~DMA_CCR4_CIRC;               //выключить циклический режим 
  DMA1_Channel4->CCR  |=  DMA_CCR4_DIR;                //направление: чтение из памяти
  //Настроить работу с переферийным устройством
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PSIZE;              //размерность данных 8 бит
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel4->CCR  &= ~DMA_CCR4_MSIZE;              //размерность данных 8 бит
  DMA1_Channel4->CCR  |=  DMA_CCR4_MINC;               //использовать инкремент указателя
   
  USART1->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу USART1 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №4                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel4(unsigned int LengthBufer)
{
  DMA1_Channel4->CCR  &= ~DMA_CCR4_EN;          //запретить работу канала
  DMA1_Channel4->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF4;       //сбросить флаг окончания обмена
  USART1->SR          =  ~USART_SR_TC;          //сбросить флаг окончания передачи USART1
  DMA1_Channel4->CCR  |=  DMA_CCR4_EN;          //разрешить работу канала
}
//********************************************************************************
//Function: проверка флага окончания обмена в канале №4                         //
//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //
//********************************************************************************
unsigned char GetStateDMAChannel4(void)
{
  if(DMA1->ISR & DMA_ISR_TCIF4) return 1;             //обмен окончен 
  return 0;                                           //обмен продолжается 
}
  )code";

// Channel 4 with the size "100" typed.
const char *const kChannel4Typed100 = R"code(unsigned char BuffTxdCh4[100];      //буфер передатчика
//********************************************************************************
//Function: инициализация DMA1 для работы с USART1 (передача данных)            //
//********************************************************************************
void USART1_TX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel4->CCR  &= ~DMA_CCR4_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel4->CPAR  =  (uint32_t) &USART1->DR;      //адрес регистра перефирии
  DMA1_Channel4->CMAR  =  (uint32_t) &BuffTxdCh4[0];      //адрес буфера в памяти
  DMA1_Channel4->CNDTR =  100;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel4->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel4->CCR  &= ~DMA_CCR4_CIRC;               //выключить циклический режим 
  DMA1_Channel4->CCR  |=  DMA_CCR4_DIR;                //направление: чтение из памяти
  //Настроить работу с переферийным устройством
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PSIZE;              //размерность данных 8 бит
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel4->CCR  &= ~DMA_CCR4_MSIZE;              //размерность данных 8 бит
  DMA1_Channel4->CCR  |=  DMA_CCR4_MINC;               //использовать инкремент указателя
   
  USART1->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу USART1 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №4                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel4(unsigned int LengthBufer)
{
  DMA1_Channel4->CCR  &= ~DMA_CCR4_EN;          //запретить работу канала
  DMA1_Channel4->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF4;       //сбросить флаг окончания обмена
  USART1->SR          =  ~USART_SR_TC;          //сбросить флаг окончания передачи USART1
  DMA1_Channel4->CCR  |=  DMA_CCR4_EN;          //разрешить работу канала
}
//********************************************************************************
//Function: проверка флага окончания обмена в канале №4                         //
//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //
//********************************************************************************
unsigned char GetStateDMAChannel4(void)
{
  if(DMA1->ISR & DMA_ISR_TCIF4) return 1;             //обмен окончен 
  return 0;                                           //обмен продолжается 
}
  )code";

// Channel 7: USART2_TX.
const char *const kChannel7 = R"code(unsigned char BuffTxdCh7[32];      //буфер передатчика
//********************************************************************************
//Function: инициализация DMA1 для работы с USART2 (передача данных)            //
//********************************************************************************
void USART2_TX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel7->CCR  &= ~DMA_CCR7_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel7->CPAR  =  (uint32_t) &USART2->DR;      //адрес регистра перефирии
  DMA1_Channel7->CMAR  =  (uint32_t) &BuffTxdCh7[0];      //адрес буфера в памяти
  DMA1_Channel7->CNDTR =  32;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel7->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel7->CCR  &= ~DMA_CCR7_CIRC;               //выключить циклический режим 
  DMA1_Channel7->CCR  |=  DMA_CCR7_DIR;                //направление: чтение из памяти
  //Настроить работу с переферийным устройством
  DMA1_Channel7->CCR  &= ~(DMA_CCR7_PSIZE_0 | DMA_CCR7_PSIZE_1);  //размерность данных 8 бит
  DMA1_Channel7->CCR  &= ~DMA_CCR7_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel7->CCR  &= ~DMA_CCR7_MSIZE;              //размерность данных 8 бит
  DMA1_Channel7->CCR  |=  DMA_CCR7_MINC;               //использовать инкремент указателя
   
  USART2->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу USART2 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №7                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel7(unsigned int LengthBufer)
{
  DMA1_Channel7->CCR  &= ~DMA_CCR7_EN;          //запретить работу канала
  DMA1_Channel7->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF7;       //сбросить флаг окончания обмена
  USART2->SR          =  ~USART_SR_TC;          //сбросить флаг окончания передачи USART2
  DMA1_Channel7->CCR  |=  DMA_CCR7_EN;          //разрешить работу канала
}
//********************************************************************************
//Function: проверка флага окончания обмена в канале №7                         //
//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //
//********************************************************************************
unsigned char GetStateDMAChannel7(void)
{
  if(DMA1->ISR & DMA_ISR_TCIF7) return 1;             //обмен окончен 
  return 0;                                           //обмен продолжается 
}
  )code";

// Channel 6: USART2_RX, USART to memory, with the transfer-complete interrupt on.
const char *const kChannel6 = R"code(volatile unsigned char BuffRxdCh6[32];      //буфер приемника
//********************************************************************************
//Function: инициализация DMA1 для работы с USART2 (прием данных)               //
//********************************************************************************
void USART2_RX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel6->CCR  &= ~DMA_CCR6_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel6->CPAR  =  (uint32_t) &USART2->DR;      //адрес регистра перефирии
  DMA1_Channel6->CMAR  =  (uint32_t) &BuffRxdCh6[0];      //адрес буфера в памяти
  DMA1_Channel6->CNDTR =  32;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel6->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel6->CCR  &= ~DMA_CCR6_CIRC;               //выключить циклический режим 
  DMA1_Channel6->CCR  &= ~DMA_CCR6_DIR;                //направление: чтение из перефирии
  //Настроить работу с переферийным устройством
  DMA1_Channel6->CCR  &= ~DMA_CCR6_PSIZE;              //размерность данных 8 бит
  DMA1_Channel6->CCR  &= ~DMA_CCR6_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel6->CCR  &= ~DMA_CCR6_MSIZE;              //размерность данных 8 бит
  DMA1_Channel6->CCR  |=  DMA_CCR6_MINC;               //использовать инкремент указателя
  //Уровень приоритета канала
  DMA1_Channel6->CCR  &= ~DMA_CCR6_PL;                 //самый низкий приоритет
  //Управление прерываниями канала
  DMA1_Channel6->CCR  |=  DMA_CCR6_TCIE;               //событие "конец обмена"
  NVIC_EnableIRQ (DMA1_Channel6_IRQn);                 //разрешить прерывания от выбранного канала
   
  USART2->CR3  |=  USART_CR3_DMAR;                     //разрешить прием USART2 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №6                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel6(unsigned int LengthBufer)
{
  DMA1_Channel6->CCR  &= ~DMA_CCR6_EN;          //запретить работу канала
  DMA1_Channel6->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF6;       //сбросить флаг окончания обмена
  DMA1_Channel6->CCR  |=  DMA_CCR6_EN;          //разрешить работу канала
}
  
//********************************************************************************
//Function: обработчик прерывания по событию в канале №6                        //
//********************************************************************************
void DMA1_Channel6_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF6) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF6) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF6) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF6;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code";

const char *const kRequestButtons[] = {"rb44", "rb45", "rb46", "rb47", "rb48", "rb49", "rb50"};

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
    return all;
}

QStringList itemsOf(const QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
}

}  // namespace

class GuiDma : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        showTab("ts8");
    }
    QRadioButton *rb(const char *name) const { return find<QRadioButton>(name); }
    QCheckBox *chk(const char *name) const { return find<QCheckBox>(name); }
    QComboBox *cbb(const char *name) const { return find<QComboBox>(name); }
    // Captions of the request buttons the user sees, in order.
    QStringList shownRequests() const
    {
        QStringList shown;
        for (const char *name : kRequestButtons)
            if (rb(name)->isVisible()) shown << rb(name)->text();
        return shown;
    }
    // Only rb44 can ever be enabled, and it is on every channel.
    void expectOnlyFirstRequestEnabled() const
    {
        EXPECT_TRUE(rb("rb44")->isEnabled());
        EXPECT_TRUE(rb("rb44")->isChecked());
        for (int i = 1; i < 7; ++i) EXPECT_FALSE(rb(kRequestButtons[i])->isEnabled()) << kRequestButtons[i];
    }
};

TEST_F(GuiDma, StartState)
{
    EXPECT_EQ(find<QScrollArea>("scbDma")->height(), 330);
    EXPECT_EQ(find<QWidget>("spl1")->height(), 4);

    QComboBox *cbb35 = cbb("cbb35");
    EXPECT_FALSE(cbb35->isEditable());
    EXPECT_EQ(itemsOf(cbb35), QStringList({"Канал 1", "Канал 2", "Канал 3", "Канал 4", "Канал 5",
                                           "Канал 6", "Канал 7"}));
    EXPECT_EQ(cbb35->currentIndex(), 3);

    EXPECT_EQ(shownRequests(), QStringList({"USART1_TX", "TIM1_CH4", "TIM1_TRIG", "TIM1_COM",
                                            "TIM4_CH2", "SPI/I2S2_RX", "I2C2_TX"}));
    expectOnlyFirstRequestEnabled();
    EXPECT_EQ(caption("lbl123"), "Приемник");
    EXPECT_EQ(caption("lbl124"), "Источник");

    EXPECT_EQ(caption("pnl67"), "BuffTxdCh4[32]");
    EXPECT_EQ(chk("chkBoardDma")->text(), "В проекте");
    EXPECT_FALSE(chk("chkBoardDma")->isChecked());
    QComboBox *cbb39 = cbb("cbb39");
    EXPECT_TRUE(cbb39->isEditable());
    EXPECT_EQ(itemsOf(cbb39), QStringList({"2", "4", "8", "16", "32", "64", "128", "256", "512",
                                           "1024", "2048"}));
    EXPECT_EQ(cbb39->currentText(), "32");
    EXPECT_EQ(cbb39->maxVisibleItems(), 12);

    const QStringList sizes = {"8 бит", "16 бит", "32 бита"};
    for (const char *name : {"cbb37", "cbb38"}) {
        EXPECT_EQ(itemsOf(cbb(name)), sizes) << name;
        EXPECT_EQ(cbb(name)->currentIndex(), 0) << name;
    }
    EXPECT_EQ(chk("chk33")->text(), "Инкремент указателя");
    EXPECT_FALSE(chk("chk33")->isChecked());
    EXPECT_FALSE(chk("chk33")->isEnabled());
    EXPECT_EQ(chk("chk31")->text(), "Инкремент указателя");
    EXPECT_TRUE(chk("chk31")->isChecked());

    EXPECT_EQ(rb("rb51")->text(), "Чтение из перефирии");
    EXPECT_FALSE(rb("rb51")->isChecked());
    EXPECT_FALSE(rb("rb51")->isEnabled());
    EXPECT_EQ(rb("rb52")->text(), "Чтение из памяти");
    EXPECT_TRUE(rb("rb52")->isChecked());
    EXPECT_TRUE(rb("rb52")->isEnabled());

    QComboBox *cbb40 = cbb("cbb40");
    EXPECT_EQ(itemsOf(cbb40), QStringList({"Low (низкий)", "Medium (средний)", "High (высокий)",
                                           "Very high(очень высокий)"}));
    EXPECT_EQ(cbb40->currentText(), "Low (низкий)");
    EXPECT_FALSE(cbb40->isEnabled());

    EXPECT_EQ(chk("chk32")->text(), "    Режим цикличности");
    EXPECT_FALSE(chk("chk32")->isChecked());
    const char *interrupts[][2] = {{"chk34", "Завершение половины обмена"},
                                   {"chk35", "Завершение обмена"},
                                   {"chk36", "Ошибка обмена"}};
    for (auto [name, text] : interrupts) {
        EXPECT_EQ(chk(name)->text(), QString::fromUtf8(text));
        EXPECT_FALSE(chk(name)->isChecked()) << name;
    }

    EXPECT_TRUE(SameText(kStart, pane("mmo5")));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GuiDma, RequestButtonsOfEveryChannel)
{
    const QStringList rows[] = {
        {"ADC1", "TIM2_CH3", "TIM4_CH1"},
        {"USART3_TX", "TIM1_CH1", "TIM2_UP", "TIM3_CH3", "SPI1_RX"},
        {"USART3_RX", "TIM1_CH2", "TIM3_CH4", "TIM3_UP", "SPI1_TX"},
        {"USART1_TX", "TIM1_CH4", "TIM1_TRIG", "TIM1_COM", "TIM4_CH2", "SPI/I2S2_RX", "I2C2_TX"},
        {"USART1_RX", "TIM1_UP", "SPI/I2S2_TX", "TIM2_CH1", "TIM4_CH3", "I2C2_RX"},
        {"USART2_RX", "TIM1_CH3", "TIM3_CH1", "TIM3_TRIG", "I2C1_TX"},
        {"USART2_TX", "TIM2_CH2", "TIM2_CH4", "TIM4_UP", "I2C1_RX"},
    };
    for (int index : {0, 4, 1, 6, 3, 2, 5}) {
        SCOPED_TRACE(index + 1);
        pick("cbb35", index);
        EXPECT_EQ(shownRequests(), rows[index]);
        expectOnlyFirstRequestEnabled();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Channel 1 serves ADC1: its request is chosen, the transfer reads 16-bit results from
// ADC1->DR into the buffer, and the options are the user's. Each channel keeps its own: the
// circular mode chosen on channel 4 is channel 4's alone.
TEST_F(GuiDma, Channel1SetsUpAdc1)
{
    click("chk32");
    pick("cbb35", "Канал 1");
    EXPECT_EQ(shownRequests(), QStringList({"ADC1", "TIM2_CH3", "TIM4_CH1"}));
    expectOnlyFirstRequestEnabled();
    EXPECT_EQ(caption("lbl123"), "Источник");
    EXPECT_EQ(caption("lbl124"), "Приемник");
    EXPECT_TRUE(rb("rb51")->isChecked());
    EXPECT_FALSE(rb("rb52")->isEnabled());
    EXPECT_EQ(cbb("cbb37")->currentText(), "16 бит");
    EXPECT_EQ(cbb("cbb38")->currentText(), "16 бит");
    EXPECT_FALSE(chk("chk32")->isChecked());
    EXPECT_TRUE(chk("chk31")->isChecked());
    EXPECT_EQ(caption("pnl67"), "BuffAdc[32]");
    const QStringList code = pane("mmo5").split(QLatin1Char('\n'));
    EXPECT_EQ(code.value(0), "volatile uint16_t BuffAdc[32];      //буфер результатов АЦП");
    EXPECT_EQ(code.value(4), "void ADC1_DMA_Init(void)");
    for (const char *line :
         {"  DMA1_Channel1->CPAR  =  (uint32_t) &ADC1->DR;      //адрес регистра перефирии",
          "  DMA1_Channel1->CCR  &= ~DMA_CCR1_DIR;                //направление: чтение из перефирии",
          "  DMA1_Channel1->CCR  |=  DMA_CCR1_PSIZE_0;            //размерность данных 16 бит",
          "  //запросы DMA от ADC1 (ADC_CR2_DMA) разрешает ADC1_Init, вкладка «ADC1»",
          "unsigned char GetStateDMAChannel1(void)"})
        EXPECT_TRUE(code.contains(QString::fromUtf8(line))) << line;
    // ADC1's clock is off before ADC1_Init: the channel's set-up leaves ADC1's registers alone.
    EXPECT_FALSE(pane("mmo5").contains("ADC1->CR2"));

    // The options of the channel are the user's: a change writes the code again.
    click("chk32");
    EXPECT_TRUE(pane("mmo5").contains("DMA1_Channel1->CCR  |=  DMA_CCR1_CIRC;"));
    pick("cbb39", "64");
    EXPECT_EQ(caption("pnl67"), "BuffAdc[64]");
    EXPECT_FALSE(find<QWidget>("lblDmaAdcOwner")->isVisible());

    // Back to channel 4: its bytes, its transmit direction, its circular mode, its size.
    pick("cbb35", "Канал 4");
    EXPECT_EQ(cbb("cbb37")->currentText(), "8 бит");
    EXPECT_TRUE(rb("rb52")->isChecked());
    EXPECT_TRUE(chk("chk32")->isChecked());
    EXPECT_TRUE(pane("mmo5").startsWith("unsigned char BuffTxdCh4[32];"));
    EXPECT_TRUE(pane("mmo5").contains("DMA1_Channel4->CCR  |=  DMA_CCR4_CIRC;"));
    EXPECT_TRUE(errors.isEmpty());
}

// One setting shown in both places: while ADC1's regular group takes its results by DMA,
// channel 1 shows the group's setting (a result per conversion, circular in continuous
// mode, the transfer-complete interrupt) and takes no change here; its code sets up the
// very channel the regular group's code sets up.
TEST_F(GuiDma, RegularGroupOwnsChannel1)
{
    showTab("ts7");
    find<QTabWidget>("pgc1")->setCurrentIndex(1);
    pick("cbbRegCount", "3");
    click("rbRegContinuous");
    click("chkRegEoc");
    click("chkRegDma");
    const QStringList regular = pane("mmo1").split(QLatin1Char('\n'));
    showTab("ts8");
    pick("cbb35", "Канал 1");
    EXPECT_TRUE(find<QWidget>("lblDmaAdcOwner")->isVisible());
    EXPECT_EQ(cbb("cbb39")->currentText(), "3");
    EXPECT_EQ(caption("pnl67"), "BuffAdc[3]");
    EXPECT_TRUE(chk("chk32")->isChecked());
    EXPECT_TRUE(chk("chk35")->isChecked());
    for (const char *name : {"cbb37", "cbb38", "chk31", "chk32", "chk34", "chk35", "chk36", "cbb39",
                             "cbb40"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    // The set-up lines of both panes are the same lines.
    const QStringList dma = pane("mmo5").split(QLatin1Char('\n'));
    const int from = dma.indexOf("  DMA1_Channel1->CCR  &= ~DMA_CCR1_EN;          //запретить работу канала");
    const int to = dma.indexOf("  NVIC_EnableIRQ (DMA1_Channel1_IRQn);                 //разрешить прерывания от выбранного канала");
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    const int start = regular.indexOf(dma[from]);
    ASSERT_GT(start, 0);
    EXPECT_EQ(regular.mid(start, to - from + 1), dma.mid(from, to - from + 1));

    // The group gives the channel up: the tab shows channel 1 free again when it comes to
    // the front.
    showTab("ts7");
    click("chkRegDma");
    showTab("ts8");
    EXPECT_FALSE(find<QWidget>("lblDmaAdcOwner")->isVisible());
    for (const char *name : {"cbb37", "cbb38", "chk31", "chk32", "chk35", "cbb39"})
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    // The channel's own setting again: the group's was shown, never written into it.
    EXPECT_EQ(cbb("cbb39")->currentText(), "32");
    EXPECT_EQ(caption("pnl67"), "BuffAdc[32]");
    EXPECT_FALSE(chk("chk32")->isChecked());
    EXPECT_EQ(window->settings().dma[0], BoardSettings{}.dma[0]);
    EXPECT_FALSE(chk("chkBoardDma")->isChecked());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GuiDma, BufferSizeChangeKeepsTheChoices)
{
    pick("cbb37", "16 бит");
    pick("cbb38", "16 бит");
    click("chk32");
    EXPECT_TRUE(pane("mmo5").startsWith("uint16_t BuffTxdCh4[32];      //буфер передатчика\n"));
    EXPECT_TRUE(pane("mmo5").contains("DMA1_Channel4->CCR  |=  DMA_CCR4_CIRC;"));
    pick("cbb39", "64");
    // The size is a number in the code: sizes and circular mode stay as the user set them.
    EXPECT_EQ(cbb("cbb37")->currentIndex(), 1);
    EXPECT_EQ(cbb("cbb38")->currentIndex(), 1);
    EXPECT_TRUE(chk("chk32")->isChecked());
    EXPECT_EQ(caption("pnl67"), "BuffTxdCh4[64]");
    EXPECT_TRUE(pane("mmo5").startsWith("uint16_t BuffTxdCh4[64];      //буфер передатчика\n"));
    EXPECT_TRUE(pane("mmo5").contains("DMA1_Channel4->CNDTR =  64;"));
    EXPECT_TRUE(pane("mmo5").contains("DMA1_Channel4->CCR  |=  DMA_CCR4_CIRC;"));
    // Back to the defaults, the code is the whole channel-4 code at 64 elements.
    pick("cbb37", "8 бит");
    pick("cbb38", "8 бит");
    click("chk32");
    EXPECT_TRUE(SameText(kChannel4Buffer64, pane("mmo5")));
    EXPECT_TRUE(errors.isEmpty());
}

// A typed size is read when confirmed and used as typed, but only as a plain count from 1
// to 65535: anything else is told once, as typed, and leaves the code of the last good size.
TEST_F(GuiDma, TypedBufferSize)
{
    QLineEdit *edit = cbb("cbb39")->lineEdit();
    type("cbb39", "100");
    EXPECT_TRUE(SameText(kStart, pane("mmo5")));  // half-typed: nothing read yet
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(caption("pnl67"), "BuffTxdCh4[100]");
    EXPECT_TRUE(SameText(kChannel4Typed100, pane("mmo5")));
    EXPECT_TRUE(errors.isEmpty());

    for (const char *bad : {"", "abc", "12,5", "1e999", "65536", "08", "0", "-5"}) {
        SCOPED_TRACE(bad);
        errors.clear();
        type("cbb39", QString::fromUtf8(bad));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(errors.join(QLatin1Char('\n')).toStdString(),
                  "\"" + std::string(bad) + "\" не является размером буфера (целое число от 1 до 65535)");
        EXPECT_EQ(caption("pnl67"), "BuffTxdCh4[100]");
        EXPECT_TRUE(SameText(kChannel4Typed100, pane("mmo5")));
    }

    // Leaving the field confirms it too; a confirmed text is not read again.
    errors.clear();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    type("cbb39", "65535");
    cbb("cbb35")->setFocus();
    EXPECT_EQ(caption("pnl67"), "BuffTxdCh4[65535]");
    EXPECT_TRUE(pane("mmo5").contains("DMA1_Channel4->CNDTR =  65535;"));
    click("chk32");
    edit->setFocus();
    cbb("cbb35")->setFocus();
    EXPECT_TRUE(chk("chk32")->isChecked());
    EXPECT_TRUE(errors.isEmpty());
}

// A channel shown for the first time has its request's defaults; the priority selector works
// only while an interrupt is on.
TEST_F(GuiDma, Channel4To7To6WithDirectionAndHeadings)
{
    click("chk35");
    EXPECT_TRUE(cbb("cbb40")->isEnabled());
    pick("cbb40", "Very high(очень высокий)");
    EXPECT_TRUE(pane("mmo5").contains(
        "  DMA1_Channel4->CCR  |=  DMA_CCR4_PL;                 //очень высокий приоритет\n"));
    click("chk35");
    EXPECT_FALSE(cbb("cbb40")->isEnabled());
    click("chk35");

    pick("cbb35", "Канал 7");
    EXPECT_EQ(rb("rb44")->text(), "USART2_TX");
    EXPECT_EQ(caption("lbl123"), "Приемник");
    EXPECT_EQ(caption("lbl124"), "Источник");
    EXPECT_TRUE(rb("rb52")->isChecked());
    EXPECT_FALSE(rb("rb51")->isEnabled());
    EXPECT_EQ(cbb("cbb40")->currentIndex(), 0);
    EXPECT_FALSE(cbb("cbb40")->isEnabled());
    EXPECT_FALSE(chk("chk35")->isChecked());
    EXPECT_TRUE(SameText(kChannel7, pane("mmo5")));
    click("chk35");

    pick("cbb35", "Канал 6");
    EXPECT_EQ(rb("rb44")->text(), "USART2_RX");
    EXPECT_EQ(caption("lbl123"), "Источник");
    EXPECT_EQ(caption("lbl124"), "Приемник");
    EXPECT_TRUE(rb("rb51")->isChecked());
    EXPECT_TRUE(rb("rb51")->isEnabled());
    EXPECT_FALSE(rb("rb52")->isChecked());
    EXPECT_FALSE(rb("rb52")->isEnabled());
    EXPECT_EQ(caption("pnl67"), "BuffRxdCh6[32]");
    EXPECT_FALSE(chk("chk35")->isChecked());
    click("chk35");
    EXPECT_TRUE(SameText(kChannel6, pane("mmo5")));

    // The direction buttons belong to the selection alone.
    click("rb52");
    EXPECT_TRUE(rb("rb51")->isChecked());

    // Channel 4 kept its own: the interrupt on, the priority very high.
    pick("cbb35", "Канал 4");
    EXPECT_TRUE(chk("chk35")->isChecked());
    EXPECT_EQ(cbb("cbb40")->currentText(), "Very high(очень высокий)");
    EXPECT_TRUE(cbb("cbb40")->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

// The selector only switches which channel the diagram shows: back and forth, each channel
// shows its own settings, its own code and its own place in the board, and a switch changes
// no setting of any channel.
TEST_F(GuiDma, SwitchingShowsEachChannelsOwnSettings)
{
    // Channel 4: 16-bit memory, circular. Channel 5: size 100, half-transfer interrupt,
    // high priority. Channel 1: no memory increment. Channel 7 stays as it started.
    pick("cbb38", "16 бит");
    click("chk32");
    pick("cbb35", "Канал 5");
    type("cbb39", "100");
    QTest::keyClick(cbb("cbb39")->lineEdit(), Qt::Key_Return);
    click("chk34");
    pick("cbb40", "High (высокий)");
    pick("cbb35", "Канал 1");
    click("chk31");
    const BoardSettings set = window->settings();

    struct Shown {
        int index;
        const char *memorySize;
        bool circular, memoryIncrement, halfTransfer, fromMemory, inBoard;
        const char *size, *caption, *priority;
    };
    const Shown shown[] = {
        {3, "16 бит", true, true, false, true, true, "32", "BuffTxdCh4[32]", "Low (низкий)"},
        {4, "8 бит", false, true, true, false, true, "100", "BuffRxdCh5[100]", "High (высокий)"},
        {0, "16 бит", false, false, false, false, true, "32", "BuffAdc[32]", "Low (низкий)"},
        {6, "8 бит", false, true, false, true, false, "32", "BuffTxdCh7[32]", "Low (низкий)"},
    };
    for (int index : {3, 4, 0, 6, 4, 3, 6, 0, 3}) {
        SCOPED_TRACE("channel " + std::to_string(index + 1));
        pick("cbb35", index);
        const Shown &c = *std::find_if(std::begin(shown), std::end(shown),
                                       [index](const Shown &s) { return s.index == index; });
        EXPECT_EQ(cbb("cbb38")->currentText(), QString::fromUtf8(c.memorySize));
        EXPECT_EQ(chk("chk32")->isChecked(), c.circular);
        EXPECT_EQ(chk("chk31")->isChecked(), c.memoryIncrement);
        EXPECT_EQ(chk("chk34")->isChecked(), c.halfTransfer);
        EXPECT_EQ(rb("rb52")->isChecked(), c.fromMemory);
        EXPECT_EQ(rb("rb51")->isChecked(), !c.fromMemory);
        EXPECT_EQ(chk("chkBoardDma")->isChecked(), c.inBoard);
        EXPECT_EQ(cbb("cbb39")->currentText(), c.size);
        EXPECT_EQ(caption("pnl67"), c.caption);
        EXPECT_EQ(cbb("cbb40")->currentText(), QString::fromUtf8(c.priority));
        EXPECT_TRUE(SameText(QString::fromStdString(
                                 Joined(DMA::GenerateDmaCode(index + 1, set.dma[index].settings, {}).pane())),
                             pane("mmo5")));
        EXPECT_EQ(window->settings(), set);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A setting the user changes, by mouse or by keyboard, puts the shown channel into the board
// and ticks its box; what the program sets (the start, a switch, channel 1 showing ADC1's
// setting, opening a project) ticks nothing. Unticking keeps the settings.
TEST_F(GuiDma, UserChangeTicksTheChannelsBox)
{
    QCheckBox *box = chk("chkBoardDma");
    const auto inBoard = [this] {
        std::vector<int> channels;
        for (int i = 0; i < 7; ++i)
            if (window->settings().dma[i].inBoard) channels.push_back(i + 1);
        return channels;
    };
    for (int index : {0, 1, 2, 3, 4, 5, 6, 3}) pick("cbb35", index);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(inBoard(), std::vector<int>{});
    EXPECT_FALSE(window->isModified());

    click("chk32");  // mouse, on channel 4
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(inBoard(), std::vector<int>{4});
    EXPECT_TRUE(window->isModified());

    pick("cbb35", "Канал 6");
    EXPECT_FALSE(box->isChecked());
    cbb("cbb38")->setFocus();
    QTest::keyClick(cbb("cbb38"), Qt::Key_Down);  // keyboard, on channel 6
    EXPECT_EQ(cbb("cbb38")->currentText(), "16 бит");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(inBoard(), (std::vector<int>{4, 6}));

    pick("cbb35", "Канал 4");
    EXPECT_TRUE(box->isChecked());
    click("chkBoardDma");  // out of the board, the settings kept
    EXPECT_EQ(inBoard(), std::vector<int>{6});
    EXPECT_TRUE(chk("chk32")->isChecked());
    EXPECT_TRUE(window->settings().dma[3].settings.circular);

    // Channel 1 showing ADC1's regular group's setting is the program's change.
    showTab("ts7");
    find<QTabWidget>("pgc1")->setCurrentIndex(1);
    click("chkRegDma");
    showTab("ts8");
    pick("cbb35", "Канал 1");
    EXPECT_TRUE(find<QWidget>("lblDmaAdcOwner")->isVisible());
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(inBoard(), std::vector<int>{6});

    // Opened, the tab shows the first channel in the board, else channel 1; nothing ticks.
    QTemporaryDir folder;
    BoardSettings board;
    board.dma[6].inBoard = board.dma[1].inBoard = true;
    board.dma[1].settings.circular = true;
    board.dma[2].settings.bufferSize = "8";
    const QString path = folder.filePath(QStringLiteral("two.korvel"));
    ASSERT_TRUE(project::SaveProject(path, board));
    ASSERT_TRUE(window->openProject(path));
    EXPECT_EQ(cbb("cbb35")->currentIndex(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(chk("chk32")->isChecked());
    EXPECT_EQ(window->settings().dma, board.dma);
    EXPECT_FALSE(window->isModified());
    pick("cbb35", "Канал 3");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(cbb("cbb39")->currentText(), "8");
    EXPECT_EQ(window->settings().dma, board.dma);

    ASSERT_TRUE(project::SaveProject(path, BoardSettings{}));
    ASSERT_TRUE(window->openProject(path));
    EXPECT_EQ(cbb("cbb35")->currentIndex(), 0);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(inBoard(), std::vector<int>{});
    EXPECT_TRUE(errors.isEmpty());
}
