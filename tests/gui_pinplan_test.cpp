// The pin plan on the "Порты" tab as a user works it: pins put in from the diagram, picked
// back onto it, taken out; the claims of the board's instances as rows of their own; a
// conflict in the table, the label and the pinout grid; a pin the package does not have
// refused.
#include "GuiTest.h"

#include "app/PortsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

class PinPlanTest : public GuiTest {
protected:
    QTableWidget *table() const { return find<QTableWidget>("lstPins"); }

    // The rows as shown: "Вывод | Назначение | Режим".
    QStringList rows() const
    {
        QStringList shown;
        QTableWidget *t = table();
        for (int r = 0; r < t->rowCount(); ++r)
            shown << t->item(r, 0)->text() + " | " + t->item(r, 1)->text() + " | " +
                         t->item(r, 2)->text();
        return shown;
    }
    int rowOf(const QString &pin, const QString &purpose) const
    {
        QTableWidget *t = table();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == pin && t->item(r, 1)->text() == purpose) return r;
        return -1;
    }
    // Clicks a row as a user does, scrolled into view first.
    void pickRow(const QString &pin, const QString &purpose)
    {
        const int r = rowOf(pin, purpose);
        ASSERT_GE(r, 0) << pin.toStdString() << " " << purpose.toStdString();
        QTableWidget *t = table();
        t->scrollToItem(t->item(r, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(r, 1)).center());
    }
    bool redRow(int r) const { return table()->item(r, 0)->background().style() != Qt::NoBrush; }
    // The pin on the diagram: port and pin, then its settings, as a user picks them.
    void diagramPin(const char *port, const char *pin)
    {
        pick("cbb56", QString::fromLatin1(port));
        pick("cbb57", QString::fromLatin1(pin));
    }
    bool ticked(const char *name) const { return find<QAbstractButton>(name)->isChecked(); }
    // Puts the USART the USART tab shows into the board (or takes it out) and comes back.
    void usartInBoard()
    {
        showTab("ts6");
        click("chkBoardUsart");
        showTab("ts11");
    }

    // Nothing is in the board at start but the clock and the empty plan, which keeps SWD and
    // JTAG.
    const QStringList claimsAtStart = {
        "PA13 | отладка JTMS-SWDIO | отладочный порт",
        "PA14 | отладка JTCK-SWCLK | отладочный порт",
        "PA15 | отладка JTDI | отладочный порт",
        "PB3 | отладка JTDO | отладочный порт",
        "PB4 | отладка NJTRST | отладочный порт",
    };
};

}  // namespace

