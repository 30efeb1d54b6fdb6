// The whole board's code: every instance in the board, as its descriptor gives its code units,
// put together into one C translation unit in the order of the registry (the order the chip
// needs them set up), and its header. Declarations stand once, functions as they are, one
// handler per interrupt vector with the bodies of every instance that handles it, bare
// statements in a function of their own, AFIO_MAPR written in one place; BoardInit calls the
// set-ups and returns which failed. The header declares every function and every object the
// user's code reads. Nothing here reads C text back.
#include "project/Project.h"

#include "clock/ClockCode.h"
#include "core/Mapr.h"
#include "core/Numbers.h"
#include "core/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace project {

namespace {

using Lines = std::vector<std::string>;

// The code is C, not a caption: numbers in its comments take the C decimal point whatever
// the desktop's regional settings, so the file is the same on every machine.
constexpr const char *kSeparator = ".";

constexpr const char *kClockTab = "Вкладка «Тактирование»";

constexpr std::size_t kBannerWidth = 82;  // "//" + 80 characters, as the modules' banners

// A banner line "//text ... //" padded to the modules' width.
std::string BannerLine(const std::string &text)
{
    std::string line = "//" + text;
    const std::size_t width = Numbers::CharCount(line);
    if (width + 2 < kBannerWidth) line.append(kBannerWidth - 2 - width, ' ');
    else line += ' ';
    return line + "//";
}

// "//==== Вкладка «USART» =====...", as wide as a banner: where a tab's code begins.
std::string TabHeading(const std::string &tab)
{
    std::string line = "//==== " + tab + " ";
    const std::size_t width = Numbers::CharCount(line);
    if (width < kBannerWidth) line.append(kBannerWidth - width, '=');
    return line;
}

// The project's name as it may stand in a line comment: one line, no control characters.
std::string CommentSafe(const std::string &text)
{
    std::string safe;
    for (unsigned char c : text) safe += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    return safe;
}

void Append(Lines &out, const Lines &lines) { out.insert(out.end(), lines.begin(), lines.end()); }

std::string Text(const Lines &lines)
{
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// A function's declaration for the header: its module's (every Function unit carries one); a
// handler and a function of wrapped statements take no argument and return nothing.
std::string PrototypeOf(const core::CodeUnit &unit)
{
    return unit.prototype.empty() ? "void " + unit.name + "(void)" : unit.prototype;
}

// What the header declares for one instance: its heading, its objects' extern forms and its
// functions' prototypes, in the order of its code.
struct Declared {
    std::string heading;
    Lines lines;
};

// A set-up BoardInit calls, and what it needs and can fail with.
struct Call {
    std::string name;
    std::vector<std::string> needs;
    std::optional<core::Failure> failure;
};

// The board's file as it is put together: its lines, where each interrupt handler closes,
// the objects declared, the set-ups BoardInit calls and what the header declares.
class BoardFile {
public:
    void heading(const std::string &tab)
    {
        out_.emplace_back();
        out_.push_back(TabHeading(tab));
        declared_.push_back({tab, {}});
    }

    // An instance's code units: declarations once, functions as they stand, handlers one per
    // vector, bare statements wrapped in a function of their own.
    void add(const core::CodeUnits &units, const std::string &from)
    {
        using Kind = core::CodeUnit::Kind;
        Lines pending;  // text that goes with the unit after it
        for (const core::CodeUnit &unit : units.units) {
            switch (unit.kind) {
            case Kind::Text:
                Append(pending, unit.lines);
                break;
            case Kind::Declaration:
                if (declared(unit.name)) {
                    pending.clear();
                    break;
                }
                objects_.push_back(unit.name);
                // A static object of the file is the file's own: the header leaves it out.
                if (!unit.prototype.empty()) declare("extern " + unit.prototype + ";");
                Append(out_, pending);
                pending.clear();
                Append(out_, unit.lines);
                break;
            case Kind::Function:
                Append(out_, pending);
                pending.clear();
                Append(out_, unit.lines);
                function(unit, unit.name);
                break;
            case Kind::Handler: {
                const Lines body(unit.lines.begin() + static_cast<std::ptrdiff_t>(unit.bodyBegin),
                                 unit.lines.begin() + static_cast<std::ptrdiff_t>(unit.bodyEnd));
                if (join(unit.name, body, from)) {
                    pending.clear();
                    break;
                }
                Append(out_, pending);
                pending.clear();
                const std::size_t start = out_.size();
                Append(out_, unit.lines);
                handlers_.emplace_back(unit.name, start + unit.bodyEnd);
                function(unit, unit.name);
                break;
            }
            case Kind::Statements:
                Append(out_, pending);
                pending.clear();
                wrap(unit);
                break;
            }
        }
        Append(out_, pending);
    }

    // The status bits, one per set-up that can fail, in the order BoardInit calls them.
    std::vector<std::pair<std::string, std::string>> statuses() const
    {
        std::vector<std::pair<std::string, std::string>> bits;
        for (const Call &call : calls_)
            if (call.failure &&
                std::none_of(bits.begin(), bits.end(), [&](const auto &b) { return b.first == call.failure->status; }))
                bits.emplace_back(call.failure->status, call.failure->meaning);
        return bits;
    }

    // The code after the head: every instance's code and BoardInit.
    Lines body() const
    {
        Lines out = out_;
        Append(out, boardInit());
        return out;
    }

    // The header's declarations after its status constants.
    Lines declarations() const
    {
        Lines out;
        for (const Declared &d : declared_) {
            if (d.lines.empty()) continue;
            out.push_back("");
            out.push_back("//" + d.heading);
            Append(out, d.lines);
        }
        out.push_back("");
        out.push_back("//Настройка всей платы");
        out.push_back(kBoardInit + std::string(";"));
        return out;
    }

private:
    static constexpr const char *kBoardInit = "uint32_t BoardInit(void)";

    bool declared(const std::string &object) const
    {
        return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
    }

    void declare(const std::string &line)
    {
        if (declared_.empty()) declared_.push_back({});
        declared_.back().lines.push_back(line);
    }

    // A function of the file: its prototype in the header (once), and BoardInit's call of a
    // set-up.
    void function(const core::CodeUnit &unit, const std::string &name)
    {
        if (std::find(functions_.begin(), functions_.end(), name) == functions_.end()) {
            functions_.push_back(name);
            declare(PrototypeOf(unit) + ";");
        }
        if (unit.setup) calls_.push_back({name, unit.needs, unit.failure});
    }

    // An interrupt has one handler: where two parts handle one vector (ADC1's injected group
    // and the window comparator), the later one's body goes into the first one, before its
    // closing brace.
    bool join(const std::string &handler, const Lines &body, const std::string &from)
    {
        for (auto &[name, close] : handlers_) {
            if (name != handler) continue;
            Lines joined = {"  //" + from + ":"};
            Append(joined, body);
            const std::size_t at = close;
            out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(at), joined.begin(), joined.end());
            for (auto &entry : handlers_)
                if (entry.second >= at) entry.second += joined.size();
            return true;
        }
        return false;
    }

    void wrap(const core::CodeUnit &unit)
    {
        const std::string banner = ToolsClock::Banner;
        Append(out_, {banner, BannerLine("Function: " + unit.purpose), banner, "void " + unit.name + "(void)", "{"});
        for (const std::string &line : unit.lines) out_.push_back(line.empty() ? line : "  " + line);
        out_.push_back("}");
        function(unit, unit.name);
    }

    // BoardInit: every set-up in order. One that fails sets its bit of the status; before the
    // first set-up that needs a clock whose set-up failed, BoardInit returns (what comes after
    // is built on the clocks of the set-ups before it).
    Lines boardInit() const
    {
        const std::vector<std::pair<std::string, std::string>> bits = statuses();
        const std::string banner = ToolsClock::Banner;
        Lines out = {"", banner,
                     BannerLine("Function: настройка всей платы, по порядку, который нужен контроллеру")};
        if (!bits.empty()) {
            out.push_back(BannerLine("return:   BOARD_OK (0) - все ok; иначе биты того, что не запустилось;"));
            out.push_back(BannerLine("          то, что рассчитано на незапустившееся, не настраивается"));
        } else {
            out.push_back(BannerLine("return:   BOARD_OK (0): ни одна настройка этой платы не сообщает о сбое"));
        }
        Append(out, {banner, kBoardInit, "{"});
        if (!bits.empty()) out.push_back("  uint32_t status = BOARD_OK;");
        std::vector<std::pair<std::string, std::uint64_t>> failing;  // a clock, the bits that tell it failed
        std::uint64_t returned = 0;  // the bits BoardInit has returned on
        for (const Call &call : calls_) {
            std::uint64_t mask = 0;
            for (const std::string &clock : call.needs)
                for (const auto &[name, m] : failing)
                    if (name == clock) mask |= m;
            if ((mask & ~returned) != 0) {
                out.push_back("  if (status & " + maskText(bits, mask & ~returned) + ") return status;");
                returned |= mask;
            }
            if (!call.failure) {
                out.push_back("  " + call.name + "();");
                continue;
            }
            out.push_back("  if (" + call.name + "() == " + call.failure->returned + ") status |= " +
                          call.failure->status + ";");
            const std::uint64_t bit = bitOf(bits, call.failure->status);
            const auto at = std::find_if(failing.begin(), failing.end(),
                                         [&](const auto &f) { return f.first == call.failure->clock; });
            if (at == failing.end()) failing.emplace_back(call.failure->clock, bit);
            else at->second |= bit;
        }
        out.push_back(bits.empty() ? "  return BOARD_OK;" : "  return status;");
        out.push_back("}");
        return out;
    }

    static std::uint64_t bitOf(const std::vector<std::pair<std::string, std::string>> &bits, const std::string &name)
    {
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (bits[i].first == name) return std::uint64_t(1) << i;
        return 0;
    }

    static std::string maskText(const std::vector<std::pair<std::string, std::string>> &bits, std::uint64_t mask)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (mask & (std::uint64_t(1) << i)) names.push_back(bits[i].first);
        if (names.size() == 1) return names.front();
        std::string text;
        for (const std::string &name : names) text += (text.empty() ? "(" : " | ") + name;
        return text + ")";
    }

