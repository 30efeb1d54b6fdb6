// The "DMA1" tab: its diagram and its handlers.
//
// The DMA1 diagram: the requests the channel serves on the left, the controller with its
// peripheral and memory sides in the middle, the memory buffer on the right.
#include "app/DmaPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>

#include <utility>

using Diagram::qs;
using Diagram::str;

namespace {

// A bold heading as a label of its own: for headings a handler writes and for those on
// a block that is a widget of its own.
QLabel *heading(Diagram::Place parent, const char *name, const QString &caption, QPoint at)
{
    QLabel *l = Diagram::text(parent, name, caption, at);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->adjustSize();
    return l;
}

}  // namespace

DmaPage::DmaPage(TForm1 &form, const char *name) : Page(form, name) {}

void DmaPage::buildPage()
{
    scbDma = scrollBox("scbDma", "pnlDmaDiagram", QSize(840, 320), 330, &pnlDmaDiagram);
    mmo5 = underDiagram(column(), scbDma, "spl1", 4, &spl1, "mmo5");

    Diagram::Place a = pnlDmaDiagram;
    // Disabled requests and options must stay readable on the grey and silver blocks.
    {
        QPalette pal = pnlDmaDiagram->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
        pnlDmaDiagram->setPalette(pal);
    }
    const QStringList sizes = {QStringLiteral("8 бит"), QStringLiteral("16 бит"),
                               QStringLiteral("32 бита")};

    // Requests of the channel: only the first one can be chosen. The box holds one group
    // of radio buttons, so it is a widget of its own.
    lbl123 = heading(a, "lbl123", QStringLiteral("Источник"), {14, 22});
    auto *box = Diagram::block(a, "pnlDmaRequests", QRect(8, 40, 150, 186), true);
    const char *names[] = {"rb44", "rb45", "rb46", "rb47", "rb48", "rb49", "rb50"};
    for (int i = 0; i < DMA::kRequestButtonCount; ++i) {
        requests[i] = Diagram::radio(box, names[i], QString(), QRect(12, 10 + i * 24, 130, 20), i == 0);
        requests[i]->setEnabled(false);
    }
    requests[0]->setEnabled(true);

    // The controller.
    Diagram::Place ctl = Diagram::drawBlock(a, QRect(196, 6, 448, 296));
    Diagram::drawHeading(ctl, QStringLiteral("Контроллер DMA"), {12, 9});
    // Which channel the diagram shows, and whether that channel is in the board.
    chkBoardDma = Diagram::checkBox(ctl, "chkBoardDma", QStringLiteral("В проекте"),
                                    QRect(236, 7, 96, 20));
    cbb35 = Diagram::dropDown(ctl, "cbb35",
                              {QStringLiteral("Канал 1"), QStringLiteral("Канал 2"),
                               QStringLiteral("Канал 3"), QStringLiteral("Канал 4"),
                               QStringLiteral("Канал 5"), QStringLiteral("Канал 6"),
                               QStringLiteral("Канал 7")},
                              3, QRect(338, 6, 100, 21));

    // The captions inside the groups lie on the groups, widgets of their own, so they stay
    // labels.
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
    rb51 = Diagram::radio(direction, "rb51", QStringLiteral("Чтение из перефирии"),
                          QRect(10, 20, 190, 20));
    rb52 = Diagram::radio(direction, "rb52", QStringLiteral("Чтение из памяти"),
                          QRect(10, 42, 190, 20), true);

    chk32 = Diagram::checkBox(ctl, "chk32", QStringLiteral("    Режим цикличности"),
                              QRect(10, 212, 210, 20));

    QGroupBox *priority = Diagram::group(ctl, "grpDmaPriority",
                                         QStringLiteral("Уровень приоритета канала"),
                                         QRect(228, 134, 210, 54));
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

    // The memory with the transfer buffer; its heading lies on the memory box, a widget of
    // its own.
    lbl124 = heading(a, "lbl124", QStringLiteral("Приемник"), {688, 22});
    pnl67 = Diagram::captionBlock(a, "pnl67", qs(DMA::MemoryCaption(4, DMA::ChannelDefaults(4)) + "  "), QRect(682, 40, 150, 186), true);
    heading(pnl67, "lblDmaMemory", QStringLiteral("Память"), {10, 8});
    cbb39 = Diagram::editable(pnl67, "cbb39",
                              {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                               QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                               QStringLiteral("128"), QStringLiteral("256"),
                               QStringLiteral("512"), QStringLiteral("1024"),
                               QStringLiteral("2048")},
                              4, QRect(35, 150, 80, 21));
    cbb39->setMaxVisibleItems(12);

    lblDmaAdcOwner = Diagram::text(a, "lblDmaAdcOwner",
                                   QStringLiteral("Задается на вкладке ADC1\n(регулярная группа)"),
                                   {12, 232});
    lblDmaAdcOwner->hide();

    // Data paths: request box to the peripheral side, memory side to the buffer.
    Diagram::drawWire(a, QRect(158, 84, 38, 2));
    Diagram::drawWire(a, QRect(158, 96, 38, 2));
    Diagram::drawWire(a, QRect(644, 84, 38, 2));
    Diagram::drawWire(a, QRect(644, 96, 38, 2));

    // Tab: the requests on the left; the controller row by row (channel and its place in the
    // board; peripheral and memory sides; direction and priority; cyclic mode and the
    // interrupts); the buffer on the right; the pane.
    tabOrder({requests[0], requests[1], requests[2], requests[3], requests[4], requests[5],
              requests[6],
              chkBoardDma, cbb35, cbb37, chk33, cbb38, chk31, rb51, rb52, cbb40, chk32, chk34, chk35,
              chk36, cbb39,
              mmo5});

    // Settings, then handlers. The selector and the box belong to the page and the shown
    // channel; every other control to a field of the shown channel's options.
    bind(cbb35, shown_);
    connect(chkBoardDma, &QAbstractButton::toggled, this, [this](bool on) {
        shown().inBoard = on;
        form.noteChange();
    });
    using O = DMA::DmaOptions;
    followText(cbb39, &O::bufferSize);
    follow(cbb37, &O::peripheralSize), follow(chk33, &O::peripheralIncrement);
    follow(cbb38, &O::memorySize), follow(chk31, &O::memoryIncrement);
    follow(rb52, &O::readFromMemory);
    follow(cbb40, &O::priority);
    follow(chk32, &O::circular);
    follow(chk34, &O::halfTransferInterrupt), follow(chk35, &O::transferCompleteInterrupt);
    follow(chk36, &O::transferErrorInterrupt);
    requests_[0].checked = true;
    requests_[0].enabled = true;

    // The channel: the diagram shows another one. The buffer size is a number in the code:
    // it only writes the code again.
    onPicked(cbb35, &DmaPage::cbb35Change);
    onPicked(cbb39, &DmaPage::cbb38Change);
    onConfirmed(cbb39, &DmaPage::cbb38Change);
    for (QRadioButton *rb : requests) onChosen(rb, &DmaPage::cbb35Change);
    // Any option: the code again.
    for (QComboBox *c : {cbb37, cbb38, cbb40}) onPicked(c, &DmaPage::cbb38Change);
    for (QCheckBox *c : {chk31, chk32, chk33, chk34, chk35, chk36})
        onToggle(c, &DmaPage::cbb38Change);
    // A setting the user changes puts the shown channel into the board.
    onUserChange({cbb39, cbb37, chk33, cbb38, chk31, rb51, rb52, cbb40, chk32, chk34, chk35, chk36},
                 [this] { setBox(chkBoardDma, true); });
}

