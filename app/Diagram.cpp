#include "app/Diagram.h"

#include "core/KeyBuilders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <qdrawutil.h>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QHelpEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <initializer_list>

namespace Diagram {

namespace {

// A click on a chosen radio button keeps it chosen, also when it is alone in its
// container (Qt holds no exclusive group for a single button and would clear it).
// A group of radio buttons is one stop of the Tab key, and Tab (or Shift+Tab) into it lands
// on its chosen button; the arrow keys move within the group.
class Radio : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override
    {
        if (!isChecked()) setChecked(true);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        const bool byTab = event->reason() == Qt::TabFocusReason ||
                           event->reason() == Qt::BacktabFocusReason;
        if (byTab && autoExclusive() && !isChecked() && parentWidget()) {
            for (QRadioButton *mate :
                 parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
                if (mate != this && mate->isChecked() && mate->autoExclusive() &&
                    mate->isVisible() && mate->isEnabled()) {
                    mate->setFocus(event->reason());
                    return;
                }
            }
        }
        QRadioButton::focusInEvent(event);
    }
};

// A spin edit of whole non-negative numbers takes digits only: no sign, no group
// separator (Qt would read "12,5" as 125 once the range reaches 1000), no exponent. It
// shows its value in ASCII digits in every locale, as the generated code writes it, and
// reads the digits of any script as they are typed or pasted ("٢٠٠٠" becomes "2000"), so
// that no edit is refused for the digits it was written in.
class DigitsSpin : public QSpinBox {
public:
    // A locale set on the widget itself stays when the window's changes.
    explicit DigitsSpin(QWidget *parent) : QSpinBox(parent) { setLocale(QLocale::c()); }

protected:
    QValidator::State validate(QString &input, int &pos) const override
    {
        for (QChar &ch : input) {
            if (ch >= u'0' && ch <= u'9') continue;
            if (!ch.isDigit()) return QValidator::Invalid;
            ch = QChar(u'0' + ch.digitValue());
        }
        return QSpinBox::validate(input, pos);
    }
};

class SplitBar : public QWidget {
public:
    SplitBar(QWidget *parent, QWidget *above) : QWidget(parent), above_(above)
    {
        setCursor(Qt::SplitVCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        grabY_ = e->globalPosition().toPoint().y();
        grabHeight_ = above_->height();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!(e->buttons() & Qt::LeftButton)) return;
        const int room = parentWidget() ? parentWidget()->height() - height() - 30 : 10000;
        int h = grabHeight_ + e->globalPosition().toPoint().y() - grabY_;
        h = std::clamp(h, 30, std::max(30, room));
        if (auto *box = dynamic_cast<ScrollBox *>(above_))
            box->setHeight(h);
        else
            above_->setFixedHeight(h);
    }

private:
    QWidget *above_;
    int grabY_ = 0;
    int grabHeight_ = 0;
};

void fillBackground(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

template <class W> W *named(W *w, const char *name, QRect geometry)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// The face of a block: button-face grey or silver.
QColor blockFace(bool silver) { return silver ? kSilver : drawingPalette().color(QPalette::Button); }

// Where a caption shows inside a framed block, as a framed label lays it out: inside the
// frame and the contents margins, half an "x" in from the aligned sides.
QRect captionRoom(const QFontMetrics &fm, QRect geometry, QMargins contents, int alignment)
{
    QRect cr = geometry.adjusted(1, 1, -1, -1).marginsRemoved(contents);
    const int indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    if (alignment & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
    if (alignment & Qt::AlignRight) cr.setRight(cr.right() - indent);
    if (alignment & Qt::AlignTop) cr.setTop(cr.top() + indent);
    if (alignment & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
    return cr;
}

}  // namespace

// The light palette the toolkit's own style stands for when no desktop theme is in force:
// complete in every role and colour group, and so the look of the diagrams under the
// default theme.
const QPalette &drawingPalette()
{
    static const QPalette palette = [] {
        QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        QPalette light = fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
        delete fusion;
        return light;
    }();
    return palette;
}

namespace {

// The installed family each face is drawn in, chosen once the font database is complete:
// naming one installed family spares the toolkit the search for a missing one and for the
// fallbacks of a list of families (a fontconfig query each), the dearest part of a first
// font. Empty until loadFonts() (the face then names its families in order).
struct Faces {
    QString ui;
    QString mono;
};

Faces &chosenFaces()
{
    static Faces faces;
    return faces;
}

QString firstInstalled(const QStringList &installed, std::initializer_list<const char *> wanted)
{
    for (const char *family : wanted)
        if (installed.contains(QLatin1String(family))) return QString::fromLatin1(family);
    return QString();
}

// The diagrams are laid out for the faces' unhinted advances: a desktop's full hinting would
// widen Tahoma's captions and cut them off, so the faces ask for none (the common slight
// hinting only snaps glyphs vertically, which is all the difference on screen). Latin and
// Cyrillic captions and code are laid out glyph after glyph, without kerning, as the
// desktop this window comes from draws them; a script that needs shaping still gets it.
// Shaping is the dearest part of measuring and drawing a new caption.
void settle(QFont &face)
{
    face.setHintingPreference(QFont::PreferNoHinting);
    face.setStyleStrategy(QFont::PreferNoShaping);
}

}  // namespace

void loadFonts()
{
    QStringList installed = QFontDatabase::families();
    if (!installed.contains(QStringLiteral("Tahoma"))) {
        for (const char *path : {"/usr/share/wine/fonts/tahoma.ttf",
                                 "/usr/lib/wine/fonts/tahoma.ttf"}) {
            if (QFile::exists(QString::fromLatin1(path))) {
                const int added = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
                if (added >= 0) installed << QFontDatabase::applicationFontFamilies(added);
                break;
            }
        }
    }
    Faces &faces = chosenFaces();
    faces.ui = firstInstalled(installed, {"Tahoma", "Liberation Sans"});
    faces.mono = firstInstalled(installed, {"Courier New", "Liberation Mono"});
    // Every widget in the window's face from its construction on, the program's dialogs,
    // menus and tool tips too: a widget made before it has a parent (a scroll area's
    // contents, a text pane's document) is otherwise measured once in the desktop's face.
    QApplication::setFont(uiFont());
}

// Where Tahoma is missing altogether, Liberation Sans is nearly as wide (under 1 % more over
// the window's captions); the stock sans-serif face, DejaVu Sans, is a tenth wider and cuts
// captions off.
QFont uiFont()
{
    QFont f(QStringLiteral("Tahoma"), 8);
    const QString &face = chosenFaces().ui;
    if (!face.isEmpty())
        f.setFamily(face);
    else
        f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    settle(f);
    return f;
}

// fontconfig maps Courier New to Liberation Mono, which has the same advance; naming it too
// keeps that where the alias is not configured.
QFont monoFont()
{
    QFont f(QStringLiteral("Courier New"), 8);
    const QString &face = chosenFaces().mono;
    if (!face.isEmpty())
        f.setFamily(face);
    else
        f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::TypeWriter);
    settle(f);
    return f;
}

// ---- Canvas ---------------------------------------------------------------------------------

Canvas::Canvas(QWidget *parent) : QWidget(parent) {}

void Canvas::add(Item item)
{
    // Dotted frames lie under everything else they surround.
    if (item.kind == Item::DottedFrame)
        items_.insert(items_.begin(), std::move(item));
    else
        items_.push_back(std::move(item));
    cache_ = QPixmap();
    update();
}

void Canvas::addTip(QRect where, const QString &tip) { tips_.emplace_back(where, tip); }

QFont Canvas::faceOf(const Item &item) const
{
    if (item.face) return *item.face;
    return item.mono ? monoFont() : font();
}

QRect Canvas::textRect(const Item &item) const
{
    const QFontMetrics fm(faceOf(item));
    const QRect needed = fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, item.text);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(item.flags), needed.size(), item.rect);
}

