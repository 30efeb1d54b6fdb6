// The shell's project: the "Файл" menu, the project file the window shows, its title and
// unsaved state, the recent projects, and the window's settings read from and shown on the
// pages.
#include "app/Diagram.h"
#include "app/Page.h"
#include "app/Unit1.h"
#include "project/Project.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <exception>

namespace {

constexpr int kRecentCount = 5;
const char *const kRecentKey = "recentProjects";
// The one thing Korvel stores: ~/.config/korvel/korvel.conf.
#define KORVEL_STORE QSettings store(QStringLiteral("korvel"), QStringLiteral("korvel"))
const char *const kProjectFilter = "Проект Korvel (*.korvel)";
const char *const kCodeFilter = "Код C (*.c)";

TForm1::UnsavedQuestion &unsavedQuestion()
{
    static TForm1::UnsavedQuestion question = [](const QString &text) {
        QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                        QMessageBox::NoButton, Form1);
        box.setTextFormat(Qt::PlainText);
        QPushButton *save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
        QPushButton *discard =
            box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save) return TForm1::UnsavedAnswer::Save;
        if (box.clickedButton() == discard) return TForm1::UnsavedAnswer::Discard;
        return TForm1::UnsavedAnswer::Cancel;
    };
    return question;
}

QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

bool isProjectFile(const QString &path)
{
    return path.endsWith(QLatin1String(project::kFileSuffix), Qt::CaseInsensitive);
}

}  // namespace

void TForm1::setUnsavedQuestion(UnsavedQuestion question) { unsavedQuestion() = std::move(question); }

// ---- Menu --------------------------------------------------------------------------------

void TForm1::buildMenu()
{
    mnbMain = new QMenuBar(this);
    mnbMain->setObjectName(QStringLiteral("mnbMain"));
    mnuFile = mnbMain->addMenu(QStringLiteral("Файл"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto command = [this](const char *name, const QString &text, const QKeySequence &keys,
                          auto run) {
        QAction *action = mnuFile->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);  // the shortcut works before the menu is first opened
        connect(action, &QAction::triggered, this, [this, run] { handle([this, run] { run(); }); });
        return action;
    };
    actNew = command("actNew", QStringLiteral("Создать"), QKeySequence(QStringLiteral("Ctrl+N")),
                     [this] { newProject(); });
    actOpen = command("actOpen", QStringLiteral("Открыть…"), QKeySequence(QStringLiteral("Ctrl+O")),
                      [this] { openProjectAsked(); });
    actSave = command("actSave", QStringLiteral("Сохранить"), QKeySequence(QStringLiteral("Ctrl+S")),
                      [this] { saveProjectAsked(); });
    actSaveAs = command("actSaveAs", QStringLiteral("Сохранить как…"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] { saveProjectAs(); });
    actExport = command("actExport", QStringLiteral("Экспорт кода…"),
                        QKeySequence(QStringLiteral("Ctrl+E")), [this] { exportCode(); });
    recentSeparator_ = mnuFile->addSeparator();
    mnuFile->addSeparator();
    actQuit = command("actQuit", QStringLiteral("Выход"), QKeySequence(QStringLiteral("Ctrl+Q")),
                      [this] { close(); });
    // The recent projects are read from the user's settings when the menu opens, not at start.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
}

void TForm1::fillRecentMenu()
{
    for (QAction *action : recentActions_) {
        mnuFile->removeAction(action);
        delete action;
    }
    recentActions_.clear();
    writeRecent();  // the projects opened since the last write first
    KORVEL_STORE;
    const QStringList recent = store.value(QLatin1String(kRecentKey)).toStringList();
    QAction *before = nullptr;
    const QList<QAction *> actions = mnuFile->actions();
    const int separator = actions.indexOf(recentSeparator_);
    if (separator >= 0 && separator + 1 < actions.size()) before = actions[separator + 1];
    for (int i = 0; i < recent.size() && i < kRecentCount; ++i) {
        const QString path = recent[i];
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(fileNameOf(path)), mnuFile);
        action->setObjectName(QStringLiteral("actRecent%1").arg(i + 1));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this,
                [this, path] { handle([this, path] { openProjectAsked(path); }); });
        mnuFile->insertAction(before, action);
        recentActions_.push_back(action);
    }
    mnuFile->setToolTipsVisible(true);
}

