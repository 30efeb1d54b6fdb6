// Handlers of the "DMA1" tab.
#include "app/Unit1.h"

#include "app/Diagram.h"
#include "dma/Dma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <array>

using Diagram::qs;
using Diagram::str;

namespace {

// The order is the contract with the DMA module: index i here is index i in `RequestButtons`, for
// reading as well as for writing back.
std::array<QRadioButton *, DMA::kRequestButtonCount> requestButtons(const TForm1 *f)
{
    return {f->rb44, f->rb45, f->rb46, f->rb47, f->rb48, f->rb49, f->rb50};
}

DMA::RequestButtons readRequestButtons(const TForm1 *f)
{
    DMA::RequestButtons view;
    const auto buttons = requestButtons(f);
    for (int i = 0; i < DMA::kRequestButtonCount; ++i) {
        view[i].caption = str(buttons[i]->text());
        // `isHidden()` tells the button's own state. `isVisible()` would also be false whenever a
        // parent is not shown, for example while another tab is in front.
        view[i].visible = !buttons[i]->isHidden();
        view[i].enabled = buttons[i]->isEnabled();
        view[i].checked = buttons[i]->isChecked();
    }
    return view;
}

}  // namespace

void TForm1::cbb35Change() { SelectDmaRequest(); }

void TForm1::cbb38Change() { GenerateDmaCode(); }

// Passes the present state through the module and writes back what it leaves in `view`. The
// checked state is not written back, so the buttons keep their own.
void TForm1::FillDmaRequests()
{
    DMA::RequestButtons view = readRequestButtons(this);
    DMA::FillDmaRequests(cbb35->currentIndex(), view);
    const auto buttons = requestButtons(this);
    for (int i = 0; i < DMA::kRequestButtonCount; ++i) {
        buttons[i]->setText(qs(view[i].caption));
        buttons[i]->setVisible(view[i].visible);
        buttons[i]->setEnabled(view[i].enabled);
    }
}

void TForm1::ReadDmaRequest() { DMA::ReadDmaRequest(readRequestButtons(this)); }

// Changing a box from code runs its handler, so the pane is written as soon as an
// increment is reset; for a USART request the last step writes it again from the whole
// new state. Channel 1 stops after the increments and the priority.
void TForm1::SelectDmaRequest()
{
    // The buttons must be refilled for the new channel before the request is read from them, and
    // the request must be read before `DMA::DmaRequest` is tested below.
    FillDmaRequests();
    ReadDmaRequest();

    setChecked(chk33, false);
    chk33->setEnabled(false);
    setChecked(chk31, true);
    cbb40->setCurrentIndex(0);

    // For other requests the data sizes, the circular mode and the direction stay as the user left
    // them.
    if (!DMA::IsUsartRequest(DMA::DmaRequest)) return;

    cbb37->setCurrentIndex(0);
    cbb38->setCurrentIndex(0);
    setChecked(chk32, false);

    // The request fixes the direction: transmitting makes memory the source, so `rb52` is checked
    // and `rb51` locked; otherwise the roles and both captions swap.
    if (DMA::DirectionOf(DMA::DmaRequest) == DMA::TransferDirection::Transmit) {
        Diagram::setCaption(lbl124, QStringLiteral("Источник"));
        Diagram::setCaption(lbl123, QStringLiteral("Приемник"));
        setChecked(rb51, false);
        rb51->setEnabled(false);
        rb52->setEnabled(true);
        setChecked(rb52, true);
    } else {
        Diagram::setCaption(lbl123, QStringLiteral("Источник"));
        Diagram::setCaption(lbl124, QStringLiteral("Приемник"));
        setChecked(rb52, false);
        rb52->setEnabled(false);
        setChecked(rb51, true);
        rb51->setEnabled(true);
    }

    GenerateDmaCode();
}

void TForm1::GenerateDmaCode()
{
    DMA::DmaOptions options;
    options.bufferSize = str(cbb39->currentText());
    options.peripheralSize = cbb37->currentIndex();
    options.peripheralIncrement = chk33->isChecked();
    options.memorySize = cbb38->currentIndex();
    options.memoryIncrement = chk31->isChecked();
    // The direction comes from `rb52` alone; whenever it is unchecked the code is generated for
    // reading from the peripheral.
    options.readFromMemory = rb52->isChecked();
    options.priority = cbb40->currentIndex();
    options.circular = chk32->isChecked();
    options.halfTransferInterrupt = chk34->isChecked();
    options.transferCompleteInterrupt = chk35->isChecked();
    options.transferErrorInterrupt = chk36->isChecked();

    const DMA::DmaCode code = DMA::GenerateDmaCode(options);
    // The caption and the enabled state are optional results: when one is absent, its control
    // keeps what it has.
    if (code.memoryCaption) pnl67->setText(qs(*code.memoryCaption));
    if (code.priorityEnabled) cbb40->setEnabled(*code.priorityEnabled);
    Diagram::setLines(mmo5, code.lines);
}
