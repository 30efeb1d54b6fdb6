// The timers' calculations: clock, time base, solver, duty, capture range, dead time, pins.
#include "tim/Tim.h"

#include "clock/ClockTree.h"
#include "core/Numbers.h"
#include "core/Quoted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace tim {

namespace {

// `value` rounded to `digits` significant digits (a caption shows no more).
long double roundSignificant(long double value, int digits)
{
    if (value == 0 || !std::isfinite(value)) return value;
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
    return std::strtold(text, nullptr);
}

// In the first of `units` (each its size and name, largest first) that the value reaches,
// the last one for smaller values.
std::string scaled(long double value, const std::string &separator, int digits,
                   std::initializer_list<std::pair<long double, const char *>> units)
{
    const long double rounded = roundSignificant(value, digits);
    const auto *unit = units.begin();
    for (const auto *u = units.begin(); u != units.end(); ++u) {
        unit = u;
        if (std::fabs(rounded) >= u->first) break;
    }
    return Numbers::FormatGeneral(roundSignificant(rounded / unit->first, digits), separator) + unit->second;
}

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

// A decimal number written with '.' or ',' (not both), digits only around it.
std::optional<long double> decimal(const std::string &text)
{
    if (text.empty()) return std::nullopt;
    std::string number = text;
    int separators = 0;
    for (char &c : number) {
        if (c == ',' || c == '.') {
            c = '.';
            ++separators;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    if (separators > 1 || number == ".") return std::nullopt;
    try {
        const long double value = Numbers::ParseDecimal(number, ".");
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const Numbers::ConversionError &) {
        return std::nullopt;
    }
}

}  // namespace

std::string TimerName(int timer) { return "TIM" + std::to_string(timer + 1); }

bool IsOutput(ChannelMode m) { return m >= ChannelMode::Pwm1 && m <= ChannelMode::ForcedActive; }
bool IsCapture(ChannelMode m)
{
    return m == ChannelMode::CaptureOwn || m == ChannelMode::CaptureNeighbour;
}
bool IsPwm(ChannelMode m) { return m == ChannelMode::Pwm1 || m == ChannelMode::Pwm2; }
bool UsesCompare(ChannelMode m) { return m >= ChannelMode::Pwm1 && m <= ChannelMode::Toggle; }

// ---- Clock -------------------------------------------------------------------------------

long double TimerClockMHz(long double pclkMHz, int apbDivisor)
{
    return apbDivisor == 1 ? pclkMHz : 2 * pclkMHz;
}

int ApbDivisorOf(const ToolsClock::Frequencies &clocks, int timer)
{
    const long double pclk = OnApb2(timer) ? clocks.pclk2 : clocks.pclk1;
    if (pclk <= 0 || clocks.hclk <= 0) return 1;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(clocks.hclk / pclk))));
}

int ApbDivisorOf(const ToolsClock::ClockSettings &clock, int timer)
{
    const bool f103 = clock.line == ToolsClock::DeviceLine::F103;
    const int position = OnApb2(timer) ? (f103 ? clock.f103.apb2 : clock.f100.apb2)
                                       : (f103 ? clock.f103.apb1 : clock.f100.apb1);
    return ToolsClock::ApbDivisor(position);
}

TimerClock TimerClockOf(const ToolsClock::Frequencies &clocks, int timer)
{
    TimerClock c;
    c.pclkMHz = OnApb2(timer) ? clocks.pclk2 : clocks.pclk1;
    c.apbDivisor = ApbDivisorOf(clocks, timer);
    c.mhz = TimerClockMHz(c.pclkMHz, c.apbDivisor);
    return c;
}

const ToolsClock::Frequencies &LineClocks(const core::CodeContext &context)
{
    return context.f103() ? context.clocks.f103 : context.clocks.f100;
}

long double TimerClockLimitMHz(ToolsClock::DeviceLine line)
{
    return line == ToolsClock::DeviceLine::F103 ? 72 : 24;
}

