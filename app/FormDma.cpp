// The DMA1 diagram: the requests the channel serves on the left, the controller with its
// peripheral and memory sides in the middle, the memory buffer on the right.
#include "app/Unit1.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>

namespace {

// Builds the widgets of the DMA tab on pnlDmaDiagram and hooks them to the form's handlers.
// Widgets that other code needs are kept in form members such as cbb35 or chk31, while plain
// blocks, groups and wires stay local and live on through their parent. Positions are relative to
// the direct parent, so a block moves together with its contents. The hooks come last because they
// read the member pointers, which must already be assigned, and because the start values set
// during building then reach no handler from here.
QLabel *heading(QWidget *parent, const char *name, const QString &caption, QPoint at)
{
    QLabel *l = Diagram::text(parent, name, caption, at);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // The label is not in a layout and keeps its old size, so without this the wider bold text
    // could be cut off.
    l->adjustSize();
    return l;
}

}  // namespace

void TForm1::buildDmaTab()
{
    QWidget *a = pnlDmaDiagram;
    // Disabled requests and options must stay readable on the grey and silver blocks.
    {
        // Works on a copy and changes the Disabled group only, so enabled widgets keep their
        // colours. Child widgets inherit the result unless they set these roles themselves.
        QPalette pal = a->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
        a->setPalette(pal);
    }
    // Shared by the peripheral and memory lists, so an index means the same width in both: 0 is 8
    // bits, 1 is 16, 2 is 32.
    const QStringList sizes = {QStringLiteral("8 бит"), QStringLiteral("16 бит"),
                               QStringLiteral("32 бита")};

    // Requests of the channel: only the first one can be chosen.
    lbl123 = heading(a, "lbl123", QStringLiteral("Источник"), {14, 22});
    auto *requests = Diagram::block(a, "pnlDmaRequests", QRect(8, 40, 150, 186), true);
    // Holds the addresses of the member pointers so that the loop can assign the members
    // themselves. This array, the names and the loop bound of 7 must stay in step.
    QRadioButton **buttons[] = {&rb44, &rb45, &rb46, &rb47, &rb48, &rb49, &rb50};
    const char *names[] = {"rb44", "rb45", "rb46", "rb47", "rb48", "rb49", "rb50"};
    for (int i = 0; i < 7; ++i) {
        *buttons[i] = Diagram::radio(requests, names[i], QString(), QRect(12, 10 + i * 24, 130, 20),
                                     i == 0);
        (*buttons[i])->setEnabled(false);
    }
    // The loop has disabled all seven buttons, including the preselected first one, so this has to
    // follow it.
    rb44->setEnabled(true);

    // The controller.
    auto *ctl = Diagram::block(a, "pnlDmaController", QRect(196, 6, 448, 296));
    heading(ctl, "lblDmaController", QStringLiteral("Контроллер DMA"), {12, 9});
    // The 3 is a zero-based index and preselects "Канал 4".
    cbb35 = Diagram::dropDown(ctl, "cbb35",
                              {QStringLiteral("Канал 1"), QStringLiteral("Канал 2"),
                               QStringLiteral("Канал 3"), QStringLiteral("Канал 4"),
                               QStringLiteral("Канал 5"), QStringLiteral("Канал 6"),
                               QStringLiteral("Канал 7")},
                              3, QRect(338, 6, 100, 21));

    // The groups form two columns in the 448 pixel wide block: x 10 to 220 and 228 to 438, which
    // leaves 10 pixels at either edge.
    QGroupBox *periph = Diagram::group(ctl, "grpDmaPeripheral",
                                       QStringLiteral("Перефирийное устройство"),
                                       QRect(10, 34, 210, 92));
    Diagram::text(periph, "lblPeripheralSize", QStringLiteral("Размерность данных"), {10, 20});
    cbb37 = Diagram::dropDown(periph, "cbb37", sizes, 0, QRect(10, 36, 100, 21));
    chk33 = Diagram::checkBox(periph, "chk33", QStringLiteral("Инкремент указателя"),
                              QRect(10, 64, 190, 20));

    QGroupBox *memory = Diagram::group(ctl, "grpDmaMemory", QStringLiteral("Память"),
                                       QRect(228, 34, 210, 92));
    Diagram::text(memory, "lblMemorySize", QStringLiteral("Размерность данных"), {10, 20});
    cbb38 = Diagram::dropDown(memory, "cbb38", sizes, 0, QRect(10, 36, 100, 21));
    chk31 = Diagram::checkBox(memory, "chk31", QStringLiteral("Инкремент указателя"),
                              QRect(10, 64, 190, 20));

    QGroupBox *direction = Diagram::group(ctl, "grpDmaDirection",
                                          QStringLiteral("Направление обмена"),
                                          QRect(10, 134, 210, 68));
    // Radio buttons exclude each other per parent, so this pair is independent of the request
    // buttons.
    rb51 = Diagram::radio(direction, "rb51", QStringLiteral("Чтение из перефирии"),
                          QRect(10, 20, 190, 20));
    rb52 = Diagram::radio(direction, "rb52", QStringLiteral("Чтение из памяти"),
                          QRect(10, 42, 190, 20), true);

    chk32 = Diagram::checkBox(ctl, "chk32", QStringLiteral("    Режим цикличности"),
                              QRect(10, 212, 210, 20));

    QGroupBox *priority = Diagram::group(ctl, "grpDmaPriority",
                                         QStringLiteral("Уровень приоритета канала"),
                                         QRect(228, 134, 210, 54));
    // Index -1 leaves nothing selected. The placeholder set below makes the box look like "Low",
    // yet currentIndex() is -1 until an entry is picked, and picking "Low" gives 0. Code that
    // reads the index has to expect both.
    cbb40 = Diagram::dropDown(priority, "cbb40",
                              {QStringLiteral("Low (низкий)"), QStringLiteral("Medium (средний)"),
                               QStringLiteral("High (высокий)"),
                               QStringLiteral("Very high(очень высокий)")},
                              -1, QRect(10, 22, 190, 21));
    cbb40->setPlaceholderText(QStringLiteral("Low (низкий)"));

    QGroupBox *irq = Diagram::group(ctl, "grpDmaInterrupts", QStringLiteral("Прерывания"),
                                    QRect(228, 196, 210, 90));
    chk34 = Diagram::checkBox(irq, "chk34", QStringLiteral("Завершение половины обмена"),
                              QRect(10, 20, 195, 20));
    chk35 = Diagram::checkBox(irq, "chk35", QStringLiteral("Завершение обмена"),
                              QRect(10, 42, 195, 20));
    chk36 = Diagram::checkBox(irq, "chk36", QStringLiteral("Ошибка обмена"),
                              QRect(10, 64, 195, 20));

    // The memory with the transfer buffer.
    lbl124 = heading(a, "lbl124", QStringLiteral("Приемник"), {688, 22});
    pnl67 = Diagram::captionBlock(a, "pnl67", QStringLiteral("BuffTxd[32]  "), QRect(682, 40, 150, 186), true);
    heading(pnl67, "lblDmaMemory", QStringLiteral("Память"), {10, 8});
    // Start index 4 is the entry "32" (2, 4, 8, 16, 32), which agrees with the BuffTxd[32] caption
    // of the block.
    cbb39 = Diagram::editable(pnl67, "cbb39",
                              {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                               QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                               QStringLiteral("128"), QStringLiteral("256"),
                               QStringLiteral("512"), QStringLiteral("1024"),
                               QStringLiteral("2048")},
                              4, QRect(35, 150, 80, 21));
    // The list has 11 entries and Qt shows 10 by default, so the raised limit avoids scrolling.
    cbb39->setMaxVisibleItems(12);

    // Data paths: request box to the peripheral side, memory side to the buffer.
    Diagram::wire(a, "wireDmaPeripheral", QRect(158, 84, 38, 2));
    Diagram::wire(a, "wireDmaPeripheral2", QRect(158, 96, 38, 2));
    Diagram::wire(a, "wireDmaMemory", QRect(644, 84, 38, 2));
    Diagram::wire(a, "wireDmaMemory2", QRect(644, 96, 38, 2));

    // Channel, request or buffer size: the whole selection again.
    onPicked(cbb35, &TForm1::cbb35Change);
    // The size box is editable, so it gets two hooks: one for a picked entry, one for a confirmed
    // one.
    onPicked(cbb39, &TForm1::cbb35Change);
    onConfirmed(cbb39, &TForm1::cbb35Change);
    for (QRadioButton *rb : {rb44, rb45, rb46, rb47, rb48, rb49, rb50})
        onChosen(rb, &TForm1::cbb35Change);
    // Any option: the code again.
    for (QComboBox *c : {cbb37, cbb38, cbb40}) onPicked(c, &TForm1::cbb38Change);
    for (QCheckBox *c : {chk31, chk32, chk33, chk34, chk35, chk36})
        onToggle(c, &TForm1::cbb38Change);
}
