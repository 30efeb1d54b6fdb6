// The ADC1 sub-tab diagrams: the 18 inputs with their sampling times, the injected group
// and the window comparator.
#include "app/Unit1.h"

#include "adc/Adc.h"
#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

QComboBox *TForm1::*const TForm1::adcSampleSelectors[18] = {
    &TForm1::cbb10, &TForm1::cbb1,  &TForm1::cbb2,  &TForm1::cbb3,  &TForm1::cbb4,
    &TForm1::cbb5,  &TForm1::cbb6,  &TForm1::cbb7,  &TForm1::cbb8,  &TForm1::cbb9,
    &TForm1::cbb62, &TForm1::cbb63, &TForm1::cbb64, &TForm1::cbb65, &TForm1::cbb67,
    &TForm1::cbb68, &TForm1::cbb11, &TForm1::cbb41};
QLabel *TForm1::*const TForm1::adcTimeLabels[18] = {
    &TForm1::lbl178, &TForm1::lbl4,   &TForm1::lbl140, &TForm1::lbl143, &TForm1::lbl146,
    &TForm1::lbl150, &TForm1::lbl162, &TForm1::lbl165, &TForm1::lbl170, &TForm1::lbl183,
    &TForm1::lbl197, &TForm1::lbl200, &TForm1::lbl203, &TForm1::lbl206, &TForm1::lbl209,
    &TForm1::lbl212, &TForm1::lbl186, &TForm1::lbl189};

namespace {

// Names of the form for the selectors and time labels of channels 0 to 17.
const char *const kSelectorNames[18] = {
    "cbb10", "cbb1",  "cbb2",  "cbb3",  "cbb4",  "cbb5",  "cbb6",  "cbb7",  "cbb8",
    "cbb9",  "cbb62", "cbb63", "cbb64", "cbb65", "cbb67", "cbb68", "cbb11", "cbb41"};
const char *const kTimeLabelNames[18] = {
    "lbl178", "lbl4",   "lbl140", "lbl143", "lbl146", "lbl150", "lbl162", "lbl165", "lbl170",
    "lbl183", "lbl197", "lbl200", "lbl203", "lbl206", "lbl209", "lbl212", "lbl186", "lbl189"};

constexpr int kAreaWidth = 846;
constexpr int kAreaHeight = 308;

// A sub-tab page holding one light-green drawing area.
QWidget *pageArea(QWidget *page, const char *name)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *area = Diagram::area(page, name, QSize(kAreaWidth, kAreaHeight));
    layout->addWidget(area);
    return area;
}

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

QStringList itemsOf(const auto &texts)
{
    QStringList items;
    for (const char *t : texts) items << QString::fromUtf8(t);
    return items;
}

// Horizontal and vertical wires between two points.
void hWire(QWidget *parent, const char *name, int x1, int x2, int y)
{
    Diagram::wire(parent, name, QRect(std::min(x1, x2), y, std::abs(x2 - x1) + 1, 1));
}
void vWire(QWidget *parent, const char *name, int x, int y1, int y2)
{
    Diagram::wire(parent, name, QRect(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1));
}

// A caption centred in a block.
QLabel *centred(QWidget *block, const char *name, const QString &caption)
{
    auto *label = Diagram::text(block, name, caption, {0, 0});
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(2, 2, block->width() - 4, block->height() - 4);
    return label;
}

}  // namespace