// ---- Time base ---------------------------------------------------------------------------

long long PeriodTicks(CounterMode mode, int arr)
{
    return CentreAligned(mode) ? 2LL * arr : arr + 1LL;
}

long double CounterFrequency(long double timerHz, CounterMode mode, int psc, int arr)
{
    return timerHz / (static_cast<long double>(psc + 1) * PeriodTicks(mode, arr));
}

long double UpdateRate(long double timerHz, CounterMode mode, int psc, int arr, int rcr)
{
    const long double perPeriod = CentreAligned(mode) ? 2 : 1;
    return CounterFrequency(timerHz, mode, psc, arr) * perPeriod / (rcr + 1);
}

// ---- Solver ------------------------------------------------------------------------------

Target ParseTarget(const std::string &typed)
{
    const std::string text = trimmed(typed);
    std::size_t split = 0;
    while (split < text.size() &&
           ((text[split] >= '0' && text[split] <= '9') || text[split] == '.' || text[split] == ','))
        ++split;
    const std::optional<long double> number = decimal(text.substr(0, split));
    const std::string unit = trimmed(text.substr(split));
    struct Unit {
        const char *name;
        bool period;
        long double scale;
    };
    static const Unit units[] = {
        {"", false, 1},       {"Hz", false, 1},     {"hz", false, 1},     {"HZ", false, 1},
        {"Гц", false, 1},     {"kHz", false, 1e3L}, {"KHz", false, 1e3L}, {"khz", false, 1e3L},
        {"KHZ", false, 1e3L}, {"кГц", false, 1e3L}, {"MHz", false, 1e6L}, {"Mhz", false, 1e6L},
        {"MHZ", false, 1e6L}, {"МГц", false, 1e6L}, {"s", true, 1},       {"с", true, 1},
        {"ms", true, 1e-3L},  {"мс", true, 1e-3L},  {"us", true, 1e-6L},  {"µs", true, 1e-6L},
        {"мкс", true, 1e-6L}, {"ns", true, 1e-9L},  {"нс", true, 1e-9L},
    };
    if (number && *number > 0)
        for (const Unit &u : units)
            if (unit == u.name) {
                Target t;
                t.period = u.period;
                t.value = *number * u.scale;
                if (std::isfinite(t.value) && t.value > 0 && std::isfinite(t.hz())) return t;
            }
    throw Numbers::ConversionError(
        Quote::Typed(typed) +
        " не является частотой или периодом: нужно положительное число и единица, например "
        "\"1kHz\", \"50 Hz\", \"0,5Hz\", \"1ms\" или \"250us\"");
}

