// The program's start: what main() does between the application object and the event loop.
#pragma once

class TForm1;

#include <QString>

#include <thread>

// The reading a first window waits for that can run beside the work before it, each on a
// thread of its own: fontconfig's configuration (some fifty files, the dearest step of the
// first font) while the application object is built, and the toolkit's image format plugins
// (the menu bar's and the group boxes' pictures load them all) while the window is built.
// Construct it before the QApplication and hand it to StartMainWindow; both readings are
// joined before either is needed.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp &) = delete;
    StartWarmUp &operator=(const StartWarmUp &) = delete;

    void waitForFontConfiguration();
    void beginImageFormats();  // once the QApplication exists
    void waitForImageFormats();

private:
    std::thread fontConfiguration_;
    std::thread imageFormats_;
};

// Loads Qt's own translations into Russian (qtbase_ru from Qt's translations folder), so that
// what Qt draws itself (the file dialogs, the panes' context menu) speaks the window's language.
// False when they are not installed (Debian's qt6-translations-l10n): Qt then stays English.
bool LoadQtTranslations();

// The toolkit's raster engine hands every fill of more than 96 rows to the global thread
// pool, a part per 64 rows, and starts a pool thread per part on its first fills, up to one
// per core: for the window's fills, all of them small, handing them over and waking those
// threads costs more than it saves (on a machine of many cores a fifth of the first paint and
// a tenth of a whole repaint). One pool thread serves them. Call once the QApplication exists.
void LimitPaintingThreads();

// Sets the application title, registers the window's faces and creates the main window
// `Form1`, front tab first (the rest follows right after it is first painted). Shows it, and
// opens the project file `projectFile` once the window is whole (none when empty). With
// `warmUp`, the font configuration and image formats it reads are waited for where needed.
TForm1 *StartMainWindow(const QString &projectFile = QString(), StartWarmUp *warmUp = nullptr);
