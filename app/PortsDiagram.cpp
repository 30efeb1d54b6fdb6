// The pin diagram of the "Порты" tab: the action buttons on the left, the input stage
// (pull network, Schmitt trigger, analog and digital taps) above the output stage (output
// control, P-MOS and N-MOS), both joined by a bus to the pin with its port and pin lists,
// direction and speed radios and the MODE / CNF indicators.
//
// Each stage is one canvas that shows and hides as a whole and paints its fixed wires,
// blocks and captions; the parts the pin's mode shows and hides on their own (the pull
// resistors, their wires and junction, the P-MOS branch) are widgets on their stage.
#include "app/PortsPage.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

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

using Diagram::Place;

// A stage of the circuit: shown and hidden as a whole, painting its fixed parts. Its
// controls sit on it, so it takes the mouse (a widget transparent to the mouse hides its
// children from clicks as well).
Diagram::Canvas *stage(Place parent, const char *name, QRect geometry)
{
    Diagram::Canvas *c = Diagram::layer(parent, name, geometry);
    c->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return c;
}

// A container of its own for radio buttons that must not exclude the other radios.
QWidget *radioBox(Place parent, const char *name, QRect geometry)
{
    auto *w = new QWidget(parent.host);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(parent.at(geometry));
    return w;
}

// Horizontal and vertical wires, two pixels across, between the given coordinates:
// painted, or as a widget for a wire that is shown and hidden.
void hWire(Place place, int x1, int x2, int y) { Diagram::drawWire(place, QRect(x1, y - 1, x2 - x1, 2)); }
void vWire(Place place, int x, int y1, int y2) { Diagram::drawWire(place, QRect(x - 1, y1, 2, y2 - y1)); }
QFrame *vWire(Place place, const char *name, int x, int y1, int y2)
{
    return Diagram::wire(place, name, QRect(x - 1, y1, 2, y2 - y1));
}

// The points of a wire with bends through `points` (each leg horizontal or vertical, two
// pixels across, on the pixel of each point and the one after it).
std::vector<QPoint> bends(std::initializer_list<QPoint> points)
{
    std::vector<QPoint> legs;
    for (const QPoint &p : points) legs.push_back(p + QPoint(1, 1));
    return legs;
}

// A caption centred on x, its top at y.
void drawCentredText(Place place, const QString &caption, int x, int y)
{
    const QFontMetrics fm(place.canvas()->font());
    const int width = fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, caption).width();
    Diagram::drawText(place, caption, QPoint(x - width / 2, y));
}

// The body of a resistor: an open rectangle across the wire.
void drawResistor(Place place, QRect geometry) { Diagram::drawBox(place, geometry, Qt::white); }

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