Solution Solve(const Target &target, long double timerHz, CounterMode mode,
               const std::string &separator)
{
    Solution best;
    const bool centre = CentreAligned(mode);
    // The TIMCLK cycles one period of the target takes.
    const long double cycles = Numbers::RoundTo15(target.period ? timerHz * target.value
                                                                : timerHz / target.value);
    const long double most = centre ? 65536.0L * 2 * 65535 : 65536.0L * 65536;
    const std::string clock = FrequencyCaption(timerHz, separator);
    if (!(cycles >= 2)) {
        best.refusal = Solution::Refusal::Over;
        best.limitHz = timerHz / 2;
        best.message = target.period
                           ? "Период " + PeriodCaption(target.value, separator) +
                                 " короче наименьшего: 2 / " + clock + " = " +
                                 PeriodCaption(2 / timerHz, separator) + " (PSC = 0, ARR = 1)"
                           : "Частота " + FrequencyCaption(target.value, separator) +
                                 " выше наибольшей: " + clock + " / 2 = " +
                                 FrequencyCaption(timerHz / 2, separator) + " (PSC = 0, ARR = 1)";
        return best;
    }
    if (cycles > most) {
        best.refusal = Solution::Refusal::Under;
        best.limitHz = timerHz / most;
        const std::string product = centre ? "(65536 x 2 x 65535)" : "(65536 x 65536)";
        best.message = target.period
                           ? "Период " + PeriodCaption(target.value, separator) +
                                 " длиннее наибольшего: " + product + " / " + clock + " = " +
                                 PeriodCaption(most / timerHz, separator)
                           : "Частота " + FrequencyCaption(target.value, separator) +
                                 " ниже наименьшей: " + clock + " / " + product + " = " +
                                 FrequencyCaption(timerHz / most, separator);
        return best;
    }
    // Every prescaler from 1 up, the nearest periods around the one it would need; the
    // smallest error first, then the larger ARR. Exact pairs give an error of exactly 0.
    constexpr long double kSame = 1e-15L;
    long double bestError = -1;
    const long long lastPrescaler = std::min<long long>(65536, static_cast<long long>(cycles / 2) + 1);
    for (long long p = 1; p <= lastPrescaler; ++p) {
        const long double wanted = cycles / (centre ? 2.0L * p : p);  // ARR (centre) or ARR + 1
        const long long low = centre ? 1 : 2, high = centre ? 65535 : 65536;
        const long long floorValue = static_cast<long long>(std::floor(wanted));
        for (long long candidate : {floorValue, floorValue + 1}) {
            const long long v = std::clamp(candidate, low, high);
            const long double ticks = static_cast<long double>(p) * (centre ? 2 * v : v);
            const long double error = std::fabs(target.period ? ticks / cycles - 1 : cycles / ticks - 1);
            const int arr = static_cast<int>(centre ? v : v - 1);
            if (bestError < 0 || error < bestError - kSame ||
                (error <= bestError + kSame && arr > best.arr)) {
                bestError = error;
                best.found = true;
                best.psc = static_cast<int>(p - 1);
                best.arr = arr;
            }
        }
        // ARR only falls as the prescaler grows: the first exact pair has the largest.
        if (bestError == 0) break;
    }
    best.reachedHz = CounterFrequency(timerHz, mode, best.psc, best.arr);
    const long double ticks = static_cast<long double>(best.psc + 1) * PeriodTicks(mode, best.arr);
    const long double error = target.period ? ticks / cycles - 1 : cycles / ticks - 1;
    best.errorPercent = std::fabs(error) < 1e-13L ? 0 : 100 * error;
    return best;
}

// ---- Channels ----------------------------------------------------------------------------

DutyInput ParseDuty(const std::string &typed, const std::string &separator)
{
    std::string text = trimmed(typed);
    DutyInput d;
    d.percent = !text.empty() && text.back() == '%';
    if (d.percent) text = trimmed(text.substr(0, text.size() - 1));
    (void)separator;  // both '.' and ',' are read
    const std::optional<long double> number = decimal(text);
    if (d.percent) {
        if (!number)
            throw Numbers::ConversionError(Quote::Typed(typed) + " не является скважностью в %");
        if (*number > 100)
            throw Numbers::ConversionError("Скважность " + Quote::Typed(typed) +
                                           " больше 100 %: допустимо от 0 до 100 %");
        d.value = *number;
        return d;
    }
    if (!number || *number != std::floor(*number) || *number > 65535)
        throw Numbers::ConversionError(
            Quote::Typed(typed) +
            " не является ни скважностью в % (\"25%\"), ни значением CCR от 0 до 65535");
    d.value = *number;
    return d;
}

int CompareValue(const DutyInput &duty, ChannelMode mode, CounterMode counter, int arr)
{
    if (!duty.percent) return static_cast<int>(duty.value);
    const long double share = duty.value / 100;
    const bool pwm2 = mode == ChannelMode::Pwm2;
    if (!IsPwm(mode)) return static_cast<int>(std::lround(static_cast<double>(share * (arr + 1))));
    if (CentreAligned(counter)) {
        const long n = std::lround(static_cast<double>(share * arr));
        return static_cast<int>(pwm2 ? arr - n : n);
    }
    const long n = std::lround(static_cast<double>(share * (arr + 1)));
    if (counter == CounterMode::Up) return static_cast<int>(pwm2 ? arr + 1 - n : n);
    // Counting down, PWM mode 1 is active while CNT <= CCR: n ticks need CCR = n - 1.
    return static_cast<int>(std::clamp<long>(pwm2 ? arr - n : n - 1, 0, arr));
}

