#include "dma/Dma.h"

#include "adc/AdcTab.h"
#include "adc/Regular.h"
#include "core/Board.h"
#include "core/Numbers.h"
#include "core/Registry.h"

#include <algorithm>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DMA;

namespace {

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
    return all;
}

// Whole texts compared; on a mismatch the first differing line is shown.
::testing::AssertionResult SameListing(const std::string &expected, const std::string &actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t line = 1, at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        if (expected[at] == '\n') ++line;
        ++at;
    }
    auto lineAround = [at](const std::string &s) {
        const std::size_t from = s.rfind('\n', at ? at - 1 : 0);
        const std::size_t start = (from == std::string::npos || at == 0) ? 0 : from + 1;
        return "[" + s.substr(start, s.find('\n', start) - start) + "]";
    };
    return ::testing::AssertionFailure() << "first difference at line " << line
                                         << "\n  expected: " << lineAround(expected)
                                         << "\n  actual:   " << lineAround(actual)
                                         << "\nwhole actual text:\n" << actual;
}

// A fresh box of request buttons as the window creates it: rb44 checked, all disabled
// but rb44.
RequestButtons FreshButtons()
{
    RequestButtons b;
    b[0].checked = true;
    b[0].enabled = true;
    return b;
}

core::Lines PaneOf(int channel, const DmaOptions &options)
{
    return GenerateDmaCode(channel, options, core::CodeContext{}).pane();
}

}  // namespace

