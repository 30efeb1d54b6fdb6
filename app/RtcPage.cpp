// The "RTC" tab: its diagram and its handlers.
//
// The RTC diagram: three clock sources and their selector feed RTCCLK; the prescaler
// makes the 1 Hz tick of the counter; counter and alarm register meet in the comparator;
// overflow, alarm and second lead to the interrupt boxes; RTCCLK/64, the tick and the
// alarm lead to the TAMPER output; the calibration block sits under the prescaler.
#include "app/RtcPage.h"

#include "app/Diagram.h"
#include "app/Unit1.h"
#include "core/Board.h"
#include "rtc/Rtc.h"
#include "rtc/RtcExplain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>

RtcPage::RtcPage(TForm1 &form, const char *name) : Page(form, name) {}

void RtcPage::buildPage()
{
    scbRtc = scrollBox("scbRtc", "pnlRtcDiagram", QSize(840, 320), 330, &pnlRtcDiagram);
    mmo8 = underDiagram(column(), scbRtc, "spl4", 3, &spl4, "mmo8");

    Diagram::Place a = pnlRtcDiagram;
    using Diagram::drawHWire;
    using Diagram::drawText;
    using Diagram::drawVWire;
    using Diagram::text;
    using Diagram::value;

    // ---- Clock sources: outputs at y 32 (LSE), 90 (LSI), 156 (HSE/128) ----
    Diagram::Place lse = Diagram::drawBlock(a, QRect(8, 12, 172, 40), true);
    drawText(lse, QStringLiteral("Генератор с внешним"), {6, 4});
    drawText(lse, QStringLiteral("кварцем       32768 Hz   "), {6, 20});
    Diagram::Place lsi = Diagram::drawBlock(a, QRect(8, 70, 172, 40), true);
    drawText(lsi, QStringLiteral("Внутренний RC-генератор"), {6, 4});
    drawText(lsi, QStringLiteral("40 kHz   "), {6, 20});
    Diagram::Place hse = Diagram::drawBlock(a, QRect(8, 128, 172, 56), true);
    drawText(hse, QStringLiteral("Генератор HSE OSC"), {6, 4});
    cbb36 = Diagram::dropDown(hse, "cbb36",
                              {QStringLiteral("4MHz"), QStringLiteral("8MHz"),
                               QStringLiteral("12MHz"), QStringLiteral("16MHz")},
                              1, QRect(6, 26, 80, 22));
    Diagram::drawCaptionBlock(a, QStringLiteral("/128"), QRect(196, 144, 40, 24));
    drawHWire(a, 180, 258, 32);
    drawHWire(a, 180, 258, 90);
    drawHWire(a, 180, 196, 156);
    drawHWire(a, 236, 258, 156);

    // ---- Source selector: the three radios of one group ----
    pnlRtcSource = Diagram::block(a, "pnlRtcSource", QRect(258, 16, 28, 156));
    rb53 = Diagram::radio(pnlRtcSource, "rb53", {}, QRect(6, 8, 18, 16), true);
    rb54 = Diagram::radio(pnlRtcSource, "rb54", {}, QRect(6, 66, 18, 16));
    rb55 = Diagram::radio(pnlRtcSource, "rb55", {}, QRect(6, 132, 18, 16));

    // ---- RTCCLK: from the selector to the prescaler and down to the /64 branch ----
    drawHWire(a, 286, 400, 94);
    Diagram::drawDot(a, {380, 94});
    drawText(a, QStringLiteral("RTCCLK"), {294, 78});
    lbl128 = value(a, "lbl128", QStringLiteral("32768"), {294, 98});
    drawText(a, QStringLiteral("Hz"), {344, 98});

    // ---- Prescaler and its 1 Hz tick ----
    pnl76 = Diagram::captionBlock(a, "pnl76", QStringLiteral("/32768"), QRect(400, 72, 90, 44), false,
                         Qt::AlignHCenter | Qt::AlignTop);
    pnl76->setContentsMargins(0, 6, 0, 0);
    text(pnl76, "lblRtcPrescaler", QStringLiteral("RTC Prescaler"), {12, 24});
    drawHWire(a, 490, 560, 94);
    lbl135 = text(a, "lbl135", QStringLiteral("1 Hz"), {496, 78});
    Diagram::drawDot(a, {530, 94});

    // ---- Counter, alarm register, comparator ----
    pnl77 = Diagram::captionBlock(a, "pnl77", QStringLiteral("RTC_CNT"), QRect(560, 80, 80, 28), true);
    pnl77->setToolTip(QStringLiteral("Счетный регистр"));
    pnl81 = Diagram::captionBlock(a, "pnl81", QStringLiteral(" RTC_ALR"), QRect(560, 140, 80, 28), true);
    pnl81->setToolTip(QStringLiteral("Сигнальный регистр"));
    pnl82 = Diagram::captionBlock(a, "pnl82", QStringLiteral("="), QRect(668, 84, 28, 80));
    drawHWire(a, 640, 668, 94);
    drawHWire(a, 640, 668, 154);

    // ---- Interrupts: second (the tick), overflow (the counter), alarm (the comparator) ----
    Diagram::drawDottedFrame(a, QRect(716, 8, 120, 146));
    lbl131 = text(a, "lbl131", QStringLiteral("Прерывания от RTC"), {722, 12});
    chk40 = Diagram::checkBox(a, "chk40", QStringLiteral("RTC_Second"), QRect(724, 30, 108, 20));
    chk37 = Diagram::checkBox(a, "chk37", QStringLiteral("RTC_Overflow"), QRect(724, 54, 108, 20));
    chk39 = Diagram::checkBox(a, "chk39", QStringLiteral("RTC_Alarm"), QRect(724, 114, 108, 20));
    drawVWire(a, 530, 40, 94);
    drawHWire(a, 530, 724, 40);
    drawVWire(a, 600, 64, 80);
    drawHWire(a, 600, 724, 64);
    drawHWire(a, 696, 724, 124);
    Diagram::drawDot(a, {708, 124});

    // ---- Calibration under the prescaler ----
    Diagram::Place cal = Diagram::drawBlock(a, QRect(400, 136, 110, 64));
    chk41 = Diagram::checkBox(cal, "chk41", QStringLiteral("Калибровка"), QRect(6, 6, 98, 20));
    chk41->setEnabled(false);
    se1 = Diagram::spin(cal, "se1", 0, 127, 0, QRect(6, 32, 64, 22));
    se1->setEnabled(false);

    // ---- TAMPER branch: RTCCLK/64 (y 250), the tick (y 274), the alarm (y 298) ----
    drawVWire(a, 380, 94, 250);
    drawHWire(a, 380, 400, 250);
    pnl85 = Diagram::captionBlock(a, "pnl85", QStringLiteral("/64"), QRect(400, 238, 44, 24));
    drawHWire(a, 444, 740, 250);
    lbl129 = value(a, "lbl129", QStringLiteral("512"), {456, 234});
    drawText(a, QStringLiteral("Hz"), {500, 234});
    drawVWire(a, 530, 94, 274);
    drawHWire(a, 530, 740, 274);
    lbl132 = text(a, "lbl132", QStringLiteral("1 Hz"), {560, 258});
    drawVWire(a, 708, 124, 298);
    drawHWire(a, 708, 740, 298);
    drawText(a, QStringLiteral("Alarm"), {660, 282});

    pnlTamperSelect = Diagram::block(a, "pnlTamperSelect", QRect(740, 230, 28, 84));
    rb56 = Diagram::radio(pnlTamperSelect, "rb56", {}, QRect(6, 12, 18, 16));
    rb57 = Diagram::radio(pnlTamperSelect, "rb57", {}, QRect(6, 36, 18, 16), true);
    rb58 = Diagram::radio(pnlTamperSelect, "rb58", {}, QRect(6, 60, 18, 16));
    for (QRadioButton *rb : {rb56, rb57, rb58}) rb->hide();
    drawHWire(a, 768, 778, 272);
    chk38 = Diagram::checkBox(a, "chk38", QStringLiteral("TAMPER"), QRect(776, 262, 64, 20));
    chk38->setEnabled(false);
    lbl133 = text(a, "lbl133", QStringLiteral("1 Hz"), {782, 286});
    lbl133->hide();

    // ---- The RTC in the board, under the sources ----
    chkBoardRtc = Diagram::checkBox(a, "chkBoardRtc", QStringLiteral("В проекте"), QRect(10, 290, 110, 20));

    // Tab: whether the RTC is in the board, then column by column from the sources: the HSE
    // crystal, the source selector, the calibration, the interrupts, the TAMPER selector and
    // its box; the pane.
    tabOrder({chkBoardRtc, cbb36, rb53, rb54, rb55, chk41, se1, chk40, chk37, chk39, rb56, rb57,
              rb58, chk38, mmo8});

    // Settings, then handlers: every change on the diagram recomputes the labels and the code.
    RTC::RtcSettings &r = settings_;
    bind(cbb36, r.hseIndex);
    bindChoice(rb53, r.source, RTC::RtcClockSource::Lse);
    bindChoice(rb54, r.source, RTC::RtcClockSource::Lsi);
    bindChoice(rb55, r.source, RTC::RtcClockSource::HseDiv128);
    bind(chk40, r.secondInterrupt), bind(chk37, r.overflowInterrupt), bind(chk39, r.alarmInterrupt);
    bind(chk38, r.tamperOn);
    bindChoice(rb56, r.tamperOutput, RTC::TamperOutput::ClockDiv64);
    bindChoice(rb57, r.tamperOutput, RTC::TamperOutput::Second);
    bindChoice(rb58, r.tamperOutput, RTC::TamperOutput::Alarm);
    for (QRadioButton *rb : {rb53, rb54, rb55, rb56, rb57, rb58}) onChosen(rb, &RtcPage::chk38Click);
    for (QCheckBox *box : {chk37, chk38, chk39, chk40}) onToggle(box, &RtcPage::chk38Click);
    onPicked(cbb36, &RtcPage::chk38Click);
    onToggle(chk41, &RtcPage::chk41Click);
    // A setting the user changes puts the RTC in the board.
    bind(chkBoardRtc, inBoard_);
    for (QWidget *control : pnlRtcDiagram->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != chkBoardRtc) onUserChange({control}, [this] { setBox(chkBoardRtc, true); });
}

