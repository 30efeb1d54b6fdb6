// Every caption of the window shows whole: on every tab (and every ADC1 sub-tab) at the start
// state, each label, box, radio button, button, group title, selector and edit field is wide
// enough for its text in the window's faces, and its text is not cut by the block it sits on.
// The walk runs over whatever controls the tabs hold, so it covers every diagram as drawn.
#include "GuiTest.h"

#include "app/Diagram.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>

#include <climits>

namespace {

// Measures the visible controls under a widget; each control is looked at once.
class FitCheck {
public:
    void visit(QWidget *root, const QString &where)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!w->isVisible() || seen.contains(w)) continue;
            if (auto *canvas = dynamic_cast<Diagram::Canvas *>(w)) checkDrawn(canvas, where);
            if (check(w, where)) seen.insert(w);
        }
    }

    QSet<const QWidget *> seen;  // the controls that were measured
    QStringList misfits;

private:
    // The fixed captions a diagram paints: each within its block or the drawing area.
    void checkDrawn(Diagram::Canvas *canvas, const QString &where)
    {
        seen.insert(canvas);
        for (const Diagram::Canvas::Item &item : canvas->items()) {
            if (item.kind != Diagram::Canvas::Item::Text) continue;
            const QRect shown = canvas->textRect(item);
            if (!item.room.contains(shown) || !canvas->rect().contains(shown))
                misfits << QStringLiteral("%1: text \"%2\" painted on %3 shows at %4,%5 %6x%7, "
                                          "outside %8,%9 %10x%11")
                               .arg(where, item.text, nameOf(canvas))
                               .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                               .arg(item.room.x()).arg(item.room.y()).arg(item.room.width())
                               .arg(item.room.height());
        }
    }

    // Returns whether `w` is a control with a text to measure.
    bool check(QWidget *w, const QString &where)
    {
        const QFontMetrics fm(w->font());
        QStyle *style = w->style();
        QString text;
        int needed = 0, room = 0;
        QRect shown;  // where the text is painted, in w's coordinates

        if (auto *label = qobject_cast<QLabel *>(w)) {
            text = label->text();
            if (text.isEmpty()) return false;
            QRect cr = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            int indent = label->indent();
            if (indent < 0 && label->frameWidth() > 0)
                indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
            if (indent > 0) cr.setWidth(cr.width() - indent);
            room = cr.width();
            QSize size;
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (rich) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(text);
                if (label->wordWrap()) doc.setTextWidth(room);
                size = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
            } else {
                const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
                size = fm.boundingRect(QRect(0, 0, label->wordWrap() ? room : INT_MAX / 2,
                                             INT_MAX / 2),
                                       flags, text)
                           .size();
            }
            needed = size.width();
            // A line that does not fit in height is lost; the last line's descent may touch
            // the edge.
            if (text.contains(QLatin1Char('\n')) || label->wordWrap() || rich) {
                if (size.height() > cr.height() + fm.descent())
                    misfits << describe(where, w, text,
                                        QStringLiteral("needs %1 px in height, has %2")
                                            .arg(size.height())
                                            .arg(cr.height()));
            }
            shown = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                        size.boundedTo(cr.size()), cr);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *box = static_cast<QAbstractButton *>(w);
            text = box->text();
            if (text.isEmpty()) return false;
            QStyleOptionButton opt;
            opt.initFrom(box);
            opt.text = text;
            opt.icon = box->icon();
            opt.iconSize = box->iconSize();
            const bool radio = qobject_cast<QRadioButton *>(w);
            const QRect contents = style->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, box);
            const QRect indicator = style->subElementRect(
                radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, box);
            needed = fm.size(Qt::TextShowMnemonic, text).width() +
                     (box->icon().isNull() ? 0 : box->iconSize().width() + 4);
            room = contents.width();
            shown = indicator.united(QRect(contents.left(), contents.top(),
                                           qMin(needed, room), contents.height()));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            text = button->text();
            if (text.isEmpty()) return false;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = text;
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            if (button->isDefault() || button->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (button->menu()) opt.features |= QStyleOptionButton::HasMenu;
            room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
            if (button->menu()) room -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
            needed = fm.size(Qt::TextShowMnemonic, text).width() +
                     (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            shown = button->rect();
        } else if (auto *tool = qobject_cast<QToolButton *>(w)) {
            // Speed buttons with a caption. A button with an icon or an arrow shows its text
            // only in the text styles; one with neither shows its text in every style.
            text = tool->text();
            const Qt::ToolButtonStyle look = tool->toolButtonStyle();
            const bool pictured = !tool->icon().isNull() || tool->arrowType() != Qt::NoArrow;
            if (text.isEmpty() || (pictured && look != Qt::ToolButtonTextOnly &&
                                   look != Qt::ToolButtonTextBesideIcon &&
                                   look != Qt::ToolButtonTextUnderIcon))
                return false;
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            room = tool->width() - 2 * frame;
            if (tool->popupMode() == QToolButton::MenuButtonPopup)
                room -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
            needed = fm.size(Qt::TextShowMnemonic, text).width();
            if (look == Qt::ToolButtonTextBesideIcon && pictured)
                needed += tool->iconSize().width() + 4;
            shown = tool->rect();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable()) return false;  // its edit field is measured as a line edit
            text = combo->currentText();
            if (text.isEmpty()) return false;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = false;
            opt.frame = combo->hasFrame();
            opt.currentText = text;
            opt.currentIcon = combo->itemIcon(combo->currentIndex());
            opt.iconSize = combo->iconSize();
            opt.subControls = QStyle::SC_All;
            const QRect field =
                style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
            // The item text is drawn one pixel in from each side of the field, after the icon.
            room = field.width() - 2 -
                   (opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4);
            needed = fm.horizontalAdvance(text);
            shown = combo->rect();
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // Typed values: editable selectors and spin edits.
            text = edit->displayText();
            if (text.isEmpty()) return false;
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            opt.rect = edit->rect();
            opt.lineWidth =
                edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
            const QRect contents =
                style->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                    .marginsRemoved(edit->textMargins());
            room = contents.width() - 2 * 2;  // the edit keeps two pixels clear on each side
            needed = fm.horizontalAdvance(text);
            shown = edit->rect();
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            text = group->title();
            if (text.isEmpty()) return false;
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = text;
            opt.lineWidth = 1;
            opt.textAlignment = group->alignment();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (group->isFlat()) opt.features |= QStyleOptionFrame::Flat;
            shown = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            if (group->isCheckable())
                shown = shown.united(style->subControlRect(QStyle::CC_GroupBox, &opt,
                                                           QStyle::SC_GroupBoxCheckBox, group));
            // The title is laid out at its own width; it is cut where it leaves the frame.
            needed = shown.right() + 1;
            room = group->width();
            shown = shown.intersected(group->rect());
        } else {
            return false;
        }

        if (needed > room)
            misfits << describe(where, w, text,
                                QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
        // The text must also lie within the block or area the control sits on.
        if (QWidget *parent = w->parentWidget(); parent && !shown.isEmpty()) {
            const QRect onParent = shown.translated(w->pos());
            if (!parent->rect().contains(onParent))
                misfits << describe(where, w, text,
                                    QStringLiteral("shows at %1,%2 %3x%4, outside %5 (%6x%7)")
                                        .arg(onParent.x())
                                        .arg(onParent.y())
                                        .arg(onParent.width())
                                        .arg(onParent.height())
                                        .arg(nameOf(parent))
                                        .arg(parent->width())
                                        .arg(parent->height()));
        }
        return true;
    }

    static QString nameOf(const QWidget *w)
    {
        if (!w->objectName().isEmpty()) return w->objectName();
        QString name = QString::fromLatin1(w->metaObject()->className());
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (!p->objectName().isEmpty()) return name + QStringLiteral(" in ") + p->objectName();
        return name;
    }

    static QString describe(const QString &where, const QWidget *w, const QString &text,
                            const QString &problem)
    {
        return QStringLiteral("%1: %2 \"%3\" %4").arg(where, nameOf(w), text, problem);
    }
};

