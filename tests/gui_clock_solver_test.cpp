// The clock solver on the clock tab's tool bar, acting as a user: a typed target and a click
// give the same tab as the same choices made by hand; what cannot be reached or read is
// told and changes nothing.
#include "ClockGuiTest.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

class ClockSolver : public TwoClockWindows {
protected:
    void autogeneration(bool on)
    {
        if (find<QAbstractButton>("chk23")->isChecked() != on) click("chk23");
    }
    void solve(const QString &target)
    {
        type("cbbSolveTarget", target);
        click("btnSolve");
    }

    // What the clock tab shows: each named control with its caption, colour, state and
    // visibility, in the order of the tab, and the pane.
    QStringList look() const
    {
        QStringList shown;
        QWidget *page = find<QWidget>("tsCLK");
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
            QString state = w->objectName() + (w->isVisibleTo(page) ? "" : " hidden");
            if (auto *label = qobject_cast<QLabel *>(w))
                state += " \"" + label->text() + "\"" + (Diagram::isRed(label) ? " red" : "");
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                state += button->isChecked() ? " checked" : "";
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                state += QStringLiteral(" %1 \"%2\"").arg(combo->currentIndex()).arg(combo->currentText());
            else if (auto *pane = qobject_cast<QPlainTextEdit *>(w))
                state += "\n" + pane->toPlainText();
            shown << state;
        }
        return shown;
    }
    static ::testing::AssertionResult SameLook(const QStringList &expected, const QStringList &actual)
    {
        return SameText(expected.join('\n'), actual.join('\n'));
    }

};

const char *const kBanner = "//********************************************************************************";

}  // namespace

