// The "Порты" tab: one pin of a GPIO port drawn as its input and output stages joined at
// the pin, the action buttons on the left, the MODE / CNF indicators, above the pane with
// the pin's code.
#pragma once

#include "app/Page.h"

#include "gpio/Gpio.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class PortsPage : public Page {
public:
    PortsPage(TForm1 &form, const char *name);

    void store(BoardSettings &board) const override;

private:
    void buildPage() override;  // the drawing: PortsDiagram.cpp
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
    void tipStartState() override { tipPinFields(); }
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
};
