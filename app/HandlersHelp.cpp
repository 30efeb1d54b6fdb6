// Handlers of the "Справка" tab.
#include "app/Unit1.h"

#include "app/Diagram.h"
#include "help/Help.h"

#include <QComboBox>
#include <QTableWidget>

namespace {

// Overwrites the text of existing items. Each cell and header item must have been created
// beforehand, because the grid returns null for one never set.
void fillGrid(QTableWidget *grid, Help::DeviceLine line)
{
    const Help::PinGrid cells = Help::PinTable(line);
    for (int row = 0; row < Help::kGridRows; ++row)
        for (int column = 0; column < Help::kGridColumns; ++column)
            grid->item(row, column)->setText(Diagram::qs(cells[row][column]));
    // Row 0 of the table serves twice, as the first grid row and as the column headers.
    for (int column = 0; column < Help::kGridColumns; ++column)
        grid->horizontalHeaderItem(column)->setText(Diagram::qs(cells[0][column]));
}

}  // namespace

void TForm1::FillPinTable_100() { fillGrid(sg, Help::DeviceLine::F100); }

void TForm1::FillPinTable_103() { fillGrid(sg, Help::DeviceLine::F103); }

void TForm1::cbb17Click()
{
    switch (cbb17->currentIndex()) {
    case 0: FillPinTable_100(); break;
    case 1: FillPinTable_103(); break;
    // With no selection the index is -1, and the grid keeps its contents.
    default: break;
    }
}
