// Tool tips of every tab acting as a user: the start state, a few states per tab and the tips
// they give, and a failing recalculation that leaves labels and tips alike.
#include "GuiTest.h"

#include "adc/AdcExplain.h"
#include "app/Diagram.h"
#include "clock/ClockExplain.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "usart/Usart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

// Failure messages show texts as text.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using Expected = std::vector<std::pair<const char *, const char *>>;  // control, its tip

class Tips : public GuiTest {
protected:
    void SetUp() override
    {
        Diagram::setDecimalSeparator(".");
        GuiTest::SetUp();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        Diagram::setDecimalSeparator(".");
    }

    QString tip(const char *name) const
    {
        QWidget *w = find<QWidget>(name);
        return w ? w->toolTip() : QString();
    }
    void expectTips(const Expected &expected, const char *state) const
    {
        for (const auto &[name, text] : expected)
            EXPECT_EQ(tip(name), QString::fromUtf8(text)) << state << ": " << name;
    }
    // Types into an editable selector and confirms with Enter.
    void confirm(const char *combo, const QString &text)
    {
        type(combo, text);
        QTest::keyClick(find<QComboBox>(combo)->lineEdit(), Qt::Key_Return);
    }
    void subTab(int index) { find<QTabWidget>("pgc1")->setCurrentIndex(index); }

    // The tips of one clock diagram say what its captions and colours show now.
    void expectTipsFollowCaptions(bool f103, const char *state) const
    {
        const std::uint8_t line = f103 ? 1 : 0;
        const std::vector<const char *> fields =
            f103 ? std::vector<const char *>{"lbl85", "lbl86", "lbl87", "lbl92", "lbl94", "lbl96",
                                             "lbl98", "lbl90", "pnl30"}
                 : std::vector<const char *>{"lbl10", "lbl12", "lbl16", "lbl20", "lbl23", "lbl46",
                                             "lbl47", "lbl50"};
        for (const char *field : fields)
            EXPECT_EQ(tip(field), QString::fromStdString(ToolsClock::FieldTip(
                                      Diagram::str(find<QLabel>(field)->text()), line)))
                << state << ": " << field;
        using ToolsClock::LimitedClock;
        const char *sysclk = f103 ? "lbl75" : "lbl41", *hclk = f103 ? "lbl78" : "lbl44";
        struct Limited {
            LimitedClock kind;
            const char *label, *judge;  // judge: the label whose colour tells the verdict
        };
        std::vector<Limited> limited = {
            {LimitedClock::Sysclk, sysclk, sysclk},
            {LimitedClock::Hclk, hclk, sysclk},
            {LimitedClock::Pclk1, f103 ? "lblPCLK1" : "lbl48", f103 ? "lblPCLK1" : "lbl48"},
            {LimitedClock::Pclk2, f103 ? "lblPCLK2" : "lbl49", f103 ? "lblPCLK2" : "lbl49"},
            {LimitedClock::AdcClk, f103 ? "lbl82" : "lbl51", f103 ? "lbl82" : "lbl51"}};
        if (f103) limited.push_back({LimitedClock::UsbClk, "lbl99", "lbl99"});
        for (const Limited &l : limited)
            EXPECT_EQ(tip(l.label),
                      QString::fromStdString(ToolsClock::FrequencyTip(
                          l.kind, line, Diagram::str(caption(l.label)),
                          Diagram::isRed(find<QLabel>(l.judge)), Diagram::decimalSeparator(),
                          Diagram::str(caption(hclk)))))
                << state << ": " << l.label;
    }
};

const char kPaintedByHclk[] = "\n(цвет надписи SYSCLK решает HCLK, частота после делителя AHB)";

