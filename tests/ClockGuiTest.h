// GUI tests of the clock tab: a fresh window with the clock tab in front, the decimal
// separator as a new program has it, before and after each test.
#pragma once

#include "GuiTest.h"

#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"

class ClockGuiTest : public GuiTest {
protected:
    void SetUp() override
    {
        Diagram::setDecimalSeparator(".");
        GuiTest::SetUp();
        showTab("tsCLK");
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        Diagram::setDecimalSeparator(".");
    }
    // What the pane's InitClk is made from, and the device line the tab gives the others.
    const ToolsClock::ClockModelRecord &model() const { return window->tsCLK->clockModel(); }
    ToolsClock::DeviceLine publishedLine() const { return window->tsCLK->feed().values().line; }
};

// Two fresh windows with the clock tab in front, `window` and `second`, for comparing what a
// tool does with the same choices made by hand.
class TwoClockWindows : public ClockGuiTest {
protected:
    void TearDown() override
    {
        second.reset();
        ClockGuiTest::TearDown();
    }

    // Both windows are made before either is used (a new window resets the device line).
    void freshWindows()
    {
        second.reset();
        window = std::make_unique<TForm1>();
        second = std::make_unique<TForm1>();
        for (TForm1 *w : {window.get(), second.get()}) w->show();
        inSecond([this] { showTab("tsCLK"); });
        showTab("tsCLK");
    }
    // Runs `steps` on the second window through the same helpers.
    void inSecond(const std::function<void()> &steps)
    {
        std::swap(window, second);
        steps();
        std::swap(window, second);
    }

    std::unique_ptr<TForm1> second;
};
