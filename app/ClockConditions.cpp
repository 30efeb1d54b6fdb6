#include "app/ClockConditions.h"

#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
#include "core/Board.h"
#include "core/Numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Diagram::qs;
using Diagram::str;
using ToolsClock::Bound;
using ToolsClock::ConditionClock;
using ToolsClock::DeviceLine;
using ToolsClock::SystemClockSource;

namespace {

const char *const kClockNames[] = {"Sysclk", "Hclk", "Pclk1", "Pclk2", "Adcclk", "Usbclk"};

// The table's columns: the setting and its clocks, then each USART's BRR and error.
enum Column { Crystal, Source, PllDivider, PllFactor, Sys, Hclk, Pclk1, Pclk2, Adc, Usb, Baud };
constexpr int kColumns = Baud + 2 * ToolsClock::kConditionUsarts;
int brrColumn(int usart) { return Baud + 2 * usart; }
int errorColumn(int usart) { return Baud + 2 * usart + 1; }

QString pllDividerText(const ToolsClock::ConditionRow &row, DeviceLine line)
{
    const ToolsClock::ClockSetting &s = row.setting;
    if (!s.pllInUse) return QStringLiteral("—");
    if (!s.pllFromHse) return QStringLiteral("HSI/2");
    const int divisor = line == DeviceLine::F103 ? (s.pllXtpre ? 2 : 1) : s.prediv1 + 1;
    return QStringLiteral("HSE/%1").arg(divisor);
}

QStringList rowTexts(const ToolsClock::ConditionRow &row, DeviceLine line, const std::string &sep)
{
    auto mhz = [&sep](long double v) { return qs(ToolsClock::FormatFrequencyText(v, sep)); };
    const ToolsClock::ClockSetting &s = row.setting;
    QStringList cells(kColumns);
    cells[Crystal] = qs(row.hse);
    cells[Source] = s.source == SystemClockSource::Hsi   ? QStringLiteral("HSI")
                    : s.source == SystemClockSource::Hse ? QStringLiteral("HSE")
                                                         : QStringLiteral("PLL");
    cells[PllDivider] = pllDividerText(row, line);
    cells[PllFactor] = s.pllInUse ? QStringLiteral("×%1").arg(s.pllMul + 2) : QStringLiteral("—");
    cells[Sys] = mhz(row.sysclk), cells[Hclk] = mhz(row.hclk), cells[Pclk1] = mhz(row.pclk1);
    cells[Pclk2] = mhz(row.pclk2), cells[Adc] = mhz(row.adcclk);
    cells[Usb] = row.usbclk ? mhz(*row.usbclk) : QStringLiteral("—");
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
        const std::optional<usart::BaudRateDivisor> &divisor = row.divisor[static_cast<std::size_t>(u)];
        const long double error = row.baudError[static_cast<std::size_t>(u)];
        cells[brrColumn(u)] = divisor ? qs(usart::BrrText(divisor->brr)) : QStringLiteral("—");
        cells[errorColumn(u)] = divisor ? qs(Numbers::FormatGeneral(std::round(error * 1000) / 1000, sep) + "%")
                                        : QStringLiteral("—");
    }
    return cells;
}

}  // namespace

