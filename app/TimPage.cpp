// The "Таймеры" tab: its diagram and its handlers.
//
// The diagram, from left to right: the timer's selector, its clock (PCLK and the APB
// prescaler making TIMCLK), the prescaler PSC, the counter with ARR, its counting mode and
// the update events, the solver of PSC and ARR, the encoder and the remap; below them the
// four channels, one row each with the fields of its mode, wired to the pins they use, and
// TIM1's dead time and break stage.
#include "app/TimPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/KeyBuilders.h"
#include "core/Numbers.h"
#include "core/Quoted.h"
#include "tim/TimView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using Diagram::qs;
using Diagram::str;

namespace {

QStringList items(const std::vector<std::string> &list)
{
    QStringList out;
    for (const std::string &item : list) out << qs(item);
    return out;
}

QLineEdit *edit(Diagram::Place parent, const char *name, const QString &text, QRect geometry)
{
    auto *e = new QLineEdit(text, parent.host);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(static_cast<int>(core::keys::kTypedMaxChars));  // what a project file keeps
    e->setGeometry(parent.at(geometry));
    return e;
}

// A pin of the device: a small framed panel showing the pin's name.
QLabel *pinPanel(Diagram::Place parent, const char *name, QRect geometry)
{
    QLabel *pin = Diagram::captionBlock(parent, name, QString(), geometry, true);
    pin->setFont(Diagram::monoFont());
    return pin;
}

// A pin the timer uses has a light face, the others stay silver.
void markUsed(QLabel *pin, bool used)
{
    const QColor face = used ? QColor(255, 255, 224) : Diagram::kSilver;
    if (pin->palette().color(QPalette::Window) == face) return;
    QPalette pal = pin->palette();
    pal.setColor(QPalette::Window, face);
    pin->setPalette(pal);
}

std::string channelName(const char *head, int channel, const char *tail)
{
    return std::string(head) + "TimCh" + std::to_string(channel + 1) + tail;
}

}  // namespace

TimPage::TimPage(TForm1 &form, const char *name) : Page(form, name) {}

