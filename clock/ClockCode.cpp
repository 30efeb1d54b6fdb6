#include "clock/ClockCode.h"

#include "clock/ClockLimits.h"
#include "core/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace ToolsClock {

const char *const Banner =
    "//********************************************************************************";

void AppendClockLine(Lines &lines, const std::string &text) { lines.push_back(text); }

void EmitHseStart(Lines &lines)
{
    AppendClockLine(lines, "  unsigned long int TimeOut = 10000;         ");
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Запустить HSE");
    AppendClockLine(lines, "  RCC->CR   |=  RCC_CR_HSEON;            //Включить генератор HSE");
    AppendClockLine(lines, "  while((RCC->CR & RCC_CR_HSERDY)==0)    //Ожидание готовности HSE");
    AppendClockLine(lines, "  if(TimeOut) TimeOut--; else break;");
    AppendClockLine(lines, "  if(TimeOut==0) return 1;               //Ошибка!!! Генератор HSE не запустился");
    AppendClockLine(lines, "  RCC->CR   |=  RCC_CR_CSSON;            //Разрешить работу системы защиты сбоя HSE");
}

namespace {

// A line that writes a whole field in one store, so that no intermediate value is ever in
// the register, with its comment in the column of the long store lines.
std::string storeLine(const std::string &code, const std::string &comment)
{
    constexpr std::size_t kCommentColumn = 70;
    std::string line = code;
    line.append(line.size() < kCommentColumn ? kCommentColumn - line.size() : 1, ' ');
    return line + comment;
}

std::string fieldStore(const std::string &reg, const std::string &mask, const std::string &value,
                       const std::string &comment)
{
    return storeLine("  " + reg + " = (" + reg + " & ~" + mask + ") | " + value + ";", comment);
}

// The PLL input divider, written while the PLL is off: PLLXTPRE on STM32F103xx, PREDIV1
// on STM32F100xx. Only HSE passes through it: with HSI/2 feeding the PLL it is written only
// when `always`.
void pllInputDivider(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103, bool always = false)
{
    if (model.PllSrcFlag == 0 && !always) return;
    if (isF103 == 1) {
        if (model.PllInDiv == "1")
            AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_PLLXTPRE;       //Не использовать делитель HSE");
        else
            AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_PLLXTPRE;       //Использовать делитель HSE");
        return;
    }
    AppendClockLine(lines, "  //Настройка делителя HSE");
    AppendClockLine(lines, fieldStore("RCC->CFGR2", "RCC_CFGR2_PREDIV1",
                                      "RCC_CFGR2_PREDIV1_DIV" + model.PllInDiv,
                                      "// Делить частоту HSE на " + model.PllInDiv));
}

// The PLL stopped, then its source, input divider and factor (the chip ignores them while
// the PLL runs); the divider as pllInputDivider writes it with `allFields`.
void pllStoppedFields(Lines &lines, const ClockModelRecord &model, const std::uint8_t *isF103,
                      bool allFields)
{
    AppendClockLine(lines, "  //Настройка PLL ");
    AppendClockLine(lines, "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL");
    AppendClockLine(lines, "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL");
    if (model.PllSrcFlag != 0)
        AppendClockLine(lines, "  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE");
    else
        AppendClockLine(lines, "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2");
    if (isF103 != nullptr) pllInputDivider(lines, model, *isF103, allFields);
    const std::string n = std::to_string(model.PllMul);
    AppendClockLine(lines, fieldStore("RCC->CFGR", "RCC_CFGR_PLLMULL", "RCC_CFGR_PLLMULL" + n,
                                      "//Коефициент умножения = " + n));
}

void pllStart(Lines &lines)
{
    AppendClockLine(lines, "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL");
    AppendClockLine(lines, "  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL");
}

// The PLL: off and stopped, then source, input divider and factor, then on and ready.
void pllSetup(Lines &lines, const ClockModelRecord &model, const std::uint8_t *isF103)
{
    pllStoppedFields(lines, model, isF103, false);
    pllStart(lines);
}

// The PLL where SYSCLK does not come from it, set while SYSCLK runs on HSI: every field of the
// diagram written while it is stopped, then started where the diagram has it on (for USB) and
// its input runs: HSI/2 always, HSE where InitClk has started it. Otherwise it stays off, so
// that no PLL the startup code left running at 72 MHz is left behind.
void pllAsDrawn(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103, bool hseStarted)
{
    pllStoppedFields(lines, model, &isF103, true);
    if (model.PllOn && (model.PllSrcFlag == 0 || hseStarted))
        pllStart(lines);
    else if (model.PllOn)
        AppendClockLine(lines, "  //PLL от HSE не включается: генератор HSE здесь не запущен");
    AppendClockLine(lines, "");
}

// SystemCoreClock, which SysTick_Config and the delays of the user's code read: the HCLK
// InitClk has made, in Hz.
void systemCoreClock(Lines &lines, const ClockModelRecord &model)
{
    std::string line = "  SystemCoreClock = " + std::to_string(std::llround(model.HclkMHz * 1000000.0L)) + ";";
    line.append(line.size() < 41 ? 41 - line.size() : 1, ' ');
    AppendClockLine(lines, line + "//Частота ядра (HCLK), Гц");
}

// SYSCLK of the diagram: HCLK times the AHB divisor.
long double systemClockOf(const ClockModelRecord &model)
{
    const long ahb = std::strtol(model.AhbDiv.c_str(), nullptr, 10);
    return model.HclkMHz * (ahb > 0 ? ahb : 1);
}

// The flash wait states SYSCLK needs, set while SYSCLK is still HSI: going up they are in
// place before the faster clock, going down they follow the switch to the slower one.
void flashLatency(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    if (isF103 != 1) return;
    const long double sysClk = Numbers::RoundTo15(systemClockOf(model));
    if (sysClk > 24) {
        AppendClockLine(lines, "  //Частота  SystemCoreClock выше 24 MHz - разрешить буфер предварительной выборки FLASH");
        AppendClockLine(lines, "  FLASH->ACR|=  FLASH_ACR_PRFTBE;        //Включить буфер предварительной выборки");
        if (sysClk > 48)
            AppendClockLine(lines, fieldStore("FLASH->ACR", "FLASH_ACR_LATENCY", "FLASH_ACR_LATENCY_2", "//Пропускать 2 такта"));
        else
            AppendClockLine(lines, fieldStore("FLASH->ACR", "FLASH_ACR_LATENCY", "FLASH_ACR_LATENCY_1", "//Пропускать 1 такт"));
    } else {
        AppendClockLine(lines, "  //Частота  SystemCoreClock не выше 24 MHz - FLASH без пропуска тактов");
        AppendClockLine(lines, "  FLASH->ACR&= ~FLASH_ACR_LATENCY;       //Очистить FLASH_ACR_LATENCY");
    }
    AppendClockLine(lines, "");
}

void switchTo(Lines &lines, const char *source, const char *sws)
{
    AppendClockLine(lines, fieldStore("RCC->CFGR", "RCC_CFGR_SW", std::string("RCC_CFGR_SW_") + source,
                                      std::string("//Выбрать источником тактового сигнала ") + source));
    std::string wait = std::string("  while((RCC->CFGR&RCC_CFGR_SWS)!=") + sws + "){}";
    wait.append(wait.size() < 41 ? 41 - wait.size() : 0, ' ');
    AppendClockLine(lines, wait + "//Ожидание переключения на " + source);
}

}  // namespace