    Lines out_;
    std::vector<std::pair<std::string, std::size_t>> handlers_;  // name, the line of its "}"
    std::vector<std::string> objects_;
    std::vector<std::string> functions_;
    std::vector<Call> calls_;
    std::vector<Declared> declared_;
};

// The board's store of AFIO_MAPR in one place: the first set-up that stores AFIO_MAPR (the
// pin plan's PinPlanInit, else the first instance that remaps pins, whose code has switched
// AFIO's clock on) writes every remap of the board with the plan's debug port; the other
// instances' stores go.
void GatherMapr(std::vector<std::pair<std::string, core::CodeUnits>> &instances, gpio::DebugPort port)
{
    std::vector<core::Remap> remaps;
    core::CodeUnit *first = nullptr;
    for (auto &[heading, units] : instances)
        for (core::CodeUnit &unit : units.units) {
            if (!unit.writesMapr()) continue;
            if (!first && unit.setup) first = &unit;
            for (const core::Remap &remap : unit.remaps)
                if (std::none_of(remaps.begin(), remaps.end(), [&](const core::Remap &r) { return r.field == remap.field; }))
                    remaps.push_back(remap);
        }
    for (auto &[heading, units] : instances)
        for (core::CodeUnit &unit : units.units) {
            if (!unit.writesMapr()) continue;
            const auto begin = unit.lines.begin() + static_cast<std::ptrdiff_t>(unit.maprBegin);
            const std::string indent = begin->substr(0, begin->find_first_not_of(' '));
            Lines store;
            if (&unit == first)
                for (const std::string &line : core::MaprStore(remaps, port)) store.push_back(indent + line);
            unit.lines.erase(begin, unit.lines.begin() + static_cast<std::ptrdiff_t>(unit.maprEnd));
            unit.lines.insert(unit.lines.begin() + static_cast<std::ptrdiff_t>(unit.maprBegin), store.begin(), store.end());
            unit.maprEnd = unit.maprBegin + store.size();
            if (&unit != first) unit.remaps.clear();
        }
}

