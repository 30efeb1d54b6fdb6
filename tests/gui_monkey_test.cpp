// A user who tries everything: thousands of random actions per seed on whatever control of
// the tab in front is visible and enabled (clicks, picks, arrow keys, typed and pasted
// texts, good and bad), tab and sub-tab switches, and changes of the decimal separator.
//
// After every action: nothing crashed, no exception came out of a handler, every error
// the window reported has a readable message, no dialog is left open, and the rules that
// tie the controls together still hold. A rule whose controls are not on the window is
// skipped.
//
// The seeds are fixed, so a run repeats itself action for action. Every action is written
// to gui_monkey_seed<N>.log in the working folder as it is taken (kept when the seed fails
// or the program dies, or always with KORVEL_MONKEY_KEEP_LOG=1); a failure prints the seed,
// the last actions and the command that replays it. KORVEL_MONKEY_SEEDS=5,6,7 runs other
// seeds, KORVEL_MONKEY_ACTIONS=N another number of actions per seed.
#include "GuiTest.h"

#include "app/ClockPage.h"

#include "app/Diagram.h"
#include "clock/ToolsClock.h"
#include "usart/Usart.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_SANITIZED 1
#include <sanitizer/common_interface_defs.h>
#else
#define KORVEL_SANITIZED 0
#endif

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::uint32_t> seeds()
{
    std::vector<std::uint32_t> list;
    if (const char *env = std::getenv("KORVEL_MONKEY_SEEDS")) {
        for (const QString &s : QString::fromLatin1(env).split(QLatin1Char(','), Qt::SkipEmptyParts))
            list.push_back(s.trimmed().toUInt());
    }
    if (list.empty()) list = {1, 2, 3, 20261220};
    return list;
}

int actionsPerSeed()
{
    const char *env = std::getenv("KORVEL_MONKEY_ACTIONS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 2000;
}

// Texts a user may type or paste: values the selectors offer and ones they do not.
QStringList typedTexts()
{
    return {
        QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-1"),
        QStringLiteral("4294967296"), QStringLiteral("1e999"), QStringLiteral("12,5"),
        QStringLiteral("12.5"), QString(300, QLatin1Char('9')),
        QStringLiteral("x") + QString(200, QChar(0x0416)),  // a long Cyrillic text
        QStringLiteral("٣"), QStringLiteral("１２"), QStringLiteral("９６００"),
        QStringLiteral("8MHz"), QStringLiteral("8,5MHz"), QStringLiteral("8.5MHz"),
        QStringLiteral("MHz"), QStringLiteral(" 8MHz"), QStringLiteral("72MHz"),
        QStringLiteral("9600"), QStringLiteral("115200"), QStringLiteral("31250"),
        QStringLiteral("2400"), QStringLiteral("1"), QStringLiteral("32"), QStringLiteral("64"),
        QStringLiteral("-0"), QStringLiteral("+5"), QStringLiteral("0x10"), QStringLiteral(" "),
        QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("2147483648"),
        QStringLiteral("99999999999999999999"), QStringLiteral("1.5"), QStringLiteral("1,5"),
        QStringLiteral("Канал 9"), QStringLiteral("USART4"),
    };
}

// Messages of the C++ library itself: the user would see them if a handler let a
// library error through instead of its own conversion error.
bool looksLikeLibraryText(const QString &m)
{
    static const char *exact[] = {"stoi", "stol", "stoll", "stoul", "stoull", "stof", "stod",
                                  "stold", "std::exception", "Неизвестная ошибка"};
    for (const char *e : exact)
        if (m == QString::fromUtf8(e)) return true;
    for (const char *p : {"basic_string", "vector::", "map::at", "std::", "bad_", "_M_"})
        if (m.contains(QLatin1String(p))) return true;
    return false;
}

// The running seed and action, for a message on a fatal signal.
struct CrashNote {
    char text[512] = {};
} crashNote;
struct sigaction previousAction[32];

void writeCrashNote()
{
    if (!crashNote.text[0]) return;  // between seeds: nothing to say
    const char head[] = "\n*** gui_monkey_test died: ";
    [[maybe_unused]] ssize_t w = write(STDERR_FILENO, head, sizeof head - 1);
    w = write(STDERR_FILENO, crashNote.text, std::strlen(crashNote.text));
    w = write(STDERR_FILENO, "\n", 1);
}

// Says which seed and action died, then hands the signal on to whoever handled it before
// (a sanitizer's report, or the default action).
void onFatalSignal(int sig, siginfo_t *info, void *context)
{
    writeCrashNote();
    const struct sigaction &before = previousAction[sig];
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
        before.sa_sigaction(sig, info, context);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
        return;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void catchFatalSignals()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigaction(sig, &action, &previousAction[sig]);
    }
#if KORVEL_SANITIZED
    __sanitizer_set_death_callback(writeCrashNote);  // a sanitizer's own report ends the run
#endif
}

