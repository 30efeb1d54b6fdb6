// The clock diagrams of both device lines. The STM32F103xx diagram (pnl100) lies over the
// STM32F100xx one inside pnl8 and is shown while that line is selected.
//
// Both trees share one drawing: sources on the left, the PLL source switch and the PLL in
// the middle, the system clock switch and AHB on the right; HCLK runs back along a bus
// under them to the system timer divider, APB1, APB2 and the ADC prescaler.
#include "app/Unit1.h"

#include "app/Diagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

using Diagram::text;
using Diagram::value;
using Diagram::wire;

// Both bounds are included, so 2 to 16 gives 15 entries and entry 0 carries the number 2. When
// from is greater than to, the loop does not run and the list comes back empty.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList items;
    for (int n = from; n <= to; ++n) items << prefix + QString::number(n);
    return items;
}

// Nine choices with no entry for 32: the list goes from 16 at index 4 straight to 64 at index 5. A
// divider therefore cannot be computed as 1 << index past index 4. The list is built on the first
// call and shared by both diagrams.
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

// Here the divider is 1 << index: indexes 0 to 4 give 1, 2, 4, 8 and 16. Appending works on the
// temporary list that numbered() returns, and the static takes its contents before that temporary
// is destroyed.
const QStringList &apbItems()
{
    static const QStringList items = numbered(QStringLiteral("делить на "), 1, 1)
                                     << QStringLiteral("делить на 2") << QStringLiteral("делить на 4")
                                     << QStringLiteral("делить на 8") << QStringLiteral("делить на 16");
    return items;
}

// There is no "divide by 1" entry, so index 0 already halves the clock. The divider is 2 * (index
// + 1), for example index 2 gives 6.
const QStringList &adcItems()
{
    static const QStringList items = {QStringLiteral("делить на 2"), QStringLiteral("делить на 4"),
                                      QStringLiteral("делить на 6"), QStringLiteral("делить на 8")};
    return items;
}

// A framed panel whose caption is part of the model (timer multipliers, PLLXTPRE).
QLabel *captionPanel(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                     Qt::Alignment alignment = Qt::AlignCenter)
{
    // The returned label is kept by the caller, since its caption changes with the model. The
    // margin keeps the text two pixels away from the frame.
    QLabel *p = Diagram::captionBlock(parent, name, caption, geometry, true, alignment);
    p->setMargin(2);
    return p;
}

// Wires and dots of one diagram, named after it so that names stay unique.
struct Drawing {
    QWidget *area;
    // Has to differ between the two diagrams, because the counter starts again at zero for each
    // Drawing and the numbers alone would repeat.
    QString prefix;
    // One counter serves wires and dots together, so the numbers in the names have gaps per kind,
    // such as f100Wire1, f100Dot2, f100Wire3. Inserting a wire renumbers the ones drawn after it.
    int count = 0;

    // Returns the bytes by value. Callers take constData() inside the same call expression, which
    // keeps the temporary alive until that call returns; storing the bare pointer would leave it
    // dangling.
    QByteArray next(const char *kind)
    {
        return (prefix + QLatin1String(kind) + QString::number(++count)).toLatin1();
    }
    // The ends may come in either order and both pixels are drawn, hence the + 1. h(120, 664, 30)
    // gives a rectangle at x = 120 that is 545 wide, so the line touches the blocks at both ends
    // without a gap.
    QFrame *h(int x1, int x2, int y)  // horizontal wire
    {
        return wire(area, next("Wire").constData(),
                    QRect(std::min(x1, x2), y, std::abs(x2 - x1) + 1, 1));
    }
    // Same rule as for h(): the ends may be swapped, and the + 1 makes a vertical wire share its
    // corner pixel with the horizontal one that it meets.
    QFrame *v(int x, int y1, int y2)  // vertical wire
    {
        return wire(area, next("Wire").constData(),
                    QRect(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1));
    }
    void junction(int x, int y) { Diagram::dot(area, next("Dot").constData(), QPoint(x, y), 5); }
};

}  // namespace

