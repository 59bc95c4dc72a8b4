// The sheet leaves the program: a two-page A4 PDF (checked in the file and
// as pictures), a failed export that says so and
// stores nothing, the file dialog's default suffix, the printout's pages, and
// the sheet window's buttons, Return key and saved notice.
#include "SheetTestModel.h"
#include "core/ModelLock.h"
#include "core/StartFolder.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "widgets/FramelessFrame.h"
#include "widgets/myPushButton.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The defaults describe a file that could not be read, so a missing or locked PDF fails every
// check made on these facts.
struct PdfFacts
{
    bool header = false;
    int pages = 0;
    bool a4 = false;
};

// Searches the raw bytes instead of parsing the PDF. This works as long as the page objects and
// their boxes are written as plain text, not inside compressed object streams.
PdfFacts ReadPdf(const QString &path)
{
    QFile f(path);
    PdfFacts facts;
    if (!f.open(QIODevice::ReadOnly)) return facts;
    const QByteArray data = f.readAll();
    facts.header = data.startsWith("%PDF-1.");
    // The four spellings differ in the character after "/Type /Page". The page tree node, "/Type
    // /Pages", matches none of them and is not counted as a page.
    facts.pages = data.count("/Type /Page\n") + data.count("/Type /Page ") + data.count("/Type /Page/") +
                  data.count("/Type /Page>");
    // Every page box is A4 (595.3 x 841.9 pt, written rounded).
    int at = 0, boxes = 0;
    // Starts true because each box found can only turn it false; the count of boxes settles the
    // case where none is found.
    facts.a4 = true;
    while ((at = data.indexOf("/MediaBox [", at)) >= 0) {
        // The search text is 11 characters long. Stepping over it puts at on the first number and
        // lets the next indexOf find the next box.
        at += 11;
        // simplified() folds spaces and line breaks so that split gives the four numbers: left,
        // bottom, right, top. "0 0 595 842" passes, being 0.3 and 0.1 pt off. The size test stands
        // before v[2] and v[3], so a short list is never indexed.
        const QList<QByteArray> v = data.mid(at, data.indexOf(']', at) - at).simplified().split(' ');
        ++boxes;
        facts.a4 = facts.a4 && v.size() == 4 && std::fabs(v[2].toDouble() - 595.3) < 1 &&
                   std::fabs(v[3].toDouble() - 841.9) < 1;
    }
    // Without a single box the flag would still hold its starting true.
    facts.a4 = facts.a4 && boxes > 0;
    return facts;
}

// Proposal seen by the file chooser, and the file it answers with.
struct Chooser
{
    // Holds the last proposal; answer is returned as it stands, and left empty it acts as a
    // cancelled dialog.
    QString proposal;
    QString answer;
    int calls = 0;
    void install()
    {
        // The hook is static and captures this, so the Chooser must outlive every export made
        // through it. The tests keep it as a local declared before the form, and cleanup() drops
        // the hook after each test.
        PrintForm::ChoosePdfFile = [this](const QString &, const QString &p, const QString &) {
            ++calls;
            proposal = p;
            return answer;
        };
    }
};

} // namespace

class TestSheetOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Runs after each test, also after a failed one. It removes the pointer to that test's local
    // Chooser, and dialogAddsThePdfSuffix needs the hook empty to get the real file dialog.
    void cleanup() { PrintForm::ChoosePdfFile = nullptr; }

    void exportWritesTwoA4Pages();
    void exportProposesTheLastFolder();
    void failedExportSaysSoAndStoresNothing();
    void cancelledExportDoesNothing();
    void dialogAddsThePdfSuffix();
    void printoutHasTwoPages();
    void pagesTakeTheWholeDrawing();
    void pagesPaintWithoutTheModelLock();
    void windowButtonsAndKeys();
    void savedNoticeShowsForTwoSeconds();
    void windowMaximisesAndRestores();
};

void TestSheetOutput::initTestCase()
{
    LoadDefaultTheme();
    // The lists are output roles, input roles, sources, active inputs, active outputs and
    // high-level pairs. Here seven outputs have roles, and the empty fifth list leaves all outputs
    // active. The layout is set once and shared by the tests below.
    ApplySheetLayout({{1, 2, 3, 7, 8, 9, 24}, {6, 12}, {0, 3}, {0, 3, 4}, {}, {0}});
}

void TestSheetOutput::init()
{
    // The tests write the remembered folder, item values and rows. Clearing before each one keeps
    // its result free of what ran earlier.
    SheetStore::ClearAll();
}