ConditionsPanel::ConditionsPanel(QWidget *parent, Hooks hooks, const ToolsClock::ConditionSettings &choices)
    : QFrame(parent), hooks_(std::move(hooks)), choices_(choices)
{
    setObjectName(QStringLiteral("pnlSolve"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(1);

    // The clocks, three to a row: name, condition, value.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    const QStringList bounds = {QStringLiteral("любая"), QStringLiteral("="), QStringLiteral("не меньше"),
                                QStringLiteral("не больше")};
    for (int i = 0; i < ToolsClock::kConditionClocks; ++i) {
        const QString name = QString::fromLatin1(ToolsClock::ConditionClockName(static_cast<ConditionClock>(i)));
        const QByteArray suffix = kClockNames[i];
        names_[i] = new QLabel(name + QLatin1Char(':'), this);
        names_[i]->setObjectName(QStringLiteral("lblCond") + QLatin1String(suffix));
        bounds_[i] = Diagram::dropDown(this, ("cbbCond" + suffix).constData(), bounds, 0, {});
        bounds_[i]->setToolTip(QStringLiteral("Условие на частоту %1: любая, равна, не меньше или не больше значения справа").arg(name));
        values_[i] = Diagram::editable(this, ("cbbCondVal" + suffix).constData(), {}, -1, {});
        values_[i]->setMinimumContentsLength(7);
        values_[i]->setToolTip(QStringLiteral("Частота %1 в MHz, например \"36\" или \"4,5MHz\"").arg(name));
        names_[i]->setBuddy(bounds_[i]);
        const int row = i / 3, col = (i % 3) * 3;
        grid->addWidget(names_[i], row, col);
        grid->addWidget(bounds_[i], row, col + 1);
        grid->addWidget(values_[i], row, col + 2);
        // A value typed beside "любая" means the user wants it: the condition becomes "=".
        QComboBox *bound = bounds_[i];
        connect(values_[i]->lineEdit(), &QLineEdit::textEdited, this, [bound](const QString &text) {
            if (bound->currentIndex() == 0 && !text.trimmed().isEmpty()) bound->setCurrentIndex(1);
        });
    }
    grid->setColumnStretch(9, 1);
    column->addLayout(grid);

    // A row for each USART in the board (its rate and largest error), the crystal, the buttons.
    auto *line = usartRows_ = new QGridLayout;
    line->setHorizontalSpacing(4);
    line->setVerticalSpacing(1);
    const QStringList rates = {QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
                               QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("28800"),
                               QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("76800"),
                               QStringLiteral("115200")};
    const QStringList errors = {qs(ToolsClock::kAnyError), QStringLiteral("0,5"), QStringLiteral("1"),
                                QStringLiteral("2")};
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
        const auto i = static_cast<std::size_t>(u);
        // USART1's fields keep their names; USART2's and USART3's carry their USART.
        const QString usart = QStringLiteral("USART%1").arg(u + 1);
        const QString suffix = u == 0 ? QString() : QStringLiteral("Usart%1").arg(u + 1);
        const QString bus = u == 0 ? QStringLiteral("PCLK2") : QStringLiteral("PCLK1");
        usartNames_[i] = new QLabel(usart + QStringLiteral(", бод:"), this);
        usartNames_[i]->setObjectName(u == 0 ? QStringLiteral("lblCondUsart") : QStringLiteral("lblCondUsart%1").arg(u + 1));
        bauds_[i] = Diagram::editable(this, ("cbbCondBaud" + suffix).toLatin1().constData(), rates, 2, {});
        bauds_[i]->setMinimumContentsLength(7);
        bauds_[i]->setToolTip(QStringLiteral("Скорость обмена %1; его делитель BRR считается от частоты его шины, %2")
                                  .arg(usart, bus));
        usartNames_[i]->setBuddy(bauds_[i]);
        errorNames_[i] = new QLabel(QStringLiteral("ошибка не больше, %:"), this);
        errorNames_[i]->setObjectName("lblCondBaudError" + suffix);
        baudErrors_[i] = Diagram::editable(this, ("cbbCondBaudError" + suffix).toLatin1().constData(), errors, 0, {});
        baudErrors_[i]->setMinimumContentsLength(6);
        baudErrors_[i]->setToolTip(QStringLiteral("Наибольшая ошибка скорости обмена %1 в процентах (любого знака), "
                                                  "или \"любая\"").arg(usart));
        errorNames_[i]->setBuddy(baudErrors_[i]);
    }
    line->setColumnMinimumWidth(4, 8);
    auto *crystalName = new QLabel(QStringLiteral("Кварц:"), this);
    crystalName->setObjectName(QStringLiteral("lblCondCrystal"));
    cbbCondCrystal = Diagram::dropDown(this, "cbbCondCrystal",
                                       {QStringLiteral("как на схеме"), QStringLiteral("любой из списка")}, 0, {});
    cbbCondCrystal->setToolTip(QStringLiteral("\"как на схеме\": кварц HSE не меняется; \"любой из списка\": "
                                              "можно взять и другой кварц из списка HSE"));
    crystalName->setBuddy(cbbCondCrystal);
    btnSolveFind = Diagram::button(this, "btnSolveFind", QStringLiteral("Найти"), {});
    btnSolveFind->setToolTip(QStringLiteral("Найти до десяти настроек, при которых выполнены все условия и "
                                            "пределы схемы и PLL, лучшие первыми"));
    btnSolveApply = Diagram::button(this, "btnSolveApply", QStringLiteral("Применить"), {});
    btnSolveApply->setToolTip(QStringLiteral("Установить выбранную в таблице настройку на схеме и написать "
                                             "весь код InitClk"));
    btnSolveApply->setEnabled(false);
    line->addWidget(crystalName, 0, 5);
    line->addWidget(cbbCondCrystal, 0, 6);
    line->setColumnStretch(7, 1);
    line->addWidget(btnSolveFind, 0, 8);
    line->addWidget(btnSolveApply, 0, 9);
    column->addLayout(line);

    QStringList headers = {QStringLiteral("Кварц"),  QStringLiteral("Источник"), QStringLiteral("Делитель"),
                           QStringLiteral("PLL"),    QStringLiteral("SYSCLK"),   QStringLiteral("HCLK"),
                           QStringLiteral("PCLK1"),  QStringLiteral("PCLK2"),    QStringLiteral("ADCCLK"),
                           QStringLiteral("USBCLK")};
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) headers << QStringLiteral("BRR") << QStringLiteral("Ошибка");
    lstSolutions = Diagram::table(this, "lstSolutions", headers);
    lstSolutions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSolutions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSolutions->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSolutions->setTabKeyNavigation(false);
    lstSolutions->verticalHeader()->setDefaultSectionSize(lstSolutions->fontMetrics().height() + 2);
    lstSolutions->verticalHeader()->setMinimumWidth(lstSolutions->fontMetrics().horizontalAdvance(QStringLiteral("10")) + 8);
    // Each column as wide as its caption and cells, the room left shared out.
    lstSolutions->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const int headerHeight = lstSolutions->fontMetrics().height() + 4;
    lstSolutions->horizontalHeader()->setFixedHeight(headerHeight);
    // Three rows in view, the others a scroll away: with the panel open the whole diagram and
    // three lines of the pane still fit the window at its start size.
    const int resultHeight = headerHeight +
                             3 * lstSolutions->verticalHeader()->defaultSectionSize() +
                             2 * lstSolutions->frameWidth() + 2;
    lstSolutions->setFixedHeight(resultHeight);
    lstSolutions->setToolTip(QStringLiteral("Подходящие настройки, лучшие первыми; жирным — то, что отличается "
                                            "от строки выше. Двойной щелчок или Enter — применить"));
    column->addWidget(lstSolutions);

    // The explanation in the table's place, as high, so that the panel keeps its height; a
    // long one scrolls.
    whyBox = new QScrollArea(this);
    whyBox->setObjectName(QStringLiteral("scbSolveWhy"));
    whyBox->setWidgetResizable(true);
    whyBox->setFixedHeight(resultHeight);
    whyBox->setFocusPolicy(Qt::NoFocus);
    lblSolveWhy = new QLabel;
    lblSolveWhy->setObjectName(QStringLiteral("lblSolveWhy"));
    lblSolveWhy->setTextFormat(Qt::PlainText);
    lblSolveWhy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSolveWhy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSolveWhy->setMargin(4);
    whyBox->setWidget(lblSolveWhy);
    whyBox->hide();
    column->addWidget(whyBox);

    connect(btnSolveFind, &QPushButton::clicked, this, [this] { hooks_.handle([this] { btnSolveFindClick(); }); });
    connect(btnSolveApply, &QPushButton::clicked, this, [this] { hooks_.handle([this] { btnSolveApplyClick(); }); });
    connect(lstSolutions, &QTableWidget::itemSelectionChanged, this,
            [this] { btnSolveApply->setEnabled(!lstSolutions->selectedItems().isEmpty()); });
    connect(lstSolutions, &QTableWidget::activated, this,
            [this] { hooks_.handle([this] { btnSolveApplyClick(); }); });
    usartsChanged(usarts_);
}