void DmaPage::follow(QAbstractButton *box, bool DMA::DmaOptions::*field)
{
    connect(box, &QAbstractButton::toggled, this, [this, field](bool checked) {
        options().*field = checked;
        form.noteChange();
    });
}

void DmaPage::follow(QComboBox *combo, int DMA::DmaOptions::*field)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this, field](int index) {
        options().*field = index;
        form.noteChange();
    });
}

void DmaPage::followText(QComboBox *combo, std::string DMA::DmaOptions::*field)
{
    connect(combo, &QComboBox::currentTextChanged, this, [this, field](const QString &text) {
        options().*field = str(text);
        form.noteChange();
    });
}

void DmaPage::showOptions(const DMA::DmaOptions &o)
{
    const QSignalBlocker quiet[] = {QSignalBlocker(cbb39), QSignalBlocker(cbb37), QSignalBlocker(chk33),
                                    QSignalBlocker(cbb38), QSignalBlocker(chk31), QSignalBlocker(rb51),
                                    QSignalBlocker(rb52),  QSignalBlocker(cbb40), QSignalBlocker(chk32),
                                    QSignalBlocker(chk34), QSignalBlocker(chk35), QSignalBlocker(chk36)};
    setText(cbb39, o.bufferSize);
    setItem(cbb37, o.peripheralSize), setBox(chk33, o.peripheralIncrement);
    setItem(cbb38, o.memorySize), setBox(chk31, o.memoryIncrement);
    setBox(rb51, !o.readFromMemory), setBox(rb52, o.readFromMemory);
    setItem(cbb40, o.priority);
    setBox(chk32, o.circular);
    setBox(chk34, o.halfTransferInterrupt), setBox(chk35, o.transferCompleteInterrupt);
    setBox(chk36, o.transferErrorInterrupt);
}

