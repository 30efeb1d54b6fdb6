#include "project/ProjectText.h"

#include "project/Guard.h"
#include "project/Messages.h"
#include "project/Schema.h"
#include "project/TableReading.h"
#include "project/Version1.h"
#include "project/Version.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <cmath>
#include <set>
#include <sstream>

namespace project {

namespace {

constexpr const char *kFormatName = "korvel-project";

// The shortest decimal text of a floating value ("1.5"), for comparing with a numeric word.
std::string ShortestText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<std::string> KeyNames(const Table &table)
{
    std::vector<std::string> names;
    for (const Key &key : table.keys) names.push_back(key.name);
    return names;
}

const Table *SchemaTable(const std::vector<Table> &tables, const std::string &dotted)
{
    for (const Table &table : tables)
        if (table.name == dotted) return &table;
    return nullptr;
}

// "значение", "массив": what a node of the wrong kind is.
std::string KindOf(const toml::node &node)
{
    if (node.is_array()) return node.is_array_of_tables() ? "массив таблиц" : "массив";
    if (node.is_table()) return "таблица";
    return "значение";
}

// The value of `node` for `key`, or the reason it is not one.
bool ReadValue(const Key &key, const toml::node &node, Value &value, std::string &why)
{
    switch (key.kind) {
    case KeyKind::Bool:
        if (auto b = node.as_boolean()) {
            value = b->get();
            return true;
        }
        break;
    case KeyKind::Integer:
        if (auto i = node.as_integer()) {
            const std::int64_t n = i->get();
            if (n < key.minimum || n > key.maximum) {
                why = std::to_string(n) + " вне допустимого диапазона";
                return false;
            }
            value = n;
            return true;
        }
        break;
    case KeyKind::Choice: {
        std::string word;
        bool kindFits = false;
        if (key.numeric) {
            if (auto i = node.as_integer()) {
                word = std::to_string(i->get());
                kindFits = true;
            } else if (auto f = node.as_floating_point()) {
                word = ShortestText(f->get());
                kindFits = true;
            }
        } else if (auto s = node.as_string()) {
            word = s->get();
            kindFits = true;
        }
        if (!kindFits) break;
        const auto found = std::find(key.choices.begin(), key.choices.end(), word);
        if (found == key.choices.end()) {
            why = (key.numeric ? word : ShownText(word)) + " не входит в список значений";
            return false;
        }
        value = static_cast<std::int64_t>(found - key.choices.begin());
        return true;
    }
    case KeyKind::Text:
        if (auto s = node.as_string()) {
            const std::string text = s->get();
            if (key.accepts && !key.accepts(text)) {
                why = ShownText(text) + " не подходит";
                return false;
            }
            value = text;
            return true;
        }
        break;
    }
    why = "значение другого вида";
    return false;
}

// The table of the document at a dotted name ("clock.stm32f103"), or null.
const toml::table *TableAt(const toml::table &root, const std::string &dotted)
{
    const toml::table *table = &root;
    std::size_t start = 0;
    while (table) {
        const std::size_t dot = dotted.find('.', start);
        const std::string part = dotted.substr(start, dot - start);
        const toml::node *node = table->get(part);
        table = node ? node->as_table() : nullptr;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return table;
}

// What the plain tables' checks refuse of the settings read, each at its key's line (else at
// its table's, else the whole file's).
void CheckTables(const std::vector<Table> &tables, const BoardSettings &settings,
                 const std::map<std::string, int> &lines, Findings &findings)
{
    for (const Table &table : tables) {
        if (table.list || !table.checkTable) continue;
        for (const EntryProblem &problem : table.checkTable(settings)) {
            auto at = lines.find(table.name + "." + problem.key);
            if (at == lines.end()) at = lines.find(table.name);
            findings.push_back({at == lines.end() ? 0 : at->second,
                                table.header() + " " + problem.key + ": " + problem.message});
        }
    }
}

bool IsSchemaTable(const std::vector<Table> &tables, const std::string &dotted)
{
    for (const Table &table : tables)
        if (table.name == dotted) return true;
    return false;
}

// Whether some table lies below `dotted` ("clock" holds "clock.stm32f103").
bool HoldsSchemaTables(const std::vector<Table> &tables, const std::string &dotted)
{
    for (const Table &table : tables)
        if (table.name.rfind(dotted + ".", 0) == 0) return true;
    return false;
}

}  // namespace

int LineOf(const toml::node &node)
{
    return static_cast<int>(node.source().begin.line);
}

std::string Problem::text() const
{
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

std::string ProjectText(const BoardSettings &settings)
{
    std::string text;
    text += "format = " + TomlString(kFormatName) + "\n";
    text += "version = " + std::to_string(kFormatVersion) + "\n";
    text += "generator = " + TomlString(std::string("Korvel ") + KorvelVersion()) + "\n";
    BoardSettings sorted = settings;
    for (const Table &table : Schema()) {
        if (table.omit && table.omit(settings)) continue;
        if (!table.list) {
            text += "\n[" + table.name + "]\n";
            for (const Key &key : table.keys)
                text += key.name + " = " + ValueText(key, key.get(settings)) + "\n";
            continue;
        }
        table.sort(sorted);
        for (std::size_t i = 0; i < table.count(sorted); ++i) {
            text += '\n';
            text += table.header();
            text += '\n';
            for (const Key &key : table.keys)
                text += key.name + " = " + ValueText(key, key.getAt(sorted, i)) + "\n";
        }
    }
    return text;
}

void ReadTables(const toml::table &root, const std::vector<Table> &tables, BoardSettings &settings,
                Findings &findings, std::map<std::string, int> &keyLines)
{
    // Every table and key of the document is either in the schema or refused, a known name
    // of the wrong kind (`[[clock]]`, `clock = 5`) too. The keys of the schema's plain
    // tables are checked as they are read, below.
    std::vector<std::string> headers, rootKeys = {"format", "version", "generator"};
    for (const Table &t : tables) {
        headers.push_back(t.header());
        if (t.name.find('.') == std::string::npos) rootKeys.push_back(t.name);
    }
    const std::function<void(const toml::table &, const std::string &)> walk =
        [&](const toml::table &table, const std::string &prefix) {
            for (const auto &[name, node] : table) {
                const std::string key(name.str());
                const std::string dotted = prefix.empty() ? key : prefix + "." + key;
                if (prefix.empty() && (key == "format" || key == "version" || key == "generator"))
                    continue;
                const Table *known = SchemaTable(tables, dotted);
                if (known && known->list) continue;  // read on its own, below
                const bool tableName = known || HoldsSchemaTables(tables, dotted);
                if (const toml::table *sub = node.as_table()) {
                    if (tableName) {
                        walk(*sub, dotted);
                        continue;
                    }
                    // A key of a known table written as a table: `[usart.baud]`.
                    const Table *parent = SchemaTable(tables, prefix);
                    const Key *field = nullptr;
                    if (parent)
                        for (const Key &k : parent->keys)
                            if (k.name == key) field = &k;
                    if (field) {
                        findings.push_back({LineOf(node), "[" + prefix + "] " + key +
                                                              ": ожидается значение, а не таблица; допустимо: " +
                                                              AllowedText(*field)});
                        continue;
                    }
                    findings.add(LineOf(node), [&] {
                        return UnknownName("таблица", "[" + ShownDotted(prefix, key) + "]", headers,
                                           "таблицы проекта");
                    });
                    continue;
                }
                if (tableName) {
                    findings.push_back({LineOf(node), "[" + dotted + "]: ожидается таблица, а не " + KindOf(node)});
                    continue;
                }
                if (prefix.empty()) {
                    findings.add(LineOf(node), [&] {
                        return UnknownName("ключ", ShownName(key), rootKeys, "вне таблиц допустимы");
                    });
                    continue;
                }
                if (!IsSchemaTable(tables, prefix)) {
                    findings.add(LineOf(node), [&] {
                        return "[" + prefix + "] " + UnknownName("ключ", ShownName(key), {}, "");
                    });
                }
            }
        };
    walk(root, "");

    // The entries of the lists, each key's line and the entry's own, for the checks that
    // follow once the whole file is read.
    struct EntryLines {
        int line = 0;
        std::map<std::string, int> keys;
        bool wrong = false;  // a problem found already: not checked again
    };
    std::vector<std::pair<const Table *, std::vector<EntryLines>>> lists;
    for (const Table &table : tables) {
        if (table.list) {
            const std::size_t dot = table.name.rfind('.');
            const toml::table *parent = dot == std::string::npos ? &root : TableAt(root, table.name.substr(0, dot));
            const toml::node *node = parent ? parent->get(table.name.substr(dot + 1)) : nullptr;
            if (!node) continue;
            const toml::array *entries = node->as_array();
            if (!entries) {
                findings.push_back({LineOf(*node), table.header() + ": ожидается список таблиц, по одной на запись"});
                continue;
            }
            if (table.maxCount && entries->size() > table.maxCount) {
                findings.push_back({LineOf(*node), table.header() + ": " + std::to_string(entries->size()) +
                                                       " записей; допустимо не больше " +
                                                       std::to_string(table.maxCount)});
                continue;
            }
            std::vector<EntryLines> lines;
            table.resize(settings, entries->size());
            for (std::size_t i = 0; i < entries->size(); ++i) {
                const toml::node &element = *entries->get(i);
                EntryLines at{LineOf(element), {}};
                const toml::table *entry = element.as_table();
                if (!entry) {
                    findings.push_back({at.line, table.header() + ": запись должна быть таблицей"});
                    at.wrong = true;
                    lines.push_back(at);
                    continue;
                }
                for (const auto &[name, value] : *entry) {
                    const std::string keyName(name.str());
                    const auto key = std::find_if(table.keys.begin(), table.keys.end(),
                                                  [&](const Key &k) { return k.name == keyName; });
                    if (key == table.keys.end()) {
                        findings.add(LineOf(value), [&] {
                            return table.header() + " " +
                                   UnknownName("ключ", ShownName(keyName), KeyNames(table), "ключи записи");
                        });
                        at.wrong = true;
                        continue;
                    }
                    at.keys[keyName] = LineOf(value);
                    Value read;
                    std::string why;
                    if (!ReadValue(*key, value, read, why)) {
                        findings.push_back({LineOf(value), table.header() + " " + keyName + ": " + why +
                                                               "; допустимо: " + AllowedText(*key)});
                        at.wrong = true;
                        continue;
                    }
                    key->setAt(settings, i, read);
                }
                for (const Key &key : table.keys)
                    if (key.required && !at.keys.count(key.name)) {
                        findings.push_back({at.line, table.header() + ": нет ключа " + key.name});
                        at.wrong = true;
                    }
                lines.push_back(at);
            }
            lists.emplace_back(&table, std::move(lines));
            continue;
        }
        const toml::table *found = TableAt(root, table.name);
        if (!found) continue;
        keyLines[table.name] = LineOf(*found);
        for (const auto &[name, node] : *found) {
            const std::string keyName(name.str());
            if (node.is_table()) continue;  // a sub-table, checked by the walk
            if (IsSchemaTable(tables, table.name + "." + keyName) || HoldsSchemaTables(tables, table.name + "." + keyName))
                continue;  // a list, read on its own, or a table of the wrong kind, told by the walk
            const auto key = std::find_if(table.keys.begin(), table.keys.end(),
                                          [&](const Key &k) { return k.name == keyName; });
            if (key == table.keys.end()) {
                findings.add(LineOf(node), [&] {
                    return "[" + table.name + "] " +
                           UnknownName("ключ", ShownName(keyName), KeyNames(table), "ключи таблицы");
                });
                continue;
            }
            keyLines[table.name + "." + keyName] = LineOf(node);
            Value value;
            std::string why;
            if (!ReadValue(*key, node, value, why)) {
                findings.push_back({LineOf(node), "[" + table.name + "] " + keyName + ": " + why +
                                                      "; допустимо: " + AllowedText(*key)});
                continue;
            }
            key->set(settings, value);
        }
    }

    // What an entry is only with the rest of the file: its pin on the package of the device
    // line, no pin twice. An entry already in error is not checked again.
    for (const auto &[table, lines] : lists) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].wrong) continue;
            if (const auto problem = table->check(settings, i)) {
                const auto line = lines[i].keys.find(problem->key);
                findings.push_back({line == lines[i].keys.end() ? lines[i].line : line->second,
                                    table->header() + " " + problem->key + ": " + problem->message});
            }
        }
        table->sort(settings);
    }
}