QList<QComboBox *> ConditionsPanel::typedFields() const
{
    QList<QComboBox *> fields(values_.begin(), values_.end());
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) fields << baudField(u) << baudErrorField(u);
    return fields;
}

QList<QWidget *> ConditionsPanel::tabStops() const
{
    QList<QWidget *> stops;
    for (int i = 0; i < ToolsClock::kConditionClocks; ++i) stops << bounds_[i] << values_[i];
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) stops << baudField(u) << baudErrorField(u);
    stops << cbbCondCrystal << btnSolveFind << btnSolveApply << lstSolutions;
    return stops;
}

void ConditionsPanel::lineChanged(DeviceLine line)
{
    const int usb = static_cast<int>(ConditionClock::Usbclk);
    for (QWidget *w : std::initializer_list<QWidget *>{names_[usb], bounds_[usb], values_[usb]})
        w->setVisible(line == DeviceLine::F103);
    lstSolutions->setColumnHidden(Usb, line != DeviceLine::F103);
    if (searched_ && searched_->line != line) clearResult();
}

void ConditionsPanel::usartsChanged(const std::array<bool, ToolsClock::kConditionUsarts> &inBoard)
{
    usarts_ = inBoard;
    // The rows shown one under the other from the first line on, which holds the crystal and
    // the buttons too; the hidden ones below them take no room.
    int shownRow = 0, hiddenRow = ToolsClock::kConditionUsarts;
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
        const auto i = static_cast<std::size_t>(u);
        const int row = inBoard[i] ? shownRow++ : hiddenRow++;
        QWidget *const cells[] = {usartNames_[i], bauds_[i], errorNames_[i], baudErrors_[i]};
        for (int column = 0; column < 4; ++column) {
            usartRows_->removeWidget(cells[column]);
            usartRows_->addWidget(cells[column], row, column);
        }
    }
    const int shown = static_cast<int>(std::count(inBoard.begin(), inBoard.end(), true));
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
        const auto i = static_cast<std::size_t>(u);
        for (QWidget *w : std::initializer_list<QWidget *>{usartNames_[i], bauds_[i], errorNames_[i], baudErrors_[i]})
            w->setVisible(inBoard[i]);
        lstSolutions->setColumnHidden(brrColumn(u), !inBoard[i]);
        lstSolutions->setColumnHidden(errorColumn(u), !inBoard[i]);
        // With several USARTs each pair of columns names its USART by number.
        const QString number = shown > 1 ? QStringLiteral(" %1").arg(u + 1) : QString();
        const QString usart = QStringLiteral("USART%1").arg(u + 1);
        auto header = [this](int column, const QString &text, const QString &tip) {
            QTableWidgetItem *item = lstSolutions->horizontalHeaderItem(column);
            if (!item) return;
            item->setText(text);
            item->setToolTip(tip);
        };
        header(brrColumn(u), QStringLiteral("BRR") + number, QStringLiteral("Делитель BRR ") + usart);
        header(errorColumn(u), QStringLiteral("Ошибка") + number, QStringLiteral("Ошибка скорости обмена ") + usart);
    }
    if (searched_ && searchedUsarts_ != usarts_) clearResult();
}

