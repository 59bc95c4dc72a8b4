// Every English text of the program is spelt right: each translation in
// resources/translations/QT_English.ts goes through hunspell with its US
// English dictionary (Debian's hunspell and hunspell-en-us, installed by
// scripts/setup); the program's own terms (channel names, "SubW", "2way", the
// texts the program was given as they stand) are listed in QT_English.words.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct English
{
    QString context;
    QString source;
    QString text;
};

QList<English> ReadTranslations(const QString &path, QString *error)
{
    QList<English> all;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return all;
    }
    QXmlStreamReader xml(&f);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            all << English{context, source, xml.readElementText()};
    }
    if (xml.hasError()) *error = xml.errorString();
    return all;
}

// The program's own terms: one a line, '#' starts a comment.
QSet<QString> ReadWords(const QString &path, QString *error)
{
    QSet<QString> words;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = "cannot read " + path;
        return words;
    }
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).section('#', 0, 0).trimmed();
        if (!line.isEmpty()) words << line;
    }
    return words;
}

// The words hunspell does not know in texts (one text a line), in order, once
// each; false with *error when hunspell or its dictionary cannot be run.
bool Unknown(const QStringList &texts, QStringList *words, QString *error)
{
    const QString hunspell = QStandardPaths::findExecutable("hunspell");
    if (hunspell.isEmpty()) {
        *error = "hunspell is needed (Debian: hunspell hunspell-en-us; scripts/setup installs them)";
        return false;
    }
    QProcess proc;
    proc.start(hunspell, {"-d", "en_US", "-i", "UTF-8", "-l"});
    if (!proc.waitForStarted(30000)) {
        *error = "hunspell does not start: " + proc.errorString();
        return false;
    }
    // A line break inside a text is a word break, as on screen.
    proc.write(texts.join('\n').toUtf8() + '\n');
    proc.closeWriteChannel();
    if (!proc.waitForFinished(60000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        *error = "hunspell failed (is hunspell-en-us installed?): " +
                 QString::fromUtf8(proc.readAllStandardError());
        return false;
    }
    words->clear();
    for (const QString &w : QString::fromUtf8(proc.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        if (!words->contains(w)) *words << w;
    return true;
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT
private slots:
    void checkerSeesTypos_data();
    void checkerSeesTypos();
    void everyEnglishTextIsSpeltRight();
};

// The check itself: a dictionary that accepts everything would pass any file.
void TestSpelling::checkerSeesTypos_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("unknown");
    QTest::newRow("right") << "Copy left to right" << QStringList();
    QTest::newRow("letters swapped") << "Copy lfet to right" << QStringList{"lfet"};
    QTest::newRow("two in one text") << "Recieve the signall" << QStringList{"Recieve", "signall"};
    QTest::newRow("own term unknown to English") << "L&R-SubW(16CH)" << QStringList{"SubW", "16CH"};
}

void TestSpelling::checkerSeesTypos()
{
    QFETCH(QString, text);
    QFETCH(QStringList, unknown);
    QStringList words;
    QString error;
    QVERIFY2(Unknown({text}, &words, &error), qPrintable(error));
    QCOMPARE(words, unknown);
}

void TestSpelling::everyEnglishTextIsSpeltRight()
{
    const QString tsFile = QFINDTESTDATA("../../resources/translations/QT_English.ts");
    const QString wordFile = QFINDTESTDATA("../../resources/translations/QT_English.words");
    QVERIFY2(!tsFile.isEmpty() && !wordFile.isEmpty(), "QT_English.ts or QT_English.words not found");
    QString error;
    const QList<English> all = ReadTranslations(tsFile, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!all.isEmpty());
    const QSet<QString> own = ReadWords(wordFile, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList texts;
    for (const English &e : all) texts << e.text;
    QStringList unknown;
    QVERIFY2(Unknown(texts, &unknown, &error), qPrintable(error));

    QStringList report;
    for (const QString &w : unknown) {
        if (own.contains(w)) continue;
        const QRegularExpression word("(^|\\W)" + QRegularExpression::escape(w) + "(\\W|$)");
        for (const English &e : all)
            if (word.match(e.text).hasMatch())
                report << QString("  \"%1\" in %2 / %3: \"%4\"").arg(w, e.context, e.source, e.text);
    }
    if (!report.isEmpty())
        qWarning().noquote() << "Words that are neither English nor the program's own terms; mend the "
                                "translation, or add a term of the program to QT_English.words:\n" +
                                    report.join('\n');
    QVERIFY2(report.isEmpty(),
             qPrintable(QString("%1 misspelt word(s) in QT_English.ts").arg(report.size())));
}

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