QColor Canvas::faceAt(QPoint at, std::size_t before) const
{
    const std::size_t end = std::min(before, items_.size());
    for (std::size_t i = end; i-- > 0;) {
        const Item &item = items_[i];
        if ((item.kind == Item::Panel || item.kind == Item::Box) && item.rect.contains(at))
            return item.fill;
    }
    return {};
}

void Canvas::render()
{
    const qreal ratio = devicePixelRatioF();
    cache_ = QPixmap(size() * ratio);
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(Qt::transparent);
    QPainter p(&cache_);
    paintItems(p);
}

void Canvas::paintItems(QPainter &p) const
{
    const QPalette &shades = drawingPalette();
    for (const Item &item : items_) {
        switch (item.kind) {
        case Item::DottedFrame:
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect.adjusted(0, 0, -1, -1));
            break;
        case Item::Panel: {
            const QBrush face(item.fill);
            qDrawShadePanel(&p, item.rect, shades, false, 1, &face);
            break;
        }
        case Item::Wire:
            p.fillRect(item.rect, Qt::black);
            break;
        case Item::Box:
            p.fillRect(item.rect, item.fill);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect.adjusted(0, 0, -1, -1));
            break;
        case Item::Dot:
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(item.rect.adjusted(0, 0, -1, -1));
            p.restore();
            break;
        case Item::Text:
            p.setFont(faceOf(item));
            p.setPen(Qt::black);
            p.drawText(item.rect, item.flags, item.text);
            break;
        }
    }
}

