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
class HelpPage;
class PortsPage;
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
    QWidget *tsCLK = nullptr, *ts6 = nullptr, *ts8 = nullptr, *ts7 = nullptr;
    PortsPage *ts11 = nullptr;
    RtcPage *ts3 = nullptr;
    HelpPage *ts1 = nullptr;
    void FormCreate();
    void PageControl1Change();
    // The captions of the clock tab's bus clock labels, PCLK1 and PCLK2 of each line: what
    // the USART page reads of the clock tab, handed to it as this one function.
    usart::BusClockCaptions busClocks() const;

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
    void layOutClockPage();
    void layOutUsartPage();
    void layOutDmaPage();
    void layOutAdcPage();

    bool remainingTabsBuilt_ = true;
    int handlerDepth_ = 0;
    std::exception_ptr pendingError_;
};

extern TForm1 *Form1;