// Every label the tips explain, and the boxes and selectors that carry one.
const char *const kTipped[] = {
    // Clock: limited frequencies of both lines, then the register fields.
    "lbl41", "lbl44", "lbl48", "lbl49", "lbl51", "lbl75", "lbl78", "lblPCLK1", "lblPCLK2",
    "lbl82", "lbl99", "lbl10", "lbl12", "lbl16", "lbl20", "lbl23", "lbl46", "lbl47", "lbl50",
    "lbl85", "lbl86", "lbl87", "lbl92", "lbl94", "lbl96", "lbl98", "lbl90", "pnl30",
    // The clock tab's conditions panel and its button.
    "btnSolveConditions", "cbbCondSysclk", "cbbCondValSysclk", "cbbCondUsbclk", "cbbCondValUsbclk",
    "cbbCondBaud", "cbbCondBaudError", "cbbCondBaudUsart2", "cbbCondBaudErrorUsart2", "cbbCondBaudUsart3",
    "cbbCondBaudErrorUsart3", "cbbCondCrystal", "btnSolveFind", "btnSolveApply", "lstSolutions",
    // GPIO, USART, RTC.
    "lbl157", "lbl158", "chkPinHigh", "cbbDebugPort", "cbb34", "lbl108", "lbl112", "lbl113", "pnl76",
    // ADC1: fields, watchdog bits, the sampling-time selectors of channels 0 to 17.
    "lbl176", "lbl190", "lbl194", "lbl192", "lbl225", "chk7", "chk8", "chk9", "cbb10", "cbb1",
    "cbb2", "cbb3", "cbb4", "cbb5", "cbb6", "cbb7", "cbb8", "cbb9", "cbb62", "cbb63", "cbb64",
    "cbb65", "cbb67", "cbb68", "cbb11", "cbb41",
    // ADC1 regular group: its fields and the channel of each conversion.
    "lblRegLength", "lblRegScan", "lblRegCont", "lblRegDiscen", "lblRegDiscnum", "lblRegExtsel",
    "lblRegAlign", "lblRegEocie", "lblRegDma", "lblRegTsvrefe", "cbbRegCh1", "lblRegSq1",
    "cbbRegCh16", "lblRegSq16"};

}  // namespace

// Before the user changes anything every explained control has its tip, and the tips tell
// what the start captions show (the USB label is black at the start but shows 8 MHz).
TEST_F(Tips, StartStateExplainsTheStartCaptions)
{
    for (const char *name : kTipped) EXPECT_FALSE(tip(name).isEmpty()) << name;
    expectTips(
        {
            {"lbl41", (std::string("SYSCLK = 8 MHz\nHCLK = 8 MHz: не больше допустимых 24 MHz") +
                       kPaintedByHclk).c_str()},
            {"lbl51", "ADCCLK = 4 MHz: не больше допустимых 12 MHz"},
            {"lbl99", "USBCLK = 8 MHz: USB нужна ровно 48 MHz, здесь меньше на 40 MHz"},
            {"lbl16", "RCC_CFGR2, биты 3:0 PREDIV1 = 0000: PREDIV1 делит HSE на 1"},
            {"pnl30", "RCC_CFGR, бит 17 PLLXTPRE = 0: HSE подаётся на PLL без деления"},
            {"lbl157", "GPIOB_CRL, биты 1:0 MODE0 = 00: вход"},
            {"lbl158", "GPIOB_CRL, биты 3:2 CNF0 = 00: аналоговый вход"},
            {"lbl108", "USART1_BRR = 0x0000: DIV_Mantissa (биты 15:4) = 0, DIV_Fraction (биты 3:0) = 0\n"
                       "USARTDIV = 0 + 0/16 = 0: меньше 1, с таким делителем USART не работает"},
            {"lbl113", "RCC_APB2ENR, бит 14 USART1EN = 1: тактирование USART1 включено"},
            {"pnl76", "RTC_PRLH, биты 3:0 PRL[19:16] = 0000; RTC_PRLL, биты 15:0 PRL[15:0] = 0x7FFF\n"
                      "PRL = 32767: RTCCLK 32768 Hz делится на PRL + 1 = 32768, счётчик RTC_CNT получает 1 Hz"},
            {"lbl176", "ADC_CR2, биты 14:12 JEXTSEL = 111: инжектированную группу запускает "
                       "программа установкой бита JSWSTART"},
            {"chk9", "ADC_CR1, бит 6 AWDIE = 0: прерывание от оконного компаратора запрещено"},
            {"cbb10", "Канал 0 (PA0): ADC_SMPR2, биты 2:0 SMP0 = 000: выборка 1.5 такта\n"
                      "1.5 (выборка) + 12.5 (преобразование) = 14 тактов ADCCLK\n"
                      "время преобразования при ADCCLK 14 MHz: 1 мкс"},
        },
        "start");
}

