#include "usart/Usart.h"

#include "clock/ToolsClock.h"
#include "core/Mapr.h"
#include "core/Numbers.h"
#include "core/Quoted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace usart {

std::string UsartNameFor(int index) { return "USART" + std::to_string(index + 1); }

namespace {

// Where the comments of the set-up's statements start, past the indent of its body: the
// AFIO_MAPR store puts its own there too.
constexpr std::size_t kMaprCommentColumn = 53;

const char kSeparatorLine[] =
    "//********************************************************************************";

// The low 32 bits of a whole number held as a long double, as a 32-bit register keeps it.
std::uint32_t low32(long double whole)
{
    long double r = std::fmod(whole, 4294967296.0L);
    if (r < 0) r += 4294967296.0L;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(r));
}

}  // namespace

PinCaptions PinsFor(int index)
{
    switch (index) {
    case 1: return {"PA2", "PA3", "PA0", "PA1"};
    case 2: return {"PB10", "PB11", "PB13", "PB14"};
    default: return {"PA9", "PA10", "PA11", "PA12"};
    }
}

PinCaptions Usart1RemapPins() { return {"PB6", "PB7", nullptr, nullptr}; }

// ---- Baud-rate divisor ---------------------------------------------------------------

std::int32_t ParseBaudRate(const std::string &text)
{
    const long long rate = Numbers::ParseInteger(text);
    if (rate < std::numeric_limits<std::int32_t>::min() ||
        rate > std::numeric_limits<std::int32_t>::max())
        throw Numbers::ConversionError(Quote::Typed(text) + " не является 32-битным целым числом");
    if (rate < 0)
        throw Numbers::ConversionError(Quote::Typed(text) +
                                       ": скорость обмена не может быть отрицательной");
    return static_cast<std::int32_t>(rate);
}

BaudRateDivisor ComputeBaudRateDivisor(long double busHz, std::int32_t baud)
{
    if (baud == 0) throw DivisionError("Деление на ноль: скорость обмена 0 бод");
    const long long sixteenTimesBaud = static_cast<long long>(baud) << 4;
    BaudRateDivisor result;
    result.busHz = busHz;
    result.baud = baud;
    const long double d = busHz / static_cast<long double>(sixteenTimesBaud);
    result.usartDiv = d;
    long double mantissa = std::trunc(d);
    long double sixteenths = (d - mantissa) * 16;  // the fraction in sixteenths
    const long double firstDecimal = std::trunc((sixteenths - std::trunc(sixteenths)) * 10);
    if (firstDecimal > 4) sixteenths = std::trunc(sixteenths + 1);  // round half up
    long double fraction = std::trunc(sixteenths);
    if (fraction > 15) {  // 16 sixteenths carry into the mantissa
        mantissa = mantissa + 1;
        fraction = 0;
    }
    result.mantissa = mantissa;
    result.brr = (low32(mantissa) << 4) +
                 static_cast<std::uint32_t>(static_cast<std::int32_t>(fraction));
    return result;
}

bool BrrHolds(const BaudRateDivisor &divisor)
{
    return divisor.usartDiv >= 1 && divisor.mantissa <= 4095;
}

BaudRateRange ReachableBaudRates(long double busHz)
{
    // USARTDIV falls as the rate rises: the rates that fit form one run, from the first
    // whose mantissa fits 12 bits to the last whose divisor is still 1 or more. The
    // estimates are set right by the rounding rule itself.
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    auto holds = [busHz](std::int64_t baud) {
        return BrrHolds(ComputeBaudRateDivisor(busHz, static_cast<std::int32_t>(baud)));
    };
    BaudRateRange range;
    if (!(busHz >= 16)) return range;  // also a clock that is not a number
    range.highest = static_cast<std::int64_t>(std::min<long double>(std::floor(busHz / 16), top));
    while (range.highest >= 1 && !holds(range.highest)) --range.highest;
    while (range.highest < top && holds(range.highest + 1)) ++range.highest;
    range.lowest = static_cast<std::int64_t>(std::min<long double>(std::floor(busHz / 65535.5L) + 1, top));
    while (range.lowest > 1 && holds(range.lowest - 1)) --range.lowest;
    while (range.lowest <= range.highest && !holds(range.lowest)) ++range.lowest;
    return range;
}

std::string UnreachableRateMessage(std::int32_t baud, const std::string &busCaption,
                                   const BaudRateRange &reachable)
{
    std::string message = "Скорость обмена " + std::to_string(baud) +
                          " бод недостижима при частоте шины " + busCaption + ": ";
    if (reachable.empty())
        message += "при этой частоте не достигается ни одна скорость";
    else
        message += "достижимы скорости от " + std::to_string(reachable.lowest) + " до " +
                   std::to_string(reachable.highest) + " бод";
    return message;
}

