#include "clock/ClockConditions.h"

#include "clock/ClockLimits.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"
#include "core/Quoted.h"
#include "core/Registry.h"

#include <algorithm>
#include <bitset>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace ToolsClock {

const char *ConditionClockName(ConditionClock clock)
{
    static const char *const names[] = {"SYSCLK", "HCLK", "PCLK1", "PCLK2", "ADCCLK", "USBCLK"};
    return names[static_cast<int>(clock)];
}

const std::vector<std::string> &HseItems(DeviceLine line)
{
    static const std::vector<std::string> f100 = {"4MHz", "8MHz", "12MHz", "16MHz", "20MHz", "24MHz"};
    static const std::vector<std::string> f103 = {"4MHz", "8MHz", "12MHz", "16MHz"};
    return line == DeviceLine::F103 ? f103 : f100;
}

std::int32_t ReadConditionBaud(const std::string &text)
{
    std::int32_t baud = 0;
    try {
        baud = usart::ParseBaudRate(text);
    } catch (const Numbers::ConversionError &) {
        throw ConditionError("Скорость обмена " + Quote::Typed(text) + " не является целым числом бод");
    }
    if (baud == 0) throw ConditionError("Скорость обмена " + Quote::Typed(text) + " должна быть больше нуля");
    return baud;
}

namespace {

// A number written with "." or "," and an optional unit after it; blanks around ignored.
std::optional<long double> readNumber(std::string text, const std::string &unit)
{
    auto trim = [&text] {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        std::size_t start = 0;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
        text.erase(0, start);
    };
    trim();
    if (text.size() >= unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
        text.erase(text.size() - unit.size());
    trim();
    std::replace(text.begin(), text.end(), ',', '.');
    // Digits with at most one separator among them: no sign, no exponent.
    bool digit = false, point = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') digit = true;
        else if (ch == '.' && !point) point = true;
        else return std::nullopt;
    }
    if (!digit) return std::nullopt;
    return Numbers::ParseDecimal(text, ".");
}

}  // namespace

long double ReadConditionMhz(const std::string &text, const std::string &field,
                             const std::string &separator)
{
    // The form of every typed frequency, with the user's separator or the other one.
    std::optional<long double> mhz = ReadTypedMHz(text, separator, UnitMHz::Optional);
    if (!mhz) mhz = ReadTypedMHz(text, separator == "," ? "." : ",", UnitMHz::Optional);
    if (!mhz)
        throw ConditionError(field + ": " + Quote::Typed(text) + " не является частотой в MHz: " +
                             TypedMHzForm(separator, UnitMHz::Optional));
    if (!(*mhz > 0)) throw ConditionError(field + ": частота " + Quote::Typed(text) + " должна быть больше нуля");
    return *mhz;
}

std::optional<long double> ReadConditionError(const std::string &text)
{
    if (text == kAnyError) return std::nullopt;
    const std::optional<long double> percent = readNumber(text, "%");
    if (!percent)
        throw ConditionError("Ошибка скорости: " + Quote::Typed(text) +
                             " не является числом процентов (например \"0,5\") и не \"любая\"");
    return *percent;
}

std::array<bool, kConditionUsarts> UsartsInBoard(const BoardSettings &board)
{
    std::array<bool, kConditionUsarts> in{};
    if (const core::Peripheral *usarts = core::FindPeripheral("usart"))
        for (int i = 0; i < usarts->instances && i < kConditionUsarts; ++i)
            in[static_cast<std::size_t>(i)] = usarts->inBoard(board, i);
    return in;
}

ClockConditions ReadConditions(const ConditionSettings &choices, DeviceLine line,
                               const std::string &separator,
                               const std::array<bool, kConditionUsarts> &usarts)
{
    ClockConditions c;
    for (int i = 0; i < kConditionClocks; ++i) {
        const auto clock = static_cast<ConditionClock>(i);
        const ClockConditionChoice &choice = choices[clock];
        const bool blank = choice.mhz.find_first_not_of(" \t") == std::string::npos;
        if (choice.bound == Bound::Any || blank || (clock == ConditionClock::Usbclk && line != DeviceLine::F103))
            continue;
        c[clock] = {choice.bound, ReadConditionMhz(choice.mhz, ConditionClockName(clock), separator)};
    }
    for (int u = 0; u < kConditionUsarts; ++u) {
        if (!usarts[static_cast<std::size_t>(u)]) continue;
        const BaudConditionChoice &row = choices.usarts[static_cast<std::size_t>(u)];
        BaudCondition &baud = c.usarts[static_cast<std::size_t>(u)].emplace();
        baud.baudText = row.baud;
        ReadConditionBaud(baud.baudText);
        baud.largestBaudError = ReadConditionError(row.baudError);
    }
    c.anyCrystal = choices.anyCrystal;
    return c;
}

