// Every text of every view reads against what is painted right behind it, under the default
// palette and under a dark desktop palette: captions, values and bit fields on the drawings,
// the captions of boxes, radios, buttons and groups, selector and edit texts, tab captions,
// the pinout grid and the code panes (contrast ratio of relative luminances, at least 4.5:1).
// The red limit labels stay pure red on the light drawing; Korvel's own red warning reads at
// 4.5:1 like any text. Disabled controls are exempt.
#include "DarkPalette.h"
#include "GuiTest.h"

#include "app/Diagram.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

double luminance(const QColor &colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What is painted at `at` of `w` below its own painting: the face a drawing paints there
// (for a canvas, only its items before `before`), else the background of the nearest
// widget that fills its own.
QColor behind(const QWidget *w, QPoint at, std::size_t before = std::size_t(-1))
{
    for (; w; at = w->mapToParent(at), w = w->parentWidget(), before = std::size_t(-1)) {
        if (auto *canvas = dynamic_cast<const Diagram::Canvas *>(w)) {
            const QColor face = canvas->faceAt(at, before);
            if (face.isValid()) return face;
        }
        if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
    }
    return Qt::white;
}

struct Text {
    QString where;  // view, widget, text
    QColor ink, ground;
    double ratio() const { return contrast(ink, ground); }
};

// Every enabled text shown in the window's current view.
QList<Text> textsOf(QWidget *window, const QString &view)
{
    QList<Text> texts;
    auto add = [&](const QWidget *w, const QString &text, QColor ink, QColor ground) {
        texts << Text{QStringLiteral("%1: %2 \"%3\"").arg(view, w->objectName(), text), ink, ground};
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible()) continue;
        if (auto *canvas = dynamic_cast<Diagram::Canvas *>(w)) {
            const auto &items = canvas->items();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].kind != Diagram::Canvas::Item::Text) continue;
                // The canvas paints its fixed captions black.
                add(canvas, items[i].text, Qt::black,
                    behind(canvas, canvas->textRect(items[i]).center(), i));
            }
        }
        if (!w->isEnabled()) continue;
        const QPalette &pal = w->palette();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->text().isEmpty())
                add(w, label->text(), pal.color(label->foregroundRole()),
                    behind(w, label->contentsRect().center()));
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *box = static_cast<QAbstractButton *>(w);
            if (!box->text().isEmpty())
                add(w, box->text(), pal.color(QPalette::WindowText), behind(w, box->rect().center()));
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                               QStyle::SC_GroupBoxLabel, group);
            const QColor ink(QRgb(group->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &opt, group)));
            add(w, group->title(), ink.isValid() && ink.alpha() ? ink : pal.color(QPalette::WindowText),
                behind(w, title.center()));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            add(w, button->text(), pal.color(QPalette::ButtonText), pal.color(QPalette::Button));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (!combo->isEditable())  // an editable one shows its text in its edit field
                add(w, combo->currentText(), pal.color(QPalette::ButtonText), pal.color(QPalette::Button));
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            add(w->objectName().isEmpty() ? w->parentWidget() : w, edit->text(),
                pal.color(QPalette::Text), pal.color(QPalette::Base));
        } else if (auto *pane = qobject_cast<QPlainTextEdit *>(w)) {
            add(w, QStringLiteral("code"), pal.color(QPalette::Text), pal.color(QPalette::Base));
        } else if (auto *grid = qobject_cast<QTableWidget *>(w)) {
            add(w, QStringLiteral("cells"), pal.color(QPalette::Text), pal.color(QPalette::Base));
            // Cells painted in colours of their own (the plan's conflicts, marked pins).
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c) {
                    const QTableWidgetItem *item = grid->item(r, c);
                    if (!item || item->text().isEmpty() ||
                        (item->foreground().style() == Qt::NoBrush &&
                         item->background().style() == Qt::NoBrush))
                        continue;
                    add(w, item->text(),
                        item->foreground().style() == Qt::NoBrush ? pal.color(QPalette::Text)
                                                                  : item->foreground().color(),
                        item->background().style() == Qt::NoBrush ? pal.color(QPalette::Base)
                                                                  : item->background().color());
                }
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                add(bar->parentWidget(), bar->tabText(i), pal.color(QPalette::WindowText),
                    pal.color(QPalette::Window));
        }
    }
    return texts;
}

bool isLimitRed(const QColor &ink) { return ink == QColor(255, 0, 0); }

}  // namespace

TEST_F(GuiTest, EveryTextReadsUnderTheDefaultAndADarkPalette)
{
    const QPalette original = QApplication::palette();
    // Pure red on the drawing's light green: the most the limit colour gives.
    const double redOnDrawing = contrast(QColor(255, 0, 0), Diagram::kBackground);
    struct Theme {
        const char *name;
        QPalette palette;
    } themes[] = {{"default", original}, {"dark", darkDesktopPalette()}};
    for (const Theme &theme : themes) {
        window.reset();
        QApplication::setPalette(theme.palette);
        window = std::make_unique<TForm1>();
        window->show();
        // Limit labels in red on both diagrams: STM32F100xx at HSI/2 x 16 on PLL (SYSCLK,
        // ADCCLK), STM32F103xx at its start (USBCLK).
        showTab("tsCLK");
        pick("cbb19", "умножить на 16");
        click("rb27");
        // A conflict of the pin plan (an output on the debug port's PA13): red rows in its
        // table, a marked pin in the pinout.
        showTab("ts11");
        pick("cbb56", "GPIOA");
        pick("cbb57", "13");
        click("rb60");
        click("btnPinAdd");

        QList<Text> texts;
        forEachView([&](const QString &view) { texts << textsOf(window.get(), view); });
        ASSERT_GT(texts.size(), 300) << theme.name;
        const Text *lowest = nullptr;
        int reds = 0;
        for (const Text &t : texts) {
            if (isLimitRed(t.ink)) {
                ++reds;
                EXPECT_GE(t.ratio(), redOnDrawing - 0.01)
                    << theme.name << " " << t.where.toStdString() << " on " << t.ground.name().toStdString();
                continue;
            }
            EXPECT_GE(t.ratio(), 4.5) << theme.name << " " << t.where.toStdString() << ": "
                                      << t.ink.name().toStdString() << " on "
                                      << t.ground.name().toStdString();
            if (!lowest || t.ratio() < lowest->ratio()) lowest = &t;
        }
        EXPECT_GE(reds, 3) << theme.name;
        // The ADC1 clock note, a warning of Korvel's own shown red at the start, reads like any
        // text: it is not one of the limit labels' pure red.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Text &t) {
            return t.where.contains(QLatin1String("lblAdcClockSource")) && !isLimitRed(t.ink) &&
                   t.ink != QColor(Qt::black) && t.ratio() >= 4.5;
        })) << theme.name;
        EXPECT_GE(std::count_if(texts.begin(), texts.end(),
                                [](const Text &t) { return t.where.contains(QLatin1String(": PA13 \"")) ||
                                                           t.where.contains(QLatin1String("\"PA13\"")); }),
                  2)
            << theme.name;
        ASSERT_TRUE(lowest);
        std::cout << "lowest contrast under the " << theme.name << " palette: " << lowest->ratio()
                  << " (" << lowest->where.toStdString() << ", " << lowest->ink.name().toStdString()
                  << " on " << lowest->ground.name().toStdString() << "); red limit labels "
                  << redOnDrawing << "\n";
    }
    window.reset();
    QApplication::setPalette(original);
    window = std::make_unique<TForm1>();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