// A name for the header's include guard: the header's file name in capitals, every other
// character an underscore ("board.h" -> "BOARD_H").
std::string GuardOf(const std::string &header)
{
    std::string guard;
    for (unsigned char c : header)
        guard += std::isalnum(c) && c < 0x80 ? static_cast<char>(std::toupper(c)) : '_';
    if (guard.empty() || !std::isalpha(static_cast<unsigned char>(guard.front()))) guard = "BOARD_" + guard;
    return guard;
}

// The header: its head comment, the guard, the device header's include, the status bits
// and the declarations.
Lines HeaderText(const BoardFile &file, const std::string &projectName, const std::string &guard)
{
    const std::string banner = ToolsClock::Banner;
    Lines out = {
        banner,
        BannerLine("Проект " + CommentSafe(projectName) + ": объявления кода настройки всей платы"),
        BannerLine("Записан Korvel " + std::string(KorvelVersion()) + " вместе с кодом платы; после правки"),
        BannerLine("проекта запишите оба заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)"),
        banner,
        "#ifndef " + guard,
        "#define " + guard,
        "",
        "#include \"stm32f10x.h\"",
        "",
        "//Результат BoardInit: BOARD_OK или биты того, что не запустилось",
    };
    const std::vector<std::pair<std::string, std::string>> bits = file.statuses();
    std::size_t width = std::string("BOARD_OK").size();
    for (const auto &[name, meaning] : bits) width = std::max(width, name.size());
    const auto define = [&](const std::string &name, const std::string &value, const std::string &meaning) {
        std::string line = "#define " + name + std::string(width - name.size() + 1, ' ') + value;
        if (!meaning.empty()) line += std::string(line.size() < 40 ? 40 - line.size() : 1, ' ') + "//" + meaning;
        out.push_back(line);
    };
    define("BOARD_OK", "0u", "все ok");
    for (std::size_t i = 0; i < bits.size(); ++i)
        define(bits[i].first, "(1u << " + std::to_string(i) + ")", bits[i].second);
    Append(out, file.declarations());
    Append(out, {"", "#endif"});
    return out;
}

