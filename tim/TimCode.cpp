// TIMx_Init and the interrupt handlers of a timer, as code units.
//
// The set-up works from reset and when run again: the counter is stopped, its interrupts
// and channels are switched off and its old flags cleared before anything is set, so that
// CCxS can be written and nothing fires at once; UG then loads the prescaler (which the
// counter takes only at an update event) and the preloaded ARR and CCR, and the update flag
// it sets is cleared before its interrupt is enabled; CEN comes last.
#include "tim/Tim.h"

#include "core/Mapr.h"
#include "core/Numbers.h"

#include <algorithm>
#include <utility>

namespace tim {

namespace {

constexpr std::size_t kCommentColumn = 54;  // where a body line's comment starts
const char *const kBanner =
    "//********************************************************************************";

std::string padded(const std::string &code, std::size_t column)
{
    const std::size_t length = Numbers::CharCount(code);
    return code + std::string(length < column ? column - length : 1, ' ');
}

// A line of a function's head: "//" and the text, closed by "//" at the banner's end.
std::string headLine(const std::string &text)
{
    const std::size_t length = Numbers::CharCount(text);
    return "//" + text + std::string(length < 78 ? 78 - length : 1, ' ') + "//";
}

struct Term {
    std::string code, comment;
};

// The lines of a function body, indented by `indent`.
class Body {
public:
    explicit Body(std::string indent = "  ") : indent_(std::move(indent)) {}
    void add(const std::string &code, const std::string &comment = {})
    {
        const std::string line = indent_ + code;
        lines.push_back(comment.empty() ? line : padded(line, kCommentColumn) + "//" + comment);
    }
    void comment(const std::string &text) { lines.push_back(indent_ + "//" + text); }
    // `first` followed by the terms OR-ed one a line, each with its comment, then `end`.
    void terms(const std::string &first, const std::vector<Term> &terms, const std::string &end = ";")
    {
        const std::string next = std::string(first.size() >= 2 ? first.size() - 2 : 0, ' ') + "| ";
        for (std::size_t i = 0; i < terms.size(); ++i)
            add((i == 0 ? first : next) + terms[i].code + (i + 1 == terms.size() ? end : ""),
                terms[i].comment);
    }
    std::vector<std::string> lines;

private:
    std::string indent_;
};

// "TIM2->PSC    = " and "TIM2->CR1   |= ": the registers of a timer in one column.
std::string assign(const std::string &timer, const std::string &reg, const char *op = "=")
{
    std::string name = reg;
    name.resize(std::max<std::size_t>(reg.size(), 5), ' ');
    return timer + "->" + name + (std::string(op) == "=" ? "  = " : " |= ");
}

const char *modeWords(ChannelMode m)
{
    switch (m) {
    case ChannelMode::Off: return "выключен";
    case ChannelMode::Pwm1: return "ШИМ, режим 1";
    case ChannelMode::Pwm2: return "ШИМ, режим 2";
    case ChannelMode::Frozen: return "сравнение, выход не меняется";
    case ChannelMode::Active: return "сравнение, при совпадении выход активен";
    case ChannelMode::Inactive: return "сравнение, при совпадении выход неактивен";
    case ChannelMode::Toggle: return "сравнение, при совпадении выход переключается";
    case ChannelMode::ForcedInactive: return "выход принудительно неактивен";
    case ChannelMode::ForcedActive: return "выход принудительно активен";
    case ChannelMode::CaptureOwn: return "захват";
    case ChannelMode::CaptureNeighbour: return "захват";
    }
    return "";
}

// OCxM of an output mode, most significant bit first.
int ocModeBits(ChannelMode m)
{
    switch (m) {
    case ChannelMode::Frozen: return 0;
    case ChannelMode::Active: return 1;
    case ChannelMode::Inactive: return 2;
    case ChannelMode::Toggle: return 3;
    case ChannelMode::ForcedInactive: return 4;
    case ChannelMode::ForcedActive: return 5;
    case ChannelMode::Pwm1: return 6;
    case ChannelMode::Pwm2: return 7;
    default: return 0;
    }
}

std::string binary(int value, int width)
{
    std::string bits;
    for (int b = width - 1; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
    return bits;
}

// The bits of a field set in `value`, named "TIM_CCMR1_OC1M_2 | TIM_CCMR1_OC1M_1".
std::string fieldBits(const std::string &field, int value, int width)
{
    std::string out;
    for (int b = width - 1; b >= 0; --b)
        if ((value >> b) & 1) out += (out.empty() ? "" : " | ") + field + "_" + std::to_string(b);
    return out;
}

std::string number(long long value) { return std::to_string(value); }

std::string hex2(int value)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

}  // namespace

CounterMode EffectiveCounter(const TimSettings &s)
{
    return s.encoder != Encoder::Off ? CounterMode::Up : s.counter;
}

namespace {

// The code of the timer at `timerHz`; `planDebugPort` is the board's plan's debug port for
// the board's file, none for the pane (which frees JTAG's pins where its remap takes them).
core::CodeUnits generate(int timer, const TimSettings &s, const core::CodeContext &context, long double timerHz,
                         std::optional<gpio::DebugPort> planDebugPort)
{
    const std::string &sep = context.separator;
    const std::string T = TimerName(timer);
    const CounterMode counter = EffectiveCounter(s);
    const bool centre = CentreAligned(counter);
    const bool encoder = s.encoder != Encoder::Off;

    // The typed fields first: a text that cannot be read stops the run before any line.
    std::array<int, kChannels> ccr{};
    std::array<ChannelMode, kChannels> mode{};
    for (int c = 0; c < kChannels; ++c) {
        mode[c] = EffectiveMode(s, c);
        if (UsesCompare(mode[c]))
            ccr[c] = CompareValue(ParseDuty(s.channels[c].duty, sep), mode[c], counter, s.arr);
    }
    DeadTime dead;
    if (Advanced(timer)) dead = EncodeDeadTimeAt(ParseDeadTimeNs(s.deadTimeNs), timerHz, s.ckd, sep);

    const long double counterHz = timerHz / (s.psc + 1);
    const long double frequency = CounterFrequency(timerHz, counter, s.psc, s.arr);
    const std::string clock = FrequencyCaption(timerHz, sep);

    Body b;
    // ---- Clocks, remap, pins.
    const std::vector<PinUse> pins = PinUses(timer, s);
    const Remap &remap = RemapOf(timer, s);
    auto onPort = [&pins](char port) {
        return std::any_of(pins.begin(), pins.end(), [port](const PinUse &p) { return p.pin[1] == port; });
    };
    b.comment("включить тактирование");
    if (onPort('A')) b.add("RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;", "порт GPIOA");
    if (onPort('B')) b.add("RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;", "порт GPIOB");
    if (remap.maprValue) b.add("RCC->APB2ENR |= RCC_APB2ENR_AFIOEN;", "AFIO: ремап выводов");
    b.add(OnApb2(timer) ? "RCC->APB2ENR |= RCC_APB2ENR_" + T + "EN;" : "RCC->APB1ENR |= RCC_APB1ENR_" + T + "EN;",
          "таймер " + T);
    std::vector<core::Remap> remaps;
    std::size_t maprBegin = 0, maprEnd = 0;  // the store's lines in the body
    if (remap.maprValue) {
        // One store of AFIO_MAPR, SWJ_CFG (which reads back undefined) written whole with the
        // board's debug port. The pane, where the pins the remap takes are JTAG's, switches
        // JTAG off and keeps SWD at least; the board's file writes the plan's debug port, in
        // the one store of every remap of the board.
        std::string pinList;
        for (int c = 0; c < kChannels; ++c)
            pinList += (c ? ", CH" : "CH") + std::to_string(c + 1) + " " + remap.channel[c];
        if (Advanced(timer)) pinList += ", BKIN " + std::string(remap.breakIn);
        remaps.push_back({RemapField(timer), remap.maprValue, std::string(remap.what) + ": " + pinList});
        const gpio::DebugPort port =
            planDebugPort ? *planDebugPort
            : NeedsJtagOff(timer, s) && context.debugPort == gpio::DebugPort::SwdJtag ? gpio::DebugPort::SwdOnly
                                                                                       : context.debugPort;
        maprBegin = b.lines.size();
        for (const std::string &line : core::MaprStore(remaps, port, kCommentColumn - 2)) b.lines.push_back("  " + line);
        maprEnd = b.lines.size();
    }
    if (!pins.empty()) {
        std::string list;
        for (const PinUse &p : pins) list += (list.empty() ? "" : ", ") + p.pin + " - " + p.signal;
        b.comment("выводы: " + list);
        for (const PinUse &p : pins) {
            const std::string port = "GPIO" + p.pin.substr(1, 1);
            const int n = std::stoi(p.pin.substr(2));
            const std::string reg = n < 8 ? "CRL" : "CRH", bit = std::to_string(n);
            const std::string mode = "GPIO_" + reg + "_MODE" + bit, cnf = "GPIO_" + reg + "_CNF" + bit;
            b.add(port + "->" + reg + " &= ~(" + mode + " | " + cnf + ");", p.pin + ": предочистка MODE и CNF");
            if (p.output)
                b.add(port + "->" + reg + " |=   " + mode + " | " + cnf + "_1;",
                      "двухтактный выход с альтернативной ф-ей, 50MHz");
            else
                b.add(port + "->" + reg + " |=   " + cnf + "_0;", "вход, третье состояние");
        }
    }

    // ---- Stopped and cleared.
    b.comment("остановить таймер, запретить его прерывания, выключить каналы, сбросить флаги");
    b.add(assign(T, "CR1") + "0;", "счетчик остановлен");
    b.add(assign(T, "DIER") + "0;", "прерывания запрещены");
    b.add(assign(T, "CCER") + "0;", "каналы выключены: CCxS можно записать");
    b.add(assign(T, "SR") + "0;", "старые флаги сброшены");

    // ---- Time base.
    if (encoder) {
        b.comment("счетчик считает отсчеты энкодера: " + number(s.arr + 1LL) + " на оборот");
    } else {
        b.comment("счетчик: " + clock + " / " + number(s.psc + 1LL) + " = " +
                  FrequencyCaption(counterHz, sep) + ", период " + number(PeriodTicks(counter, s.arr)) +
                  " тактов: " + FrequencyCaption(frequency, sep));
    }
    b.add(assign(T, "PSC") + number(s.psc) + ";",
          "предделитель: " + FrequencyCaption(counterHz, sep) + " на счетчик");
    b.add(assign(T, "ARR") + number(s.arr) + ";",
          encoder  ? "счет от 0 до " + number(s.arr)
          : centre ? "счет 0.." + number(s.arr) + "..0: " + number(2LL * s.arr) + " тактов"
                   : "период: " + number(s.arr + 1LL) + " тактов счетчика");
    if (Advanced(timer)) {
        const std::string part = centre ? "полупериод" : "период";
        b.add(assign(T, "RCR") + number(s.repetition) + ";",
              s.repetition == 0 ? "событие обновления каждый " + part
                                : "событие обновления раз в " + number(s.repetition + 1LL) + " " +
                                      (centre ? "полупериода" : "периода"));
    }
    std::vector<Term> cr1;
    switch (counter) {
    case CounterMode::Up: break;
    case CounterMode::Down: cr1.push_back({"TIM_CR1_DIR", "счет вниз"}); break;
    case CounterMode::Center1:
        cr1.push_back({"TIM_CR1_CMS_0", "счет вверх-вниз, флаги сравнения при счете вниз"});
        break;
    case CounterMode::Center2:
        cr1.push_back({"TIM_CR1_CMS_1", "счет вверх-вниз, флаги сравнения при счете вверх"});
        break;
    case CounterMode::Center3:
        cr1.push_back({"TIM_CR1_CMS", "счет вверх-вниз, флаги сравнения в обе стороны"});
        break;
    }
    if (s.arpe) cr1.push_back({"TIM_CR1_ARPE", "ARR берется по событию обновления"});
    if (s.onePulse) cr1.push_back({"TIM_CR1_OPM", "один импульс: счетчик остановится по обновлению"});
    if (Advanced(timer) && s.ckd == 1) cr1.push_back({"TIM_CR1_CKD_0", "tDTS = 2 x tCK_INT"});
    if (Advanced(timer) && s.ckd == 2) cr1.push_back({"TIM_CR1_CKD_1", "tDTS = 4 x tCK_INT"});
    if (!cr1.empty()) b.terms(assign(T, "CR1"), cr1);
    if (encoder) {
        static const char *const sms[] = {"", "TIM_SMCR_SMS_0", "TIM_SMCR_SMS_1",
                                          "TIM_SMCR_SMS_1 | TIM_SMCR_SMS_0"};
        static const char *const words[] = {"", "энкодер, режим 1: счет по фронтам TI1 (SMS = 001)",
                                            "энкодер, режим 2: счет по фронтам TI2 (SMS = 010)",
                                            "энкодер, режим 3: счет по фронтам TI1 и TI2 (SMS = 011)"};
        const int m = static_cast<int>(s.encoder);
        b.add(assign(T, "SMCR") + sms[m] + ";", words[m]);
    }

    // ---- Channels: CCMR of each pair, the compare values, CCER in one store.
    for (int pair = 0; pair < 2; ++pair) {
        const std::string ccmr = "CCMR" + std::to_string(pair + 1);
        std::vector<Term> terms;
        bool used = false;
        for (int c = 2 * pair; c < 2 * pair + 2; ++c) {
            if (mode[c] == ChannelMode::Off) continue;
            used = true;
            const std::string n = std::to_string(c + 1), field = "TIM_" + ccmr + "_";
            const ChannelSettings &ch = s.channels[c];
            if (EncoderInput(s, c)) {
                b.comment("канал " + n + ": вход TI" + n + " энкодера");
            } else if (IsCapture(mode[c])) {
                const int input = mode[c] == ChannelMode::CaptureNeighbour ? (c ^ 1) + 1 : c + 1;
                b.comment("канал " + n + ": захват с входа TI" + std::to_string(input) +
                          (ch.edge == Edge::Rising ? " по фронту" : " по спаду"));
            } else {
                b.comment("канал " + n + ": " + modeWords(mode[c]));
            }
            if (IsOutput(mode[c])) {
                const int bits = ocModeBits(mode[c]);
                if (bits != 0)
                    terms.push_back({fieldBits(field + "OC" + n + "M", bits, 3),
                                     "OC" + n + "M = " + binary(bits, 3)});
                if (ch.preload && UsesCompare(mode[c]))
                    terms.push_back({field + "OC" + n + "PE", "CCR" + n + " берется по событию обновления"});
                continue;
            }
            const int ccs = mode[c] == ChannelMode::CaptureNeighbour ? 2 : 1;
            terms.push_back({fieldBits(field + "CC" + n + "S", ccs, 2),
                             "CC" + n + "S = " + binary(ccs, 2) + ": вход TI" +
                                 std::to_string(ccs == 2 ? (c ^ 1) + 1 : c + 1)});
            if (!EncoderInput(s, c) && ch.icPrescaler > 0)
                terms.push_back({fieldBits(field + "IC" + n + "PSC", ch.icPrescaler, 2),
                                 "захват каждого " + number(1LL << ch.icPrescaler) + "-го фронта"});
            if (ch.filter > 0)
                terms.push_back({fieldBits(field + "IC" + n + "F", ch.filter, 4),
                                 "фильтр IC" + n + "F = " + binary(ch.filter, 4) + ": " +
                                     FilterItems()[static_cast<std::size_t>(ch.filter)].substr(
                                         std::to_string(ch.filter).size() + 2)});
        }
        if (!used) continue;
        if (terms.empty()) terms.push_back({"0", "OCxM = 000"});
        b.terms(assign(T, ccmr), terms);
    }
    for (int c = 0; c < kChannels; ++c) {
        if (!UsesCompare(mode[c])) continue;
        const std::string n = std::to_string(c + 1);
        std::string comment;
        if (IsPwm(mode[c]))
            comment = "скважность " + PercentCaption(100 * DutyOf(ccr[c], mode[c], counter, s.arr), sep);
        else
            comment = "совпадение при CNT = " + number(ccr[c]);
        b.add(assign(T, "CCR" + n) + number(ccr[c]) + ";", comment);
    }
    std::vector<Term> ccer;
    for (int c = 0; c < kChannels; ++c) {
        const std::string n = std::to_string(c + 1);
        const ChannelSettings &ch = s.channels[c];
        if (EncoderInput(s, c)) {
            if (ch.edge == Edge::Falling)
                ccer.push_back({"TIM_CCER_CC" + n + "P", "вход TI" + n + " энкодера инвертирован"});
        } else if (IsCapture(mode[c])) {
            ccer.push_back({"TIM_CCER_CC" + n + "E" + (ch.edge == Edge::Falling ? " | TIM_CCER_CC" + n + "P" : ""),
                            "канал " + n + ": захват включен, " +
                                (ch.edge == Edge::Falling ? "по спаду" : "по фронту")});
        } else if (IsOutput(mode[c])) {
            const bool low = ch.level == Level::Low;
            const bool both = Advanced(timer) && c < kComplementary && ch.complementary;
            std::string code = "TIM_CCER_CC" + n + "E" + (low ? " | TIM_CCER_CC" + n + "P" : "");
            if (both) code += " | TIM_CCER_CC" + n + "NE" + (low ? " | TIM_CCER_CC" + n + "NP" : "");
            ccer.push_back({code, "канал " + n + ": " + (both ? "выходы OC" + n + " и OC" + n + "N" : "выход OC" + n) +
                                      ", активный уровень " + (low ? "низкий" : "высокий")});
        }
    }
    if (!ccer.empty()) b.terms(assign(T, "CCER"), ccer);

    // ---- TIM1: the outputs' master switch, break and dead time in one store.
    if (Advanced(timer)) {
        std::vector<Term> bdtr;
        bdtr.push_back({"TIM_BDTR_MOE", "выходы таймера включены (MOE)"});
        if (s.autoOutput) bdtr.push_back({"TIM_BDTR_AOE", "MOE включится по обновлению после торможения"});
        if (s.breakInput) {
            bdtr.push_back({"TIM_BDTR_BKE", std::string("вход торможения BKIN включен") +
                                                (s.breakLevel == Level::High ? "" : ", активный уровень низкий")});
            if (s.breakLevel == Level::High) bdtr.push_back({"TIM_BDTR_BKP", "активный уровень BKIN высокий"});
        }
        if (dead.dtg != 0)
            bdtr.push_back({hex2(dead.dtg), "мертвое время " + PeriodCaption(dead.reachedNs * 1e-9L, sep) +
                                                " (DTG = " + hex2(dead.dtg) + ")"});
        b.terms(assign(T, "BDTR"), bdtr);
    }

    // ---- Load, clear, enable, start.
    b.add(assign(T, "EGR") + "TIM_EGR_UG;", "событие обновления: загрузить PSC, ARR, CCR");
    b.add(assign(T, "SR") + "~TIM_SR_UIF;", "сбросить флаг обновления, поставленный UG");
    const std::vector<Vector> vectors = VectorsOf(timer, s, context.line);
    std::vector<Term> dier;
    if (s.updateInterrupt) dier.push_back({"TIM_DIER_UIE", "прерывание по событию обновления"});
    for (int c = 0; c < kChannels; ++c) {
        bool on = false;
        for (const Vector &v : vectors) on = on || v.channel[c];
        if (on) dier.push_back({"TIM_DIER_CC" + std::to_string(c + 1) + "IE",
                                "прерывание канала " + std::to_string(c + 1)});
    }
    if (!dier.empty()) b.terms(assign(T, "DIER"), dier);
    for (const Vector &v : vectors) b.add("NVIC_EnableIRQ(" + v.irq + ");", "разрешить " + v.handler + " в NVIC");
    b.add(assign(T, "CR1", "|=") + "TIM_CR1_CEN;", s.onePulse ? "запустить счетчик на один период" : "запустить счетчик");

    // ---- The units: TIMx_Init, then a handler per vector.
    core::CodeUnits units;
    core::CodeUnit &init = units.add(core::CodeUnit::Kind::Function, T + "_Init");
    init.prototype = "void " + T + "_Init(void)";
    init.setup = true;
    std::string summary;
    if (encoder) {
        summary = "энкодер: " + number(s.arr + 1LL) + " отсчетов на оборот";
    } else {
        static const char *const counting[] = {"счет вверх", "счет вниз", "счет вверх-вниз",
                                               "счет вверх-вниз", "счет вверх-вниз"};
        summary = std::string(counting[static_cast<int>(counter)]) + ": " + FrequencyCaption(frequency, sep, 6) +
                  " (период " + PeriodCaption(1 / frequency, sep, 6) + ") при TIMCLK " + clock;
    }
    init.lines = {kBanner, headLine("Function: инициализация таймера " + T), headLine("          " + summary),
                  kBanner, init.prototype, "{"};
    init.needs = {core::kSystemClock};  // PSC and ARR are computed for the timer's clock
    init.remaps = remaps;
    if (maprEnd > maprBegin) init.maprBegin = init.lines.size() + maprBegin, init.maprEnd = init.lines.size() + maprEnd;
    init.lines.insert(init.lines.end(), b.lines.begin(), b.lines.end());
    init.lines.push_back("}");

    for (const Vector &v : vectors) {
        units.add(core::CodeUnit::Kind::Text).lines = {""};
        core::CodeUnit &h = units.add(core::CodeUnit::Kind::Handler, v.handler);
        std::string what = "обработчик прерывания " + T;
        if (Advanced(timer)) what += v.update ? ": событие обновления" : ": захват/сравнение";
        h.lines = {kBanner, headLine("Function: " + what), kBanner, "void " + v.handler + "(void)", "{"};
        h.bodyBegin = h.lines.size();
        Body hb;
        Body inner("    ");
        auto flag = [&](const std::string &comment, const std::string &flagName, const std::string &action) {
            hb.comment(comment);
            hb.add("if(" + T + "->SR & " + flagName + ")");
            hb.add("{");
            inner.lines.clear();
            inner.add(T + "->SR = ~" + flagName + ";", "сбросить флаг");
            inner.comment(action);
            hb.lines.insert(hb.lines.end(), inner.lines.begin(), inner.lines.end());
            hb.add("}");
        };
        if (v.update) flag("событие обновления", "TIM_SR_UIF", "выполнить действия");
        for (int c = 0; c < kChannels; ++c) {
            if (!v.channel[c]) continue;
            const std::string n = std::to_string(c + 1);
            if (IsCapture(mode[c]))
                flag("канал " + n + ": захват", "TIM_SR_CC" + n + "IF",
                     "значение счетчика в момент захвата - в " + T + "->CCR" + n);
            else
                flag("канал " + n + ": счетчик совпал с CCR" + n, "TIM_SR_CC" + n + "IF", "выполнить действия");
        }
        h.lines.insert(h.lines.end(), hb.lines.begin(), hb.lines.end());
        h.bodyEnd = h.lines.size();
        h.lines.push_back("}");
    }
    return units;
}

}  // namespace

core::CodeUnits TimCode(int timer, const TimSettings &s, const core::CodeContext &context)
{
    return generate(timer, s, context, TimerClockOf(LineClocks(context), timer).mhz * 1e6L, std::nullopt);
}

core::CodeUnits TimCode(int timer, const TimSettings &s, const core::CodeContext &context,
                        const ToolsClock::ClockSettings &clock, gpio::DebugPort debugPort)
{
    const TimerClock bus = TimerClockOf(LineClocks(context), timer);
    const long double timerMHz = TimerClockMHz(bus.pclkMHz, ApbDivisorOf(clock, timer));
    return generate(timer, s, context, timerMHz * 1e6L, debugPort);
}

}  // namespace tim
