// Every user-interface text of the program has a finished English translation.
//
// The texts are collected from the whole source tree by lupdate (tr(),
// QCoreApplication::translate(), QT_TR_NOOP, and the forms), exactly as
// Qt's tools see them, and each is looked up in the compiled
// :/Language/QT_English.qm. A text missing from resources/translations/
// QT_English.ts, or left type="unfinished" there, fails this test; the failure
// lists the <message> entries to paste into the .ts under their <context>.
#include "shell/UiInit.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Text
{
    QString context;
    QString source;
    QString comment; // disambiguation
};

// Folders that hold the program's sources (the same as the build's globs).
const QStringList SourceFolders = {"core",     "platform", "widgets", "shell", "eq",
                                   "channels", "setup",    "tools",   "sheet", "forms"};

QList<Text> ReadTs(const QString &path, QString *error)
{
    QList<Text> texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return texts;
    }
    QXmlStreamReader xml(&f);
    QString context;
    Text current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message")) texts << current;
            continue;
        }
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            current = Text{context, QString(), QString()};
        else if (xml.name() == QLatin1String("source"))
            current.source = xml.readElementText();
        else if (xml.name() == QLatin1String("comment"))
            current.comment = xml.readElementText();
    }
    if (xml.hasError()) *error = xml.errorString();
    return texts;
}

QString Escaped(QString s)
{
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitUiResources(); }
    void everyTextHasEnglish();
};

void TestTranslations::everyTextHasEnglish()
{
    const QString tsFile = QFINDTESTDATA("../../resources/translations/QT_English.ts");
    QVERIFY2(!tsFile.isEmpty(), "QT_English.ts not found");
    const QDir root(QFileInfo(tsFile).absolutePath() + "/../..");

    const QString lupdate = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/lupdate";
    QVERIFY2(QFileInfo(lupdate).isExecutable(), qPrintable("lupdate is needed: " + lupdate));
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString scanned = tmp.filePath("scan.ts");
    QStringList args{"-silent", "-locations", "none", "-no-obsolete"};
    for (const QString &folder : SourceFolders)
        if (root.exists(folder)) args << root.filePath(folder);
    args << "-ts" << scanned;
    QProcess proc;
    proc.start(lupdate, args);
    QVERIFY(proc.waitForFinished(120000));
    QVERIFY2(proc.exitCode() == 0, proc.readAllStandardError().constData());

    QString error;
    const QList<Text> texts = ReadTs(scanned, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(!texts.isEmpty(), "lupdate found no texts");

    QTranslator english;
    QVERIFY(english.load(":/Language/QT_English.qm"));
    QStringList missing;
    QMap<QString, QStringList> entries; // by context, ready to paste
    for (const Text &t : texts) {
        const QString translated =
            english.translate(t.context.toUtf8().constData(), t.source.toUtf8().constData(),
                              t.comment.isEmpty() ? nullptr : t.comment.toUtf8().constData());
        if (translated.isEmpty()) {
            missing << t.context + ": " + t.source;
            QString entry = "    <message>\n        <source>" + Escaped(t.source) + "</source>\n";
            if (!t.comment.isEmpty()) entry += "        <comment>" + Escaped(t.comment) + "</comment>\n";
            entries[t.context] << entry + "        <translation>ENGLISH</translation>\n    </message>";
        }
    }
    if (!missing.isEmpty()) {
        QString paste;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            paste +=
                "<context>\n    <name>" + it.key() + "</name>\n" + it.value().join('\n') + "\n</context>\n";
        qWarning().noquote() << "Texts without a finished English translation; add to QT_English.ts "
                                "(merge into an existing <context> of the same name):\n" +
                                    paste;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QString("%1 texts lack English").arg(missing.size())));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
