// The "USART" tab: its diagram and its handlers.
//
// The USART diagram: the bus clock box and the clock-enable bit on the left, the USART
// block with its settings in the middle, the TX, RX, CTS and RTS pins on the right with
// the remap pin group of USART1 below them.
#include "app/UsartPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"
#include "usart/UsartExplain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <vector>

using Diagram::qs;
using Diagram::str;

namespace {

// A pin of the device: a small framed panel showing the pin's name.
QLabel *pinPanel(Diagram::Place parent, const char *name, const QString &caption, QRect geometry)
{
    QLabel *pin = Diagram::captionBlock(parent, name, caption, geometry, true);
    pin->setFont(Diagram::monoFont());
    return pin;
}

// A plain light-green panel (a container of its own, so that its radio button is not
// exclusive with any other).
QWidget *greenPanel(QWidget *parent, const char *name, QRect geometry)
{
    auto *panel = new Diagram::Canvas(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Diagram::kBackground);
    panel->setPalette(pal);
    return panel;
}

}  // namespace

UsartPage::UsartPage(TForm1 &form, const char *name) : Page(form, name) {}

void UsartPage::store(BoardSettings &board) const { board.usart = usart_; }

void UsartPage::follow(QAbstractButton *box, bool usart::UsartSettings::*field)
{
    connect(box, &QAbstractButton::toggled, this, [this, field](bool checked) {
        shown().*field = checked;
        form.noteChange();
    });
}

template <class E>
void UsartPage::followChoice(QRadioButton *radio, E usart::UsartSettings::*field, E value)
{
    connect(radio, &QAbstractButton::toggled, this, [this, field, value](bool checked) {
        if (!checked) return;
        shown().*field = value;
        form.noteChange();
    });
}