void EmitPllSetup(Lines &lines, const ClockModelRecord &model) { pllSetup(lines, model, nullptr); }

void EmitSwitchToHsi(Lines &lines)
{
    AppendClockLine(lines, "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI");
    AppendClockLine(lines, "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI");
    switchTo(lines, "HSI", "0x00");
}

void EmitSwitchToPll(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    flashLatency(lines, model, isF103);
    pllSetup(lines, model, &isF103);
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Переключиться на тактирование от PLL");
    switchTo(lines, "PLL", "0x08");
}

void EmitBusDividers(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    AppendClockLine(lines, "  //Настроить делитель для AHB");
    AppendClockLine(lines, fieldStore("RCC->CFGR", "RCC_CFGR_HPRE", "RCC_CFGR_HPRE_DIV" + model.AhbDiv,
                                      "//Установить \"AHB Prescaler\" равным " + model.AhbDiv));
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Настроить делитель для шины APB1");
    AppendClockLine(lines, fieldStore("RCC->CFGR", "RCC_CFGR_PPRE1", "RCC_CFGR_PPRE1_DIV" + model.Apb1Div,
                                      "//Установить \"APB1 Prescaler\" равным " + model.Apb1Div));
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Настроить делитель для шины APB2");
    AppendClockLine(lines, fieldStore("RCC->CFGR", "RCC_CFGR_PPRE2", "RCC_CFGR_PPRE2_DIV" + model.Apb2Div,
                                      "//Установить \"APB2 Prescaler\" равным " + model.Apb2Div));
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Настроить делитель для ADC");
    AppendClockLine(lines, fieldStore("RCC->CFGR", "RCC_CFGR_ADCPRE", "RCC_CFGR_ADCPRE_DIV" + model.AdcDiv,
                                      "//Установить \"ADC Prescaler\" равным " + model.AdcDiv));
    AppendClockLine(lines, "");
    // USB runs from the PLL; its prescaler is written whatever drives SYSCLK.
    if (isF103 == 1) {
        AppendClockLine(lines, "  //Настроить делитель для USB");
        if (model.UsbDiv == "1.5")
            AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_USBPRE;         //Предделитель для USB равен 1.5");
        else
            AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_USBPRE;         //Предделитель для USB равен 1");
        AppendClockLine(lines, "");
    }
}

