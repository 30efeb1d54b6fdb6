// The "Таймеры" tab: one of TIM1..TIM4 drawn from its clock to its pins (the timer clock,
// the prescaler, the counter with its auto-reload, the four channels and the pins they use;
// for TIM1 the dead time and break stage), with the register fields beside the blocks, above
// the pane with TIMx_Init and its handlers.
//
// The page holds the board's four timers (BoardSettings::tim), each with all its own settings
// and whether it is in the board; cbbTimNumb only switches which one the diagram shows. A change the user makes to a
// setting puts the timer shown in the board; what the program sets itself does not.
#pragma once

#include "app/Page.h"

#include "clock/ClockSettings.h"
#include "core/Board.h"
#include "tim/Tim.h"

#include <array>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TimPage : public Page {
public:
    TimPage(TForm1 &form, const char *name);

    // What the clock tab publishes, as it changes.
    void setClock(const ToolsClock::ClockOutputs &clock) override { clock_ = clock; }
    void setDebugPort(gpio::DebugPort port) override { debugPort_ = port; }

    // The timers as the page holds them (0 TIM1 .. 3 TIM4), and the one shown.
    const tim::TimSettings &timer(int index) const { return timers_[static_cast<std::size_t>(index)].settings; }
    bool inBoard(int index) const { return timers_[static_cast<std::size_t>(index)].inBoard; }
    int shownTimer() const { return shown_; }

    void store(BoardSettings &board) const override { board.tim = timers_; }
    void broughtToFront() override { showView(); }
    void showInstance(int instance) override;
    void focusSetting(const std::string &key) override;

private:
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override { showView(); }

    // Shows the timer at `index` of cbbTimNumb: its own settings, nothing copied or reset.
    void showTimer(int index)
    {
        shown_ = index;
        showControls();
        showView();
    }
    tim::TimSettings &shown() { return timers_[static_cast<std::size_t>(shown_)].settings; }
    core::CodeContext context() const;
    // The controls from the shown timer's settings (no handler runs), then the view.
    void showControls();
    // Captions, which fields show and tips, from the settings and the clock; then the pane.
    void showCaptions();
    void showView();
    void tipStartState() override { showCaptions(); }
    // A setting the user changed: the timer goes into the board, the view follows.
    void changed();

    // Wiring of the user's own changes.
    void onPick(QComboBox *combo, std::function<void(int)> apply);
    void onClick(QCheckBox *box, std::function<void(bool)> apply);
    // A typed field confirmed (Enter or leaving it, once per change): `apply` reads and
    // keeps it, or throws, and the field shows the setting again.
    void onConfirm(QLineEdit *edit, std::function<void(const std::string &)> apply,
                   std::function<std::string()> shownText);
    void solve();

    decltype(BoardSettings::tim) timers_{};
    // What the last solve of each timer said, and why.
    std::array<std::string, tim::kTimers> solveCaption_{}, solveTip_{};
    int shown_ = 0;
    ToolsClock::ClockOutputs clock_;
    gpio::DebugPort debugPort_ = gpio::DebugPort::SwdJtag;  // a remap writes SWJ_CFG
    std::map<std::string, QWidget *> tipped_;  // the controls the view's tips name

    Diagram::ScrollBox *scbTim = nullptr;
    Diagram::Canvas *pnlTimDiagram = nullptr;
    QWidget *splTim = nullptr;
    QPlainTextEdit *mmoTim = nullptr;
    QComboBox *cbbTimNumb = nullptr;
    QCheckBox *chkBoardTim = nullptr;
    QLabel *lblTimBus = nullptr, *lblTimApb = nullptr, *lblTimClock = nullptr;
    QLineEdit *edtTimPsc = nullptr;
    QLabel *lblTimCnt = nullptr;
    QComboBox *cbbTimEncoder = nullptr;
    QLabel *lblTimEncoder = nullptr;
    QComboBox *cbbTimCounter = nullptr;
    QLineEdit *edtTimArr = nullptr;
    QCheckBox *chkTimArpe = nullptr, *chkTimOpm = nullptr, *chkTimUie = nullptr;
    QLabel *lblTimCr1 = nullptr, *lblTimUpdate = nullptr, *lblTimRcr = nullptr;
    QLineEdit *edtTimRep = nullptr;
    QLineEdit *edtTimTarget = nullptr;
    QPushButton *btnTimSolve = nullptr;
    QLabel *lblTimSolve = nullptr;
    QComboBox *cbbTimRemap = nullptr;
    struct Row {
        QComboBox *mode = nullptr;
        QLineEdit *duty = nullptr;
        QLabel *value = nullptr;
        QComboBox *pol = nullptr;
        QCheckBox *preload = nullptr;
        QComboBox *edge = nullptr, *icPsc = nullptr, *filter = nullptr;
        QCheckBox *ie = nullptr;
        QLabel *range = nullptr;
        QCheckBox *complementary = nullptr;  // TIM1, channels 1 to 3
        QLabel *pin = nullptr, *complementaryPin = nullptr;
        int y = 0;
    };
    std::array<Row, tim::kChannels> rows_{};
    // TIM1's dead time and break stage.
    QWidget *pnlTimAdvanced = nullptr;
    QLineEdit *edtTimDeadNs = nullptr;
    QComboBox *cbbTimCkd = nullptr;
    QLabel *lblTimDeadTime = nullptr;
    QCheckBox *chkTimBreak = nullptr;
    QComboBox *cbbTimBreakPol = nullptr;
    QCheckBox *chkTimAoe = nullptr;
    QLabel *lblTimBkin = nullptr;
};