// Runs in three steps: draw a diagram per pass of the loop, store its controls in the members,
// then connect the handlers. The connections take the member pointers as they are at that moment,
// so they must follow the assignments. Controls created with a starting state also cannot trigger
// these clock handlers while the tab is half built. The two panels, the tool bar controls and the
// four bus clock labels must exist before the call.
void TForm1::buildClockTab()
{
    // Tool bar: device line, generate, autogeneration.
    onPicked(cbb25, &TForm1::cbb25Change);
    onClick(btn3, &TForm1::btn3Click);

    // Qt clips children to their parent, so the drawing has to fit this size. The AHB block
    // reaches furthest right of the blocks, to 724 + 122 = 846, and the timer panels reach down to
    // 288 + 18 = 306. Anything placed beyond 854 by 345 would be cut off on this diagram.
    pnl100->setGeometry(0, 0, 854, 345);

    // Both diagrams, drawn alike. `f103` picks the controls and the middle block.
    for (const bool f103 : {false, true}) {
        QWidget *a = f103 ? pnl100 : pnl8;
        Drawing d{a, f103 ? QStringLiteral("f103") : QStringLiteral("f100")};
        // Picks the object name for the current pass, STM32F100xx first and STM32F103xx second.
        // Swapping the arguments would give controls the names belonging to the other diagram.
        auto n = [f103](const char *f100Name, const char *f103Name) {
            return f103 ? f103Name : f100Name;
        };
        const QByteArray tag = f103 ? "f103" : "f100";
        // Names for parts that have no member of their own. The prefix keeps them apart between
        // the passes, for example f100Ahb and f103Ahb.
        auto blockName = [&tag](const char *what) { return tag + what; };

        // HSI RC 8 MHz: to the system clock switch along the top, halved to the PLL source.
        auto *hsi = Diagram::block(a, n("pnl9", "pnl24"), QRect(10, 10, 110, 60), true);
        text(hsi, blockName("HsiCaption").constData(), QStringLiteral("HSI RC"), {6, 5});
        QLabel *hsiValue = value(hsi, n("lbl14", "lbl56"), QStringLiteral(" 8MHz"), {56, 5});
        QCheckBox *hsiOn = Diagram::checkBox(hsi, n("chk18", "chk20"), QStringLiteral("Вкл."),
                                             QRect(6, 34, 60, 18));
        // Starts at the right edge of the HSI block (10 + 110 = 120) and ends at the left edge of
        // the system clock switch. The branch at x = 140 drops to y = 78, the height of the HSI/2
        // button in the PLL source switch (62 + 7 + half of 18).
        d.h(120, 664, 30);
        d.junction(140, 30);
        d.v(140, 30, 78);
        d.h(140, 150, 78);
        auto *half = Diagram::block(a, blockName("HalfDivider").constData(), QRect(150, 66, 100, 24));
        text(half, blockName("HalfCaption").constData(), QStringLiteral("Делитель на 2"), {8, 5});
        d.h(250, 352, 78);
        // Plain text and not kept in a member, because this frequency is fixed: the 8 MHz source
        // divided by 2.
        text(a, blockName("HsiHalf").constData(), QStringLiteral("HSI/2 (4MHz)"), {258, 63});

        // HSE with its crystal selector: to the divider before the PLL and to the switch.
        auto *hse = Diagram::block(a, n("pnl5", "pnl29"), QRect(10, 118, 120, 64), true);
        text(hse, blockName("HseCaption").constData(), QStringLiteral("HSE OSC"), {6, 4});
        // Both lists start with the same four crystals, so an index from 0 to 3 means the same
        // frequency on either line. Index 1 is the starting choice and matches the 8MHz written in
        // the labels that follow HSE. Reordering a list means changing that index too.
        const QStringList crystals =
            f103 ? QStringList{QStringLiteral("4MHz"), QStringLiteral("8MHz"),
                               QStringLiteral("12MHz"), QStringLiteral("16MHz")}
                 : QStringList{QStringLiteral("4MHz"), QStringLiteral("8MHz"),
                               QStringLiteral("12MHz"), QStringLiteral("16MHz"),
                               QStringLiteral("20MHz"), QStringLiteral("24MHz")};
        // STM32F100xx boards carry crystals the list lacks, so its selector takes typed text;
        // the STM32F103xx list holds only even values, which PLLXTPRE halves exactly.
        QComboBox *hseSelector =
            f103 ? Diagram::dropDown(hse, "cbb28", crystals, 1, QRect(6, 20, 70, 21))
                 : Diagram::editable(hse, "cbb20", crystals, 1, QRect(6, 20, 70, 21));
        QCheckBox *hseOn = Diagram::checkBox(hse, n("chk17", "chk22"), QStringLiteral("Вкл."),
                                             QRect(6, 44, 60, 18));
        d.h(130, 184, 150);
        d.junction(150, 150);
        d.v(150, 150, 205);
        d.h(150, 664, 205);

        // PREDIV1 (STM32F100xx) or PLLXTPRE with its fixed "/2" (STM32F103xx).
        if (!f103) {
            // Controls found on one line only are stored in their members right here; those with a
            // counterpart on the other line go through locals and are stored at the end of the
            // pass.
            lbl42 = value(a, "lbl42", QStringLiteral(" 8MHz"), {133, 134});
            lbl16 = text(a, "lbl16", QStringLiteral("PREDIV1[3:0] = 0000"), {184, 105});
            auto *prediv = Diagram::block(a, "pnl6", QRect(184, 120, 110, 54));
            lbl38 = text(prediv, "lbl38", QStringLiteral("HSE/1"), {6, 4});
            text(prediv, "f100PredivName", QStringLiteral("PREDIV1"), {56, 4});
            // Sixteen entries, as many as the four PREDIV1 bits can encode. The divider is index +
            // 1, and index 0 agrees with the starting texts 0000 and HSE/1.
            cbb21 = Diagram::dropDown(prediv, "cbb21", numbered(QStringLiteral("Делить на "), 1, 16),
                                      0, QRect(6, 24, 98, 21));
            lbl43 = value(a, "lbl43", QStringLiteral(" 8MHz"), {297, 136});
        } else {
            pnl30 = captionPanel(a, "pnl30", QStringLiteral("PLLXTPRE=0"),
                                 QRect(184, 108, 110, 76), Qt::AlignTop | Qt::AlignHCenter);
            // These two buttons sit inside pnl30 and not on the diagram itself. Qt makes radio
            // buttons with the same parent exclusive by default, so this pair stays independent of
            // the PLL source and system clock switches.
            rb34 = Diagram::radio(pnl30, "rb34", QStringLiteral("HSE"), QRect(8, 33, 50, 18), true);
            rb35 = Diagram::radio(pnl30, "rb35", QStringLiteral("HSE /2"), QRect(8, 53, 70, 18));
            auto *byTwo = Diagram::block(pnl30, "f103XtpreHalf", QRect(70, 52, 30, 18));
            text(byTwo, "f103XtpreHalfCaption", QStringLiteral("/2"), {8, 2});
            // Takes the same spot as lbl43 on the other diagram. Both middle blocks end at x = 184
            // + 110 = 294, which lets the wire to the PLL source switch be drawn once for either
            // case.
            lbl77 = value(a, "lbl77", QStringLiteral(" 8MHz"), {297, 136});
        }
        d.h(294, 352, 150);

        // PLL source switch.
        QLabel *srcField = text(a, n("lbl10", "lbl85"), QStringLiteral("PLLSRC=0"), {352, 48});
        // The buttons are positioned so that their centres meet the incoming wires: 62 + 7 + 9 =
        // 78 for HSI/2 and 62 + 79 + 9 = 150 for the lower input. Moving the block or a button
        // means moving those wires as well.
        auto *src = Diagram::block(a, blockName("PllSrc").constData(), QRect(352, 62, 78, 106));
        QRadioButton *srcHsi = Diagram::radio(src, n("rb24", "rb29"), QStringLiteral("HSI/2"),
                                              QRect(5, 7, 70, 18), true);
        QRadioButton *srcHse = Diagram::radio(src, n("rb25", "rb30"),
                                              f103 ? QStringLiteral("HSE") : QStringLiteral("PREDIV1"),
                                              QRect(5, 79, 70, 18));
        text(src, blockName("PllSrcName").constData(), QStringLiteral("PLLSRC"), {20, 45});
        QLabel *pllIn = value(a, n("lbl40", "lbl74"), QStringLiteral(" 4MHz"), {432, 84});
        d.h(430, 486, 100);

        // PLL with its factor and on box.
        QLabel *mulField = text(a, n("lbl12", "lbl86"), QStringLiteral("PLLMUL[3:0] = 0000"),
                                {486, 48});
        auto *pll = Diagram::block(a, n("f100Pll", "f103Pll"), QRect(486, 62, 120, 72), true);
        text(pll, blockName("PllCaption").constData(), QStringLiteral("PLL"), {6, 4});
        QCheckBox *pllOn = Diagram::checkBox(pll, n("chk19", "chk21"), QStringLiteral("Вкл."),
                                             QRect(58, 2, 58, 18));
        // The factor is index + 2, since the list begins at 2. The starting state is consistent:
        // HSI/2 gives 4 MHz, index 0 doubles it, and the PLLCLK label starts at 8MHz.
        QComboBox *factor = Diagram::dropDown(pll, n("cbb19", "cbb27"),
                                              numbered(QStringLiteral("умножить на "), 2, 16), 0,
                                              QRect(6, 24, 108, 21));
        text(pll, blockName("PllOutName").constData(), QStringLiteral("PLLCLK"), {6, 52});
        QLabel *pllClk = value(a, n("lbl13", "lbl55"), QStringLiteral(" 8MHz"), {609, 84});
        d.h(606, 664, 100);

        // USB prescaler (STM32F103xx): from PLLCLK, under the PLL.
        if (f103) {
            // The branch leaves the PLL output at x = 646, before the system clock switch, so USB
            // is fed from the PLL whichever source the switch selects. It runs back leftwards into
            // the right edge of the block at 486 + 142 = 628, which puts the USBCLK output on the
            // left side.
            d.junction(646, 100);
            d.v(646, 100, 168);
            d.h(628, 646, 168);
            lbl90 = text(a, "lbl90", QStringLiteral("USBPRE[0]=1"), {492, 140});
            auto *usb = Diagram::block(a, "f103Usb", QRect(486, 154, 142, 36));
            text(usb, "f103UsbCaption", QStringLiteral("USB"), {6, 11});
            // Index and register bit run in opposite directions: index 0 (divide by 1) is USBPRE =
            // 1, and index 1 (divide by 1.5) is USBPRE = 0. With a 72 MHz PLL clock, index 1 gives
            // the 48 MHz that USB needs.
            cbb29 = Diagram::dropDown(usb, "cbb29",
                                      {QStringLiteral("Делить на 1"), QStringLiteral("Делить на 1.5")},
                                      0, QRect(32, 7, 104, 21));
            d.h(432, 486, 172);
            lbl99 = value(a, "lbl99", QStringLiteral(" 8MHz"), {431, 176});
            text(a, "f103UsbClk", QStringLiteral("USBCLK"), {431, 190});
        }

        // System clock switch: HSI at the top, PLL in the middle, HSE at the bottom.
        QLabel *swField = text(a, n("lbl20", "lbl87"), QStringLiteral("SW[1:0]=00"), {664, 4});
        // The button offsets follow the three input wires: 19 + 2 + 9 = 30 for HSI, 19 + 72 + 9 =
        // 100 for PLL and 19 + 177 + 9 = 205 for HSE. The block's top edge and these offsets have
        // to change together.
        auto *sw = Diagram::block(a, blockName("Switch").constData(), QRect(664, 19, 56, 198));
        QRadioButton *swHsi = Diagram::radio(sw, n("rb26", "rb31"), QStringLiteral("HSI"),
                                             QRect(5, 2, 48, 18), true);
        QRadioButton *swPll = Diagram::radio(sw, n("rb27", "rb32"), QStringLiteral("PLL"),
                                             QRect(5, 72, 48, 18));
        QRadioButton *swHse = Diagram::radio(sw, n("rb28", "rb33"), QStringLiteral("HSE"),
                                             QRect(5, 177, 48, 18));
        text(sw, blockName("SwitchName").constData(), QStringLiteral("SW"), {18, 120});
        QLabel *hseAtSwitch = value(a, n("lbl39", "lbl73"), QStringLiteral(" 8MHz"), {613, 191});

        // SYSCLK to AHB.
        d.h(720, 788, 100);
        // Starts at 8MHz because HSI is the button checked at the start. With the AHB and APB
        // dividers at 1, HCLK and both PCLK values are then 8 MHz too.
        QLabel *sysClk = value(a, n("lbl41", "lbl75"), QStringLiteral(" 8MHz"), {726, 84});
        text(a, blockName("SysClkName").constData(), QStringLiteral("SYSCLK"), {726, 104});
        d.v(788, 100, 150);
        auto *ahb = Diagram::block(a, blockName("Ahb").constData(), QRect(724, 150, 122, 52));
        text(ahb, blockName("AhbCaption").constData(), QStringLiteral("AHB"), {6, 4});
        QLabel *hpre = text(ahb, n("lbl23", "lbl92"), QStringLiteral("HPRE[3:0]=0000"), {32, 4});
        QComboBox *ahbSelector = Diagram::dropDown(ahb, n("cbb26", "cbb30"), ahbItems(), 0,
                                                   QRect(6, 22, 104, 21));

        // HCLK back along the bus.
        d.v(788, 202, 240);
        QLabel *hclk = value(a, n("lbl44", "lbl78"), QStringLiteral(" 8MHz"), {794, 206});
        text(a, blockName("HclkName").constData(), QStringLiteral("HCLK"), {794, 220});
        // Drawn from right to left in the sense of the signal: HCLK enters at x = 788 and is
        // tapped at 490, 265 and 58. A new consumer needs a junction on y = 240 and a vertical
        // wire down to its block.
        d.h(58, 788, 240);

        // System timer: HCLK / 8.
        d.junction(58, 240);
        d.v(58, 240, 256);
        auto *eight = Diagram::block(a, blockName("EightDivider").constData(), QRect(10, 256, 100, 24));
        text(eight, blockName("EightCaption").constData(), QStringLiteral("Делитель на 8"), {8, 5});
        d.h(110, 126, 268);
        // Starting value from the fixed divider: 8 MHz HCLK / 8 = 1 MHz.
        QLabel *sysTick = value(a, n("lbl45", "lbl79"), QStringLiteral("1MHz"), {128, 254});
        text(a, blockName("SysTickName").constData(), QStringLiteral("SysTick"), {128, 272});

        // APB1 and APB2, each with its timer multiplier.
        QLabel *field1 = nullptr, *field2 = nullptr, *timer1 = nullptr, *timer2 = nullptr;
        // Declared outside the two inner blocks because the assignments at the end of the pass
        // still need them, while the name b is reused for each bus block.
        QComboBox *apb1 = nullptr, *apb2 = nullptr;
        {
            d.junction(265, 240);
            d.v(265, 240, 252);
            auto *b = Diagram::block(a, blockName("Apb1").constData(), QRect(200, 252, 130, 52));
            text(b, blockName("Apb1Caption").constData(), QStringLiteral("APB1"), {6, 4});
            field1 = text(b, n("lbl46", "lbl94"), QStringLiteral("PPRE1[2:0]=000"), {34, 4});
            apb1 = Diagram::dropDown(b, n("cbb22", "cbb31"), apbItems(), 0, QRect(6, 24, 100, 21));
            d.h(330, 410, 268);
            text(a, blockName("Pclk1Name").constData(), QStringLiteral("PCLK1"), {333, 272});
            d.junction(380, 268);
            d.v(380, 268, 288);
            // On these chips the timers get PCLK times 1 while the APB divider is 1, and times 2
            // for a larger divider. The caption starts at x1 to match index 0. For example, an
            // HCLK of 8 MHz divided by 4 gives a PCLK1 of 2 MHz and a timer clock of 4 MHz.
            timer1 = captionPanel(a, n("pnl17", "pnl36"), QStringLiteral("x1 "), QRect(366, 288, 28, 18));
            text(a, blockName("Timers1").constData(), QStringLiteral("TIM"), {398, 291});
        }
        {
            d.junction(490, 240);
            d.v(490, 240, 252);
            auto *b = Diagram::block(a, blockName("Apb2").constData(), QRect(425, 252, 130, 52));
            text(b, blockName("Apb2Caption").constData(), QStringLiteral("APB2"), {6, 4});
            field2 = text(b, n("lbl47", "lbl96"), QStringLiteral("PPRE2[2:0]=000"), {34, 4});
            apb2 = Diagram::dropDown(b, n("cbb23", "cbb32"), apbItems(), 0, QRect(6, 24, 100, 21));
            d.h(555, 650, 268);
            text(a, blockName("Pclk2Name").constData(), QStringLiteral("PCLK2"), {560, 272});
            d.junction(606, 268);
            d.v(606, 268, 288);
            // Follows the APB2 divider in the same way, independently of the APB1 one, so the two
            // captions can differ.
            timer2 = captionPanel(a, n("pnl20", "pnl39"), QStringLiteral("x1 "), QRect(592, 288, 28, 18));
            text(a, blockName("Timers2").constData(), QStringLiteral("TIM"), {624, 291});
        }
        // The bus clock labels exist already (the USART tab reads them): place them.
        QLabel *pclk1 = f103 ? lblPCLK1 : lbl48;
        QLabel *pclk2 = f103 ? lblPCLK2 : lbl49;
        // move() counts from the label's own parent. The positions line up with the PCLK1 and
        // PCLK2 captions at the same x, 20 pixels lower, as long as each label is a child of the
        // panel being drawn.
        pclk1->move(333, 252);
        pclk2->move(560, 252);
        // Widgets created later stack above older siblings, so without raising them these earlier
        // labels could be covered by the blocks and wires just drawn.
        pclk1->raise();
        pclk2->raise();

        // ADC prescaler after APB2.
        auto *adcBlock = Diagram::block(a, blockName("Adc").constData(), QRect(650, 252, 130, 52));
        text(adcBlock, blockName("AdcCaption").constData(), QStringLiteral("ADC"), {6, 4});
        QLabel *adcField = text(adcBlock, n("lbl50", "lbl98"), QStringLiteral("ADCPRE[1:0]=00"), {32, 4});
        QComboBox *adc = Diagram::dropDown(adcBlock, n("cbb24", "cbb33"), adcItems(), 0,
                                           QRect(6, 24, 100, 21));
        d.h(780, 840, 268);
        // Starting value of the chain: PCLK2 is 8 MHz and index 0 of the ADC list divides by 2,
        // which gives 4 MHz.
        QLabel *adcClk = value(a, n("lbl51", "lbl82"), QStringLiteral("4MHz"), {786, 254});
        text(a, blockName("AdcClkName").constData(), QStringLiteral("ADCCLK"), {786, 272});

        if (!f103) {
            // Hands the locals of this pass to the members that the rest of the form uses. The
            // locals are reused by the next pass, so a control left out here would be drawn but
            // its member would not point to it. A control added to both diagrams needs an entry in
            // both branches.
            lbl14 = hsiValue, chk18 = hsiOn, cbb20 = hseSelector, chk17 = hseOn;
            lbl10 = srcField, rb24 = srcHsi, rb25 = srcHse, lbl40 = pllIn;
            lbl12 = mulField, chk19 = pllOn, cbb19 = factor, lbl13 = pllClk;
            lbl20 = swField, rb26 = swHsi, rb27 = swPll, rb28 = swHse, lbl39 = hseAtSwitch;
            lbl41 = sysClk, lbl23 = hpre, cbb26 = ahbSelector, lbl44 = hclk, lbl45 = sysTick;
            lbl46 = field1, cbb22 = apb1, pnl17 = timer1, lbl47 = field2, cbb23 = apb2, pnl20 = timer2;
            lbl50 = adcField, cbb24 = adc, lbl51 = adcClk;
        } else {
            lbl56 = hsiValue, chk20 = hsiOn, cbb28 = hseSelector, chk22 = hseOn;
            lbl85 = srcField, rb29 = srcHsi, rb30 = srcHse, lbl74 = pllIn;
            lbl86 = mulField, chk21 = pllOn, cbb27 = factor, lbl55 = pllClk;
            lbl87 = swField, rb31 = swHsi, rb32 = swPll, rb33 = swHse, lbl73 = hseAtSwitch;
            lbl75 = sysClk, lbl92 = hpre, cbb30 = ahbSelector, lbl78 = hclk, lbl79 = sysTick;
            lbl94 = field1, cbb31 = apb1, pnl36 = timer1, lbl96 = field2, cbb32 = apb2, pnl39 = timer2;
            lbl98 = adcField, cbb33 = adc, lbl82 = adcClk;
        }
    }

    // Must come after the loop. The panel existed before the first pass, so the STM32F100xx
    // widgets created in pnl8 would otherwise stack above it.
    pnl100->raise();  // over the STM32F100xx drawing while shown

    // Handlers. Text typed into the STM32F100xx HSE selector is read when the user confirms
    // it (Enter or leaving the field), not at every key, so half-typed text raises nothing.
    // Text that was already read (or set by picking an item) is not read a second time.
    onPicked(cbb20, &TForm1::cbb20Change);
    // Shares the handler of cbb20, so a change to cbb20Change affects both lines. It has no
    // onConfirmed connection because this list accepts no typed text.
    onPicked(cbb28, &TForm1::cbb20Change);
    onConfirmed(cbb20, &TForm1::cbb20Change);
    onChosen(rb24, &TForm1::rb24Click);
    onChosen(rb29, &TForm1::rb29Click);
    onChosen(rb25, &TForm1::rb25Click);
    onChosen(rb30, &TForm1::rb30Click);
    onPicked(cbb19, &TForm1::cbb19Change);
    onPicked(cbb27, &TForm1::cbb27Change);
    onPicked(cbb21, &TForm1::cbb21Change);
    // One handler serves the matching boxes of both diagrams, here and in the loops below. The PLL
    // source buttons and the PLL factors above have a separate handler per line instead, so a
    // change to their behaviour may have to be made twice.
    for (QCheckBox *box : {chk17, chk22}) onToggle(box, &TForm1::chk17Click);
    for (QCheckBox *box : {chk18, chk20}) onToggle(box, &TForm1::chk18Click);
    for (QCheckBox *box : {chk19, chk21}) onToggle(box, &TForm1::chk19Click);
    for (QRadioButton *radio : {rb26, rb31}) onChosen(radio, &TForm1::rb26Click);
    for (QRadioButton *radio : {rb28, rb33}) onChosen(radio, &TForm1::rb28Click);
    for (QRadioButton *radio : {rb27, rb32}) onChosen(radio, &TForm1::rb27Click);
    for (QComboBox *combo : {cbb26, cbb30}) onPicked(combo, &TForm1::cbb26Change);
    for (QComboBox *combo : {cbb22, cbb31}) onPicked(combo, &TForm1::cbb22Change);
    for (QComboBox *combo : {cbb23, cbb32}) onPicked(combo, &TForm1::cbb23Change);
    for (QComboBox *combo : {cbb24, cbb33}) onPicked(combo, &TForm1::cbb24Change);
    // The USB prescaler and the two PLLXTPRE buttons exist on the STM32F103xx diagram only, so
    // these connections have no counterpart, just as cbb21 has none on the other side.
    onPicked(cbb29, &TForm1::cbb29Change);
    onChosen(rb34, &TForm1::rb34Click);
    onChosen(rb35, &TForm1::rb35Click);
}
