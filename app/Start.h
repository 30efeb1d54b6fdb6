// The program's start: what main() does between the application object and the event loop.
#pragma once

class TForm1;

#include <QString>

// Loads Qt's own translations into Russian (qtbase_ru from Qt's translations folder), so that
// what Qt draws itself (the file dialogs, the panes' context menu) speaks the window's language.
// False when they are not installed (Debian's qt6-translations-l10n): Qt then stays English.
bool LoadQtTranslations();

// Sets the application title, registers the window's faces and creates the main window
// `Form1`, front tab first (the rest follows right after it is first painted). Shows it, and
// opens the project file `projectFile` once the window is whole (none when empty).
TForm1 *StartMainWindow(const QString &projectFile = QString());