void ConditionsPanel::btnSolveFindClick()
{
    const ToolsClock::ConditionContext x = hooks_.context();
    // A bad text ends here, nothing changed.
    const ToolsClock::ClockConditions c = ToolsClock::ReadConditions(choices_, x.line, x.separator, usarts_);
    ToolsClock::ConditionResult result;
    try {
        result = ToolsClock::SolveConditions(c, x);
    } catch (const Numbers::ConversionError &error) {
        throw std::runtime_error(std::string("Подбор по условиям невозможен: ") + error.what());
    }
    asked_ = c;
    searched_ = x;
    searchedUsarts_ = usarts_;
    found_ = std::move(result);
    showResult();
}

void ConditionsPanel::clearResult()
{
    searched_.reset();
    found_ = {};
    showResult();
}

void ConditionsPanel::showResult()
{
    lstSolutions->setUpdatesEnabled(false);
    lstSolutions->clearContents();
    const int rows = static_cast<int>(found_.rows.size());
    lstSolutions->setRowCount(rows);
    QStringList above;
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = rowTexts(found_.rows[r], searched_->line, searched_->separator);
        for (int col = 0; col < kColumns; ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignCenter);
            if (r > 0 && cells[col] != above[col]) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            lstSolutions->setItem(r, col, item);
        }
        above = cells;
    }
    if (rows > 0) lstSolutions->selectRow(0);
    btnSolveApply->setEnabled(rows > 0);
    lstSolutions->setUpdatesEnabled(true);
    const bool why = searched_ && rows == 0;
    lblSolveWhy->setText(why ? qs(ToolsClock::ExplainConditions(found_.why, asked_, *searched_)) : QString());
    // The one hides before the other shows: both at once would make the window grow.
    (why ? static_cast<QWidget *>(lstSolutions) : whyBox)->hide();
    (why ? static_cast<QWidget *>(whyBox) : lstSolutions)->show();
}

