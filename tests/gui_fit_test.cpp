// Every caption of the window shows whole: in every view (each tab, each ADC1 sub-tab, the
// clock tab with each device line) at the start state, each label, box, radio button, button,
// group title, selector and edit field is wide enough for its text in the window's faces, its
// text is not cut by the block it sits on, and no two captions run into each other. The walk
// runs over whatever controls the tabs hold, so it covers every diagram as drawn.
//
// Widths are taken at the fonts' exact (fractional) advances: a text may overhang its room by
// less than half a device pixel, where the painting rounds it. The same binary runs again at
// device pixel ratios 1.5 and 2 (QT_SCALE_FACTOR), where the texts are placed on a finer grid
// than the widgets' geometry.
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

// Measures the visible controls under a widget: each control's fit is reported once, the
// captions of the view are laid side by side every time.
class FitCheck {
public:
    void visit(QWidget *root, const QString &where)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        captions.clear();
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!w->isVisible()) continue;
            const bool report = !seen.contains(w);
            if (auto *canvas = dynamic_cast<Diagram::Canvas *>(w)) checkDrawn(canvas, where, report);
            if (check(w, where, report)) seen.insert(w);
        }
        checkOverlaps(where);
    }

    QSet<const QWidget *> seen;  // the controls that were measured
    QStringList misfits;

private:
    // Where a caption shows, in the window's coordinates.
    struct Caption {
        const QWidget *owner;
        QString name;
        QRect rect;
        bool bare;  // a text on its own (painted, or a frameless label), not inside a control
    };
    QList<Caption> captions;

    void addCaption(const QWidget *owner, const QString &name, QRect rect, bool bare = false)
    {
        if (!rect.isEmpty())
            captions << Caption{owner, name, QRect(owner->mapTo(owner->window(), rect.topLeft()), rect.size()),
                                bare};
    }

    // Two captions of the view that share a pixel run together, and so do two bare texts on
    // one line with less than a blank between them (a block's title and the field label
    // beside it read as one word). A selector or spin edit and its own edit field are one
    // caption.
    void checkOverlaps(const QString &where)
    {
        QSet<QString> told;
        const int blank = qCeil(QFontMetricsF(Diagram::uiFont()).horizontalAdvance(QLatin1Char(' ')));
        auto tooClose = [blank](const Caption &x, const Caption &y) {
            const QRect a = x.rect, b = y.rect;
            if (a.intersects(b)) return true;
            if (!x.bare || !y.bare) return false;
            const int sharedHeight = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
            if (2 * sharedHeight < std::min(a.height(), b.height())) return false;  // other lines
            const int gap = a.left() < b.left() ? b.left() - a.right() - 1 : a.left() - b.right() - 1;
            return gap < blank;
        };
        for (qsizetype i = 0; i < captions.size(); ++i) {
            for (qsizetype j = i + 1; j < captions.size(); ++j) {
                const Caption &a = captions[i], &b = captions[j];
                if (!tooClose(a, b)) continue;
                auto ownField = [](const QWidget *x, const QWidget *y) {
                    return qobject_cast<const QLineEdit *>(y) && y->parentWidget() == x;
                };
                if (a.owner == b.owner && a.name == b.name) continue;
                if (ownField(a.owner, b.owner) || ownField(b.owner, a.owner)) continue;
                const QString line = QStringLiteral("%1: %2 runs into %3")
                                         .arg(where.section(QLatin1Char('/'), 0, 0), a.name, b.name);
                if (!told.contains(line) && !reported.contains(line)) misfits << line;
                told.insert(line);
                reported.insert(line);
            }
        }
    }
    QSet<QString> reported;

    // The room a text needs at the fonts' exact advances, and whether it fits in `room`:
    // it may overhang by less than half a device pixel.
    static bool overhangs(double needed, double room, const QWidget *w)
    {
        return needed > room + 0.5 / w->devicePixelRatioF();
    }

    // The fixed captions a diagram paints: each within its block or the drawing area.
    void checkDrawn(Diagram::Canvas *canvas, const QString &where, bool report)
    {
        seen.insert(canvas);
        for (const Diagram::Canvas::Item &item : canvas->items()) {
            if (item.kind != Diagram::Canvas::Item::Text) continue;
            const QRect shown = canvas->textRect(item);
            addCaption(canvas, QStringLiteral("text \"%1\" on %2").arg(item.text, nameOf(canvas)), shown,
                       true);
            if (!report) continue;
            // The exact extent across: as wide as the face lays the text out, placed by the
            // alignment within the item's rectangle.
            const QFont face = item.face ? *item.face : item.mono ? Diagram::monoFont() : canvas->font();
            const double width = QFontMetricsF(face)
                                     .boundingRect(QRectF(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, item.text)
                                     .width();
            double left = item.rect.x();
            if (item.flags & Qt::AlignHCenter) left += (item.rect.width() - width) / 2;
            else if (item.flags & Qt::AlignRight) left = item.rect.x() + item.rect.width() - width;
            const QRect room = item.room.intersected(canvas->rect());
            const bool across = overhangs(room.left() - left, 0, canvas) ||
                                overhangs(left + width, room.x() + room.width(), canvas);
            const bool down = shown.top() < room.top() || shown.bottom() > room.bottom();
            if (across || down)
                misfits << QStringLiteral("%1: text \"%2\" painted on %3 shows at %4,%5 %6x%7, "
                                          "outside %8,%9 %10x%11")
                               .arg(where, item.text, nameOf(canvas))
                               .arg(left).arg(shown.y()).arg(width).arg(shown.height())
                               .arg(item.room.x()).arg(item.room.y()).arg(item.room.width())
                               .arg(item.room.height());
        }
    }

    // Returns whether `w` is a control with a text to measure.
    bool check(QWidget *w, const QString &where, bool report)
    {
        const QFontMetrics fm(w->font());
        const QFontMetricsF exact(w->font());
        QStyle *style = w->style();
        QString text;
        double needed = 0;
        int room = 0;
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
            QSizeF size;
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (rich) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(text);
                if (label->wordWrap()) doc.setTextWidth(room);
                size = QSizeF(doc.idealWidth(), doc.size().height());
            } else {
                const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
                size = exact.boundingRect(QRectF(0, 0, label->wordWrap() ? room : INT_MAX / 2,
                                                 INT_MAX / 2),
                                          flags, text)
                           .size();
            }
            needed = size.width();
            // A line that does not fit in height is lost; the last line's descent may touch
            // the edge.
            if (text.contains(QLatin1Char('\n')) || label->wordWrap() || rich) {
                if (report && size.height() > cr.height() + fm.descent() + 0.5 / w->devicePixelRatioF())
                    misfits << describe(where, w, text,
                                        QStringLiteral("needs %1 px in height, has %2")
                                            .arg(size.height())
                                            .arg(cr.height()));
            }
            shown = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                        size.toSize().boundedTo(cr.size()), cr);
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
            needed = exact.size(Qt::TextShowMnemonic, text).width() +
                     (box->icon().isNull() ? 0 : box->iconSize().width() + 4);
            room = contents.width();
            shown = indicator.united(QRect(contents.left(), contents.top(),
                                           qMin(qCeil(needed), room), contents.height()));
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
            needed = exact.size(Qt::TextShowMnemonic, text).width() +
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
            needed = exact.size(Qt::TextShowMnemonic, text).width();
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
            needed = exact.horizontalAdvance(text);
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
            needed = exact.horizontalAdvance(text);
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

        // A disabled caption is etched: the style paints it once more a pixel to the right and
        // down, in the light colour, and that copy must show whole too (on a label it may lie
        // in the label's margin).
        auto *label = qobject_cast<QLabel *>(w);
        if (!w->isEnabled() && style->styleHint(QStyle::SH_EtchDisabledText, nullptr, w)) {
            needed += 1;
            if (label) room += label->contentsMargins().right();
            if (!shown.isEmpty()) shown.adjust(0, 0, 1, 1);
        }
        addCaption(w, nameOf(w) + QStringLiteral(" \"") + text + QLatin1Char('"'), shown,
                   label && label->frameWidth() == 0);
        if (!report) return true;
        if (overhangs(needed, room, w))
            misfits << describe(where, w, text,
                                QStringLiteral("needs %1 px, has %2").arg(needed, 0, 'f', 2).arg(room));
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

}  // namespace

