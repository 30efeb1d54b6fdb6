// The one window of the program: seven tabs, each a diagram of one part of the chip
// above the pane with its generated code.
//
// Every control is a member named as the form names it and carries that name as its
// Qt objectName. Handlers are named after the control and the event that run them.
// The tabs are built and handled in files of their own (Form<Tab>.cpp, Handlers<Tab>.cpp);
// this header groups their members by tab.
#pragma once

#include <QWidget>

#include "usart/Usart.h"

#include <exception>
#include <functional>

class ClockPage;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class DmaPage;
class HelpPage;
class PortsPage;
class RtcPage;
class UsartPage;

class TForm1 : public QWidget {
public:
    // How much of the window the constructor builds.
    enum class Build {
        Whole,       // every tab
        FrontFirst,  // the tab in front; the other tabs, the window icon and the creation
                     // handler follow right after the first paint, before any input is
                     // handled (the program's own start: the window shows sooner)
    };
    // Sets Form1, builds the window, then runs FormCreate (with Build::Whole, before it
    // returns).
    explicit TForm1(QWidget *parent = nullptr, Build build = Build::Whole);
    ~TForm1() override;
    // Builds what a front-first start has left for after the first paint and runs the
    // creation handler; no-op once done.
    void buildRemainingTabs();

    // ---- Error path -------------------------------------------------------------------
    // Where the text of an error raised in a handler goes. The default shows a message
    // box; tests put a collector here so nothing blocks.
    using ErrorSink = std::function<void(const QString &message)>;
    static void setErrorSink(ErrorSink sink);
    static void reportError(const QString &message);

    // Runs a handler. An error ends the handler where it was raised and never reaches
    // Qt's event loop: at the outermost handler its text is reported; inside a handler
    // that was run by another one (a box changed from code), it is kept for that outer
    // handler, which ends with it at its next step through setChecked / passOnError.
    void handle(const std::function<void()> &handler);
    // Changes a check box or radio button from code, running its click handler when the
    // state really changes (radio buttons only when they become checked), and ends the
    // calling handler with that handler's error, if it raised one. Unchecks radio buttons
    // too, which Qt itself refuses for auto-exclusive ones.
    void setChecked(QAbstractButton *button, bool checked);
    // Rethrows the error of a handler that ran inside the current one.
    void passOnError();
    // Runs a step of a handler, then `writeBack`, also when the step raises: what the step
    // had already computed reaches the controls before its error ends the handler.
    template <class Step, class WriteBack>
    static void thenWriteBack(Step &&step, WriteBack &&writeBack)
    {
        try {
            step();
        } catch (...) {
            writeBack();
            throw;
        }
        writeBack();
    }

    // Handler wiring: the event rules of the form, each in one place.
    void onClick(QAbstractButton *button, void (TForm1::*handler)());     // clicked
    void onToggle(QAbstractButton *box, void (TForm1::*handler)());       // every state change
    void onChosen(QRadioButton *radio, void (TForm1::*handler)());        // became checked
    void onPicked(QComboBox *combo, void (TForm1::*handler)());           // user picked an item
    void onEdited(QComboBox *combo, void (TForm1::*handler)());           // user typed
    // User confirmed typed text (Enter or leaving the field), once per change: half-typed
    // text raises nothing and a bad text is told once, as typed.
    void onConfirmed(QComboBox *combo, void (TForm1::*handler)());
    void onValue(QSpinBox *spin, void (TForm1::*handler)());              // value changed

    // ---- Shell -------------------------------------------------------------------------
    QWidget *pnlMain = nullptr;           // the panel filling the window
    QTabWidget *PageControl1 = nullptr;
    QWidget *ts7 = nullptr;
    PortsPage *ts11 = nullptr;
    ClockPage *tsCLK = nullptr;
    UsartPage *ts6 = nullptr;
    DmaPage *ts8 = nullptr;
    RtcPage *ts3 = nullptr;
    HelpPage *ts1 = nullptr;
    void FormCreate();
    void PageControl1Change();
    // The captions of the clock tab's bus clock labels, PCLK1 and PCLK2 of each line: what
    // the USART page reads of the clock tab, handed to it as this one function.
    usart::BusClockCaptions busClocks() const;


