// The "ADC1" tab: a tab set of five sub-tabs above five code panes in one place, of which
// the pane of the sub-tab in front is shown. Three sub-tabs carry a diagram: the 18 inputs
// with their sampling times, the injected group and the window comparator.
#pragma once

#include <cstdint>

#include "app/Page.h"

#include "adc/AdcTab.h"
#include "clock/ClockSettings.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class AdcPage : public Page {
public:
    AdcPage(TForm1 &form, const char *name);

    // Rewrites the conversion-time pane and the time labels, and the panes and labels that
    // follow them (the tab coming to the front runs it).
    void GenerateSampleTimeCode();
    // The panes that name the ADC's interrupt (ADC1_2 on STM32F103xx, ADC1 on STM32F100xx)
    // written again when the clock tab's device line changed since they were written.
    void followDeviceLine();

    // What the clock tab publishes, as it changes: the device line and ADCCLK.
    void setClock(const ToolsClock::ClockOutputs &clock) override
    {
        clock_ = clock;
        line_ = clock.line == ToolsClock::DeviceLine::F103 ? 1 : 0;
    }

    void store(BoardSettings &board) const override;
    void broughtToFront() override
    {
        GenerateSampleTimeCode();
        followDeviceLine();
    }
    // A verdict of the board's check brought to the front (app/BoardCheckView.cpp).
    void focusSetting(const std::string &key) override;

    // DMA1 channel 1 as the regular group uses it; nothing while the group takes no DMA.
    std::optional<DMA::DmaOptions> regularDma() const;
    const ADC::RegularForm &regularSettings() const { return settings_.regular; }

