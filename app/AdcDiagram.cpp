// The ADC1 sub-tab diagrams: the 18 inputs with their sampling times, the injected group
// and the window comparator. Blocks, wires, dots and fixed captions are painted by the
// drawing area of each sub-tab; controls, the labels the handlers write and the parts the
// handlers show and hide are widgets over it.
#include "app/AdcPage.h"

#include "adc/Adc.h"
#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using Diagram::qs;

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
Diagram::Canvas *pageArea(QWidget *page, const char *name)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    Diagram::Canvas *area = Diagram::area(page, name, QSize(kAreaWidth, kAreaHeight));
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

// The "ADC1" title of a converter block, centred across the block's `width`, `y` from
// its top.
void drawTitle(Diagram::Place block, int width, int y)
{
    QFont bold = block.host->font();
    bold.setBold(true);
    bold.setPointSize(12);
    const QString title = QStringLiteral("ADC1");
    const int x = (width - Diagram::textSize(bold, title).width()) / 2;
    Diagram::drawText(block, title, {x, y}, bold);
}

// A wire from `x` along `y` of the area onto the left edge of `block`, a block drawn by a
// widget of its own: the block paints the wire's end over its frame too, so the wire ends
// on the block whether it is shown or hidden.
void wireOnto(Diagram::Place area, int x, int y, Diagram::Canvas *block)
{
    Diagram::drawHWire(area, x, block->x(), y);
    Diagram::drawWire(block, QRect(0, y - block->y(), 1, 1));
}

}  // namespace

// ---- "Время преобразования" ---------------------------------------------------------------

void AdcPage::buildTimeDiagram()
{
    using Diagram::drawHWire;
    using Diagram::drawText;
    Diagram::Canvas *a = pageArea(ts2, "pnlAdcTimeDiagram");
    const QFont face = a->font();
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
        Diagram::Place panel = Diagram::drawBlock(a, QRect(panelX, y, kPanelW, kPanelH));
        drawText(panel, u("Канал ") + QString::number(c), {5, 7});
        QComboBox *selector =
            Diagram::dropDown(panel, kSelectorNames[c], cycles, 0, QRect(54, 3, 62, 21));
        QLabel *time = Diagram::value(panel, kTimeLabelNames[c], QStringLiteral("1"), {121, 7});
        time->resize(44, time->height());  // room for the longest time, "22.909"
        drawText(panel, u("мкс"), {167, 7});
        sampleSelectors[c] = selector;
        timeLabels[c] = time;
        bind(selector, settings_.sampleTime.sampleTimeIndex[c]);
        onPicked(selector, &AdcPage::cbb10Change);

        // Wire from the channel panel into the multiplexer.
        if (left)
            drawHWire(a, panelX + kPanelW, kMuxLeft, mid);
        else
            drawHWire(a, kMuxRight, panelX, mid);
        // The pin, or the internal source, on the outer side of the panel.
        if (c < 16) {
            const int pinX = left ? 8 : panelX + kPanelW + 22;
            const QString pin = u(pins[c]);
            drawText(a, pin, {pinX, mid - 7});
            if (left)
                drawHWire(a, 8 + Diagram::textSize(face, pin).width() + 3, panelX, mid);
            else
                drawHWire(a, panelX + kPanelW, pinX - 3, mid);
        }
    }
    // The temperature sensor and Vref+ beside channels 16 and 17; TSVREFE connects them.
    const int sourceX = kMuxRight + 22 + kPanelW + 16;
    const int sourceW = kAreaWidth - 4 - sourceX;
    Diagram::drawCaptionBlock(a, u("Термодатчик"),
                              QRect(sourceX, kTop + 7 * kPitch, sourceW, kPanelH), true);
    Diagram::drawCaptionBlock(a, u("Vref+"), QRect(sourceX, kTop + 8 * kPitch, sourceW, kPanelH),
                              true);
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
    constexpr int kMuxWidth = kMuxRight - kMuxLeft;
    Diagram::Place mux =
        Diagram::drawBlock(a, QRect(kMuxLeft, kTop, kMuxWidth, 8 * kPitch + kPanelH), true);
    drawTitle(mux, kMuxWidth, 40);
    Diagram::Place clock = Diagram::drawBlock(mux, QRect(8, 110, kMuxWidth - 16, 56));
    drawText(clock, u(" ADCCLK - частота тактирования модуля"), {4, 6});
    QStringList clocks;
    for (int mhz = 1; mhz <= 14; ++mhz) clocks << QStringLiteral("%1 MHz").arg(mhz);
    cbb12 = Diagram::dropDown(clock, "cbb12", clocks, 13, QRect(8, 26, 80, 21));
    bind(cbb12, settings_.sampleTime.adcClockIndex);
    onPicked(cbb12, &AdcPage::cbb12Change);
    chk5 = Diagram::checkBox(mux, "chk5", QStringLiteral("TSVREFE"),
                             QRect(kMuxWidth - 84, 7 * kPitch + 18, 80, 20));
    bind(chk5, settings_.sampleTime.tempSensorVref);
    onToggle(chk5, &AdcPage::chk5Click);
}