void TestSheetOutput::exportWritesTwoA4Pages()
{
    QTemporaryDir dir;
    Chooser chooser;
    // The name holds Chinese characters and a space, so the path has to survive both on its way to
    // the file and to pdftoppm.
    chooser.answer = dir.filePath(QString::fromUtf8("报价 单.pdf"));
    chooser.install();
    PrintForm f(nullptr);
    f.show();
    QString message;
    // Armed before the export, because the message is shown and closed before Export_PDF returns.
    CloseNextMessage(&message);
    f.Export_PDF();
    QCOMPARE(message, QString::fromUtf8("成功导出PDF文件！"));
    const PdfFacts facts = ReadPdf(chooser.answer);
    QVERIFY(facts.header);
    QCOMPARE(facts.pages, 2);
    QVERIFY(facts.a4);
    // What is remembered is the folder, not the file name.
    QCOMPARE(SheetStore::ReadText(SheetStore::KeyPdfPath), QFileInfo(chooser.answer).absolutePath());

    // Rasterised, page 1 carries the title band and the tables, page 2 the processor.
    const QString ppm = QStandardPaths::findExecutable("pdftoppm");
    QVERIFY2(!ppm.isEmpty(), "pdftoppm is missing (scripts/setup installs poppler-utils)");
    const QString stem = dir.filePath("page");
    // At 40 dpi an A4 page becomes roughly 331 x 468 pixels, enough for counting colours. The exit
    // code must be 0; execute() gives a negative value if the program cannot start or crashes.
    QCOMPARE(QProcess::execute(ppm, {"-r", "40", "-png", chooser.answer, stem}), 0);
    const QImage p1(stem + "-1.png");
    const QImage p2(stem + "-2.png");
    QVERIFY(!p1.isNull() && !p2.isNull());
    // pdftoppm numbers its pictures from the stem, so a missing third one confirms the page count
    // by a second route.
    QVERIFY(!QFile::exists(stem + "-3.png"));
    QCOMPARE(CountColour(p1, Qt::black, 200) > 0 || CountColour(p1, QColor("#717171"), 40) > 0, true);
    QVERIFY(CountColour(p2, QColor("#06101c"), 30) > 100); // the processor's body
}

// Exports with an empty answer serve as probes: they record the proposal and leave the remembered
// folder as it was. One real export in between changes that folder.
void TestSheetOutput::exportProposesTheLastFolder()
{
    QTemporaryDir dir;
    Chooser chooser;
    chooser.install();
    PrintForm f(nullptr);
    f.Export_PDF();
    // Nothing remembered: the user's own folder, never the root (tst_startfolder has the rule).
    const QString fresh = DialogStartFolder(QString());
    QVERIFY(fresh != "/" && QFileInfo(fresh).isDir());
    // The proposal is the start folder, a slash and the sheet's title.
    QCOMPARE(chooser.proposal, fresh + "/" + f.form().CFP_Edit_Title->text());
    // This export succeeds and so makes dir the remembered folder; its message has to be closed as
    // well.
    chooser.answer = dir.filePath("a.pdf");
    CloseNextMessage();
    f.Export_PDF();
    // Back to cancelling, so the following calls read the proposal without storing anything.
    chooser.answer.clear();
    f.Export_PDF();
    QCOMPARE(chooser.proposal, dir.path() + "/" + f.form().CFP_Edit_Title->text());
    f.form().CFP_Edit_Title->clear();
    f.Export_PDF();
    // An empty title leaves just the folder and its slash.
    QCOMPARE(chooser.proposal, dir.path() + "/");
    // A remembered folder that is gone falls back the same way.
    SheetStore::WriteText(SheetStore::KeyPdfPath, dir.filePath("gone"));
    f.Export_PDF();
    // The title is still empty from the step above, hence no name after the slash.
    QCOMPARE(chooser.proposal, fresh + "/");
}

