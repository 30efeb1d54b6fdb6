#include "GuiTest.h"

#include "adc/Adc.h"
#include "adc/Regular.h"
#include "app/Diagram.h"
#include "core/Board.h"
#include "project/Project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QApplication>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

namespace {

QString lines(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *line : list) out << QString::fromUtf8(line);
    return out.join(QLatin1Char('\n'));
}

QString joined(const std::vector<std::string> &code)
{
    QStringList out;
    for (const std::string &line : code) out << QString::fromStdString(line);
    return out.join(QLatin1Char('\n'));
}

QStringList itemsOf(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

const char *const kTimeLabels[18] = {
    "lbl178", "lbl4",   "lbl140", "lbl143", "lbl146", "lbl150", "lbl162", "lbl165", "lbl170",
    "lbl183", "lbl197", "lbl200", "lbl203", "lbl206", "lbl209", "lbl212", "lbl186", "lbl189"};

const QString kStartTimeCode =
    lines({"//Настройка тактирования и времени преобразования",
           "//частота тактирования ADCCLK = 14 MHz",
           "RCC->APB2ENR |=  RCC_APB2ENR_ADC1EN;   //включить тактирование АЦП",
           "//время преобразования всех каналов 1 мкс",
           "ADC1->SMPR1   =  0;                    //очистка регистров времени выборки",
           "ADC1->SMPR2   =  0;                    //"});

const QString kStartInjectedCode = lines({
    "//Настройка портов для ввода аналогового сигнала",
    "RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                //разрешить тактирование GPIOA",
    "GPIOA->CRL  &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);  //GPIOA.0 - канал 0",
    "//Задание номеров каналов в каждом преобразовании",
    "ADC1->JSQR   =   0;                                //в группе инжектированных каналов 1 преобразование",
    "ADC1->JSQR  |=   0<<15;                            //преобразование 1 - канал 0",
    "//Настройка управляющих регистров",
    "ADC1->CR1    =   0;                                //предочистка первого управляющего регистра",
    "ADC1->CR2    =   0;                                //предочистка второго управляющего регистра",
    "ADC1->CR2   |=   7<<12;                            //источник внешнего запуска - JSWSTART ",
    "ADC1->CR2   |=   ADC_CR2_JEXTTRIG;                 //разрешить внешний запуск",
    " ",
    "//Включение модуля и выполнение калибровки",
    "ADC1->CR2   |=   ADC_CR2_ADON;                     //включить модуль",
    "ADC1->CR2   |=   ADC_CR2_RSTCAL;                   //сброс калибровки ",
    "while(ADC1->CR2 & ADC_CR2_RSTCAL){};               //ожидание сброса калибровки",
    "ADC1->CR2   |=   ADC_CR2_CAL;                      //запуск калибровки ",
    "while(ADC1->CR2 & ADC_CR2_CAL){};                  //ждем окончания калибровки",
    " ",
    "ADC1->CR2   |=   ADC_CR2_JSWSTART;                 //программный запуск преобраз."});

const QString kStartComparatorCode = lines({
    "//Настройка оконного компаратора",
    "ADC1->HTR    =   2000;                             //верхний предел",
    "ADC1->LTR    =   2000;                             //нижний предел",
    "ADC1->CR1   &=  ~ADC_CR1_JAWDEN;                   //оконный компаратор отключен от инжект. группы",
    "ADC1->CR1   &=  ~ADC_CR1_AWDEN;                    //оконный компаратор отключен от регулярной группы",
    "ADC1->CR1   &=  ~ADC_CR1_AWDSGL;                   //проверять все каналы",
    "ADC1->CR1   &=  ~ADC_CR1_AWDIE;                    //запретить запрос прерывания от оконного компаратора"});

class AdcGuiTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Diagram::setDecimalSeparator(".");
        showTab("ts7");
    }
    void TearDown() override
    {
        Diagram::setDecimalSeparator(".");
        GuiTest::TearDown();
    }
    // Brings a sub-tab of the ADC1 tab to the front with a click on its tab.
    void showSubTab(int index)
    {
        auto *pgc1 = find<QTabWidget>("pgc1");
        QTabBar *bar = pgc1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(pgc1->currentIndex(), index);
    }
    QStringList paneLines(const char *name) const { return pane(name).split(QLatin1Char('\n')); }
};

}  // namespace