ReadResult ParseProjectText(const std::string &text, const std::string &file)
{
    ReadResult result;
    const auto fail = [&](int line, const std::string &message) {
        result.ok = false;
        result.error = Problem{file, line, message};
        return result;
    };

    // Bounded before the parser, which descends on the stack per dotted part and nesting.
    if (const auto refused = CheckTextShape(text)) return fail(refused->line, refused->message);
    toml::table root;
    try {
        root = toml::parse(text, file);
    } catch (const toml::parse_error &error) {
        const int line = static_cast<int>(error.source().begin.line);
        return fail(line, TomlErrorText(std::string(error.description()), text, line,
                                        static_cast<int>(error.source().begin.column)));
    }

    // What the file is comes first: a newer format may hold tables this Korvel never saw.
    const toml::node *format = root.get("format");
    if (!format || !format->as_string() || format->as_string()->get() != kFormatName)
        return fail(format ? LineOf(*format) : 1,
                    "не проект Korvel: первой строкой ожидается format = \"" +
                        std::string(kFormatName) + "\"");
    const toml::node *version = root.get("version");
    if (!version || !version->as_integer())
        return fail(version ? LineOf(*version) : LineOf(*format),
                    "ключ version: ожидается целое число, версия формата файла");
    const std::int64_t number = version->as_integer()->get();
    if (number > kFormatVersion)
        return fail(LineOf(*version),
                    "ключ version = " + std::to_string(number) +
                        ": файл записан более новой версией Korvel; эта версия (" +
                        KorvelVersion() + ") читает формат версии " +
                        std::to_string(kFormatVersion));
    if (number < 1)
        return fail(LineOf(*version), "ключ version = " + std::to_string(number) +
                                          ": допустима версия формата от 1 до " +
                                          std::to_string(kFormatVersion));
    if (const toml::node *generator = root.get("generator"); generator && !generator->as_string())
        return fail(LineOf(*generator), "ключ generator: ожидается строка");

    Findings findings;
    std::vector<Finding> warnings;
    BoardSettings settings;
    if (number == 1)
        ReadVersion1(root, settings, findings, warnings, result.lines);
    else
        ReadTables(root, Schema(), settings, findings, result.lines);
    // What the values of a table are only together, in either version: one a control of the
    // tab could not hold there.
    CheckTables(Schema(), settings, result.lines, findings);

    if (!findings.empty()) {
        std::string message = findings.front().message;
        if (findings.size() > 1)
            message += " (и ещё ошибок: " + std::to_string(findings.size() - 1) + ")";
        return fail(findings.front().line, message);
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Finding &a, const Finding &b) { return a.line < b.line; });
    for (const Finding &warning : warnings) result.warnings.push_back(Problem{file, warning.line, warning.message});
    result.ok = true;
    result.settings = settings;
    return result;
}

}  // namespace project
