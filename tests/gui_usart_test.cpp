#include "GuiTest.h"

#include "app/ClockPage.h"

#include "app/Diagram.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "project/Project.h"
#include "usart/Usart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <ostream>
#include <utility>

// Failure messages show texts as text.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class UsartGui : public GuiTest {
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

    // Publishes the device line as the clock tab's selector does.
    void setLine(ToolsClock::DeviceLine line)
    {
        ToolsClock::ClockOutputs clock = window->tsCLK->feed().values();
        clock.line = line;
        window->tsCLK->feed().publish(clock);
    }
    // Selects the baud text and types over it, one key at a time; then confirms it with
    // Enter, unless `confirm` is false.
    void typeBaud(const QString &text, bool confirm = true)
    {
        QLineEdit *edit = find<QComboBox>("cbb34")->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (confirm) QTest::keyClick(edit, Qt::Key_Return);
    }
    bool checked(const char *name) { return find<QAbstractButton>(name)->isChecked(); }
    QStringList paneLines() { return pane("mmo7").split(QLatin1Char('\n')); }
};

const char kDefaultListingAt8MHz[] = R"code(//********************************************************************************
//Function: инициализация модуля USART1                                         //
//          9600 бод; 8 бит данных; 2 стоп-бита                                 //
//********************************************************************************
void USART1_Init(void)
{
  //Включение тактирования
  RCC->APB2ENR |=   RCC_APB2ENR_IOPAEN;                //Тактирование GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_AFIOEN;                //Тактирование альтернативных функций GPIO
  RCC->APB2ENR |=   RCC_APB2ENR_USART1EN;              //Тактирование USART1
  //Конфигурирование PORTA.9 для TX; PORTA.10 для RX 
  GPIOA->CRH   &= ~(GPIO_CRH_MODE9 | GPIO_CRH_CNF9);   //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_MODE9 | GPIO_CRH_CNF9_1;  //Двухтактный выход с альтернативной ф-ей, 50MHz
  GPIOA->CRH   &= ~(GPIO_CRH_MODE10 | GPIO_CRH_CNF10); //Предочистка MODE и CNF
  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние
  //Задание режима работы
  USART1->BRR   =   0x0341;                            //Cкорость обмена 9600 бод
  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных
  USART1->CR2  &=  ~USART_CR2_STOP;                    //Предочистка числа стоп-битов
  USART1->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2
  //Управление работой
  USART1->CR1  |=   USART_CR1_UE;                      //Включение модуля USART1
  USART1->CR1  |=   USART_CR1_TE;                      //Включение передатчика
  USART1->CR1  |=   USART_CR1_RE;                      //Включение приемника
}
 
//********************************************************************************
//Function: USART1 - передача байта                                             //
//Argument: передаваемый байт                                                   //
//********************************************************************************
void USART1_SendData(unsigned char data)
{
  USART1->DR  =  data;                                //запустить процесс передачи
  while((USART1->SR & USART_SR_TC)==0) {}             //ожидание передачи байта
  USART1->SR = ~USART_SR_TC;                          //очистить флаг
}
 
//********************************************************************************
//Function: USART1 - прием байта                                                //
//Result:   принятый байт                                                       //
//********************************************************************************
unsigned char USART1_ReceiveData(void)
{
  while((USART1->SR & USART_SR_RXNE)==0) {}           //ожидание приема байта
  return   USART1->DR;                                //прочитать принятый байт 
})code";

}  // namespace

