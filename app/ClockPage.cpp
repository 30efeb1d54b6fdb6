// The "Тактирование" tab: its tool bar, diagram panel and pane, and its handlers: the
// recalculation of the clock tree, the InitClk generator and the option handlers with their
// register fields and snippets. The two diagrams are drawn in ClockDiagram.cpp, the solver
// on the tool bar lives in ClockSolve.cpp.
#include "app/ClockPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "clock/ClockCode.h"
#include "clock/ClockExplain.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"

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

ClockPage::ClockPage(TForm1 &form) : Page(form, "tsCLK") {}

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

usart::BusClockCaptions ClockPage::busClocks() const
{
    if (!isBuilt()) return {};
    return {str(lbl48->text()),  str(lbl49->text()),  str(lblPCLK1->text()), str(lblPCLK2->text()),
            clocks100_.pclk1, clocks100_.pclk2, clocks103_.pclk1,      clocks103_.pclk2};
}

bool ClockPage::hseOn() const
{
    if (!isBuilt()) return false;
    return ToolsClock::IsF103 ? chk22->isChecked() : chk17->isChecked();
}

ADC::ClockTabAdc ClockPage::adcClock() const
{
    if (!isBuilt()) return {};
    const bool f103 = cbb25->currentIndex() == 1;
    return {str((f103 ? lbl82 : lbl51)->text()), f103};
}

// ---- Calculator ----------------------------------------------------------------------------

void ClockPage::SetClk()
{
    if (cbb25->currentIndex() == 0)
        SetClk_100();
    else
        SetClk_103();
}

// What the STM32F100xx diagram shows now: its selection and the labels the calculation
// writes.
ToolsClock::Tree100 ClockPage::diagram100() const
{
    ToolsClock::Tree100 t;
    t.mhz = clocks100_;  // a run that stops half-way keeps the rest as they were
    t.hse = str(cbb20->currentText());
    t.prediv1 = cbb21->currentIndex();
    t.pllSrcHsi = rb24->isChecked(), t.pllSrcHse = rb25->isChecked();
    t.pllMul = cbb19->currentIndex();
    t.swHsi = rb26->isChecked(), t.swPll = rb27->isChecked(), t.swHse = rb28->isChecked();
    t.ahb = cbb26->currentIndex(), t.apb1 = cbb22->currentIndex();
    t.apb2 = cbb23->currentIndex(), t.adc = cbb24->currentIndex();
    t.lbl39 = captionOf(lbl39), t.lbl42 = captionOf(lbl42), t.lbl43 = captionOf(lbl43);
    t.lbl40 = captionOf(lbl40), t.lbl13 = captionOf(lbl13), t.lbl41 = captionOf(lbl41);
    t.lbl44 = captionOf(lbl44), t.lbl45 = captionOf(lbl45), t.lbl48 = captionOf(lbl48);
    t.lbl49 = captionOf(lbl49), t.lbl51 = captionOf(lbl51);
    t.lbl41Red = Diagram::isRed(lbl41), t.lbl51Red = Diagram::isRed(lbl51);
    return t;
}

void ClockPage::SetClk_100()
{
    ToolsClock::Tree100 t = diagram100();

    // What a failing step had already written stays on the diagram.
    auto syncOut = [&] {
        showCaption(lbl39, t.lbl39), showCaption(lbl42, t.lbl42), showCaption(lbl43, t.lbl43), showCaption(lbl40, t.lbl40);
        showCaption(lbl13, t.lbl13), showCaption(lbl41, t.lbl41, t.lbl41Red), showCaption(lbl44, t.lbl44);
        showCaption(lbl45, t.lbl45), showCaption(lbl48, t.lbl48), showCaption(lbl49, t.lbl49);
        showCaption(lbl51, t.lbl51, t.lbl51Red);
        clocks100_ = t.mhz;
        showLimitTips(ToolsClock::FrequencyTipsOf(t, Diagram::decimalSeparator()));
    };
    TForm1::thenWriteBack([&] { ToolsClock::SetClk_100(t, Diagram::decimalSeparator()); }, syncOut);
    if (chk23->isChecked()) GenerateClockCode();
}