void UsartPage::buildPage()
{
    // The diagram panel above the splitter and the pane; the USART selector heads the
    // diagram (it sits on the USART block, drawn below).
    scbUsart = scrollBox("scbUsart", "pnl46", QSize(854, 330), 330, &pnl46);
    cbbUsartNumb = Diagram::dropDown(pnl46, "cbbUsartNumb",
                                     {QStringLiteral("USART1"), QStringLiteral("USART2"),
                                      QStringLiteral("USART3")},
                                     0, QRect(224, 16, 84, 22));
    chkBoardUsart = Diagram::checkBox(pnl46, "chkBoardUsart", QStringLiteral("В проекте"),
                                      QRect(320, 17, 120, 20));
    mmo7 = underDiagram(column(), scbUsart, "spl2", 3, &spl2, "mmo7");

    using Diagram::drawWire;
    using Diagram::text;
    using Diagram::value;
    Diagram::Place area = pnl46;

    // ---- Bus clock, set on the clock tab, and the clock-enable bit of the USART.
    Diagram::drawText(area, QStringLiteral("Задается на вкладке\n     \"Тактирование\""), {20, 44});
    Diagram::Place bus = Diagram::drawBlock(area, QRect(8, 84, 184, 60));
    lbl110 = text(bus, "lbl110", QStringLiteral("PCLK2"), {10, 8});
    Diagram::drawText(bus, QStringLiteral("="), {52, 8});
    lbl111 = value(bus, "lbl111", QStringLiteral("8MHz"), {64, 8});
    lbl80 = text(bus, "lbl80", QStringLiteral("От APB2 Prescaler"), {10, 34});
    drawWire(area, QRect(99, 144, 2, 32));
    Diagram::Place enable = Diagram::drawBlock(area, QRect(8, 176, 184, 60));
    chk24 = Diagram::checkBox(enable, "chk24", QStringLiteral("Тактирование USART"),
                              QRect(8, 6, 170, 20), true);
    lbl112 = value(enable, "lbl112", QStringLiteral("USART1EN[0] ="), {10, 34});
    lbl113 = value(enable, "lbl113", QStringLiteral("1"), {116, 34});
    drawWire(area, QRect(192, 205, 24, 2));

    // ---- The USART block.
    Diagram::Place usart = Diagram::drawBlock(area, QRect(216, 8, 420, 296), true);

    QGroupBox *baud = Diagram::group(usart, "grpUsartBaud", QStringLiteral("Скорость обмена"),
                                     QRect(8, 38, 368, 74));
    cbb34 = Diagram::editable(baud, "cbb34",
                              {QStringLiteral("2400"), QStringLiteral("4800"),
                               QStringLiteral("9600"), QStringLiteral("14400"),
                               QStringLiteral("19200"), QStringLiteral("28800"),
                               QStringLiteral("38400"), QStringLiteral("57600"),
                               QStringLiteral("76800"), QStringLiteral("115200")},
                              2, QRect(10, 20, 96, 22));
    cbb34->setMaxVisibleItems(14);
    // The error row spans the group: 15 digits after a run of leading zeros. The captions
    // lie on the group, a widget of its own, so they stay labels.
    text(baud, "lblUsartBrrCaption", QStringLiteral("USART_BRR="), {124, 24});
    lbl108 = value(baud, "lbl108", QStringLiteral("0x0000"), {198, 24});
    text(baud, "lblUsartErrorCaption", QStringLiteral("Ошибка,%"), {10, 50});
    lbl114 = value(baud, "lbl114", QStringLiteral("0"), {84, 50});

    QGroupBox *word = Diagram::group(usart, "grpUsartWordLength",
                                     QStringLiteral("Длина слова"), QRect(8, 118, 92, 62));
    rb38 = Diagram::radio(word, "rb38", QStringLiteral("8 бит"), QRect(10, 18, 74, 18), true);
    rb39 = Diagram::radio(word, "rb39", QStringLiteral("9 бит"), QRect(10, 38, 74, 18));

    QGroupBox *stop = Diagram::group(usart, "grpUsartStopBits",
                                     QStringLiteral("Число стоп-битов"), QRect(106, 118, 102, 62));
    rb40 = Diagram::radio(stop, "rb40", QStringLiteral("1"), QRect(10, 18, 40, 18));
    rb41 = Diagram::radio(stop, "rb41", QStringLiteral("0.5"), QRect(54, 18, 44, 18));
    rb42 = Diagram::radio(stop, "rb42", QStringLiteral("2"), QRect(10, 38, 40, 18), true);
    rb43 = Diagram::radio(stop, "rb43", QStringLiteral("1.5"), QRect(54, 38, 44, 18));

    QGroupBox *on = Diagram::group(usart, "grpUsartEnable", QStringLiteral("Включить"),
                                   QRect(216, 118, 160, 84));
    chk27 = Diagram::checkBox(on, "chk27", QStringLiteral("Модуль USART"), QRect(10, 18, 134, 20), true);
    chk28 = Diagram::checkBox(on, "chk28", QStringLiteral("Передатчик"), QRect(10, 40, 134, 20), true);
    chk29 = Diagram::checkBox(on, "chk29", QStringLiteral("Приемник"), QRect(10, 62, 134, 20), true);

    // The receive interrupt's row carries the ORE hint, over the box and around it.
    Diagram::drawTip(usart, QRect(8, 214, 404, 24),
                     QStringLiteral("Генерируется  прерывание, когда установлен бит ORE в регистре USART_SR"));
    chk26 = Diagram::checkBox(usart, "chk26",
                              QStringLiteral("Разрешение прерывания от RXNE (принят байт данных)"),
                              QRect(10, 216, 398, 20));
    chk25 = Diagram::checkBox(usart, "chk25",
                              QStringLiteral("Разрешение прерывания от TC   (передача завершена)"),
                              QRect(10, 240, 398, 20));
    chk30 = Diagram::checkBox(usart, "chk30",
                              QStringLiteral("Разрешение прерывания от TXE (регистр передачи пуст)"),
                              QRect(10, 264, 398, 20));
    chk30->setEnabled(false);
    {
        // Greyed, but still legible on the silver block.
        QPalette pal = chk30->palette();
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 112, 112));
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(112, 112, 112));
        chk30->setPalette(pal);
    }

    // ---- Pins: names on the block's edge, wires out to the pin panels.
    const char *pinNames[] = {"TX", "RX", "CTS", "RTS"};
    const int rowY[] = {52, 78, 104, 130};  // wire centres in the area
    for (int i = 0; i < 4; ++i) {
        Diagram::drawValue(usart, QString::fromLatin1(pinNames[i]), {384, rowY[i] - 8 - 8});
        drawWire(area, QRect(636, rowY[i] - 1, 80, 2));
    }
    Diagram::drawDottedFrame(area, QRect(708, 36, 140, 112));
    pnl49 = pinPanel(area, "pnl49", QStringLiteral("PA9"), QRect(716, rowY[0] - 10, 52, 20));
    pnl48 = pinPanel(area, "pnl48", QStringLiteral("PA10"), QRect(716, rowY[1] - 10, 52, 20));
    pnl52 = pinPanel(area, "pnl52", QStringLiteral("PA11"), QRect(716, rowY[2] - 10, 52, 20));
    pnl51 = pinPanel(area, "pnl51", QStringLiteral("PA12"), QRect(716, rowY[3] - 10, 52, 20));
    pnlUsartDefault = greenPanel(pnl46, "pnlUsartDefault", QRect(774, 80, 70, 24));
    rb36 = Diagram::radio(pnlUsartDefault, "rb36", QStringLiteral("Default"), QRect(2, 3, 66, 18),
                          true);

    // Remap group of USART1: TX and RX branch off to PB6 and PB7. The group and its
    // branches show only for USART1.
    pnl53 = greenPanel(pnl46, "pnl53", QRect(708, 170, 140, 76));
    Diagram::drawDottedFrame(pnl53, QRect(0, 0, 140, 76));
    pnl55 = pinPanel(pnl53, "pnl55", QStringLiteral("PB6"), QRect(8, 10, 52, 20));
    pnl54 = pinPanel(pnl53, "pnl54", QStringLiteral("PB7"), QRect(8, 44, 52, 20));
    rb37 = Diagram::radio(pnl53, "rb37", QStringLiteral("Remap"), QRect(68, 27, 66, 18));

    Diagram::Canvas *branches = Diagram::layer(area, "pnlUsartRemapWires", QRect(640, 40, 76, 200));
    pnlUsartRemapWires = branches;
    {
        // Area coordinates less the layer's origin (640, 40).
        const int txX = 650 - 640, rxX = 666 - 640;
        const int txY = rowY[0] - 40, rxY = rowY[1] - 40;
        const int pb6Y = 170 + 20 - 40, pb7Y = 170 + 54 - 40;
        drawWire(branches, QRect(txX - 1, txY, 2, pb6Y - txY + 1));
        drawWire(branches, QRect(txX - 1, pb6Y - 1, 76 - txX + 1, 2));
        drawWire(branches, QRect(rxX - 1, rxY, 2, pb7Y - rxY + 1));
        drawWire(branches, QRect(rxX - 1, pb7Y - 1, 76 - rxX + 1, 2));
        Diagram::drawDot(branches, {txX, txY});
        Diagram::drawDot(branches, {rxX, rxY});
    }

    // Tab: the clock-enable bit on the left, the USART block top to bottom (selector, baud
    // rate, word length, stop bits row by row, the enables, the interrupts), the pin groups
    // on the right, the pane.
    tabOrder({chk24,
              cbbUsartNumb, chkBoardUsart, cbb34, rb38, rb39, rb40, rb41, rb42, rb43, chk27, chk28, chk29,
              chk26, chk25, chk30,
              rb36, rb37,
              mmo7});

    // ---- Settings of the shown USART, then handlers.
    using usart::UsartSettings;
    follow(rb37, &UsartSettings::remap);
    connect(cbb34, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        shown().baudText = str(text);
        form.noteChange();
    });
    followChoice(rb38, &UsartSettings::wordLength, usart::WordLength::Bits8);
    followChoice(rb39, &UsartSettings::wordLength, usart::WordLength::Bits9);
    followChoice(rb40, &UsartSettings::stopBits, usart::StopBits::Stop1);
    followChoice(rb41, &UsartSettings::stopBits, usart::StopBits::Stop0_5);
    followChoice(rb42, &UsartSettings::stopBits, usart::StopBits::Stop2);
    followChoice(rb43, &UsartSettings::stopBits, usart::StopBits::Stop1_5);
    follow(chk24, &UsartSettings::clockOn);
    follow(chk27, &UsartSettings::moduleOn);
    follow(chk28, &UsartSettings::transmitterOn);
    follow(chk29, &UsartSettings::receiverOn);
    follow(chk26, &UsartSettings::rxneInterrupt);
    follow(chk25, &UsartSettings::tcInterrupt);
    connect(chkBoardUsart, &QAbstractButton::toggled, this, [this](bool checked) {
        usart_[static_cast<std::size_t>(shown_)].inBoard = checked;
        form.noteChange();
    });
    // The user's own change of a setting puts the shown USART into the board.
    onUserChange({chk24, cbb34, rb38, rb39, rb40, rb41, rb42, rb43, chk27, chk28, chk29, chk26,
                  chk25, rb36, rb37},
                 [this] { setBox(chkBoardUsart, true); });
    onPicked(cbbUsartNumb, &UsartPage::cbbUsartNumbChange);
    onChosen(rb36, &UsartPage::rb36Click);
    onChosen(rb37, &UsartPage::rb37Click);
    onConfirmed(cbb34, &UsartPage::cbb34Change);  // a typed rate: Enter or leaving the field
    onPicked(cbb34, &UsartPage::cbb34Change);
    onChosen(rb41, &UsartPage::cbb34Change);
    onToggle(chk29, &UsartPage::cbb34Change);
    onToggle(chk24, &UsartPage::chk24Click);
    for (QRadioButton *radio : {rb38, rb39, rb40, rb42, rb43}) onChosen(radio, &UsartPage::chk24Click);
    for (QCheckBox *box : {chk27, chk28, chk25, chk26}) onToggle(box, &UsartPage::chk24Click);
}