void TimPage::buildPage()
{
    scbTim = scrollBox("scbTim", "pnlTimDiagram", QSize(854, 330), 330, &pnlTimDiagram);
    mmoTim = underDiagram(column(), scbTim, "splTim", 3, &splTim, "mmoTim");

    using Diagram::drawHWire;
    using Diagram::drawVWire;
    using Diagram::text;
    using Diagram::value;
    Diagram::Place a = pnlTimDiagram;

    // ---- The timer and whether it is in the board.
    cbbTimNumb = Diagram::dropDown(a, "cbbTimNumb", items(tim::TimerItems()), 0, QRect(8, 6, 64, 22));
    chkBoardTim = Diagram::checkBox(a, "chkBoardTim", QStringLiteral("В проекте"), QRect(80, 7, 90, 20));

    // ---- Clock: PCLK and the APB prescaler make TIMCLK.
    Diagram::Place clock = Diagram::drawBlock(a, QRect(8, 34, 160, 66));
    lblTimBus = value(clock, "lblTimBus", QStringLiteral("PCLK2 = 8MHz"), {8, 6});
    lblTimApb = text(clock, "lblTimApb", QStringLiteral("APB2 Prescaler = 1"), {8, 24});
    lblTimClock = value(clock, "lblTimClock", QStringLiteral("TIMCLK = 8MHz"), {8, 44});
    drawHWire(a, 168, 186, 67);

    // ---- Prescaler.
    Diagram::Place prescaler = Diagram::drawBlock(a, QRect(186, 34, 132, 66));
    Diagram::drawHeading(prescaler, QStringLiteral("PSC"), {8, 8});
    edtTimPsc = edit(prescaler, "edtTimPsc", QStringLiteral("7"), QRect(44, 6, 70, 21));
    lblTimCnt = value(prescaler, "lblTimCnt", QStringLiteral("fCNT = 1MHz"), {8, 40});
    drawHWire(a, 318, 336, 67);

    // ---- Encoder interface: the counter's clock from channels 1 and 2.
    Diagram::Place encoder = Diagram::drawBlock(a, QRect(8, 108, 310, 42));
    Diagram::drawText(encoder, QStringLiteral("Энкодер"), {8, 3});
    cbbTimEncoder = Diagram::dropDown(encoder, "cbbTimEncoder", items(tim::EncoderItems()), 0,
                                      QRect(8, 17, 128, 22));
    lblTimEncoder = value(encoder, "lblTimEncoder", QStringLiteral("SMS=000"), {144, 6});

    // ---- The counter: how it counts, its period, the update events.
    Diagram::Place counter = Diagram::drawBlock(a, QRect(336, 4, 262, 146), true);
    Diagram::drawHeading(counter, QStringLiteral("Счетчик CNT"), {8, 6});
    cbbTimCounter = Diagram::dropDown(counter, "cbbTimCounter", items(tim::CounterItems()), 0,
                                      QRect(130, 4, 124, 22));
    Diagram::drawText(counter, QStringLiteral("ARR"), {8, 35});
    edtTimArr = edit(counter, "edtTimArr", QStringLiteral("999"), QRect(40, 32, 70, 21));
    chkTimArpe = Diagram::checkBox(counter, "chkTimArpe", QStringLiteral("ARPE"), QRect(118, 33, 62, 20), true);
    chkTimOpm = Diagram::checkBox(counter, "chkTimOpm", QStringLiteral("OPM"), QRect(184, 33, 62, 20));
    lblTimCr1 = value(counter, "lblTimCr1", QStringLiteral("CMS=00 DIR=0 ARPE=1 OPM=0"), {8, 60});
    lblTimUpdate = text(counter, "lblTimUpdate", QStringLiteral("1kHz, период 1ms\nсобытия обновления: 1kHz"), {8, 78});
    lblTimRcr = text(counter, "lblTimRcr", QStringLiteral("RCR"), {8, 121});
    edtTimRep = edit(counter, "edtTimRep", QStringLiteral("0"), QRect(40, 118, 44, 21));
    chkTimUie = Diagram::checkBox(counter, "chkTimUie", QStringLiteral("Прерывание (UIE)"),
                                  QRect(96, 119, 150, 20));

    // ---- Solver of PSC and ARR.
    Diagram::Place solver = Diagram::drawBlock(a, QRect(614, 4, 232, 84));
    Diagram::drawHeading(solver, QStringLiteral("Подбор PSC и ARR"), {8, 4});
    edtTimTarget = edit(solver, "edtTimTarget", QStringLiteral("1kHz"), QRect(8, 24, 96, 21));
    btnTimSolve = Diagram::button(solver, "btnTimSolve", QStringLiteral("Подобрать"), QRect(112, 23, 100, 23));
    lblTimSolve = text(solver, "lblTimSolve", QString(), {8, 56});

    // ---- Remap of the pins.
    Diagram::Place pins = Diagram::drawBlock(a, QRect(614, 96, 232, 54));
    Diagram::drawText(pins, QStringLiteral("Выводы (AFIO_MAPR)"), {8, 4});
    cbbTimRemap = Diagram::dropDown(pins, "cbbTimRemap", items(tim::RemapItems(0)), 0, QRect(8, 24, 150, 22));

    // ---- The channels, a row each, wired to their pins.
    drawVWire(a, 466, 150, 156);
    Diagram::Place channels = Diagram::drawBlock(a, QRect(8, 156, 590, 148), true);
    Diagram::drawHeading(channels, QStringLiteral("Каналы (CCMR, CCER, CCR)"), {8, 4});
    for (int c = 0; c < tim::kChannels; ++c) {
        Row &r = rows_[static_cast<std::size_t>(c)];
        r.y = 24 + 30 * c;  // in the block
        const int y = r.y;
        auto name = [c](const char *head, const char *tail = "") { return channelName(head, c, tail); };
        Diagram::drawText(channels, QStringLiteral("CH%1").arg(c + 1), {8, y + 4});
        r.mode = Diagram::dropDown(channels, name("cbb", "Mode").c_str(), items(tim::ModeItems()), 0,
                                   QRect(40, y, 140, 22));
        // An output's fields.
        r.duty = edit(channels, name("edt", "Duty").c_str(), QStringLiteral("50%"), QRect(186, y, 52, 21));
        r.value = value(channels, name("lbl", "Value").c_str(), QString(), {244, y + 4});
        r.pol = Diagram::dropDown(channels, name("cbb", "Pol").c_str(), items(tim::LevelItems()), 0,
                                  QRect(318, y, 66, 22));
        r.preload = Diagram::checkBox(channels, name("chk", "Preload").c_str(), QStringLiteral("OC%1PE").arg(c + 1),
                                      QRect(390, y + 1, 64, 20), true);
        // A capture's fields.
        r.edge = Diagram::dropDown(channels, name("cbb", "Edge").c_str(), items(tim::EdgeItems()), 0,
                                   QRect(186, y, 62, 22));
        r.icPsc = Diagram::dropDown(channels, name("cbb", "IcPsc").c_str(), items(tim::IcPrescalerItems()), 0,
                                    QRect(252, y, 44, 22));
        r.filter = Diagram::dropDown(channels, name("cbb", "Filter").c_str(), items(tim::FilterItems()), 0,
                                     QRect(300, y, 112, 22));
        r.range = text(channels, name("lbl", "Range").c_str(), QString(), {482, y + 4});
        r.ie = Diagram::checkBox(channels, name("chk", "Ie").c_str(), QStringLiteral("CC%1IE").arg(c + 1),
                                 QRect(458, y + 1, 62, 20));
        if (c < tim::kComplementary)
            r.complementary = Diagram::checkBox(channels, name("chk", "N").c_str(),
                                                QStringLiteral("CH%1N").arg(c + 1), QRect(524, y + 1, 60, 20));
        // The pins: the channel's own, and TIM1's complementary one.
        const int rowY = 156 + y + 11;
        drawHWire(a, 598, 606, rowY);
        r.pin = pinPanel(a, name("pnl", "Pin").c_str(), QRect(606, rowY - 10, 44, 20));
        if (c < tim::kComplementary)
            r.complementaryPin = pinPanel(a, name("pnl", "NPin").c_str(), QRect(654, rowY - 10, 44, 20));
    }

    // ---- TIM1: dead time, break, automatic output.
    Diagram::Canvas *advanced = Diagram::block(a, "pnlTimAdvanced", QRect(706, 156, 140, 148));
    pnlTimAdvanced = advanced;
    Diagram::drawText(advanced, QStringLiteral("Мертвое время, нс"), {6, 4});
    edtTimDeadNs = edit(advanced, "edtTimDeadNs", QStringLiteral("0"), QRect(6, 22, 56, 21));
    cbbTimCkd = Diagram::dropDown(advanced, "cbbTimCkd", items(tim::CkdItems()), 0, QRect(66, 22, 68, 22));
    lblTimDeadTime = value(advanced, "lblTimDeadTime", QStringLiteral("DTG=0x00: 0s"), {6, 50});
    chkTimBreak = Diagram::checkBox(advanced, "chkTimBreak", QStringLiteral("BKIN"), QRect(6, 86, 56, 20));
    cbbTimBreakPol = Diagram::dropDown(advanced, "cbbTimBreakPol", items(tim::BreakLevelItems()), 0,
                                       QRect(66, 85, 68, 22));
    chkTimAoe = Diagram::checkBox(advanced, "chkTimAoe", QStringLiteral("AOE"), QRect(6, 114, 56, 20));
    lblTimBkin = value(advanced, "lblTimBkin", QStringLiteral("BKIN=PB12"), {66, 118});

    // Tab: the timer, then along the signal: prescaler, encoder, the counter, the solver,
    // the remap, the channels row by row, TIM1's stage, the pane.
    tabOrder({cbbTimNumb, chkBoardTim, edtTimPsc, cbbTimEncoder, cbbTimCounter, edtTimArr, chkTimArpe,
              chkTimOpm, edtTimRep, chkTimUie, edtTimTarget, btnTimSolve, cbbTimRemap});
    QWidget *previous = cbbTimRemap;
    for (const Row &r : rows_) {
        for (QWidget *w : {static_cast<QWidget *>(r.mode), static_cast<QWidget *>(r.duty),
                           static_cast<QWidget *>(r.pol), static_cast<QWidget *>(r.preload),
                           static_cast<QWidget *>(r.edge), static_cast<QWidget *>(r.icPsc),
                           static_cast<QWidget *>(r.filter), static_cast<QWidget *>(r.ie),
                           static_cast<QWidget *>(r.complementary)}) {
            if (!w) continue;
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    QWidget::setTabOrder(previous, edtTimDeadNs);
    tabOrder({edtTimDeadNs, cbbTimCkd, chkTimBreak, cbbTimBreakPol, chkTimAoe, mmoTim});

    // The controls the tips name.
    for (QWidget *w : pnlTimDiagram->findChildren<QWidget *>())
        if (!w->objectName().isEmpty()) tipped_[str(w->objectName())] = w;

    // ---- Handlers: each the user's own change of one setting.
    onPick(cbbTimNumb, [this](int index) { showTimer(index); });
    onClick(chkBoardTim, [this](bool on) {
        timers_[static_cast<std::size_t>(shown_)].inBoard = on;
        form.noteChange();
    });
    auto count = [](const std::string &text, int lowest, int highest, const char *what) {
        const std::string typed = text;
        long long value = 0;
        try {
            value = Numbers::ParseInteger(typed);
        } catch (const Numbers::ConversionError &) {
            value = -1;
        }
        if (value < lowest || value > highest)
            throw Numbers::ConversionError(std::string(what) + ": " + Quote::Typed(typed) + " - нужно целое от " +
                                           std::to_string(lowest) + " до " + std::to_string(highest));
        return static_cast<int>(value);
    };
    onConfirm(edtTimPsc, [this, count](const std::string &t) { shown().psc = count(t, 0, 65535, "PSC"); },
              [this] { return std::to_string(shown().psc); });
    onConfirm(edtTimArr, [this, count](const std::string &t) { shown().arr = count(t, 1, 65535, "ARR"); },
              [this] { return std::to_string(shown().arr); });
    onConfirm(edtTimRep, [this, count](const std::string &t) { shown().repetition = count(t, 0, 255, "RCR"); },
              [this] { return std::to_string(shown().repetition); });
    onConfirm(edtTimTarget, [this](const std::string &t) { shown().target = t; }, [this] { return shown().target; });
    connect(edtTimTarget, &QLineEdit::returnPressed, this, [this] { handle([this] { solve(); }); });
    connect(btnTimSolve, &QPushButton::clicked, this, [this] { handle([this] { solve(); }); });
    onPick(cbbTimEncoder, [this](int i) { shown().encoder = static_cast<tim::Encoder>(i); });
    onPick(cbbTimCounter, [this](int i) { shown().counter = static_cast<tim::CounterMode>(i); });
    onClick(chkTimArpe, [this](bool on) { shown().arpe = on; });
    onClick(chkTimOpm, [this](bool on) { shown().onePulse = on; });
    onClick(chkTimUie, [this](bool on) { shown().updateInterrupt = on; });
    onPick(cbbTimRemap, [this](int i) { shown().remap = i; });
    for (int c = 0; c < tim::kChannels; ++c) {
        Row &r = rows_[static_cast<std::size_t>(c)];
        auto ch = [this, c]() -> tim::ChannelSettings & { return shown().channels[static_cast<std::size_t>(c)]; };
        onPick(r.mode, [ch](int i) { ch().mode = static_cast<tim::ChannelMode>(i); });
        onConfirm(
            r.duty,
            [ch](const std::string &t) {
                tim::ParseDuty(t, Diagram::decimalSeparator());  // refuses what it cannot take
                ch().duty = t;
            },
            [ch] { return ch().duty; });
        onPick(r.pol, [ch](int i) { ch().level = static_cast<tim::Level>(i); });
        onClick(r.preload, [ch](bool on) { ch().preload = on; });
        onPick(r.edge, [ch](int i) { ch().edge = static_cast<tim::Edge>(i); });
        onPick(r.icPsc, [ch](int i) { ch().icPrescaler = i; });
        onPick(r.filter, [ch](int i) { ch().filter = i; });
        onClick(r.ie, [ch](bool on) { ch().interrupt = on; });
        if (r.complementary) onClick(r.complementary, [ch](bool on) { ch().complementary = on; });
    }
    onConfirm(
        edtTimDeadNs,
        [this](const std::string &t) {
            const long double ns = tim::ParseDeadTimeNs(t);
            const long double hz = tim::TimerClockOf(tim::LineClocks(context()), shown_).mhz * 1e6L;
            // The smallest CKD that reaches the nearest time.
            shown().ckd = tim::EncodeDeadTime(ns, hz, Diagram::decimalSeparator()).ckd;
            shown().deadTimeNs = t;
            setItem(cbbTimCkd, shown().ckd);
        },
        [this] { return shown().deadTimeNs; });
    onPick(cbbTimCkd, [this](int i) { shown().ckd = i; });
    onClick(chkTimBreak, [this](bool on) { shown().breakInput = on; });
    onPick(cbbTimBreakPol, [this](int i) { shown().breakLevel = i == 1 ? tim::Level::High : tim::Level::Low; });
    onClick(chkTimAoe, [this](bool on) { shown().autoOutput = on; });

    showControls();
}

void TimPage::onPick(QComboBox *combo, std::function<void(int)> apply)
{
    const bool selector = combo == cbbTimNumb;
    connect(combo, &QComboBox::activated, this, [this, apply, selector](int index) {
        handle([this, apply, selector, index] {
            apply(index);
            if (!selector) changed();
        });
    });
}

void TimPage::onClick(QCheckBox *box, std::function<void(bool)> apply)
{
    const bool board = box == chkBoardTim;
    connect(box, &QCheckBox::clicked, this, [this, apply, board](bool on) {
        handle([this, apply, board, on] {
            apply(on);
            if (!board) changed();
        });
    });
}

void TimPage::onConfirm(QLineEdit *edit, std::function<void(const std::string &)> apply,
                        std::function<std::string()> shownText)
{
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, apply, shownText] {
        if (!edit->isModified()) return;
        edit->setModified(false);
        handle([this, edit, apply, shownText] {
            try {
                apply(str(edit->text()));
            } catch (...) {
                edit->setText(qs(shownText()));  // the setting stays as it was
                throw;
            }
            changed();
        });
    });
}

