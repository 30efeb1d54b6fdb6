// Projects in the window: what is saved opens as it was, the title and the unsaved state,
// a failed save, the menu, and the tabs dispatched by the registry.
#include "GuiTest.h"

#include "app/Diagram.h"
#include "app/Page.h"
#include "app/PortsPage.h"
#include "app/Start.h"
#include "app/Tabs.h"
#include "core/Board.h"
#include "core/Registry.h"
#include "project/Project.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <random>

namespace {

// A tab of its own, counting how often it was brought to the front.
int extraShown = 0;
struct ExtraPage : Page {
    ExtraPage(TForm1 &form, const char *name) : Page(form, name) {}
    void buildPage() override {}
    void store(BoardSettings &) const override {}
    void setControls(const BoardSettings &) override {}
    void showDerived() override {}
    void broughtToFront() override { ++extraShown; }
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden by a rule of the page: the widget or a box around it hidden, not a sub-tab that
// is merely behind another, nor a tool bar's control that the bar has not laid out yet.
bool shownOnItsPage(const QWidget *w, const QWidget *page)
{
    if (qobject_cast<const QToolBar *>(w->parentWidget())) return true;
    for (; w && w != page; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget())) return false;
    return true;
}

// The clock solver's conditions panel holding `w`, or null.
const QWidget *conditionsPanelOf(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("pnlSolve")) return w;
    return nullptr;
}

// What the window shows that no project holds: whether the conditions panel is open (a view,
// as a tab in front is), and "Применить", which the last search enables.
bool viewState(const QWidget *w)
{
    return w->objectName() == QLatin1String("btnSolveConditions") ||
           w->objectName() == QLatin1String("btnSolveApply");
}

// Every named control of every page: its value, its items, whether it takes input and
// whether it shows.
QStringList controlStates(const TForm1 &window)
{
    QStringList states;
    for (const Page *page : window.pages())
        for (const QWidget *w : page->findChildren<QWidget *>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
                qobject_cast<const QTabBar *>(w->parentWidget()) || viewState(w))
                continue;
            QString state;
            if (auto *combo = qobject_cast<const QComboBox *>(w)) {
                QStringList items;
                for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
                // A typed text is the choice of an editable selector, whatever item is current.
                state = QStringLiteral("%1 [%2] %3")
                            .arg(combo->isEditable() ? QString() : QString::number(combo->currentIndex()),
                                 combo->currentText(), items.join(QLatin1Char('|')));
            } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
                state = button->isChecked() ? QStringLiteral("checked") : QStringLiteral("-");
            } else if (auto *spin = qobject_cast<const QSpinBox *>(w)) {
                state = QString::number(spin->value());
            } else if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
                state = edit->text();
            } else if (auto *table = qobject_cast<const QTableWidget *>(w);
                       table && w->objectName() == QLatin1String("lstPins")) {  // the plan's rows
                QStringList rows;
                for (int r = 0; r < table->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columnCount(); ++c)
                        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
                    rows << cells.join(QLatin1Char('|'));
                }
                state = rows.join(QLatin1Char(';'));
            } else {
                continue;
            }
            // In the conditions panel, what its rules hide (the USBCLK row off STM32F103xx),
            // open or not.
            const QWidget *panel = conditionsPanelOf(w);
            states << page->objectName() + QLatin1Char('/') + w->objectName() + QLatin1String(": ") + state +
                          (w->isEnabled() ? QString() : QStringLiteral(" disabled")) +
                          (shownOnItsPage(w, panel ? panel : page) ? QString() : QStringLiteral(" hidden"));
        }
    return states;
}

QString joined(const std::vector<std::string> &lines)
{
    QStringList out;
    for (const std::string &line : lines) out << QString::fromStdString(line);
    return out.join(QLatin1Char('\n'));
}

}  // namespace

