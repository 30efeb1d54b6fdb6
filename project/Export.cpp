// The whole board's code: every instance in the board, as its descriptor gives its code units,
// put together into one C translation unit in the order of the registry (the order the chip
// needs them set up). Declarations stand once, functions as they are, one handler per
// interrupt vector with the bodies of every instance that handles it, bare statements in a
// function of their own; BoardInit calls the set-ups. Nothing here reads C text back.
#include "project/Project.h"

#include "clock/ClockCode.h"
#include "core/Numbers.h"
#include "core/Registry.h"

#include <algorithm>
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

// The board's file as it is put together: its lines, where each interrupt handler closes,
// the objects declared and the set-ups BoardInit calls.
class BoardFile {
public:
    explicit BoardFile(Lines head) : out_(std::move(head)) {}

    void heading(const std::string &tab)
    {
        out_.emplace_back();
        out_.push_back(TabHeading(tab));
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
                Append(out_, pending);
                pending.clear();
                Append(out_, unit.lines);
                break;
            case Kind::Function:
                Append(out_, pending);
                pending.clear();
                Append(out_, unit.lines);
                if (unit.setup) calls_.push_back(unit.name);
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
                break;
            }
            case Kind::Statements:
                Append(out_, pending);
                pending.clear();
                wrap(unit.name, unit.purpose, unit.lines);
                break;
            }
        }
        Append(out_, pending);
    }

    std::string text()
    {
        const std::string banner = ToolsClock::Banner;
        Append(out_, {"", banner,
                      BannerLine("Function: настройка всей платы, по порядку, который нужен контроллеру"),
                      banner, "void BoardInit(void)", "{"});
        for (const std::string &call : calls_) out_.push_back("  " + call + "();");
        out_.push_back("}");
        std::string code;
        for (const std::string &line : out_) code += line + "\n";
        return code;
    }

private:
    bool declared(const std::string &object) const
    {
        return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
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

    void wrap(const std::string &function, const std::string &purpose, const Lines &statements)
    {
        const std::string banner = ToolsClock::Banner;
        Append(out_, {banner, BannerLine("Function: " + purpose), banner, "void " + function + "(void)", "{"});
        for (const std::string &line : statements) out_.push_back(line.empty() ? line : "  " + line);
        out_.push_back("}");
        calls_.push_back(function);
    }

    Lines out_;
    std::vector<std::pair<std::string, std::size_t>> handlers_;  // name, the line of its "}"
    std::vector<std::string> objects_;
    std::vector<std::string> calls_;
};

// The context every instance's code is made for: the board's device line and the exact
// clocks of its clock tab, the C decimal point. The clock tab's refusal, or empty.
std::string ContextOf(const BoardSettings &settings, core::CodeContext &context)
{
    context.line = settings.clock.line;
    context.separator = std::string(kSeparator);
    try {
        context.clocks = ToolsClock::PublishedClocks(settings.clock, kSeparator);
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

}  // namespace

ExportResult ExportBoard(const BoardSettings &settings, const std::string &projectName)
{
    ExportResult result;
    const std::string banner = ToolsClock::Banner;
    BoardFile file({
        banner,
        BannerLine("Проект " + CommentSafe(projectName) + ": код настройки всей платы"),
        BannerLine("Записан Korvel " + std::string(KorvelVersion()) +
                   " из файла проекта; после правки проекта запишите"),
        BannerLine("его заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)"),
        banner,
        "#include \"stm32f10x.h\"",
    });

    core::CodeContext context;
    if (const std::string refused = ContextOf(settings, context); !refused.empty()) {
        result.error = std::string(kClockTab) + ": " + refused;
        return result;
    }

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
            if (units.units.empty()) continue;
            file.heading(heading);
            file.add(units, heading);
        }
    }
    result.code = file.text();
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
