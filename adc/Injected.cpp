#include "adc/Adc.h"

#include <algorithm>

namespace ADC {

namespace {

// Clearing MODE and CNF makes the pin an analog input.
std::string portLine(int channel)
{
    ChannelPin p;
    PinOfChannel(channel, p);
    const std::string port(1, p.port), pin = std::to_string(p.pin);
    return "GPIO" + port + "->CRL  &= ~(GPIO_CRL_MODE" + pin + " | GPIO_CRL_CNF" + pin +
           ");  //GPIO" + port + "." + pin + " - канал " + std::to_string(channel);
}

// Shift pieces of the JSQR fields JSQ4 (bits 15..19), JSQ3, JSQ2 and JSQ1 (bits 0..4).
constexpr const char *kShiftPiece[4] = {"<<15;    ", "<<10;    ", "<<5;     ", ";        "};

// A sequence of n conversions runs JSQ(5-n) up to JSQ4, so conversion k (1-based) goes into
// JSQ(4-n+k) and its result into JDRk. Returns the index into kShiftPiece.
std::size_t fieldOf(std::size_t k, std::size_t n) { return n - k; }

// Comment pieces of conversions 1 to 4.
constexpr const char *kCommentPiece[4] = {
    "                       //преобразование 1 - канал ",
    "                       //преобразование 2 - канал ",
    "                       //преобразование 3 - канал ",
    "                       //преобразование 4 - канал "};

constexpr const char *kSequenceLength[4] = {
    "ADC1->JSQR   =   0;                                //в группе инжектированных каналов 1 преобразование",
    "ADC1->JSQR   =   1<<20;                            //в группе инжектированных каналов 2 преобразования",
    "ADC1->JSQR   =   2<<20;                            //в группе инжектированных каналов 3 преобразования",
    "ADC1->JSQR   =   3<<20;                            //в группе инжектированных каналов 4 преобразования"};

}  // namespace

bool PinOfChannel(int channel, ChannelPin &pin)
{
    if (channel < 0 || channel > 15) return false;
    if (channel < 8) pin = {'A', channel};
    else if (channel < 10) pin = {'B', channel - 8};
    else pin = {'C', channel - 10};
    return true;
}

const char *const kAdonLine = "ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль";
const char *const kJeocFlag = "JEOC";
const char *const kJeocCause = "//причина прерывания - окончание преобразования инжектированной группы";

namespace {
const char *const kBanner =
    "//********************************************************************************";
}

std::string AdcInterruptLine(const core::CodeContext &context)
{
    return context.f103()
               ? "NVIC_EnableIRQ (ADC1_2_IRQn);                      //разрешить прерывание от ADC в контроллере прерываний"
               : "NVIC_EnableIRQ (ADC1_IRQn);                        //разрешить прерывание от ADC в контроллере прерываний";
}

std::string AdcHandlerName(const core::CodeContext &context)
{
    return context.f103() ? "ADC1_2_IRQHandler" : "ADC1_IRQHandler";
}

void AddAdcIrqHandler(core::CodeUnits &units, const core::CodeContext &context,
                      const std::vector<AdcIrqBranch> &branches)
{
    units.add(core::CodeUnit::Kind::Text).lines = {" "};
    core::CodeUnit &handler = units.add(core::CodeUnit::Kind::Handler, AdcHandlerName(context));
    std::vector<std::string> &out = handler.lines;
    out = {kBanner,
           "//function обработчик прерывания ADC1                                            //",
           kBanner, "void " + handler.name + " (void)", "{"};
    handler.bodyBegin = out.size();
    for (std::size_t i = 0; i < branches.size(); ++i) {
        const AdcIrqBranch &b = branches[i];
        if (i) out.push_back("  ");
        out.push_back("  " + b.cause);
        out.push_back("  if(ADC1->SR & ADC_SR_" + b.flag + ")");
        out.push_back("  {");
        for (const std::string &line : b.action) out.push_back("    " + line);
        out.push_back("  }");
    }
    handler.bodyEnd = out.size();
    out.push_back("}");
}

AdcIrqBranch FlagBranch(const std::string &flag, const std::string &cause)
{
    // The flags of ADC_SR are cleared by writing 0 and kept by writing 1 (its other bits
    // are read-only): the complement clears the one flag in one write, where a
    // read-modify-write would clear a flag set between its read and its write too.
    const std::string pad(flag.size() < 4 ? 4 - flag.size() : 0, ' ');
    return {flag, cause,
            {"ADC1->SR = ~ADC_SR_" + flag + ";" + pad + "     //сбросить флаг (обязательно!!!)",
             "//выполняем какие-то действия"}};
}

std::vector<int> InjectedChannels(const InjectedForm &form)
{
    return std::vector<int>(form.channel.begin(), form.channel.begin() + form.countIndex + 1);
}

std::vector<std::string> AnalogInputLines(const std::vector<int> &channels)
{
    std::vector<std::string> lines;
    for (int c = 0; c < 16; ++c)
        if (std::find(channels.begin(), channels.end(), c) != channels.end()) lines.push_back(portLine(c));
    return lines;
}

std::string TriggerIndicator(int triggerIndex)
{
    std::string bits;
    for (int bit = 2; bit >= 0; --bit) bits += (triggerIndex >> bit) & 1 ? '1' : '0';
    return "JEXTSEL[2:0] = " + bits;
}

std::string BitIndicator(const std::string &field, bool set)
{
    return field + (set ? " = 1" : " = 0");
}

std::vector<std::string> PortClockLines(const std::vector<int> &channels)
{
    bool portA = false, portB = false, portC = false;
    for (int c : channels) {
        portA = portA || c < 8;
        portB = portB || c == 8 || c == 9;
        portC = portC || (c >= 10 && c <= 15);
    }
    std::vector<std::string> out;
    if (portA)
        out.push_back("RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA");
    if (portB)
        out.push_back("RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                //разрешить тактирование GPIOB");
    if (portC)
        out.push_back("RCC->APB2ENR |= RCC_APB2ENR_IOPCEN;                //разрешить тактирование GPIOC");
    return out;
}

std::vector<std::string> ControlRegisterClearLines()
{
    return {"ADC1->CR1    =   0;                                //предочистка первого управляющего регистра",
            "ADC1->CR2    =   0;                                //предочистка второго управляющего регистра"};
}

std::vector<std::string> CalibrationLines()
{
    return {"ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки ",
            "while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки",
            "ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки ",
            "while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки"};
}

InjectedParts InjectedCodeParts(const InjectedForm &form)
{
    InjectedParts parts;
    parts.channels = InjectedChannels(form);
    const std::vector<int> &channels = parts.channels;

    parts.sequence.push_back("//Задание номеров каналов в каждом преобразовании");
    parts.sequence.push_back(kSequenceLength[form.countIndex]);
    for (std::size_t k = 0; k < channels.size(); ++k) {
        // One blank more after a one-digit channel keeps the comment in its column.
        const std::string channel = std::to_string(channels[k]);
        parts.sequence.push_back("ADC1->JSQR  |=   " + channel +
                                 kShiftPiece[fieldOf(k + 1, channels.size())] +
                                 (channels[k] < 10 ? " " : "") + kCommentPiece[k] + channel);
    }

    // Without SCAN only the first conversion of the group runs.
    if (channels.size() > 1)
        parts.scan.push_back("ADC1->CR1   |=   ADC_CR1_SCAN;                     //режим сканирования: преобразовать все каналы группы");
    if (form.externalTrigger) {
        parts.control.push_back("ADC1->CR2   |=   " + std::to_string(form.triggerIndex) +
                                "<<12;                            //источник внешнего запуска - " +
                                InjectedTriggerSources[form.triggerIndex]);
        parts.control.push_back("ADC1->CR2   |=   ADC_CR2_JEXTTRIG;                 //разрешить внешний запуск");
    }
    if (form.autoInjection)
        parts.control.push_back("ADC1->CR1   |=   ADC_CR1_JAUTO;                    //разрешить автоматический запуск по окончанию преобраз. группы");
    if (form.interrupt)
        parts.control.push_back("ADC1->CR1   |=   ADC_CR1_JEOCIE;                   //разрешить прерывание по окончанию преобраз.");

    if (form.triggerIndex == 7 && form.externalTrigger)
        parts.start.push_back("ADC1->CR2   |=   ADC_CR2_JSWSTART;                 //программный запуск преобраз.");
    return parts;
}

core::CodeUnits InjectedCode(const InjectedForm &form, const core::CodeContext &context)
{
    const InjectedParts parts = InjectedCodeParts(form);
    core::CodeUnits units;
    core::CodeUnit &statements = units.add(core::CodeUnit::Kind::Statements, "Adc1InjectedInit");
    statements.purpose = "инжектированная группа АЦП";
    statements.setup = true;
    statements.needs = {core::kSystemClock};  // ADCCLK comes from PCLK2
    std::vector<std::string> &out = statements.lines;
    auto append = [&out](const std::vector<std::string> &lines) {
        out.insert(out.end(), lines.begin(), lines.end());
    };
    out.push_back("//Настройка портов для ввода аналогового сигнала");
    append(PortClockLines(parts.channels));
    append(AnalogInputLines(parts.channels));
    append(parts.sequence);
    out.push_back("//Настройка управляющих регистров");
    append(ControlRegisterClearLines());
    append(parts.scan);
    append(parts.control);
    if (form.interrupt) out.push_back(AdcInterruptLine(context));
    out.push_back(" ");
    out.push_back("//Включение модуля и выполнение калибровки");
    out.push_back(kAdonLine);
    append(CalibrationLines());
    out.push_back(" ");
    append(parts.start);
    if (form.interrupt) AddAdcIrqHandler(units, context, {FlagBranch(kJeocFlag, kJeocCause)});
    return units;
}

}  // namespace ADC
