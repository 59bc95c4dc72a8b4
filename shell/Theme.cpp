/*
 * Resolves a theme id through a fixed table to a folder name, from which the resource paths are
 * built.
 */
#include "shell/Theme.h"

#include "core/GlobalStrings.h"

#include <QApplication>
#include <QFile>

const QList<QStringList> ThemeList = {
    {"0", "Default", QString::fromUtf8("默认皮肤"), ":/Theme/" + QString("Default/ThumbPic")},
    {"1", "KX", QString::fromUtf8("KAVREN风格"), ":/Theme/" + QString("Default/ThumbPic")},
};

int32_t ThemeID = 0;

void applyThemeStyle(int32_t &themeId)
{
    QString folder;
    for (const QStringList &row : ThemeList) {
        bool ok = false;
        // Ids are kept as text; ok rejects a non-numeric one, which toInt() turns into 0, the
        // default theme's id.
        if (row.size() >= 2 && row.at(0).toInt(&ok, 10) == themeId && ok) folder = row.at(1);
    }
    if (folder.isEmpty()) return;

    QFile qss(QString(":/Theme/%1/MainStyle.qss").arg(folder));
    if (qss.open(QIODevice::ReadOnly)) {
        qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));
        qss.close();
    }
    // The prefixes end in a slash because picture names are appended directly.
    ThemePath = QString(":/Theme/%1/").arg(folder);
    ThemePublicPath = ThemePath + "Public/";
    ThemeOutputPath = ThemePath + "Output/";
    ThemeInputPath = ThemePath + "InputMusic/";
}
