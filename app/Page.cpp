#include "app/Page.h"

#include "app/Diagram.h"
#include "app/Unit1.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

Page::Page(TForm1 &form, const char *name) : form(form)
{
    setObjectName(QString::fromLatin1(name));
}

void Page::build()
{
    if (built_) return;
    built_ = true;
    buildPage();
    tipStartState();
}

void Page::show(const BoardSettings &board)
{
    showControls(board);
    showDerived();
}

void Page::showControls(const BoardSettings &board)
{
    build();
    showing_ = true;
    try {
        setControls(board);
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
}

void Page::runHandler(const std::function<void()> &handler)
{
    if (!showing_) form.handle(handler);
}

void Page::bind(QAbstractButton *box, bool &field)
{
    field = box->isChecked();
    connect(box, &QAbstractButton::toggled, this, [this, &field](bool checked) {
        field = checked;
        form.noteChange();
    });
}

void Page::bind(QComboBox *combo, int &field)
{
    field = combo->currentIndex();
    connect(combo, &QComboBox::currentIndexChanged, this, [this, &field](int index) {
        field = index;
        form.noteChange();
    });
}

void Page::bindText(QComboBox *combo, std::string &field)
{
    field = Diagram::str(combo->currentText());
    connect(combo, &QComboBox::currentTextChanged, this,
            [this, &field](const QString &text) {
                field = Diagram::str(text);
                form.noteChange();
            });
}

void Page::bind(QSpinBox *spin, int &field)
{
    field = spin->value();
    connect(spin, &QSpinBox::valueChanged, this, [this, &field](int value) {
        field = value;
        form.noteChange();
    });
}

void Page::bindText(QLineEdit *edit, std::string &field)
{
    field = Diagram::str(edit->text());
    connect(edit, &QLineEdit::textChanged, this,
            [this, &field](const QString &text) {
                field = Diagram::str(text);
                form.noteChange();
            });
}

void Page::wireChecked(QRadioButton *radio, std::function<void()> onChecked)
{
    connect(radio, &QAbstractButton::toggled, this, [this, onChecked](bool checked) {
        if (!checked) return;
        onChecked();
        form.noteChange();
    });
}

void Page::wireItem(QComboBox *combo, std::function<void(int)> onItem)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this, onItem](int position) {
        onItem(position);
        form.noteChange();
    });
}

int Page::itemOf(const QComboBox *combo) { return combo->currentIndex(); }

void Page::setBox(QAbstractButton *box, bool checked)
{
    if (box->isChecked() == checked) return;
    if (!checked && box->autoExclusive()) {
        box->setAutoExclusive(false);
        box->setChecked(false);
        box->setAutoExclusive(true);
    } else {
        box->setChecked(checked);
    }
}

void Page::setItem(QComboBox *combo, int position)
{
    if (combo->currentIndex() != position) combo->setCurrentIndex(position);
}

void Page::setText(QComboBox *combo, const std::string &text)
{
    const QString shown = Diagram::qs(text);
    const int position = combo->findText(shown);
    if (position >= 0) setItem(combo, position);
    // An editable selector may show typed text over its current item: the text too.
    if (combo->isEditable() && combo->currentText() != shown) combo->setEditText(shown);
}
namespace {
void showTip(QWidget *widget, const QString &text)
{
    if (widget->toolTip() != text) widget->setToolTip(text);
}
}  // namespace

void Page::setTip(QWidget *widget, const std::string &tip)
{
    QString text = QString::fromStdString(tip);
    // A tool tip is shown as markup when it looks like markup (Qt::mightBeRichText).
    if (Qt::mightBeRichText(text)) text = Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
    showTip(widget, text);
}

void Page::setRichTip(QWidget *widget, const std::string &tip)
{
    if (!tip.empty() && tip.front() == '<')
        showTip(widget, QString::fromStdString(tip));
    else
        setTip(widget, tip);
}

void Page::setChecked(QAbstractButton *button, bool checked) { form.setChecked(button, checked); }
void Page::passOnError() { form.passOnError(); }
void Page::handle(const std::function<void()> &handler) { form.handle(handler); }

void Page::wireClick(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, [this, handler] { runHandler(handler); });
}

void Page::wireToggle(QAbstractButton *box, std::function<void()> handler)
{
    connect(box, &QAbstractButton::toggled, this, [this, handler] { runHandler(handler); });
}

void Page::wireChosen(QRadioButton *radio, std::function<void()> handler)
{
    connect(radio, &QAbstractButton::toggled, this, [this, handler](bool checked) {
        if (checked) runHandler(handler);
    });
}