// What the STM32F103xx diagram shows now.
ToolsClock::Tree103 ClockPage::diagram103() const
{
    ToolsClock::Tree103 t;
    t.mhz = clocks103_;
    t.hse = str(cbb28->currentText());
    t.xtpreOff = rb34->isChecked(), t.xtpreOn = rb35->isChecked();
    t.pllSrcHsi = rb29->isChecked(), t.pllSrcHse = rb30->isChecked();
    t.pllMul = cbb27->currentIndex();
    t.swHsi = rb31->isChecked(), t.swPll = rb32->isChecked(), t.swHse = rb33->isChecked();
    t.ahb = cbb30->currentIndex(), t.apb1 = cbb31->currentIndex();
    t.apb2 = cbb32->currentIndex(), t.adc = cbb33->currentIndex(), t.usb = cbb29->currentIndex();
    t.lbl73 = captionOf(lbl73), t.lbl77 = captionOf(lbl77), t.lbl74 = captionOf(lbl74);
    t.lbl55 = captionOf(lbl55), t.lbl75 = captionOf(lbl75), t.lbl78 = captionOf(lbl78);
    t.lbl79 = captionOf(lbl79), t.lblPCLK1 = captionOf(lblPCLK1);
    t.lblPCLK2 = captionOf(lblPCLK2), t.lbl82 = captionOf(lbl82), t.lbl99 = captionOf(lbl99);
    t.lbl75Red = Diagram::isRed(lbl75), t.lblPCLK1Red = Diagram::isRed(lblPCLK1);
    t.lblPCLK2Red = Diagram::isRed(lblPCLK2), t.lbl82Red = Diagram::isRed(lbl82);
    t.lbl99Red = Diagram::isRed(lbl99);
    return t;
}

void ClockPage::SetClk_103()
{
    ToolsClock::Tree103 t = diagram103();

    auto syncOut = [&] {
        showCaption(lbl73, t.lbl73), showCaption(lbl77, t.lbl77), showCaption(lbl74, t.lbl74), showCaption(lbl55, t.lbl55);
        showCaption(lbl75, t.lbl75, t.lbl75Red), showCaption(lbl78, t.lbl78), showCaption(lbl79, t.lbl79);
        showCaption(lblPCLK1, t.lblPCLK1, t.lblPCLK1Red), showCaption(lblPCLK2, t.lblPCLK2, t.lblPCLK2Red);
        showCaption(lbl82, t.lbl82, t.lbl82Red), showCaption(lbl99, t.lbl99, t.lbl99Red);
        clocks103_ = t.mhz;
        showLimitTips(ToolsClock::FrequencyTipsOf(t, Diagram::decimalSeparator()));
    };
    TForm1::thenWriteBack([&] { ToolsClock::SetClk_103(t, Diagram::decimalSeparator()); }, syncOut);
    if (chk23->isChecked()) GenerateClockCode();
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
    const int position = cbb25->currentIndex();
    ToolsClock::IsF103 = position == 0 ? 0 : 1;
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
    if (!chk23->isChecked()) SetClk();  // otherwise this runs at the end of a recalculation
    Diagram::setLines(mmo4, ToolsClock::ClockCode(ToolsClock::ClockModel, ToolsClock::IsF103,
                                                  str(cbb25->currentText())));
}

void ClockPage::btn3Click()
{
    if (chk23->isChecked())
        SetClk();
    else
        GenerateClockCode();
}

// ---- Snippets ------------------------------------------------------------------------------

void ClockPage::AppendClockSnippet(const std::string &text)
{
    if (!chk23->isChecked()) mmo4->appendPlainText(qs(text));
}

void ClockPage::ReplaceClockSnippet(const std::string &text)
{
    if (!chk23->isChecked()) mmo4->setPlainText(qs(text));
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
void pllSetupOnly(QPlainTextEdit *pane)
{
    ToolsClock::Lines lines;
    ToolsClock::EmitPllSetup(lines, ToolsClock::ClockModel);
    Diagram::setLines(pane, lines);
}
}  // namespace

void ClockPage::cbb19Change()
{
    showField(lbl12, "PLLMUL[3:0]=" + ToolsClock::FourBits(cbb19->currentIndex()), false);
    SetClk();
    if (!chk23->isChecked()) pllSetupOnly(mmo4);
}

void ClockPage::cbb27Change()
{
    showField(lbl86, "PLLMUL[3:0]=" + ToolsClock::FourBits(cbb27->currentIndex()), true);
    SetClk();
    if (!chk23->isChecked()) pllSetupOnly(mmo4);
}

void ClockPage::cbb21Change()
{
    const int position = cbb21->currentIndex();
    showField(lbl16, "PREDIV1[3:0]=" + ToolsClock::FourBits(position), false);
    showCaption(lbl38, "HSE/" + std::to_string(position + 1));
    if (!chk23->isChecked()) mmo4->clear();
    AppendClockSnippet("RCC->CFGR2 &= ~RCC_CFGR2_PREDIV1;      // Предочистка делителя HSE");
    AppendClockSnippet(ToolsClock::Prediv1Line(position + 1));
    SetClk();
}

void ClockPage::cbb20Change() { SetClk(); }