// The pane stays empty until the tab is first shown; every showing regenerates it.
TEST_F(UsartGui, ShowingTheTabWritesTheDefaultDriverEachTime)
{
    EXPECT_EQ(pane("mmo7"), "");
    EXPECT_EQ(caption("lbl112"), "USART1EN[0] =");
    EXPECT_EQ(caption("lbl108"), "0x0000");
    auto *cbbUsartNumb = find<QComboBox>("cbbUsartNumb");
    EXPECT_FALSE(cbbUsartNumb->isEditable());
    EXPECT_EQ(cbbUsartNumb->count(), 3);
    auto *cbb34 = find<QComboBox>("cbb34");
    EXPECT_TRUE(cbb34->isEditable());
    EXPECT_EQ(cbb34->currentText(), "9600");
    EXPECT_EQ(cbb34->count(), 10);
    EXPECT_FALSE(find<QCheckBox>("chk30")->isEnabled());

    showTab("ts6");
    EXPECT_TRUE(SameText(QString::fromUtf8(kDefaultListingAt8MHz), pane("mmo7")));
    EXPECT_EQ(caption("lbl110"), "PCLK2");
    EXPECT_EQ(caption("lbl111"), "8MHz");
    EXPECT_EQ(caption("lbl80"), "От APB2 Prescaler");
    EXPECT_EQ(caption("lbl112"), "USART1EN[0] = ");
    EXPECT_EQ(caption("lbl113"), "1");
    EXPECT_EQ(caption("lbl108"), "0x0341");
    EXPECT_EQ(caption("lbl114"), "0.04");

    find<QPlainTextEdit>("mmo7")->clear();
    showTab("ts11");
    EXPECT_EQ(pane("mmo7"), "");
    showTab("ts6");
    EXPECT_TRUE(SameText(QString::fromUtf8(kDefaultListingAt8MHz), pane("mmo7")));
    EXPECT_TRUE(errors.isEmpty());
}

// A change on the clock tab reaches the USART box and code the next time the tab is shown;
// the divisor takes the bus clock the clock tree computes, not its caption: 8 MHz / 3 x 9
// is 24 MHz, whose BRR at 9600 baud is 0x09C4 (its caption cut to "23.99MHz" gave 0x09C3).
TEST_F(UsartGui, BusClockComesFromTheClockTabByDeviceLine)
{
    showTab("ts6");
    showTab("tsCLK");
    pick("cbb21", "Делить на 3");
    click("rb25");
    pick("cbb19", "умножить на 9");
    click("rb27");
    ASSERT_EQ(caption("lbl43"), "2.666MHz");
    ASSERT_EQ(caption("lbl48"), "24MHz");
    pick("cbb25", "STM32F103xx");
    click("rb30");
    pick("cbb27", "умножить на 9");
    click("rb32");
    pick("cbb31", "делить на 2");
    EXPECT_EQ(window->tsCLK->feed().values().line, ToolsClock::DeviceLine::F103);
    showTab("ts6");
    EXPECT_EQ(caption("lbl110"), "PCLK2");
    EXPECT_EQ(caption("lbl111"), "72MHz");
    EXPECT_EQ(caption("lbl108"), "0x1D4C");
    EXPECT_EQ(caption("lbl114"), "0");
    EXPECT_TRUE(pane("mmo7").contains("  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод"));

    pick("cbbUsartNumb", "USART2");
    EXPECT_EQ(caption("lbl110"), "PCLK1");
    EXPECT_EQ(caption("lbl111"), "36MHz");
    EXPECT_EQ(caption("lbl80"), "От APB1 Prescaler");
    EXPECT_EQ(caption("lbl112"), "USART2EN[0] = ");
    EXPECT_EQ(caption("lbl108"), "0x0EA6");

    setLine(ToolsClock::DeviceLine::F100);  // back to STM32F100xx: PCLK1 is lbl48
    click("chk28");
    EXPECT_EQ(caption("lbl111"), "24MHz");
    EXPECT_EQ(caption("lbl108"), "0x09C4");
    EXPECT_TRUE(errors.isEmpty());
}