TEST(DmaModule, EachChannelShowsItsRowAndOnlyItsFirstRequestCanBeChosen)
{
    struct Case {
        int channel;
        std::vector<std::string> shown;  // captions of the visible buttons, in order
    };
    const Case cases[] = {
        {1, {"ADC1", "TIM2_CH3", "TIM4_CH1"}},
        {2, {"USART3_TX", "TIM1_CH1", "TIM2_UP", "TIM3_CH3", "SPI1_RX"}},
        {3, {"USART3_RX", "TIM1_CH2", "TIM3_CH4", "TIM3_UP", "SPI1_TX"}},
        {4, {"USART1_TX", "TIM1_CH4", "TIM1_TRIG", "TIM1_COM", "TIM4_CH2", "SPI/I2S2_RX", "I2C2_TX"}},
        {5, {"USART1_RX", "TIM1_UP", "SPI/I2S2_TX", "TIM2_CH1", "TIM4_CH3", "I2C2_RX"}},
        {6, {"USART2_RX", "TIM1_CH3", "TIM3_CH1", "TIM3_TRIG", "I2C1_TX"}},
        {7, {"USART2_TX", "TIM2_CH2", "TIM2_CH4", "TIM4_UP", "I2C1_RX"}},
    };
    // Channels in an order that shows and hides the lower buttons in turn.
    RequestButtons b = FreshButtons();
    for (int order : {4, 1, 5, 2, 7, 3, 6, 4}) {
        const Case &c = cases[order - 1];
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        FillDmaRequests(c.channel - 1, b);
        std::vector<std::string> shown;
        for (int i = 0; i < kRequestButtonCount; ++i) {
            if (b[i].visible)
                shown.push_back(b[i].caption);
            else
                EXPECT_EQ(b[i].caption, "-------------") << "rb" << 44 + i;
            if (i > 0) EXPECT_FALSE(b[i].enabled) << "rb" << 44 + i;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(b[0].enabled);
        EXPECT_TRUE(b[0].checked);
        EXPECT_EQ(ReadDmaRequest(b, "USART3_TX"), c.shown[0]);
        EXPECT_EQ(RequestOf(c.channel), c.shown[0]);
    }
    EXPECT_EQ(RequestOf(0), "");
    EXPECT_EQ(RequestOf(8), "");
}

// A channel outside 1..7 (a selector with nothing chosen) leaves the captions of the channel
// before; the lower buttons are hidden all the same. No button checked, the request stays.
TEST(DmaModule, NoChannelChangesNoCaption)
{
    RequestButtons b = FreshButtons();
    FillDmaRequests(3, b);
    FillDmaRequests(-1, b);
    EXPECT_EQ(b[0].caption, "USART1_TX");
    EXPECT_EQ(b[6].caption, "I2C2_TX");
    for (int i = 3; i < kRequestButtonCount; ++i) EXPECT_FALSE(b[i].visible);
    EXPECT_TRUE(b[0].enabled);

    b[0].checked = false;
    EXPECT_EQ(ReadDmaRequest(b, "USART1_TX"), "USART1_TX");
}

TEST(DmaModule, UsartRequestsAndTheirDirection)
{
    struct Case {
        const char *request;
        bool usart;
        TransferDirection direction;
    };
    const Case cases[] = {
        {"USART1_TX", true, TransferDirection::Transmit},
        {"USART1_RX", true, TransferDirection::Receive},
        {"USART2_TX", true, TransferDirection::Transmit},
        {"USART2_RX", true, TransferDirection::Receive},
        {"USART3_TX", true, TransferDirection::Transmit},
        {"USART3_RX", true, TransferDirection::Receive},
        {"ADC1", false, {}},
        {"I2C2_TX", false, {}},
        {"SPI1_RX", false, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsUsartRequest(c.request), c.usart) << c.request;
        EXPECT_EQ(IsAdcRequest(c.request), c.request == std::string("ADC1")) << c.request;
        if (c.usart) EXPECT_EQ(DirectionOf(c.request), c.direction) << c.request;
    }
}

TEST(DmaModule, BufferSizeIsAPlainCountOfCndtr)
{
    for (const char *good : {"1", "2", "32", "100", "2048", "65535"})
        EXPECT_NO_THROW(CheckBufferSize(good)) << good;
    for (const char *bad : {"", "0", "00", "032", "65536", "99999", "100000", "abc", "3a", "+5",
                            "-1", " 32", "32 ", "1.5"})
        EXPECT_THROW(CheckBufferSize(bad), Numbers::ConversionError) << '"' << bad << '"';
    try {
        CheckBufferSize("abc");
    } catch (const Numbers::ConversionError &e) {
        EXPECT_STREQ(e.what(), "\"abc\" не является размером буфера (целое число от 1 до 65535)");
    }
}

// A bad size ends the run before anything is written, for a USART request and for ADC1.
TEST(DmaModule, BadBufferSizeWritesNothing)
{
    DmaOptions o;
    o.bufferSize = "abc";
    EXPECT_THROW(GenerateDmaCode(4, o, {}), Numbers::ConversionError);
    EXPECT_THROW(GenerateDmaCode(1, o, {}), Numbers::ConversionError);
}

// Each channel: the buffer named with its channel (so that two channels in one file declare
// two buffers), the memory box's caption, and the defaults of its request, which the board
// holds for a channel nobody has changed.
TEST(DmaModule, EachChannelHasItsOwnBufferAndItsRequestsDefaults)
{
    struct Case {
        int channel;
        const char *buffer;
        bool readFromMemory;
        int sizes;  // peripheral and memory
    };
    const Case cases[] = {
        {1, "BuffAdc", false, 1},    {2, "BuffTxdCh2", true, 0}, {3, "BuffRxdCh3", false, 0},
        {4, "BuffTxdCh4", true, 0},  {5, "BuffRxdCh5", false, 0}, {6, "BuffRxdCh6", false, 0},
        {7, "BuffTxdCh7", true, 0},
    };
    const BoardSettings board;
    for (const Case &c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        EXPECT_EQ(BufferName(c.channel), c.buffer);
        const DmaOptions d = ChannelDefaults(c.channel);
        EXPECT_EQ(d.readFromMemory, c.readFromMemory);
        EXPECT_EQ(d.peripheralSize, c.sizes);
        EXPECT_EQ(d.memorySize, c.sizes);
        EXPECT_FALSE(d.peripheralIncrement);
        EXPECT_TRUE(d.memoryIncrement);
        EXPECT_EQ(d.priority, 0);
        EXPECT_FALSE(d.circular);
        EXPECT_EQ(d.bufferSize, "32");
        EXPECT_FALSE(AnyInterrupt(d));
        EXPECT_EQ(board.dma[c.channel - 1].settings, d);
        EXPECT_FALSE(board.dma[c.channel - 1].inBoard);

        DmaOptions o = d;
        o.bufferSize = "64";
        EXPECT_EQ(MemoryCaption(c.channel, o), std::string(c.buffer) + "[64]");
        // The buffer is declared once under its name, and the set-up function uses it.
        const core::CodeUnits units = GenerateDmaCode(c.channel, o, {});
        ASSERT_FALSE(units.units.empty());
        const core::CodeUnit &buffer = units.units.front();
        EXPECT_EQ(buffer.kind, core::CodeUnit::Kind::Declaration);
        EXPECT_EQ(buffer.name, c.buffer);
        // What the channel writes (it reads from the peripheral) is volatile.
        EXPECT_EQ(buffer.prototype, std::string(c.readFromMemory ? "" : "volatile ") +
                                        (c.sizes ? "uint16_t " : "unsigned char ") + c.buffer + "[64]");
        const std::string address = "->CMAR  =  (uint32_t) &" + std::string(c.buffer) + "[0];";
        const core::Lines pane = units.pane();
        EXPECT_EQ(std::count_if(pane.begin(), pane.end(),
                                [&](const std::string &l) { return l.find(address) != std::string::npos; }),
                  1);
    }
}

// The units a channel's code is made of: the buffer, the set-up function BoardInit calls, the
// start function, and the state function or the interrupt handler, whose body lies between
// its braces; the comments between them are text.
TEST(DmaModule, CodeUnitsOfAChannel)
{
    using Kind = core::CodeUnit::Kind;
    struct Expected {
        Kind kind;
        const char *name;
        const char *prototype;
        bool setup;
    };
    const auto check = [](const core::CodeUnits &units, const std::vector<Expected> &expected) {
        std::vector<const core::CodeUnit *> code;
        for (const core::CodeUnit &u : units.units)
            if (u.kind != Kind::Text) code.push_back(&u);
        ASSERT_EQ(code.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(code[i]->kind, expected[i].kind);
            EXPECT_EQ(code[i]->name, expected[i].name);
            EXPECT_EQ(code[i]->prototype, expected[i].prototype);
            EXPECT_EQ(code[i]->setup, expected[i].setup);
            if (code[i]->kind == Kind::Function) {
                EXPECT_EQ(code[i]->lines.front(), expected[i].prototype);
                EXPECT_EQ(code[i]->lines.back(), "}");
            }
        }
    };
    check(GenerateDmaCode(5, ChannelDefaults(5), {}),
          {{Kind::Declaration, "BuffRxdCh5", "volatile unsigned char BuffRxdCh5[32]", false},
           {Kind::Function, "USART1_RX_DMA_Init", "void USART1_RX_DMA_Init(void)", true},
           {Kind::Function, "StartDMAChannel5", "void StartDMAChannel5(unsigned int LengthBufer)", false},
           {Kind::Function, "GetStateDMAChannel5", "unsigned char GetStateDMAChannel5(void)", false}});

    DmaOptions o = ChannelDefaults(1);
    o.transferErrorInterrupt = true;
    const core::CodeUnits units = GenerateDmaCode(1, o, {});
    check(units, {{Kind::Declaration, "BuffAdc", "volatile uint16_t BuffAdc[32]", false},
                  {Kind::Function, "ADC1_DMA_Init", "void ADC1_DMA_Init(void)", true},
                  {Kind::Function, "StartDMAChannel1", "void StartDMAChannel1(unsigned int LengthBufer)", false},
                  {Kind::Handler, "DMA1_Channel1_IRQHandler", "", false}});
    const core::CodeUnit &handler = *std::find_if(units.units.begin(), units.units.end(),
                                                  [](const core::CodeUnit &u) { return u.kind == Kind::Handler; });
    ASSERT_GE(handler.lines.size(), 4u);
    EXPECT_EQ(handler.lines[0], "void DMA1_Channel1_IRQHandler (void) ");
    EXPECT_EQ(handler.bodyBegin, 2u);
    EXPECT_EQ(handler.bodyEnd, handler.lines.size() - 1);
    EXPECT_EQ(handler.lines[handler.bodyEnd - 1],
              "  DMA1->IFCR  = DMA_IFCR_CGIF1;                 //очистка флагов GIF, TEIF, HTIF и TCIF    ");
}

// The board's side of a channel: its table, its place in the board, its code and claims.
TEST(DmaModule, ChannelsInTheBoard)
{
    const core::Peripheral *dma = core::FindPeripheral("dma");
    ASSERT_NE(dma, nullptr);
    EXPECT_EQ(dma->instances, 7);
    EXPECT_EQ(dma->heading(3), "Вкладка «DMA1», канал 4");
    EXPECT_EQ(dma->instanceName(0), "DMA1, канал 1");

    const std::vector<core::Table> tables = dma->tables();
    ASSERT_EQ(tables.size(), 7u);
    BoardSettings board;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(tables[i].name, "dma.channel" + std::to_string(i + 1));
        EXPECT_EQ(tables[i].keys.front().name, "in_board");
        EXPECT_TRUE(tables[i].omit(board));
    }
    // A channel out of the board is written once it differs from its request's defaults, and
    // in the board always; every other channel is still left out.
    board.dma[4].settings.circular = true;
    EXPECT_FALSE(tables[4].omit(board));
    board.dma[4].settings = ChannelDefaults(5);
    board.dma[4].inBoard = true;
    EXPECT_FALSE(tables[4].omit(board));
    EXPECT_FALSE(dma->inBoard(board, 3));
    EXPECT_TRUE(dma->inBoard(board, 4));
    for (std::size_t i : {0u, 3u, 6u}) EXPECT_TRUE(tables[i].omit(board));
    // The keys the request forces are written as the window holds them.
    const auto key = [&](std::size_t table, const char *name) {
        return *std::find_if(tables[table].keys.begin(), tables[table].keys.end(),
                             [&](const core::Key &k) { return k.name == name; });
    };
    EXPECT_EQ(key(4, "direction").get(board), core::Value(std::int64_t(0)));  // from the peripheral
    key(4, "direction").set(board, core::Value(std::int64_t(1)));
    EXPECT_TRUE(board.dma[4].settings.readFromMemory);

    // Claims: the channel and its request; the vector of its handler only with an interrupt.
    core::Claims claims;
    dma->claims(board, 4, claims);
    ASSERT_EQ(claims.dma.size(), 1u);
    EXPECT_EQ(claims.dma[0].channel, 5);
    EXPECT_EQ(claims.dma[0].request, "USART1_RX");
    EXPECT_EQ(claims.dma[0].owner, "DMA1, канал 5");
    EXPECT_TRUE(claims.irqs.empty());
    board.dma[4].settings.halfTransferInterrupt = true;
    dma->claims(board, 4, claims);
    ASSERT_EQ(claims.irqs.size(), 1u);
    EXPECT_EQ(claims.irqs[0].handler, "DMA1_Channel5_IRQHandler");

    // The code is the generator's for the channel's options...
    EXPECT_EQ(dma->code(board, 4, {}).pane(), PaneOf(5, board.dma[4].settings));
    // ... and on channel 1, while ADC1's regular group takes its results by DMA, the group's
    // setting in what the group takes over: one setting for both.
    board.adc.regular.dma = true;
    board.adc.regular.count = 3;
    board.adc.regular.interrupt = true;
    const auto adc = ADC::RegularDmaOptions(board.adc.regular);
    ASSERT_TRUE(adc);
    EXPECT_EQ(dma->code(board, 0, {}).pane(), PaneOf(1, OwnedByAdc(board.dma[0].settings, *adc)));
    EXPECT_NE(dma->code(board, 0, {}).pane(), PaneOf(1, board.dma[0].settings));
    core::Claims adcClaims;
    dma->claims(board, 0, adcClaims);
    ASSERT_EQ(adcClaims.irqs.size(), 1u);
    EXPECT_EQ(adcClaims.irqs[0].handler, "DMA1_Channel1_IRQHandler");
}

