#include "rtc/Rtc.h"

#include "core/Numbers.h"

#include <cmath>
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

// A line of a function banner: the text, closed by "//" in the banner's last column.
std::string banner(const std::string &text)
{
    const std::size_t width = Numbers::CharCount(text);
    return text + std::string(width < 80 ? 80 - width : 1, ' ') + "//";
}

// A statement and its comment in the column the RTC's lines keep.
std::string commented(const std::string &code, const std::string &comment)
{
    const std::size_t width = Numbers::CharCount(code);
    return code + std::string(width < 39 ? 39 - width : 1, ' ') + comment;
}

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

// Passes of the LSE's wait loop: HCLK / 2, about 5 s at 10 clocks a pass (a crystal of
// 32768 Hz takes up to a few seconds to start).
std::string lseTimeOut(const core::CodeContext &context)
{
    const long double hclk = context.f103() ? context.clocks.f103.hclk : context.clocks.f100.hclk;
    const long double passes = hclk * 1e6L / 2;
    const unsigned long long count = passes >= 1 && passes < 4e9L ? std::llround(passes) : 1;
    return std::to_string(count) + "UL";
}

core::Lines initLines(const RtcCodeSettings &s, const core::CodeContext &context)
{
    core::Lines out;
    Writer head{out, kNoIndent}, body{out, kBodyIndent}, block{out, kBlockIndent};
    head({kBanner,
          "//function инициализация RTC                                                    //",
          "//argument none                                                                 //",
          "//return   0 - часы уже были иницализированы, 1 - инициализация выполнена       //"});
    if (s.source == RtcClockSource::Lse)
        head(banner("//         2 - кварц 32768 не запустился, RTC не выбран и не включен"));
    if (s.source == RtcClockSource::HseDiv128)
        head(banner("//         2 - генератор HSE не запустился, RTC не выбран и не включен"));
    head({kBanner, "uint8_t RtcInit (void)", "{"});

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
    // A board without the HSE crystal would wait for ever: the wait ends as the LSE's does,
    // before anything of the backup domain is touched.
    if (s.source == RtcClockSource::HseDiv128) {
        body({"//включить генератор HSE и дождаться его пуска (ждать не дольше HCLK/2 проходов)",
              "RCC->CR |= RCC_CR_HSEON;"});
        body("for (uint32_t timeOut = " + lseTimeOut(context) +
             "; (RCC->CR & RCC_CR_HSERDY) != RCC_CR_HSERDY; timeOut--)");
        body({"{", "  if (timeOut == 0) return 2;            //генератор HSE не запустился: RTC не выбран и не включен", "}"});
    }
    body({"//если часы выключены - инициализировать их",
          "if ((RCC->BDCR & RCC_BDCR_RTCEN) != RCC_BDCR_RTCEN)", "{"});

    block({"//выполнить сброс области резервных данных", "RCC->BDCR |=  RCC_BDCR_BDRST;",
           "RCC->BDCR &= ~RCC_BDCR_BDRST;"});
    // The crystal is in the backup domain, which the reset above has just stopped: it is
    // started here, and runs on across system resets. A board without it would wait for
    // ever: the wait ends after a few seconds, before the RTC is selected and enabled, and
    // RtcInit says so.
    if (s.source == RtcClockSource::Lse) {
        block({"//включить внешний генератор 32768 и дождаться его пуска; кварц запускается",
               "//до нескольких секунд: ждать HCLK/2 проходов цикла (около 5 с)",
               "RCC->BDCR |= RCC_BDCR_LSEON;"});
        block("for (uint32_t timeOut = " + lseTimeOut(context) +
              "; (RCC->BDCR & RCC_BDCR_LSERDY) != RCC_BDCR_LSERDY; timeOut--)");
        block({"{", "  if (timeOut == 0) return 2;          //кварц не запустился: RTC не выбран и не включен", "}"});
    }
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
    // The interrupt enables in one store: a write to the RTC takes effect only once the
    // one before has finished, so consecutive stores would lose all but the first.
    if (s.anyInterrupt()) {
        struct Enable {
            bool chosen;
            const char *bit, *comment;
        };
        const Enable enables[] = {
            {s.secondInterrupt, "RTC_CRH_SECIE", "//разрешить прерывание от секундных импульсов"},
            {s.alarmInterrupt, "RTC_CRH_ALRIE", "//прерывание при совпадении счетного и сигнального регистра"},
            {s.overflowInterrupt, "RTC_CRH_OWIE", "//прерывание при переполнении счетного регистра"},
        };
        std::vector<const Enable *> chosen;
        for (const Enable &e : enables)
            if (e.chosen) chosen.push_back(&e);
        body("//прерывания одной записью в RTC_CRH: каждая запись в RTC ждет окончания предыдущей");
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const std::string code = (i == 0 ? "RTC->CRH   =  " : "           |  ") + std::string(chosen[i]->bit) +
                                     (i + 1 == chosen.size() ? ";" : "");
            body(commented(code, chosen[i]->comment));
        }
        body({kWaitRtoff, "NVIC_EnableIRQ (RTC_IRQn);               //вызвать функцию, которая "
                          "разрешит прерывание от модуля RTC"});
    }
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
        std::vector<std::string> header;
        const char *signature, *prototype, *name;
        std::vector<const char *> body;
    };
    const Accessor accessors[] = {
        {{"//function читает счетный регистр RTC                                           //",
          "//argument none                                                                 //",
          "//return   содержимое счетного регистра                                         //"},
         "uint32_t RTC_GetCounter (void)", "uint32_t RTC_GetCounter(void)", "RTC_GetCounter",
         // A carry of CNTL into CNTH between the two reads is seen in CNTH read again.
         {"uint16_t high = (uint16_t)RTC->CNTH;     //старшая половина счетного регистра",
          "uint16_t low  = (uint16_t)RTC->CNTL;     //младшая половина",
          "if ((uint16_t)RTC->CNTH != high)         //перенос между чтениями: прочитать обе заново",
          "{",
          "  high = (uint16_t)RTC->CNTH;",
          "  low  = (uint16_t)RTC->CNTL;",
          "}",
          "return ((uint32_t)high << 16) | low;"}},
        {{banner("//function последнее значение, записанное в сигнальный регистр RTC функцией"),
          banner("//         RTC_SetAlarm (регистр только для записи и не читается)"),
          "//argument none                                                                 //",
          banner("//return   записанное значение; после системного сброса не сохраняется:"),
          banner("//         0xFFFFFFFF, как до первой записи")},
         "uint32_t RTC_GetAlarm (void)", "uint32_t RTC_GetAlarm(void)", "RTC_GetAlarm",
         {"return  RtcAlarm;"}},
        {{"//function записывает данные в счетный регистр RTC                              //",
          "//argument записываемые данные                                                  //",
          "//return   none                                                                 //"},
         "void RTC_SetCounter (uint32_t value)", "void RTC_SetCounter(uint32_t value)",
         "RTC_SetCounter",
         {kAccessorWaitRtoff,
          "RTC->CRL |= RTC_CRL_CNF;    //включить режим конфигурирования",
          "RTC->CNTH = value>>16;      //записать новое значение счетного регистра",
          "RTC->CNTL = value;          //",
          "RTC->CRL &= ~RTC_CRL_CNF;   //выйти из режима конфигурирования", kAccessorWaitRtoff}},
        {{"//function записывает данные в сигнальный регистр RTC                           //",
          "//argument записываемые данные                                                  //",
          "//return   none                                                                 //"},
         "void RTC_SetAlarm (uint32_t value)", "void RTC_SetAlarm(uint32_t value)", "RTC_SetAlarm",
         {kAccessorWaitRtoff,
          "RTC->CRL |= RTC_CRL_CNF;    //включить режим конфигурирования",
          "RTC->ALRH = value>>16;      //записать новое значение сигнального регистра",
          "RTC->ALRL = value;          //",
          "RTC->CRL &= ~RTC_CRL_CNF;   //выйти из режима конфигурирования", kAccessorWaitRtoff,
          "RtcAlarm = value;           //запомнить: сигнальный регистр не читается"}},
    };
    for (const Accessor &a : accessors) {
        // The alarm register is write-only (RM0008): RTC_GetAlarm gives what RTC_SetAlarm
        // wrote last, kept in memory, which a system reset clears.
        if (std::string(a.name) == "RTC_GetAlarm") {
            core::CodeUnit &alarm = units.add(core::CodeUnit::Kind::Declaration, "RtcAlarm");
            alarm.lines = {"static uint32_t RtcAlarm = 0xFFFFFFFFUL;  //последнее значение RTC_SetAlarm "
                           "(после системного сброса не сохраняется)"};
        }
        core::CodeUnit &unit = units.add(core::CodeUnit::Kind::Function, a.name);
        unit.prototype = a.prototype;
        Writer head{unit.lines, kNoIndent}, body{unit.lines, kBodyIndent};
        head(kBanner);
        for (const std::string &line : a.header) head(line);
        head({kBanner, a.signature, "{"});
        for (const char *line : a.body) body(line);
        head("}");
        blank(units);
    }
}

}  // namespace

core::CodeUnits RtcCode(const RtcCodeSettings &settings, const core::CodeContext &context)
{
    core::CodeUnits units;
    core::CodeUnit &init = units.add(core::CodeUnit::Kind::Function, "RtcInit");
    init.lines = initLines(settings, context);
    init.prototype = "uint8_t RtcInit(void)";
    init.setup = true;
    // The LSE's wait is counted at HCLK; without its crystal RtcInit gives up and returns 2.
    init.needs = {core::kSystemClock};
    if (settings.source == RtcClockSource::Lse)
        init.failure = core::Failure{"2", "BOARD_LSE_FAILED", "LSE",
                                     "кварц 32768 не запустился: RTC не выбран и не включен"};
    if (settings.source == RtcClockSource::HseDiv128)
        init.failure = core::Failure{"2", "BOARD_RTC_HSE_FAILED", "HSE/128",
                                     "генератор HSE не запустился: RTC не выбран и не включен"};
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
