// The "Справка" tab: the LQFP48 pinout of either device line in a text grid, the device
// chosen on a strip above it.
#pragma once

#include "app/Page.h"

#include "gpio/PinPlan.h"
#include "help/Help.h"

#include <functional>
#include <vector>

class QComboBox;
class QTableWidget;

class HelpPage : public Page {
public:
    HelpPage(TForm1 &form, const char *name);
    // Where the page reads the pins of the plan that have a conflict, with its tip.
    void setMarked(std::function<std::vector<gpio::MarkedPin>()> marked) { marked_ = std::move(marked); }
    void broughtToFront() override { MarkConflicts(); }

    // Fills the grid with the STM32F100xx table (the window's creation handler runs it).
    void FillPinTable_100();
    // Marks the pins with a conflict red, their tips naming the claims (the tab coming to
    // the front runs it, and every fill).
    void MarkConflicts();

    void store(BoardSettings &board) const override;

private:
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;

    Help::PinoutSettings settings_;
    void FillPinTable_103();
    void cbb17Click();

    std::function<std::vector<gpio::MarkedPin>()> marked_;
    QComboBox *cbb17 = nullptr;
    QTableWidget *sg = nullptr;
};
