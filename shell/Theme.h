// Theme table and loader: a theme id becomes the application style sheet and
// the image path prefixes every window builds its picture names from.
#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

// Rows of {identifier, folder, display name, thumbnail path}.
extern const QList<QStringList> ThemeList;
extern int32_t ThemeID; // the theme applied at start; 0 = "Default"

// Applies the theme whose identifier equals themeId. An unknown id changes
// nothing; a missing style sheet still sets the path prefixes.
void applyThemeStyle(int32_t &themeId);