void DmaPage::cbb35Change() { SelectDmaRequest(); }

void DmaPage::cbb38Change() { GenerateDmaCode(); }

void DmaPage::FillDmaRequests()
{
    DMA::FillDmaRequests(shown_, requests_);
    for (int i = 0; i < DMA::kRequestButtonCount; ++i) {
        requests[i]->setText(qs(requests_[i].caption));
        requests[i]->setVisible(requests_[i].visible);
        requests[i]->setEnabled(requests_[i].enabled);
    }
}

void DmaPage::ReadDmaRequest() { request_ = DMA::ReadDmaRequest(requests_, request_); }

void DmaPage::store(BoardSettings &board) const { board.dma = channels_; }

// An opened project shows its first channel in the board, else channel 1.
void DmaPage::setControls(const BoardSettings &board)
{
    channels_ = board.dma;
    const auto first = std::find_if(channels_.begin(), channels_.end(),
                                    [](const auto &c) { return c.inBoard; });
    setItem(cbb35, first == channels_.end() ? 0 : static_cast<int>(first - channels_.begin()));
    showOptions(options());
    setBox(chkBoardDma, shown().inBoard);
}

// The requests shown for the channel and the direction its request sets (ADC1's results go
// from the peripheral to memory); the code.
void DmaPage::showDerived()
{
    FillDmaRequests();
    ReadDmaRequest();
    chk33->setEnabled(false);
    showDirection(DMA::IsUsartRequest(request_) ? DMA::DirectionOf(request_)
                                                : DMA::TransferDirection::Receive);
    GenerateDmaCode();
}

void DmaPage::showDirection(DMA::TransferDirection direction)
{
    const bool transmit = direction == DMA::TransferDirection::Transmit;
    Diagram::setCaption(lbl124, transmit ? QStringLiteral("Источник") : QStringLiteral("Приемник"));
    Diagram::setCaption(lbl123, transmit ? QStringLiteral("Приемник") : QStringLiteral("Источник"));
    rb51->setEnabled(!transmit);
    rb52->setEnabled(transmit);
}

// A switch of the channel copies and resets nothing: the controls show the channel's own
// settings, which are its request's defaults until the user changes them.
void DmaPage::SelectDmaRequest()
{
    showOptions(options());
    {
        const QSignalBlocker quiet(chkBoardDma);
        setBox(chkBoardDma, shown().inBoard);
    }
    showDerived();
}

void DmaPage::ShowAdcRequest()
{
    const bool owned = DMA::IsAdcRequest(request_) && adcDma_ && adcDma_();
    if (owned || adcOwned_) SelectDmaRequest();
}

DMA::DmaOptions DmaPage::effective()
{
    const std::optional<DMA::DmaOptions> adc =
        DMA::IsAdcRequest(request_) && adcDma_ ? adcDma_() : std::nullopt;
    return adc ? DMA::OwnedByAdc(options(), *adc) : options();
}

void DmaPage::showAdcOwnership()
{
    const bool owned = DMA::IsAdcRequest(request_) && adcDma_ && adcDma_().has_value();
    // The channel takes the group's setting; the controls show it, and the channel's own
    // setting comes back when the group gives the channel up.
    if (owned || adcOwned_) showOptions(effective());
    for (QWidget *w : std::initializer_list<QWidget *>{cbb37, cbb38, chk31, chk32, chk34, chk35,
                                                       chk36, cbb39})
        w->setEnabled(!owned);
    lblDmaAdcOwner->setVisible(owned);
    adcOwned_ = owned;
}

void DmaPage::GenerateDmaCode()
{
    showAdcOwnership();
    const DMA::DmaOptions o = effective();
    const core::CodeUnits code = DMA::GenerateDmaCode(channel(), o, core::CodeContext{});
    pnl67->setText(qs(DMA::MemoryCaption(channel(), o)));
    cbb40->setEnabled(DMA::AnyInterrupt(o) && !adcOwned_);
    Diagram::setLines(mmo5, code.pane());
}

// ---- A verdict of the board's check brought to the front ---------------------------------

void DmaPage::showInstance(int instance)
{
    if (instance < 0 || instance >= DMA::kChannelCount || instance == shown_) return;
    setItem(cbb35, instance);
    cbb35Change();
}

void DmaPage::focusSetting(const std::string &key)
{
    if (KeyName(key) == "in_board") bringControl("chkBoardDma");
}
