#include "project/Project.h"

#include <algorithm>
#include <vector>

namespace project {

namespace {

struct Lines {
    std::vector<std::string> lines;
    bool endsWithNewline = true;
};

Lines SplitLines(const std::string &text)
{
    Lines result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            result.lines.push_back(text.substr(start));
            result.endsWithNewline = false;
            break;
        }
        result.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

enum class Op { Keep, Remove, Add };
struct Edit {
    Op op;
    std::size_t before, after;  // line indices in each text (the one that applies)
};

// The shortest edit script by the longest common subsequence of the lines that differ
// between the common head and tail. A middle too large to compare line by line is replaced
// whole: still a correct diff, only not the shortest.
std::vector<Edit> EditScript(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;

    std::vector<Edit> edits;
    for (std::size_t i = 0; i < head; ++i) edits.push_back({Op::Keep, i, i});
    constexpr std::size_t kMaxCells = 20'000'000;
    if (n && m && (n + 1) * (m + 1) <= kMaxCells) {
        // common[i][j]: length of the LCS of a[head+i..] and b[head+j..].
        std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
        const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t & {
            return common[i * (m + 1) + j];
        };
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                                      : std::max(at(i + 1, j), at(i, j + 1));
        std::size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[head + i] == b[head + j]) {
                edits.push_back({Op::Keep, head + i, head + j});
                ++i, ++j;
            } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
                edits.push_back({Op::Remove, head + i, head + j});
                ++i;
            } else {
                edits.push_back({Op::Add, head + i, head + j});
                ++j;
            }
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) edits.push_back({Op::Remove, head + i, head});
        for (std::size_t j = 0; j < m; ++j) edits.push_back({Op::Add, head + n, head + j});
    }
    for (std::size_t k = 0; k < tail; ++k)
        edits.push_back({Op::Keep, head + n + k, head + m + k});
    return edits;
}

std::string Range(std::size_t start, std::size_t count)
{
    // A hunk of no lines names the line before it.
    const std::size_t first = count ? start + 1 : start;
    return count == 1 ? std::to_string(first) : std::to_string(first) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(const std::string &before, const std::string &after,
                        const std::string &beforeName, const std::string &afterName)
{
    if (before == after) return {};
    Lines a = SplitLines(before), b = SplitLines(after);
    // A missing line end at the end makes the last line differ, as diff(1) shows it.
    const std::string noNewline = "\\ No newline at end of file";
    const std::vector<Edit> edits = EditScript(a.lines, b.lines);
    const auto lineOf = [&](const Edit &e) -> std::string {
        const bool fromBefore = e.op != Op::Add;
        const auto &lines = fromBefore ? a : b;
        const std::size_t index = fromBefore ? e.before : e.after;
        std::string text = (e.op == Op::Keep ? " " : e.op == Op::Remove ? "-" : "+") + lines.lines[index];
        if (index + 1 == lines.lines.size() && !lines.endsWithNewline) text += "\n" + noNewline;
        return text + "\n";
    };

    // When only the final line end differs the last lines are equal as texts; show them as
    // a change all the same.
    std::vector<Edit> script = edits;
    if (a.endsWithNewline != b.endsWithNewline && !script.empty() && script.back().op == Op::Keep &&
        !a.lines.empty() && !b.lines.empty()) {
        const Edit last = script.back();
        script.pop_back();
        script.push_back({Op::Remove, last.before, last.after});
        script.push_back({Op::Add, last.before + 1, last.after});
    }

    std::string out = "--- " + beforeName + "\n+++ " + afterName + "\n";
    constexpr std::size_t kContext = 3;
    std::size_t k = 0;
    while (k < script.size()) {
        while (k < script.size() && script[k].op == Op::Keep) ++k;
        if (k == script.size()) break;
        // The hunk: from kContext lines before this change to kContext lines after the last
        // change that is at most 2 x kContext kept lines further.
        std::size_t start = k >= kContext ? k - kContext : 0;
        std::size_t end = k;
        while (true) {
            while (end < script.size() && script[end].op != Op::Keep) ++end;
            std::size_t kept = end;
            while (kept < script.size() && script[kept].op == Op::Keep) ++kept;
            if (kept < script.size() && kept - end <= 2 * kContext) {
                end = kept;
                continue;
            }
            end = std::min(script.size(), end + kContext);
            break;
        }
        std::size_t beforeStart = script[start].before, afterStart = script[start].after;
        std::size_t beforeCount = 0, afterCount = 0;
        std::string body;
        for (std::size_t i = start; i < end; ++i) {
            if (script[i].op != Op::Add) ++beforeCount;
            if (script[i].op != Op::Remove) ++afterCount;
            body += lineOf(script[i]);
        }
        out += "@@ -" + Range(beforeStart, beforeCount) + " +" + Range(afterStart, afterCount) + " @@\n";
        out += body;
        k = end;
    }
    return out;
}

}  // namespace project
