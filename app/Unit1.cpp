#include "app/Unit1.h"

#include "app/AdcPage.h"
#include "app/Diagram.h"
#include "app/RtcPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QCheckBox>
#include <QVBoxLayout>

#include "clock/ToolsClock.h"
#include "usart/Usart.h"

TForm1 *Form1 = nullptr;

namespace {

TForm1::ErrorSink &errorSink()
{
    static TForm1::ErrorSink sink = [](const QString &message) {
        QMessageBox::critical(Form1, QApplication::applicationDisplayName(), message);
    };
    return sink;
}

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/korvel-%1.png").arg(size), QSize(size, size));
    return icon;
}

QVBoxLayout *column(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A scroll box showing a light-green diagram area of `size`, `height` pixels high.
QScrollArea *scrollBox(QWidget *page, const char *name, const char *areaName, QSize size,
                       int height, QWidget **area)
{
    auto *box = new QScrollArea(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameShape(QFrame::NoFrame);
    *area = Diagram::area(nullptr, areaName, size);
    box->setWidget(*area);
    box->setFixedHeight(height);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Diagram::kBackground);
    box->setPalette(pal);
    return box;
}

// Below the diagram area `top`: a splitter bar `barHeight` pixels high sharing the height
// between the two (none when `barName` is null), and the code pane taking the rest.
QPlainTextEdit *underDiagram(QVBoxLayout *layout, QWidget *top, const char *barName, int barHeight,
                             QWidget **bar, const char *paneName)
{
    QWidget *page = layout->parentWidget();
    layout->addWidget(top);
    if (barName) {
        *bar = Diagram::splitBar(page, barName, top, barHeight);
        layout->addWidget(*bar);
    }
    QPlainTextEdit *pane = Diagram::codePane(page, paneName);
    layout->addWidget(pane, 1);
    return pane;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------

TForm1::TForm1(QWidget *parent, Build build) : QWidget(parent)
{
    Form1 = this;  // the window is reachable while its creation handler runs
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Korvel"));
    setFont(Diagram::uiFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    move(234, 128);
    resize(862, 597);

    auto *outer = column(this);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    PageControl1 = new QTabWidget(pnlMain);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column(pnlMain)->addWidget(PageControl1);

    auto page = [this](const char *name, const QString &caption) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, caption);
        return w;
    };
    ts11 = page("ts11", QStringLiteral("Порты"));
    tsCLK = page("tsCLK", QStringLiteral("Тактирование"));
    ts6 = page("ts6", QStringLiteral("USART"));
    ts8 = page("ts8", QStringLiteral("DMA1"));
    ts3 = new RtcPage(*this);
    PageControl1->addTab(ts3, QStringLiteral("RTC"));
    ts7 = new AdcPage(*this);
    PageControl1->addTab(ts7, QStringLiteral("ADC1"));
    ts1 = page("ts1", QStringLiteral("Справка"));

    layOutPortsPage();
    buildPortsTab();
    PageControl1->setCurrentIndex(0);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { handle([this] { PageControl1Change(); }); });

    remainingTabsBuilt_ = false;
    if (build == Build::Whole) buildRemainingTabs();
}

void TForm1::buildRemainingTabs()
{
    if (remainingTabsBuilt_) return;
    remainingTabsBuilt_ = true;
    layOutClockPage();
    buildClockTab();
    layOutUsartPage();
    buildUsartTab();
    layOutDmaPage();
    buildDmaTab();
    ts3->build();
    ts7->build();
    buildHelpTab();
    setWindowIcon(appIcon());

    handle([this] { FormCreate(); });
}

bool TForm1::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    // After the first frame is on the screen, and before the next input event.
    if (event->type() == QEvent::Paint && !remainingTabsBuilt_)
        QMetaObject::invokeMethod(this, &TForm1::buildRemainingTabs, Qt::QueuedConnection);
    return result;
}

TForm1::~TForm1()
{
    if (Form1 == this) Form1 = nullptr;
}

// ---- Tab pages: the diagram area above the code pane, as each tab lays them out ---------

// "Порты": scroll box with the pin diagram above the pane.
void TForm1::layOutPortsPage()
{
    scbPorts = scrollBox(ts11, "scbPorts", "pnlPortsDiagram", QSize(840, 320), 330,
                         &pnlPortsDiagram);
    mmo9 = underDiagram(column(ts11), scbPorts, nullptr, 0, nullptr, "mmo9");
}

// "Тактирование": tool bar, diagram panel (the STM32F103xx diagram inside it), splitter.
void TForm1::layOutClockPage()
{
    auto *layout = column(tsCLK);
    tlb1 = new QToolBar(tsCLK);
    tlb1->setObjectName(QStringLiteral("tlb1"));
    tlb1->setIconSize(QSize(16, 16));
    layout->addWidget(tlb1);
    auto gap = [this] {
        auto *w = new QWidget(tlb1);
        w->setFixedWidth(8);
        tlb1->addWidget(w);
    };
    gap();
    cbb25 = Diagram::dropDown(tlb1, "cbb25", {QStringLiteral("STM32F100xx"),
                                              QStringLiteral("STM32F103xx")}, 0, {});
    tlb1->addWidget(cbb25);
    gap();
    btn3 = new QToolButton(tlb1);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn3->setIcon(QIcon(QStringLiteral(":/icons/generate-16.png")));  // image 0 of il1
    btn3->setAutoRaise(true);
    btn3->setToolTip(QStringLiteral("Генерировать код настройки системы тактирования"));
    tlb1->addWidget(btn3);
    gap();
    chk23 = Diagram::checkBox(tlb1, "chk23", QStringLiteral("Автогенерация"), {});
    tlb1->addWidget(chk23);
    pnl8 = Diagram::area(tsCLK, "pnl8", QSize(854, 320));
    pnl8->setFixedHeight(320);
    pnl100 = Diagram::area(pnl8, "pnl100", QSize(854, 345));
    pnl100->hide();
    // The bus clock labels exist from the start; the clock diagram places them.
    lbl48 = Diagram::value(pnl8, "lbl48", QStringLiteral("8MHz"), {0, 0});
    lbl49 = Diagram::value(pnl8, "lbl49", QStringLiteral("8MHz"), {0, 0});
    lblPCLK1 = Diagram::value(pnl100, "lblPCLK1", QStringLiteral("8MHz"), {0, 0});
    lblPCLK2 = Diagram::value(pnl100, "lblPCLK2", QStringLiteral("8MHz"), {0, 0});
    mmo4 = underDiagram(layout, pnl8, "spl3", 3, &spl3, "mmo4");
}

