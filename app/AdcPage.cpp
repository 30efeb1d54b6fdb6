// The "ADC1" tab: its sub-tabs and panes, and its handlers. Each handler reads the sub-tab's
// controls, runs the ADC module and writes the labels and the pane back.
#include "app/AdcPage.h"

#include "adc/Adc.h"
#include "adc/AdcExplain.h"
#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using Diagram::qs;
using Diagram::str;

namespace {

// A field indicator: its caption, and the tool tip that says what the field's value means.
void showField(QLabel *label, const std::string &caption)
{
    Diagram::setCaption(label, qs(caption));
    Page::setTip(label, ADC::FieldTip(caption));
}

}  // namespace

AdcPage::AdcPage(TForm1 &form, const char *name) : Page(form, name) {}

void AdcPage::store(BoardSettings &board) const
{
    board.adc = settings_;
    board.adcInBoard = inBoard_;
}

void AdcPage::setControls(const BoardSettings &board)
{
    const ADC::AdcSettings &a = board.adc;
    for (int c = 0; c < ADC::kChannelCount; ++c)
        setItem(sampleSelectors[c], a.sampleTime.sampleTimeIndex[c]);
    setItem(cbb12, a.sampleTime.adcClockIndex);
    setBox(chk5, a.sampleTime.tempSensorVref);
    const ADC::InjectedForm &j = a.injected;
    setItem(cbb73, j.countIndex);
    QComboBox *const rows[4] = {cbb60, cbb59, cbb55, cbb54};
    for (int k = 0; k < 4; ++k) setItem(rows[k], j.channel[k]);
    setBox(chk6, j.externalTrigger);
    setItem(cbb61, j.triggerIndex);
    setBox(chk2, j.autoInjection);
    setBox(chk1, j.interrupt);
    setItem(cbb70, j.timerClockIndex);
    if (medt1->text() != qs(j.timerPeriod)) medt1->setText(qs(j.timerPeriod));
    const ADC::ComparatorForm &w = a.comparator;
    se2->setValue(w.high);
    se3->setValue(w.low);
    setBox(chk7, w.regularWatched);
    setBox(chk8, w.injectedWatched);
    setBox(rb2, w.allChannels);
    setBox(rb3, !w.allChannels);
    setBox(chk9, w.interrupt);
    FillComparatorChannelList();
    // The single channel as it was shown when saved, also where the list the injected group
    // gives lacks it: at the start the list holds "0" before any group is watched.
    if (!w.channelText.empty() && cbb69->findText(qs(w.channelText)) < 0) cbb69->addItem(qs(w.channelText));
    setText(cbb69, w.channelText);
    const ADC::RegularForm &r = a.regular;
    setItem(cbbRegCount, r.count - 1);
    for (int k = 0; k < ADC::kRegularLength; ++k) {
        const auto at = std::find(ADC::RegularChannels.begin(), ADC::RegularChannels.end(), r.channel[k]);
        setItem(regChannels[k], at == ADC::RegularChannels.end() ? -1 : int(at - ADC::RegularChannels.begin()));
    }
    setBox(rbRegSingle, !r.continuous), setBox(rbRegContinuous, r.continuous);
    setBox(chkRegDisc, r.discontinuous);
    setItem(cbbRegDiscCount, r.discontinuousCount - 1);
    setItem(cbbRegTrigger, r.trigger);
    setBox(rbRegRight, !r.leftAligned), setBox(rbRegLeft, r.leftAligned);
    setBox(chkRegEoc, r.interrupt), setBox(chkRegDma, r.dma);
    setBox(chkBoardAdcRegular, board.adcInBoard.regular);
    setBox(chkBoardAdcInjected, board.adcInBoard.injected);
    setBox(chkBoardAdcWatchdog, board.adcInBoard.comparator);
    settings_ = a;
    inBoard_ = board.adcInBoard;
}

