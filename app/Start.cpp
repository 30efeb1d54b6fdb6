#include "app/Start.h"

#include "app/Diagram.h"
#include "app/Tabs.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <system_error>

bool LoadQtTranslations()
{
    // The window is Russian whatever the desktop's locale: Qt's own texts follow it. Once.
    const QString name = QStringLiteral("qtbaseTranslations");
    if (QCoreApplication::instance()->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly)) return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(name);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

namespace {

// A reading on a thread of its own; none where no thread can be started (the toolkit then
// reads it itself when it first needs it).
std::thread beside(void (*read)())
{
    try {
        return std::thread(read);
    } catch (const std::system_error &) {
        return std::thread();
    }
}

}  // namespace

StartWarmUp::StartWarmUp() : fontConfiguration_(beside([] { FcInit(); })) {}

StartWarmUp::~StartWarmUp()
{
    waitForFontConfiguration();
    waitForImageFormats();
}

void StartWarmUp::waitForFontConfiguration()
{
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

void StartWarmUp::beginImageFormats()
{
    if (imageFormats_.joinable()) return;
    // Asking a reader for the format of a picture loads every format plugin, as the toolkit's
    // first picture would; the plugins then serve the window's thread.
    imageFormats_ = beside([] { QImageReader(QStringLiteral(":/icons/korvel-16.png")).format(); });
}

void StartWarmUp::waitForImageFormats()
{
    if (imageFormats_.joinable()) imageFormats_.join();
}

void LimitPaintingThreads() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

TForm1 *StartMainWindow(const QString &projectFile, StartWarmUp *warmUp)
{
    if (warmUp) warmUp->beginImageFormats();
    LimitPaintingThreads();
    QApplication::setApplicationDisplayName(QStringLiteral("Генератор кода"));
    LoadQtTranslations();
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));
    // The window's frame is built while the font configuration may still be read.
    auto *window = new TForm1(nullptr, TForm1::Build::FrontFirst, Tabs(), [warmUp] {
        if (warmUp) warmUp->waitForFontConfiguration();
        Diagram::loadFonts();
    });
    if (warmUp) warmUp->waitForImageFormats();  // long done: nothing of it outlives the start
    window->show();
    if (!projectFile.isEmpty()) window->openWhenBuilt(projectFile);
    return window;
}