void Canvas::paintEvent(QPaintEvent *event)
{
    if (items_.empty()) return;
    if (cache_.isNull() || cache_.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(cache_.devicePixelRatio(), devicePixelRatioF())) {
        // The first paint draws straight onto the window (it shows sooner, and a drawing
        // seen once costs no picture); from the second one on, the drawing is kept.
        if (!paintedOnce_) {
            paintedOnce_ = true;
            QPainter direct(this);
            direct.setClipRegion(event->region());
            paintItems(direct);
            return;
        }
        render();
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawPixmap(r, cache_, QRectF(r.topLeft() * cache_.devicePixelRatio(),
                                   r.size() * cache_.devicePixelRatio()));
}

void Canvas::resizeEvent(QResizeEvent *event)
{
    cache_ = QPixmap();
    QWidget::resizeEvent(event);
}

void Canvas::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange)
        cache_ = QPixmap();
    QWidget::changeEvent(event);
}

bool Canvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        for (auto it = tips_.rbegin(); it != tips_.rend(); ++it) {
            if (it->first.contains(at)) {
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), it->second, this,
                                   it->first);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

Canvas *Place::canvas() const
{
    auto *c = dynamic_cast<Canvas *>(host);
    Q_ASSERT(c);
    return c;
}

// ---- Widgets of the diagrams -----------------------------------------------------------------

Canvas *area(QWidget *parent, const char *name, QSize size)
{
    auto *w = named(new Canvas(parent), name, QRect(QPoint(0, 0), size));
    w->setMinimumSize(size);
    QPalette pal = drawingPalette();
    pal.setColor(QPalette::Window, kBackground);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

Canvas *layer(Place parent, const char *name, QRect geometry)
{
    auto *w = named(new Canvas(parent.host), name, parent.at(geometry));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

Canvas *block(Place parent, const char *name, QRect geometry, bool silver)
{
    auto *c = named(new Canvas(parent.host), name, parent.at(geometry));
    c->add({Canvas::Item::Panel, QRect(QPoint(0, 0), geometry.size()), blockFace(silver)});
    return c;
}

QLabel *captionBlock(Place parent, const char *name, const QString &caption, QRect geometry,
                     bool silver, Qt::Alignment alignment)
{
    auto *l = named(new QLabel(caption, parent.host), name, parent.at(geometry));
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setLineWidth(1);
    l->setAlignment(alignment);
    fillBackground(l, blockFace(silver));
    return l;
}

QGroupBox *group(Place parent, const char *name, const QString &caption, QRect geometry)
{
    return named(new QGroupBox(caption, parent.host), name, parent.at(geometry));
}

QFrame *wire(Place parent, const char *name, QRect geometry)
{
    auto *f = named(new QFrame(parent.host), name, parent.at(geometry));
    fillBackground(f, Qt::black);
    return f;
}

namespace {

// The legs of a wire through `points`, each `width` pixels across, starting `width / 2`
// before the point's line.
std::vector<QRect> legsThrough(const std::vector<QPoint> &points, int width)
{
    const int before = width / 2;
    std::vector<QRect> legs;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1], b = points[i];
        legs.push_back(a.y() == b.y() ? QRect(std::min(a.x(), b.x()), a.y() - before,
                                              std::abs(b.x() - a.x()) + 1, width)
                                      : QRect(a.x() - before, std::min(a.y(), b.y()), width,
                                              std::abs(b.y() - a.y()) + 1));
    }
    return legs;
}

}  // namespace