std::string ClocksOverLimits(const ClockModelRecord &model, std::uint8_t isF103)
{
    const bool f103 = isF103 == 1;
    const auto divisor = [](const std::string &text) {
        const long value = std::strtol(text.c_str(), nullptr, 10);
        return value > 0 ? value : 1;
    };
    const long double hclk = model.HclkMHz, pclk2 = hclk / divisor(model.Apb2Div);
    struct Limited {
        const char *name;
        long double mhz;
        int limit;
    };
    const Limited clocks[] = {
        {"SYSCLK", systemClockOf(model), f103 ? MaxHclk103 : MaxHclk100},
        {"HCLK", hclk, f103 ? MaxHclk103 : MaxHclk100},
        {"PCLK1", hclk / divisor(model.Apb1Div), f103 ? MaxPclk1_103 : MaxHclk100},
        {"PCLK2", pclk2, f103 ? MaxPclk2_103 : MaxHclk100},
        {"ADCCLK", pclk2 / divisor(model.AdcDiv), f103 ? MaxAdcClk103 : MaxAdcClk100},
    };
    std::vector<Limited> over(std::begin(clocks), std::end(clocks));
    // USB takes PLLCLK through its prescaler, and 48 MHz at most, where the code sets it up.
    const bool pll = model.Source == SourcePllHsi || model.Source == SourcePllHse;
    if (f103 && pll)
        over.push_back({"USBCLK", systemClockOf(model) / (model.UsbDiv == "1.5" ? 1.5L : 1),
                        UsbClock103});
    std::string names;
    for (const Limited &c : over) {
        const long double mhz = Numbers::RoundTo15(c.mhz);
        if (mhz <= c.limit) continue;
        if (!names.empty()) names += ", ";
        names += std::string(c.name) + " " + Numbers::FormatGeneral(mhz, ".") + " MHz > " +
                 std::to_string(c.limit) + " MHz";
    }
    return names;
}

void EmitNmiHandler(Lines &lines)
{
    AppendClockLine(lines, Banner);
    AppendClockLine(lines, "//Function: обработчик прерывания при сбое генератора HSE                       //");
    AppendClockLine(lines, Banner);
    AppendClockLine(lines, "void NMI_Handler(void)");
    AppendClockLine(lines, "{");
    AppendClockLine(lines, "  //Сбросить флаг системы контроля сбоя HSE ");
    AppendClockLine(lines, "  if (RCC->CIR & RCC_CIR_CSSF) RCC->CIR |= RCC_CIR_CSSC;  ");
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Если контроллер здесь, значит HSE не работает");
    AppendClockLine(lines, "  //Что-то можно предпринять: перезапустить генератор, дать сигнал аврии и т.п.");
    AppendClockLine(lines, "}");
    AppendClockLine(lines, Banner);
}

