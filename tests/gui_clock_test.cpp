// The clock tab, acting as a user: the diagrams, the option handlers with their snippets,
// autogeneration and the generate button.
#include "ClockGuiTest.h"

#include "app/Diagram.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <functional>

namespace {

class ClockTab : public ClockGuiTest {
protected:
    void autogeneration(bool on)
    {
        if (find<QCheckBox>("chk23")->isChecked() != on) click("chk23");
    }
    void typeHse(const char *combo, const QString &text)
    {
        type(combo, text);
        QTest::keyClick(find<QComboBox>(combo)->lineEdit(), Qt::Key_Return);
    }
    bool red(const char *label) { return Diagram::isRed(find<QLabel>(label)); }
    int lineCount() { return pane("mmo4").split(QLatin1Char('\n')).size(); }
};

// The start selection's InitClk of STM32F100xx, with the AHB divisor `ahb` and the factor
// `pllMul` of the PLL, which stays off.
QString hsiListing(int ahb = 1, int pllMul = 2)
{
    return QString::fromUtf8(
               "//********************************************************************************\n"
               "//Function: настройкa системы тактирования контроллера STM32F100xx              //\n"
               "//          источник сигнала - внутренний RC генератор                          //\n"
               "//********************************************************************************\n"
               "void InitClk()\n"
               "{\n"
               "  RCC->CR   |=  RCC_CR_HSION;            //Включить генератор HSI\n"
               "  while((RCC->CR & RCC_CR_HSIRDY)==0) {} //Ожидание готовности HSI\n"
               "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_SW) | RCC_CFGR_SW_HSI;           //Выбрать источником тактового сигнала HSI\n"
               "  while((RCC->CFGR&RCC_CFGR_SWS)!=0x00){}//Ожидание переключения на HSI\n"
               "\n"
               "  //Настройка PLL \n"
               "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
               "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
               "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2\n"
               "  //Настройка делителя HSE\n"
               "  RCC->CFGR2 = (RCC->CFGR2 & ~RCC_CFGR2_PREDIV1) | RCC_CFGR2_PREDIV1_DIV1; // Делить частоту HSE на 1\n"
               "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL%2;    //Коефициент умножения = %2\n"
               "\n"
               "  //Настроить делитель для AHB\n"
               "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV%1;      //Установить \"AHB Prescaler\" равным %1\n"
               "\n"
               "  //Настроить делитель для шины APB1\n"
               "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE1) | RCC_CFGR_PPRE1_DIV1;    //Установить \"APB1 Prescaler\" равным 1\n"
               "\n"
               "  //Настроить делитель для шины APB2\n"
               "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PPRE2) | RCC_CFGR_PPRE2_DIV1;    //Установить \"APB2 Prescaler\" равным 1\n"
               "\n"
               "  //Настроить делитель для ADC\n"
               "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV2;  //Установить \"ADC Prescaler\" равным 2\n"
               "\n"
               "  SystemCoreClock = %3;%4//Частота ядра (HCLK), Гц\n"
               "}")
        .arg(ahb)
        .arg(pllMul)
        .arg(8000000 / ahb)
        .arg(QString(13, QLatin1Char(' ')));  // 7 digits: the comment in its column
}

const char *const kPllSetupHsi =
    "  //Настройка PLL \n"
    "  RCC->CR   &= ~RCC_CR_PLLON;            //Отключить генератор PLL\n"
    "  while((RCC->CR & RCC_CR_PLLRDY)!=0) {} //Ожидание остановки PLL\n"
    "  RCC->CFGR  &= ~RCC_CFGR_PLLSRC;        //Источником сигнала для PLL выбран HSI с делением на 2\n"
    "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_PLLMULL) | RCC_CFGR_PLLMULL9;    //Коефициент умножения = 9\n"
    "  RCC->CR   |=  RCC_CR_PLLON;            //Включить генератор PLL\n"
    "  while((RCC->CR & RCC_CR_PLLRDY)==0) {} //Ожидание готовности PLL";

}  // namespace