// ---- "Инжектированная группа" -------------------------------------------------------------

void AdcPage::buildInjectedDiagram()
{
    using Diagram::drawHWire;
    using Diagram::drawText;
    Diagram::Canvas *a = pageArea(ts5, "pnlAdcInjectedDiagram");
    const QFont face = a->font();
    QStringList channels;
    for (int c = 0; c < ADC::kChannelCount; ++c) channels << QString::number(c);

    drawText(a, u("Количество каналов"), {10, 12});
    cbb73 = Diagram::dropDown(a, "cbb73", {"1", "2", "3", "4"}, 0, QRect(124, 8, 52, 21));
    bind(cbb73, settings_.injected.countIndex);
    onPicked(cbb73, &AdcPage::cbb73Change);

    // The rows of the channel list: the group frames them, the area paints their captions.
    QGroupBox *list = Diagram::group(a, "grpInjectedChannels", u("Список каналов"),
                                     QRect(8, 38, 236, 160));
    const Diagram::Place inList(a, list->geometry());
    QComboBox **rows[4] = {&cbb60, &cbb59, &cbb55, &cbb54};
    const char *rowNames[4] = {"cbb60", "cbb59", "cbb55", "cbb54"};
    constexpr int kAdcLeft = 270, kAdcRight = 530;
    for (int r = 0; r < 4; ++r) {
        const int y = 24 + r * 33;
        drawText(inList, QString::number(3 - r), {12, y + 3});
        *rows[r] = Diagram::dropDown(list, rowNames[r], channels, 0, QRect(28, y, 52, 21));
        (*rows[r])->setEnabled(r == 0);
        bind(*rows[r], settings_.injected.channel[r]);
        onPicked(*rows[r], &AdcPage::cbb54Change);
        const QString result = u("Результат ->JDR") + QString::number(4 - r);
        drawText(inList, result, {90, y + 3});
        drawHWire(a, list->x() + 90 + Diagram::textSize(face, result).width() + 4, kAdcLeft,
                  list->y() + y + 10);
    }

    // The converter block with the automatic injection and the interrupt.
    constexpr int kAdcWidth = kAdcRight - kAdcLeft;
    Diagram::Place adc = Diagram::drawBlock(a, QRect(kAdcLeft, 8, kAdcWidth, 190), true);
    drawTitle(adc, kAdcWidth, 8);
    chk2 = Diagram::checkBox(adc, "chk2", u("Автом. запуск по окончании преобр. "),
                             QRect(10, 56, kAdcWidth - 20, 20));
    lbl194 = Diagram::value(adc, "lbl194", QStringLiteral("JAUTO = 0"), {28, 78});
    bind(chk2, settings_.injected.autoInjection);
    onToggle(chk2, &AdcPage::chk2Click);
    chk1 = Diagram::checkBox(adc, "chk1", u("Прерывание"), QRect(10, 118, 120, 20));
    lbl192 = Diagram::value(adc, "lbl192", QStringLiteral("JEOCIE = 0"), {28, 140});
    bind(chk1, settings_.injected.interrupt);
    onToggle(chk1, &AdcPage::chk1Click);

    // Trigger: enable, source, and the software start or the timer settings.
    constexpr int kTrigX = 552, kTrigW = kAreaWidth - 6 - kTrigX;
    QGroupBox *trigger = Diagram::group(a, "grpInjectedTrigger", u("Внешн/внутр запуск"),
                                        QRect(kTrigX, 8, kTrigW, 46));
    chk6 = Diagram::checkBox(trigger, "chk6", u("Внешний запуск"), QRect(10, 19, 130, 20), true);
    lbl190 = Diagram::value(trigger, "lbl190", QStringLiteral("JEXTTRIG = 1"), {150, 22});
    bind(chk6, settings_.injected.externalTrigger);
    onToggle(chk6, &AdcPage::chk6Click);
    drawHWire(a, kAdcRight, kTrigX, 31);

    grp2 = Diagram::group(a, "grp2", u("Источник внеш. запуска"), QRect(kTrigX, 62, kTrigW, 48));
    cbb61 = Diagram::dropDown(grp2, "cbb61", itemsOf(ADC::InjectedTriggerSources), 7,
                              QRect(10, 19, 140, 21));
    lbl176 = Diagram::value(grp2, "lbl176", QStringLiteral("JEXTSEL[2:0] = 111"), {158, 23});
    bind(cbb61, settings_.injected.triggerIndex);
    onPicked(cbb61, &AdcPage::cbb61Change);
    drawHWire(a, kAdcRight, kTrigX, 86);

    lbl174 = Diagram::text(a, "lbl174",
                           u("Программный запуск\nустановкой разряда\n       JSWSTART"),
                           {kTrigX + 10, 122});
    Diagram::Canvas *timer = Diagram::block(a, "pnl121", QRect(kTrigX, 116, kTrigW, 76));
    pnl121 = timer;
    lbl175 = Diagram::text(pnl121, "lbl175", u("Тактирование таймера"), {8, 10});
    QStringList timerClocks;
    for (int mhz = 1; mhz <= 24; ++mhz) timerClocks << QStringLiteral("%1 MHz").arg(mhz);
    cbb70 = Diagram::dropDown(pnl121, "cbb70", timerClocks, 13, QRect(160, 6, 80, 21));
    lbl177 = Diagram::text(pnl121, "lbl177", u("Период запуска АЦП\n    1...1000000 мкс"), {8, 38});
    medt1 = new QLineEdit(pnl121);
    medt1->setObjectName(QStringLiteral("medt1"));
    medt1->setGeometry(160, 42, 80, 21);
    // Whole microseconds in ASCII digits, as the project file keeps them: no sign, no group
    // separator of the locale.
    medt1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(ADC::kTimerPeriodDigits)), medt1));
    pnl121->hide();
    bind(cbb70, settings_.injected.timerClockIndex);
    bindText(medt1, settings_.injected.timerPeriod);
    wireOnto(a, kAdcRight, 150, timer);
}

