#include "GuiTest.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <stdexcept>

TEST_F(GuiTest, OpensOnPortsWithTheEightTabs)
{
    EXPECT_EQ(Form1, window.get());
    EXPECT_EQ(window->windowTitle(), "Korvel");
    EXPECT_EQ(window->size(), QSize(862, 597));
    EXPECT_FALSE(window->windowIcon().isNull());
    auto *tabs = find<QTabWidget>("PageControl1");
    ASSERT_TRUE(tabs);
    const char *names[] = {"ts11", "tsCLK", "ts6", "ts8", "ts3", "ts7", "tsTim", "ts1"};
    const char *captions[] = {"Порты", "Тактирование", "USART", "DMA1", "RTC", "ADC1", "Таймеры", "Справка"};
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), names[i]);
        EXPECT_EQ(tabs->tabText(i), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    auto *pgc1 = find<QTabWidget>("pgc1");
    ASSERT_TRUE(pgc1);
    EXPECT_EQ(pgc1->count(), 5);
    EXPECT_EQ(pgc1->currentIndex(), 0);
}

TEST_F(GuiTest, ToolBarOfTheClockTab)
{
    auto *cbb25 = find<QComboBox>("cbb25");
    ASSERT_TRUE(cbb25);
    EXPECT_EQ(cbb25->count(), 2);
    EXPECT_EQ(cbb25->itemText(0), "STM32F100xx");
    EXPECT_EQ(cbb25->itemText(1), "STM32F103xx");
    EXPECT_EQ(cbb25->currentIndex(), 0);
    EXPECT_EQ(find<QToolButton>("btn3")->toolTip(), "Генерировать код настройки системы тактирования");
    EXPECT_FALSE(find<QCheckBox>("chk23")->isChecked());
    EXPECT_EQ(find<QCheckBox>("chk23")->text(), "Автогенерация");
}

TEST_F(GuiTest, EveryPaneButDmaIsEmptyAtStart)
{
    for (const char *name : {"mmo9", "mmo4", "mmo7", "mmo8", "mmo1", "mmo2", "mmo10", "mmo11", "mmo12"})
        EXPECT_EQ(pane(name), "") << name;
    EXPECT_TRUE(errors.isEmpty());
    window.reset();
    TForm1::setErrorSink([](const QString &message) {
        ADD_FAILURE() << "message outside a test: " << message.toStdString();
    });
}

TEST_F(GuiTest, OneAdcPaneVisibleAtATime)
{
    showTab("ts7");
    auto *pgc1 = find<QTabWidget>("pgc1");
    const char *panes[] = {"mmo2", "mmo1", "mmo10", "mmo11", "mmo12"};
    for (int active : {0, 3, 1, 4, 2, 0}) {
        pgc1->setCurrentIndex(active);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(find<QPlainTextEdit>(panes[i])->isVisible(), i == active) << panes[i];
    }
}

// The USART the tab shows stays shown across tab switches, and its code names it.
TEST_F(GuiTest, ShownUsartStaysOnEveryTabSwitch)
{
    showTab("ts6");
    pick("cbbUsartNumb", "USART3");
    for (const char *tab : {"ts1", "tsCLK", "ts11", "ts8"}) {
        showTab(tab);
        showTab("ts6");
        EXPECT_EQ(find<QComboBox>("cbbUsartNumb")->currentIndex(), 2) << tab;
        EXPECT_TRUE(pane("mmo7").contains("void USART3_Init(void)")) << tab;
    }
}

TEST_F(GuiTest, PinGridShowsEitherLineAndNoCellOfTheOther)
{
    auto *sg = find<QTableWidget>("sg");
    ASSERT_TRUE(sg);
    EXPECT_EQ(sg->rowCount(), 49);
    EXPECT_EQ(sg->columnCount(), 6);
    const int widths[] = {31, 67, 41, 99, 343, 207};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(sg->columnWidth(c), widths[c]);
    EXPECT_EQ(sg->rowHeight(1), 18);
    EXPECT_EQ(sg->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(sg->item(0, 0)->text(), "Pins");
    EXPECT_EQ(sg->item(34, 5)->text(), "PA13  ");

    showTab("ts1");
    pick("cbb17", 1);
    EXPECT_EQ(sg->item(34, 4)->text(), "PA13  ");
    EXPECT_EQ(sg->item(34, 5)->text(), "");
    EXPECT_EQ(sg->item(10, 4)->text(), "USART2_CTS / ADC12_IN0 / TIM2_CH1_ETR / WKUP");
    pick("cbb17", 0);
    EXPECT_EQ(sg->item(34, 4)->text(), "");
    EXPECT_EQ(sg->item(34, 5)->text(), "PA13  ");
    EXPECT_EQ(sg->horizontalHeaderItem(4)->text(), "          Alternate functions default");
}

TEST_F(GuiTest, SelectorOfThePinGridHoldsBothLines)
{
    auto *cbb17 = find<QComboBox>("cbb17");
    ASSERT_TRUE(cbb17);
    EXPECT_FALSE(cbb17->isEditable());
    EXPECT_EQ(cbb17->itemText(0),
              "STM32F100x4, STM32F100x6, STM32F100x8, STM32F100xB      корпус LQFP48");
    EXPECT_EQ(cbb17->itemText(1),
              "STM32F103x6, STM32F103x8, STM32F103xB                               корпус LQFP48");
}

// A handler that raises: the message is shown, what ran before the error stays, what
// follows does not, and the window goes on answering.
TEST_F(GuiTest, AnErrorEndsItsHandlerShowsItsTextAndTheProgramGoesOn)
{
    auto *box = find<QCheckBox>("chk23");
    int after = 0;
    window->handle([&] {
        find<QPlainTextEdit>("mmo4")->setPlainText("before");
        throw std::runtime_error("\"x\" не является числом");
        after = 1;
    });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "\"x\" не является числом");
    EXPECT_EQ(pane("mmo4"), "before");
    EXPECT_EQ(after, 0);

    // An error raised by a box's handler that another handler ran ends that outer handler
    // too, and is shown once.
    QObject::connect(box, &QAbstractButton::toggled, window.get(), [&] {
        window->handle([] { throw std::runtime_error("inner"); });
    });
    window->handle([&] {
        window->setChecked(box, true);
        after = 2;
    });
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.last(), "inner");
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(box->isChecked());

    showTab("ts1");
    pick("cbb17", 1);
    EXPECT_EQ(find<QTableWidget>("sg")->item(34, 4)->text(), "PA13  ");
}