long double BaudRateErrorPercent(const BaudRateDivisor &divisor)
{
    if (divisor.usartDiv == 0 || divisor.busHz == 0)
        throw DivisionError("Деление на ноль: частота шины 0 МГц");
    // BRR x B is a whole number well within the 64 bits of the mantissa, and F - BRR x B is
    // exact where they are near. What is left is F's own last bit from the clock tree: about
    // 100 x 2^-63 per cent whatever the clocks, which the 16th decimal place rounds away
    // (256/11 MHz at 2400 baud: -0.000312499999999997 is -0.0003125).
    const long double programmed = static_cast<long double>(divisor.brr) * divisor.baud;
    const long double percent = (divisor.busHz - programmed) * 100 / divisor.busHz;
    constexpr long double kPlaces = 1e16L;
    const long double rounded = std::round(percent * kPlaces) / kPlaces;
    return rounded == 0 ? 0 : rounded;  // no "-0" for a rate that is exact
}

std::string BrrText(std::uint32_t brr)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(brr));
    return buffer;
}

// ---- Code emitter ----------------------------------------------------------------------

namespace {

using Kind = core::CodeUnit::Kind;

// Starts the next unit of the code; the lines emitted after go into it.
core::CodeUnit &beginUnit(UsartView &view, Kind kind, std::string name = {},
                          std::string prototype = {})
{
    core::CodeUnit &unit = view.units.add(kind, std::move(name));
    unit.prototype = std::move(prototype);
    return unit;
}

// A line between the functions: a Text unit of its own.
void emitBetween(UsartView &view, const std::string &text)
{
    beginUnit(view, Kind::Text);
    EmitUsartLine(view, text);
}

// The opening brace of a function, and the indent of its body.
void openBody(UsartView &view)
{
    EmitUsartLine(view, "{");
    view.units.units.back().bodyBegin = view.units.units.back().lines.size();
    view.indent = "  ";
}

// The closing brace at the margin.
void closeBody(UsartView &view)
{
    view.indent.clear();
    view.units.units.back().bodyEnd = view.units.units.back().lines.size();
    EmitUsartLine(view, "}");
}

}  // namespace

void EmitUsartLine(UsartView &view, const std::string &text)
{
    if (view.units.units.empty()) beginUnit(view, Kind::Text);
    view.units.units.back().lines.push_back(view.indent + text);
}

void SetBusClockLabels(UsartView &view)
{
    // USART1 sits on APB2, USART2 and USART3 on APB1.
    const bool apb2 = view.index == 0;
    const ToolsClock::ClockOutputs &clock = view.context.clocks;
    view.labels.busName = apb2 ? "PCLK2" : "PCLK1";
    view.labels.busPrescaler = apb2 ? "От APB2 Prescaler" : "От APB1 Prescaler";
    if (view.context.f103()) {
        view.labels.busFrequency = apb2 ? clock.pclk2F103 : clock.pclk1F103;
        view.labels.busMHz = apb2 ? clock.f103.pclk2 : clock.f103.pclk1;
    } else {
        view.labels.busFrequency = apb2 ? clock.pclk2F100 : clock.pclk1F100;
        view.labels.busMHz = apb2 ? clock.f100.pclk2 : clock.f100.pclk1;
    }
}

void SetClockEnableLabel(UsartView &view) { view.labels.clockEnableName = view.name() + "EN[0] = "; }

long double BusHz(const UsartLabels &labels)
{
    return labels.busMHz * 1000000;
}

void EmitUsartBaudRate(UsartView &view)
{
    // The bus clock as the clock tree computes it, not its caption cut to five characters.
    const long double busHz = BusHz(view.labels);
    const std::int32_t baud = ParseBaudRate(view.settings.baudText);
    const BaudRateDivisor divisor = ComputeBaudRateDivisor(busHz, baud);
    // A 12-bit mantissa and a 4-bit fraction: anything else would program another rate.
    if (!BrrHolds(divisor))
        throw BaudRateRangeError(
            UnreachableRateMessage(baud, view.labels.busFrequency, ReachableBaudRates(busHz)));
    view.labels.brr = BrrText(divisor.brr);
    EmitUsartLine(view, "//Задание режима работы");
    EmitUsartLine(view, view.name() + "->BRR   =   0x" + view.labels.brr.substr(2) +
                            ";                            //Cкорость обмена " +
                            std::to_string(baud) + " бод");
    view.labels.errorPercent =
        Numbers::FormatGeneral(BaudRateErrorPercent(divisor), view.context.separator);
}

