#include "dma/Dma.h"

#include "core/Numbers.h"
#include "core/Quoted.h"

namespace DMA {

std::string DmaChannelText;
std::string DmaRequest;
std::string DmaIndent;

const char *const kAdcBuffer = "BuffAdc";
const char *const kAdcDmaRequestLine =
    "ADC1->CR2  |=  ADC_CR2_DMA;                          //разрешить запросы DMA от ADC1";

namespace {

const std::array<RequestRow, kChannelCount> kRequestMap = {{
    {"ADC1", "TIM2_CH3", "TIM4_CH1", nullptr, nullptr, nullptr, nullptr},
    {"USART3_TX", "TIM1_CH1", "TIM2_UP", "TIM3_CH3", "SPI1_RX", nullptr, nullptr},
    {"USART3_RX", "TIM1_CH2", "TIM3_CH4", "TIM3_UP", "SPI1_TX", nullptr, nullptr},
    {"USART1_TX", "TIM1_CH4", "TIM1_TRIG", "TIM1_COM", "TIM4_CH2", "SPI/I2S2_RX", "I2C2_TX"},
    {"USART1_RX", "TIM1_UP", "SPI/I2S2_TX", "TIM2_CH1", "TIM4_CH3", "I2C2_RX", nullptr},
    {"USART2_RX", "TIM1_CH3", "TIM3_CH1", "TIM3_TRIG", "I2C1_TX", nullptr, nullptr},
    {"USART2_TX", "TIM2_CH2", "TIM2_CH4", "TIM4_UP", "I2C1_RX", nullptr, nullptr},
}};

const char *const kSeparator =
    "//********************************************************************************";

std::string ChannelName() { return "DMA1_Channel" + DmaChannelText; }

// CCR lines: the set form switches a field on, the clear form off; `suffix` names the
// field and carries the comment.
std::string SetForm(const std::string &suffix)
{
    return ChannelName() + "->CCR  |=  DMA_CCR" + DmaChannelText + suffix;
}
std::string ClearForm(const std::string &suffix)
{
    return ChannelName() + "->CCR  &= ~DMA_CCR" + DmaChannelText + suffix;
}

void OpenBody(DmaCode &code)
{
    EmitDmaLine(code, "{");
    DmaIndent = "  ";
}
void CloseBody(DmaCode &code)
{
    DmaIndent.clear();
    EmitDmaLine(code, "}");
}


void EmitStartFunction(DmaCode &code)
{
    const std::string &n = DmaChannelText;
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "//Function: старт обмена в канале №" + n +
                          "                                            //");
    EmitDmaLine(code, "//Argument: количество данных к обмену                                          //");
    EmitDmaLine(code, kSeparator);
    const bool board = code.target == core::CodeTarget::BoardFile;
    EmitDmaLine(code, (board ? "void StartDMAChannel" : "unsigned char StartDMAChannel") + n +
                          "(unsigned int LengthBufer)");
    OpenBody(code);
    EmitDmaLine(code, DisableLine(n));
    EmitDmaLine(code, ChannelName() +
                          "->CNDTR =  LengthBufer;          //загрузить количество данных для обмена");
    EmitDmaLine(code, "DMA1->IFCR          |= DMA_IFCR_CTCIF" + n +
                          ";       //сбросить флаг окончания обмена");
    EmitDmaLine(code, EnableLine(n));
    CloseBody(code);
}

void EmitInterruptHandler(DmaCode &code)
{
    const std::string &n = DmaChannelText;
    EmitDmaLine(code, "  ");
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "//Function: обработчик прерывания по событию в канале №" + n +
                          "                        //");
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "void " + ChannelName() + "_IRQHandler (void) ");
    OpenBody(code);
    EmitDmaLine(code, "  ");
    EmitDmaLine(code, "//Если обмен завершен");
    EmitDmaLine(code, "if(DMA1->ISR & DMA_ISR_TCIF" + n + ") { }             //что-то делаем");
    EmitDmaLine(code, "  ");
    EmitDmaLine(code, "//Если передана половина буфера");
    EmitDmaLine(code, "if(DMA1->ISR & DMA_ISR_HTIF" + n + ") { }             //что-то делаем");
    EmitDmaLine(code, "  ");
    EmitDmaLine(code, "//Если произошла ошибка при обмене");
    EmitDmaLine(code, "if(DMA1->ISR & DMA_ISR_TEIF" + n + ") { }             //что-то делаем");
    EmitDmaLine(code, "  ");
    EmitDmaLine(code, "DMA1->IFCR |= DMA_IFCR_CGIF" + n +
                          ";                 //очистка флагов GIF, TEIF, HTIF и TCIF    ");
    CloseBody(code);
    EmitDmaLine(code, "  ");
}