void PortsPage::buildPage()
{
    scbPorts = scrollBox("scbPorts", "pnlPortsDiagram", QSize(kAreaWidth, kAreaHeight),
                         kAreaHeight + 4, &pnlPortsDiagram);
    // Under the diagram the pane with the pin's code, and beside it the plan.
    QVBoxLayout *page = column();
    page->addWidget(scbPorts);
    splPlan = new QSplitter(Qt::Horizontal, this);
    splPlan->setObjectName(QStringLiteral("splPlan"));
    splPlan->setChildrenCollapsible(false);
    mmo9 = Diagram::codePane(splPlan, "mmo9");
    splPlan->addWidget(mmo9);
    buildPlan();
    splPlan->addWidget(scbPlan);
    splPlan->setStretchFactor(0, 1);
    splPlan->setStretchFactor(1, 0);
    // The plan starts as wide as its row of buttons needs, the pane takes the rest.
    const int planWidth = pnlPlan->minimumSizeHint().width();
    splPlan->setSizes({kAreaWidth - planWidth, planWidth});  // together as wide as the diagram
    page->addWidget(splPlan, 1);
    const Place area = pnlPortsDiagram;

    // ---- Action buttons ------------------------------------------------------------------
    const Place buttons = Diagram::drawBlock(area, QRect(6, 30, 148, 282));
    btn6 = Diagram::button(buttons, "btn6", QStringLiteral("Тактирование порта"),
                           QRect(10, 8, 128, 24));
    btn5 = Diagram::button(buttons, "btn5", QStringLiteral("Защита настроек"),
                           QRect(10, 38, 128, 24));
    grp21 = Diagram::group(buttons, "grp21", QStringLiteral("Вход"), QRect(6, 70, 136, 84));
    btn7 = Diagram::button(grp21, "btn7", QStringLiteral("Проверка на 0"), QRect(8, 22, 120, 24));
    btn8 = Diagram::button(grp21, "btn8", QStringLiteral("Проверка на 1"), QRect(8, 52, 120, 24));
    grp22 = Diagram::group(buttons, "grp22", QStringLiteral("Выход"), QRect(6, 160, 136, 114));
    btn10 = Diagram::button(grp22, "btn10", QStringLiteral("Записать 0"), QRect(8, 22, 120, 24));
    btn11 = Diagram::button(grp22, "btn11", QStringLiteral("Записать 1"), QRect(8, 52, 120, 24));
    btn12 = Diagram::button(grp22, "btn12", QStringLiteral("Инвертировать"),
                            QRect(8, 82, 120, 24));

    // ---- Input stage ---------------------------------------------------------------------
    // Seen from the pin (right): the pull network, the analog tap, the Schmitt trigger,
    // and on the trigger's output the digital tap. Two wires come in from the buttons.
    pnl106 = stage(area, "pnl106", QRect(kStageLeft, kInputTop, kStageWidth, kInputHeight));
    {
        const Place s = pnl106;
        Diagram::drawDottedFrame(s, QRect(14, 0, 474, kInputHeight));
        const int y = kInputLine;
        const int pullX = 420;    // pull network junction
        const int analogX = 340;  // analog tap junction
        const QRect trigger(236, y - 18, 64, 36);

        QWidget *digitalBox = radioBox(s, "pnlDigitalInput", QRect(112, y - 9, 110, 18));
        rb66 = radioIn(digitalBox, "rb66", QStringLiteral("Цифровой вход"), 0, false);
        digitalBox->resize(rb66->size());
        digitalBox->move(112, y - rb66->height() / 2);
        hWire(s, 0, 113, y);                                                 // from the buttons
        hWire(s, captionEnd(digitalBox, rb66) + 2, trigger.left(), y);       // to the trigger
        Diagram::drawCaptionBlock(s, QStringLiteral(" Тригер\nШмидта"), trigger);
        hWire(s, trigger.right() + 1, kStageWidth, y);                       // to the pin

        const int analogY = 22;
        QWidget *analogBox = radioBox(s, "pnlAnalogInput", QRect(112, analogY - 9, 110, 18));
        rb65 = radioIn(analogBox, "rb65", QStringLiteral("Аналоговый вход"), 0, true);
        analogBox->resize(rb65->size());
        analogBox->move(112, analogY - rb65->height() / 2);
        hWire(s, 0, 113, analogY);                                           // from the buttons
        hWire(s, captionEnd(analogBox, rb65) + 2, analogX + 1, analogY);     // the analog tap
        vWire(s, analogX, analogY - 1, y);
        Diagram::drawDot(s, QPoint(analogX, y));

        // Pull-up to "+V" above the line, pull-down to "GND" below it; each is joined to
        // the line only while its box is ticked.
        pnl107 = Diagram::layer(s, "pnl107", QRect(pullX - 20, 2, 40, 44));
        drawCentredText(pnl107, QStringLiteral("+V"), 20, 2);
        vWire(pnl107, 20, 15, 18);
        drawResistor(pnl107, QRect(14, 18, 12, 26));
        wirePullUp = vWire(s, "wirePullUp", pullX, 46, 70);
        wirePullJunction = vWire(s, "wirePullJunction", pullX, 70, 110);
        dotPullJunction = Diagram::dot(s, "dotPullJunction", QPoint(pullX, y));
        wirePullDown = vWire(s, "wirePullDown", pullX, 110, 134);
        pnl108 = Diagram::layer(s, "pnl108", QRect(pullX - 20, 134, 40, 44));
        drawResistor(pnl108, QRect(14, 0, 12, 26));
        vWire(pnl108, 20, 26, 29);
        drawCentredText(pnl108, QStringLiteral("GND"), 20, 29);
        chk42 = Diagram::checkBox(s, "chk42", QString(), QRect(pullX + 8, 50, 16, 16));
        chk43 = Diagram::checkBox(s, "chk43", QString(), QRect(pullX + 8, 114, 16, 16));
        chk42->resize(chk42->sizeHint());
        chk43->resize(chk43->sizeHint());
    }

    // ---- Output stage --------------------------------------------------------------------
    // The function radios feed the output control; its two outputs drive the gates of
    // P-MOS (to "+V") and N-MOS (to "GND"), which meet on the line to the pin.
    pnl105 = stage(area, "pnl105", QRect(kStageLeft, kOutputTop, kStageWidth, kOutputHeight));
    {
        const Place s = pnl105;
        Diagram::drawDottedFrame(s, QRect(14, 0, 474, kOutputHeight));
        const int y = kOutputLine;
        const int mosX = 400;     // drains of both transistors
        const int gateX = 340;    // where the gate wires turn
        const QRect control(220, 53, 76, 50);
        const int upperIn = 65, lowerIn = 89;

        QWidget *functionBox = radioBox(s, "pnlOutputFunction", QRect(100, upperIn - 9, 110, 44));
        rb62 = radioIn(functionBox, "rb62", QStringLiteral("Общего назнач."), 0, true);
        rb61 = radioIn(functionBox, "rb61", QStringLiteral("Альтерн. функ."), lowerIn - upperIn,
                       false);
        functionBox->move(100, upperIn - rb62->height() / 2);
        functionBox->resize(std::max(rb62->width(), rb61->width()),
                            rb61->y() + rb61->height());
        hWire(s, 0, 101, upperIn);                                            // from the buttons
        hWire(s, 0, 101, lowerIn);
        hWire(s, captionEnd(functionBox, rb62) + 2, control.left(), upperIn);  // to the control
        hWire(s, captionEnd(functionBox, rb61) + 2, control.left(), lowerIn);
        Diagram::drawCaptionBlock(s, QStringLiteral(" OUTPUT\nCONTROL"), control);

        cbb58 = Diagram::dropDown(s, "cbb58",
                                  {QStringLiteral("Открытый сток"),
                                   QStringLiteral("Симетричный выход")},
                                  1, QRect(0, 0, 10, 21));
        cbb58->resize(cbb58->sizeHint().width(), 21);
        cbb58->move(control.center().x() - cbb58->width() / 2, 25);

        const QRect pmos(mosX - 30, 19, 60, 24);
        const QRect nmos(mosX - 30, 111, 60, 24);
        // P-MOS with its "+V" and its drain lead down to the junction.
        pnl104 = Diagram::layer(s, "pnl104", QRect(pmos.left(), 0, pmos.width(), y + 1));
        drawCentredText(pnl104, QStringLiteral("+V"), 30, 3);
        vWire(pnl104, 30, 16, 19);
        Diagram::drawCaptionBlock(pnl104, QStringLiteral("P-MOS"), pmos.translated(-pmos.left(), 0));
        vWire(pnl104, 30, pmos.bottom() + 1, y);
        wirePmosGate = Diagram::polyline(s, "wirePmosGate",
                                         bends({QPoint(control.right() + 1, upperIn),
                                                QPoint(gateX, upperIn),
                                                QPoint(gateX, pmos.center().y()),
                                                QPoint(pmos.left() - 1, pmos.center().y())}),
                                         2);
        dotTransistors = Diagram::dot(s, "dotTransistors", QPoint(mosX, y));
        hWire(s, mosX, kStageWidth, y);                                       // to the pin
        vWire(s, mosX, y, nmos.top());                                        // N-MOS drain
        Diagram::drawPolyline(s,                                              // its gate
                              bends({QPoint(control.right() + 1, lowerIn), QPoint(gateX, lowerIn),
                                     QPoint(gateX, nmos.center().y()),
                                     QPoint(nmos.left() - 1, nmos.center().y())}),
                              2);
        pnl102 = Diagram::layer(s, "pnl102", QRect(nmos.left(), nmos.top(), nmos.width(),
                                                  kOutputHeight - nmos.top()));
        Diagram::drawCaptionBlock(pnl102, QStringLiteral("N-MOS"),
                                  QRect(0, 0, nmos.width(), nmos.height()));
        vWire(pnl102, 30, nmos.height(), nmos.height() + 3);
        drawCentredText(pnl102, QStringLiteral("GND"), 30, nmos.height() + 3);
    }

    // ---- Bus, pin, direction and indicators ----------------------------------------------
    const int busTop = kInputTop + kInputLine;
    const int busBottom = kOutputTop + kOutputLine;
    vWire(area, kBusX + 1, busTop - 1, busBottom + 1);
    const int pinY = 180;
    hWire(area, kBusX, 700, pinY);
    const Place pin = Diagram::drawBlock(area, QRect(700, pinY - 17, 130, 34), true);
    cbb56 = Diagram::dropDown(pin, "cbb56",
                              {QStringLiteral("GPIOA"), QStringLiteral("GPIOB"),
                               QStringLiteral("GPIOC"), QStringLiteral("GPIOD"),
                               QStringLiteral("GPIOE"), QStringLiteral("GPIOF"),
                               QStringLiteral("GPIOG")},
                              1, QRect(6, 6, 70, 21));
    QStringList pins;
    for (int n = 0; n < 16; ++n) pins << QString::number(n);
    cbb57 = Diagram::dropDown(pin, "cbb57", pins, 0, QRect(80, 6, 44, 21));
    cbb57->setMaxVisibleItems(16);

    QWidget *directionBox = radioBox(area, "pnlInputDirection", QRect(706, 136, 60, 18));
    rb67 = radioIn(directionBox, "rb67", QStringLiteral("Вход"), 0, true);
    directionBox->resize(rb67->size());
    grp20 = Diagram::group(area, "grp20", QStringLiteral("Выход"), QRect(700, 206, 130, 90));
    rb60 = radioIn(grp20, "rb60", QStringLiteral("2 MHz"), 20, false);
    rb64 = radioIn(grp20, "rb64", QStringLiteral("10 MHz"), 42, false);
    rb63 = radioIn(grp20, "rb63", QStringLiteral("50 MHz"), 64, false);
    for (QRadioButton *r : {rb60, rb64, rb63}) r->move(12, r->y());

    // The level a general-purpose output of the plan starts with.
    chkPinHigh = Diagram::checkBox(area, "chkPinHigh", QStringLiteral("Уровень 1"),
                                   QRect(706, 304, 10, 10));
    chkPinHigh->resize(chkPinHigh->sizeHint());

    lbl157 = Diagram::value(area, "lbl157", QStringLiteral("MODE[1:0]=00"), QPoint(706, 10));
    lbl158 = Diagram::value(area, "lbl158", QStringLiteral("CNF[1:0]=00"), QPoint(706, 28));

    // Tab: the buttons down the left; the input stage (its two taps, then the pull
    // resistors); the output stage (its function, then the output type); the pin column top
    // to bottom (direction, port and pin, speeds, level); the plan (its buttons, the debug
    // port, the table); the pane.
    tabOrder({btn6, btn5, btn7, btn8, btn10, btn11, btn12,
              rb65, rb66, chk42, chk43,
              rb62, rb61, cbb58,
              rb67, cbb56, cbb57, rb60, rb64, rb63, chkPinHigh,
              btnPinAdd, btnPinRemove, btnPlanCode, cbbDebugPort, lstPins,
              mmo9});

    ShowPinCircuit();  // the start state: input stage of an analog input
    ShowPlan();        // the claims of the other tabs, the plan still empty
    wireHandlers();
}