void ConditionsPanel::btnSolveApplyClick()
{
    const QList<QTableWidgetItem *> picked = lstSolutions->selectedItems();
    if (picked.isEmpty() || !searched_) return;
    const int row = picked.front()->row();
    if (row < 0 || row >= static_cast<int>(found_.rows.size())) return;
    hooks_.apply(found_.rows[row]);
}

// ---- The hooks on the clock page --------------------------------------------------------

void ClockPage::buildConditions(QVBoxLayout *layout)
{
    btnSolveConditions = new QToolButton(tlb1);
    btnSolveConditions->setObjectName(QStringLiteral("btnSolveConditions"));
    btnSolveConditions->setText(QStringLiteral("Условия…"));
    btnSolveConditions->setCheckable(true);
    btnSolveConditions->setAutoRaise(true);
    btnSolveConditions->setFocusPolicy(Qt::StrongFocus);
    btnSolveConditions->setToolTip(QStringLiteral(
        "Показать или скрыть подбор по условиям на каждую частоту, скорость USART и кварц"));
    tlb1->addWidget(btnSolveConditions);

    ConditionsPanel::Hooks hooks;
    hooks.context = [this] {
        ToolsClock::ConditionContext x;
        const bool f103 = cbb25->currentIndex() != 0;
        x.line = f103 ? DeviceLine::F103 : DeviceLine::F100;
        x.hse = str((f103 ? cbb28 : cbb20)->currentText());
        x.separator = Diagram::decimalSeparator();
        return x;
    };
    hooks.apply = [this](const ToolsClock::ConditionRow &row) {
        applyConditionRow(row);
    };
    hooks.handle = [this](const std::function<void()> &handler) { handle(handler); };
    pnlSolve = new ConditionsPanel(nullptr, std::move(hooks), settings_.conditions);
    pnlSolve->lineChanged(DeviceLine::F100);
    // Settings, before the handlers.
    ToolsClock::ConditionSettings &k = settings_.conditions;
    for (int i = 0; i < ToolsClock::kConditionClocks; ++i) {
        const auto clock = static_cast<ConditionClock>(i);
        bindItem(pnlSolve->boundField(clock), k[clock].bound);
        bindText(pnlSolve->valueField(clock), k[clock].mhz);
    }
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
        bindText(pnlSolve->baudField(u), k.usarts[static_cast<std::size_t>(u)].baud);
        bindText(pnlSolve->baudErrorField(u), k.usarts[static_cast<std::size_t>(u)].baudError);
    }
    // The rows of the USARTs in the board at the start state, until the window tells the board.
    pnlSolve->usartsChanged(ToolsClock::UsartsInBoard(BoardSettings{}));
    bindItem(pnlSolve->crystalField(), k.anyCrystal);
    // In a scroll box of its own, which gives way in a window too small for it.
    scbSolve = new Diagram::ScrollBox(this, "scbSolve", pnlSolve->sizeHint().height());
    scbSolve->setWidgetResizable(true);
    scbSolve->setWidget(pnlSolve);
    scbSolve->hide();
    layout->addWidget(scbSolve);
    // Enter in a value field runs the search, as the button does, once a key press.
    for (QComboBox *field : pnlSolve->typedFields()) onEnter(field, &ClockPage::conditionsFind);
    connect(btnSolveConditions, &QToolButton::toggled, this, [this](bool on) { scbSolve->setVisible(on); });
}

