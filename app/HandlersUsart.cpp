// Handlers of the "USART" tab.
#include "app/Unit1.h"

#include "app/Diagram.h"
#include "clock/ToolsClock.h"
#include "usart/Usart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

using Diagram::qs;
using Diagram::str;

void TForm1::cbbUsartNumbChange()
{
    const int index = cbbUsartNumb->currentIndex();
    // The name comes first: should the regeneration run by "Default" below fail, the code
    // already names the USART that the selector and the pins show.
    usart::UsartName = usart::UsartNameFor(index);
    const usart::PinCaptions pins = usart::PinsFor(index);
    pnl49->setText(QString::fromLatin1(pins.tx));
    pnl48->setText(QString::fromLatin1(pins.rx));
    pnl52->setText(QString::fromLatin1(pins.cts));
    pnl51->setText(QString::fromLatin1(pins.rts));
    // Only USART1 has a second pin group; the others always start from their default pins.
    const bool usart1 = index == 0;
    pnl53->setVisible(usart1);
    pnlUsartRemapWires->setVisible(usart1);
    if (!usart1) setChecked(rb36, true);
    GenerateUsartCode();
}

void TForm1::rb36Click()
{
    setChecked(rb37, false);
    usart::Usart1Remap = 0;
    GenerateUsartCode();
}

void TForm1::rb37Click()
{
    setChecked(rb36, false);
    usart::Usart1Remap = -1;
    GenerateUsartCode();
}

void TForm1::cbb34Change() { GenerateUsartCode(); }

void TForm1::chk24Click() { GenerateUsartCode(); }

void TForm1::GenerateUsartCode()
{
    usart::UsartView view;
    usart::UsartSettings &s = view.settings;
    s.baudText = str(cbb34->currentText());
    s.wordLength = rb38->isChecked() ? usart::WordLength::Bits8 : usart::WordLength::Bits9;
    if (rb40->isChecked())
        s.stopBits = usart::StopBits::Stop1;
    else if (rb41->isChecked())
        s.stopBits = usart::StopBits::Stop0_5;
    else if (rb42->isChecked())
        s.stopBits = usart::StopBits::Stop2;
    else
        s.stopBits = usart::StopBits::Stop1_5;
    s.clockOn = chk24->isChecked();
    s.moduleOn = chk27->isChecked();
    s.transmitterOn = chk28->isChecked();
    s.receiverOn = chk29->isChecked();
    s.rxneInterrupt = chk26->isChecked();
    s.tcInterrupt = chk25->isChecked();
    view.clock = busClocks();
    view.isF103 = ToolsClock::IsF103;
    view.separator = Diagram::decimalSeparator();
    view.labels = {str(lbl110->text()), str(lbl111->text()), str(lbl80->text()),
                   str(lbl112->text()), str(lbl113->text()), str(lbl108->text()),
                   str(lbl114->text())};

    // What the run wrote stays on screen also when it stopped half-way.
    auto show = [this, &view] {
        Diagram::setCaption(lbl110, qs(view.labels.busName));
        Diagram::setCaption(lbl111, qs(view.labels.busFrequency));
        Diagram::setCaption(lbl80, qs(view.labels.busPrescaler));
        Diagram::setCaption(lbl112, qs(view.labels.clockEnableName));
        Diagram::setCaption(lbl113, qs(view.labels.clockEnableBit));
        Diagram::setCaption(lbl108, qs(view.labels.brr));
        Diagram::setCaption(lbl114, qs(view.labels.errorPercent));
        Diagram::setLines(mmo7, view.lines);
    };
    thenWriteBack([&] { usart::GenerateUsartCode(view); }, show);
}
