#include "clock/ClockCode.h"

#include <cstdlib>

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

void EmitPllSetup(Lines &lines, const ClockModelRecord &model)
{
    AppendClockLine(lines, "  //Настройка PLL ");
    if (model.PllSrcFlag != 0)
        AppendClockLine(lines, "  RCC->CFGR  |= RCC_CFGR_PLLSRC;         //Источником сигнала для PLL выбран HSE");
    else
        AppendClockLine(lines, "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2");
    AppendClockLine(lines, "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL");
    AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_PLLMULL;        //Очистить PLLMULL");
    const std::string n = std::to_string(model.PllMul);
    // One blank less before the comment for a two-digit factor keeps the comment column.
    const char *comment = model.PllMul < 10 ? "       //Коефициент умножения = "
                                            : "      //Коефициент умножения = ";
    AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_PLLMULL" + n + ";" + comment + n);
    AppendClockLine(lines, "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL");
    AppendClockLine(lines, "  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL");
}

void EmitSwitchToPll(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    // The flash wait states follow SYSCLK, the PLL clock the code switches to; the AHB
    // divider is written only afterwards, so HCLK alone would understate the flash speed.
    const long ahb = std::strtol(model.AhbDiv.c_str(), nullptr, 10);
    const long double sysClk = model.HclkMHz * (ahb > 0 ? ahb : 1);
    if (isF103 == 1 && sysClk > 24) {
        AppendClockLine(lines, "  //Частота  SystemCoreClock выше 24 MHz - разрешить буфер предварительной выборки FLASH");
        AppendClockLine(lines, "  FLASH->ACR|=  FLASH_ACR_PRFTBE;        //Включить буфер предварительной выборки");
        AppendClockLine(lines, "  FLASH->ACR&= ~FLASH_ACR_LATENCY;       //Очистить FLASH_ACR_LATENCY");
        if (sysClk > 48)
            AppendClockLine(lines, "  FLASH->ACR |= FLASH_ACR_LATENCY_2;     //Пропускать 2 такта");
        else
            AppendClockLine(lines, "  FLASH->ACR |= FLASH_ACR_LATENCY_1;     //Пропускать 1 такт");
        AppendClockLine(lines, "");
    }
    EmitPllSetup(lines, model);
    AppendClockLine(lines, "");
    AppendClockLine(lines, "  //Переключиться на тактирование от PLL");
    AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_SW;             //Очистка битов выбора источника тактового сигнала");
    AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_SW_PLL;         //Выбрать источником тактового сигнала PLL");
    AppendClockLine(lines, "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x08){}//Ожидание переключения на PLL");
}

void EmitBusDividers(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    if (model.AhbDiv != "1") {
        AppendClockLine(lines, "  //Настроить делитель для AHB");
        AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_HPRE;           //Очистка битов предделителя \"AHB Prescaler\"");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_HPRE_DIV" + model.AhbDiv +
                                   ";      //Установить \"AHB Prescaler\" равным " + model.AhbDiv);
        AppendClockLine(lines, "");
    }
    if (model.Apb1Div != "1") {
        AppendClockLine(lines, "  //Настроить делитель для шины APB1");
        AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_PPRE1;          //Очистка битов предделителя \"APB1 Prescaler\"");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_PPRE1_DIV" + model.Apb1Div +
                                   ";     //Установить \"APB1 Prescaler\" равным " + model.Apb1Div);
        AppendClockLine(lines, "");
    }
    if (model.Apb2Div != "1") {
        AppendClockLine(lines, "  //Настроить делитель для шины APB2");
        AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_PPRE2;          //Очистка битов предделителя \"APB2 Prescaler\"");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_PPRE2_DIV" + model.Apb2Div +
                                   ";     //Установить \"APB2 Prescaler\" равным " + model.Apb2Div);
        AppendClockLine(lines, "");
    }
    if (model.AdcDiv != "2") {
        AppendClockLine(lines, "  //Настроить делитель для ADC");
        AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_ADCPRE;             //Очистка битов предделителя \"ADC Prescaler\"");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_ADCPRE_DIV" + model.AdcDiv +
                                   ";        //Установить \"ADC Prescaler\" равным " + model.AdcDiv);
        AppendClockLine(lines, "");
    }
    // USB runs from the PLL only; its prescaler resets to 1.5, so only 1 is written.
    const bool pll = model.Source == SourcePllHsi || model.Source == SourcePllHse;
    if (isF103 == 1 && pll && model.UsbDiv == "1") {
        AppendClockLine(lines, "  //Настроить делитель для USB");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_USBPRE;         //Предделитель для USB равен 1");
        AppendClockLine(lines, "");
    }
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

