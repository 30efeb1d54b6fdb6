// The one window of the program: the tabs of the registry (app/Tabs.h), each a page of its
// own (a class that owns its diagram, controls, handlers and pane) showing one part of the
// chip above the pane with its generated code; the last tab is the pinout reference.
//
// TForm1 is the shell: the "Файл" menu and the project it names (title, unsaved state,
// recent projects), the tab set built from the registry, the error path every handler runs
// through, the tab dispatch and the creation handler. The pages reach nothing of each other;
// what the USART page needs of the clock tab comes through the clock tab's published values,
// wired here, as is the board whose instances' claims the port tab's plan shows (the
// descriptors give them, core/BoardClaims.h), and the plan's conflicts, which the pinout
// marks.
#pragma once

#include "app/Tabs.h"
#include "core/Board.h"
#include "core/Peripheral.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <vector>

class AdcPage;
class ClockPage;
class DmaPage;
class HelpPage;
class Page;
class PortsPage;
class QAbstractButton;
class QAction;
class QListWidget;
class QPushButton;
class QMenu;
class QMenuBar;
class QTimer;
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
    // returns). `facesReady`, when given, makes the window's faces ready (Diagram::loadFonts
    // and what it waits for): the frame that measures no text (the menu bar, the board
    // check's button and list) is built before it, the rest after.
    explicit TForm1(QWidget *parent = nullptr, Build build = Build::Whole,
                    const std::vector<TabEntry> &tabs = Tabs(),
                    const std::function<void()> &facesReady = {});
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

    // ---- Project -----------------------------------------------------------------------
    // Write the window's settings to `path` / show the settings of the project file at
    // `path`, as the menu commands do but without dialogs or message boxes. False with the
    // message in `*error` when they fail; nothing changes then (an old file stays as it was,
    // the window and its unsaved state stay as they were).
    bool saveProject(const QString &path, QString *error = nullptr);
    bool openProject(const QString &path, QString *error = nullptr);
    // What the last successful open said of keys it did not know, one message each.
    const QStringList &openWarnings() const { return openWarnings_; }
    // Every tab's settings as the window shows them.
    BoardSettings settings() const;
    // The project file the window shows, empty for none; whether anything changed since
    // it was opened or saved (or since the start, without a file).
    const QString &projectPath() const { return projectPath_; }
    bool isModified() const { return modified_; }
    // Run after any change of a control: updates the unsaved state and the title.
    void noteChange();

    // What the user answers when unsaved changes would be lost. The default asks with a
    // message box; tests put an answer here.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    using UnsavedQuestion = std::function<UnsavedAnswer(const QString &question)>;
    static void setUnsavedQuestion(UnsavedQuestion question);

    // The "Файл" menu.
    QMenuBar *mnbMain = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *actNew = nullptr, *actOpen = nullptr, *actSave = nullptr, *actSaveAs = nullptr,
            *actExport = nullptr, *actQuit = nullptr;
    // The commands as the menu runs them, with their dialogs and questions.
    void newProject();
    void openProjectAsked(const QString &path = QString());  // a dialog when `path` is empty
    bool saveProjectAsked();
    bool saveProjectAs();
    void exportCode();
    // Writes the board's code to `path` and its header beside it, as "Экспорт кода…" does
    // once its dialog has a name; false with the message in `*error` (nothing written then).
    bool exportCodeTo(const QString &path, QString *error = nullptr);
    // Opens `path` as "Открыть…" does, once the window is whole (after the first paint of a
    // front-first start): `korvel FILE`.
    void openWhenBuilt(const QString &path);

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
    // The pages in the order of the tabs.
    const std::vector<Page *> &pages() const { return pages_; }
    void FormCreate();
    void PageControl1Change();

    // ---- The board's check ---------------------------------------------------------------
    // The button beside the tabs tells what the check finds ("Проверка: замечаний нет",
    // "Проверка: 1 ошибка, 2 предупреждения"), in a red that reads on the palette in use
    // while there is an error; a click shows or hides the list of verdicts below the tabs,
    // and a double click (or Enter) on a row brings its tab, instance and control to the
    // front. Both follow every change.
    QPushButton *btnBoardCheck = nullptr;
    QListWidget *lstBoardCheck = nullptr;
    const std::vector<core::Verdict> &verdicts() const { return verdicts_; }
    // Checks the board as the window shows it now (again only when it changed).
    void updateBoardCheck();
    // Brings the verdict of the list's row to the front.
    void showVerdict(int row);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenu();
    void buildBoardCheck();
    void checkBoard(const BoardSettings &board);
    void paintBoardCheck();  // the button's colour for the palette in use
    void makePages();     // the pages of the registry, the front one built
    void showBoard(const BoardSettings &board);
    // Run with the board after a change: the pages that depend on which instances are in the
    // board follow when that changed.
    void followBoard(const BoardSettings &board);
    // Asks what to do with unsaved changes before they would be lost; false: stop.
    bool unsavedChangesHandled();
    void updateTitle();
    void rememberRecent(const QString &path);
    void writeRecent();  // the projects still to go into the recent list, now
    void fillRecentMenu();
    void tell(const QString &message);  // a plain-text message about a project file

    std::vector<TabEntry> tabs_;
    std::vector<Page *> pages_;
    QString projectPath_;
    BoardSettings savedSettings_;  // as opened or saved last (the start state without a file)
    bool modified_ = false;
    bool showingBoard_ = false;    // controls are being set from settings
    std::vector<bool> boardShape_; // which instances are in the board, in registry order
    QStringList openWarnings_;
    QAction *recentSeparator_ = nullptr;  // before the recent projects, after "Экспорт кода…"
    std::vector<QAction *> recentActions_;
    QStringList recentToWrite_;    // opened or saved since the recent list was written, oldest first
    QTimer *recentWrite_ = nullptr;
    bool remainingTabsBuilt_ = true;
    QString openWhenBuilt_;
    int handlerDepth_ = 0;
    std::exception_ptr pendingError_;
    std::vector<core::Verdict> verdicts_;
    BoardSettings checkedBoard_;   // the settings the verdicts are of
    bool boardChecked_ = false;
};

extern TForm1 *Form1;
