// Handlers of the "RTC" tab.
#include "app/Unit1.h"

#include "app/Diagram.h"
#include "rtc/Rtc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The third source needs no button here: with neither LSE nor LSI checked, the divided HSE is
// assumed.
RTC::RtcClockSource clockSource(const QRadioButton *lse, const QRadioButton *lsi)
{
    if (lse->isChecked()) return RTC::RtcClockSource::Lse;
    if (lsi->isChecked()) return RTC::RtcClockSource::Lsi;
    return RTC::RtcClockSource::HseDiv128;
}

}  // namespace

// Any change on the diagram: labels first, then the whole code anew.
void TForm1::chk38Click()
{
    RTC::RtcDiagram d;
    d.hseIndex = cbb36->currentIndex();
    d.source = clockSource(rb53, rb54);
    d.clockText = Diagram::str(lbl128->text());
    d.prescalerCaption = Diagram::str(pnl76->text());
    d.clockDiv64Text = Diagram::str(lbl129->text());
    d.secondTickText = Diagram::str(lbl132->text());
    d.tamperOutput = rb56->isChecked()   ? RTC::TamperOutput::ClockDiv64
                     : rb58->isChecked() ? RTC::TamperOutput::Alarm
                                         : RTC::TamperOutput::Second;
    d.tamperOn = chk38->isChecked();
    d.tamperText = Diagram::str(lbl133->text());
    // Asks about visibility relative to the diagram, so the answer does not turn false merely
    // because the tab is not in front. `lbl133` stands for its three radio buttons too, since
    // `syncOut` gives all four the same state.
    d.tamperChoiceVisible = lbl133->isVisibleTo(pnlRtcDiagram);

    // Both lambdas hold `d` by reference: the write-back sees what the update changed, but neither
    // may be kept beyond this call.
    auto syncOut = [&] {
        Diagram::setCaption(lbl128, Diagram::qs(d.clockText));
        pnl76->setText(Diagram::qs(d.prescalerCaption));
        Diagram::setCaption(lbl129, Diagram::qs(d.clockDiv64Text));
        Diagram::setCaption(lbl133, Diagram::qs(d.tamperText));
        for (QWidget *w : {static_cast<QWidget *>(rb56), static_cast<QWidget *>(rb57),
                           static_cast<QWidget *>(rb58), static_cast<QWidget *>(lbl133)})
            w->setVisible(d.tamperChoiceVisible);
    };
    thenWriteBack([&] { RTC::UpdateRtcDiagram(d); }, syncOut);
    // Comes last because `GenerateRtcCode` takes the clock text from `lbl128`, which the
    // write-back has just set.
    GenerateRtcCode();
}

void TForm1::chk41Click() { se1->setEnabled(chk41->isChecked()); }

void TForm1::GenerateRtcCode()
{
    // The settings are read from the controls rather than from the diagram structure, so the
    // method can be called on its own once `lbl128` is up to date.
    RTC::RtcCodeSettings s;
    s.source = clockSource(rb53, rb54);
    s.secondInterrupt = chk40->isChecked();
    s.alarmInterrupt = chk39->isChecked();
    s.overflowInterrupt = chk37->isChecked();
    s.clockText = Diagram::str(lbl128->text());
    Diagram::setLines(mmo8, RTC::GenerateRtcCode(s));
}
