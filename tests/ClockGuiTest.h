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
