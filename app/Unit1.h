// The one window of the program: seven tabs, each a page of its own (a class that owns its
// diagram, controls, handlers and pane) showing one part of the chip above the pane with
// its generated code; the last tab is the pinout reference.
//
// TForm1 is the shell: the tab set, the error path every handler runs through, the tab
// dispatch and the creation handler. The pages reach nothing of each other; the USART page
// reads the clock tab's bus clocks, the ADC1 page its ADCCLK and device line, and the DMA1
// page the regular group's use of channel 1, each through one function the shell hands it.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>

class AdcPage;
class ClockPage;
class DmaPage;
class HelpPage;
class PortsPage;
class QAbstractButton;
class QMessageBox;
class QTabWidget;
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
    // The message box the default sink shows for `message`, not shown yet: plain text, as
    // the message may quote what the user typed. The caller owns it.
    static QMessageBox *errorBox(const QString &message);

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

    // ---- Shell -------------------------------------------------------------------------
    QWidget *pnlMain = nullptr;           // the panel filling the window
    QTabWidget *PageControl1 = nullptr;
    PortsPage *ts11 = nullptr;
    ClockPage *tsCLK = nullptr;
    UsartPage *ts6 = nullptr;
    DmaPage *ts8 = nullptr;
    RtcPage *ts3 = nullptr;
    AdcPage *ts7 = nullptr;
    HelpPage *ts1 = nullptr;
    void FormCreate();
    void PageControl1Change();

protected:
    bool event(QEvent *event) override;

private:
    bool remainingTabsBuilt_ = true;
    int handlerDepth_ = 0;
    std::exception_ptr pendingError_;
};

extern TForm1 *Form1;