// The plan: its buttons and the debug port on a row, the table of its pins and claims, and
// under it the label with the conflicts.
void PortsPage::buildPlan()
{
    // In a window too small for it the plan scrolls rather than being cut off.
    scbPlan = new QScrollArea(splPlan);
    scbPlan->setObjectName(QStringLiteral("scbPlan"));
    scbPlan->setFrameShape(QFrame::NoFrame);
    scbPlan->setFocusPolicy(Qt::NoFocus);  // the Tab key goes to the controls it shows
    scbPlan->setWidgetResizable(true);
    pnlPlan = new QWidget;
    pnlPlan->setObjectName(QStringLiteral("pnlPlan"));
    auto *layout = new QVBoxLayout(pnlPlan);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(2);

    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto pushButton = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, pnlPlan);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    btnPinAdd = pushButton("btnPinAdd", QStringLiteral("В план"));
    btnPinRemove = pushButton("btnPinRemove", QStringLiteral("Убрать"));
    btnPlanCode = pushButton("btnPlanCode", QStringLiteral("Код плана"));
    row->addStretch(1);
    lblDebugPort = new QLabel(QStringLiteral("Отладка:"), pnlPlan);
    lblDebugPort->setObjectName(QStringLiteral("lblDebugPort"));
    row->addWidget(lblDebugPort);
    QStringList debugItems;
    for (const char *item : gpio::DebugPortItems) debugItems << QString::fromUtf8(item);
    cbbDebugPort = Diagram::dropDown(pnlPlan, "cbbDebugPort", debugItems, 0, QRect(0, 0, 10, 21));
    cbbDebugPort->setMinimumWidth(cbbDebugPort->sizeHint().width());
    lblDebugPort->setBuddy(cbbDebugPort);
    row->addWidget(cbbDebugPort);
    layout->addLayout(row);

    lstPins = Diagram::table(
        pnlPlan, "lstPins",
        {QStringLiteral("Вывод"), QStringLiteral("Назначение"), QStringLiteral("Режим")});
    lstPins->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPins->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstPins->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPins->setTabKeyNavigation(false);  // Tab leaves the table; the arrow keys move in it
    lstPins->setWordWrap(false);
    lstPins->verticalHeader()->hide();
    lstPins->verticalHeader()->setDefaultSectionSize(18);
    lstPins->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Columns as wide as their texts: a long mode scrolls the table sideways rather than
    // being cut short.
    lstPins->setTextElideMode(Qt::ElideNone);
    lstPins->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstPins->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(lstPins, 1);

    // A line a conflict: the table gives it the room it needs.
    lblPlan = new QLabel(QStringLiteral("Конфликтов нет"), pnlPlan);
    lblPlan->setObjectName(QStringLiteral("lblPlan"));
    lblPlan->setTextFormat(Qt::PlainText);
    lblPlan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPlan->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblPlan);
    scbPlan->setWidget(pnlPlan);
}
