#include "app/ClockConditions.h"

#include "app/ClockPage.h"
#include "app/Diagram.h"
#include "clock/ClockTree.h"
#include "clock/ToolsClock.h"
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

#include <cmath>

using Diagram::qs;
using Diagram::str;
using ToolsClock::Bound;
using ToolsClock::ConditionClock;
using ToolsClock::DeviceLine;
using ToolsClock::SystemClockSource;

namespace {

const char *const kClockNames[] = {"Sysclk", "Hclk", "Pclk1", "Pclk2", "Adcclk", "Usbclk"};

// The table's columns.
enum Column { Crystal, Source, PllDivider, PllFactor, Sys, Hclk, Pclk1, Pclk2, Adc, Usb, Brr, Error, Columns };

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
    QStringList cells(Columns);
    cells[Crystal] = qs(row.hse);
    cells[Source] = s.source == SystemClockSource::Hsi   ? QStringLiteral("HSI")
                    : s.source == SystemClockSource::Hse ? QStringLiteral("HSE")
                                                         : QStringLiteral("PLL");
    cells[PllDivider] = pllDividerText(row, line);
    cells[PllFactor] = s.pllInUse ? QStringLiteral("×%1").arg(s.pllMul + 2) : QStringLiteral("—");
    cells[Sys] = mhz(row.sysclk), cells[Hclk] = mhz(row.hclk), cells[Pclk1] = mhz(row.pclk1);
    cells[Pclk2] = mhz(row.pclk2), cells[Adc] = mhz(row.adcclk);
    cells[Usb] = row.usbclk ? mhz(*row.usbclk) : QStringLiteral("—");
    cells[Brr] = row.divisor ? qs(usart::BrrText(row.divisor->brr)) : QStringLiteral("—");
    cells[Error] = row.divisor ? qs(Numbers::FormatGeneral(std::round(row.baudError * 1000) / 1000, sep) + "%")
                               : QStringLiteral("—");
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

    // The USART of the USART tab, the crystal, the buttons.
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    lblCondUsart = new QLabel(QStringLiteral("USART1, бод:"), this);
    lblCondUsart->setObjectName(QStringLiteral("lblCondUsart"));
    cbbCondBaud = Diagram::editable(this, "cbbCondBaud",
                                    {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                     QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("28800"),
                                     QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("76800"),
                                     QStringLiteral("115200")},
                                    2, {});
    cbbCondBaud->setMinimumContentsLength(7);
    cbbCondBaud->setToolTip(QStringLiteral("Скорость обмена USART, выбранного на вкладке USART; его делитель BRR "
                                           "считается от частоты его шины (USART1: PCLK2, USART2 и USART3: PCLK1)"));
    lblCondUsart->setBuddy(cbbCondBaud);
    auto *errorName = new QLabel(QStringLiteral("ошибка не больше, %:"), this);
    errorName->setObjectName(QStringLiteral("lblCondBaudError"));
    cbbCondBaudError = Diagram::editable(this, "cbbCondBaudError",
                                         {qs(ToolsClock::kAnyError), QStringLiteral("0,5"), QStringLiteral("1"),
                                          QStringLiteral("2")},
                                         0, {});
    cbbCondBaudError->setMinimumContentsLength(6);
    cbbCondBaudError->setToolTip(QStringLiteral("Наибольшая ошибка скорости обмена в процентах (любого знака), "
                                                "или \"любая\""));
    errorName->setBuddy(cbbCondBaudError);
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
    for (QWidget *w : std::initializer_list<QWidget *>{lblCondUsart, cbbCondBaud, errorName, cbbCondBaudError})
        line->addWidget(w);
    line->addSpacing(12);
    line->addWidget(crystalName);
    line->addWidget(cbbCondCrystal);
    line->addStretch(1);
    line->addWidget(btnSolveFind);
    line->addWidget(btnSolveApply);
    column->addLayout(line);

