// GUI tests of the clock tab: a fresh window with the clock tab in front, the clock module's
// state (model, device line) and the decimal separator as a new program has them, before
// and after each test.
#pragma once

#include "GuiTest.h"

#include "app/Diagram.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"

class ClockGuiTest : public GuiTest {
protected:
    void SetUp() override
    {
        ToolsClock::ClockModel = {};
        Diagram::setDecimalSeparator(".");
        GuiTest::SetUp();
        showTab("tsCLK");
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        ToolsClock::ClockModel = {};
        ToolsClock::IsF103 = 0;
        Diagram::setDecimalSeparator(".");
    }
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
        ToolsClock::ClockModel = {};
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
