// The "Порты" tab's handlers: read the pin from the controls, let the gpio module decide,
// write the circuit, the indicators and the code pane back. The drawing is built in
// PortsDiagram.cpp.
#include "app/PortsPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"
#include "core/BoardClaims.h"
#include "gpio/GpioExplain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>

#include <stdexcept>

PortsPage::PortsPage(TForm1 &form, const char *name) : Page(form, name) {}

void PortsPage::wireHandlers()
{
    bind(cbb56, pin_.portIndex);
    bindText(cbb56, pin_.port);
    bind(cbb57, pin_.pinIndex);
    bindText(cbb57, pin_.pin);
    bind(chkPinHigh, pin_.levelHigh);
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
    onClick(btnPinAdd, &PortsPage::btnPinAddClick);
    onClick(btnPinRemove, &PortsPage::btnPinRemoveClick);
    onClick(btnPlanCode, &PortsPage::btnPlanCodeClick);
    onPicked(cbbDebugPort, &PortsPage::cbbDebugPortChange);
    connect(lstPins, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!showingPlan_) handle([this] { lstPinsPick(); });
    });
}

void PortsPage::store(BoardSettings &board) const
{
    board.ports = pin_;
    board.pinPlan = plan_;
}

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
    setBox(chkPinHigh, pin.levelHigh);
    pin_ = pin;  // the names as the settings give them
    plan_ = board.pinPlan;
    setItem(cbbDebugPort, static_cast<int>(plan_.debugPort));
}

void PortsPage::showDerived()
{
    ShowPinCircuit();
    UpdatePinFields();
    GeneratePinConfig();
    setTip(cbbDebugPort, gpio::DebugPortTip(plan_.debugPort));
    ShowPlan();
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
    // Only a general-purpose output starts at a level of the plan's choosing.
    const gpio::PinConfig pin = readPin();
    chkPinHigh->setEnabled(pin.mode != gpio::PinMode::Input &&
                           pin.outputFunction == gpio::OutputFunction::GeneralPurpose);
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

void PortsPage::tipStartState()
{
    tipPinFields();
    setTip(cbbDebugPort, gpio::DebugPortTip(plan_.debugPort));
    setTip(chkPinHigh, "Уровень, с которого начинает выход общего назначения, внесённый в план "
                       "(GPIOx_BSRR до записи CRL/CRH)");
    setTip(btnPinAdd, "Внести вывод с диаграммы с его настройкой в план или обновить его строку");
    setTip(btnPinRemove, "Убрать выбранный вывод из плана");
    setTip(btnPlanCode, "Показать код, который настраивает все выводы плана");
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

// ---- The plan ----------------------------------------------------------------------------

gpio::PlanView PortsPage::planView() const
{
    BoardSettings board = board_ ? board_() : BoardSettings{};
    board.pinPlan = plan_;
    return core::BoardPlanView(board);
}

void PortsPage::ShowPlan()
{
    if (!isBuilt()) return;
    const gpio::PlanView view = planView();
    const gpio::PlanRow *picked = pickedRow();
    const bool keep = picked != nullptr;
    const gpio::PinId keptPin = keep ? picked->at : gpio::PinId{};
    const gpio::ClaimKind keptKind = keep ? picked->kind : gpio::ClaimKind::Gpio;

    showingPlan_ = true;
    shownRows_ = view.rows;
    // The columns fit their texts once the table is filled, not after every cell: with the
    // header fitting them all along, each cell set measured the whole column anew.
    QHeaderView *columns = lstPins->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    lstPins->setRowCount(static_cast<int>(shownRows_.size()));
    // A conflicting row: dark text on a light red, readable under any desktop palette.
    const QBrush conflictGround(QColor(255, 176, 176)), conflictInk(Qt::black);
    for (int r = 0; r < lstPins->rowCount(); ++r) {
        const gpio::PlanRow &row = shownRows_[static_cast<std::size_t>(r)];
        const std::string cells[3] = {row.pin, row.purpose, row.mode};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem *item = lstPins->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                lstPins->setItem(r, c, item);
            }
            item->setText(Diagram::qs(cells[c]));
            item->setToolTip(Diagram::qs(row.tip));
            item->setBackground(row.conflict ? conflictGround : QBrush());
            item->setForeground(row.conflict ? conflictInk : QBrush());
        }
    }
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstPins->clearSelection();
    if (keep) selectRow(keptPin, keptKind);
    showingPlan_ = false;
    lblPlan->setText(Diagram::qs(view.summary));
    btnPlanCode->setEnabled(!gpio::GeneratePlanCode(plan_).empty());
    followPickedRow();
}

const gpio::PlanRow *PortsPage::pickedRow() const
{
    const QList<QTableWidgetItem *> items = lstPins->selectedItems();
    if (items.isEmpty()) return nullptr;
    const int r = items.first()->row();
    if (r < 0 || r >= static_cast<int>(shownRows_.size())) return nullptr;
    return &shownRows_[static_cast<std::size_t>(r)];
}