void EmitUsartFrameFormat(UsartView &view)
{
    const UsartSettings &s = view.settings;
    const std::string name = view.name();
    if (s.wordLength == WordLength::Bits8)
        EmitUsartLine(view, name + "->CR1  &=  ~USART_CR1_M;                       //8 бит данных");
    else
        EmitUsartLine(view, name + "->CR1  |=   USART_CR1_M;                       //9 бит данных");

    if (s.stopBits == StopBits::Stop1) {
        EmitUsartLine(view, name + "->CR2  &=  ~USART_CR2_STOP;                    //Количество стоп-битов: 1");
        return;
    }
    EmitUsartLine(view, name + "->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов");
    switch (s.stopBits) {
    case StopBits::Stop0_5:
        EmitUsartLine(view, name + "->CR2  |=   USART_CR2_STOP_0;                  //Количество стоп-битов: 0.5");
        break;
    case StopBits::Stop2:
        EmitUsartLine(view, name + "->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2");
        break;
    case StopBits::Stop1_5:
        EmitUsartLine(view, name + "->CR2  |=   USART_CR2_STOP_0|USART_CR2_STOP_1; //Количество стоп-битов: 1.5");
        break;
    case StopBits::Stop1:
        break;
    }
}

void EmitUsartClockOff(UsartView &view)
{
    view.labels.clockEnableBit.assign(1, view.settings.clockOn ? '1' : '0');
    if (view.settings.clockOn) return;
    switch (view.index) {
    case 0:
        EmitUsartLine(view, "RCC->APB2ENR &=  ~RCC_APB2ENR_USART1EN;              //Отключить тактирование USART1");
        break;
    case 1:
        EmitUsartLine(view, "RCC->APB1ENR &=  ~RCC_APB1ENR_USART2EN;              //Отключить тактирование USART2");
        break;
    case 2:
        EmitUsartLine(view, "RCC->APB1ENR &=  ~RCC_APB1ENR_USART3EN;              //Отключить тактирование USART3");
        break;
    }
}

void EmitUsartSendData(UsartView &view)
{
    const std::string name = view.name();
    const std::string head = "void " + name + "_SendData(unsigned char data)";
    beginUnit(view, Kind::Function, name + "_SendData", head);
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, "//Function: " + name + " - передача байта                                             //");
    EmitUsartLine(view, "//Argument: передаваемый байт                                                   //");
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, head);
    openBody(view);
    EmitUsartLine(view, name + "->DR  =  data;                                //запустить процесс передачи");
    EmitUsartLine(view, "while((" + name + "->SR & USART_SR_TC)==0) {}             //ожидание передачи байта");
    // SR's flags are cleared by writing 0 and its other bits are read-only: writing the
    // complement clears TC alone, where a read-modify-write would also clear a flag set
    // between the read and the write.
    EmitUsartLine(view, name + "->SR = ~USART_SR_TC;                          //очистить флаг");
    closeBody(view);
}

void EmitUsartReceiveData(UsartView &view)
{
    if (view.settings.rxneInterrupt) return;
    const std::string name = view.name();
    const std::string head = "unsigned char " + name + "_ReceiveData(void)";
    beginUnit(view, Kind::Function, name + "_ReceiveData", head);
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, "//Function: " + name + " - прием байта                                                //");
    EmitUsartLine(view, "//Result:   принятый байт                                                       //");
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, head);
    openBody(view);
    EmitUsartLine(view, "while((" + name + "->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта");
    EmitUsartLine(view, "return   " + name + "->DR;                                //прочитать принятый байт ");
    closeBody(view);
}