TEST_F(ClockTab, StartsWithTheCaptionsOfTheForm)
{
    const char *captions[][2] = {
        {"lbl13", " 8MHz"}, {"lbl39", " 8MHz"}, {"lbl41", " 8MHz"}, {"lbl42", " 8MHz"},
        {"lbl43", " 8MHz"}, {"lbl44", " 8MHz"}, {"lbl55", " 8MHz"}, {"lbl73", " 8MHz"},
        {"lbl75", " 8MHz"}, {"lbl77", " 8MHz"}, {"lbl78", " 8MHz"}, {"lbl99", " 8MHz"},
        {"lbl40", " 4MHz"}, {"lbl74", " 4MHz"}, {"lbl45", "1MHz"}, {"lbl79", "1MHz"},
        {"lbl48", "8MHz"}, {"lbl49", "8MHz"}, {"lblPCLK1", "8MHz"}, {"lblPCLK2", "8MHz"},
        {"lbl51", "4MHz"}, {"lbl82", "4MHz"}, {"lbl14", " 8MHz"}, {"lbl56", " 8MHz"},
        {"lbl10", "PLLSRC=0"}, {"lbl85", "PLLSRC=0"},
        {"lbl12", "PLLMUL[3:0] = 0000"}, {"lbl86", "PLLMUL[3:0] = 0000"},
        {"lbl16", "PREDIV1[3:0] = 0000"}, {"lbl38", "HSE/1"},
        {"lbl20", "SW[1:0]=00"}, {"lbl87", "SW[1:0]=00"},
        {"lbl23", "HPRE[3:0]=0000"}, {"lbl92", "HPRE[3:0]=0000"},
        {"lbl46", "PPRE1[2:0]=000"}, {"lbl94", "PPRE1[2:0]=000"},
        {"lbl47", "PPRE2[2:0]=000"}, {"lbl96", "PPRE2[2:0]=000"},
        {"lbl50", "ADCPRE[1:0]=00"}, {"lbl98", "ADCPRE[1:0]=00"}, {"lbl90", "USBPRE[0]=1"},
        {"pnl30", "PLLXTPRE=0"}, {"pnl17", "x1 "}, {"pnl20", "x1 "}, {"pnl36", "x1 "},
        {"pnl39", "x1 "},
    };
    for (const auto &c : captions) EXPECT_EQ(caption(c[0]), QString::fromUtf8(c[1])) << c[0];
    for (const char *name : {"lbl41", "lbl51", "lbl75", "lblPCLK1", "lblPCLK2", "lbl82", "lbl99"})
        EXPECT_FALSE(red(name)) << name;

    struct Selector {
        const char *name;
        int count;
        const char *first, *last, *current;
    } selectors[] = {
        {"cbb20", 6, "4MHz", "24MHz", "8MHz"},   {"cbb28", 4, "4MHz", "16MHz", "8MHz"},
        {"cbb21", 16, "Делить на 1", "Делить на 16", "Делить на 1"},
        {"cbb19", 15, "умножить на 2", "умножить на 16", "умножить на 2"},
        {"cbb27", 15, "умножить на 2", "умножить на 16", "умножить на 2"},
        {"cbb26", 9, "Делить на 1", "Делить на 512", "Делить на 1"},
        {"cbb30", 9, "Делить на 1", "Делить на 512", "Делить на 1"},
        {"cbb22", 5, "делить на 1", "делить на 16", "делить на 1"},
        {"cbb33", 4, "делить на 2", "делить на 8", "делить на 2"},
        {"cbb29", 2, "Делить на 1", "Делить на 1.5", "Делить на 1"},
    };
    for (const Selector &s : selectors) {
        auto *c = find<QComboBox>(s.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->count(), s.count) << s.name;
        EXPECT_EQ(c->itemText(0), QString::fromUtf8(s.first)) << s.name;
        EXPECT_EQ(c->itemText(c->count() - 1), QString::fromUtf8(s.last)) << s.name;
        EXPECT_EQ(c->currentText(), QString::fromUtf8(s.current)) << s.name;
    }
    EXPECT_EQ(find<QComboBox>("cbb26")->itemText(5), "Делить на 64");
    // Only the STM32F100xx crystal can be typed; every other clock selector is a list.
    for (const Selector &s : selectors)
        EXPECT_EQ(find<QComboBox>(s.name)->isEditable(), std::string(s.name) == "cbb20") << s.name;
    for (const char *name : {"rb24", "rb26", "rb29", "rb31", "rb34"})
        EXPECT_TRUE(find<QRadioButton>(name)->isChecked()) << name;
    EXPECT_FALSE(find<QWidget>("pnl100")->isVisible());
    EXPECT_EQ(find<QWidget>("pnl8")->height(), 320);
    // The fixed dividers' captions, painted on each diagram.
    const QStringList f103Drawn = drawnTexts("pnl100");
    QStringList f100Drawn = drawnTexts("pnl8");
    for (const QString &text : f103Drawn) f100Drawn.removeOne(text);  // pnl100 lies inside pnl8
    for (const QStringList &drawn : {f100Drawn, f103Drawn})
        for (const char *text : {"HSI/2 (4MHz)", "Делитель на 2", "Делитель на 8"})
            EXPECT_TRUE(drawn.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(f100Drawn.contains("PREDIV1"));
    EXPECT_TRUE(f103Drawn.contains("/2"));
    EXPECT_EQ(model().HclkMHz, 0);
    EXPECT_EQ(model().HseText, "");
}

TEST_F(ClockTab, GenerateButtonBeforeAnyOtherControl)
{
    for (bool on : {false, true}) {
        window = std::make_unique<TForm1>();
        window->show();
        showTab("tsCLK");
        autogeneration(on);
        EXPECT_EQ(pane("mmo4"), "") << on;  // ticking the box alone runs nothing
        click("btn3");
        EXPECT_TRUE(SameText(hsiListing(), pane("mmo4"))) << on;
        EXPECT_EQ(caption("lbl41"), "8MHz");
        EXPECT_EQ(model().AdcDiv, "2");
    }
}

TEST_F(ClockTab, SameClicksWithAutogenerationOffAndOn)
{
    for (bool on : {false, true}) {
        window = std::make_unique<TForm1>();
        window->show();
        showTab("tsCLK");
        autogeneration(on);

        pick("cbb19", "умножить на 9");
        EXPECT_EQ(caption("lbl12"), "PLLMUL[3:0]=0111");
        EXPECT_EQ(caption("lbl13"), "36MHz");
        if (on)
            EXPECT_TRUE(SameText(hsiListing(1, 9), pane("mmo4")));
        else
            EXPECT_TRUE(SameText(QString::fromUtf8(kPllSetupHsi), pane("mmo4")));

        pick("cbb26", "Делить на 8");
        EXPECT_EQ(caption("lbl23"), "HPRE[3:0]=1010");
        EXPECT_EQ(caption("lbl44"), "1MHz");
        if (on)
            EXPECT_TRUE(SameText(hsiListing(8, 9), pane("mmo4")));
        else
            EXPECT_TRUE(SameText(QString::fromUtf8(
                                     "RCC->CFGR &= ~RCC_CFGR_HPRE;         //Очистка битов предделителя \"AHB Prescaler\"\n"
                                     "RCC->CFGR |=  RCC_CFGR_HPRE_DIV8;    //Установить \"AHB Prescaler\" равным 8"),
                                 pane("mmo4")));

        // The system clock to the PLL: the field of this diagram only.
        click("rb27");
        EXPECT_EQ(caption("lbl20"), "SW[1:0]=10");
        EXPECT_EQ(caption("lbl87"), "SW[1:0]=00");
        EXPECT_EQ(model().Source, ToolsClock::SourcePllHsi);
        if (on) {
            EXPECT_TRUE(pane("mmo4").contains("//          источник сигнала - внутренний RC генератор через умножитель         //"));
        } else {
            EXPECT_TRUE(SameText(QString::fromUtf8(
                                     "RCC->CFGR &= ~RCC_CFGR_SW;;   //Очистка битов выбора источника тактового сигнала\n"
                                     "RCC->CFGR |=  RCC_CFGR_SW_PLL;//Выбрать источником тактового сигнала PLL"),
                                 pane("mmo4")));
        }
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(ClockTab, Stm32f100OptionSnippets)
{
    pick("cbb21", "Делить на 10");
    EXPECT_EQ(caption("lbl16"), "PREDIV1[3:0]=1001");
    EXPECT_EQ(caption("lbl38"), "HSE/10");
    EXPECT_EQ(caption("lbl43"), "0.8MHz");
    EXPECT_TRUE(SameText(QString::fromUtf8(
                             "RCC->CFGR2 &= ~RCC_CFGR2_PREDIV1;      // Предочистка делителя HSE\n"
                             "RCC->CFGR2 |=  RCC_CFGR2_PREDIV1_DIV10;// Делить частоту HSE на 10"),
                         pane("mmo4")));

    pick("cbb22", "делить на 2");
    EXPECT_EQ(caption("pnl17"), "x2");
    EXPECT_EQ(caption("lbl46"), "PPRE1[2:0]=100");
    EXPECT_TRUE(SameText(QString::fromUtf8(
                             "RCC->CFGR &= ~RCC_CFGR_PPRE1;      //Очистка битов предделителя APB1\n"
                             "RCC->CFGR |=  RCC_CFGR_PPRE1_DIV2; //Предделитель APB1 равен 2"),
                         pane("mmo4")));
    pick("cbb22", "делить на 1");
    EXPECT_EQ(caption("pnl17"), "x1");

    pick("cbb23", "делить на 16");
    EXPECT_EQ(caption("pnl20"), "x2");
    EXPECT_EQ(caption("lbl47"), "PPRE2[2:0]=111");
    EXPECT_EQ(caption("lbl49"), "0.5MHz");
    pick("cbb24", "делить на 6");
    EXPECT_EQ(caption("lbl50"), "ADCPRE[1:0]=10");
    EXPECT_EQ(caption("lbl51"), "0.083MHz");
    EXPECT_TRUE(SameText(QString::fromUtf8(
                             "RCC->CFGR &= ~RCC_CFGR_ADCPRE;       //Очистка битов предделителя \"ADC Prescaler\"\n"
                             "RCC->CFGR |=  RCC_CFGR_ADCPRE_DIV6;  //Установить \"ADC Prescaler\" равным 6"),
                         pane("mmo4")));

    click("rb25");
    EXPECT_EQ(caption("lbl10"), "PLLSRC=1");
    EXPECT_EQ(caption("lbl40"), "0.8MHz");
    EXPECT_EQ(pane("mmo4"), "RCC->CFGR  |= RCC_CFGR_PLLSRC; //Источником сигнала для PLL выбран HSE");
    click("rb28");
    EXPECT_EQ(caption("lbl20"), "SW[1:0]=01");
    EXPECT_EQ(caption("lbl41"), "8MHz");
    EXPECT_TRUE(SameText(QString::fromUtf8(
                             "RCC->CFGR &= ~RCC_CFGR_SW;    //Очистка битов выбора источника тактового сигнала\n"
                             "RCC->CFGR |=  RCC_CFGR_SW_HSE;//Выбрать источником тактового сигнала HSE"),
                         pane("mmo4")));

    // The HSE frequency never writes a snippet.
    pick("cbb20", "24MHz");
    EXPECT_EQ(caption("lbl39"), "24MHz");
    EXPECT_EQ(caption("lbl41"), "24MHz");
    EXPECT_FALSE(red("lbl41"));
    EXPECT_TRUE(pane("mmo4").startsWith("RCC->CFGR &= ~RCC_CFGR_SW;    //"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ClockTab, DeviceSelectorShowsTheStm32f103Diagram)
{
    autogeneration(true);
    pick("cbb25", "STM32F103xx");
    EXPECT_EQ(publishedLine(), ToolsClock::DeviceLine::F103);
    EXPECT_TRUE(find<QWidget>("pnl100")->isVisible());
    EXPECT_EQ(find<QWidget>("pnl8")->height(), 345);
    EXPECT_TRUE(pane("mmo4").startsWith(
        "//********************************************************************************\n"
        "//Function: настройкa системы тактирования контроллера STM32F103xx              //\n"));
    EXPECT_EQ(caption("lbl99"), "8MHz");
    EXPECT_TRUE(red("lbl99"));

    // 72 MHz from HSE 8 MHz: PCLK1 over its limit until APB1 halves it, USB 48 at 1.5.
    click("rb30");
    pick("cbb27", "умножить на 9");
    click("rb32");
    EXPECT_EQ(caption("lbl75"), "72MHz");
    EXPECT_FALSE(red("lbl75"));
    EXPECT_EQ(caption("lblPCLK1"), "72MHz");
    EXPECT_TRUE(red("lblPCLK1"));
    pick("cbb31", "делить на 2");
    EXPECT_EQ(caption("pnl36"), "x2");
    EXPECT_EQ(caption("lbl94"), "PPRE1[2:0]=100");
    EXPECT_EQ(caption("lblPCLK1"), "36MHz");
    EXPECT_FALSE(red("lblPCLK1"));
    pick("cbb33", "делить на 6");
    EXPECT_EQ(caption("lbl82"), "12MHz");
    EXPECT_FALSE(red("lbl82"));
    // With the USB group, USB taking the PLL clock undivided: 72 MHz, above its 48, and the
    // code says so on its first line.
    EXPECT_EQ(lineCount(), 71);  // SystemCoreClock set at the end
    EXPECT_TRUE(pane("mmo4").startsWith("//Внимание! Частота выше допустимой: USBCLK 72 MHz > 48 MHz\n"));
    const char *const twoWaitStates =
        "  FLASH->ACR = (FLASH->ACR & ~FLASH_ACR_LATENCY) | FLASH_ACR_LATENCY_2; //Пропускать 2 такта\n";
    EXPECT_TRUE(pane("mmo4").contains(twoWaitStates));
    EXPECT_TRUE(pane("mmo4").contains(
        "  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_ADCPRE) | RCC_CFGR_ADCPRE_DIV6;  //Установить \"ADC Prescaler\" равным 6\n"
        "\n"
        "  //Настроить делитель для USB\n"
        "  RCC->CFGR |=  RCC_CFGR_USBPRE;         //Предделитель для USB равен 1\n"
        "\n"));

    // AHB 4: HCLK 18 MHz, but the PLL still runs the flash at 72.
    pick("cbb30", "Делить на 4");
    EXPECT_EQ(caption("lbl92"), "HPRE[3:0]=1001");
    EXPECT_EQ(caption("lbl78"), "18MHz");
    EXPECT_TRUE(pane("mmo4").contains(twoWaitStates));
    EXPECT_TRUE(pane("mmo4").contains("  RCC->CFGR = (RCC->CFGR & ~RCC_CFGR_HPRE) | RCC_CFGR_HPRE_DIV4;      //"));

    autogeneration(false);
    pick("cbb29", "Делить на 1.5");
    EXPECT_EQ(caption("lbl90"), "USBPRE[0]=0");
    EXPECT_EQ(caption("lbl99"), "48MHz");
    EXPECT_FALSE(red("lbl99"));
    EXPECT_EQ(pane("mmo4"), "RCC->CFGR &= ~RCC_CFGR_USBPRE; //Предделитель для USB равен 1.5");
    click("rb35");
    EXPECT_EQ(caption("pnl30"), "PLLXTPRE=1");
    EXPECT_EQ(caption("lbl77"), "4MHz");
    EXPECT_EQ(caption("lbl55"), "36MHz");
    EXPECT_EQ(pane("mmo4"), "RCC->CFGR |=  RCC_CFGR_PLLXTPRE; //Перед подачей на PLL разделить HSE на 2");

    // Back to STM32F100xx: its diagram recalculated, the other keeps its state.
    pick("cbb25", "STM32F100xx");
    EXPECT_EQ(publishedLine(), ToolsClock::DeviceLine::F100);
    EXPECT_FALSE(find<QWidget>("pnl100")->isVisible());
    EXPECT_EQ(find<QWidget>("pnl8")->height(), 320);
    EXPECT_EQ(caption("lbl41"), "8MHz");
    EXPECT_EQ(caption("lbl77"), "4MHz");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ClockTab, OnBoxesLookAtBothDiagrams)
{
    click("chk17");
    EXPECT_EQ(pane("mmo4"), " RCC->CR |= RCC_CR_HSEON;   // Включить генератор HSE");
    pick("cbb25", "STM32F103xx");
    click("chk22");
    click("chk22");
    EXPECT_EQ(pane("mmo4"), " RCC->CR |= RCC_CR_HSEON;   // Включить генератор HSE");
    pick("cbb25", "STM32F100xx");
    click("chk17");
    EXPECT_EQ(pane("mmo4"), " RCC->CR &= ~RCC_CR_HSEON;  // Выключить генератор HSE");

    click("chk18");
    EXPECT_EQ(pane("mmo4"), " RCC->CR |= RCC_CR_HSION;   // Включить генератор HSI");
    click("chk18");
    EXPECT_EQ(pane("mmo4"), " RCC->CR &= ~RCC_CR_HSION;  // Выключить генератор HSI");
    click("chk19");
    EXPECT_EQ(pane("mmo4"), " RCC->CR |= RCC_CR_PLLON;   // Включить генератор PLL");
    EXPECT_EQ(caption("lbl13"), "8MHz");  // the PLL box recalculates

    // With autogeneration on, the HSE and HSI boxes change nothing at all.
    autogeneration(true);
    click("btn3");
    const QString code = pane("mmo4");
    click("chk17");
    click("chk18");
    EXPECT_EQ(pane("mmo4"), code);
}

TEST_F(ClockTab, UnreadableHseTextShowsAMessageAndKeepsWhatWasWritten)
{
    autogeneration(true);
    click("rb25");
    const QString code = pane("mmo4");
    ASSERT_FALSE(code.isEmpty());

    typeHse("cbb20", "12,5MHz");
    ASSERT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_TRUE(errors[0].contains("12,5")) << errors[0].toStdString();
    EXPECT_EQ(caption("lbl39"), "12,5MHz");  // written before the failing step
    EXPECT_EQ(caption("lbl42"), "12,5MHz");
    EXPECT_EQ(model().HseText, "12,5MHz");
    EXPECT_EQ(caption("lbl43"), "8MHz");     // from the failing step on: as before
    EXPECT_EQ(model().PllInDiv, "1");
    EXPECT_EQ(pane("mmo4"), code);           // no code generated

    // Whatever is typed: a message or a result, never a crash.
    const char *texts[] = {"", "abc", "1e999", "1e99999MHz", "MHz", "-8MHz",
                           "99999999999999999999999999MHz", "12.5MHz"};
    for (const char *text : texts) {
        errors.clear();
        typeHse("cbb20", QString::fromUtf8(text));
        EXPECT_EQ(caption("lbl39"), QString::fromUtf8(text)) << text;
        if (errors.isEmpty()) EXPECT_FALSE(caption("lbl43").contains('e')) << text;
    }
    EXPECT_EQ(caption("lbl43"), "12.5MHz");
    EXPECT_EQ(caption("lbl13"), "25MHz");

    // The generate button stops with the recalculation and leaves the pane as it was.
    autogeneration(false);
    typeHse("cbb20", "abcMHz");
    errors.clear();
    const QString before = pane("mmo4");
    click("btn3");
    EXPECT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_EQ(pane("mmo4"), before);
}

// A typed crystal is a number directly followed by "MHz", from 4 to 24 MHz; anything else
// is refused where an unreadable text is, naming the text and the rule. The items of the
// list read as before.
TEST_F(ClockTab, TypedCrystalMustBeANumberOfMHzFrom4To24)
{
    autogeneration(true);
    click("rb25");  // the PLL takes PREDIV1's output: lbl40 follows the crystal
    const QString rule = QString::fromUtf8(
        " не является частотой кварца: нужно число от 4 до 24 и сразу за ним \"MHz\", например \"8MHz\"");
    struct Case {
        const char *typed;
        const char *lbl43;  // after Enter; nullptr: refused, lbl43 keeps "12.5MHz"
    } cases[] = {
        {"31250", nullptr},   // was read as 31 MHz
        {"-8MHz", nullptr},   // was read as minus 8 MHz
        {"25MHz", nullptr},   {"3.5MHz", nullptr}, {"8", nullptr}, {"8 MHz", nullptr},
        {"4MHz", "4MHz"},     {"24MHz", "24MHz"},  {"9.75MHz", "9.75MHz"},
    };
    for (const Case &c : cases) {
        typeHse("cbb20", "12.5MHz");
        ASSERT_EQ(caption("lbl43"), "12.5MHz");
        const QString code = pane("mmo4");
        errors.clear();
        typeHse("cbb20", QString::fromUtf8(c.typed));
        EXPECT_EQ(caption("lbl39"), QString::fromUtf8(c.typed)) << c.typed;  // before the check
        if (c.lbl43) {
            EXPECT_TRUE(errors.isEmpty()) << c.typed;
            EXPECT_EQ(caption("lbl43"), QString::fromUtf8(c.lbl43)) << c.typed;
            EXPECT_EQ(caption("lbl40"), QString::fromUtf8(c.lbl43)) << c.typed;
            continue;
        }
        EXPECT_EQ(errors, QStringList({QLatin1Char('"') + QString::fromUtf8(c.typed) + QLatin1Char('"') + rule}))
            << c.typed;
        EXPECT_EQ(caption("lbl43"), "12.5MHz") << c.typed;
        EXPECT_EQ(caption("lbl40"), "12.5MHz") << c.typed;
        EXPECT_EQ(pane("mmo4"), code) << c.typed;
    }
    for (const char *item : {"4MHz", "8MHz", "12MHz", "16MHz", "20MHz", "24MHz"}) {
        errors.clear();
        pick("cbb20", QString::fromUtf8(item));
        EXPECT_TRUE(errors.isEmpty()) << item;
        EXPECT_EQ(caption("lbl43"), QString::fromUtf8(item));
    }
}

// A typed text the recalculation cannot read must not hide the selector that holds it:
// the device switch still shows the chosen line's diagram.
TEST_F(ClockTab, DeviceSwitchShowsTheDiagramEvenWhenItsTextIsUnreadable)
{
    typeHse("cbb20", "8");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "\"8\" не является частотой кварца: нужно число от 4 до 24 и сразу за "
                         "ним \"MHz\", например \"8MHz\"");
    pick("cbb25", 1);
    EXPECT_TRUE(find<QWidget>("pnl100")->isVisible());
    errors.clear();
    pick("cbb25", 0);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(publishedLine(), ToolsClock::DeviceLine::F100);
    EXPECT_FALSE(find<QWidget>("pnl100")->isVisible());
    EXPECT_EQ(find<QWidget>("pnl8")->height(), 320);
    EXPECT_TRUE(find<QComboBox>("cbb20")->isVisible());
}

TEST_F(ClockTab, DiagramsShowTheirWidestValuesWhole)
{
    // The widest caption each label can show: a cut frequency has eight characters
    // ("23.99MHz", "2.666MHz"), a listed crystal five; a field its longest value.
    using Captions = std::vector<std::pair<const char *, const char *>>;
    const Captions f100 = {
        {"lbl39", "12.5MHz"}, {"lbl42", "12.5MHz"}, {"lbl43", "2.666MHz"}, {"lbl40", "2.666MHz"},
        {"lbl13", "23.99MHz"}, {"lbl41", "23.99MHz"}, {"lbl44", "0.046MHz"}, {"lbl45", "0.005MHz"},
        {"lbl48", "0.001MHz"}, {"lbl49", "0.001MHz"}, {"lbl51", "0.000MHz"},
        {"lbl12", "PLLMUL[3:0] = 0000"}, {"lbl16", "PREDIV1[3:0] = 0000"}, {"lbl38", "HSE/16"},
        {"lbl23", "HPRE[3:0]=1111"}, {"lbl46", "PPRE1[2:0]=111"}, {"lbl47", "PPRE2[2:0]=111"},
        {"lbl50", "ADCPRE[1:0]=11"}};
    const Captions f103 = {
        {"lbl73", "16MHz"}, {"lbl77", "16MHz"}, {"lbl74", "16MHz"}, {"lbl55", "256MHz"},
        {"lbl75", "256MHz"}, {"lbl78", "0.031MHz"}, {"lbl79", "0.003MHz"},
        {"lblPCLK1", "0.001MHz"}, {"lblPCLK2", "0.001MHz"}, {"lbl82", "0.000MHz"},
        {"lbl99", "85.33MHz"}, {"lbl86", "PLLMUL[3:0] = 0000"}, {"lbl92", "HPRE[3:0]=1111"},
        {"lbl90", "USBPRE[0]=0"}};
    // The parts of a diagram: its widgets and what its canvas paints.
    struct Part {
        QString name;
        QRect rect;
        enum Kind { Label, Wire, Block } kind;
    };
    auto partsOf = [](QWidget *area) {
        std::vector<Part> parts;
        for (QWidget *w : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible() || w->objectName() == QLatin1String("pnl100")) continue;
            auto *label = qobject_cast<const QLabel *>(w);
            const bool isLabel = label && label->frameShape() == QFrame::NoFrame;  // framed ones are blocks
            parts.push_back({w->objectName(), w->geometry(), isLabel ? Part::Label : Part::Block});
        }
        auto *canvas = dynamic_cast<Diagram::Canvas *>(area);
        for (const Diagram::Canvas::Item &item : canvas->items()) {
            using Item = Diagram::Canvas::Item;
            if (item.kind == Item::Text)
                parts.push_back({QStringLiteral("text \"%1\"").arg(item.text), canvas->textRect(item), Part::Label});
            else if (item.kind == Item::Panel)
                parts.push_back({QStringLiteral("block at %1,%2").arg(item.rect.x()).arg(item.rect.y()),
                                 item.rect, Part::Block});
            else
                parts.push_back({QStringLiteral("wire at %1,%2").arg(item.rect.x()).arg(item.rect.y()),
                                 item.rect, Part::Wire});
        }
        return parts;
    };
    for (int device : {0, 1}) {
        pick("cbb25", device);
        QWidget *area = find<QWidget>(device ? "pnl100" : "f100Diagram");
        for (const auto &[name, text] : device ? f103 : f100)
            Diagram::setCaption(find<QLabel>(name), QString::fromUtf8(text));

        // No label overlaps another drawn part, and no two blocks overlap (wires end on them);
        // what sits on a painted block lies wholly inside it.
        const std::vector<Part> parts = partsOf(area);
        for (const Part &w : parts) {
            if (w.kind == Part::Wire) continue;
            for (const Part &other : parts) {
                if (&other == &w || (w.kind != Part::Label && other.kind != Part::Block)) continue;
                auto carries = [](const Part &block, const Part &part) {
                    return block.name.startsWith(QLatin1String("block at")) && block.rect.contains(part.rect);
                };
                if (carries(other, w) || carries(w, other)) continue;
                if (w.rect.intersects(other.rect))
                    ADD_FAILURE() << w.name.toStdString() << " overlaps " << other.name.toStdString();
            }
        }

        // Every item of every selector shows whole when picked.
        for (QComboBox *combo : area->findChildren<QComboBox *>()) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            opt.frame = combo->hasFrame();
            opt.subControls = QStyle::SC_All;
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &opt,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width() - (combo->isEditable() ? 4 : 2);
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), room)
                    << combo->objectName().toStdString() << " " << combo->itemText(i).toStdString();
        }
    }
}