void PortsPage::selectRow(gpio::PinId pin, gpio::ClaimKind kind)
{
    for (std::size_t r = 0; r < shownRows_.size(); ++r)
        if (shownRows_[r].at == pin && shownRows_[r].kind == kind) {
            lstPins->selectRow(static_cast<int>(r));
            lstPins->scrollToItem(lstPins->item(static_cast<int>(r), 0));
            return;
        }
}

void PortsPage::followPickedRow()
{
    const gpio::PlanRow *row = pickedRow();
    btnPinRemove->setEnabled(row && row->kind == gpio::ClaimKind::Gpio);
}

void PortsPage::btnPinAddClick()
{
    gpio::PlannedPin pin;
    if (!gpio::PlannedFrom(readPin(), readPin().levelHigh, pin))
        throw std::runtime_error("Выберите порт и вывод из списков.");
    const BoardSettings board = board_ ? board_() : BoardSettings{};
    const std::string refused = gpio::PutPin(plan_, pin, core::PinoutLine(board), core::BoardPackage(board));
    if (!refused.empty()) throw std::runtime_error(refused);
    ShowPlan();
    showingPlan_ = true;
    lstPins->clearSelection();
    selectRow(pin.at, gpio::ClaimKind::Gpio);
    showingPlan_ = false;
    followPickedRow();
    form.noteChange();
}

void PortsPage::btnPinRemoveClick()
{
    const gpio::PlanRow *row = pickedRow();
    if (!row || row->kind != gpio::ClaimKind::Gpio) return;
    gpio::RemovePin(plan_, row->at);
    showingPlan_ = true;
    lstPins->clearSelection();
    showingPlan_ = false;
    ShowPlan();
    form.noteChange();
}

void PortsPage::btnPlanCodeClick() { Diagram::setLines(mmo9, gpio::PlanCode(plan_).pane()); }

void PortsPage::cbbDebugPortChange()
{
    const int index = cbbDebugPort->currentIndex();
    if (index < 0) return;
    plan_.debugPort = static_cast<gpio::DebugPort>(index);
    setTip(cbbDebugPort, gpio::DebugPortTip(plan_.debugPort));
    if (debugPortFeed_) debugPortFeed_(plan_.debugPort);
    ShowPlan();
    form.noteChange();
}

void PortsPage::lstPinsPick()
{
    followPickedRow();
    const gpio::PlanRow *row = pickedRow();
    if (!row) return;
    const gpio::PinId at = row->at;
    if (row->kind == gpio::ClaimKind::Gpio) {
        if (const gpio::PlannedPin *planned = gpio::FindPin(plan_, at)) {
            const gpio::PlannedPin copy = *planned;
            bringToDiagram(copy);
            return;
        }
    }
    bringPinToDiagram(at);
}

void PortsPage::choose(QComboBox *combo, int index, void (PortsPage::*handler)())
{
    combo->setCurrentIndex(index);
    (this->*handler)();
}

void PortsPage::bringPinToDiagram(gpio::PinId pin)
{
    choose(cbb56, pin.port, &PortsPage::cbb56Change);
    choose(cbb57, pin.pin, &PortsPage::cbb57Change);
}

// The settings in the order a person sets them: the input kind and its resistor, the output
// function and type, then the direction and speed; each box and radio through its handler.
void PortsPage::bringToDiagram(const gpio::PlannedPin &pin)
{
    bringPinToDiagram(pin.at);
    setChecked(pin.inputKind == gpio::InputKind::Digital ? rb66 : rb65, true);
    if (pin.inputKind == gpio::InputKind::Digital) {
        setChecked(pin.pull == gpio::PullResistor::PullUp ? chk43 : chk42, false);
        setChecked(chk42, pin.pull == gpio::PullResistor::PullUp);
        setChecked(chk43, pin.pull == gpio::PullResistor::PullDown);
    }
    setChecked(pin.outputFunction == gpio::OutputFunction::GeneralPurpose ? rb62 : rb61, true);
    choose(cbb58, pin.outputType == gpio::OutputType::OpenDrain ? 0 : 1, &PortsPage::cbb58Change);
    switch (pin.mode) {
    case gpio::PinMode::Input: setChecked(rb67, true); break;
    case gpio::PinMode::Output2MHz: setChecked(rb60, true); break;
    case gpio::PinMode::Output10MHz: setChecked(rb64, true); break;
    case gpio::PinMode::Output50MHz: setChecked(rb63, true); break;
    }
    chkPinHigh->setChecked(pin.levelHigh);
}

// ---- A verdict of the board's check brought to the front ---------------------------------

void PortsPage::focusSetting(const std::string &key)
{
    // "ports.plan[2].mode": the plan's entry 2, its row of the table picked (the diagram's
    // pin stays as it is) and the table in focus.
    if (key.rfind("ports.plan[", 0) != 0) return;
    const std::size_t end = key.find(']');
    if (end == std::string::npos) return;
    const int entry = NumberAfter(key.substr(0, end), "ports.plan[");
    if (entry < 0 || static_cast<std::size_t>(entry) >= plan_.pins.size()) return;
    ShowPlan();
    showingPlan_ = true;
    selectRow(plan_.pins[static_cast<std::size_t>(entry)].at, gpio::ClaimKind::Gpio);
    showingPlan_ = false;
    followPickedRow();
    bringControl("lstPins");
}