void EmitStateFunction(DmaCode &code)
{
    const std::string &n = DmaChannelText;
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "//Function: проверка флага окончания обмена в канале №" + n +
                          "                         //");
    EmitDmaLine(code, "//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //");
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "unsigned char GetStateDMAChannel" + n + "(void)");
    OpenBody(code);
    EmitDmaLine(code, "if(DMA1->ISR & DMA_ISR_TCIF" + n + ") return 1;             //обмен окончен ");
    if (code.target == core::CodeTarget::BoardFile)
        EmitDmaLine(code, "return 0;" + std::string(43, ' ') + "//обмен продолжается ");
    else
        EmitDmaLine(code, "                              return 0;             //обмен продолжается ");
    CloseBody(code);
    EmitDmaLine(code, "  ");
}

// The element of the transfer buffer: CNDTR counts items of the memory data size.
std::string BufferElementType(int memorySize)
{
    switch (memorySize) {
    case 1: return "uint16_t";
    case 2: return "uint32_t";
    default: return "unsigned char";
    }
}

}  // namespace

bool AnyInterrupt(const DmaOptions &o)
{
    return o.halfTransferInterrupt || o.transferCompleteInterrupt || o.transferErrorInterrupt;
}

const RequestRow &DmaRequestMap(int channel) { return kRequestMap.at(channel - 1); }

void FillDmaRequests(int channelIndex, RequestButtons &buttons)
{
    for (int i = 3; i < kRequestButtonCount; ++i) buttons[i].visible = false;
    buttons[0].enabled = true;
    DmaChannelText = std::to_string(channelIndex + 1);
    const int channel = channelIndex + 1;
    if (channel < 1 || channel > kChannelCount) return;
    const RequestRow &row = DmaRequestMap(channel);
    for (int i = 0; i < kRequestButtonCount; ++i) {
        buttons[i].caption = row[i] ? row[i] : kNoRequest;
        if (i >= 3 && row[i]) buttons[i].visible = true;
    }
}

void ReadDmaRequest(const RequestButtons &buttons)
{
    for (const RequestButton &b : buttons)
        if (b.checked) DmaRequest = b.caption;
}

bool IsAdcRequest(const std::string &request) { return request == "ADC1"; }

bool IsUsartRequest(const std::string &request)
{
    for (const char *r : {"USART1_TX", "USART1_RX", "USART2_TX", "USART2_RX", "USART3_TX",
                          "USART3_RX"})
        if (request == r) return true;
    return false;
}

TransferDirection DirectionOf(const std::string &request)
{
    return request.size() >= 3 && request.compare(request.size() - 3, 3, "_TX") == 0
               ? TransferDirection::Transmit
               : TransferDirection::Receive;
}

void CheckBufferSize(const std::string &text)
{
    bool plain = !text.empty() && text.size() <= 5 && text[0] != '0';
    for (char c : text) plain = plain && c >= '0' && c <= '9';
    if (plain && std::stol(text) <= 65535) return;
    throw Numbers::ConversionError(Quote::Typed(text) +
                                   " не является размером буфера (целое число от 1 до 65535)");
}

void EmitDmaLine(DmaCode &code, const std::string &text) { code.lines.push_back(DmaIndent + text); }

DmaCode GenerateDmaCode(const DmaOptions &options, core::CodeTarget target)
{
    const bool usart = IsUsartRequest(DmaRequest);
    const bool adc = IsAdcRequest(DmaRequest);
    if (usart || adc) CheckBufferSize(options.bufferSize);
    DmaCode code;
    code.target = target;
    DmaIndent.clear();
    if (usart) EmitUsartDmaInit(code, options);
    if (adc) EmitAdcDmaInit(code, options);
    EmitStartFunction(code);
    if (AnyInterrupt(options))
        EmitInterruptHandler(code);
    else
        EmitStateFunction(code);
    return code;
}