void EmitUsartIrqHandler(UsartView &view)
{
    const UsartSettings &s = view.settings;
    if (!s.tcInterrupt && !s.rxneInterrupt) return;
    const std::string name = view.name();
    beginUnit(view, Kind::Handler, name + "_IRQHandler");
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, "//Function: Прерывание, генерируемое " + name + "                                     //");
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, "void " + name + "_IRQHandler(void)");
    openBody(view);
    if (s.rxneInterrupt) {
        EmitUsartLine(view, "unsigned char tmp;                                  //для временного хранения ");
        EmitUsartLine(view, " ");
        EmitUsartLine(view, "//Если причина прерывания окончание приема байта");
        EmitUsartLine(view, "if((" + name + "->SR & USART_SR_RXNE)!=0) ");
        EmitUsartLine(view, "{");
        EmitUsartLine(view, "  tmp = " + name + "->DR;                                 //прочитать принятый байт ");
        // The received byte is marked as used, so that the code compiles without a warning
        // (-Wunused-but-set-variable) until the user's own code reads it.
        EmitUsartLine(view, "  (void)tmp;                                        //байт в tmp пока не используется");
        EmitUsartLine(view, "  //можно выполнить другие действия");
        EmitUsartLine(view, "}");
        EmitUsartLine(view, " ");
    }
    if (s.tcInterrupt) {
        EmitUsartLine(view, "//Если причина прерывания окончание передачи байта");
        EmitUsartLine(view, "if((" + name + "->SR & USART_SR_TC)!=0) ");
        EmitUsartLine(view, "{");
        EmitUsartLine(view, "  " + name + "->SR = ~USART_SR_TC;                        //очистить флаг");
        EmitUsartLine(view, "  //выполнить какие-то действия");
        EmitUsartLine(view, "}");
        EmitUsartLine(view, " ");
    }
    closeBody(view);
}

// ---- The whole listing -----------------------------------------------------------------