// The names of the buffers a pane's DMA1 channels write (those reading from the
// peripheral), and of those declared volatile there.
struct PaneBuffers {
    std::set<std::string> written, volatileOnes;
};
PaneBuffers BuffersOf(const core::Lines &pane)
{
    static const std::regex cmar(R"(DMA1_Channel(\d)->CMAR  =  \(uint32_t\) &(\w+)\[0\];)");
    static const std::regex declaration(R"(^(volatile )?[a-z0-9_ ]+ (\w+)\[\d+\];)");
    PaneBuffers b;
    std::smatch m;
    for (const std::string &line : pane) {
        if (std::regex_search(line, m, cmar)) {
            const std::string n = m[1];
            const std::string readsPeripheral = "DMA1_Channel" + n + "->CCR  &= ~DMA_CCR" + n + "_DIR;";
            if (std::any_of(pane.begin(), pane.end(),
                            [&](const std::string &l) { return l.find(readsPeripheral) != std::string::npos; }))
                b.written.insert(m[2]);
        }
        if (std::regex_search(line, m, declaration) && m[1].matched) b.volatileOnes.insert(m[2]);
    }
    return b;
}

// A buffer DMA1 writes changes behind the compiler's back: every one is volatile, in the
// DMA1 tab's panes of every channel and in ADC1's panes that take the results by DMA.
TEST(DmaModule, EveryBufferAChannelWritesIsVolatile)
{
    int written = 0;
    const auto check = [&](const core::Lines &pane, const std::string &what) {
        const PaneBuffers b = BuffersOf(pane);
        for (const std::string &buffer : b.written) {
            ++written;
            EXPECT_TRUE(b.volatileOnes.count(buffer)) << what << ": " << buffer << "\n" << Joined(pane);
        }
    };
    for (int channel = 1; channel <= kChannelCount; ++channel)
        for (bool fromMemory : {false, true})
            for (int size : {0, 1, 2}) {
                DmaOptions o = ChannelDefaults(channel);
                o.readFromMemory = fromMemory;
                o.memorySize = size;
                o.transferCompleteInterrupt = size == 2;
                check(PaneOf(channel, o), "channel " + std::to_string(channel));
            }
    EXPECT_EQ(written, 7 * 3);  // one buffer per channel reading from the peripheral

    ADC::AdcSettings adc;
    adc.regular.dma = true;
    adc.regular.count = 3;
    core::CodeContext context;
    context.line = ToolsClock::DeviceLine::F103;
    context.clocks = ToolsClock::PublishedClocks(ToolsClock::ClockSettings{}, ".");
    for (bool interrupt : {false, true}) {
        adc.regular.interrupt = interrupt;
        check(ADC::RegularCode(adc.regular, ADC::FormOf(adc.sampleTime), context).pane(), "ADC1 regular group");
        check(ADC::AdcInitCode(adc, ADC::AdcInBoard{true, false, false}, context).pane(), "ADC1_Init");
    }
    EXPECT_EQ(written, 7 * 3 + 4);
}