// The context every instance's code is made for: the board's device line and the exact
// clocks of its clock tab, the C decimal point. The clock tab's refusal, or empty.
std::string ContextOf(const BoardSettings &settings, core::CodeContext &context)
{
    context.line = settings.clock.line;
    context.debugPort = settings.pinPlan.debugPort;
    context.separator = std::string(kSeparator);
    try {
        context.clocks = ToolsClock::PublishedClocks(settings.clock, kSeparator);
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

}  // namespace

ExportResult ExportBoard(const BoardSettings &settings, const std::string &projectName,
                         const std::string &headerName)
{
    ExportResult result;
    const std::string banner = ToolsClock::Banner;
    const Lines head = {
        banner,
        BannerLine("Проект " + CommentSafe(projectName) + ": код настройки всей платы"),
        BannerLine("Записан Korvel " + std::string(KorvelVersion()) +
                   " из файла проекта; после правки проекта запишите"),
        BannerLine("его заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)"),
        banner,
    };

    core::CodeContext context;
    if (const std::string refused = ContextOf(settings, context); !refused.empty()) {
        result.error = std::string(kClockTab) + ": " + refused;
        return result;
    }

    std::vector<std::pair<std::string, core::CodeUnits>> instances;
    for (const core::Peripheral *peripheral : core::Registry()) {
        if (!peripheral->code) continue;  // a tab without code of the board ("Справка")
        for (int i = 0; i < peripheral->instances; ++i) {
            if (!peripheral->inBoard(settings, i)) continue;
            const std::string heading = peripheral->heading(i);
            core::CodeUnits units;
            try {
                units = peripheral->code(settings, i, context);
            } catch (const std::exception &error) {
                result.error = heading + ": " + error.what();
                return result;
            }
            if (!units.units.empty()) instances.emplace_back(heading, std::move(units));
        }
    }
    GatherMapr(instances, context.debugPort);

    BoardFile file;
    for (const auto &[heading, units] : instances) {
        file.heading(heading);
        file.add(units, heading);
    }
    const Lines header = HeaderText(file, projectName, GuardOf(headerName.empty() ? projectName + ".h" : headerName));
    Lines code = head;
    if (headerName.empty()) {
        code.emplace_back();
        Append(code, header);
    } else {
        code.push_back("#include \"" + headerName + "\"");
        result.header = Text(header);
    }
    Append(code, file.body());
    result.code = Text(code);
    result.ok = true;
    return result;
}

std::vector<TabRefusal> TabRefusals(const BoardSettings &settings)
{
    std::vector<TabRefusal> refusals;
    core::CodeContext context;
    if (const std::string refused = ContextOf(settings, context); !refused.empty()) {
        refusals.push_back({kClockTab, refused, "clock", 0});
        return refusals;  // every other instance computes with the clocks: the refusal is the clock's
    }
    for (const core::Peripheral *peripheral : core::Registry()) {
        if (!peripheral->code) continue;
        // Every instance the file holds, in the board or out of it: its tab would refuse the
        // value on showing it, as it refuses it for the board's file.
        for (int i = 0; i < peripheral->instances; ++i) {
            BoardSettings all = settings;
            if (peripheral->putInBoard) peripheral->putInBoard(all, i, true);
            try {
                peripheral->code(all, i, context);
            } catch (const std::exception &error) {
                refusals.push_back({peripheral->heading(i), error.what(), peripheral->id, i});
            }
        }
    }
    return refusals;
}

}  // namespace project
