#include "app/Unit1.h"

#include "app/AdcPage.h"
#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "app/DmaPage.h"
#include "app/HelpPage.h"
#include "app/PortsPage.h"
#include "app/RtcPage.h"
#include "app/UsartPage.h"
#include "core/Registry.h"
#include "project/Project.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>

#include "clock/ToolsClock.h"
#include "gpio/PinPlan.h"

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

TForm1::TForm1(QWidget *parent, Build build, const std::vector<TabEntry> &tabs,
               const std::function<void()> &facesReady)
    : QWidget(parent), tabs_(tabs)
{
    Form1 = this;  // the window is reachable while its creation handler runs
    setObjectName(QStringLiteral("Form1"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAcceptDrops(true);
    move(234, 128);
    resize(862, 597);

    auto column = [](QWidget *w) {
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    QVBoxLayout *outer = column(this);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    PageControl1 = new QTabWidget(pnlMain);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column(pnlMain)->addWidget(PageControl1);
    // The board's check sits right of the tabs, its list under them.
    buildBoardCheck();
    PageControl1->setCornerWidget(btnBoardCheck, Qt::TopRightCorner);
    pnlMain->layout()->addWidget(lstBoardCheck);
    // The menu bar sits in the tab row, left of the tabs: the tabs keep the whole height of
    // the window the diagrams are laid out for. Its pictures load the image format plugins,
    // which StartWarmUp reads meanwhile: it comes after the board's check.
    buildMenu();
    PageControl1->setCornerWidget(mnbMain, Qt::TopLeftCorner);
    updateTitle();

    // From here on captions are measured: in the window's face.
    if (facesReady) facesReady();
    setFont(Diagram::uiFont());

    // Each page is built by build(): the front one now, the others with buildRemainingTabs.
    makePages();
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { handle([this] { PageControl1Change(); }); });

    remainingTabsBuilt_ = false;
    if (build == Build::Whole) buildRemainingTabs();
}

namespace {

template <class P> P *pageOf(const std::vector<Page *> &pages)
{
    for (Page *page : pages)
        if (auto *p = dynamic_cast<P *>(page)) return p;
    return nullptr;
}

}  // namespace

void TForm1::makePages()
{
    for (const TabEntry &tab : tabs_) {
        Page *page = tab.make(*this, tab.objectName);
        pages_.push_back(page);
        PageControl1->addTab(page, QString::fromUtf8(tab.caption));
    }
    ts11 = pageOf<PortsPage>(pages_);
    tsCLK = pageOf<ClockPage>(pages_);
    ts6 = pageOf<UsartPage>(pages_);
    ts8 = pageOf<DmaPage>(pages_);
    ts3 = pageOf<RtcPage>(pages_);
    ts7 = pageOf<AdcPage>(pages_);
    ts1 = pageOf<HelpPage>(pages_);
    // What the other tabs use of the clock tab.
    if (tsCLK)
        for (Page *page : pages_)
            if (page != tsCLK)
                tsCLK->feed().subscribe([page](const ToolsClock::ClockOutputs &clock) { page->setClock(clock); });
    // Channel 1 of DMA1 as ADC1's regular group uses it.
    if (ts8 && ts7) {
        AdcPage *adcPage = ts7;
        ts8->setAdcDma([adcPage] { return adcPage->regularDma(); });
    }
    // The board, whose instances claim pins of the port tab's plan; the plan's conflicts, for
    // the pinout.
    if (ts11) {
        ts11->setBoard([this] { return settings(); });
        ts11->setDebugPortFeed([this](gpio::DebugPort port) {
            for (Page *page : pages_)
                if (page != ts11) page->setDebugPort(port);
        });
        if (ts1) {
            PortsPage *portsPage = ts11;
            ts1->setMarked([portsPage] { return portsPage->planView().marked; });
        }
    }
    pages_.front()->build();
    PageControl1->setCurrentIndex(0);
}

void TForm1::buildRemainingTabs()
{
    if (remainingTabsBuilt_) return;
    remainingTabsBuilt_ = true;
    for (Page *page : pages_) page->build();
    setWindowIcon(QIcon(new AppIconEngine));

    handle([this] { FormCreate(); });
    updateBoardCheck();
    if (!openWhenBuilt_.isEmpty()) openWhenBuilt(std::exchange(openWhenBuilt_, QString()));
}

void TForm1::openWhenBuilt(const QString &path)
{
    if (!remainingTabsBuilt_) {
        openWhenBuilt_ = path;
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, path] { handle([this, path] { openProjectAsked(path); }); },
        Qt::QueuedConnection);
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
    writeRecent();  // a project opened just before the window closes is still remembered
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
    if (ts1) ts1->FillPinTable_100();
    if (ts8) ts8->SelectDmaRequest();
    if (ts11) ts11->ShowPlan();  // the other tabs are built now: their claims as they start
    boardShape_.clear();  // the pages are new: tell them the board
    followBoard(settings());
}

// Which instances are in the board, by the registry's descriptors: when that changes, the
// pages that show something of every instance in the board follow (the conditions panel's
// baud-rate rows; the plan's table, when it is in front: it is refreshed on coming to the
// front too).
void TForm1::followBoard(const BoardSettings &board)
{
    std::vector<bool> shape;
    for (const core::Peripheral *peripheral : core::Registry())
        for (int i = 0; i < peripheral->instances; ++i) shape.push_back(peripheral->inBoard(board, i));
    if (shape == boardShape_) return;
    boardShape_ = std::move(shape);
    if (tsCLK) tsCLK->boardChanged(board);
    if (ts11 && PageControl1->currentWidget() == ts11) ts11->ShowPlan();
}

// Every page hears of the switch, then the page in front regenerates what it regenerates on
// coming to the front.
void TForm1::PageControl1Change()
{
    buildRemainingTabs();  // a tab in front is always built
    for (Page *page : pages_) page->anyTabShown();
    if (auto *front = dynamic_cast<Page *>(PageControl1->currentWidget())) front->broughtToFront();
}
