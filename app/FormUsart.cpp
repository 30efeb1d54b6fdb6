// The USART diagram: the bus clock box and the clock-enable bit on the left, the USART
// block with its settings in the middle, the TX, RX, CTS and RTS pins on the right with
// the remap pin group of USART1 below them.
#include "app/Unit1.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// A pin of the device: a small framed panel showing the pin's name.
QLabel *pinPanel(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    QLabel *pin = Diagram::captionBlock(parent, name, caption, geometry, true);
    pin->setFont(Diagram::monoFont());
    return pin;
}

// A plain light-green panel (a container of its own, so that its radio button is not
// exclusive with any other).
QFrame *greenPanel(QWidget *parent, const char *name, QRect geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    // A child widget paints its own background only with this flag on; without it the palette
    // colour set below would never show and the parent would be seen through the panel.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Diagram::kBackground);
    panel->setPalette(pal);
    return panel;
}

}  // namespace

// Builds the tab from left to right and connects the handlers last, so the starting states set
// during construction do not reach them through these connections. `cbbUsartNumb` is not created
// here: it must exist before the call, as must `pnl46`.
void TForm1::buildUsartTab()
{
    using Diagram::text;
    using Diagram::value;
    using Diagram::wire;
    QWidget *area = pnl46;

    // ---- Bus clock, set on the clock tab, and the clock-enable bit of the USART.
    text(area, "lblUsartClockNote",
         QStringLiteral("Задается на вкладке\n     \"Тактирование\""), {20, 44});
    // Children of a block are placed relative to its top-left corner, so the label at {10, 8}
    // stands at (18, 92) in the area.
    QFrame *bus = Diagram::block(area, "pnlUsartBus", QRect(8, 84, 184, 60));
    lbl110 = text(bus, "lbl110", QStringLiteral("PCLK2"), {10, 8});
    text(bus, "lblUsartBusEquals", QStringLiteral("="), {52, 8});
    lbl111 = value(bus, "lbl111", QStringLiteral("8MHz"), {64, 8});
    lbl80 = text(bus, "lbl80", QStringLiteral("От APB2 Prescaler"), {10, 34});
    // Joins the two boxes on their common centre line: x = 8 + 184 / 2 = 100, less 1 for the
    // 2-pixel width, from the bottom of the upper box (84 + 60 = 144) to the top of the lower one
    // at 176.
    wire(area, "wireUsartBusDown", QRect(99, 144, 2, 32));
    QFrame *enable = Diagram::block(area, "pnlUsartClockEnable", QRect(8, 176, 184, 60));
    chk24 = Diagram::checkBox(enable, "chk24", QStringLiteral("Тактирование USART"),
                              QRect(8, 6, 170, 20), true);
    lbl112 = value(enable, "lbl112", QStringLiteral("USART1EN[0] ="), {10, 34});
    lbl113 = value(enable, "lbl113", QStringLiteral("1"), {116, 34});
    // Runs from the right edge of the clock-enable box (8 + 184 = 192) to the left edge of the
    // USART block at 216, at half the height of the box: 176 + 30 = 206, less 1. Moving either box
    // means changing this wire too.
    wire(area, "wireUsartClock", QRect(192, 205, 24, 2));

    // ---- The USART block.
    pnlUsart = Diagram::block(area, "pnlUsart", QRect(216, 8, 420, 296), true);
    // The selector is an existing widget moved into the block. Changing the parent puts it at the
    // origin and hides it, so the geometry has to be set afterwards and `show()` is required.
    cbbUsartNumb->setParent(pnlUsart);
    cbbUsartNumb->setGeometry(8, 8, 84, 22);
    cbbUsartNumb->show();

    QGroupBox *baud = Diagram::group(pnlUsart, "grpUsartBaud", QStringLiteral("Скорость обмена"),
                                     QRect(8, 38, 368, 74));
    cbb34 = Diagram::editable(baud, "cbb34",
                              {QStringLiteral("2400"), QStringLiteral("4800"),
                               QStringLiteral("9600"), QStringLiteral("14400"),
                               QStringLiteral("19200"), QStringLiteral("28800"),
                               QStringLiteral("38400"), QStringLiteral("57600"),
                               QStringLiteral("76800"), QStringLiteral("115200")},
                              2, QRect(10, 20, 96, 22));
    // The limit exceeds the ten rates listed, so the opened list has room for all of them without
    // scrolling.
    cbb34->setMaxVisibleItems(14);
    // The error row spans the group: 15 digits after a run of leading zeros.
    text(baud, "lblUsartBrrCaption", QStringLiteral("USART_BRR="), {124, 24});
    lbl108 = value(baud, "lbl108", QStringLiteral("0x0000"), {198, 24});
    text(baud, "lblUsartErrorCaption", QStringLiteral("Ошибка,%"), {10, 50});
    lbl114 = value(baud, "lbl114", QStringLiteral("0"), {84, 50});

    QGroupBox *word = Diagram::group(pnlUsart, "grpUsartWordLength",
                                     QStringLiteral("Длина слова"), QRect(8, 118, 92, 62));
    rb38 = Diagram::radio(word, "rb38", QStringLiteral("8 бит"), QRect(10, 18, 74, 18), true);
    rb39 = Diagram::radio(word, "rb39", QStringLiteral("9 бит"), QRect(10, 38, 74, 18));

    // Radio buttons exclude each other only among children of one parent. Separate group boxes
    // keep the stop-bit choice independent of the word length.
    QGroupBox *stop = Diagram::group(pnlUsart, "grpUsartStopBits",
                                     QStringLiteral("Число стоп-битов"), QRect(106, 118, 102, 62));
    rb40 = Diagram::radio(stop, "rb40", QStringLiteral("1"), QRect(10, 18, 40, 18));
    rb41 = Diagram::radio(stop, "rb41", QStringLiteral("0.5"), QRect(54, 18, 44, 18));
    rb42 = Diagram::radio(stop, "rb42", QStringLiteral("2"), QRect(10, 38, 40, 18), true);
    rb43 = Diagram::radio(stop, "rb43", QStringLiteral("1.5"), QRect(54, 38, 44, 18));

    QGroupBox *on = Diagram::group(pnlUsart, "grpUsartEnable", QStringLiteral("Включить"),
                                   QRect(216, 118, 160, 84));
    chk27 = Diagram::checkBox(on, "chk27", QStringLiteral("Модуль USART"), QRect(10, 18, 134, 20), true);
    chk28 = Diagram::checkBox(on, "chk28", QStringLiteral("Передатчик"), QRect(10, 40, 134, 20), true);
    chk29 = Diagram::checkBox(on, "chk29", QStringLiteral("Приемник"), QRect(10, 62, 134, 20), true);

    pnlRxne = greenPanel(pnlUsart, "pnlRxne", QRect(8, 214, 404, 24));
    // Switches off the fill that `greenPanel` turned on, so the strip starts in the colour of the
    // block. The green stays in its palette, and switching the fill on again is enough to
    // highlight the strip.
    pnlRxne->setAutoFillBackground(false);
    // Set on the panel rather than on the check box: a child without a tip of its own passes the
    // request to its parent, so the tip also appears over the text.
    pnlRxne->setToolTip(QStringLiteral(
        "Генерируется  прерывание, когда установлен бит ORE в регистре USART_SR"));
    chk26 = Diagram::checkBox(pnlRxne, "chk26",
                              QStringLiteral("Разрешение прерывания от RXNE (принят байт данных)"),
                              QRect(2, 2, 398, 20));
    chk25 = Diagram::checkBox(pnlUsart, "chk25",
                              QStringLiteral("Разрешение прерывания от TC   (передача завершена)"),
                              QRect(10, 240, 398, 20));
    chk30 = Diagram::checkBox(pnlUsart, "chk30",
                              QStringLiteral("Разрешение прерывания от TXE (регистр передачи пуст)"),
                              QRect(10, 264, 398, 20));
    chk30->setEnabled(false);
    {
        // Greyed, but still legible on the silver block.
        QPalette pal = chk30->palette();
        // Only the Disabled colours change; an enabled box would keep its usual ones. Both text
        // roles are set because styles may differ in which one they use for the label.
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 112, 112));
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(112, 112, 112));
        chk30->setPalette(pal);
    }

    // ---- Pins: names on the block's edge, wires out to the pin panels.
    const char *pinNames[] = {"TX", "RX", "CTS", "RTS"};
    // These arrays run in parallel: index i must mean the same signal in the names, object names,
    // wires and `rowY`.
    const char *pinNameObjects[] = {"lblUsartTx", "lblUsartRx", "lblUsartCts", "lblUsartRts"};
    const char *pinWires[] = {"wireUsartTx", "wireUsartRx", "wireUsartCts", "wireUsartRts"};
    const int rowY[] = {52, 78, 104, 130};  // wire centres in the area
    for (int i = 0; i < 4; ++i) {
        // The first 8 converts from area to block coordinates, as the block starts at y = 8; the
        // second lifts the label so that the wire meets it near mid-height. For TX, 52 - 8 - 8 =
        // 36 in the block, which is 44 in the area.
        QLabel *name = text(pnlUsart, pinNameObjects[i], QString::fromLatin1(pinNames[i]),
                            {384, rowY[i] - 8 - 8});
        name->setFont(Diagram::monoFont());
        // The size has to be taken again after the font change, or it could still be the one for
        // the former font and cut the name.
        name->adjustSize();
        // Spans from the right edge of the block (216 + 420 = 636) to the left edge of the pin
        // panels at 716.
        wire(area, pinWires[i], QRect(636, rowY[i] - 1, 80, 2));
    }
    // Created before the pins because later siblings are stacked above earlier ones; the frame
    // stays beneath them.
    Diagram::dottedFrame(area, "frmUsartDefaultPins", QRect(708, 36, 140, 112));
    // A panel 20 high starts 10 above its wire centre: PA9 covers y 42 to 62 around the wire at
    // 52.
    pnl49 = pinPanel(area, "pnl49", QStringLiteral("PA9"), QRect(716, rowY[0] - 10, 52, 20));
    pnl48 = pinPanel(area, "pnl48", QStringLiteral("PA10"), QRect(716, rowY[1] - 10, 52, 20));
    pnl52 = pinPanel(area, "pnl52", QStringLiteral("PA11"), QRect(716, rowY[2] - 10, 52, 20));
    pnl51 = pinPanel(area, "pnl51", QStringLiteral("PA12"), QRect(716, rowY[3] - 10, 52, 20));
    // `rb36` and `rb37` sit in different parents, so Qt does not clear one when the other is
    // picked. Keeping them exclusive is left to their click handlers.
    pnlUsartDefault = greenPanel(area, "pnlUsartDefault", QRect(774, 80, 70, 24));
    rb36 = Diagram::radio(pnlUsartDefault, "rb36", QStringLiteral("Default"), QRect(2, 3, 66, 18),
                          true);

    // Remap group of USART1: TX and RX branch off to PB6 and PB7.
    pnl53 = greenPanel(area, "pnl53", QRect(708, 170, 140, 76));
    Diagram::dottedFrame(pnl53, "frmUsartRemapPins", QRect(0, 0, 140, 76));
    pnl55 = pinPanel(pnl53, "pnl55", QStringLiteral("PB6"), QRect(8, 10, 52, 20));
    pnl54 = pinPanel(pnl53, "pnl54", QStringLiteral("PB7"), QRect(8, 44, 52, 20));
    rb37 = Diagram::radio(pnl53, "rb37", QStringLiteral("Remap"), QRect(68, 27, 66, 18));

    // A common parent for the remap wires and dots lets one visibility call act on all of them.
    pnlUsartRemapWires = new QWidget(area);
    pnlUsartRemapWires->setObjectName(QStringLiteral("pnlUsartRemapWires"));
    // The right edge, 640 + 76 = 716, is where the PB6 and PB7 panels begin (708 + 8).
    pnlUsartRemapWires->setGeometry(640, 40, 76, 200);
    // The container lies over the default pin wires and the first 8 pixels of `pnl53`; without
    // this attribute it would take mouse events across its whole rectangle.
    pnlUsartRemapWires->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        // Area coordinates less the container's origin (640, 40).
        const int txX = 650 - 640, rxX = 666 - 640;
        const int txY = rowY[0] - 40, rxY = rowY[1] - 40;
        // Top of `pnl53`, plus the centre of the pin inside it (10 + 10 and 44 + 10), less the
        // container origin: PB6 is at 150 and PB7 at 184.
        const int pb6Y = 170 + 20 - 40, pb7Y = 170 + 54 - 40;
        // The extra pixel closes the corner: from y = 12 a height of 150 - 12 + 1 = 139 ends on
        // row 150, the lower row of the horizontal wire.
        wire(pnlUsartRemapWires, "wireUsartRemapTxDown", QRect(txX - 1, txY, 2, pb6Y - txY + 1));
        wire(pnlUsartRemapWires, "wireUsartRemapTx", QRect(txX - 1, pb6Y - 1, 76 - txX + 1, 2));
        wire(pnlUsartRemapWires, "wireUsartRemapRxDown", QRect(rxX - 1, rxY, 2, pb7Y - rxY + 1));
        wire(pnlUsartRemapWires, "wireUsartRemapRx", QRect(rxX - 1, pb7Y - 1, 76 - rxX + 1, 2));
        // Dots mark only the two branch points. The remap wires also cross other wires, and the
        // missing dot there shows that they are not connected.
        Diagram::dot(pnlUsartRemapWires, "dotUsartRemapTx", {txX, txY});
        Diagram::dot(pnlUsartRemapWires, "dotUsartRemapRx", {rxX, rxY});
    }

    // ---- Handlers.
    onPicked(cbbUsartNumb, &TForm1::cbbUsartNumbChange);
    onChosen(rb36, &TForm1::rb36Click);
    onChosen(rb37, &TForm1::rb37Click);
    // The rate can be typed or picked from the list, so the same handler is connected for both
    // ways.
    onConfirmed(cbb34, &TForm1::cbb34Change);  // a typed rate: Enter or leaving the field
    onPicked(cbb34, &TForm1::cbb34Change);
    // `rb41` and `chk29` run the rate handler, which is why the two loops below leave them out.
    onChosen(rb41, &TForm1::cbb34Change);
    onToggle(chk29, &TForm1::cbb34Change);
    onToggle(chk24, &TForm1::chk24Click);
    for (QRadioButton *radio : {rb38, rb39, rb40, rb42, rb43}) onChosen(radio, &TForm1::chk24Click);
    for (QCheckBox *box : {chk27, chk28, chk25, chk26}) onToggle(box, &TForm1::chk24Click);
}