namespace {

// The PLL ranges of the datasheets, in MHz, both ends allowed.
constexpr long double kPllInMin = MinPllIn, kPllOutMin = MinPllOut;
long double pllInMax(DeviceLine line) { return line == DeviceLine::F103 ? MaxPllIn103 : MaxPllIn100; }
long double pllOutMax(DeviceLine line) { return line == DeviceLine::F103 ? MaxPllOut103 : MaxPllOut100; }

// The conditions by bit: the clocks, then each USART's baud error.
constexpr int kConditions = kConditionClocks + kConditionUsarts;
using Mask = unsigned;  // one bit a condition, set when the condition holds
constexpr Mask kEvery = (1u << kConditions) - 1;
static_assert(kConditions <= 16, "an Item keeps its conditions in 16 bits");
constexpr Mask bitOf(ConditionClock c) { return 1u << static_cast<int>(c); }
constexpr Mask baudBitOf(int usart) { return 1u << (kConditionClocks + usart); }
// USART1 on APB2, USART2 and USART3 on APB1.
constexpr bool onApb2(int usart) { return usart == 0; }

// Whether two values agree to 15 significant digits; plainly unequal ones are told apart
// without the rounding.
bool same(long double a, long double b)
{
    if (std::fabs(a - b) > 1e-12L * std::max<long double>(1, std::fabs(b))) return false;
    return Numbers::RoundTo15(a) == Numbers::RoundTo15(b);
}

bool meets(const ClockBound &b, long double mhz)
{
    switch (b.bound) {
    case Bound::Any: return true;
    case Bound::Equal: return same(mhz, b.mhz);
    case Bound::AtLeast: return mhz >= b.mhz || same(mhz, b.mhz);
    case Bound::AtMost: return mhz <= b.mhz || same(mhz, b.mhz);
    }
    return false;
}

// A way into the PLL: HSI/2, or HSE of one crystal through one PREDIV1 or PLLXTPRE position.
struct PllInput {
    bool fromHse;
    int position;         // PREDIV1 position (STM32F100xx), 1 for PLLXTPRE on (STM32F103xx)
    int divisor;          // what rule 8 compares: 2 for HSI/2
    long double mhz;
};

struct Pll {
    int input;  // into the crystal's inputs
    int factor;
    long double mhz;                   // PLLCLK
    std::array<ChainClock, 2> usb{};   // USBCLK by USB prescaler position (STM32F103xx)
};

// What one crystal gives the PLL: the inputs (HSI/2 first) and every PLL within the ranges,
// by rules 7 to 9. It depends on the line, the crystal text and the separator alone, and
// costs most of a search (the captions); so it is kept for the next search.
struct CrystalPlls {
    std::vector<PllInput> inputs;
    std::vector<Pll> plls;
    long double hseMhz = 0;                    // SYSCLK with HSE on the switch
    std::array<ChainClock, 2> firstItemsUsb{};  // USBCLK with the PLL at its first items
};

// Whether a value lies within [low, high] at 15 significant digits.
bool within(long double mhz, long double low, long double high)
{
    return (mhz >= low || same(mhz, low)) && (mhz <= high || same(mhz, high));
}

CrystalPlls makePlls(DeviceLine line, const std::string &hse, const std::string &sep)
{
    const bool f103 = line == DeviceLine::F103;
    CrystalPlls table;
    std::vector<PllInput> &inputs = table.inputs;
    // The crystal is read as the diagram reads it; the diagram's own text may fail, and that
    // stops the search with the diagram's error. Items of the list never fail.
    inputs.push_back({false, 0, 2, 4});  // HSI/2
    if (!f103) {
        table.hseMhz = ParseCrystalText(hse, sep);
        for (int p = 0; p < 16; ++p) inputs.push_back({true, p, p + 1, Prediv1Output(table.hseMhz, p)});
    } else {
        table.hseMhz = ParseFrequencyText(hse, sep);
        ParseFrequencyText(XtpreCaption(hse, false), sep);  // the PLL input label, as the diagram reads it
        inputs.push_back({true, 0, 1, XtpreOutput(table.hseMhz, false)});
        try {
            ParseFrequencyText(XtpreCaption(hse, true), sep);
            inputs.push_back({true, 1, 2, XtpreOutput(table.hseMhz, true)});
        } catch (const Numbers::ConversionError &) {
            // Halving needs a whole number of MHz; otherwise the diagram refuses PLLXTPRE.
        }
    }

    auto usbClocks = [](long double pllClk) {
        return std::array<ChainClock, 2>{UsbClkOf(pllClk, 0), UsbClkOf(pllClk, 1)};
    };
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
        const PllInput &in = inputs[i];
        if (!within(in.mhz, kPllInMin, pllInMax(line))) continue;
        for (int factor = 2; factor <= 16; ++factor) {
            const long double mhz = PllClkOf(in.mhz, factor - 2);
            if (within(mhz, kPllOutMin, pllOutMax(line)))
                table.plls.push_back({i, factor, mhz, f103 ? usbClocks(mhz) : std::array<ChainClock, 2>{}});
        }
    }
    auto rank = [&](const Pll &p) {
        return std::make_tuple(!inputs[p.input].fromHse, inputs[p.input].divisor, p.factor);
    };
    std::sort(table.plls.begin(), table.plls.end(),
              [&](const Pll &a, const Pll &b) { return rank(a) < rank(b); });
    if (f103) table.firstItemsUsb = usbClocks(PllClkOf(4, 0));
    return table;
}

const CrystalPlls &pllsOf(DeviceLine line, const std::string &hse, const std::string &sep)
{
    static std::map<std::tuple<DeviceLine, std::string, std::string>, CrystalPlls> kept;
    const auto key = std::make_tuple(line, hse, sep);
    auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    CrystalPlls table = makePlls(line, hse, sep);  // may throw: nothing is kept then
    if (kept.size() >= 64) kept.clear();           // typed crystals: keep the map small
    return kept.emplace(key, std::move(table)).first->second;
}