    lstSolutions = new QTableWidget(0, Columns, this);
    lstSolutions->setObjectName(QStringLiteral("lstSolutions"));
    lstSolutions->setHorizontalHeaderLabels({QStringLiteral("Кварц"), QStringLiteral("Источник"),
                                             QStringLiteral("Делитель"), QStringLiteral("PLL"),
                                             QStringLiteral("SYSCLK"), QStringLiteral("HCLK"),
                                             QStringLiteral("PCLK1"), QStringLiteral("PCLK2"),
                                             QStringLiteral("ADCCLK"), QStringLiteral("USBCLK"),
                                             QStringLiteral("BRR"), QStringLiteral("Ошибка")});
    lstSolutions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSolutions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSolutions->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSolutions->setTabKeyNavigation(false);
    lstSolutions->verticalHeader()->setDefaultSectionSize(lstSolutions->fontMetrics().height() + 2);
    lstSolutions->verticalHeader()->setMinimumWidth(lstSolutions->fontMetrics().horizontalAdvance(QStringLiteral("10")) + 8);
    // Each column as wide as its caption and cells, the room left shared out.
    lstSolutions->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lstSolutions->horizontalHeader()->setHighlightSections(false);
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
}

QList<QComboBox *> ConditionsPanel::typedFields() const
{
    QList<QComboBox *> fields(values_.begin(), values_.end());
    return fields << cbbCondBaud << cbbCondBaudError;
}

QList<QWidget *> ConditionsPanel::tabStops() const
{
    QList<QWidget *> stops;
    for (int i = 0; i < ToolsClock::kConditionClocks; ++i) stops << bounds_[i] << values_[i];
    stops << cbbCondBaud << cbbCondBaudError << cbbCondCrystal << btnSolveFind << btnSolveApply << lstSolutions;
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

void ConditionsPanel::refreshUsart()
{
    lblCondUsart->setText(QStringLiteral("USART%1, бод:").arg(hooks_.context().usart + 1));
}

void ConditionsPanel::btnSolveFindClick()
{
    refreshUsart();
    const ToolsClock::ConditionContext x = hooks_.context();
    // A bad text ends here, nothing changed.
    const ToolsClock::ClockConditions c = ToolsClock::ReadConditions(choices_, x.line, x.separator);
    ToolsClock::ConditionResult result;
    try {
        result = ToolsClock::SolveConditions(c, x);
    } catch (const Numbers::ConversionError &error) {
        throw std::runtime_error(std::string("Подбор по условиям невозможен: ") + error.what());
    }
    asked_ = c;
    searched_ = x;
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
        for (int col = 0; col < Columns; ++col) {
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
        x.usart = usartOfUsartTab ? usartOfUsartTab() : 0;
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
    bindText(pnlSolve->baudField(), k.baud);
    bindText(pnlSolve->baudErrorField(), k.baudError);
    bindItem(pnlSolve->crystalField(), k.anyCrystal);
    // In a scroll box of its own, which gives way in a window too small for it.
    scbSolve = new Diagram::ScrollBox(this, "scbSolve", pnlSolve->sizeHint().height());
    scbSolve->setWidgetResizable(true);
    scbSolve->setWidget(pnlSolve);
    scbSolve->hide();
    layout->addWidget(scbSolve);
    // Enter in a value field runs the search, as the button does, once a key press.
    for (QComboBox *field : pnlSolve->typedFields()) onEnter(field, &ClockPage::conditionsFind);
    connect(btnSolveConditions, &QToolButton::toggled, this, [this](bool on) {
        if (on) pnlSolve->refreshUsart();
        scbSolve->setVisible(on);
    });
}

void ClockPage::conditionsFind() { pnlSolve->btnSolveFindClick(); }

void ClockPage::setConditions(const ToolsClock::ConditionSettings &k)
{
    for (int i = 0; i < ToolsClock::kConditionClocks; ++i) {
        const auto clock = static_cast<ConditionClock>(i);
        setItem(pnlSolve->boundField(clock), static_cast<int>(k[clock].bound));
        setText(pnlSolve->valueField(clock), k[clock].mhz);
    }
    setText(pnlSolve->baudField(), k.baud);
    setText(pnlSolve->baudErrorField(), k.baudError);
    setItem(pnlSolve->crystalField(), k.anyCrystal ? 1 : 0);
    pnlSolve->clearResult();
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