class ProjectGui : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        TForm1::setUnsavedQuestion([this](const QString &question) {
            questions << question;
            return answer;
        });
    }
    void TearDown() override
    {
        second.reset();
        TForm1::setUnsavedQuestion({});
        GuiTest::TearDown();
    }
    QString file(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }

    // A user's random session: tabs, sub-tabs and every kind of control of the tab in front,
    // with good and bad typed texts.
    void walk(std::uint32_t seed, int actions)
    {
        std::mt19937 random(seed);
        auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // Texts each editable selector reads (a text it refuses ends its handler half-way,
        // which leaves on screen what that run had reached: nothing a file can say).
        std::map<QString, QStringList> typed = {
            {"cbb20", {"12MHz", "6MHz", "8MHz", "5.5MHz", "24MHz"}},
            {"cbb34", {"115200", "57600", "100", "9600", "1000"}},
            {"cbb39", {"64", "100", "1000", "7"}},
            {"cbbSolveTarget", {"16MHz", "23.99MHz", "7", "72MHz", "12"}},
        };
        // The conditions' fields are read by the search alone, which refuses a bad text
        // whole: any text will do.
        const QStringList mhz = {"72", "36MHz", "4,5", "12.5", "", "x7"};
        for (const char *clock : {"Sysclk", "Hclk", "Pclk1", "Pclk2", "Adcclk", "Usbclk"})
            typed[QStringLiteral("cbbCondVal") + QLatin1String(clock)] = mhz;
        typed["cbbCondBaud"] = {"115200", "9600", "250000", "96OO"};
        typed["cbbCondBaudError"] = {"0.5", "1%", "2,5", "abc"};  // "любая" is picked: keys type ASCII
        QTabWidget *tabs = window->PageControl1;
        for (int step = 0; step < actions; ++step) {
            if (below(6) == 0) {
                tabs->setCurrentIndex(below(tabs->count()));
                continue;
            }
            Page *page = window->pages()[tabs->currentIndex()];
            if (auto *inner = page->findChild<QTabWidget *>(QStringLiteral("pgc1")); inner && below(4) == 0)
                inner->setCurrentIndex(below(inner->count()));
            std::vector<QWidget *> controls;
            for (QWidget *w : page->findChildren<QWidget *>()) {
                if (w->objectName().isEmpty() || !w->isEnabled() || !w->isVisible()) continue;
                if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w) ||
                    qobject_cast<QSpinBox *>(w) || w->objectName() == QLatin1String("lstPins") ||
                    (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())))
                    controls.push_back(w);
            }
            if (controls.empty()) continue;
            QWidget *w = controls[below(static_cast<int>(controls.size()))];
            const QByteArray name = w->objectName().toLatin1();
            if (auto *combo = qobject_cast<QComboBox *>(w)) {
                if (combo->isEditable() && typed.count(w->objectName()) && below(2) == 0) {
                    const QStringList &texts = typed.at(w->objectName());
                    type(name.constData(), texts[below(texts.size())]);
                    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
                } else if (combo->count() > 0) {
                    pick(name.constData(), below(combo->count()));
                }
            } else if (qobject_cast<QAbstractButton *>(w)) {
                click(name.constData());
            } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
                spin->setValue(below(spin->maximum() + 1));
            } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
                if (table->rowCount() > 0) table->selectRow(below(table->rowCount()));
            } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                // Typed and confirmed: a field the tab reads on Enter (the timers') takes the
                // text or refuses it, rather than leave on screen a text no setting holds.
                edit->clear();
                QTest::keyClicks(edit, QString::number(below(1000000) + 1));
                QTest::keyClick(edit, Qt::Key_Return);
            }
        }
    }

    QTemporaryDir folder;
    QStringList questions;
    TForm1::UnsavedAnswer answer = TForm1::UnsavedAnswer::Cancel;
    std::unique_ptr<TForm1> second;
};

