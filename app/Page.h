// A tab page of the window: owns its controls, its handlers, its diagram and its pane, and
// reaches nothing of the other pages. Handlers run through the window's error path.
//
// A page shows its tab's settings struct (a plain struct of the tab's module, part of
// BoardSettings): each control is bound to one field, which follows the control whenever it
// changes (by the user or from code), before the control's handler runs. The handlers and
// generators compute from the struct, never from a caption read back.
#pragma once

#include "gpio/DebugPort.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>

struct BoardSettings;
class QLineEdit;
class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class TForm1;

namespace ToolsClock {
struct ClockOutputs;
}
namespace Diagram {
class Canvas;
class ScrollBox;
}

class Page : public QWidget {
public:
    // An empty page named `name`; build() fills it.
    Page(TForm1 &form, const char *name);
    // Builds the page's diagram, pane and handlers; once.
    void build();
    bool isBuilt() const { return built_; }

    // ---- The tab's settings -----------------------------------------------------------------
    // Copies the page's struct into its part of `board`.
    virtual void store(BoardSettings &board) const = 0;
    // Shows `board`'s part for this page: every control set to it (no handler runs for
    // that), then everything the page derives from it (captions, colours, which parts show,
    // which controls take input), and each pane holding its whole code. The page is built.
    // Throws, as the tab's handlers do, for a typed value the tab cannot generate code for
    // (what the run wrote before stays shown).
    void show(const BoardSettings &board);
    // The two steps of show(), for a window that sets every page's controls before any page
    // derives what follows (a page may derive from what another tab holds).
    void showControls(const BoardSettings &board);
    void showDerivedState() { showDerived(); }

    // ---- Tab dispatch -------------------------------------------------------------------
    // Run for every page whenever another tab is brought to the front, before the front
    // page's broughtToFront.
    virtual void anyTabShown() {}
    // Run when this page has been brought to the front.
    virtual void broughtToFront() {}
    // What the clock tab publishes (the device line, the exact bus clocks), whenever it
    // changes: every page but the clock tab's own hears of it.
    virtual void setClock(const ToolsClock::ClockOutputs &) {}
    // The board's debug port (the ports tab's plan), which a store of AFIO_MAPR writes
    // whole: given with the board (setControls) and whenever the user picks another.
    virtual void setDebugPort(gpio::DebugPort) {}
    // A verdict of the board's check brought to the front (its tab is in front already): the
    // page shows the verdict's instance, then puts the focus on the control of its setting
    // (a project key, "clock.stm32f103.ahb_prescaler", "ports.plan[2].mode"). A page that
    // has one instance, or no control for a key, leaves the default: nothing changes.
    virtual void showInstance(int instance) { (void)instance; }
    virtual void focusSetting(const std::string &key) { (void)key; }
    // Sets a tool tip, leaving it alone when it is already that text. A tip is plain text
    // (lines broken by '\n'); one that Qt would take for markup is escaped, since a tip may
    // quote what the user typed.
    static void setTip(QWidget *widget, const std::string &tip);
    // Sets a tool tip written as rich text (a table), which escapes every text it quotes; a
    // tip that starts with no tag is plain text, as for setTip.
    static void setRichTip(QWidget *widget, const std::string &tip);

protected:
    virtual void buildPage() = 0;
    // The work of show(), with the page's handlers silenced while controls are set.
    virtual void setControls(const BoardSettings &board) = 0;
    virtual void showDerived() = 0;

    // One-line bindings of a control to its field (see above). Connect them before the
    // control's handlers.
    void bind(QAbstractButton *box, bool &field);              // checked
    void bind(QComboBox *combo, int &field);                  // item position
    void bindText(QComboBox *combo, std::string &field);      // text shown
    void bind(QSpinBox *spin, int &field);                    // value
    void bindText(QLineEdit *edit, std::string &field);       // text
    // A selector whose item positions stand for the values of `field`'s type in their order
    // (an enum, or false and true).
    template <class E> void bindItem(QComboBox *combo, E &field)
    {
        field = static_cast<E>(itemOf(combo));
        wireItem(combo, [&field](int position) { field = static_cast<E>(position); });
    }
    // A radio button that puts `value` into `field` when it becomes checked.
    template <class E> void bindChoice(QRadioButton *radio, E &field, E value)
    {
        wireChecked(radio, [&field, value] { field = value; });
    }
    // Of a project key: the key after its tables ("usart.usart2.in_board" -> "in_board"), and
    // the number after `prefix` ("adc.injected.channel_3", "adc.injected.channel_" -> 3; 0 for
    // none).
    static std::string KeyName(const std::string &key);
    static int NumberAfter(const std::string &key, const std::string &prefix);
    // Brings the page's control named `name` before the user: the sub-tab that holds it to
    // the front, scrolled into view, the focus on it. Nothing for a name the page lacks.
    void bringControl(const char *name);
    // Whether show() is setting the controls now (handlers of the page's own do not run).
    bool showingSettings() const { return showing_; }
    // Sets a control from code without its handler running (bindings still follow).
    static void setBox(QAbstractButton *box, bool checked);
    static void setItem(QComboBox *combo, int position);
    static void setText(QComboBox *combo, const std::string &text);
    // Run by build() right after buildPage(): gives the page's labels the tool tips of their
    // start captions, before the user changes anything.
    virtual void tipStartState() {}

