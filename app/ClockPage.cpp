// The "Тактирование" tab: its tool bar, diagram panel and pane, and its handlers: the
// recalculation of the clock tree, the InitClk generator and the option handlers with their
// register fields and snippets. The two diagrams are drawn in ClockDiagram.cpp, the solver
// on the tool bar lives in ClockSolve.cpp.
#include "app/ClockPage.h"

#include "app/ClockConditions.h"
#include "app/Diagram.h"
#include "app/Unit1.h"
#include "clock/ClockCode.h"
#include "clock/ClockExplain.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Board.h"

#include <map>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using Diagram::qs;
using Diagram::str;

namespace {

std::string captionOf(const QLabel *label) { return str(label->text()); }

void showCaption(QLabel *label, const std::string &caption) { Diagram::setCaption(label, qs(caption)); }

void showCaption(QLabel *label, const std::string &caption, bool red)
{
    Diagram::setCaption(label, qs(caption));
    Diagram::setRed(label, red);
}

// A register field label of one of the two diagrams (`f103`: the STM32F103xx one): its
// caption, and the tool tip that says what the field's value means.
void showField(QLabel *label, const std::string &caption, bool f103)
{
    showCaption(label, caption);
    Page::setTip(label, ToolsClock::FieldTip(caption, f103 ? 1 : 0));
}

// The PLLXTPRE switch of STM32F103xx: a block of fixed size whose caption is the field.
void showXtpreField(QLabel *panel, const char *caption)
{
    panel->setText(QString::fromLatin1(caption));
    Page::setTip(panel, ToolsClock::FieldTip(caption, 1));
}

}  // namespace

ClockPage::ClockPage(TForm1 &form, const char *name) : Page(form, name) {}

