// The captions and tips of the "Таймеры" tab.
#include "tim/TimView.h"

#include "core/FieldCaption.h"
#include "core/Numbers.h"

#include <cmath>

namespace tim {

namespace {

using FieldCaption::Binary;
using FieldCaption::Tip;

std::string num(long long value) { return std::to_string(value); }

}  // namespace

// ---- Selector items ----------------------------------------------------------------------

const std::vector<std::string> &TimerItems()
{
    static const std::vector<std::string> items = {"TIM1", "TIM2", "TIM3", "TIM4"};
    return items;
}

const std::vector<std::string> &CounterItems()
{
    static const std::vector<std::string> items = {"Вверх", "Вниз", "Вверх-вниз 1", "Вверх-вниз 2",
                                                   "Вверх-вниз 3"};
    return items;
}

const std::vector<std::string> &ModeItems()
{
    static const std::vector<std::string> items = {
        "Выключен",           "ШИМ, режим 1",        "ШИМ, режим 2",
        "Сравнение: нет",     "Сравнение: акт.",     "Сравнение: неакт.",
        "Сравнение: перекл.", "Принудительно неакт.", "Принудительно акт.",
        "Захват: свой вход",  "Захват: вход соседа"};
    return items;
}

const std::vector<std::string> &LevelItems()
{
    static const std::vector<std::string> items = {"Акт. 1", "Акт. 0"};
    return items;
}

const std::vector<std::string> &EdgeItems()
{
    static const std::vector<std::string> items = {"Фронт", "Спад"};
    return items;
}

const std::vector<std::string> &IcPrescalerItems()
{
    static const std::vector<std::string> items = {"/1", "/2", "/4", "/8"};
    return items;
}

const std::vector<std::string> &EncoderItems()
{
    static const std::vector<std::string> items = {"Выключен", "Режим 1 (TI1)", "Режим 2 (TI2)",
                                                   "Режим 3 (TI1, TI2)"};
    return items;
}

const std::vector<std::string> &CkdItems()
{
    static const std::vector<std::string> items = {"CKD=00", "CKD=01", "CKD=10"};
    return items;
}

const std::vector<std::string> &BreakLevelItems()
{
    static const std::vector<std::string> items = {"Акт. 0", "Акт. 1"};
    return items;
}

std::vector<std::string> RemapItems(int timer)
{
    std::vector<std::string> items;
    for (const Remap &r : RemapsOf(timer)) items.emplace_back(r.item);
    return items;
}

// ---- The view ----------------------------------------------------------------------------

TimView ViewOf(int timer, const TimSettings &s, const core::CodeContext &context)
{
    const std::string &sep = context.separator;
    const std::string T = TimerName(timer);
    const TimerClock clock = TimerClockOf(LineClocks(context), timer);
    const long double timerHz = clock.mhz * 1e6L;
    const std::string bus = OnApb2(timer) ? "APB2" : "APB1", pclk = OnApb2(timer) ? "PCLK2" : "PCLK1";
    const CounterMode counter = EffectiveCounter(s);
    const bool centre = CentreAligned(counter), encoder = s.encoder != Encoder::Off;
    auto tip = [](TimView &v, const std::string &name, const std::string &text) { v.tips.push_back({name, text}); };

    TimView v;
    // ---- Clock.
    v.bus = pclk + " = " + FrequencyCaption(clock.pclkMHz * 1e6L, sep);
    v.prescaler = bus + " Prescaler = " + num(clock.apbDivisor);
    v.clock = "TIMCLK = " + FrequencyCaption(timerHz, sep);
    const long double limit = TimerClockLimitMHz(context.line);
    v.clockOver = Numbers::RoundTo15(clock.mhz) > limit;
    std::string clockTip = "Тактовая частота " + T + ": " + pclk + " = " + FrequencyCaption(clock.pclkMHz * 1e6L, sep) +
                           ", " + bus + " Prescaler = " + num(clock.apbDivisor) + ", поэтому TIMCLK = " +
                           (clock.apbDivisor == 1 ? pclk : "2 x " + pclk) + " = " +
                           FrequencyCaption(timerHz, sep) +
                           "\n(при делителе " + bus + ", отличном от 1, таймер получает удвоенную " + pclk +
                           ")\nЗадается на вкладке \"Тактирование\"";
    if (v.clockOver)
        clockTip += "\nВыше допустимых " + FrequencyCaption(limit * 1e6L, sep) + " для " +
                    (context.f103() ? "STM32F103xx" : "STM32F100xx");
    for (const char *name : {"lblTimClock", "lblTimBus", "lblTimApb"}) tip(v, name, clockTip);
    tip(v, "cbbTimNumb",
        "TIM1 - таймер с расширенными возможностями на шине APB2: дополнительные выходы CH1N..CH3N, "
        "мертвое время, вход торможения, счетчик повторений\nTIM2, TIM3, TIM4 - таймеры общего "
        "назначения на шине APB1\nУ каждого таймера свои настройки; выбор только показывает таймер");
    tip(v, "chkBoardTim",
        "Таймер в проекте: его код войдет в файл платы, его выводы - в план выводов\n"
        "Изменение любой настройки таймера ставит эту отметку; снятая отметка сохраняет настройки");

    // ---- Time base.
    const long double counterHz = timerHz / (s.psc + 1);
    const long double frequency = CounterFrequency(timerHz, counter, s.psc, s.arr);
    const long double rate = UpdateRate(timerHz, counter, s.psc, s.arr, Advanced(timer) ? s.repetition : 0);
    v.counterClock = "fCNT = " + FrequencyCaption(counterHz, sep);
    tip(v, "lblTimCnt", "fCNT = TIMCLK / (PSC + 1) = " + FrequencyCaption(timerHz, sep) + " / " +
                            num(s.psc + 1LL) + " = " + FrequencyCaption(counterHz, sep));
    tip(v, "edtTimPsc",
        Tip(T + "_PSC", 15, 0, "PSC", num(s.psc), "счетчик получает TIMCLK / (PSC + 1) = " +
                                                      FrequencyCaption(counterHz, sep)) +
            "\nОт 0 до 65535. Новое значение счетчик берет только по событию обновления: "
            "код сразу после PSC пишет UG, иначе первый период прошел бы со старым делителем");
    tip(v, "edtTimArr",
        Tip(T + "_ARR", 15, 0, "ARR", num(s.arr),
            centre ? "счет 0..ARR..0, период 2 x ARR = " + num(2LL * s.arr) + " тактов счетчика"
                   : "счет от 0 до ARR, период ARR + 1 = " + num(s.arr + 1LL) + " тактов счетчика") +
            "\nОт 1 до 65535");
    const int cms = counter == CounterMode::Center1 ? 1 : counter == CounterMode::Center2 ? 2
                    : counter == CounterMode::Center3 ? 3 : 0;
    const int dir = counter == CounterMode::Down ? 1 : 0;
    v.cr1 = "CMS=" + Binary(cms, 2) + " DIR=" + num(dir) + " ARPE=" + num(s.arpe) + " OPM=" + num(s.onePulse);
    if (Advanced(timer)) v.cr1 += " CKD=" + Binary(static_cast<unsigned>(s.ckd), 2);
    static const char *const cmsWords[] = {"счет в одну сторону", "вверх-вниз, флаги сравнения при счете вниз",
                                           "вверх-вниз, флаги сравнения при счете вверх",
                                           "вверх-вниз, флаги сравнения в обе стороны"};
    const std::string cmsTip = Tip(T + "_CR1", 6, 5, "CMS", Binary(cms, 2), cmsWords[cms]) + "\n" +
                               Tip(T + "_CR1", 4, 4, "DIR", num(dir), dir ? "счет вниз" : "счет вверх");
    std::string cr1Tip = cmsTip + "\n" +
                         Tip(T + "_CR1", 7, 7, "ARPE", num(s.arpe),
                             s.arpe ? "ARR берется по событию обновления" : "ARR действует сразу") +
                         "\n" +
                         Tip(T + "_CR1", 3, 3, "OPM", num(s.onePulse),
                             s.onePulse ? "счетчик останавливается по событию обновления" : "счет без остановки");
    if (Advanced(timer))
        cr1Tip += "\n" + Tip(T + "_CR1", 9, 8, "CKD", Binary(static_cast<unsigned>(s.ckd), 2),
                             "tDTS = " + num(1LL << s.ckd) + " x tCK_INT");
    tip(v, "lblTimCr1", cr1Tip);
    tip(v, "cbbTimCounter",
        cmsTip + (encoder ? "\nВ режиме энкодера направление счета задают входы" : ""));
    tip(v, "chkTimArpe", Tip(T + "_CR1", 7, 7, "ARPE", num(s.arpe),
                             s.arpe ? "новое ARR вступит в силу по событию обновления (буферизовано)"
                                    : "новое ARR действует сразу"));
    tip(v, "chkTimOpm", Tip(T + "_CR1", 3, 3, "OPM", num(s.onePulse),
                            s.onePulse ? "один импульс: по событию обновления счетчик остановится (CEN = 0)"
                                       : "счетчик считает без остановки"));
    tip(v, "chkTimUie",
        Tip(T + "_DIER", 0, 0, "UIE", num(s.updateInterrupt),
            s.updateInterrupt ? "прерывание по событию обновления разрешено" : "прерывание по событию обновления запрещено") +
            "\nФлаг UIF, который ставит UG при настройке, код сбрасывает до разрешения прерывания: "
            "первое прерывание придет через период, а не сразу");
    if (Advanced(timer))
        tip(v, "edtTimRep",
            Tip("TIM1_RCR", 7, 0, "REP", num(s.repetition),
                "событие обновления через RCR + 1 = " + num(s.repetition + 1LL) +
                    (centre ? " полупериодов" : " периодов")) +
                "\nОт 0 до 255");
    if (encoder) {
        v.update = "энкодер: " + num(s.arr + 1LL) + " отсчетов на оборот";
    } else {
        v.update = FrequencyCaption(frequency, sep) + ", период " + PeriodCaption(1 / frequency, sep) +
                   "\nсобытия обновления: " + FrequencyCaption(rate, sep);
    }
    std::string updateTip =
        centre ? "Частота ШИМ = TIMCLK / ((PSC + 1) x 2 x ARR) = " + FrequencyCaption(timerHz, sep) + " / (" +
                     num(s.psc + 1LL) + " x 2 x " + num(s.arr) + ") = " + FrequencyCaption(frequency, sep)
               : "Частота = TIMCLK / ((PSC + 1) x (ARR + 1)) = " + FrequencyCaption(timerHz, sep) + " / (" +
                     num(s.psc + 1LL) + " x " + num(s.arr + 1LL) + ") = " + FrequencyCaption(frequency, sep);
    updateTip += "\nСобытия обновления: " + FrequencyCaption(rate, sep) +
                 (centre ? " (счет вверх-вниз дает два за период)" : "") +
                 (Advanced(timer) && s.repetition > 0 ? ", каждое " + num(s.repetition + 1LL) + "-е по RCR" : "");
    tip(v, "lblTimUpdate", updateTip);
    tip(v, "edtTimTarget",
        "Частота (\"1kHz\", \"50 Hz\", \"0,5Hz\") или период (\"1ms\", \"250us\") счетчика: "
        "кнопка \"Подобрать\" найдет PSC и ARR");
    tip(v, "btnTimSolve",
        "Подобрать PSC и ARR: как можно точнее, при равной точности - с большим ARR (мельче шаг ШИМ)");

    // ---- Channels.
    const Remap &remap = RemapOf(timer, s);
    for (int c = 0; c < kChannels; ++c) {
        const ChannelSettings &ch = s.channels[c];
        ChannelView &cv = v.channels[c];
        const ChannelMode mode = EffectiveMode(s, c);
        const std::string n = num(c + 1), N = "CH" + n, ccmr = T + (c < 2 ? "_CCMR1" : "_CCMR2");
        const int shift = 8 * (c % 2);
        cv.encoderInput = EncoderInput(s, c);
        cv.output = IsOutput(mode);
        cv.capture = IsCapture(mode);
        cv.duty = UsesCompare(mode);
        cv.complementary = Advanced(timer) && c < kComplementary && cv.output;
        cv.pin = remap.channel[c];
        if (Advanced(timer) && c < kComplementary) cv.complementaryPin = remap.complementary[c];
        const std::string name = "TimCh" + n;

        std::string modeTip;
        if (cv.encoderInput) {
            modeTip = "Канал " + n + " - вход TI" + n + " энкодера (" + cv.pin + "): " +
                      Tip(ccmr, shift + 1, shift, "CC" + n + "S", "01", "вход TI" + n);
        } else if (cv.capture) {
            const int input = mode == ChannelMode::CaptureNeighbour ? (c ^ 1) + 1 : c + 1;
            modeTip = Tip(ccmr, shift + 1, shift, "CC" + n + "S", mode == ChannelMode::CaptureNeighbour ? "10" : "01",
                          "захват по входу TI" + num(input) + " (" + remap.channel[input - 1] + ")");
        } else if (cv.output) {
            static const char *const words[] = {
                "", "ШИМ, режим 1: выход активен, пока CNT < CCR" , "ШИМ, режим 2: выход активен, пока CNT >= CCR",
                "сравнение: выход не меняется, совпадение только ставит флаг",
                "сравнение: при совпадении CNT с CCR выход становится активным",
                "сравнение: при совпадении CNT с CCR выход становится неактивным",
                "сравнение: при совпадении CNT с CCR выход переключается",
                "выход принудительно неактивен", "выход принудительно активен"};
            static const int bits[] = {0, 6, 7, 0, 1, 2, 3, 4, 5};
            const int m = static_cast<int>(mode);
            modeTip = Tip(ccmr, shift + 6, shift + 4, "OC" + n + "M", Binary(bits[m], 3),
                          std::string(words[m]) + (IsPwm(mode) ? n : "")) +
                      "\n" + Tip(ccmr, shift + 1, shift, "CC" + n + "S", "00", "канал - выход");
        } else {
            modeTip = "Канал " + n + " выключен: " + T + "_CCER, бит " + num(4 * c) + " CC" + n + "E = 0";
        }
        tip(v, "cbb" + name + "Mode", modeTip + "\nВывод канала: " + cv.pin);

        if (cv.duty) {
            try {
                const DutyInput duty = ParseDuty(ch.duty, sep);
                const int ccr = CompareValue(duty, mode, counter, s.arr);
                const std::string share =
                    IsPwm(mode) ? PercentCaption(100 * DutyOf(ccr, mode, counter, s.arr), sep)
                                : PercentCaption(100.0L * ccr / (s.arr + 1), sep);
                cv.value = duty.percent ? "CCR" + n + "=" + num(ccr) : share;
                std::string valueTip = Tip(T + "_CCR" + n, 15, 0, "CCR" + n, num(ccr), "");
                valueTip.resize(valueTip.size() - 2);  // no meaning after the value
                if (IsPwm(mode))
                    valueTip += ": скважность " + share + " (ARR = " + num(s.arr) + ")";
                else
                    valueTip += ": совпадение при CNT = " + num(ccr) + ", через " +
                                PeriodCaption(ccr / counterHz, sep) + " после начала периода";
                tip(v, "lbl" + name + "Value", valueTip);
            } catch (const Numbers::ConversionError &e) {
                cv.value = "?";
                tip(v, "lbl" + name + "Value", e.what());
            }
            tip(v, "edt" + name + "Duty",
                "Скважность в процентах (\"25%\") или значение CCR" + n +
                    " (\"250\"); другое показано рядом\n0..100 %; в ШИМ режиме 1 при счете вверх 100 % - "
                    "это CCR" + n + " = ARR + 1 = " + num(s.arr + 1LL));
            tip(v, "chk" + name + "Preload",
                Tip(ccmr, shift + 3, shift + 3, "OC" + n + "PE", num(ch.preload),
                    ch.preload ? "новое CCR" + n + " вступит в силу по событию обновления"
                               : "новое CCR" + n + " действует сразу"));
        }
        if (cv.output) {
            const bool low = ch.level == Level::Low;
            tip(v, "cbb" + name + "Pol",
                Tip(T + "_CCER", 4 * c + 1, 4 * c + 1, "CC" + n + "P", low ? "1" : "0",
                    low ? "активный уровень выхода - 0" : "активный уровень выхода - 1"));
        }
        if (cv.capture) {
            tip(v, "cbb" + name + "Edge",
                Tip(T + "_CCER", 4 * c + 1, 4 * c + 1, "CC" + n + "P", ch.edge == Edge::Falling ? "1" : "0",
                    cv.encoderInput ? (ch.edge == Edge::Falling ? "вход энкодера инвертирован" : "вход энкодера не инвертирован")
                                    : (ch.edge == Edge::Falling ? "захват по спаду" : "захват по фронту")) +
                    "\nТаймеры этой серии захватывают один фронт: по фронту или по спаду");
            tip(v, "cbb" + name + "IcPsc",
                Tip(ccmr, shift + 3, shift + 2, "IC" + n + "PSC", Binary(static_cast<unsigned>(ch.icPrescaler), 2),
                    ch.icPrescaler == 0 ? "захват по каждому фронту"
                                        : "захват по каждому " + num(1LL << ch.icPrescaler) + "-му фронту"));
            const InputFilter f = FilterOf(ch.filter);
            tip(v, "cbb" + name + "Filter",
                Tip(ccmr, shift + 7, shift + 4, "IC" + n + "F", Binary(static_cast<unsigned>(ch.filter), 4),
                    ch.filter == 0 ? "без фильтра, выборка с частотой fDTS"
                                   : "фронт принимается после " + num(f.samples) + " одинаковых выборок с частотой " +
                                         (f.fromDts ? "fDTS" : "fCK_INT") +
                                         (f.divisor > 1 ? " / " + num(f.divisor) : "")) +
                    (Advanced(timer) ? "\nfDTS задает CKD: сейчас TIMCLK / " + num(1LL << s.ckd) : "\nfDTS = TIMCLK"));
            if (!cv.encoderInput) {
                const CaptureRange r = CaptureRangeOf(timerHz, s.psc, s.arr, ch.icPrescaler, ch.filter,
                                                      Advanced(timer) ? s.ckd : 0);
                cv.range = FrequencyCaption(r.lowestHz, sep, 4) + ".." + FrequencyCaption(r.highestHz, sep, 4);
                tip(v, "lbl" + name + "Range",
                    "Частоты, которые измерит захват при PSC = " + num(s.psc) + ": от " +
                        FrequencyCaption(r.lowestHz, sep) + " (между двумя захватами один период счетчика, " +
                        num(s.arr + 1LL) + " тактов) до " + FrequencyCaption(r.highestHz, sep) +
                        " (разность захватов в один такт, а вход успевает пройти фильтр)");
            }
        }
        if (!cv.encoderInput && mode != ChannelMode::Off)
            tip(v, "chk" + name + "Ie",
                Tip(T + "_DIER", c + 1, c + 1, "CC" + n + "IE", num(ch.interrupt),
                    ch.interrupt ? "прерывание канала " + n + " разрешено" : "прерывание канала " + n + " запрещено") +
                    (cv.capture ? " (по захвату)" : " (по совпадению CNT с CCR" + n + ")"));
        if (cv.complementary)
            tip(v, "chk" + name + "N",
                Tip("TIM1_CCER", 4 * c + 2, 4 * c + 2, "CC" + n + "NE", num(ch.complementary),
                    ch.complementary ? "дополнительный выход " + N + "N на " + cv.complementaryPin +
                                           ": инверсия OC" + n + " с мертвым временем"
                                     : "дополнительный выход " + N + "N (" + cv.complementaryPin + ") выключен"));
    }

    // ---- Encoder.
    if (encoder) {
        const int m = static_cast<int>(s.encoder);
        const int perPulse = s.encoder == Encoder::Mode3 ? 4 : 2;
        v.encoder = "SMS=" + Binary(m, 3) + ": " + num(s.arr + 1LL) + " отсчетов\nна оборот, " +
                    Numbers::FormatGeneral((s.arr + 1.0L) / perPulse, sep) + " имп./об.";
    } else {
        v.encoder = "SMS=000";
    }
    static const char *const smsWords[] = {"энкодер выключен, счет от внутреннего тактирования",
                                           "энкодер, режим 1: счет по фронтам TI1, направление по уровню TI2",
                                           "энкодер, режим 2: счет по фронтам TI2, направление по уровню TI1",
                                           "энкодер, режим 3: счет по фронтам TI1 и TI2, направление по уровню другого"};
    const std::string smsTip =
        Tip(T + "_SMCR", 2, 0, "SMS", Binary(static_cast<unsigned>(s.encoder), 3), smsWords[static_cast<int>(s.encoder)]) +
        (encoder ? "\nКаналы 1 и 2 - входы энкодера (" + std::string(remap.channel[0]) + ", " + remap.channel[1] +
                       "); " + num(s.encoder == Encoder::Mode3 ? 4 : 2) + " отсчета на период сигнала датчика, "
                       "ARR + 1 = " + num(s.arr + 1LL) + " отсчетов на оборот"
                 : "");
    tip(v, "cbbTimEncoder", smsTip);
    tip(v, "lblTimEncoder", smsTip);

    // ---- TIM1: dead time, break, automatic output.
    if (Advanced(timer)) {
        v.breakPin = remap.breakIn;
        try {
            const long double ns = ParseDeadTimeNs(s.deadTimeNs);
            const DeadTime d = EncodeDeadTimeAt(ns, timerHz, s.ckd, sep);
            v.deadTimeBeyond = !d.reachable;
            v.deadTime = "DTG=0x" + std::string(1, "0123456789ABCDEF"[d.dtg >> 4]) + "0123456789ABCDEF"[d.dtg & 15] +
                         ": " + PeriodCaption(d.reachedNs * 1e-9L, sep, 6) + "\nCKD делит и фильтры";
            const long double tdts = 1e9L / timerHz * (1 << s.ckd);
            std::string deadTip =
                Tip("TIM1_BDTR", 7, 0, "DTG", Binary(static_cast<unsigned>(d.dtg), 8),
                    "мертвое время " + num(DeadTimeUnits(d.dtg)) + " x tDTS = " +
                        PeriodCaption(d.reachedNs * 1e-9L, sep) + " при tDTS = " + PeriodCaption(tdts * 1e-9L, sep)) +
                "\nБлижайшее к " + PeriodCaption(ns * 1e-9L, sep) +
                " из достижимых; CKD задает tDTS и частоту выборки входных фильтров";
            if (!d.reachable) deadTip = d.message + "\n" + deadTip;
            tip(v, "lblTimDeadTime", deadTip);
        } catch (const Numbers::ConversionError &e) {
            v.deadTime = "DTG=?";
            tip(v, "lblTimDeadTime", e.what());
        }
        tip(v, "edtTimDeadNs",
            "Мертвое время в наносекундах между выключением одного выхода пары (OCx, OCxN) и "
            "включением другого; DTG и CKD подбираются к ближайшему достижимому");
        tip(v, "cbbTimCkd",
            Tip("TIM1_CR1", 9, 8, "CKD", Binary(static_cast<unsigned>(s.ckd), 2),
                "tDTS = " + num(1LL << s.ckd) + " x tCK_INT = " +
                    PeriodCaption((1 << s.ckd) / timerHz, sep)) +
                "\nCKD задает шаг мертвого времени и частоту выборки входных фильтров");
        tip(v, "chkTimBreak",
            Tip("TIM1_BDTR", 12, 12, "BKE", num(s.breakInput),
                s.breakInput ? "вход торможения BKIN (" + v.breakPin + ") выключает выходы (MOE = 0)"
                             : "вход торможения BKIN не используется"));
        tip(v, "cbbTimBreakPol", Tip("TIM1_BDTR", 13, 13, "BKP", s.breakLevel == Level::High ? "1" : "0",
                                     s.breakLevel == Level::High ? "торможение уровнем 1 на BKIN"
                                                                 : "торможение уровнем 0 на BKIN"));
        tip(v, "chkTimAoe", Tip("TIM1_BDTR", 14, 14, "AOE", num(s.autoOutput),
                                s.autoOutput ? "после торможения MOE включится по событию обновления"
                                             : "после торможения MOE включает только программа"));
    }

    // ---- Remap.
    {
        const std::vector<Remap> &all = RemapsOf(timer);
        std::string pins;
        for (int c = 0; c < kChannels; ++c) pins += (c ? ", CH" : "CH") + num(c + 1) + " " + remap.channel[c];
        if (Advanced(timer))
            for (int c = 0; c < kComplementary; ++c) pins += ", CH" + num(c + 1) + "N " + remap.complementary[c];
        if (Advanced(timer)) pins += ", BKIN " + std::string(remap.breakIn);
        std::string remapTip;
        if (timer == 3) {
            remapTip = "Ремап TIM4 ведет на PD12..PD15, которых у LQFP48 нет";
        } else {
            const int width = timer == 3 ? 1 : 2, low = 6 + 2 * timer;
            static const char *const codes[kTimers][4] = {
                {"00", "01"}, {"00", "01", "10", "11"}, {"00", "10"}, {"0"}};
            const std::size_t at = static_cast<std::size_t>(&remap - all.data());
            remapTip = Tip("AFIO_MAPR", low + width - 1, low, T + "_REMAP", codes[timer][at], remap.what);
        }
        remapTip += "\nВыводы: " + pins + "\nВ списке только ремапы, выводы которых есть у корпуса LQFP48";
        if (NeedsJtagOff(timer, s)) remapTip += "\nPA15, PB3, PB4 заняты JTAG: код выключает JTAG (SWD остается)";
        tip(v, "cbbTimRemap", remapTip);
    }
    return v;
}

std::string SolveCaption(const Solution &solution, const Target &target, const std::string &separator)
{
    if (!solution.found) {
        const bool over = solution.refusal == Solution::Refusal::Over;
        if (target.period)
            return std::string("Нельзя: ") + (over ? "короче " : "длиннее ") +
                   PeriodCaption(1 / solution.limitHz, separator, 4);
        return std::string("Нельзя: ") + (over ? "выше " : "ниже ") +
               FrequencyCaption(solution.limitHz, separator, 4);
    }
    const std::string frequency = FrequencyCaption(solution.reachedHz, separator, 6);
    const std::string reached =
        target.period ? PeriodCaption(1 / solution.reachedHz, separator, 6) + " (" + frequency + ")" : frequency;
    return reached + ", ошибка " + PercentCaption(solution.errorPercent, separator);
}

std::string SolveTip(const Solution &solution, const Target &target, long double timerHz,
                     const std::string &separator)
{
    if (!solution.found) return solution.message;
    return "PSC = " + num(solution.psc) + ", ARR = " + num(solution.arr) + " при TIMCLK " +
           FrequencyCaption(timerHz, separator) + ": " + FrequencyCaption(solution.reachedHz, separator) +
           " (период " + PeriodCaption(1 / solution.reachedHz, separator) + ")\nЦель " +
           (target.period ? PeriodCaption(target.value, separator) : FrequencyCaption(target.value, separator)) +
           ", ошибка " + PercentCaption(solution.errorPercent, separator) +
           "\nИз равно точных выбран наибольший ARR: мельче шаг скважности";
}

}  // namespace tim