// Saved after a random session and opened in a second window: every control as it was, each
// pane holding its tab's whole code, and saved again to the same bytes.
// KORVEL_PROJECT_SEEDS=5,6,8 walks other seeds.
TEST_F(ProjectGui, RandomSessionSavedOpensAsItWasAndSavesTheSameBytes)
{
    std::vector<std::uint32_t> seeds;
    for (const QString &seed : qEnvironmentVariable("KORVEL_PROJECT_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        seeds.push_back(seed.trimmed().toUInt());
    if (seeds.empty()) seeds = {1u, 4u, 7u, 2026u};
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        walk(seed, 800);
        const QString saved = file("walk.korvel");
        QString error;
        ASSERT_TRUE(window->saveProject(saved, &error)) << error.toStdString();
        EXPECT_FALSE(window->isModified());

        second = std::make_unique<TForm1>();
        second->show();
        ASSERT_TRUE(second->openProject(saved, &error)) << error.toStdString();
        EXPECT_EQ(second->settings(), window->settings());
        // Which USART the tab shows is no setting: the opened window shows the first in the
        // board; the first window is brought to show the same one.
        const int shownUsart = second->findChild<QComboBox *>(QStringLiteral("cbbUsartNumb"))->currentIndex();
        if (find<QComboBox>("cbbUsartNumb")->currentIndex() != shownUsart) {
            showTab("ts6");
            pick("cbbUsartNumb", shownUsart);
        }
        // The plan's table shows the other tabs' claims as they stood when the tab was last in
        // front; both windows show them as bringing the tab to the front would.
        for (TForm1 *w : {window.get(), second.get()})
            for (Page *page : w->pages())
                if (auto *ports = dynamic_cast<PortsPage *>(page)) ports->ShowPlan();
        // Which channel the DMA1 tab shows is no setting: the opened project shows its first
        // channel in the board (else channel 1), and the saved window is switched to it.
        const auto &channels = window->settings().dma;
        const auto firstInBoard = std::find_if(channels.begin(), channels.end(),
                                               [](const auto &c) { return c.inBoard; });
        const int shownChannel = firstInBoard == channels.end() ? 0 : int(firstInBoard - channels.begin());
        pick("cbb35", shownChannel);
        // So does the timer the «Таймеры» tab shows.
        const int shownTimer = second->findChild<QComboBox *>(QStringLiteral("cbbTimNumb"))->currentIndex();
        if (find<QComboBox>("cbbTimNumb")->currentIndex() != shownTimer) {
            showTab("tsTim");
            pick("cbbTimNumb", shownTimer);
        }
        EXPECT_FALSE(window->isModified());
        QStringList before = controlStates(*window), after = controlStates(*second);
        // The picked row of the plan's table is no setting: "Убрать" takes it, whatever row.
        for (QStringList *states : {&before, &after})
            for (QString &state : *states)
                if (state.startsWith(QLatin1String("ts11/btnPinRemove:"))) state.remove(QStringLiteral(" disabled"));
        for (const QString &state : before)
            EXPECT_TRUE(after.contains(state)) << "saved:  " << state.toStdString();
        for (const QString &state : after)
            EXPECT_TRUE(before.contains(state)) << "opened: " << state.toStdString();
        EXPECT_FALSE(second->isModified());

        // Each pane: its tab's whole code for the settings, as the modules write it alone.
        const BoardSettings s = second->settings();
        const std::string &sep = Diagram::decimalSeparator();
        auto paneOf = [this](const char *name) {
            return second->findChild<QPlainTextEdit *>(QString::fromLatin1(name))->toPlainText();
        };
        auto expect = [&](const char *pane, auto lines) {
            try {
                EXPECT_TRUE(SameText(joined(lines()), paneOf(pane))) << pane;
            } catch (const std::exception &) {  // a typed value the tab refuses: no whole code
            }
        };
        expect("mmo9", [&] { return gpio::GeneratePinConfig(s.ports); });
        expect("mmo4", [&] { return ToolsClock::ClockPane(s.clock, sep); });
        core::CodeContext context;
        context.clocks = ToolsClock::PublishedClocks(s.clock, sep);
        context.line = context.clocks.line;
        context.separator = sep;
        context.debugPort = s.pinPlan.debugPort;  // which USART1's remap writes whole
        expect("mmo7", [&] {
            const auto shown = static_cast<std::size_t>(shownUsart);
            return usart::UsartCode(shownUsart, s.usart[shown].settings, context).pane();
        });
        expect("mmo5", [&] { return core::FindPeripheral("dma")->code(s, shownChannel, {}).pane(); });
        expect("mmo8", [&] { return RTC::RtcCode(s.rtc.settings, context).pane(); });
        expect("mmo2", [&] { return ADC::AdcPane(s.adc, s.adcInBoard, context).sampleTime; });
        expect("mmo1", [&] { return ADC::AdcPane(s.adc, s.adcInBoard, context).regular; });
        expect("mmo10", [&] { return ADC::AdcPane(s.adc, s.adcInBoard, context).injected; });
        expect("mmo11", [&] { return ADC::AdcPane(s.adc, s.adcInBoard, context).comparator; });
        expect("mmo12", [&] { return ADC::AdcPane(s.adc, s.adcInBoard, context).whole; });
        expect("mmoTim", [&] {
            return tim::TimCode(shownTimer, s.tim[static_cast<std::size_t>(shownTimer)].settings, context).pane();
        });

        const QString again = file("again.korvel");
        ASSERT_TRUE(second->saveProject(again, &error)) << error.toStdString();
        EXPECT_EQ(bytesOf(again), bytesOf(saved));
        second.reset();
        Form1 = window.get();
    }
}

// Every example and every version 1 file of the tests opens as it reads: the window holds
// the file's settings and nothing unsaved, and a save with no change writes what Korvel
// writes for them: an example's own bytes.
TEST_F(ProjectGui, AProjectOpensAsItReadsAndSavesTheSameBytes)
{
    const QString source = QStringLiteral(KORVEL_SOURCE_DIR);
    QStringList paths;
    for (const char *folderName : {"/examples/", "/tests/project_v1/"})
        for (const QString &name : QDir(source + QLatin1String(folderName)).entryList({"*.korvel"}, QDir::Files))
            paths << source + QLatin1String(folderName) + name;
    ASSERT_GE(paths.size(), 6);
    const QString saved = file("saved.korvel");
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_TRUE(read.ok) << read.error.text();
        QString error;
        ASSERT_TRUE(window->openProject(path, &error)) << error.toStdString();
        EXPECT_EQ(window->settings(), read.settings);
        EXPECT_FALSE(window->isModified());
        EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*'))) << window->windowTitle().toStdString();
        ASSERT_TRUE(window->saveProject(saved, &error)) << error.toStdString();
        EXPECT_EQ(bytesOf(saved), QByteArray::fromStdString(project::ProjectText(read.settings)));
        if (path.contains(QLatin1String("/examples/"))) EXPECT_EQ(bytesOf(saved), bytesOf(path));
    }
}

