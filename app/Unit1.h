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

class AdcPage;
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
class RtcPage;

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
    QWidget *ts11 = nullptr, *tsCLK = nullptr, *ts6 = nullptr, *ts8 = nullptr, *ts1 = nullptr;
    RtcPage *ts3 = nullptr;
    AdcPage *ts7 = nullptr;
    void FormCreate();
    void PageControl1Change();
    // The captions of the clock tab's bus clock labels, PCLK1 and PCLK2 of each line: what
    // the USART page reads of the clock tab, handed to it as this one function.
    usart::BusClockCaptions busClocks() const;

    // ---- "Порты" (ts11): GPIO pin ------------------------------------------------------
    QScrollArea *scbPorts = nullptr;       // scroll box holding the pin diagram
    QWidget *pnlPortsDiagram = nullptr;    // the light-green drawing area inside it
    QPlainTextEdit *mmo9 = nullptr;
    void buildPortsTab();
    // Action buttons (block on the left of the drawing).
    QWidget *pnlPortButtons = nullptr;
    QPushButton *btn6 = nullptr, *btn5 = nullptr;
    QWidget *grp21 = nullptr, *grp22 = nullptr;    // groups "Вход" and "Выход"
    QPushButton *btn7 = nullptr, *btn8 = nullptr;
    QPushButton *btn10 = nullptr, *btn11 = nullptr, *btn12 = nullptr;
    // Input stage: the pull network, the Schmitt trigger and the two input kinds.
    QWidget *pnl106 = nullptr;
    QWidget *pnl107 = nullptr, *pnl108 = nullptr;   // pull-up to "+V", pull-down to "GND"
    QWidget *wirePullUp = nullptr, *wirePullDown = nullptr;
    QWidget *wirePullJunction = nullptr, *dotPullJunction = nullptr;
    QCheckBox *chk42 = nullptr, *chk43 = nullptr;   // pull-up, pull-down
    QRadioButton *rb65 = nullptr, *rb66 = nullptr;  // analog, digital
    // Output stage: the output control, the two transistors and the output type.
    QWidget *pnl105 = nullptr;
    QWidget *pnl104 = nullptr, *pnl102 = nullptr;   // P-MOS to "+V", N-MOS to "GND"
    QWidget *wirePmosGate = nullptr, *dotTransistors = nullptr;
    QRadioButton *rb62 = nullptr, *rb61 = nullptr;  // general purpose, alternate function
    QComboBox *cbb58 = nullptr;
    // The pin: port and pin lists, direction and speed, the MODE / CNF indicators.
    QComboBox *cbb56 = nullptr, *cbb57 = nullptr;
    QRadioButton *rb67 = nullptr;
    QWidget *grp20 = nullptr;                      // group "Выход" of the speeds
    QRadioButton *rb60 = nullptr, *rb64 = nullptr, *rb63 = nullptr;  // 2, 10, 50 MHz
    QLabel *lbl157 = nullptr, *lbl158 = nullptr;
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
    void GeneratePinConfig();
    void ShowPinCircuit();  // shows and hides the parts of the drawing the pin uses
    // The action buttons' snippets.
    void btn9Click();   // "Тактирование порта" (btn6)
    void btn5Click();
    void btn10Click();
    void btn11Click();
    void btn12Click();
    void btn7Click();
    void btn8Click();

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
    // STM32F100xx diagram (in pnl8).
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

    // ---- "USART" (ts6) -----------------------------------------------------------------
    QWidget *spl2 = nullptr;
    QWidget *pnl46 = nullptr;              // USART diagram panel
    QComboBox *cbbUsartNumb = nullptr;
    QPlainTextEdit *mmo7 = nullptr;
    QWidget *pnlUsart = nullptr;            // the USART block
    // Pins of the first pin group: TX, RX, CTS, RTS.
    QLabel *pnl49 = nullptr, *pnl48 = nullptr, *pnl52 = nullptr, *pnl51 = nullptr;
    QWidget *pnlUsartDefault = nullptr;     // panel of the "Default" button
    QRadioButton *rb36 = nullptr;          // "Default"
    QWidget *pnl53 = nullptr;               // remap pin group of USART1: PB6, PB7, "Remap"
    QLabel *pnl55 = nullptr, *pnl54 = nullptr;
    QRadioButton *rb37 = nullptr;          // "Remap"
    QWidget *pnlUsartRemapWires = nullptr; // the TX/RX branches to the remap group
    // Bus box and clock-enable bit.
    QLabel *lbl110 = nullptr, *lbl111 = nullptr, *lbl80 = nullptr;
    QCheckBox *chk24 = nullptr;
    QLabel *lbl112 = nullptr, *lbl113 = nullptr;
    // Baud rate, BRR and its error.
    QComboBox *cbb34 = nullptr;
    QLabel *lbl108 = nullptr, *lbl114 = nullptr;
    // Frame format: word length, stop bits.
    QRadioButton *rb38 = nullptr, *rb39 = nullptr;
    QRadioButton *rb40 = nullptr, *rb41 = nullptr, *rb42 = nullptr, *rb43 = nullptr;
    // "Включить" and the interrupts.
    QCheckBox *chk27 = nullptr, *chk28 = nullptr, *chk29 = nullptr;
    QWidget *pnlRxne = nullptr;             // panel of chk26, carries the ORE hint
    QCheckBox *chk26 = nullptr, *chk25 = nullptr, *chk30 = nullptr;
    void buildUsartTab();
    void GenerateUsartCode();
    void cbbUsartNumbChange();
    void rb36Click();
    void rb37Click();
    void cbb34Change();
    void chk24Click();

    // ---- "DMA1" (ts8) ------------------------------------------------------------------
    QWidget *spl1 = nullptr;
    QScrollArea *scbDma = nullptr;
    QWidget *pnlDmaDiagram = nullptr;
    QPlainTextEdit *mmo5 = nullptr;
    QComboBox *cbb35 = nullptr;            // channel
    QRadioButton *rb44 = nullptr, *rb45 = nullptr, *rb46 = nullptr, *rb47 = nullptr,
                 *rb48 = nullptr, *rb49 = nullptr, *rb50 = nullptr;  // requests of the channel
    QLabel *lbl123 = nullptr;              // heading of the request box
    QLabel *lbl124 = nullptr;              // heading of the memory box
    QLabel *pnl67 = nullptr;               // memory box, its caption names the buffer
    QComboBox *cbb39 = nullptr;            // buffer size
    QComboBox *cbb37 = nullptr;            // peripheral data size
    QCheckBox *chk33 = nullptr;            // peripheral pointer increment
    QComboBox *cbb38 = nullptr;            // memory data size
    QCheckBox *chk31 = nullptr;            // memory pointer increment
    QRadioButton *rb51 = nullptr, *rb52 = nullptr;  // read from peripheral / from memory
    QComboBox *cbb40 = nullptr;            // channel priority
    QCheckBox *chk32 = nullptr;            // circular mode
    QCheckBox *chk34 = nullptr, *chk35 = nullptr, *chk36 = nullptr;  // half, complete, error
    void buildDmaTab();
    void cbb35Change();
    void cbb38Change();
    void FillDmaRequests();
    void ReadDmaRequest();
    void SelectDmaRequest();
    void GenerateDmaCode();

    // ---- "Справка" (ts1): pinout reference ---------------------------------------------
    QComboBox *cbb17 = nullptr;
    QTableWidget *sg = nullptr;
    void buildHelpTab();
    void cbb17Click();
    void FillPinTable_100();
    void FillPinTable_103();

protected:
    bool event(QEvent *event) override;

private:
    // The page of each tab: diagram area, splitter and code pane(s), before its diagram.
    void layOutPortsPage();
    void layOutClockPage();
    void layOutUsartPage();
    void layOutDmaPage();

    bool remainingTabsBuilt_ = true;
    int handlerDepth_ = 0;
    std::exception_ptr pendingError_;
};

extern TForm1 *Form1;