// A recalculation that fails on a typed crystal stops the handler's snippet, yet every
// field label and caption the handler writes follows its selector, and the error is told
// once. Before, only what the handler wrote ahead of its recalculation was kept (the pane
// could hold RCC_CFGR_HPRE_DIV512 beside "HPRE[3:0]=0000").
TEST_F(ClockTab, FailedRecalculationStillWritesEveryFieldOfTheHandler)
{
    using Captions = std::vector<std::pair<const char *, const char *>>;
    struct Case {
        std::function<void()> act;
        const char *pane;   // after the action; "before" when untouched
        Captions fields;    // what the handler writes
        bool fails;
    };
    auto run = [&](const std::vector<Case> &cases) {
        for (const Case &c : cases) {
            find<QPlainTextEdit>("mmo4")->setPlainText(QStringLiteral("before"));
            errors.clear();
            c.act();
            EXPECT_EQ(errors.size(), c.fails ? 1 : 0) << c.pane << " " << c.fields[0].first;
            EXPECT_EQ(pane("mmo4"), QString::fromUtf8(c.pane)) << c.fields[0].first;
            for (const auto &[label, text] : c.fields)
                EXPECT_EQ(caption(label), QString::fromUtf8(text)) << label;
        }
    };

    typeHse("cbb20", "abcMHz");
    ASSERT_EQ(errors.size(), 1);
    run({
        {[&] { click("rb25"); }, "RCC->CFGR  |= RCC_CFGR_PLLSRC; //Источником сигнала для PLL выбран HSE",
         {{"lbl10", "PLLSRC=1"}}, true},
        {[&] { click("rb24"); }, "before", {{"lbl10", "PLLSRC=0"}}, true},
        {[&] { pick("cbb19", "умножить на 9"); }, "before", {{"lbl12", "PLLMUL[3:0]=0111"}}, true},
        {[&] { pick("cbb21", "Делить на 2"); },
         "RCC->CFGR2 &= ~RCC_CFGR2_PREDIV1;      // Предочистка делителя HSE\n"
         "RCC->CFGR2 |=  RCC_CFGR2_PREDIV1_DIV2; // Делить частоту HSE на 2",
         {{"lbl16", "PREDIV1[3:0]=0001"}, {"lbl38", "HSE/2"}}, true},
        // Written after the recalculation: before the mend these kept their old captions.
        {[&] { click("rb27"); }, "before", {{"lbl20", "SW[1:0]=10"}, {"lbl87", "SW[1:0]=00"}}, true},
        {[&] { click("rb28"); }, "before", {{"lbl20", "SW[1:0]=01"}}, true},
        {[&] { click("rb26"); }, "before", {{"lbl20", "SW[1:0]=00"}}, true},
        {[&] { pick("cbb26", "Делить на 512"); }, "before", {{"lbl23", "HPRE[3:0]=1111"}}, true},
        {[&] { pick("cbb22", "делить на 2"); }, "before", {{"pnl17", "x2"}, {"lbl46", "PPRE1[2:0]=100"}}, true},
        {[&] { pick("cbb23", "делить на 8"); }, "before", {{"pnl20", "x2"}, {"lbl47", "PPRE2[2:0]=110"}}, true},
        {[&] { pick("cbb24", "делить на 6"); }, "before", {{"lbl50", "ADCPRE[1:0]=10"}}, true},
        {[&] { click("chk19"); }, "before", {{"lbl13", " 8MHz"}}, true},
        {[&] { click("chk17"); }, " RCC->CR |= RCC_CR_HSEON;   // Включить генератор HSE",
         {{"lbl13", " 8MHz"}}, false},
    });
    EXPECT_EQ(caption("lbl39"), "abcMHz");
    EXPECT_EQ(caption("lbl43"), " 8MHz");  // never reached

    // STM32F103xx offers listed crystals only; an item that cannot be read stands in for a
    // failing recalculation of that diagram (the PLL takes HSE, so the PLL step reads it).
    typeHse("cbb20", "8MHz");
    pick("cbb25", "STM32F103xx");
    click("rb30");
    find<QComboBox>("cbb28")->setItemText(find<QComboBox>("cbb28")->currentIndex(), QStringLiteral("x8MHz"));
    run({
        {[&] { click("rb32"); }, "before", {{"lbl87", "SW[1:0]=10"}, {"lbl20", "SW[1:0]=00"}}, true},
        {[&] { pick("cbb30", "Делить на 512"); }, "before", {{"lbl92", "HPRE[3:0]=1111"}}, true},
        {[&] { pick("cbb31", "делить на 4"); }, "before", {{"pnl36", "x2"}, {"lbl94", "PPRE1[2:0]=101"}}, true},
        {[&] { pick("cbb32", "делить на 16"); }, "before", {{"pnl39", "x2"}, {"lbl96", "PPRE2[2:0]=111"}}, true},
        {[&] { pick("cbb33", "делить на 8"); }, "before", {{"lbl98", "ADCPRE[1:0]=11"}}, true},
        {[&] { pick("cbb29", "Делить на 1.5"); }, "before", {{"lbl90", "USBPRE[0]=0"}}, true},
        {[&] { click("rb35"); }, "before", {{"pnl30", "PLLXTPRE=1"}}, true},
        {[&] { click("rb34"); }, "before", {{"pnl30", "PLLXTPRE=0"}}, true},
        {[&] { pick("cbb27", "умножить на 16"); }, "before", {{"lbl86", "PLLMUL[3:0]=1110"}}, true},
    });
    EXPECT_EQ(caption("lbl55"), "16MHz");  // from the click on rb30: later PLL steps never completed
}

