// Where the open, save, firmware and PDF dialogs start: the remembered folder
// while it exists, else the documents folder where there is one, else home;
// never the root, where a normal user cannot save. What the save dialogs
// write: a file that ends in its kind, whatever dots its name holds.
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/StartFolder.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "shell/PresetFileBtn.h"
#include "support/TestTuning.h"
#include "tools/UpgradeDlg.h"
#include "ui/UiTestHelpers.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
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
    void savedFileEndsInItsKind_data();
    void savedFileEndsInItsKind();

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

void TestStartFolder::savedFileEndsInItsKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("onDisk");
    for (const char *kind : {".jssh", ".jsah", ".pdf"}) {
        const QString k = kind;
        QTest::addRow("%s: plain", kind) << k << "plain"
                                         << "plain" + k;
        QTest::addRow("%s: a dot in the name", kind) << k << "Golf 1.4 TSI"
                                                     << "Golf 1.4 TSI" + k;
        QTest::addRow("%s: a dot and a dash", kind) << k << "Civic.Type-R"
                                                    << "Civic.Type-R" + k;
        QTest::addRow("%s: its kind in capitals", kind) << k << "name" + k.toUpper() << "name" + k.toUpper();
        QTest::addRow("%s: another kind", kind) << k << "name.JSSH.bak"
                                                << "name.JSSH.bak" + k;
    }
}

// The names of the files a dialog with this filter lists in dir, as the open
// dialog itself lists them. The dialog's model fills its rows on its own
// thread, after its directory has loaded: the list is read until it shows the
// names expected, or the wait is over.
QStringList Listed(const QString &dir, const QString &filter, const QStringList &expected)
{
    QFileDialog dialog(nullptr, QString(), dir, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto *model = dialog.findChild<QFileSystemModel *>();
    auto *view = dialog.findChild<QAbstractItemView *>("listView");
    if (!model || !view) return {"no file list"};
    dialog.show();
    QStringList names;
    WaitTurns turns(TestWaitMs);
    do {
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
    } while (names != expected && turns.More());
    return names;
}

void TestStartFolder::savedFileEndsInItsKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, onDisk);
    QTemporaryDir dir;
    MsgCatcher msgs;
    PresetFileBtn::FileDialog = [&](bool open, const QString &, const QString &, const QString &,
                                    const QString &) {
        return open ? dir.filePath(onDisk) : dir.filePath(typed);
    };
    PrintForm::ChoosePdfFile = [&](const QString &, const QString &, const QString &) {
        return dir.filePath(typed);
    };
    // Connected, so that the tuning takes the file's name.
    USBConnected = 1;
    {
        ModelLocker lock;
        qstrcpy(TestCurGroup().Head.Name, "before");
    }
    QString filter = kind == ".pdf"    ? PrintForm::tr("Text Files (*.pdf)")
                     : kind == ".jssh" ? SingleFileFilter
                                       : AllFileFilter;
    {
        PresetFileBtn button(nullptr);
        PrintForm form(nullptr);
        if (kind == ".jssh") {
            button.OnSaveSiglePreset();
        } else if (kind == ".jsah") {
            button.OnSaveAllPreset();
            button.SaveAllPresetFile(); // the presets have come
        } else {
            form.Export_PDF();
        }
        QTRY_COMPARE(msgs.texts.size(), 1);
    }
    USBConnected = 0;
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{onDisk});
    QCOMPARE(Listed(dir.path(), filter, {onDisk}), QStringList{onDisk});
    if (kind == ".pdf") return;
    // The tuning is named after the file, without its kind only.
    QString name;
    {
        ModelLocker lock;
        name = QString::fromLatin1(CurGroup.Head.Name);
        Req_SendName = 0;
        Req_GetAllPreset = 0;
    }
    QCOMPARE(name, QString(onDisk).left(onDisk.size() - kind.size()).left(13));
}

QTEST_MAIN(TestStartFolder)
#include "tst_startfolder.moc"