QWidget *polyline(Place parent, const char *name, const std::vector<QPoint> &points, int width)
{
    return wires(parent, name, legsThrough(points, width));
}

QWidget *wires(Place parent, const char *name, const std::vector<QRect> &rects)
{
    QRect bounds;
    for (const QRect &r : rects) bounds |= r;
    Canvas *part = layer(parent, name, bounds);
    for (const QRect &r : rects) part->add({Canvas::Item::Wire, r.translated(-bounds.topLeft())});
    return part;
}

QWidget *dot(Place parent, const char *name, QPoint centre, int diameter)
{
    QRect r(0, 0, diameter, diameter);
    r.moveCenter(centre);
    Canvas *part = layer(parent, name, r);
    part->add({Canvas::Item::Dot, QRect(QPoint(0, 0), r.size())});
    return part;
}

// ---- Painted parts ---------------------------------------------------------------------------

Place drawBlock(Place place, QRect geometry, bool silver)
{
    const QRect r = place.at(geometry);
    place.canvas()->add({Canvas::Item::Panel, r, blockFace(silver)});
    return Place(place.host, r);
}

Place drawCaptionBlock(Place place, const QString &caption, QRect geometry, bool silver,
                       Qt::Alignment alignment, QMargins contents)
{
    Canvas *canvas = place.canvas();
    const QRect r = place.at(geometry);
    canvas->add({Canvas::Item::Panel, r, blockFace(silver)});
    const QRect room = captionRoom(QFontMetrics(canvas->font()), r, contents, int(alignment));
    canvas->add({Canvas::Item::Text, room, {}, caption, int(alignment), false, room});
    return Place(place.host, r);
}

void drawWire(Place place, QRect geometry)
{
    place.canvas()->add({Canvas::Item::Wire, place.at(geometry)});
}

void drawHWire(Place place, int x1, int x2, int y)
{
    drawWire(place, QRect(std::min(x1, x2), y, std::abs(x2 - x1) + 1, 1));
}

void drawVWire(Place place, int x, int y1, int y2)
{
    drawWire(place, QRect(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1));
}

void drawPolyline(Place place, const std::vector<QPoint> &points, int width)
{
    for (const QRect &leg : legsThrough(points, width)) drawWire(place, leg);
}

void drawDot(Place place, QPoint centre, int diameter)
{
    QRect r(0, 0, diameter, diameter);
    r.moveCenter(place.at(centre));
    place.canvas()->add({Canvas::Item::Dot, r});
}

void drawDottedFrame(Place place, QRect geometry)
{
    place.canvas()->add({Canvas::Item::DottedFrame, place.at(geometry)});
}

void drawBox(Place place, QRect geometry, const QColor &fill)
{
    place.canvas()->add({Canvas::Item::Box, place.at(geometry), fill, {}, 0, false, {}});
}