// STM32F103xx: HSE through the PLL at x9, then the buses and USB divided, then HSE halved.
TEST_F(Tips, ClockF103LimitsAndFields)
{
    showTab("tsCLK");
    pick("cbb25", "STM32F103xx");
    click("rb30");
    pick("cbb27", "умножить на 9");
    click("rb32");
    const std::string sysclk72 =
        std::string("SYSCLK = 72 MHz\nHCLK = 72 MHz: не больше допустимых 72 MHz") + kPaintedByHclk;
    expectTips(
        {
            {"lbl75", sysclk72.c_str()},
            {"lblPCLK1", "PCLK1 = 72 MHz: больше допустимых 36 MHz на 36 MHz"},   // red
            {"lblPCLK2", "PCLK2 = 72 MHz: не больше допустимых 72 MHz"},          // black
            {"lbl82", "ADCCLK = 36 MHz: больше допустимых 14 MHz на 22 MHz"},
            {"lbl99", "USBCLK = 72 MHz: USB нужна ровно 48 MHz, здесь больше на 24 MHz"},
            {"lbl85", "RCC_CFGR, бит 16 PLLSRC = 1: на вход PLL подаётся HSE (через делитель PLLXTPRE)"},
            {"lbl86", "RCC_CFGR, биты 21:18 PLLMUL = 0111: PLL умножает на 9"},
            {"lbl87", "RCC_CFGR, биты 1:0 SW = 10: системная частота SYSCLK от PLL"},
            {"lbl20", "RCC_CFGR, биты 1:0 SW = 00: системная частота SYSCLK от генератора HSI (8 MHz)"},
        },
        "PLL x9");
    EXPECT_TRUE(Diagram::isRed(find<QLabel>("lblPCLK1")));
    EXPECT_FALSE(Diagram::isRed(find<QLabel>("lblPCLK2")));

    pick("cbb31", "делить на 2");
    pick("cbb33", "делить на 6");
    pick("cbb29", "Делить на 1.5");
    expectTips(
        {
            {"lblPCLK1", "PCLK1 = 36 MHz: не больше допустимых 36 MHz"},
            {"lbl94", "RCC_CFGR, биты 10:8 PPRE1 = 100: PCLK1 = HCLK / 2; таймеры шины получают PCLK1 × 2"},
            {"lbl82", "ADCCLK = 12 MHz: не больше допустимых 14 MHz"},
            {"lbl98", "RCC_CFGR, биты 15:14 ADCPRE = 10: ADCCLK = PCLK2 / 6"},
            {"lbl99", "USBCLK = 48 MHz: ровно 48 MHz, как нужно USB"},
            {"lbl90", "RCC_CFGR, бит 22 USBPRE = 0: USBCLK = PLLCLK / 1.5"},
        },
        "buses and USB divided");

    click("rb35");
    expectTips(
        {
            {"pnl30", "RCC_CFGR, бит 17 PLLXTPRE = 1: HSE делится на 2 перед PLL"},
            {"lbl75", (std::string("SYSCLK = 36 MHz\nHCLK = 36 MHz: не больше допустимых 72 MHz") +
                       kPaintedByHclk).c_str()},
            {"lbl99", "USBCLK = 24 MHz: USB нужна ровно 48 MHz, здесь меньше на 24 MHz"},
        },
        "HSE halved");
}

