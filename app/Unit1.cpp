#include "app/Unit1.h"

#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "app/DmaPage.h"
#include "app/HelpPage.h"
#include "app/PortsPage.h"
#include "app/RtcPage.h"
#include "app/UsartPage.h"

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
    ts11 = new PortsPage(*this);
    PageControl1->addTab(ts11, QStringLiteral("Порты"));
    tsCLK = new ClockPage(*this);
    PageControl1->addTab(tsCLK, QStringLiteral("Тактирование"));
    ts6 = new UsartPage(*this, [this] { return busClocks(); });
    PageControl1->addTab(ts6, QStringLiteral("USART"));
    ts8 = new DmaPage(*this);
    PageControl1->addTab(ts8, QStringLiteral("DMA1"));
    ts3 = new RtcPage(*this);
    PageControl1->addTab(ts3, QStringLiteral("RTC"));
    ts7 = page("ts7", QStringLiteral("ADC1"));
    ts1 = new HelpPage(*this);
    PageControl1->addTab(ts1, QStringLiteral("Справка"));

    ts11->build();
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
    tsCLK->build();
    ts6->build();
    ts8->build();
    ts3->build();
    layOutAdcPage();
    buildAdcTab();
    connect(pgc1, &QTabWidget::currentChanged, this, [this] { handle([this] { pgc1Change(); }); });
    ts1->build();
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

// "ADC1": scroll box holding the inner tab set; five panes in one place below it.
void TForm1::layOutAdcPage()
{
    auto *layout = column(ts7);
    scbAdc = new QScrollArea(ts7);
    scbAdc->setObjectName(QStringLiteral("scbAdc"));
    scbAdc->setFrameShape(QFrame::NoFrame);
    scbAdc->setWidgetResizable(true);
    scbAdc->setFixedHeight(340);
    pgc1 = new QTabWidget;
    pgc1->setObjectName(QStringLiteral("pgc1"));
    scbAdc->setWidget(pgc1);
    layout->addWidget(scbAdc);
    auto subTab = [this](const char *name, const QString &caption) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        pgc1->addTab(w, caption);
        return w;
    };
    ts2 = subTab("ts2", QStringLiteral("Время преобразования"));
    ts4 = subTab("ts4", QStringLiteral("Регулярная группа"));
    ts5 = subTab("ts5", QStringLiteral("Инжектированная группа"));
    ts9 = subTab("ts9", QStringLiteral("Оконный компаратор"));
    ts10 = subTab("ts10", QStringLiteral("Полный код"));
    mmo2 = Diagram::codePane(ts7, "mmo2");
    mmo1 = Diagram::codePane(ts7, "mmo1");
    mmo10 = Diagram::codePane(ts7, "mmo10");
    mmo11 = Diagram::codePane(ts7, "mmo11");
    mmo12 = Diagram::codePane(ts7, "mmo12");
    for (QPlainTextEdit *pane : {mmo2, mmo1, mmo10, mmo11, mmo12}) {
        layout->addWidget(pane, 1);
        pane->setVisible(pane == mmo2);
    }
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
    ts1->FillPinTable_100();
    ToolsClock::IsF103 = 0;
    ts8->SelectDmaRequest();
}

usart::BusClockCaptions TForm1::busClocks() const
{
    return tsCLK->busClocks();
}

void TForm1::PageControl1Change()
{
    buildRemainingTabs();  // a tab in front is always built
    usart::UsartName = usart::UsartNameFor(ts6->selectedUsart());
    const int index = PageControl1->currentIndex();
    const QString caption = PageControl1->tabText(index);
    if (caption == QLatin1String("USART")) ts6->GenerateUsartCode();
    if (caption == QLatin1String("RTC")) ts3->GenerateRtcCode();
    if (index == 5) GenerateSampleTimeCode();
}
