#include "GuiTest.h"

#include "core/Board.h"
#include "project/Project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// The lines of a pane that contain `part`, in order.
QStringList linesWith(const QString &text, const QString &part)
{
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(part)) found << line.trimmed();
    return found;
}

}  // namespace

TEST_F(GuiTest, RtcStartState)
{
    EXPECT_EQ(caption("lbl128"), "32768");
    EXPECT_EQ(caption("pnl76"), "/32768");
    EXPECT_EQ(caption("lbl129"), "512");
    EXPECT_EQ(caption("lbl135"), "1 Hz");
    EXPECT_EQ(caption("lbl132"), "1 Hz");
    EXPECT_EQ(caption("lbl131"), "Прерывания от RTC");
    EXPECT_EQ(caption("pnl81"), " RTC_ALR");
    EXPECT_EQ(find<QLabel>("pnl77")->toolTip(), "Счетный регистр");
    EXPECT_EQ(find<QLabel>("pnl81")->toolTip(), "Сигнальный регистр");
    EXPECT_TRUE(find<QRadioButton>("rb53")->isChecked());

    // Fixed captions of the blocks and boxes, blanks included.
    const std::pair<const char *, const char *> labels[] = {
        {"lblRtcPrescaler", "RTC Prescaler"}, {"pnl85", "/64"}, {"pnl77", "RTC_CNT"},
        {"pnl82", "="},                       {"lbl133", "1 Hz"},
    };
    for (const auto &[name, text] : labels) EXPECT_EQ(caption(name), QString::fromUtf8(text)) << name;
    const QStringList drawn = drawnTexts("pnlRtcDiagram");
    for (const char *text : {"Генератор с внешним", "кварцем       32768 Hz   ",
                             "Внутренний RC-генератор", "40 kHz   ", "Генератор HSE OSC", "/128",
                             "RTCCLK", "Hz", "Alarm"})
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(text))) << text;
    const std::pair<const char *, const char *> boxes[] = {
        {"chk37", "RTC_Overflow"}, {"chk39", "RTC_Alarm"},  {"chk40", "RTC_Second"},
        {"chk38", "TAMPER"},       {"chk41", "Калибровка"},
    };
    for (const auto &[name, text] : boxes) {
        EXPECT_EQ(find<QCheckBox>(name)->text(), QString::fromUtf8(text)) << name;
        EXPECT_FALSE(find<QCheckBox>(name)->isChecked()) << name;
    }
    EXPECT_FALSE(find<QRadioButton>("rb54")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("rb55")->isChecked());
    EXPECT_EQ(find<QSpinBox>("se1")->minimum(), 0);
    EXPECT_EQ(find<QSpinBox>("se1")->maximum(), 127);
    EXPECT_EQ(find<QSpinBox>("se1")->value(), 0);

    auto *cbb36 = find<QComboBox>("cbb36");
    EXPECT_FALSE(cbb36->isEditable());
    ASSERT_EQ(cbb36->count(), 4);
    EXPECT_EQ(cbb36->itemText(0), "4MHz");
    EXPECT_EQ(cbb36->itemText(3), "16MHz");
    EXPECT_EQ(cbb36->currentIndex(), 1);

    // TAMPER and calibration stay out of reach.
    EXPECT_FALSE(find<QCheckBox>("chk38")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chk41")->isEnabled());
    EXPECT_FALSE(find<QSpinBox>("se1")->isEnabled());
    for (const char *name : {"rb56", "rb57", "rb58", "lbl133"})
        EXPECT_FALSE(find<QWidget>(name)->isVisible()) << name;
    EXPECT_TRUE(find<QRadioButton>("rb57")->isChecked());
    EXPECT_EQ(pane("mmo8"), "");
}