    // ---- "ADC1" (ts7) ------------------------------------------------------------------
    QScrollArea *scbAdc = nullptr;
    QTabWidget *pgc1 = nullptr;
    QWidget *ts2 = nullptr, *ts4 = nullptr, *ts5 = nullptr, *ts9 = nullptr, *ts10 = nullptr;
    QPlainTextEdit *mmo2 = nullptr, *mmo1 = nullptr, *mmo10 = nullptr, *mmo11 = nullptr,
                   *mmo12 = nullptr;
    void buildAdcTab();
    void pgc1Change();
    // "Время преобразования": sampling-time selector and time label of channels 0 to 17,
    // the ADC clock, and the TSVREFE box with the lines joining the sensor and Vref+.
    QComboBox *cbb10 = nullptr, *cbb1 = nullptr, *cbb2 = nullptr, *cbb3 = nullptr,
              *cbb4 = nullptr, *cbb5 = nullptr, *cbb6 = nullptr, *cbb7 = nullptr,
              *cbb8 = nullptr, *cbb9 = nullptr, *cbb62 = nullptr, *cbb63 = nullptr,
              *cbb64 = nullptr, *cbb65 = nullptr, *cbb67 = nullptr, *cbb68 = nullptr,
              *cbb11 = nullptr, *cbb41 = nullptr;
    QLabel *lbl178 = nullptr, *lbl4 = nullptr, *lbl140 = nullptr, *lbl143 = nullptr,
           *lbl146 = nullptr, *lbl150 = nullptr, *lbl162 = nullptr, *lbl165 = nullptr,
           *lbl170 = nullptr, *lbl183 = nullptr, *lbl197 = nullptr, *lbl200 = nullptr,
           *lbl203 = nullptr, *lbl206 = nullptr, *lbl209 = nullptr, *lbl212 = nullptr,
           *lbl186 = nullptr, *lbl189 = nullptr;
    QComboBox *cbb12 = nullptr;
    QCheckBox *chk5 = nullptr;
    QWidget *lineTempSensor = nullptr, *lineVref = nullptr;
    // Selector and time label of each channel, channel 0 first.
    static QComboBox *TForm1::*const adcSampleSelectors[18];
    static QLabel *TForm1::*const adcTimeLabels[18];
    void GenerateSampleTimeCode();
    void cbb10Change();
    void cbb12Change();
    void chk5Click();
    // "Инжектированная группа".
    QComboBox *cbb73 = nullptr, *cbb60 = nullptr, *cbb59 = nullptr, *cbb55 = nullptr,
              *cbb54 = nullptr, *cbb61 = nullptr, *cbb70 = nullptr;
    QCheckBox *chk6 = nullptr, *chk2 = nullptr, *chk1 = nullptr;
    QLabel *lbl190 = nullptr, *lbl176 = nullptr, *lbl194 = nullptr, *lbl192 = nullptr,
           *lbl174 = nullptr, *lbl175 = nullptr, *lbl177 = nullptr;
    class QGroupBox *grp2 = nullptr;       // "Источник внеш. запуска"
    QWidget *pnl121 = nullptr;              // timer settings, over the software-start note
    class QLineEdit *medt1 = nullptr;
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
    void chk7Click();
    void chk9Click();
    void rb2Click();
    void rb3Click();
    void cbb69Click();

protected:
    bool event(QEvent *event) override;

private:
    // The page of each tab: diagram area, splitter and code pane(s), before its diagram.
    void layOutAdcPage();

    bool remainingTabsBuilt_ = true;
    int handlerDepth_ = 0;
    std::exception_ptr pendingError_;
};

extern TForm1 *Form1;
