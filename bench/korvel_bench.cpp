// Start-up time, handler latency and peak memory of the Korvel window, each set against
// the floor of the toolkit: a bare window with a tab set of as many pages as Korvel has tabs,
// each holding one plain text edit, built into this same binary so both pay the same loading costs.
//
//   korvel_bench [--runs N] [--iterations N]
//
// Start-up and memory are measured in child processes: the binary runs itself again with
// a mode argument (--start korvel|bare, --ready korvel|bare, --memory korvel|bare).
// Start-up is the time from just before the child is spawned until it reports, through a
// pipe, that its window has been painted for the first time; "takes input" until every tab
// is built and the creation handler has run. Memory is the child's peak resident set
// (VmHWM) after every tab has been brought to the front once. Repaints and handler latency
// are measured in this process on the real window: each handler from a real input event
// (a mouse click or key press delivered to the window) to the end of the repaint it causes.
#include "app/Diagram.h"
#include "app/Start.h"
#include "app/Tabs.h"
#include "app/Unit1.h"
#include "clock/ClockConditions.h"
#include "clock/ClockSolver.h"
#include "core/Board.h"
#include "project/Project.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

// ---- The two windows --------------------------------------------------------------------

// The toolkit's floor: as many tabs as Korvel has, one plain text edit each.
QWidget *makeBareWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(QStringLiteral("bare"));
    window->move(234, 128);
    window->resize(862, 597);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(tabs);
    for (std::size_t i = 0; i < Tabs().size(); ++i) {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QPlainTextEdit(page));
        tabs->addTab(page, QStringLiteral("Tab %1").arg(i + 1));
    }
    return window;
}

// The program as main() starts it: `warmUp` made before the application object.
QWidget *makeKorvelWindow(StartWarmUp *warmUp) { return StartMainWindow(QString(), warmUp); }

QWidget *makeWindow(const std::string &kind, StartWarmUp *warmUp = nullptr)
{
    return kind == "korvel" ? makeKorvelWindow(warmUp) : makeBareWindow();
}

// What main() reads beside the application object's construction, for Korvel's window.
std::unique_ptr<StartWarmUp> warmUpFor(const std::string &kind)
{
    return kind == "korvel" ? std::make_unique<StartWarmUp>() : nullptr;
}

// Runs `then` once the window has been painted for the first time.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> then) : then_(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // After the paint event returns: the frame is complete.
            QTimer::singleShot(0, then_);
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

// ---- Child processes --------------------------------------------------------------------

int childStart(int argc, char **argv, const std::string &kind)
{
    // Phases inside the child, reported with the mark: the application object, the
    // window's construction, and show to the end of the first paint.
    static Clock::time_point t0 = Clock::now(), t1, t2;
    const std::unique_ptr<StartWarmUp> warmUp = warmUpFor(kind);
    QApplication app(argc, argv);
    t1 = Clock::now();
    QWidget *window = makeWindow(kind, warmUp.get());
    t2 = Clock::now();
    FirstPaint mark(window, [] {
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        std::printf("shown %.3f %.3f %.3f\n", ms(t0, t1), ms(t1, t2), ms(t2, Clock::now()));
        std::fflush(stdout);
        _exit(0);  // what follows (tear-down) is not part of the start
    });
    window->show();
    return app.exec();
}

// Whether the window takes input as a whole: every tab built and the creation handler run
// (it fills the pinout grid and the DMA1 pane). The bare window is whole from the start.
bool takesInput(QWidget *window, const std::string &kind)
{
    if (kind != "korvel") return true;
    auto *grid = window->findChild<QTableWidget *>(QStringLiteral("sg"));
    auto *dma = window->findChild<QPlainTextEdit *>(QStringLiteral("mmo5"));
    return grid && grid->item(1, 0) && dma && !dma->document()->isEmpty();
}

int childReady(int argc, char **argv, const std::string &kind)
{
    const std::unique_ptr<StartWarmUp> warmUp = warmUpFor(kind);
    QApplication app(argc, argv);
    QWidget *window = makeWindow(kind, warmUp.get());
    std::function<void()> poll = [&] {
        if (takesInput(window, kind)) {
            std::printf("ready\n");
            std::fflush(stdout);
            _exit(0);
        }
        QTimer::singleShot(0, poll);
    };
    FirstPaint mark(window, poll);
    window->show();
    return app.exec();
}

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

int childMemory(int argc, char **argv, const std::string &kind)
{
    const std::unique_ptr<StartWarmUp> warmUp = warmUpFor(kind);
    QApplication app(argc, argv);
    QWidget *window = makeWindow(kind, warmUp.get());
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return 2;
    settle();
    // Bring every tab, and every sub-tab of a tab, to the front once.
    auto *tabs = window->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle();
        for (QTabWidget *inner : tabs->widget(i)->findChildren<QTabWidget *>()) {
            for (int k = 1; k < inner->count(); ++k) {
                inner->setCurrentIndex(k);
                settle();
            }
            inner->setCurrentIndex(0);
            settle();
        }
    }
    std::printf("hwm %ld\n", peakResidentKb());
    std::fflush(stdout);
    _exit(0);
}

// Spawns this binary with `args`, reads its standard output until `untilLine` (a line
// starting with it) and returns that line and the time from just before the spawn.
struct ChildResult {
    std::string line;
    double ms = 0;
};

