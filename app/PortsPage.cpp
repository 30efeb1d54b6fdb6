// The "Порты" tab's handlers: read the pin from the controls, let the gpio module decide,
// write the circuit, the indicators and the code pane back. The drawing is built in
// PortsDiagram.cpp.
#include "app/PortsPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"
#include "gpio/GpioExplain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

PortsPage::PortsPage(TForm1 &form, const char *name) : Page(form, name) {}

void PortsPage::wireHandlers()
{
    bind(cbb56, pin_.portIndex);
    bindText(cbb56, pin_.port);
    bind(cbb57, pin_.pinIndex);
    bindText(cbb57, pin_.pin);
    bindChoice(rb67, pin_.mode, gpio::PinMode::Input);
    bindChoice(rb60, pin_.mode, gpio::PinMode::Output2MHz);
    bindChoice(rb64, pin_.mode, gpio::PinMode::Output10MHz);
    bindChoice(rb63, pin_.mode, gpio::PinMode::Output50MHz);
    connect(rb66, &QAbstractButton::toggled, this, [this](bool digital) {
        pin_.inputKind = digital ? gpio::InputKind::Digital : gpio::InputKind::Analog;
        form.noteChange();
    });
    // The two pull boxes are one choice: a box ticked is its resistor, the box that holds
    // the resistor unticked is none.
    auto pullBox = [this](QCheckBox *box, gpio::PullResistor pull) {
        connect(box, &QAbstractButton::toggled, this, [this, pull](bool ticked) {
            if (ticked)
                pin_.pull = pull;
            else if (pin_.pull == pull)
                pin_.pull = gpio::PullResistor::NoPull;
            form.noteChange();
        });
    };
    pullBox(chk42, gpio::PullResistor::PullUp);
    pullBox(chk43, gpio::PullResistor::PullDown);
    connect(rb62, &QAbstractButton::toggled, this, [this](bool general) {
        pin_.outputFunction = general ? gpio::OutputFunction::GeneralPurpose
                                      : gpio::OutputFunction::AlternateFunction;
        form.noteChange();
    });
    connect(cbb58, &QComboBox::currentIndexChanged, this, [this](int index) {
        pin_.outputType = index == 0 ? gpio::OutputType::OpenDrain : gpio::OutputType::PushPull;
        form.noteChange();
    });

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

void PortsPage::store(BoardSettings &board) const { board.ports = pin_; }

void PortsPage::setControls(const BoardSettings &board)
{
    const gpio::PinConfig &pin = board.ports;
    setItem(cbb56, pin.portIndex);
    setItem(cbb57, pin.pinIndex);
    setBox(rb67, pin.mode == gpio::PinMode::Input);
    setBox(rb60, pin.mode == gpio::PinMode::Output2MHz);
    setBox(rb64, pin.mode == gpio::PinMode::Output10MHz);
    setBox(rb63, pin.mode == gpio::PinMode::Output50MHz);
    setBox(rb65, pin.inputKind == gpio::InputKind::Analog);
    setBox(rb66, pin.inputKind == gpio::InputKind::Digital);
    setBox(chk42, pin.pull == gpio::PullResistor::PullUp);
    setBox(chk43, pin.pull == gpio::PullResistor::PullDown);
    setBox(rb62, pin.outputFunction == gpio::OutputFunction::GeneralPurpose);
    setBox(rb61, pin.outputFunction == gpio::OutputFunction::AlternateFunction);
    setItem(cbb58, pin.outputType == gpio::OutputType::OpenDrain ? 0 : 1);
    pin_ = pin;  // the names as the settings give them
}

void PortsPage::showDerived()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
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
    const gpio::PinConfig &pin = readPin();
    const gpio::PinFieldCaptions f = gpio::PinFields(pin);
    setTip(lbl157, gpio::ModeFieldTip(f.mode, pin));
    setTip(lbl158, gpio::CnfFieldTip(f.cnf, f.mode, pin));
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
    if (pin_.pull == gpio::PullResistor::PullUp) setChecked(chk43, false);  // one pull resistor at a time
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
}

void PortsPage::chk43Click()
{
    if (pin_.pull == gpio::PullResistor::PullDown) setChecked(chk42, false);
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