// ---- "Оконный компаратор" -----------------------------------------------------------------

void AdcPage::buildComparatorDiagram()
{
    using Diagram::drawHWire;
    using Diagram::drawText;
    using Diagram::drawVWire;
    Diagram::Canvas *a = pageArea(ts9, "pnlAdcComparatorDiagram");
    const QFont face = a->font();
    // The measuring range with both thresholds: HTR at y 114, LTR at y 200.
    constexpr int kBarX = 42, kBarW = 196, kTop = 24, kHtrY = 114, kLtrY = 200, kBottom = 292;
    const QSize top = Diagram::textSize(face, QStringLiteral("4095"));
    drawText(a, QStringLiteral("4095"), {kBarX - 8 - top.width(), kTop - top.height() / 2});
    const QSize bottom = Diagram::textSize(face, QStringLiteral("0"));
    drawText(a, QStringLiteral("0"), {kBarX - 8 - bottom.width(), kBottom - bottom.height() / 2});
    drawText(a, QStringLiteral("HTR"), {10, kHtrY - 15});
    drawText(a, QStringLiteral("LTR"), {10, kLtrY - 15});
    Diagram::drawCaptionBlock(a, u("Зона срабатывания"), QRect(kBarX, kTop, kBarW, kHtrY - kTop),
                              true);
    Diagram::drawCaptionBlock(a, u("Зона несрабатывания компаратора"),
                              QRect(kBarX, kHtrY, kBarW, kLtrY - kHtrY));
    Diagram::drawCaptionBlock(a, u("Зона срабатывания"),
                              QRect(kBarX, kLtrY, kBarW, kBottom - kLtrY), true);
    drawHWire(a, kBarX - 6, kBarX, kTop);
    drawHWire(a, kBarX - 6, kBarX, kBottom);

    constexpr int kGroupX = 256, kGroupW = 84;
    QGroupBox *htr = Diagram::group(a, "grpHtr", u("Регистр HTR"),
                                    QRect(kGroupX, kHtrY - 24, kGroupW, 48));
    se2 = Diagram::spin(htr, "se2", 0, 4095, 2000, QRect(8, 19, 68, 21));
    bind(se2, settings_.comparator.high);
    onValue(se2, &AdcPage::se2Change);
    QGroupBox *ltr = Diagram::group(a, "grpLtr", u("Регистр LTR"),
                                    QRect(kGroupX, kLtrY - 24, kGroupW, 48));
    se3 = Diagram::spin(ltr, "se3", 0, 4095, 2000, QRect(8, 19, 68, 21));
    bind(se3, settings_.comparator.low);
    onValue(se3, &AdcPage::se3Change);
    drawHWire(a, 4, kGroupX, kHtrY);
    drawHWire(a, 4, kGroupX, kLtrY);

    // Which groups are watched.
    lbl223 = Diagram::text(a, "lbl223", u("Каналы\nрегулярной\nгруппы"), {356, 4});
    chk7 = Diagram::checkBox(a, "chk7", QStringLiteral("AWDEN"), QRect(462, 12, 66, 20));
    lbl224 = Diagram::text(a, "lbl224", u("Каналы\nинжектированной\nгруппы"), {356, 50});
    chk8 = Diagram::checkBox(a, "chk8", QStringLiteral("JAWDEN"), QRect(462, 58, 72, 20));
    bind(chk7, settings_.comparator.regularWatched);
    bind(chk8, settings_.comparator.injectedWatched);
    onToggle(chk7, &AdcPage::chk7Click);
    onToggle(chk8, &AdcPage::chk7Click);
    drawHWire(a, lbl223->x() + lbl223->width() + 2, 460, 22);
    drawHWire(a, lbl224->x() + lbl224->width() + 2, 460, 68);
    constexpr int kJoinX = 540, kCmpX = 560, kCmpW = 120;
    drawHWire(a, 528, kJoinX, 22);
    drawHWire(a, 534, kJoinX, 68);
    drawVWire(a, kJoinX, 22, 68);
    Diagram::drawDot(a, {kJoinX, 45});
    drawHWire(a, kJoinX, kCmpX, 45);

    // The measurement, its two comparisons and the flag.
    Diagram::drawCaptionBlock(a, u("Результат измерения"), QRect(kCmpX, 31, kCmpW, 28), true);
    Diagram::drawCaptionBlock(a, u("Результат > HTR"), QRect(kCmpX, kHtrY - 14, kCmpW, 28), true);
    Diagram::drawCaptionBlock(a, u("Результат < LTR"), QRect(kCmpX, kLtrY - 14, kCmpW, 28), true);
    const int cmpMid = kCmpX + kCmpW / 2;
    drawVWire(a, cmpMid, 59, kHtrY - 14);
    Diagram::drawDot(a, {cmpMid, 78});
    drawHWire(a, kJoinX + 8, cmpMid, 78);
    drawVWire(a, kJoinX + 8, 78, 160);
    drawHWire(a, kJoinX + 8, cmpMid, 160);
    drawVWire(a, cmpMid, 160, kLtrY - 14);
    drawHWire(a, kGroupX + kGroupW, kCmpX, kHtrY);
    drawHWire(a, kGroupX + kGroupW, kCmpX, kLtrY);

    constexpr int kOrX = 700, kFlagX = 714;
    drawHWire(a, kCmpX + kCmpW, kOrX, kHtrY);
    drawHWire(a, kCmpX + kCmpW, kOrX, kLtrY);
    drawVWire(a, kOrX, kHtrY, kLtrY);
    Diagram::drawDot(a, {kOrX, 157});
    drawHWire(a, kOrX, kFlagX, 157);
    const QRect flag(kFlagX, 136, kAreaWidth - 6 - kFlagX, 42);
    Diagram::drawCaptionBlock(a, u("Установка флага\nAWD регистра SR"), flag, true);
    const int flagMid = flag.x() + flag.width() / 2;
    chk9 = Diagram::checkBox(a, "chk9", QStringLiteral("AWDIE"), QRect(flagMid - 28, 206, 70, 20));
    bind(chk9, settings_.comparator.interrupt);
    onToggle(chk9, &AdcPage::chk9Click);
    drawVWire(a, flagMid + 40, 178, 256);
    lbl220 = Diagram::text(a, "lbl220", u("Запрос на прерывание"), {0, 0});
    lbl220->move(kAreaWidth - 8 - lbl220->width(), 260);
    lbl220->hide();

    // One channel or all: AWDSGL and the channel of AWDCH. The block holds the two radios.
    constexpr int kScopeX = 690;
    Diagram::Canvas *scope =
        Diagram::block(a, "pnlAwdScope", QRect(kScopeX, 4, kAreaWidth - 4 - kScopeX, 90));
    rb2 = Diagram::radio(scope, "rb2", u("Проверять все каналы"),
                         QRect(6, 6, scope->width() - 10, 20), true);
    rb3 = Diagram::radio(scope, "rb3", u("Проверять один канал"),
                         QRect(6, 28, scope->width() - 10, 20));
    lbl225 = Diagram::value(scope, "lbl225", QStringLiteral("AWDSGL = 0"), {8, 62});
    cbb69 = Diagram::dropDown(scope, "cbb69", {QStringLiteral("0")}, 0, QRect(88, 58, 46, 21));
    for (QWidget *w : std::initializer_list<QWidget *>{rb2, rb3, lbl225, cbb69})
        w->setEnabled(false);
    bind(rb2, settings_.comparator.allChannels);
    bindText(cbb69, settings_.comparator.channelText);
    onChosen(rb2, &AdcPage::rb2Click);
    onChosen(rb3, &AdcPage::rb3Click);
    onPicked(cbb69, &AdcPage::cbb69Click);
    wireOnto(a, kCmpX + kCmpW, 45, scope);
}