void AdcPage::showRules()
{
    const ADC::InjectedForm &j = settings_.injected;
    lineTempSensor->setVisible(settings_.sampleTime.tempSensorVref);
    lineVref->setVisible(settings_.sampleTime.tempSensorVref);
    cbb59->setEnabled(j.countIndex > 0);
    cbb55->setEnabled(j.countIndex > 1);
    cbb54->setEnabled(j.countIndex > 2);
    showField(lbl190, ADC::BitIndicator("JEXTTRIG", j.externalTrigger));
    for (QWidget *w : std::initializer_list<QWidget *>{cbb61, lbl176, grp2, cbb70, medt1,
                                                       lbl175, lbl177, lbl174})
        w->setEnabled(j.externalTrigger);
    showField(lbl176, ADC::TriggerIndicator(j.triggerIndex));
    pnl121->setVisible(j.triggerIndex != 7);
    showField(lbl194, ADC::BitIndicator("JAUTO", j.autoInjection));
    showField(lbl192, ADC::BitIndicator("JEOCIE", j.interrupt));
    const ADC::ComparatorForm &w = settings_.comparator;
    tipWatchdogBits();
    const bool watched = w.regularWatched || w.injectedWatched;
    for (QWidget *widget : std::initializer_list<QWidget *>{rb3, rb2, cbb69, lbl225})
        widget->setEnabled(watched);
    lbl220->setVisible(w.interrupt);
    showField(lbl225, w.allChannels ? "AWDSGL = 0" : "AWDSGL = 1");
}

// Every sub-tab's pane holds its code.
void AdcPage::showDerived()
{
    showRules();
    {
        wholeCodeHeld_ = true;  // written once, last
        const struct Release {
            bool &held;
            ~Release() { held = false; }
        } release{wholeCodeHeld_};
        GenerateSampleTimeCode();  // with the regular group, which follows the sampling times
        GenerateInjectedCode();
        GenerateWindowComparatorCode();
    }
    GenerateWholeCode();
}

// The start captions and states, explained.
void AdcPage::tipStartState()
{
    tipSampleTimes(sampleTimes());
    for (QLabel *field : {lbl190, lbl176, lbl194, lbl192, lbl225})
        setTip(field, ADC::FieldTip(str(field->text())));
    tipWatchdogBits();
    const ADC::RegularView view = ADC::ShowRegular(settings_.regular, sampleTimes(), Diagram::decimalSeparator());
    for (int k = 0; k < ADC::kRegularLength; ++k) setTip(regChannels[k], view.channelTip[k]);
    for (QLabel *field : {lblRegLength, lblRegScan, lblRegCont, lblRegDiscen, lblRegDiscnum,
                          lblRegExtsel, lblRegAlign, lblRegEocie, lblRegDma, lblRegTsvrefe})
        setTip(field, ADC::FieldTip(str(field->text())));
    for (int k = 0; k < ADC::kRegularLength; ++k) setTip(regFields[k], view.channelTip[k]);
}

ADC::SampleTimeForm AdcPage::sampleTimes() const { return ADC::FormOf(settings_.sampleTime); }

core::CodeContext AdcPage::paneContext() const
{
    core::CodeContext context;
    context.line = clock_.line;
    context.clocks = clock_;
    context.separator = Diagram::decimalSeparator();
    return context;
}

QCheckBox *AdcPage::boardBox(QWidget *area, const char *name, bool &field, QRect geometry)
{
    QCheckBox *box = Diagram::checkBox(area, name, QStringLiteral("В проекте"), geometry);
    bind(box, field);
    onToggle(box, &AdcPage::GenerateWholeCode);
    for (QWidget *control : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != box) onUserChange({control}, [this, box] { setBox(box, true); });
    return box;
}

std::optional<DMA::DmaOptions> AdcPage::regularDma() const { return ADC::RegularDmaOptions(settings_.regular); }

