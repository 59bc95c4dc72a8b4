// Where the open, save, firmware and PDF dialogs start: the remembered folder
// while it exists, else the documents folder where there is one, else home;
// never the root, where a normal user cannot save.
#include "core/GlobalStrings.h"
#include "core/StartFolder.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "shell/PresetFileBtn.h"
#include "tools/UpgradeDlg.h"
#include "ui/UiTestHelpers.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestStartFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    void rule_data();
    void rule();
    void everyDialogStartsThere_data();
    void everyDialogStartsThere();

private:
    QTemporaryDir home;
};

void TestStartFolder::rule_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<bool>("documents"); // the home has a documents folder
    QTest::addColumn<QString>("expect"); // "remembered", "documents" or "home"
    QTest::newRow("remembered folder") << "kept" << true << "remembered";
    QTest::newRow("nothing remembered") << "" << false << "home";
    QTest::newRow("nothing remembered, documents") << "" << true << "documents";
    QTest::newRow("root from the old default") << "/" << false << "home";
    QTest::newRow("remembered folder gone") << "gone" << true << "documents";
    QTest::newRow("remembered a file") << "file" << false << "home";
}

void TestStartFolder::rule()
{
    QFETCH(QString, remembered);
    QFETCH(bool, documents);
    QFETCH(QString, expect);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(docs.startsWith(home.path()));
    if (documents)
        QVERIFY(QDir().mkpath(docs));
    else
        QDir(docs).removeRecursively();
    QTemporaryDir kept;
    QString given = remembered;
    if (remembered == "kept") given = kept.path();
    if (remembered == "gone") given = kept.filePath("gone");
    if (remembered == "file") {
        given = kept.filePath("a.jssh");
        QFile f(given);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString start = DialogStartFolder(given);
    const QString want = expect == "remembered" ? kept.path() : expect == "documents" ? docs : home.path();
    QCOMPARE(start, want);
}

// Each dialog on a fresh machine (nothing remembered, or a folder that is
// gone) and after a folder was chosen.
void TestStartFolder::everyDialogStartsThere_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *d : {"open preset", "save preset", "firmware", "pdf"}) QTest::newRow(d) << d;
}

void TestStartFolder::everyDialogStartsThere()
{
    QFETCH(QString, dialog);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(docs).removeRecursively();
    QTemporaryDir chosen;
    QString seen;
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &dir, const QString &,
                                    const QString &) {
        seen = dir;
        return QString();
    };
    UpgradeDlg::FileDialog = [&](const QString &dir) {
        seen = dir;
        return QString();
    };
    PrintForm::ChoosePdfFile = [&](const QString &, const QString &proposal, const QString &) {
        seen = QFileInfo(proposal).absolutePath();
        return QString();
    };
    MsgCatcher msgs; // the firmware dialog asks for a file when none is chosen
    auto ask = [&] {
        seen.clear();
        if (dialog == "open preset" || dialog == "save preset") {
            PresetFileBtn button(nullptr);
            if (dialog == "open preset")
                button.OnOpenSiglePreset();
            else
                button.OnSaveSiglePreset();
        } else if (dialog == "firmware") {
            UpgradeDlg dlg;
            dlg.form().m_bBrowse->click();
        } else {
            PrintForm form(nullptr);
            form.Export_PDF();
        }
        return seen;
    };
    // Fresh: the settings hold nothing (the preset path reads as the root).
    WritePresetPath("/");
    WriteHexFileSettings(QString(), QString());
    ReadHexFileSettings();
    SheetStore::WriteText(SheetStore::KeyPdfPath, QString());
    QCOMPARE(ask(), home.path());
    // A documents folder is taken before home.
    QVERIFY(QDir().mkpath(docs));
    QCOMPARE(ask(), docs);
    // A remembered folder is taken first, and a gone one falls back again.
    WritePresetPath(chosen.path());
    HexDirPath = chosen.path();
    SheetStore::WriteText(SheetStore::KeyPdfPath, chosen.path());
    QCOMPARE(ask(), chosen.path());
    const QString gone = chosen.filePath("gone");
    WritePresetPath(gone);
    HexDirPath = gone;
    SheetStore::WriteText(SheetStore::KeyPdfPath, gone);
    QCOMPARE(ask(), docs);
    PresetFileBtn::FileDialog = nullptr;
    UpgradeDlg::FileDialog = nullptr;
    PrintForm::ChoosePdfFile = nullptr;
}

QTEST_MAIN(TestStartFolder)
#include "tst_startfolder.moc"