void TForm1::buildAdcTab()
{
    // ---- "Время преобразования" -----------------------------------------------------
    {
        QWidget *a = pageArea(ts2, "pnlAdcTimeDiagram");
        const QStringList cycles = itemsOf(ADC::SampleCycles);
        const char *pins[16] = {"PA0", "PA1", "PA2", "PA3", "PA4", "PA5", "PA6", "PA7",
                                "PB0", "PB1", "PС0", "PС1", "PС2", "PС3", "PС4", "PС5"};
        constexpr int kPitch = 33, kTop = 6, kPanelW = 188, kPanelH = 27;
        constexpr int kMuxLeft = 264, kMuxRight = 520;
        // Channels 0 to 8 come in from the left, 9 to 17 from the right.
        for (int c = 0; c < ADC::kChannelCount; ++c) {
            const bool left = c < 9;
            const int y = kTop + (left ? c : c - 9) * kPitch;
            const int mid = y + kPanelH / 2;
            const int panelX = left ? 58 : kMuxRight + 22;
            const QByteArray n = QByteArray::number(c);
            auto *panel = Diagram::block(a, ("pnlAdcChannel" + n).constData(),
                                           QRect(panelX, y, kPanelW, kPanelH));
            Diagram::text(panel, ("lblAdcChannel" + n).constData(),
                          u("Канал ") + QString::number(c), {5, 7});
            QComboBox *selector =
                Diagram::dropDown(panel, kSelectorNames[c], cycles, 0, QRect(54, 3, 62, 21));
            QLabel *time = Diagram::value(panel, kTimeLabelNames[c], QStringLiteral("1"), {121, 7});
            time->resize(44, time->height());  // room for the longest time, "22.909"
            Diagram::text(panel, ("lblAdcUnit" + n).constData(), u("мкс"), {167, 7});
            this->*adcSampleSelectors[c] = selector;
            this->*adcTimeLabels[c] = time;
            onPicked(selector, &TForm1::cbb10Change);

            // Wire from the channel panel into the multiplexer.
            if (left)
                hWire(a, ("wireAdcMux" + n).constData(), panelX + kPanelW, kMuxLeft, mid);
            else
                hWire(a, ("wireAdcMux" + n).constData(), kMuxRight, panelX, mid);
            // The pin, or the internal source, on the outer side of the panel.
            if (c < 16) {
                const int pinX = left ? 8 : panelX + kPanelW + 22;
                QLabel *pin = Diagram::text(a, ("lblAdcPin" + n).constData(), u(pins[c]),
                                            {pinX, mid - 7});
                if (left) {
                    hWire(a, ("wireAdcPin" + n).constData(), 8 + pin->width() + 3, panelX,
                          mid);
                } else {
                    hWire(a, ("wireAdcPin" + n).constData(), panelX + kPanelW, pinX - 3, mid);
                }
            }
        }
        // The temperature sensor and Vref+ beside channels 16 and 17; TSVREFE connects them.
        const int sourceX = kMuxRight + 22 + kPanelW + 16;
        const int sourceW = kAreaWidth - 4 - sourceX;
        auto *sensor = Diagram::block(a, "pnlAdcTempSensor",
                                        QRect(sourceX, kTop + 7 * kPitch, sourceW, kPanelH), true);
        centred(sensor, "lblAdcTempSensor", u("Термодатчик"));
        auto *vref = Diagram::block(a, "pnlAdcVref",
                                      QRect(sourceX, kTop + 8 * kPitch, sourceW, kPanelH), true);
        centred(vref, "lblAdcVref", u("Vref+"));
        const int panelRight = kMuxRight + 22 + kPanelW;
        lineTempSensor = Diagram::wire(a, "lineTempSensor",
                                       QRect(panelRight, kTop + 7 * kPitch + kPanelH / 2,
                                             sourceX - panelRight, 1));
        lineVref = Diagram::wire(a, "lineVref",
                                 QRect(panelRight, kTop + 8 * kPitch + kPanelH / 2,
                                       sourceX - panelRight, 1));
        lineTempSensor->hide();
        lineVref->hide();

        // The multiplexer and the converter with its clock.
        auto *mux = Diagram::block(a, "pnlAdcMux",
                                     QRect(kMuxLeft, kTop, kMuxRight - kMuxLeft,
                                           8 * kPitch + kPanelH), true);
        QLabel *title = Diagram::text(mux, "lblAdcTitle", QStringLiteral("ADC1"), {0, 0});
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSize(12);
        title->setFont(bold);
        title->adjustSize();
        title->move((mux->width() - title->width()) / 2, 40);
        auto *clock = Diagram::block(mux, "pnlAdcClock", QRect(8, 110, mux->width() - 16, 56));
        Diagram::text(clock, "lblAdcClock", u(" ADCCLK - частота тактирования модуля"), {4, 6});
        QStringList clocks;
        for (int mhz = 1; mhz <= 14; ++mhz) clocks << QStringLiteral("%1 MHz").arg(mhz);
        cbb12 = Diagram::dropDown(clock, "cbb12", clocks, 13, QRect(8, 26, 80, 21));
        onPicked(cbb12, &TForm1::cbb12Change);
        chk5 = Diagram::checkBox(mux, "chk5", QStringLiteral("TSVREFE"),
                                 QRect(mux->width() - 84, 7 * kPitch + 18, 80, 20));
        onToggle(chk5, &TForm1::chk5Click);
    }

    // ---- "Инжектированная группа" ---------------------------------------------------
    {
        QWidget *a = pageArea(ts5, "pnlAdcInjectedDiagram");
        QStringList channels;
        for (int c = 0; c < ADC::kChannelCount; ++c) channels << QString::number(c);

        Diagram::text(a, "lblInjectedCount", u("Количество каналов"), {10, 12});
        cbb73 = Diagram::dropDown(a, "cbb73", {"1", "2", "3", "4"}, 0, QRect(124, 8, 52, 21));
        onPicked(cbb73, &TForm1::cbb73Change);

        QGroupBox *list = Diagram::group(a, "grpInjectedChannels", u("Список каналов"),
                                         QRect(8, 38, 236, 160));
        QComboBox **rows[4] = {&cbb60, &cbb59, &cbb55, &cbb54};
        const char *rowNames[4] = {"cbb60", "cbb59", "cbb55", "cbb54"};
        constexpr int kAdcLeft = 270, kAdcRight = 530;
        for (int r = 0; r < 4; ++r) {
            const int y = 24 + r * 33;
            const QByteArray n = QByteArray::number(r);
            Diagram::text(list, ("lblInjectedRank" + n).constData(), QString::number(3 - r),
                          {12, y + 3});
            *rows[r] = Diagram::dropDown(list, rowNames[r], channels, 0, QRect(28, y, 52, 21));
            (*rows[r])->setEnabled(r == 0);
            onPicked(*rows[r], &TForm1::cbb54Change);
            QLabel *result = Diagram::text(list, ("lblInjectedResult" + n).constData(),
                                           u("Результат ->JDR") + QString::number(4 - r),
                                           {90, y + 3});
            hWire(a, ("wireInjectedResult" + n).constData(),
                  list->x() + result->x() + result->width() + 4, kAdcLeft,
                  list->y() + y + 10);
        }

        // The converter block with the automatic injection and the interrupt.
        auto *adc = Diagram::block(a, "pnlInjectedAdc",
                                     QRect(kAdcLeft, 8, kAdcRight - kAdcLeft, 190), true);
        QLabel *title = Diagram::text(adc, "lblInjectedTitle", QStringLiteral("ADC1"), {0, 0});
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSize(12);
        title->setFont(bold);
        title->adjustSize();
        title->move((adc->width() - title->width()) / 2, 8);
        chk2 = Diagram::checkBox(adc, "chk2", u("Автом. запуск по окончании преобр. "),
                                 QRect(10, 56, adc->width() - 20, 20));
        lbl194 = Diagram::value(adc, "lbl194", QStringLiteral("JAUTO = 0"), {28, 78});
        onToggle(chk2, &TForm1::chk2Click);
        chk1 = Diagram::checkBox(adc, "chk1", u("Прерывание"), QRect(10, 118, 120, 20));
        lbl192 = Diagram::value(adc, "lbl192", QStringLiteral("JEOCIE = 0"), {28, 140});
        onToggle(chk1, &TForm1::chk1Click);

        // Trigger: enable, source, and the software start or the timer settings.
        constexpr int kTrigX = 552, kTrigW = kAreaWidth - 6 - kTrigX;
        QGroupBox *trigger = Diagram::group(a, "grpInjectedTrigger", u("Внешн/внутр запуск"),
                                            QRect(kTrigX, 8, kTrigW, 46));
        chk6 = Diagram::checkBox(trigger, "chk6", u("Внешний запуск"), QRect(10, 19, 130, 20),
                                 true);
        lbl190 = Diagram::value(trigger, "lbl190", QStringLiteral("JEXTTRIG = 1"), {150, 22});
        onToggle(chk6, &TForm1::chk6Click);
        hWire(a, "wireInjectedTrigger", kAdcRight, kTrigX, 31);

        grp2 = Diagram::group(a, "grp2", u("Источник внеш. запуска"),
                              QRect(kTrigX, 62, kTrigW, 48));
        cbb61 = Diagram::dropDown(grp2, "cbb61", itemsOf(ADC::InjectedTriggerSources), 7,
                                  QRect(10, 19, 140, 21));
        lbl176 = Diagram::value(grp2, "lbl176", QStringLiteral("JEXTSEL[2:0] = 111"), {158, 23});
        onPicked(cbb61, &TForm1::cbb61Change);
        hWire(a, "wireInjectedSource", kAdcRight, kTrigX, 86);

        lbl174 = Diagram::text(a, "lbl174",
                               u("Программный запуск\nустановкой разряда\n       JSWSTART"),
                               {kTrigX + 10, 122});
        pnl121 = Diagram::block(a, "pnl121", QRect(kTrigX, 116, kTrigW, 76));
        lbl175 = Diagram::text(pnl121, "lbl175", u("Тактирование таймера"), {8, 10});
        QStringList timerClocks;
        for (int mhz = 1; mhz <= 24; ++mhz) timerClocks << QStringLiteral("%1 MHz").arg(mhz);
        cbb70 = Diagram::dropDown(pnl121, "cbb70", timerClocks, 13, QRect(160, 6, 80, 21));
        lbl177 = Diagram::text(pnl121, "lbl177", u("Период запуска АЦП\n    1...1000000 мкс"),
                               {8, 38});
        medt1 = new QLineEdit(pnl121);
        medt1->setObjectName(QStringLiteral("medt1"));
        medt1->setGeometry(160, 42, 80, 21);
        medt1->setValidator(new QIntValidator(1, 1000000, medt1));
        pnl121->hide();
        hWire(a, "wireInjectedTimer", kAdcRight, kTrigX, 150);
    }

    // ---- "Оконный компаратор" -------------------------------------------------------
    {
        QWidget *a = pageArea(ts9, "pnlAdcComparatorDiagram");
        // The measuring range with both thresholds: HTR at y 114, LTR at y 200.
        constexpr int kBarX = 42, kBarW = 196, kTop = 24, kHtrY = 114, kLtrY = 200, kBottom = 292;
        QLabel *top = Diagram::text(a, "lblRangeTop", QStringLiteral("4095"), {4, 0});
        top->move(kBarX - 8 - top->width(), kTop - top->height() / 2);
        QLabel *bottom = Diagram::text(a, "lblRangeBottom", QStringLiteral("0"), {4, 0});
        bottom->move(kBarX - 8 - bottom->width(), kBottom - bottom->height() / 2);
        Diagram::text(a, "lblHtr", QStringLiteral("HTR"), {10, kHtrY - 15});
        Diagram::text(a, "lblLtr", QStringLiteral("LTR"), {10, kLtrY - 15});
        auto *upper = Diagram::block(a, "pnlZoneUpper",
                                       QRect(kBarX, kTop, kBarW, kHtrY - kTop), true);
        centred(upper, "lblZoneUpper", u("Зона срабатывания"));
        auto *inner = Diagram::block(a, "pnlZoneInner",
                                       QRect(kBarX, kHtrY, kBarW, kLtrY - kHtrY));
        centred(inner, "lblZoneInner", u("Зона несрабатывания компаратора"));
        auto *lower = Diagram::block(a, "pnlZoneLower",
                                       QRect(kBarX, kLtrY, kBarW, kBottom - kLtrY), true);
        centred(lower, "lblZoneLower", u("Зона срабатывания"));
        hWire(a, "wireRangeTop", kBarX - 6, kBarX, kTop);
        hWire(a, "wireRangeBottom", kBarX - 6, kBarX, kBottom);

        constexpr int kGroupX = 256, kGroupW = 84;
        QGroupBox *htr = Diagram::group(a, "grpHtr", u("Регистр HTR"),
                                        QRect(kGroupX, kHtrY - 24, kGroupW, 48));
        se2 = Diagram::spin(htr, "se2", 0, 4095, 2000, QRect(8, 19, 68, 21));
        onValue(se2, &TForm1::se2Change);
        QGroupBox *ltr = Diagram::group(a, "grpLtr", u("Регистр LTR"),
                                        QRect(kGroupX, kLtrY - 24, kGroupW, 48));
        se3 = Diagram::spin(ltr, "se3", 0, 4095, 2000, QRect(8, 19, 68, 21));
        onValue(se3, &TForm1::se3Change);
        hWire(a, "wireHtrLevel", 4, kGroupX, kHtrY);
        hWire(a, "wireLtrLevel", 4, kGroupX, kLtrY);

        // Which groups are watched.
        lbl223 = Diagram::text(a, "lbl223", u("Каналы\nрегулярной\nгруппы"), {356, 4});
        chk7 = Diagram::checkBox(a, "chk7", QStringLiteral("AWDEN"), QRect(462, 12, 66, 20));
        lbl224 = Diagram::text(a, "lbl224", u("Каналы\nинжектированной\nгруппы"), {356, 50});
        chk8 = Diagram::checkBox(a, "chk8", QStringLiteral("JAWDEN"), QRect(462, 58, 72, 20));
        onToggle(chk7, &TForm1::chk7Click);
        onToggle(chk8, &TForm1::chk7Click);
        hWire(a, "wireRegularIn", lbl223->x() + lbl223->width() + 2, 460, 22);
        hWire(a, "wireInjectedIn", lbl224->x() + lbl224->width() + 2, 460, 68);
        constexpr int kJoinX = 540, kCmpX = 560, kCmpW = 120;
        hWire(a, "wireRegularOut", 528, kJoinX, 22);
        hWire(a, "wireInjectedOut", 534, kJoinX, 68);
        vWire(a, "wireWatchJoin", kJoinX, 22, 68);
        Diagram::dot(a, "dotWatchJoin", {kJoinX, 45});
        hWire(a, "wireWatchResult", kJoinX, kCmpX, 45);

        // The measurement, its two comparisons and the flag.
        auto *result = Diagram::block(a, "pnlMeasurement", QRect(kCmpX, 31, kCmpW, 28), true);
        centred(result, "lblMeasurement", u("Результат измерения"));
        auto *above = Diagram::block(a, "pnlAboveHtr",
                                       QRect(kCmpX, kHtrY - 14, kCmpW, 28), true);
        centred(above, "lblAboveHtr", u("Результат > HTR"));
        auto *below = Diagram::block(a, "pnlBelowLtr",
                                       QRect(kCmpX, kLtrY - 14, kCmpW, 28), true);
        centred(below, "lblBelowLtr", u("Результат < LTR"));
        const int cmpMid = kCmpX + kCmpW / 2;
        vWire(a, "wireMeasureAbove", cmpMid, 59, kHtrY - 14);
        Diagram::dot(a, "dotMeasure", {cmpMid, 78});
        hWire(a, "wireMeasureBus", kJoinX + 8, cmpMid, 78);
        vWire(a, "wireMeasureDown", kJoinX + 8, 78, 160);
        hWire(a, "wireMeasureBelow", kJoinX + 8, cmpMid, 160);
        vWire(a, "wireMeasureInto", cmpMid, 160, kLtrY - 14);
        hWire(a, "wireHtrCompare", kGroupX + kGroupW, kCmpX, kHtrY);
        hWire(a, "wireLtrCompare", kGroupX + kGroupW, kCmpX, kLtrY);

        constexpr int kOrX = 700, kFlagX = 714;
        hWire(a, "wireAboveOut", kCmpX + kCmpW, kOrX, kHtrY);
        hWire(a, "wireBelowOut", kCmpX + kCmpW, kOrX, kLtrY);
        vWire(a, "wireFlagJoin", kOrX, kHtrY, kLtrY);
        Diagram::dot(a, "dotFlagJoin", {kOrX, 157});
        hWire(a, "wireFlagIn", kOrX, kFlagX, 157);
        auto *flag = Diagram::block(a, "pnlAwdFlag",
                                      QRect(kFlagX, 136, kAreaWidth - 6 - kFlagX, 42), true);
        centred(flag, "lblAwdFlag", u("Установка флага\nAWD регистра SR"));
        const int flagMid = flag->x() + flag->width() / 2;
        chk9 = Diagram::checkBox(a, "chk9", QStringLiteral("AWDIE"),
                                 QRect(flagMid - 28, 206, 70, 20));
        onToggle(chk9, &TForm1::chk9Click);
        vWire(a, "wireFlagInterrupt", flagMid + 40, 178, 256);
        lbl220 = Diagram::text(a, "lbl220", u("Запрос на прерывание"), {0, 0});
        lbl220->move(kAreaWidth - 8 - lbl220->width(), 260);
        lbl220->hide();

        // One channel or all: AWDSGL and the channel of AWDCH.
        constexpr int kScopeX = 690;
        auto *scope = Diagram::block(a, "pnlAwdScope",
                                       QRect(kScopeX, 4, kAreaWidth - 4 - kScopeX, 90));
        rb2 = Diagram::radio(scope, "rb2", u("Проверять все каналы"),
                             QRect(6, 6, scope->width() - 10, 20), true);
        rb3 = Diagram::radio(scope, "rb3", u("Проверять один канал"),
                             QRect(6, 28, scope->width() - 10, 20));
        lbl225 = Diagram::value(scope, "lbl225", QStringLiteral("AWDSGL = 0"), {8, 62});
        cbb69 = Diagram::dropDown(scope, "cbb69", {QStringLiteral("0")}, 0, QRect(88, 58, 46, 21));
        for (QWidget *w : std::initializer_list<QWidget *>{rb2, rb3, lbl225, cbb69})
            w->setEnabled(false);
        onChosen(rb2, &TForm1::rb2Click);
        onChosen(rb3, &TForm1::rb3Click);
        onPicked(cbb69, &TForm1::cbb69Click);
        hWire(a, "wireScope", kCmpX + kCmpW, kScopeX, 45);
    }
}
