#include "GuiTest.h"

#include "app/Diagram.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

void GuiTest::SetUp()
{
    TForm1::setErrorSink([this](const QString &message) { errors << message; });
    window = std::make_unique<TForm1>();
    window->show();
}

void GuiTest::TearDown()
{
    window.reset();
    TForm1::setErrorSink([](const QString &message) {
        ADD_FAILURE() << "message outside a test: " << message.toStdString();
    });
}

QString GuiTest::caption(const char *labelName) const
{
    QLabel *label = find<QLabel>(labelName);
    return label ? label->text() : QString();
}

QString GuiTest::pane(const char *paneName) const
{
    QPlainTextEdit *p = find<QPlainTextEdit>(paneName);
    return p ? p->toPlainText() : QString();
}

QStringList GuiTest::drawnTexts(const char *widgetName) const
{
    QStringList texts;
    QWidget *root = find<QWidget>(widgetName);
    if (!root) return texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (const QWidget *w : widgets)
        if (auto *canvas = dynamic_cast<const Diagram::Canvas *>(w))
            for (const Diagram::Canvas::Item &item : canvas->items())
                if (item.kind == Diagram::Canvas::Item::Text) texts << item.text;
    return texts;
}

void GuiTest::showTab(const char *tabName)
{
    QWidget *page = find<QWidget>(tabName);
    ASSERT_TRUE(page);
    window->PageControl1->setCurrentWidget(page);
}

void GuiTest::click(const char *buttonName)
{
    QAbstractButton *b = find<QAbstractButton>(buttonName);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void GuiTest::pick(const char *comboName, int index)
{
    QComboBox *c = find<QComboBox>(comboName);
    ASSERT_TRUE(c);
    ASSERT_TRUE(index >= 0 && index < c->count()) << comboName << " has no item " << index;
    c->setCurrentIndex(index);
    emit c->activated(index);
}

void GuiTest::pick(const char *comboName, const QString &itemText)
{
    QComboBox *c = find<QComboBox>(comboName);
    ASSERT_TRUE(c);
    const int index = c->findText(itemText);
    ASSERT_GE(index, 0) << comboName << " has no item " << itemText.toStdString();
    pick(comboName, index);
}

void GuiTest::type(const char *comboName, const QString &text)
{
    QComboBox *c = find<QComboBox>(comboName);
    ASSERT_TRUE(c && c->lineEdit());
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(c->lineEdit(), text);
}

void GuiTest::forEachView(const std::function<void(const QString &view)> &look)
{
    QTabWidget *tabs = window->PageControl1;
    auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    };
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const QString page = tabs->widget(i)->objectName();
        if (page == QLatin1String("ts7")) {
            auto *inner = find<QTabWidget>("pgc1");
            for (int s = 0; s < inner->count(); ++s) {
                inner->setCurrentIndex(s);
                settle();
                look(page + QLatin1Char('/') + inner->widget(s)->objectName());
            }
            inner->setCurrentIndex(0);
        } else if (page == QLatin1String("tsCLK")) {
            auto *device = find<QComboBox>("cbb25");
            for (int line = 0; line < device->count(); ++line) {
                pick("cbb25", line);
                settle();
                look(page + QLatin1Char('/') + device->itemText(line));
            }
            // The conditions panel on STM32F103xx with USART1 in the board: settings found,
            // then none and the reason; then every USART in the board, a row and the table's
            // columns for each.
            const auto usartsInBoard = [this](int count) {
                showTab("ts6");
                for (int n = 0; n < find<QComboBox>("cbbUsartNumb")->count(); ++n) {
                    pick("cbbUsartNumb", n);
                    if (find<QAbstractButton>("chkBoardUsart")->isChecked() != (n < count)) click("chkBoardUsart");
                }
                pick("cbbUsartNumb", 0);
                showTab("tsCLK");
            };
            usartsInBoard(1);
            click("btnSolveConditions");
            pick("cbbCondSysclk", "="), type("cbbCondValSysclk", QStringLiteral("72"));
            pick("cbbCondAdcclk", "не больше"), type("cbbCondValAdcclk", QStringLiteral("12"));
            click("btnSolveFind");
            settle();
            look(page + QStringLiteral("/Условия"));
            pick("cbbCondAdcclk", "="), type("cbbCondValAdcclk", QStringLiteral("14"));
            click("btnSolveFind");
            settle();
            look(page + QStringLiteral("/Условия, нет решения"));
            pick("cbbCondAdcclk", "не больше"), type("cbbCondValAdcclk", QStringLiteral("12"));
            usartsInBoard(3);
            click("btnSolveFind");
            settle();
            look(page + QString::fromUtf8(kThreeUsartsView));
            pick("cbbCondSysclk", "любая"), pick("cbbCondAdcclk", "любая");
            click("btnSolveConditions");
            usartsInBoard(0);
            pick("cbb25", 0);
        } else if (page == QLatin1String("tsTim")) {
            settle();
            look(page);
            // Each timer with every kind of channel row: PWM (TIM1 with its complementary
            // output), a capture, an output compare, a capture of the neighbour's input; TIM2
            // also as an encoder. The timers stay so, in the board.
            for (int timer = 0; timer < 4; ++timer) {
                pick("cbbTimNumb", timer);
                const int modes[] = {1, 9, 6, 10};
                for (int c = 0; c < 4; ++c)
                    pick(QStringLiteral("cbbTimCh%1Mode").arg(c + 1).toLatin1().constData(), modes[c]);
                if (timer == 0) click("chkTimCh1N");
                settle();
                look(page + QStringLiteral("/TIM%1").arg(timer + 1));
                if (timer == 1) {
                    pick("cbbTimEncoder", 3);
                    settle();
                    look(page + QStringLiteral("/TIM2, энкодер"));
                    pick("cbbTimEncoder", 0);
                }
            }
            pick("cbbTimNumb", 0);
        } else {
            settle();
            look(page);
        }
    }
    tabs->setCurrentIndex(0);
    settle();
}

::testing::AssertionResult SameText(const QString &expected, const QString &actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    int line = 0;
    while (line < e.size() && line < a.size() && e[line] == a[line]) ++line;
    return ::testing::AssertionFailure()
           << "first difference at line " << line + 1 << "\n  expected: ["
           << (line < e.size() ? e[line].toStdString() : "<end>") << "]\n  actual:   ["
           << (line < a.size() ? a[line].toStdString() : "<end>") << "]\nwhole actual text:\n"
           << actual.toStdString();
}