// At start the plan holds no pin and nothing else in the board claims one: the table shows
// the debug port, and no conflict. Then it follows what the board's instances claim.
TEST_F(PinPlanTest, StartsWithTheDebugPortAndFollowsTheBoard)
{
    EXPECT_EQ(rows().join('\n').toStdString(), claimsAtStart.join('\n').toStdString());
    EXPECT_EQ(caption("lblPlan"), "Конфликтов нет");
    EXPECT_EQ(find<QLabel>("lblPlan")->textFormat(), Qt::PlainText);
    EXPECT_EQ(find<QComboBox>("cbbDebugPort")->currentText(), "SWD и JTAG");
    EXPECT_FALSE(find<QPushButton>("btnPinRemove")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("btnPlanCode")->isEnabled());
    EXPECT_TRUE(pane("mmo9").isEmpty());
    // HSE on claims its crystal's pins; USART3 put into the board its TX and RX, USART1 out
    // of it nothing.
    showTab("tsCLK");
    click("chk17");
    showTab("ts6");
    pick("cbbUsartNumb", "USART3");
    usartInBoard();
    QStringList now = rows();
    EXPECT_TRUE(now.contains("PD0 | HSE OSC_IN | кварцевый резонатор"));
    EXPECT_TRUE(now.contains("PD1 | HSE OSC_OUT | кварцевый резонатор"));
    EXPECT_TRUE(now.contains("PB10 | USART3 TX | выход альтернативной функции"));
    EXPECT_TRUE(now.contains("PB11 | USART3 RX | вход"));
    EXPECT_EQ(now.filter("USART1").size(), 0);
    // Out of the board again: its rows go, its settings stay.
    usartInBoard();
    EXPECT_EQ(rows().filter("USART3").size(), 0);
    EXPECT_TRUE(rows().contains("PD0 | HSE OSC_IN | кварцевый резонатор"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Pins go in sorted by number, a pin put in again replaces its row; picking a row brings
// the pin and its settings to the diagram through the handlers; "Убрать" takes it out.
TEST_F(PinPlanTest, AddPickAndRemovePins)
{
    usartInBoard();  // USART1, on PA9 and PA10
    diagramPin("GPIOA", "10");
    click("rb64");  // output 10 MHz
    pick("cbb58", "Открытый сток");
    click("chkPinHigh");
    click("btnPinAdd");
    diagramPin("GPIOA", "2");
    click("rb67");  // input
    click("rb66");  // digital
    click("chk42"); // pull-up
    click("btnPinAdd");
    const int pa2 = rowOf("PA2", "вход GPIO"), pa10 = rowOf("PA10", "выход GPIO");
    ASSERT_GE(pa2, 0);
    ASSERT_GE(pa10, 0);
    EXPECT_LT(pa2, pa10);  // PA2 before PA10
    EXPECT_EQ(rows()[pa10], "PA10 | выход GPIO | выход 10MHz, общего назначения, открытый сток; уровень 1");
    EXPECT_EQ(rows()[pa2], "PA2 | вход GPIO | дискретный вход, подтяжка к плюсу");
    EXPECT_TRUE(find<QPushButton>("btnPinRemove")->isEnabled());  // the row just put in is picked

    // Put PA2 again as a floating input: one row, updated.
    click("chk42");
    click("btnPinAdd");
    EXPECT_EQ(rows().filter("PA2 |").size(), 1);
    EXPECT_EQ(rows()[rowOf("PA2", "вход GPIO")], "PA2 | вход GPIO | дискретный вход, третье состояние");

    // Picking PA10 brings its port, pin and settings, and its code, to the diagram.
    pickRow("PA10", "выход GPIO");
    EXPECT_EQ(find<QComboBox>("cbb56")->currentText(), "GPIOA");
    EXPECT_EQ(find<QComboBox>("cbb57")->currentText(), "10");
    EXPECT_TRUE(ticked("rb64"));
    EXPECT_FALSE(ticked("rb67"));
    EXPECT_EQ(find<QComboBox>("cbb58")->currentText(), "Открытый сток");
    EXPECT_TRUE(ticked("chkPinHigh"));
    EXPECT_EQ(caption("lbl157"), "MODE[1:0]=01");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=01");
    EXPECT_TRUE(pane("mmo9").startsWith("//Конфигурирование GPIOA.10\n"));
    EXPECT_TRUE(find<QWidget>("pnl104")->isHidden());  // open drain: no P-MOS branch

    // Picking PA2 goes back to a digital input without a pull resistor.
    pickRow("PA2", "вход GPIO");
    EXPECT_TRUE(ticked("rb67"));
    EXPECT_TRUE(ticked("rb66"));
    EXPECT_FALSE(ticked("chk42"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=01");

    // A claim row brings its pin only and cannot be taken out.
    pickRow("PB3", "отладка JTDO");
    EXPECT_EQ(find<QComboBox>("cbb56")->currentText(), "GPIOB");
    EXPECT_EQ(find<QComboBox>("cbb57")->currentText(), "3");
    EXPECT_TRUE(ticked("rb66"));
    EXPECT_FALSE(find<QPushButton>("btnPinRemove")->isEnabled());

    pickRow("PA10", "выход GPIO");
    click("btnPinRemove");
    EXPECT_EQ(rowOf("PA10", "выход GPIO"), -1);
    EXPECT_GE(rowOf("PA10", "USART1 RX"), 0);
    ASSERT_EQ(window->ts11->pinPlan().pins.size(), 1u);
    EXPECT_EQ(gpio::PinName(window->ts11->pinPlan().pins[0].at), "PA2");

    // The plan's code in the pane, as the module writes it.
    click("btnPlanCode");
    QStringList code;
    for (const std::string &line : gpio::GeneratePlanCode(window->ts11->pinPlan()))
        code << QString::fromStdString(line);
    EXPECT_EQ(pane("mmo9"), code.join('\n'));
    EXPECT_TRUE(pane("mmo9").contains("//PA2: дискретный вход, третье состояние"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A GPIO output on the TX of USART1 in the board: both rows red with the conflict as tip, the
// label names it, the pinout grid marks pin 30; the remap clears it all.
TEST_F(PinPlanTest, ConflictShowsInTableLabelAndPinout)
{
    usartInBoard();
    diagramPin("GPIOA", "9");
    click("rb60");
    click("btnPinAdd");
    const QString conflict = "PA9: USART1 TX и выход GPIO";
    EXPECT_EQ(caption("lblPlan"), conflict);
    for (const char *purpose : {"USART1 TX", "выход GPIO"}) {
        const int r = rowOf("PA9", purpose);
        ASSERT_GE(r, 0) << purpose;
        EXPECT_TRUE(redRow(r)) << purpose;
        EXPECT_EQ(table()->item(r, 1)->toolTip(), conflict);
    }
    EXPECT_FALSE(redRow(rowOf("PA10", "USART1 RX")));

    showTab("ts1");
    QTableWidget *grid = find<QTableWidget>("sg");
    ASSERT_EQ(grid->item(30, 1)->text(), "PA9");
    for (int column = 0; column < grid->columnCount(); ++column) {
        EXPECT_NE(grid->item(30, column)->background().style(), Qt::NoBrush) << column;
        EXPECT_EQ(grid->item(30, column)->toolTip(), conflict) << column;
    }
    EXPECT_EQ(grid->item(31, 1)->background().style(), Qt::NoBrush);
    // The other line's table keeps the mark.
    pick("cbb17", 1);
    EXPECT_EQ(grid->item(30, 4)->toolTip(), conflict);

    showTab("ts6");
    click("rb37");  // USART1 on PB6/PB7
    showTab("ts11");
    EXPECT_EQ(caption("lblPlan"), "Конфликтов нет");
    EXPECT_FALSE(redRow(rowOf("PA9", "выход GPIO")));
    EXPECT_GE(rowOf("PB6", "USART1 TX"), 0);
    showTab("ts1");
    EXPECT_EQ(grid->item(30, 1)->background().style(), Qt::NoBrush);
    EXPECT_TRUE(grid->item(30, 1)->toolTip().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A pin the package does not have is refused with a message naming it; the plan and the
// selectors stay as they were.
TEST_F(PinPlanTest, RefusesAPinOutsideThePackage)
{
    diagramPin("GPIOD", "2");
    click("btnPinAdd");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("PD2")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("LQFP48")) << errors[0].toStdString();
    EXPECT_EQ(rows().join('\n').toStdString(), claimsAtStart.join('\n').toStdString());
    EXPECT_TRUE(window->ts11->pinPlan().pins.empty());
    EXPECT_EQ(find<QComboBox>("cbb56")->count(), 7);
    EXPECT_EQ(find<QComboBox>("cbb57")->count(), 16);
    EXPECT_EQ(find<QComboBox>("cbb56")->currentText(), "GPIOD");
}

// "только SWD" frees PA15, PB3 and PB4 and adds its SWJ_CFG write to the plan's code;
// "без отладки" frees PA13 and PA14 too.
TEST_F(PinPlanTest, DebugPortSettingFreesPinsAndWritesSwjCfg)
{
    diagramPin("GPIOB", "3");
    click("btnPinAdd");
    EXPECT_EQ(caption("lblPlan"), "PB3: отладка JTDO и вход GPIO");
    pick("cbbDebugPort", "только SWD");
    EXPECT_EQ(caption("lblPlan"), "Конфликтов нет");
    EXPECT_EQ(rowOf("PA15", "отладка JTDI"), -1);
    EXPECT_GE(rowOf("PA13", "отладка SWDIO"), 0);
    EXPECT_TRUE(find<QComboBox>("cbbDebugPort")->toolTip().contains("SWJ_CFG = 010"));
    click("btnPlanCode");
    EXPECT_TRUE(pane("mmo9").contains("| AFIO_MAPR_SWJ_CFG_JTAGDISABLE;"));
    EXPECT_TRUE(pane("mmo9").contains("RCC_APB2ENR_AFIOEN;"));
    pick("cbbDebugPort", "без отладки");
    EXPECT_EQ(rowOf("PA13", "отладка SWDIO"), -1);
    EXPECT_EQ(window->ts11->pinPlan().debugPort, gpio::DebugPort::Off);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
