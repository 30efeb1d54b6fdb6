// The whole board's code: every tab's code, as its module generates it, put together into one
// C translation unit.
//
// A tab's code is of two sorts, often in one pane: definitions at file scope (functions, and
// the buffers they use) and statements that set registers (the pin configuration, the ADC
// sampling times). The definitions stand as they are; the statements of a pane go into a
// function of their own. BoardInit then calls, tab by tab in the order of the parts below,
// each pane's set-up function (the first function the pane defines, when it takes no
// arguments and is not an interrupt handler) and its statement function.
#include "project/Project.h"

#include "adc/Regular.h"
#include "clock/ClockCode.h"
#include "clock/ToolsClock.h"
#include "core/Numbers.h"
#include "core/Registry.h"
#include "gpio/PinPlan.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace project {

namespace {

using Lines = std::vector<std::string>;

// The code is C, not a caption: numbers in its comments take the C decimal point whatever
// the desktop's regional settings, so the file is the same on every machine.
constexpr const char *kSeparator = ".";

constexpr std::size_t kBannerWidth = 82;  // "//" + 80 characters, as the modules' banners

// A generator's refusal that belongs to a whole tab rather than to the part that ran it.
struct TabError : std::runtime_error {
    TabError(std::string where, const std::string &what) : std::runtime_error(what), tab(std::move(where)) {}
    std::string tab;
};

constexpr const char *kClockTab = "Вкладка «Тактирование»";

// The clocks the clock tab publishes, both diagrams recalculated. A crystal it cannot read
// (typed on either line's diagram) is the clock tab's refusal, whichever tab asked.
ToolsClock::ClockOutputs Clocks(const BoardSettings &s)
{
    try {
        return ToolsClock::PublishedClocks(s.clock, kSeparator);
    } catch (const std::exception &error) {
        throw TabError(kClockTab, error.what());
    }
}

// The context of the board's file: the board's device line and clocks, the C decimal point.
core::CodeContext BoardContext(const BoardSettings &s)
{
    core::CodeContext context;
    context.line = s.clock.line;
    context.separator = kSeparator;
    context.target = core::CodeTarget::BoardFile;
    context.clocks = Clocks(s);
    return context;
}

// What the parts below share of one run (nothing now: each part's code stands alone).
struct Panes {};

// One pane of the board, in the order the chip needs them set up.
struct Part {
    const char *peripheral; // the descriptor whose code this is, until it gives code units
    const char *tab;        // where the code comes from ("Вкладка «USART»"), for comments and errors
    const char *function;   // the name of the function its statements go into
    const char *purpose;    // what that function does, for its banner
    std::function<Lines(const BoardSettings &, Panes &)> code;
    bool localObjects = false;  // its declarations belong to its statement function
};

const std::vector<Part> &Parts()
{
    static const std::vector<Part> parts = {
    };
    return parts;
}

bool StartsAtColumnZero(const std::string &line)
{
    return !line.empty() && line[0] != ' ' && line[0] != '\t';
}

bool IsComment(const std::string &line) { return line.rfind("//", 0) == 0; }

bool IsBlank(const std::string &line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

std::string TrimRight(const std::string &line)
{
    const std::size_t end = line.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// A function's head at the left margin: a type, then "name(parameters)" ending the line
// ("uint8_t RtcInit (void)"). Gives the name and the parameters.
bool IsSignature(const std::string &head, std::string *name, std::string *parameters)
{
    if (head.empty() || !IsNameStart(head[0]) || head.back() != ')') return false;
    const std::size_t open = head.find('(');
    if (open == std::string::npos || head.find('(', open + 1) != std::string::npos ||
        head.find(')') != head.size() - 1)
        return false;
    std::size_t end = open;
    while (end > 0 && head[end - 1] == ' ') --end;
    std::size_t start = end;
    while (start > 0 && IsNameChar(head[start - 1])) --start;
    if (start == end || start == 0 || (head[start - 1] != ' ' && head[start - 1] != '*')) return false;
    for (std::size_t i = 0; i < start; ++i)  // the type: words, blanks and stars
        if (!IsNameChar(head[i]) && head[i] != ' ' && head[i] != '*') return false;
    *name = head.substr(start, end - start);
    *parameters = TrimRight(head.substr(open + 1, head.size() - open - 2));
    return true;
}

// A file-scope object such as "unsigned char BuffTxd[32];", as opposed to a statement: words
// and blanks, an optional [size], then ";" (and a comment).
bool IsDeclaration(const std::string &line)
{
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string::npos || !IsNameStart(line[0])) return false;
    std::string code = TrimRight(line.substr(0, semicolon));
    if (!code.empty() && code.back() == ']') {
        const std::size_t open = code.rfind('[');
        if (open == std::string::npos) return false;
        code = TrimRight(code.substr(0, open));
    }
    bool blank = false;
    for (char c : code) {
        if (c == ' ') blank = true;
        else if (!IsNameChar(c)) return false;
    }
    return blank;  // a type and a name, not a lone word
}

// A pane split into what stands at file scope and what goes into its statement function.
// A piece of a pane at file scope: comments and declarations, or one function with the
// comments above it.
struct Definition {
    Lines comments;
    Lines lines;
    // Named as the code units name them, so that a pane split here and an instance's units
    // declare an object once and handle a vector in one handler.
    std::string handler;  // an interrupt handler's name ("ADC1_IRQHandler"), else empty
    std::string object;   // a declared object's name ("BuffAdc"), else empty
};

struct SplitPane {
    std::vector<Definition> fileScope;
    Lines statements;
    std::string setupFunction;  // empty when the pane has none
};

// `localObjects`: the pane's declarations are scratch variables of its statements (the plan's
// register copy), kept in its function rather than put at file scope.
SplitPane Split(const Lines &pane, bool localObjects)
{
    SplitPane split;
    bool firstFunction = true;
    Lines pending;  // comments and blank lines, which go with what follows them
    const auto flushTo = [&](Lines &target) {
        target.insert(target.end(), pending.begin(), pending.end());
        pending.clear();
    };
    const auto definition = [&]() -> Definition & {
        split.fileScope.emplace_back();
        split.fileScope.back().comments = std::move(pending);
        pending.clear();
        return split.fileScope.back();
    };
    for (std::size_t i = 0; i < pane.size(); ++i) {
        const std::string &line = pane[i];
        if (IsBlank(line) || (IsComment(line) && StartsAtColumnZero(line))) {
            pending.push_back(line);
            continue;
        }
        std::string name, parameters;
        if (StartsAtColumnZero(line) && IsSignature(TrimRight(line), &name, &parameters) &&
            i + 1 < pane.size() && TrimRight(pane[i + 1]) == "{") {
            // The function and the comments above it, to its closing brace at the margin.
            std::size_t end = i + 1;
            while (end < pane.size() && TrimRight(pane[end]) != "}") ++end;
            if (end == pane.size())
                throw std::runtime_error("функция " + name + " не закрыта");
            Definition &function = definition();
            function.lines.assign(pane.begin() + i, pane.begin() + end + 1);
            const bool handler = name.size() >= 7 && name.compare(name.size() - 7, 7, "Handler") == 0;
            if (handler) function.handler = name;
            if (firstFunction && !handler && (parameters.empty() || parameters == "void"))
                split.setupFunction = name;
            firstFunction = false;
            i = end;
            continue;
        }
        if (StartsAtColumnZero(line) && IsDeclaration(line) && !localObjects) {
            Definition &object = definition();
            object.lines.push_back(line);
            std::string code = TrimRight(line.substr(0, line.find(';')));
            code = TrimRight(code.substr(0, code.find('[')));
            object.object = code.substr(code.find_last_of(' ') + 1);
            continue;
        }
        flushTo(split.statements);
        split.statements.push_back(line);
    }
    // Comments after the last code stay where that code went.
    if (split.statements.empty()) {
        if (!pending.empty()) definition();
    } else {
        flushTo(split.statements);
    }
    return split;
}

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

    // A pane of a tab whose generator gives its lines only, split where it stands.
    void add(const SplitPane &split, const Part &part)
    {
        for (const Definition &d : split.fileScope) {
            if (!d.handler.empty()) {
                const Lines body(d.lines.begin() + 2, d.lines.end() - 1);
                if (join(d.handler, body, part.tab)) continue;
            }
            if (!d.object.empty()) {
                if (declared(d.object)) continue;
                objects_.push_back(d.object);
            }
            Append(out_, d.comments);
            Append(out_, d.lines);
            if (!d.handler.empty()) handlers_.emplace_back(d.handler, out_.size() - 1);
        }
        if (!split.setupFunction.empty()) calls_.push_back(split.setupFunction);
        if (!split.statements.empty()) {
            if (!split.fileScope.empty()) out_.emplace_back();
            wrap(part.function, part.purpose, split.statements);
        }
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
    try {
        context = BoardContext(settings);
    } catch (const TabError &error) {
        result.error = error.tab + ": " + error.what();
        return result;
    }

    Panes panes;
    for (const core::Peripheral *peripheral : core::Registry()) {
        if (peripheral->code) {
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
            continue;
        }
        for (const Part &part : Parts()) {
            if (part.peripheral != peripheral->id) continue;
            Lines pane;
            SplitPane split;
            try {
                pane = part.code(settings, panes);
                split = Split(pane, part.localObjects);
            } catch (const TabError &error) {
                result.error = error.tab + ": " + error.what();
                return result;
            } catch (const std::exception &error) {
                result.error = std::string(part.tab) + ": " + error.what();
                return result;
            }
            if (pane.empty()) continue;
            file.heading(part.tab);
            file.add(split, part);
        }
    }
    result.code = file.text();
    result.ok = true;
    return result;
}

std::vector<TabRefusal> TabRefusals(const BoardSettings &settings)
{
    std::vector<TabRefusal> refusals;
    const auto add = [&](TabRefusal refusal) {
        for (const TabRefusal &r : refusals)
            if (r.tab == refusal.tab) return;  // the ADC1 sub-tabs share one run of the tab's code
        refusals.push_back(std::move(refusal));
    };
    core::CodeContext context;
    try {
        context = BoardContext(settings);
    } catch (const TabError &error) {
        add({error.tab, error.what(), "clock.stm32f100", "hse"});  // the one typed crystal
        return refusals;
    }
    Panes panes;
    for (const core::Peripheral *peripheral : core::Registry()) {
        if (peripheral->code) {
            for (int i = 0; i < peripheral->instances; ++i) {
                BoardSettings all = settings;
                if (peripheral->putInBoard) peripheral->putInBoard(all, i, true);
                // every instance the file holds, in the board or not: a value no code
                // can be made of is refused as the window would refuse it on showing it
                try {
                    peripheral->code(all, i, context);
                } catch (const std::exception &error) {
                    TabRefusal refusal{peripheral->heading(i), error.what(), {}, {}};
                    if (peripheral->typedSetting)
                        std::tie(refusal.table, refusal.key) = peripheral->typedSetting(i);
                    add(std::move(refusal));
                }
            }
            continue;
        }
        for (const Part &part : Parts()) {
            if (part.peripheral != peripheral->id) continue;
            try {
                part.code(settings, panes);
            } catch (const TabError &error) {
                add({error.tab, error.what(), {}, {}});
            } catch (const std::exception &error) {
                add({part.tab, error.what(), {}, {}});
            }
        }
    }
    return refusals;
}

}  // namespace project
