#include "dma/Dma.h"

#include "core/Numbers.h"
#include "core/Quoted.h"

namespace DMA {

const char *const kAdcBuffer = "BuffAdc";
const char *const kAdcDmaRequestLine =
    "ADC1->CR2  |=  ADC_CR2_DMA;                          //разрешить запросы DMA от ADC1";
const char *const kAdcDmaRequestNote =
    "//запросы DMA от ADC1 (ADC_CR2_DMA) разрешает ADC1_Init, вкладка «ADC1»";

namespace {

using Kind = core::CodeUnit::Kind;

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

// The element of the transfer buffer: CNDTR counts items of the memory data size.
std::string BufferElementType(int memorySize)
{
    switch (memorySize) {
    case 1: return "uint16_t";
    case 2: return "uint32_t";
    default: return "unsigned char";
    }
}

// Writes the lines of one channel's code: each line into the unit being written, with the
// indent of a function body while one is open.
class Emitter {
public:
    explicit Emitter(int channel) : n_(std::to_string(channel)), channel_("DMA1_Channel" + n_) {}
    // Writes into `lines` (the ADC1 tab's copy of the set-up lines), unindented.
    Emitter(int channel, core::Lines &lines) : Emitter(channel) { lines_ = &lines; }

    core::CodeUnits units;

    // The next lines go into a new unit of `kind`.
    core::CodeUnit &begin(Kind kind, std::string name = {})
    {
        core::CodeUnit &unit = units.add(kind, std::move(name));
        lines_ = &unit.lines;
        return unit;
    }
    core::CodeUnit &current() { return units.units.back(); }

    void EmitDmaLine(const std::string &text) { lines_->push_back(indent_ + text); }
    void OpenBody()
    {
        EmitDmaLine("{");
        indent_ = "  ";
    }
    void CloseBody()
    {
        indent_.clear();
        EmitDmaLine("}");
    }

    void EmitUsartDmaInit(const std::string &request, const DmaOptions &options);
    void EmitAdcDmaInit(const DmaOptions &options);
    void EmitDmaChannelSetup(const DmaOptions &options, const std::string &peripheral,
                             const std::string &buffer);
    void EmitStartFunction(const std::string &request);
    void EmitInterruptHandler();
    void EmitStateFunction();

private:
    // A function unit from its head to its closing brace, with its prototype.
    void function(const std::string &name, const std::string &head, bool setup)
    {
        core::CodeUnit &unit = begin(Kind::Function, name);
        unit.prototype = head;
        unit.setup = setup;
        EmitDmaLine(head);
    }
    // The buffer: its declaration line, and its extern form for a header. A buffer the
    // channel writes (reading from the peripheral) changes behind the compiler's back.
    void buffer(const std::string &name, const DmaOptions &options, const char *comment)
    {
        core::CodeUnit &unit = begin(Kind::Declaration, name);
        const std::string object = std::string(options.readFromMemory ? "" : "volatile ") +
                                   BufferElementType(options.memorySize) + " " + name + "[" +
                                   options.bufferSize + "]";
        unit.prototype = object;
        EmitDmaLine(object + ";      //" + comment);
    }
    // CCR lines: the set form switches a field on, the clear form off; `suffix` names the
    // field and carries the comment.
    std::string SetForm(const std::string &suffix) const
    {
        return channel_ + "->CCR  |=  DMA_CCR" + n_ + suffix;
    }
    std::string ClearForm(const std::string &suffix) const
    {
        return channel_ + "->CCR  &= ~DMA_CCR" + n_ + suffix;
    }

