// Building blocks of the tab diagrams and their controls, each drawn one way everywhere:
// light-green drawing areas, framed blocks, thin wires, junction dots, dotted frames,
// labels, selectors, boxes and the code panes.
//
// Every factory takes the parent, the objectName and the geometry in pixels of the
// parent (the diagrams are laid out absolutely, as drawn).
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace Diagram {

inline const QColor kBackground{192, 220, 192};  // the light green of every diagram
inline const QColor kSilver{192, 192, 192};

// Registers the window's faces where the system lacks them (Tahoma from Wine's font
// folder); call once after the QApplication exists.
void loadFonts();
QFont uiFont();    // Tahoma 8 pt, or the nearest sans face
QFont monoFont();  // Courier New 8 pt (Liberation Mono where Courier New is missing)

// A light-green drawing area of the given size (also used as a scroll box's content).
QWidget *area(QWidget *parent, const char *name, QSize size);
// A framed block: a raised panel in button-face grey, or silver.
QFrame *block(QWidget *parent, const char *name, QRect geometry, bool silver = false);
// A framed block whose caption is its own text: a raised panel, button-face grey or silver,
// with the caption (one or two lines) placed by `alignment`.
QLabel *captionBlock(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                     bool silver = false, Qt::Alignment alignment = Qt::AlignCenter);
// A framed group with a caption on its frame (radio buttons inside are exclusive).
QGroupBox *group(QWidget *parent, const char *name, const QString &caption, QRect geometry);
// A thin black wire (a filled rectangle, one or two pixels across).
QFrame *wire(QWidget *parent, const char *name, QRect geometry);
// A wire with bends through `points` (each leg horizontal or vertical), `width` pixels
// across, drawn by one widget so that it shows and hides as one part.
QWidget *polyline(QWidget *parent, const char *name, const std::vector<QPoint> &points,
                  int width = 1);
// Fixed wires of one part of a diagram, given as rectangles of the parent, drawn by one
// widget (they show and hide with their part, never on their own).
QWidget *wires(QWidget *parent, const char *name, const std::vector<QRect> &rects);
// A filled junction dot centred on `centre`.
QWidget *dot(QWidget *parent, const char *name, QPoint centre, int diameter = 6);
// A dotted rectangle around a part of the circuit.
QWidget *dottedFrame(QWidget *parent, const char *name, QRect geometry);

// A label sized to its caption at (x, y); captions may hold "\n" for two lines.
QLabel *text(QWidget *parent, const char *name, const QString &caption, QPoint at);
// A value label in the code face (frequencies and other changing values).
QLabel *value(QWidget *parent, const char *name, const QString &caption, QPoint at);
// Sets a label's caption and resizes it to fit, as an auto-sized label does.
void setCaption(QLabel *label, const QString &caption);
// Font colour of a limit label: pure red or black.
void setRed(QLabel *label, bool red);
bool isRed(const QLabel *label);

// A drop-down list (no typing) with `items`, `index` selected.
QComboBox *dropDown(QWidget *parent, const char *name, const QStringList &items, int index,
                    QRect geometry);
// A selector that also takes typed text: typed text is never added as an item nor
// completed from the items.
QComboBox *editable(QWidget *parent, const char *name, const QStringList &items, int index,
                    QRect geometry);
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                    bool checked = false);
// Radio buttons are exclusive among the radio buttons of the same parent.
QRadioButton *radio(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                    bool checked = false);
QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry);
// A spin edit; with a non-negative range it takes typed digits only.
QSpinBox *spin(QWidget *parent, const char *name, int minimum, int maximum, int value,
               QRect geometry);

// A splitter bar `thickness` pixels high under `above`: dragging it sets the height of
// `above`, the widget below takes the rest of the tab.
QWidget *splitBar(QWidget *parent, const char *name, QWidget *above, int thickness);

// A code pane: the code face, button-face background, vertical scroll bar, long lines
// wrapped, empty.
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
