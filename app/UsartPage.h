// The "USART" tab: the board's three USARTs, one shown at a time (cbbUsartNumb), drawn as its
// bus clock and clock-enable bit, the USART block with its settings and whether it is in the
// board, and its TX, RX, CTS and RTS pins, above the pane with its driver code.
#pragma once

#include "app/Page.h"

#include "core/Board.h"
#include "usart/Usart.h"

#include <array>


class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

class UsartPage : public Page {
public:
    UsartPage(TForm1 &form, const char *name);

    // Rewrites the pane and the bus box from the shown USART's settings and the clock tab's
    // published bus clocks (the tab coming to the front runs it).
    void GenerateUsartCode();
    // What the clock tab publishes, as it changes.
    void setClock(const ToolsClock::ClockOutputs &clock) override { clock_ = clock; }

    // The USART the tab shows: 0 for USART1, 1 for USART2, 2 for USART3.
    int selectedUsart() const { return shown_; }

    void store(BoardSettings &board) const override;
    void broughtToFront() override { GenerateUsartCode(); }
    // A verdict of the board's check brought to the front (app/BoardCheckView.cpp).
    void showInstance(int instance) override;
    void focusSetting(const std::string &key) override;

private:
    void buildPage() override;
    void tipStartState() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    void showPins();  // the pin captions and the remap group of the shown USART
    // The controls of the shown USART set to `u`, its handlers and bindings silent.
    void showSettings(const usart::UsartSettings &u, bool inBoard);
    usart::UsartSettings &shown() { return usart_[static_cast<std::size_t>(shown_)].settings; }
    // Binds `box` to the field of the shown USART: the field follows the box.
    void follow(QAbstractButton *box, bool usart::UsartSettings::*field);
    template <class E> void followChoice(QRadioButton *radio, E usart::UsartSettings::*field, E value);
    // The tool tips of the baud selector, BRR and the clock-enable bit, from the labels as
    // they are shown and the baud text the labels were computed from.
    void showTips(const usart::UsartLabels &labels, const std::string &baudText,
                  const std::string &separator);
    void cbbUsartNumbChange();
    void rb36Click();
    void rb37Click();
    void cbb34Change();
    void chk24Click();

    // The board's USARTs, each with its own settings and whether it is in the board, and
    // the one the tab shows.
    std::array<core::Instance<usart::UsartSettings>, usart::kUsartCount> usart_{};
    int shown_ = 0;
    ToolsClock::ClockOutputs clock_;
    // The captions of the labels the generator writes, as shown: the start captions, then
    // what the last run left.
    usart::UsartLabels labels_;

    QWidget *spl2 = nullptr;
    Diagram::ScrollBox *scbUsart = nullptr;  // scroll box holding the diagram
    Diagram::Canvas *pnl46 = nullptr;      // the diagram
    QComboBox *cbbUsartNumb = nullptr;
    QCheckBox *chkBoardUsart = nullptr;    // "В проекте": the shown USART is in the board
    QPlainTextEdit *mmo7 = nullptr;
    // Pins of the first pin group: TX, RX, CTS, RTS.
    QLabel *pnl49 = nullptr, *pnl48 = nullptr, *pnl52 = nullptr, *pnl51 = nullptr;
    QWidget *pnlUsartDefault = nullptr;    // panel of the "Default" button
    QRadioButton *rb36 = nullptr;          // "Default"
    QWidget *pnl53 = nullptr;              // remap pin group of USART1: PB6, PB7, "Remap"
    QLabel *pnl55 = nullptr, *pnl54 = nullptr;
    QRadioButton *rb37 = nullptr;          // "Remap"
    QWidget *pnlUsartRemapWires = nullptr; // the TX/RX branches to the remap group
    // Bus box and clock-enable bit.
    QLabel *lbl110 = nullptr, *lbl111 = nullptr, *lbl80 = nullptr;
    QCheckBox *chk24 = nullptr;
    QLabel *lbl112 = nullptr, *lbl113 = nullptr;
    // Baud rate, BRR and its error.
    QComboBox *cbb34 = nullptr;
    QLabel *lbl108 = nullptr, *lbl114 = nullptr;
    // Frame format: word length, stop bits.
    QRadioButton *rb38 = nullptr, *rb39 = nullptr;
    QRadioButton *rb40 = nullptr, *rb41 = nullptr, *rb42 = nullptr, *rb43 = nullptr;
    // "Включить" and the interrupts.
    QCheckBox *chk27 = nullptr, *chk28 = nullptr, *chk29 = nullptr;
    QCheckBox *chk26 = nullptr, *chk25 = nullptr, *chk30 = nullptr;
};
