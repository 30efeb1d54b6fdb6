// The conditions panel of the clock tab, acting as a user: a row applied gives the same tab
// as the same choices made by hand; the table, the explanation, a baud-rate row for each USART
// in the board, and bad input told and changing nothing.
#include "ClockGuiTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

class Conditions : public TwoClockWindows {
protected:
    void condition(const char *clock, const char *bound, const char *value)
    {
        pick((std::string("cbbCond") + clock).c_str(), QString::fromUtf8(bound));
        type((std::string("cbbCondVal") + clock).c_str(), QString::fromUtf8(value));
    }
    QTableWidget *table() const { return find<QTableWidget>("lstSolutions"); }
    // Ticks or unticks USART`n`'s «В проекте» on the USART tab, and comes back.
    void toggleUsart(int n)
    {
        showTab("ts6");
        pick("cbbUsartNumb", n - 1);
        click("chkBoardUsart");
        showTab("tsCLK");
    }
    bool shown(const char *name) const { return find<QWidget>(name)->isVisible(); }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c)
            if (!table()->isColumnHidden(c)) cells << table()->item(r, c)->text();
        return cells;
    }
    // Picks a row with the mouse.
    void pickRow(int r)
    {
        QTableWidget *t = table();
        const QRect cell = t->visualItemRect(t->item(r, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // What the clock tab shows outside the panel: each named control with its caption,
    // colour, state and visibility, and the pane.
    QStringList look() const
    {
        QStringList shown;
        QWidget *page = find<QWidget>("tsCLK");
        QWidget *panel = find<QWidget>("scbSolve");
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || w == panel ||
                panel->isAncestorOf(w) || w->objectName() == "btnSolveConditions")
                continue;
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

};

}  // namespace

// A row applied against the same choices made by hand in a second window: every caption,
// colour, box, selector and the pane alike.
TEST_F(Conditions, AppliedRowLooksAsIfMadeByHand)
{
    const std::function<void()> f103at72 = [this] {
        click("chk22"), click("rb30"), pick("cbb27", "умножить на 9");
        pick("cbb29", "Делить на 1.5"), click("chk21"), pick("cbb31", "делить на 2");
        pick("cbb33", "делить на 6"), click("rb32");
    };
    struct Case {
        const char *what;
        bool autogeneration;
        const char *crystal;  // picked in both windows first, or null
        std::function<void()> conditions;
        int row;
        std::function<void()> byHand;
    } cases[] = {
        {"F103 72, PCLK1 36, ADCCLK at most 12: the first row", false, nullptr,
         [this] { condition("Sysclk", "=", "72"), condition("Pclk1", "=", "36"), condition("Adcclk", "не больше", "12"); },
         0, f103at72},
        {"the third row: APB2 /2, ADC /4, autogeneration on", true, nullptr,
         [this] { condition("Sysclk", "=", "72"), condition("Pclk1", "=", "36"), condition("Adcclk", "не больше", "12"); },
         2, [&] { f103at72(), pick("cbb32", "делить на 2"), pick("cbb33", "делить на 4"); }},
        {"another crystal: 4 MHz cannot give 72 with USB, 8 MHz can", false, "4MHz",
         [this] {
             condition("Sysclk", "=", "72"), condition("Usbclk", "=", "48MHz");
             pick("cbbCondCrystal", "любой из списка");
         },
         0, [&] { pick("cbb28", "8MHz"), f103at72(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshWindows();
        auto prepare = [&] {
            if (c.autogeneration) click("chk23");
            pick("cbb25", 1);
            if (c.crystal) pick("cbb28", QString::fromUtf8(c.crystal));
        };
        prepare();
        click("btnSolveConditions");
        c.conditions();
        click("btnSolveFind");
        ASSERT_GT(table()->rowCount(), c.row);
        if (c.row > 0) pickRow(c.row);
        EXPECT_EQ(table()->currentRow(), c.row);
        click("btnSolveApply");
        EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
        EXPECT_EQ(caption("lbl75"), "72MHz");
        EXPECT_TRUE(pane("mmo4").contains("InitClk()\n{")) << pane("mmo4").toStdString();
        const QStringList applied = look();

        inSecond([&] {
            prepare();
            c.byHand();
            click("btn3");
            EXPECT_TRUE(SameText(look().join('\n'), applied.join('\n')));
        });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    }
}

// The table: the clocks as the diagram shows them, the cells that differ from the row above
// in bold; each USART in the board at its rate on its bus; USBCLK on STM32F103xx only.
TEST_F(Conditions, TableShowsTheSettingsBestFirst)
{
    EXPECT_FALSE(find<QWidget>("pnlSolve")->isVisible());
    toggleUsart(1);  // USART1 in the board
    click("btnSolveConditions");
    EXPECT_TRUE(find<QWidget>("pnlSolve")->isVisible());
    EXPECT_FALSE(find<QWidget>("cbbCondUsbclk")->isVisible());  // STM32F100xx
    condition("Sysclk", "=", "24");
    condition("Adcclk", "=", "12");
    click("btnSolveFind");
    ASSERT_EQ(table()->rowCount(), 10);
    EXPECT_EQ(row(0), QStringList({"8MHz", "PLL", "HSE/1", "×3", "24MHz", "24MHz", "24MHz", "24MHz",
                                   "12MHz", "0x09C4", "0%"}));
    EXPECT_EQ(row(1), QStringList({"8MHz", "PLL", "HSE/2", "×6", "24MHz", "24MHz", "24MHz", "24MHz",
                                   "12MHz", "0x09C4", "0%"}));
    for (int c = 0; c < table()->columnCount(); ++c)
        EXPECT_EQ(table()->item(1, c)->font().bold(), c == 2 || c == 3) << c;
    EXPECT_FALSE(table()->item(0, 2)->font().bold());

    // A value typed beside "любая" asks for it; USART2 in the board in USART1's place: its
    // row, on PCLK1, and the results of USART1's gone.
    pick("cbbCondAdcclk", "любая");
    type("cbbCondValHclk", "12");
    EXPECT_EQ(find<QComboBox>("cbbCondHclk")->currentText(), "=");
    toggleUsart(1);
    toggleUsart(2);
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_FALSE(shown("cbbCondBaud"));
    EXPECT_TRUE(shown("cbbCondBaudUsart2"));
    EXPECT_EQ(caption("lblCondUsart2"), "USART2, бод:");
    type("cbbCondBaudUsart2", "115200");
    click("btnSolveFind");
    ASSERT_GT(table()->rowCount(), 0);
    EXPECT_EQ(row(0).mid(4, 5), QStringList({"24MHz", "12MHz", "12MHz", "12MHz", "6MHz"}));
    EXPECT_EQ(row(0).mid(9), QStringList({"0x0068", "0.16%"}));  // 12 MHz / 115200 on PCLK1
    EXPECT_EQ(table()->horizontalHeaderItem(12)->text(), "BRR");
    // Two USARTs: two rows, each pair of columns numbered; USART1 at 9600 on PCLK2.
    toggleUsart(1);
    EXPECT_TRUE(shown("cbbCondBaud") && shown("cbbCondBaudUsart2") && !shown("cbbCondBaudUsart3"));
    click("btnSolveFind");
    ASSERT_GT(table()->rowCount(), 0);
    EXPECT_EQ(row(0).mid(9), QStringList({"0x04E2", "0%", "0x0068", "0.16%"}));
    EXPECT_EQ(table()->horizontalHeaderItem(10)->text(), "BRR 1");
    EXPECT_EQ(table()->horizontalHeaderItem(13)->text(), "Ошибка 2");

    pick("cbb25", 1);  // another line: the results go, USBCLK comes
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_TRUE(find<QWidget>("cbbCondUsbclk")->isVisible());
    EXPECT_FALSE(find<QWidget>("btnSolveApply")->isEnabled());
    click("btnSolveConditions");
    EXPECT_FALSE(find<QWidget>("pnlSolve")->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

// Nothing fits: the reason in place of the table, as plain text.
TEST_F(Conditions, ExplainsWhatCannotHoldTogether)
{
    pick("cbb25", 1);
    click("btnSolveConditions");
    condition("Sysclk", "=", "72");
    condition("Adcclk", "=", "14");
    click("btnSolveFind");
    EXPECT_FALSE(table()->isVisible());
    auto *why = find<QLabel>("lblSolveWhy");
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->textFormat(), Qt::PlainText);
    EXPECT_EQ(why->text(), QString::fromUtf8("SYSCLK = 72MHz и ADCCLK = 14MHz вместе не выполнимы.\n"
                                             "При ADCCLK = 14MHz SYSCLK бывает 56MHz или 28MHz.\n"
                                             "При SYSCLK = 72MHz ADCCLK бывает 12MHz, 9MHz, 6MHz или 4.5MHz."));
    EXPECT_FALSE(find<QWidget>("btnSolveApply")->isEnabled());
    condition("Adcclk", "=", "12");
    click("btnSolveFind");
    EXPECT_TRUE(table()->isVisible());
    EXPECT_FALSE(why->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

// Bad input: a message naming the field and the text; the table and the diagram stay.
TEST_F(Conditions, BadInputIsToldAndChangesNothing)
{
    toggleUsart(1);
    click("btnSolveConditions");
    condition("Sysclk", "=", "24");
    click("btnSolveFind");
    const QStringList first = row(0);
    const QStringList before = look();
    struct Case {
        const char *field, *text, *message;
    } cases[] = {
        {"cbbCondValHclk", "abc", "HCLK: \"abc\" не является частотой в MHz: %1"},
        {"cbbCondValHclk", "-8", "HCLK: \"-8\" не является частотой в MHz: %1"},
        {"cbbCondValHclk", "24 MHz", "HCLK: \"24 MHz\" не является частотой в MHz: %1"},
        {"cbbCondValHclk", "0MHz", "HCLK: частота \"0MHz\" должна быть больше нуля"},
        {"cbbCondValHclk", "<b>1</b>", "HCLK: \"<b>1</b>\" не является частотой в MHz: %1"},
        {"cbbCondBaud", "96x", "Скорость обмена \"96x\" не является целым числом бод"},
        {"cbbCondBaudError", "half", "Ошибка скорости: \"half\" не является числом процентов (например \"0,5\") и не \"любая\""},
    };
    for (const Case &c : cases) {
        pick("cbbCondHclk", "=");
        type("cbbCondValHclk", "24");
        type("cbbCondBaud", "9600");
        pick("cbbCondBaudError", QString::fromUtf8("любая"));
        type(c.field, QString::fromUtf8(c.text));
        errors.clear();
        click("btnSolveFind");
        const QString form = QString::fromStdString(ToolsClock::TypedMHzForm(".", ToolsClock::UnitMHz::Optional));
        EXPECT_EQ(errors, QStringList{QString::fromUtf8(c.message).replace("%1", form)}) << c.text;
        EXPECT_EQ(row(0), first) << c.text;
        EXPECT_TRUE(SameText(before.join('\n'), look().join('\n'))) << c.text;
    }
    // Either separator, with or without the unit, for MHz and per cent.
    errors.clear();
    for (const char *text : {"24", "24MHz", "24,0", "24.0MHz", "24,0MHz"}) {
        type("cbbCondValHclk", QString::fromUtf8(text));
        type("cbbCondBaudError", "0,5%");
        click("btnSolveFind");
        EXPECT_EQ(table()->rowCount(), 10) << text;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();

    // A typed crystal the diagram refuses: the search cannot start from it.
    type("cbb20", "8");
    QTest::keyClick(find<QComboBox>("cbb20")->lineEdit(), Qt::Key_Return);
    errors.clear();
    click("btnSolveFind");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("Подбор по условиям невозможен: \"8\" не является частотой кварца")))
        << errors[0].toStdString();
    EXPECT_EQ(row(0), first);
}
