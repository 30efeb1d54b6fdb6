// The "Порты" tab's handlers: read the pin from the controls, let the gpio module decide,
// write the circuit, the indicators and the code pane back. The drawing is built in
// PortsDiagram.cpp.
#include "app/PortsPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "gpio/GpioExplain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

PortsPage::PortsPage(TForm1 &form) : Page(form, "ts11") {}

void PortsPage::wireHandlers()
{
    onChosen(rb67, &PortsPage::rb67Click);
    for (QRadioButton *speed : {rb60, rb64, rb63}) onChosen(speed, &PortsPage::rb60Click);
    onChosen(rb65, &PortsPage::rb65Click);
    onChosen(rb66, &PortsPage::rb66Click);
    onToggle(chk42, &PortsPage::chk42Click);
    onToggle(chk43, &PortsPage::chk43Click);
    onChosen(rb62, &PortsPage::rb62Click);
    onChosen(rb61, &PortsPage::rb61Click);
    onPicked(cbb58, &PortsPage::cbb58Change);
    onPicked(cbb56, &PortsPage::cbb56Change);
    onPicked(cbb57, &PortsPage::cbb57Change);
    onClick(btn6, &PortsPage::btn9Click);
    onClick(btn5, &PortsPage::btn5Click);
    onClick(btn7, &PortsPage::btn7Click);
    onClick(btn8, &PortsPage::btn8Click);
    onClick(btn10, &PortsPage::btn10Click);
    onClick(btn11, &PortsPage::btn11Click);
    onClick(btn12, &PortsPage::btn12Click);
}

gpio::PinConfig PortsPage::readPin() const
{
    gpio::PinConfig pin;
    pin.portIndex = cbb56->currentIndex();
    pin.port = Diagram::str(cbb56->currentText());
    pin.pinIndex = cbb57->currentIndex();
    pin.pin = Diagram::str(cbb57->currentText());
    if (rb67->isChecked())
        pin.mode = gpio::PinMode::Input;
    else if (rb60->isChecked())
        pin.mode = gpio::PinMode::Output2MHz;
    else if (rb64->isChecked())
        pin.mode = gpio::PinMode::Output10MHz;
    else if (rb63->isChecked())
        pin.mode = gpio::PinMode::Output50MHz;
    else
        pin.mode = gpio::PinMode::Input;
    pin.inputKind = rb66->isChecked() ? gpio::InputKind::Digital : gpio::InputKind::Analog;
    pin.pull = chk42->isChecked()   ? gpio::PullResistor::PullUp
               : chk43->isChecked() ? gpio::PullResistor::PullDown
                                    : gpio::PullResistor::NoPull;
    pin.outputFunction = rb62->isChecked() ? gpio::OutputFunction::GeneralPurpose
                                           : gpio::OutputFunction::AlternateFunction;
    pin.outputType = cbb58->currentIndex() == 0 ? gpio::OutputType::OpenDrain
                                                : gpio::OutputType::PushPull;
    return pin;
}

// ---- The pin model ----------------------------------------------------------------------

void PortsPage::ShowPinCircuit()
{
    const gpio::PinCircuit c = gpio::CircuitOf(readPin());
    pnl106->setVisible(c.inputStage);
    pnl105->setVisible(c.outputStage);
    for (QWidget *part : {static_cast<QWidget *>(pnl107), static_cast<QWidget *>(pnl108),
                          wirePullJunction, dotPullJunction, static_cast<QWidget *>(chk42),
                          static_cast<QWidget *>(chk43)})
        part->setVisible(c.pullNetwork);
    wirePullUp->setVisible(c.pullUpWire);
    wirePullDown->setVisible(c.pullDownWire);
    for (QWidget *part : {static_cast<QWidget *>(pnl104), wirePmosGate, dotTransistors})
        part->setVisible(c.pmosBranch);
    btn7->setEnabled(c.testButtons);
    btn8->setEnabled(c.testButtons);
}

void PortsPage::UpdatePinFields()
{
    const gpio::PinFieldCaptions f = gpio::PinFields(readPin());
    Diagram::setCaption(lbl157, Diagram::qs(f.mode));
    Diagram::setCaption(lbl158, Diagram::qs(f.cnf));
    tipPinFields();
}

// The port and pin name the register and the bits, so the tips follow those lists too.
void PortsPage::tipPinFields()
{
    const gpio::PinConfig pin = readPin();
    const std::string mode = Diagram::str(lbl157->text()), cnf = Diagram::str(lbl158->text());
    setTip(lbl157, gpio::ModeFieldTip(mode, pin));
    setTip(lbl158, gpio::CnfFieldTip(cnf, mode, pin));
}

void PortsPage::GeneratePinConfig() { Diagram::setLines(mmo9, gpio::GeneratePinConfig(readPin())); }

void PortsPage::rb67Click()
{
    // Input mode keeps no speed: output mode is entered again only by picking one.
    for (QRadioButton *speed : {rb60, rb64, rb63}) setChecked(speed, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::rb60Click()
{
    setChecked(rb67, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::rb65Click()
{
    // An analog input has no pull resistor.
    setChecked(rb66, false);
    setChecked(chk42, false);
    setChecked(chk43, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::rb66Click()
{
    setChecked(rb65, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::chk42Click()
{
    if (chk42->isChecked()) setChecked(chk43, false);  // one pull resistor at a time
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::chk43Click()
{
    if (chk43->isChecked()) setChecked(chk42, false);
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::rb62Click()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::rb61Click()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::cbb58Change()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::cbb56Change()
{
    tipPinFields();
    GeneratePinConfig();
}

void PortsPage::cbb57Change()
{
    tipPinFields();
    GeneratePinConfig();
}

// ---- Snippets of the action buttons -------------------------------------------------------

// Tick the box of the resistor the pin has after the write (its handler unticks the other
// one).
void PortsPage::followWrite(gpio::PinWrite write)
{
    const gpio::PullResistor after = gpio::PullAfterWrite(readPin().pull, write);
    if (after == gpio::PullResistor::PullUp) {
        setChecked(chk42, true);
        setChecked(chk43, false);
    } else if (after == gpio::PullResistor::PullDown) {
        setChecked(chk43, true);
        setChecked(chk42, false);
    }
}

void PortsPage::btn9Click() { Diagram::setLines(mmo9, gpio::PortClockCode(readPin())); }

void PortsPage::btn5Click() { Diagram::setLines(mmo9, gpio::LockCode(readPin())); }

void PortsPage::btn10Click()
{
    followWrite(gpio::PinWrite::Zero);
    Diagram::setLines(mmo9, gpio::WriteCode(readPin(), gpio::PinWrite::Zero));
}

void PortsPage::btn11Click()
{
    followWrite(gpio::PinWrite::One);
    Diagram::setLines(mmo9, gpio::WriteCode(readPin(), gpio::PinWrite::One));
}

void PortsPage::btn12Click()
{
    followWrite(gpio::PinWrite::Toggle);
    Diagram::setLines(mmo9, gpio::WriteCode(readPin(), gpio::PinWrite::Toggle));
}

void PortsPage::btn7Click() { Diagram::setLines(mmo9, gpio::TestCode(readPin(), false)); }

void PortsPage::btn8Click() { Diagram::setLines(mmo9, gpio::TestCode(readPin(), true)); }