// The part of a setting before SYSCLK: the crystal, the switch, the PLL and the USB prescaler.
struct Variant {
    ClockSetting setting;  // the prescalers from AHB on at their first items
    int crystal;           // into the crystals; 0 the diagram's
    Mask usb;              // bitOf(Usbclk) when USBCLK holds (or is not stated)
    std::vector<long double> usbValues;  // the USB clocks it can have within the limit
    long double pllIn = 0, pllClk = 0;   // with the PLL in use
    long double sysclk = 0;              // exactly
    std::tuple<int, int, int, int, int, int, int> rank;  // rules 6 to 10
};

// A list of at most N, kept in place: the search makes thousands of them.
template <class T, std::size_t N> class Few {
public:
    void push_back(const T &value) { items_[size_++] = value; }
    // The next item, filled in place; drop() takes it back.
    T &add()
    {
        items_[size_] = T{};
        return items_[size_++];
    }
    void drop() { --size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T &operator[](std::size_t i) const { return items_[i]; }
    const T *begin() const { return items_.data(); }
    const T *end() const { return items_.data() + size_; }

private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};

// One prescaler position under a node, with the conditions it meets.
struct Item {
    long double mhz = 0;
    std::uint8_t position = 0;
    std::uint16_t bits = 0;  // the conditions it holds (a Mask)
    Few<std::uint8_t, 4> adcs;  // APB2 only: the ADC positions within the limit
    Few<std::uint16_t, 4> adcBits;
};
// One SYSCLK value and one AHB position: the bus positions within the limits, each with the
// conditions it meets.
struct BusClocks;
struct Node {
    bool valid = false;
    const BusClocks *clocks = nullptr;  // the values its items come from
    long double hclk = 0;
    Mask bits = 0;
    Few<Item, 5> apb2, apb1;
};

// The settings before SYSCLK whose SYSCLK agree to 15 digits (rule 2 holds them equal);
// each keeps its own exact value, from which its buses are computed.
struct SystemClock {
    long double mhz;                // the first one's
    std::vector<Variant> variants;  // by rank
    std::vector<long double> exact; // the distinct exact values among them
};


// The rate's divisor at a bus clock, as the USART tab computes it from the PCLK label.
struct Baud {
    std::optional<usart::BaudRateDivisor> divisor;
    long double error = 0;
};

// The clocks from HCLK on of one SYSCLK value and one AHB position, by bus and ADC position,
// as the calculation's steps give them. They depend on nothing else, and most of a search
// that walks every setting goes into them: so they are kept for the next search.
struct BusClocks {
    ChainClock hclk;
    std::array<ChainClock, 5> pclk1, pclk2;
    std::array<std::array<ChainClock, 4>, 5> adc;  // by APB2 position
};

std::array<std::map<long double, BusClocks>, 18> &keptBusClocks()  // by line and AHB position
{
    static std::array<std::map<long double, BusClocks>, 18> kept;
    return kept;
}

// Forgets the kept bus clocks when typed crystals have made them many; only between two
// searches, as a search holds on to what it found.
void trimBusClocks()
{
    for (auto &values : keptBusClocks())
        if (values.size() >= 4000) values.clear();  // one search adds at most some 1800
}

const BusClocks &busClocksOf(bool f103, long double sysclk, int ahb)
{
    std::map<long double, BusClocks> &values = keptBusClocks()[(f103 ? 9 : 0) + ahb];
    auto found = values.find(sysclk);
    if (found != values.end()) return found->second;
    BusClocks c;
    c.hclk = HclkOf(f103, sysclk, ahb);
    for (int apb = 0; apb < 5; ++apb) {
        c.pclk1[apb] = Pclk1Of(f103, c.hclk.mhz, apb);
        c.pclk2[apb] = Pclk2Of(f103, c.hclk.mhz, apb);
        for (int adc = 0; adc < 4; ++adc) c.adc[apb][adc] = AdcClkOf(f103, c.pclk2[apb].mhz, adc);
    }
    return values.emplace(sysclk, c).first->second;
}

class Search {
public:
    Search(const ClockConditions &conditions, const ConditionContext &context)
        : c_(conditions), x_(context), f103_(context.line == DeviceLine::F103)
    {
        for (int u = 0; u < kConditionUsarts; ++u)
            if (const std::optional<BaudCondition> &b = c_.usarts[static_cast<std::size_t>(u)]) {
                baud_[static_cast<std::size_t>(u)] = ReadConditionBaud(b->baudText);
                if (b->largestBaudError) stated_ |= baudBitOf(u);
            }
        for (int i = 0; i < kConditionClocks; ++i)
            if (c_.clocks[i].bound != Bound::Any && (f103_ || i != static_cast<int>(ConditionClock::Usbclk)))
                stated_ |= 1u << i;
        for (int i = 0; i < kConditionClocks; ++i) {
            const long double mhz = c_.clocks[i].mhz, slack = 1e-12L * std::max<long double>(1, std::fabs(mhz));
            windows_[i] = {mhz - slack, mhz + slack};
        }
        crystals_.push_back(x_.hse);
        addCrystal(0);
        if (c_.anyCrystal) widen();
        sortClocks();
    }

    // Lets the crystal be any item of the list from now on.
    void widen()
    {
        if (crystals_.size() > 1) return;
        for (const std::string &item : HseItems(x_.line))
            if (item != x_.hse) crystals_.push_back(item);
        for (int k = 1; k < static_cast<int>(crystals_.size()); ++k) addCrystal(k);
        sortClocks();
    }

    // The best settings, at most `limit`, by the order.
    std::vector<ConditionRow> best(int limit)
    {
        std::vector<ConditionRow> rows;
        for (int ahb = 0; ahb < 9; ++ahb)
            for (SystemClock &s : clocks_) {
                if (!holds(ConditionClock::Sysclk, s.mhz)) continue;
                const Node &n = node(s.mhz, ahb);
                if (!n.valid || !passes(n.bits, bitOf(ConditionClock::Hclk), stated_)) continue;
                for (const Item &x : n.apb2) {
                    if (!passes(x.bits, bus2Bits(), stated_)) continue;
                    for (const Item &y : n.apb1) {
                        if (!passes(y.bits, bus1Bits(), stated_)) continue;
                        for (std::size_t a = 0; a < x.adcs.size(); ++a) {
                            if (!passes(x.adcBits[a], bitOf(ConditionClock::Adcclk), stated_)) continue;
                            for (const Variant &v : s.variants) {
                                if (!passes(v.usb, bitOf(ConditionClock::Usbclk), stated_)) continue;
                                if (v.sysclk == s.mhz) {
                                    rows.push_back(row(v, ahb, n, x, y, a));
                                } else if (const std::optional<ConditionRow> r =
                                               rowAt(v, ahb, x.position, y.position, x.adcs[a])) {
                                    rows.push_back(*r);
                                } else {
                                    continue;
                                }
                                if (static_cast<int>(rows.size()) == limit) return rows;
                            }
                        }
                    }
                }
            }
        return rows;
    }

    // Why nothing qualifies.
    ConditionExplanation explain()
    {
        std::bitset<1u << kConditions> achieved;
        for (SystemClock &s : clocks_)
            for (long double exact : s.exact) {
                const Mask sys = holds(ConditionClock::Sysclk, exact) ? bitOf(ConditionClock::Sysclk) : 0;
                Few<Mask, 2> usb;
                for (Mask u : {0u, bitOf(ConditionClock::Usbclk)})
                    if (std::any_of(s.variants.begin(), s.variants.end(),
                                    [u, exact](const Variant &v) { return v.usb == u && v.sysclk == exact; }))
                        usb.push_back(u);
                for (int ahb = 0; ahb < 9; ++ahb) {
                    const Node &n = node(exact, ahb);
                    if (!n.valid) continue;
                    // The distinct patterns of each bus, then every way to put them together.
                    Few<Mask, 20> bus2;
                    Few<Mask, 5> bus1;
                    for (const Item &x : n.apb2)
                        for (Mask adc : x.adcBits)
                            if (std::find(bus2.begin(), bus2.end(), x.bits | adc) == bus2.end()) bus2.push_back(x.bits | adc);
                    for (const Item &y : n.apb1)
                        if (std::find(bus1.begin(), bus1.end(), y.bits) == bus1.end()) bus1.push_back(y.bits);
                    for (Mask u : usb)
                        for (Mask m2 : bus2)
                            for (Mask m1 : bus1) achieved.set(sys | n.bits | u | m2 | m1 | (~stated_ & kEvery));
                }
            }
        // Whether some setting holds every condition of a set: some achieved pattern holds
        // them all (a pattern holds every subset of its own).
        std::bitset<1u << kConditions> holdsSet = achieved;
        for (int bit = 0; bit < kConditions; ++bit)
            for (Mask m = 0; m <= kEvery; ++m)
                if (!(m & (1u << bit)) && holdsSet.test(m | (1u << bit))) holdsSet.set(m);
        auto satisfiable = [&](Mask want) { return holdsSet.test(want); };
        ConditionExplanation why;
        if (!satisfiable(0)) return why;
        Mask conflict = 0;
        for (int size = 1; size <= kConditions && !conflict; ++size)
            for (Mask t = 1; t <= kEvery; ++t)
                if ((t & stated_) == t && std::popcount(t) == size && !satisfiable(t)) {
                    conflict = t;
                    break;
                }
        for (int i = 0; i < kConditions; ++i) {
            if (!(conflict & (1u << i))) continue;
            ConditionRef ref;
            if (i < kConditionClocks) ref.clock = static_cast<ConditionClock>(i);
            else ref.usart = i - kConditionClocks;
            why.conflict.push_back(ref);
            why.nearest.push_back(nearest(i, conflict & ~(1u << i)));
        }
        return why;
    }

private:
    // Whether `bits` hold every condition of `required` among `relevant`.
    static bool passes(Mask bits, Mask relevant, Mask required)
    {
        return (bits & relevant & required) == (relevant & required);
    }
    // The conditions an APB2 and an APB1 position decide: its clock, and the baud errors of the
    // USARTs its bus feeds.
    static Mask busBits(bool apb2)
    {
        Mask bits = bitOf(apb2 ? ConditionClock::Pclk2 : ConditionClock::Pclk1);
        for (int u = 0; u < kConditionUsarts; ++u)
            if (onApb2(u) == apb2) bits |= baudBitOf(u);
        return bits;
    }
    static Mask bus2Bits() { return busBits(true); }
    static Mask bus1Bits() { return busBits(false); }

    // meets() for the stated conditions, values plainly outside the 15-digit window of a bound
    // told apart by two comparisons.
    bool holds(ConditionClock clock, long double mhz) const
    {
        if (!(stated_ & bitOf(clock))) return true;
        const ClockBound &b = c_[clock];
        const Window &w = windows_[static_cast<int>(clock)];
        switch (b.bound) {
        case Bound::Any: return true;
        case Bound::Equal:
            if (mhz < w.low || mhz > w.high) return false;
            break;
        case Bound::AtLeast:
            if (mhz >= b.mhz) return true;
            if (mhz < w.low) return false;
            break;
        case Bound::AtMost:
            if (mhz <= b.mhz) return true;
            if (mhz > w.high) return false;
            break;
        }
        return same(mhz, b.mhz);
    }
    struct Window {
        long double low = 0, high = 0;
    };

    const Node &node(long double sysclk, int ahb)
    {
        auto &nodes = nodes_[sysclk];
        if (!nodes) nodes = std::make_unique<std::array<std::optional<Node>, 9>>();
        std::optional<Node> &n = (*nodes)[ahb];
        if (!n) makeNode(n.emplace(), sysclk, ahb);
        return *n;
    }

    void makeNode(Node &n, long double sysclk, int ahb)
    {
        const BusClocks &c = busClocksOf(f103_, sysclk, ahb);
        n.clocks = &c;
        if (c.hclk.red) return;
        n.hclk = c.hclk.mhz;
        n.bits = holds(ConditionClock::Hclk, c.hclk.mhz) ? bitOf(ConditionClock::Hclk) : 0;
        for (int apb = 0; apb < 5; ++apb) {
            const ChainClock &pclk2 = c.pclk2[apb];
            if (!pclk2.red) {
                Item &x = n.apb2.add();
                x.position = static_cast<std::uint8_t>(apb), x.mhz = pclk2.mhz;
                x.bits = holds(ConditionClock::Pclk2, pclk2.mhz) ? bitOf(ConditionClock::Pclk2) : 0u;
                x.bits |= baudBits(true, pclk2.mhz);
                for (int adc = 0; adc < 4; ++adc) {
                    const ChainClock &adcClk = c.adc[apb][adc];
                    if (adcClk.red) continue;
                    x.adcs.push_back(static_cast<std::uint8_t>(adc));
                    x.adcBits.push_back(holds(ConditionClock::Adcclk, adcClk.mhz) ? bitOf(ConditionClock::Adcclk) : 0);
                }
                if (x.adcs.empty()) n.apb2.drop();
            }
            const ChainClock &pclk1 = c.pclk1[apb];
            if (!pclk1.red) {
                Item &y = n.apb1.add();
                y.position = static_cast<std::uint8_t>(apb), y.mhz = pclk1.mhz;
                y.bits = holds(ConditionClock::Pclk1, pclk1.mhz) ? bitOf(ConditionClock::Pclk1) : 0u;
                y.bits |= baudBits(false, pclk1.mhz);
            }
        }
        n.valid = !n.apb2.empty() && !n.apb1.empty();
    }

    // The bus clock in Hz as the USART tab takes it from the clock tree.
    static long double usartBusHz(long double pclk)
    {
        usart::UsartLabels labels;
        labels.busMHz = pclk;
        return usart::BusHz(labels);
    }

    // A USART's rate at a bus clock.
    const Baud &baudAt(int usart, long double pclk)
    {
        std::map<long double, Baud> &bauds = bauds_[static_cast<std::size_t>(usart)];
        auto found = bauds.find(pclk);
        if (found != bauds.end()) return found->second;
        Baud b;
        const usart::BaudRateDivisor divisor =
            usart::ComputeBaudRateDivisor(usartBusHz(pclk), baud_[static_cast<std::size_t>(usart)]);
        if (usart::BrrHolds(divisor)) {
            b.divisor = divisor;
            b.error = usart::BaudRateErrorPercent(divisor);
        }
        return bauds.emplace(pclk, b).first->second;
    }

    // The baud error conditions of the USARTs on a bus (APB2 or APB1) at its clock.
    Mask baudBits(bool apb2, long double pclk)
    {
        Mask bits = 0;
        for (int u = 0; u < kConditionUsarts; ++u) {
            if (onApb2(u) != apb2) continue;
            if (!(stated_ & baudBitOf(u))) {
                bits |= baudBitOf(u);
                continue;
            }
            const Baud &b = baudAt(u, pclk);
            if (b.divisor && std::fabs(b.error) <= *c_.usarts[static_cast<std::size_t>(u)]->largestBaudError + 1e-12L)
                bits |= baudBitOf(u);
        }
        return bits;
    }

    // ---- The part before SYSCLK, per crystal -------------------------------------------

    void addCrystal(int k)
    {
        const std::string &hse = crystals_[k];
        const std::string &sep = x_.separator;
        const CrystalPlls &table = pllsOf(x_.line, hse, sep);
        const std::vector<PllInput> &inputs = table.inputs;
        const std::vector<Pll> &plls = table.plls;
        const long double hseMhz = table.hseMhz;

        const bool usbStated = stated_ & bitOf(ConditionClock::Usbclk);
        // The USB prescaler of a PLLCLK: the first meeting a stated USBCLK, else the first
        // giving 48 MHz, else "Делить на 1"; and the USB clocks within the limit.
        struct Usb {
            int position = 0;
            bool holds = false;
            std::vector<long double> values;
        };
        auto usbOf = [&](const std::array<ChainClock, 2> &usbClocks) {
            Usb u;
            std::optional<int> fine, asked;
            for (int pos = 0; pos < 2; ++pos) {
                const ChainClock usb = usbClocks[pos];
                if (usb.red) continue;
                u.values.push_back(usb.mhz);
                if (!fine) fine = pos;
                if (!asked && meets(c_[ConditionClock::Usbclk], usb.mhz)) asked = pos;
            }
            u.position = asked ? *asked : fine.value_or(0);
            u.holds = !usbStated || asked.has_value();
            return u;
        };

        auto selectPll = [&](ClockSetting &s, const Pll &p) {
            const PllInput &in = inputs[p.input];
            s.pllFromHse = in.fromHse;
            s.prediv1 = !f103_ && in.fromHse ? in.position : 0;
            s.pllXtpre = f103_ && in.fromHse && in.position == 1;
            s.pllMul = p.factor - 2;
            s.pllInUse = true;
        };
        auto pllValues = [&](Variant &v, const Pll &p) { v.pllIn = inputs[p.input].mhz, v.pllClk = p.mhz; };

        // The system clock straight from an oscillator; with USBCLK stated, the PLL runs for
        // USB: the first by rules 7 to 9 that gives it. HSI needs no crystal: it comes with
        // the diagram's, and with another only for a PLL from that crystal's HSE.
        auto straight = [&](SystemClockSource source, long double mhz) {
            const bool hsi = source == SystemClockSource::Hsi;
            Variant v{};
            v.setting.source = source;
            v.crystal = hsi ? 0 : k;
            v.rank = {v.crystal, hsi, 1, 1, 0, 0, 0};
            v.usb = bitOf(ConditionClock::Usbclk);
            if (usbStated) {
                v.usb = 0;
                for (const Pll &p : plls) {
                    const Usb u = usbOf(p.usb);
                    if (!u.holds) continue;
                    const bool hseFed = inputs[p.input].fromHse;
                    selectPll(v.setting, p);
                    pllValues(v, p);
                    v.setting.usb = u.position;
                    v.usb = bitOf(ConditionClock::Usbclk);
                    v.usbValues = u.values;
                    if (hseFed) v.crystal = k;
                    v.rank = {v.crystal, hsi, 1, 1, !hseFed, inputs[p.input].divisor, p.factor};
                    break;
                }
            } else if (f103_) {
                v.setting.usb = usbOf(table.firstItemsUsb).position;
            }
            if (hsi && k > 0 && v.crystal == 0) return;  // the same as with the diagram's crystal
            add(mhz, std::move(v));
        };
        straight(SystemClockSource::Hsi, ParseFrequencyText("8MHz", sep));
        straight(SystemClockSource::Hse, hseMhz);
        for (const Pll &p : plls) {
            if (k > 0 && !inputs[p.input].fromHse) continue;  // HSI/2 is the same with any crystal
            Variant v{};
            v.setting.source = SystemClockSource::Pll;
            selectPll(v.setting, p);
            pllValues(v, p);
            v.crystal = inputs[p.input].fromHse ? k : 0;
            v.rank = {v.crystal, !inputs[p.input].fromHse, inputs[p.input].divisor, p.factor, 0, 0, 0};
            if (f103_) {
                const Usb u = usbOf(p.usb);
                v.setting.usb = u.position;
                v.usb = u.holds ? bitOf(ConditionClock::Usbclk) : 0;
                v.usbValues = u.values;
            } else {
                v.usb = bitOf(ConditionClock::Usbclk);
            }
            add(p.mhz, std::move(v));
        }
    }

    void add(long double sysclk, Variant v)
    {
        v.sysclk = sysclk;
        // The group of an equal value, or of a neighbour that agrees to 15 digits.
        auto group = groupOf_.find(sysclk);
        if (group == groupOf_.end()) {
            auto next = groupOf_.lower_bound(sysclk);
            if (next != groupOf_.end() && same(next->first, sysclk))
                group = next;
            else if (next != groupOf_.begin() && same(std::prev(next)->first, sysclk))
                group = std::prev(next);
            if (group == groupOf_.end()) {
                clocks_.push_back({sysclk, {}, {}});
                group = groupOf_.emplace(sysclk, clocks_.size() - 1).first;
            } else {
                group = groupOf_.emplace(sysclk, group->second).first;
            }
            clocks_[group->second].exact.push_back(sysclk);
        }
        clocks_[group->second].variants.push_back(std::move(v));
    }

    // ---- Rows and nearest values ---------------------------------------------------------

    // The row of a setting: the clocks as the calculation's steps gave them.
    ConditionRow row(const Variant &v, int ahb, const Node &n, const Item &x, const Item &y,
                     std::size_t adc)
    {
        const long double sysclk = v.sysclk;
        ConditionRow r;
        r.setting = v.setting;
        r.setting.ahb = ahb, r.setting.apb1 = y.position, r.setting.apb2 = x.position;
        r.setting.adc = x.adcs[adc];
        r.hse = crystals_[v.crystal];
        r.sysclk = sysclk, r.hclk = n.hclk, r.pclk1 = y.mhz, r.pclk2 = x.mhz, r.adcclk = n.clocks->adc[x.position][x.adcs[adc]].mhz;
        if (v.setting.pllInUse) {
            r.pllIn = v.pllIn, r.pllClk = v.pllClk;
            if (f103_) r.usbclk = UsbClkOf(v.pllClk, v.setting.usb).mhz;
        }
        for (int u = 0; u < kConditionUsarts; ++u) {
            if (!c_.usarts[static_cast<std::size_t>(u)]) continue;
            const Baud &b = baudAt(u, onApb2(u) ? r.pclk2 : r.pclk1);
            r.divisor[static_cast<std::size_t>(u)] = b.divisor;
            r.baudError[static_cast<std::size_t>(u)] = b.error;
        }
        return r;
    }

    // The row of a setting whose SYSCLK differs from its group's in the last digits: from its
    // own buses, where they still meet the conditions.
    std::optional<ConditionRow> rowAt(const Variant &v, int ahb, int apb2, int apb1, int adc)
    {
        const Node &n = node(v.sysclk, ahb);
        if (!n.valid || !passes(n.bits, bitOf(ConditionClock::Hclk), stated_)) return std::nullopt;
        const auto x = std::find_if(n.apb2.begin(), n.apb2.end(), [apb2](const Item &i) { return i.position == apb2; });
        const auto y = std::find_if(n.apb1.begin(), n.apb1.end(), [apb1](const Item &i) { return i.position == apb1; });
        if (x == n.apb2.end() || y == n.apb1.end() || !passes(x->bits, bus2Bits(), stated_) ||
            !passes(y->bits, bus1Bits(), stated_))
            return std::nullopt;
        for (std::size_t a = 0; a < x->adcs.size(); ++a)
            if (x->adcs[a] == adc && passes(x->adcBits[a], bitOf(ConditionClock::Adcclk), stated_))
                return row(v, ahb, n, *x, *y, a);
        return std::nullopt;
    }

    // The values condition `i` (a clock, or the baud error) takes over the settings that
    // meet `required`, the nearest to what it asks first, at most four.
    std::vector<long double> nearest(int i, Mask required)
    {
        std::set<long double> values;
        for (SystemClock &s : clocks_)
            for (long double exact : s.exact) {
                if ((required & bitOf(ConditionClock::Sysclk)) && !holds(ConditionClock::Sysclk, exact)) continue;
                std::vector<const Variant *> usable;
                for (const Variant &v : s.variants)
                    if (v.sysclk == exact && passes(v.usb, bitOf(ConditionClock::Usbclk), required)) usable.push_back(&v);
                if (usable.empty()) continue;
                for (int ahb = 0; ahb < 9; ++ahb) {
                    const Node &n = node(exact, ahb);
                    if (!n.valid || !passes(n.bits, bitOf(ConditionClock::Hclk), required)) continue;
                    Few<std::pair<const Item *, Few<long double, 4>>, 5> bus2;  // with their ADCCLKs
                    for (const Item &x : n.apb2) {
                        if (!passes(x.bits, bus2Bits(), required)) continue;
                        Few<long double, 4> adcs;
                        for (std::size_t a = 0; a < x.adcs.size(); ++a)
                            if (passes(x.adcBits[a], bitOf(ConditionClock::Adcclk), required))
                                adcs.push_back(n.clocks->adc[x.position][x.adcs[a]].mhz);
                        if (!adcs.empty()) bus2.push_back({&x, adcs});
                    }
                    Few<const Item *, 5> bus1;
                    for (const Item &y : n.apb1)
                        if (passes(y.bits, bus1Bits(), required)) bus1.push_back(&y);
                    if (bus2.empty() || bus1.empty()) continue;
                    const int usart = i - kConditionClocks;
                    auto baudError = [&](const Item *item) {
                        const Baud &b = baudAt(usart, item->mhz);
                        if (b.divisor) values.insert(std::round(std::fabs(b.error) * 1000) / 1000);
                    };
                    switch (i) {
                    case 0: values.insert(exact); break;
                    case 1: values.insert(n.hclk); break;
                    case 2: for (const Item *y : bus1) values.insert(y->mhz); break;
                    case 3: for (const auto &[x, adcs] : bus2) values.insert(x->mhz); break;
                    case 4: for (const auto &[x, adcs] : bus2) values.insert(adcs.begin(), adcs.end()); break;
                    case 5:
                        for (const Variant *v : usable) values.insert(v->usbValues.begin(), v->usbValues.end());
                        break;
                    default:
                        if (onApb2(usart))
                            for (const auto &[x, adcs] : bus2) baudError(x);
                        else
                            for (const Item *y : bus1) baudError(y);
                    }
                }
            }
        const long double target =
            i < kConditionClocks
                ? c_.clocks[i].mhz
                : c_.usarts[static_cast<std::size_t>(i - kConditionClocks)]->largestBaudError.value_or(0);
        std::vector<long double> sorted(values.begin(), values.end());
        std::stable_sort(sorted.begin(), sorted.end(), [target](long double a, long double b) {
            return std::fabs(a - target) < std::fabs(b - target);
        });
        if (sorted.size() > 4) sorted.resize(4);
        std::sort(sorted.rbegin(), sorted.rend());
        return sorted;
    }

    void sortClocks()
    {
        std::sort(clocks_.begin(), clocks_.end(),
                  [](const SystemClock &a, const SystemClock &b) { return a.mhz > b.mhz; });
        for (SystemClock &s : clocks_)
            std::stable_sort(s.variants.begin(), s.variants.end(),
                             [](const Variant &a, const Variant &b) { return a.rank < b.rank; });
        for (std::size_t i = 0; i < clocks_.size(); ++i)
            for (long double exact : clocks_[i].exact) groupOf_[exact] = i;
    }

    const ClockConditions &c_;
    const ConditionContext &x_;
    bool f103_;
    std::array<std::int32_t, kConditionUsarts> baud_{};  // each USART's rate, 0 for none
    Mask stated_ = 0;
    std::array<Window, kConditionClocks> windows_{};  // around each bound, by ConditionClock
    std::vector<std::string> crystals_;  // the diagram's first
    std::vector<SystemClock> clocks_;    // highest first
    std::array<std::map<long double, Baud>, kConditionUsarts> bauds_;  // by USART
    std::map<long double, std::size_t> groupOf_;  // each exact SYSCLK value's place in clocks_
    // The buses of each exact SYSCLK value, by AHB position, made when first asked for.
    std::map<long double, std::unique_ptr<std::array<std::optional<Node>, 9>>> nodes_;
};

std::string mhzText(long double mhz, const std::string &separator)
{
    return FormatFrequencyText(mhz, separator);
}

std::string percentText(long double percent, const std::string &separator)
{
    return Numbers::FormatGeneral(std::round(percent * 1000) / 1000, separator) + "%";
}

// "12MHz, 9MHz или 6MHz".
std::string listText(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " или " : ", ";
        text += items[i];
    }
    return text;
}