void Page::wirePicked(QComboBox *combo, std::function<void()> handler)
{
    connect(combo, &QComboBox::activated, this, [this, combo, handler] {
        // A typed text that names an item is picked by the selector itself when it is
        // confirmed, before the confirmation reaches wireConfirmed: that text has been read.
        if (QLineEdit *edit = combo->lineEdit()) edit->setModified(false);
        runHandler(handler);
    });
}

// User confirmed typed text (Enter or leaving the field), once per change: half-typed text
// raises nothing and a bad text is told once, as typed. Enter and leaving the field after
// it, or the selector picking the item the text names, are one confirmation.
void Page::wireConfirmed(QComboBox *combo, std::function<void()> handler)
{
    QLineEdit *edit = combo->lineEdit();
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, handler] {
        if (!edit->isModified()) return;
        edit->setModified(false);
        runHandler(handler);
    });
}

namespace {
// Sees each key press once, as the application delivers it to the field.
class EnterKey : public QObject {
public:
    EnterKey(QObject *field, std::function<void()> pressed) : QObject(field), pressed_(std::move(pressed))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) pressed_();
        }
        return false;
    }

private:
    std::function<void()> pressed_;
};
}  // namespace

void Page::wireEnter(QComboBox *combo, std::function<void()> handler)
{
    new EnterKey(combo->lineEdit(), [this, handler] { runHandler(handler); });
}

void Page::wireValue(QSpinBox *spin, std::function<void()> handler)
{
    connect(spin, &QSpinBox::valueChanged, this, [this, handler] { runHandler(handler); });
}

void Page::onUserChange(std::initializer_list<QWidget *> controls, std::function<void()> touched)
{
    const auto user = [this, touched] {
        if (!showing_) touched();
    };
    const auto watch = [&](QWidget *w) {
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            connect(button, &QAbstractButton::clicked, this, user);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            connect(combo, &QComboBox::activated, this, user);
            if (combo->lineEdit()) connect(combo->lineEdit(), &QLineEdit::textEdited, this, user);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!qobject_cast<QComboBox *>(edit->parentWidget()))
                connect(edit, &QLineEdit::textEdited, this, user);
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            // A spin box says no more than that its value changed: it is the user's change
            // while the user is at it (the box has the focus or the mouse).
            connect(spin, &QSpinBox::valueChanged, this, [spin, user] {
                if (spin->hasFocus() || spin->underMouse()) user();
            });
        }
    };
    for (QWidget *control : controls) {
        watch(control);
        for (QWidget *inner : control->findChildren<QWidget *>())
            if (!qobject_cast<QSpinBox *>(inner->parentWidget())) watch(inner);
    }
}

std::string Page::KeyName(const std::string &key) { return key.substr(key.rfind('.') + 1); }

int Page::NumberAfter(const std::string &key, const std::string &prefix)
{
    if (key.rfind(prefix, 0) != 0) return 0;
    int n = 0;
    for (std::size_t i = prefix.size(); i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9' || n > 1000) return 0;
        n = n * 10 + (key[i] - '0');
    }
    return n;
}

void Page::bringControl(const char *name)
{
    QWidget *control = findChild<QWidget *>(QString::fromLatin1(name));
    if (!control) return;
    // Outermost first: each sub-tab on the way down to the control comes to the front.
    std::vector<QWidget *> path;
    for (QWidget *w = control; w && w != this; w = w->parentWidget()) path.push_back(w);
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
        QWidget *stack = (*at)->parentWidget();
        if (!qobject_cast<QStackedWidget *>(stack)) continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(*at);
    }
    for (QWidget *w = control->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            area->ensureWidgetVisible(control);
            break;
        }
    control->setFocus(Qt::OtherFocusReason);
}

void Page::tabOrder(std::initializer_list<QWidget *> stops)
{
    QWidget *previous = nullptr;
    for (QWidget *stop : stops) {
        if (previous) QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

QVBoxLayout *Page::column()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

Diagram::ScrollBox *Page::scrollBox(const char *name, const char *areaName, QSize size,
                                    int height, Diagram::Canvas **area)
{
    auto *box = new Diagram::ScrollBox(this, name, height);
    *area = Diagram::area(nullptr, areaName, size);
    box->setWidget(*area);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Diagram::kBackground);
    box->setPalette(pal);
    return box;
}

QPlainTextEdit *Page::underDiagram(QVBoxLayout *layout, QWidget *top, const char *barName,
                                   int barHeight, QWidget **bar, const char *paneName)
{
    layout->addWidget(top);
    if (barName) {
        *bar = Diagram::splitBar(this, barName, top, barHeight);
        layout->addWidget(*bar);
    }
    QPlainTextEdit *pane = Diagram::codePane(this, paneName);
    layout->addWidget(pane, 1);
    return pane;
}