// ---- "Регулярная группа" ------------------------------------------------------------------

void AdcPage::buildRegularDiagram()
{
    using Diagram::drawText;
    Diagram::Canvas *a = pageArea(ts4, "pnlAdcRegularDiagram");
    // Discontinuous mode is disabled in continuous mode: its caption stays readable on the
    // silver converter block.
    {
        QPalette pal = a->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
        a->setPalette(pal);
    }
    QStringList channels;
    for (int c : ADC::RegularChannels) channels << qs(ADC::ChannelText(c));
    QStringList counts;
    for (int n = 1; n <= ADC::kRegularLength; ++n) counts << QString::number(n);

    drawText(a, u("Количество преобразований"), {10, 12});
    cbbRegCount = Diagram::dropDown(a, "cbbRegCount", counts, 0, QRect(160, 8, 52, 21));
    cbbRegCount->setMaxVisibleItems(16);
    lblRegLength = Diagram::value(a, "lblRegLength", QStringLiteral("L[3:0] = 0000"), {222, 12});
    bindPick(cbbRegCount, [this](int index) { settings_.regular.count = index + 1; });

    // The sequence: conversions 1 to 8 down the left column, 9 to 16 down the right. Each
    // row is a part of its own, shown while the count reaches it: its number, its channel,
    // the conversion time of the channel and its SQx field.
    QGroupBox *list = Diagram::group(a, "grpRegSequence", u("Последовательность преобразований"),
                                     QRect(4, 32, 462, 274));
    constexpr int kRowW = 226, kRowH = 32;
    for (int k = 0; k < ADC::kRegularLength; ++k) {
        const QRect where(6 + (k / 8) * (kRowW + 2), 16 + (k % 8) * kRowH, kRowW, kRowH);
        auto *row = new Diagram::Canvas(list);
        row->setObjectName(QStringLiteral("pnlRegRow%1").arg(k + 1));
        row->setGeometry(where);
        drawText(row, QString::number(k + 1), {0, 4});
        const QByteArray name = QStringLiteral("cbbRegCh%1").arg(k + 1).toLatin1();
        regChannels[k] = Diagram::dropDown(row, name.constData(), channels, 0, QRect(18, 0, 136, 21));
        regChannels[k]->setMaxVisibleItems(12);
        const QByteArray time = QStringLiteral("lblRegTime%1").arg(k + 1).toLatin1();
        regTimes[k] = Diagram::value(row, time.constData(), QStringLiteral("1"), {158, 4});
        regTimes[k]->resize(44, regTimes[k]->height());  // room for the longest time, "22.909"
        drawText(row, u("мкс"), {204, 4});
        const QByteArray field = QStringLiteral("lblRegSq%1").arg(k + 1).toLatin1();
        regFields[k] = Diagram::value(row, field.constData(),
                                      QStringLiteral("SQ%1[4:0] = 00000").arg(k + 1), {20, 21});
        QFont small = regFields[k]->font();
        small.setPointSize(7);
        regFields[k]->setFont(small);
        Diagram::setCaption(regFields[k], QString());
        Diagram::setCaption(regFields[k], QStringLiteral("SQ%1[4:0] = 00000").arg(k + 1));
        bindPick(regChannels[k], [this, k](int index) {
            settings_.regular.channel[k] = ADC::RegularChannels.at(static_cast<std::size_t>(index));
        });
        regRows[k] = row;
        row->setVisible(k == 0);
    }

    // The converter with the group's choices and the fields they set.
    constexpr int kAdcX = 476, kAdcW = kAreaWidth - 4 - kAdcX;
    Diagram::drawHWire(a, 466, kAdcX, 150);
    Diagram::Place adc = Diagram::drawBlock(a, QRect(kAdcX, 4, kAdcW, 302), true);
    drawTitle(adc, kAdcW, 4);

    QGroupBox *mode = Diagram::group(adc, "grpRegMode", u("Режим"), QRect(8, 26, 172, 66));
    rbRegSingle = Diagram::radio(mode, "rbRegSingle", u("Однократный"), QRect(10, 18, 150, 20), true);
    rbRegContinuous = Diagram::radio(mode, "rbRegContinuous", u("Непрерывный"), QRect(10, 40, 150, 20));
    lblRegCont = Diagram::value(adc, "lblRegCont", QStringLiteral("CONT = 0"), {190, 44});
    lblRegScan = Diagram::value(adc, "lblRegScan", QStringLiteral("SCAN = 0"), {190, 66});
    bindChosen(rbRegSingle, [this] { settings_.regular.continuous = false; });
    bindChosen(rbRegContinuous, [this] { settings_.regular.continuous = true; });

    chkRegDisc = Diagram::checkBox(adc, "chkRegDisc", u("Прерывистый режим"), QRect(8, 98, 170, 20));
    drawText(adc, u("Преобразований за запуск"), {26, 124});
    QStringList perTrigger;
    for (int n = 1; n <= 8; ++n) perTrigger << QString::number(n);
    cbbRegDiscCount = Diagram::dropDown(adc, "cbbRegDiscCount", perTrigger, 0, QRect(170, 120, 44, 21));
    cbbRegDiscCount->setEnabled(false);
    lblRegDiscen = Diagram::value(adc, "lblRegDiscen", QStringLiteral("DISCEN = 0"), {226, 101});
    lblRegDiscnum = Diagram::value(adc, "lblRegDiscnum", QStringLiteral("DISCNUM[2:0] = 000"), {226, 124});
    bindToggle(chkRegDisc, [this](bool on) { settings_.regular.discontinuous = on; });
    bindPick(cbbRegDiscCount, [this](int index) { settings_.regular.discontinuousCount = index + 1; });

    drawText(adc, u("Запуск"), {8, 156});
    QStringList triggers;
    for (const ADC::RegularTrigger &t : ADC::RegularTriggers) triggers << u(t.text);
    cbbRegTrigger = Diagram::dropDown(adc, "cbbRegTrigger", triggers, 0, QRect(52, 152, 222, 21));
    lblRegExtsel = Diagram::value(adc, "lblRegExtsel", QStringLiteral("EXTSEL[2:0] = 111"), {190, 176});
    bindPick(cbbRegTrigger, [this](int index) { settings_.regular.trigger = index; });

    QGroupBox *align = Diagram::group(adc, "grpRegAlign", u("Выравнивание"), QRect(8, 192, 172, 46));
    rbRegRight = Diagram::radio(align, "rbRegRight", u("Вправо"), QRect(10, 20, 74, 20), true);
    rbRegLeft = Diagram::radio(align, "rbRegLeft", u("Влево"), QRect(90, 20, 74, 20));
    lblRegAlign = Diagram::value(adc, "lblRegAlign", QStringLiteral("ALIGN = 0"), {190, 216});
    bindChosen(rbRegRight, [this] { settings_.regular.leftAligned = false; });
    bindChosen(rbRegLeft, [this] { settings_.regular.leftAligned = true; });

    chkRegEoc = Diagram::checkBox(adc, "chkRegEoc", u("Прерывание по окончании"), QRect(8, 246, 178, 20));
    lblRegEocie = Diagram::value(adc, "lblRegEocie", QStringLiteral("EOCIE = 0"), {190, 249});
    chkRegDma = Diagram::checkBox(adc, "chkRegDma", u("Результаты через DMA1"), QRect(8, 268, 178, 20));
    lblRegDma = Diagram::value(adc, "lblRegDma", QStringLiteral("DMA = 0"), {190, 271});
    lblRegTsvrefe = Diagram::value(adc, "lblRegTsvrefe", QStringLiteral("TSVREFE = 0"), {190, 289});
    lblRegTsvrefe->hide();
    bindToggle(chkRegEoc, [this](bool on) { settings_.regular.interrupt = on; });
    bindToggle(chkRegDma, [this](bool on) { settings_.regular.dma = on; });
}

