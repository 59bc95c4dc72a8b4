#include "core/StartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DialogStartFolder(const QString &remembered)
{
    // The root is what an empty setting used to give: not a folder the user chose.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir() && !QDir(remembered).isRoot())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}