// A page put into the registry before ADC1 takes no regeneration of another tab: each tab is
// dispatched by what it is, not by where it stands.
TEST(TabRegistry, ATabInsertedBeforeAdc1DoesNotMisroute)
{
    std::vector<TabEntry> tabs = Tabs();
    auto adc = std::find_if(tabs.begin(), tabs.end(),
                            [](const TabEntry &t) { return std::string(t.objectName) == "ts7"; });
    ASSERT_NE(adc, tabs.end());
    tabs.insert(adc, TabEntry{"tsExtra", "Вставка", [](TForm1 &form, const char *name) -> Page * {
                                  return new ExtraPage(form, name);
                              }});
    TForm1 window(nullptr, TForm1::Build::Whole, tabs);
    auto *mmo2 = window.findChild<QPlainTextEdit *>(QStringLiteral("mmo2"));
    auto *extra = window.findChild<QWidget *>(QStringLiteral("tsExtra"));
    ASSERT_TRUE(mmo2 && extra);
    EXPECT_EQ(window.PageControl1->indexOf(extra), 5);
    window.PageControl1->setCurrentWidget(extra);
    EXPECT_EQ(extraShown, 1);
    EXPECT_EQ(mmo2->toPlainText(), "");
    window.PageControl1->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("ts7")));
    EXPECT_FALSE(mmo2->toPlainText().isEmpty());
    EXPECT_EQ(extraShown, 1);
    window.PageControl1->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("ts6")));
    EXPECT_FALSE(window.findChild<QPlainTextEdit *>(QStringLiteral("mmo7"))->toPlainText().isEmpty());
}