// Written to the user's settings once the open or save is over: writing the file is
// no part of showing the project. A timer, not a posted call, so that the write waits for
// the repaint the open caused; several opens in a row are written at once.
void TForm1::rememberRecent(const QString &path)
{
    recentToWrite_ << QFileInfo(path).absoluteFilePath();
    if (!recentWrite_) {
        recentWrite_ = new QTimer(this);
        recentWrite_->setSingleShot(true);
        connect(recentWrite_, &QTimer::timeout, this, [this] { writeRecent(); });
    }
    recentWrite_->start(0);
}

void TForm1::writeRecent()
{
    if (recentToWrite_.isEmpty()) return;
    if (recentWrite_) recentWrite_->stop();
    KORVEL_STORE;
    QStringList recent = store.value(QLatin1String(kRecentKey)).toStringList();
    for (const QString &full : std::as_const(recentToWrite_)) {
        recent.removeAll(full);
        recent.prepend(full);
    }
    recentToWrite_.clear();
    while (recent.size() > kRecentCount) recent.removeLast();
    store.setValue(QLatin1String(kRecentKey), recent);
}

// ---- Title and unsaved state --------------------------------------------------------------

void TForm1::updateTitle()
{
    const QString star = modified_ ? QStringLiteral("*") : QString();
    setWindowTitle(projectPath_.isEmpty()
                       ? QStringLiteral("Korvel") + star
                       : fileNameOf(projectPath_) + star + QStringLiteral(" — Korvel"));
}

BoardSettings TForm1::settings() const
{
    BoardSettings board;
    for (const Page *page : pages_) page->store(board);
    return board;
}

void TForm1::noteChange()
{
    if (showingBoard_) return;
    const BoardSettings board = settings();
    followBoard(board);
    checkBoard(board);
    const bool modified = board != savedSettings_;
    if (modified == modified_) return;
    modified_ = modified;
    updateTitle();
}

bool TForm1::unsavedChangesHandled()
{
    if (!modified_) return true;
    const QString name = projectPath_.isEmpty() ? QStringLiteral("Новый проект")
                                                : fileNameOf(projectPath_);
    switch (unsavedQuestion()(QStringLiteral("Сохранить изменения в проекте «%1»?").arg(name))) {
    case UnsavedAnswer::Save: return saveProjectAsked();
    case UnsavedAnswer::Discard: return true;
    case UnsavedAnswer::Cancel: return false;
    }
    return false;
}

void TForm1::tell(const QString &message) { reportError(message); }

// ---- Save and open ------------------------------------------------------------------------

bool TForm1::saveProject(const QString &path, QString *error)
{
    const BoardSettings board = settings();
    QString why;
    if (!project::SaveProject(path, board, &why)) {
        if (error) *error = why;
        return false;
    }
    projectPath_ = path;
    savedSettings_ = board;
    modified_ = false;
    updateTitle();
    rememberRecent(path);
    return true;
}

// Reads and checks the whole file first; only a file that reads shows, on every page. A
// typed value a tab cannot generate code for (the window lets the user type and save it)
// still shows, as the window showed it: that tab's error becomes a warning of the open.
bool TForm1::openProject(const QString &path, QString *error)
{
    const project::ReadResult read = project::ReadProject(path);
    if (!read.ok) {
        if (error) *error = Diagram::qs(read.error.text());
        return false;
    }
    openWarnings_.clear();
    for (const project::Problem &warning : read.warnings) openWarnings_ << Diagram::qs(warning.text());
    showBoard(read.settings);
    projectPath_ = path;
    // What was read is what is saved: a page that changed a setting while showing the file
    // leaves the window unsaved, so that saving it is never a silent change.
    savedSettings_ = read.settings;
    modified_ = settings() != savedSettings_;
    updateTitle();
    rememberRecent(path);
    return true;
}

