// The "Справка" tab: the device selector on a strip above the LQFP48 pin grid, and its
// handlers.
#include "app/HelpPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"
#include "help/Help.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kStripHeight = 29;  // the strip holding the selector, above the grid

void fillGrid(QTableWidget *grid, Help::DeviceLine line)
{
    const Help::PinGrid cells = Help::PinTable(line);
    for (int row = 0; row < Help::kGridRows; ++row)
        for (int column = 0; column < Help::kGridColumns; ++column)
            grid->item(row, column)->setText(Diagram::qs(cells[row][column]));
    for (int column = 0; column < Help::kGridColumns; ++column)
        grid->horizontalHeaderItem(column)->setText(Diagram::qs(cells[0][column]));
}

}  // namespace

HelpPage::HelpPage(TForm1 &form, const char *name) : Page(form, name) {}

void HelpPage::buildPage()
{
    QVBoxLayout *layout = column();

    // The strip is room kept free at the top of the page; the selector lies on it.
    layout->addSpacing(kStripHeight);
    cbb17 = Diagram::dropDown(
        this, "cbb17",
        {QStringLiteral("STM32F100x4, STM32F100x6, STM32F100x8, STM32F100xB      корпус LQFP48"),
         QStringLiteral("STM32F103x6, STM32F103x8, STM32F103xB                               "
                        "корпус LQFP48")},
        0, QRect(4, 4, 470, 21));

    // The grid takes its face and its headers' settings before it has cells to measure.
    sg = new QTableWidget(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setFont(Diagram::monoFont());
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sg->setSelectionBehavior(QAbstractItemView::SelectItems);
    sg->setShowGrid(true);
    sg->setWordWrap(false);
    sg->setTabKeyNavigation(false);  // Tab leaves the grid; the arrow keys move in it
    sg->verticalHeader()->hide();
    sg->verticalHeader()->setMinimumSectionSize(1);
    sg->verticalHeader()->setDefaultSectionSize(18);
    sg->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg->verticalScrollBar()->setTracking(true);  // live thumb tracking
    QHeaderView *heading = sg->horizontalHeader();
    heading->setFont(Diagram::monoFont());
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setSectionResizeMode(QHeaderView::Interactive);
    heading->setHighlightSections(false);
    sg->setRowCount(Help::kGridRows);
    sg->setColumnCount(Help::kGridColumns);
    // Row 0 is the fixed heading row: it stays in the grid's cells, and the header above
    // the scrolling rows shows the same texts so the headings never scroll away.
    sg->setRowHidden(0, true);
    const int widths[Help::kGridColumns] = {31, 67, 41, 99, 343, 207};
    int total = 0;
    for (int column = 0; column < Help::kGridColumns; ++column) {
        sg->setColumnWidth(column, widths[column]);
        total += widths[column];
        sg->setHorizontalHeaderItem(column, new QTableWidgetItem);
    }
    for (int row = 0; row < Help::kGridRows; ++row)
        for (int column = 0; column < Help::kGridColumns; ++column)
            sg->setItem(row, column, new QTableWidgetItem);
    // The left part of the tab: the columns, the frame and the scroll bar; narrower in a
    // window too small for it, the grid then scrolls across.
    sg->setMaximumWidth(total + 2 * sg->frameWidth() + sg->verticalScrollBar()->sizeHint().width() + 2);
    sg->setMinimumWidth(widths[0] + widths[1]);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sg, 1);
    row->addStretch(0);
    layout->addLayout(row, 1);

    tabOrder({cbb17, sg});  // Tab: the selector, then the grid
    connect(cbb17, &QComboBox::currentIndexChanged, this, [this](int position) {
        settings_.line = position == 1 ? Help::DeviceLine::F103 : Help::DeviceLine::F100;
        form.noteChange();
    });
    onPicked(cbb17, &HelpPage::cbb17Click);
}

void HelpPage::store(BoardSettings &board) const { board.help = settings_; }

void HelpPage::setControls(const BoardSettings &board)
{
    setItem(cbb17, board.help.line == Help::DeviceLine::F103 ? 1 : 0);
    settings_ = board.help;
}

void HelpPage::showDerived()
{
    fillGrid(sg, settings_.line);
    MarkConflicts();
}

void HelpPage::FillPinTable_100()
{
    fillGrid(sg, Help::DeviceLine::F100);
    MarkConflicts();
}

void HelpPage::FillPinTable_103()
{
    fillGrid(sg, Help::DeviceLine::F103);
    MarkConflicts();
}

void HelpPage::MarkConflicts()
{
    if (!isBuilt()) return;
    const Help::DeviceLine line = settings_.line;
    std::vector<QString> tips(Help::kGridRows);
    const std::vector<gpio::MarkedPin> marked = marked_ ? marked_() : std::vector<gpio::MarkedPin>{};
    for (const gpio::MarkedPin &pin : marked) {
        const int row = Help::PackagePinOf(line, pin.signal);
        if (row > 0) tips[static_cast<std::size_t>(row)] = Diagram::qs(pin.tip);
    }
    // A marked pin: dark text on a light red, readable under any desktop palette.
    const QBrush ground(QColor(255, 176, 176)), ink(Qt::black);
    for (int row = 1; row < Help::kGridRows; ++row) {
        const QString &tip = tips[static_cast<std::size_t>(row)];
        for (int column = 0; column < Help::kGridColumns; ++column) {
            QTableWidgetItem *cell = sg->item(row, column);
            if (cell->toolTip() == tip) continue;  // already as it should be
            cell->setToolTip(tip);
            cell->setBackground(tip.isEmpty() ? QBrush() : ground);
            cell->setForeground(tip.isEmpty() ? QBrush() : ink);
        }
    }
}

void HelpPage::cbb17Click()
{
    if (settings_.line == Help::DeviceLine::F103)
        FillPinTable_103();
    else
        FillPinTable_100();
}
