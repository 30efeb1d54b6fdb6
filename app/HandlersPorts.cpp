// Handlers of the "Порты" tab: read the pin from the controls, let the gpio module decide,
// write the circuit, the indicators and the code pane back.
#include "app/Unit1.h"

#include "app/Diagram.h"
#include "gpio/Gpio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The pin exactly as the controls hold it now.
gpio::PinConfig readPin(const TForm1 &f)
{
    gpio::PinConfig pin;
    pin.portIndex = f.cbb56->currentIndex();
    pin.port = Diagram::str(f.cbb56->currentText());
    pin.pinIndex = f.cbb57->currentIndex();
    pin.pin = Diagram::str(f.cbb57->currentText());
    // `rb67` is tested first and wins over a speed button that is still checked. With none of the
    // four checked the pin also counts as an input.
    if (f.rb67->isChecked())
        pin.mode = gpio::PinMode::Input;
    else if (f.rb60->isChecked())
        pin.mode = gpio::PinMode::Output2MHz;
    else if (f.rb64->isChecked())
        pin.mode = gpio::PinMode::Output10MHz;
    else if (f.rb63->isChecked())
        pin.mode = gpio::PinMode::Output50MHz;
    else
        pin.mode = gpio::PinMode::Input;
    pin.inputKind = f.rb66->isChecked() ? gpio::InputKind::Digital : gpio::InputKind::Analog;
    // Pull-up wins if both boxes are ticked; the handlers of the two boxes keep that from lasting.
    pin.pull = f.chk42->isChecked()   ? gpio::PullResistor::PullUp
               : f.chk43->isChecked() ? gpio::PullResistor::PullDown
                                      : gpio::PullResistor::NoPull;
    pin.outputFunction = f.rb62->isChecked() ? gpio::OutputFunction::GeneralPurpose
                                             : gpio::OutputFunction::AlternateFunction;
    // Anything but index 0 gives push-pull, including -1 for an empty selection.
    pin.outputType = f.cbb58->currentIndex() == 0 ? gpio::OutputType::OpenDrain
                                                  : gpio::OutputType::PushPull;
    return pin;
}

}  // namespace

// ---- The pin model ----------------------------------------------------------------------

void TForm1::ShowPinCircuit()
{
    // The circuit is derived anew from the controls at each call, so callers must finish changing
    // them first. The same holds for `UpdatePinFields` and `GeneratePinConfig`.
    const gpio::PinCircuit c = gpio::CircuitOf(readPin(*this));
    pnl106->setVisible(c.inputStage);
    pnl105->setVisible(c.outputStage);
    for (QWidget *part : {pnl107, pnl108, wirePullJunction, dotPullJunction,
                          static_cast<QWidget *>(chk42), static_cast<QWidget *>(chk43)})
        part->setVisible(c.pullNetwork);
    wirePullUp->setVisible(c.pullUpWire);
    wirePullDown->setVisible(c.pullDownWire);
    for (QWidget *part : {pnl104, wirePmosGate, dotTransistors}) part->setVisible(c.pmosBranch);
    btn7->setEnabled(c.testButtons);
    btn8->setEnabled(c.testButtons);
}

void TForm1::UpdatePinFields()
{
    const gpio::PinFieldCaptions f = gpio::PinFields(readPin(*this));
    Diagram::setCaption(lbl157, Diagram::qs(f.mode));
    Diagram::setCaption(lbl158, Diagram::qs(f.cnf));
}

// Replaces whatever the pane shows, including a snippet left there by one of the action buttons.
void TForm1::GeneratePinConfig() { Diagram::setLines(mmo9, gpio::GeneratePinConfig(readPin(*this))); }

void TForm1::rb67Click()
{
    // Input mode keeps no speed: output mode is entered again only by picking one.
    for (QRadioButton *speed : {rb60, rb64, rb63}) setChecked(speed, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::rb60Click()
{
    // Has to come before the three updates: `readPin` looks at `rb67` first, so a pin with both
    // buttons checked would still be drawn and coded as an input.
    setChecked(rb67, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::rb65Click()
{
    // An analog input has no pull resistor.
    setChecked(rb66, false);
    // Unticking a box from code can run its handler and redraw a half-changed pin; the three calls
    // at the end settle everything from the final state.
    setChecked(chk42, false);
    setChecked(chk43, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::rb66Click()
{
    setChecked(rb65, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::chk42Click()
{
    // Unticking leaves the other box alone, so both can be off, which `readPin` reports as no
    // pull.
    if (chk42->isChecked()) setChecked(chk43, false);  // one pull resistor at a time
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::chk43Click()
{
    // This test also ends the mutual calls: when `chk42Click` unticks `chk43`, this handler finds
    // its box off and does not touch `chk42` in return.
    if (chk43->isChecked()) setChecked(chk42, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::rb62Click()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::rb61Click()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void TForm1::cbb58Change()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

// Port and pin number only rewrite the code; the circuit and the field captions are left as they
// are.
void TForm1::cbb56Change() { GeneratePinConfig(); }

void TForm1::cbb57Change() { GeneratePinConfig(); }

// ---- Snippets of the action buttons -------------------------------------------------------

namespace {

// Writing the output data bit of a pulled input selects its resistor: tick the box of
// the resistor the pin now has (its handler unticks the other one).
void followWrite(TForm1 &f, gpio::PinWrite write)
{
    const gpio::PullResistor now = readPin(f).pull;
    // The present resistor is passed along because the outcome of a toggle depends on it. If the
    // result is no pull, neither box is touched.
    const gpio::PullResistor after = gpio::PullAfterWrite(now, write);
    if (after == gpio::PullResistor::PullUp) {
        f.setChecked(f.chk42, true);
        f.setChecked(f.chk43, false);
    } else if (after == gpio::PullResistor::PullDown) {
        f.setChecked(f.chk43, true);
        f.setChecked(f.chk42, false);
    }
}

}  // namespace

void TForm1::btn9Click() { Diagram::setLines(mmo9, gpio::PortClockCode(readPin(*this))); }

void TForm1::btn5Click() { Diagram::setLines(mmo9, gpio::LockCode(readPin(*this))); }

void TForm1::btn10Click()
{
    // Must precede the snippet: ticking a box runs its handler, which puts the pin configuration
    // into the same pane and would overwrite the snippet. The pin is read again on the next line
    // because the resistor may have changed.
    followWrite(*this, gpio::PinWrite::Zero);
    Diagram::setLines(mmo9, gpio::WriteCode(readPin(*this), gpio::PinWrite::Zero));
}

void TForm1::btn11Click()
{
    followWrite(*this, gpio::PinWrite::One);
    Diagram::setLines(mmo9, gpio::WriteCode(readPin(*this), gpio::PinWrite::One));
}

void TForm1::btn12Click()
{
    followWrite(*this, gpio::PinWrite::Toggle);
    Diagram::setLines(mmo9, gpio::WriteCode(readPin(*this), gpio::PinWrite::Toggle));
}

// `btn7` and `btn8` differ only in the flag passed; `ShowPinCircuit` enables or disables both
// together.
void TForm1::btn7Click() { Diagram::setLines(mmo9, gpio::TestCode(readPin(*this), false)); }

void TForm1::btn8Click() { Diagram::setLines(mmo9, gpio::TestCode(readPin(*this), true)); }
