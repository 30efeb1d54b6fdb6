// The clock solver on the clock tab's tool bar: the user states SYSCLK (and on STM32F103xx
// whether USB must run at 48 MHz); "Подобрать" or Enter in the field finds the setting of
// the selected line's diagram and makes it there as a user would, control by control.
//
// Each control that must change is changed through its own handler, so that field labels,
// frequencies, colours and snippets end as if the user had made the choices by hand. The
// order follows what the chip allows, so that no step passes a state the chip refuses:
//   1. An oscillator is switched on before anything takes its clock: HSE when the switch or
//      the PLL takes it, HSI likewise.
//   2. No clock rises above its limit on the way: the prescalers that must divide more are
//      set before the clocks change, those that must divide less after.
//   3. The PLL is set while it is off, and it is not switched off while it drives SYSCLK:
//      when its selectors must change, SYSCLK moves off it first (to its new source, or to
//      HSI for the time being, switching HSI on), the PLL goes off, is set, and comes on
//      again. The USB prescaler is set with it, before the PLL comes on.
//   4. The system clock switch takes its new source.
// A PLL that feeds neither SYSCLK nor a required USB clock keeps its selectors, its on box
// and the USB prescaler as they are; so does the PREDIV1 or PLLXTPRE divider while the PLL
// takes HSI/2. No oscillator is switched off.
// Afterwards the pane holds the whole InitClk code, as the generate button writes it.
#include "app/ClockPage.h"

#include "app/ClockConditions.h"
#include "app/Diagram.h"
#include "clock/ClockSolver.h"
#include "core/Numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

using Diagram::qs;
using Diagram::str;
using ToolsClock::DeviceLine;
using ToolsClock::SystemClockSource;

namespace {

const char *lineName(DeviceLine line)
{
    return line == DeviceLine::F103 ? "STM32F103xx" : "STM32F100xx";
}

std::string megahertz(long double mhz, const std::string &separator)
{
    return Numbers::FormatGeneral(mhz, separator) + "MHz";
}

// "Частоту SYSCLK 25MHz не получить на STM32F103xx при HSE 8MHz. Ближайшие достижимые:
// 24MHz и 28MHz".
std::string unreachable(long double target, DeviceLine line, const std::string &hse, bool usb48,
                        const ToolsClock::ClockSolution &solution, const std::string &separator)
{
    std::string text = "Частоту SYSCLK " + megahertz(target, separator) + " не получить на " +
                       lineName(line) + " при HSE " + hse + (usb48 ? " и USB 48MHz" : "") + ".";
    if (solution.below && solution.above)
        return text + " Ближайшие достижимые: " + megahertz(*solution.below, separator) + " и " +
               megahertz(*solution.above, separator);
    if (solution.below || solution.above)
        return text + " Ближайшая достижимая: " +
               megahertz(solution.below ? *solution.below : *solution.above, separator);
    return text + " Достижимых частот нет";
}

void addGap(QToolBar *bar, int width)
{
    auto *gap = new QWidget(bar);
    gap->setFixedWidth(width);
    bar->addWidget(gap);
}

}  // namespace

void ClockPage::buildSolver()
{
    addGap(tlb1, 16);
    lblSolve = new QLabel(QStringLiteral("Подбор SYSCLK:"), tlb1);
    lblSolve->setTextFormat(Qt::PlainText);
    lblSolve->setObjectName(QStringLiteral("lblSolve"));
    tlb1->addWidget(lblSolve);
    addGap(tlb1, 4);
    cbbSolveTarget = Diagram::editable(tlb1, "cbbSolveTarget", {}, -1, {});
    cbbSolveTarget->setMinimumContentsLength(8);  // room for a typed "23.99MHz"
    cbbSolveTarget->setToolTip(QStringLiteral(
        "Частота SYSCLK в MHz: выберите из списка или введите число"));
    lblSolve->setBuddy(cbbSolveTarget);
    tlb1->addWidget(cbbSolveTarget);
    addGap(tlb1, 8);
    chkSolveUsb = Diagram::checkBox(tlb1, "chkSolveUsb", QStringLiteral("USB 48MHz"), {});
    chkSolveUsb->setToolTip(QStringLiteral("Подбирать только настройки, при которых USB "
                                           "тактируется частотой ровно 48MHz"));
    solveUsbShown = tlb1->addWidget(chkSolveUsb);
    addGap(tlb1, 8);
    btnSolve = new QToolButton(tlb1);
    btnSolve->setObjectName(QStringLiteral("btnSolve"));
    btnSolve->setText(QStringLiteral("Подобрать"));
    btnSolve->setAutoRaise(true);
    btnSolve->setFocusPolicy(Qt::StrongFocus);
    btnSolve->setToolTip(QStringLiteral(
        "Подобрать источник SYSCLK, PLL и делители шин для заданной частоты SYSCLK (кварц HSE "
        "не меняется), установить их на схеме и написать весь код InitClk"));
    tlb1->addWidget(btnSolve);
    refreshSolveTargets();

    // Typing and picking a target change nothing: the button or Enter runs the solver.
    onClick(btnSolve, &ClockPage::btnSolveClick);
    onEnter(cbbSolveTarget, &ClockPage::btnSolveClick);
}