// "Экспорт кода…" with its dialog's name: the code and its header beside it, as the command
// line writes them; a header that would be the project file itself writes neither.
TEST_F(ProjectGui, ExportWritesTheCodeAndItsHeader)
{
    QString error;
    ASSERT_TRUE(window->saveProject(file("board.korvel"), &error)) << error.toStdString();
    ASSERT_TRUE(window->exportCodeTo(file("board.c"), &error)) << error.toStdString();
    const project::ExportResult code = project::ExportBoard(window->settings(), "board", "board.h");
    EXPECT_EQ(bytesOf(file("board.c")).toStdString(), code.code);
    EXPECT_EQ(bytesOf(file("board.h")).toStdString(), code.header);

    ASSERT_TRUE(window->saveProject(file("mine.h"), &error)) << error.toStdString();
    const QByteArray project = bytesOf(file("mine.h"));
    EXPECT_FALSE(window->exportCodeTo(file("mine.c"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("это сам файл проекта"))) << error.toStdString();
    EXPECT_EQ(bytesOf(file("mine.h")), project);
    EXPECT_FALSE(QFileInfo::exists(file("mine.c")));
}

// The title names the file and shows "*" while anything differs from what was opened or
// saved; "Создать" and "Открыть…" ask first, and Cancel keeps everything.
TEST_F(ProjectGui, TitleAndUnsavedState)
{
    EXPECT_EQ(window->settings(), BoardSettings{});
    EXPECT_EQ(window->windowTitle(), "Korvel");
    EXPECT_FALSE(window->isModified());
    showTab("tsCLK");
    click("chk23");
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(window->windowTitle(), "Korvel*");
    click("chk23");  // back as it was
    EXPECT_EQ(window->windowTitle(), "Korvel");
    pick("cbb19", 7);
    EXPECT_EQ(window->windowTitle(), "Korvel*");

    const QString path = file("board.korvel");
    ASSERT_TRUE(window->saveProject(path));
    EXPECT_EQ(window->windowTitle(), "board.korvel — Korvel");
    EXPECT_EQ(window->projectPath(), path);
    showTab("ts6");
    type("cbb34", "115200");  // typed, not yet confirmed: already a change
    EXPECT_EQ(window->windowTitle(), "board.korvel* — Korvel");

    // Cancel: nothing happens.
    answer = TForm1::UnsavedAnswer::Cancel;
    window->newProject();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "115200");
    EXPECT_EQ(window->windowTitle(), "board.korvel* — Korvel");

    // Don't save: the start state, as the program starts.
    answer = TForm1::UnsavedAnswer::Discard;
    window->newProject();
    EXPECT_EQ(window->windowTitle(), "Korvel");
    EXPECT_EQ(window->settings(), BoardSettings{});
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(pane("mmo4"), "");
    EXPECT_FALSE(pane("mmo5").isEmpty());
    EXPECT_EQ(caption("lbl12"), "PLLMUL[3:0] = 0000");

    // Opening the saved file: its settings, no question when nothing changed.
    const int asked = questions.size();
    window->openProjectAsked(path);
    EXPECT_EQ(questions.size(), asked);
    EXPECT_EQ(window->windowTitle(), "board.korvel — Korvel");
    EXPECT_EQ(find<QComboBox>("cbb19")->currentIndex(), 7);
    EXPECT_EQ(caption("lbl12"), "PLLMUL[3:0]=0111");
    EXPECT_FALSE(find<QCheckBox>("chk23")->isChecked());
    EXPECT_TRUE(pane("mmo4").contains("InitClk"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Closing with unsaved changes asks; Cancel keeps the window open.
    click("chk23");
    answer = TForm1::UnsavedAnswer::Cancel;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    answer = TForm1::UnsavedAnswer::Discard;
    EXPECT_TRUE(window->close());
}

// The pin plan is the project's: a pin put in or the debug port changed is an unsaved change,
// "Создать" empties the plan, opening a project shows the file's plan in the table.
TEST_F(ProjectGui, PinPlanIsPartOfTheProject)
{
    const auto planRows = [this] {
        QStringList pins;
        const auto *table = find<QTableWidget>("lstPins");
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 1)->text().contains(QStringLiteral("GPIO"))) pins << table->item(r, 0)->text();
        return pins;
    };
    showTab("ts11");
    pick("cbb56", 0);
    pick("cbb57", 1);
    click("btnPinAdd");
    EXPECT_TRUE(window->isModified());
    ASSERT_EQ(window->settings().pinPlan.pins.size(), 1u);
    EXPECT_EQ(planRows(), QStringList{"PA1"});
    pick("cbbDebugPort", 1);
    const QString path = file("plan.korvel");
    ASSERT_TRUE(window->saveProject(path));
    EXPECT_NE(bytesOf(path).indexOf("debug_port = \"swd\"\n\n[[ports.plan]]\npin = \"PA1\"\n"), -1);

    window->newProject();
    EXPECT_EQ(window->settings(), BoardSettings{});
    EXPECT_TRUE(planRows().isEmpty());
    EXPECT_EQ(find<QComboBox>("cbbDebugPort")->currentIndex(), 0);

    window->openProjectAsked(path);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(planRows(), QStringList{"PA1"});
    EXPECT_EQ(find<QComboBox>("cbbDebugPort")->currentIndex(), 1);
    pick("cbbDebugPort", 2);
    EXPECT_TRUE(window->isModified());
    pick("cbbDebugPort", 1);
    EXPECT_FALSE(window->isModified());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The conditions panel's choices are the project's: a change is unsaved, opening shows the
// file's (over a text typed on an item, too) and no search of the settings before; whether
// the panel is open is no change.
TEST_F(ProjectGui, ConditionsPanelChoicesAreThoseOfTheProject)
{
    showTab("tsCLK");
    pick("cbb25", 1);
    const QString path = file("conditions.korvel");
    ASSERT_TRUE(window->saveProject(path));
    click("btnSolveConditions");
    EXPECT_FALSE(window->isModified());
    type("cbbCondValSysclk", "72");  // beside "любая": the condition becomes "="
    EXPECT_TRUE(window->isModified());
    pick("cbbCondAdcclk", "не больше"), type("cbbCondValAdcclk", "12");
    type("cbbCondBaudError", "0,5");
    pick("cbbCondCrystal", "любой из списка");
    click("btnSolveFind");
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(find<QAbstractButton>("btnSolveApply")->isEnabled());
    ASSERT_TRUE(window->saveProject(path));
    const BoardSettings saved = window->settings();
    const QByteArray text = bytesOf(path);
    for (const char *line : {"sysclk = \"equal\"\n", "sysclk_mhz = \"72\"\n", "adcclk = \"at_most\"\n",
                             "adcclk_mhz = \"12\"\n", "baud = \"9600\"\n", "baud_error = \"0,5\"\n",
                             "crystal = \"any_listed\"\n", "usbclk = \"any\"\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    click("btnSolveConditions");
    EXPECT_FALSE(window->isModified());

    // Typed over the item "9600" and over "=", then the file opened in this window.
    click("btnSolveConditions");
    type("cbbCondBaud", "96");
    pick("cbbCondSysclk", "не меньше");
    EXPECT_TRUE(window->isModified());
    answer = TForm1::UnsavedAnswer::Discard;
    window->openProjectAsked(path);
    EXPECT_EQ(window->settings(), saved);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(find<QComboBox>("cbbCondBaud")->currentText(), "9600");
    EXPECT_EQ(find<QComboBox>("cbbCondSysclk")->currentText(), "=");
    EXPECT_EQ(find<QComboBox>("cbbCondCrystal")->currentText(), "любой из списка");
    EXPECT_EQ(find<QTableWidget>("lstSolutions")->rowCount(), 0);
    EXPECT_FALSE(find<QAbstractButton>("btnSolveApply")->isEnabled());
    EXPECT_TRUE(find<QAbstractButton>("btnSolveConditions")->isChecked());

    // "Создать": the start state of the panel too.
    window->newProject();
    EXPECT_EQ(window->settings(), BoardSettings{});
    EXPECT_EQ(find<QComboBox>("cbbCondValSysclk")->currentText(), "");
    EXPECT_EQ(find<QComboBox>("cbbCondBaudError")->currentText(), "любая");
}

// A save that cannot be made says why and loses neither the old file nor the unsaved
// state; a file that cannot be read changes nothing.
TEST_F(ProjectGui, FailedSaveOrOpenChangesNothing)
{
    const QString path = file("board.korvel");
    ASSERT_TRUE(window->saveProject(path));
    const QByteArray old = bytesOf(path);
    showTab("ts6");
    click("chk28");
    ASSERT_TRUE(window->isModified());
    const BoardSettings changed = window->settings();

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.korvel")));
    for (const QString &target : {file("folder.korvel"), file("missing/board.korvel")}) {
        QString error;
        EXPECT_FALSE(window->saveProject(target, &error)) << target.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(window->isModified());
        EXPECT_EQ(window->projectPath(), path);
        EXPECT_EQ(window->windowTitle(), "board.korvel* — Korvel");
    }
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_TRUE(QDir(file("folder.korvel")).isEmpty());

    // A bad file: the message names the file and its line; the window stays as it was.
    const QString bad = file("bad.korvel");
    {
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytesOf(path).replace("device = \"STM32F100xx\"", "device = \"STM32F107xx\""));
    }
    const QStringList before = controlStates(*window);
    QString error;
    EXPECT_FALSE(window->openProject(bad, &error));
    EXPECT_TRUE(error.startsWith(bad + QLatin1Char(':'))) << error.toStdString();
    EXPECT_EQ(controlStates(*window), before);
    EXPECT_EQ(window->settings(), changed);
    EXPECT_EQ(window->projectPath(), path);
    EXPECT_TRUE(window->isModified());

    // A key Korvel does not know is refused as well, not opened with a warning.
    {
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytesOf(path).replace("\n[clock]\n", "\n[clock]\ndevise = \"STM32F100xx\"\n"));
    }
    EXPECT_FALSE(window->openProject(bad, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("[clock] неизвестный ключ devise; может быть, device?"))) << error.toStdString();
    EXPECT_EQ(controlStates(*window), before);
    EXPECT_EQ(window->projectPath(), path);
}

// A typed value a tab refuses is saved as typed and opens as typed; that tab's error comes
// with the open, the other tabs show their code.
TEST_F(ProjectGui, ARefusedTypedValueOpensAsTypedWithItsError)
{
    showTab("ts6");
    type("cbb34", "96OO");
    QTest::keyClick(find<QComboBox>("cbb34")->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1);
    const QString path = file("typed.korvel");
    ASSERT_TRUE(window->saveProject(path));
    second = std::make_unique<TForm1>();
    QString error;
    ASSERT_TRUE(second->openProject(path, &error)) << error.toStdString();
    EXPECT_EQ(second->settings(), window->settings());
    ASSERT_EQ(second->openWarnings().size(), 1);
    EXPECT_TRUE(second->openWarnings()[0].startsWith("USART: ")) << second->openWarnings()[0].toStdString();
    EXPECT_TRUE(second->openWarnings()[0].contains("96OO"));
    EXPECT_FALSE(second->findChild<QPlainTextEdit *>("mmo4")->toPlainText().isEmpty());
    second.reset();
    Form1 = window.get();
}

// The menu: its commands and shortcuts, and the recent projects, newest first.
TEST_F(ProjectGui, FileMenuAndRecentProjects)
{
    QMenu *menu = window->mnuFile;
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Файл");
    const std::pair<QAction *, const char *> commands[] = {
        {window->actNew, "Ctrl+N"},  {window->actOpen, "Ctrl+O"},
        {window->actSave, "Ctrl+S"}, {window->actSaveAs, "Ctrl+Shift+S"},
        {window->actExport, "Ctrl+E"}, {window->actQuit, "Ctrl+Q"}};
    const char *texts[] = {"Создать", "Открыть…", "Сохранить", "Сохранить как…", "Экспорт кода…", "Выход"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(commands[i].first->text(), QString::fromUtf8(texts[i]));
        EXPECT_EQ(commands[i].first->shortcut(), QKeySequence(QString::fromLatin1(commands[i].second)));
    }
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(window->saveProject(file(("p" + std::to_string(i) + ".korvel").c_str())));
    QCoreApplication::processEvents();  // the recent list is written once each save is over
    emit menu->aboutToShow();
    QStringList recent;
    for (QAction *a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("actRecent"))) recent << a->text();
    EXPECT_EQ(recent, (QStringList{"&1 p6.korvel", "&2 p5.korvel", "&3 p4.korvel", "&4 p3.korvel",
                                   "&5 p2.korvel"}));
    // Between "Экспорт кода…" and "Выход".
    const QList<QAction *> all = menu->actions();
    EXPECT_LT(all.indexOf(window->actExport), all.indexOf(menu->findChild<QAction *>("actRecent1")));
    EXPECT_LT(all.indexOf(menu->findChild<QAction *>("actRecent5")), all.indexOf(window->actQuit));
}

