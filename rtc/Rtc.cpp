#include "rtc/Rtc.h"

#include "core/Numbers.h"

#include <map>

namespace RTC {

namespace {

const std::string kNoIndent;
const std::string kBodyIndent = "  ";
const std::string kBlockIndent = "    ";

const char *const kWaitRtoff =
    "while(!(RTC->CRL & RTC_CRL_RTOFF)){}  //дождаться окончания записи в регистры RTC";
const char *const kAccessorWaitRtoff =
    "while(!(RTC->CRL & RTC_CRL_RTOFF)){} //дождаться окончания записи в регистры RTC";

const char *const kBanner =
    "//********************************************************************************";

// Lines written at the indent of the block they stand in.
struct Writer {
    core::Lines &out;
    std::string indent;
    void operator()(const std::string &text) { out.push_back(indent + text); }
    void operator()(std::initializer_list<const char *> lines)
    {
        for (const char *line : lines) out.push_back(indent + line);
    }
};

// A blank line of the pane between two functions.
void blank(core::CodeUnits &units, const char *line = " ")
{
    units.add(core::CodeUnit::Kind::Text).lines = {line};
}

}  // namespace

// ---- Diagram ------------------------------------------------------------------------

long RtcHseFrequency(int hseIndex)
{
    static const long frequencies[] = {4000000, 8000000, 12000000, 16000000};
    return hseIndex >= 0 && hseIndex < 4 ? frequencies[hseIndex] : 0;
}

void UpdateRtcDiagram(RtcDiagram &d)
{
    const long hse = RtcHseFrequency(d.hseIndex);
    switch (d.source) {
    case RtcClockSource::Lse: d.clockText = "32768"; break;
    case RtcClockSource::Lsi: d.clockText = "40000"; break;
    case RtcClockSource::HseDiv128:
        // A typed HSE text that names no item defines no frequency: the label stays.
        if (hse != 0) d.clockText = std::to_string(hse / 128);
        break;
    }
    d.prescalerCaption = "/" + d.clockText;
    d.clockDiv64Text = std::to_string(Numbers::ParseInteger(d.clockText) / 64);
    switch (d.tamperOutput) {
    case TamperOutput::ClockDiv64: d.tamperText = d.clockDiv64Text + " Hz"; break;
    case TamperOutput::Second: d.tamperText = d.secondTickText; break;
    case TamperOutput::Alarm: d.tamperText = "Alarm"; break;
    }
    d.tamperChoiceVisible = d.tamperOn;
}

// ---- Code ---------------------------------------------------------------------------

const std::vector<std::string> &RtcPrescalerTable(const std::string &clockText)
{
    // Reload value = RTCCLK - 1: low 16 bits in PRLL, the high 4 bits in PRLH.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"32768", {"RTC->PRLL  =  0x7FFF;                  //настроить входной делитель"}},
        {"40000", {"RTC->PRLL  =  0x9C3F;                  //настроить входной делитель"}},
        {"31250", {"RTC->PRLL  =  0x7A11;                  //настроить входной делитель"}},
        {"62500", {"RTC->PRLL  =  0xF423;                  //настроить входной делитель"}},
        {"93750",
         {"RTC->PRLL  =  0x6E35;                  //настроить входной делитель",
          "RTC->PRLH  =  0x0001;                  //"}},
        {"125000",
         {"RTC->PRLL  =  0xE847;                  //настроить входной делитель",
          "RTC->PRLH  =  0x0001;                  //"}},
    };
    static const std::vector<std::string> none;
    const auto found = table.find(clockText);
    return found == table.end() ? none : found->second;
}

