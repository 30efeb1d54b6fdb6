// The clock diagrams of both device lines, each on a canvas of its own inside pnl8: the
// STM32F100xx diagram (f100Diagram) and the STM32F103xx one (pnl100); the device selector
// shows the one of the chosen line and hides the other.
//
// Both trees share one drawing: sources on the left, the PLL source switch and the PLL in
// the middle, the system clock switch and AHB on the right; HCLK runs back along a bus
// under them to the system timer divider, APB1, APB2 and the ADC prescaler.
//
// Wires, dots, the fixed dividers and the blocks that hold neither a radio group nor a
// named part are painted by the diagram's canvas; the blocks the other tabs and the tests
// know by name, and those holding a radio group (radios are exclusive per parent), stay
// widgets with their fixed captions painted inside them.
#include "app/ClockPage.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

using Diagram::text;
using Diagram::qs;
using Diagram::value;

QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList items;
    for (int n = from; n <= to; ++n) items << prefix + QString::number(n);
    return items;
}

const QStringList &ahbItems()
{
    static const QStringList items = {
        QStringLiteral("Делить на 1"),   QStringLiteral("Делить на 2"),
        QStringLiteral("Делить на 4"),   QStringLiteral("Делить на 8"),
        QStringLiteral("Делить на 16"),  QStringLiteral("Делить на 64"),
        QStringLiteral("Делить на 128"), QStringLiteral("Делить на 256"),
        QStringLiteral("Делить на 512")};
    return items;
}

const QStringList &apbItems()
{
    static const QStringList items = numbered(QStringLiteral("делить на "), 1, 1)
                                     << QStringLiteral("делить на 2") << QStringLiteral("делить на 4")
                                     << QStringLiteral("делить на 8") << QStringLiteral("делить на 16");
    return items;
}

const QStringList &adcItems()
{
    static const QStringList items = {QStringLiteral("делить на 2"), QStringLiteral("делить на 4"),
                                      QStringLiteral("делить на 6"), QStringLiteral("делить на 8")};
    return items;
}

// A framed panel whose caption is part of the model (timer multipliers, PLLXTPRE).
QLabel *captionPanel(Diagram::Place parent, const char *name, const QString &caption, QRect geometry,
                     Qt::Alignment alignment = Qt::AlignCenter)
{
    QLabel *p = Diagram::captionBlock(parent, name, caption, geometry, true, alignment);
    p->setMargin(2);
    return p;
}

}  // namespace

