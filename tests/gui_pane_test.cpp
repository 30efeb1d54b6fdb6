// A code pane shows exactly the lines it was last given, whatever it showed before:
// random sequences of texts that share heads and tails, grow, shrink and empty.
#include "app/Diagram.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <random>

namespace {

std::string joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
    return all;
}

}  // namespace

TEST(CodePane, ShowsExactlyTheLastLinesGiven)
{
    QPlainTextEdit pane;
    pane.resize(400, 200);
    pane.show();
    const std::vector<std::string> vocabulary = {"", " ", "a", "b", "  //в", "ADC1->CR2 = 0;", "a"};
    std::mt19937 random(7);
    std::vector<std::string> lines;
    for (int step = 0; step < 3000; ++step) {
        std::vector<std::string> next = lines;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = next.empty() ? 0 : random() % (next.size() + 1);
            const std::string &word = vocabulary[random() % vocabulary.size()];
            switch (random() % 4) {
            case 0: next.insert(next.begin() + static_cast<long>(at), word); break;
            case 1: if (at < next.size()) next.erase(next.begin() + static_cast<long>(at)); break;
            case 2: if (at < next.size()) next[at] = word; break;
            default: if (random() % 20 == 0) next.clear(); break;
            }
        }
        if (random() % 50 == 0) pane.setPlainText("typed by the user\n\nover the code");
        Diagram::setLines(&pane, next);
        ASSERT_EQ(pane.toPlainText().toStdString(), joined(next)) << "step " << step;
        lines = next;
    }
    EXPECT_FALSE(pane.document()->isUndoAvailable());
}
