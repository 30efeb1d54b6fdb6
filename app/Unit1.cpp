#include "app/Unit1.h"

#include "app/AdcPage.h"
#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "app/DmaPage.h"
#include "app/HelpPage.h"
#include "app/PortsPage.h"
#include "app/RtcPage.h"
#include "app/UsartPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

#include "clock/ToolsClock.h"
#include "gpio/PinPlan.h"
#include "usart/Usart.h"

TForm1 *Form1 = nullptr;

namespace {

TForm1::ErrorSink &errorSink()
{
    static TForm1::ErrorSink sink = [](const QString &message) {
        std::unique_ptr<QMessageBox> box(TForm1::errorBox(message));
        box->exec();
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

// The program's icon in the sizes it ships, each picture read when a size of it is first
// asked for: reading all seven at start would cost a third of building the window.
class AppIconEngine : public QIconEngine {
public:
    QIconEngine *clone() const override { return new AppIconEngine; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : kSizes) sizes << QSize(size, size);
        return sizes;
    }
    QPixmap pixmap(const QSize &wanted, QIcon::Mode, QIcon::State) override
    {
        int size = kSizes.back();
        for (int s : kSizes)
            if (s >= std::max(wanted.width(), wanted.height())) {
                size = s;
                break;
            }
        const QString path = QStringLiteral(":/icons/korvel-%1.png").arg(size);
        QPixmap picture;
        if (!QPixmapCache::find(path, &picture)) {
            picture.load(path);
            QPixmapCache::insert(path, picture);
        }
        return picture.size() == wanted ? picture
                                        : picture.scaled(wanted, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    static constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};
};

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

    auto column = [](QWidget *w) {
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    column(this)->addWidget(pnlMain);
    PageControl1 = new QTabWidget(pnlMain);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column(pnlMain)->addWidget(PageControl1);

    // Each page is built by build(): the front one now, the others with buildRemainingTabs.
    ts11 = new PortsPage(*this, [this] { return pinClaims(); });
    PageControl1->addTab(ts11, QStringLiteral("Порты"));
    tsCLK = new ClockPage(*this);
    PageControl1->addTab(tsCLK, QStringLiteral("Тактирование"));
    ts6 = new UsartPage(*this, [this] { return tsCLK->busClocks(); });
    tsCLK->usartOfUsartTab = [this] { return ts6->selectedUsart(); };
    PageControl1->addTab(ts6, QStringLiteral("USART"));
    ts8 = new DmaPage(*this, [this] { return ts7->regularDma(); });
    PageControl1->addTab(ts8, QStringLiteral("DMA1"));
    ts3 = new RtcPage(*this);
    PageControl1->addTab(ts3, QStringLiteral("RTC"));
    ts7 = new AdcPage(*this, [this] { return tsCLK->adcClock(); });
    PageControl1->addTab(ts7, QStringLiteral("ADC1"));
    ts1 = new HelpPage(*this, [this] { return ts11->planView().marked; });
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
    ts7->build();
    ts1->build();
    setWindowIcon(QIcon(new AppIconEngine));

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

// ---- Error path --------------------------------------------------------------------------

void TForm1::setErrorSink(ErrorSink sink) { errorSink() = std::move(sink); }

void TForm1::reportError(const QString &message) { errorSink()(message); }

QMessageBox *TForm1::errorBox(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
                                message, QMessageBox::Ok, Form1);
    // The message quotes what the user typed: shown as typed, never read as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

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

// ---- Shell handlers ----------------------------------------------------------------------

void TForm1::FormCreate()
{
    ts1->FillPinTable_100();
    ToolsClock::IsF103 = 0;
    ts8->SelectDmaRequest();
    ts11->ShowPlan();  // the other tabs are built now: their claims as they start
}

gpio::OtherTabClaims TForm1::pinClaims() const
{
    gpio::OtherTabClaims claims;
    claims.line = ToolsClock::IsF103 ? Help::DeviceLine::F103 : Help::DeviceLine::F100;
    claims.usart = ts6->isBuilt() ? ts6->selectedUsart() : 0;
    claims.usart1Remap = ts6->usart1Remapped();
    claims.regularChannels = ts7->regularChannels();
    claims.injectedChannels = ts7->injectedChannels();
    claims.hseOn = tsCLK->hseOn();
    claims.lseOn = ts3->runsOnLse();
    return claims;
}

void TForm1::PageControl1Change()
{
    buildRemainingTabs();  // a tab in front is always built
    usart::UsartName = usart::UsartNameFor(ts6->selectedUsart());
    const int index = PageControl1->currentIndex();
    const QString caption = PageControl1->tabText(index);
    if (caption == QLatin1String("USART")) ts6->GenerateUsartCode();
    if (caption == QLatin1String("RTC")) ts3->GenerateRtcCode();
    if (caption == QLatin1String("DMA1")) ts8->ShowAdcRequest();
    if (index == 5) {
        ts7->GenerateSampleTimeCode();
        ts7->followDeviceLine();
    }
    // The plan and the pinout show the other tabs' claims as they are now.
    if (caption == QStringLiteral("Порты")) ts11->ShowPlan();
    if (caption == QStringLiteral("Справка")) ts1->MarkConflicts();
}