void TestSheetOutput::failedExportSaysSoAndStoresNothing()
{
    QTemporaryDir dir;
    // A known folder is stored first, so that "unchanged" can be told apart from "never set".
    SheetStore::WriteText(SheetStore::KeyPdfPath, dir.path());
    Chooser chooser;
    // The parent folders do not exist, so the file cannot be created.
    chooser.answer = dir.filePath("missing/folder/x.pdf");
    chooser.install();
    PrintForm f(nullptr);
    QString message;
    CloseNextMessage(&message);
    f.Export_PDF();
    // Only the start is compared, which leaves room for details after it.
    QVERIFY2(message.startsWith(QString::fromUtf8("无法写入PDF文件！")), qPrintable(message));
    QCOMPARE(SheetStore::ReadText(SheetStore::KeyPdfPath), dir.path()); // unchanged
    QVERIFY(!QFile::exists(chooser.answer));
    // A folder in place of the file fails the same way.
    chooser.answer = dir.path();
    // Emptied so that storing dir by mistake would show; the earlier value was the same folder.
    SheetStore::WriteText(SheetStore::KeyPdfPath, QString());
    CloseNextMessage(&message);
    f.Export_PDF();
    QVERIFY(message.startsWith(QString::fromUtf8("无法写入PDF文件！")));
    QCOMPARE(SheetStore::ReadText(SheetStore::KeyPdfPath), QString());
}

void TestSheetOutput::cancelledExportDoesNothing()
{
    Chooser chooser;
    chooser.install();
    PrintForm f(nullptr);
    f.Export_PDF();
    // One call proves that the chooser was asked, so nothing was stored because of its answer and
    // not because the export never got that far.
    QCOMPARE(chooser.calls, 1);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(SheetStore::ReadText(SheetStore::KeyPdfPath), QString());
}