void EmitUsartDmaInit(DmaCode &code, const DmaOptions &options)
{
    const bool transmit = DirectionOf(DmaRequest) == TransferDirection::Transmit;
    const std::string usartPart = DmaRequest.substr(0, 6);
    const std::string buffer = transmit ? "BuffTxd" : "BuffRxd";
    code.memoryCaption = buffer + "[" + options.bufferSize + "]";
    EmitDmaLine(code, BufferElementType(options.memorySize) + " " + *code.memoryCaption +
                          (transmit ? ";      //буфер передатчика" : ";      //буфер приемника"));
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "//Function: инициализация DMA1 для работы с " + usartPart +
                          (transmit ? " (передача данных)" : " (прием данных)   ") +
                          "            //");
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "void " + DmaRequest + "_DMA_Init(void)");
    OpenBody(code);
    EmitDmaChannelSetup(code, options, usartPart, buffer);
    if (transmit)
        EmitDmaLine(code, usartPart + "->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу " +
                              usartPart + " через DMA");
    else
        EmitDmaLine(code, usartPart + "->CR3  |=  USART_CR3_DMAR;                     //разрешить прием " +
                              usartPart + " через DMA");
    CloseBody(code);
    EmitDmaLine(code, "  ");
}

void EmitAdcDmaInit(DmaCode &code, const DmaOptions &options)
{
    code.memoryCaption = std::string(kAdcBuffer) + "[" + options.bufferSize + "]";
    EmitDmaLine(code, BufferElementType(options.memorySize) + " " + *code.memoryCaption +
                          ";      //буфер результатов АЦП");
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "//Function: инициализация DMA1 для работы с ADC1 (прием данных)                 //");
    EmitDmaLine(code, kSeparator);
    EmitDmaLine(code, "void ADC1_DMA_Init(void)");
    OpenBody(code);
    EmitDmaChannelSetup(code, options, "ADC1", kAdcBuffer);
    EmitDmaLine(code, kAdcDmaRequestLine);
    CloseBody(code);
    EmitDmaLine(code, "  ");
}

std::string DisableLine(const std::string &channelText)
{
    return "DMA1_Channel" + channelText + "->CCR  &= ~DMA_CCR" + channelText +
           "_EN;          //запретить работу канала";
}

std::string EnableLine(const std::string &channelText)
{
    return "DMA1_Channel" + channelText + "->CCR  |=  DMA_CCR" + channelText +
           "_EN;          //разрешить работу канала";
}

std::vector<std::string> Adc1ChannelSetup(const DmaOptions &options)
{
    // The emitter writes for the channel and indent of the module: channel 1, no indent,
    // for this run only.
    const std::string channel = DmaChannelText, indent = DmaIndent;
    DmaChannelText = std::string("1");  // (a move: GCC 12 misreads the literal assignment)
    DmaIndent.clear();
    DmaCode code;
    EmitDmaChannelSetup(code, options, "ADC1", kAdcBuffer);
    DmaChannelText = channel;
    DmaIndent = indent;
    return code.lines;
}

