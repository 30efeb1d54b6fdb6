// The clock solver with conditions on the clock tab: a panel above the diagram, shown and
// hidden by the tool bar button "Условия…". The user states what each clock must be, the
// rate and its largest error of each USART in the board and whether the crystal may change; "Найти" lists up to ten
// settings that meet it all (the cells that differ from the row above in bold), or says
// which conditions cannot hold together; "Применить" makes the picked setting on the
// diagram through its handlers, as the tool bar solver does.
#pragma once

#include "clock/ClockConditions.h"

#include <QFrame>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWidget;

class ConditionsPanel : public QFrame {
public:
    struct Hooks {
        // The diagram's line and crystal, the decimal separator.
        std::function<ToolsClock::ConditionContext()> context;
        // Makes a setting on the diagram, through its handlers.
        std::function<void(const ToolsClock::ConditionRow &)> apply;
        // The window's error path.
        std::function<void(const std::function<void()> &)> handle;
    };
    // The panel shows `choices` (the clock tab's settings), which the clock page binds to
    // the fields below; the search reads them.
    ConditionsPanel(QWidget *parent, Hooks hooks, const ToolsClock::ConditionSettings &choices);

    // The fields, for the clock page to bind and to set.
    QComboBox *boundField(ToolsClock::ConditionClock clock) const { return bounds_[static_cast<int>(clock)]; }
    QComboBox *valueField(ToolsClock::ConditionClock clock) const { return values_[static_cast<int>(clock)]; }
    // A USART's rate and error fields: 0 USART1 (cbbCondBaud, cbbCondBaudError) ... 2 USART3.
    QComboBox *baudField(int usart) const { return bauds_[static_cast<std::size_t>(usart)]; }
    QComboBox *baudErrorField(int usart) const { return baudErrors_[static_cast<std::size_t>(usart)]; }
    QComboBox *crystalField() const { return cbbCondCrystal; }
    // No search shown: the table empty, no explanation, "Применить" off (a project opened,
    // or a new one: the last search was of other settings).
    void clearResult();

    // The device line changed: the USBCLK row on STM32F103xx only, the results cleared.
    void lineChanged(ToolsClock::DeviceLine line);
    // The USARTs in the board changed: a row, and the table's BRR and error columns, for each
    // one in the board; the results cleared when they change.
    void usartsChanged(const std::array<bool, ToolsClock::kConditionUsarts> &inBoard);
    const std::array<bool, ToolsClock::kConditionUsarts> &usartsInBoard() const { return usarts_; }
    // The fields that take typed text; Enter in them runs the search.
    QList<QComboBox *> typedFields() const;
    // The stops of the Tab key, in reading order.
    QList<QWidget *> tabStops() const;

    void btnSolveFindClick();
    void btnSolveApplyClick();

private:
    void showResult();

    Hooks hooks_;
    const ToolsClock::ConditionSettings &choices_;
    std::array<QLabel *, ToolsClock::kConditionClocks> names_{};
    std::array<QComboBox *, ToolsClock::kConditionClocks> bounds_{}, values_{};
    // Each USART's row: "USARTn, бод:" and its rate, "ошибка не больше, %:" and its error.
    std::array<QLabel *, ToolsClock::kConditionUsarts> usartNames_{}, errorNames_{};
    std::array<QComboBox *, ToolsClock::kConditionUsarts> bauds_{}, baudErrors_{};
    std::array<bool, ToolsClock::kConditionUsarts> usarts_{};  // in the board: the rows shown
    QGridLayout *usartRows_ = nullptr;  // the rows, the crystal and the buttons
    QComboBox *cbbCondCrystal = nullptr;
    QPushButton *btnSolveFind = nullptr, *btnSolveApply = nullptr;
    QTableWidget *lstSolutions = nullptr;
    QScrollArea *whyBox = nullptr;
    QLabel *lblSolveWhy = nullptr;
    // The last search: what it was asked and what it found.
    std::optional<ToolsClock::ConditionContext> searched_;
    std::array<bool, ToolsClock::kConditionUsarts> searchedUsarts_{};
    ToolsClock::ClockConditions asked_;
    ToolsClock::ConditionResult found_;
};