// A scroll box holding the inner tab set; five panes in one place below it.
void AdcPage::buildPage()
{
    QVBoxLayout *layout = column();
    scbAdc = new Diagram::ScrollBox(this, "scbAdc", 340);
    scbAdc->setWidgetResizable(true);
    pgc1 = new QTabWidget;
    pgc1->setObjectName(QStringLiteral("pgc1"));
    scbAdc->setWidget(pgc1);
    layout->addWidget(scbAdc);
    auto subTab = [this](const char *name, const QString &caption) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        pgc1->addTab(w, caption);
        return w;
    };
    ts2 = subTab("ts2", QStringLiteral("Время преобразования"));
    ts4 = subTab("ts4", QStringLiteral("Регулярная группа"));
    ts5 = subTab("ts5", QStringLiteral("Инжектированная группа"));
    ts9 = subTab("ts9", QStringLiteral("Оконный компаратор"));
    ts10 = subTab("ts10", QStringLiteral("Полный код"));
    mmo2 = Diagram::codePane(this, "mmo2");
    mmo1 = Diagram::codePane(this, "mmo1");
    mmo10 = Diagram::codePane(this, "mmo10");
    mmo11 = Diagram::codePane(this, "mmo11");
    mmo12 = Diagram::codePane(this, "mmo12");
    for (QPlainTextEdit *pane : {mmo2, mmo1, mmo10, mmo11, mmo12}) {
        layout->addWidget(pane, 1);
        pane->setVisible(pane == mmo2);
    }

    buildTimeDiagram();
    buildRegularDiagram();
    buildInjectedDiagram();
    buildComparatorDiagram();
    buildWholeCodeDiagram();
    // Each group's "В проекте", on its sub-tab; a change of the conversion times ticks none.
    chkBoardAdcRegular = boardBox(findChild<QWidget *>(QStringLiteral("pnlAdcRegularDiagram")),
                                  "chkBoardAdcRegular", inBoard_.regular, QRect(366, 9, 96, 20));
    chkBoardAdcInjected = boardBox(findChild<QWidget *>(QStringLiteral("pnlAdcInjectedDiagram")),
                                   "chkBoardAdcInjected", inBoard_.injected, QRect(12, 210, 110, 20));
    chkBoardAdcWatchdog = boardBox(findChild<QWidget *>(QStringLiteral("pnlAdcComparatorDiagram")),
                                   "chkBoardAdcWatchdog", inBoard_.comparator, QRect(262, 282, 110, 20));
    // Tab: the sub-tab bar, then the diagram of the sub-tab in front, then its pane (the
    // other sub-tabs' stops and panes are hidden and passed over).
    // "Время преобразования": channels 0 to 8 down the left, the ADC clock and TSVREFE on
    // the converter, channels 9 to 17 down the right.
    // "Регулярная группа": the group in the board, the count, the conversions in order, then
    // the converter's choices top to bottom.
    // "Инжектированная группа": the group in the board, the channel count and list, the
    // converter's boxes, the trigger column top to bottom.
    // "Оконный компаратор": the comparator in the board, the thresholds, the watched groups,
    // the channel scope and the interrupt.
    const auto &sel = sampleSelectors;
    tabOrder({pgc1,
              sel[0], sel[1], sel[2], sel[3], sel[4], sel[5], sel[6], sel[7], sel[8], cbb12, chk5,
              sel[9], sel[10], sel[11], sel[12], sel[13], sel[14], sel[15], sel[16], sel[17],
              chkBoardAdcRegular, cbbRegCount, regChannels[0], regChannels[1], regChannels[2], regChannels[3],
              regChannels[4], regChannels[5], regChannels[6], regChannels[7], regChannels[8],
              regChannels[9], regChannels[10], regChannels[11], regChannels[12], regChannels[13],
              regChannels[14], regChannels[15], rbRegSingle, rbRegContinuous, chkRegDisc,
              cbbRegDiscCount, cbbRegTrigger, rbRegRight, rbRegLeft, chkRegEoc, chkRegDma,
              chkBoardAdcInjected, cbb73, cbb60, cbb59, cbb55, cbb54, chk2, chk1, chk6, cbb61, cbb70, medt1,
              chkBoardAdcWatchdog, se2, se3, chk7, chk8, rb2, rb3, cbb69, chk9,
              mmo2, mmo1, mmo10, mmo11, mmo12});
    connect(pgc1, &QTabWidget::currentChanged, this, [this] { handle([this] { pgc1Change(); }); });
}

void AdcPage::pgc1Change()
{
    // Exactly one pane is visible: that of the active sub-tab.
    QPlainTextEdit *const panes[] = {mmo2, mmo1, mmo10, mmo11, mmo12};
    const int active = pgc1->currentIndex();
    for (QPlainTextEdit *pane : panes) pane->hide();
    if (active >= 0 && active < 5) panes[active]->show();
    // Every generated pane follows the controls of all sub-tabs; the whole code once, last.
    {
        wholeCodeHeld_ = true;
        const struct Release {
            bool &held;
            ~Release() { held = false; }
        } release{wholeCodeHeld_};
        FillComparatorChannelList();
        GenerateInjectedCode();
        GenerateSampleTimeCode();
        GenerateWindowComparatorCode();
    }
    GenerateWholeCode();
}

// ---- Regular group and the whole code ---------------------------------------------------

void AdcPage::regularChange(const std::function<void()> &write)
{
    write();
    showRegular();
}

void AdcPage::bindPick(QComboBox *combo, std::function<void(int)> write)
{
    connect(combo, &QComboBox::activated, this, [this, write](int index) {
        if (showingSettings()) return;
        handle([&] { regularChange([&] { write(index); }); });
        form.noteChange();
    });
}

void AdcPage::bindToggle(QCheckBox *box, std::function<void(bool)> write)
{
    connect(box, &QAbstractButton::toggled, this, [this, write](bool checked) {
        if (showingSettings()) return;
        handle([&] { regularChange([&] { write(checked); }); });
        form.noteChange();
    });
}

