#include "project/ProjectText.h"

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
            why = (key.numeric ? word : TomlString(word)) + " не входит в список значений";
            return false;
        }
        value = static_cast<std::int64_t>(found - key.choices.begin());
        return true;
    }
    case KeyKind::Text:
        if (auto s = node.as_string()) {
            const std::string text = s->get();
            if (key.accepts && !key.accepts(text)) {
                why = TomlString(text) + " не подходит";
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
                std::vector<Finding> &findings, std::vector<Finding> &unknown)
{
    // Every table and key of the document is either in the schema or reported.
    const std::function<void(const toml::table &, const std::string &)> walk =
        [&](const toml::table &table, const std::string &prefix) {
            for (const auto &[name, node] : table) {
                const std::string key(name.str());
                const std::string dotted = prefix.empty() ? key : prefix + "." + key;
                if (prefix.empty() && (key == "format" || key == "version" || key == "generator"))
                    continue;
                if (const toml::table *sub = node.as_table()) {
                    if (IsSchemaTable(tables, dotted) || HoldsSchemaTables(tables, dotted)) {
                        walk(*sub, dotted);
                    } else {
                        std::string known;
                        for (const Table &t : tables) known += (known.empty() ? "" : ", ") + t.header();
                        findings.push_back({LineOf(node), "неизвестная таблица [" + dotted +
                                                              "]; таблицы проекта: " + known});
                    }
                    continue;
                }
                if (prefix.empty()) {
                    unknown.push_back({LineOf(node), "неизвестный ключ " + key +
                                                         " вне таблиц пропущен"});
                    continue;
                }
                if (!IsSchemaTable(tables, prefix)) {
                    unknown.push_back({LineOf(node), "неизвестный ключ " + key + " в таблице [" +
                                                         prefix + "] пропущен"});
                }
            }
        };
    walk(root, "");

    // The entries of the lists, each key's line and the entry's own, for the checks that
    // follow once the whole file is read.
    struct EntryLines {
        int line = 0;
        std::map<std::string, int> keys;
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
            std::vector<EntryLines> lines;
            table.resize(settings, entries->size());
            for (std::size_t i = 0; i < entries->size(); ++i) {
                const toml::node &element = *entries->get(i);
                EntryLines at{LineOf(element), {}};
                const toml::table *entry = element.as_table();
                if (!entry) {
                    findings.push_back({at.line, table.header() + ": запись должна быть таблицей"});
                    lines.push_back(at);
                    continue;
                }
                for (const auto &[name, value] : *entry) {
                    const std::string keyName(name.str());
                    const auto key = std::find_if(table.keys.begin(), table.keys.end(),
                                                  [&](const Key &k) { return k.name == keyName; });
                    if (key == table.keys.end()) {
                        unknown.push_back({LineOf(value), "неизвестный ключ " + keyName + " в " +
                                                              table.header() + " пропущен"});
                        continue;
                    }
                    at.keys[keyName] = LineOf(value);
                    Value read;
                    std::string why;
                    if (!ReadValue(*key, value, read, why)) {
                        findings.push_back({LineOf(value), table.header() + " " + keyName + ": " + why +
                                                               "; допустимо: " + AllowedText(*key)});
                        continue;
                    }
                    key->setAt(settings, i, read);
                }
                for (const Key &key : table.keys)
                    if (key.required && !at.keys.count(key.name))
                        findings.push_back({at.line, table.header() + ": нет ключа " + key.name});
                lines.push_back(at);
            }
            lists.emplace_back(&table, std::move(lines));
            continue;
        }
        const toml::table *found = TableAt(root, table.name);
        if (!found) continue;
        for (const auto &[name, node] : *found) {
            const std::string keyName(name.str());
            if (node.is_table()) continue;  // a sub-table, checked by the walk
            if (IsSchemaTable(tables, table.name + "." + keyName)) continue;  // a list, read on its own
            const auto key = std::find_if(table.keys.begin(), table.keys.end(),
                                          [&](const Key &k) { return k.name == keyName; });
            if (key == table.keys.end()) {
                unknown.push_back({LineOf(node), "неизвестный ключ " + keyName + " в таблице [" +
                                                     table.name + "] пропущен"});
                continue;
            }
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
            const auto wrong = std::find_if(findings.begin(), findings.end(), [&](const Finding &f) {
                return f.line >= lines[i].line &&
                       (i + 1 == lines.size() || f.line < lines[i + 1].line);
            });
            if (wrong != findings.end()) continue;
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

    toml::table root;
    try {
        root = toml::parse(text, file);
    } catch (const toml::parse_error &error) {
        return fail(static_cast<int>(error.source().begin.line),
                    "ошибка синтаксиса TOML: " + std::string(error.description()));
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

    std::vector<Finding> findings;
    std::vector<Finding> unknown;
    BoardSettings settings;
    if (number == 1)
        ReadVersion1(root, settings, findings, unknown);
    else
        ReadTables(root, Schema(), settings, findings, unknown);

    const auto byLine = [](const Finding &a, const Finding &b) { return a.line < b.line; };
    std::stable_sort(findings.begin(), findings.end(), byLine);
    if (!findings.empty()) {
        std::string message = findings.front().message;
        if (findings.size() > 1)
            message += " (и ещё ошибок: " + std::to_string(findings.size() - 1) + ")";
        return fail(findings.front().line, message);
    }
    std::stable_sort(unknown.begin(), unknown.end(), byLine);
    for (const Finding &finding : unknown)
        result.warnings.push_back(Problem{file, finding.line, finding.message});
    result.ok = true;
    result.settings = settings;
    return result;
}

}  // namespace project