// STM32F100xx with the comma: a fraction cut in the captions and the tips alike; then HCLK
// over its limit, and brought back under it by the AHB divider.
TEST_F(Tips, ClockF100WithTheComma)
{
    Diagram::setDecimalSeparator(",");
    showTab("tsCLK");
    pick("cbb20", "20MHz");
    pick("cbb21", "Делить на 3");
    click("rb25");
    pick("cbb19", "умножить на 2");
    click("rb27");
    ASSERT_EQ(caption("lbl41"), "13,33MHz");
    expectTips(
        {
            {"lbl41", (std::string("SYSCLK = 13,33 MHz\nHCLK = 13,33 MHz: не больше допустимых 24 MHz") +
                       kPaintedByHclk).c_str()},
            {"lbl48", "PCLK1 = 13,33 MHz: не больше допустимых 24 MHz\n(у STM32F100xx шины APB1 и APB2 "
                      "ограничены той же частотой, что и HCLK; превышение отмечает красным надпись SYSCLK)"},
            {"lbl51", "ADCCLK = 6,666 MHz: не больше допустимых 12 MHz"},
            {"lbl16", "RCC_CFGR2, биты 3:0 PREDIV1 = 0010: PREDIV1 делит HSE на 3"},
            {"lbl10", "RCC_CFGR, бит 16 PLLSRC = 1: на вход PLL подаётся HSE через делитель PREDIV1"},
            {"lbl12", "RCC_CFGR, биты 21:18 PLLMUL = 0000: PLL умножает на 2"},
        },
        "13,33 MHz");

    pick("cbb20", "24MHz");
    pick("cbb21", "Делить на 1");
    pick("cbb19", "умножить на 2");
    EXPECT_TRUE(Diagram::isRed(find<QLabel>("lbl41")));
    expectTips(
        {
            {"lbl41", (std::string("SYSCLK = 48 MHz\nHCLK = 48 MHz: больше допустимых 24 MHz на 24 MHz") +
                       kPaintedByHclk).c_str()},
            {"lbl51", "ADCCLK = 24 MHz: больше допустимых 12 MHz на 12 MHz"},
        },
        "48 MHz");

    pick("cbb26", "Делить на 2");
    EXPECT_FALSE(Diagram::isRed(find<QLabel>("lbl41")));
    expectTips(
        {
            {"lbl41", (std::string("SYSCLK = 48 MHz\nHCLK = 24 MHz: не больше допустимых 24 MHz") +
                       kPaintedByHclk).c_str()},
            {"lbl44", (std::string("HCLK = 24 MHz: не больше допустимых 24 MHz") + kPaintedByHclk).c_str()},
            {"lbl23", "RCC_CFGR, биты 7:4 HPRE = 1000: HCLK = SYSCLK / 2"},
        },
        "AHB / 2");
}

// An unreadable crystal stops every recalculation: the field labels still follow their
// selectors and so do their tips; the frequency labels keep their captions, colours and tips.
// Typing a crystal that reads brings both back in step.
TEST_F(Tips, FailingRunLeavesLabelsAndTipsAlike)
{
    showTab("tsCLK");
    pick("cbb20", "24MHz");
    click("rb25");
    click("rb27");
    const char *const limited[] = {"lbl41", "lbl44", "lbl48", "lbl49", "lbl51"};
    QStringList before;
    for (const char *name : limited) before << tip(name);
    ASSERT_TRUE(before[0].contains(QString::fromUtf8("больше допустимых 24 MHz на 24 MHz"))) << before[0].toStdString();
    ASSERT_TRUE(errors.isEmpty());

    confirm("cbb20", "abc");
    pick("cbb19", "умножить на 9");
    pick("cbb21", "Делить на 2");
    pick("cbb26", "Делить на 2");
    pick("cbb22", "делить на 2");
    pick("cbb23", "делить на 4");
    pick("cbb24", "делить на 6");
    click("rb28");
    click("rb24");
    EXPECT_EQ(errors.size(), 9) << errors.join(" | ").toStdString();

    expectTipsFollowCaptions(false, "after the failed runs");
    QStringList after;
    for (const char *name : limited) after << tip(name);
    EXPECT_EQ(after, before);
    expectTips(
        {
            {"lbl12", "RCC_CFGR, биты 21:18 PLLMUL = 0111: PLL умножает на 9"},
            {"lbl16", "RCC_CFGR2, биты 3:0 PREDIV1 = 0001: PREDIV1 делит HSE на 2"},
            {"lbl20", "RCC_CFGR, биты 1:0 SW = 01: системная частота SYSCLK от генератора HSE"},
            {"lbl10", "RCC_CFGR, бит 16 PLLSRC = 0: на вход PLL подаётся HSI/2 (4 MHz)"},
            {"lbl47", "RCC_CFGR, биты 13:11 PPRE2 = 101: PCLK2 = HCLK / 4; таймеры шины получают PCLK2 × 2"},
        },
        "after the failed runs");

    errors.clear();
    confirm("cbb20", "16MHz");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    expectTipsFollowCaptions(false, "after a crystal that reads");
    expectTips(
        {
            {"lbl41", (std::string("SYSCLK = 16 MHz\nHCLK = 8 MHz: не больше допустимых 24 MHz") +
                       kPaintedByHclk).c_str()},
            {"lbl51", "ADCCLK = 0.333 MHz: не больше допустимых 12 MHz"},
        },
        "after a crystal that reads");
}

