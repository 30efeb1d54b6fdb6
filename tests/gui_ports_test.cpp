// The "Порты" tab as a user works it: the pin circuit, the MODE / CNF indicators and the
// code pane after clicks on radios, boxes, lists and action buttons.
#include "GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <vector>

namespace {

class PortsTest : public GuiTest {
protected:
    // A part of the drawing is shown unless it was hidden itself (the stages it sits in
    // are checked on their own).
    bool shown(const char *name) const
    {
        QWidget *w = find<QWidget>(name);
        return w && !w->isHidden();
    }
    bool ticked(const char *name) const
    {
        QAbstractButton *b = find<QAbstractButton>(name);
        return b && b->isChecked();
    }
    bool enabled(const char *name) const
    {
        QWidget *w = find<QWidget>(name);
        return w && w->isEnabled();
    }
    // Puts the pane into a known text that no handler writes.
    void markPane() { find<QPlainTextEdit>("mmo9")->setPlainText(QStringLiteral("marker")); }

    void expectPullNetwork(bool visible)
    {
        for (const char *part : {"pnl107", "pnl108", "wirePullJunction", "dotPullJunction",
                                 "chk42", "chk43"})
            EXPECT_EQ(shown(part), visible) << part;
    }
};

const char *const kSpeeds[] = {"rb60", "rb64", "rb63"};

}  // namespace

TEST_F(PortsTest, StartsAsAnAnalogInputOfGpiobPin0)
{
    auto *port = find<QComboBox>("cbb56");
    auto *pin = find<QComboBox>("cbb57");
    auto *type = find<QComboBox>("cbb58");
    ASSERT_TRUE(port && pin && type);
    EXPECT_FALSE(port->isEditable() || pin->isEditable() || type->isEditable());
    ASSERT_EQ(port->count(), 7);
    EXPECT_EQ(port->itemText(0), "GPIOA");
    EXPECT_EQ(port->itemText(6), "GPIOG");
    EXPECT_EQ(port->currentText(), "GPIOB");
    ASSERT_EQ(pin->count(), 16);
    EXPECT_EQ(pin->itemText(15), "15");
    EXPECT_EQ(pin->currentText(), "0");
    EXPECT_EQ(pin->maxVisibleItems(), 16);
    EXPECT_EQ(type->itemText(0), "Открытый сток");
    EXPECT_EQ(type->itemText(1), "Симетричный выход");
    EXPECT_EQ(type->currentIndex(), 1);

    EXPECT_TRUE(ticked("rb67"));
    for (const char *speed : kSpeeds) EXPECT_FALSE(ticked(speed)) << speed;
    EXPECT_TRUE(ticked("rb65"));
    EXPECT_FALSE(ticked("rb66"));
    EXPECT_FALSE(ticked("chk42"));
    EXPECT_FALSE(ticked("chk43"));
    EXPECT_TRUE(ticked("rb62"));
    EXPECT_FALSE(ticked("rb61"));

    EXPECT_TRUE(shown("pnl106"));
    EXPECT_FALSE(shown("pnl105"));
    expectPullNetwork(false);
    EXPECT_FALSE(shown("wirePullUp"));
    EXPECT_FALSE(shown("wirePullDown"));
    for (const char *part : {"pnl104", "wirePmosGate", "dotTransistors", "pnl102"})
        EXPECT_TRUE(shown(part)) << part;
    EXPECT_FALSE(enabled("btn7"));
    EXPECT_FALSE(enabled("btn8"));
    for (const char *b : {"btn6", "btn5", "btn10", "btn11", "btn12"}) EXPECT_TRUE(enabled(b)) << b;
    EXPECT_EQ(caption("lbl157"), "MODE[1:0]=00");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=00");
    EXPECT_EQ(pane("mmo9"), "");
}

// The fixed captions are painted by the part of the drawing they belong to, so they show
// and hide with it: the supply of a resistor with the resistor, "P-MOS" with its branch.
TEST_F(PortsTest, FixedCaptionsShowAndHideWithTheirParts)
{
    const struct {
        const char *part;
        std::vector<const char *> texts;
    } parts[] = {
        {"pnl106", {" Тригер\nШмидта"}},
        {"pnl107", {"+V"}},
        {"pnl108", {"GND"}},
        {"pnl105", {" OUTPUT\nCONTROL"}},
        {"pnl104", {"+V", "P-MOS"}},
        {"pnl102", {"N-MOS", "GND"}},
    };
    for (const auto &p : parts)
        for (const char *text : p.texts)
            EXPECT_TRUE(drawnTexts(p.part).contains(QString::fromUtf8(text))) << p.part << " " << text;
}

