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

QString WithFileKind(const QString &path, const QString &ext)
{
    if (path.isEmpty() || path.endsWith(ext, Qt::CaseInsensitive)) return path;
    // A folder chosen in place of a file stays what it is: the write then
    // fails and says so, rather than putting a file beside it.
    if (QFileInfo(path).isDir()) return path;
    return path + ext;
}

QString NameWithoutKind(const QString &fileName, const QString &ext)
{
    if (!fileName.endsWith(ext, Qt::CaseInsensitive)) return fileName;
    return fileName.left(fileName.size() - ext.size());
}