void UsartPage::showPins()
{
    const usart::PinCaptions pins = usart::PinsFor(shown_);
    pnl49->setText(QString::fromLatin1(pins.tx));
    pnl48->setText(QString::fromLatin1(pins.rx));
    pnl52->setText(QString::fromLatin1(pins.cts));
    pnl51->setText(QString::fromLatin1(pins.rts));
    // Only USART1 has a second pin group.
    const bool usart1 = shown_ == 0;
    pnl53->setVisible(usart1);
    pnlUsartRemapWires->setVisible(usart1);
}

void UsartPage::showSettings(const usart::UsartSettings &u, bool inBoard)
{
    setBox(rb36, !u.remap);
    setBox(rb37, u.remap);
    setText(cbb34, u.baudText);
    setBox(rb38, u.wordLength == usart::WordLength::Bits8);
    setBox(rb39, u.wordLength == usart::WordLength::Bits9);
    setBox(rb40, u.stopBits == usart::StopBits::Stop1);
    setBox(rb41, u.stopBits == usart::StopBits::Stop0_5);
    setBox(rb42, u.stopBits == usart::StopBits::Stop2);
    setBox(rb43, u.stopBits == usart::StopBits::Stop1_5);
    for (auto [box, on] : {std::pair{chk24, u.clockOn}, {chk27, u.moduleOn}, {chk28, u.transmitterOn},
                           {chk29, u.receiverOn}, {chk26, u.rxneInterrupt}, {chk25, u.tcInterrupt},
                           {chkBoardUsart, inBoard}})
        setBox(box, on);
}