std::string usartName(int usart) { return "USART" + std::to_string(usart + 1); }

}  // namespace

ConditionResult SolveConditions(const ClockConditions &conditions, const ConditionContext &context)
{
    trimBusClocks();
    Search search(conditions, context);
    ConditionResult result;
    result.rows = search.best(kMaxRows);
    if (!result.rows.empty()) return result;
    result.why = search.explain();
    if (!conditions.anyCrystal) {
        search.widen();
        const std::vector<ConditionRow> rows = search.best(1);
        if (!rows.empty()) result.why.otherCrystal = rows.front().hse;
    }
    return result;
}

std::string ConditionText(const ConditionRef &ref, const ClockConditions &c, const ConditionContext &x)
{
    if (!ref.clock) {
        const BaudCondition baud = c.usarts[static_cast<std::size_t>(ref.usart)].value_or(BaudCondition{});
        return "ошибка " + usartName(ref.usart) + " при " + baud.baudText + " бод не больше " +
               percentText(baud.largestBaudError.value_or(0), x.separator);
    }
    const ClockBound &b = c[*ref.clock];
    static const char *const relations[] = {"", " = ", " не меньше ", " не больше "};
    return std::string(ConditionClockName(*ref.clock)) + relations[static_cast<int>(b.bound)] +
           mhzText(b.mhz, x.separator);
}