// The solver's setting against the same choices made by hand in a second window: every
// caption, colour, box, selector and the pane alike, the pane holding the whole InitClk.
TEST_F(ClockSolver, SettingLooksAsIfMadeByHand)
{
    struct Case {
        const char *what;
        bool f103, autogeneration, usb;
        std::function<void()> before;   // in both windows, by hand
        const char *target;
        std::function<void()> byHand;   // the solver's choices, by hand
        std::vector<std::pair<const char *, const char *>> captions;
    } cases[] = {
        {"F103 72 MHz with USB, autogeneration on", true, true, true, {}, "72",
         [this] {
             click("chk22"), click("rb30"), pick("cbb27", "умножить на 9");
             pick("cbb29", "Делить на 1.5"), click("chk21"), pick("cbb31", "делить на 2");
             pick("cbb33", "делить на 6"), click("rb32");
         },
         {{"lbl75", "72MHz"}, {"lbl78", "72MHz"}, {"lblPCLK1", "36MHz"}, {"lblPCLK2", "72MHz"},
          {"lbl82", "12MHz"}, {"lbl99", "48MHz"}, {"lbl85", "PLLSRC=1"},
          {"lbl86", "PLLMUL[3:0]=0111"}, {"lbl87", "SW[1:0]=10"}, {"lbl94", "PPRE1[2:0]=100"},
          {"lbl96", "PPRE2[2:0]=000"}, {"lbl98", "ADCPRE[1:0]=10"}, {"lbl90", "USBPRE[0]=0"},
          {"pnl36", "x2"}, {"pnl39", "x1 "}}},
        {"F103 72 MHz with USB, autogeneration off", true, false, true, {}, "72MHz",
         [this] {
             click("chk22"), click("rb30"), pick("cbb27", "умножить на 9");
             pick("cbb29", "Делить на 1.5"), click("chk21"), pick("cbb31", "делить на 2");
             pick("cbb33", "делить на 6"), click("rb32");
         },
         {{"lbl75", "72MHz"}, {"lbl99", "48MHz"}, {"lbl87", "SW[1:0]=10"}}},
        {"F103 8 MHz with USB: HSE on the switch, the PLL for USB alone", true, true, true, {}, "8",
         [this] { click("chk22"), click("rb30"), pick("cbb27", "умножить на 6"), click("chk21"), click("rb33"); },
         {{"lbl75", "8MHz"}, {"lbl55", "48MHz"}, {"lbl99", "48MHz"}, {"lbl87", "SW[1:0]=01"},
          {"lbl90", "USBPRE[0]=1"}}},
        {"F100 24 MHz from the start", false, false, false, {}, "24",
         [this] { click("chk17"), click("rb25"), pick("cbb19", "умножить на 3"), click("chk19"), click("rb27"); },
         {{"lbl41", "24MHz"}, {"lbl13", "24MHz"}, {"lbl51", "12MHz"}, {"lbl10", "PLLSRC=1"},
          {"lbl12", "PLLMUL[3:0]=0001"}, {"lbl20", "SW[1:0]=10"}, {"lbl50", "ADCPRE[1:0]=00"},
          {"lbl16", "PREDIV1[3:0] = 0000"}, {"lbl38", "HSE/1"}}},
        {"F100 24 MHz from HSI/2 x4 on the switch, AHB /2: the PLL changes, AHB back to /1", false,
         true, false,
         [this] {
             click("chk18"), click("chk19"), pick("cbb19", "умножить на 4"), click("rb27");
             pick("cbb26", "Делить на 2");
         },
         "24", [this] { click("chk17"), click("rb25"), pick("cbb19", "умножить на 3"), pick("cbb26", "Делить на 1"); },
         {{"lbl41", "24MHz"}, {"lbl44", "24MHz"}, {"lbl23", "HPRE[3:0]=0000"}, {"lbl20", "SW[1:0]=10"}}},
        {"F100 8 MHz: HSE itself; the PLL, unused, keeps its factor", false, true, false,
         [this] { pick("cbb19", "умножить на 7"), pick("cbb21", "Делить на 5"); }, "8",
         [this] { click("chk17"), click("rb28"); },
         {{"lbl41", "8MHz"}, {"lbl20", "SW[1:0]=01"}, {"lbl12", "PLLMUL[3:0]=0101"},
          {"lbl13", "28MHz"}, {"lbl38", "HSE/5"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshWindows();
        auto prepare = [&] {
            autogeneration(c.autogeneration);
            if (c.f103) pick("cbb25", 1);
            if (c.usb) click("chkSolveUsb");
            if (c.before) c.before();
        };
        prepare();
        solve(QString::fromUtf8(c.target));
        const QStringList solved = look();
        for (const auto &[label, text] : c.captions) {
            EXPECT_EQ(caption(label), QString::fromUtf8(text)) << label;
            EXPECT_FALSE(Diagram::isRed(find<QLabel>(label))) << label;
        }
        EXPECT_TRUE(pane("mmo4").startsWith(kBanner)) << pane("mmo4").toStdString();
        EXPECT_TRUE(pane("mmo4").contains("InitClk(void)\n{")) << pane("mmo4").toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();

        inSecond([&] {
            prepare();
            type("cbbSolveTarget", QString::fromUtf8(c.target));  // typed, never run
            c.byHand();
            click("btn3");
            EXPECT_TRUE(SameLook(look(), solved));
        });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    }
}

// On the way to the setting no limited clock goes above its limit: watched at every
// recalculation (each rewrites the pane with autogeneration on). Changing the PLL where it
// drives SYSCLK, or lowering a prescaler before the clock falls, would show one red.
TEST_F(ClockSolver, NoLimitIsPassedOnTheWay)
{
    autogeneration(true);
    pick("cbb25", 1);
    int recalculations = 0;
    QStringList passed;
    QObject watch;  // ends the watching with the test
    QObject::connect(find<QPlainTextEdit>("mmo4"), &QPlainTextEdit::textChanged, &watch, [&] {
        ++recalculations;
        for (const char *label : {"lbl75", "lblPCLK1", "lblPCLK2", "lbl82"})
            if (Diagram::isRed(find<QLabel>(label)))
                passed << QStringLiteral("%1 %2 red").arg(label, caption(label));
    });
    // HSI/2 x16 = 64 MHz on the switch: the PLL source first would give 128 MHz.
    click("rb29"), pick("cbb27", "умножить на 16"), pick("cbb31", "делить на 2");
    pick("cbb33", "делить на 6"), click("rb32");
    ASSERT_EQ(caption("lbl75"), "64MHz");
    ASSERT_TRUE(passed.isEmpty()) << passed.join(", ").toStdString();
    recalculations = 0;

    click("chkSolveUsb");
    solve("72");
    EXPECT_EQ(caption("lbl75"), "72MHz");
    click("chkSolveUsb");
    solve("24");  // APB1 and ADC back to their first items only once the clock is down
    EXPECT_EQ(caption("lbl75"), "24MHz");
    EXPECT_EQ(caption("lblPCLK1"), "24MHz");
    EXPECT_EQ(caption("lbl82"), "12MHz");
    solve("56");
    EXPECT_EQ(caption("lbl75"), "56MHz");
    EXPECT_GE(recalculations, 8);  // the watch saw the way
    EXPECT_TRUE(passed.isEmpty()) << passed.join(", ").toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

// A target no setting reaches: the message names it and the nearest reachable targets
// (or the one there is); the tab stays as it was.
TEST_F(ClockSolver, UnreachableTargetNamesTheNearestAndChangesNothing)
{
    struct Case {
        bool f103, usb;
        const char *crystal, *separator, *target, *message;
    } cases[] = {
        {true, true, "8MHz", ".", "36",
         "Частоту SYSCLK 36MHz не получить на STM32F103xx при HSE 8MHz и USB 48MHz. "
         "Ближайшие достижимые: 8MHz и 48MHz"},
        {true, true, "4MHz", ".", "72MHz",
         "Частоту SYSCLK 72MHz не получить на STM32F103xx при HSE 4MHz и USB 48MHz. "
         "Ближайшая достижимая: 48MHz"},
        {false, false, "8MHz", ",", "0,5",
         "Частоту SYSCLK 0,5MHz не получить на STM32F100xx при HSE 8MHz. "
         "Ближайшая достижимая: 1MHz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        window = std::make_unique<TForm1>();
        window->show();
        showTab("tsCLK");
        Diagram::setDecimalSeparator(c.separator);
        if (c.f103) pick("cbb25", 1);
        pick(c.f103 ? "cbb28" : "cbb20", QString::fromUtf8(c.crystal));
        if (c.usb) click("chkSolveUsb");
        click("rb26");
        pick(c.f103 ? "cbb27" : "cbb19", 5);
        click("btn3");
        type("cbbSolveTarget", QString::fromUtf8(c.target));
        const QStringList before = look();
        errors.clear();
        click("btnSolve");
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(SameLook(before, look()));
    }
}

// A target that cannot be used, and a crystal the diagram cannot read: a message naming the
// text; the tab stays as it was.
TEST_F(ClockSolver, UnreadableTextIsToldAndChangesNothing)
{
    struct Case {
        bool f103;
        const char *target, *message;
    } cases[] = {
        {false, "abc", "\"abc\" не является частотой в MHz: нужно число, можно и сразу за ним "
                       "\"MHz\", например \"8\", \"8MHz\" или \"23.99MHz\""},
        {false, "", "\"\" не является частотой в MHz: нужно число, можно и сразу за ним "
                    "\"MHz\", например \"8\", \"8MHz\" или \"23.99MHz\""},
        {false, "12,5", "\"12,5\" не является частотой в MHz: нужно число, можно и сразу за ним "
                        "\"MHz\", например \"8\", \"8MHz\" или \"23.99MHz\""},
        {false, "0", "Частота SYSCLK \"0\" должна быть больше нуля"},
        {false, "-8MHz", "\"-8MHz\" не является частотой в MHz: нужно число, можно и сразу за ним "
                         "\"MHz\", например \"8\", \"8MHz\" или \"23.99MHz\""},
        {false, "25", "Частота SYSCLK \"25\" выше предела 24MHz для STM32F100xx"},
        {true, "72.5MHz", "Частота SYSCLK \"72.5MHz\" выше предела 72MHz для STM32F103xx"},
    };
    autogeneration(true);
    click("rb25");
    for (const Case &c : cases) {
        pick("cbb25", c.f103 ? 1 : 0);
        type("cbbSolveTarget", QString::fromUtf8(c.target));
        const QStringList before = look();
        errors.clear();
        click("btnSolve");
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(c.message)}) << c.target;
        EXPECT_TRUE(SameLook(before, look())) << c.target;
    }

    // A typed crystal the STM32F100xx diagram refuses: the solver cannot start from it.
    pick("cbb25", 0);
    errors.clear();
    type("cbb20", "8");
    QTest::keyClick(find<QComboBox>("cbb20")->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1);  // the diagram's own message on Enter
    type("cbbSolveTarget", "24");
    const QStringList before = look();
    errors.clear();
    click("btnSolve");
    EXPECT_EQ(errors, QStringList{QString::fromUtf8(
                          "Подбор SYSCLK невозможен: \"8\" не является частотой кварца: нужно "
                          "число от 4 до 24 и сразу за ним \"MHz\", например \"8MHz\"")});
    EXPECT_TRUE(SameLook(before, look()));
}

// The tool bar after "Автогенерация": the usual targets of the line, USB on STM32F103xx
// only; typing or picking a target runs nothing, Enter or the button does, by keyboard too.
TEST_F(ClockSolver, ToolBarControls)
{
    auto items = [this] {
        QStringList list;
        QComboBox *combo = find<QComboBox>("cbbSolveTarget");
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
        return list;
    };
    EXPECT_EQ(caption("lblSolve"), "Подбор SYSCLK:");
    EXPECT_EQ(find<QAbstractButton>("chkSolveUsb")->text(), "USB 48MHz");
    EXPECT_EQ(find<QAbstractButton>("btnSolve")->text(), "Подобрать");
    EXPECT_FALSE(find<QWidget>("btnSolve")->toolTip().isEmpty());
    EXPECT_EQ(items(), QStringList({"24MHz", "16MHz", "12MHz", "8MHz"}));
    EXPECT_EQ(find<QComboBox>("cbbSolveTarget")->currentText(), "24MHz");
    EXPECT_FALSE(find<QWidget>("chkSolveUsb")->isVisible());
    pick("cbb25", 1);
    EXPECT_EQ(items(), QStringList({"72MHz", "64MHz", "56MHz", "48MHz", "36MHz", "24MHz", "16MHz", "8MHz"}));
    EXPECT_EQ(find<QComboBox>("cbbSolveTarget")->currentText(), "72MHz");
    EXPECT_TRUE(find<QWidget>("chkSolveUsb")->isVisible());
    int x = find<QWidget>("chk23")->x();
    for (const char *name : {"lblSolve", "cbbSolveTarget", "chkSolveUsb", "btnSolve"}) {
        EXPECT_GT(find<QWidget>(name)->x(), x) << name;  // in this order after chk23
        x = find<QWidget>(name)->x();
    }
    for (const char *name : {"cbbSolveTarget", "chkSolveUsb", "btnSolve"})
        EXPECT_TRUE(find<QWidget>(name)->focusPolicy() & Qt::TabFocus) << name;
    pick("cbb25", 0);
    EXPECT_EQ(items(), QStringList({"24MHz", "16MHz", "12MHz", "8MHz"}));
    EXPECT_FALSE(find<QWidget>("chkSolveUsb")->isVisible());

    click("btn3");
    const QStringList start = look();
    auto withoutTarget = [](QStringList shown) {
        shown.removeIf([](const QString &s) { return s.startsWith("cbbSolveTarget"); });
        return shown;
    };
    type("cbbSolveTarget", "16");
    pick("cbbSolveTarget", "8MHz");
    type("cbbSolveTarget", "16");
    EXPECT_TRUE(SameLook(withoutTarget(start), withoutTarget(look())));

    QTest::keyClick(find<QComboBox>("cbbSolveTarget")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(caption("lbl41"), "16MHz");
    EXPECT_EQ(caption("lbl20"), "SW[1:0]=10");
    EXPECT_TRUE(pane("mmo4").startsWith(kBanner));

    type("cbbSolveTarget", "12");
    QWidget *button = find<QWidget>("btnSolve");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(caption("lbl41"), "12MHz");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}
