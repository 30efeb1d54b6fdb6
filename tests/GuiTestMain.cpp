// GUI tests run on the offscreen platform with the window's fonts registered, and keep what
// the window stores (the recent projects) out of the user's settings.
#include "app/Diagram.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);  // recent projects go to a test folder
    QApplication app(argc, argv);
    Diagram::loadFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