// The real road from the clock tab: its prescalers and device selector change PCLK1 and
// PCLK2, and the USART box and code follow when the USART tab comes to the front again.
TEST_F(UsartGui, ClockTabChangesReachTheUsartTabWhenItIsShown)
{
    showTab("tsCLK");
    pick("cbb25", "STM32F103xx");
    click("rb30");
    pick("cbb27", "умножить на 9");
    click("rb32");
    pick("cbb31", "делить на 2");
    ASSERT_EQ(caption("lblPCLK2"), "72MHz");
    ASSERT_EQ(caption("lblPCLK1"), "36MHz");
    showTab("ts6");
    EXPECT_EQ(caption("lbl110"), "PCLK2");
    EXPECT_EQ(caption("lbl111"), "72MHz");
    EXPECT_EQ(caption("lbl80"), "От APB2 Prescaler");
    EXPECT_EQ(caption("lbl108"), "0x1D4C");
    EXPECT_EQ(caption("lbl114"), "0");
    EXPECT_TRUE(paneLines().contains("  USART1->BRR   =   0x1D4C;                            //Cкорость обмена 9600 бод"));
    pick("cbbUsartNumb", "USART3");
    EXPECT_EQ(caption("lbl111"), "36MHz");
    EXPECT_EQ(caption("lbl108"), "0x0EA6");

    // Back on STM32F100xx, whose APB1 divides its 8 MHz by 16: USART3 reads lbl48.
    showTab("tsCLK");
    pick("cbb25", "STM32F100xx");
    pick("cbb22", "делить на 16");
    ASSERT_EQ(caption("lbl48"), "0.5MHz");
    EXPECT_EQ(caption("lbl108"), "0x0EA6");  // nothing changes until the tab is shown
    showTab("ts6");
    EXPECT_EQ(caption("lbl110"), "PCLK1");
    EXPECT_EQ(caption("lbl111"), "0.5MHz");
    EXPECT_EQ(caption("lbl80"), "От APB1 Prescaler");
    EXPECT_EQ(caption("lbl108"), "0x0034");
    EXPECT_EQ(caption("lbl114"), "0.16");
    EXPECT_TRUE(paneLines().contains("  USART3->BRR   =   0x0034;                            //Cкорость обмена 9600 бод"));
    EXPECT_TRUE(errors.isEmpty());
}

// The longest error texts show whole in their group: an error of a repeating fraction below
// 0.1 % takes its 15 digits to the 16th decimal place, the last one the exact clocks carry
// (HSI / 2 x 9 = 36 MHz and 76800 baud: -0.05333... %).
TEST_F(UsartGui, LongErrorTextShowsWhole)
{
    showTab("tsCLK");
    pick("cbb19", "умножить на 9");
    click("rb27");
    ASSERT_EQ(caption("lbl49"), "36MHz");
    showTab("ts6");
    pick("cbb34", "76800");
    QLabel *error = find<QLabel>("lbl114");
    ASSERT_EQ(error->text(), "-0.0533333333333333");
    EXPECT_GE(error->width(), error->fontMetrics().horizontalAdvance(error->text()));
    EXPECT_TRUE(error->parentWidget()->contentsRect().contains(error->geometry()))
        << error->geometry().right() << " > " << error->parentWidget()->contentsRect().right();
    EXPECT_TRUE(errors.isEmpty());
}

// The receive interrupt's row explains the ORE flag, over the box and beside it.
TEST_F(UsartGui, ReceiveInterruptRowShowsTheOreHint)
{
    showTab("ts6");
    QWidget *box = find<QCheckBox>("chk26");
    const QString hint =
        QStringLiteral("Генерируется  прерывание, когда установлен бит ORE в регистре USART_SR");
    // Over the box's caption, and just right of the box on the diagram.
    const QPoint beside = box->mapToParent(QPoint(box->width() + 2, 10));
    const std::pair<QWidget *, QPoint> places[] = {{box, QPoint(40, 10)},
                                                   {box->parentWidget(), beside}};
    for (auto [widget, at] : places) {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        EXPECT_EQ(QToolTip::text(), hint) << widget->objectName().toStdString();
    }
    QToolTip::hideText();
}

