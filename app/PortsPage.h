// The "Порты" tab: one pin of a GPIO port drawn as its input and output stages joined at
// the pin, the action buttons on the left, the MODE / CNF indicators, above the pane with
// the pin's code and, beside it, the board's pin plan: its table, its buttons, the debug
// port it keeps and its conflicts.
#pragma once

#include "app/Page.h"

#include "gpio/Gpio.h"
#include "core/Board.h"
#include "gpio/PinPlan.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTableWidget;

class PortsPage : public Page {
public:
    PortsPage(TForm1 &form, const char *name);

    void store(BoardSettings &board) const override;
    // Where the page reads the whole board as the window holds it at the moment: its device
    // line and what its instances claim of the pins.
    void setBoard(std::function<BoardSettings()> board) { board_ = std::move(board); }

    // The plan as the page holds it, and what it shows of it with the board's claims.
    const gpio::PinPlan &pinPlan() const { return plan_; }
    gpio::PlanView planView() const;
    // Shows the plan with the claims as they are now (the tab coming to the front runs it).
    void ShowPlan();
    void broughtToFront() override { ShowPlan(); }
    // A verdict of the board's check brought to the front (app/BoardCheckView.cpp).
    void focusSetting(const std::string &key) override;

private:
    void buildPage() override;  // the drawing: PortsDiagram.cpp
    void buildPlan();           // the plan beside the pane: PortsDiagram.cpp
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    void wireHandlers();

    gpio::PinConfig pin_;  // the tab's settings
    const gpio::PinConfig &readPin() const { return pin_; }
    // Writing the output data bit of a pulled input selects its resistor.
    void followWrite(gpio::PinWrite write);

    // Handlers of the pin model: each redraws the circuit, then runs UpdatePinFields
    // and GeneratePinConfig.
    void rb67Click();
    void rb60Click();
    void rb65Click();
    void rb66Click();
    void chk42Click();
    void chk43Click();
    void rb62Click();
    void rb61Click();
    void cbb58Change();
    void cbb56Change();
    void cbb57Change();
    void UpdatePinFields();
    // The tool tips of the MODE / CNF indicators: their captions for the pin selected now.
    void tipPinFields();
    void tipStartState() override;
    void GeneratePinConfig();
    void ShowPinCircuit();  // shows and hides the parts of the drawing the pin uses
    // The action buttons' snippets.
    void btn9Click();  // "Тактирование порта" (btn6)
    void btn5Click();
    void btn10Click();
    void btn11Click();
    void btn12Click();
    void btn7Click();
    void btn8Click();
    // The plan: put the diagram's pin in, take the picked row out, the plan's code in the
    // pane, the debug port, and a row picked in the table.
    void btnPinAddClick();
    void btnPinRemoveClick();
    void btnPlanCodeClick();
    void cbbDebugPortChange();
    void lstPinsPick();
    // Brings a pin and its settings to the diagram through the handlers, as a user's picks.
    void bringToDiagram(const gpio::PlannedPin &pin);
    void bringPinToDiagram(gpio::PinId pin);
    void choose(QComboBox *combo, int index, void (PortsPage::*handler)());
    // The row of the table the user has picked, or null.
    const gpio::PlanRow *pickedRow() const;
    void selectRow(gpio::PinId pin, gpio::ClaimKind kind);
    void followPickedRow();  // what the buttons can do with the picked row

    std::function<BoardSettings()> board_;
    gpio::PinPlan plan_;
    std::vector<gpio::PlanRow> shownRows_;  // the rows of the table as shown
    bool showingPlan_ = false;              // the table is being refilled, not picked in

    Diagram::ScrollBox *scbPorts = nullptr;            // scroll box holding the pin diagram
    Diagram::Canvas *pnlPortsDiagram = nullptr;  // the light-green drawing area inside it
    QPlainTextEdit *mmo9 = nullptr;
    // Action buttons (block on the left of the drawing).
    QPushButton *btn6 = nullptr, *btn5 = nullptr;
    QGroupBox *grp21 = nullptr, *grp22 = nullptr;  // groups "Вход" and "Выход"
    QPushButton *btn7 = nullptr, *btn8 = nullptr;
    QPushButton *btn10 = nullptr, *btn11 = nullptr, *btn12 = nullptr;
    // Input stage: the pull network, the Schmitt trigger and the two input kinds.
    Diagram::Canvas *pnl106 = nullptr;
    Diagram::Canvas *pnl107 = nullptr, *pnl108 = nullptr;  // pull-up to "+V", pull-down to "GND"
    QWidget *wirePullUp = nullptr, *wirePullDown = nullptr;
    QWidget *wirePullJunction = nullptr, *dotPullJunction = nullptr;
    QCheckBox *chk42 = nullptr, *chk43 = nullptr;   // pull-up, pull-down
    QRadioButton *rb65 = nullptr, *rb66 = nullptr;  // analog, digital
    // Output stage: the output control, the two transistors and the output type.
    Diagram::Canvas *pnl105 = nullptr;
    Diagram::Canvas *pnl104 = nullptr, *pnl102 = nullptr;  // P-MOS to "+V", N-MOS to "GND"
    QWidget *wirePmosGate = nullptr, *dotTransistors = nullptr;
    QRadioButton *rb62 = nullptr, *rb61 = nullptr;  // general purpose, alternate function
    QComboBox *cbb58 = nullptr;
    // The pin: port and pin lists, direction and speed, the MODE / CNF indicators.
    QComboBox *cbb56 = nullptr, *cbb57 = nullptr;
    QRadioButton *rb67 = nullptr;
    QGroupBox *grp20 = nullptr;  // group "Выход" of the speeds
    QRadioButton *rb60 = nullptr, *rb64 = nullptr, *rb63 = nullptr;  // 2, 10, 50 MHz
    QLabel *lbl157 = nullptr, *lbl158 = nullptr;
    QCheckBox *chkPinHigh = nullptr;  // the level a general-purpose output of the plan starts with
    // The plan beside the pane.
    QSplitter *splPlan = nullptr;
    QWidget *pnlPlan = nullptr;
    QTableWidget *lstPins = nullptr;
    QPushButton *btnPinAdd = nullptr, *btnPinRemove = nullptr, *btnPlanCode = nullptr;
    QLabel *lblDebugPort = nullptr;
    QComboBox *cbbDebugPort = nullptr;
    QScrollArea *scbPlan = nullptr;  // holds pnlPlan
    QLabel *lblPlan = nullptr;
};