// Tool bar, diagram panel (both diagrams inside it), splitter, pane.
void ClockPage::buildPage()
{
    QVBoxLayout *layout = column();
    tlb1 = new QToolBar(this);
    tlb1->setObjectName(QStringLiteral("tlb1"));
    tlb1->setIconSize(QSize(16, 16));
    layout->addWidget(tlb1);
    auto gap = [this] {
        auto *w = new QWidget(tlb1);
        w->setFixedWidth(8);
        tlb1->addWidget(w);
    };
    gap();
    cbb25 = Diagram::dropDown(tlb1, "cbb25", {QStringLiteral("STM32F100xx"),
                                              QStringLiteral("STM32F103xx")}, 0, {});
    tlb1->addWidget(cbb25);
    gap();
    btn3 = new QToolButton(tlb1);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn3->setIcon(QIcon(QStringLiteral(":/icons/generate-16.png")));  // image 0 of il1
    btn3->setAutoRaise(true);
    btn3->setToolTip(QStringLiteral("Генерировать код настройки системы тактирования"));
    tlb1->addWidget(btn3);
    gap();
    chk23 = Diagram::checkBox(tlb1, "chk23", QStringLiteral("Автогенерация"), {});
    tlb1->addWidget(chk23);
    buildSolver();
    buildConditions(layout);
    scbClock = scrollBox("scbClock", "pnl8", QSize(854, 320), 320, &pnl8);
    pnl8->setFixedHeight(320);
    // Each line's diagram on a canvas of its own: the one not chosen is hidden as a whole,
    // so none of its controls is seen, clicked or reached by the keyboard, and it keeps
    // its state (and its labels their captions) until it is shown again.
    f100Diagram = Diagram::area(pnl8, "f100Diagram", QSize(854, 320));
    pnl100 = Diagram::area(pnl8, "pnl100", QSize(854, 345));
    pnl100->hide();
    mmo4 = underDiagram(layout, scbClock, "spl3", 3, &spl3, "mmo4");

    onPicked(cbb25, &ClockPage::cbb25Change);
    onClick(btn3, &ClockPage::btn3Click);

    buildDiagram(false);
    buildDiagram(true);

    // Settings, before the handlers.
    using ToolsClock::SystemClockSource;
    ToolsClock::ClockSettings &c = settings_;
    connect(cbb25, &QComboBox::currentIndexChanged, this, [this](int position) {
        settings_.line = position == 1 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
        form.noteChange();
    });
    bind(chk23, c.autoGenerate);
    bindText(cbbSolveTarget, c.solveTarget);
    bind(chkSolveUsb, c.solveUsb48);
    ToolsClock::Diagram100Settings &d = c.f100;
    bind(chk18, d.hsiOn), bindText(cbb20, d.hse), bind(chk17, d.hseOn), bind(cbb21, d.prediv1);
    bind(rb25, d.pllFromHse), bind(chk19, d.pllOn), bind(cbb19, d.pllMul);
    bindChoice(rb26, d.systemClock, SystemClockSource::Hsi);
    bindChoice(rb27, d.systemClock, SystemClockSource::Pll);
    bindChoice(rb28, d.systemClock, SystemClockSource::Hse);
    bind(cbb26, d.ahb), bind(cbb22, d.apb1), bind(cbb23, d.apb2), bind(cbb24, d.adc);
    ToolsClock::Diagram103Settings &e = c.f103;
    bind(chk20, e.hsiOn), bindText(cbb28, e.hse), bind(chk22, e.hseOn), bind(rb35, e.hseHalved);
    bind(rb30, e.pllFromHse), bind(chk21, e.pllOn), bind(cbb27, e.pllMul), bind(cbb29, e.usb);
    bindChoice(rb31, e.systemClock, SystemClockSource::Hsi);
    bindChoice(rb32, e.systemClock, SystemClockSource::Pll);
    bindChoice(rb33, e.systemClock, SystemClockSource::Hse);
    bind(cbb30, e.ahb), bind(cbb31, e.apb1), bind(cbb32, e.apb2), bind(cbb33, e.adc);

    // Tab: the tool bar left to right (the solver's controls right after chk23, the
    // conditions panel's after "Условия…"), then the
    // shown line's diagram: the sources top to bottom, PREDIV1 or PLLXTPRE, the PLL source,
    // the PLL (and the USB prescaler under it), the system clock switch, AHB; then the bus
    // row below it left to right; the pane last. The hidden line's stops are passed over.
    tabOrder({cbb25, btn3, chk23, cbbSolveTarget, chkSolveUsb, btnSolve,
              chk18, cbb20, chk17, cbb21, rb24, rb25, chk19, cbb19, rb26, rb27, rb28, cbb26,
              cbb22, cbb23, cbb24,
              chk20, cbb28, chk22, rb34, rb35, rb29, rb30, chk21, cbb27, cbb29, rb31, rb32, rb33,
              cbb30, cbb31, cbb32, cbb33,
              mmo4});
    conditionsTabOrder();

    // Handlers. Text typed into the STM32F100xx HSE selector is read when the user confirms
    // it (Enter or leaving the field), not at every key, so half-typed text raises nothing.
    // Text that was already read (or set by picking an item) is not read a second time.
    onPicked(cbb20, &ClockPage::cbb20Change);
    onPicked(cbb28, &ClockPage::cbb20Change);
    onConfirmed(cbb20, &ClockPage::cbb20Change);
    onChosen(rb24, &ClockPage::rb24Click);
    onChosen(rb29, &ClockPage::rb29Click);
    onChosen(rb25, &ClockPage::rb25Click);
    onChosen(rb30, &ClockPage::rb30Click);
    onPicked(cbb19, &ClockPage::cbb19Change);
    onPicked(cbb27, &ClockPage::cbb27Change);
    onPicked(cbb21, &ClockPage::cbb21Change);
    for (QCheckBox *box : {chk17, chk22}) onToggle(box, &ClockPage::chk17Click);
    for (QCheckBox *box : {chk18, chk20}) onToggle(box, &ClockPage::chk18Click);
    for (QCheckBox *box : {chk19, chk21}) onToggle(box, &ClockPage::chk19Click);
    for (QRadioButton *radio : {rb26, rb31}) onChosen(radio, &ClockPage::rb26Click);
    for (QRadioButton *radio : {rb28, rb33}) onChosen(radio, &ClockPage::rb28Click);
    for (QRadioButton *radio : {rb27, rb32}) onChosen(radio, &ClockPage::rb27Click);
    for (QComboBox *combo : {cbb26, cbb30}) onPicked(combo, &ClockPage::cbb26Change);
    for (QComboBox *combo : {cbb22, cbb31}) onPicked(combo, &ClockPage::cbb22Change);
    for (QComboBox *combo : {cbb23, cbb32}) onPicked(combo, &ClockPage::cbb23Change);
    for (QComboBox *combo : {cbb24, cbb33}) onPicked(combo, &ClockPage::cbb24Change);
    onPicked(cbb29, &ClockPage::cbb29Change);
    onChosen(rb34, &ClockPage::rb34Click);
    onChosen(rb35, &ClockPage::rb35Click);
}