// ---- "Полный код" -------------------------------------------------------------------------

void AdcPage::buildWholeCodeDiagram()
{
    Diagram::Canvas *a = pageArea(ts10, "pnlAdcWholeDiagram");
    Diagram::drawHeading(a, u("ADC1_Init: порядок настройки"), {12, 8});
    // The steps of ADC1_Init in the order it takes them, row by row.
    const char *steps[9] = {"Тактирование АЦП и портов", "Аналоговые входы",
                            "Время выборки",             "Регулярная группа",
                            "Инжектированная группа",    "Оконный компаратор",
                            "Включение и калибровка",    "Прерывания (NVIC)",
                            "Запуск"};
    constexpr int kW = 232, kH = 34, kGap = 46, kLeft = 24, kTop = 34, kPitch = 60;
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3, col = i % 3;
        const QRect block(kLeft + col * (kW + kGap), kTop + row * kPitch, kW, kH);
        Diagram::drawCaptionBlock(a, QString::number(i + 1) + QStringLiteral(". ") + u(steps[i]),
                                  block, true);
        if (col < 2) Diagram::drawHWire(a, block.right() + 1, block.right() + kGap + 1, block.center().y());
        if (col == 2 && row < 2) {
            // From the end of a row down and back to the start of the next.
            const int down = block.bottom() + (kPitch - kH) / 2;
            Diagram::drawVWire(a, block.center().x(), block.bottom() + 1, down);
            Diagram::drawHWire(a, kLeft + kW / 2, block.center().x(), down);
            Diagram::drawVWire(a, kLeft + kW / 2, down, block.bottom() + kPitch - kH + 1);
        }
    }
    lblAdcClockSource = Diagram::text(a, "lblAdcClockSource", QString(), {kLeft, 224});
    lblAdcClockSource->setTextFormat(Qt::PlainText);
    const ADC::ClockSourceNote note = ADC::AdcClockSource(ADC::SampleTimeForm{}, paneContext());
    Diagram::setCaption(lblAdcClockSource, qs(note.text));
    Diagram::setNoteRed(lblAdcClockSource, note.red);
}