void ClockPage::conditionsFind() { pnlSolve->btnSolveFindClick(); }

void ClockPage::setConditions(const ToolsClock::ConditionSettings &k)
{
    for (int i = 0; i < ToolsClock::kConditionClocks; ++i) {
        const auto clock = static_cast<ConditionClock>(i);
        setItem(pnlSolve->boundField(clock), static_cast<int>(k[clock].bound));
        setText(pnlSolve->valueField(clock), k[clock].mhz);
    }
    for (int u = 0; u < ToolsClock::kConditionUsarts; ++u) {
        setText(pnlSolve->baudField(u), k.usarts[static_cast<std::size_t>(u)].baud);
        setText(pnlSolve->baudErrorField(u), k.usarts[static_cast<std::size_t>(u)].baudError);
    }
    setItem(pnlSolve->crystalField(), k.anyCrystal ? 1 : 0);
    pnlSolve->clearResult();
}

void ClockPage::boardChanged(const BoardSettings &board)
{
    if (isBuilt()) showUsartRows(ToolsClock::UsartsInBoard(board));
}

void ClockPage::showUsartRows(const std::array<bool, ToolsClock::kConditionUsarts> &inBoard)
{
    if (inBoard == pnlSolve->usartsInBoard()) return;
    pnlSolve->usartsChanged(inBoard);
    scbSolve->setHeight(pnlSolve->sizeHint().height());
}

void ClockPage::conditionsTabOrder()
{
    QWidget *previous = btnSolve;
    QList<QWidget *> stops = pnlSolve->tabStops();
    stops.prepend(btnSolveConditions);
    for (QWidget *stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

// The setting of a row, as the tool bar solver makes one; a crystal of another row first,
// with SYSCLK on HSI meanwhile so that no clock passes its limit.
void ClockPage::applyConditionRow(const ToolsClock::ConditionRow &row)
{
    const bool f103 = cbb25->currentIndex() != 0;
    QComboBox *crystal = f103 ? cbb28 : cbb20;
    if (str(crystal->currentText()) != row.hse) {
        QRadioButton *swHse = f103 ? rb33 : rb28, *swPll = f103 ? rb32 : rb27;
        QRadioButton *pllHse = f103 ? rb30 : rb25;
        if (swHse->isChecked() || (swPll->isChecked() && pllHse->isChecked())) {
            setChecked(f103 ? chk20 : chk18, true);
            setChecked(f103 ? rb31 : rb26, true);
        }
        const int position = crystal->findText(qs(row.hse));
        crystal->setCurrentIndex(position);
        if (crystal->isEditable()) crystal->setEditText(crystal->itemText(position));  // over typed text
        handle([this] { cbb20Change(); });
        passOnError();
    }
    applySetting(row.setting);
    btn3Click();
}