TEST_F(GuiTest, RtcPaneIsFilledWhenTheTabComesToTheFront)
{
    showTab("ts3");
    const QStringList lines = pane("mmo8").split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 80);
    EXPECT_EQ(lines[6], "uint8_t RtcInit (void)");
    EXPECT_EQ(linesWith(pane("mmo8"), "RTCSEL"),
              QStringList{"RCC->BDCR |=  RCC_BDCR_RTCSEL_LSE;     //внешний кварц 32768"});
    EXPECT_EQ(linesWith(pane("mmo8"), "LSERDY").size(), 1);
    EXPECT_FALSE(pane("mmo8").contains("RTC_IRQHandler"));
    EXPECT_EQ(lines[lines.size() - 2], "}");

    // Whatever the user typed into the pane, the next visit writes the code anew.
    find<QPlainTextEdit>("mmo8")->setPlainText("edited");
    showTab("ts11");
    EXPECT_EQ(pane("mmo8"), "edited");
    showTab("ts3");
    EXPECT_EQ(pane("mmo8").split(QLatin1Char('\n')), lines);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GuiTest, RtcSourceAndHseItemSetTheLabelsAndTheCode)
{
    showTab("ts3");
    click("rb55");
    EXPECT_EQ(caption("lbl128"), "62500");
    pick("cbb36", "16MHz");
    EXPECT_EQ(caption("lbl128"), "125000");
    EXPECT_EQ(caption("pnl76"), "/125000");
    EXPECT_EQ(caption("lbl129"), "1953");
    EXPECT_EQ(linesWith(pane("mmo8"), "RTC->PRL"),
              (QStringList{"RTC->PRLL  =  0xE847;                  //настроить входной делитель",
                           "RTC->PRLH  =  0x0001;                  //"}));
    EXPECT_EQ(linesWith(pane("mmo8"), "RTCSEL"),
              QStringList{"RCC->BDCR |=  RCC_BDCR_RTCSEL_HSE;     //HSE-генератор / 128"});

    pick("cbb36", "4MHz");
    EXPECT_EQ(caption("lbl128"), "31250");
    EXPECT_EQ(caption("lbl129"), "488");

    click("rb54");
    EXPECT_EQ(caption("lbl128"), "40000");
    EXPECT_EQ(caption("pnl76"), "/40000");
    EXPECT_EQ(caption("lbl129"), "625");
    EXPECT_EQ(linesWith(pane("mmo8"), "LSI").size(), 3);  // source, switch-on and its wait
    EXPECT_FALSE(pane("mmo8").contains("LSEON"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GuiTest, RtcHseItemChangesNothingUnderLseOrLsi)
{
    showTab("ts3");
    for (const char *source : {"rb54", "rb53"}) {
        click(source);
        const QString clock = caption("lbl128"), div64 = caption("lbl129");
        const QString code = pane("mmo8");
        for (int item : {0, 3, 2}) {
            pick("cbb36", item);
            EXPECT_EQ(caption("lbl128"), clock) << source;
            EXPECT_EQ(caption("pnl76"), "/" + clock) << source;
            EXPECT_EQ(caption("lbl129"), div64) << source;
            EXPECT_TRUE(SameText(code, pane("mmo8"))) << source;
        }
    }
}

TEST_F(GuiTest, RtcInterruptsComeInTheirFixedOrderWhateverTheClicks)
{
    showTab("ts3");
    click("chk37");
    click("chk40");
    click("chk39");
    const QString code = pane("mmo8");
    // One store of RTC_CRH with every enable, in their fixed order.
    EXPECT_EQ(linesWith(code, "RTC_CRH_"),
              (QStringList{
                  "RTC->CRH   =  RTC_CRH_SECIE            //разрешить прерывание от секундных импульсов",
                  "|  RTC_CRH_ALRIE            //прерывание при совпадении счетного и "
                  "сигнального регистра",
                  "|  RTC_CRH_OWIE;            //прерывание при переполнении счетного "
                  "регистра"}));
    EXPECT_EQ(linesWith(code, "if(RTC->CRL"),
              (QStringList{"if(RTC->CRL & RTC_CRL_SECF)", "if(RTC->CRL & RTC_CRL_ALRF)",
                           "if(RTC->CRL & RTC_CRL_OWF)"}));
    EXPECT_EQ(linesWith(code, "NVIC_EnableIRQ").size(), 1);
    EXPECT_EQ(linesWith(code, "void RTC_IRQHandler (void)").size(), 1);

    // Unchecking all three takes the handler and the NVIC line away again.
    click("chk40");
    click("chk37");
    EXPECT_EQ(linesWith(pane("mmo8"), "if(RTC->CRL"),
              QStringList{"if(RTC->CRL & RTC_CRL_ALRF)"});
    click("chk39");
    EXPECT_FALSE(pane("mmo8").contains("RTC_IRQHandler"));
    EXPECT_FALSE(pane("mmo8").contains("NVIC_EnableIRQ"));
}

TEST_F(GuiTest, RtcEachInterruptBoxAloneEnablesItsOwnInterrupt)
{
    showTab("ts3");
    const struct {
        const char *box, *enable, *test;
    } cases[] = {
        {"chk40", "RTC->CRH   =  RTC_CRH_SECIE;           //разрешить прерывание от секундных импульсов",
         "if(RTC->CRL & RTC_CRL_SECF)"},
        {"chk39",
         "RTC->CRH   =  RTC_CRH_ALRIE;           //прерывание при совпадении счетного и сигнального "
         "регистра",
         "if(RTC->CRL & RTC_CRL_ALRF)"},
        {"chk37", "RTC->CRH   =  RTC_CRH_OWIE;            //прерывание при переполнении счетного регистра",
         "if(RTC->CRL & RTC_CRL_OWF)"},
    };
    for (const auto &c : cases) {
        click(c.box);
        EXPECT_EQ(linesWith(pane("mmo8"), "RTC->CRH"), QStringList{QString::fromUtf8(c.enable)}) << c.box;
        EXPECT_EQ(linesWith(pane("mmo8"), "if(RTC->CRL"), QStringList{QString::fromUtf8(c.test)}) << c.box;
        EXPECT_EQ(linesWith(pane("mmo8"), "NVIC_EnableIRQ").size(), 1) << c.box;
        click(c.box);
        EXPECT_FALSE(pane("mmo8").contains("RTC->CRH")) << c.box;
    }
}

// "В проекте": out of the board at the start; a change the user makes on the diagram, by
// mouse or keyboard, puts the RTC in the board; unticking takes it out and keeps its
// settings; an opened project shows the box as the file has it, whatever its settings.
TEST_F(GuiTest, RtcInTheBoardByTheUsersChangeOnly)
{
    showTab("ts3");
    auto *box = find<QCheckBox>("chkBoardRtc");
    EXPECT_EQ(box->text(), "В проекте");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(window->settings().rtc.inBoard);
    EXPECT_FALSE(window->isModified());

    click("chk39");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(window->settings().rtc.inBoard);
    const QString code = pane("mmo8");
    click("chkBoardRtc");
    EXPECT_FALSE(window->settings().rtc.inBoard);
    EXPECT_TRUE(window->settings().rtc.settings.alarmInterrupt);
    EXPECT_EQ(pane("mmo8"), code);  // the pane shows the RTC's code in the board or out

    auto *lsi = find<QRadioButton>("rb54");
    lsi->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lsi, Qt::Key_Space);
    EXPECT_TRUE(lsi->isChecked());
    EXPECT_TRUE(box->isChecked());

    // Opened from a file: the box as saved, not ticked by the settings it sets.
    QTemporaryDir folder;
    BoardSettings board;
    board.rtc.settings.source = RTC::RtcClockSource::HseDiv128;
    board.rtc.settings.overflowInterrupt = true;
    const QString path = folder.filePath("rtc.korvel");
    for (const bool inBoard : {false, true}) {
        board.rtc.inBoard = inBoard;
        QString error;
        ASSERT_TRUE(project::SaveProject(path, board, &error)) << error.toStdString();
        ASSERT_TRUE(window->openProject(path, &error)) << error.toStdString();
        EXPECT_EQ(box->isChecked(), inBoard);
        EXPECT_TRUE(find<QRadioButton>("rb55")->isChecked());
        EXPECT_EQ(window->settings().rtc, board.rtc);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
