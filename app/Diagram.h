// Building blocks of the tab diagrams and their controls, each drawn one way everywhere:
// light-green drawing areas, framed blocks, thin wires, junction dots, dotted frames,
// labels, selectors, boxes and the code panes.
//
// Every factory takes the parent, the objectName and the geometry in pixels of the
// parent (the diagrams are laid out absolutely, as drawn).
#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <QFont>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QPainter;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace Diagram {

inline const QColor kBackground{192, 220, 192};  // the light green of every diagram
inline const QColor kSilver{192, 192, 192};

// The colours of every drawing, whatever the desktop's theme: a complete light palette
// (dark text on light faces; its button face is the grey of the blocks). Each drawing area
// sets it, with its light green as the window colour, and its controls inherit it.
const QPalette &drawingPalette();

// Registers the window's faces where the system lacks them (Tahoma from Wine's font
// folder), picks the installed family of each and makes the window's face the application's;
// call once after the QApplication exists.
void loadFonts();
QFont uiFont();    // Tahoma 8 pt, or the nearest sans face
QFont monoFont();  // Courier New 8 pt (Liberation Mono where Courier New is missing)

// A widget that paints the fixed parts of a diagram from a description: framed blocks,
// wires, junction dots, dotted frames and captions that no handler changes. Widgets stay
// only for what takes input, changes its text or is shown and hidden by a rule; they lie
// over the painting. The painting uses its own colours, not the desktop palette's.
// (No Q_OBJECT: find canvases among widgets with dynamic_cast, not findChildren<Canvas *>.)
class Canvas : public QWidget {
public:
    struct Item {
        enum Kind { DottedFrame, Panel, Wire, Dot, Text, Box } kind;
        QRect rect;         // where it is painted, in the canvas's coordinates
        QColor fill{};      // Panel, Box: its face
        QString text{};     // Text: the caption, one line or two
        int flags = 0;      // Text: alignment within `rect`
        bool mono = false;  // Text: in the code face
        QRect room{};       // Text: the block or area the text must stay within
        std::optional<QFont> face{};  // Text: a face of its own (a heading, a block's title)
    };

    explicit Canvas(QWidget *parent);
    void add(Item item);
    // A tool tip for a part of the painting.
    void addTip(QRect where, const QString &tip);
    const std::vector<Item> &items() const { return items_; }
    // Where a painted text shows, in the canvas's coordinates.
    QRect textRect(const Item &item) const;
    // The face painted at `at` by the items before `before` (by default all of them): the
    // fill of the topmost block or box there; an invalid colour where none lies, and the
    // canvas's own background shows.
    QColor faceAt(QPoint at, std::size_t before = std::size_t(-1)) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void render();
    void paintItems(QPainter &painter) const;
    bool paintedOnce_ = false;
    QFont faceOf(const Item &item) const;
    std::vector<Item> items_;
    std::vector<std::pair<QRect, QString>> tips_;
    QPixmap cache_;  // the painting, made when painted again after a change
};

// Where a part of a diagram goes: controls become children of `host` at positions offset
// by `origin`; painted parts go to the host's painting at the same offset. A widget is a
// place of its own (origin 0); a painted block is a place inside its host.
struct Place {
    QWidget *host;
    QPoint origin;
    QRect bounds;  // a painted block's frame in the host; empty for the whole host
    Place(QWidget *widget) : host(widget), origin(0, 0) {}
    Place(QWidget *widget, QRect block) : host(widget), origin(block.topLeft()), bounds(block) {}
    QRect at(QRect r) const { return r.translated(origin); }
    QPoint at(QPoint p) const { return p + origin; }
    Canvas *canvas() const;  // the painting of the host; the host must be a canvas
};

// A light-green drawing area of the given size (also used as a scroll box's content).
Canvas *area(QWidget *parent, const char *name, QSize size);
// A transparent part of a diagram drawn by one widget, so that it shows and hides as a
// whole (a stage of a circuit).
Canvas *layer(Place parent, const char *name, QRect geometry);
// A framed block as a widget of its own: a raised panel in button-face grey, or silver.
// For blocks that hold a group of radio buttons or that a rule shows and hides.
Canvas *block(Place parent, const char *name, QRect geometry, bool silver = false);
// A framed block whose caption is its own text, as a widget: a raised panel, button-face
// grey or silver, with the caption (one or two lines) placed by `alignment`. For blocks
// whose caption a handler writes.
QLabel *captionBlock(Place parent, const char *name, const QString &caption, QRect geometry,
                     bool silver = false, Qt::Alignment alignment = Qt::AlignCenter);
// A framed group with a caption on its frame (radio buttons inside are exclusive).
QGroupBox *group(Place parent, const char *name, const QString &caption, QRect geometry);
// A thin black wire as a widget (a filled rectangle), for a wire a rule shows and hides.
QFrame *wire(Place parent, const char *name, QRect geometry);
// A wire with bends through `points` (each leg horizontal or vertical), `width` pixels
// across, drawn by one widget so that it shows and hides as one part.
QWidget *polyline(Place parent, const char *name, const std::vector<QPoint> &points,
                  int width = 1);
// Wires of one part of a diagram that a rule shows and hides, given as rectangles of the
// parent, drawn by one widget.
QWidget *wires(Place parent, const char *name, const std::vector<QRect> &rects);
// A filled junction dot centred on `centre`, as a widget a rule shows and hides.
QWidget *dot(Place parent, const char *name, QPoint centre, int diameter = 6);

