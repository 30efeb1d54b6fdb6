// Handlers of the "ADC1" tab.
#include "app/Unit1.h"

#include <QPlainTextEdit>
#include <QTabWidget>

void TForm1::pgc1Change()
{
    // Exactly one pane is visible: that of the active sub-tab.
    QPlainTextEdit *const panes[] = {mmo2, mmo1, mmo10, mmo11, mmo12};
    const int active = pgc1->currentIndex();
    for (int i = 0; i < 5; ++i) panes[i]->setVisible(i == active);
}

void TForm1::GenerateSampleTimeCode() {}