void ClockPage::refreshSolveTargets()
{
    const DeviceLine line = settings_.line;
    QStringList items;
    for (const std::string &target : ToolsClock::UsualSolveTargets(line)) items << qs(target);
    QStringList shown;
    for (int i = 0; i < cbbSolveTarget->count(); ++i) shown << cbbSolveTarget->itemText(i);
    if (shown != items) {  // a new line: its own list, its highest target in the field
        cbbSolveTarget->clear();
        cbbSolveTarget->addItems(items);
        cbbSolveTarget->setCurrentIndex(0);
    }
    solveUsbShown->setVisible(line == DeviceLine::F103);
    if (pnlSolve) pnlSolve->lineChanged(line);
    tlb1->layout()->activate();  // shown and placed now, as the diagram is
}

void ClockPage::btnSolveClick()
{
    const bool f103 = this->f103();
    const DeviceLine line = settings_.line;
    const std::string &separator = Diagram::decimalSeparator();
    const long double target =
        ToolsClock::ReadSolveTarget(settings_.solveTarget, line, separator);
    const bool usb48 = f103 && settings_.solveUsb48;
    const std::string hse = f103 ? settings_.f103.hse : settings_.f100.hse;
    ToolsClock::ClockSolution solution;
    try {
        solution = ToolsClock::SolveClock(line, hse, target, usb48, separator);
    } catch (const Numbers::ConversionError &error) {
        throw std::runtime_error(std::string("Подбор SYSCLK невозможен: ") + error.what());
    }
    if (!solution.found)
        throw std::runtime_error(unreachable(target, line, hse, usb48, solution, separator));
    applySetting(solution.setting);
    btn3Click();
}

void ClockPage::choose(QComboBox *combo, int position, void (ClockPage::*handler)())
{
    if (combo->currentIndex() == position) return;
    combo->setCurrentIndex(position);
    handle([this, handler] { (this->*handler)(); });
    passOnError();
}

void ClockPage::applySetting(const ToolsClock::ClockSetting &s)
{
    const bool f103 = this->f103();
    QCheckBox *hsiOn = f103 ? chk20 : chk18, *hseOn = f103 ? chk22 : chk17;
    QCheckBox *pllOn = f103 ? chk21 : chk19;
    QRadioButton *srcHsi = f103 ? rb29 : rb24, *srcHse = f103 ? rb30 : rb25;
    QComboBox *factor = f103 ? cbb27 : cbb19;
    QRadioButton *swHsi = f103 ? rb31 : rb26, *swPll = f103 ? rb32 : rb27;
    QRadioButton *swHse = f103 ? rb33 : rb28;
    QRadioButton *sw = s.source == SystemClockSource::Hsi   ? swHsi
                       : s.source == SystemClockSource::Pll ? swPll
                                                            : swHse;
    struct Prescaler {
        QComboBox *combo;
        int position;
        void (ClockPage::*handler)();
    };
    const Prescaler prescalers[] = {
        {f103 ? cbb30 : cbb26, s.ahb, &ClockPage::cbb26Change},
        {f103 ? cbb31 : cbb22, s.apb1, &ClockPage::cbb22Change},
        {f103 ? cbb32 : cbb23, s.apb2, &ClockPage::cbb23Change},
        {f103 ? cbb33 : cbb24, s.adc, &ClockPage::cbb24Change},
    };

    // 1. Oscillators on.
    if (s.source == SystemClockSource::Hse || (s.pllInUse && s.pllFromHse)) setChecked(hseOn, true);
    if (s.source == SystemClockSource::Hsi || (s.pllInUse && !s.pllFromHse)) setChecked(hsiOn, true);
    // 2. The prescalers that divide more (a later position is a larger divisor).
    for (const Prescaler &p : prescalers)
        if (p.position > p.combo->currentIndex()) choose(p.combo, p.position, p.handler);
    // 3. The PLL.
    if (s.pllInUse) {
        const bool dividerChanges =
            s.pllFromHse && (f103 ? rb35->isChecked() != s.pllXtpre : cbb21->currentIndex() != s.prediv1);
        if (dividerChanges || srcHse->isChecked() != s.pllFromHse || factor->currentIndex() != s.pllMul) {
            if (swPll->isChecked()) {
                QRadioButton *meanwhile = sw == swPll ? swHsi : sw;
                if (meanwhile == swHsi) setChecked(hsiOn, true);
                setChecked(meanwhile, true);
            }
            setChecked(pllOn, false);
            if (dividerChanges) {
                if (f103)
                    setChecked(s.pllXtpre ? rb35 : rb34, true);
                else
                    choose(cbb21, s.prediv1, &ClockPage::cbb21Change);
            }
            setChecked(s.pllFromHse ? srcHse : srcHsi, true);
            choose(factor, s.pllMul, f103 ? &ClockPage::cbb27Change : &ClockPage::cbb19Change);
        }
        if (f103) choose(cbb29, s.usb, &ClockPage::cbb29Change);
        setChecked(pllOn, true);
    }
    // 4. The system clock switch, then the prescalers that divide less.
    setChecked(sw, true);
    for (const Prescaler &p : prescalers)
        if (p.position < p.combo->currentIndex()) choose(p.combo, p.position, p.handler);
}