void AdcPage::bindChosen(QRadioButton *radio, std::function<void()> write)
{
    connect(radio, &QAbstractButton::toggled, this, [this, write](bool checked) {
        if (!checked || showingSettings()) return;
        handle([&] { regularChange(write); });
        form.noteChange();
    });
}

void AdcPage::showRegular()
{
    const ADC::SampleTimeForm times = sampleTimes();
    const std::string &separator = Diagram::decimalSeparator();
    const ADC::RegularView view = ADC::ShowRegular(settings_.regular, times, separator);
    for (int k = 0; k < ADC::kRegularLength; ++k) {
        regRows[k]->setVisible(k < settings_.regular.count);
        const QString time = qs(view.time[k]);
        if (regTimes[k]->text() != time) regTimes[k]->setText(time);
        Diagram::setCaption(regFields[k], qs(view.sequence[k]));
        setTip(regChannels[k], view.channelTip[k]);
        setTip(regFields[k], view.channelTip[k]);
    }
    showField(lblRegLength, view.length);
    showField(lblRegScan, view.scan);
    showField(lblRegCont, view.cont);
    showField(lblRegDiscen, view.discen);
    showField(lblRegDiscnum, view.discnum);
    showField(lblRegExtsel, view.extsel);
    showField(lblRegAlign, view.align);
    showField(lblRegEocie, view.eocie);
    showField(lblRegDma, view.dma);
    showField(lblRegTsvrefe, view.tsvrefe);
    lblRegTsvrefe->setVisible(view.tsvrefeShown);
    chkRegDisc->setEnabled(view.discontinuousEnabled);
    cbbRegDiscCount->setEnabled(view.discontinuousEnabled && settings_.regular.discontinuous);

    Diagram::setLines(mmo1, ADC::RegularCode(settings_.regular, times, paneContext()).pane());
    GenerateWholeCode();
}

void AdcPage::GenerateWholeCode()
{
    if (wholeCodeHeld_) return;
    const core::CodeContext context = paneContext();
    const ADC::ClockSourceNote note = ADC::AdcClockSource(sampleTimes(), context);
    Diagram::setCaption(lblAdcClockSource, qs(note.text));
    Diagram::setNoteRed(lblAdcClockSource, note.red);
    std::vector<std::string> lines = ADC::AdcInitCode(settings_, inBoard_, context).pane();
    if (lines.empty()) lines = {ADC::kNoGroupInBoard};
    Diagram::setLines(mmo12, lines);
}

// ---- Conversion time ---------------------------------------------------------------------

void AdcPage::GenerateSampleTimeCode()
{
    ADC::SampleTimeForm settings = sampleTimes();
    const std::vector<std::string> lines =
        ADC::GenerateSampleTimeCode(settings, Diagram::decimalSeparator());
    // The time labels have room for any time; only their text changes.
    for (int c = 0; c < ADC::kChannelCount; ++c) {
        QLabel *label = timeLabels[c];
        const QString text = qs(settings.timeText[c]);
        if (label->text() != text) label->setText(text);
    }
    tipSampleTimes(settings);
    Diagram::setLines(mmo2, lines);
    // The regular group's times and code, and the whole code, follow the sampling times.
    showRegular();
}

void AdcPage::tipSampleTimes(const ADC::SampleTimeForm &form)
{
    for (int c = 0; c < ADC::kChannelCount; ++c)
        setTip(sampleSelectors[c], ADC::SampleTimeTip(form, c, Diagram::decimalSeparator()));
}

void AdcPage::cbb10Change() { GenerateSampleTimeCode(); }

void AdcPage::cbb12Change() { GenerateSampleTimeCode(); }

void AdcPage::chk5Click()
{
    lineTempSensor->setVisible(settings_.sampleTime.tempSensorVref);
    lineVref->setVisible(settings_.sampleTime.tempSensorVref);
}

// ---- Injected group ----------------------------------------------------------------------

void AdcPage::followDeviceLine()
{
    if (!mmo10->toPlainText().isEmpty() && injectedLine_ != line_) GenerateInjectedCode();
    if (!mmo11->toPlainText().isEmpty() && comparatorLine_ != line_)
        GenerateWindowComparatorCode();
}

void AdcPage::GenerateInjectedCode()
{
    injectedLine_ = line_;
    Diagram::setLines(mmo10, ADC::InjectedCode(settings_.injected, paneContext()).pane());
    GenerateWholeCode();
}

// Only the selectors of active conversions take input. The comparator's channel list is
// left as it is until a channel changes.
void AdcPage::cbb73Change()
{
    const int index = settings_.injected.countIndex;
    cbb59->setEnabled(index > 0);
    cbb55->setEnabled(index > 1);
    cbb54->setEnabled(index > 2);
    GenerateInjectedCode();
}