private:
    std::uint8_t line_ = 0;                               // the clock tab's device line
    std::uint8_t injectedLine_ = 0, comparatorLine_ = 0;  // device line of each pane's code
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    // What the settings make of the sub-tabs' controls: which take input and which show.
    void showRules();

    ADC::AdcSettings settings_;
    ADC::AdcInBoard inBoard_;  // the "В проекте" box of each group
    void tipStartState() override;
    // The diagrams of the sub-tabs (AdcDiagram.cpp).
    void buildTimeDiagram();
    void buildInjectedDiagram();
    void buildComparatorDiagram();
    void buildRegularDiagram();
    void buildWholeCodeDiagram();

    ToolsClock::ClockOutputs clock_;  // what the clock tab published last
    // What the panes' code is written for: the clock tab's line and clocks, the desktop's
    // decimal separator.
    core::CodeContext paneContext() const;
    // What the sub-tabs hold, as the modules take it.
    ADC::SampleTimeForm sampleTimes() const;

    // Each group in the board or out of it, on its sub-tab; a user's change of a setting on
    // `area` ticks `box`.
    QCheckBox *chkBoardAdcRegular = nullptr, *chkBoardAdcInjected = nullptr,
              *chkBoardAdcWatchdog = nullptr;
    QCheckBox *boardBox(QWidget *area, const char *name, bool &field, QRect geometry);

    Diagram::ScrollBox *scbAdc = nullptr;
    QTabWidget *pgc1 = nullptr;
    QWidget *ts2 = nullptr, *ts4 = nullptr, *ts5 = nullptr, *ts9 = nullptr, *ts10 = nullptr;
    QPlainTextEdit *mmo2 = nullptr, *mmo1 = nullptr, *mmo10 = nullptr, *mmo11 = nullptr,
                   *mmo12 = nullptr;
    void pgc1Change();

    // "Время преобразования": sampling-time selector and time label of channels 0 to 17
    // (cbb10 ... cbb41, lbl178 ... lbl189), the ADC clock, and the TSVREFE box with the
    // lines joining the sensor and Vref+.
    std::array<QComboBox *, 18> sampleSelectors{};
    std::array<QLabel *, 18> timeLabels{};
    QComboBox *cbb12 = nullptr;
    QCheckBox *chk5 = nullptr;
    QWidget *lineTempSensor = nullptr, *lineVref = nullptr;
    // The selectors' tool tips: the conversion time of each channel at the ADC clock.
    void tipSampleTimes(const ADC::SampleTimeForm &form);
    void cbb10Change();
    void cbb12Change();
    void chk5Click();

    // "Инжектированная группа".
    QComboBox *cbb73 = nullptr, *cbb60 = nullptr, *cbb59 = nullptr, *cbb55 = nullptr,
              *cbb54 = nullptr, *cbb61 = nullptr, *cbb70 = nullptr;
    QCheckBox *chk6 = nullptr, *chk2 = nullptr, *chk1 = nullptr;
    QLabel *lbl190 = nullptr, *lbl176 = nullptr, *lbl194 = nullptr, *lbl192 = nullptr,
           *lbl174 = nullptr, *lbl175 = nullptr, *lbl177 = nullptr;
    QGroupBox *grp2 = nullptr;             // "Источник внеш. запуска"
    QWidget *pnl121 = nullptr;             // timer settings, over the software-start note
    QLineEdit *medt1 = nullptr;
    void GenerateInjectedCode();
    void cbb73Change();
    void cbb54Change();
    void chk6Click();
    void cbb61Change();
    void chk2Click();
    void chk1Click();

    // "Оконный компаратор".
    QSpinBox *se2 = nullptr, *se3 = nullptr;
    QCheckBox *chk7 = nullptr, *chk8 = nullptr, *chk9 = nullptr;
    QRadioButton *rb2 = nullptr, *rb3 = nullptr;
    QLabel *lbl225 = nullptr, *lbl220 = nullptr, *lbl223 = nullptr, *lbl224 = nullptr;
    QComboBox *cbb69 = nullptr;
    void FillComparatorChannelList();
    void GenerateWindowComparatorCode();
    void se2Change();
    void se3Change();
    // The watchdog's bit boxes show no value: their tool tips say what the bit holds.
    void tipWatchdogBits();
    void chk7Click();
    void chk9Click();
    void rb2Click();
    void rb3Click();
    void cbb69Click();

    // "Регулярная группа": the settings, and the controls that write them.
    QComboBox *cbbRegCount = nullptr, *cbbRegDiscCount = nullptr, *cbbRegTrigger = nullptr;
    std::array<QComboBox *, ADC::kRegularLength> regChannels{};  // cbbRegCh1 .. cbbRegCh16
    std::array<QWidget *, ADC::kRegularLength> regRows{};        // each conversion's row
    std::array<QLabel *, ADC::kRegularLength> regTimes{}, regFields{};
    QRadioButton *rbRegSingle = nullptr, *rbRegContinuous = nullptr, *rbRegRight = nullptr,
                 *rbRegLeft = nullptr;
    QCheckBox *chkRegDisc = nullptr, *chkRegEoc = nullptr, *chkRegDma = nullptr;
    QLabel *lblRegLength = nullptr, *lblRegScan = nullptr, *lblRegCont = nullptr,
           *lblRegDiscen = nullptr, *lblRegDiscnum = nullptr, *lblRegExtsel = nullptr,
           *lblRegAlign = nullptr, *lblRegEocie = nullptr, *lblRegDma = nullptr,
           *lblRegTsvrefe = nullptr;
    // Writes one user change into the settings, then shows what follows from them.
    void regularChange(const std::function<void()> &write);
    // One control bound to one field of the settings: the user's pick, tick or choice is
    // written by `write`, then the sub-tab is shown anew.
    void bindPick(QComboBox *combo, std::function<void(int index)> write);
    void bindToggle(QCheckBox *box, std::function<void(bool checked)> write);
    void bindChosen(QRadioButton *radio, std::function<void()> write);
    // The sub-tab, its pane and the whole code from the settings.
    void showRegular();

    // "Полный код": ADC1_Init and the note on the ADC clock.
    QLabel *lblAdcClockSource = nullptr;
    void GenerateWholeCode();
    bool wholeCodeHeld_ = false;  // while a sub-tab change rewrites the other panes
};