// The stages hold controls: a click on the window where the user sees one reaches it.
TEST_F(PortsTest, ControlsOnTheStagesTakeClicksOnTheWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const char *name : {"rb66", "chk42", "rb64", "rb61"}) {
        QWidget *control = find<QWidget>(name);
        ASSERT_TRUE(control);
        const QPoint at = control->mapTo(window.get(), QPoint(6, control->height() / 2));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(ticked(name)) << name;
    }
}

TEST_F(PortsTest, SpeedEntersOutputModeAndInputForgetsIt)
{
    click("rb64");
    EXPECT_FALSE(ticked("rb67"));
    EXPECT_FALSE(shown("pnl106"));
    EXPECT_TRUE(shown("pnl105"));
    EXPECT_EQ(caption("lbl157"), "MODE[1:0]=01");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=00");
    EXPECT_TRUE(SameText("//Конфигурирование GPIOB.0\n"
                         "GPIOB->CRL &= ~GPIO_CRL_MODE0;   //очистить разряды MODE\n"
                         "GPIOB->CRL &= ~GPIO_CRL_CNF0;    //очистить разряды CNF\n"
                         "GPIOB->CRL |=  GPIO_CRL_MODE0_0; //выход, 10MHz\n"
                         "GPIOB->CRL &= ~GPIO_CRL_CNF0;    //общего назначения, симетричный",
                         pane("mmo9")));

    click("rb61");
    pick("cbb58", "Открытый сток");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=11");
    click("rb63");  // another speed: the group keeps one
    EXPECT_FALSE(ticked("rb64"));
    EXPECT_EQ(caption("lbl157"), "MODE[1:0]=11");

    click("rb67");
    for (const char *speed : kSpeeds) EXPECT_FALSE(ticked(speed)) << speed;
    EXPECT_TRUE(shown("pnl106"));
    EXPECT_FALSE(shown("pnl105"));
    EXPECT_EQ(caption("lbl157"), "MODE[1:0]=00");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=00");
    // The analog input kind survived "Альтерн. функ.": the code is the analog one.
    EXPECT_TRUE(ticked("rb65"));
    EXPECT_TRUE(SameText("//Конфигурирование GPIOB.0\n"
                         "GPIOB->CRL &= ~GPIO_CRL_MODE0;   //очистить разряды MODE\n"
                         "GPIOB->CRL &= ~GPIO_CRL_CNF0;    //очистить разряды CNF",
                         pane("mmo9")));

    click("rb60");
    EXPECT_TRUE(ticked("rb61"));
    EXPECT_EQ(find<QComboBox>("cbb58")->currentIndex(), 0);
    EXPECT_EQ(caption("lbl157"), "MODE[1:0]=10");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=11");
    EXPECT_FALSE(shown("pnl104"));
}