// The system clock switch writes the SW field of the diagram it belongs to. Before, a click
// wrote both, so STM32F103xx with HSI chosen could show "SW[1:0]=01".
TEST_F(ClockTab, SystemClockSwitchWritesTheFieldOfItsOwnDiagram)
{
    struct Case {
        const char *device, *radio, *lbl20, *lbl87;
    } cases[] = {
        {"STM32F100xx", "rb28", "SW[1:0]=01", "SW[1:0]=00"},
        {"STM32F100xx", "rb27", "SW[1:0]=10", "SW[1:0]=00"},
        {"STM32F103xx", "rb33", "SW[1:0]=10", "SW[1:0]=01"},
        {"STM32F103xx", "rb32", "SW[1:0]=10", "SW[1:0]=10"},
        {"STM32F100xx", "rb26", "SW[1:0]=00", "SW[1:0]=10"},
        {"STM32F103xx", "rb31", "SW[1:0]=00", "SW[1:0]=00"},
    };
    for (const Case &c : cases) {
        pick("cbb25", QString::fromUtf8(c.device));
        click(c.radio);
        EXPECT_EQ(caption("lbl20"), QString::fromUtf8(c.lbl20)) << c.radio;
        EXPECT_EQ(caption("lbl87"), QString::fromUtf8(c.lbl87)) << c.radio;
    }
    // Each diagram's field matches its own checked switch.
    EXPECT_TRUE(find<QRadioButton>("rb26")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("rb31")->isChecked());
    EXPECT_TRUE(errors.isEmpty());
}