// USART2 and USART3 use their default pins; USART1 keeps its own pin group across the
// switches, its remap neither copied to the others nor reset.
TEST_F(UsartGui, EachUsartKeepsItsPinGroupAcrossSwitches)
{
    showTab("ts6");
    click("rb37");
    EXPECT_TRUE(checked("rb37"));
    EXPECT_FALSE(checked("rb36"));
    EXPECT_TRUE(pane("mmo7").contains("AFIO_MAPR_USART1_REMAP"));
    EXPECT_TRUE(pane("mmo7").contains("//Конфигурирование PORTB.6 для TX; PORTB.7 для RX "));

    pick("cbbUsartNumb", "USART3");
    EXPECT_TRUE(checked("rb36"));
    EXPECT_FALSE(checked("rb37"));
    EXPECT_FALSE(find<QWidget>("pnl53")->isVisible());
    EXPECT_EQ(caption("pnl49"), "PB10");
    EXPECT_EQ(caption("pnl48"), "PB11");
    EXPECT_EQ(caption("pnl52"), "PB13");
    EXPECT_EQ(caption("pnl51"), "PB14");
    EXPECT_TRUE(paneLines()[1].contains("USART3"));
    EXPECT_TRUE(pane("mmo7").contains("RCC_APB2ENR_IOPBEN"));
    EXPECT_FALSE(pane("mmo7").contains("REMAP"));

    pick("cbbUsartNumb", "USART1");
    EXPECT_TRUE(find<QWidget>("pnl53")->isVisible());
    EXPECT_TRUE(checked("rb37"));
    EXPECT_FALSE(checked("rb36"));
    EXPECT_EQ(caption("pnl49"), "PA9");
    EXPECT_EQ(caption("pnl51"), "PA12");
    EXPECT_TRUE(pane("mmo7").contains("//Конфигурирование PORTB.6 для TX; PORTB.7 для RX "));
    EXPECT_TRUE(window->settings().usart[0].settings.remap);
    EXPECT_FALSE(window->settings().usart[2].settings.remap);

    click("rb36");
    EXPECT_FALSE(checked("rb37"));
    EXPECT_FALSE(window->settings().usart[0].settings.remap);
    EXPECT_TRUE(pane("mmo7").contains("//Конфигурирование PORTA.9 для TX; PORTA.10 для RX "));
    EXPECT_TRUE(errors.isEmpty());
}

// Each USART holds all its own settings: switching back and forth shows each as it was left,
// its controls, its bus box and its code; nothing of one reaches another.
TEST_F(UsartGui, SwitchingShowsEachUsartsOwnSettings)
{
    showTab("ts6");
    // USART1: 115200 baud, 9 bits; USART2: 1 stop bit, the receiver off, the receive
    // interrupt; USART3 left at the start.
    pick("cbb34", "115200");
    click("rb39");
    pick("cbbUsartNumb", "USART2");
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "9600");
    EXPECT_TRUE(checked("rb38"));
    click("rb40");
    click("chk29");
    click("chk26");
    pick("cbbUsartNumb", "USART3");

    struct Shown {
        const char *usart, *baud, *word, *stop;
        bool receiver, rxne;
        const char *bus, *brr, *codeLine;
    };
    const Shown shown[] = {
        {"USART1", "115200", "rb39", "rb42", true, false, "PCLK2", "0x0045",
         "  USART1->CR1  |=   USART_CR1_M;                       //9 бит данных"},
        {"USART2", "9600", "rb38", "rb40", false, true, "PCLK1", "0x0341",
         "  USART2->CR1  |= USART_CR1_RXNEIE;                    //Прерывание по завершении приема"},
        {"USART3", "9600", "rb38", "rb42", true, false, "PCLK1", "0x0341",
         "  USART3->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2"},
    };
    for (int round = 0; round < 2; ++round)
        for (int i : {0, 2, 1, 0, 1, 2}) {
            const Shown &s = shown[i];
            pick("cbbUsartNumb", QString::fromLatin1(s.usart));
            SCOPED_TRACE(s.usart);
            EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), QString::fromLatin1(s.baud));
            EXPECT_TRUE(checked(s.word));
            EXPECT_TRUE(checked(s.stop));
            EXPECT_EQ(checked("chk29"), s.receiver);
            EXPECT_EQ(checked("chk26"), s.rxne);
            EXPECT_EQ(caption("lbl110"), QString::fromLatin1(s.bus));
            EXPECT_EQ(caption("lbl108"), QString::fromLatin1(s.brr));
            EXPECT_TRUE(paneLines().contains(QString::fromUtf8(s.codeLine))) << pane("mmo7").toStdString();
            EXPECT_EQ(paneLines()[1].contains(QString::fromLatin1(s.usart)), true);
        }
    const BoardSettings board = window->settings();
    EXPECT_EQ(board.usart[0].settings.baudText, "115200");
    EXPECT_EQ(board.usart[1].settings.stopBits, usart::StopBits::Stop1);
    EXPECT_EQ(board.usart[2].settings, usart::UsartSettings{});
    EXPECT_TRUE(errors.isEmpty());
}