void ClockPage::store(BoardSettings &board) const { board.clock = settings_; }

void ClockPage::publish()
{
    ToolsClock::ClockOutputs out;
    out.line = settings_.line;
    out.pclk1F100 = shown100_.lbl48, out.pclk2F100 = shown100_.lbl49, out.adcF100 = shown100_.lbl51;
    out.pclk1F103 = shown103_.lblPCLK1, out.pclk2F103 = shown103_.lblPCLK2;
    out.adcF103 = shown103_.lbl82;
    out.f100 = shown100_.mhz, out.f103 = shown103_.mhz;
    feed_.publish(out);
}

void ClockPage::setControls(const BoardSettings &board)
{
    using ToolsClock::SystemClockSource;
    const ToolsClock::ClockSettings &c = board.clock;
    setItem(cbb25, c.line == ToolsClock::DeviceLine::F103 ? 1 : 0);
    refreshSolveTargets();
    setBox(chk23, c.autoGenerate);
    setText(cbbSolveTarget, c.solveTarget);
    setBox(chkSolveUsb, c.solveUsb48);
    auto sw = [](QRadioButton *hsi, QRadioButton *pll, QRadioButton *hse, SystemClockSource source) {
        setBox(hsi, source == SystemClockSource::Hsi);
        setBox(pll, source == SystemClockSource::Pll);
        setBox(hse, source == SystemClockSource::Hse);
    };
    const ToolsClock::Diagram100Settings &d = c.f100;
    setBox(chk18, d.hsiOn), setText(cbb20, d.hse), setBox(chk17, d.hseOn), setItem(cbb21, d.prediv1);
    setBox(rb24, !d.pllFromHse), setBox(rb25, d.pllFromHse), setBox(chk19, d.pllOn);
    setItem(cbb19, d.pllMul);
    sw(rb26, rb27, rb28, d.systemClock);
    setItem(cbb26, d.ahb), setItem(cbb22, d.apb1), setItem(cbb23, d.apb2), setItem(cbb24, d.adc);
    const ToolsClock::Diagram103Settings &e = c.f103;
    setBox(chk20, e.hsiOn), setText(cbb28, e.hse), setBox(chk22, e.hseOn);
    setBox(rb34, !e.hseHalved), setBox(rb35, e.hseHalved);
    setBox(rb29, !e.pllFromHse), setBox(rb30, e.pllFromHse), setBox(chk21, e.pllOn);
    setItem(cbb27, e.pllMul), setItem(cbb29, e.usb);
    sw(rb31, rb32, rb33, e.systemClock);
    setItem(cbb30, e.ahb), setItem(cbb31, e.apb1), setItem(cbb32, e.apb2), setItem(cbb33, e.adc);
    setConditions(c.conditions);
    showUsartRows(ToolsClock::UsartsInBoard(board));
    settings_ = c;  // a typed crystal or target exactly as the settings give it
}