// "USART": diagram panel, splitter.
void TForm1::layOutUsartPage()
{
    pnl46 = Diagram::area(ts6, "pnl46", QSize(854, 330));
    pnl46->setFixedHeight(330);
    cbbUsartNumb = Diagram::dropDown(pnl46, "cbbUsartNumb",
                                     {QStringLiteral("USART1"), QStringLiteral("USART2"),
                                      QStringLiteral("USART3")},
                                     0, QRect(8, 8, 80, 21));
    mmo7 = underDiagram(column(ts6), pnl46, "spl2", 3, &spl2, "mmo7");
}

// "DMA1": scroll box with the DMA1 diagram, a 4-pixel splitter.
void TForm1::layOutDmaPage()
{
    scbDma = scrollBox(ts8, "scbDma", "pnlDmaDiagram", QSize(840, 320), 330, &pnlDmaDiagram);
    mmo5 = underDiagram(column(ts8), scbDma, "spl1", 4, &spl1, "mmo5");
}

// ---- Error path --------------------------------------------------------------------------

void TForm1::setErrorSink(ErrorSink sink) { errorSink() = std::move(sink); }

void TForm1::reportError(const QString &message) { errorSink()(message); }

void TForm1::handle(const std::function<void()> &handler)
{
    ++handlerDepth_;
    try {
        handler();
        if (handlerDepth_ == 1) passOnError();  // a nested failure nobody passed on
    } catch (...) {
        if (handlerDepth_ > 1) {
            if (!pendingError_) pendingError_ = std::current_exception();
        } else {
            pendingError_ = nullptr;
            --handlerDepth_;
            reportError(messageOf(std::current_exception()));
            return;
        }
    }
    --handlerDepth_;
}

void TForm1::passOnError()
{
    if (!pendingError_) return;
    std::exception_ptr error = pendingError_;
    pendingError_ = nullptr;
    std::rethrow_exception(error);
}

void TForm1::setChecked(QAbstractButton *button, bool checked)
{
    if (button->isChecked() != checked) {
        if (!checked && button->autoExclusive()) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        } else {
            button->setChecked(checked);
        }
    }
    passOnError();
}

void TForm1::onClick(QAbstractButton *button, void (TForm1::*handler)())
{
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { handle([this, handler] { (this->*handler)(); }); });
}

void TForm1::onToggle(QAbstractButton *box, void (TForm1::*handler)())
{
    connect(box, &QAbstractButton::toggled, this,
            [this, handler] { handle([this, handler] { (this->*handler)(); }); });
}

void TForm1::onChosen(QRadioButton *radio, void (TForm1::*handler)())
{
    connect(radio, &QAbstractButton::toggled, this, [this, handler](bool checked) {
        if (checked) handle([this, handler] { (this->*handler)(); });
    });
}

void TForm1::onPicked(QComboBox *combo, void (TForm1::*handler)())
{
    connect(combo, &QComboBox::activated, this,
            [this, handler] { handle([this, handler] { (this->*handler)(); }); });
}

void TForm1::onEdited(QComboBox *combo, void (TForm1::*handler)())
{
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [this, handler] { handle([this, handler] { (this->*handler)(); }); });
}

void TForm1::onConfirmed(QComboBox *combo, void (TForm1::*handler)())
{
    QLineEdit *edit = combo->lineEdit();
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, handler] {
        if (!edit->isModified()) return;
        edit->setModified(false);
        handle([this, handler] { (this->*handler)(); });
    });
}

void TForm1::onValue(QSpinBox *spin, void (TForm1::*handler)())
{
    connect(spin, &QSpinBox::valueChanged, this,
            [this, handler] { handle([this, handler] { (this->*handler)(); }); });
}

// ---- Shell handlers ----------------------------------------------------------------------

void TForm1::FormCreate()
{
    FillPinTable_100();
    ToolsClock::IsF103 = 0;
    SelectDmaRequest();
}

usart::BusClockCaptions TForm1::busClocks() const
{
    return {Diagram::str(lbl48->text()), Diagram::str(lbl49->text()),
            Diagram::str(lblPCLK1->text()), Diagram::str(lblPCLK2->text())};
}

void TForm1::PageControl1Change()
{
    buildRemainingTabs();  // a tab in front is always built
    usart::UsartName = usart::UsartNameFor(cbbUsartNumb->currentIndex());
    const int index = PageControl1->currentIndex();
    const QString caption = PageControl1->tabText(index);
    if (caption == QLatin1String("USART")) GenerateUsartCode();
    if (caption == QLatin1String("RTC")) ts3->GenerateRtcCode();
    if (index == 5) ts7->GenerateSampleTimeCode();
}