long double DutyOf(int ccr, ChannelMode mode, CounterMode counter, int arr)
{
    const long long period = PeriodTicks(counter, arr);
    long long active;  // ticks of PWM mode 1
    if (CentreAligned(counter))
        active = 2LL * std::min(ccr, arr);
    else if (counter == CounterMode::Up)
        active = std::min<long long>(ccr, arr + 1LL);
    else
        active = std::min(ccr, arr) + 1LL;
    if (mode == ChannelMode::Pwm2) active = period - active;
    return static_cast<long double>(active) / period;
}

InputFilter FilterOf(int filter)
{
    static const InputFilter filters[16] = {
        {1, 1, true},   {1, 2, false},  {1, 4, false},  {1, 8, false},
        {2, 6, true},   {2, 8, true},   {4, 6, true},   {4, 8, true},
        {8, 6, true},   {8, 8, true},   {16, 5, true},  {16, 6, true},
        {16, 8, true},  {32, 5, true},  {32, 6, true},  {32, 8, true},
    };
    return filters[std::clamp(filter, 0, 15)];
}

const std::vector<std::string> &FilterItems()
{
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list{"нет"};
        for (int f = 1; f < 16; ++f) {
            const InputFilter i = FilterOf(f);
            std::string item = std::to_string(f);
            item += i.fromDts ? ": fDTS" : ": fCK";
            if (i.divisor > 1) item.append("/").append(std::to_string(i.divisor));
            item.append(" N=").append(std::to_string(i.samples));
            list.push_back(item);
        }
        return list;
    }();
    return items;
}

CaptureRange CaptureRangeOf(long double timerHz, int psc, int arr, int icPrescaler, int filter,
                            int ckd)
{
    const long double counterHz = timerHz / (psc + 1);
    const long double edges = 1 << std::clamp(icPrescaler, 0, 3);
    const InputFilter f = FilterOf(filter);
    const long double base = f.fromDts ? timerHz / (1 << std::clamp(ckd, 0, 2)) : timerHz;
    const long double inputMost = base / f.divisor / (2 * f.samples);
    CaptureRange r;
    r.lowestHz = counterHz * edges / (arr + 1.0L);
    r.highestHz = std::min(counterHz * edges, inputMost);
    return r;
}

// ---- Dead time ---------------------------------------------------------------------------

int DeadTimeUnits(int dtg)
{
    dtg &= 0xFF;
    if ((dtg & 0x80) == 0) return dtg;
    if ((dtg & 0xC0) == 0x80) return (64 + (dtg & 0x3F)) * 2;
    if ((dtg & 0xE0) == 0xC0) return (32 + (dtg & 0x1F)) * 8;
    return (32 + (dtg & 0x1F)) * 16;
}

long double ParseDeadTimeNs(const std::string &typed)
{
    const std::string text = trimmed(typed);
    std::string number = text;
    if (number.size() > 2 && number.compare(number.size() - 2, 2, "ns") == 0)
        number = trimmed(number.substr(0, number.size() - 2));
    const std::optional<long double> value = decimal(number);
    if (!value)
        throw Numbers::ConversionError(Quote::Typed(typed) +
                                       " не является временем в наносекундах (\"500\")");
    return *value;
}

