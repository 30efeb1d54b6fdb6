// The pin diagram of the "Порты" tab: the action buttons on the left, the input stage
// (pull network, Schmitt trigger, analog and digital taps) above the output stage (output
// control, P-MOS and N-MOS), both joined by a bus to the pin with its port and pin lists,
// direction and speed radios and the MODE / CNF indicators.
#include "app/Unit1.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>

namespace {

// Drawing sizes of the tab.
constexpr int kAreaWidth = 840;
constexpr int kAreaHeight = 346;
constexpr int kStageLeft = 154;    // right edge of the button block: the stages start there
constexpr int kBusX = 659;         // the vertical bus to the pin
constexpr int kInputTop = 4;       // input stage, area coordinates
constexpr int kInputHeight = 180;
constexpr int kInputLine = 90;     // the pin line through the input stage, stage coordinates
constexpr int kOutputTop = 188;    // output stage, area coordinates
constexpr int kOutputHeight = 154;
constexpr int kOutputLine = 78;    // the line from the transistors to the pin
constexpr int kStageWidth = kBusX + 1 - kStageLeft;

// A container that draws nothing itself and lets clicks through: holds the pieces of
// one part of the drawing so that the part is shown and hidden as a whole.
QWidget *holder(QWidget *parent, const char *name, QRect geometry)
{
    auto *w = new Diagram::Canvas(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Horizontal and vertical wires, two pixels across, between the given coordinates.
QFrame *hWire(QWidget *parent, const char *name, int x1, int x2, int y)
{
    return Diagram::wire(parent, name, QRect(x1, y - 1, x2 - x1, 2));
}

QFrame *vWire(QWidget *parent, const char *name, int x, int y1, int y2)
{
    return Diagram::wire(parent, name, QRect(x - 1, y1, 2, y2 - y1));
}

// The fixed wires of a stage, drawn together once the stage is laid out.
struct FixedWires {
    std::vector<QRect> legs;
    void h(int x1, int x2, int y) { legs.emplace_back(x1, y - 1, x2 - x1, 2); }
    void v(int x, int y1, int y2) { legs.emplace_back(x - 1, y1, 2, y2 - y1); }
    void bent(std::initializer_list<QPoint> points)
    {
        const QPoint *previous = nullptr;
        for (const QPoint &p : points) {
            if (previous) {
                const QPoint a = *previous + QPoint(1, 1), b = p + QPoint(1, 1);
                if (a.y() == b.y())
                    legs.emplace_back(std::min(a.x(), b.x()), a.y() - 1, std::abs(b.x() - a.x()) + 1, 2);
                else
                    legs.emplace_back(a.x() - 1, std::min(a.y(), b.y()), 2, std::abs(b.y() - a.y()) + 1);
            }
            previous = &p;
        }
    }
};

// A wire with bends through `points` (each leg horizontal or vertical, two pixels
// across, on the pixel of each point and the one after it), one part hidden as a whole.
QWidget *bentWire(QWidget *parent, const char *name, std::initializer_list<QPoint> points)
{
    std::vector<QPoint> legs;
    for (const QPoint &p : points) legs.push_back(p + QPoint(1, 1));
    return Diagram::polyline(parent, name, legs, 2);
}

// A block with a centred caption (one or two lines).
QFrame *captionedBlock(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    return Diagram::captionBlock(parent, name, caption, geometry);
}

// A label centred on x, its top at y.
QLabel *centredText(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    QLabel *l = Diagram::text(parent, name, caption, QPoint(0, y));
    l->move(x - l->width() / 2, y);
    return l;
}

// The body of a resistor: an open rectangle across the wire.
QFrame *resistorBody(QWidget *parent, const char *name, QRect geometry)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(geometry);
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setLineWidth(1);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    f->setPalette(pal);
    f->setAutoFillBackground(true);
    return f;
}

// Right end of a radio button's caption inside its container.
int captionEnd(const QWidget *container, QRadioButton *radio)
{
    return container->x() + radio->x() + radio->sizeHint().width();
}

// A radio alone in (or first in) a container of its own, sized to its caption.
QRadioButton *radioIn(QWidget *container, const char *name, const QString &caption, int y,
                      bool checked)
{
    QRadioButton *r = Diagram::radio(container, name, caption, QRect(0, y, 10, 10), checked);
    r->resize(r->sizeHint());
    return r;
}

}  // namespace

void TForm1::buildPortsTab()
{
    QWidget *area = pnlPortsDiagram;
    area->setMinimumSize(kAreaWidth, kAreaHeight);
    area->resize(kAreaWidth, kAreaHeight);
    scbPorts->setFixedHeight(kAreaHeight + 4);

    // ---- Action buttons ------------------------------------------------------------------
    pnlPortButtons = Diagram::block(area, "pnlPortButtons", QRect(6, 30, 148, 282));
    btn6 = Diagram::button(pnlPortButtons, "btn6", QStringLiteral("Тактирование порта"),
                           QRect(10, 8, 128, 24));
    btn5 = Diagram::button(pnlPortButtons, "btn5", QStringLiteral("Защита настроек"),
                           QRect(10, 38, 128, 24));
    auto *inputButtons = Diagram::group(pnlPortButtons, "grp21", QStringLiteral("Вход"),
                                        QRect(6, 70, 136, 84));
    grp21 = inputButtons;
    btn7 = Diagram::button(inputButtons, "btn7", QStringLiteral("Проверка на 0"),
                           QRect(8, 22, 120, 24));
    btn8 = Diagram::button(inputButtons, "btn8", QStringLiteral("Проверка на 1"),
                           QRect(8, 52, 120, 24));
    auto *outputButtons = Diagram::group(pnlPortButtons, "grp22", QStringLiteral("Выход"),
                                         QRect(6, 160, 136, 114));
    grp22 = outputButtons;
    btn10 = Diagram::button(outputButtons, "btn10", QStringLiteral("Записать 0"),
                            QRect(8, 22, 120, 24));
    btn11 = Diagram::button(outputButtons, "btn11", QStringLiteral("Записать 1"),
                            QRect(8, 52, 120, 24));
    btn12 = Diagram::button(outputButtons, "btn12", QStringLiteral("Инвертировать"),
                            QRect(8, 82, 120, 24));

    // ---- Input stage ---------------------------------------------------------------------
    // Seen from the pin (right): the pull network, the analog tap, the Schmitt trigger,
    // and on the trigger's output the digital tap. Two wires come in from the buttons.
    pnl106 = holder(area, "pnl106", QRect(kStageLeft, kInputTop, kStageWidth, kInputHeight));
    {
        QWidget *s = pnl106;
        Diagram::drawDottedFrame(s, QRect(14, 0, 474, kInputHeight));
        const int y = kInputLine;
        const int pullX = 420;    // pull network junction
        const int analogX = 340;  // analog tap junction
        const QRect trigger(236, y - 18, 64, 36);

        auto *digitalBox = holder(s, "pnlDigitalInput", QRect(112, y - 9, 110, 18));
        rb66 = radioIn(digitalBox, "rb66", QStringLiteral("Цифровой вход"), 0, false);
        digitalBox->resize(rb66->size());
        digitalBox->move(112, y - rb66->height() / 2);
        FixedWires fixed;
        fixed.h(0, 113, y);                                                  // from the buttons
        fixed.h(captionEnd(digitalBox, rb66) + 2, trigger.left(), y);        // to the trigger
        captionedBlock(s, "pnlSchmittTrigger", QStringLiteral(" Тригер\nШмидта"), trigger);
        fixed.h(trigger.right() + 1, kStageWidth, y);                        // to the pin

        const int analogY = 22;
        auto *analogBox = holder(s, "pnlAnalogInput", QRect(112, analogY - 9, 110, 18));
        rb65 = radioIn(analogBox, "rb65", QStringLiteral("Аналоговый вход"), 0, true);
        analogBox->resize(rb65->size());
        analogBox->move(112, analogY - rb65->height() / 2);
        fixed.h(0, 113, analogY);                                            // from the buttons
        fixed.h(captionEnd(analogBox, rb65) + 2, analogX + 1, analogY);      // the analog tap
        fixed.v(analogX, analogY - 1, y);
        Diagram::wires(s, "wiresInputStage", fixed.legs);
        Diagram::dot(s, "dotAnalogTap", QPoint(analogX, y));

        // Pull-up to "+V" above the line, pull-down to "GND" below it; each is joined to
        // the line only while its box is ticked.
        pnl107 = holder(s, "pnl107", QRect(pullX - 20, 2, 40, 44));
        centredText(pnl107, "lblPullUpSupply", QStringLiteral("+V"), 20, 2);
        vWire(pnl107, "wirePullUpSupply", 20, 15, 18);
        resistorBody(pnl107, "pullUpResistor", QRect(14, 18, 12, 26));
        wirePullUp = vWire(s, "wirePullUp", pullX, 46, 70);
        wirePullJunction = vWire(s, "wirePullJunction", pullX, 70, 110);
        dotPullJunction = Diagram::dot(s, "dotPullJunction", QPoint(pullX, y));
        wirePullDown = vWire(s, "wirePullDown", pullX, 110, 134);
        pnl108 = holder(s, "pnl108", QRect(pullX - 20, 134, 40, 44));
        resistorBody(pnl108, "pullDownResistor", QRect(14, 0, 12, 26));
        vWire(pnl108, "wirePullDownGround", 20, 26, 29);
        centredText(pnl108, "lblPullDownGround", QStringLiteral("GND"), 20, 29);
        chk42 = Diagram::checkBox(s, "chk42", QString(), QRect(pullX + 8, 50, 16, 16));
        chk43 = Diagram::checkBox(s, "chk43", QString(), QRect(pullX + 8, 114, 16, 16));
        chk42->resize(chk42->sizeHint());
        chk43->resize(chk43->sizeHint());
    }

    // ---- Output stage --------------------------------------------------------------------
    // The function radios feed the output control; its two outputs drive the gates of
    // P-MOS (to "+V") and N-MOS (to "GND"), which meet on the line to the pin.
    pnl105 = holder(area, "pnl105", QRect(kStageLeft, kOutputTop, kStageWidth, kOutputHeight));
    {
        QWidget *s = pnl105;
        Diagram::drawDottedFrame(s, QRect(14, 0, 474, kOutputHeight));
        const int y = kOutputLine;
        const int mosX = 400;     // drains of both transistors
        const int gateX = 340;    // where the gate wires turn
        const QRect control(220, 53, 76, 50);
        const int upperIn = 65, lowerIn = 89;

        auto *functionBox = holder(s, "pnlOutputFunction", QRect(100, upperIn - 9, 110, 44));
        rb62 = radioIn(functionBox, "rb62", QStringLiteral("Общего назнач."), 0, true);
        rb61 = radioIn(functionBox, "rb61", QStringLiteral("Альтерн. функ."), lowerIn - upperIn,
                       false);
        functionBox->move(100, upperIn - rb62->height() / 2);
        functionBox->resize(std::max(rb62->width(), rb61->width()),
                            rb61->y() + rb61->height());
        FixedWires fixed;
        fixed.h(0, 101, upperIn);                                            // from the buttons
        fixed.h(0, 101, lowerIn);
        fixed.h(captionEnd(functionBox, rb62) + 2, control.left(), upperIn);  // to the control
        fixed.h(captionEnd(functionBox, rb61) + 2, control.left(), lowerIn);
        captionedBlock(s, "pnlOutputControl", QStringLiteral(" OUTPUT\nCONTROL"), control);

        cbb58 = Diagram::dropDown(s, "cbb58",
                                  {QStringLiteral("Открытый сток"),
                                   QStringLiteral("Симетричный выход")},
                                  1, QRect(0, 0, 10, 21));
        cbb58->resize(cbb58->sizeHint().width(), 21);
        cbb58->move(control.center().x() - cbb58->width() / 2, 25);

        const QRect pmos(mosX - 30, 19, 60, 24);
        const QRect nmos(mosX - 30, 111, 60, 24);
        // P-MOS with its "+V" and its drain lead down to the junction.
        pnl104 = holder(s, "pnl104", QRect(pmos.left(), 0, pmos.width(), y + 1));
        centredText(pnl104, "lblPmosSupply", QStringLiteral("+V"), 30, 3);
        vWire(pnl104, "wirePmosSupply", 30, 16, 19);
        captionedBlock(pnl104, "pmosTransistor", QStringLiteral("P-MOS"),
                       pmos.translated(-pmos.left(), 0));
        vWire(pnl104, "wirePmosDrain", 30, pmos.bottom() + 1, y);
        wirePmosGate = bentWire(s, "wirePmosGate",
                                {QPoint(control.right() + 1, upperIn), QPoint(gateX, upperIn),
                                 QPoint(gateX, pmos.center().y()),
                                 QPoint(pmos.left() - 1, pmos.center().y())});
        dotTransistors = Diagram::dot(s, "dotTransistors", QPoint(mosX, y));
        fixed.h(mosX, kStageWidth, y);                                       // to the pin
        fixed.v(mosX, y, nmos.top());                                        // N-MOS drain
        fixed.bent({QPoint(control.right() + 1, lowerIn), QPoint(gateX, lowerIn),  // its gate
                    QPoint(gateX, nmos.center().y()), QPoint(nmos.left() - 1, nmos.center().y())});
        Diagram::wires(s, "wiresOutputStage", fixed.legs);
        pnl102 = holder(s, "pnl102", QRect(nmos.left(), nmos.top(), nmos.width(),
                                           kOutputHeight - nmos.top()));
        captionedBlock(pnl102, "nmosTransistor", QStringLiteral("N-MOS"),
                       QRect(0, 0, nmos.width(), nmos.height()));
        vWire(pnl102, "wireNmosGround", 30, nmos.height(), nmos.height() + 3);
        centredText(pnl102, "lblNmosGround", QStringLiteral("GND"), 30, nmos.height() + 3);
    }

    // ---- Bus, pin, direction and indicators ----------------------------------------------
    const int busTop = kInputTop + kInputLine;
    const int busBottom = kOutputTop + kOutputLine;
    vWire(area, "wireBus", kBusX + 1, busTop - 1, busBottom + 1);
    const int pinY = 180;
    hWire(area, "wireBusToPin", kBusX, 700, pinY);
    auto *pinPanel = Diagram::block(area, "pnlPin", QRect(700, pinY - 17, 130, 34), true);
    cbb56 = Diagram::dropDown(pinPanel, "cbb56",
                              {QStringLiteral("GPIOA"), QStringLiteral("GPIOB"),
                               QStringLiteral("GPIOC"), QStringLiteral("GPIOD"),
                               QStringLiteral("GPIOE"), QStringLiteral("GPIOF"),
                               QStringLiteral("GPIOG")},
                              1, QRect(6, 6, 70, 21));
    QStringList pins;
    for (int n = 0; n < 16; ++n) pins << QString::number(n);
    cbb57 = Diagram::dropDown(pinPanel, "cbb57", pins, 0, QRect(80, 6, 44, 21));
    cbb57->setMaxVisibleItems(16);

    auto *directionBox = holder(area, "pnlInputDirection", QRect(706, 136, 60, 18));
    rb67 = radioIn(directionBox, "rb67", QStringLiteral("Вход"), 0, true);
    directionBox->resize(rb67->size());
    auto *speeds = Diagram::group(area, "grp20", QStringLiteral("Выход"), QRect(700, 206, 130, 90));
    grp20 = speeds;
    rb60 = radioIn(speeds, "rb60", QStringLiteral("2 MHz"), 20, false);
    rb64 = radioIn(speeds, "rb64", QStringLiteral("10 MHz"), 42, false);
    rb63 = radioIn(speeds, "rb63", QStringLiteral("50 MHz"), 64, false);
    for (QRadioButton *r : {rb60, rb64, rb63}) r->move(12, r->y());

    lbl157 = Diagram::value(area, "lbl157", QStringLiteral("MODE[1:0]=00"), QPoint(706, 10));
    lbl158 = Diagram::value(area, "lbl158", QStringLiteral("CNF[1:0]=00"), QPoint(706, 28));

    ShowPinCircuit();  // the start state: input stage of an analog input

    // ---- Wiring --------------------------------------------------------------------------
    onChosen(rb67, &TForm1::rb67Click);
    for (QRadioButton *speed : {rb60, rb64, rb63}) onChosen(speed, &TForm1::rb60Click);
    onChosen(rb65, &TForm1::rb65Click);
    onChosen(rb66, &TForm1::rb66Click);
    onToggle(chk42, &TForm1::chk42Click);
    onToggle(chk43, &TForm1::chk43Click);
    onChosen(rb62, &TForm1::rb62Click);
    onChosen(rb61, &TForm1::rb61Click);
    onPicked(cbb58, &TForm1::cbb58Change);
    onPicked(cbb56, &TForm1::cbb56Change);
    onPicked(cbb57, &TForm1::cbb57Change);
    onClick(btn6, &TForm1::btn9Click);
    onClick(btn5, &TForm1::btn5Click);
    onClick(btn7, &TForm1::btn7Click);
    onClick(btn8, &TForm1::btn8Click);
    onClick(btn10, &TForm1::btn10Click);
    onClick(btn11, &TForm1::btn11Click);
    onClick(btn12, &TForm1::btn12Click);
}