std::string ExplainConditions(const ConditionExplanation &why, const ClockConditions &c,
                              const ConditionContext &x)
{
    if (why.conflict.empty()) return "Ни одна настройка не укладывается в пределы схемы";
    std::vector<std::string> named;
    for (const ConditionRef &ref : why.conflict) named.push_back(ConditionText(ref, c, x));
    auto joined = [](const std::vector<std::string> &parts) {
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) text += i + 1 == parts.size() ? " и " : ", ";
            text += parts[i];
        }
        return text;
    };
    std::string text = why.conflict.size() == 1 ? "Условие " + named.front() + " не выполнимо."
                                                : joined(named) + " вместе не выполнимы.";
    for (std::size_t i = 0; i < why.conflict.size(); ++i) {
        std::vector<std::string> others;
        for (std::size_t j = 0; j < named.size(); ++j)
            if (j != i) others.push_back(named[j]);
        const ConditionRef &ref = why.conflict[i];
        const std::string what = ref.clock ? ConditionClockName(*ref.clock)
                                           : std::string(others.empty() ? "Ошибка " : "ошибка ") +
                                                 usartName(ref.usart) + " при " +
                                                 c.usarts[static_cast<std::size_t>(ref.usart)].value_or(BaudCondition{}).baudText +
                                                 " бод";
        std::vector<std::string> values;
        for (long double v : why.nearest[i])
            values.push_back(ref.clock ? mhzText(v, x.separator) : percentText(v, x.separator));
        text += "\n";
        std::string sentence = others.empty() ? what : "При " + joined(others) + " " + what;
        if (values.empty())
            sentence += ref.clock ? " не получить ни при какой настройке" : ": делитель не помещается в BRR";
        else
            sentence += " бывает " + listText(values);
        text += sentence + ".";
    }
    if (why.otherCrystal)
        text += "\nС кварцем " + *why.otherCrystal + " все условия выполнимы: выберите \"любой из списка\".";
    return text;
}

}  // namespace ToolsClock