namespace {

DeadTime encode(long double ns, long double timerHz, int firstCkd, int lastCkd,
                const std::string &separator)
{
    const long double tick = 1e9L / timerHz;  // tCK_INT in ns
    DeadTime best;
    long double bestDistance = -1;
    for (int ckd = firstCkd; ckd <= lastCkd; ++ckd)
        for (int dtg = 0; dtg < 256; ++dtg) {
            const long double reached = static_cast<long double>(DeadTimeUnits(dtg) << ckd) * tick;
            const long double distance = std::fabs(reached - ns);
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best.dtg = dtg;
                best.ckd = ckd;
                best.reachedNs = reached;
            }
        }
    const long double most = static_cast<long double>(DeadTimeUnits(0xFF) << lastCkd) * tick;
    if (ns > most * (1 + 1e-12L)) {
        best.reachable = false;
        static const char *const ckdBits[] = {"00", "01", "10"};
        best.message = "Мертвое время " + PeriodCaption(ns * 1e-9L, separator) +
                       " недостижимо: не более " + PeriodCaption(most * 1e-9L, separator) +
                       " (DTG = 0xFF, CKD = " + ckdBits[lastCkd] + ") при TIMCLK " +
                       FrequencyCaption(timerHz, separator);
    }
    return best;
}

}  // namespace

DeadTime EncodeDeadTime(long double ns, long double timerHz, const std::string &separator)
{
    return encode(ns, timerHz, 0, 2, separator);
}

DeadTime EncodeDeadTimeAt(long double ns, long double timerHz, int ckd, const std::string &separator)
{
    ckd = std::clamp(ckd, 0, 2);
    return encode(ns, timerHz, ckd, ckd, separator);
}

// ---- Pins --------------------------------------------------------------------------------

const std::vector<Remap> &RemapsOf(int timer, core::Package)
{
    // RM0008, 9.3.7 to 9.3.10: the remaps whose pins LQFP48 has (TIM1's full remap and
    // TIM3's go to port E and port C's PC6..PC9, TIM4's to PD12..PD15, which it lacks).
    static const std::vector<Remap> remaps[kTimers] = {
        {{"Без ремапа", nullptr, "выводы по умолчанию", {"PA8", "PA9", "PA10", "PA11"},
          {"PB13", "PB14", "PB15"}, "PB12"},
         {"Частичный ремап", "AFIO_MAPR_TIM1_REMAP_PARTIALREMAP", "частичный ремап",
          {"PA8", "PA9", "PA10", "PA11"}, {"PA7", "PB0", "PB1"}, "PA6"}},
        {{"Без ремапа", nullptr, "выводы по умолчанию", {"PA0", "PA1", "PA2", "PA3"}, {}, nullptr},
         {"Частичный 1", "AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1", "частичный ремап 1",
          {"PA15", "PB3", "PA2", "PA3"}, {}, nullptr},
         {"Частичный 2", "AFIO_MAPR_TIM2_REMAP_PARTIALREMAP2", "частичный ремап 2",
          {"PA0", "PA1", "PB10", "PB11"}, {}, nullptr},
         {"Полный ремап", "AFIO_MAPR_TIM2_REMAP_FULLREMAP", "полный ремап",
          {"PA15", "PB3", "PB10", "PB11"}, {}, nullptr}},
        {{"Без ремапа", nullptr, "выводы по умолчанию", {"PA6", "PA7", "PB0", "PB1"}, {}, nullptr},
         {"Частичный ремап", "AFIO_MAPR_TIM3_REMAP_PARTIALREMAP", "частичный ремап",
          {"PB4", "PB5", "PB0", "PB1"}, {}, nullptr}},
        {{"Без ремапа", nullptr, "выводы по умолчанию", {"PB6", "PB7", "PB8", "PB9"}, {}, nullptr}},
    };
    return remaps[std::clamp(timer, 0, kTimers - 1)];
}

const Remap &RemapOf(int timer, const TimSettings &s)
{
    const std::vector<Remap> &all = RemapsOf(timer);
    return all[static_cast<std::size_t>(std::clamp<int>(s.remap, 0, int(all.size()) - 1))];
}

std::string RemapField(int timer) { return "AFIO_MAPR_" + TimerName(timer) + "_REMAP"; }