void ClockPage::showFields()
{
    using ToolsClock::SystemClockSource;
    auto swField = [](SystemClockSource source) {
        return source == SystemClockSource::Hsi   ? "SW[1:0]=00"
               : source == SystemClockSource::Hse ? "SW[1:0]=01"
                                                  : "SW[1:0]=10";
    };
    auto timers = [](QLabel *panel, int position) {
        panel->setText(position == 0 ? QStringLiteral("x1") : QStringLiteral("x2"));
    };
    const ToolsClock::Diagram100Settings &d = settings_.f100;
    showField(lbl10, d.pllFromHse ? "PLLSRC=1" : "PLLSRC=0", false);
    showField(lbl12, "PLLMUL[3:0]=" + ToolsClock::FourBits(d.pllMul), false);
    showField(lbl16, "PREDIV1[3:0]=" + ToolsClock::FourBits(d.prediv1), false);
    showCaption(lbl38, "HSE/" + std::to_string(d.prediv1 + 1));
    showField(lbl20, swField(d.systemClock), false);
    showField(lbl23, ToolsClock::HpreField(d.ahb), false);
    showField(lbl46, ToolsClock::Ppre1Field(d.apb1), false);
    showField(lbl47, ToolsClock::Ppre2Field(d.apb2), false);
    showField(lbl50, ToolsClock::AdcpreField(d.adc), false);
    timers(pnl17, d.apb1), timers(pnl20, d.apb2);
    const ToolsClock::Diagram103Settings &e = settings_.f103;
    showField(lbl85, e.pllFromHse ? "PLLSRC=1" : "PLLSRC=0", true);
    showField(lbl86, "PLLMUL[3:0]=" + ToolsClock::FourBits(e.pllMul), true);
    showXtpreField(pnl30, e.hseHalved ? "PLLXTPRE=1" : "PLLXTPRE=0");
    showField(lbl87, swField(e.systemClock), true);
    showField(lbl92, ToolsClock::HpreField(e.ahb), true);
    showField(lbl94, ToolsClock::Ppre1Field(e.apb1), true);
    showField(lbl96, ToolsClock::Ppre2Field(e.apb2), true);
    showField(lbl98, ToolsClock::AdcpreField(e.adc), true);
    showField(lbl90, ToolsClock::UsbpreField(e.usb), true);
    timers(pnl36, e.apb1), timers(pnl39, e.apb2);
}

// Both diagrams recalculated (the selected line last, so that the model is its), the
// selected one shown, and the whole InitClk in the pane.
void ClockPage::showDerived()
{
    pnl100->setVisible(f103());
    f100Diagram->setVisible(!f103());
    pnl8->setFixedHeight(f103() ? 345 : 320);
    refreshSolveTargets();
    showFields();
    if (f103()) {
        recalc100();
        recalc103();
    } else {
        recalc103();
        recalc100();
    }
    Diagram::setLines(mmo4, ToolsClock::ClockCode(clockModel(), settings_.line));
}


// ---- Calculator ----------------------------------------------------------------------------

void ClockPage::SetClk()
{
    if (!f103())
        SetClk_100();
    else
        SetClk_103();
}

// What the STM32F100xx diagram shows now: its selection and the labels of its last
// recalculation.
ToolsClock::Tree100 ClockPage::diagram100() const
{
    ToolsClock::Tree100 t = shown100_;
    const ToolsClock::Tree100 selection = ToolsClock::TreeOf(settings_.f100);
    t.hse = selection.hse, t.prediv1 = selection.prediv1;
    t.pllSrcHsi = selection.pllSrcHsi, t.pllSrcHse = selection.pllSrcHse;
    t.pllMul = selection.pllMul, t.pllOn = selection.pllOn;
    t.swHsi = selection.swHsi, t.swPll = selection.swPll, t.swHse = selection.swHse;
    t.ahb = selection.ahb, t.apb1 = selection.apb1, t.apb2 = selection.apb2, t.adc = selection.adc;
    return t;
}