// The 8-bit peripheral size clears both bits of PSIZE: a widely used device header defines
// DMA_CCR7_PSIZE with a stray comma, so no pane names it alone.
TEST(DmaModule, NoPaneNamesChannel7sWholePsize)
{
    static const std::regex whole(R"(DMA_CCR7_PSIZE\b)");
    for (int channel = 1; channel <= kChannelCount; ++channel)
        for (int size : {0, 1, 2}) {
            DmaOptions o = ChannelDefaults(channel);
            o.peripheralSize = size;
            for (const std::string &line : PaneOf(channel, o))
                EXPECT_FALSE(std::regex_search(line, whole)) << "channel " << channel << ": " << line;
        }
    DmaOptions o = ChannelDefaults(7);
    const core::Lines pane = PaneOf(7, o);
    EXPECT_NE(std::find(pane.begin(), pane.end(),
                        "  DMA1_Channel7->CCR  &= ~(DMA_CCR7_PSIZE_0 | DMA_CCR7_PSIZE_1);  //размерность данных 8 бит"),
              pane.end());
}

TEST(DmaModule, Listings)
{
    struct Case {
        const char *name;
        const char *channel;
        const char *request;
        DmaOptions options;
        const char *listing;
    };
    const Case cases[] = {
    {"StartChannel4Transmit", "4", "USART1_TX", DmaOptions{},
     R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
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
  )code"},
    {"Channel5Receive", "5", "USART1_RX", DmaOptions{.readFromMemory = false},
     R"code(volatile unsigned char BuffRxdCh5[32];      //буфер приемника
//********************************************************************************
//Function: инициализация DMA1 для работы с USART1 (прием данных)               //
//********************************************************************************
void USART1_RX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel5->CCR  &= ~DMA_CCR5_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel5->CPAR  =  (uint32_t) &USART1->DR;      //адрес регистра перефирии
  DMA1_Channel5->CMAR  =  (uint32_t) &BuffRxdCh5[0];      //адрес буфера в памяти
  DMA1_Channel5->CNDTR =  32;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel5->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel5->CCR  &= ~DMA_CCR5_CIRC;               //выключить циклический режим 
  DMA1_Channel5->CCR  &= ~DMA_CCR5_DIR;                //направление: чтение из перефирии
  //Настроить работу с переферийным устройством
  DMA1_Channel5->CCR  &= ~DMA_CCR5_PSIZE;              //размерность данных 8 бит
  DMA1_Channel5->CCR  &= ~DMA_CCR5_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel5->CCR  &= ~DMA_CCR5_MSIZE;              //размерность данных 8 бит
  DMA1_Channel5->CCR  |=  DMA_CCR5_MINC;               //использовать инкремент указателя
   
  USART1->CR3  |=  USART_CR3_DMAR;                     //разрешить прием USART1 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №5                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel5(unsigned int LengthBufer)
{
  DMA1_Channel5->CCR  &= ~DMA_CCR5_EN;          //запретить работу канала
  DMA1_Channel5->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF5;       //сбросить флаг окончания обмена
  DMA1_Channel5->CCR  |=  DMA_CCR5_EN;          //разрешить работу канала
}
//********************************************************************************
//Function: проверка флага окончания обмена в канале №5                         //
//Result  : 0 - обмен не закончен; 1 - обмен закончен;                          //
//********************************************************************************
unsigned char GetStateDMAChannel5(void)
{
  if(DMA1->ISR & DMA_ISR_TCIF5) return 1;             //обмен окончен 
  return 0;                                           //обмен продолжается 
}
  )code"},
    {"TransferCompleteAlone", "4", "USART1_TX", DmaOptions{.transferCompleteInterrupt = true},
     R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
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
  //Уровень приоритета канала
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PL;                 //самый низкий приоритет
  //Управление прерываниями канала
  DMA1_Channel4->CCR  |=  DMA_CCR4_TCIE;               //событие "конец обмена"
  NVIC_EnableIRQ (DMA1_Channel4_IRQn);                 //разрешить прерывания от выбранного канала
   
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
//Function: обработчик прерывания по событию в канале №4                        //
//********************************************************************************
void DMA1_Channel4_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF4) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF4) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF4) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF4;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    {"TransferErrorAlone", "4", "USART1_TX", DmaOptions{.transferErrorInterrupt = true},
     R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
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
  //Уровень приоритета канала
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PL;                 //самый низкий приоритет
  //Управление прерываниями канала
  DMA1_Channel4->CCR  |=  DMA_CCR4_TEIE;               //событие "ошибка обмена"
  NVIC_EnableIRQ (DMA1_Channel4_IRQn);                 //разрешить прерывания от выбранного канала
   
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
//Function: обработчик прерывания по событию в канале №4                        //
//********************************************************************************
void DMA1_Channel4_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF4) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF4) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF4) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF4;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    {"HalfTransferAlone", "4", "USART1_TX", DmaOptions{.halfTransferInterrupt = true},
     R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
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
  //Уровень приоритета канала
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PL;                 //самый низкий приоритет
  //Управление прерываниями канала
  DMA1_Channel4->CCR  |=  DMA_CCR4_HTIE;               //событие "передана половина буфера"
  NVIC_EnableIRQ (DMA1_Channel4_IRQn);                 //разрешить прерывания от выбранного канала
   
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
//Function: обработчик прерывания по событию в канале №4                        //
//********************************************************************************
void DMA1_Channel4_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF4) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF4) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF4) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF4;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    {"AllThreeInterrupts", "4", "USART1_TX", DmaOptions{.halfTransferInterrupt = true, .transferCompleteInterrupt = true, .transferErrorInterrupt = true},
     R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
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
  //Уровень приоритета канала
  DMA1_Channel4->CCR  &= ~DMA_CCR4_PL;                 //самый низкий приоритет
  //Управление прерываниями канала
  DMA1_Channel4->CCR  |=  DMA_CCR4_TCIE;               //событие "конец обмена"
  DMA1_Channel4->CCR  |=  DMA_CCR4_HTIE;               //событие "передана половина буфера"
  DMA1_Channel4->CCR  |=  DMA_CCR4_TEIE;               //событие "ошибка обмена"
  NVIC_EnableIRQ (DMA1_Channel4_IRQn);                 //разрешить прерывания от выбранного канала
   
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
//Function: обработчик прерывания по событию в канале №4                        //
//********************************************************************************
void DMA1_Channel4_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF4) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF4) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF4) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF4;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    {"VeryHighPriority", "4", "USART1_TX", DmaOptions{.priority = 3, .transferCompleteInterrupt = true},
     R"code(unsigned char BuffTxdCh4[32];      //буфер передатчика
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
  //Уровень приоритета канала
  DMA1_Channel4->CCR  |=  DMA_CCR4_PL;                 //очень высокий приоритет
  //Управление прерываниями канала
  DMA1_Channel4->CCR  |=  DMA_CCR4_TCIE;               //событие "конец обмена"
  NVIC_EnableIRQ (DMA1_Channel4_IRQn);                 //разрешить прерывания от выбранного канала
   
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
//Function: обработчик прерывания по событию в канале №4                        //
//********************************************************************************
void DMA1_Channel4_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF4) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF4) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF4) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF4;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    {"TypedBufferSize", "4", "USART1_TX", DmaOptions{.bufferSize = "100"},
     R"code(unsigned char BuffTxdCh4[100];      //буфер передатчика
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
  )code"},
    {"HalfWordsCircularChannel7", "7", "USART2_TX", DmaOptions{.peripheralSize = 1, .memorySize = 1, .circular = true},
     R"code(uint16_t BuffTxdCh7[32];      //буфер передатчика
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
  DMA1_Channel7->CCR  |=  DMA_CCR7_CIRC;               //включить циклический режим 
  DMA1_Channel7->CCR  |=  DMA_CCR7_DIR;                //направление: чтение из памяти
  //Настроить работу с переферийным устройством
  DMA1_Channel7->CCR  |=  DMA_CCR7_PSIZE_0;            //размерность данных 16 бит
  DMA1_Channel7->CCR  &= ~DMA_CCR7_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel7->CCR  |=  DMA_CCR7_MSIZE_0;            //размерность данных 16 бит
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
  )code"},
    {"WordsMediumPriorityChannel3", "3", "USART3_RX", DmaOptions{.peripheralSize = 2, .memorySize = 2, .memoryIncrement = false, .readFromMemory = false, .priority = 1, .halfTransferInterrupt = true},
     R"code(volatile uint32_t BuffRxdCh3[32];      //буфер приемника
//********************************************************************************
//Function: инициализация DMA1 для работы с USART3 (прием данных)               //
//********************************************************************************
void USART3_RX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel3->CCR  &= ~DMA_CCR3_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel3->CPAR  =  (uint32_t) &USART3->DR;      //адрес регистра перефирии
  DMA1_Channel3->CMAR  =  (uint32_t) &BuffRxdCh3[0];      //адрес буфера в памяти
  DMA1_Channel3->CNDTR =  32;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel3->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel3->CCR  &= ~DMA_CCR3_CIRC;               //выключить циклический режим 
  DMA1_Channel3->CCR  &= ~DMA_CCR3_DIR;                //направление: чтение из перефирии
  //Настроить работу с переферийным устройством
  DMA1_Channel3->CCR  |=  DMA_CCR3_PSIZE_1;            //размерность данных 32 битa
  DMA1_Channel3->CCR  &= ~DMA_CCR3_PINC;               //неиспользовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel3->CCR  |=  DMA_CCR3_MSIZE_1;            //размерность данных 32 битa
  DMA1_Channel3->CCR  &= ~DMA_CCR3_MINC;               //неиспользовать инкремент указателя
  //Уровень приоритета канала
  DMA1_Channel3->CCR  |=  DMA_CCR3_PL_0;               //средний приоритет
  //Управление прерываниями канала
  DMA1_Channel3->CCR  |=  DMA_CCR3_HTIE;               //событие "передана половина буфера"
  NVIC_EnableIRQ (DMA1_Channel3_IRQn);                 //разрешить прерывания от выбранного канала
   
  USART3->CR3  |=  USART_CR3_DMAR;                     //разрешить прием USART3 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №3                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel3(unsigned int LengthBufer)
{
  DMA1_Channel3->CCR  &= ~DMA_CCR3_EN;          //запретить работу канала
  DMA1_Channel3->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF3;       //сбросить флаг окончания обмена
  DMA1_Channel3->CCR  |=  DMA_CCR3_EN;          //разрешить работу канала
}
  
//********************************************************************************
//Function: обработчик прерывания по событию в канале №3                        //
//********************************************************************************
void DMA1_Channel3_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF3) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF3) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF3) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF3;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    {"HighPriorityPeripheralIncrementChannel2", "2", "USART3_TX", DmaOptions{.peripheralIncrement = true, .priority = 2, .transferCompleteInterrupt = true},
     R"code(unsigned char BuffTxdCh2[32];      //буфер передатчика
//********************************************************************************
//Function: инициализация DMA1 для работы с USART3 (передача данных)            //
//********************************************************************************
void USART3_TX_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel2->CCR  &= ~DMA_CCR2_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel2->CPAR  =  (uint32_t) &USART3->DR;      //адрес регистра перефирии
  DMA1_Channel2->CMAR  =  (uint32_t) &BuffTxdCh2[0];      //адрес буфера в памяти
  DMA1_Channel2->CNDTR =  32;                          //количество данных для обмена
   
  //----------------- Манипуляции с регистром конфигурации  ----------------
  //Следующие действия можно обьединить в одну команду (разбито для наглядности)
  DMA1_Channel2->CCR   =  0;                           //предочистка регистра конфигурации
  DMA1_Channel2->CCR  &= ~DMA_CCR2_CIRC;               //выключить циклический режим 
  DMA1_Channel2->CCR  |=  DMA_CCR2_DIR;                //направление: чтение из памяти
  //Настроить работу с переферийным устройством
  DMA1_Channel2->CCR  &= ~DMA_CCR2_PSIZE;              //размерность данных 8 бит
  DMA1_Channel2->CCR  |=  DMA_CCR2_PINC;               //использовать инкремент указателя
  //Настроить работу с памятью
  DMA1_Channel2->CCR  &= ~DMA_CCR2_MSIZE;              //размерность данных 8 бит
  DMA1_Channel2->CCR  |=  DMA_CCR2_MINC;               //использовать инкремент указателя
  //Уровень приоритета канала
  DMA1_Channel2->CCR  |=  DMA_CCR2_PL_1;               //высокий приоритет
  //Управление прерываниями канала
  DMA1_Channel2->CCR  |=  DMA_CCR2_TCIE;               //событие "конец обмена"
  NVIC_EnableIRQ (DMA1_Channel2_IRQn);                 //разрешить прерывания от выбранного канала
   
  USART3->CR3  |=  USART_CR3_DMAT;                     //разрешить передачу USART3 через DMA
}
  