namespace {

constexpr int kUnmeasured = 4000;  // room enough for any caption of a diagram

// A caption laid out as an auto-sized label at `at` lays it out.
void addText(Place place, const QString &caption, QPoint at, bool mono,
             std::optional<QFont> face = std::nullopt)
{
    Canvas *canvas = place.canvas();
    // Placed at its top left corner, as an auto-sized label shows it; measured only when
    // asked for (textRect), since measuring every caption is a good part of building a tab.
    const QRect r(place.at(at), QSize(kUnmeasured, kUnmeasured));
    canvas->add({Canvas::Item::Text, r, {}, caption, Qt::AlignLeft | Qt::AlignTop, mono,
                 place.bounds.isEmpty() ? canvas->rect() : place.bounds, std::move(face)});
}

}  // namespace

void drawText(Place place, const QString &caption, QPoint at) { addText(place, caption, at, false); }
void drawValue(Place place, const QString &caption, QPoint at) { addText(place, caption, at, true); }
void drawHeading(Place place, const QString &caption, QPoint at)
{
    QFont bold = place.canvas()->font();
    bold.setBold(true);
    addText(place, caption, at, false, bold);
}

void drawText(Place place, const QString &caption, QPoint at, const QFont &face)
{
    addText(place, caption, at, false, face);
}

QSize textSize(const QFont &face, const QString &caption)
{
    return QFontMetrics(face)
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, caption)
        .size();
}

void drawTip(Place place, QRect where, const QString &tip)
{
    place.canvas()->addTip(place.at(where), tip);
}

namespace {
// A disabled caption is etched: painted once more a pixel to the right and down. An
// auto-sized label keeps that pixel, so a label a rule disables shows its caption whole.
void roomForEtching(QLabel *label) { label->setContentsMargins(0, 0, 1, 1); }
}  // namespace

QLabel *text(Place parent, const char *name, const QString &caption, QPoint at)
{
    auto *l = new QLabel(caption, parent.host);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QString::fromLatin1(name));
    roomForEtching(l);
    l->move(parent.at(at));
    l->adjustSize();
    return l;
}

QLabel *value(Place parent, const char *name, const QString &caption, QPoint at)
{
    auto *l = new QLabel(parent.host);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QString::fromLatin1(name));
    roomForEtching(l);
    l->setFont(monoFont());
    l->move(parent.at(at));
    setCaption(l, caption);
    return l;
}

void setCaption(QLabel *label, const QString &caption)
{
    const QString old = label->text();
    if (old == caption) return;
    // In a fixed-pitch face a one-line caption of as many characters takes the same room
    // (the field indicators and values change their bits and digits, not their length), so
    // the label keeps its size without measuring the text again.
    const bool sameRoom = old.size() == caption.size() && !caption.contains(QLatin1Char('\n')) &&
                          !old.contains(QLatin1Char('\n')) && QFontInfo(label->font()).fixedPitch();
    label->setText(caption);
    if (!sameRoom) label->adjustSize();
}

namespace {
void setInk(QLabel *label, const QColor &colour)
{
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}
}  // namespace

void setRed(QLabel *label, bool red) { setInk(label, red ? QColor(255, 0, 0) : QColor(0, 0, 0)); }

void setNoteRed(QLabel *label, bool red) { setInk(label, red ? kNoteRed : QColor(0, 0, 0)); }

bool isRed(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
}

QComboBox *dropDown(Place parent, const char *name, const QStringList &items, int index,
                    QRect geometry)
{
    auto *c = named(new QComboBox(parent.host), name, parent.at(geometry));
    c->addItems(items);
    c->setCurrentIndex(index);
    return c;
}

QComboBox *editable(Place parent, const char *name, const QStringList &items, int index,
                    QRect geometry)
{
    auto *c = named(new QComboBox(parent.host), name, parent.at(geometry));
    // The edit field comes with a completer, so that the selector makes none of its own over
    // its items (only for it to be thrown away here); the field lets it go right after. One
    // completer, owned by the application, serves every selector that way: making one costs
    // more than the rest of the selector.
    static QPointer<QCompleter> stand;
    if (!stand) stand = new QCompleter(QCoreApplication::instance());
    auto *edit = new QLineEdit(c);
    edit->setPalette(c->palette());
    // No more than a project file keeps of a typed text (counted in UTF-16 units, so never
    // more characters).
    edit->setMaxLength(static_cast<int>(core::keys::kTypedMaxChars));
    edit->setCompleter(stand);
    c->setLineEdit(edit);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->addItems(items);
    c->setCurrentIndex(index);
    return c;
}