void hseDividerBeforePll(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    if (isF103 == 1) {
        if (model.PllInDiv == "1")
            AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_PLLXTPRE;       //Не использовать делитель HSE");
        else
            AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_PLLXTPRE;       //Использовать делитель HSE");
        return;
    }
    AppendClockLine(lines, "  //Настройка делителя HSI");
    AppendClockLine(lines, "  RCC->CFGR2 &= ~RCC_CFGR2_PREDIV1;      //Предочистка делителя HSE");
    AppendClockLine(lines, "  RCC->CFGR2 |=  RCC_CFGR2_PREDIV1_DIV" + model.PllInDiv +
                               "; // Делить частоту HSE на " + model.PllInDiv);
}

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

void hseFooter(Lines &lines, const ClockModelRecord &model, std::uint8_t isF103)
{
    EmitBusDividers(lines, model, isF103);
    AppendClockLine(lines, "  return 0;                              //Все ok, работаем от HSE");
    AppendClockLine(lines, "}");
    AppendClockLine(lines, "");
    EmitNmiHandler(lines);
}

}  // namespace

Lines ClockCode(const ClockModelRecord &model, std::uint8_t isF103, const std::string &device)
{
    Lines lines;
    lines.reserve(64);
    AppendClockLine(lines, Banner);
    AppendClockLine(lines, "//Function: настройкa системы тактирования контроллера " + device +
                               "              //");
    const std::uint8_t source = model.Source;
    if (source == SourceHsi) {
        AppendClockLine(lines, "//          источник сигнала - внутренний RC генератор                          //");
        AppendClockLine(lines, Banner);
        AppendClockLine(lines, "void InitClk()");
        AppendClockLine(lines, "{");
        AppendClockLine(lines, "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI");
        AppendClockLine(lines, "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI");
        AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_SW;             //Очистка битов выбора источника тактового сигнала");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_SW_HSI;         //Выбрать источником тактового сигнала HSI");
        EmitBusDividers(lines, model, isF103);
        AppendClockLine(lines, "}");
    }
    if (source == SourceHse) {
        const std::string comment = "//          источник сигнала - HSE генератор с кварцем " +
                                    model.HseText + "                     //";
        hseHeader(lines, comment.c_str());
        AppendClockLine(lines, "  //Подключить систему к HSE");
        AppendClockLine(lines, "  RCC->CFGR &= ~RCC_CFGR_SW;             //Очистка битов выбора источника тактового сигнала");
        AppendClockLine(lines, "  RCC->CFGR |=  RCC_CFGR_SW_HSE;         //Выбрать источником тактового сигнала HSE");
        AppendClockLine(lines, "");
        hseFooter(lines, model, isF103);
    }
    if (source == SourcePllHse) {
        const std::string comment = "//          источник сигнала - HSE генератор с кварцем " +
                                    model.HseText + " через PLL           //";
        hseHeader(lines, comment.c_str());
        hseDividerBeforePll(lines, model, isF103);
        AppendClockLine(lines, "");
        EmitSwitchToPll(lines, model, isF103);
        AppendClockLine(lines, "");
        hseFooter(lines, model, isF103);
    }
    if (source == SourcePllHsi) {
        AppendClockLine(lines, "//          источник сигнала - внутренний RC генератор через умножитель         //");
        AppendClockLine(lines, Banner);
        AppendClockLine(lines, "void InitClk()");
        AppendClockLine(lines, "{");
        EmitSwitchToPll(lines, model, isF103);
        EmitBusDividers(lines, model, isF103);
        AppendClockLine(lines, "}");
    }
    return lines;
}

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
