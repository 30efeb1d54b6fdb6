// The "Справка" tab: the LQFP48 pinout of either device line in a text grid, the device
// chosen on a strip above it.
#pragma once

#include "app/Page.h"

class QComboBox;
class QTableWidget;

class HelpPage : public Page {
public:
    explicit HelpPage(TForm1 &form);

    // Fills the grid with the STM32F100xx table (the window's creation handler runs it).
    void FillPinTable_100();

private:
    void buildPage() override;
    void FillPinTable_103();
    void cbb17Click();

    QComboBox *cbb17 = nullptr;
    QTableWidget *sg = nullptr;
};
