// The "Тактирование" tab: the clock tree of the selected device line (STM32F100xx or
// STM32F103xx) as a block diagram under its tool bar, above the pane with the InitClk code
// or the snippet of the last option changed.
#pragma once

#include "clock/ClockTree.h"

#include "app/Page.h"

#include "clock/ClockSettings.h"
#include "clock/ClockTree.h"

#include <functional>
#include <string>

class ConditionsPanel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace ToolsClock {
struct ClockSetting;
struct ConditionRow;
struct FrequencyTips100;
struct FrequencyTips103;
struct Tree100;
struct Tree103;
}

class ClockPage : public Page {
public:
    ClockPage(TForm1 &form, const char *name);

    // What the other tabs use of this one: the device line and the bus clocks, with their
    // change notification.
    ToolsClock::ClockFeed &feed() { return feed_; }

    void store(BoardSettings &board) const override;
    // A verdict of the board's check brought to the front (app/BoardCheckView.cpp).
    void focusSetting(const std::string &key) override;
    // What the InitClk generator reads: the model of the selected line's diagram as its last
    // recalculation left it.
    const ToolsClock::ClockModelRecord &clockModel() const
    {
        return f103() ? shown103_.model : shown100_.model;
    }
    // The board's instances changed: the conditions panel gives a baud-rate row to each USART
    // in the board.
    void boardChanged(const BoardSettings &board);

private:
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    // The register fields of both diagrams as their selectors give them.
    void showFields();
    void publish();

    ToolsClock::ClockSettings settings_;
    // What each diagram shows: its last recalculation (the start captions before the first).
    ToolsClock::Tree100 shown100_ = ToolsClock::StartTree100();
    ToolsClock::Tree103 shown103_ = ToolsClock::StartTree103();
    ToolsClock::ClockFeed feed_;
    bool f103() const { return settings_.line == ToolsClock::DeviceLine::F103; }
    // One of the two diagrams, drawn alike: STM32F103xx on pnl100, STM32F100xx on
    // f100Diagram; both lie side by side in pnl8, one shown at a time.
    void buildDiagram(bool f103);

    // Tool bar: device line, generate, autogeneration; the diagram panel and the pane.
    QToolBar *tlb1 = nullptr;
    QComboBox *cbb25 = nullptr;
    QToolButton *btn3 = nullptr;
    QCheckBox *chk23 = nullptr;
    QWidget *spl3 = nullptr;
    Diagram::ScrollBox *scbClock = nullptr;  // scroll box holding pnl8
    Diagram::Canvas *pnl8 = nullptr;       // the tab's diagram panel, holding both diagrams
    Diagram::Canvas *f100Diagram = nullptr;  // STM32F100xx diagram, inside pnl8
    Diagram::Canvas *pnl100 = nullptr;     // STM32F103xx diagram, inside pnl8
    // Bus clock labels, read by the USART tab: PCLK1 and PCLK2 of each device line.
    QLabel *lbl48 = nullptr, *lbl49 = nullptr, *lblPCLK1 = nullptr, *lblPCLK2 = nullptr;
    QPlainTextEdit *mmo4 = nullptr;
    // STM32F100xx diagram (f100Diagram).
    QCheckBox *chk18 = nullptr, *chk17 = nullptr, *chk19 = nullptr;       // HSI, HSE, PLL on
    QComboBox *cbb20 = nullptr;            // HSE frequency, takes typed text
    QComboBox *cbb21 = nullptr;            // PREDIV1
    QComboBox *cbb19 = nullptr;            // PLL factor
    QComboBox *cbb26 = nullptr, *cbb22 = nullptr, *cbb23 = nullptr, *cbb24 = nullptr;  // AHB APB1 APB2 ADC
    QRadioButton *rb24 = nullptr, *rb25 = nullptr;                // PLL source: HSI/2, PREDIV1
    QRadioButton *rb26 = nullptr, *rb27 = nullptr, *rb28 = nullptr;  // system clock: HSI, PLL, HSE
    QLabel *lbl14 = nullptr, *lbl38 = nullptr;
    QLabel *lbl10 = nullptr, *lbl12 = nullptr, *lbl16 = nullptr, *lbl20 = nullptr, *lbl23 = nullptr,
           *lbl46 = nullptr, *lbl47 = nullptr, *lbl50 = nullptr;  // register fields
    QLabel *lbl39 = nullptr, *lbl42 = nullptr, *lbl43 = nullptr, *lbl40 = nullptr, *lbl13 = nullptr,
           *lbl41 = nullptr, *lbl44 = nullptr, *lbl45 = nullptr, *lbl51 = nullptr;  // frequencies
    QLabel *pnl17 = nullptr, *pnl20 = nullptr;  // APB1 and APB2 timer multipliers
    // STM32F103xx diagram (pnl100).
    QCheckBox *chk20 = nullptr, *chk22 = nullptr, *chk21 = nullptr;       // HSI, HSE, PLL on
    QComboBox *cbb28 = nullptr;            // HSE frequency
    QComboBox *cbb27 = nullptr;            // PLL factor
    QComboBox *cbb30 = nullptr, *cbb31 = nullptr, *cbb32 = nullptr, *cbb33 = nullptr;  // AHB APB1 APB2 ADC
    QComboBox *cbb29 = nullptr;            // USB prescaler
    QRadioButton *rb34 = nullptr, *rb35 = nullptr;                // PLLXTPRE off, on
    QRadioButton *rb29 = nullptr, *rb30 = nullptr;                // PLL source: HSI/2, HSE
    QRadioButton *rb31 = nullptr, *rb32 = nullptr, *rb33 = nullptr;  // system clock: HSI, PLL, HSE
    QLabel *lbl56 = nullptr;
    QLabel *pnl30 = nullptr;               // the PLLXTPRE switch, its caption the field
    QLabel *lbl85 = nullptr, *lbl86 = nullptr, *lbl87 = nullptr, *lbl92 = nullptr, *lbl94 = nullptr,
           *lbl96 = nullptr, *lbl98 = nullptr, *lbl90 = nullptr;  // register fields
    QLabel *lbl73 = nullptr, *lbl77 = nullptr, *lbl74 = nullptr, *lbl55 = nullptr, *lbl75 = nullptr,
           *lbl78 = nullptr, *lbl79 = nullptr, *lbl82 = nullptr, *lbl99 = nullptr;  // frequencies
    QLabel *pnl36 = nullptr, *pnl39 = nullptr;  // APB1 and APB2 timer multipliers