TEST_F(PortsTest, OpenDrainHidesTheWholePmosBranch)
{
    click("rb63");
    pick("cbb58", 0);
    for (const char *part : {"pnl104", "wirePmosGate", "dotTransistors"})
        EXPECT_FALSE(shown(part)) << part;
    EXPECT_TRUE(shown("pnl102"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=01");
    EXPECT_TRUE(pane("mmo9").endsWith("GPIOB->CRL |=  GPIO_CRL_CNF0_0;  //общего назначения, открытый сток"));
    pick("cbb58", 1);
    for (const char *part : {"pnl104", "wirePmosGate", "dotTransistors"})
        EXPECT_TRUE(shown(part)) << part;
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=00");
}

TEST_F(PortsTest, PullBoxesExcludeEachOtherThroughTheirHandlers)
{
    click("rb66");
    EXPECT_FALSE(ticked("rb65"));
    expectPullNetwork(true);
    EXPECT_FALSE(ticked("chk42") || ticked("chk43"));
    EXPECT_FALSE(shown("wirePullUp") || shown("wirePullDown"));
    EXPECT_TRUE(enabled("btn7") && enabled("btn8"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=01");

    click("chk42");
    EXPECT_TRUE(shown("wirePullUp"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=10");
    click("chk42");
    EXPECT_FALSE(shown("wirePullUp"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=01");

    click("chk42");
    click("chk43");
    EXPECT_FALSE(ticked("chk42"));
    EXPECT_TRUE(ticked("chk43"));
    EXPECT_FALSE(shown("wirePullUp"));
    EXPECT_TRUE(shown("wirePullDown"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=10");
    EXPECT_TRUE(SameText("//Конфигурирование GPIOB.0\n"
                         "GPIOB->CRL &= ~GPIO_CRL_MODE0;   //очистить разряды MODE\n"
                         "GPIOB->CRL &= ~GPIO_CRL_CNF0;    //очистить разряды CNF\n"
                         "GPIOB->CRL |=  GPIO_CRL_CNF0_1;  //дискретный вход, подтяжка к \"земле\"\n"
                         "GPIOB->BSRR =  GPIO_BSRR_BR0;    //включить подтягивающий резистор",
                         pane("mmo9")));
}

TEST_F(PortsTest, AnalogInputDropsThePullResistor)
{
    click("rb66");
    click("chk42");
    click("rb65");
    EXPECT_FALSE(ticked("rb66"));
    EXPECT_FALSE(ticked("chk42") || ticked("chk43"));
    expectPullNetwork(false);
    EXPECT_FALSE(shown("wirePullUp") || shown("wirePullDown"));
    EXPECT_FALSE(enabled("btn7") || enabled("btn8"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=00");
    EXPECT_EQ(pane("mmo9").count('\n'), 2);

    click("rb66");  // back to digital: the boxes come back unticked
    expectPullNetwork(true);
    EXPECT_FALSE(ticked("chk42") || ticked("chk43"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=01");
}

TEST_F(PortsTest, TestButtonsFollowTheInputKindInEitherMode)
{
    click("rb66");
    click("rb60");
    EXPECT_TRUE(enabled("btn7") && enabled("btn8"));
    click("rb67");
    click("rb65");
    click("rb64");
    EXPECT_FALSE(enabled("btn7") || enabled("btn8"));
}

TEST_F(PortsTest, ChoosingAChosenRadioRegeneratesNothing)
{
    // "Вход" and both input kinds sit alone in their containers: a click on the chosen
    // one must not clear it.
    click("rb65");
    EXPECT_TRUE(ticked("rb65"));
    EXPECT_EQ(pane("mmo9"), "");
    click("rb66");
    click("chk43");
    markPane();
    for (const char *radio : {"rb67", "rb66"}) {
        click(radio);
        EXPECT_TRUE(ticked(radio)) << radio;
        EXPECT_EQ(pane("mmo9"), "marker") << radio;
    }
    EXPECT_TRUE(shown("pnl106"));
    EXPECT_TRUE(shown("wirePullDown"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=10");
    click("rb60");
    markPane();
    click("rb60");
    click("rb62");
    EXPECT_EQ(pane("mmo9"), "marker");
    EXPECT_TRUE(ticked("rb60"));
}

TEST_F(PortsTest, PortOrPinChangeRewritesTheCodeButNotTheIndicators)
{
    click("rb66");
    click("btn5");
    const QString mode = caption("lbl157"), cnf = caption("lbl158");
    pick("cbb56", "GPIOE");
    EXPECT_TRUE(SameText("//Конфигурирование GPIOE.0\n"
                         "GPIOE->CRL &= ~GPIO_CRL_MODE0;   //очистить разряды MODE\n"
                         "GPIOE->CRL &= ~GPIO_CRL_CNF0;    //очистить разряды CNF\n"
                         "GPIOE->CRL |=  GPIO_CRL_CNF0_0;  //дискретный вход, третье состояние",
                         pane("mmo9")));
    click("btn10");
    pick("cbb57", "12");
    EXPECT_TRUE(SameText("//Конфигурирование GPIOE.12\n"
                         "GPIOE->CRH &= ~GPIO_CRH_MODE12;  //очистить разряды MODE\n"
                         "GPIOE->CRH &= ~GPIO_CRH_CNF12;   //очистить разряды CNF\n"
                         "GPIOE->CRH |=  GPIO_CRH_CNF12_0; //дискретный вход, третье состояние",
                         pane("mmo9")));
    EXPECT_EQ(caption("lbl157"), mode);
    EXPECT_EQ(caption("lbl158"), cnf);
}

TEST_F(PortsTest, WriteButtonsBringThePullBoxesInLine)
{
    click("rb66");
    click("btn10");  // nothing ticked: nothing to bring in line
    EXPECT_FALSE(ticked("chk42") || ticked("chk43"));
    EXPECT_EQ(pane("mmo9"), "GPIOB->BSRR =  GPIO_BSRR_BR0;  //GPIOB.0=0");

    click("chk42");
    click("btn10");
    EXPECT_FALSE(ticked("chk42"));
    EXPECT_TRUE(ticked("chk43"));
    EXPECT_FALSE(shown("wirePullUp"));
    EXPECT_TRUE(shown("wirePullDown"));
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=10");
    EXPECT_EQ(pane("mmo9"), "GPIOB->BSRR =  GPIO_BSRR_BR0;  //GPIOB.0=0");
    pick("cbb57", "5");
    EXPECT_TRUE(SameText("//Конфигурирование GPIOB.5\n"
                         "GPIOB->CRL &= ~GPIO_CRL_MODE5;   //очистить разряды MODE\n"
                         "GPIOB->CRL &= ~GPIO_CRL_CNF5;    //очистить разряды CNF\n"
                         "GPIOB->CRL |=  GPIO_CRL_CNF5_1;  //дискретный вход, подтяжка к \"земле\"\n"
                         "GPIOB->BSRR =  GPIO_BSRR_BR5;    //включить подтягивающий резистор",
                         pane("mmo9")));

    click("btn12");
    EXPECT_TRUE(ticked("chk42"));
    EXPECT_FALSE(ticked("chk43"));
    EXPECT_TRUE(shown("wirePullUp"));
    EXPECT_FALSE(shown("wirePullDown"));
    EXPECT_EQ(pane("mmo9"), "GPIOB->ODR = GPIOB->ODR ^ (1<<5);  //инвертировать GPIOB.5");

    // In output mode the kept boxes follow too.
    click("rb63");
    click("btn10");
    EXPECT_TRUE(ticked("chk43"));
    EXPECT_FALSE(ticked("chk42"));
    click("btn11");
    EXPECT_TRUE(ticked("chk42"));
    EXPECT_FALSE(ticked("chk43"));
    EXPECT_EQ(pane("mmo9"), "GPIOB->BSRR =  GPIO_BSRR_BS5;  //GPIOB.5=1");
    click("rb67");
    EXPECT_EQ(caption("lbl158"), "CNF[1:0]=10");
    EXPECT_TRUE(pane("mmo9").endsWith("GPIOB->BSRR =  GPIO_BSRR_BS5;    //включить подтягивающий резистор"));
}

TEST_F(PortsTest, EachActionButtonWritesItsSnippetForTheChosenPin)
{
    click("rb66");
    pick("cbb56", "GPIOG");
    pick("cbb57", "10");
    const struct {
        const char *button;
        const char *text;
    } cases[] = {
        {"btn6", "RCC->APB2ENR |= RCC_APB2ENR_IOPGEN;   // Разрешить тактирование GPIOG"},
        {"btn5", "GPIOG->LCKR |=  GPIO_LCKR_LCK10;  //включение защиты настроек\n"
                 "GPIOG->LCKR |=  GPIO_LCKR_LCKK;   //Записать в LCKK \"1”-\"0”-\"1”\n"
                 "GPIOG->LCKR &= ~GPIO_LCKR_LCKK;   //\n"
                 "GPIOG->LCKR |=  GPIO_LCKR_LCKK;   //\n"
                 "tmp = GPIOG->LCKR;                //Две операции чтения регистра LCKR\n"
                 "tmp = GPIOG->LCKR;                //"},
        {"btn7", "if(!(GPIOG->IDR & GPIO_IDR_IDR10)) {};    //если на выводе \"0\""},
        {"btn8", "if(GPIOG->IDR & GPIO_IDR_IDR10) {};       //если на выводе \"1\""},
        {"btn10", "GPIOG->BSRR =  GPIO_BSRR_BR10;  //GPIOG.10=0"},
        {"btn11", "GPIOG->BSRR =  GPIO_BSRR_BS10;  //GPIOG.10=1"},
        {"btn12", "GPIOG->ODR = GPIOG->ODR ^ (1<<10);  //инвертировать GPIOG.10"},
    };
    for (const auto &c : cases) {
        click(c.button);
        EXPECT_TRUE(SameText(QString::fromUtf8(c.text), pane("mmo9"))) << c.button;
    }
    EXPECT_FALSE(ticked("chk42") || ticked("chk43"));
    EXPECT_TRUE(errors.isEmpty());
}