std::optional<ChildResult> runChild(const std::string &self, const std::vector<std::string> &args,
                                    const std::string &untilLine)
{
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The toolkit's notes on the offscreen platform would drown the table.
    if (qEnvironmentVariableIsEmpty("KORVEL_BENCH_VERBOSE"))
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(self.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const Clock::time_point t0 = Clock::now();
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string buffer;
    std::optional<ChildResult> result;
    char chunk[256];
    while (!result) {
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t start = 0, end;
        while ((end = buffer.find('\n', start)) != std::string::npos) {
            const std::string line = buffer.substr(start, end - start);
            if (line.rfind(untilLine, 0) == 0) {
                result = ChildResult{line, msSince(t0)};
                break;
            }
            start = end + 1;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

// ---- Handler latency --------------------------------------------------------------------

struct HandlerCase {
    const char *title;
    const char *tab;                    // page of PageControl1 in front while measuring
    std::vector<const char *> needs;    // controls that must exist, else the row is n/a
    std::vector<const char *> panes;    // panes the handler may write
    bool gridAsPane = false;            // the pinout grid: compared as one pane of its text
    std::function<void(TForm1 &)> setup;    // brings the tab into the state measured
    std::function<void(TForm1 &, int)> act;  // one user action as input events, state i % 2
    std::vector<const char *> sources;       // controls whose signals reach the handler
    // The same action through the signal the control emits for it, without the input
    // event and the toolkit's own repaints around it: the handler alone.
    std::function<void(TForm1 &, int)> run;
};

template <class W> W *named(QWidget &w, const char *name)
{
    return w.findChild<W *>(QString::fromLatin1(name));
}

// Real input events, delivered through the application as the window system delivers them.
void clickOn(TForm1 &w, const char *name)
{
    QWidget *box = named<QWidget>(w, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A key on a selector: the arrow keys step its item as a user does.
void keyOn(TForm1 &w, const char *name, Qt::Key key) { QTest::keyClick(named<QWidget>(w, name), key); }

// A click on the tab `index` of the tab set `name`.
void clickTab(TForm1 &w, const char *name, int index)
{
    QTabBar *bar = named<QTabWidget>(w, name)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The signals those inputs end in, emitted straight.
void clickSlot(TForm1 &w, const char *name) { named<QAbstractButton>(w, name)->click(); }
void pickSlot(TForm1 &w, const char *name, int index)
{
    QComboBox *c = named<QComboBox>(w, name);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

QString gridText(const QTableWidget *grid)
{
    QString text;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (c) text += QLatin1Char('\t');
            if (const QTableWidgetItem *item = grid->item(r, c)) text += item->text();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::vector<HandlerCase> handlerCases()
{
    return {
        {"clock change, autogeneration on (F103, HSE via PLL)", "tsCLK",
         {"cbb25", "chk23", "rb30", "rb32", "cbb27", "mmo4"}, {"mmo4"}, false,
         [](TForm1 &w) {
             keyOn(w, "cbb25", Qt::Key_Down);
             if (!named<QAbstractButton>(w, "chk23")->isChecked()) clickOn(w, "chk23");
             clickOn(w, "rb30");
             clickOn(w, "rb32");
             for (int i = named<QComboBox>(w, "cbb27")->currentIndex(); i < 7; ++i)
                 keyOn(w, "cbb27", Qt::Key_Down);
         },
         [](TForm1 &w, int i) { keyOn(w, "cbb27", i % 2 ? Qt::Key_Down : Qt::Key_Up); }, {"cbb27"},
         [](TForm1 &w, int i) { pickSlot(w, "cbb27", i % 2 ? 8 : 7); }},
        {"USART baud typed and confirmed (a key, Enter)", "ts6", {"cbb34", "mmo7"}, {"mmo7"}, false,
         [](TForm1 &w) {
             if (!named<QComboBox>(w, "cbb34")->lineEdit()) return;  // not editable: n/a below
             QLineEdit *edit = named<QComboBox>(w, "cbb34")->lineEdit();
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("9600"));
             QTest::keyClick(edit, Qt::Key_Return);
         },
         [](TForm1 &w, int i) {
             QLineEdit *edit = named<QComboBox>(w, "cbb34")->lineEdit();
             QTest::keyClick(edit, i % 2 ? Qt::Key_Backspace : Qt::Key_0);
             QTest::keyClick(edit, Qt::Key_Return);
         }, {"cbb34"},
         [](TForm1 &w, int i) {
             QLineEdit *edit = named<QComboBox>(w, "cbb34")->lineEdit();
             edit->setText(i % 2 ? QStringLiteral("9600") : QStringLiteral("96000"));
             edit->setModified(true);
             emit edit->editingFinished();
         }},
        // Switching the instance a tab shows (USART1 <-> USART2, each with its own settings).
        {"USART instance switch (USART1 <-> USART2)", "ts6", {"cbbUsartNumb", "mmo7"}, {"mmo7"}, false,
         {}, [](TForm1 &w, int i) { keyOn(w, "cbbUsartNumb", i % 2 ? Qt::Key_Up : Qt::Key_Down); },
         {"cbbUsartNumb"}, [](TForm1 &w, int i) { pickSlot(w, "cbbUsartNumb", i % 2 ? 0 : 1); }},
        {"Timer instance switch (TIM1 <-> TIM2)", "tsTim", {"cbbTimNumb", "mmoTim"}, {"mmoTim"}, false,
         {}, [](TForm1 &w, int i) { keyOn(w, "cbbTimNumb", i % 2 ? Qt::Key_Up : Qt::Key_Down); },
         {"cbbTimNumb"}, [](TForm1 &w, int i) { pickSlot(w, "cbbTimNumb", i % 2 ? 0 : 1); }},
        {"DMA1 channel change (instance switch)", "ts8", {"cbb35", "mmo5"}, {"mmo5"}, false,
         [](TForm1 &w) {
             for (int i = named<QComboBox>(w, "cbb35")->currentIndex(); i < 3; ++i)
                 keyOn(w, "cbb35", Qt::Key_Down);
         },
         [](TForm1 &w, int i) { keyOn(w, "cbb35", i % 2 ? Qt::Key_Up : Qt::Key_Down); }, {"cbb35"},
         [](TForm1 &w, int i) { pickSlot(w, "cbb35", i % 2 ? 3 : 4); }},
        {"RTC source change", "ts3", {"rb53", "rb54", "mmo8"}, {"mmo8"}, false, {},
         [](TForm1 &w, int i) { clickOn(w, i % 2 ? "rb53" : "rb54"); }, {"rb53", "rb54"},
         [](TForm1 &w, int i) { clickSlot(w, i % 2 ? "rb53" : "rb54"); }},
        {"ADC1 sub-tab change (all ADC panes)", "ts7", {"pgc1", "cbb12", "mmo2", "mmo10", "mmo11"},
         {"mmo2", "mmo1", "mmo10", "mmo11", "mmo12"}, false, {},
         [](TForm1 &w, int i) { clickTab(w, "pgc1", i % 2 ? 0 : 2); }, {"pgc1"},
         [](TForm1 &w, int i) { named<QTabWidget>(w, "pgc1")->setCurrentIndex(i % 2 ? 0 : 2); }},
        {"ADC1 regular group count (1 <-> 16)", "ts7", {"pgc1", "cbbRegCount", "mmo1", "mmo12"},
         {"mmo1", "mmo12"}, false,
         [](TForm1 &w) { named<QTabWidget>(w, "pgc1")->setCurrentIndex(1); },
         [](TForm1 &w, int i) { keyOn(w, "cbbRegCount", i % 2 ? Qt::Key_Home : Qt::Key_End); },
         {"cbbRegCount"}, [](TForm1 &w, int i) { pickSlot(w, "cbbRegCount", i % 2 ? 0 : 15); }},
        {"GPIO mode change (input <-> output)", "ts11", {"rb67", "rb63", "mmo9"}, {"mmo9"}, false,
         {}, [](TForm1 &w, int i) { clickOn(w, i % 2 ? "rb67" : "rb63"); }, {"rb67", "rb63"},
         [](TForm1 &w, int i) { clickSlot(w, i % 2 ? "rb67" : "rb63"); }},
        {"Timer channel mode change (off <-> PWM)", "tsTim", {"cbbTimCh1Mode", "mmoTim"}, {"mmoTim"}, false,
         {}, [](TForm1 &w, int i) { keyOn(w, "cbbTimCh1Mode", i % 2 ? Qt::Key_Up : Qt::Key_Down); },
         {"cbbTimCh1Mode"}, [](TForm1 &w, int i) { pickSlot(w, "cbbTimCh1Mode", i % 2 ? 0 : 1); }},
        {"Timer solve (1kHz <-> 50 Hz)", "tsTim", {"edtTimTarget", "btnTimSolve", "mmoTim"}, {"mmoTim"}, false,
         {},
         [](TForm1 &w, int i) {
             named<QLineEdit>(w, "edtTimTarget")->setText(i % 2 ? QStringLiteral("1kHz") : QStringLiteral("50 Hz"));
             clickOn(w, "btnTimSolve");
         },
         {"btnTimSolve"},
         [](TForm1 &w, int i) {
             named<QLineEdit>(w, "edtTimTarget")->setText(i % 2 ? QStringLiteral("1kHz") : QStringLiteral("50 Hz"));
             clickSlot(w, "btnTimSolve");
         }},
        {"pinout table switch", "ts1", {"cbb17", "sg"}, {}, true, {},
         [](TForm1 &w, int i) { keyOn(w, "cbb17", i % 2 ? Qt::Key_Up : Qt::Key_Down); }, {"cbb17"},
         [](TForm1 &w, int i) { pickSlot(w, "cbb17", i % 2 ? 0 : 1); }},
    };
}

// A whole window, shown, with the tab `tab` in front; none, and the first of `needs` it lacks
// in `missing`, when it does not have them all.
std::unique_ptr<TForm1> openWindow(const std::vector<const char *> &needs, const char *tab,
                                   std::string &missing)
{
    auto window = std::make_unique<TForm1>();
    for (const char *name : needs)
        if (!named<QObject>(*window, name)) {
            missing = name;
            return nullptr;
        }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        missing = "(window not exposed)";
        return nullptr;
    }
    named<QTabWidget>(*window, "PageControl1")->setCurrentWidget(named<QWidget>(*window, tab));
    settle();
    return window;
}

struct HandlerRow {
    std::string title;
    std::string missing;      // non-empty: the row is n/a
    double handlerMs = 0, handlerP90 = 0, paneMs = 0;
    double repaintedMs = 0, repaintedP90 = 0;  // from the input event to the end of its repaint
    double actionMs = 0;  // the same user action with the handler cut off: the toolkit's part
    int errors = 0;
    QString firstError;
};

HandlerRow measureHandler(const HandlerCase &c, int iterations)
{
    HandlerRow row;
    row.title = c.title;
    QStringList errors;
    TForm1::setErrorSink([&errors](const QString &message) { errors << message; });
    auto window = openWindow(c.needs, c.tab, row.missing);
    if (!window) return row;
    if (c.setup) c.setup(*window);
    settle();
    if (QComboBox *baud = named<QComboBox>(*window, "cbb34"); baud && c.tab == std::string("ts6") &&
                                                             !baud->lineEdit()) {
        row.missing = "cbb34 (not editable)";
        return row;
    }

    // Pane texts of both states, for the comparison with a plain setPlainText.
    std::vector<QPlainTextEdit *> panes;
    for (const char *name : c.panes)
        if (auto *p = named<QPlainTextEdit>(*window, name)) panes.push_back(p);
    std::unique_ptr<QPlainTextEdit> gridPane;
    if (c.gridAsPane) {
        // The grid is no pane: its text goes into a code pane of the pane's size instead.
        gridPane.reset(Diagram::codePane(nullptr, "benchGridPane"));
        gridPane->resize(850, 240);
        gridPane->show();
    }
    std::vector<std::vector<QString>> texts(2);
    for (int s = 0; s < 2; ++s) {
        c.act(*window, s);
        settle();
        if (gridPane) texts[s].push_back(gridText(named<QTableWidget>(*window, "sg")));
        for (QPlainTextEdit *p : panes) texts[s].push_back(p->toPlainText());
    }
    std::vector<QPlainTextEdit *> written;
    if (gridPane) written.push_back(gridPane.get());
    for (std::size_t k = gridPane ? 1 : 0, p = 0; p < panes.size(); ++k, ++p)
        if (!texts[0][k].isEmpty() || !texts[1][k].isEmpty()) written.push_back(panes[p]);
    auto textOf = [&](int state, QPlainTextEdit *pane) {
        if (pane == gridPane.get()) return texts[state][0];
        for (std::size_t p = 0; p < panes.size(); ++p)
            if (panes[p] == pane) return texts[state][p + (gridPane ? 1 : 0)];
        return QString();
    };

    // Handler and setPlainText runs alternate in blocks, so that both see the same machine
    // (frequency, caches, other load) over the measurement. The first block is a warm-up.
    const int block = std::max(10, iterations / 8);
    std::vector<double> handler, repainted, pane;
    int state = 0;
    for (int done = -block; done < iterations; done += block) {
        for (int k = 0; k < block; ++k, ++state) {
            const Clock::time_point t0 = Clock::now();
            c.run(*window, state);
            const double ms = msSince(t0);
            settle();  // paint and layout between actions, as between two clicks of a user
            if (done >= 0) handler.push_back(ms);
        }
        for (int k = 0; k < block; ++k, ++state) {
            const Clock::time_point t0 = Clock::now();
            c.act(*window, state);
            // The layout and the repaint the input caused, as the event loop runs them next.
            QCoreApplication::sendPostedEvents();
            const double painted = msSince(t0);
            settle();
            if (done >= 0) repainted.push_back(painted);
        }
        for (int k = 0; k < block; ++k) {
            const Clock::time_point t0 = Clock::now();
            for (QPlainTextEdit *p : written) p->setPlainText(textOf(k % 2, p));
            const double ms = msSince(t0);
            settle();
            if (done >= 0) pane.push_back(ms);
        }
        // Back to the text the handler's state left, so its next run changes the pane.
        for (QPlainTextEdit *p : written) p->setPlainText(textOf((state + 1) % 2, p));
        settle();
    }
    row.errors = errors.size();
    if (!errors.isEmpty()) row.firstError = errors.first();
    row.handlerMs = median(handler);
    row.handlerP90 = percentile(handler, 0.9);
    row.paneMs = written.empty() ? 0 : median(pane);
    row.repaintedMs = median(repainted);
    row.repaintedP90 = percentile(repainted, 0.9);

    // The same actions once more with the window's slots cut from the controls: what the
    // toolkit itself spends on the click, pick or keystroke. The pages hold their handlers'
    // connections themselves.
    QTabWidget *tabs = named<QTabWidget>(*window, "PageControl1");
    std::vector<QObject *> receivers = {window.get()};
    for (int t = 0; t < tabs->count(); ++t) receivers.push_back(tabs->widget(t));
    for (const char *name : c.sources) {
        QObject *source = named<QObject>(*window, name);
        for (QObject *receiver : receivers) {
            QObject::disconnect(source, nullptr, receiver, nullptr);
            if (auto *combo = qobject_cast<QComboBox *>(source); combo && combo->lineEdit())
                QObject::disconnect(combo->lineEdit(), nullptr, receiver, nullptr);
        }
    }
    std::vector<double> action;
    for (int i = -block; i < iterations; ++i) {
        const Clock::time_point t0 = Clock::now();
        c.act(*window, i + block);
        const double ms = msSince(t0);
        settle();
        if (i >= 0) action.push_back(ms);
    }
    row.actionMs = median(action);
    window.reset();
    TForm1::setErrorSink([](const QString &) {});
    return row;
}

// A whole repaint of a shown window: every widget that shows painted anew, as after a
// resize or a change of theme. (QWidget::repaint() of the window alone would paint the
// window's own frames but leave widgets such as scroll-area contents and pane viewports
// out.)
double wholeRepaintMs(QWidget *window, int iterations)
{
    std::vector<double> times;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (int i = -10; i < iterations; ++i) {
        const Clock::time_point t0 = Clock::now();
        window->update();
        for (QWidget *w : widgets)
            if (w->isVisible()) w->update();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const double ms = msSince(t0);
        settle();
        if (i >= 0) times.push_back(ms);
    }
    return median(times);
}

// QWidget::repaint() of the window: what the window system's own repaint of a window
// costs (it paints the window's frames, tab bars and panes' borders, not the contents of
// scroll areas and text views, which the backing store keeps).
double windowRepaintMs(QWidget *window, int iterations)
{
    std::vector<double> times;
    for (int i = -10; i < iterations; ++i) {
        const Clock::time_point t0 = Clock::now();
        window->repaint();
        const double ms = msSince(t0);
        settle();
        if (i >= 0) times.push_back(ms);
    }
    return median(times);
}

struct RepaintRow {
    double bareMs = 0;
    double korvelMs = 0;   // the tab whose repaint is the dearest
    std::string korvelTab;
    double bareWindowMs = 0, korvelWindowMs = 0;  // QWidget::repaint() of the window
    std::string korvelWindowTab;
};

RepaintRow measureRepaints(int iterations)
{
    RepaintRow row;
    std::unique_ptr<QWidget> bare(makeBareWindow());
    bare->show();
    (void)QTest::qWaitForWindowExposed(bare.get());
    settle();
    row.bareMs = wholeRepaintMs(bare.get(), iterations);
    row.bareWindowMs = windowRepaintMs(bare.get(), iterations);
    bare.reset();

    std::string missing;
    auto window = openWindow({}, "ts11", missing);
    if (!window) return row;
    QTabWidget *tabs = named<QTabWidget>(*window, "PageControl1");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        settle();
        const double ms = wholeRepaintMs(window.get(), iterations);
        if (ms > row.korvelMs) {
            row.korvelMs = ms;
            row.korvelTab = tabs->tabText(t).toStdString();
        }
        const double own = windowRepaintMs(window.get(), iterations);
        if (own > row.korvelWindowMs) {
            row.korvelWindowMs = own;
            row.korvelWindowTab = tabs->tabText(t).toStdString();
        }
    }
    return row;
}

// ---- Opening a project ------------------------------------------------------------------

struct OpenRow {
    std::string missing;
    double openMs = 0, openP90 = 0;  // openProject to the end of the repaint it causes
    double paneMs = 0;               // the same pane texts, one setPlainText each, repainted
    int errors = 0;
};

// Two projects that differ on every tab, opened in turn in a window with the "Порты" tab in
// front; against putting the same texts into the panes, one setPlainText each, and the
// repaint that causes.
OpenRow measureOpen(int iterations)
{
    OpenRow row;
    TForm1::setErrorSink([&row](const QString &) { ++row.errors; });
    auto window = openWindow({}, "ts11", row.missing);
    if (!window) return row;
    QTemporaryDir folder;
    BoardSettings a;
    a.ports.mode = gpio::PinMode::Output50MHz;
    a.clock.line = ToolsClock::DeviceLine::F103;
    a.clock.f103.hseOn = a.clock.f103.pllOn = a.clock.f103.pllFromHse = true;
    a.clock.f103.pllMul = 7;
    a.clock.f103.systemClock = ToolsClock::SystemClockSource::Pll;
    a.clock.f103.apb1 = 2;
    a.usart[0].settings.baudText = "115200";
    a.usart[0].inBoard = true;
    a.dma[4].inBoard = true;  // opened, the DMA1 tab shows channel 5
    a.rtc.inBoard = true;
    a.rtc.settings.source = RTC::RtcClockSource::Lsi;
    a.rtc.settings.secondInterrupt = true;
    a.adcInBoard = {true, true, true};
    a.adc.sampleTime.sampleTimeIndex.fill(3);
    a.adc.injected.countIndex = 3;
    a.adc.comparator.regularWatched = true;
    const QString paths[2] = {folder.filePath(QStringLiteral("a.korvel")),
                              folder.filePath(QStringLiteral("b.korvel"))};
    QString error;
    if (!project::SaveProject(paths[0], a, &error) || !project::SaveProject(paths[1], BoardSettings{}, &error)) {
        row.missing = "(projects not written: " + error.toStdString() + ")";
        return row;
    }
    const QList<QPlainTextEdit *> panes = window->findChildren<QPlainTextEdit *>();
    std::vector<QStringList> texts(2);
    for (int k = 0; k < 2; ++k) {
        window->openProject(paths[k]);
        settle();
        for (QPlainTextEdit *pane : panes) texts[k] << pane->toPlainText();
    }
    const int block = std::max(10, iterations / 8);
    std::vector<double> open, plain;
    int state = 0;
    for (int done = -block; done < iterations; done += block) {
        for (int k = 0; k < block; ++k, ++state) {
            const Clock::time_point t0 = Clock::now();
            window->openProject(paths[state % 2]);
            QCoreApplication::sendPostedEvents();  // the layout and the repaint it caused
            const double ms = msSince(t0);
            settle();
            if (done >= 0) open.push_back(ms);
        }
        for (int k = 0; k < block; ++k, ++state) {
            const Clock::time_point t0 = Clock::now();
            for (int p = 0; p < panes.size(); ++p) panes[p]->setPlainText(texts[state % 2][p]);
            QCoreApplication::sendPostedEvents();
            const double ms = msSince(t0);
            settle();
            if (done >= 0) plain.push_back(ms);
        }
    }
    row.openMs = median(open);
    row.openP90 = percentile(open, 0.9);
    row.paneMs = median(plain);
    window.reset();
    TForm1::setErrorSink([](const QString &) {});
    return row;
}

// ---- Clock solver -----------------------------------------------------------------------

struct SolverRow {
    std::string missing;                     // non-empty: n/a
    double clickMs = 0, clickP90 = 0;        // a click on btnSolve to the end of its repaint
    double searchFound = 0, searchNone = 0;  // the search alone, with and without an answer
    double repaintMs = 0;                    // one whole repaint, the clock tab in front
    int errors = 0;
};

// STM32F103xx with USB 48 MHz and autogeneration on; each click moves the setting between
// 72 MHz (PLL x9) and 48 MHz (PLL x6): the PLL, the USB and the ADC prescaler change.
SolverRow measureSolver(int iterations)
{
    SolverRow row;
    TForm1::setErrorSink([&row](const QString &) { ++row.errors; });
    auto window = openWindow({"cbb25", "chk23", "chkSolveUsb", "cbbSolveTarget", "btnSolve"},
                             "tsCLK", row.missing);
    if (!window) return row;
    keyOn(*window, "cbb25", Qt::Key_Down);  // STM32F103xx
    for (const char *box : {"chk23", "chkSolveUsb"}) clickOn(*window, box);
    settle();
    QComboBox *target = named<QComboBox>(*window, "cbbSolveTarget");
    std::vector<double> clicks, found, none;
    for (int i = -10; i < iterations; ++i) {
        target->setEditText(i % 2 ? QStringLiteral("48") : QStringLiteral("72"));
        settle();
        const Clock::time_point t0 = Clock::now();
        clickOn(*window, "btnSolve");
        QCoreApplication::sendPostedEvents();  // the layout and the repaint the click caused
        const double ms = msSince(t0);
        settle();
        if (i >= 0) clicks.push_back(ms);
    }
    for (int i = -10; i < iterations; ++i) {
        Clock::time_point t0 = Clock::now();
        const auto a = ToolsClock::SolveClock(ToolsClock::DeviceLine::F103, "8MHz", 72, true, ".");
        const double hit = msSince(t0);
        t0 = Clock::now();
        const auto b = ToolsClock::SolveClock(ToolsClock::DeviceLine::F100, "8MHz", 23, false, ".");
        const double miss = msSince(t0);
        if (!a.found || b.found) ++row.errors;
        if (i >= 0) found.push_back(hit), none.push_back(miss);
    }
    row.clickMs = median(clicks);
    row.clickP90 = percentile(clicks, 0.9);
    row.repaintMs = wholeRepaintMs(window.get(), iterations);
    row.searchFound = median(found);
    row.searchNone = median(none);
    window.reset();
    TForm1::setErrorSink([](const QString &) {});
    return row;
}

// ---- Clock solver with conditions ----------------------------------------------------

struct ConditionsRow {
    std::string missing;
    double clickMs = 0, clickP90 = 0;  // a click on "Найти" to the end of the table's repaint
    double searchFound = 0, searchNone = 0, searchWidest = 0;  // the search alone
    double repaintMs = 0;
    int errors = 0;
};

// STM32F103xx, the panel shown; each click alternates between conditions that ten settings
// meet (SYSCLK 72, ADCCLK at most 12) and a pair that none meets (ADCCLK = 14): the table,
// then the explanation in its place.
ConditionsRow measureConditions(int iterations)
{
    ConditionsRow row;
    TForm1::setErrorSink([&row](const QString &) { ++row.errors; });
    auto window = openWindow({"cbb25", "btnSolveConditions", "cbbCondSysclk", "cbbCondValSysclk",
                              "cbbCondAdcclk", "cbbCondValAdcclk", "btnSolveFind", "lstSolutions"},
                             "tsCLK", row.missing);
    if (!window) return row;
    keyOn(*window, "cbb25", Qt::Key_Down);  // STM32F103xx
    clickOn(*window, "btnSolveConditions");
    named<QComboBox>(*window, "cbbCondSysclk")->setCurrentIndex(1);
    named<QComboBox>(*window, "cbbCondValSysclk")->setEditText(QStringLiteral("72"));
    QComboBox *adc = named<QComboBox>(*window, "cbbCondAdcclk");
    QComboBox *adcValue = named<QComboBox>(*window, "cbbCondValAdcclk");
    settle();
    std::vector<double> clicks, found, none, widest;
    for (int i = -10; i < iterations; ++i) {
        adc->setCurrentIndex(i % 2 ? 1 : 3);  // "=" 14, "не больше" 12
        adcValue->setEditText(i % 2 ? QStringLiteral("14") : QStringLiteral("12"));
        settle();
        const Clock::time_point t0 = Clock::now();
        clickOn(*window, "btnSolveFind");
        QCoreApplication::sendPostedEvents();  // the layout and the repaint the click caused
        const double ms = msSince(t0);
        settle();
        if (i >= 0) clicks.push_back(ms);
    }
    using namespace ToolsClock;
    ClockConditions fits, pair, wide;
    fits[ConditionClock::Sysclk] = {Bound::Equal, 72};
    fits[ConditionClock::Pclk1] = {Bound::Equal, 36};
    fits[ConditionClock::Adcclk] = {Bound::AtMost, 12};
    fits.usarts[0] = BaudCondition{"115200", 0.5L};  // USART1 in the board
    pair.usarts[0] = BaudCondition{};
    pair[ConditionClock::Sysclk] = {Bound::Equal, 72};
    pair[ConditionClock::Adcclk] = {Bound::Equal, 14};
    wide = pair;  // STM32F100xx, any crystal, nothing fits: the whole space and the reason
    wide[ConditionClock::Sysclk] = {Bound::Equal, 23};
    wide.anyCrystal = true;
    const ConditionContext f103{DeviceLine::F103, "8MHz", "."}, f100{DeviceLine::F100, "8MHz", "."};
    for (int i = -10; i < iterations; ++i) {
        Clock::time_point t0 = Clock::now();
        const ConditionResult a = SolveConditions(fits, f103);
        const double hit = msSince(t0);
        t0 = Clock::now();
        const ConditionResult b = SolveConditions(pair, f103);
        const std::string why = ExplainConditions(b.why, pair, f103);
        const double miss = msSince(t0);
        t0 = Clock::now();
        const ConditionResult c = SolveConditions(wide, f100);
        const std::string wideWhy = ExplainConditions(c.why, wide, f100);
        const double all = msSince(t0);
        if (a.rows.empty() || !b.rows.empty() || !c.rows.empty() || why.empty() || wideWhy.empty()) ++row.errors;
        if (i >= 0) found.push_back(hit), none.push_back(miss), widest.push_back(all);
    }
    row.clickMs = median(clicks);
    row.clickP90 = percentile(clicks, 0.9);
    row.repaintMs = wholeRepaintMs(window.get(), iterations);
    row.searchFound = median(found);
    row.searchNone = median(none);
    row.searchWidest = median(widest);
    window.reset();
    TForm1::setErrorSink([](const QString &) {});
    return row;
}

std::string machine()
{
    std::string cpu = "unknown CPU";
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("model name", 0) == 0) {
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    utsname u{};
    uname(&u);
    return cpu + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, Linux " +
           u.release;
}

// `text` (UTF-8) followed by blanks up to `width` characters: printf pads by bytes.
std::string padded(std::string text, std::size_t width)
{
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

const char *verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--start") == 0) return childStart(argc, argv, argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--ready") == 0) return childReady(argc, argv, argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--memory") == 0) return childMemory(argc, argv, argv[2]);

    int runs = 25, iterations = 400;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--iterations") == 0)
            iterations = std::max(10, std::atoi(argv[++i]));
    }
    char selfPath[4096];
    const ssize_t len = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (len <= 0) return 1;
    selfPath[len] = 0;
    const std::string self = selfPath;

    // Start: one warm-up run of each (file caches), then alternate the two.
    std::vector<double> startKorvel, startBare;
    std::vector<double> phases[2][3];  // korvel, bare: application, window, first paint
    for (int i = -1; i < runs; ++i) {
        for (const char *kind : {"korvel", "bare"}) {
            const auto r = runChild(self, {"--start", kind}, "shown");
            if (!r) {
                std::fprintf(stderr, "start run of %s failed\n", kind);
                return 1;
            }
            if (i < 0) continue;
            const bool korvel = std::strcmp(kind, "korvel") == 0;
            (korvel ? startKorvel : startBare).push_back(r->ms);
            double a = 0, b = 0, c = 0;
            if (std::sscanf(r->line.c_str(), "shown %lf %lf %lf", &a, &b, &c) == 3) {
                phases[korvel ? 0 : 1][0].push_back(a);
                phases[korvel ? 0 : 1][1].push_back(b);
                phases[korvel ? 0 : 1][2].push_back(c);
            }
        }
    }
    // Until the window takes input: the same, interleaved.
    std::vector<double> readyKorvel, readyBare;
    for (int i = -1; i < runs; ++i) {
        for (const char *kind : {"korvel", "bare"}) {
            const auto r = runChild(self, {"--ready", kind}, "ready");
            if (!r) {
                std::fprintf(stderr, "ready run of %s failed\n", kind);
                return 1;
            }
            if (i >= 0) (std::strcmp(kind, "korvel") == 0 ? readyKorvel : readyBare).push_back(r->ms);
        }
    }
    // Memory: peak resident set after every tab was shown once.
    std::vector<double> memKorvel, memBare;
    for (int i = 0; i < 5; ++i) {
        for (const char *kind : {"korvel", "bare"}) {
            const auto r = runChild(self, {"--memory", kind}, "hwm");
            if (!r) {
                std::fprintf(stderr, "memory run of %s failed\n", kind);
                return 1;
            }
            (std::strcmp(kind, "korvel") == 0 ? memKorvel : memBare)
                .push_back(std::atof(r->line.c_str() + 4) / 1024.0);
        }
    }

    QApplication app(argc, argv);
    LimitPaintingThreads();  // as the program paints (both windows of a row alike)
    Diagram::loadFonts();
    std::vector<HandlerRow> rows;
    for (const HandlerCase &c : handlerCases()) rows.push_back(measureHandler(c, iterations));
    const RepaintRow repaint = measureRepaints(iterations);
    const OpenRow opening = measureOpen(std::max(40, iterations / 4));

    const double sk = median(startKorvel), sb = median(startBare);
    const double mk = median(memKorvel), mb = median(memBare);
    const double memGoal = 1.3 * mb + 15;
    std::printf("Korvel benchmark: Qt %s, offscreen platform, %s\n", qVersion(), machine().c_str());
    std::printf("Floor: a bare window, QTabWidget of %zu pages (one per tab) with one QPlainTextEdit each, same binary.\n\n",
                Tabs().size());
    std::printf("%-52s %10s %10s %8s  %s\n", "", "Korvel", "bare", "ratio", "goal");
    std::printf("%-52s %7.1f ms %7.1f ms %7.2fx  <= 1.2x  %s\n",
                ("start to first paint, median of " + std::to_string(runs)).c_str(), sk, sb,
                sk / sb, verdict(sk <= 1.2 * sb));
    const double rk = median(readyKorvel), rb = median(readyBare);
    std::printf("%-52s %7.1f ms %7.1f ms %7.2fx  <= 1.5x  %s\n",
                ("start until the window takes input, median of " + std::to_string(runs)).c_str(),
                rk, rb, rk / rb, verdict(rk <= 1.5 * rb));
    const char *phaseNames[3] = {"  of which: QApplication", "            window construction",
                                 "            show to end of first paint"};
    for (int p = 0; p < 3; ++p)
        std::printf("%-52s %7.1f ms %7.1f ms %7.2fx\n", phaseNames[p], median(phases[0][p]),
                    median(phases[1][p]), median(phases[0][p]) / median(phases[1][p]));
    std::printf("%-52s %7.1f MB %7.1f MB %7.2fx  <= 1.3x bare + 15 MB = %.1f MB  %s\n",
                "peak RSS (VmHWM), every tab shown once, median of 5", mk, mb, mk / mb, memGoal,
                verdict(mk <= memGoal));
    const bool repaintOk = repaint.korvelMs <= 1.3 * repaint.bareMs;
    std::printf("%-52s %7.3f ms %7.3f ms %7.2fx  <= 1.3x  %s\n",
                padded("whole repaint, dearest tab (" + repaint.korvelTab + ")", 52).c_str(),
                repaint.korvelMs,
                repaint.bareMs, repaint.korvelMs / repaint.bareMs, verdict(repaintOk));
    std::printf("%-52s %7.3f ms %7.3f ms %7.2fx  (for comparison)\n",
                padded("  QWidget::repaint() of the window (" + repaint.korvelWindowTab + ")", 52)
                    .c_str(),
                repaint.korvelWindowMs, repaint.bareWindowMs,
                repaint.korvelWindowMs / repaint.bareWindowMs);
    bool openOk = false;
    if (!opening.missing.empty()) {
        std::printf("%-52s %10s  (%s)\n", "open a project, to the end of its repaint", "n/a",
                    opening.missing.c_str());
    } else {
        openOk = opening.openMs <= 1.5 * opening.paneMs && opening.errors == 0;
        std::printf("%-52s %7.3f ms %7.3f ms %7.2fx  <= 1.5x setPlainText per pane  %s\n",
                    "open a project, to the end of its repaint", opening.openMs, opening.paneMs,
                    opening.openMs / opening.paneMs, verdict(openOk));
    }
    std::printf("\n%-52s %9s %9s %9s %6s %10s %9s %7s  %-6s %s\n",
                ("handler, median of " + std::to_string(iterations)).c_str(), "handler", "p90",
                "setPlain", "ratio", "+repaint", "p90", "/bare", "goal", "(toolkit's part)");
    bool handlersOk = true;
    for (const HandlerRow &r : rows) {
        if (!r.missing.empty()) {
            std::printf("%-52s %9s  (no control %s yet)\n", r.title.c_str(), "n/a", r.missing.c_str());
            continue;
        }
        const double ratio = r.paneMs > 0 ? r.handlerMs / r.paneMs : 0;
        const double ofBare = r.repaintedMs / repaint.bareMs;
        const bool ok = r.handlerMs < 1.0 && (r.paneMs <= 0 || ratio <= 1.5) && ofBare <= 1.0 &&
                        r.errors == 0;
        handlersOk = handlersOk && ok;
        char pane[32], share[16];
        if (r.paneMs > 0) {
            std::snprintf(pane, sizeof pane, "%.3f", r.paneMs);
            std::snprintf(share, sizeof share, "%.2fx", ratio);
        } else {  // the handler wrote no text to compare with
            std::snprintf(pane, sizeof pane, "no text");
            std::snprintf(share, sizeof share, "-");
        }
        std::printf("%-52s %9.3f %9.3f %9s %6s %10.3f %9.3f %6.2fx  %-6s (%.3f)\n", r.title.c_str(),
                    r.handlerMs, r.handlerP90, pane, share, r.repaintedMs, r.repaintedP90, ofBare,
                    verdict(ok), r.actionMs);
        if (r.errors)
            std::printf("%-52s   MISSED: %d error messages, first: %s\n", "", r.errors,
                        r.firstError.toStdString().c_str());
    }
    const SolverRow solver = measureSolver(iterations);
    bool solverOk = true;
    if (!solver.missing.empty()) {
        std::printf("%-52s %9s  (no control %s yet)\n", "clock solver", "n/a", solver.missing.c_str());
    } else {
        // The click: within one frame at 60 Hz. The search: well under one whole repaint.
        const double search = std::max(solver.searchFound, solver.searchNone);
        solverOk = solver.clickMs <= 16.7 && search <= 0.1 * solver.repaintMs && solver.errors == 0;
        std::printf("%-52s %9s %9s %9s %6s %10.3f %9.3f %7s  %-6s <= 16.7 ms\n",
                    "clock solver, click to end of repaint (F103, USB)", "", "", "", "",
                    solver.clickMs, solver.clickP90, "",
                    verdict(solver.clickMs <= 16.7 && solver.errors == 0));
        std::printf("%-52s %9.3f %9.3f %9s %6.2fx %10s %9s %7s  %-6s <= 0.1x whole repaint (%.3f)\n",
                    "  search alone: found (72MHz) / none (F100 23MHz)", solver.searchFound,
                    solver.searchNone, "", search / solver.repaintMs, "", "", "",
                    verdict(search <= 0.1 * solver.repaintMs && solver.errors == 0), solver.repaintMs);
    }
    const ConditionsRow conditions = measureConditions(iterations);
    bool conditionsOk = true;
    if (!conditions.missing.empty()) {
        std::printf("%-52s %9s  (no control %s yet)\n", "clock solver with conditions", "n/a",
                    conditions.missing.c_str());
    } else {
        const double search = std::max({conditions.searchFound, conditions.searchNone, conditions.searchWidest});
        const bool clickOk = conditions.clickMs <= 16.7 && conditions.errors == 0;
        const bool searchOk = search <= 0.1 * conditions.repaintMs && conditions.errors == 0;
        conditionsOk = clickOk && searchOk;
        std::printf("%-52s %9s %9s %9s %6s %10.3f %9.3f %7s  %-6s <= 16.7 ms\n",
                    "conditions, \"Найти\" to end of repaint (F103)", "", "", "", "",
                    conditions.clickMs, conditions.clickP90, "", verdict(clickOk));
        std::printf("%-52s %9.3f %9.3f %9.3f %6.2fx %9s %7s  %-6s <= 0.1x whole repaint (%.3f)\n",
                    "  search alone: found / none / F100 any crystal, none", conditions.searchFound,
                    conditions.searchNone, conditions.searchWidest, search / conditions.repaintMs, "", "",
                    verdict(searchOk), conditions.repaintMs);
    }
    std::printf("\nAll handler figures in ms. handler: the handler alone, run by the signal its\n"
                "control emits (no input event, no repaint); setPlain: the same pane text(s) set with\n"
                "one setPlainText per pane (the pinout grid's text into a code pane of the same size);\n"
                "ratio: handler / setPlain, goal <= 1.5x; +repaint: from a real input event (a click\n"
                "or key press delivered to the window) to the end of the repaint it causes; /bare:\n"
                "that against one whole repaint of the bare window, goal <= 1x. In brackets: the\n"
                "same input with the window's slots disconnected (the toolkit's own part of it).\n"
                "Clock solver: a click on btnSolve, which runs several handlers, to the end of its\n"
                "repaint; the search alone against one whole repaint with the clock tab in front.\n"
                "Conditions: a click on \"Найти\" (ten settings, or none and the reason) to the end\n"
                "of its repaint; the search alone (found; none; STM32F100xx with any crystal and\n"
                "none, the whole setting space) against one whole repaint, the clock tab in front.\n");
    const bool ok = sk <= 1.2 * sb && rk <= 1.5 * rb && mk <= memGoal && repaintOk && handlersOk &&
                    solverOk && conditionsOk && openOk;
    std::printf("all goals met: %s\n", ok ? "yes" : "no");
    return 0;
}