void ClockPage::recalc100()
{
    ToolsClock::Tree100 t = diagram100();

    // What a failing step had already written stays on the diagram.
    auto syncOut = [&] {
        shown100_ = t;
        showCaption(lbl39, t.lbl39), showCaption(lbl42, t.lbl42), showCaption(lbl43, t.lbl43), showCaption(lbl40, t.lbl40);
        showCaption(lbl13, t.lbl13), showCaption(lbl41, t.lbl41, t.lbl41Red), showCaption(lbl44, t.lbl44);
        showCaption(lbl45, t.lbl45), showCaption(lbl48, t.lbl48), showCaption(lbl49, t.lbl49);
        showCaption(lbl51, t.lbl51, t.lbl51Red);
        showLimitTips(ToolsClock::FrequencyTipsOf(t, Diagram::decimalSeparator()));
        publish();
    };
    TForm1::thenWriteBack([&] { ToolsClock::SetClk_100(t, Diagram::decimalSeparator()); }, syncOut);
}

void ClockPage::SetClk_100()
{
    recalc100();
    if (settings_.autoGenerate) GenerateClockCode();
}

// What the STM32F103xx diagram shows now.
ToolsClock::Tree103 ClockPage::diagram103() const
{
    ToolsClock::Tree103 t = shown103_;
    const ToolsClock::Tree103 selection = ToolsClock::TreeOf(settings_.f103);
    t.hse = selection.hse;
    t.xtpreOff = selection.xtpreOff, t.xtpreOn = selection.xtpreOn;
    t.pllSrcHsi = selection.pllSrcHsi, t.pllSrcHse = selection.pllSrcHse;
    t.pllMul = selection.pllMul, t.pllOn = selection.pllOn;
    t.swHsi = selection.swHsi, t.swPll = selection.swPll, t.swHse = selection.swHse;
    t.ahb = selection.ahb, t.apb1 = selection.apb1, t.apb2 = selection.apb2, t.adc = selection.adc;
    t.usb = selection.usb;
    return t;
}

void ClockPage::recalc103()
{
    ToolsClock::Tree103 t = diagram103();

    auto syncOut = [&] {
        shown103_ = t;
        showCaption(lbl73, t.lbl73), showCaption(lbl77, t.lbl77), showCaption(lbl74, t.lbl74), showCaption(lbl55, t.lbl55);
        showCaption(lbl75, t.lbl75, t.lbl75Red), showCaption(lbl78, t.lbl78), showCaption(lbl79, t.lbl79);
        showCaption(lblPCLK1, t.lblPCLK1, t.lblPCLK1Red), showCaption(lblPCLK2, t.lblPCLK2, t.lblPCLK2Red);
        showCaption(lbl82, t.lbl82, t.lbl82Red), showCaption(lbl99, t.lbl99, t.lbl99Red);
        showLimitTips(ToolsClock::FrequencyTipsOf(t, Diagram::decimalSeparator()));
        publish();
    };
    TForm1::thenWriteBack([&] { ToolsClock::SetClk_103(t, Diagram::decimalSeparator()); }, syncOut);
}

void ClockPage::SetClk_103()
{
    recalc103();
    if (settings_.autoGenerate) GenerateClockCode();
}

void ClockPage::showLimitTips(const ToolsClock::FrequencyTips100 &tips)
{
    setTip(lbl41, tips.lbl41), setTip(lbl44, tips.lbl44), setTip(lbl48, tips.lbl48);
    setTip(lbl49, tips.lbl49), setTip(lbl51, tips.lbl51);
}

void ClockPage::showLimitTips(const ToolsClock::FrequencyTips103 &tips)
{
    setTip(lbl75, tips.lbl75), setTip(lbl78, tips.lbl78), setTip(lblPCLK1, tips.lblPCLK1);
    setTip(lblPCLK2, tips.lblPCLK2), setTip(lbl82, tips.lbl82), setTip(lbl99, tips.lbl99);
}