    // Calculator, generator and handlers.
    void SetClk();
    void SetClk_100();
    void SetClk_103();
    // The recalculation of one diagram without the code that may follow it.
    void recalc100();
    void recalc103();
    ToolsClock::Tree100 diagram100() const;
    ToolsClock::Tree103 diagram103() const;
    // The start captions' tool tips, and those of the limited frequency labels of one diagram.
    void tipStartState() override;
    void showLimitTips(const ToolsClock::FrequencyTips100 &tips);
    void showLimitTips(const ToolsClock::FrequencyTips103 &tips);
    void cbb25Change();
    void GenerateClockCode();
    void btn3Click();
    void AppendClockSnippet(const std::string &text);
    void ReplaceClockSnippet(const std::string &text);
    void rb24Click();
    void rb29Click();
    void rb25Click();
    void rb30Click();
    void cbb19Change();
    void cbb27Change();
    void cbb21Change();
    void cbb20Change();
    void chk17Click();
    void chk18Click();
    void chk19Click();
    void rb26Click();
    void rb28Click();
    void rb27Click();
    void cbb26Change();
    void cbb22Change();
    void cbb23Change();
    void cbb24Change();
    void cbb29Change();
    void rb34Click();
    void rb35Click();

    // Clock solver on the tool bar (ClockSolve.cpp): the target SYSCLK, USB 48 MHz
    // (STM32F103xx only) and the button that finds the setting and makes it on the diagram.
    void buildSolver();
    void refreshSolveTargets();  // the usual targets of the selected line
    void btnSolveClick();
    void applySetting(const ToolsClock::ClockSetting &setting);
    // Selects `position` in `combo` and runs its handler, as a user's pick does.
    void choose(QComboBox *combo, int position, void (ClockPage::*handler)());
    QLabel *lblSolve = nullptr;
    QComboBox *cbbSolveTarget = nullptr;
    QCheckBox *chkSolveUsb = nullptr;
    QAction *solveUsbShown = nullptr;  // shows and hides chkSolveUsb on the tool bar
    QToolButton *btnSolve = nullptr;

    // The solver with conditions (ClockConditions.cpp): the tool bar button "Условия…" and
    // the panel above the diagram it shows.
    void buildConditions(QVBoxLayout *layout);
    void conditionsTabOrder();  // the panel's stops right after the tool bar solver's
    void conditionsFind();      // "Найти", also by Enter in a value field
    // The panel's fields set to `conditions`, no search shown.
    void setConditions(const ToolsClock::ConditionSettings &conditions);
    // The panel's rows for the USARTs in the board, and its height with them.
    void showUsartRows(const std::array<bool, ToolsClock::kConditionUsarts> &inBoard);
    void applyConditionRow(const ToolsClock::ConditionRow &row);
    QToolButton *btnSolveConditions = nullptr;
    ConditionsPanel *pnlSolve = nullptr;
    Diagram::ScrollBox *scbSolve = nullptr;  // holds pnlSolve
};