namespace {

void hseHeader(Lines &lines, const char *comment)
{
    AppendClockLine(lines, comment);
    AppendClockLine(lines, "//return:   0 - ok; 1 - генератор HSE не запустился                             //");
    AppendClockLine(lines, Banner);
    AppendClockLine(lines, "unsigned char InitClk()");
    AppendClockLine(lines, "{");
    EmitHseStart(lines);
    AppendClockLine(lines, "");
}

void hseFooter(Lines &lines)
{
    AppendClockLine(lines, "  return 0;                              //Все ok, работаем от HSE");
    AppendClockLine(lines, "}");
}

}  // namespace

core::CodeUnits ClockUnits(const ClockModelRecord &model, DeviceLine line)
{
    const std::uint8_t isF103 = line == DeviceLine::F103 ? 1 : 0;
    const std::string device = isF103 ? "STM32F103xx" : "STM32F100xx";
    core::CodeUnits units;
    core::CodeUnit &initClk = units.add(core::CodeUnit::Kind::Function, "InitClk");
    initClk.setup = true;
    Lines &lines = initClk.lines;
    lines.reserve(80);
    // A diagram over the chip's limits still gets its code, with a warning on top.
    const std::string over = ClocksOverLimits(model, isF103);
    if (!over.empty())
        AppendClockLine(lines, "//Внимание! Частота выше допустимой: " + over);
    AppendClockLine(lines, Banner);
    AppendClockLine(lines, "//Function: настройкa системы тактирования контроллера " + device +
                               "              //");
    const std::uint8_t source = model.Source;
    const bool hse = source == SourceHse || source == SourcePllHse;
    initClk.prototype = hse ? "unsigned char InitClk(void)" : "void InitClk(void)";
    if (source == SourceHsi) {
        AppendClockLine(lines, "//          источник сигнала - внутренний RC генератор                          //");
        AppendClockLine(lines, Banner);
        AppendClockLine(lines, "void InitClk()");
        AppendClockLine(lines, "{");
        EmitSwitchToHsi(lines);
        AppendClockLine(lines, "");
        pllAsDrawn(lines, model, isF103, false);
        EmitBusDividers(lines, model, isF103);
        flashLatency(lines, model, isF103);
        systemCoreClock(lines, model);
        AppendClockLine(lines, "}");
    }
    if (source == SourceHse) {
        const std::string comment = "//          источник сигнала - HSE генератор с кварцем " +
                                    model.HseText + "                     //";
        hseHeader(lines, comment.c_str());
        AppendClockLine(lines, "  //Перейти на HSI на время настройки делителей");
        EmitSwitchToHsi(lines);
        AppendClockLine(lines, "");
        pllAsDrawn(lines, model, isF103, true);
        EmitBusDividers(lines, model, isF103);
        flashLatency(lines, model, isF103);
        AppendClockLine(lines, "  //Подключить систему к HSE");
        switchTo(lines, "HSE", "0x04");
        systemCoreClock(lines, model);
        AppendClockLine(lines, "");
        hseFooter(lines);
    }
    if (source == SourcePllHse) {
        const std::string comment = "//          источник сигнала - HSE генератор с кварцем " +
                                    model.HseText + " через PLL           //";
        hseHeader(lines, comment.c_str());
        AppendClockLine(lines, "  //Перейти на HSI на время настройки PLL");
        EmitSwitchToHsi(lines);
        AppendClockLine(lines, "");
        EmitBusDividers(lines, model, isF103);
        EmitSwitchToPll(lines, model, isF103);
        systemCoreClock(lines, model);
        AppendClockLine(lines, "");
        hseFooter(lines);
    }
    if (source == SourcePllHsi) {
        AppendClockLine(lines, "//          источник сигнала - внутренний RC генератор через умножитель         //");
        AppendClockLine(lines, Banner);
        AppendClockLine(lines, "void InitClk()");
        AppendClockLine(lines, "{");
        AppendClockLine(lines, "  //Перейти на HSI на время настройки PLL");
        EmitSwitchToHsi(lines);
        AppendClockLine(lines, "");
        EmitBusDividers(lines, model, isF103);
        EmitSwitchToPll(lines, model, isF103);
        systemCoreClock(lines, model);
        AppendClockLine(lines, "}");
    }
    if (hse) {
        // The clock security system's interrupt, which HSE's failure raises.
        units.add(core::CodeUnit::Kind::Text).lines = {""};
        core::CodeUnit &nmi = units.add(core::CodeUnit::Kind::Handler, "NMI_Handler");
        EmitNmiHandler(nmi.lines);
        nmi.bodyBegin = 5;  // after the banner, the head and "{"
        nmi.bodyEnd = nmi.lines.size() - 2;  // before "}" and the closing banner
    }
    return units;
}

