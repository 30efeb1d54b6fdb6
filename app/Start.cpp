#include "app/Start.h"

#include "app/Diagram.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

TForm1 *StartMainWindow(const QString &projectFile)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Генератор кода"));
    LoadQtTranslations();
    QGuiApplication::setDesktopFileName(QStringLiteral("korvel"));
    Diagram::loadFonts();
    auto *window = new TForm1(nullptr, TForm1::Build::FrontFirst);
    window->show();
    if (!projectFile.isEmpty()) window->openWhenBuilt(projectFile);
    return window;
}