void EmitDmaChannelSetup(DmaCode &code, const DmaOptions &o, const std::string &peripheral,
                         const std::string &buffer)
{
    EmitDmaLine(code, "//Включить тактирование DMA1");
    EmitDmaLine(code, "if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)");
    EmitDmaLine(code, "                          RCC->AHBENR |= RCC_AHBENR_DMA1EN;");
    // The addresses and the count take writes only while the channel is off: run a second
    // time, the channel may still be on from the first run.
    EmitDmaLine(code, DisableLine(DmaChannelText));
    EmitDmaLine(code, "//Задать адрес источника и приемника и количество данных для обмена");
    EmitDmaLine(code, ChannelName() + "->CPAR  =  (uint32_t) &" + peripheral +
                          "->DR;      //адрес регистра перефирии");
    EmitDmaLine(code, ChannelName() + "->CMAR  =  (uint32_t) &" + buffer +
                          "[0];      //адрес буфера в памяти");
    EmitDmaLine(code, ChannelName() + "->CNDTR =  " + o.bufferSize + ";" +
                          "                          //количество данных для обмена");
    EmitDmaLine(code, " ");
    EmitDmaLine(code, "//----------------- Манипуляции с регистром конфигурации  ----------------");
    EmitDmaLine(code, "//Следующие действия можно обьединить в одну команду (разбито для наглядности)");
    EmitDmaLine(code, ChannelName() +
                          "->CCR   =  0;                           //предочистка регистра конфигурации");
    EmitDmaLine(code, o.circular ? SetForm("_CIRC;               //включить циклический режим ")
                                 : ClearForm("_CIRC;               //выключить циклический режим "));
    EmitDmaLine(code, o.readFromMemory
                          ? SetForm("_DIR;                //направление: чтение из памяти")
                          : ClearForm("_DIR;                //направление: чтение из перефирии"));
    EmitDmaLine(code, "//Настроить работу с переферийным устройством");
    switch (o.peripheralSize) {
    case 0: EmitDmaLine(code, ClearForm("_PSIZE;              //размерность данных 8 бит")); break;
    case 1: EmitDmaLine(code, SetForm("_PSIZE_0;            //размерность данных 16 бит")); break;
    case 2: EmitDmaLine(code, SetForm("_PSIZE_1;            //размерность данных 32 битa")); break;
    default: break;
    }
    EmitDmaLine(code, o.peripheralIncrement
                          ? SetForm("_PINC;               //использовать инкремент указателя")
                          : ClearForm("_PINC;               //неиспользовать инкремент указателя"));
    EmitDmaLine(code, "//Настроить работу с памятью");
    switch (o.memorySize) {
    case 0: EmitDmaLine(code, ClearForm("_MSIZE;              //размерность данных 8 бит")); break;
    case 1: EmitDmaLine(code, SetForm("_MSIZE_0;            //размерность данных 16 бит")); break;
    case 2: EmitDmaLine(code, SetForm("_MSIZE_1;            //размерность данных 32 битa")); break;
    default: break;
    }
    EmitDmaLine(code, o.memoryIncrement
                          ? SetForm("_MINC;               //использовать инкремент указателя")
                          : ClearForm("_MINC;               //неиспользовать инкремент указателя"));
    if (AnyInterrupt(o)) {
        EmitDmaLine(code, "//Уровень приоритета канала");
        switch (o.priority) {
        case 0: EmitDmaLine(code, ClearForm("_PL;                 //самый низкий приоритет")); break;
        case 1: EmitDmaLine(code, SetForm("_PL_0;               //средний приоритет")); break;
        case 2: EmitDmaLine(code, SetForm("_PL_1;               //высокий приоритет")); break;
        case 3: EmitDmaLine(code, SetForm("_PL;                 //очень высокий приоритет")); break;
        default: break;
        }
        code.priorityEnabled = true;
        EmitDmaLine(code, "//Управление прерываниями канала");
        if (o.transferCompleteInterrupt)
            EmitDmaLine(code, SetForm("_TCIE;               //событие \"конец обмена\""));
        if (o.halfTransferInterrupt)
            EmitDmaLine(code, SetForm("_HTIE;               //событие \"передана половина буфера\""));
        if (o.transferErrorInterrupt)
            EmitDmaLine(code, SetForm("_TEIE;               //событие \"ошибка обмена\""));
        EmitDmaLine(code, "NVIC_EnableIRQ (" + ChannelName() +
                              "_IRQn);                 //разрешить прерывания от выбранного канала");
    } else {
        code.priorityEnabled = false;
    }
    EmitDmaLine(code, " ");
}

}  // namespace DMA

namespace DMA {

void SelectChannel(int channelIndex)
{
    RequestButtons buttons;
    buttons[0].checked = true;
    FillDmaRequests(channelIndex, buttons);
    ReadDmaRequest(buttons);
}

DmaOptions OwnedByAdc(DmaOptions tab, const DmaOptions &adc)
{
    tab.peripheralSize = adc.peripheralSize;
    tab.memorySize = adc.memorySize;
    tab.priority = adc.priority;
    tab.bufferSize = adc.bufferSize;
    tab.memoryIncrement = adc.memoryIncrement;
    tab.circular = adc.circular;
    tab.halfTransferInterrupt = adc.halfTransferInterrupt;
    tab.transferCompleteInterrupt = adc.transferCompleteInterrupt;
    tab.transferErrorInterrupt = adc.transferErrorInterrupt;
    return tab;
}

DmaCode DmaPane(const DmaSettings &settings, core::CodeTarget target)
{
    SelectChannel(settings.channelIndex);
    return GenerateDmaCode(settings.options, target);
}

}  // namespace DMA