void TimPage::changed()
{
    timers_[static_cast<std::size_t>(shown_)].inBoard = true;
    chkBoardTim->setChecked(true);
    form.noteChange();
    showView();
}

core::CodeContext TimPage::context() const
{
    core::CodeContext c;
    c.line = clock_.line;
    c.clocks = clock_;
    c.debugPort = debugPort_;
    c.separator = Diagram::decimalSeparator();
    return c;
}

void TimPage::setControls(const BoardSettings &board)
{
    debugPort_ = board.pinPlan.debugPort;
    timers_ = board.tim;
    solveCaption_ = {};
    solveTip_ = {};
    // An opened board shows its first timer in the board, else TIM1.
    shown_ = 0;
    for (int i = tim::kTimers - 1; i >= 0; --i)
        if (timers_[static_cast<std::size_t>(i)].inBoard) shown_ = i;
    showControls();
}

void TimPage::showControls()
{
    const tim::TimSettings &s = timers_[static_cast<std::size_t>(shown_)].settings;
    setItem(cbbTimNumb, shown_);
    chkBoardTim->setChecked(timers_[static_cast<std::size_t>(shown_)].inBoard);
    // The remaps of this timer.
    cbbTimRemap->clear();
    cbbTimRemap->addItems(items(tim::RemapItems(shown_)));
    setItem(cbbTimRemap, s.remap);
    edtTimPsc->setText(QString::number(s.psc));
    setItem(cbbTimEncoder, static_cast<int>(s.encoder));
    setItem(cbbTimCounter, static_cast<int>(s.counter));
    edtTimArr->setText(QString::number(s.arr));
    chkTimArpe->setChecked(s.arpe);
    chkTimOpm->setChecked(s.onePulse);
    edtTimRep->setText(QString::number(s.repetition));
    chkTimUie->setChecked(s.updateInterrupt);
    edtTimTarget->setText(qs(s.target));
    for (int c = 0; c < tim::kChannels; ++c) {
        const tim::ChannelSettings &ch = s.channels[static_cast<std::size_t>(c)];
        Row &r = rows_[static_cast<std::size_t>(c)];
        setItem(r.mode, static_cast<int>(ch.mode));
        r.duty->setText(qs(ch.duty));
        setItem(r.pol, static_cast<int>(ch.level));
        r.preload->setChecked(ch.preload);
        setItem(r.edge, static_cast<int>(ch.edge));
        setItem(r.icPsc, ch.icPrescaler);
        setItem(r.filter, ch.filter);
        r.ie->setChecked(ch.interrupt);
        if (r.complementary) r.complementary->setChecked(ch.complementary);
    }
    edtTimDeadNs->setText(qs(s.deadTimeNs));
    setItem(cbbTimCkd, s.ckd);
    chkTimBreak->setChecked(s.breakInput);
    setItem(cbbTimBreakPol, s.breakLevel == tim::Level::High ? 1 : 0);
    chkTimAoe->setChecked(s.autoOutput);
    for (QLineEdit *e : pnlTimDiagram->findChildren<QLineEdit *>()) e->setModified(false);
}