    std::string n_;        // "4"
    std::string channel_;  // "DMA1_Channel4"
    std::string indent_;   // empty, or two blanks inside a function body
    core::Lines *lines_ = nullptr;
};

void Emitter::EmitStartFunction(const std::string &request)
{
    begin(Kind::Text);
    EmitDmaLine(kSeparator);
    EmitDmaLine("//Function: старт обмена в канале №" + n_ +
                "                                            //");
    EmitDmaLine("//Argument: количество данных к обмену                                          //");
    EmitDmaLine(kSeparator);
    // It returns nothing: declared void, so that the file compiles without -Wreturn-type.
    function("StartDMAChannel" + n_, "void StartDMAChannel" + n_ + "(unsigned int LengthBufer)", false);
    OpenBody();
    EmitDmaLine(DisableLine(n_));
    EmitDmaLine(channel_ + "->CNDTR =  LengthBufer;          //загрузить количество данных для обмена");
    // IFCR is write only: a plain store, whose zeros clear nothing.
    EmitDmaLine("DMA1->IFCR          =  DMA_IFCR_CTCIF" + n_ + ";       //сбросить флаг окончания обмена");
    // DMA's writes of DR do not clear the USART's TC, which then marks the end of the
    // transfer only when cleared before the channel starts; the other bits of SR are read
    // only or cleared by a 0, so the complement clears TC alone.
    if (IsUsartRequest(request) && DirectionOf(request) == TransferDirection::Transmit) {
        const std::string usart = request.substr(0, 6);
        EmitDmaLine(usart + "->SR          =  ~USART_SR_TC;          //сбросить флаг окончания передачи " + usart);
    }
    EmitDmaLine(EnableLine(n_));
    CloseBody();
}

void Emitter::EmitInterruptHandler()
{
    begin(Kind::Text);
    EmitDmaLine("  ");
    EmitDmaLine(kSeparator);
    EmitDmaLine("//Function: обработчик прерывания по событию в канале №" + n_ +
                "                        //");
    EmitDmaLine(kSeparator);
    core::CodeUnit &handler = begin(Kind::Handler, channel_ + "_IRQHandler");
    EmitDmaLine("void " + channel_ + "_IRQHandler (void) ");
    OpenBody();
    handler.bodyBegin = handler.lines.size();
    EmitDmaLine("  ");
    EmitDmaLine("//Если обмен завершен");
    EmitDmaLine("if(DMA1->ISR & DMA_ISR_TCIF" + n_ + ") { }             //что-то делаем");
    EmitDmaLine("  ");
    EmitDmaLine("//Если передана половина буфера");
    EmitDmaLine("if(DMA1->ISR & DMA_ISR_HTIF" + n_ + ") { }             //что-то делаем");
    EmitDmaLine("  ");
    EmitDmaLine("//Если произошла ошибка при обмене");
    EmitDmaLine("if(DMA1->ISR & DMA_ISR_TEIF" + n_ + ") { }             //что-то делаем");
    EmitDmaLine("  ");
    EmitDmaLine("DMA1->IFCR  = DMA_IFCR_CGIF" + n_ +
                ";                 //очистка флагов GIF, TEIF, HTIF и TCIF    ");
    handler.bodyEnd = handler.lines.size();
    CloseBody();
    begin(Kind::Text);
    EmitDmaLine("  ");
}

void Emitter::EmitStateFunction()
{
    begin(Kind::Text);
    EmitDmaLine(kSeparator);
    EmitDmaLine("//Function: проверка флага окончания обмена в канале №" + n_ +
                "                         //");
    EmitDmaLine("//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //");
    EmitDmaLine(kSeparator);
    function("GetStateDMAChannel" + n_, "unsigned char GetStateDMAChannel" + n_ + "(void)", false);
    OpenBody();
    EmitDmaLine("if(DMA1->ISR & DMA_ISR_TCIF" + n_ + ") return 1;             //обмен окончен ");
    // At the indent of the statement before it, so that the two do not look like one branch.
    EmitDmaLine("return 0;" + std::string(43, ' ') + "//обмен продолжается ");
    CloseBody();
    begin(Kind::Text);
    EmitDmaLine("  ");
}

void Emitter::EmitUsartDmaInit(const std::string &request, const DmaOptions &options)
{
    const bool transmit = DirectionOf(request) == TransferDirection::Transmit;
    const std::string usartPart = request.substr(0, 6);
    const std::string name = (transmit ? "BuffTxdCh" : "BuffRxdCh") + n_;
    buffer(name, options, transmit ? "буфер передатчика" : "буфер приемника");
    begin(Kind::Text);
    EmitDmaLine(kSeparator);
    EmitDmaLine("//Function: инициализация DMA1 для работы с " + usartPart +
                (transmit ? " (передача данных)" : " (прием данных)   ") + "            //");
    EmitDmaLine(kSeparator);
    function(request + "_DMA_Init", "void " + request + "_DMA_Init(void)", true);
    current().needs = {core::kSystemClock};  // it goes with its USART, set up for the bus clock
    OpenBody();
    EmitDmaChannelSetup(options, usartPart, name);
    if (transmit)
        EmitDmaLine(usartPart + "->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу " +
                    usartPart + " через DMA");
    else
        EmitDmaLine(usartPart + "->CR3  |=  USART_CR3_DMAR;                     //разрешить прием " +
                    usartPart + " через DMA");
    CloseBody();
    begin(Kind::Text);
    EmitDmaLine("  ");
}

void Emitter::EmitAdcDmaInit(const DmaOptions &options)
{
    buffer(kAdcBuffer, options, "буфер результатов АЦП");
    begin(Kind::Text);
    EmitDmaLine(kSeparator);
    EmitDmaLine("//Function: инициализация DMA1 для работы с ADC1 (прием данных)                 //");
    EmitDmaLine(kSeparator);
    function("ADC1_DMA_Init", "void ADC1_DMA_Init(void)", true);
    current().needs = {core::kSystemClock};  // it goes with ADC1, set up for ADCCLK
    OpenBody();
    EmitDmaChannelSetup(options, "ADC1", kAdcBuffer);
    // Not ADC1's DMA bit: ADC1's clock is still off here (its set-up comes later, and starts
    // by clearing CR2), and on a second run the write would start a conversion of a running
    // ADC1. ADC1_Init sets the bit.
    EmitDmaLine(kAdcDmaRequestNote);
    CloseBody();
    begin(Kind::Text);
    EmitDmaLine("  ");
}

void Emitter::EmitDmaChannelSetup(const DmaOptions &o, const std::string &peripheral,
                                  const std::string &buffer)
{
    EmitDmaLine("//Включить тактирование DMA1");
    EmitDmaLine("if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)");
    EmitDmaLine("                          RCC->AHBENR |= RCC_AHBENR_DMA1EN;");
    // The addresses and the count take writes only while the channel is off: run a second
    // time, the channel may still be on from the first run.
    EmitDmaLine(DisableLine(n_));
    EmitDmaLine("//Задать адрес источника и приемника и количество данных для обмена");
    EmitDmaLine(channel_ + "->CPAR  =  (uint32_t) &" + peripheral + "->DR;      //адрес регистра перефирии");
    EmitDmaLine(channel_ + "->CMAR  =  (uint32_t) &" + buffer + "[0];      //адрес буфера в памяти");
    EmitDmaLine(channel_ + "->CNDTR =  " + o.bufferSize + ";" +
                "                          //количество данных для обмена");
    EmitDmaLine(" ");
    EmitDmaLine("//----------------- Манипуляции с регистром конфигурации  ----------------");
    EmitDmaLine("//Следующие действия можно обьединить в одну команду (разбито для наглядности)");
    EmitDmaLine(channel_ + "->CCR   =  0;                           //предочистка регистра конфигурации");
    EmitDmaLine(o.circular ? SetForm("_CIRC;               //включить циклический режим ")
                           : ClearForm("_CIRC;               //выключить циклический режим "));
    EmitDmaLine(o.readFromMemory ? SetForm("_DIR;                //направление: чтение из памяти")
                                 : ClearForm("_DIR;                //направление: чтение из перефирии"));
    EmitDmaLine("//Настроить работу с переферийным устройством");
    switch (o.peripheralSize) {
    // The field named whole is misdefined for channel 7 in a widely used device header:
    // its two bits instead.
    case 0:
        EmitDmaLine(n_ == "7" ? channel_ + "->CCR  &= ~(DMA_CCR7_PSIZE_0 | DMA_CCR7_PSIZE_1);  //размерность данных 8 бит"
                              : ClearForm("_PSIZE;              //размерность данных 8 бит"));
        break;
    case 1: EmitDmaLine(SetForm("_PSIZE_0;            //размерность данных 16 бит")); break;
    case 2: EmitDmaLine(SetForm("_PSIZE_1;            //размерность данных 32 битa")); break;
    default: break;
    }
    EmitDmaLine(o.peripheralIncrement ? SetForm("_PINC;               //использовать инкремент указателя")
                                      : ClearForm("_PINC;               //неиспользовать инкремент указателя"));
    EmitDmaLine("//Настроить работу с памятью");
    switch (o.memorySize) {
    case 0: EmitDmaLine(ClearForm("_MSIZE;              //размерность данных 8 бит")); break;
    case 1: EmitDmaLine(SetForm("_MSIZE_0;            //размерность данных 16 бит")); break;
    case 2: EmitDmaLine(SetForm("_MSIZE_1;            //размерность данных 32 битa")); break;
    default: break;
    }
    EmitDmaLine(o.memoryIncrement ? SetForm("_MINC;               //использовать инкремент указателя")
                                  : ClearForm("_MINC;               //неиспользовать инкремент указателя"));
    if (AnyInterrupt(o)) {
        EmitDmaLine("//Уровень приоритета канала");
        switch (o.priority) {
        case 0: EmitDmaLine(ClearForm("_PL;                 //самый низкий приоритет")); break;
        case 1: EmitDmaLine(SetForm("_PL_0;               //средний приоритет")); break;
        case 2: EmitDmaLine(SetForm("_PL_1;               //высокий приоритет")); break;
        case 3: EmitDmaLine(SetForm("_PL;                 //очень высокий приоритет")); break;
        default: break;
        }
        EmitDmaLine("//Управление прерываниями канала");
        if (o.transferCompleteInterrupt)
            EmitDmaLine(SetForm("_TCIE;               //событие \"конец обмена\""));
        if (o.halfTransferInterrupt)
            EmitDmaLine(SetForm("_HTIE;               //событие \"передана половина буфера\""));
        if (o.transferErrorInterrupt)
            EmitDmaLine(SetForm("_TEIE;               //событие \"ошибка обмена\""));
        EmitDmaLine("NVIC_EnableIRQ (" + channel_ +
                    "_IRQn);                 //разрешить прерывания от выбранного канала");
    }
    EmitDmaLine(" ");
}

}  // namespace

bool AnyInterrupt(const DmaOptions &o)
{
    return o.halfTransferInterrupt || o.transferCompleteInterrupt || o.transferErrorInterrupt;
}

const RequestRow &DmaRequestMap(int channel) { return kRequestMap.at(channel - 1); }

std::string RequestOf(int channel)
{
    return channel >= 1 && channel <= kChannelCount ? DmaRequestMap(channel)[0] : "";
}

void FillDmaRequests(int channelIndex, RequestButtons &buttons)
{
    for (int i = 3; i < kRequestButtonCount; ++i) buttons[i].visible = false;
    buttons[0].enabled = true;
    const int channel = channelIndex + 1;
    if (channel < 1 || channel > kChannelCount) return;
    const RequestRow &row = DmaRequestMap(channel);
    for (int i = 0; i < kRequestButtonCount; ++i) {
        buttons[i].caption = row[i] ? row[i] : kNoRequest;
        if (i >= 3 && row[i]) buttons[i].visible = true;
    }
}

std::string ReadDmaRequest(const RequestButtons &buttons, const std::string &before)
{
    std::string request = before;
    for (const RequestButton &b : buttons)
        if (b.checked) request = b.caption;
    return request;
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

DmaOptions ChannelDefaults(int channel)
{
    const std::string request = RequestOf(channel);
    DmaOptions o;
    if (IsAdcRequest(request)) {
        o.peripheralSize = o.memorySize = 1;  // ADC1's results are 16 bits wide on both sides
        o.readFromMemory = false;
    } else if (IsUsartRequest(request)) {
        o.readFromMemory = DirectionOf(request) == TransferDirection::Transmit;
    }
    return o;
}

void CheckBufferSize(const std::string &text)
{
    bool plain = !text.empty() && text.size() <= 5 && text[0] != '0';
    for (char c : text) plain = plain && c >= '0' && c <= '9';
    if (plain && std::stol(text) <= 65535) return;
    throw Numbers::ConversionError(Quote::Typed(text) +
                                   " не является размером буфера (целое число от 1 до 65535)");
}

std::string BufferName(int channel)
{
    const std::string request = RequestOf(channel);
    if (IsAdcRequest(request)) return kAdcBuffer;
    if (!IsUsartRequest(request)) return {};
    return (DirectionOf(request) == TransferDirection::Transmit ? "BuffTxdCh" : "BuffRxdCh") +
           std::to_string(channel);
}

std::string MemoryCaption(int channel, const DmaOptions &options)
{
    return BufferName(channel) + "[" + options.bufferSize + "]";
}

core::CodeUnits GenerateDmaCode(int channel, const DmaOptions &options, const core::CodeContext &)
{
    const std::string request = RequestOf(channel);
    const bool usart = IsUsartRequest(request);
    const bool adc = IsAdcRequest(request);
    if (usart || adc) CheckBufferSize(options.bufferSize);
    Emitter code(channel);
    if (usart) code.EmitUsartDmaInit(request, options);
    if (adc) code.EmitAdcDmaInit(options);
    code.EmitStartFunction(request);
    if (AnyInterrupt(options))
        code.EmitInterruptHandler();
    else
        code.EmitStateFunction();
    return std::move(code.units);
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
    core::Lines lines;
    Emitter code(1, lines);
    code.EmitDmaChannelSetup(options, "ADC1", kAdcBuffer);
    return lines;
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

}  // namespace DMA