void AdcPage::cbb54Change()
{
    GenerateInjectedCode();
    FillComparatorChannelList();
}

void AdcPage::chk6Click()
{
    const bool external = settings_.injected.externalTrigger;
    showField(lbl190, ADC::BitIndicator("JEXTTRIG", external));
    for (QWidget *w : std::initializer_list<QWidget *>{cbb61, lbl176, grp2, cbb70, medt1,
                                                       lbl175, lbl177, lbl174})
        w->setEnabled(external);
    GenerateInjectedCode();
}

// A timer trigger shows the timer settings over the software-start note.
void AdcPage::cbb61Change()
{
    const int index = settings_.injected.triggerIndex;
    showField(lbl176, ADC::TriggerIndicator(index));
    pnl121->setVisible(index != 7);
    GenerateInjectedCode();
}

void AdcPage::chk2Click()
{
    showField(lbl194, ADC::BitIndicator("JAUTO", settings_.injected.autoInjection));
    GenerateInjectedCode();
}

void AdcPage::chk1Click()
{
    showField(lbl192, ADC::BitIndicator("JEOCIE", settings_.injected.interrupt));
    GenerateInjectedCode();
}

// ---- Window comparator -------------------------------------------------------------------

void AdcPage::FillComparatorChannelList()
{
    const ADC::InjectedForm &injected = settings_.injected;
    std::array<std::string, 4> channels;
    for (int k = 0; k < 4; ++k) channels[k] = std::to_string(injected.channel[k]);
    const std::vector<std::string> items = ADC::FillComparatorChannelList(
        settings_.comparator.injectedWatched, injected.countIndex + 1, channels);
    cbb69->clear();
    for (const std::string &item : items) cbb69->addItem(qs(item));
    if (!items.empty()) cbb69->setCurrentIndex(0);
}

void AdcPage::GenerateWindowComparatorCode()
{
    comparatorLine_ = line_;
    Diagram::setLines(mmo11, ADC::ComparatorCode(settings_.comparator, paneContext()).pane());
    GenerateWholeCode();
}

void AdcPage::se2Change() { GenerateWindowComparatorCode(); }

void AdcPage::se3Change() { GenerateWindowComparatorCode(); }

void AdcPage::tipWatchdogBits()
{
    setTip(chk7, ADC::FieldTip(ADC::BitIndicator("AWDEN", settings_.comparator.regularWatched)));
    setTip(chk8, ADC::FieldTip(ADC::BitIndicator("JAWDEN", settings_.comparator.injectedWatched)));
    setTip(chk9, ADC::FieldTip(ADC::BitIndicator("AWDIE", settings_.comparator.interrupt)));
}

// Click of AWDEN or JAWDEN: the scope controls take input while either group is watched
// and keep their states otherwise.
void AdcPage::chk7Click()
{
    tipWatchdogBits();
    FillComparatorChannelList();
    const bool watched = settings_.comparator.regularWatched || settings_.comparator.injectedWatched;
    for (QWidget *w : std::initializer_list<QWidget *>{rb3, rb2, cbb69, lbl225})
        w->setEnabled(watched);
    GenerateWindowComparatorCode();
}

void AdcPage::chk9Click()
{
    tipWatchdogBits();
    lbl220->setVisible(settings_.comparator.interrupt);
    GenerateWindowComparatorCode();
}

void AdcPage::rb2Click()
{
    showField(lbl225, "AWDSGL = 0");
    GenerateWindowComparatorCode();
}

void AdcPage::rb3Click()
{
    showField(lbl225, "AWDSGL = 1");
    GenerateWindowComparatorCode();
}

void AdcPage::cbb69Click() { GenerateWindowComparatorCode(); }

// ---- A verdict of the board's check brought to the front ---------------------------------

void AdcPage::focusSetting(const std::string &key)
{
    static const char *const injected[] = {"cbb60", "cbb59", "cbb55", "cbb54"};
    if (key == "adc.clock_mhz") {
        bringControl("cbb12");
    } else if (key == "adc.comparator.channel") {
        bringControl("cbb69");
    } else if (const int k = NumberAfter(key, "adc.injected.channel_"); k >= 1 && k <= 4) {
        bringControl(injected[k - 1]);
    } else if (const int r = NumberAfter(key, "adc.regular.channel_"); r >= 1 && r <= ADC::kRegularLength) {
        bringControl(("cbbRegCh" + std::to_string(r)).c_str());
    }
}