void ClockPage::buildDiagram(bool f103)
{
    Diagram::Place a = f103 ? pnl100 : f100Diagram;
    using Diagram::drawBlock;
    using Diagram::drawHWire;
    using Diagram::drawText;
    using Diagram::drawVWire;
    auto junction = [&a](int x, int y) { Diagram::drawDot(a, QPoint(x, y), 5); };
    auto n = [f103](const char *f100Name, const char *f103Name) {
        return f103 ? f103Name : f100Name;
    };
    // A label's start caption, from the diagram's start state.
    auto start = [f103](const std::string &f100Caption, const std::string &f103Caption) {
        return qs(f103 ? f103Caption : f100Caption);
    };

    // HSI RC 8 MHz: to the system clock switch along the top, halved to the PLL source.
    auto *hsi = Diagram::block(a, n("pnl9", "pnl24"), QRect(10, 10, 110, 60), true);
    drawText(hsi, QStringLiteral("HSI RC"), {6, 5});
    QLabel *hsiValue = value(hsi, n("lbl14", "lbl56"), QStringLiteral(" 8MHz"), {56, 5});
    QCheckBox *hsiOn = Diagram::checkBox(hsi, n("chk18", "chk20"), QStringLiteral("Вкл."),
                                         QRect(6, 34, 60, 18));
    drawHWire(a, 120, 664, 30);
    junction(140, 30);
    drawVWire(a, 140, 30, 78);
    drawHWire(a, 140, 150, 78);
    Diagram::Place half = drawBlock(a, QRect(150, 66, 100, 24));
    drawText(half, QStringLiteral("Делитель на 2"), {8, 5});
    drawHWire(a, 250, 352, 78);
    drawText(a, QStringLiteral("HSI/2 (4MHz)"), {258, 63});

    // HSE with its crystal selector: to the divider before the PLL and to the switch.
    auto *hse = Diagram::block(a, n("pnl5", "pnl29"), QRect(10, 118, 120, 64), true);
    drawText(hse, QStringLiteral("HSE OSC"), {6, 4});
    QStringList crystals;
    for (const std::string &item :
         ToolsClock::CrystalItems(f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100))
        crystals << qs(item);
    // STM32F100xx boards carry crystals the list lacks, so its selector takes typed text;
    // the STM32F103xx list holds only even values, which PLLXTPRE halves exactly.
    QComboBox *hseSelector =
        f103 ? Diagram::dropDown(hse, "cbb28", crystals, 1, QRect(6, 20, 70, 21))
             : Diagram::editable(hse, "cbb20", crystals, 1, QRect(6, 20, 70, 21));
    QCheckBox *hseOn = Diagram::checkBox(hse, n("chk17", "chk22"), QStringLiteral("Вкл."),
                                         QRect(6, 44, 60, 18));
    drawHWire(a, 130, 184, 150);
    junction(150, 150);
    drawVWire(a, 150, 150, 205);
    drawHWire(a, 150, 664, 205);

    // PREDIV1 (STM32F100xx) or PLLXTPRE with its fixed "/2" (STM32F103xx).
    if (!f103) {
        lbl42 = value(a, "lbl42", qs(shown100_.lbl42), {133, 134});
        lbl16 = text(a, "lbl16", QStringLiteral("PREDIV1[3:0] = 0000"), {184, 105});
        auto *prediv = Diagram::block(a, "pnl6", QRect(184, 120, 110, 54));
        lbl38 = text(prediv, "lbl38", QStringLiteral("HSE/1"), {6, 4});
        drawText(prediv, QStringLiteral("PREDIV1"), {56, 4});
        cbb21 = Diagram::dropDown(prediv, "cbb21", numbered(QStringLiteral("Делить на "), 1, 16),
                                  0, QRect(6, 24, 98, 21));
        lbl43 = value(a, "lbl43", qs(shown100_.lbl43), {297, 136});
    } else {
        pnl30 = captionPanel(a, "pnl30", QStringLiteral("PLLXTPRE=0"),
                             QRect(184, 108, 110, 76), Qt::AlignTop | Qt::AlignHCenter);
        rb34 = Diagram::radio(pnl30, "rb34", QStringLiteral("HSE"), QRect(8, 33, 50, 18), true);
        rb35 = Diagram::radio(pnl30, "rb35", QStringLiteral("HSE /2"), QRect(8, 53, 70, 18));
        // On the switch, whose caption is a label: the "/2" stays a block of its own.
        auto *byTwo = Diagram::block(pnl30, "f103XtpreHalf", QRect(70, 52, 30, 18));
        drawText(byTwo, QStringLiteral("/2"), {8, 2});
        lbl77 = value(a, "lbl77", qs(shown103_.lbl77), {297, 136});
    }
    drawHWire(a, 294, 352, 150);

    // PLL source switch: a block of its own, its two radios a group.
    QLabel *srcField = text(a, n("lbl10", "lbl85"), QStringLiteral("PLLSRC=0"), {352, 48});
    auto *src = Diagram::block(a, n("f100PllSrc", "f103PllSrc"), QRect(352, 62, 78, 106));
    QRadioButton *srcHsi = Diagram::radio(src, n("rb24", "rb29"), QStringLiteral("HSI/2"),
                                          QRect(5, 7, 70, 18), true);
    QRadioButton *srcHse = Diagram::radio(src, n("rb25", "rb30"),
                                          f103 ? QStringLiteral("HSE") : QStringLiteral("PREDIV1"),
                                          QRect(5, 79, 70, 18));
    drawText(src, QStringLiteral("PLLSRC"), {20, 45});
    QLabel *pllIn = value(a, n("lbl40", "lbl74"), start(shown100_.lbl40, shown103_.lbl74), {432, 84});
    drawHWire(a, 430, 486, 100);

    // PLL with its factor and on box.
    QLabel *mulField = text(a, n("lbl12", "lbl86"), QStringLiteral("PLLMUL[3:0] = 0000"),
                            {486, 48});
    Diagram::Place pll = drawBlock(a, QRect(486, 62, 120, 72), true);
    drawText(pll, QStringLiteral("PLL"), {6, 4});
    QCheckBox *pllOn = Diagram::checkBox(pll, n("chk19", "chk21"), QStringLiteral("Вкл."),
                                         QRect(58, 2, 58, 18));
    QComboBox *factor = Diagram::dropDown(pll, n("cbb19", "cbb27"),
                                          numbered(QStringLiteral("умножить на "), 2, 16), 0,
                                          QRect(6, 24, 108, 21));
    drawText(pll, QStringLiteral("PLLCLK"), {6, 52});
    QLabel *pllClk = value(a, n("lbl13", "lbl55"), start(shown100_.lbl13, shown103_.lbl55), {609, 84});
    drawHWire(a, 606, 664, 100);

    // USB prescaler (STM32F103xx): from PLLCLK, under the PLL.
    if (f103) {
        junction(646, 100);
        drawVWire(a, 646, 100, 168);
        drawHWire(a, 628, 646, 168);
        lbl90 = text(a, "lbl90", QStringLiteral("USBPRE[0]=1"), {492, 140});
        Diagram::Place usb = drawBlock(a, QRect(486, 154, 142, 36));
        drawText(usb, QStringLiteral("USB"), {6, 11});
        cbb29 = Diagram::dropDown(usb, "cbb29",
                                  {QStringLiteral("Делить на 1"), QStringLiteral("Делить на 1.5")},
                                  0, QRect(32, 7, 104, 21));
        drawHWire(a, 432, 486, 172);
        lbl99 = value(a, "lbl99", qs(shown103_.lbl99), {431, 176});
        drawText(a, QStringLiteral("USBCLK"), {431, 190});
    }

    // System clock switch: HSI at the top, PLL in the middle, HSE at the bottom; a block of
    // its own, its three radios a group.
    QLabel *swField = text(a, n("lbl20", "lbl87"), QStringLiteral("SW[1:0]=00"), {664, 4});
    auto *sw = Diagram::block(a, n("f100Switch", "f103Switch"), QRect(664, 19, 56, 198));
    QRadioButton *swHsi = Diagram::radio(sw, n("rb26", "rb31"), QStringLiteral("HSI"),
                                         QRect(5, 2, 48, 18), true);
    QRadioButton *swPll = Diagram::radio(sw, n("rb27", "rb32"), QStringLiteral("PLL"),
                                         QRect(5, 72, 48, 18));
    QRadioButton *swHse = Diagram::radio(sw, n("rb28", "rb33"), QStringLiteral("HSE"),
                                         QRect(5, 177, 48, 18));
    drawText(sw, QStringLiteral("SW"), {18, 120});
    QLabel *hseAtSwitch = value(a, n("lbl39", "lbl73"), start(shown100_.lbl39, shown103_.lbl73), {613, 191});

    // SYSCLK to AHB.
    drawHWire(a, 720, 788, 100);
    QLabel *sysClk = value(a, n("lbl41", "lbl75"), start(shown100_.lbl41, shown103_.lbl75), {726, 84});
    drawText(a, QStringLiteral("SYSCLK"), {726, 104});
    drawVWire(a, 788, 100, 150);
    Diagram::Place ahb = drawBlock(a, QRect(724, 150, 122, 52));
    drawText(ahb, QStringLiteral("AHB"), {6, 4});
    QLabel *hpre = text(ahb, n("lbl23", "lbl92"), QStringLiteral("HPRE[3:0]=0000"), {32, 4});
    QComboBox *ahbSelector = Diagram::dropDown(ahb, n("cbb26", "cbb30"), ahbItems(), 0,
                                               QRect(6, 22, 104, 21));

    // HCLK back along the bus.
    drawVWire(a, 788, 202, 240);
    QLabel *hclk = value(a, n("lbl44", "lbl78"), start(shown100_.lbl44, shown103_.lbl78), {794, 206});
    drawText(a, QStringLiteral("HCLK"), {794, 220});
    drawHWire(a, 58, 788, 240);

    // System timer: HCLK / 8.
    junction(58, 240);
    drawVWire(a, 58, 240, 256);
    Diagram::Place eight = drawBlock(a, QRect(10, 256, 100, 24));
    drawText(eight, QStringLiteral("Делитель на 8"), {8, 5});
    drawHWire(a, 110, 126, 268);
    QLabel *sysTick = value(a, n("lbl45", "lbl79"), start(shown100_.lbl45, shown103_.lbl79), {128, 254});
    drawText(a, QStringLiteral("SysTick"), {128, 272});

    // APB1 and APB2, each with its timer multiplier and its bus clock label (the USART tab
    // reads those): a block at `x` fed from the HCLK bus, its PCLK wire running right to
    // `wireEnd` with the timers' branch at `timersX`, the clock's captions at `labelX`.
    struct Bus {
        QLabel *field, *timer, *pclk;
        QComboBox *prescaler;
    };
    auto bus = [&](int x, int wireEnd, int timersX, int labelX, const char *name, const QString &fieldCaption,
                   const char *fieldName, const char *prescalerName, const char *timerName,
                   const char *pclkName, const QString &pclkCaption, const QString &pclkStart) {
        Bus made;
        junction(x + 65, 240);
        drawVWire(a, x + 65, 240, 252);
        Diagram::Place b = drawBlock(a, QRect(x, 252, 130, 52));
        drawText(b, QString::fromLatin1(name), {6, 4});
        made.field = text(b, fieldName, fieldCaption, {36, 4});  // a blank after the title
        made.prescaler = Diagram::dropDown(b, prescalerName, apbItems(), 0, QRect(6, 24, 100, 21));
        drawHWire(a, x + 130, wireEnd, 268);
        drawText(a, pclkCaption, {labelX, 272});
        junction(timersX, 268);
        drawVWire(a, timersX, 268, 288);
        made.timer = captionPanel(a, timerName, QStringLiteral("x1 "), QRect(timersX - 14, 288, 28, 18));
        drawText(a, QStringLiteral("TIM"), {timersX + 18, 291});
        made.pclk = value(a, pclkName, pclkStart, {labelX, 252});
        return made;
    };
    const Bus apb1 = bus(200, 410, 380, 333, "APB1", QStringLiteral("PPRE1[2:0]=000"), n("lbl46", "lbl94"),
                         n("cbb22", "cbb31"), n("pnl17", "pnl36"), n("lbl48", "lblPCLK1"),
                         QStringLiteral("PCLK1"), start(shown100_.lbl48, shown103_.lblPCLK1));
    const Bus apb2 = bus(425, 650, 606, 560, "APB2", QStringLiteral("PPRE2[2:0]=000"), n("lbl47", "lbl96"),
                         n("cbb23", "cbb32"), n("pnl20", "pnl39"), n("lbl49", "lblPCLK2"),
                         QStringLiteral("PCLK2"), start(shown100_.lbl49, shown103_.lblPCLK2));

    // ADC prescaler after APB2.
    Diagram::Place adcBlock = drawBlock(a, QRect(650, 252, 130, 52));
    drawText(adcBlock, QStringLiteral("ADC"), {6, 4});
    QLabel *adcField = text(adcBlock, n("lbl50", "lbl98"), QStringLiteral("ADCPRE[1:0]=00"), {32, 4});
    QComboBox *adc = Diagram::dropDown(adcBlock, n("cbb24", "cbb33"), adcItems(), 0,
                                       QRect(6, 24, 100, 21));
    drawHWire(a, 780, 840, 268);
    QLabel *adcClk = value(a, n("lbl51", "lbl82"), start(shown100_.lbl51, shown103_.lbl82), {786, 254});
    drawText(a, QStringLiteral("ADCCLK"), {786, 272});

    if (!f103) {
        lbl14 = hsiValue, chk18 = hsiOn, cbb20 = hseSelector, chk17 = hseOn;
        lbl10 = srcField, rb24 = srcHsi, rb25 = srcHse, lbl40 = pllIn;
        lbl12 = mulField, chk19 = pllOn, cbb19 = factor, lbl13 = pllClk;
        lbl20 = swField, rb26 = swHsi, rb27 = swPll, rb28 = swHse, lbl39 = hseAtSwitch;
        lbl41 = sysClk, lbl23 = hpre, cbb26 = ahbSelector, lbl44 = hclk, lbl45 = sysTick;
        lbl46 = apb1.field, cbb22 = apb1.prescaler, pnl17 = apb1.timer, lbl48 = apb1.pclk;
        lbl47 = apb2.field, cbb23 = apb2.prescaler, pnl20 = apb2.timer, lbl49 = apb2.pclk;
        lbl50 = adcField, cbb24 = adc, lbl51 = adcClk;
    } else {
        lbl56 = hsiValue, chk20 = hsiOn, cbb28 = hseSelector, chk22 = hseOn;
        lbl85 = srcField, rb29 = srcHsi, rb30 = srcHse, lbl74 = pllIn;
        lbl86 = mulField, chk21 = pllOn, cbb27 = factor, lbl55 = pllClk;
        lbl87 = swField, rb31 = swHsi, rb32 = swPll, rb33 = swHse, lbl73 = hseAtSwitch;
        lbl75 = sysClk, lbl92 = hpre, cbb30 = ahbSelector, lbl78 = hclk, lbl79 = sysTick;
        lbl94 = apb1.field, cbb31 = apb1.prescaler, pnl36 = apb1.timer, lblPCLK1 = apb1.pclk;
        lbl96 = apb2.field, cbb32 = apb2.prescaler, pnl39 = apb2.timer, lblPCLK2 = apb2.pclk;
        lbl98 = adcField, cbb33 = adc, lbl82 = adcClk;
    }
}