// Shows every page of `tabs` in turn, and every page of the tab sets inside it.
void walk(QTabWidget *tabs, const QString &where, FitCheck &fit)
{
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget *page = tabs->widget(i);
        const QString here = where + QLatin1Char('/') + page->objectName();
        fit.visit(tabs->window(), here);
        for (QTabWidget *inner : page->findChildren<QTabWidget *>()) {
            QWidget *outer = inner->parentWidget();
            while (outer && !qobject_cast<QTabWidget *>(outer)) outer = outer->parentWidget();
            if (outer == tabs) walk(inner, here, fit);
        }
    }
    tabs->setCurrentIndex(0);
}

}  // namespace

TEST_F(GuiTest, EveryCaptionFitsItsControlOnEveryTab)
{
    FitCheck fit;
    walk(window->PageControl1, QStringLiteral("PageControl1"), fit);
    // The clock tab once more with STM32F103xx: its diagram and the solver's USB box.
    showTab("tsCLK");
    pick("cbb25", 1);
    fit.visit(window.get(), QStringLiteral("PageControl1/tsCLK/STM32F103xx"));
    EXPECT_TRUE(fit.misfits.isEmpty()) << fit.misfits.join(QLatin1Char('\n')).toStdString();
    // The walk really looked: the clock tab's tool bar and the pinout selector were measured.
    for (const char *name : {"cbb25", "chk23", "cbb17", "lblSolve", "chkSolveUsb", "btnSolve", "cbb29"})
        EXPECT_TRUE(fit.seen.contains(find<QWidget>(name))) << name << " was not measured";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GuiTest, WindowFacesAreTahomaAndCourierNewOrTheirMetricTwins)
{
    const QFontInfo ui(window->font());
    const QFontInfo mono(find<QPlainTextEdit>("mmo9")->font());
    // Wine's Tahoma is there wherever fonts-wine is installed, as the package requires.
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        EXPECT_EQ(ui.family(), "Tahoma");
    else
        EXPECT_TRUE(ui.family() == "Tahoma" || ui.family() == "Liberation Sans") << ui.family().toStdString();
    EXPECT_TRUE(mono.family() == "Courier New" || mono.family() == "Liberation Mono")
        << mono.family().toStdString();
    EXPECT_EQ(ui.pointSize(), 8);
    EXPECT_EQ(mono.pointSize(), 8);
}