// The start captions and colours, before the first recalculation, explained.
void ClockPage::tipStartState()
{
    const std::string &separator = Diagram::decimalSeparator();
    showLimitTips(ToolsClock::FrequencyTipsOf(diagram100(), separator));
    showLimitTips(ToolsClock::FrequencyTipsOf(diagram103(), separator));
    for (QLabel *field : {lbl10, lbl12, lbl16, lbl20, lbl23, lbl46, lbl47, lbl50})
        setTip(field, ToolsClock::FieldTip(captionOf(field), 0));
    for (QLabel *field : {lbl85, lbl86, lbl87, lbl92, lbl94, lbl96, lbl98, lbl90, pnl30})
        setTip(field, ToolsClock::FieldTip(captionOf(field), 1));
}

void ClockPage::cbb25Change()
{
    const int position = f103() ? 1 : 0;
    publish();  // the new line reaches the other tabs also when its recalculation fails
    // The chosen line's diagram is shown even when its recalculation fails on a typed
    // text: the user must see the selector that holds the text to mend it.
    const auto showDiagram = [this, position] {
        pnl100->setVisible(position != 0);
        f100Diagram->setVisible(position == 0);
        const int height = position != 0 ? 345 : 320;
        pnl8->setFixedHeight(height);
        scbClock->setHeight(height);
        refreshSolveTargets();
    };
    TForm1::thenWriteBack([&] { SetClk(); }, showDiagram);
}

// ---- Generator -----------------------------------------------------------------------------

void ClockPage::GenerateClockCode()
{
    if (!settings_.autoGenerate) SetClk();  // otherwise this runs at the end of a recalculation
    Diagram::setLines(mmo4, ToolsClock::ClockCode(clockModel(), settings_.line));
}

void ClockPage::btn3Click()
{
    if (settings_.autoGenerate)
        SetClk();
    else
        GenerateClockCode();
}

// ---- Snippets ------------------------------------------------------------------------------

void ClockPage::AppendClockSnippet(const std::string &text)
{
    if (!settings_.autoGenerate) mmo4->appendPlainText(qs(text));
}

void ClockPage::ReplaceClockSnippet(const std::string &text)
{
    if (!settings_.autoGenerate) mmo4->setPlainText(qs(text));
}

// ---- Option handlers -----------------------------------------------------------------------

void ClockPage::rb24Click()
{
    showField(lbl10, "PLLSRC=0", false);
    SetClk();
    ReplaceClockSnippet("RCC->CFGR  &= ~RCC_CFGR_PLLSRC;//Источником сигнала для PLL выбран HSI с делением на 2");
}

void ClockPage::rb29Click()
{
    showField(lbl85, "PLLSRC=0", true);
    SetClk();
    ReplaceClockSnippet("RCC->CFGR  &= ~RCC_CFGR_PLLSRC;//Источником сигнала для PLL выбран HSI с делением на 2");
}

void ClockPage::rb25Click()
{
    showField(lbl10, "PLLSRC=1", false);
    ReplaceClockSnippet("RCC->CFGR  |= RCC_CFGR_PLLSRC; //Источником сигнала для PLL выбран HSE");
    SetClk();
}

void ClockPage::rb30Click()
{
    showField(lbl85, "PLLSRC=1", true);
    ReplaceClockSnippet("RCC->CFGR  |= RCC_CFGR_PLLSRC; //Источником сигнала для PLL выбран HSE");
    SetClk();
}

namespace {
void pllSetupOnly(QPlainTextEdit *pane, const ToolsClock::ClockModelRecord &model)
{
    ToolsClock::Lines lines;
    ToolsClock::EmitPllSetup(lines, model);
    Diagram::setLines(pane, lines);
}
}  // namespace

void ClockPage::cbb19Change()
{
    showField(lbl12, "PLLMUL[3:0]=" + ToolsClock::FourBits(settings_.f100.pllMul), false);
    SetClk();
    if (!settings_.autoGenerate) pllSetupOnly(mmo4, clockModel());
}