void TForm1::showBoard(const BoardSettings &board)
{
    buildRemainingTabs();
    showingBoard_ = true;
    for (Page *page : pages_) page->showControls(board);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        try {
            pages_[i]->showDerivedState();
        } catch (const std::exception &e) {
            openWarnings_ << QString::fromUtf8(tabs_[i].caption) + QStringLiteral(": ") +
                                 QString::fromUtf8(e.what());
        }
    }
    showingBoard_ = false;
    followBoard(board);
    updateBoardCheck();
}

// ---- Menu commands ------------------------------------------------------------------------

// The start state: the pages made anew from the registry, as the program starts.
void TForm1::newProject()
{
    if (!unsavedChangesHandled()) return;
    buildRemainingTabs();
    const QSignalBlocker quiet(PageControl1);
    while (PageControl1->count() > 0) PageControl1->removeTab(0);
    for (Page *page : pages_) delete page;
    pages_.clear();
    makePages();
    for (Page *page : pages_) page->build();
    FormCreate();
    updateBoardCheck();
    projectPath_.clear();
    savedSettings_ = settings();
    modified_ = false;
    updateTitle();
}

void TForm1::openProjectAsked(const QString &given)
{
    if (!unsavedChangesHandled()) return;
    QString path = given;
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть проект"),
                                            QFileInfo(projectPath_).absolutePath(),
                                            QString::fromUtf8(kProjectFilter));
        if (path.isEmpty()) return;
    }
    QString error;
    if (!openProject(path, &error)) {
        tell(error);
        return;
    }
    if (!openWarnings_.isEmpty()) tell(openWarnings_.join(QLatin1Char('\n')));
}

bool TForm1::saveProjectAsked()
{
    if (projectPath_.isEmpty()) return saveProjectAs();
    QString error;
    if (saveProject(projectPath_, &error)) return true;
    tell(error);
    return false;
}

bool TForm1::saveProjectAs()
{
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить проект"),
        projectPath_.isEmpty() ? QStringLiteral("board.korvel") : projectPath_,
        QString::fromUtf8(kProjectFilter));
    if (path.isEmpty()) return false;
    if (!isProjectFile(path)) path += QLatin1String(project::kFileSuffix);
    QString error;
    if (saveProject(path, &error)) return true;
    tell(error);
    return false;
}

void TForm1::exportCode()
{
    const std::string name =
        projectPath_.isEmpty() ? std::string("board") : project::ProjectName(projectPath_);
    const project::ExportResult code = project::ExportBoard(settings(), name);
    if (!code.ok) {
        tell(Diagram::qs(code.error));
        return;
    }
    const QString folder = projectPath_.isEmpty() ? QString() : QFileInfo(projectPath_).absolutePath() + QLatin1Char('/');
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт кода"),
                                                folder + Diagram::qs(name) + QStringLiteral(".c"),
                                                QString::fromUtf8(kCodeFilter));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".c"), Qt::CaseInsensitive)) path += QLatin1String(".c");
    QString error;
    if (!project::SaveText(path, code.code, &error)) tell(error);
}

// ---- Window events ------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent *event)
{
    bool handled = false;
    handle([&] { handled = unsavedChangesHandled(); });
    if (handled)
        event->accept();
    else
        event->ignore();
}

namespace {

// The one project file a drag carries, empty for anything else.
QString droppedProject(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile() || !isProjectFile(url.toLocalFile())) return {};
    return url.toLocalFile();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedProject(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString path = droppedProject(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Opened once the drop is over: a question box must not run inside the drag.
    QMetaObject::invokeMethod(
        this, [this, path] { handle([this, path] { openProjectAsked(path); }); },
        Qt::QueuedConnection);
}