void RtcPage::showDiagram()
{
    const RTC::RtcDiagram &d = diagram_;
    Diagram::setCaption(lbl128, Diagram::qs(d.clockText));
    pnl76->setText(Diagram::qs(d.prescalerCaption));
    setTip(pnl76, RTC::PrescalerTip(d.prescalerCaption));
    Diagram::setCaption(lbl129, Diagram::qs(d.clockDiv64Text));
    Diagram::setCaption(lbl133, Diagram::qs(d.tamperText));
    for (QWidget *w : {static_cast<QWidget *>(rb56), static_cast<QWidget *>(rb57),
                       static_cast<QWidget *>(rb58), static_cast<QWidget *>(lbl133)})
        w->setVisible(d.tamperChoiceVisible);
}

// Any change on the diagram: labels first, then the whole code anew.
void RtcPage::chk38Click()
{
    RTC::RtcDiagram d = diagram_;
    d.hseIndex = settings_.hseIndex;
    d.source = settings_.source;
    d.tamperOutput = settings_.tamperOutput;
    d.tamperOn = settings_.tamperOn;
    auto syncOut = [&] {
        diagram_ = d;
        showDiagram();
    };
    TForm1::thenWriteBack([&] { RTC::UpdateRtcDiagram(d); }, syncOut);
    GenerateRtcCode();
}

