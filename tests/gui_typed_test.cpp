// Text the user types or pastes stays text: markup typed into any editable control shows
// literally in the message box, the labels and the tips, and no file it names is opened; a
// quoted text is cut and its control characters shown; a confirmed text runs its handler
// once; spin edits read the digits of any script.
#include "GuiTest.h"

#include "app/Diagram.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A picture that must never be opened. inotify reports every open of it; reading the
// reports never blocks, so a test that fails cannot hang on it.
class WatchedFile {
public:
    WatchedFile()
    {
        path = dir.filePath(QStringLiteral("watched.png"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path);
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~WatchedFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    // Whether anything opened or read the file since the watch began.
    bool opened()
    {
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        while (read(fd_, buffer, sizeof buffer) > 0) any = true;
        return any;
    }

    QString path;

private:
    QTemporaryDir dir;
    int fd_ = -1;
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// The edit field of a control that takes typed text, or null.
QLineEdit *fieldOf(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QAbstractSpinBox *>(w)) return w->findChild<QLineEdit *>();
    return nullptr;
}

class TypedText : public GuiTest {
protected:
    // Replaces the text of a control's field as typed, or as pasted, and presses Enter.
    void enter(QLineEdit *field, const QString &text, bool paste = false)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (QChar ch : text) {  // key by key, also the keys of other scripts
                if (ch.unicode() < 0x80)
                    QTest::keyClick(field, ch.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    QLineEdit *field(const char *combo) { return find<QComboBox>(combo)->lineEdit(); }

    // The message as the window shows it: the real box, laid out and painted.
    void expectShownAsText(const QString &message)
    {
        std::unique_ptr<QMessageBox> box(TForm1::errorBox(message));
        box->show();
        box->grab();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), message);
    }
};

}  // namespace

// Markup typed into every editable control of every view (found by walking the view, not
// listed): each selector tells it once, quoted literally, in a plain-text box; every label
// that shows it, shows it as text; a tip that is rich text holds it escaped, and showing
// that tip opens nothing; the picture the markup names is never opened.
TEST_F(TypedText, MarkupIsShownAsTextEverywhere)
{
    WatchedFile watched;
    ASSERT_TRUE(watched.watching());
    const QStringList markup = {
        QStringLiteral("<b>жирный</b>"),
        QStringLiteral("<img src=") + watched.path + QLatin1Char('>'),
        QStringLiteral("<h1>OK</h1><!--"),
        QStringLiteral("&lt;"),
        QStringLiteral("8<MHz"),
    };
    QStringList controls;
    forEachView([&](const QString &view) {
        std::vector<QWidget *> editable;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (fieldOf(w) && w->isVisible() && w->isEnabled()) editable.push_back(w);
        for (QWidget *control : editable) {
            QLineEdit *edit = fieldOf(control);
            const QString before = edit->text();
            const bool spin = qobject_cast<QAbstractSpinBox *>(control);
            controls << control->objectName();
            for (const QString &text : markup) {
                errors.clear();
                enter(edit, text);
                window->grab();  // every label laid out and painted
                const QString where = view + QLatin1Char(' ') + control->objectName() + QStringLiteral(": ") + text;
                // A spin edit takes no markup; a selector tells it once, quoted as typed.
                if (spin) {
                    EXPECT_TRUE(errors.isEmpty()) << where.toStdString();
                } else {
                    ASSERT_EQ(errors.size(), 1) << where.toStdString() << "\n" << errors.join('\n').toStdString();
                    const QString quoted = QLatin1Char('"') + text.left(40) +
                                           (text.size() > 40 ? QStringLiteral("…\"") : QStringLiteral("\""));
                    EXPECT_TRUE(errors[0].contains(quoted))
                        << where.toStdString() << "\n" << errors[0].toStdString();
                    expectShownAsText(errors[0]);
                }
                for (QLabel *label : window->findChildren<QLabel *>())
                    if (label->text().contains(text) && label->objectName() != QLatin1String("qtooltip_label"))
                        EXPECT_EQ(label->textFormat(), Qt::PlainText)
                            << where.toStdString() << ": " << label->objectName().toStdString();
                QList<QPointer<QWidget>> tipped;  // showing a tip makes and deletes widgets
                for (QWidget *w : window->findChildren<QWidget *>())
                    if (!w->toolTip().isEmpty()) tipped << w;
                for (QWidget *w : tipped) {
                    if (!w) continue;
                    const QString tip = w->toolTip();
                    if (tip.isEmpty() || !Qt::mightBeRichText(tip)) continue;
                    EXPECT_FALSE(tip.contains(text))
                        << where.toStdString() << ": tip of " << w->objectName().toStdString();
                    if (tip.contains(text.toHtmlEscaped())) {
                        QToolTip::showText(w->mapToGlobal(QPoint(2, 2)), tip, w);
                        settle();
                        QToolTip::hideText();
                    }
                }
            }
            errors.clear();
            enter(edit, before);  // as it was, for the controls after it
            errors.clear();
        }
    });
    // The walk reached the selectors that take typed text and the spin edits.
    for (const char *name : {"cbb20", "cbbSolveTarget", "cbb34", "cbb39", "se2", "se3"})
        EXPECT_TRUE(controls.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(watched.opened()) << watched.path.toStdString();
}

// A long typed text is quoted by its first 40 characters and "…", so the explanation after
// it shows; a NUL or another control character pasted into the text shows as an escape
// instead of ending the message there.
TEST_F(TypedText, LongAndControlTextsAreQuotedWhole)
{
    const QString forty = QString(40, QLatin1Char('9'));
    struct Case {
        const char *tab, *control;
        QString text, quoted;
        bool paste;
    };
    const Case cases[] = {
        {"tsCLK", "cbb20", forty + QStringLiteral("123MHz"), QLatin1Char('"') + forty + QStringLiteral("…\""), false},
        {"tsCLK", "cbb20", QStringLiteral("8") + QChar(0) + QStringLiteral("MHz"), QStringLiteral("\"8\\0MHz\""), true},
        {"tsCLK", "cbbSolveTarget", QStringLiteral("24\tMHz"), QStringLiteral("\"24\\tMHz\""), true},
        {"ts6", "cbb34", forty + QStringLiteral("0"), QLatin1Char('"') + forty + QStringLiteral("…\""), false},
        {"ts6", "cbb34", QStringLiteral("96") + QChar(0x1B) + QStringLiteral("00"), QStringLiteral("\"96\\x1B00\""), true},
        {"ts8", "cbb39", QStringLiteral("3") + QChar(0) + QStringLiteral("2"), QStringLiteral("\"3\\02\""), true},
        {"ts8", "cbb39", QStringLiteral("64") + QChar(0x202E), QStringLiteral("\"64\\u202E\""), true},
    };
    for (const Case &c : cases) {
        showTab(c.tab);
        errors.clear();
        enter(field(c.control), c.text, c.paste);
        ASSERT_EQ(field(c.control)->text(), c.text) << c.control;
        ASSERT_EQ(errors.size(), 1) << c.control << " " << errors.join('\n').toStdString();
        const QString &message = errors[0];
        EXPECT_TRUE(message.contains(c.quoted)) << message.toStdString();
        // The explanation follows the quote.
        EXPECT_GT(message.size() - message.indexOf(c.quoted) - c.quoted.size(), 10) << message.toStdString();
        for (QChar ch : message) EXPECT_FALSE(ch.category() == QChar::Other_Control) << message.toStdString();
    }
}

// A listed rate typed and confirmed is told once: the selector's own pick of the item it
// names and the confirmation are one event, and leaving the field afterwards is no second.
TEST_F(TypedText, ConfirmedRateIsToldOnce)
{
    showTab("tsCLK");
    pick("cbb26", "Делить на 512");  // HSI 8 MHz / 512: PCLK2 0.015 MHz
    ASSERT_EQ(caption("lbl49"), "0.015MHz");
    showTab("ts6");
    errors.clear();
    enter(field("cbb34"), QStringLiteral("19200"));
    find<QWidget>("chk27")->setFocus();
    settle();
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("недостижима"))) << errors[0].toStdString();
    EXPECT_EQ(find<QComboBox>("cbb34")->currentText(), "19200");
}