// The diagram shows another of the board's USARTs, with the settings it has: nothing is
// copied from the one shown before, nothing is reset.
void UsartPage::cbbUsartNumbChange()
{
    const int picked = cbbUsartNumb->currentIndex();
    if (picked < 0 || picked >= usart::kUsartCount) return;
    shown_ = picked;
    {
        // Setting the controls to the USART's own settings is no change of them.
        std::vector<QSignalBlocker> silent;
        silent.reserve(16);
        for (QObject *control : std::initializer_list<QObject *>{
                 rb36, rb37, cbb34, rb38, rb39, rb40, rb41, rb42, rb43, chk24, chk27, chk28, chk29,
                 chk26, chk25, chkBoardUsart})
            silent.emplace_back(control);
        const core::Instance<usart::UsartSettings> &instance = usart_[static_cast<std::size_t>(picked)];
        showSettings(instance.settings, instance.inBoard);
    }
    showPins();
    GenerateUsartCode();
}

void UsartPage::setControls(const BoardSettings &board)
{
    debugPort_ = board.pinPlan.debugPort;
    // An opened board shows its first USART in the board, else USART1.
    shown_ = 0;
    for (int i = usart::kUsartCount - 1; i >= 0; --i)
        if (board.usart[static_cast<std::size_t>(i)].inBoard) shown_ = i;
    setItem(cbbUsartNumb, shown_);
    const core::Instance<usart::UsartSettings> &instance = board.usart[static_cast<std::size_t>(shown_)];
    showSettings(instance.settings, instance.inBoard);
    usart_ = board.usart;  // as given, whatever the radios' order of setting left behind
}