Lines ClockCode(const ClockModelRecord &model, DeviceLine line) { return ClockUnits(model, line).pane(); }

// ---- Field labels and snippets ---------------------------------------------------------

std::string FourBits(int position)
{
    std::string bits = "0000";
    for (int bit = 0; bit < 4; ++bit)
        if (position & (1 << bit)) bits[3 - bit] = '1';
    return bits;
}

namespace {

template <std::size_t N> const char *at(const char *const (&table)[N], int position)
{
    return table[position >= 0 && position < static_cast<int>(N) ? position : 0];
}

const char *const kBusBits[] = {"000", "100", "101", "110", "111"};

}  // namespace

std::string HpreField(int position)
{
    static const char *const bits[] = {"0000", "1000", "1001", "1010", "1011",
                                       "1100", "1101", "1110", "1111"};
    return std::string("HPRE[3:0]=") + at(bits, position);
}

std::string Ppre1Field(int position) { return std::string("PPRE1[2:0]=") + at(kBusBits, position); }
std::string Ppre2Field(int position) { return std::string("PPRE2[2:0]=") + at(kBusBits, position); }

std::string AdcpreField(int position)
{
    static const char *const bits[] = {"00", "01", "10", "11"};
    return std::string("ADCPRE[1:0]=") + at(bits, position);
}

std::string UsbpreField(int position) { return position == 1 ? "USBPRE[0]=0" : "USBPRE[0]=1"; }

std::string AhbLine(int position)
{
    // The comment column stays put: one blank less for each further digit.
    const std::string n = std::to_string(AhbDivisor(position));
    return "RCC->CFGR |=  RCC_CFGR_HPRE_DIV" + n + ";" + std::string(5 - n.size(), ' ') +
           "//Установить \"AHB Prescaler\" равным " + n;
}

namespace {
std::string apbLine(const char *bus, int position)
{
    const std::string n = std::to_string(ApbDivisor(position));
    return std::string("RCC->CFGR |=  RCC_CFGR_PPRE") + bus + "_DIV" + n + ";" +
           (n.size() == 1 ? " " : "") + "//Предделитель APB" + bus + " равен " + n;
}
}  // namespace

std::string Apb1Line(int position) { return apbLine("1", position); }
std::string Apb2Line(int position) { return apbLine("2", position); }

std::string AdcLine(int position)
{
    const std::string n = std::to_string(AdcDivisor(position));
    return "RCC->CFGR |=  RCC_CFGR_ADCPRE_DIV" + n + ";  //Установить \"ADC Prescaler\" равным " + n;
}

std::string UsbLine(int position)
{
    return position == 1 ? "RCC->CFGR &= ~RCC_CFGR_USBPRE; //Предделитель для USB равен 1.5"
                         : "RCC->CFGR |=  RCC_CFGR_USBPRE; //Предделитель для USB равен 1";
}

std::string Prediv1Line(int divisor)
{
    const std::string n = std::to_string(divisor);
    return "RCC->CFGR2 |=  RCC_CFGR2_PREDIV1_DIV" + n + (divisor < 10 ? "; " : ";") +
           "// Делить частоту HSE на " + n;
}

}  // namespace ToolsClock