// No Chooser is installed here, so Export_PDF opens its own QFileDialog.
void TestSheetOutput::dialogAddsThePdfSuffix()
{
    QTemporaryDir dir;
    PrintForm f(nullptr);
    f.show();
    // Set up beforehand, since the handler has to run while Export_PDF is waiting inside the
    // dialog. That also keeps dir alive for the captured reference.
    OnNextModal([&dir](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->setDirectory(dir.path());
        // "fileNameEdit" is the object name in Qt's own widget dialog; a native platform dialog
        // has no such child and would fail here.
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        // Typed without a suffix; the file looked for below is sheet.pdf.
        name->setText("sheet");
        // The success message follows as soon as the dialog is accepted, so its closer must be
        // waiting before that.
        CloseNextMessage();
        // QFileDialog declares accept() protected, so it is called by name through the meta
        // object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    f.Export_PDF();
    QVERIFY(QFile::exists(dir.filePath("sheet.pdf")));
    QCOMPARE(ReadPdf(dir.filePath("sheet.pdf")).pages, 2);
}

void TestSheetOutput::printoutHasTwoPages()
{
    QTemporaryDir dir;
    PrintForm f(nullptr);
    f.show();
    QPrinter printer(QPrinter::ScreenResolution);
    // Printing into a PDF needs no real printer, and ReadPdf can count the pages of the result.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("print.pdf"));
    const QPixmap p1 = f.Page_Picture(1, true);
    const QPixmap p2 = f.Page_Picture(2, true);
    QCOMPARE(p1.size(), QSize(999, 1450));
    QCOMPARE(p2.height(), 2960); // reaches past the form: white, not undefined
    QCOMPARE(p2.toImage().pixelColor(500, 2900), QColor(Qt::white));
    QVERIFY(PrintForm::Print_Pages(printer, p1, p2));
    QCOMPARE(ReadPdf(dir.filePath("print.pdf")).pages, 2);
}

// The connection drawing reaches past 999 px (the speaker symbols end at
// 1002): both page pictures hold every child of their page whole, and the
// printout's window holds both pictures at their offsets.
void TestSheetOutput::pagesTakeTheWholeDrawing()
{
    PrintForm f(nullptr);
    f.show();
    int symbols = 0;
    for (bool forPrint : {false, true}) {
        // Page 2 starts at y 1460 of the form for the plain picture and at 1510 for the printout,
        // which also reaches further down.
        const QRect page2 = forPrint ? QRect(0, 1510, 999, 2960) : QRect(0, 1460, 999, 2050);
        const QPixmap p1 = f.Page_Picture(1, forPrint);
        const QPixmap p2 = f.Page_Picture(2, forPrint);
        // Direct children only: their geometry() is in the form's own coordinates, which the page
        // rectangles use too.
        for (QLabel *l : f.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Labels hanging below the page are skipped. One straddling its top edge is not: its
            // top becomes negative in the page and the check fails.
            if (l->isHidden() || !l->geometry().intersects(page2) || l->geometry().bottom() > page2.bottom())
                continue;
            // A label at y 1575 sits at 115 in the plain page and at 65 in the printed one.
            const QRect inPage = l->geometry().translated(0, -page2.top());
            QVERIFY2(p2.rect().contains(inPage), qPrintable(QString("%1 at x %2..%3 cut by a page %4 wide")
                                                                .arg(l->objectName())
                                                                .arg(inPage.left())
                                                                .arg(inPage.right())
                                                                .arg(p2.width())));
            // Picks the speaker symbols by size and place. They stand at x 970 and cover columns
            // 970 to 1001, so a picture 999 wide would lose the last three.
            if (!l->pixmap(Qt::ReturnByValue).isNull() && l->width() == 32 && l->x() >= 960) {
                ++symbols;
                const QImage taken = p2.copy(inPage).toImage().convertToFormat(QImage::Format_RGB32);
                // The form's own grab of the same place is the reference for the page picture.
                const QImage own = f.grab(l->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
                QCOMPARE(taken.size(), own.size());
                // The same symbol up to its last column (edge pixels may blend differently).
                int differ = 0;
                for (int y = 0; y < own.height(); ++y)
                    for (int x = 0; x < own.width(); ++x)
                        if (std::abs(qGray(taken.pixel(x, y)) - qGray(own.pixel(x, y))) > 40) ++differ;
                // As many differing pixels as the symbol is wide are let through. That covers
                // blended edges, while several lost columns would add up to more.
                QVERIFY2(differ <= own.width(), qPrintable(QString::number(differ)));
            }
        }
        // Page 1 is laid at (15, 40), so for 999 x 1450 the window must reach at least x 1014 and
        // y 1490. Page 2 is laid at (15, 0) and only its width is checked, as the printed one is
        // 2960 high. The shape must stay near 999 / 1450, about 0.69.
        const QRect window = PrintForm::Print_Window(p1.size(), p2.size());
        QVERIFY(window.contains(QRect(QPoint(15, 40), p1.size())));
        QVERIFY(window.contains(QRect(QPoint(15, 0), QSize(p2.width(), 1))));
        QVERIFY(std::abs(double(window.width()) / window.height() - 999.0 / 1450.0) < 0.02);
    }
    QVERIFY(symbols > 0); // the default layout has speakers on the page
}

void TestSheetOutput::pagesPaintWithoutTheModelLock()
{
    // The sheet copies the model once; while the link worker holds the lock,
    // painting and exporting go on. The lock is held until the export is back
    // (a minute at most, so that a sheet waiting for it ends the test): an
    // export that took it could only return once it was given up.
    PrintForm f(nullptr);
    // Built and shown before the worker starts, so that the copy of the model is made while the
    // lock is free.
    f.show();
    // held tells this thread that the lock is taken, done releases the worker, and gaveUp records
    // that it ran out of time.
    std::atomic<bool> held{false}, done{false}, gaveUp{false};
    std::thread worker([&]() {
        ModelLocker lock;
        held = true;
        for (int i = 0; i < 6000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Written before the locker is destroyed at the end of the lambda. An export that had to
        // wait for the lock therefore finds gaveUp already true when it returns.
        gaveUp = !done;
    });
    while (!held) std::this_thread::yield();
    QTemporaryDir dir;
    const bool ok = f.Write_PDF(dir.filePath("locked.pdf"));
    const bool lockStillHeld = !gaveUp;
    // The worker is released and joined before any check. A failing QVERIFY returns from the
    // function, and destroying a thread that is still joinable ends the program.
    done = true;
    worker.join();
    QVERIFY(ok);
    QVERIFY2(lockStillHeld, "the export waited for the model lock");
    QCOMPARE(ReadPdf(dir.filePath("locked.pdf")).pages, 2);
}

void TestSheetOutput::windowButtonsAndKeys()
{
    Chooser chooser;
    chooser.install();
    ConfigPrint_Dlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.size(), QSize(1029, 700));
    QCOMPARE(dlg.minimumSize(), QSize(1029, 700));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    PrintForm *f = dlg.sheet();
    QCOMPARE(dlg.form().ConfigPrintContents->minimumHeight(), f->height());

    // Export first remembers the sheet's values.
    f->priceModel()->setData(f->priceModel()->index(2, 1), "AMP-X", Qt::EditRole);
    QTest::mouseClick(dlg.form().QBtn_OutputPDF, Qt::LeftButton);
    QCOMPARE(chooser.calls, 1);
    // Values are kept under the item's name from column 0 and the caption of the edited column.
    // The chooser's answer was empty, so AMP-X is stored even though the export was cancelled.
    QCOMPARE(SheetStore::ReadItemValues(f->priceModel()->index(2, 0).data().toString(), f->columnName(1)),
             (QStringList{QString(), "AMP-X"}));

    // Print first remembers too; a cancelled print dialog prints nothing and says nothing.
    f->priceModel()->setData(f->priceModel()->index(3, 1), "SPK-Y", Qt::EditRole);
    QString dialogClass;
    // Closing the dialog counts as cancelling it, and lets the click below return.
    OnNextModal([&dialogClass](QWidget *w) {
        dialogClass = w->metaObject()->className();
        w->close();
    });
    QTest::mouseClick(dlg.form().QBtn_Print_Submit, Qt::LeftButton);
    QCOMPARE(dialogClass, QString("QPrintDialog"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(SheetStore::ReadItemValues(f->priceModel()->index(3, 0).data().toString(), f->columnName(1)),
             (QStringList{QString(), "SPK-Y"}));

    // Return walks the quotation cells.
    QTableView *view = f->form().CFP_tableView;
    view->setCurrentIndex(f->priceModel()->index(4, 2));
    // Calls the slot directly instead of sending a key, so this checks the step from column 2 to 3
    // and not the key's delivery.
    dlg.On_EnterKey();
    QCOMPARE(view->currentIndex(), f->priceModel()->index(4, 3));

    // Save config shows its message; clear empties the store.
    QString message;
    CloseNextMessage(&message);
    QTest::mouseClick(dlg.form().QBtn_SaveCFP, Qt::LeftButton);
    QCOMPARE(message, QString::fromUtf8("配置信息已保存！"));
    CloseNextMessage(&message);
    QTest::mouseClick(dlg.form().QBtn_ClearData, Qt::LeftButton);
    QCOMPARE(message, QString::fromUtf8("存储数据已清空!"));
    // AMP-X and SPK-Y were stored above, so an empty list shows that the clearing took place.
    QVERIFY(SheetStore::ItemNames().isEmpty());

    // The spy has to exist before the click, as it records only signals sent after it was made.
    QSignalSpy closing(&dlg, &ConfigPrint_Dlg::CFP_Close);
    QTest::mouseClick(dlg.form().btnMenu_Close, Qt::LeftButton);
    QCOMPARE(closing.count(), 1);
    QVERIFY(!dlg.isVisible());
}

void TestSheetOutput::savedNoticeShowsForTwoSeconds()
{
    ConfigPrint_Dlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // A window shortcut in Qt answers only while its window is active.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(!dlg.form().Qlabel_SaveText->isVisible());
    dlg.sheet()->priceModel()->setData(dlg.sheet()->priceModel()->index(0, 5), "kept", Qt::EditRole);
    QElapsedTimer sinceKey;
    // Started before the key press, so the time measured includes the shortcut's delay of 100 ms.
    sinceKey.start();
    QTest::keyClick(dlg.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(dlg.form().Qlabel_SaveText->isVisible()); // the shortcut clicks after 100 ms
    // The first row's column 5 is read back from the store, so the notice is tied to a save that
    // really happened.
    QCOMPARE(SheetStore::ReadRows().value(0).value(5), QString("kept"));
    // The long limit is for slow machines. The length of the notice is checked from below only:
    // 1900 ms leaves some slack under two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.form().Qlabel_SaveText->isVisible(), 20000);
    QVERIFY2(sinceKey.elapsed() >= 1900, qPrintable(QString::number(sinceKey.elapsed())));
}

void TestSheetOutput::windowMaximisesAndRestores()
{
    ConfigPrint_Dlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Taken after the window is exposed, when its geometry has settled, and compared after the
    // restore.
    const QRect normal = dlg.geometry();
    auto *max = qobject_cast<myPushButton *>(dlg.form().btnMenu_Max);
    QTest::mouseClick(max, Qt::LeftButton);
    QVERIFY(dlg.frame()->isMaximised());
    // The button's selected state has to follow the frame.
    QVERIFY(max->isSelected());
    // Rows 0 to 49 form the strip that reacts to a double click: y 49 restores the window, while y
    // 50 below must leave it alone.
    QTest::mouseDClick(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(400, 49));
    QVERIFY(!dlg.frame()->isMaximised());
    QCOMPARE(dlg.geometry(), normal);
    QTest::mouseDClick(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(400, 50));
    QVERIFY(!dlg.frame()->isMaximised());
}

QTEST_MAIN(TestSheetOutput)
#include "tst_sheet_output.moc"