TEST_F(GuiTest, EveryCaptionFitsItsControlOnEveryTab)
{
    // Run at the device pixel ratio asked for (ctest runs this binary at 1, 1.5 and 2).
    if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty())
        EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), scale.toDouble());
    FitCheck fit;
    forEachView([&](const QString &view) { fit.visit(window.get(), view); });
    EXPECT_TRUE(fit.misfits.isEmpty()) << fit.misfits.join(QLatin1Char('\n')).toStdString();
    // The walk really looked: the clock tab's tool bar with the solver, the conditions panel,
    // both clock diagrams and the pinout selector were measured.
    for (const char *name : {"cbb25", "chk23", "lblSolve", "chkSolveUsb", "btnSolve", "cbb21", "rb34",
                             "cbb29", "cbb17", "btnSolveConditions", "lblCondSysclk", "cbbCondSysclk",
                             "lblCondBaudError", "lblCondUsart3", "lblCondBaudErrorUsart3", "cbbCondCrystal",
                             "btnSolveFind", "btnSolveApply",
                             "lblSolveWhy"})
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
    host.resize(400, 600);
    auto *block = new QWidget(&host);
    block->setGeometry(0, 0, 300, 600);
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
    // Two captions side by side, the second starting two pixels inside the first.
    place(new QLabel(caption, block), "runsOn", width + 2);
    auto *next = new QLabel(caption, block);
    next->setObjectName(QStringLiteral("runInto"));
    next->setGeometry(4 + width - 2, y - 26, width + 2, 24);
    // A disabled label as wide as its caption: its etched copy is cut.
    place(new QLabel(caption, block), "disabledCut",
          qRound(QFontMetricsF(host.font()).horizontalAdvance(caption)));
    block->findChild<QLabel *>("disabledCut")->setEnabled(false);
    // A block's title painted one pixel before a label, and one a blank and more before it.
    auto *canvas = new Diagram::Canvas(block);
    canvas->setObjectName(QStringLiteral("titles"));
    canvas->setGeometry(0, y, 300, 40);
    y += 42;
    const int title = QFontMetrics(host.font()).boundingRect(QStringLiteral("APB1")).right() + 1;
    Diagram::drawText(canvas, QStringLiteral("APB1"), {4, 2});
    Diagram::text(canvas, "closeField", QStringLiteral("PPRE1"), {4 + title + 1, 2});
    Diagram::drawText(canvas, QStringLiteral("APB2"), {4, 20});
    Diagram::text(canvas, "spacedField", QStringLiteral("PPRE2"), {4 + title + 8, 20});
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
              "boxCut buttonCut comboCut disabledCut editCutText groupCut hangingOverTheEdge "
              "labelCut radioCut runsOn speedCut text twoLinesCut")
        << fit.misfits.join(QLatin1Char('\n')).toStdString();
}
