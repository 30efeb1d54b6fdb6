// The RTC diagram: three clock sources and their selector feed RTCCLK; the prescaler
// makes the 1 Hz tick of the counter; counter and alarm register meet in the comparator;
// overflow, alarm and second lead to the interrupt boxes; RTCCLK/64, the tick and the
// alarm lead to the TAMPER output; the calibration block sits under the prescaler.
#include "app/Unit1.h"

#include "app/Diagram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>

namespace {

// Horizontal and vertical wires between two points.
void hWire(QWidget *parent, const char *name, int x1, int x2, int y)
{
    Diagram::wire(parent, name, QRect(std::min(x1, x2), y, std::abs(x2 - x1) + 1, 1));
}
void vWire(QWidget *parent, const char *name, int x, int y1, int y2)
{
    Diagram::wire(parent, name, QRect(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1));
}

}  // namespace

void TForm1::buildRtcTab()
{
    QWidget *a = pnlRtcDiagram;
    using Diagram::text;
    using Diagram::value;

    // ---- Clock sources: outputs at y 32 (LSE), 90 (LSI), 156 (HSE/128) ----
    QFrame *lse = Diagram::block(a, "pnlRtcLse", QRect(8, 12, 172, 40), true);
    text(lse, "lblRtcLse1", QStringLiteral("Генератор с внешним"), {6, 4});
    text(lse, "lblRtcLse2", QStringLiteral("кварцем       32768 Hz   "), {6, 20});
    QFrame *lsi = Diagram::block(a, "pnlRtcLsi", QRect(8, 70, 172, 40), true);
    text(lsi, "lblRtcLsi1", QStringLiteral("Внутренний RC-генератор"), {6, 4});
    text(lsi, "lblRtcLsi2", QStringLiteral("40 kHz   "), {6, 20});
    QFrame *hse = Diagram::block(a, "pnlRtcHse", QRect(8, 128, 172, 56), true);
    text(hse, "lblRtcHse", QStringLiteral("Генератор HSE OSC"), {6, 4});
    cbb36 = Diagram::dropDown(hse, "cbb36",
                              {QStringLiteral("4MHz"), QStringLiteral("8MHz"),
                               QStringLiteral("12MHz"), QStringLiteral("16MHz")},
                              1, QRect(6, 26, 80, 22));
    Diagram::captionBlock(a, "pnlRtcHseDiv128", QStringLiteral("/128"), QRect(196, 144, 40, 24));
    hWire(a, "wireRtcLse", 180, 258, 32);
    hWire(a, "wireRtcLsi", 180, 258, 90);
    hWire(a, "wireRtcHse", 180, 196, 156);
    hWire(a, "wireRtcHseDiv128", 236, 258, 156);

    // ---- Source selector: the three radios of one group ----
    pnlRtcSource = Diagram::block(a, "pnlRtcSource", QRect(258, 16, 28, 156));
    rb53 = Diagram::radio(pnlRtcSource, "rb53", {}, QRect(6, 8, 18, 16), true);
    rb54 = Diagram::radio(pnlRtcSource, "rb54", {}, QRect(6, 66, 18, 16));
    rb55 = Diagram::radio(pnlRtcSource, "rb55", {}, QRect(6, 132, 18, 16));

    // ---- RTCCLK: from the selector to the prescaler and down to the /64 branch ----
    hWire(a, "wireRtcClk", 286, 400, 94);
    Diagram::dot(a, "dotRtcClk", {380, 94});
    text(a, "lblRtcClk", QStringLiteral("RTCCLK"), {294, 78});
    lbl128 = value(a, "lbl128", QStringLiteral("32768"), {294, 98});
    text(a, "lblRtcClkHz", QStringLiteral("Hz"), {344, 98});

    // ---- Prescaler and its 1 Hz tick ----
    pnl76 = Diagram::captionBlock(a, "pnl76", QStringLiteral("/32768"), QRect(400, 72, 90, 44), false,
                         Qt::AlignHCenter | Qt::AlignTop);
    pnl76->setContentsMargins(0, 6, 0, 0);
    text(pnl76, "lblRtcPrescaler", QStringLiteral("RTC Prescaler"), {12, 24});
    hWire(a, "wireRtcTick", 490, 560, 94);
    lbl135 = text(a, "lbl135", QStringLiteral("1 Hz"), {496, 78});
    Diagram::dot(a, "dotRtcTick", {530, 94});

    // ---- Counter, alarm register, comparator ----
    pnl77 = Diagram::captionBlock(a, "pnl77", QStringLiteral("RTC_CNT"), QRect(560, 80, 80, 28), true);
    pnl77->setToolTip(QStringLiteral("Счетный регистр"));
    pnl81 = Diagram::captionBlock(a, "pnl81", QStringLiteral(" RTC_ALR"), QRect(560, 140, 80, 28), true);
    pnl81->setToolTip(QStringLiteral("Сигнальный регистр"));
    pnl82 = Diagram::captionBlock(a, "pnl82", QStringLiteral("="), QRect(668, 84, 28, 80));
    hWire(a, "wireRtcCnt", 640, 668, 94);
    hWire(a, "wireRtcAlr", 640, 668, 154);

    // ---- Interrupts: second (the tick), overflow (the counter), alarm (the comparator) ----
    Diagram::dottedFrame(a, "frmRtcIrq", QRect(716, 8, 120, 146));
    lbl131 = text(a, "lbl131", QStringLiteral("Прерывания от RTC"), {722, 12});
    chk40 = Diagram::checkBox(a, "chk40", QStringLiteral("RTC_Second"), QRect(724, 30, 108, 20));
    chk37 = Diagram::checkBox(a, "chk37", QStringLiteral("RTC_Overflow"), QRect(724, 54, 108, 20));
    chk39 = Diagram::checkBox(a, "chk39", QStringLiteral("RTC_Alarm"), QRect(724, 114, 108, 20));
    vWire(a, "wireRtcSecondUp", 530, 40, 94);
    hWire(a, "wireRtcSecond", 530, 724, 40);
    vWire(a, "wireRtcOverflowUp", 600, 64, 80);
    hWire(a, "wireRtcOverflow", 600, 724, 64);
    hWire(a, "wireRtcAlarm", 696, 724, 124);
    Diagram::dot(a, "dotRtcAlarm", {708, 124});

    // ---- Calibration under the prescaler ----
    QFrame *cal = Diagram::block(a, "pnlRtcCalibration", QRect(400, 136, 110, 64));
    chk41 = Diagram::checkBox(cal, "chk41", QStringLiteral("Калибровка"), QRect(6, 6, 98, 20));
    chk41->setEnabled(false);
    se1 = Diagram::spin(cal, "se1", 0, 127, 0, QRect(6, 32, 64, 22));
    se1->setEnabled(false);

    // ---- TAMPER branch: RTCCLK/64 (y 250), the tick (y 274), the alarm (y 298) ----
    vWire(a, "wireRtcClkDown", 380, 94, 250);
    hWire(a, "wireRtcClkTo64", 380, 400, 250);
    pnl85 = Diagram::captionBlock(a, "pnl85", QStringLiteral("/64"), QRect(400, 238, 44, 24));
    hWire(a, "wireRtcDiv64", 444, 740, 250);
    lbl129 = value(a, "lbl129", QStringLiteral("512"), {456, 234});
    text(a, "lblRtcDiv64Hz", QStringLiteral("Hz"), {500, 234});
    vWire(a, "wireRtcTickDown", 530, 94, 274);
    hWire(a, "wireRtcTickToTamper", 530, 740, 274);
    lbl132 = text(a, "lbl132", QStringLiteral("1 Hz"), {560, 258});
    vWire(a, "wireRtcAlarmDown", 708, 124, 298);
    hWire(a, "wireRtcAlarmToTamper", 708, 740, 298);
    text(a, "lblRtcTamperAlarm", QStringLiteral("Alarm"), {660, 282});

    pnlTamperSelect = Diagram::block(a, "pnlTamperSelect", QRect(740, 230, 28, 84));
    rb56 = Diagram::radio(pnlTamperSelect, "rb56", {}, QRect(6, 12, 18, 16));
    rb57 = Diagram::radio(pnlTamperSelect, "rb57", {}, QRect(6, 36, 18, 16), true);
    rb58 = Diagram::radio(pnlTamperSelect, "rb58", {}, QRect(6, 60, 18, 16));
    for (QRadioButton *rb : {rb56, rb57, rb58}) rb->hide();
    hWire(a, "wireRtcTamper", 768, 778, 272);
    chk38 = Diagram::checkBox(a, "chk38", QStringLiteral("TAMPER"), QRect(776, 262, 62, 20));
    chk38->setEnabled(false);
    lbl133 = text(a, "lbl133", QStringLiteral("1 Hz"), {782, 286});
    lbl133->hide();

    // Every change on the diagram recomputes the labels and the code.
    for (QRadioButton *rb : {rb53, rb54, rb55, rb56, rb57, rb58}) onChosen(rb, &TForm1::chk38Click);
    for (QCheckBox *box : {chk37, chk38, chk39, chk40}) onToggle(box, &TForm1::chk38Click);
    onPicked(cbb36, &TForm1::chk38Click);
    onToggle(chk41, &TForm1::chk41Click);
}