// The clock solver makes its setting control by control through the handlers: the tips
// follow it as they follow a user.
TEST_F(Tips, ClockSolverSettingCarriesItsTips)
{
    showTab("tsCLK");
    pick("cbb25", "STM32F103xx");
    click("chkSolveUsb");
    type("cbbSolveTarget", "72");
    click("btnSolve");
    ASSERT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    ASSERT_EQ(caption("lbl75"), "72MHz");
    expectTipsFollowCaptions(true, "solved for 72 MHz with USB");
    EXPECT_EQ(tip("lbl99"), QString::fromUtf8("USBCLK = 48 MHz: ровно 48 MHz, как нужно USB"));
    EXPECT_EQ(tip("lblPCLK1"), QString::fromUtf8("PCLK1 = 36 MHz: не больше допустимых 36 MHz"));
}

// The pin's indicators name its register and bits: a port or pin change rewrites the tips
// although the captions stay.
TEST_F(Tips, GpioFieldsFollowThePinAndItsMode)
{
    showTab("ts11");
    click("rb66");
    click("chk42");
    expectTips({{"lbl157", "GPIOB_CRL, биты 1:0 MODE0 = 00: вход"},
                {"lbl158", "GPIOB_CRL, биты 3:2 CNF0 = 10: цифровой вход с подтяжкой к плюсу "
                           "(бит 0 регистра GPIOB_ODR = 1)"}},
               "pulled-up input");
    const QString mode = caption("lbl157"), cnf = caption("lbl158");
    pick("cbb56", "GPIOA");
    expectTips({{"lbl157", "GPIOA_CRL, биты 1:0 MODE0 = 00: вход"},
                {"lbl158", "GPIOA_CRL, биты 3:2 CNF0 = 10: цифровой вход с подтяжкой к плюсу "
                           "(бит 0 регистра GPIOA_ODR = 1)"}},
               "GPIOA pin 0");
    pick("cbb57", "9");
    EXPECT_EQ(caption("lbl157"), mode);
    EXPECT_EQ(caption("lbl158"), cnf);
    expectTips({{"lbl157", "GPIOA_CRH, биты 5:4 MODE9 = 00: вход"},
                {"lbl158", "GPIOA_CRH, биты 7:6 CNF9 = 10: цифровой вход с подтяжкой к плюсу "
                           "(бит 9 регистра GPIOA_ODR = 1)"}},
               "GPIOA pin 9");
    click("rb63");
    click("rb61");
    pick("cbb58", "Открытый сток");
    expectTips({{"lbl157", "GPIOA_CRH, биты 5:4 MODE9 = 11: выход, максимальная частота 50 MHz"},
                {"lbl158", "GPIOA_CRH, биты 7:6 CNF9 = 11: альтернативная функция, открытый сток"}},
               "alternate open drain at 50 MHz");
}

