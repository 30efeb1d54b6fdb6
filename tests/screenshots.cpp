// Writes a PNG of every tab (and every ADC1 sub-tab) of the window at its start state
// into the folder given as the first argument: a look at what the user sees. The clock
// tab is taken a second time with STM32F103xx picked in its device selector, and twice more
// with its conditions panel: with settings found, and with the reason there are none. Last, a
// pin plan of three pins with one conflict: the port tab with the plan's code in its pane
// (ts11-plan.png) and the pinout with the pin marked (ts1-plan.png). Then the timers: TIM1
// with complementary PWM (tsTim-tim1.png) and TIM3 with captures (tsTim-tim3.png). With "dark" as the
// second argument, the window is built under a dark desktop palette.
#include "DarkPalette.h"
#include "app/Diagram.h"
#include "app/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Diagram::loadFonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (argc > 2 && QByteArray(argv[2]) == "dark") QApplication::setPalette(darkDesktopPalette());
    QDir().mkpath(folder);
    TForm1 window;
    window.show();
    for (int i = 0; i < window.PageControl1->count(); ++i) {
        window.PageControl1->setCurrentIndex(i);
        const QString name = window.PageControl1->widget(i)->objectName();
        if (name == QLatin1String("ts7")) {
            auto *pgc1 = window.findChild<QTabWidget *>(QStringLiteral("pgc1"));
            for (int s = 0; s < pgc1->count(); ++s) {
                pgc1->setCurrentIndex(s);
                QApplication::processEvents();
                window.grab().save(folder + QStringLiteral("/ts7-%1.png").arg(s));
            }
            pgc1->setCurrentIndex(0);
        } else {
            QApplication::processEvents();
            window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
        if (name == QLatin1String("tsCLK")) {
            auto *device = window.findChild<QComboBox *>(QStringLiteral("cbb25"));
            device->setCurrentIndex(1);
            emit device->activated(1);  // as a user's pick
            QApplication::processEvents();
            window.grab().save(folder + QStringLiteral("/tsCLK-f103.png"));
            // The conditions panel, with settings found and with the reason there are none.
            auto set = [&window](const char *clock, int bound, const char *value) {
                auto *b = window.findChild<QComboBox *>(QStringLiteral("cbbCond") + QLatin1String(clock));
                auto *v = window.findChild<QComboBox *>(QStringLiteral("cbbCondVal") + QLatin1String(clock));
                b->setCurrentIndex(bound);
                v->setEditText(QString::fromLatin1(value));
            };
            auto find = [&window] {
                window.findChild<QAbstractButton *>(QStringLiteral("btnSolveFind"))->click();
                QApplication::processEvents();
            };
            auto *conditions = window.findChild<QAbstractButton *>(QStringLiteral("btnSolveConditions"));
            conditions->click();
            set("Sysclk", 1, "72"), set("Pclk1", 1, "36"), set("Adcclk", 3, "12");
            find();
            window.grab().save(folder + QStringLiteral("/tsCLK-conditions.png"));
            set("Pclk1", 0, ""), set("Adcclk", 1, "14");
            find();
            window.grab().save(folder + QStringLiteral("/tsCLK-conditions-why.png"));
            set("Sysclk", 0, ""), set("Adcclk", 0, "");
            conditions->click();
            device->setCurrentIndex(0);
            emit device->activated(0);
        }
    }

    // The plan: PA1 a general-purpose output starting at 1, PB12 a pulled-up input, PA9 an
    // output under USART1's TX.
    auto pick = [&](const char *name, int index) {
        auto *combo = window.findChild<QComboBox *>(QString::fromLatin1(name));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    auto click = [&](const char *name) {
        window.findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
    };
    window.PageControl1->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("ts11")));
    pick("cbb56", 0);
    pick("cbb57", 1);
    click("rb64");
    click("chkPinHigh");
    click("btnPinAdd");
    pick("cbb56", 1);
    pick("cbb57", 12);
    click("rb67");
    click("rb66");
    click("chk42");
    click("btnPinAdd");
    pick("cbb56", 0);
    pick("cbb57", 9);
    click("rb60");
    click("btnPinAdd");
    click("btnPlanCode");
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("lstPins"));
    table->clearSelection();
    table->scrollToTop();
    QApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/ts11-plan.png"));
    window.PageControl1->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("ts1")));
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("sg"));
    grid->scrollToItem(grid->item(36, 0));  // the marked PA9 (pin 30) in view
    QApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/ts1-plan.png"));

    // The timers at 72 MHz (the clock tab's solver on STM32F103xx): TIM1 with complementary
    // PWM and dead time (tsTim-tim1.png), TIM3 measuring with two captures (tsTim-tim3.png).
    window.PageControl1->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsCLK")));
    pick("cbb25", 1);
    window.findChild<QComboBox *>(QStringLiteral("cbbSolveTarget"))->setEditText(QStringLiteral("72MHz"));
    click("btnSolve");
    auto type = [&](const char *name, const char *text) {
        auto *edit = window.findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setText(QString::fromUtf8(text));
        edit->setModified(true);
        emit edit->editingFinished();
    };
    window.PageControl1->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tsTim")));
    type("edtTimTarget", "20kHz");
    click("btnTimSolve");
    pick("cbbTimCh1Mode", 1);
    type("edtTimCh1Duty", "25%");
    click("chkTimCh1N");
    pick("cbbTimCh2Mode", 1);
    type("edtTimCh2Duty", "1800");
    click("chkTimCh2N");
    type("edtTimDeadNs", "500");
    click("chkTimUie");
    QApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/tsTim-tim1.png"));
    pick("cbbTimNumb", 2);
    type("edtTimTarget", "1Hz");
    click("btnTimSolve");
    pick("cbbTimCh1Mode", 9);
    click("chkTimCh1Ie");
    pick("cbbTimCh2Mode", 10);
    pick("cbbTimCh2Edge", 1);
    pick("cbbTimCh2Filter", 3);
    pick("cbbTimCh3Mode", 2);
    type("edtTimCh3Duty", "30%");
    pick("cbbTimRemap", 1);
    QApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/tsTim-tim3.png"));
    return 0;
}
