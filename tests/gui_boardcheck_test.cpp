// The board's check in the window: the button beside the tabs counts what the check finds
// after every change, in a red that reads on the palette in use while there is an error; its
// list opens and closes with it, and a double click (or Enter) on a row brings the verdict's
// tab, instance and control to the front.
#include "DarkPalette.h"
#include "GuiTest.h"

#include "app/Diagram.h"
#include "core/BoardCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <cmath>
#include <iostream>

namespace {

double luminance(const QColor &colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A red as the eye takes it: red well above green and blue.
bool reddish(const QColor &c) { return c.red() >= std::max(c.green(), c.blue()) + 100; }

class BoardCheckGui : public GuiTest {
protected:
    QPushButton *button() const { return find<QPushButton>("btnBoardCheck"); }
    QListWidget *list() const { return find<QListWidget>("lstBoardCheck"); }
    QString summary() const { return button() ? button()->text() : QString(); }

    // The clock of STM32F100xx on HSI/2 x 16: PLLCLK, HCLK and ADCCLK over their limits.
    void overclock()
    {
        showTab("tsCLK");
        pick("cbb19", "умножить на 16");
        click("rb27");
    }
    // USART1 in the board and a GPIO output of the plan on its TX pin, PA9.
    void usartPinConflict()
    {
        showTab("ts6");
        click("chkBoardUsart");
        showTab("ts11");
        pick("cbb56", "GPIOA");
        pick("cbb57", "9");
        click("rb60");
        click("btnPinAdd");
    }
    int rowWith(const QString &text) const
    {
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->text().contains(text)) return i;
        return -1;
    }
    // A double click as the list gets it: the first click, then the double-click event (this
    // Qt's QTest::mouseDClick loses the second press on an item view).
    void doubleClickRow(int row)
    {
        QListWidget *l = list();
        QWidget *viewport = l->viewport();
        const QPoint at = l->visualItemRect(l->item(row)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
    }
};

}  // namespace

TEST_F(BoardCheckGui, CountsFollowEveryChangeAndTheListOpensWithTheButton)
{
    ASSERT_TRUE(button() && list());
    EXPECT_EQ(window->PageControl1->cornerWidget(Qt::TopRightCorner), button());
    EXPECT_TRUE(button()->isFlat());
    EXPECT_EQ(summary(), "Проверка: замечаний нет");
    EXPECT_FALSE(list()->isVisible());
    click("btnBoardCheck");
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->count(), 0);

    overclock();
    EXPECT_EQ(summary(), "Проверка: 3 предупреждения");
    ASSERT_EQ(list()->count(), 3);
    EXPECT_EQ(list()->item(0)->text(), "Предупреждение: PLLCLK = 64MHz вне диапазона от 16 до 24MHz (STM32F100xx)");
    usartPinConflict();
    EXPECT_EQ(summary(), "Проверка: 1 ошибка, 3 предупреждения");
    ASSERT_EQ(list()->count(), 4);
    EXPECT_EQ(list()->item(0)->text(), "Ошибка: PA9: USART1 TX и выход GPIO");
    // One step back: the error goes with USART1 out of the board.
    showTab("ts6");
    click("chkBoardUsart");
    EXPECT_EQ(summary(), "Проверка: 3 предупреждения");
    // The list shows what the window shows, also after a project is opened anew.
    showTab("tsCLK");
    click("rb26");
    EXPECT_EQ(summary(), "Проверка: замечаний нет");
    EXPECT_EQ(list()->count(), 0);
    click("btnBoardCheck");
    EXPECT_FALSE(list()->isVisible());
    // From the keyboard: F8 opens the list with the focus on it, and closes it again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(list()->hasFocus());
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The button's red while there is an error reads at 4.5:1 on the faces around it, under the
// default palette and under a dark one; without an error it has the palette's own text colour.
// The error rows of the list read on the list's ground as well.
TEST_F(BoardCheckGui, RedReadsUnderTheDefaultAndADarkPalette)
{
    const QPalette original = QApplication::palette();
    for (const QPalette &theme : {original, darkDesktopPalette()}) {
        window.reset();
        QApplication::setPalette(theme);
        window = std::make_unique<TForm1>();
        window->show();
        const QPalette calm = button()->palette();
        EXPECT_EQ(calm.color(QPalette::ButtonText), window->PageControl1->palette().color(QPalette::ButtonText));
        usartPinConflict();
        ASSERT_EQ(summary(), "Проверка: 1 ошибка");
        const QPalette pal = button()->palette();
        const QColor ink = pal.color(QPalette::ButtonText);
        EXPECT_TRUE(reddish(ink)) << ink.name().toStdString();
        for (QPalette::ColorRole ground : {QPalette::Button, QPalette::Window}) {
            EXPECT_GE(contrast(ink, pal.color(ground)), 4.5)
                << ink.name().toStdString() << " on " << pal.color(ground).name().toStdString();
            EXPECT_GE(contrast(ink, window->PageControl1->palette().color(ground)), 4.5);
        }
        const QColor row = list()->item(0)->foreground().color();
        EXPECT_TRUE(reddish(row)) << row.name().toStdString();
        EXPECT_GE(contrast(row, list()->palette().color(QPalette::Base)), 4.5);
        // The error gone: the palette's own colour again.
        showTab("ts6");
        click("chkBoardUsart");
        EXPECT_EQ(button()->palette().color(QPalette::ButtonText), calm.color(QPalette::ButtonText));
    }
    window.reset();
    QApplication::setPalette(original);
    window = std::make_unique<TForm1>();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BoardCheckGui, ARowBringsItsTabInstanceAndControlToTheFront)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    overclock();
    usartPinConflict();
    // DMA1's channel 7 in the board serves USART2, which is not.
    showTab("ts8");
    pick("cbb35", 6);
    click("chkBoardDma");
    pick("cbb35", 0);
    showTab("ts1");
    click("btnBoardCheck");
    ASSERT_EQ(summary(), "Проверка: 2 ошибки, 3 предупреждения");
    const BoardSettings before = window->settings();  // a verdict shown changes no setting