void GenerateUsartCode(UsartView &view)
{
    const UsartSettings &s = view.settings;
    const std::string name = view.name();
    const bool usart1 = view.index == 0;
    const bool remapped = usart1 && s.remap;  // only USART1 has a second pin group

    const std::string wordText =
        s.wordLength == WordLength::Bits8 ? " 8 бит данных; " : " 9 бит данных; ";
    std::string stopText;
    switch (s.stopBits) {
    case StopBits::Stop1: stopText = "1 стоп-бит                                  //"; break;
    case StopBits::Stop0_5: stopText = "0.5 стоп-бита                               //"; break;
    case StopBits::Stop2: stopText = "2 стоп-бита                                 //"; break;
    case StopBits::Stop1_5: stopText = "1.5 стоп-бита                               //"; break;
    }

    view.indent.clear();
    view.units = {};

    // Header and opening of the initialisation function, which the board's set-up calls.
    const std::string head = "void " + name + "_Init(void)";
    core::CodeUnit &init = beginUnit(view, Kind::Function, name + "_Init", head);
    init.setup = true;
    init.needs = {core::kSystemClock};  // the BRR is computed for the bus clock
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, "//Function: инициализация модуля " + name + "                                         //");
    EmitUsartLine(view, "//          " + s.baudText + " бод;" + wordText + stopText);
    EmitUsartLine(view, kSeparatorLine);
    EmitUsartLine(view, head);
    openBody(view);

    // Clock of the GPIO port, of the alternate functions and of the USART itself.
    const bool portB = view.index == 2 || remapped;
    EmitUsartLine(view, "//Включение тактирования");
    if (portB)
        EmitUsartLine(view, "RCC->APB2ENR |=   RCC_APB2ENR_IOPBEN;                //Тактирование GPIO");
    else
        EmitUsartLine(view, "RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO");
    EmitUsartLine(view, "RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO");
    switch (view.index) {
    case 0:
        EmitUsartLine(view, "RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1");
        break;
    case 1:
        EmitUsartLine(view, "RCC->APB1ENR |=   RCC_APB1ENR_USART2EN;              //Тактирование USART2");
        break;
    case 2:
        EmitUsartLine(view, "RCC->APB1ENR |=   RCC_APB1ENR_USART3EN;              //Тактирование USART3");
        break;
    }

    // The remap in one store of AFIO_MAPR, SWJ_CFG (which reads back undefined) written whole
    // with the board's debug port; in the board's file every remap of the board is in one.
    if (remapped) {
        init.remaps = {{"AFIO_MAPR_USART1_REMAP", "AFIO_MAPR_USART1_REMAP",
                        "USART1 на второй группе выводов: TX PB6, RX PB7"}};
        init.maprBegin = init.lines.size();
        for (const std::string &line : core::MaprStore(init.remaps, view.context.debugPort, kMaprCommentColumn))
            EmitUsartLine(view, line);
        init.maprEnd = init.lines.size();
    }

    // TX as an alternate-function push-pull output at 50 MHz, RX as a floating input.
    if (usart1 && !remapped) {
        EmitUsartLine(view, "//Конфигурирование PORTA.9 для TX; PORTA.10 для RX ");
        EmitUsartLine(view, "GPIOA->CRH   &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9);   //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOA->CRH   |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz");
        EmitUsartLine(view, "GPIOA->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние");
    } else if (usart1) {
        EmitUsartLine(view, "//Конфигурирование PORTB.6 для TX; PORTB.7 для RX ");
        EmitUsartLine(view, "GPIOB->CRL   &= ~(GPIO_CRL_MODE6 | GPIO_CRL_CNF6);   //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOB->CRL   |=   GPIO_CRL_MODE6 | GPIO_CRL_CNF6_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz");
        EmitUsartLine(view, "GPIOB->CRL   &= ~(GPIO_CRL_MODE7 | GPIO_CRL_CNF7);   //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOB->CRL   |=   GPIO_CRL_CNF7_0;                   //Вход, третье состояние");
    } else if (view.index == 1) {
        EmitUsartLine(view, "//Конфигурирование PORTA.2 для TX; PORTA.3 для RX ");
        EmitUsartLine(view, "GPIOA->CRL   &= ~(GPIO_CRL_MODE2 | GPIO_CRL_CNF2);   //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOA->CRL   |=   GPIO_CRL_MODE2 | GPIO_CRL_CNF2_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz");
        EmitUsartLine(view, "GPIOA->CRL   &= ~(GPIO_CRL_MODE3 | GPIO_CRL_CNF3);   //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOA->CRL   |=   GPIO_CRL_CNF3_0;                   //Вход, третье состояние");
    } else {
        EmitUsartLine(view, "//Конфигурирование PORTB.10 для TX; PORTB.11 для RX ");
        EmitUsartLine(view, "GPIOB->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOB->CRH   |=   GPIO_CRH_MODE10 | GPIO_CRH_CNF10_1;//Двухтактный выход с альтернативной ф-ей, 50MHz");
        EmitUsartLine(view, "GPIOB->CRH   &= ~(GPIO_CRH_MODE11 | GPIO_CRH_CNF11); //Предочистка MODE и CNF");
        EmitUsartLine(view, "GPIOB->CRH   |=   GPIO_CRH_CNF11_0;                  //Вход, третье состояние");
    }

    // The bus box follows the USART before the divisor reads its frequency.
    SetBusClockLabels(view);
    SetClockEnableLabel(view);

    EmitUsartBaudRate(view);
    EmitUsartFrameFormat(view);
    EmitUsartLine(view, "//Управление работой");
    EmitUsartClockOff(view);

    if (s.moduleOn)
        EmitUsartLine(view, name + "->CR1  |=   USART_CR1_UE;                      //Включение модуля " + name);
    else
        EmitUsartLine(view, name + "->CR1  &=  ~USART_CR1_UE;                      //Отключить модуль " + name);
    if (s.transmitterOn)
        EmitUsartLine(view, name + "->CR1  |=   USART_CR1_TE;                      //Включение передатчика");
    else
        EmitUsartLine(view, name + "->CR1  &=  ~USART_CR1_TE;                      //Отключить передатчик");
    if (s.receiverOn)
        EmitUsartLine(view, name + "->CR1  |=   USART_CR1_RE;                      //Включение приемника");
    else
        EmitUsartLine(view, name + "->CR1  &=  ~USART_CR1_RE;                      //Отключить приемник");

    if (!s.tcInterrupt && !s.rxneInterrupt) {
        // Polled driver: a send and a receive function after the initialisation.
        closeBody(view);
        emitBetween(view, " ");
        EmitUsartSendData(view);
        emitBetween(view, " ");
        EmitUsartReceiveData(view);
        return;
    }
    // Interrupt driver: the interrupts are enabled and the handler follows.
    EmitUsartLine(view, "//Разрешить прерывания");
    EmitUsartLine(view, "NVIC_EnableIRQ (" + name + "_IRQn);                        //Прерывания " + name);
    if (s.tcInterrupt)
        EmitUsartLine(view, name + "->CR1  |= USART_CR1_TCIE;                      //Прерывание по завершении передачи");
    if (s.rxneInterrupt)
        EmitUsartLine(view, name + "->CR1  |= USART_CR1_RXNEIE;                    //Прерывание по завершении приема");
    closeBody(view);
    emitBetween(view, " ");
    EmitUsartIrqHandler(view);
}

void RunUsart(UsartView &view, int index, const UsartSettings &settings,
              const core::CodeContext &context)
{
    view.index = index;
    view.settings = settings;
    view.context = context;
    GenerateUsartCode(view);
}

core::CodeUnits UsartCode(int index, const UsartSettings &settings, const core::CodeContext &context)
{
    UsartView view;
    RunUsart(view, index, settings, context);
    return std::move(view.units);
}

}  // namespace usart
