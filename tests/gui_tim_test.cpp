// The "Таймеры" tab acting as a user: the four timers each with their own settings, a change
// putting the timer shown in the board, the clock from the clock tab, the solver, the duty
// and compare value, TIM1's dead time, the pins of each remap, and the pane holding the code
// the module writes for what the tab shows.
#include "GuiTest.h"

#include "app/Diagram.h"
#include "app/ClockPage.h"
#include "app/TimPage.h"
#include "project/Project.h"
#include "tim/Tim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <ostream>
#include <string>

// Failure messages show texts as text.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class TimGui : public GuiTest {
protected:
    void SetUp() override
    {
        Diagram::setDecimalSeparator(".");
        GuiTest::SetUp();
        page = window->findChild<TimPage *>(QStringLiteral("tsTim"));
        ASSERT_TRUE(page);
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        Diagram::setDecimalSeparator(".");
    }

    // Types into an edit field as a user: select everything, type, press Enter.
    void enter(const char *editName, const QString &text)
    {
        QLineEdit *edit = find<QLineEdit>(editName);
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString text(const char *editName) const { return find<QLineEdit>(editName)->text(); }
    bool checked(const char *boxName) const { return find<QCheckBox>(boxName)->isChecked(); }
    bool shown(const char *name) const { return find<QWidget>(name)->isVisible(); }
    QString tip(const char *name) const { return find<QWidget>(name)->toolTip(); }

    // STM32F103xx at 72 MHz, as the clock tab's solver sets it: APB1 divided by 2.
    void clockAt72MHz()
    {
        showTab("tsCLK");
        pick("cbb25", "STM32F103xx");
        type("cbbSolveTarget", QStringLiteral("72MHz"));
        click("btnSolve");
        showTab("tsTim");
    }

    // The pane as the module writes it for the timer shown and the clock the tab has.
    QString expectedPane() const
    {
        core::CodeContext context;
        context.clocks = window->tsCLK->feed().values();
        context.line = context.clocks.line;
        context.separator = Diagram::decimalSeparator();
        QStringList lines;
        for (const std::string &line : tim::TimCode(page->shownTimer(), page->timer(page->shownTimer()), context).pane())
            lines << QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    }

    TimPage *page = nullptr;
};

}  // namespace

