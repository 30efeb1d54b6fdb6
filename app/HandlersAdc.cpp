// Handlers of the "ADC1" tab: read the sub-tab's controls, run the ADC module, write the
// labels and the pane back.
#include "app/Unit1.h"

#include "adc/Adc.h"
#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using Diagram::qs;
using Diagram::str;

void TForm1::pgc1Change()
{
    // Exactly one pane is visible: that of the active sub-tab.
    QPlainTextEdit *const panes[] = {mmo2, mmo1, mmo10, mmo11, mmo12};
    const int active = pgc1->currentIndex();
    for (QPlainTextEdit *pane : panes) pane->hide();
    if (active >= 0 && active < 5) panes[active]->show();
    // Every generated pane follows the controls of all sub-tabs.
    FillComparatorChannelList();
    GenerateInjectedCode();
    GenerateSampleTimeCode();
    GenerateWindowComparatorCode();
}

// ---- Conversion time ---------------------------------------------------------------------

void TForm1::GenerateSampleTimeCode()
{
    ADC::SampleTimeForm form;
    form.adcClockIndex = cbb12->currentIndex();
    form.adcClockText = str(cbb12->currentText());
    for (int c = 0; c < ADC::kChannelCount; ++c) {
        form.sampleTimeIndex[c] = (this->*adcSampleSelectors[c])->currentIndex();
        form.timeText[c] = str((this->*adcTimeLabels[c])->text());
    }
    const std::vector<std::string> lines =
        ADC::GenerateSampleTimeCode(form, Diagram::decimalSeparator());
    // The time labels have room for any time; only their text changes.
    for (int c = 0; c < ADC::kChannelCount; ++c) {
        QLabel *label = this->*adcTimeLabels[c];
        const QString text = qs(form.timeText[c]);
        if (label->text() != text) label->setText(text);
    }
    Diagram::setLines(mmo2, lines);
}

void TForm1::cbb10Change() { GenerateSampleTimeCode(); }

void TForm1::cbb12Change() { GenerateSampleTimeCode(); }

void TForm1::chk5Click()
{
    lineTempSensor->setVisible(chk5->isChecked());
    lineVref->setVisible(chk5->isChecked());
}

// ---- Injected group ----------------------------------------------------------------------

void TForm1::GenerateInjectedCode()
{
    ADC::InjectedForm form;
    form.countIndex = cbb73->currentIndex();
    QComboBox *const selectors[4] = {cbb60, cbb59, cbb55, cbb54};
    for (int k = 0; k < 4; ++k) form.channel[k] = selectors[k]->currentIndex();
    form.externalTrigger = chk6->isChecked();
    form.triggerIndex = cbb61->currentIndex();
    form.autoInjection = chk2->isChecked();
    form.interrupt = chk1->isChecked();
    Diagram::setLines(mmo10, ADC::GenerateInjectedCode(form));
}

// Only the selectors of active conversions take input. The comparator's channel list is
// left as it is until a channel changes.
void TForm1::cbb73Change()
{
    const int index = cbb73->currentIndex();
    cbb59->setEnabled(index > 0);
    cbb55->setEnabled(index > 1);
    cbb54->setEnabled(index > 2);
    GenerateInjectedCode();
}

void TForm1::cbb54Change()
{
    GenerateInjectedCode();
    FillComparatorChannelList();
}

void TForm1::chk6Click()
{
    const bool external = chk6->isChecked();
    Diagram::setCaption(lbl190, qs(ADC::BitIndicator("JEXTTRIG", external)));
    for (QWidget *w : std::initializer_list<QWidget *>{cbb61, lbl176, grp2, cbb70, medt1,
                                                       lbl175, lbl177, lbl174})
        w->setEnabled(external);
    GenerateInjectedCode();
}

// A timer trigger shows the timer settings over the software-start note.
void TForm1::cbb61Change()
{
    const int index = cbb61->currentIndex();
    Diagram::setCaption(lbl176, qs(ADC::TriggerIndicator(index)));
    pnl121->setVisible(index != 7);
    GenerateInjectedCode();
}

void TForm1::chk2Click()
{
    Diagram::setCaption(lbl194, qs(ADC::BitIndicator("JAUTO", chk2->isChecked())));
    GenerateInjectedCode();
}

void TForm1::chk1Click()
{
    Diagram::setCaption(lbl192, qs(ADC::BitIndicator("JEOCIE", chk1->isChecked())));
    GenerateInjectedCode();
}

// ---- Window comparator -------------------------------------------------------------------

void TForm1::FillComparatorChannelList()
{
    const std::array<std::string, 4> channels = {
        str(cbb60->currentText()), str(cbb59->currentText()), str(cbb55->currentText()),
        str(cbb54->currentText())};
    const std::vector<std::string> items =
        ADC::FillComparatorChannelList(chk8->isChecked(), cbb73->currentIndex() + 1, channels);
    cbb69->clear();
    for (const std::string &item : items) cbb69->addItem(qs(item));
    if (!items.empty()) cbb69->setCurrentIndex(0);
}

void TForm1::GenerateWindowComparatorCode()
{
    ADC::ComparatorForm form;
    form.high = se2->value();
    form.low = se3->value();
    form.regularWatched = chk7->isChecked();
    form.injectedWatched = chk8->isChecked();
    form.allChannels = rb2->isChecked();
    form.channelText = str(cbb69->currentText());
    form.interrupt = chk9->isChecked();
    Diagram::setLines(mmo11, ADC::GenerateWindowComparatorCode(form));
}

void TForm1::se2Change() { GenerateWindowComparatorCode(); }

void TForm1::se3Change() { GenerateWindowComparatorCode(); }

// Click of AWDEN or JAWDEN: the scope controls take input while either group is watched
// and keep their states otherwise.
void TForm1::chk7Click()
{
    FillComparatorChannelList();
    const bool watched = chk7->isChecked() || chk8->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{rb3, rb2, cbb69, lbl225})
        w->setEnabled(watched);
    GenerateWindowComparatorCode();
}

void TForm1::chk9Click()
{
    lbl220->setVisible(chk9->isChecked());
    GenerateWindowComparatorCode();
}

void TForm1::rb2Click()
{
    Diagram::setCaption(lbl225, QStringLiteral("AWDSGL = 0"));
    GenerateWindowComparatorCode();
}

void TForm1::rb3Click()
{
    Diagram::setCaption(lbl225, QStringLiteral("AWDSGL = 1"));
    GenerateWindowComparatorCode();
}

void TForm1::cbb69Click() { GenerateWindowComparatorCode(); }