// The measurement itself, on a small panel in the window's face: each control in a fitting
// and a cut version; only the cut ones are reported.
TEST(FitCheck, ReportsCutCaptionsOnly)
{
    QWidget host;
    host.setFont(Diagram::uiFont());
    host.resize(400, 500);
    auto *block = new QWidget(&host);
    block->setGeometry(0, 0, 300, 500);
    const QString caption = QStringLiteral("Делить на 1.5");
    const int width = QFontMetrics(host.font()).horizontalAdvance(caption);
    int y = 0;
    auto place = [&](QWidget *w, const char *name, int w_) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(4, y, w_, 24);
        y += 26;
    };
    place(new QLabel(caption, block), "labelFits", width + 2);
    place(new QLabel(caption, block), "labelCut", width - 6);
    place(new QCheckBox(caption, block), "boxFits", width + 40);
    place(new QCheckBox(caption, block), "boxCut", width + 2);  // no room for the indicator
    place(new QRadioButton(caption, block), "radioFits", width + 40);
    place(new QRadioButton(caption, block), "radioCut", width);
    place(new QPushButton(caption, block), "buttonFits", width + 40);
    place(new QPushButton(caption, block), "buttonCut", width - 4);
    auto *speed = new QToolButton(block);
    speed->setText(caption);
    place(speed, "speedFits", width + 10);
    speed = new QToolButton(block);
    speed->setText(caption);
    place(speed, "speedCut", width - 4);
    auto *combo = new QComboBox(block);
    combo->addItem(caption);
    place(combo, "comboFits", width + 60);
    combo = new QComboBox(block);
    combo->addItem(caption);
    place(combo, "comboCut", width + 4);  // the arrow takes the room
    auto *edit = new QComboBox(block);
    edit->setEditable(true);
    edit->addItem(caption);
    place(edit, "editFits", width + 60);
    edit->lineEdit()->setObjectName(QStringLiteral("editFitsText"));
    edit = new QComboBox(block);
    edit->setEditable(true);
    edit->addItem(caption);
    place(edit, "editCut", width);
    edit->lineEdit()->setObjectName(QStringLiteral("editCutText"));
    place(new QLabel(QStringLiteral("одна\nдве"), block), "twoLinesCut", width);
    block->findChild<QLabel *>("twoLinesCut")->setFixedHeight(12);
    auto *hanging = new QLabel(caption, block);
    hanging->setObjectName(QStringLiteral("hangingOverTheEdge"));
    hanging->setGeometry(300 - width / 2, y, width + 2, 24);
    y += 26;
    auto *group = new QGroupBox(caption, block);
    place(group, "groupFits", width + 40);
    group = new QGroupBox(caption, block);
    place(group, "groupCut", width / 2);
    host.show();

    FitCheck fit;
    fit.visit(&host, QStringLiteral("host"));
    QStringList cut;
    for (const QString &line : fit.misfits) cut << line.section(QLatin1Char(' '), 1, 1);
    cut.removeDuplicates();
    cut.sort();
    EXPECT_EQ(cut.join(QLatin1Char(' ')).toStdString(),
              "boxCut buttonCut comboCut editCutText groupCut hangingOverTheEdge labelCut "
              "radioCut speedCut twoLinesCut")
        << fit.misfits.join(QLatin1Char('\n')).toStdString();
}