void UsartPage::showDerived()
{
    showPins();
    labels_ = {};  // a whole run from the start captions
    GenerateUsartCode();
}

void UsartPage::rb36Click()
{
    setChecked(rb37, false);
    GenerateUsartCode();
}

void UsartPage::rb37Click()
{
    setChecked(rb36, false);
    GenerateUsartCode();
}

void UsartPage::cbb34Change() { GenerateUsartCode(); }

void UsartPage::chk24Click() { GenerateUsartCode(); }

void UsartPage::GenerateUsartCode()
{
    usart::UsartView view;
    view.labels = labels_;
    core::CodeContext context;
    context.line = clock_.line;
    context.clocks = clock_;
    context.debugPort = debugPort_;
    context.separator = Diagram::decimalSeparator();

    // What the run wrote stays on screen also when it stopped half-way.
    auto show = [this, &view, &context] {
        labels_ = view.labels;
        Diagram::setCaption(lbl110, qs(view.labels.busName));
        Diagram::setCaption(lbl111, qs(view.labels.busFrequency));
        Diagram::setCaption(lbl80, qs(view.labels.busPrescaler));
        Diagram::setCaption(lbl112, qs(view.labels.clockEnableName));
        Diagram::setCaption(lbl113, qs(view.labels.clockEnableBit));
        Diagram::setCaption(lbl108, qs(view.labels.brr));
        Diagram::setCaption(lbl114, qs(view.labels.errorPercent));
        showTips(view.labels, shown().baudText, context.separator);
        Diagram::setLines(mmo7, view.lines());
    };
    TForm1::thenWriteBack([&] { usart::RunUsart(view, shown_, shown(), context); }, show);
}

void UsartPage::showTips(const usart::UsartLabels &labels, const std::string &baudText,
                         const std::string &separator)
{
    setRichTip(cbb34, usart::BaudTableTip(labels, baudText, separator));
    setTip(lbl108, usart::BrrTip(labels, usart::UsartNameFor(shown_), separator));
    const std::string enable = usart::ClockEnableTip(labels);
    setTip(lbl112, enable);
    setTip(lbl113, enable);
}

// The start captions, before the first generation, explained.
void UsartPage::tipStartState()
{
    showTips(labels_, shown().baudText, Diagram::decimalSeparator());
}

// ---- A verdict of the board's check brought to the front ---------------------------------

void UsartPage::showInstance(int instance)
{
    if (instance < 0 || instance >= usart::kUsartCount || instance == shown_) return;
    setItem(cbbUsartNumb, instance);
    cbbUsartNumbChange();
}

void UsartPage::focusSetting(const std::string &key)
{
    if (KeyName(key) == "in_board") bringControl("chkBoardUsart");
}