TEST_F(AdcGuiTest, StartStateOfTheControls)
{
    EXPECT_TRUE(SameText(kStartTimeCode, pane("mmo2")));  // the tab came to the front
    for (const char *label : kTimeLabels) EXPECT_EQ(caption(label), "1") << label;
    auto *cbb12 = find<QComboBox>("cbb12");
    EXPECT_FALSE(cbb12->isEditable());
    EXPECT_EQ(cbb12->count(), 14);
    EXPECT_EQ(cbb12->itemText(0), "1 MHz");
    EXPECT_EQ(cbb12->currentText(), "14 MHz");
    auto *cbb41 = find<QComboBox>("cbb41");
    EXPECT_EQ(itemsOf(cbb41),
              QStringList({"1.5", "7.5", "13.5", "28.5", "41.5", "55.5", "71.5", "239.5"}));
    EXPECT_FALSE(cbb41->isEditable());
    EXPECT_FALSE(find<QWidget>("lineTempSensor")->isVisibleTo(find<QWidget>("ts2")));
    const QStringList drawn = drawnTexts("pnlAdcTimeDiagram");
    EXPECT_TRUE(drawn.contains("PС0"));  // Cyrillic С, as on the form
    EXPECT_FALSE(drawn.contains("PC0"));
    for (const char *text : {"Канал 0", "Канал 17", "мкс", "Термодатчик", "Vref+", "ADC1",
                             " ADCCLK - частота тактирования модуля"})
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(text))) << text;

    for (const char *name : {"cbb60", "cbb59", "cbb55", "cbb54"})
        EXPECT_EQ(find<QComboBox>(name)->isEnabled(), name == std::string("cbb60")) << name;
    EXPECT_EQ(find<QComboBox>("cbb61")->currentText(), "JSWSTART ");
    EXPECT_EQ(caption("lbl190"), "JEXTTRIG = 1");
    EXPECT_EQ(caption("lbl176"), "JEXTSEL[2:0] = 111");
    EXPECT_EQ(caption("lbl194"), "JAUTO = 0");
    EXPECT_EQ(caption("lbl192"), "JEOCIE = 0");
    EXPECT_FALSE(find<QWidget>("pnl121")->isVisibleTo(find<QWidget>("ts5")));
    EXPECT_EQ(find<QComboBox>("cbb70")->currentText(), "14 MHz");
    const QStringList injected = drawnTexts("pnlAdcInjectedDiagram");
    for (const char *text :
         {"Количество каналов", "3", "0", "Результат ->JDR4", "Результат ->JDR1", "ADC1"})
        EXPECT_TRUE(injected.contains(QString::fromUtf8(text))) << text;

    EXPECT_EQ(find<QSpinBox>("se2")->value(), 2000);
    EXPECT_EQ(find<QSpinBox>("se3")->maximum(), 4095);
    auto *cbb69 = find<QComboBox>("cbb69");
    EXPECT_EQ(itemsOf(cbb69), QStringList({"0"}));
    for (const char *name : {"rb2", "rb3", "lbl225", "cbb69"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(find<QRadioButton>("rb2")->isChecked());
    EXPECT_FALSE(find<QLabel>("lbl220")->isVisibleTo(find<QWidget>("ts9")));
    const QStringList comparator = drawnTexts("pnlAdcComparatorDiagram");
    for (const char *text : {"0", "4095", "HTR", "LTR", "Зона срабатывания",
                             "Зона несрабатывания компаратора", "Результат измерения",
                             "Результат > HTR", "Результат < LTR", "Установка флага\nAWD регистра SR"})
        EXPECT_TRUE(comparator.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(pane("mmo10"), "");
    EXPECT_EQ(pane("mmo11"), "");
}

// Whatever the user typed into the panes, a change of sub-tab rebuilds the three generated
// panes and the comparator's channel list; the two other panes stay empty.
TEST_F(AdcGuiTest, SubTabChangeRegeneratesEveryPane)
{
    for (const char *name : {"mmo2", "mmo10", "mmo11"})
        find<QPlainTextEdit>(name)->setPlainText("typed by the user");
    showSubTab(4);
    EXPECT_TRUE(find<QPlainTextEdit>("mmo12")->isVisible());
    EXPECT_FALSE(find<QPlainTextEdit>("mmo2")->isVisible());
    EXPECT_TRUE(SameText(kStartTimeCode, pane("mmo2")));
    EXPECT_TRUE(SameText(kStartInjectedCode, pane("mmo10")));
    EXPECT_TRUE(SameText(kStartComparatorCode, pane("mmo11")));
    EXPECT_EQ(find<QComboBox>("cbb69")->count(), 0);  // the injected group is not watched
    // The regular group's pane and the whole code, for the start settings of every sub-tab
    // (STM32F100xx on the clock tab).
    // No group is in the board at the start: the whole code says so.
    ADC::SampleTimeForm times;
    EXPECT_TRUE(SameText(joined(ADC::RegularCode({}, times, core::CodeContext{}).pane()), pane("mmo1")));
    EXPECT_EQ(pane("mmo12"), QString::fromUtf8(ADC::kNoGroupInBoard));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AdcGuiTest, ClockAndSamplingTimesRefreshLabelsAndCode)
{
    pick("cbb12", "12 MHz");
    for (const char *label : kTimeLabels) EXPECT_EQ(caption(label), "1.166") << label;
    pick("cbb41", "28.5");  // Vref+
    pick("cbb2", "7.5");
    EXPECT_EQ(caption("lbl140"), "1.666");
    EXPECT_EQ(caption("lbl189"), "3.416");
    QStringList code = paneLines("mmo2");
    ASSERT_EQ(code.size(), 8);
    EXPECT_EQ(code[1], "//частота тактирования ADCCLK = 12 MHz");
    EXPECT_EQ(code[5], "ADC1->SMPR2  |=  (uint32_t)(1<<(2*3));  //канал 2, время преобразования 1.666 мкс");
    EXPECT_EQ(code[6], "ADC1->SMPR1  |=  (uint32_t)(3<<(7*3));  //канал 17 (Vref+), время преобразования 3.416 мкс");
    EXPECT_EQ(code[7], "//время преобразования остальных каналов 1.166 мкс");

    Diagram::setDecimalSeparator(",");
    pick("cbb64", "13.5");
    pick("cbb12", "14 MHz");
    EXPECT_EQ(caption("lbl203"), "1,857");
    EXPECT_TRUE(paneLines("mmo2").contains(
        "ADC1->SMPR1  |=  (uint32_t)(2<<(2*3));  //канал 12, время преобразования 1,857 мкс"));

    // TSVREFE only joins the sensor and the reference to their channels on the diagram.
    const QString before = pane("mmo2");
    click("chk5");
    EXPECT_TRUE(find<QWidget>("lineTempSensor")->isVisible());
    EXPECT_TRUE(find<QWidget>("lineVref")->isVisible());
    click("chk5");
    EXPECT_FALSE(find<QWidget>("lineVref")->isVisible());
    EXPECT_EQ(pane("mmo2"), before);
}

TEST_F(AdcGuiTest, InjectedGroupControlsAndIndicators)
{
    showSubTab(2);
    pick("cbb73", "4");
    for (const char *name : {"cbb59", "cbb55", "cbb54"}) EXPECT_TRUE(find<QComboBox>(name)->isEnabled());
    pick("cbb54", "12");
    EXPECT_TRUE(paneLines("mmo10").contains(
        "ADC1->JSQR  |=   12<<15;                           //преобразование 4 - канал 12"));
    pick("cbb73", "2");
    EXPECT_TRUE(find<QComboBox>("cbb59")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("cbb55")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("cbb54")->isEnabled());
    EXPECT_FALSE(pane("mmo10").contains("GPIOC"));

    pick("cbb61", "Timer3 CC4");
    EXPECT_EQ(caption("lbl176"), "JEXTSEL[2:0] = 100");
    EXPECT_TRUE(find<QWidget>("pnl121")->isVisible());
    EXPECT_TRUE(paneLines("mmo10").contains(
        "ADC1->CR2   |=   4<<12;                            //источник внешнего запуска - Timer3 CC4"));
    EXPECT_FALSE(pane("mmo10").contains("ADC_CR2_JSWSTART"));

    click("chk6");
    EXPECT_EQ(caption("lbl190"), "JEXTTRIG = 0");
    for (const char *name : {"cbb61", "lbl176", "grp2", "cbb70", "medt1", "lbl175", "lbl177", "lbl174"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(pane("mmo10").contains("JEXTTRIG"));
    EXPECT_FALSE(pane("mmo10").contains("<<12"));
    click("chk6");
    EXPECT_TRUE(find<QWidget>("cbb61")->isEnabled());

    click("chk2");
    click("chk1");
    EXPECT_EQ(caption("lbl194"), "JAUTO = 1");
    EXPECT_EQ(caption("lbl192"), "JEOCIE = 1");
    EXPECT_TRUE(pane("mmo10").contains("ADC_CR1_JAUTO"));
    EXPECT_TRUE(pane("mmo10").contains("ADC_CR1_JEOCIE"));
    pick("cbb61", "JSWSTART ");
    EXPECT_FALSE(find<QWidget>("pnl121")->isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AdcGuiTest, SingleChannelFromTheInjectedChannels)
{
    showSubTab(2);
    pick("cbb73", "3");
    pick("cbb60", "5");
    pick("cbb59", "12");
    pick("cbb55", "5");
    showSubTab(3);
    click("chk8");
    auto *cbb69 = find<QComboBox>("cbb69");
    EXPECT_EQ(itemsOf(cbb69), QStringList({"5", "12"}));
    EXPECT_EQ(cbb69->currentText(), "5");
    for (const char *name : {"rb2", "rb3", "lbl225", "cbb69"})
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;

    click("rb3");
    EXPECT_EQ(caption("lbl225"), "AWDSGL = 1");
    QStringList code = paneLines("mmo11");
    ASSERT_EQ(code.size(), 9);
    EXPECT_EQ(code[3], "ADC1->CR1   |=   ADC_CR1_JAWDEN;                   //оконный компаратор подключен к инжект. группе");
    EXPECT_EQ(code[5], "ADC1->CR1   |=   ADC_CR1_AWDSGL;                   //проверять один канал, заданный в AWDCH");
    EXPECT_EQ(code[6], "ADC1->CR1   &=  ~ADC_CR1_AWDCH;                    //предочистка разрядов AWDCH");
    EXPECT_EQ(code[7], "ADC1->CR1   |=   5;                                //проверяемый канал");
    pick("cbb69", "12");
    EXPECT_EQ(paneLines("mmo11").value(7), "ADC1->CR1   |=   12;                               //проверяемый канал");
    EXPECT_EQ(caption("lbl225"), "AWDSGL = 1");

    // Neither group watched: the scope controls keep their state but take no input.
    click("chk8");
    EXPECT_FALSE(find<QRadioButton>("rb3")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>("rb3")->isChecked());
    EXPECT_EQ(cbb69->count(), 0);
    EXPECT_TRUE(paneLines("mmo11").contains(
        "ADC1->CR1   |=   ADC_CR1_AWDSGL;                   //проверять один канал, заданный в AWDCH"));
    // AWDEN alone: the list stays empty, so no AWDCH lines.
    click("chk7");
    EXPECT_TRUE(find<QRadioButton>("rb3")->isEnabled());
    EXPECT_FALSE(pane("mmo11").contains("AWDCH;"));
    EXPECT_TRUE(errors.isEmpty());
}

// Fewer conversions leave the channel list as it was until a channel selector changes.
TEST_F(AdcGuiTest, LoweringTheConversionCountKeepsTheChannelList)
{
    showSubTab(3);
    click("chk8");
    showSubTab(2);
    pick("cbb73", "3");
    pick("cbb60", "5");
    pick("cbb59", "12");
    pick("cbb55", "7");
    auto *cbb69 = find<QComboBox>("cbb69");
    EXPECT_EQ(itemsOf(cbb69), QStringList({"5", "12", "7"}));
    pick("cbb73", "1");
    EXPECT_EQ(itemsOf(cbb69), QStringList({"5", "12", "7"}));
    pick("cbb60", "5");
    EXPECT_EQ(itemsOf(cbb69), QStringList({"5"}));

    // A change of sub-tab rebuilds the list (item 0 selected) before the comparator code
    // reads the channel.
    pick("cbb73", "2");
    showSubTab(3);
    EXPECT_EQ(itemsOf(cbb69), QStringList({"5", "12"}));
    click("rb3");
    pick("cbb69", "12");
    EXPECT_EQ(paneLines("mmo11").value(7), "ADC1->CR1   |=   12;                               //проверяемый канал");
    showSubTab(0);
    EXPECT_EQ(cbb69->currentText(), "5");
    EXPECT_EQ(paneLines("mmo11").value(7), "ADC1->CR1   |=   5;                                //проверяемый канал");
    EXPECT_TRUE(paneLines("mmo10").contains(
        "ADC1->JSQR  |=   12<<15;                           //преобразование 2 - канал 12"));
}

TEST_F(AdcGuiTest, ThresholdsAndInterrupt)
{
    showSubTab(3);
    auto *se2 = find<QSpinBox>("se2");
    QLineEdit *edit = se2->findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "5000");  // the fourth digit would leave the range: refused
    EXPECT_EQ(se2->value(), 500);
    EXPECT_EQ(paneLines("mmo11").value(1), "ADC1->HTR    =   500;                              //верхний предел");
    edit->selectAll();
    QTest::keyClicks(edit, "x5");  // not a digit: refused
    EXPECT_EQ(se2->value(), 5);
    EXPECT_EQ(paneLines("mmo11").value(1), "ADC1->HTR    =   5;                                //верхний предел");
    // Separators and signs are refused too: the field shows the very number of the code.
    const struct {
        const char *typed, *kept;
    } refused[] = {{"12,5", "125"}, {"4,095", "4095"}, {"+7", "7"}, {"-3", "3"}, {"1e999", "1999"}};
    auto *se3 = find<QSpinBox>("se3");
    QLineEdit *low = se3->findChild<QLineEdit *>();
    for (const auto &r : refused) {
        low->selectAll();
        QTest::keyClicks(low, r.typed);
        EXPECT_EQ(low->text(), r.kept) << r.typed;
        EXPECT_EQ(QString::number(se3->value()), r.kept) << r.typed;
    }
    EXPECT_EQ(paneLines("mmo11").value(2), "ADC1->LTR    =   1999;                             //нижний предел");

    // The interrupt: AWDIE, the ADC's line in the NVIC and a handler for AWD, named by the
    // clock tab's device line, and named anew when that line changes.
    click("chk9");
    EXPECT_TRUE(find<QLabel>("lbl220")->isVisible());
    const QStringList lines = paneLines("mmo11");
    const auto awdie = lines.indexOf(
        "ADC1->CR1   |=   ADC_CR1_AWDIE;                    //разрешить запрос прерывания от оконного компаратора");
    ASSERT_GE(awdie, 0);
    EXPECT_EQ(lines.value(awdie + 1),
              "NVIC_EnableIRQ (ADC1_IRQn);                        //разрешить прерывание от ADC в контроллере прерываний");
    EXPECT_TRUE(lines.contains("void ADC1_IRQHandler (void)"));
    EXPECT_TRUE(lines.contains("    ADC1->SR = ~ADC_SR_AWD;      //сбросить флаг (обязательно!!!)"));
    EXPECT_EQ(lines.last(), "}");
    showTab("tsCLK");
    pick("cbb25", "STM32F103xx");
    showTab("ts7");
    EXPECT_TRUE(paneLines("mmo11").contains("void ADC1_2_IRQHandler (void)"));
    EXPECT_TRUE(paneLines("mmo11").contains(
        "NVIC_EnableIRQ (ADC1_2_IRQn);                      //разрешить прерывание от ADC в контроллере прерываний"));
    click("chk9");
    EXPECT_FALSE(find<QLabel>("lbl220")->isVisible());
}

// The panes are edited only where the code changed: whatever the order of the changes
// (lines added, dropped or replaced at the head, the middle or the end), each pane
// shows exactly the code of the current controls.
TEST_F(AdcGuiTest, PanesAlwaysShowTheWholeCurrentCode)
{
    showSubTab(2);
    auto injectedNow = [this] {
        ADC::InjectedForm form;
        auto index = [this](const char *name) { return find<QComboBox>(name)->currentIndex(); };
        auto checked = [this](const char *name) { return find<QCheckBox>(name)->isChecked(); };
        form.countIndex = index("cbb73");
        form.channel = {index("cbb60"), index("cbb59"), index("cbb55"), index("cbb54")};
        form.externalTrigger = checked("chk6");
        form.triggerIndex = index("cbb61");
        form.autoInjection = checked("chk2");
        form.interrupt = checked("chk1");
        QStringList out;
        for (const std::string &line : ADC::InjectedCode(form, core::CodeContext{}).pane())
            out << QString::fromStdString(line);
        return out.join(QLatin1Char('\n'));
    };
    const std::function<void()> steps[] = {
        [&] { pick("cbb60", 16); },  // port lines dropped after the first line
        [&] { pick("cbb60", 3); },   // and back
        [&] { pick("cbb73", 3); },   // sequence lines added in the middle
        [&] { pick("cbb54", 12); },
        [&] { pick("cbb59", 9); },
        [&] { click("chk6"); },      // trigger lines and the last line dropped
        [&] { click("chk1"); },
        [&] { click("chk6"); },      // added again at two places
        [&] { pick("cbb61", 2); },   // the last line dropped
        [&] { click("chk2"); },      // one line inserted
        [&] { click("chk2"); },      // and dropped alone
        [&] { click("chk6"); },
        [&] { click("chk6"); },
        [&] { pick("cbb61", 7); },   // appended again
        [&] { pick("cbb73", 0); },   // several lines dropped in the middle
        [&] { pick("cbb60", 17); },
    };
    int n = 0;
    for (const auto &step : steps) {
        step();
        EXPECT_TRUE(SameText(injectedNow(), pane("mmo10"))) << "after step " << n++;
    }

    // Sampling-time code: a line in the middle becomes three lines and back again.
    showSubTab(0);
    pick("cbb3", 7);
    pick("cbb41", 1);
    EXPECT_EQ(paneLines("mmo2").size(), 8);
    pick("cbb3", 0);
    pick("cbb41", 0);
    EXPECT_TRUE(SameText(kStartTimeCode, pane("mmo2")));
}

TEST_F(AdcGuiTest, RegularGroupStartState)
{
    showSubTab(1);
    auto *count = find<QComboBox>("cbbRegCount");
    EXPECT_EQ(count->count(), 16);
    EXPECT_EQ(count->itemText(15), "16");
    EXPECT_EQ(count->currentText(), "1");
    const QStringList channels = {"Канал 0 (PA0)", "Канал 1 (PA1)", "Канал 2 (PA2)", "Канал 3 (PA3)",
                                  "Канал 4 (PA4)", "Канал 5 (PA5)", "Канал 6 (PA6)", "Канал 7 (PA7)",
                                  "Канал 8 (PB0)", "Канал 9 (PB1)", "Канал 16 (термодатчик)",
                                  "Канал 17 (Vref+)"};
    for (int k = 1; k <= 16; ++k) {
        const QByteArray name = QStringLiteral("cbbRegCh%1").arg(k).toLatin1();
        auto *channel = find<QComboBox>(name.constData());
        EXPECT_EQ(itemsOf(channel), channels) << k;
        EXPECT_EQ(channel->isVisible(), k == 1) << k;
    }
    EXPECT_EQ(caption("lblRegTime1"), "1");
    EXPECT_EQ(caption("lblRegSq1"), "SQ1[4:0] = 00000");
    EXPECT_TRUE(find<QRadioButton>("rbRegSingle")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkRegDisc")->isChecked());
    EXPECT_EQ(itemsOf(find<QComboBox>("cbbRegDiscCount")),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_FALSE(find<QComboBox>("cbbRegDiscCount")->isEnabled());
    EXPECT_EQ(itemsOf(find<QComboBox>("cbbRegTrigger")),
              QStringList({"SWSTART (программный запуск)", "TIM1 CC1", "TIM1 CC2", "TIM1 CC3",
                           "TIM2 CC2", "TIM3 TRGO", "TIM4 CC4", "EXTI line 11"}));
    EXPECT_TRUE(find<QRadioButton>("rbRegRight")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkRegEoc")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkRegDma")->isChecked());
    for (const auto &[label, text] : std::initializer_list<std::pair<const char *, const char *>>{
             {"lblRegLength", "L[3:0] = 0000"}, {"lblRegScan", "SCAN = 0"}, {"lblRegCont", "CONT = 0"},
             {"lblRegDiscen", "DISCEN = 0"}, {"lblRegDiscnum", "DISCNUM[2:0] = 000"},
             {"lblRegExtsel", "EXTSEL[2:0] = 111"}, {"lblRegAlign", "ALIGN = 0"},
             {"lblRegEocie", "EOCIE = 0"}, {"lblRegDma", "DMA = 0"}})
        EXPECT_EQ(caption(label), text) << label;
    EXPECT_FALSE(find<QLabel>("lblRegTsvrefe")->isVisible());
}

// A user sets up three channels, continuous, with DMA, by keyboard and mouse: the rows, the
// fields and both panes follow each step.
TEST_F(AdcGuiTest, RegularGroupByMouseAndKeyboard)
{
    showSubTab(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *count = find<QComboBox>("cbbRegCount");
    count->setFocus(Qt::TabFocusReason);
    QTest::keyClick(count, Qt::Key_Down);
    QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(count->currentText(), "3");
    EXPECT_TRUE(find<QWidget>("cbbRegCh3")->isVisible());
    EXPECT_FALSE(find<QWidget>("cbbRegCh4")->isVisible());
    EXPECT_EQ(caption("lblRegLength"), "L[3:0] = 0010");
    EXPECT_EQ(caption("lblRegScan"), "SCAN = 1");

    // Conversion 2 on channel 1 by a key, conversion 3 on Vref+ by End.
    auto *second = find<QComboBox>("cbbRegCh2");
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Down);
    auto *third = find<QComboBox>("cbbRegCh3");
    third->setFocus(Qt::TabFocusReason);
    QTest::keyClick(third, Qt::Key_End);
    EXPECT_EQ(third->currentText(), "Канал 17 (Vref+)");
    EXPECT_EQ(caption("lblRegSq3"), "SQ3[4:0] = 10001");
    EXPECT_TRUE(find<QLabel>("lblRegTsvrefe")->isVisible());
    EXPECT_EQ(caption("lblRegTsvrefe"), "TSVREFE = 1");

    click("rbRegContinuous");
    EXPECT_EQ(caption("lblRegCont"), "CONT = 1");
    EXPECT_FALSE(find<QCheckBox>("chkRegDisc")->isEnabled());  // no parts of a continuous run
    click("chkRegDma");
    EXPECT_EQ(caption("lblRegDma"), "DMA = 1");
    // The alignment by the arrow key within its group.
    auto *right = find<QRadioButton>("rbRegRight");
    right->setFocus(Qt::TabFocusReason);
    QTest::keyClick(right, Qt::Key_Right);
    EXPECT_TRUE(find<QRadioButton>("rbRegLeft")->isChecked());
    EXPECT_EQ(caption("lblRegAlign"), "ALIGN = 1");

    ADC::RegularForm form;
    form.count = 3;
    form.channel = {0, 1, 17};
    form.continuous = true;
    form.dma = true;
    form.leftAligned = true;
    ADC::SampleTimeForm times;
    EXPECT_TRUE(SameText(joined(ADC::RegularCode(form, times, core::CodeContext{}).pane()), pane("mmo1")));
    EXPECT_TRUE(find<QPlainTextEdit>("mmo1")->isVisible());
    EXPECT_TRUE(pane("mmo12").contains("ADC1->SQR3  |=   17<<10;"));
    EXPECT_TRUE(pane("mmo12").contains("ADC1->CR2   |=   ADC_CR2_ALIGN;"));

    // Single again: discontinuous mode by the space bar, two conversions per trigger by mouse
    // and key, started by TIM1 CC2.
    click("rbRegSingle");
    auto *disc = find<QCheckBox>("chkRegDisc");
    ASSERT_TRUE(disc->isEnabled());
    disc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(disc, Qt::Key_Space);
    EXPECT_TRUE(disc->isChecked());
    auto *perTrigger = find<QComboBox>("cbbRegDiscCount");
    ASSERT_TRUE(perTrigger->isEnabled());
    perTrigger->setFocus(Qt::TabFocusReason);
    QTest::keyClick(perTrigger, Qt::Key_Down);
    pick("cbbRegTrigger", "TIM1 CC2");
    EXPECT_EQ(caption("lblRegDiscen"), "DISCEN = 1");
    EXPECT_EQ(caption("lblRegDiscnum"), "DISCNUM[2:0] = 001");
    EXPECT_EQ(caption("lblRegExtsel"), "EXTSEL[2:0] = 001");
    EXPECT_TRUE(paneLines("mmo1").contains(
        "  ADC1->CR2   |=   1<<17;                            //источник запуска - TIM1 CC2"));
    EXPECT_TRUE(errors.isEmpty());
}

// With all sixteen conversions shown, every row takes the mouse where it is drawn and the
// Tab key walks the rows in conversion order.
TEST_F(AdcGuiTest, SixteenConversionsAreReachable)
{
    showSubTab(1);
    pick("cbbRegCount", "16");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *count = find<QComboBox>("cbbRegCount");
    count->setFocus(Qt::TabFocusReason);
    for (int k = 1; k <= 16; ++k) {
        const QByteArray name = QStringLiteral("cbbRegCh%1").arg(k).toLatin1();
        auto *row = find<QComboBox>(name.constData());
        ASSERT_TRUE(row->isVisible()) << k;
        QWidget *hit = window->childAt(row->mapTo(window.get(), row->rect().center()));
        EXPECT_TRUE(hit == row || row->isAncestorOf(hit)) << k;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), row) << k;
    }
    pick("cbbRegCount", "2");
    EXPECT_FALSE(find<QWidget>("cbbRegCh3")->isVisible());
    EXPECT_EQ(paneLines("mmo1").filter("ADC1->SQR3  |=").size(), 2);
}

// The conversion times of the rows are those of the conversion-time sub-tab; the whole
// code's note says at which ADC clock, and turns black where it is the clock tab's.
TEST_F(AdcGuiTest, RowsFollowTheSamplingTimesAndTheNoteTheClocks)
{
    showSubTab(1);
    pick("cbbRegCh1", "Канал 17 (Vref+)");
    showSubTab(0);
    pick("cbb41", "239.5");
    pick("cbb12", "4 MHz");
    EXPECT_EQ(caption("lblRegTime1"), "63");
    EXPECT_TRUE(paneLines("mmo1").contains(
        "  ADC1->SMPR1  =  (ADC1->SMPR1 & ~(7UL<<(7*3))) | (7UL<<(7*3));  //канал 17 (Vref+), время преобразования 63 мкс"));
    showSubTab(4);
    QLabel *note = find<QLabel>("lblAdcClockSource");
    EXPECT_EQ(note->text(), "Время преобразования рассчитано при ADCCLK = 4 MHz (подвкладка \"Время "
                            "преобразования\");\nвкладка \"Тактирование\" дает ADCCLK = 4MHz");
    // A note of Korvel's own: black, or the darker red that reads on the drawing.
    const auto ink = [note] { return note->palette().color(QPalette::WindowText); };
    EXPECT_EQ(ink(), QColor(Qt::black));
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
    pick("cbb12", "12 MHz");
    EXPECT_EQ(ink(), Diagram::kNoteRed);
    EXPECT_FALSE(Diagram::isRed(note));
    EXPECT_TRUE(note->text().endsWith(QStringLiteral(": частоты различаются")));
    EXPECT_GE(note->width(), note->sizeHint().width());
    EXPECT_TRUE(pane("mmo12").contains("//частота тактирования ADCCLK = 12 MHz"));
    EXPECT_TRUE(errors.isEmpty());
}

// Each group's "В проекте" on its sub-tab: a user's change of the group's setting, by mouse
// or keyboard, ticks that group's box and no other; a change on "Время преобразования" ticks
// none, nor does what a handler changes itself (the comparator's channel list following the
// injected channels). "Полный код" holds ADC1_Init of the groups in the board, or says there
// is none; unticking keeps the group's settings. An opened project shows the boxes as saved.
TEST_F(AdcGuiTest, GroupsInTheBoardByTheUsersChangeOnly)
{
    const char *const boxes[3] = {"chkBoardAdcRegular", "chkBoardAdcInjected", "chkBoardAdcWatchdog"};
    const auto ticked = [&] {
        QString on;
        for (const char *name : boxes) on += find<QCheckBox>(name)->isChecked() ? '1' : '0';
        return on;
    };
    for (const char *name : boxes) EXPECT_EQ(find<QCheckBox>(name)->text(), "В проекте") << name;
    EXPECT_EQ(ticked(), "000");
    EXPECT_EQ(pane("mmo12"), QString::fromUtf8(ADC::kNoGroupInBoard));

    pick("cbb12", "12 MHz");
    pick("cbb3", "7.5");
    click("chk5");
    EXPECT_EQ(ticked(), "000");
    EXPECT_EQ(pane("mmo12"), QString::fromUtf8(ADC::kNoGroupInBoard));

    showSubTab(2);
    click("chk2");
    EXPECT_EQ(ticked(), "010");
    EXPECT_TRUE(pane("mmo12").contains("//Function: инициализация АЦП1 (инжектированная группа)"));
    EXPECT_TRUE(pane("mmo12").contains("ADC_CR1_JAUTO"));
    showSubTab(3);
    click("chk8");  // the watchdog on the injected group: its channel list filled by the page
    EXPECT_EQ(ticked(), "011");
    click("chkBoardAdcWatchdog");
    EXPECT_EQ(ticked(), "010");
    showSubTab(2);
    pick("cbb60", 5);  // the comparator's list follows, by the page's own hand
    EXPECT_EQ(find<QComboBox>("cbb69")->currentText(), "5");
    EXPECT_EQ(ticked(), "010");

    showSubTab(1);
    auto *count = find<QComboBox>("cbbRegCount");
    count->setFocus(Qt::TabFocusReason);
    QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(count->currentIndex(), 1);
    EXPECT_EQ(ticked(), "110");
    EXPECT_TRUE(pane("mmo12").contains("//Function: инициализация АЦП1 (регулярная группа, инжектированная группа)"));
    click("chkBoardAdcInjected");
    EXPECT_EQ(ticked(), "100");
    EXPECT_FALSE(pane("mmo12").contains("JSQR"));
    EXPECT_TRUE(window->settings().adc.injected.autoInjection);  // kept out of the board

    showSubTab(3);
    auto *high = find<QSpinBox>("se2");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    high->setFocus(Qt::TabFocusReason);
    QTest::keyClick(high, Qt::Key_Up);
    EXPECT_EQ(high->value(), 2001);
    EXPECT_EQ(ticked(), "101");
    EXPECT_TRUE(pane("mmo12").contains("ADC1->HTR    =   2001;"));
    const ADC::AdcInBoard in = window->settings().adcInBoard;
    EXPECT_TRUE(in.regular && !in.injected && in.comparator);

    // Opened from a file: the boxes as saved, whatever the groups' settings.
    QTemporaryDir folder;
    BoardSettings board;
    board.adc.regular.count = 3;
    board.adc.injected.interrupt = true;
    board.adc.comparator.high = 100;
    board.adcInBoard.injected = true;
    const QString path = folder.filePath("adc.korvel");
    QString error;
    ASSERT_TRUE(project::SaveProject(path, board, &error)) << error.toStdString();
    ASSERT_TRUE(window->openProject(path, &error)) << error.toStdString();
    EXPECT_EQ(ticked(), "010");
    EXPECT_EQ(window->settings().adcInBoard, board.adcInBoard);
    showSubTab(4);
    EXPECT_TRUE(pane("mmo12").contains("//Function: инициализация АЦП1 (инжектированная группа)"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The window comparator's channel list holds "0" at the start; a project saved then opens
// with the list as it was shown (not empty, at index -1), and saves the same bytes again.
TEST_F(AdcGuiTest, StartStateSavedOpensWithItsSingleChannel)
{
    const auto shown = [this] {
        auto *cbb69 = find<QComboBox>("cbb69");
        return itemsOf(cbb69).join(QLatin1Char(',')) + QStringLiteral(" at ") +
               QString::number(cbb69->currentIndex());
    };
    ASSERT_EQ(shown(), "0 at 0");
    QTemporaryDir folder;
    const QString first = folder.filePath("start.korvel"), second = folder.filePath("again.korvel");
    QString error;
    ASSERT_TRUE(window->saveProject(first, &error)) << error.toStdString();
    window = std::make_unique<TForm1>();
    window->show();
    ASSERT_TRUE(window->openProject(first, &error)) << error.toStdString();
    showTab("ts7");
    EXPECT_EQ(shown(), "0 at 0");
    EXPECT_EQ(window->settings().adc.comparator.channelText, "0");
    EXPECT_FALSE(window->isModified());
    ASSERT_TRUE(window->saveProject(second, &error)) << error.toStdString();
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