    // The shell's error path, for handlers that change a box from code or run another
    // handler: see TForm1.
    void setChecked(QAbstractButton *button, bool checked);
    void passOnError();
    void handle(const std::function<void()> &handler);

    // Handler wiring: the event rules of the form, each in one place.
    template <class P> void onClick(QAbstractButton *button, void (P::*handler)())
    {
        wireClick(button, bound(handler));
    }
    template <class P> void onToggle(QAbstractButton *box, void (P::*handler)())
    {
        wireToggle(box, bound(handler));
    }
    template <class P> void onChosen(QRadioButton *radio, void (P::*handler)())
    {
        wireChosen(radio, bound(handler));
    }
    template <class P> void onPicked(QComboBox *combo, void (P::*handler)())
    {
        wirePicked(combo, bound(handler));
    }
    template <class P> void onConfirmed(QComboBox *combo, void (P::*handler)())
    {
        wireConfirmed(combo, bound(handler));
    }
    // Enter pressed in a selector's edit field, once per key press (an editable QComboBox
    // hands the key its field ignores back to the field, which reports it again).
    template <class P> void onEnter(QComboBox *combo, void (P::*handler)())
    {
        wireEnter(combo, bound(handler));
    }
    template <class P> void onValue(QSpinBox *spin, void (P::*handler)())
    {
        wireValue(spin, bound(handler));
    }

    // The stops of the Tab key on this page, in the order a person reads the page: the
    // controls along the signal flow, the code pane last; Tab from the pane goes on to the
    // window's tab bar, Shift+Tab walks back the same way. Hidden and disabled stops are
    // passed over. Every control of the page that takes the focus is one of them.
    void tabOrder(std::initializer_list<QWidget *> stops);

    // Page layouts: the page as one column.
    QVBoxLayout *column();
    // A scroll box showing a light-green diagram area of `size`, `height` pixels high (less
    // in a window too small for it).
    Diagram::ScrollBox *scrollBox(const char *name, const char *areaName, QSize size, int height,
                                  Diagram::Canvas **area);
    // Below the diagram area `top` in `layout`: a splitter bar `barHeight` pixels high
    // sharing the height between the two (none when `barName` is null), and the code pane
    // taking the rest.
    QPlainTextEdit *underDiagram(QVBoxLayout *layout, QWidget *top, const char *barName,
                                 int barHeight, QWidget **bar, const char *paneName);

    // Runs `touched` whenever the user (mouse or keyboard) changes one of `controls`, or any
    // control inside them: a button clicked, an item picked, a text typed, a spin value
    // stepped or typed. What the program sets itself (the start, a handler's rules, opening a
    // file) does not count. The instance a page shows goes into the board this way.
    void onUserChange(std::initializer_list<QWidget *> controls, std::function<void()> touched);

    TForm1 &form;

private:
    template <class P> std::function<void()> bound(void (P::*handler)())
    {
        P *self = static_cast<P *>(this);
        return [self, handler] { (self->*handler)(); };
    }
    void wireClick(QAbstractButton *button, std::function<void()> handler);
    void wireToggle(QAbstractButton *box, std::function<void()> handler);
    void wireChosen(QRadioButton *radio, std::function<void()> handler);
    void wirePicked(QComboBox *combo, std::function<void()> handler);
    void wireConfirmed(QComboBox *combo, std::function<void()> handler);
    void wireEnter(QComboBox *combo, std::function<void()> handler);
    void wireValue(QSpinBox *spin, std::function<void()> handler);
    void wireChecked(QRadioButton *radio, std::function<void()> onChecked);
    void wireItem(QComboBox *combo, std::function<void(int)> onItem);
    static int itemOf(const QComboBox *combo);
    // Runs a wired handler unless the page is showing settings.
    void runHandler(const std::function<void()> &handler);

    bool built_ = false;
    bool showing_ = false;  // show() is setting controls: their handlers do not run
};