void TimPage::showView()
{
    showCaptions();
    Diagram::setLines(mmoTim, tim::TimCode(shown_, shown(), context()).pane());
}

void TimPage::showCaptions()
{
    const tim::TimSettings &s = timers_[static_cast<std::size_t>(shown_)].settings;
    const core::CodeContext ctx = context();
    const tim::TimView v = tim::ViewOf(shown_, s, ctx);
    const bool advanced = tim::Advanced(shown_);
    const std::vector<tim::PinUse> uses = tim::PinUses(shown_, s);

    Diagram::setCaption(lblTimBus, qs(v.bus));
    Diagram::setCaption(lblTimApb, qs(v.prescaler));
    Diagram::setCaption(lblTimClock, qs(v.clock));
    Diagram::setRed(lblTimClock, v.clockOver);
    Diagram::setCaption(lblTimCnt, qs(v.counterClock));
    Diagram::setCaption(lblTimCr1, qs(v.cr1));
    Diagram::setCaption(lblTimUpdate, qs(v.update));
    Diagram::setCaption(lblTimEncoder, qs(v.encoder));
    Diagram::setCaption(lblTimSolve, qs(solveCaption_[static_cast<std::size_t>(shown_)]));
    setTip(lblTimSolve, solveTip_[static_cast<std::size_t>(shown_)]);
    cbbTimCounter->setEnabled(s.encoder == tim::Encoder::Off);
    lblTimRcr->setVisible(advanced);
    edtTimRep->setVisible(advanced);
    pnlTimAdvanced->setVisible(advanced);
    if (advanced) {
        Diagram::setCaption(lblTimDeadTime, qs(v.deadTime));
        Diagram::setRed(lblTimDeadTime, v.deadTimeBeyond);
        Diagram::setCaption(lblTimBkin, qs("BKIN=" + v.breakPin));
    }
    for (int c = 0; c < tim::kChannels; ++c) {
        const tim::ChannelView &cv = v.channels[static_cast<std::size_t>(c)];
        Row &r = rows_[static_cast<std::size_t>(c)];
        const bool on = s.channels[static_cast<std::size_t>(c)].mode != tim::ChannelMode::Off || cv.encoderInput;
        r.mode->setEnabled(!cv.encoderInput);
        r.duty->setVisible(cv.duty);
        r.value->setVisible(cv.duty);
        if (cv.duty) Diagram::setCaption(r.value, qs(cv.value));
        r.pol->setVisible(cv.output);
        r.preload->setVisible(cv.duty);
        r.edge->setVisible(cv.capture);
        r.filter->setVisible(cv.capture);
        r.icPsc->setVisible(cv.capture && !cv.encoderInput);
        r.range->setVisible(cv.capture && !cv.encoderInput);
        if (cv.capture) Diagram::setCaption(r.range, qs(cv.range));
        r.ie->setVisible(on && !cv.encoderInput);
        r.ie->move(8 + (cv.capture ? 416 : 458), 156 + r.y + 1);  // after a capture's filter
        if (r.complementary) r.complementary->setVisible(advanced && cv.complementary);
        // The pins the timer uses stand out.
        auto used = [&uses](const std::string &pin) {
            return std::any_of(uses.begin(), uses.end(), [&pin](const tim::PinUse &u) { return u.pin == pin; });
        };
        r.pin->setText(qs(cv.pin));
        markUsed(r.pin, used(cv.pin));
        if (r.complementaryPin) {
            r.complementaryPin->setVisible(advanced);
            r.complementaryPin->setText(qs(cv.complementaryPin));
            markUsed(r.complementaryPin, used(cv.complementaryPin));
        }
    }
    for (const auto &[name, tip] : v.tips) {
        const auto found = tipped_.find(name);
        if (found != tipped_.end()) setTip(found->second, tip);
    }
}