#include "app/Start.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTranslator>

#include <QTest>

// The program's own start shows the front tab first; the rest of the window and the
// creation handler follow before the first input, so the user meets the same window.
TEST(ProgramStart, FrontTabFirstThenTheWholeWindowBeforeAnyInput)
{
    QStringList errors;
    TForm1::setErrorSink([&](const QString &message) { errors << message; });
    std::unique_ptr<TForm1> window(StartMainWindow());
    EXPECT_EQ(Form1, window.get());
    EXPECT_TRUE(window->findChild<QWidget *>("pnlPortsDiagram"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    for (const char *name : {"cbb19", "lblPCLK2", "cbbUsartNumb", "cbb35", "cbb36", "cbb12", "sg"})
        EXPECT_TRUE(window->findChild<QWidget *>(name)) << name;
    EXPECT_FALSE(window->findChild<QPlainTextEdit *>("mmo5")->toPlainText().isEmpty());  // the DMA1 pane is filled
    EXPECT_EQ(window->findChild<QTableWidget *>("sg")->item(34, 5)->text(), "PA13  ");  // the STM32F100xx table
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(QApplication::applicationDisplayName(), "Генератор кода");
    window->PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(window->findChild<QPlainTextEdit *>("mmo7")->toPlainText().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    window.reset();
    TForm1::setErrorSink([](const QString &message) {
        ADD_FAILURE() << "message outside a test: " << message.toStdString();
    });
}

// A window smaller than the diagrams (a 640x480 screen, a quarter of it at scale 3) keeps the
// size it is given, and every diagram scrolls across its whole extent instead of being cut.
TEST_F(GuiTest, SmallWindowScrollsEveryDiagram)
{
    for (const QSize size : {QSize(640, 480), QSize(320, 240)}) {
        window->resize(size);
        QStringList boxes;
        forEachView([&](const QString &view) {
            EXPECT_EQ(window->size(), size) << view.toStdString();
            for (auto *box : window->findChildren<Diagram::ScrollBox *>()) {
                if (!box->isVisible()) continue;
                boxes << box->objectName();
                const QWidget *diagram = box->widget();
                const QWidget *shown = box->viewport();
                EXPECT_EQ(box->horizontalScrollBar()->maximum(),
                          std::max(0, diagram->width() - shown->width()))
                    << view.toStdString() << " " << box->objectName().toStdString();
                EXPECT_EQ(box->verticalScrollBar()->maximum(),
                          std::max(0, diagram->height() - shown->height()))
                    << view.toStdString() << " " << box->objectName().toStdString();
                EXPECT_GT(shown->height(), 0) << view.toStdString();
            }
        });
        boxes.removeDuplicates();
        boxes.sort();
        EXPECT_EQ(boxes.join(QLatin1Char(' ')).toStdString(),
                  "scbAdc scbClock scbDma scbPlan scbPorts scbRtc scbSolve scbSolveWhy scbTim scbUsart");
    }
    // Back at its own size, each diagram shows whole again, with no scroll bar (but beside a
    // conditions panel with a row for each of three USARTs, which needs a taller window).
    window->resize(862, 597);
    forEachView([&](const QString &view) {
        if (view.endsWith(QString::fromUtf8(kThreeUsartsView))) return;
        for (auto *box : window->findChildren<Diagram::ScrollBox *>())
            if (box->isVisible())
                EXPECT_FALSE(box->horizontalScrollBar()->isVisible() || box->verticalScrollBar()->isVisible())
                    << view.toStdString() << " " << box->objectName().toStdString();
    });
}

// What Qt draws itself speaks Russian too, as the window's own texts: the code panes' context
// menu and the file dialogs, once the program's start has loaded Qt's translations.
TEST(ProgramStart, QtsOwnTextsAreRussian)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    std::unique_ptr<TForm1> window(StartMainWindow());
    std::unique_ptr<QMenu> menu(window->findChild<QPlainTextEdit *>(QStringLiteral("mmo9"))->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_FALSE(texts.isEmpty());
    for (const QString &text : texts)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[а-яА-Я]")))) << text.toStdString();
    QFileDialog dialog(window.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            EXPECT_FALSE(label->text().contains(QRegularExpression(QStringLiteral("^[A-Za-z &:]+$"))))
                << label->text().toStdString();
    // Loaded once, however often the window starts.
    EXPECT_TRUE(LoadQtTranslations());
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator *>().size(), 1);
}