    const int dma = rowWith(QStringLiteral("канал 7 DMA1"));
    ASSERT_GE(dma, 0);
    doubleClickRow(dma);
    EXPECT_EQ(window->PageControl1->currentWidget()->objectName(), "ts8");
    EXPECT_EQ(find<QComboBox>("cbb35")->currentIndex(), 6);
    EXPECT_TRUE(find<QCheckBox>("chkBoardDma")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("chkBoardDma"));

    const int pin = rowWith(QStringLiteral("PA9"));
    ASSERT_GE(pin, 0);
    doubleClickRow(pin);
    EXPECT_EQ(window->PageControl1->currentWidget()->objectName(), "ts11");
    auto *table = find<QTableWidget>("lstPins");
    EXPECT_EQ(QApplication::focusWidget(), table);
    const QList<QTableWidgetItem *> picked = table->selectedItems();
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(table->item(picked.first()->row(), 0)->text(), "PA9");
    EXPECT_EQ(table->item(picked.first()->row(), 1)->text(), "выход GPIO");

    // Enter on a row does what a double click does.
    const int hclk = rowWith(QStringLiteral("HCLK"));
    ASSERT_GE(hclk, 0);
    list()->setFocus();
    list()->setCurrentRow(hclk);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(window->PageControl1->currentWidget()->objectName(), "tsCLK");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("cbb26"));
    EXPECT_EQ(window->settings(), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The check runs after every change of the window: its cost, from a board with every kind of
// instance in it, stays well inside a handler's millisecond.
TEST_F(BoardCheckGui, CheckingTheBoardCostsLittle)
{
    overclock();
    usartPinConflict();
    BoardSettings board = window->settings();
    board.adcInBoard = {true, true, true};
    for (auto &channel : board.dma) channel.inBoard = true;
    for (auto &u : board.usart) u.inBoard = true;
    board.rtc.inBoard = true;
    constexpr int kRuns = 200;
    std::size_t found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) found += core::CheckBoard(board).size();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRuns;
    std::cout << "CheckBoard: " << us << " µs a run, " << found / kRuns << " verdicts\n";
    EXPECT_GT(found, 0u);
    EXPECT_LT(us, 1000.0);
}

// A timer's verdict brings its timer to the front on the timer tab, with the control of its
// setting in focus.
TEST_F(BoardCheckGui, ATimersRowBringsItsTimerToTheFront)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    showTab("tsTim");
    pick("cbbTimNumb", 1);
    auto *target = find<QLineEdit>("edtTimTarget");
    target->setFocus();
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("0.001Hz"));
    QTest::keyClick(target, Qt::Key_Return);
    ASSERT_TRUE(find<QCheckBox>("chkBoardTim")->isChecked());
    pick("cbbTimNumb", 0);
    showTab("ts1");
    click("btnBoardCheck");
    const int row = rowWith(QStringLiteral("TIM2"));
    ASSERT_GE(row, 0);
    doubleClickRow(row);
    EXPECT_EQ(window->PageControl1->currentWidget()->objectName(), "tsTim");
    EXPECT_EQ(find<QComboBox>("cbbTimNumb")->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), target);
}