namespace {

core::Lines initLines(const RtcCodeSettings &s)
{
    core::Lines out;
    Writer head{out, kNoIndent}, body{out, kBodyIndent}, block{out, kBlockIndent};
    head({kBanner,
          "//function инициализация RTC                                                    //",
          "//argument none                                                                 //",
          "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //",
          kBanner, "uint8_t RtcInit (void)", "{"});

    body({"uint8_t result = 0;", " ",
          "//разрешить тактирование модулей управления питанием и управлением резервной "
          "областью",
          "RCC->APB1ENR |= RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN;",
          "//разрешить доступ к области резервных данных", "PWR->CR |= PWR_CR_DBP;"});
    // The RC oscillator and HSE are outside the backup domain: a system reset stops them,
    // so they are started on every call, before the RTC is selected or written.
    if (s.source == RtcClockSource::Lsi)
        body({"//включить внутренний RC-генератор 40 kHz и дождаться его пуска",
              "RCC->CSR |= RCC_CSR_LSION;",
              "while ((RCC->CSR & RCC_CSR_LSIRDY) != RCC_CSR_LSIRDY){}"});
    if (s.source == RtcClockSource::HseDiv128)
        body({"//включить генератор HSE и дождаться его пуска", "RCC->CR |= RCC_CR_HSEON;",
              "while ((RCC->CR & RCC_CR_HSERDY) != RCC_CR_HSERDY){}"});
    body({"//если часы выключены - инициализировать их",
          "if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)", "{"});

    block({"//выполнить сброс области резервных данных", "RCC->BDCR |=  RCC_BDCR_BDRST;",
           "RCC->BDCR &= ~RCC_BDCR_BDRST;"});
    // The crystal is in the backup domain, which the reset above has just stopped: it is
    // started here, and runs on across system resets.
    if (s.source == RtcClockSource::Lse)
        block({"//включить внешний генератор 32768 и дождаться его пуска",
               "RCC->BDCR |= RCC_BDCR_LSEON;",
               "while ((RCC->BDCR & RCC_BDCR_LSERDY) != RCC_BDCR_LSERDY){}"});
    block("//управление тактированием");
    switch (s.source) {
    case RtcClockSource::Lse:
        block("RCC->BDCR |=  RCC_BDCR_RTCSEL_LSE;     //внешний кварц 32768");
        break;
    case RtcClockSource::Lsi:
        block("RCC->BDCR |=  RCC_BDCR_RTCSEL_LSI;     //внутренний RC-генератор");
        break;
    case RtcClockSource::HseDiv128:
        block("RCC->BDCR |=  RCC_BDCR_RTCSEL_HSE;     //HSE-генератор / 128");
        break;
    }
    // Every write to the RTC waits for the one before to finish (RTOFF); the registers
    // written in configuration mode take effect when it is left.
    block({"RCC->BDCR |=  RCC_BDCR_RTCEN;          //подать тактирование", " ", kWaitRtoff,
           "RTC->CRL  |=  RTC_CRL_CNF;             //разрешить изменение регистров RTC"});
    for (const std::string &line : RtcPrescalerTable(s.clockText)) block(line);
    block({"RTC->CRL  &= ~RTC_CRL_CNF;             //запретить изменение регистров RTC",
           kWaitRtoff, " ", "result = 1;"});
    body("}");

    // Everything below runs on every call: a system reset clears the interrupt enables and
    // RSF while the backup domain keeps the RTC running.
    body({" ", "//дождаться синхронизации регистров RTC после сброса",
          "RTC->CRL &= (uint16_t)~RTC_CRL_RSF;",
          "while((RTC->CRL & RTC_CRL_RSF) != RTC_CRL_RSF){}", kWaitRtoff});
    if (s.secondInterrupt)
        body("RTC->CRH  |=  RTC_CRH_SECIE;           //разрешить прерывание от "
             "секундных импульсов");
    if (s.alarmInterrupt)
        body("RTC->CRH  |=  RTC_CRH_ALRIE;           //прерывание при совпадении "
             "счетного и сигнального регистра");
    if (s.overflowInterrupt)
        body("RTC->CRH  |=  RTC_CRH_OWIE;            //прерывание при переполнении "
             "счетного регистра");
    if (s.anyInterrupt())
        body("NVIC_EnableIRQ (RTC_IRQn);               //вызвать функцию, которая "
             "разрешит прерывание от модуля RTC");
    body("return result;");
    head("}");
    return out;
}

// The handler; `bodyBegin` is where its body starts.
core::Lines handlerLines(const RtcCodeSettings &s, std::size_t &bodyBegin)
{
    core::Lines out;
    Writer head{out, kNoIndent}, body{out, kBodyIndent}, block{out, kBlockIndent};
    head({kBanner,
          "//function обработчик прерывания RTC (в некоторых случаях RTCAlarm_IRQHandler)  //",
          kBanner, "void RTC_IRQHandler (void)", "{"});
    bodyBegin = out.size();
    struct Branch {
        bool chosen;
        const char *comment, *test, *clearFlag;
    };
    const Branch branches[] = {
        {s.secondInterrupt,
         "//причина прерывания - переполнение входного делителя (новая секунда)",
         "if(RTC->CRL & RTC_CRL_SECF)", "RTC->CRL &= ~RTC_CRL_SECF;    //сбросить флаг (обязательно!!!)"},
        {s.alarmInterrupt, "//причина прерывания - совпадение счетного и сигнального регистра",
         "if(RTC->CRL & RTC_CRL_ALRF)", "RTC->CRL &= ~RTC_CRL_ALRF;    //сбросить флаг (обязательно!!!)"},
        {s.overflowInterrupt, "//причина прерывания - переполнение счетного регистра",
         "if(RTC->CRL & RTC_CRL_OWF)", "RTC->CRL &= ~RTC_CRL_OWF;     //сбросить флаг (обязательно!!!)"},
    };
    for (const Branch &b : branches) {
        if (!b.chosen) continue;
        body({b.comment, b.test, "{"});
        block({b.clearFlag, "//выполняем какие-то действия"});
        body({"}", " "});
    }
    head("}");
    return out;
}

void addAccessors(core::CodeUnits &units)
{
    struct Accessor {
        const char *description, *argument, *result, *signature, *prototype, *name;
        std::vector<const char *> body;
    };
    const Accessor accessors[] = {
        {"//function читает счетный регистр RTC                                           //",
         "//argument none                                                                 //",
         "//return   содержимое счетного регистра                                         //",
         "uint32_t RTC_GetCounter (void)", "uint32_t RTC_GetCounter(void)", "RTC_GetCounter",
         {"return  (uint32_t)((RTC->CNTH << 16) | RTC->CNTL);"}},
        {"//function читает сигнальный регистр RTC                                        //",
         "//argument none                                                                 //",
         "//return   содержимое сигнального регистра                                      //",
         "uint32_t RTC_GetAlarm (void)", "uint32_t RTC_GetAlarm(void)", "RTC_GetAlarm",
         {"return  (uint32_t)((RTC->ALRH << 16) | RTC->ALRL);"}},
        {"//function записывает данные в счетный регистр RTC                              //",
         "//argument записываемые данные                                                  //",
         "//return   none                                                                 //",
         "void RTC_SetCounter (uint32_t value)", "void RTC_SetCounter(uint32_t value)",
         "RTC_SetCounter",
         {kAccessorWaitRtoff,
          "RTC->CRL |= RTC_CRL_CNF;    //включить режим конфигурирования",
          "RTC->CNTH = value>>16;      //записать новое значение счетного регистра",
          "RTC->CNTL = value;          //",
          "RTC->CRL &= ~RTC_CRL_CNF;   //выйти из режима конфигурирования", kAccessorWaitRtoff}},
        {"//function записывает данные в сигнальный регистр RTC                           //",
         "//argument записываемые данные                                                  //",
         "//return   none                                                                 //",
         "void RTC_SetAlarm (uint32_t value)", "void RTC_SetAlarm(uint32_t value)", "RTC_SetAlarm",
         {kAccessorWaitRtoff,
          "RTC->CRL |= RTC_CRL_CNF;    //включить режим конфигурирования",
          "RTC->ALRH = value>>16;      //записать новое значение сигнального регистра",
          "RTC->ALRL = value;          //",
          "RTC->CRL &= ~RTC_CRL_CNF;   //выйти из режима конфигурирования", kAccessorWaitRtoff}},
    };
    for (const Accessor &a : accessors) {
        core::CodeUnit &unit = units.add(core::CodeUnit::Kind::Function, a.name);
        unit.prototype = a.prototype;
        Writer head{unit.lines, kNoIndent}, body{unit.lines, kBodyIndent};
        head({kBanner, a.description, a.argument, a.result, kBanner, a.signature, "{"});
        for (const char *line : a.body) body(line);
        head("}");
        blank(units);
    }
}

}  // namespace