namespace {

// The window built under a locale that writes its own digits.
class ArabicDigits : public TypedText {
protected:
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        TypedText::SetUp();
    }
    void TearDown() override
    {
        TypedText::TearDown();
        QLocale::setDefault(saved_);
    }

private:
    QLocale saved_;
};

}  // namespace

// The spin edits show ASCII digits, as the code writes them, whatever the locale, and take
// the digits of any script as typed: no edit is put back.
TEST_F(ArabicDigits, SpinEditsShowAsciiAndReadEveryScript)
{
    ASSERT_EQ(QLocale().zeroDigit(), QString::fromUtf8("٠"));  // the locale writes its own digits
    showTab("ts7");
    find<QTabWidget>("pgc1")->setCurrentIndex(3);
    settle();
    EXPECT_EQ(find<QSpinBox>("se1")->text(), "0");
    struct Case {
        const char *spin;
        const char *typed;
        int value;
        const char *line;
    } cases[] = {
        {"se2", "٣٠٠٠", 3000, "ADC1->HTR    =   3000;"},
        {"se3", "۱۲۳", 123, "ADC1->LTR    =   123;"},
        {"se2", "4095", 4095, "ADC1->HTR    =   4095;"},
        {"se3", "१०", 10, "ADC1->LTR    =   10;"},
    };
    for (const Case &c : cases) {
        auto *spin = find<QSpinBox>(c.spin);
        EXPECT_EQ(spin->text(), QString::number(spin->value())) << c.spin;
        enter(fieldOf(spin), QString::fromUtf8(c.typed));
        EXPECT_EQ(spin->value(), c.value) << c.typed;
        EXPECT_EQ(spin->text(), QString::number(c.value)) << c.typed;
        EXPECT_TRUE(pane("mmo11").contains(QLatin1String(c.line))) << c.typed << "\n" << pane("mmo11").toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