QString shown(const QString &text)
{
    if (text.size() <= 40) return QLatin1Char('"') + text + QLatin1Char('"');
    return QStringLiteral("<%1 chars \"%2...\">").arg(text.size()).arg(text.left(12));
}

}  // namespace

class GuiMonkey : public GuiTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override
    {
        savedSeparator_ = Diagram::decimalSeparator();
        Diagram::setDecimalSeparator(GetParam() % 2 ? "," : ".");  // odd seeds start with a comma
        GuiTest::SetUp();
        catchFatalSignals();
        // A dialog opened by a handler would wait for a user forever: close it and say so.
        dialogGuard_ = new QTimer(window.get());
        QObject::connect(dialogGuard_, &QTimer::timeout, window.get(), [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialogs_ << modal->metaObject()->className() + QStringLiteral(" ") +
                                modal->windowTitle();
                modal->close();
                if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
            }
        });
        dialogGuard_->start(50);
    }

    void TearDown() override
    {
        GuiTest::TearDown();
        Diagram::setDecimalSeparator(savedSeparator_);
        crashNote.text[0] = 0;
    }

    // ---- Looking up controls (absent ones are no failure here) --------------------------
    template <class W> W *ctl(const char *name) const
    {
        QPointer<QObject> &cached = lookup_[name];
        if (!cached) cached = window->findChild<QObject *>(QString::fromLatin1(name));
        return qobject_cast<W *>(cached.data());
    }
    bool checked(const char *name) const
    {
        auto *b = ctl<QAbstractButton>(name);
        return b && b->isChecked();
    }
    // How many of the named buttons are checked; nullopt when one of them is missing.
    std::optional<int> checkedCount(std::initializer_list<const char *> names) const
    {
        int n = 0;
        for (const char *name : names) {
            auto *b = ctl<QAbstractButton>(name);
            if (!b) return std::nullopt;
            n += b->isChecked();
        }
        return n;
    }
    QString text(const char *labelName) const
    {
        auto *l = ctl<QLabel>(labelName);
        return l ? l->text() : QString();
    }

    // ---- The rules between controls -----------------------------------------------------
    // Always: must hold after every action. Suspendable: may be left half-done by a failed
    // handler of one of its triggers; suspended until the next action on a trigger ends
    // without error. Fresh: checked only right after an error-free action on a trigger.
    enum class When { Always, Suspendable, Fresh };
    struct Rule {
        const char *name;
        When when;
        QStringList triggers;
        std::function<std::optional<QString>()> broken;  // a description when it does not hold
        bool suspended = false;
    };

    std::optional<QString> exactlyOne(std::initializer_list<const char *> names) const
    {
        const auto n = checkedCount(names);
        if (!n || *n == 1) return std::nullopt;
        QStringList on;
        for (const char *name : names)
            if (checked(name)) on << QString::fromLatin1(name);
        return QStringLiteral("%1 checked: [%2]").arg(*n).arg(on.join(QLatin1Char(' ')));
    }
    std::optional<QString> atMostOne(std::initializer_list<const char *> names) const
    {
        const auto n = checkedCount(names);
        if (!n || *n <= 1) return std::nullopt;
        return QStringLiteral("%1 checked").arg(*n);
    }
    static std::optional<QString> differ(const char *what, const QString &expected,
                                         const QString &actual)
    {
        if (expected == actual) return std::nullopt;
        return QStringLiteral("%1 reads %2, expected %3")
            .arg(QString::fromLatin1(what), shown(actual), shown(expected));
    }
    // Position of the item a selector's text names, -1 when it names none.
    static int positionOf(const QComboBox *c) { return c->findText(c->currentText(), Qt::MatchExactly); }

    std::vector<Rule> rules() const
    {
        const QStringList usartControls = {
            QStringLiteral("cbbUsartNumb"), QStringLiteral("rb36"), QStringLiteral("rb37"),
            QStringLiteral("cbb34"), QStringLiteral("rb38"), QStringLiteral("rb39"),
            QStringLiteral("rb40"), QStringLiteral("rb41"), QStringLiteral("rb42"),
            QStringLiteral("rb43"), QStringLiteral("chk24"), QStringLiteral("chk25"),
            QStringLiteral("chk26"), QStringLiteral("chk27"), QStringLiteral("chk28"),
            QStringLiteral("chk29"), QStringLiteral("tab:ts6")};
        const QStringList rtcControls = {
            QStringLiteral("rb53"), QStringLiteral("rb54"), QStringLiteral("rb55"),
            QStringLiteral("cbb36"), QStringLiteral("chk37"), QStringLiteral("chk39"),
            QStringLiteral("chk40")};
        auto fieldBits = [](int position) {
            return QStringLiteral("%1").arg(position, 4, 2, QLatin1Char('0'));
        };
        return {
            // Clock tree
            {"one system clock source (STM32F100xx diagram)", When::Always, {},
             [this] { return exactlyOne({"rb26", "rb27", "rb28"}); }},
            {"one system clock source (STM32F103xx diagram)", When::Always, {},
             [this] { return exactlyOne({"rb31", "rb32", "rb33"}); }},
            {"one PLL source per diagram", When::Always, {},
             [this]() -> std::optional<QString> {
                 if (auto f = exactlyOne({"rb24", "rb25"})) return QStringLiteral("F100: ") + *f;
                 if (auto f = exactlyOne({"rb29", "rb30"})) return QStringLiteral("F103: ") + *f;
                 return exactlyOne({"rb34", "rb35"});
             }},
            {"the published device line follows the device selector", When::Always, {},
             [this]() -> std::optional<QString> {
                 auto *c = ctl<QComboBox>("cbb25");
                 if (!c || !ctl<QWidget>("rb26") || !ctl<QWidget>("cbb19")) return std::nullopt;  // no clock tab yet
                 if ((c->currentIndex() != 0) == publishedF103()) return std::nullopt;
                 return QStringLiteral("published line F103 %1 with cbb25 at %2")
                     .arg(publishedF103()).arg(c->currentIndex());
             }},
            {"STM32F103xx diagram shown exactly for STM32F103xx", When::Suspendable,
             {QStringLiteral("cbb25")},
             [this]() -> std::optional<QString> {
                 auto *c = ctl<QComboBox>("cbb25");
                 auto *f103 = ctl<QWidget>("pnl100");
                 if (!c || !f103 || !ctl<QWidget>("rb26") || !ctl<QWidget>("cbb19")) return std::nullopt;
                 if (f103->isHidden() == (c->currentIndex() == 0)) return std::nullopt;
                 return QStringLiteral("pnl100 hidden %1 with cbb25 at %2")
                     .arg(f103->isHidden()).arg(c->currentIndex());
             }},
            {"PLL factor field follows its selector", When::Fresh,
             {QStringLiteral("cbb19"), QStringLiteral("cbb27")},
             [this, fieldBits]() -> std::optional<QString> {
                 for (auto [combo, label] : {std::pair{"cbb19", "lbl12"}, std::pair{"cbb27", "lbl86"}}) {
                     auto *c = ctl<QComboBox>(combo);
                     if (!c || !ctl<QLabel>(label) || lastTarget_ != QLatin1String(combo)) continue;
                     return differ(label, QStringLiteral("PLLMUL[3:0]=") + fieldBits(c->currentIndex()),
                                   text(label));
                 }
                 return std::nullopt;
             }},
            // GPIO pin
            {"one pin mode", When::Always, {},
             [this] { return exactlyOne({"rb67", "rb60", "rb64", "rb63"}); }},
            {"at most one input kind", When::Always, {},
             [this] { return atMostOne({"rb65", "rb66"}); }},
            {"one output function", When::Always, {},
             [this] { return exactlyOne({"rb62", "rb61"}); }},
            {"at most one pull box ticked", When::Always, {},
             [this] { return atMostOne({"chk42", "chk43"}); }},
            {"no pull resistor on an analog input", When::Always, {},
             [this]() -> std::optional<QString> {
                 if (!ctl<QWidget>("rb65") || !checked("rb65")) return std::nullopt;
                 if (!checked("chk42") && !checked("chk43")) return std::nullopt;
                 return QStringLiteral("rb65 checked with a pull box ticked");
             }},
            {"MODE/CNF labels match the pin controls", When::Always, {},
             [this]() -> std::optional<QString> { return pinFieldsBroken(); }},
            {"drawing of the pin follows its configuration", When::Always, {},
             [this]() -> std::optional<QString> { return pinDrawingBroken(); }},
            // USART
            {"one USART1 pin group", When::Always, {},
             [this] { return exactlyOne({"rb36", "rb37"}); }},
            {"one word length and one stop-bit count", When::Always, {},
             [this]() -> std::optional<QString> {
                 if (auto f = exactlyOne({"rb38", "rb39"})) return QStringLiteral("word length: ") + *f;
                 return exactlyOne({"rb40", "rb41", "rb42", "rb43"});
             }},
            {"USART2 and USART3 use their default pins", When::Suspendable,
             {QStringLiteral("cbbUsartNumb")},
             [this]() -> std::optional<QString> {
                 auto *c = ctl<QComboBox>("cbbUsartNumb");
                 auto *remapGroup = ctl<QWidget>("pnl53");
                 if (!c || !remapGroup || !ctl<QWidget>("rb36") || positionOf(c) < 0)
                     return std::nullopt;
                 if (positionOf(c) == 0) {
                     if (remapGroup->isHidden()) return QStringLiteral("pnl53 hidden for USART1");
                     return std::nullopt;
                 }
                 if (!remapGroup->isHidden()) return QStringLiteral("pnl53 shown for USART2/3");
                 if (!checked("rb36")) return QStringLiteral("Default not checked for USART2/3");
                 return std::nullopt;
             }},
            {"USART bus box and clock bit follow the controls", When::Suspendable, usartControls,
             [this]() -> std::optional<QString> { return usartLabelsBroken(false); }},
            {"USART bus clock copied from the clock tab", When::Fresh, usartControls,
             [this]() -> std::optional<QString> { return usartLabelsBroken(true); }},
            // DMA1
            {"one DMA transfer direction, matching the box headings", When::Always, {},
             [this]() -> std::optional<QString> {
                 if (!ctl<QWidget>("rb51") || !ctl<QLabel>("lbl123") || !ctl<QLabel>("lbl124"))
                     return std::nullopt;
                 if (auto f = exactlyOne({"rb51", "rb52"})) return f;
                 const QString src = QStringLiteral("Источник"), dst = QStringLiteral("Приемник");
                 const bool transmit = checked("rb52");
                 auto *on = ctl<QWidget>(transmit ? "rb52" : "rb51");
                 auto *off = ctl<QWidget>(transmit ? "rb51" : "rb52");
                 if (!on->isEnabled() || off->isEnabled())
                     return QStringLiteral("the checked direction disabled or the other one enabled");
                 if (auto f = differ("lbl123", transmit ? dst : src, text("lbl123"))) return f;
                 return differ("lbl124", transmit ? src : dst, text("lbl124"));
             }},
            {"DMA request and increments as the selection leaves them", When::Always, {},
             [this]() -> std::optional<QString> {
                 auto *periphInc = ctl<QAbstractButton>("chk33");
                 auto *first = ctl<QAbstractButton>("rb44");
                 if (!periphInc || !first) return std::nullopt;
                 if (periphInc->isChecked() || periphInc->isEnabled())
                     return QStringLiteral("chk33 checked or enabled");
                 if (!first->isChecked()) return QStringLiteral("rb44 not checked");
                 for (const char *name : {"rb45", "rb46", "rb47", "rb48", "rb49", "rb50"})
                     if (auto *b = ctl<QAbstractButton>(name); b && b->isEnabled())
                         return QString::fromLatin1(name) + QStringLiteral(" enabled");
                 return std::nullopt;
             }},
            // RTC
            {"one RTC clock source", When::Always, {},
             [this] { return exactlyOne({"rb53", "rb54", "rb55"}); }},
            {"RTCCLK labels follow the source", When::Suspendable, rtcControls,
             [this]() -> std::optional<QString> {
                 auto *hse = ctl<QComboBox>("cbb36");
                 if (!hse || !ctl<QLabel>("lbl128") || !ctl<QLabel>("lbl129") || !ctl<QWidget>("rb53"))
                     return std::nullopt;
                 QString expected = QStringLiteral("32768");
                 if (checked("rb54")) expected = QStringLiteral("40000");
                 if (checked("rb55")) {
                     if (hse->currentIndex() < 0) return std::nullopt;
                     expected = QString::number((hse->currentIndex() + 1) * 4000000 / 128);
                 }
                 if (auto f = differ("lbl128", expected, text("lbl128"))) return f;
                 return differ("lbl129", QString::number(expected.toInt() / 64), text("lbl129"));
             }},
            {"RTC calibration and TAMPER stay off", When::Always, {},
             [this]() -> std::optional<QString> {
                 for (const char *name : {"chk38", "chk41", "se1"})
                     if (auto *w = ctl<QWidget>(name); w && w->isEnabled())
                         return QString::fromLatin1(name) + QStringLiteral(" enabled");
                 return std::nullopt;
             }},
            // ADC1
            {"one ADC pane shown, that of the sub-tab", When::Always, {},
             [this]() -> std::optional<QString> {
                 const char *panes[] = {"mmo2", "mmo1", "mmo10", "mmo11", "mmo12"};
                 auto *sub = ctl<QTabWidget>("pgc1");
                 if (!sub) return std::nullopt;
                 for (int i = 0; i < 5; ++i) {
                     auto *p = ctl<QWidget>(panes[i]);
                     if (p && p->isHidden() == (i == sub->currentIndex()))
                         return QStringLiteral("%1 hidden %2 with sub-tab %3")
                             .arg(QString::fromLatin1(panes[i])).arg(p->isHidden()).arg(sub->currentIndex());
                 }
                 return std::nullopt;
             }},
            {"regular group shows its rows up to the count, SCAN beyond one", When::Always, {},
             [this]() -> std::optional<QString> {
                 auto *count = ctl<QComboBox>("cbbRegCount");
                 auto *scan = ctl<QLabel>("lblRegScan");
                 auto *page = ctl<QWidget>("ts4");
                 if (!count || !scan || !page) return std::nullopt;
                 const int n = count->currentIndex() + 1;
                 for (int k = 1; k <= 16; ++k) {
                     const QByteArray name = QStringLiteral("cbbRegCh%1").arg(k).toLatin1();
                     auto *row = ctl<QWidget>(name.constData());
                     if (row && row->isVisibleTo(page) != (k <= n))
                         return QStringLiteral("cbbRegCh%1 shown %2 with %3 conversions")
                             .arg(k).arg(row->isVisibleTo(page)).arg(n);
                 }
                 if (scan->text() != (n > 1 ? QStringLiteral("SCAN = 1") : QStringLiteral("SCAN = 0")))
                     return QStringLiteral("%1 with %2 conversions").arg(scan->text()).arg(n);
                 return std::nullopt;
             }},
            // Pinout reference
            {"pin grid shows the table of the selected line", When::Always, {},
             [this]() -> std::optional<QString> {
                 auto *grid = ctl<QTableWidget>("sg");
                 auto *line = ctl<QComboBox>("cbb17");
                 if (!grid || !line) return std::nullopt;
                 if (grid->rowCount() != 49 || grid->columnCount() != 6)
                     return QStringLiteral("grid is %1 x %2").arg(grid->rowCount()).arg(grid->columnCount());
                 if (auto f = differ("sg(0,0)", QStringLiteral("Pins"), grid->item(0, 0)->text())) return f;
                 const bool f100 = line->currentIndex() == 0;
                 return differ("sg(34,5)", f100 ? QStringLiteral("PA13  ") : QString(),
                               grid->item(34, 5)->text());
             }},
        };
    }

    std::optional<QString> pinFieldsBroken() const
    {
        if (!ctl<QLabel>("lbl157") || !ctl<QLabel>("lbl158") || !ctl<QWidget>("rb67") ||
            !ctl<QWidget>("rb62") || !ctl<QComboBox>("cbb58"))
            return std::nullopt;
        QString mode, cnf;
        if (checked("rb67")) {
            mode = QStringLiteral("00");
            cnf = checked("rb65") ? QStringLiteral("00")
                  : (checked("chk42") || checked("chk43")) ? QStringLiteral("10")
                                                           : QStringLiteral("01");
        } else {
            mode = checked("rb60") ? QStringLiteral("10")
                   : checked("rb64") ? QStringLiteral("01")
                                     : QStringLiteral("11");
            const int type = positionOf(ctl<QComboBox>("cbb58"));  // 0 open drain, 1 push-pull
            const bool general = checked("rb62");
            if (type == 0) cnf = general ? QStringLiteral("01") : QStringLiteral("11");
            if (type == 1) cnf = general ? QStringLiteral("00") : QStringLiteral("10");
        }
        if (auto f = differ("lbl157", QStringLiteral("MODE[1:0]=") + mode, text("lbl157"))) return f;
        if (cnf.isEmpty()) return std::nullopt;  // a typed output type names no entry
        return differ("lbl158", QStringLiteral("CNF[1:0]=") + cnf, text("lbl158"));
    }

    std::optional<QString> pinDrawingBroken() const
    {
        // Shown on its own stage: nothing between it and its stage panel (or the drawing) is
        // hidden; the stage itself may be hidden by the mode.
        auto shownOnStage = [this](QWidget *w) {
            const QWidget *stops[] = {ctl<QWidget>("pnl106"), ctl<QWidget>("pnl105"),
                                      ctl<QWidget>("pnlPortsDiagram"), window.get()};
            for (QWidget *p = w; p; p = p->parentWidget()) {
                if (p != w && std::find(std::begin(stops), std::end(stops), p) != std::end(stops)) break;
                if (p->isHidden()) return false;
            }
            return true;
        };
        auto shownIf = [this, shownOnStage](const char *name, bool expected) -> std::optional<QString> {
            auto *w = ctl<QWidget>(name);
            if (!w || shownOnStage(w) == expected) return std::nullopt;
            return QStringLiteral("%1 %2").arg(QString::fromLatin1(name),
                                               expected ? QStringLiteral("hidden") : QStringLiteral("shown"));
        };
        if (!ctl<QWidget>("rb67")) return std::nullopt;
        const bool input = checked("rb67"), digital = checked("rb66");
        for (auto f : {shownIf("pnl106", input), shownIf("pnl105", !input),
                       shownIf("chk42", digital), shownIf("chk43", digital),
                       shownIf("pnl107", digital), shownIf("pnl108", digital),
                       shownIf("wirePullUp", digital && checked("chk42")),
                       shownIf("wirePullDown", digital && checked("chk43"))})
            if (f) return f;
        for (const char *test : {"btn7", "btn8"})
            if (auto *b = ctl<QWidget>(test); b && b->isEnabled() != digital)
                return QStringLiteral("%1 enabled %2 with rb66 %3")
                    .arg(QString::fromLatin1(test)).arg(b->isEnabled()).arg(digital);
        if (auto *type = ctl<QComboBox>("cbb58"); type && positionOf(type) >= 0)
            return shownIf("pnl104", positionOf(type) != 0);
        return std::nullopt;
    }

    // The device line the clock tab gives the other tabs.
    bool publishedF103() const
    {
        return window->tsCLK && window->tsCLK->feed().values().line == ToolsClock::DeviceLine::F103;
    }

    // The bus box of the USART tab as the last generation left it; with `fromClock`, also
    // the frequency copied from the clock tab's bus label.
    std::optional<QString> usartLabelsBroken(bool fromClock) const
    {
        auto *number = ctl<QComboBox>("cbbUsartNumb");
        if (!number || !ctl<QLabel>("lbl110") || !ctl<QLabel>("lbl112") || !ctl<QLabel>("lbl113") ||
            !ctl<QWidget>("cbb34") || number->currentIndex() < 0)
            return std::nullopt;
        const bool usart1 = number->currentIndex() == 0;
        if (fromClock) {
            const char *source = publishedF103() ? (usart1 ? "lblPCLK2" : "lblPCLK1")
                                                 : (usart1 ? "lbl49" : "lbl48");
            return differ("lbl111", text(source), text("lbl111"));
        }
        if (auto f = differ("lbl110", usart1 ? QStringLiteral("PCLK2") : QStringLiteral("PCLK1"),
                            text("lbl110")))
            return f;
        if (auto f = differ("lbl112", QStringLiteral("USART%1EN[0] = ").arg(number->currentIndex() + 1),
                            text("lbl112")))
            return f;
        return differ("lbl113", checked("chk24") ? QStringLiteral("1") : QStringLiteral("0"),
                      text("lbl113"));
    }

    // ---- Acting ------------------------------------------------------------------------
    std::uint32_t draw(std::uint32_t n) { return n ? rng_() % n : 0; }
    template <class T> T *any(const std::vector<T *> &v) { return v[draw(static_cast<std::uint32_t>(v.size()))]; }

    struct Reachable {
        std::vector<QAbstractButton *> buttons;
        std::vector<QComboBox *> combos, editables;
        std::vector<QAbstractSpinBox *> spins;
    };
    Reachable reachable() const
    {
        Reachable r;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (qobject_cast<QTabBar *>(w->parentWidget())) continue;  // tab bar scroll arrows
            if (auto *b = qobject_cast<QAbstractButton *>(w)) r.buttons.push_back(b);
            else if (auto *c = qobject_cast<QComboBox *>(w)) {
                if (c->count() > 0) r.combos.push_back(c);
                if (c->isEditable() && c->lineEdit()) r.editables.push_back(c);
            } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) r.spins.push_back(s);
        }
        return r;
    }

    static QString nameOf(const QObject *o)
    {
        return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                         : o->objectName();
    }

    // Types `text` key by key into `target`, as a keyboard does (any script).
    static void typeKeys(QWidget *target, const QString &text)
    {
        for (QChar ch : text) {
            Qt::Key key = Qt::Key_unknown;
            if (ch.unicode() > 0x20 && ch.unicode() < 0x7f) key = Qt::Key(ch.toUpper().unicode());
            if (ch == QLatin1Char(' ')) key = Qt::Key_Space;
            QTest::sendKeyEvent(QTest::Click, target, key, QString(ch), Qt::NoModifier);
        }
    }

    void replaceText(QLineEdit *edit, const QString &newText, bool paste)
    {
        edit->setFocus();
        edit->selectAll();
        if (paste) {
            QApplication::clipboard()->setText(newText);
            if (newText.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
            else QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(edit, Qt::Key_Backspace);
            typeKeys(edit, newText);
        }
    }

    QString textToType(const QComboBox *c)
    {
        static const QStringList pool = typedTexts();
        if (c && c->count() > 0 && draw(3) == 0) {
            QString item = c->itemText(static_cast<int>(draw(static_cast<std::uint32_t>(c->count()))));
            if (draw(3) == 0 && !item.isEmpty()) item.remove(static_cast<int>(draw(static_cast<std::uint32_t>(item.size()))), 1);
            return item;
        }
        return pool[static_cast<int>(draw(static_cast<std::uint32_t>(pool.size())))];
    }

    // One action: what was done, the control it aimed at, and whether a handler surely ran
    // (a radio already checked, a tab already in front or an unchanged text run none).
    struct Done {
        QString what, target;
        bool ran = true;
        QTabWidget *tabs = nullptr;  // a tab switch: the tab set and the page it asked for
        QWidget *page = nullptr;
    };
    static bool isCheckedRadio(const QAbstractButton *b)
    {
        return qobject_cast<const QRadioButton *>(b) && b->isChecked();
    }

    // Takes one random action.
    Done act()
    {
        const Reachable r = reachable();
        std::uint32_t roll = draw(100);
        QTabWidget *tabs = window->PageControl1;
        if (roll < 7) return switchTab(tabs, QStringLiteral("tab"));
        auto *pgc1 = ctl<QTabWidget>("pgc1");
        if (roll < 12 && !(pgc1 && pgc1->isVisible())) roll = 14 + roll;  // no sub-tabs here
        if (roll < 12 && pgc1 && pgc1->isVisible())
            return switchTab(pgc1, QStringLiteral("sub-tab"));
        if (roll < 14) {
            const std::string separator = Diagram::decimalSeparator() == "." ? "," : ".";
            Diagram::setDecimalSeparator(separator);
            return {QStringLiteral("decimal separator \"%1\"").arg(QString::fromStdString(separator)),
                    QStringLiteral("separator")};
        }
        if (roll < 50 && !r.buttons.empty()) {
            QAbstractButton *b = any(r.buttons);
            const bool again = isCheckedRadio(b);
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(6, b->width() / 2), b->height() / 2));
            return {QStringLiteral("click %1").arg(nameOf(b)), nameOf(b), !again};
        }
        if (roll < 72 && !r.combos.empty()) {
            QComboBox *c = any(r.combos);
            if (draw(4) == 0) {
                const bool down = draw(2);
                const int before = c->currentIndex();
                QTest::keyClick(c, down ? Qt::Key_Down : Qt::Key_Up);
                return {QStringLiteral("key %1 on %2").arg(down ? QStringLiteral("Down") : QStringLiteral("Up"), nameOf(c)),
                        nameOf(c), c->currentIndex() != before};
            }
            const int i = static_cast<int>(draw(static_cast<std::uint32_t>(c->count())));
            c->setCurrentIndex(i);
            emit c->activated(i);
            return {QStringLiteral("pick %1 item %2 %3").arg(nameOf(c)).arg(i).arg(shown(c->itemText(i))),
                    nameOf(c)};
        }
        if (roll < 95 && (!r.editables.empty() || !r.spins.empty())) {
            const bool spin = r.editables.empty() || (!r.spins.empty() && draw(4) == 0);
            QWidget *target = spin ? static_cast<QWidget *>(any(r.spins)) : any(r.editables);
            QLineEdit *edit = spin ? target->findChild<QLineEdit *>() : static_cast<QComboBox *>(target)->lineEdit();
            if (!edit) return {QStringLiteral("nothing (no line edit in %1)").arg(nameOf(target)), QString(), false};
            const QString before = edit->text();
            // A spin box reads every key; a combo box reads its typed text when it is
            // confirmed (Enter or leaving it), so typing alone runs no handler.
            const bool readsKeys = spin;
            const std::uint32_t how = draw(10);
            if (how < 3) {
                static const char keys[] = "0123456789.,-eE a";
                const char key = keys[draw(sizeof keys - 1)];
                if (draw(3) == 0) {
                    QTest::keyClick(edit, Qt::Key_Backspace);
                    return {QStringLiteral("key Backspace in %1").arg(nameOf(target)), nameOf(target),
                            readsKeys && edit->text() != before};
                }
                edit->setFocus();
                typeKeys(edit, QString(QLatin1Char(key)));
                return {QStringLiteral("key \"%1\" in %2").arg(QLatin1Char(key)).arg(nameOf(target)), nameOf(target),
                        readsKeys && edit->text() != before};
            }
            if (spin && how < 5) {
                const bool up = draw(2);
                QTest::keyClick(target, up ? Qt::Key_Up : Qt::Key_Down);
                return {QStringLiteral("key %1 on %2").arg(up ? QStringLiteral("Up") : QStringLiteral("Down"), nameOf(target)),
                        nameOf(target), edit->text() != before};
            }
            const QString t = textToType(spin ? nullptr : static_cast<QComboBox *>(target));
            const bool paste = t.size() > 24 || draw(3) == 0;
            replaceText(edit, t, paste);
            return {QStringLiteral("%1 %2 into %3").arg(paste ? QStringLiteral("paste") : QStringLiteral("type"), shown(t), nameOf(target)),
                    nameOf(target), readsKeys && (edit->text() != before || (!paste && !t.isEmpty()))};
        }
        return switchTab(tabs, QStringLiteral("tab"));
    }

    Done switchTab(QTabWidget *tabs, const QString &kind)
    {
        const int before = tabs->currentIndex();
        const int i = static_cast<int>(draw(static_cast<std::uint32_t>(tabs->count())));
        clickTab(tabs, i);
        const QString page = nameOf(tabs->widget(i));
        return {kind + QLatin1Char(' ') + page, kind == QLatin1String("tab") ? QStringLiteral("tab:") + page : nameOf(tabs),
                tabs->currentIndex() != before, tabs, tabs->widget(i)};
    }

    // A click on the tab's caption, or a plain switch when the caption is scrolled away.
    static void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        const QRect r = bar->tabRect(index);
        if (bar->isVisible() && bar->rect().contains(r)) QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
        else tabs->setCurrentIndex(index);
    }

    // Delivers what the actions posted. Painting the whole window costs milliseconds, more
    // than all handlers together, so the window paints only every sixteenth action; queued
    // calls, layout requests and deferred deletions go out after every action.
    static void settle(bool paint = true)
    {
        if (paint) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            return;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window answers: a tab switch brings the page to the front.
    std::optional<QString> answers()
    {
        QTabWidget *tabs = window->PageControl1;
        const int before = tabs->currentIndex();
        const int other = (before + 1 + static_cast<int>(draw(6))) % tabs->count();
        clickTab(tabs, other);
        settle();
        const bool ok = tabs->currentIndex() == other && tabs->widget(other)->isVisible();
        clickTab(tabs, before);
        settle();
        if (ok && tabs->currentIndex() == before) return std::nullopt;
        return QStringLiteral("a tab switch did not bring the page to the front");
    }

    void run(std::uint32_t seed, int actions)
    {
        rng_.seed(seed);
        const std::string logName = "gui_monkey_seed" + std::to_string(seed) + ".log";
        std::ofstream log(logName, std::ios::trunc);
        std::vector<std::string> recent;
        std::vector<Rule> rulesNow = rules();
        // A rule on what a handler writes holds from the first time that handler has run.
        for (Rule &rule : rulesNow) rule.suspended = rule.when == When::Suspendable;
        auto fail = [&](int step, const QString &what) {
            QString tail;
            const std::size_t from = recent.size() > 30 ? recent.size() - 30 : 0;
            for (std::size_t k = from; k < recent.size(); ++k) tail += QString::fromStdString(recent[k]) + QLatin1Char('\n');
            ADD_FAILURE() << "seed " << seed << ", action " << step << ": " << what.toStdString()
                          << "\nlast actions (all of them in " << logName << "):\n" << tail.toStdString()
                          << "replay: QT_QPA_PLATFORM=offscreen KORVEL_MONKEY_SEEDS=" << seed
                          << " KORVEL_MONKEY_ACTIONS=" << step + 1 << " ./gui_monkey_test";
        };
        // Every error the window reported since `from` has a message the user can read.
        auto readMessages = [&](int from, int step) {
            for (int k = from; k < errors.size(); ++k) {
                log << "   error: " << errors[k].toStdString() << '\n';
                if (errors[k].trimmed().isEmpty()) fail(step, QStringLiteral("an error with an empty message"));
                else if (looksLikeLibraryText(errors[k]))
                    fail(step, QStringLiteral("an error the user cannot read: ") + errors[k]);
            }
        };
        for (int step = 0; step < actions; ++step) {
            const int errorsBefore = errors.size();
            Done done;
            std::snprintf(crashNote.text, sizeof crashNote.text,
                          "seed %u, action %d (see %s; replay with KORVEL_MONKEY_SEEDS=%u)", seed, step,
                          logName.c_str(), seed);
            try {
                done = act();
                settle(step % 16 == 15);
            } catch (const std::exception &e) {
                fail(step, QStringLiteral("an exception left a handler: ") + QString::fromUtf8(e.what()));
                return;
            } catch (...) {
                fail(step, QStringLiteral("an exception of unknown type left a handler"));
                return;
            }
            const std::string line = std::to_string(step) + ": " + done.what.toStdString();
            log << line << '\n' << std::flush;
            recent.push_back(line);
            lastTarget_ = done.target;
            const bool failed = errors.size() > errorsBefore;
            readMessages(errorsBefore, step);
            if (!dialogs_.isEmpty()) fail(step, QStringLiteral("a dialog was left open: ") + dialogs_.join(QStringLiteral(", ")));
            // The window answers: still shown, no dialog in front of it, a tab switch done.
            if (!window->isVisible() || QApplication::activeModalWidget())
                fail(step, QStringLiteral("the window is hidden or a dialog stands in front of it"));
            if (done.tabs && (done.tabs->currentWidget() != done.page || !done.page->isVisible()))
                fail(step, QStringLiteral("the tab switch did not bring %1 to the front").arg(nameOf(done.page)));
            for (Rule &rule : rulesNow) {
                const bool triggered = rule.triggers.contains(done.target);
                if (rule.when == When::Suspendable && triggered && (failed || done.ran))
                    rule.suspended = failed;
                if (rule.when == When::Suspendable && rule.suspended) continue;
                if (rule.when == When::Fresh && (!triggered || failed || !done.ran)) continue;
                if (auto broken = rule.broken())
                    fail(step, QStringLiteral("rule \"%1\" broken: %2").arg(QString::fromUtf8(rule.name), *broken));
            }
            if (step % 100 == 99) {
                log << "   (the window answers a tab switch?)\n";
                const int before = errors.size();
                if (auto f = answers()) fail(step, *f);
                readMessages(before, step);
            }
            if (HasFailure()) return;
        }
        if (auto f = answers()) fail(actions, *f);
        log << "done, " << errors.size() << " error messages\n";
        log.close();
        if (!HasFailure() && !std::getenv("KORVEL_MONKEY_KEEP_LOG")) std::remove(logName.c_str());
    }

    std::mt19937 rng_;
    QString lastTarget_;
    QStringList dialogs_;
    QTimer *dialogGuard_ = nullptr;
    std::string savedSeparator_;
    mutable std::map<std::string, QPointer<QObject>> lookup_;
};

TEST_P(GuiMonkey, RandomUserNeverBreaksTheWindow)
{
    run(GetParam(), actionsPerSeed());
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuiMonkey, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<std::uint32_t> &info) {
                             return "seed" + std::to_string(info.param);
                         });