QCheckBox *checkBox(Place parent, const char *name, const QString &caption, QRect geometry,
                    bool checked)
{
    auto *b = named(new QCheckBox(caption, parent.host), name, parent.at(geometry));
    b->setChecked(checked);
    return b;
}

QRadioButton *radio(Place parent, const char *name, const QString &caption, QRect geometry,
                    bool checked)
{
    auto *b = named(new Radio(caption, parent.host), name, parent.at(geometry));
    b->setChecked(checked);
    return b;
}

QPushButton *button(Place parent, const char *name, const QString &caption, QRect geometry)
{
    return named(new QPushButton(caption, parent.host), name, parent.at(geometry));
}

QSpinBox *spin(Place parent, const char *name, int minimum, int maximum, int value,
               QRect geometry)
{
    auto *s = named(minimum >= 0 ? new DigitsSpin(parent.host) : new QSpinBox(parent.host), name,
                    parent.at(geometry));
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

ScrollBox::ScrollBox(QWidget *parent, const char *name, int height)
    : QScrollArea(parent), height_(height)
{
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the Tab key goes to the controls it shows
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ScrollBox::setHeight(int height)
{
    height_ = height;
    updateGeometry();
}

namespace {
// The least room the content of a scroll box takes: a diagram area its size, an inner tab
// set its own least size.
QSize contentSize(const QWidget *content)
{
    return content ? content->minimumSize().expandedTo(content->minimumSizeHint()) : QSize(0, 0);
}
}  // namespace

bool ScrollBox::narrower() const { return contentSize(widget()).width() > width(); }

QSize ScrollBox::sizeHint() const
{
    const int bar = narrower_ ? horizontalScrollBar()->sizeHint().height() : 0;
    return {contentSize(widget()).width(), height_ + bar};
}

QSize ScrollBox::minimumSizeHint() const
{
    // Room for a corner of the diagram and the scroll bars.
    const int room = 4 * fontMetrics().height();
    return {room, std::min(room, height_)};
}

void ScrollBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (narrower() != narrower_) {
        narrower_ = !narrower_;
        updateGeometry();
    }
}

QWidget *splitBar(QWidget *parent, const char *name, QWidget *above, int thickness)
{
    auto *bar = new SplitBar(parent, above);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFixedHeight(thickness);
    return bar;
}

QTableWidget *table(QWidget *parent, const char *name, const QStringList &captions)
{
    auto *t = new QTableWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    QHeaderView *header = t->horizontalHeader();
    header->setHighlightSections(false);
    header->hide();  // not measured until every section carries its size
    t->setColumnCount(int(captions.size()));
    for (int column = 0; column < int(captions.size()); ++column) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.section = column;
        option.text = captions[column];
        auto *item = new QTableWidgetItem(captions[column]);
        item->setSizeHint(header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option,
                                                            QSize(), header));
        t->setHorizontalHeaderItem(column, item);
    }
    header->show();
    return t;
}

QPlainTextEdit *codePane(QWidget *parent, const char *name)
{
    auto *pane = new QPlainTextEdit(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setFont(monoFont());
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pane takes the height the diagram leaves; in a window too small for both it gives
    // way first, down to three lines, before the diagram above it must scroll.
    pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    pane->setMinimumHeight(3 * QFontMetrics(pane->font()).lineSpacing() + 2 * pane->frameWidth() + 8);
    // Lets the last lines scroll up to the middle of the pane. Besides, a pane that stops at
    // its last line lays out a whole screenful from the end on every new text just to size
    // its scroll bar, which doubles the cost of writing a pane.
    pane->setCenterOnScroll(true);
    pane->setTabChangesFocus(true);
    // The button face behind the text: the face's own text colour reads on it under any
    // theme (the text colour of the desktop is meant for its base colour).
    const QPalette desktop = QApplication::palette();
    QPalette pal = pane->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, desktop.color(group, QPalette::Button));
        pal.setColor(group, QPalette::Text, desktop.color(group, QPalette::ButtonText));
    }
    pane->setPalette(pal);
    return pane;
}