// "В проекте": a user's own change of a setting puts the shown USART into the board and
// ticks its box; switching, the clock tab and opening a project tick nothing; unticking
// takes the USART out and keeps its settings.
TEST_F(UsartGui, UserChangeTicksTheShownUsartIntoTheBoard)
{
    showTab("ts6");
    auto inBoard = [&](int i) { return window->settings().usart[static_cast<std::size_t>(i)].inBoard; };
    EXPECT_FALSE(checked("chkBoardUsart"));
    EXPECT_EQ(find<QCheckBox>("chkBoardUsart")->text(), QStringLiteral("В проекте"));
    // The program's own changes: another USART shown, the clock tab's bus clocks.
    pick("cbbUsartNumb", "USART2");
    pick("cbbUsartNumb", "USART1");
    showTab("tsCLK");
    pick("cbb22", "делить на 2");
    showTab("ts6");
    EXPECT_FALSE(checked("chkBoardUsart"));
    EXPECT_FALSE(inBoard(0) || inBoard(1) || inBoard(2));

    // A typed rate ticks the box of the USART it was typed for, USART3's.
    pick("cbbUsartNumb", "USART3");
    typeBaud("19200");
    EXPECT_TRUE(checked("chkBoardUsart"));
    EXPECT_TRUE(inBoard(2));
    pick("cbbUsartNumb", "USART2");
    EXPECT_FALSE(checked("chkBoardUsart"));
    click("chk25");  // a box
    EXPECT_TRUE(checked("chkBoardUsart"));
    EXPECT_TRUE(inBoard(1));
    EXPECT_FALSE(inBoard(0));
    pick("cbbUsartNumb", "USART1");
    EXPECT_FALSE(checked("chkBoardUsart"));
    click("rb43");  // a radio button
    EXPECT_TRUE(checked("chkBoardUsart"));

    // Unticked: out of the board, its settings kept; a change puts it back in.
    click("chkBoardUsart");
    EXPECT_FALSE(inBoard(0));
    EXPECT_EQ(window->settings().usart[0].settings.stopBits, usart::StopBits::Stop1_5);
    EXPECT_TRUE(checked("rb43"));
    EXPECT_TRUE(pane("mmo7").contains("USART_CR2_STOP_0|USART_CR2_STOP_1"));
    click("rb41");
    EXPECT_TRUE(inBoard(0));

    // Opened: the first USART in the board is shown, with its box; a USART out of the board
    // keeps its settings and its box unticked.
    BoardSettings board;
    board.usart[0].settings.baudText = "57600";   // out of the board, changed
    board.usart[2].inBoard = true;
    board.usart[2].settings.baudText = "38400";
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("korvel-usart-board-%1.korvel")
                                                             .arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(project::SaveProject(path, board));
    ASSERT_TRUE(window->openProject(path));
    QFile::remove(path);
    EXPECT_EQ(find<QComboBox>("cbbUsartNumb")->currentIndex(), 2);
    EXPECT_TRUE(checked("chkBoardUsart"));
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "38400");
    pick("cbbUsartNumb", "USART1");
    EXPECT_FALSE(checked("chkBoardUsart"));
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "57600");
    EXPECT_EQ(window->settings().usart, board.usart);
    EXPECT_FALSE(window->isModified());

    // Nothing in the board: USART1 is shown.
    board.usart[2].inBoard = false;
    ASSERT_TRUE(project::SaveProject(path, board));
    pick("cbbUsartNumb", "USART3");
    ASSERT_TRUE(window->openProject(path));
    QFile::remove(path);
    EXPECT_EQ(find<QComboBox>("cbbUsartNumb")->currentIndex(), 0);
    EXPECT_FALSE(checked("chkBoardUsart"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Every setting of the tab regenerates the code at once and reaches its line.
TEST_F(UsartGui, EachSettingRegeneratesItsLine)
{
    showTab("ts6");
    struct Case {
        const char *control;
        const char *line;
    };
    const Case cases[] = {
        {"rb39", "  USART1->CR1  |=   USART_CR1_M;                       //9 бит данных"},
        {"rb38", "  USART1->CR1  &=  ~USART_CR1_M;                       //8 бит данных"},
        {"rb40", "  USART1->CR2  &=  ~USART_CR2_STOP;                    //Количество стоп-битов: 1"},
        {"rb41", "  USART1->CR2  |=   USART_CR2_STOP_0;                  //Количество стоп-битов: 0.5"},
        {"rb43", "  USART1->CR2  |=   USART_CR2_STOP_0|USART_CR2_STOP_1; //Количество стоп-битов: 1.5"},
        {"rb42", "  USART1->CR2  |=   USART_CR2_STOP_1;                  //Количество стоп-битов: 2"},
        {"chk27", "  USART1->CR1  &=  ~USART_CR1_UE;                      //Отключить модуль USART1"},
        {"chk28", "  USART1->CR1  &=  ~USART_CR1_TE;                      //Отключить передатчик"},
        {"chk29", "  USART1->CR1  &=  ~USART_CR1_RE;                      //Отключить приемник"},
        {"chk24", "  RCC->APB2ENR &=  ~RCC_APB2ENR_USART1EN;              //Отключить тактирование USART1"},
        {"chk25", "  USART1->CR1  |= USART_CR1_TCIE;                      //Прерывание по завершении передачи"},
        {"chk26", "  USART1->CR1  |= USART_CR1_RXNEIE;                    //Прерывание по завершении приема"},
    };
    for (const Case &c : cases) {
        find<QPlainTextEdit>("mmo7")->clear();
        click(c.control);
        EXPECT_TRUE(paneLines().contains(QString::fromUtf8(c.line))) << c.control;
    }
    EXPECT_EQ(caption("lbl113"), "0");
    EXPECT_FALSE(pane("mmo7").contains("_SendData"));
    EXPECT_TRUE(pane("mmo7").contains("void USART1_IRQHandler(void)"));
    click("chk24");
    EXPECT_EQ(caption("lbl113"), "1");

    // A typed rate is used as typed; a listed one picked from the list as well.
    typeBaud("31250");
    EXPECT_EQ(find<QComboBox>("cbb34")->currentIndex(), 2);
    EXPECT_TRUE(paneLines()[2].startsWith("//          31250 бод; 8 бит данных; "));
    EXPECT_EQ(caption("lbl108"), "0x0100");
    pick("cbb34", "115200");
    EXPECT_EQ(caption("lbl108"), "0x0045");
    EXPECT_TRUE(errors.isEmpty());
}

// A baud text, bus clock or rate the divisor cannot use: a message, the lines up to the
// pins, the bus box written, BRR, error and the clock bit as they were. The next good edit
// regenerates everything.
TEST_F(UsartGui, UnusableBaudOrBusClockKeepsWhatWasWritten)
{
    showTab("ts6");
    struct Case {
        const char *typed, *message;
    };
    const Case cases[] = {
        {"96x", "\"96x\" не является числом"},
        {"0", "Деление на ноль: скорость обмена 0 бод"},
        {"-96", "\"-96\": скорость обмена не может быть отрицательной"},
        {"99999999999", "\"99999999999\" не является 32-битным целым числом"},
        {" ", "\" \" не является числом"},
        // BRR cannot hold these divisors at the 8 MHz bus (before: 0x1E848 and 0x0000).
        {"64", "Скорость обмена 64 бод недостижима при частоте шины 8MHz: достижимы скорости "
               "от 123 до 500000 бод"},
        {"600000", "Скорость обмена 600000 бод недостижима при частоте шины 8MHz: достижимы "
                   "скорости от 123 до 500000 бод"},
    };
    QLineEdit *edit = find<QComboBox>("cbb34")->lineEdit();
    for (const Case &c : cases) {
        // Typed key by key, nothing is read; Enter reads the whole text once.
        const QString typed = QString::fromUtf8(c.typed);
        const QString brr = caption("lbl108"), error = caption("lbl114"), code = pane("mmo7");
        errors.clear();
        typeBaud(typed, false);
        EXPECT_TRUE(errors.isEmpty()) << c.typed;
        EXPECT_EQ(pane("mmo7"), code) << c.typed;
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), typed);
        ASSERT_EQ(errors.size(), 1) << c.typed;
        EXPECT_EQ(errors[0], QString::fromUtf8(c.message));
        EXPECT_EQ(paneLines().size(), 15) << c.typed;
        EXPECT_EQ(paneLines().last(), "  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние");
        EXPECT_EQ(caption("lbl108"), brr) << c.typed;
        EXPECT_EQ(caption("lbl114"), error) << c.typed;
    }

    // The slowest bus the clock tab makes (8 MHz / 512 / 16, its caption "0.000MHz")
    // reaches no rate near 9600: the run stops before BRR.
    typeBaud("9600");
    EXPECT_EQ(caption("lbl113"), "1");
    EXPECT_EQ(caption("lbl114"), "0.04");
    errors.clear();
    showTab("tsCLK");
    pick("cbb26", "Делить на 512");
    pick("cbb23", "делить на 16");
    showTab("ts6");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(caption("lbl111"), "0.000MHz");
    EXPECT_EQ(paneLines().size(), 15);
    click("chk24");  // the clock box goes off, but the run stops before its label
    EXPECT_EQ(errors.last(), "Скорость обмена 9600 бод недостижима при частоте шины 0.000MHz: "
                             "достижимы скорости от 1 до 61 бод");
    EXPECT_EQ(caption("lbl108"), "0x0341");
    EXPECT_EQ(caption("lbl114"), "0.04");
    EXPECT_EQ(caption("lbl113"), "1");
    EXPECT_EQ(paneLines().size(), 15);
    EXPECT_EQ(paneLines().last(), "  GPIOA->CRH   |=   GPIO_CRH_CNF10_0;                  //Вход, третье состояние");

    // HSI/2 x 9: 36 MHz (above the limit of STM32F100xx, yet a bus clock all the same).
    errors.clear();
    showTab("tsCLK");
    pick("cbb26", "Делить на 1");
    pick("cbb23", "делить на 1");
    pick("cbb19", "умножить на 9");
    click("rb27");
    showTab("ts6");
    pick("cbb34", "76800");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(caption("lbl108"), "0x01D5");
    EXPECT_EQ(caption("lbl114"), "-0.0533333333333333");
    EXPECT_EQ(caption("lbl113"), "0");
    EXPECT_EQ(paneLines().size(), 47);  // with the clock-disable line
    EXPECT_EQ(paneLines()[0], "//********************************************************************************");
}