void ClockPage::cbb27Change()
{
    showField(lbl86, "PLLMUL[3:0]=" + ToolsClock::FourBits(settings_.f103.pllMul), true);
    SetClk();
    if (!settings_.autoGenerate) pllSetupOnly(mmo4, clockModel());
}

void ClockPage::cbb21Change()
{
    const int position = settings_.f100.prediv1;
    showField(lbl16, "PREDIV1[3:0]=" + ToolsClock::FourBits(position), false);
    showCaption(lbl38, "HSE/" + std::to_string(position + 1));
    if (!settings_.autoGenerate) mmo4->clear();
    AppendClockSnippet("RCC->CFGR2 &= ~RCC_CFGR2_PREDIV1;      // Предочистка делителя HSE");
    AppendClockSnippet(ToolsClock::Prediv1Line(position + 1));
    SetClk();
}

void ClockPage::cbb20Change() { SetClk(); }

// The on boxes look at both diagrams: on when either box is ticked.
void ClockPage::chk17Click()
{
    ReplaceClockSnippet(settings_.f100.hseOn || settings_.f103.hseOn
                            ? " RCC->CR |= RCC_CR_HSEON;   // Включить генератор HSE"
                            : " RCC->CR &= ~RCC_CR_HSEON;  // Выключить генератор HSE");
}

void ClockPage::chk18Click()
{
    ReplaceClockSnippet(settings_.f100.hsiOn || settings_.f103.hsiOn
                            ? " RCC->CR |= RCC_CR_HSION;   // Включить генератор HSI"
                            : " RCC->CR &= ~RCC_CR_HSION;  // Выключить генератор HSI");
}

void ClockPage::chk19Click()
{
    SetClk();
    ReplaceClockSnippet(settings_.f100.pllOn || settings_.f103.pllOn
                            ? " RCC->CR |= RCC_CR_PLLON;   // Включить генератор PLL"
                            : " RCC->CR &= ~RCC_CR_PLLON;  // Выключить генератор PLL");
}

// The field labels and captions below follow their selector also when the recalculation
// fails on a typed crystal (they are written after it, whether or not it threw); the
// snippets stop with the failure.

