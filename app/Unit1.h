// The one window of the program: seven tabs, each a diagram of one part of the chip
// above the pane with its generated code.
//
// Every control is a member named as the form names it and carries that name as its
// Qt objectName. Handlers are named after the control and the event that run them.
// The tabs are built and handled in files of their own (Form<Tab>.cpp, Handlers<Tab>.cpp);
// this header groups their members by tab.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>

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

class TForm1 : public QWidget {
public:
    // Sets Form1, builds every tab, then runs FormCreate.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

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

    // Handler wiring: the event rules of the form, each in one place.
    void onClick(QAbstractButton *button, void (TForm1::*handler)());     // clicked
    void onToggle(QAbstractButton *box, void (TForm1::*handler)());       // every state change
    void onChosen(QRadioButton *radio, void (TForm1::*handler)());        // became checked
    void onPicked(QComboBox *combo, void (TForm1::*handler)());           // user picked an item
    void onEdited(QComboBox *combo, void (TForm1::*handler)());           // user typed
    void onValue(QSpinBox *spin, void (TForm1::*handler)());              // value changed

    // ---- Shell -------------------------------------------------------------------------
    QWidget *pnlMain = nullptr;           // the panel filling the window
    QTabWidget *PageControl1 = nullptr;
    QWidget *ts11 = nullptr, *tsCLK = nullptr, *ts6 = nullptr, *ts8 = nullptr,
            *ts3 = nullptr, *ts7 = nullptr, *ts1 = nullptr;
    void FormCreate();
    void PageControl1Change();

    // ---- "Порты" (ts11): GPIO pin ------------------------------------------------------
    QScrollArea *scbPorts = nullptr;       // scroll box holding the pin diagram
    QWidget *pnlPortsDiagram = nullptr;    // the light-green drawing area inside it
    QPlainTextEdit *mmo9 = nullptr;
    void buildPortsTab();

    // ---- "Тактирование" (tsCLK): clock tree --------------------------------------------
    QToolBar *tlb1 = nullptr;
    QComboBox *cbb25 = nullptr;
    QToolButton *btn3 = nullptr;
    QCheckBox *chk23 = nullptr;
    QWidget *spl3 = nullptr;
    QWidget *pnl8 = nullptr;               // STM32F100xx diagram area
    QWidget *pnl100 = nullptr;             // STM32F103xx diagram, inside pnl8
    // Bus clock labels, read by the USART tab: PCLK1 and PCLK2 of each device line.
    QLabel *lbl48 = nullptr, *lbl49 = nullptr, *lblPCLK1 = nullptr, *lblPCLK2 = nullptr;
    QPlainTextEdit *mmo4 = nullptr;
    void buildClockTab();

    // ---- "USART" (ts6) -----------------------------------------------------------------
    QWidget *spl2 = nullptr;
    QWidget *pnl46 = nullptr;              // USART diagram panel
    QComboBox *cbbUsartNumb = nullptr;
    QPlainTextEdit *mmo7 = nullptr;
    void buildUsartTab();
    void GenerateUsartCode();

    // ---- "DMA1" (ts8) ------------------------------------------------------------------
    QWidget *spl1 = nullptr;
    QScrollArea *scbDma = nullptr;
    QWidget *pnlDmaDiagram = nullptr;
    QPlainTextEdit *mmo5 = nullptr;
    void buildDmaTab();
    void SelectDmaRequest();

    // ---- "RTC" (ts3) -------------------------------------------------------------------
    QWidget *spl4 = nullptr;
    QScrollArea *scbRtc = nullptr;
    QWidget *pnlRtcDiagram = nullptr;
    QPlainTextEdit *mmo8 = nullptr;
    void buildRtcTab();
    void GenerateRtcCode();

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
    QFrame *pnl121 = nullptr;              // timer settings, over the software-start note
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

    // ---- "Справка" (ts1): pinout reference ---------------------------------------------
    QComboBox *cbb17 = nullptr;
    QTableWidget *sg = nullptr;
    void buildHelpTab();
    void cbb17Click();
    void FillPinTable_100();
    void FillPinTable_103();

private:
    int handlerDepth_ = 0;
    std::exception_ptr pendingError_;
};

extern TForm1 *Form1;
