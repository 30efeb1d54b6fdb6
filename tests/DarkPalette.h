// A dark desktop theme as an application palette: dark window, base and button faces under
// light text, in every colour group (disabled texts a mid grey).
#pragma once

#include <QColor>
#include <QPalette>

inline QPalette darkDesktopPalette()
{
    QPalette pal;
    auto both = [&pal](QPalette::ColorRole role, QColor colour) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, colour);
    };
    both(QPalette::Window, QColor(45, 45, 45));
    both(QPalette::WindowText, QColor(230, 230, 230));
    both(QPalette::Base, QColor(30, 30, 30));
    both(QPalette::AlternateBase, QColor(45, 45, 45));
    both(QPalette::Text, QColor(230, 230, 230));
    both(QPalette::Button, QColor(53, 53, 53));
    both(QPalette::ButtonText, QColor(230, 230, 230));
    both(QPalette::BrightText, QColor(255, 80, 80));
    both(QPalette::Light, QColor(85, 85, 85));
    both(QPalette::Midlight, QColor(68, 68, 68));
    both(QPalette::Mid, QColor(40, 40, 40));
    both(QPalette::Dark, QColor(25, 25, 25));
    both(QPalette::Shadow, QColor(0, 0, 0));
    both(QPalette::Highlight, QColor(42, 130, 218));
    both(QPalette::HighlightedText, QColor(255, 255, 255));
    both(QPalette::ToolTipBase, QColor(45, 45, 45));
    both(QPalette::ToolTipText, QColor(230, 230, 230));
    both(QPalette::PlaceholderText, QColor(150, 150, 150));
    both(QPalette::Link, QColor(90, 160, 255));
    both(QPalette::LinkVisited, QColor(170, 130, 255));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return pal;
}