void TimPage::solve()
{
    tim::TimSettings &s = shown();
    s.target = str(edtTimTarget->text());
    edtTimTarget->setModified(false);
    const tim::Target target = tim::ParseTarget(s.target);
    const long double hz = tim::TimerClockOf(tim::LineClocks(context()), shown_).mhz * 1e6L;
    const std::string &sep = Diagram::decimalSeparator();
    const tim::Solution solution = tim::Solve(target, hz, tim::EffectiveCounter(s), sep);
    solveCaption_[static_cast<std::size_t>(shown_)] = tim::SolveCaption(solution, target, sep);
    solveTip_[static_cast<std::size_t>(shown_)] = tim::SolveTip(solution, target, hz, sep);
    if (solution.found) {
        s.psc = solution.psc;
        s.arr = solution.arr;
        edtTimPsc->setText(QString::number(s.psc));
        edtTimArr->setText(QString::number(s.arr));
    }
    changed();
}

// ---- A verdict of the board's check brought to the front ---------------------------------

void TimPage::showInstance(int instance)
{
    if (instance < 0 || instance >= tim::kTimers || instance == shown_) return;
    setItem(cbbTimNumb, instance);
    showTimer(instance);
}

void TimPage::focusSetting(const std::string &key)
{
    const std::string name = KeyName(key);
    if (name == "in_board") bringControl("chkBoardTim");
    else if (name == "target") bringControl("edtTimTarget");
    else if (name == "remap") bringControl("cbbTimRemap");
}