// The baud table at the start bus clock (8 MHz, the point) and at a cut one (19,99 MHz) with
// both separators; BRR and the clock-enable bit follow the USART; an unreachable typed rate
// is marked as the generator refuses it, and BRR keeps its caption and its tip.
TEST_F(Tips, UsartBaudTableBrrAndClockEnable)
{
    showTab("ts6");
    const QString red = QStringLiteral("<font color=\"#ff0000\">");
    auto row = [&](const char *baud, const char *brr, const char *error, const char *note, bool marked,
                   bool bold = false) {
        auto cell = [&](const char *text) {
            QString inner = QString::fromUtf8(text);
            if (bold) inner = "<b>" + inner + "</b>";
            return marked ? red + inner + "</font>" : inner;
        };
        return "<tr><td align=\"right\">" + cell(baud) + "</td><td>" + cell(brr) +
               "</td><td align=\"right\">" + cell(error) + "</td>" +
               (*note ? "<td>" + cell(note) + "</td>" : QStringLiteral("<td></td>")) + "</tr>";
    };
    auto tableHas = [&](const QStringList &rows, const char *state) {
        const QString table = tip("cbb34");
        for (const QString &r : rows) EXPECT_TRUE(table.contains(r)) << state << ": " << r.toStdString() << "\n" << table.toStdString();
    };

    tableHas({"<p><b>USART_BRR при PCLK2 = 8 MHz</b></p>",
              row("9600", "0x0341", "0.04", "", false, true),
              row("460800", "0x0011", "2.08", "ошибка больше 2 %", true),
              row("921600", "—", "—", "недостижима: USARTDIV меньше 1", true)},
             "8 MHz");
    expectTips({{"lbl108", "USART1_BRR = 0x0341: DIV_Mantissa (биты 15:4) = 52, DIV_Fraction (биты 3:0) = 1\n"
                           "USARTDIV = 52 + 1/16 = 52.0625\nпри PCLK2 = 8 MHz скорость обмена 9604 бод"},
                {"lbl112", "RCC_APB2ENR, бит 14 USART1EN = 1: тактирование USART1 включено"}},
               "8 MHz");

    // 64 baud would need a mantissa of 7812: refused, marked, and BRR as it was.
    const QString brrTip = tip("lbl108");
    confirm("cbb34", "64");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(caption("lbl108"), "0x0341");
    EXPECT_EQ(tip("lbl108"), brrTip);
    tableHas({row("64", "—", "—", "недостижима: мантисса больше 4095", true, true)}, "64 baud");
    errors.clear();
    pick("cbb34", "9600");

    // The clock tab at 20 MHz (20 / 3 x 3) on both buses, read with the comma, then with the
    // point: the table takes the bus clock itself, not a caption cut to 19.99.
    for (const char *separator : {",", "."}) {
        Diagram::setDecimalSeparator(separator);
        showTab("tsCLK");
        click("rb28");  // off the PLL, so that choosing it again recalculates
        pick("cbb20", "20MHz");
        pick("cbb21", "Делить на 3");
        click("rb25");
        pick("cbb19", "умножить на 3");
        click("rb27");
        showTab("ts6");
        const bool comma = *separator == ',';
        tableHas({"<p><b>USART_BRR при PCLK2 = 20 MHz</b></p>",
                  row("115200", "0x00AE", comma ? "-0,22" : "-0.22", "", false),
                  row("921600", "0x0016", comma ? "-1,38" : "-1.38", "", false)},
                 separator);
    }
    Diagram::setDecimalSeparator(".");

    click("chk24");
    expectTips({{"lbl113", "RCC_APB2ENR, бит 14 USART1EN = 0: тактирование USART1 выключено, его "
                           "регистры не работают"}},
               "clock off");
    // USART2 has its own clock box, on.
    pick("cbbUsartNumb", "USART2");
    EXPECT_TRUE(tip("lbl108").startsWith(QStringLiteral("USART2_BRR = "))) << tip("lbl108").toStdString();
    EXPECT_TRUE(tip("cbb34").contains(QStringLiteral("USART_BRR при PCLK1 = "))) << tip("cbb34").toStdString();
    expectTips({{"lbl112", "RCC_APB1ENR, бит 17 USART2EN = 1: тактирование USART2 включено"}}, "USART2");
    click("chk24");
    expectTips({{"lbl112", "RCC_APB1ENR, бит 17 USART2EN = 0: тактирование USART2 выключено, его "
                           "регистры не работают"}},
               "USART2 clock off");
}