// A typed rate is read when it is confirmed, by Enter or by leaving the field, once per
// change; before, every key ran the generator, so "9" and "96" of 9600 would be refused at
// an 8 MHz bus. Picking an item runs it at once.
TEST_F(UsartGui, TypedRateIsReadWhenConfirmed)
{
    showTab("ts6");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit *edit = find<QComboBox>("cbb34")->lineEdit();
    QPlainTextEdit *code = find<QPlainTextEdit>("mmo7");
    pick("cbb34", "2400");
    EXPECT_EQ(caption("lbl108"), "0x0D05");

    struct Case {
        const char *typed;
        std::function<void()> confirm;
        const char *brr;  // after the confirmation
        int messages;
    } cases[] = {
        {"9600", [&] { QTest::keyClick(edit, Qt::Key_Return); }, "0x0341", 0},
        {"115200", [&] { find<QComboBox>("cbbUsartNumb")->setFocus(); }, "0x0045", 0},
        {"64", [&] { QTest::keyClick(edit, Qt::Key_Return); }, "0x0045", 1},
        {"31250", [&] { find<QComboBox>("cbbUsartNumb")->setFocus(); }, "0x0100", 0},
    };
    for (const Case &c : cases) {
        errors.clear();
        edit->setFocus();
        const QString before = pane("mmo7"), brr = caption("lbl108");
        edit->selectAll();
        for (QChar key : QString::fromUtf8(c.typed)) {  // each key: nothing read
            QTest::keyClicks(edit, QString(key));
            EXPECT_TRUE(errors.isEmpty()) << c.typed;
            EXPECT_EQ(caption("lbl108"), brr) << c.typed;
            EXPECT_EQ(pane("mmo7"), before) << c.typed;
        }
        c.confirm();
        EXPECT_EQ(errors.size(), c.messages) << c.typed;
        EXPECT_EQ(caption("lbl108"), QString::fromUtf8(c.brr)) << c.typed;
        // Confirming the same text again reads nothing: no second message, no new run.
        code->setPlainText(QStringLiteral("kept"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        find<QComboBox>("cbbUsartNumb")->setFocus();
        EXPECT_EQ(errors.size(), c.messages) << c.typed;
        EXPECT_EQ(pane("mmo7"), "kept") << c.typed;
    }
    pick("cbb34", "4800");
    EXPECT_EQ(caption("lbl108"), "0x0683");
    EXPECT_TRUE(paneLines()[2].startsWith("//          4800 бод; "));
}

// The error text follows the user's decimal separator, and so does the reading of the bus
// clock.
TEST_F(UsartGui, ErrorTextInTheUsersNumberFormat)
{
    Diagram::setDecimalSeparator(",");
    showTab("tsCLK");
    type("cbb20", "13,5MHz");
    QTest::keyClick(find<QComboBox>("cbb20")->lineEdit(), Qt::Key_Return);
    click("rb28");
    ASSERT_EQ(caption("lbl49"), "13,5MHz");
    showTab("ts6");
    pick("cbb34", "38400");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(caption("lbl108"), "0x0160");
    EXPECT_EQ(caption("lbl114"), "-0,124444444444444");
}

// A baud text a USART cannot use stays that USART's: the others show their own rate and
// code; back on it, the run stops where it did, naming the USART the selector shows.
TEST_F(UsartGui, BadBaudTextStaysWithItsUsart)
{
    showTab("ts6");
    click("rb37");
    typeBaud("x");
    ASSERT_EQ(errors.size(), 1);
    errors.clear();
    pick("cbbUsartNumb", "USART2");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "9600");
    EXPECT_EQ(caption("pnl49"), "PA2");
    EXPECT_TRUE(checked("rb36"));
    EXPECT_EQ(paneLines().size(), 46);
    EXPECT_EQ(paneLines()[1], "//Function: инициализация модуля USART2                                         //");
    EXPECT_EQ(caption("lbl112"), "USART2EN[0] = ");

    pick("cbbUsartNumb", "USART1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "\"x\" не является числом");
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "x");
    EXPECT_TRUE(checked("rb37"));
    EXPECT_EQ(paneLines()[1], "//Function: инициализация модуля USART1                                         //");
    EXPECT_EQ(paneLines().last(), "  GPIOB->CRL   |=   GPIO_CRL_CNF7_0;                   //Вход, третье состояние");
    EXPECT_EQ(caption("lbl112"), "USART1EN[0] = ");

    errors.clear();
    typeBaud("9600");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(paneLines().size(), 47);  // with the remap line
}
