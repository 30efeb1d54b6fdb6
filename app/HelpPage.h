// The "Справка" tab: the LQFP48 pinout of either device line in a text grid, the device
// chosen on a strip above it.
#pragma once

#include "app/Page.h"

#include "help/Help.h"

class QComboBox;
class QTableWidget;

class HelpPage : public Page {
public:
    HelpPage(TForm1 &form, const char *name);

    // Fills the grid with the STM32F100xx table (the window's creation handler runs it).
    void FillPinTable_100();

    void store(BoardSettings &board) const override;

private:
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;

    Help::PinoutSettings settings_;
    void FillPinTable_103();
    void cbb17Click();

    QComboBox *cbb17 = nullptr;
    QTableWidget *sg = nullptr;
};