// The prescaler block follows the clock source and the HSE item.
TEST_F(Tips, RtcPrescalerFollowsTheClock)
{
    showTab("ts3");
    click("rb55");
    expectTips({{"pnl76", "RTC_PRLH, биты 3:0 PRL[19:16] = 0000; RTC_PRLL, биты 15:0 PRL[15:0] = 0xF423\n"
                          "PRL = 62499: RTCCLK 62500 Hz делится на PRL + 1 = 62500, счётчик RTC_CNT получает 1 Hz"}},
               "HSE 8 MHz / 128");
    pick("cbb36", "16MHz");
    expectTips({{"pnl76", "RTC_PRLH, биты 3:0 PRL[19:16] = 0001; RTC_PRLL, биты 15:0 PRL[15:0] = 0xE847\n"
                          "PRL = 124999: RTCCLK 125000 Hz делится на PRL + 1 = 125000, счётчик RTC_CNT получает 1 Hz"}},
               "HSE 16 MHz / 128");
}

// A sampling time and the ADC clock: the selector's tip gives the time its label shows, and
// a clock change rewrites the tips of all channels. The injected group's and the
// watchdog's fields follow their controls.
TEST_F(Tips, AdcConversionTimesAndFields)
{
    showTab("ts7");
    subTab(0);
    pick("cbb3", "239.5");
    pick("cbb12", "12 MHz");
    expectTips({{"cbb3", "Канал 3 (PA3): ADC_SMPR2, биты 11:9 SMP3 = 111: выборка 239.5 такта\n"
                         "239.5 (выборка) + 12.5 (преобразование) = 252 такта ADCCLK\n"
                         "время преобразования при ADCCLK 12 MHz: 21 мкс"}},
               "12 MHz");
    EXPECT_EQ(caption("lbl143"), "21");
    EXPECT_EQ(caption("lbl178"), "1.166");
    EXPECT_TRUE(tip("cbb10").endsWith(QStringLiteral("при ADCCLK 12 MHz: 1.166 мкс"))) << tip("cbb10").toStdString();
    EXPECT_TRUE(tip("cbb41").endsWith(QStringLiteral("при ADCCLK 12 MHz: 1.166 мкс"))) << tip("cbb41").toStdString();

    subTab(2);
    click("chk2");
    pick("cbb61", 3);
    click("chk6");
    expectTips({{"lbl194", "ADC_CR1, бит 10 JAUTO = 1: инжектированная группа запускается сама по "
                           "окончании регулярной"},
                {"lbl176", "ADC_CR2, биты 14:12 JEXTSEL = 011: инжектированную группу запускает "
                           "событие CC1 таймера TIM2"},
                {"lbl190", "ADC_CR2, бит 15 JEXTTRIG = 0: запуск инжектированной группы по событию запрещён"}},
               "injected group");

    // The regular group: the start event's field, and each conversion's channel with the
    // time of its channel at the ADC clock of the first sub-tab.
    subTab(1);
    pick("cbbRegTrigger", "TIM4 CC4");
    pick("cbbRegCh1", "Канал 3 (PA3)");
    expectTips({{"lblRegExtsel", "ADC_CR2, биты 19:17 EXTSEL = 101: регулярную группу запускает "
                                 "событие CC4 таймера TIM4"},
                {"cbbRegCh1", "Преобразование 1: ADC_SQR3, биты 4:0 SQ1 = 00011: Канал 3 (PA3)\n"
                              "время преобразования при ADCCLK 12 MHz: 21 мкс (выборка 239.5 такта)"},
                {"lblRegSq1", "Преобразование 1: ADC_SQR3, биты 4:0 SQ1 = 00011: Канал 3 (PA3)\n"
                              "время преобразования при ADCCLK 12 MHz: 21 мкс (выборка 239.5 такта)"}},
               "regular group");

    subTab(3);
    click("chk7");
    click("rb3");
    expectTips({{"chk7", "ADC_CR1, бит 23 AWDEN = 1: оконный компаратор следит за каналами регулярной группы"},
                {"chk8", "ADC_CR1, бит 22 JAWDEN = 0: каналы инжектированной группы оконный компаратор не проверяет"},
                {"lbl225", "ADC_CR1, бит 9 AWDSGL = 1: оконный компаратор проверяет один канал, "
                           "заданный в AWDCH (биты 4:0)"}},
               "watchdog");
}