bool EncoderInput(const TimSettings &s, int channel)
{
    return s.encoder != Encoder::Off && channel < 2;
}

ChannelMode EffectiveMode(const TimSettings &s, int channel)
{
    return EncoderInput(s, channel) ? ChannelMode::CaptureOwn : s.channels[channel].mode;
}

std::vector<PinUse> PinUses(int timer, const TimSettings &s)
{
    const Remap &r = RemapOf(timer, s);
    const std::string name = TimerName(timer);
    std::vector<PinUse> uses;
    auto use = [&uses](const std::string &pin, const std::string &signal, bool output) {
        for (PinUse &u : uses)
            if (u.pin == pin) {
                u.output = u.output || output;
                return;
            }
        uses.push_back({pin, signal, output});
    };
    for (int c = 0; c < kChannels; ++c) {
        const ChannelMode m = EffectiveMode(s, c);
        const int from = m == ChannelMode::CaptureNeighbour ? c ^ 1 : c;
        if (IsOutput(m)) use(r.channel[c], name + "_CH" + std::to_string(c + 1), true);
        if (IsCapture(m)) use(r.channel[from], name + "_CH" + std::to_string(from + 1), false);
    }
    if (Advanced(timer)) {
        for (int c = 0; c < kComplementary; ++c)
            if (s.channels[c].complementary && IsOutput(EffectiveMode(s, c)))
                use(r.complementary[c], name + "_CH" + std::to_string(c + 1) + "N", true);
        if (s.breakInput) use(r.breakIn, name + "_BKIN", false);
    }
    return uses;
}

bool NeedsJtagOff(int timer, const TimSettings &s)
{
    for (const PinUse &u : PinUses(timer, s))
        if (u.pin == "PA15" || u.pin == "PB3" || u.pin == "PB4") return true;
    return false;
}

// ---- Interrupts --------------------------------------------------------------------------

std::vector<Vector> VectorsOf(int timer, const TimSettings &s, ToolsClock::DeviceLine line)
{
    std::array<bool, kChannels> channels{};
    bool anyChannel = false;
    for (int c = 0; c < kChannels; ++c) {
        channels[c] = s.channels[c].interrupt && !EncoderInput(s, c) &&
                      s.channels[c].mode != ChannelMode::Off;
        anyChannel = anyChannel || channels[c];
    }
    std::vector<Vector> vectors;
    if (Advanced(timer)) {
        // The value line shares TIM1's update vector with TIM16.
        const std::string up = line == ToolsClock::DeviceLine::F103 ? "TIM1_UP" : "TIM1_UP_TIM16";
        if (s.updateInterrupt) vectors.push_back({up + "_IRQHandler", up + "_IRQn", true, {}});
        if (anyChannel) vectors.push_back({"TIM1_CC_IRQHandler", "TIM1_CC_IRQn", false, channels});
        return vectors;
    }
    if (s.updateInterrupt || anyChannel) {
        const std::string name = TimerName(timer);
        vectors.push_back({name + "_IRQHandler", name + "_IRQn", s.updateInterrupt, channels});
    }
    return vectors;
}

// ---- Captions ----------------------------------------------------------------------------

std::string FrequencyCaption(long double hz, const std::string &separator, int digits)
{
    return scaled(hz, separator, digits, {{1e6L, "MHz"}, {1e3L, "kHz"}, {1, "Hz"}});
}

std::string PeriodCaption(long double seconds, const std::string &separator, int digits)
{
    if (seconds == 0) return "0s";
    return scaled(seconds, separator, digits, {{1, "s"}, {1e-3L, "ms"}, {1e-6L, "us"}, {1e-9L, "ns"}});
}

std::string PercentCaption(long double percent, const std::string &separator)
{
    if (std::fabs(percent) < 1e-12L) percent = 0;
    return Numbers::FormatGeneral(roundSignificant(percent, 6), separator) + " %";
}

}  // namespace tim