// A project file dropped on the window opens; anything else is not taken.
TEST_F(ProjectGui, ADroppedProjectFileOpens)
{
    showTab("ts3");
    click("rb54");
    const QString path = file("dropped.korvel");
    ASSERT_TRUE(window->saveProject(path));
    const BoardSettings saved = window->settings();
    answer = TForm1::UnsavedAnswer::Discard;
    window->newProject();
    ASSERT_EQ(window->settings(), BoardSettings{});

    auto drop = [this](const QString &dropped) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        const bool taken = enter.isAccepted();
        if (taken) {
            QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &event);
            QCoreApplication::processEvents();
        }
        return taken;
    };
    EXPECT_FALSE(drop(file("notes.txt")));
    EXPECT_EQ(window->projectPath(), "");
    EXPECT_TRUE(drop(path));
    EXPECT_EQ(window->projectPath(), path);
    EXPECT_EQ(window->settings(), saved);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// `korvel FILE`: the window starts as always and then shows the file.
TEST_F(ProjectGui, StartWithAFileOpensIt)
{
    showTab("ts8");
    pick("cbb35", 1);
    const QString path = file("start.korvel");
    ASSERT_TRUE(window->saveProject(path));
    const BoardSettings saved = window->settings();
    window.reset();
    window.reset(StartMainWindow(path));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(window->projectPath(), path);
    EXPECT_EQ(window->settings(), saved);
    EXPECT_EQ(window->windowTitle(), "start.korvel — Korvel");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A user pushing at every control that leaves no choice or hides one (the direction of each
// DMA1 channel by mouse and arrow keys, the peripheral's increment, «TAMPER» and its signal,
// the comparator's list filled and emptied by the injected group) and typing or pasting into
// the period's field and the typed selectors what they should not take: the file the window
// saves reads back to the window's settings, also after a random session on top.
TEST_F(ProjectGui, WhatTheWindowSavesReadsBackToItsSettings)
{
    const auto reachable = [this](const char *name) {
        const QWidget *w = find<QWidget>(name);
        return w && w->isVisible() && w->isEnabled();
    };
    const auto press = [&](const char *name) {
        if (reachable(name)) click(name);
    };
    const auto paste = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    const auto savedReadsBack = [this](const char *name) {
        const QString path = file(name);
        QString error;
        ASSERT_TRUE(window->saveProject(path, &error)) << error.toStdString();
        const project::ReadResult read = project::ReadProject(path);
        ASSERT_TRUE(read.ok) << read.error.text();
        EXPECT_TRUE(read.settings == window->settings());
    };

    showTab("ts8");
    for (int channel = 0; channel < 7; ++channel) {
        pick("cbb35", channel);
        for (const char *name : {"rb51", "rb52", "chk33", "chk31"}) press(name);
        for (const char *name : {"rb51", "rb52"})
            if (reachable(name)) {
                auto *radio = find<QRadioButton>(name);
                radio->setFocus();
                for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space})
                    QTest::keyClick(radio, key);
            }
    }
    showTab("ts3");
    for (const char *name : {"chk38", "rb56", "rb58", "rb54", "chk40"}) press(name);

    showTab("ts7");
    auto *subTabs = find<QTabWidget>("pgc1");
    subTabs->setCurrentWidget(find<QWidget>("ts5"));
    pick("cbb73", 3);  // four conversions: every channel selector takes input
    pick("cbb60", 17), pick("cbb59", 16), pick("cbb55", 9), pick("cbb54", 0);
    pick("cbb61", 0);  // a timer trigger shows the period's field
    auto *period = find<QLineEdit>("medt1");
    for (const QString &text : {QStringLiteral("+12"), QStringLiteral("1,000"), QStringLiteral("abc"),
                                QStringLiteral("12345678"), QStringLiteral("-5"), QStringLiteral("0")}) {
        period->setFocus();
        period->selectAll();
        QTest::keyClick(period, Qt::Key_Backspace);
        QTest::keyClicks(period, text);
        savedReadsBack("period.korvel");
    }
    for (const QString &text : {QStringLiteral("1 000"), QStringLiteral("99999999999"), QStringLiteral("7\t")}) {
        paste(period, text);
        savedReadsBack("period.korvel");
    }
    subTabs->setCurrentWidget(find<QWidget>("ts9"));
    click("chk8");  // JAWDEN: the list holds the injected channels
    click("rb3");
    auto *list = find<QComboBox>("cbb69");
    for (int i = 0; i < list->count(); ++i) pick("cbb69", i);
    savedReadsBack("list.korvel");
    subTabs->setCurrentWidget(find<QWidget>("ts5"));
    pick("cbb60", 5);
    subTabs->setCurrentWidget(find<QWidget>("ts9"));
    click("chk7");
    click("chk8");  // the list empties
    savedReadsBack("list.korvel");

    // Typed selectors: more than a file keeps, and control characters pasted.
    showTab("ts6");
    type("cbb34", QString(100, QLatin1Char('9')));
    QTest::keyClick(find<QComboBox>("cbb34")->lineEdit(), Qt::Key_Return);
    EXPECT_LE(find<QComboBox>("cbb34")->currentText().size(), 64);
    savedReadsBack("typed.korvel");
    paste(find<QComboBox>("cbb34")->lineEdit(), QStringLiteral("96\t00"));
    showTab("ts8");
    paste(find<QComboBox>("cbb39")->lineEdit(), QStringLiteral("3") + QChar(0) + QStringLiteral("2"));
    showTab("tsCLK");
    if (reachable("cbb20")) paste(find<QComboBox>("cbb20")->lineEdit(), QString(300, QChar(0x0416)));
    savedReadsBack("typed.korvel");

    walk(30, 400);
    savedReadsBack("walk.korvel");
}