core::CodeUnits RtcCode(const RtcCodeSettings &settings, const core::CodeContext &)
{
    core::CodeUnits units;
    core::CodeUnit &init = units.add(core::CodeUnit::Kind::Function, "RtcInit");
    init.lines = initLines(settings);
    init.prototype = "uint8_t RtcInit(void)";
    init.setup = true;
    blank(units);
    if (settings.anyInterrupt()) {
        core::CodeUnit &handler = units.add(core::CodeUnit::Kind::Handler, "RTC_IRQHandler");
        handler.lines = handlerLines(settings, handler.bodyBegin);
        handler.bodyEnd = handler.lines.size() - 1;
    }
    addAccessors(units);
    return units;
}

}  // namespace RTC

namespace RTC {

RtcDiagram DiagramOf(const RtcSettings &s)
{
    RtcDiagram d;
    d.hseIndex = s.hseIndex;
    d.source = s.source;
    d.tamperOn = s.tamperOn;
    d.tamperOutput = s.tamperOutput;
    UpdateRtcDiagram(d);
    return d;
}

RtcCodeSettings CodeSettingsOf(const RtcSettings &s, const std::string &clockText)
{
    RtcCodeSettings code;
    code.source = s.source;
    code.secondInterrupt = s.secondInterrupt;
    code.alarmInterrupt = s.alarmInterrupt;
    code.overflowInterrupt = s.overflowInterrupt;
    code.clockText = clockText;
    return code;
}

core::CodeUnits RtcCode(const RtcSettings &s, const core::CodeContext &context)
{
    return RtcCode(CodeSettingsOf(s, DiagramOf(s).clockText), context);
}

}  // namespace RTC
