// Where the open and save dialogs start.
#pragma once

#include <QString>

// The remembered folder while it exists (the root does not count); else the user's documents folder
// where there is one, else the home folder. Never the root folder: a normal
// user cannot save there.
QString DialogStartFolder(const QString &remembered);
