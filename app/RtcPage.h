// The "RTC" tab: the real-time clock of the backup domain drawn as its clock sources, the
// prescaler, the counter and alarm registers, the interrupts and the TAMPER output, above
// the pane with its code.
#pragma once

#include "app/Page.h"

#include "clock/ClockSettings.h"
#include "rtc/Rtc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

class RtcPage : public Page {
public:
    RtcPage(TForm1 &form, const char *name);

    // Rewrites the pane from the diagram (the tab coming to the front runs it).
    void GenerateRtcCode();

    // What the clock tab publishes, as it changes: the LSE's wait counts at its HCLK.
    void setClock(const ToolsClock::ClockOutputs &clock) override { clock_ = clock; }

    void store(BoardSettings &board) const override;
    void broughtToFront() override { GenerateRtcCode(); }
    void focusSetting(const std::string &key) override
    {
        if (KeyName(key) == "in_board") bringControl("chkBoardRtc");
    }

private:
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    // Shows the diagram's labels as `diagram_` holds them.
    void showDiagram();

    RTC::RtcSettings settings_;
    bool inBoard_ = false;     // "В проекте"
    ToolsClock::ClockOutputs clock_;  // what the clock tab published last
    RTC::RtcDiagram diagram_;  // what the labels show: the start captions, then the last update
    // The prescaler block's tool tip: the reload value its caption implies.
    void tipStartState() override;
    void chk38Click();
    void chk41Click();

    QWidget *spl4 = nullptr;
    Diagram::ScrollBox *scbRtc = nullptr;
    Diagram::Canvas *pnlRtcDiagram = nullptr;
    QPlainTextEdit *mmo8 = nullptr;
    // Clock sources and their selector (rb53 LSE, rb54 LSI, rb55 HSE/128), HSE frequency.
    QWidget *pnlRtcSource = nullptr;
    QRadioButton *rb53 = nullptr, *rb54 = nullptr, *rb55 = nullptr;
    QComboBox *cbb36 = nullptr;
    // RTCCLK, the prescaler and its 1 Hz tick, the RTCCLK/64 branch.
    QLabel *lbl128 = nullptr, *lbl135 = nullptr, *lbl129 = nullptr, *lbl132 = nullptr;
    QLabel *pnl76 = nullptr, *pnl85 = nullptr;
    // Counter, alarm register, comparator and the interrupt boxes.
    QLabel *pnl77 = nullptr, *pnl81 = nullptr, *pnl82 = nullptr, *lbl131 = nullptr;
    QCheckBox *chk37 = nullptr, *chk39 = nullptr, *chk40 = nullptr;
    // TAMPER output: switch, choice (rb56 RTCCLK/64, rb57 1 Hz, rb58 alarm), indicator.
    QCheckBox *chk38 = nullptr;
    QWidget *pnlTamperSelect = nullptr;
    QRadioButton *rb56 = nullptr, *rb57 = nullptr, *rb58 = nullptr;
    QLabel *lbl133 = nullptr;
    // Calibration.
    QCheckBox *chk41 = nullptr;
    QSpinBox *se1 = nullptr;
    // The RTC in the board: its code in the board's file.
    QCheckBox *chkBoardRtc = nullptr;
};
