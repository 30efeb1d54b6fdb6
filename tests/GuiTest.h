// Acting as a user on the real window: find controls by name, click, pick, type, read back.
#pragma once

#include "app/Unit1.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A fresh window per test, shown; error messages are collected instead of shown.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class W> W *find(const char *name) const
    {
        W *w = window->findChild<W *>(QString::fromLatin1(name));
        if (!w) ADD_FAILURE() << "no control named " << name;
        return w;
    }
    QString caption(const char *labelName) const;  // text of a QLabel
    QString pane(const char *paneName) const;      // whole text of a code pane
    // The fixed captions painted on a diagram widget and the diagram widgets inside it.
    QStringList drawnTexts(const char *widgetName) const;

    void showTab(const char *tabName);          // bring a tab of PageControl1 to the front
    void click(const char *buttonName);         // mouse click on a button, box or radio
    void pick(const char *comboName, int index);          // choose an item as a user does
    void pick(const char *comboName, const QString &itemText);
    void type(const char *comboName, const QString &text);  // replace an editable text

    // Brings up every view a user reaches by tabs and selectors, one after the other: each
    // tab page, each ADC1 sub-tab, the clock tab with each device line; runs `look` with
    // the view in front ("ts11", "tsCLK/STM32F103xx", "ts7/ts5", ...), and the clock tab's
    // conditions panel with USART1 in the board, with settings found and with none
    // ("tsCLK/Условия"), and with all three USARTs in the board (kThreeUsartsView); each timer
    // with every kind of channel row ("tsTim/TIM3"), TIM2 also as an encoder. Ends on the
    // first tab with STM32F100xx picked and no USART in the board.
    void forEachView(const std::function<void(const QString &view)> &look);
    // The conditions panel with a baud-rate row for each of the three USARTs: taller than the
    // start size of the window leaves it beside the whole diagram.
    static constexpr const char *kThreeUsartsView = "/Условия, три USART";

    QStringList errors;  // messages the window reported, in order
    std::unique_ptr<TForm1> window;
};

// Compares two texts and shows the first differing line when they are not equal.
::testing::AssertionResult SameText(const QString &expected, const QString &actual);
