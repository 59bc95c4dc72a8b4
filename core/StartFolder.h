// Where the open and save dialogs start.
#pragma once

#include <QString>

// The remembered folder while it exists (the root does not count); else the user's documents folder
// where there is one, else the home folder. Never the root folder: a normal
// user cannot save there.
QString DialogStartFolder(const QString &remembered);

// A saved file's path ends in its kind's extension (".jssh", ".pdf") once:
// it is appended whenever the name does not end in it already (in any case),
// whatever dots the name holds ("Golf 1.4 TSI"). Empty stays empty, and so
// does the path of a folder.
QString WithFileKind(const QString &path, const QString &ext);
// The name a file gives without its kind's extension; a name that does not
// end in it is whole.
QString NameWithoutKind(const QString &fileName, const QString &ext);
