// What the user can reach: in every view of the window, each control that takes input lies
// uncovered where it is drawn, the hidden device line's diagram takes neither mouse nor key,
// and the Tab key walks each page in reading order, ending in the code pane.
#include "GuiTest.h"

#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "clock/ToolsClock.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// The controls a person can reach in `root`'s view: visible, enabled, taking the focus by
// Tab, not passing it on to another widget.
QList<QWidget *> reachable(QWidget *root)
{
    QList<QWidget *> controls;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            controls << w;
    return controls;
}

QStringList names(const char *spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

TEST_F(GuiTest, NothingCoversAControlThatTakesInput)
{
    int looked = 0;
    forEachView([&](const QString &view) {
        const QList<QWidget *> controls = reachable(window.get());
        EXPECT_GE(controls.size(), 3) << view.toStdString();  // the tab bar, a control, a pane
        for (QWidget *w : controls) {
            const QPoint centre = w->mapTo(window.get(), w->rect().center());
            QWidget *hit = window->childAt(centre);
            EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
                << view.toStdString() << ": " << w->objectName().toStdString() << " ("
                << w->metaObject()->className() << ") is covered by "
                << (hit ? hit->objectName().toStdString() + " (" + hit->metaObject()->className() + ")"
                        : std::string("nothing"));
            ++looked;
        }
    });
    EXPECT_GT(looked, 100);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The STM32F100xx diagram is hidden as a whole while STM32F103xx is picked: none of its
// controls, labels or panels shows, so no mouse or key reaches them; picking STM32F100xx
// again shows it as it was, its labels recalculated while it was still hidden.
TEST_F(GuiTest, HiddenDeviceLineTakesNeitherMouseNorKey)
{
    showTab("tsCLK");
    QWidget *f100 = find<QWidget>("f100Diagram");
    QWidget *f103 = find<QWidget>("pnl100");
    ASSERT_TRUE(f100 && f103);
    EXPECT_EQ(f100->parentWidget(), find<QWidget>("pnl8"));
    EXPECT_EQ(f103->parentWidget(), find<QWidget>("pnl8"));
    pick("cbb21", "Делить на 10");
    click("rb25");
    pick("cbb23", "делить на 2");
    const QString lbl49 = caption("lbl49");

    pick("cbb25", "STM32F103xx");
    EXPECT_FALSE(f100->isVisible());
    const QList<QWidget *> parts = f100->findChildren<QWidget *>();
    EXPECT_GT(parts.size(), 40);  // the whole diagram, not a few parts of it
    for (QWidget *w : parts) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The controls the Tab key used to walk through before the first STM32F103xx control.
    for (const QString &name : names("chk18 cbb20 chk17 cbb21 rb24 rb25 chk19 cbb19 rb26 rb27 "
                                     "rb28 cbb26 cbb22 cbb23 cbb24"))
        EXPECT_FALSE(find<QWidget>(name.toLatin1().constData())->isVisible()) << name.toStdString();
    for (const QString &name : names("cbb28 rb34 cbb27 cbb33 lblPCLK1"))
        EXPECT_TRUE(find<QWidget>(name.toLatin1().constData())->isVisible()) << name.toStdString();

    // A change made on STM32F103xx leaves the other diagram as it was.
    pick("cbb32", "делить на 4");
    EXPECT_EQ(caption("lbl49"), lbl49);

    // Back on STM32F100xx: shown as it was, recalculated before it was shown.
    Diagram::setCaption(find<QLabel>("lbl49"), QStringLiteral("0MHz"));
    pick("cbb25", "STM32F100xx");
    EXPECT_TRUE(f100->isVisible());
    EXPECT_FALSE(f103->isVisible());
    EXPECT_EQ(find<QComboBox>("cbb21")->currentText(), "Делить на 10");
    EXPECT_TRUE(find<QRadioButton>("rb25")->isChecked());
    EXPECT_EQ(caption("lbl16"), "PREDIV1[3:0]=1001");
    EXPECT_EQ(caption("lbl49"), lbl49);
    QLabel *pclk2 = find<QLabel>("lbl49");
    EXPECT_GE(pclk2->width(), pclk2->sizeHint().width());
    // The clock tab publishes the bus clock of the line in front to the USART tab.
    EXPECT_EQ(window->tsCLK->feed().values().pclk2F100, lbl49.toStdString());
    EXPECT_EQ(window->tsCLK->feed().values().line, ToolsClock::DeviceLine::F100);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// From the tab bar, Tab walks the page in reading order, the code pane last, and comes back
// to the tab bar; Shift+Tab walks the same stops backwards. Stops hidden or disabled in a
// view are passed over.
TEST_F(GuiTest, TabWalksEachPageInReadingOrderEndingInThePane)
{
    const QStringList clock = names(
        "cbb25 btn3 chk23 cbbSolveTarget chkSolveUsb btnSolve btnSolveConditions "
        "cbbCondSysclk cbbCondValSysclk cbbCondHclk cbbCondValHclk cbbCondPclk1 cbbCondValPclk1 "
        "cbbCondPclk2 cbbCondValPclk2 cbbCondAdcclk cbbCondValAdcclk cbbCondUsbclk cbbCondValUsbclk "
        "cbbCondBaud cbbCondBaudError cbbCondBaudUsart2 cbbCondBaudErrorUsart2 cbbCondBaudUsart3 "
        "cbbCondBaudErrorUsart3 cbbCondCrystal btnSolveFind btnSolveApply lstSolutions "
        "chk18 cbb20 chk17 cbb21 rb24 rb25 chk19 cbb19 rb26 rb27 rb28 cbb26 cbb22 cbb23 cbb24 "
        "chk20 cbb28 chk22 rb34 rb35 rb29 rb30 chk21 cbb27 cbb29 rb31 rb32 rb33 cbb30 cbb31 "
        "cbb32 cbb33 mmo4");
    const QStringList adc = names(
        "pgc1 cbb10 cbb1 cbb2 cbb3 cbb4 cbb5 cbb6 cbb7 cbb8 cbb12 chk5 "
        "cbb9 cbb62 cbb63 cbb64 cbb65 cbb67 cbb68 cbb11 cbb41 "
        "chkBoardAdcRegular cbbRegCount cbbRegCh1 cbbRegCh2 cbbRegCh3 cbbRegCh4 cbbRegCh5 cbbRegCh6 cbbRegCh7 "
        "cbbRegCh8 cbbRegCh9 cbbRegCh10 cbbRegCh11 cbbRegCh12 cbbRegCh13 cbbRegCh14 cbbRegCh15 "
        "cbbRegCh16 rbRegSingle rbRegContinuous chkRegDisc cbbRegDiscCount cbbRegTrigger "
        "rbRegRight rbRegLeft chkRegEoc chkRegDma "
        "chkBoardAdcInjected cbb73 cbb60 cbb59 cbb55 cbb54 chk2 chk1 chk6 cbb61 cbb70 medt1 "
        "chkBoardAdcWatchdog se2 se3 chk7 chk8 rb2 rb3 cbb69 chk9 mmo2 mmo1 mmo10 mmo11 mmo12");
    const std::map<QString, QStringList> stops = {
        {"ts11", names("btn6 btn5 btn7 btn8 btn10 btn11 btn12 rb65 rb66 chk42 chk43 rb62 rb61 "
                       "cbb58 rb67 cbb56 cbb57 rb60 rb64 rb63 chkPinHigh btnPinAdd btnPinRemove "
                       "btnPlanCode cbbDebugPort lstPins mmo9")},
        {"tsCLK", clock},
        {"ts6", names("chk24 cbbUsartNumb chkBoardUsart cbb34 rb38 rb39 rb40 rb41 rb42 rb43 chk27 chk28 chk29 "
                      "chk26 chk25 chk30 rb36 rb37 mmo7")},
        {"ts8", names("rb44 rb45 rb46 rb47 rb48 rb49 rb50 chkBoardDma cbb35 cbb37 chk33 cbb38 chk31 rb51 "
                      "rb52 cbb40 chk32 chk34 chk35 chk36 cbb39 mmo5")},
        {"ts3", names("chkBoardRtc cbb36 rb53 rb54 rb55 chk41 se1 chk40 chk37 chk39 rb56 rb57 rb58 chk38 "
                      "mmo8")},
        {"ts7", adc},
        {"tsTim", names("cbbTimNumb chkBoardTim edtTimPsc cbbTimEncoder cbbTimCounter edtTimArr "
                        "chkTimArpe chkTimOpm edtTimRep chkTimUie edtTimTarget btnTimSolve cbbTimRemap "
                        "cbbTimCh1Mode edtTimCh1Duty cbbTimCh1Pol chkTimCh1Preload cbbTimCh1Edge "
                        "cbbTimCh1IcPsc cbbTimCh1Filter chkTimCh1Ie chkTimCh1N "
                        "cbbTimCh2Mode edtTimCh2Duty cbbTimCh2Pol chkTimCh2Preload cbbTimCh2Edge "
                        "cbbTimCh2IcPsc cbbTimCh2Filter chkTimCh2Ie chkTimCh2N "
                        "cbbTimCh3Mode edtTimCh3Duty cbbTimCh3Pol chkTimCh3Preload cbbTimCh3Edge "
                        "cbbTimCh3IcPsc cbbTimCh3Filter chkTimCh3Ie chkTimCh3N "
                        "cbbTimCh4Mode edtTimCh4Duty cbbTimCh4Pol chkTimCh4Preload cbbTimCh4Edge "
                        "cbbTimCh4IcPsc cbbTimCh4Filter chkTimCh4Ie "
                        "edtTimDeadNs cbbTimCkd chkTimBreak cbbTimBreakPol chkTimAoe mmoTim")},
        {"ts1", names("cbb17 sg")},
    };
    QTabBar *tabBar = window->PageControl1->tabBar();
    // The stop that holds the focus: a tab bar by its tab set, a part of a control (the edit
    // field of a selector, the viewport of a pane) by the control.
    auto focused = [&]() -> QString {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto *bar = qobject_cast<QTabBar *>(w); bar && bar->parentWidget())
                return bar->parentWidget()->objectName();
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        }
        return QStringLiteral("<none>");
    };
    auto walk = [&](bool forward, int most) {
        QStringList seen;
        for (int i = 0; i < most; ++i) {
            QWidget *at = QApplication::focusWidget();
            if (!at) break;
            if (forward)
                QTest::keyClick(at, Qt::Key_Tab);
            else
                QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
            seen << focused();
            if (QApplication::focusWidget() == tabBar) break;
        }
        return seen;
    };

    forEachView([&](const QString &view) {
        const QString page = view.section(QLatin1Char('/'), 0, 0);
        // A group of radio buttons is one stop: its checked button, or its first one while
        // none is checked (the arrow keys move within the group).
        QStringList expected;
        QSet<QWidget *> groupsSeen;
        for (const QString &name : stops.at(page)) {
            QWidget *w = find<QWidget>(name.toLatin1().constData());
            if (!w || !w->isVisible() || !w->isEnabled()) continue;
            if (auto *radio = qobject_cast<QRadioButton *>(w); radio && radio->autoExclusive()) {
                QWidget *group = radio->parentWidget();
                const QList<QRadioButton *> mates =
                    group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
                const bool anyChecked = std::any_of(mates.begin(), mates.end(), [](QRadioButton *r) {
                    return r->isChecked() && r->isVisible() && r->isEnabled();
                });
                if (anyChecked ? !radio->isChecked() : groupsSeen.contains(group)) continue;
                groupsSeen.insert(group);
            }
            expected << name;
        }
        expected << QStringLiteral("PageControl1");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        tabBar->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), tabBar) << view.toStdString();
        const QStringList forth = walk(true, expected.size() + 5);
        EXPECT_EQ(forth.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString())
            << view.toStdString();

        tabBar->setFocus(Qt::OtherFocusReason);
        QStringList backwards(expected.rbegin() + 1, expected.rend());
        backwards << QStringLiteral("PageControl1");
        const QStringList back = walk(false, expected.size() + 5);
        EXPECT_EQ(back.join(QLatin1Char(' ')).toStdString(), backwards.join(QLatin1Char(' ')).toStdString())
            << view.toStdString();
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Tab in a pane moves on instead of typing a tab character; the pane still takes typed text
// and lets its text be selected and copied.
TEST_F(GuiTest, TabInACodePaneMovesTheFocusOn)
{
    showTab("ts8");
    auto *pane = find<QPlainTextEdit>("mmo5");
    ASSERT_TRUE(pane);
    const QString code = pane->toPlainText();
    ASSERT_FALSE(code.isEmpty());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pane->setFocus(Qt::TabFocusReason);
    pane->moveCursor(QTextCursor::End);
    QTest::keyClick(pane, Qt::Key_Tab);
    EXPECT_EQ(pane->toPlainText(), code);
    EXPECT_EQ(QApplication::focusWidget(), window->PageControl1->tabBar());

    pane->setFocus(Qt::TabFocusReason);
    pane->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane, QStringLiteral("x"));
    EXPECT_EQ(pane->toPlainText(), code + QStringLiteral("x"));
    EXPECT_FALSE(pane->isReadOnly());
    EXPECT_TRUE(pane->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    pane->selectAll();
    EXPECT_EQ(pane->textCursor().selectedText().size(), code.size() + 1);
}