// ---- Painted parts: the fixed drawing ------------------------------------------------------
// A framed block; the place inside it, for what sits on it.
Place drawBlock(Place place, QRect geometry, bool silver = false);
// A framed block with its caption, placed by `alignment` inside `contents` margins.
Place drawCaptionBlock(Place place, const QString &caption, QRect geometry, bool silver = false,
                       Qt::Alignment alignment = Qt::AlignCenter, QMargins contents = {});
// A thin black wire: a filled rectangle, or a horizontal / vertical run between two points.
void drawWire(Place place, QRect geometry);
void drawHWire(Place place, int x1, int x2, int y);
void drawVWire(Place place, int x, int y1, int y2);
// A wire with bends through `points`, `width` pixels across.
void drawPolyline(Place place, const std::vector<QPoint> &points, int width = 1);
void drawDot(Place place, QPoint centre, int diameter = 6);
void drawDottedFrame(Place place, QRect geometry);
// A plain box: a thin black frame around a face of `fill` (the body of a resistor).
void drawBox(Place place, QRect geometry, const QColor &fill);
// A fixed caption at (x, y), in the window's face or the code face; "\n" for two lines.
void drawText(Place place, const QString &caption, QPoint at);
void drawValue(Place place, const QString &caption, QPoint at);
// A fixed heading at (x, y): the window's face, bold.
void drawHeading(Place place, const QString &caption, QPoint at);
// A fixed caption at (x, y) in a face of its own (a block's title in a larger, bold face).
void drawText(Place place, const QString &caption, QPoint at, const QFont &face);
// The room a caption takes in `face`, as an auto-sized label takes it.
QSize textSize(const QFont &face, const QString &caption);
// A tool tip over a painted part.
void drawTip(Place place, QRect where, const QString &tip);

// Labels show their captions as plain text, never as markup: some show what the user typed
// (the crystal of the HSE selector), and a Qt label would show "<img src=...>" as a picture,
// opening the file.
// A label sized to its caption at (x, y); captions may hold "\n" for two lines.
QLabel *text(Place parent, const char *name, const QString &caption, QPoint at);
// A value label in the code face (frequencies and other changing values).
QLabel *value(Place parent, const char *name, const QString &caption, QPoint at);
// Sets a label's caption and resizes it to fit, as an auto-sized label does.
void setCaption(QLabel *label, const QString &caption);
// Font colour of a limit label: pure red or black.
void setRed(QLabel *label, bool red);
bool isRed(const QLabel *label);
// A warning of Korvel's own on a drawing (not a limit label): a darker red that reads at
// 5.2:1 on the drawing's light green, which stays under any desktop palette.
inline const QColor kNoteRed{170, 0, 0};
// Font colour of such a warning: kNoteRed or black.
void setNoteRed(QLabel *label, bool red);

// A drop-down list (no typing) with `items`, `index` selected.
QComboBox *dropDown(Place parent, const char *name, const QStringList &items, int index,
                    QRect geometry);
// A selector that also takes typed text: typed text is never added as an item nor
// completed from the items.
QComboBox *editable(Place parent, const char *name, const QStringList &items, int index,
                    QRect geometry);
QCheckBox *checkBox(Place parent, const char *name, const QString &caption, QRect geometry,
                    bool checked = false);
// Radio buttons are exclusive among the radio buttons of the same parent.
QRadioButton *radio(Place parent, const char *name, const QString &caption, QRect geometry,
                    bool checked = false);
QPushButton *button(Place parent, const char *name, const QString &caption, QRect geometry);
// A spin edit; with a non-negative range it takes typed digits only.
QSpinBox *spin(Place parent, const char *name, int minimum, int maximum, int value,
               QRect geometry);

// The scroll box a diagram sits in: as high as it is asked to be (the diagram's height, or
// where the splitter under it was dragged), and as much higher as the horizontal scroll bar
// takes while the tab is narrower than the diagram; lower in a window too small for it, the
// diagram then scrolls both ways instead of being cut off.
class ScrollBox : public QScrollArea {
public:
    ScrollBox(QWidget *parent, const char *name, int height);
    void setHeight(int height);
    int wantedHeight() const { return height_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool narrower() const;  // the tab shows less than the diagram's width
    int height_;
    bool narrower_ = false;
};

// A splitter bar `thickness` pixels high under `above`: dragging it sets the height of
// `above`, the widget below takes the rest of the tab.
QWidget *splitBar(QWidget *parent, const char *name, QWidget *above, int thickness);

// A table of `captions.size()` columns captioned `captions`, no rows. Its captions are
// measured in the table's own face and never drawn highlighted: the toolkit would measure each
// in bold, for a highlighted section, and load a bold face for that alone.
QTableWidget *table(QWidget *parent, const char *name, const QStringList &captions);

// A code pane: the code face, the desktop's button face behind its button text, vertical
// scroll bar, long lines wrapped, empty. Tab moves the focus on (the pane takes no tab
// characters); the text stays editable and copyable.
QPlainTextEdit *codePane(QWidget *parent, const char *name);
// Makes a pane show `lines`, in one edit of the lines that differ from what it shows.
void setLines(QPlainTextEdit *pane, const std::vector<std::string> &lines);
// Replaces a pane's whole text with `lines` in one step.
void setWholeText(QPlainTextEdit *pane, const std::vector<std::string> &lines);

// The user's decimal separator, for writing and reading real numbers (UTF-8). Taken from
// the system locale; tests may set another one.
const std::string &decimalSeparator();
void setDecimalSeparator(const std::string &separator);

QString qs(const std::string &utf8);
std::string str(const QString &text);

}  // namespace Diagram