// The on boxes look at both diagrams: on when either box is ticked.
void ClockPage::chk17Click()
{
    ReplaceClockSnippet(chk17->isChecked() || chk22->isChecked()
                            ? " RCC->CR |= RCC_CR_HSEON;   // Включить генератор HSE"
                            : " RCC->CR &= ~RCC_CR_HSEON;  // Выключить генератор HSE");
}

void ClockPage::chk18Click()
{
    ReplaceClockSnippet(chk18->isChecked() || chk20->isChecked()
                            ? " RCC->CR |= RCC_CR_HSION;   // Включить генератор HSI"
                            : " RCC->CR &= ~RCC_CR_HSION;  // Выключить генератор HSI");
}

void ClockPage::chk19Click()
{
    SetClk();
    ReplaceClockSnippet(chk19->isChecked() || chk21->isChecked()
                            ? " RCC->CR |= RCC_CR_PLLON;   // Включить генератор PLL"
                            : " RCC->CR &= ~RCC_CR_PLLON;  // Выключить генератор PLL");
}

// The field labels and captions below follow their selector also when the recalculation
// fails on a typed crystal (they are written after it, whether or not it threw); the
// snippets stop with the failure.

// The system clock switch writes the field of the selected line's diagram only.
void ClockPage::rb26Click()
{
    QLabel *field = cbb25->currentIndex() != 0 ? lbl87 : lbl20;
    TForm1::thenWriteBack([this] { SetClk(); }, [this, field] { showField(field, "SW[1:0]=00", field == lbl87); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_SW;;   //Очистка битов выбора источника тактового сигнала");
    AppendClockSnippet("RCC->CFGR |=  RCC_CFGR_SW_HSI;//Выбрать источником тактового сигнала HSI");
}

void ClockPage::rb28Click()
{
    QLabel *field = cbb25->currentIndex() != 0 ? lbl87 : lbl20;
    TForm1::thenWriteBack([this] { SetClk(); }, [this, field] { showField(field, "SW[1:0]=01", field == lbl87); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_SW;    //Очистка битов выбора источника тактового сигнала");
    AppendClockSnippet("RCC->CFGR |=  RCC_CFGR_SW_HSE;//Выбрать источником тактового сигнала HSE");
}

void ClockPage::rb27Click()
{
    QLabel *field = cbb25->currentIndex() != 0 ? lbl87 : lbl20;
    TForm1::thenWriteBack([this] { SetClk(); }, [this, field] { showField(field, "SW[1:0]=10", field == lbl87); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_SW;;   //Очистка битов выбора источника тактового сигнала");
    AppendClockSnippet("RCC->CFGR |=  RCC_CFGR_SW_PLL;//Выбрать источником тактового сигнала PLL");
}

// The prescaler handlers serve both diagrams and read the selected device's selector.
void ClockPage::cbb26Change()
{
    const bool f103 = cbb25->currentIndex() != 0;
    const int position = (f103 ? cbb30 : cbb26)->currentIndex();
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl92 : lbl23, ToolsClock::HpreField(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_HPRE;         //Очистка битов предделителя \"AHB Prescaler\"");
    AppendClockSnippet(ToolsClock::AhbLine(position));
}

void ClockPage::cbb22Change()
{
    const bool f103 = cbb25->currentIndex() != 0;
    const int position = (f103 ? cbb31 : cbb22)->currentIndex();
    (f103 ? pnl36 : pnl17)->setText(position == 0 ? QStringLiteral("x1") : QStringLiteral("x2"));
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl94 : lbl46, ToolsClock::Ppre1Field(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_PPRE1;      //Очистка битов предделителя APB1");
    AppendClockSnippet(ToolsClock::Apb1Line(position));
}

void ClockPage::cbb23Change()
{
    const bool f103 = cbb25->currentIndex() != 0;
    const int position = (f103 ? cbb32 : cbb23)->currentIndex();
    (f103 ? pnl39 : pnl20)->setText(position == 0 ? QStringLiteral("x1") : QStringLiteral("x2"));
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl96 : lbl47, ToolsClock::Ppre2Field(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_PPRE2;      //Очистка битов предделителя APB2");
    AppendClockSnippet(ToolsClock::Apb2Line(position));
}

void ClockPage::cbb24Change()
{
    const bool f103 = cbb25->currentIndex() != 0;
    const int position = (f103 ? cbb33 : cbb24)->currentIndex();
    TForm1::thenWriteBack([this] { SetClk(); },
                  [&] { showField(f103 ? lbl98 : lbl50, ToolsClock::AdcpreField(position), f103); });
    ReplaceClockSnippet("RCC->CFGR &= ~RCC_CFGR_ADCPRE;       //Очистка битов предделителя \"ADC Prescaler\"");
    AppendClockSnippet(ToolsClock::AdcLine(position));
}

void ClockPage::cbb29Change()
{
    const int position = cbb29->currentIndex();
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