// Over-limit settings of both lines, made as a user makes them: at each, every limited label's
// tip says the clock is over its limit exactly when the label is red (the HCLK label and the
// STM32F100xx bus labels stay black whatever their value, and so do their tips).
TEST_F(Tips, OverLimitTipsFollowTheLabelColours)
{
    struct Setting {
        const char *what;
        bool f103;
        std::vector<std::pair<const char *, const char *>> picks;  // selector, item
        std::vector<const char *> clicks;
    };
    const Setting settings[] = {
        {"F103 HSE 16 MHz x9: SYSCLK 144 MHz", true,
         {{"cbb28", "16MHz"}, {"cbb27", "умножить на 9"}}, {"rb30", "rb32"}},
        {"F103 SYSCLK 144 MHz, AHB / 2", true,
         {{"cbb28", "16MHz"}, {"cbb27", "умножить на 9"}, {"cbb30", "Делить на 2"}}, {"rb30", "rb32"}},
        {"F103 HSI/2 x16, USB / 1.5", true,
         {{"cbb27", "умножить на 16"}, {"cbb29", "Делить на 1.5"}, {"cbb31", "делить на 2"}}, {"rb29", "rb32"}},
        {"F100 HSE 24 MHz x2: SYSCLK 48 MHz", false,
         {{"cbb20", "24MHz"}, {"cbb19", "умножить на 2"}}, {"rb25", "rb27"}},
        {"F100 HSI/2 x16, APB2 / 2", false,
         {{"cbb19", "умножить на 16"}, {"cbb23", "делить на 2"}, {"cbb24", "делить на 4"}}, {"rb24", "rb27"}},
    };
    const auto saysOver = [](const QString &tip) {
        return tip.contains(QString::fromUtf8(": больше допустимых")) ||
               tip.contains(QString::fromUtf8("USB нужна ровно"));
    };
    for (const Setting &s : settings) {
        showTab("tsCLK");
        pick("cbb25", s.f103 ? 1 : 0);
        for (const auto &[combo, item] : s.picks) pick(combo, QString::fromUtf8(item));
        for (const char *radio : s.clicks) click(radio);
        ASSERT_TRUE(errors.isEmpty()) << s.what << ": " << errors.join(" | ").toStdString();
        const std::vector<const char *> limited =
            s.f103 ? std::vector<const char *>{"lbl75", "lbl78", "lblPCLK1", "lblPCLK2", "lbl82", "lbl99"}
                   : std::vector<const char *>{"lbl41", "lbl44", "lbl48", "lbl49", "lbl51"};
        bool anyRed = false;
        for (const char *name : limited) {
            const bool red = Diagram::isRed(find<QLabel>(name));
            anyRed = anyRed || red;
            EXPECT_EQ(saysOver(tip(name)), red) << s.what << ": " << name << " " << caption(name).toStdString()
                                                << "\n" << tip(name).toStdString();
        }
        EXPECT_TRUE(anyRed) << s.what << ": no label over its limit";
        pick("cbb25", 0);
        window.reset();  // the next setting from the start state
        window = std::make_unique<TForm1>();
        window->show();
    }
}
