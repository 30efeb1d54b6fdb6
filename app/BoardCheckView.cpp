// The board's check in the window: the button beside the tabs and the list of verdicts.
#include "app/Page.h"
#include "app/Unit1.h"

#include "core/BoardCheck.h"
#include "core/Registry.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

double luminance(const QColor &colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The red nearest to pure red that reads at 4.5:1 (with a little to spare) on every one of
// `grounds`: darker on light grounds, lighter on dark ones.
QColor readableRed(std::initializer_list<QColor> grounds)
{
    double light = 0;
    for (const QColor &g : grounds) light += luminance(g);
    const bool darken = light / static_cast<double>(grounds.size()) > 0.18;
    QColor best(255, 0, 0);
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor red = darken ? QColor::fromRgbF(float(1 - t), 0, 0)
                                  : QColor::fromRgbF(1, float(t), float(t));
        best = red;
        if (std::all_of(grounds.begin(), grounds.end(),
                        [&](const QColor &g) { return contrast(red, g) >= 4.6; }))
            break;
    }
    return best;
}

// The button repaints its red whenever the palette in use changes.
class PaletteWatch : public QObject {
public:
    PaletteWatch(QObject *parent, std::function<void()> changed)
        : QObject(parent), changed_(std::move(changed))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            if (!busy_) {
                busy_ = true;
                changed_();
                busy_ = false;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
    bool busy_ = false;
};

// The check's button asks for its whole text beside the tabs, but sets no minimum width to
// the window: a small window keeps its size, its tab bar scrolling as it does without it.
class CheckButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

}  // namespace

void TForm1::buildBoardCheck()
{
    btnBoardCheck = new CheckButton(QString::fromUtf8(core::CheckSummary({}).c_str()), this);
    btnBoardCheck->setObjectName(QStringLiteral("btnBoardCheck"));
    btnBoardCheck->setFlat(true);
    // Like the menu bar on the other side of the tabs, it stays out of the pages' Tab order.
    btnBoardCheck->setFocusPolicy(Qt::NoFocus);
    // From the keyboard it is F8, which shows the list with its first row in focus.
    btnBoardCheck->setToolTip(QStringLiteral("Показать или скрыть замечания проверки платы (F8)"));
    auto *key = new QShortcut(QKeySequence(Qt::Key_F8), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, btnBoardCheck, &QPushButton::click);
    connect(btnBoardCheck, &QPushButton::clicked, this, [this] {
        handle([this] {
            lstBoardCheck->setVisible(!lstBoardCheck->isVisible());
            if (lstBoardCheck->isVisible()) {
                if (lstBoardCheck->currentRow() < 0 && lstBoardCheck->count() > 0)
                    lstBoardCheck->setCurrentRow(0);
                lstBoardCheck->setFocus(Qt::OtherFocusReason);
            }
        });
    });

    lstBoardCheck = new QListWidget(this);
    lstBoardCheck->setObjectName(QStringLiteral("lstBoardCheck"));
    lstBoardCheck->setFixedHeight(110);
    lstBoardCheck->setWordWrap(true);
    lstBoardCheck->hide();
    // A double click, or Enter, on a row.
    connect(lstBoardCheck, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        handle([this, item] { showVerdict(lstBoardCheck->row(item)); });
    });

    auto *watch = new PaletteWatch(this, [this] { paintBoardCheck(); });
    btnBoardCheck->installEventFilter(watch);
    lstBoardCheck->installEventFilter(watch);
}

void TForm1::updateBoardCheck() { checkBoard(settings()); }

void TForm1::checkBoard(const BoardSettings &board)
{
    // Most changes leave the board as it was checked (a tab shown, a pane scrolled).
    if (boardChecked_ && board == checkedBoard_) return;
    checkedBoard_ = board;
    boardChecked_ = true;
    std::vector<core::Verdict> verdicts = core::CheckBoard(board);
    const bool same = verdicts.size() == verdicts_.size() &&
                      std::equal(verdicts.begin(), verdicts.end(), verdicts_.begin(),
                                 [](const core::Verdict &a, const core::Verdict &b) {
                                     return a.severity == b.severity && a.text == b.text &&
                                            a.peripheral == b.peripheral &&
                                            a.instance == b.instance && a.setting == b.setting;
                                 });
    if (same) return;
    verdicts_ = std::move(verdicts);
    btnBoardCheck->setText(QString::fromStdString(core::CheckSummary(verdicts_)));
    const int current = lstBoardCheck->currentRow();
    lstBoardCheck->clear();
    for (const core::Verdict &v : verdicts_) {
        QString word = QString::fromUtf8(core::SeverityWord(v.severity));
        word[0] = word[0].toUpper();
        auto *item = new QListWidgetItem(word + QStringLiteral(": ") + QString::fromStdString(v.text));
        lstBoardCheck->addItem(item);
    }
    if (current >= 0 && current < lstBoardCheck->count()) lstBoardCheck->setCurrentRow(current);
    paintBoardCheck();
}

void TForm1::paintBoardCheck()
{
    const bool error = core::CountOf(verdicts_, core::Verdict::Severity::Error) > 0;
    if (!error) {
        if (btnBoardCheck->testAttribute(Qt::WA_SetPalette)) btnBoardCheck->setPalette(QPalette());
    } else {
        const QWidget *around = btnBoardCheck->parentWidget() ? btnBoardCheck->parentWidget() : this;
        QPalette pal = around->palette();
        const QColor ink = readableRed({pal.color(QPalette::Button), pal.color(QPalette::Window)});
        if (!btnBoardCheck->testAttribute(Qt::WA_SetPalette) ||
            btnBoardCheck->palette().color(QPalette::Active, QPalette::ButtonText) != ink) {
            QPalette own;  // only the text's colour is the button's own; the rest inherited
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                own.setColor(group, QPalette::ButtonText, ink);
            btnBoardCheck->setPalette(own);
        }
    }

    const QPalette &list = lstBoardCheck->palette();
    const QColor rowRed = readableRed({list.color(QPalette::Base), list.color(QPalette::AlternateBase)});
    for (int i = 0; i < lstBoardCheck->count() && i < static_cast<int>(verdicts_.size()); ++i) {
        QListWidgetItem *item = lstBoardCheck->item(i);
        if (verdicts_[static_cast<std::size_t>(i)].severity == core::Verdict::Severity::Error)
            item->setForeground(rowRed);
        else
            item->setForeground(QBrush());
    }
}

void TForm1::showVerdict(int row)
{
    if (row < 0 || row >= static_cast<int>(verdicts_.size())) return;
    const core::Verdict verdict = verdicts_[static_cast<std::size_t>(row)];
    const core::Peripheral *peripheral = core::FindPeripheral(verdict.peripheral);
    if (!peripheral || peripheral->tab.empty()) return;
    const auto at = std::find_if(pages_.begin(), pages_.end(), [&](const Page *page) {
        return page->objectName() == QString::fromStdString(peripheral->tab);
    });
    if (at == pages_.end()) return;
    Page *page = *at;
    PageControl1->setCurrentWidget(page);
    page->showInstance(verdict.instance);
    page->focusSetting(verdict.setting);
}