void setLines(QPlainTextEdit *pane, const std::vector<std::string> &lines)
{
    // Laying out wrapped lines is the dearest part of showing code, and a regeneration
    // mostly repeats lines the pane already holds, so a pane that holds text is edited in
    // one step between the lines it shares at its head and its tail with the new text.
    // The result is the same text as writing the whole pane; the undo history is cleared
    // as it is then, and the view stays where the user scrolled it.
    QTextDocument *doc = pane->document();
    if (doc->isEmpty() || lines.empty()) {
        setWholeText(pane, lines);
        return;
    }
    QStringList wanted;
    wanted.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string &line : lines) wanted << QString::fromStdString(line);
    const int shown = doc->blockCount(), count = static_cast<int>(wanted.size());
    int head = 0;
    QTextBlock block = doc->begin();
    while (head < shown && head < count && block.text() == wanted[head]) {
        ++head;
        block = block.next();
    }
    int tail = 0;
    block = doc->lastBlock();
    while (tail < shown - head && tail < count - head &&
           block.text() == wanted[count - 1 - tail]) {
        ++tail;
        block = block.previous();
    }
    if (head == shown && head == count) return;  // the pane already shows this text
    // Edited lines are laid out at once, a new text only as far as it is seen: when most of
    // the lines change, writing the whole text is the cheaper of the two.
    if (2 * (count - tail - head) > count) {
        setWholeText(pane, lines);
        return;
    }

    // The old lines [head, shown - tail) give way to the new lines [head, count - tail).
    const QString middle = wanted.mid(head, count - tail - head).join(QLatin1Char('\n'));
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    // One edit block: the cursor moves without laying out the lines it passes, and the pane
    // hears of one change.
    cursor.beginEditBlock();
    const bool replacing = shown - tail > head;
    const bool removingOnly = count - tail == head;
    if (replacing) {
        int from = doc->findBlockByNumber(head).position();
        const QTextBlock last = doc->findBlockByNumber(shown - tail - 1);
        int to = last.position() + last.length() - 1;  // end of the last replaced line
        if (removingOnly) {  // take one line break with the removed lines
            if (head > 0) --from;
            else ++to;
        }
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    } else if (head < shown) {  // lines inserted before an unchanged line
        cursor.setPosition(doc->findBlockByNumber(head).position());
    } else {  // lines appended after the last one
        cursor.movePosition(QTextCursor::End);
    }
    if (replacing) {
        if (removingOnly) cursor.removeSelectedText();
        else cursor.insertText(middle);
    } else if (head < shown) {
        cursor.insertText(middle + QLatin1Char('\n'));
    } else {
        cursor.insertText(QLatin1Char('\n') + middle);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
}

void setWholeText(QPlainTextEdit *pane, const std::vector<std::string> &lines)
{
    std::string all;
    std::size_t size = 0;
    for (const std::string &line : lines) size += line.size() + 1;
    all.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) all += '\n';
        all += lines[i];
    }
    pane->setPlainText(QString::fromStdString(all));
}

namespace {
std::string &separatorInUse()
{
    static std::string separator = QLocale::system().decimalPoint().toStdString();
    return separator;
}
}  // namespace

const std::string &decimalSeparator() { return separatorInUse(); }
void setDecimalSeparator(const std::string &separator) { separatorInUse() = separator; }

QString qs(const std::string &utf8) { return QString::fromStdString(utf8); }
std::string str(const QString &text) { return text.toStdString(); }

}  // namespace Diagram