void RtcPage::store(BoardSettings &board) const { board.rtc = {settings_, inBoard_}; }

void RtcPage::setControls(const BoardSettings &board)
{
    const RTC::RtcSettings &r = board.rtc.settings;
    setBox(chkBoardRtc, board.rtc.inBoard);
    setItem(cbb36, r.hseIndex);
    setBox(rb53, r.source == RTC::RtcClockSource::Lse);
    setBox(rb54, r.source == RTC::RtcClockSource::Lsi);
    setBox(rb55, r.source == RTC::RtcClockSource::HseDiv128);
    setBox(chk40, r.secondInterrupt), setBox(chk37, r.overflowInterrupt);
    setBox(chk39, r.alarmInterrupt), setBox(chk38, r.tamperOn);
    setBox(rb56, r.tamperOutput == RTC::TamperOutput::ClockDiv64);
    setBox(rb57, r.tamperOutput == RTC::TamperOutput::Second);
    setBox(rb58, r.tamperOutput == RTC::TamperOutput::Alarm);
    settings_ = r;
    inBoard_ = board.rtc.inBoard;
}

void RtcPage::showDerived()
{
    diagram_ = RTC::DiagramOf(settings_);
    showDiagram();
    GenerateRtcCode();
}

void RtcPage::tipStartState() { setTip(pnl76, RTC::PrescalerTip(diagram_.prescalerCaption)); }

void RtcPage::chk41Click() { se1->setEnabled(chk41->isChecked()); }

void RtcPage::GenerateRtcCode()
{
    core::CodeContext context;
    context.line = clock_.line;
    context.clocks = clock_;
    context.separator = Diagram::decimalSeparator();
    Diagram::setLines(mmo8, RTC::RtcCode(RTC::CodeSettingsOf(settings_, diagram_.clockText), context).pane());
}