// The system clock switch writes the field of the selected line's diagram only.
void ClockPage::rb26Click()
{
    QLabel *field = f103() ? lbl87 : lbl20;
    TForm1::thenWriteBack([this] { SetClk(); }, [this, field] { showField(field, "SW[1:0]=00", field == lbl87); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_SW;;   //Очистка битов выбора источника тактового сигнала");
    AppendClockSnippet("RCC->CFGR |=  RCC_CFGR_SW_HSI;//Выбрать источником тактового сигнала HSI");
}

void ClockPage::rb28Click()
{
    QLabel *field = f103() ? lbl87 : lbl20;
    TForm1::thenWriteBack([this] { SetClk(); }, [this, field] { showField(field, "SW[1:0]=01", field == lbl87); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_SW;    //Очистка битов выбора источника тактового сигнала");
    AppendClockSnippet("RCC->CFGR |=  RCC_CFGR_SW_HSE;//Выбрать источником тактового сигнала HSE");
}

void ClockPage::rb27Click()
{
    QLabel *field = f103() ? lbl87 : lbl20;
    TForm1::thenWriteBack([this] { SetClk(); }, [this, field] { showField(field, "SW[1:0]=10", field == lbl87); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_SW;;   //Очистка битов выбора источника тактового сигнала");
    AppendClockSnippet("RCC->CFGR |=  RCC_CFGR_SW_PLL;//Выбрать источником тактового сигнала PLL");
}

// The prescaler handlers serve both diagrams and read the selected device's selector.
void ClockPage::cbb26Change()
{
    const bool f103 = this->f103();
    const int position = f103 ? settings_.f103.ahb : settings_.f100.ahb;
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl92 : lbl23, ToolsClock::HpreField(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_HPRE;         //Очистка битов предделителя \"AHB Prescaler\"");
    AppendClockSnippet(ToolsClock::AhbLine(position));
}

void ClockPage::cbb22Change()
{
    const bool f103 = this->f103();
    const int position = f103 ? settings_.f103.apb1 : settings_.f100.apb1;
    (f103 ? pnl36 : pnl17)->setText(position == 0 ? QStringLiteral("x1") : QStringLiteral("x2"));
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl94 : lbl46, ToolsClock::Ppre1Field(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_PPRE1;      //Очистка битов предделителя APB1");
    AppendClockSnippet(ToolsClock::Apb1Line(position));
}

void ClockPage::cbb23Change()
{
    const bool f103 = this->f103();
    const int position = f103 ? settings_.f103.apb2 : settings_.f100.apb2;
    (f103 ? pnl39 : pnl20)->setText(position == 0 ? QStringLiteral("x1") : QStringLiteral("x2"));
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl96 : lbl47, ToolsClock::Ppre2Field(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_PPRE2;      //Очистка битов предделителя APB2");
    AppendClockSnippet(ToolsClock::Apb2Line(position));
}

void ClockPage::cbb24Change()
{
    const bool f103 = this->f103();
    const int position = f103 ? settings_.f103.adc : settings_.f100.adc;
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl98 : lbl50, ToolsClock::AdcpreField(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_ADCPRE;       //Очистка битов предделителя \"ADC Prescaler\"");
    AppendClockSnippet(ToolsClock::AdcLine(position));
}

void ClockPage::cbb29Change()
{
    const int position = settings_.f103.usb;
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(lbl90, ToolsClock::UsbpreField(position), true); });
    ReplaceClockSnippet(ToolsClock::UsbLine(position));
}

void ClockPage::rb34Click()
{
    TForm1::thenWriteBack([this] { SetClk(); }, [this] { showXtpreField(pnl30, "PLLXTPRE=0"); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_PLLXTPRE; //Не использовать делитель HSE");
}

void ClockPage::rb35Click()
{
    TForm1::thenWriteBack([this] { SetClk(); }, [this] { showXtpreField(pnl30, "PLLXTPRE=1"); });
    ReplaceClockSnippet("RCC->CFGR |=  RCC_CFGR_PLLXTPRE; //Перед подачей на PLL разделить HSE на 2");
}

// ---- A verdict of the board's check brought to the front ---------------------------------

void ClockPage::focusSetting(const std::string &key)
{
    // The selectors and switches of each diagram by their keys.
    static const std::map<std::string, const char *> controls = {
        {"clock.stm32f100.hse", "cbb20"},           {"clock.stm32f100.prediv1", "cbb21"},
        {"clock.stm32f100.pll_source", "rb25"},     {"clock.stm32f100.pll_multiplier", "cbb19"},
        {"clock.stm32f100.system_clock", "rb27"},   {"clock.stm32f100.ahb_prescaler", "cbb26"},
        {"clock.stm32f100.apb1_prescaler", "cbb22"}, {"clock.stm32f100.apb2_prescaler", "cbb23"},
        {"clock.stm32f100.adc_prescaler", "cbb24"},
        {"clock.stm32f103.hse", "cbb28"},           {"clock.stm32f103.hse_divider", "rb35"},
        {"clock.stm32f103.pll_source", "rb30"},     {"clock.stm32f103.pll_multiplier", "cbb27"},
        {"clock.stm32f103.usb_prescaler", "cbb29"}, {"clock.stm32f103.system_clock", "rb32"},
        {"clock.stm32f103.ahb_prescaler", "cbb30"}, {"clock.stm32f103.apb1_prescaler", "cbb31"},
        {"clock.stm32f103.apb2_prescaler", "cbb32"}, {"clock.stm32f103.adc_prescaler", "cbb33"},
    };
    const auto at = controls.find(key);
    if (at != controls.end()) bringControl(at->second);
}
