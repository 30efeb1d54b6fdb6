// The clock solver with conditions on the clock tab: a panel above the diagram, shown and
// hidden by the tool bar button "Условия…". The user states what each clock must be, the
// USART rate's largest error and whether the crystal may change; "Найти" lists up to ten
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
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWidget;

class ConditionsPanel : public QFrame {
public:
    struct Hooks {
        // The diagram's line and crystal, the USART tab's USART, the decimal separator.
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
    QComboBox *baudField() const { return cbbCondBaud; }
    QComboBox *baudErrorField() const { return cbbCondBaudError; }
    QComboBox *crystalField() const { return cbbCondCrystal; }
    // No search shown: the table empty, no explanation, "Применить" off (a project opened,
    // or a new one: the last search was of other settings).
    void clearResult();

    // The device line changed: the USBCLK row on STM32F103xx only, the results cleared.
    void lineChanged(ToolsClock::DeviceLine line);
    // The fields that take typed text; Enter in them runs the search.
    QList<QComboBox *> typedFields() const;
    // The stops of the Tab key, in reading order.
    QList<QWidget *> tabStops() const;

    void btnSolveFindClick();
    void btnSolveApplyClick();
    // The name of the USART tab's USART beside the rate.
    void refreshUsart();

private:
    void showResult();

    Hooks hooks_;
    const ToolsClock::ConditionSettings &choices_;
    std::array<QLabel *, ToolsClock::kConditionClocks> names_{};
    std::array<QComboBox *, ToolsClock::kConditionClocks> bounds_{}, values_{};
    QLabel *lblCondUsart = nullptr;
    QComboBox *cbbCondBaud = nullptr, *cbbCondBaudError = nullptr, *cbbCondCrystal = nullptr;
    QPushButton *btnSolveFind = nullptr, *btnSolveApply = nullptr;
    QTableWidget *lstSolutions = nullptr;
    QScrollArea *whyBox = nullptr;
    QLabel *lblSolveWhy = nullptr;
    // The last search: what it was asked and what it found.
    std::optional<ToolsClock::ConditionContext> searched_;
    ToolsClock::ClockConditions asked_;
    ToolsClock::ConditionResult found_;
};