//********************************************************************************
//Function: старт обмена в канале №2                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel2(unsigned int LengthBufer)
{
  DMA1_Channel2->CCR  &= ~DMA_CCR2_EN;          //запретить работу канала
  DMA1_Channel2->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF2;       //сбросить флаг окончания обмена
  USART3->SR          =  ~USART_SR_TC;          //сбросить флаг окончания передачи USART3
  DMA1_Channel2->CCR  |=  DMA_CCR2_EN;          //разрешить работу канала
}
  
//********************************************************************************
//Function: обработчик прерывания по событию в канале №2                        //
//********************************************************************************
void DMA1_Channel2_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF2) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF2) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF2) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF2;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    // ADC1's results into a 16-bit buffer: read from the peripheral, CPAR on ADC1->DR, and
    // ADC1's DMA request switched on.
    {"Channel1Adc", "1", "ADC1",
     DmaOptions{.peripheralSize = 1, .memorySize = 1, .readFromMemory = false, .circular = true,
                .transferCompleteInterrupt = true},
     R"code(volatile uint16_t BuffAdc[32];      //буфер результатов АЦП
//********************************************************************************
//Function: инициализация DMA1 для работы с ADC1 (прием данных)                 //
//********************************************************************************
void ADC1_DMA_Init(void)
{
  //Включить тактирование DMA1
  if ((RCC->AHBENR & RCC_AHBENR_DMA1EN) != RCC_AHBENR_DMA1EN)
                            RCC->AHBENR |= RCC_AHBENR_DMA1EN;
  DMA1_Channel1->CCR  &= ~DMA_CCR1_EN;          //запретить работу канала
  //Задать адрес источника и приемника и количество данных для обмена
  DMA1_Channel1->CPAR  =  (uint32_t) &ADC1->DR;      //адрес регистра перефирии
  DMA1_Channel1->CMAR  =  (uint32_t) &BuffAdc[0];      //адрес буфера в памяти
  DMA1_Channel1->CNDTR =  32;                          //количество данных для обмена
   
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
   
  ADC1->CR2  |=  ADC_CR2_DMA;                          //разрешить запросы DMA от ADC1
}
  
//********************************************************************************
//Function: старт обмена в канале №1                                            //
//Argument: количество данных к обмену                                          //
//********************************************************************************
void StartDMAChannel1(unsigned int LengthBufer)
{
  DMA1_Channel1->CCR  &= ~DMA_CCR1_EN;          //запретить работу канала
  DMA1_Channel1->CNDTR =  LengthBufer;          //загрузить количество данных для обмена
  DMA1->IFCR          =  DMA_IFCR_CTCIF1;       //сбросить флаг окончания обмена
  DMA1_Channel1->CCR  |=  DMA_CCR1_EN;          //разрешить работу канала
}
  
//********************************************************************************
//Function: обработчик прерывания по событию в канале №1                        //
//********************************************************************************
void DMA1_Channel1_IRQHandler (void) 
{
    
  //Если обмен завершен
  if(DMA1->ISR & DMA_ISR_TCIF1) { }             //что-то делаем
    
  //Если передана половина буфера
  if(DMA1->ISR & DMA_ISR_HTIF1) { }             //что-то делаем
    
  //Если произошла ошибка при обмене
  if(DMA1->ISR & DMA_ISR_TEIF1) { }             //что-то делаем
    
  DMA1->IFCR  = DMA_IFCR_CGIF1;                 //очистка флагов GIF, TEIF, HTIF и TCIF    
}
  )code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int channel = std::stoi(c.channel);
        EXPECT_EQ(RequestOf(channel), c.request);
        EXPECT_TRUE(SameListing(c.listing, Joined(PaneOf(channel, c.options))));
    }
}