// The tab stands after ADC1; at the start TIM1 is shown, out of the board, with its clock,
// its 1 kHz from 8 MHz, and its own controls.
TEST_F(TimGui, StartsWithTim1OutOfTheBoard)
{
    showTab("tsTim");
    auto *tabs = window->PageControl1;
    EXPECT_EQ(tabs->tabText(tabs->indexOf(page)), QString::fromUtf8("Таймеры"));
    EXPECT_EQ(tabs->widget(tabs->indexOf(page) - 1)->objectName(), "ts7");
    EXPECT_EQ(find<QComboBox>("cbbTimNumb")->currentText(), "TIM1");
    EXPECT_FALSE(checked("chkBoardTim"));
    EXPECT_EQ(find<QCheckBox>("chkBoardTim")->text(), QString::fromUtf8("В проекте"));
    EXPECT_EQ(caption("lblTimClock"), "TIMCLK = 8MHz");
    EXPECT_EQ(caption("lblTimUpdate"), QString::fromUtf8("1kHz, период 1ms\nсобытия обновления: 1kHz"));
    for (const char *tim1 : {"edtTimRep", "edtTimDeadNs", "cbbTimCkd", "lblTimDeadTime", "chkTimBreak",
                             "cbbTimBreakPol", "chkTimAoe"})
        EXPECT_TRUE(shown(tim1)) << tim1;
    EXPECT_TRUE(SameText(expectedPane(), pane("mmoTim")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The selector only switches which timer shows: each keeps its own settings and its place in
// the board, the one changed by the user is put into it, TIM1's own controls show for TIM1
// alone, and each timer lists its own remaps.
TEST_F(TimGui, EachTimerKeepsItsOwnSettings)
{
    showTab("tsTim");
    pick("cbbTimNumb", "TIM2");
    EXPECT_FALSE(checked("chkBoardTim"));
    enter("edtTimPsc", QStringLiteral("71"));
    EXPECT_TRUE(checked("chkBoardTim"));
    pick("cbbTimCh1Mode", 1);
    for (const char *tim1 : {"edtTimRep", "edtTimDeadNs", "chkTimBreak", "chkTimCh1N"})
        EXPECT_FALSE(shown(tim1)) << tim1;
    EXPECT_EQ(find<QComboBox>("cbbTimRemap")->count(), 4);

    pick("cbbTimNumb", "TIM4");
    EXPECT_FALSE(checked("chkBoardTim"));
    EXPECT_EQ(text("edtTimPsc"), "7");
    EXPECT_EQ(find<QComboBox>("cbbTimCh1Mode")->currentIndex(), 0);
    EXPECT_EQ(find<QComboBox>("cbbTimRemap")->count(), 1);
    EXPECT_EQ(find<QLabel>("pnlTimCh1Pin")->text(), "PB6");

    pick("cbbTimNumb", "TIM2");
    EXPECT_TRUE(checked("chkBoardTim"));
    EXPECT_EQ(text("edtTimPsc"), "71");
    EXPECT_EQ(find<QComboBox>("cbbTimCh1Mode")->currentIndex(), 1);
    EXPECT_TRUE(page->inBoard(1));
    EXPECT_FALSE(page->inBoard(0));
    EXPECT_FALSE(page->inBoard(3));

    // Out of the board again, keeping the settings.
    click("chkBoardTim");
    EXPECT_FALSE(page->inBoard(1));
    EXPECT_EQ(page->timer(1).psc, 71);
    pick("cbbTimNumb", "TIM1");
    EXPECT_TRUE(shown("edtTimDeadNs"));
    EXPECT_EQ(find<QComboBox>("cbbTimRemap")->count(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// At 72 MHz the solver finds the table's PSC and ARR for each target, says what it reached,
// and refuses a target beyond what the timer can count, leaving PSC and ARR as they were.
TEST_F(TimGui, SolverSetsPscAndArrOrSaysWhyNot)
{
    clockAt72MHz();
    pick("cbbTimNumb", "TIM2");
    EXPECT_EQ(caption("lblTimClock"), "TIMCLK = 72MHz");
    EXPECT_EQ(caption("lblTimBus"), "PCLK1 = 36MHz");
    EXPECT_EQ(caption("lblTimApb"), "APB1 Prescaler = 2");
    struct Case {
        const char *target, *psc, *arr, *said;
    };
    const Case cases[] = {
        {"1kHz", "1", "35999", "1kHz, ошибка 0 %"},
        {"50 Hz", "23", "59999", "50Hz, ошибка 0 %"},
        {"1Hz", "1124", "63999", "1Hz, ошибка 0 %"},
        {"250us", "0", "17999", "250us (4kHz), ошибка 0 %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        find<QLineEdit>("edtTimTarget")->setText(QString::fromUtf8(c.target));
        click("btnTimSolve");
        EXPECT_EQ(text("edtTimPsc"), c.psc);
        EXPECT_EQ(text("edtTimArr"), c.arr);
        EXPECT_EQ(caption("lblTimSolve"), QString::fromUtf8(c.said));
    }
    EXPECT_TRUE(checked("chkBoardTim"));
    // Enter in the target field solves too.
    enter("edtTimTarget", QStringLiteral("0,001Hz"));
    EXPECT_EQ(caption("lblTimSolve"), QString::fromUtf8("Нельзя: ниже 0.01676Hz"));
    EXPECT_EQ(text("edtTimPsc"), "0");
    EXPECT_EQ(text("edtTimArr"), "17999");
    EXPECT_TRUE(tip("lblTimSolve").contains(QString::fromUtf8("(65536 x 65536)"))) << tip("lblTimSolve").toStdString();
    find<QLineEdit>("edtTimTarget")->setText(QStringLiteral("40MHz"));
    click("btnTimSolve");
    EXPECT_EQ(caption("lblTimSolve"), QString::fromUtf8("Нельзя: выше 36MHz"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // A text that is neither a frequency nor a period is told, and changes nothing.
    find<QLineEdit>("edtTimTarget")->setText(QStringLiteral("fast"));
    click("btnTimSolve");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("\"fast\""))) << errors[0].toStdString();
    EXPECT_EQ(text("edtTimArr"), "17999");
    EXPECT_TRUE(SameText(expectedPane(), pane("mmoTim")));
}

// A duty typed in per cent shows its compare value, a compare value its duty; more than
// 100 % is refused where it is typed and the field shows the duty it had. The update rate
// follows centre-aligned counting and TIM1's repetition counter.
TEST_F(TimGui, DutyAndCompareValueEitherWay)
{
    showTab("tsTim");
    enter("edtTimArr", QStringLiteral("999"));
    pick("cbbTimCh1Mode", "ШИМ, режим 1");
    enter("edtTimCh1Duty", QStringLiteral("25%"));
    EXPECT_EQ(caption("lblTimCh1Value"), "CCR1=250");
    enter("edtTimCh1Duty", QStringLiteral("100 %"));
    EXPECT_EQ(caption("lblTimCh1Value"), "CCR1=1000");
    enter("edtTimCh1Duty", QStringLiteral("125"));
    EXPECT_EQ(caption("lblTimCh1Value"), "12.5 %");
    EXPECT_TRUE(errors.isEmpty());
    enter("edtTimCh1Duty", QStringLiteral("120%"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QString::fromUtf8("больше 100 %"))) << errors[0].toStdString();
    EXPECT_EQ(text("edtTimCh1Duty"), "125");
    EXPECT_EQ(page->timer(0).channels[0].duty, "125");

    pick("cbbTimCounter", "Вверх-вниз 1");
    enter("edtTimRep", QStringLiteral("3"));
    EXPECT_EQ(caption("lblTimUpdate"), QString::fromUtf8("500.5005005Hz, период 1.998ms\nсобытия обновления: 250.2502503Hz"));
    EXPECT_EQ(caption("lblTimCh1Value"), "12.5125 %");  // CCR 125 of ARR 999, centre-aligned
    EXPECT_TRUE(SameText(expectedPane(), pane("mmoTim")));
}

// TIM1 at 72 MHz: a dead time becomes the nearest DTG with the smallest CKD reaching it; a
// time beyond reach says so in red.
TEST_F(TimGui, DeadTimeTakesTheSmallestClockDivision)
{
    clockAt72MHz();
    struct Case {
        const char *ns;
        int ckd;
        const char *shown;
    };
    const Case cases[] = {
        {"100", 0, "DTG=0x07: 97.2222ns"},
        {"500", 0, "DTG=0x24: 500ns"},
        {"2000", 0, "DTG=0x88: 2us"},
        {"10000", 0, "DTG=0xED: 10us"},
        {"20000", 1, "DTG=0xED: 20us"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ns);
        enter("edtTimDeadNs", QString::fromLatin1(c.ns));
        EXPECT_EQ(find<QComboBox>("cbbTimCkd")->currentIndex(), c.ckd);
        EXPECT_EQ(caption("lblTimDeadTime").section(QLatin1Char('\n'), 0, 0), c.shown);
        EXPECT_FALSE(Diagram::isRed(find<QLabel>("lblTimDeadTime")));
    }
    EXPECT_TRUE(caption("lblTimDeadTime").contains(QString::fromUtf8("CKD")));
    enter("edtTimDeadNs", QStringLiteral("60000"));
    EXPECT_TRUE(Diagram::isRed(find<QLabel>("lblTimDeadTime")));
    EXPECT_TRUE(tip("lblTimDeadTime").startsWith(QString::fromUtf8("Мертвое время 60us недостижимо")))
        << tip("lblTimDeadTime").toStdString();
    // A CKD picked keeps the time and encodes it at that division.
    enter("edtTimDeadNs", QStringLiteral("500"));
    pick("cbbTimCkd", 2);
    EXPECT_EQ(caption("lblTimDeadTime").section(QLatin1Char('\n'), 0, 0), "DTG=0x09: 500ns");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Captures show what they can measure and which pin they read; a remap moves the pins and
// the pane writes it; the encoder takes channels 1 and 2.
TEST_F(TimGui, CapturesRemapsAndTheEncoder)
{
    clockAt72MHz();
    pick("cbbTimNumb", "TIM3");
    enter("edtTimPsc", QStringLiteral("71"));
    pick("cbbTimCh1Mode", "Захват: свой вход");
    EXPECT_TRUE(shown("cbbTimCh1Edge"));
    EXPECT_FALSE(shown("edtTimCh1Duty"));
    EXPECT_EQ(caption("lblTimCh1Range"), "1kHz..1MHz");  // one period of ARR 999 at 1 MHz
    pick("cbbTimCh1IcPsc", "/8");
    EXPECT_EQ(caption("lblTimCh1Range"), "8kHz..8MHz");
    EXPECT_EQ(find<QLabel>("pnlTimCh1Pin")->text(), "PA6");
    pick("cbbTimRemap", "Частичный ремап");
    EXPECT_EQ(find<QLabel>("pnlTimCh1Pin")->text(), "PB4");
    EXPECT_TRUE(pane("mmoTim").contains(QStringLiteral("AFIO_MAPR_TIM3_REMAP_PARTIALREMAP")));
    EXPECT_TRUE(pane("mmoTim").contains(QStringLiteral("AFIO_MAPR_SWJ_CFG_JTAGDISABLE")));  // PB4 is NJTRST

    pick("cbbTimEncoder", "Режим 3 (TI1, TI2)");
    EXPECT_FALSE(find<QComboBox>("cbbTimCh1Mode")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("cbbTimCh2Mode")->isEnabled());
    EXPECT_TRUE(find<QComboBox>("cbbTimCh3Mode")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("cbbTimCounter")->isEnabled());
    EXPECT_TRUE(shown("cbbTimCh2Filter"));
    EXPECT_FALSE(shown("cbbTimCh2IcPsc"));
    EXPECT_TRUE(caption("lblTimEncoder").startsWith(QStringLiteral("SMS=011")));
    EXPECT_TRUE(pane("mmoTim").contains(QStringLiteral("TIM3->SMCR   = TIM_SMCR_SMS_1 | TIM_SMCR_SMS_0;")));
    EXPECT_TRUE(SameText(expectedPane(), pane("mmoTim")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Bad typed numbers are refused with their rule, and the field shows the setting again.
TEST_F(TimGui, TypedNumbersOutOfRangeAreRefused)
{
    showTab("tsTim");
    enter("edtTimArr", QStringLiteral("0"));
    enter("edtTimPsc", QStringLiteral("70000"));
    enter("edtTimDeadNs", QStringLiteral("-5"));
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ARR"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(QStringLiteral("65535"))) << errors[1].toStdString();
    EXPECT_EQ(text("edtTimArr"), "999");
    EXPECT_EQ(text("edtTimPsc"), "7");
    EXPECT_EQ(text("edtTimDeadNs"), "0");
    EXPECT_FALSE(checked("chkBoardTim"));
}

// The timers are the board's: a user's change ticks the box and makes the project unsaved;
// an opened project shows its first timer in the board (else TIM1) and ticks no box itself,
// a timer out of the board keeping its settings.
TEST_F(TimGui, TheBoardHoldsTheTimers)
{
    showTab("tsTim");
    pick("cbbTimNumb", "TIM3");
    EXPECT_FALSE(window->isModified());
    pick("cbbTimCh2Mode", "ШИМ, режим 2");
    EXPECT_TRUE(checked("chkBoardTim"));
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(window->settings().tim[2].inBoard);
    EXPECT_EQ(window->settings().tim[2].settings.channels[1].mode, tim::ChannelMode::Pwm2);

    BoardSettings board;
    board.tim[1].settings.psc = 71;  // out of the board, changed
    board.tim[3].inBoard = true;
    board.tim[3].settings.channels[0].mode = tim::ChannelMode::CaptureOwn;
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("korvel-tim-board-%1.korvel")
                                                             .arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(project::SaveProject(path, board));
    ASSERT_TRUE(window->openProject(path));
    EXPECT_EQ(find<QComboBox>("cbbTimNumb")->currentText(), "TIM4");
    EXPECT_TRUE(checked("chkBoardTim"));
    EXPECT_EQ(find<QComboBox>("cbbTimCh1Mode")->currentIndex(), int(tim::ChannelMode::CaptureOwn));
    pick("cbbTimNumb", "TIM2");
    EXPECT_FALSE(checked("chkBoardTim"));
    EXPECT_EQ(text("edtTimPsc"), "71");
    EXPECT_EQ(window->settings().tim, board.tim);
    EXPECT_FALSE(window->isModified());
    EXPECT_TRUE(SameText(expectedPane(), pane("mmoTim")));

    // Nothing in the board: TIM1 is shown.
    board.tim[3].inBoard = false;
    ASSERT_TRUE(project::SaveProject(path, board));
    ASSERT_TRUE(window->openProject(path));
    QFile::remove(path);
    EXPECT_EQ(find<QComboBox>("cbbTimNumb")->currentText(), "TIM1");
    EXPECT_FALSE(checked("chkBoardTim"));
    EXPECT_FALSE(window->settings().tim[3].inBoard);

    // Ticking the box by hand is a change of the project too.
    click("chkBoardTim");
    EXPECT_TRUE(window->settings().tim[0].inBoard);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
