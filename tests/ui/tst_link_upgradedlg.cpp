// The firmware file check, the progress window's reports, and whole upgrades
// from the dialog through the main window against the simulated processor and
// its loader.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "core/BufDataProce.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/SharedState.h"
#include "core/UpgradeData.h"
#include "link/LinkController.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "tools/FirmwareFile.h"
#include "tools/UpgradeDlg.h"
#include "tools/UpgradeProcessDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/WindowState.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The link runs at a quarter of the product's limits: a silent processor is given up in
// a fraction of the time, and a busy machine still answers well within them.
constexpr TimeLimits TestLimits = ProductionLimits.Scaled(0.25);

// A whole upgrade checks what arrives, not the limits: the product's reply and
// re-open limits (a busy machine may stall a reply or the GUI thread's re-open
// past a quarter of them), the quick limits' pauses.
constexpr TimeLimits WholeLimits = [] {
    TimeLimits t = ProductionLimits;
    t.LoaderRestartMs = TestLimits.LoaderRestartMs;
    t.ConnectPatternMs = TestLimits.ConnectPatternMs;
    t.ConnectReportMs = TestLimits.ConnectReportMs;
    return t;
}();

// Presses Upgrade once the processors are listed and, in the menu it drops,
// clicks entry pick. False when no menu came up through the helper.
bool PickProcessor(UpgradeDlg &dlg, int pick)
{
    bool throughHelper = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        throughHelper = AskLoop::openSites().contains("upgrade processor menu");
        QAction *a = menu->actions().value(pick);
        if (a)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        else
            menu->close();
    });
    poll.start(5);
    QTest::mouseClick(dlg.form().QButton_Upgrade, Qt::LeftButton);
    return throughHelper;
}

QByteArray File(const char *tag, int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(i * 29 + 7);
    b.replace(0, std::min<int>(size, int(qstrlen(tag))), QByteArray(tag).left(size));
    return b;
}

FirmwareImage img(const QByteArray &controllerFile)
{
    FirmwareImage i;
    ParseFirmwareFile(controllerFile, i);
    return i;
}

QString Write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(bytes);
    return f.fileName();
}

// Told, from the simulated processor's thread, when it is back in normal mode.
struct Comeback
{
    std::mutex m;
    std::condition_variable cv;
    bool normal = false;
    bool wait(int ms)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return normal; });
    }
};

// Feeds the processor's restarts to the main window as hot-plug events.
// The simulated processor reports from its own thread: each report waits in
// a queue under a plain mutex and wakes the GUI thread with a queued call,
// which hands the window what the queue holds, in order. The returned call
// does the same at once, on the GUI thread; `back`, when given, is told of
// each return in normal mode.
std::function<void()> Watch(SimProcessor &sim, Zentor &w, Comeback *back = nullptr)
{
    struct Queue
    {
        std::mutex m;
        struct Event
        {
            std::string path;
            bool arrived;
        };
        std::vector<Event> events;
        QPointer<Zentor> window; // GUI thread only
    };
    auto queue = std::make_shared<Queue>();
    queue->window = &w;
    auto deliver = [queue] {
        std::vector<Queue::Event> events;
        {
            std::lock_guard<std::mutex> lock(queue->m);
            events.swap(queue->events);
        }
        Zentor *w = queue->window;
        if (!w) return;
        for (const Queue::Event &ev : events) Deliver(*w, QString::fromStdString(ev.path), ev.arrived);
    };
    sim.setPresenceObserver([queue, deliver, back, &sim](const QString &path, bool arrived) {
        {
            std::lock_guard<std::mutex> lock(queue->m);
            queue->events.push_back({path.toStdString(), arrived});
        }
        if (back && arrived && sim.mode() == SimProcessor::Mode::Normal) {
            std::lock_guard<std::mutex> lock(back->m);
            back->normal = true;
            back->cv.notify_all();
        }
        QMetaObject::invokeMethod(qApp, deliver, Qt::QueuedConnection);
    });
    return deliver;
}

// Runs the upgrade dialog from the main window and presses its Upgrade button
// (and, with several processors, picks menu entry `pick`).
void RunUpgradeDialog(Zentor &w, int pick = -1)
{
    QTimer::singleShot(50, [pick] {
        auto *dlg = qobject_cast<UpgradeDlg *>(QApplication::activeModalWidget());
        if (!dlg) {
            for (QWidget *t : QApplication::topLevelWidgets())
                if ((dlg = qobject_cast<UpgradeDlg *>(t))) break;
        }
        if (!dlg) return;
        dlg->form().QButton_Upgrade->click();
        if (pick >= 0 && dlg->deviceMenu()) PickProcessor(*dlg, pick);
        // A dialog that refused to start must not hang the test.
        QPointer<UpgradeDlg> open(dlg);
        QTimer::singleShot(3000, [open] {
            if (open) open->close();
        });
    });
    w.SLOT_Show_Upgrade_Dlg();
}

// Runs the upgrade dialog from the main window; `act` plays the installer in it.
void WithUpgradeDialog(Zentor &w, std::function<void(UpgradeDlg &)> act)
{
    QTimer::singleShot(50, [act] {
        UpgradeDlg *dlg = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if ((dlg = qobject_cast<UpgradeDlg *>(t))) break;
        if (!dlg) return;
        QPointer<UpgradeDlg> open(dlg);
        act(*dlg);
        // A dialog left open must not hang the test.
        QTimer::singleShot(5000, [open] {
            if (open) open->close();
        });
    });
    w.SLOT_Show_Upgrade_Dlg();
}

} // namespace

class TestUpgradeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fileCheck_data();
    void fileCheck();
    void dspChunks();
    void refusedFileKeepsTheLink();
    void onlyRegularFilesAreOpened();
    void chosenProcessorGetsTheFileShown_data();
    void chosenProcessorGetsTheFileShown();
    void progressReports_data();
    void progressReports();
    void looks();
    void wholeUpgrade_data();
    void wholeUpgrade();
    void failedUpgrades_data();
    void failedUpgrades();
    void givenUpKeepsTheRunningLight_data();
    void givenUpKeepsTheRunningLight();
    void twoProcessorsOneUpgrade();
    void closeDuringTransfer_data();
    void closeDuringTransfer();
    void arrivalBeforeTheUpgradeLink();
};

void TestUpgradeDialogs::initTestCase()
{
    LoadDefaultTheme();
}

void TestUpgradeDialogs::init()
{
    InitDefaultData();
    USBConnected = 0;
    USBOpenFlg = 0;
    UpgradeModeFlg = 0;
    UpgradeBusyFlg = 0;
    UpgradeDlg::FileDialog = nullptr;
    SetHidTransportFactory(nullptr);
}

void TestUpgradeDialogs::fileCheck_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("dsp");
    QTest::addColumn<int>("imageSize");
    QTest::addColumn<int>("packCount");
    QTest::addColumn<int>("mcuSize"); // a controller part after the DSP image
    QTest::newRow("empty") << QByteArray() << false << false << 0 << 0 << 0;
    QTest::newRow("three bytes") << QByteArray("WMC") << false << false << 0 << 0 << 0;
    QTest::newRow("controller, no payload (8 bytes)") << File("WMCU", 8) << false << false << 0 << 0 << 0;
    QTest::newRow("controller, one payload byte") << File("WMCU", 9) << true << false << 5 << 6 << 0;
    QTest::newRow("controller, largest") << File("WMCU", 262147) << true << false << 262143 << 5467 << 0;
    QTest::newRow("controller tag on a DSP-size file")
        << File("WMCU", 262148) << false << false << 0 << 0 << 0;
    QTest::newRow("tag case matters") << File("wmcu", 1000) << false << false << 0 << 0 << 0;
    QTest::newRow("DSP, too short") << File("WDSP", 262147) << false << false << 0 << 0 << 0;
    QTest::newRow("DSP, exact") << File("WDSP", 262148) << true << true << 262143 << 5963 << 0;
    // Bytes after the DSP image are a second part: flashed too, or the file is refused.
    QTest::newRow("DSP, with a tail that is no controller part")
        << File("WDSP", 262148 + 100) << false << false << 0 << 0 << 0;
    const QByteArray withController = File("WDSP", 262148) + File("WMCU", 8 + 48 * 5 + 3);
    QTest::newRow("DSP and a controller part")
        << withController << true << true << 262143 << (8 + 48 * 5 + 3) / 48 + 5963 << 4 + 48 * 5 + 3;
    // The controller part is bounded like a controller file: its image fits the flash.
    QTest::newRow("DSP and the largest controller part")
        << File("WDSP", 262148) + File("WMCU", 262147) << true << true << 262143 << 262147 / 48 + 5963
        << 262143;
    QTest::newRow("DSP and a controller part one byte over")
        << File("WDSP", 262148) + File("WMCU", 262148) << false << false << 0 << 0 << 0;
    QTest::newRow("8 MiB DSP file") << File("WDSP", 262148) + File("WMCU", 8 * 1024 * 1024 - 262148) << false
                                    << false << 0 << 0 << 0;
    QTest::newRow("DSP and a controller part without payload")
        << File("WDSP", 262148) + File("WMCU", 8) << false << false << 0 << 0 << 0;
    QTest::newRow("DSP and a part of unknown kind")
        << File("WDSP", 262148) + File("WXYZ", 100) << false << false << 0 << 0 << 0;
    QTest::newRow("unknown tag, DSP size") << File("WXYZ", 262148) << false << false << 0 << 0 << 0;
}

void TestUpgradeDialogs::fileCheck()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    QFETCH(bool, dsp);
    QFETCH(int, imageSize);
    QFETCH(int, packCount);
    QFETCH(int, mcuSize);
    FirmwareImage img;
    QCOMPARE(ParseFirmwareFile(file, img), ok);
    if (!ok) return;
    QCOMPARE(img.dsp, dsp);
    QCOMPARE((dsp ? img.dspImage : img.mcuImage).size(), imageSize);
    QCOMPARE((dsp ? img.dspImage : img.mcuImage), file.mid(4, imageSize));
    QCOMPARE(img.packCount, packCount);
    const int mcuFrom = dsp ? FirmwareDspSplit + 4 : 4;
    if (dsp) QCOMPARE(img.mcuImage, file.mid(mcuFrom));
    if (!img.mcuImage.isEmpty()) {
        uint8_t check = 0x12;
        for (int i = mcuFrom + 4; i < file.size(); ++i) check ^= uint8_t(file[i]);
        QCOMPARE(img.checkByte, check);
    }
    // Committing puts the image into the transfer state.
    CommitFirmwareImage(img);
    QCOMPARE(UpgradePackCount, packCount);
    QCOMPARE(UpgradeConnectFlg, uint8_t(1));
    QCOMPARE(UpgradeMCUStep, dsp ? 1 : 0);
    QCOMPARE(DSPImage.size(), dsp ? imageSize : 0);
    QCOMPARE(MCUImage.size(), dsp ? mcuSize : imageSize);
    QCOMPARE(int(UpgradeCheckByte), MCUImage.isEmpty() ? 0 : int(img.checkByte));
}

void TestUpgradeDialogs::dspChunks()
{
    FirmwareImage img;
    QVERIFY(ParseFirmwareFile(File("WDSP", 262148), img));
    CommitFirmwareImage(img);
    int full = 0;
    bool last = false;
    int32_t addr = 0, lastFullAddr = -1;
    QByteArray image = DSPImage;
    QByteArray chunk;
    while (!last) {
        const int32_t before = addr;
        chunk = TakeDspChunk(image, addr, last);
        if (!last) {
            ++full;
            lastFullAddr = before;
        }
    }
    QCOMPARE(full, 5957);
    QCOMPARE(lastFullAddr, 262064);
    QCOMPARE(addr, 262108);
    QCOMPARE(262143 - full * 44, 35);
}

void TestUpgradeDialogs::refusedFileKeepsTheLink()
{
    QTemporaryDir dir;
    MsgCatcher msgs;
    UpgradeDlg dlg;
    QSignalSpy update(&dlg, &UpgradeDlg::updateUSB);
    QSignalSpy open(&dlg, &UpgradeDlg::openProcess);
    // A file that cannot be read empties the choice.
    HexFilePath = dir.filePath("gone.bin");
    dlg.form().QButton_Upgrade->click();
    QTRY_COMPARE(msgs.texts, QStringList{"更新固件错误!"});
    QVERIFY(HexFilePath.isEmpty());
    // A refused file: the link is not dropped, nothing is loaded.
    MCUImage = "keep";
    HexFilePath = Write(dir, "short.bin", File("WMCU", 8));
    dlg.form().QButton_Upgrade->click();
    QTRY_COMPARE(msgs.texts.size(), 2);
    QCOMPARE(update.count(), 0);
    QCOMPARE(open.count(), 0);
    // ... and nothing checked before it is left to be sent.
    QVERIFY(MCUImage.isEmpty() && DSPImage.isEmpty());
    QCOMPARE(UpgradePackCount, 0);
    // A cancelled browse after a choice keeps it; without one it asks for a file.
    UpgradeDlg::FileDialog = [](const QString &) { return QString(); };
    dlg.form().m_bBrowse->click();
    QCOMPARE(HexFilePath, dir.filePath("short.bin"));
    HexFilePath.clear();
    dlg.form().m_bBrowse->click();
    QTRY_COMPARE(msgs.texts.size(), 3);
    QCOMPARE(msgs.texts[2], QString("请选择固件文件"));
    // A choice is remembered at once.
    UpgradeDlg::FileDialog = [&](const QString &) { return dir.filePath("fw.bin"); };
    dlg.form().m_bBrowse->click();
    QCOMPARE(QSettings(OrgName, "PC_File").value("Hex_Name").toString(), dir.filePath("fw.bin"));
    QCOMPARE(QSettings(OrgName, "PC_File").value("Hex_Path").toString(), dir.path());
    QCOMPARE(dlg.form().m_EHexFile->text(), dir.filePath("fw.bin"));
}

// A pipe chosen as the firmware file: the check must not open it (open() waits
// for a writer, read() for its end). Should it block, a writer releases every
// open after a while, and the test fails instead of hanging.
void TestUpgradeDialogs::onlyRegularFilesAreOpened()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fw.bin");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    std::atomic<bool> checked{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        QElapsedTimer t;
        t.start();
        while (!checked && t.elapsed() < 5000) QThread::msleep(5);
        // Each open of the pipe waiting for a writer gets one that ends at once.
        while (!checked) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                released = true;
                ::close(fd);
            }
            QThread::msleep(20);
        }
    });
    MsgCatcher msgs;
    UpgradeDlg dlg;
    QSignalSpy update(&dlg, &UpgradeDlg::updateUSB);
    HexFilePath = fifo;
    const bool ok = dlg.CheckHexFile();
    checked = true;
    watchdog.join();
    QVERIFY2(!released, "the check blocked on a pipe");
    QVERIFY(!ok);
    QTRY_COMPARE(msgs.texts, QStringList{"更新固件错误!"});
    QVERIFY(HexFilePath.isEmpty()); // as a file that cannot be opened
    QCOMPARE(update.count(), 0);
    FirmwareImage img;
    QVERIFY(!ReadFirmwareFile(fifo, img));
    QVERIFY(!ReadFirmwareFile(dir.path(), img));
    if (QFile::exists("/dev/zero")) QVERIFY(!ReadFirmwareFile("/dev/zero", img));
}

void TestUpgradeDialogs::chosenProcessorGetsTheFileShown_data()
{
    QTest::addColumn<QByteArray>("later"); // picked after the menu was built
    QTest::addColumn<bool>("starts");
    QTest::newRow("another good file") << File("WDSP", 262148) << true;
    QTest::newRow("a file to refuse") << File("WMCU", 8) << false;
}

void TestUpgradeDialogs::chosenProcessorGetsTheFileShown()
{
    QFETCH(QByteArray, later);
    QFETCH(bool, starts);
    QTemporaryDir dir;
    MsgCatcher msgs;
    UpgradeDlg dlg;
    // Two processors: the first press builds the menu.
    connect(&dlg, &UpgradeDlg::updateUSB, &dlg, [] {
        UpgradeDevList << "/dev/hidraw1"
                       << "/dev/hidraw2";
    });
    QSignalSpy open(&dlg, &UpgradeDlg::openProcess);
    HexFilePath = Write(dir, "first.bin", File("WMCU", 100));
    dlg.show();
    dlg.form().QButton_Upgrade->click();
    QVERIFY(dlg.deviceMenu());
    const QString path = Write(dir, "later.bin", later);
    UpgradeDlg::FileDialog = [path](const QString &) { return path; };
    dlg.form().m_bBrowse->click();
    QCOMPARE(dlg.form().m_EHexFile->text(), path);
    QVERIFY(PickProcessor(dlg, 1));
    QCOMPARE(open.count(), starts ? 1 : 0);
    if (starts) {
        QCOMPARE(UpgradeDevIndex, 1);
        QCOMPARE(DSPImage, later.mid(4, DspImageSize));
        QVERIFY(MCUImage.isEmpty());
        return;
    }
    QTRY_COMPARE(msgs.texts, QStringList{"更新固件错误!"});
    QVERIFY(dlg.isVisible());
    QVERIFY(MCUImage.isEmpty() && DSPImage.isEmpty());
    QCOMPARE(UpgradePackCount, 0);
}

void TestUpgradeDialogs::progressReports_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::newRow("1 of 6: busy") << 6 << 1 << "固件升级中，当前进度：16.67%" << 0 << 24;
    QTest::newRow("2 of 6: busy") << 6 << 2 << "固件升级中，当前进度：33.33%" << 0 << 2;
    QTest::newRow("3 of 6: counting") << 6 << 3 << "固件升级中，当前进度：50.00%" << 6 << 3;
    QTest::newRow("6 of 6: complete") << 6 << 6 << "固件更新完成！" << 6 << 6;
    QTest::newRow("5466 of 5467") << 5467 << 5466 << "固件升级中，当前进度：99.98%" << 5467 << 5466;
}

void TestUpgradeDialogs::progressReports()
{
    QFETCH(int, total);
    QFETCH(int, report);
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(int, value);
    UpgradePackCount = total;
    UpgradeProcessDlg dlg;
    for (int n = 1; n <= report; ++n) dlg.SetHexPersent(n);
    QCOMPARE(dlg.statusLabel()->text(), text);
    QCOMPARE(dlg.bar()->maximum(), maximum);
    if (maximum) QCOMPARE(dlg.bar()->value(), value);
    dlg.SetHexProcess("擦除中...");
    QCOMPARE(dlg.statusLabel()->text(), QString("固件升级中，当前进度：擦除中..."));
}

void TestUpgradeDialogs::looks()
{
    // Both windows show their theme pictures and readable, unclipped texts.
    for (int lang : {2, 1}) {
        SetLanguage::instance()->setLanguage(lang);
        UpgradeDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QImage img = dlg.grab().toImage();
        QVERIFY(CountColour(img, QColor("#06101c"), 10) > 20000);
        for (QLabel *l : {dlg.form().QWidget_Title_Label, dlg.form().Qlabel_UpgradeTie})
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        MaybeSaveGrab(&dlg, QString("UpgradeDlg-%1").arg(lang));
        UpgradePackCount = 100;
        UpgradeProcessDlg progress;
        progress.SetHexPersent(3);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QVERIFY(CountColour(progress.grab().toImage(), QColor("#24f0db"), 10) > 0); // the bar's chunk
        MaybeSaveGrab(&progress, QString("UpgradeProcessDlg-%1").arg(lang));
    }
    SetLanguage::instance()->setLanguage(2);
}

void TestUpgradeDialogs::wholeUpgrade_data()
{
    QTest::addColumn<bool>("dsp");
    QTest::addColumn<bool>("controller");
    // The restarted processor's arrival reaches the window before the
    // worker's report of the completed upgrade.
    QTest::addColumn<bool>("backFirst");
    QTest::newRow("controller") << false << true << false;
    QTest::newRow("DSP") << true << false << false;
    QTest::newRow("DSP with a controller part") << true << true << false;
    QTest::newRow("controller, back before the upgrade has ended") << false << true << true;
}

// "固件更新完成！" comes only once every part of the file went through.
void TestUpgradeDialogs::wholeUpgrade()
{
    QFETCH(bool, dsp);
    QFETCH(bool, controller);
    QFETCH(bool, backFirst);
    QTemporaryDir dir;
    const QByteArray mcuPart = File("WMCU", 4 + 4 + 48 * 20 + 17);
    const QByteArray file = dsp ? File("WDSP", 262148) + (controller ? mcuPart : QByteArray()) : mcuPart;
    SimProcessor sim;
    sim.setReportTimeUs(0);
    sim.setRestartMs(100);
    SYS_Data guideDone = sim.system();
    guideDone.CloseGuideFlg = 1; // a read-out does not start the guide
    sim.setSystem(guideDone);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w; // reads the remembered firmware file: choose it afterwards
    w.linkController()->SetTimeLimits(WholeLimits);
    HexFilePath = Write(dir, "fw.bin", file);
    Comeback back;
    const std::function<void()> deliver = Watch(sim, w, &back);
    if (backFirst) {
        // The end command holds the GUI thread until the processor is back,
        // then hands the window its removal and arrival: the report of the
        // completed upgrade, sent meanwhile, waits behind them.
        sim.setFrameObserver([&back, deliver](const SimFrame &f) {
            if (f.cls != 9 || f.type != FwEnd) return;
            QMetaObject::invokeMethod(
                qApp,
                [&back, deliver] {
                    back.wait(10000); // if it never comes, the wait for it below fails
                    deliver();
                },
                Qt::QueuedConnection);
        });
    }
    MsgCatcher msgs;
    QSignalSpy done(&w, &Zentor::refreshed);
    RunUpgradeDialog(w);
    QTRY_VERIFY_WITH_TIMEOUT(!msgs.texts.isEmpty(), 60000);
    QCOMPARE(msgs.texts.join("|"), QString("固件更新完成！"));
    QVERIFY(sim.firmwareComplete());
    if (dsp) QCOMPARE(sim.dspFlash().left(262064), file.mid(4, 262064));
    if (controller) { // the last chunk is filled up with 0xFF
        QCOMPARE(sim.mcuImage().left(mcuPart.size() - 4), mcuPart.mid(4));
        QCOMPARE(sim.mcuCheckByte(), int(img(mcuPart).checkByte));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.upgradeProgressDlg(), 30000);
    QVERIFY(!UpgradeModeFlg.load());
    QVERIFY(!UpgradeBusyFlg.load());
    // Usable again: it links to the processor back in normal mode by itself,
    // whichever came first, the processor or the report of the completion.
    QVERIFY(back.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(USBConnected.load() && !UpgradeModeFlg.load() && done.count() >= 1, 30000);
    QCOMPARE(int(sim.mode()), int(SimProcessor::Mode::Normal));
}

void TestUpgradeDialogs::failedUpgrades_data()
{
    // 0 pulled during the transfer, 1 silence after start, 2 another processor,
    // 3-5 the loader falls silent, babbles or refuses during the chunks
    QTest::addColumn<int>("kind");
    QTest::newRow("pulled during the transfer") << 0;
    QTest::newRow("silence after the start command") << 1;
    QTest::newRow("chosen one does not come back, another present") << 2;
    // The loader's replies spoiled while the chunks go.
    QTest::newRow("silence during the chunks") << 3;
    QTest::newRow("garbage during the chunks") << 4;
    QTest::newRow("refused during the chunks") << 5;
}

void TestUpgradeDialogs::failedUpgrades()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QByteArray file = File("WMCU", 4 + 4 + 48 * 200);
    SimProcessor sim("/dev/hidraw-simA", "1-1");
    SimProcessor other("/dev/hidraw-simB", "1-2");
    for (SimProcessor *s : {&sim, &other}) {
        SYS_Data guideDone = s->system();
        guideDone.CloseGuideFlg = 1; // a read-out does not start the guide
        s->setSystem(guideDone);
    }
    sim.setReportTimeUs(0);
    other.setReportTimeUs(0);
    sim.setRestartMs(100);
    if (kind == 2) {
        // Chosen: the first; it never returns from its restart, the second stays.
        SetHidTransportFactory([&] { return SimProcessor::makeTransport({&sim, &other}); });
        sim.setRestartMs(60000);
    } else {
        other.unplug();
        SetHidTransportFactory([&] { return sim.makeTransport(); });
    }
    if (kind == 1) sim.setSilentForType(55);
    Zentor w;
    w.linkController()->SetTimeLimits(TestLimits);
    HexFilePath = Write(dir, "fw.bin", file);
    Watch(sim, w);
    MsgCatcher msgs;
    // Strikes once a fifth of the chunks has arrived, from the processor's own
    // side: a poll of the progress bar missed the transfer under load.
    using Clock = std::chrono::steady_clock;
    struct Strike
    {
        std::atomic<bool> struck{false};
        std::atomic<Clock::rep> at{0};
    };
    // Shared: the worker may still report after a failed check has returned.
    const auto strike = std::make_shared<Strike>();
    std::atomic<bool> &struck = strike->struck;
    std::atomic<Clock::rep> &strikeAt = strike->at;
    if (kind == 0 || kind >= 3) {
        sim.setReportTimeUs(2000); // slow enough to strike half-way
        SimProcessor *processor = &sim;
        sim.setReportObserver([strike, processor, kind](bool) {
            if (strike->struck.load() || processor->mcuImage().size() < 4 + 48 * 40 ||
                strike->struck.exchange(true))
                return;
            strike->at = Clock::now().time_since_epoch().count();
            if (kind == 0) processor->unplug();
            if (kind == 3) processor->setReplyFault(SimReplyFault::Silence);
            if (kind == 4) processor->setReplyFault(SimReplyFault::Garbage);
            if (kind == 5) processor->setReplyFault(SimReplyFault::WrongStatus);
        });
    }
    RunUpgradeDialog(w, kind == 2 ? 0 : -1);
    QTRY_VERIFY2_WITH_TIMEOUT(msgs.texts.contains("固件更新失败"), qPrintable(msgs.texts.join('|')), 60000);
    if (struck.load()) {
        // Within the bound of a chunk's resends, and the worker is done.
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                               Clock::now() - Clock::time_point(Clock::duration(strikeAt.load())))
                               .count();
        QVERIFY2(since < 4 * (MaxResends + 1) * TestLimits.McuChunkMs + 5000,
                 qPrintable(QString::number(since)));
        QTRY_VERIFY_WITH_TIMEOUT(!w.worker() || w.worker()->isFinished(), 10000);
    } else {
        QVERIFY2(kind == 1 || kind == 2, "the transfer ended before a fifth of its chunks");
    }
    sim.setReportObserver(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!w.upgradeProgressDlg(), 30000);
    QVERIFY(!UpgradeModeFlg.load());
    QVERIFY(!UpgradeBusyFlg.load());
    QVERIFY(!USBConnected.load());
    QCOMPARE(other.loaderEntries(), 0);
    QCOMPARE(other.openHandles(), 0);
    QVERIFY(!msgs.texts.contains("固件更新完成！"));
    QCOMPARE(msgs.texts.size(), 1);
    sim.setReplyFault(SimReplyFault::None);
}

void TestUpgradeDialogs::givenUpKeepsTheRunningLight_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<bool>("lightOff"); // the setting
    QTest::newRow("cancel in the USB choice, light on") << 2 << false;
    QTest::newRow("cancel in the USB choice, light off") << 2 << true;
    QTest::newRow("no processor found, light on") << 0 << false;
}

// Upgrade pressed, then given up: the running light is again as its setting
// says, and a processor plugged in is linked again.
void TestUpgradeDialogs::givenUpKeepsTheRunningLight()
{
    QFETCH(int, processors);
    QFETCH(bool, lightOff);
    QTemporaryDir dir;
    WriteMarqueeFlag(lightOff);
    SimProcessor a("/dev/hidraw-simA", "1-1");
    SimProcessor b("/dev/hidraw-simB", "1-2");
    for (SimProcessor *s : {&a, &b}) {
        s->setReportTimeUs(0);
        SYS_Data guideDone = s->system();
        guideDone.CloseGuideFlg = 1;
        s->setSystem(guideDone);
        if (processors == 0) s->unplug();
    }
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&a, &b}); });
    Zentor w;
    w.linkController()->SetTimeLimits(TestLimits);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy done(&w, &Zentor::refreshed);
    if (processors) {
        w.SLOT_AutoConnectUSB();
        QTRY_VERIFY_WITH_TIMEOUT(USBConnected.load() && done.count() >= 1, 30000);
    }
    QCOMPARE(int(MarqueeOffFlg), lightOff ? 1 : 0);
    HexFilePath = Write(dir, "fw.bin", File("WMCU", 4 + 4 + 48 * 20));
    MsgCatcher msgs;
    bool menuShown = false;
    WithUpgradeDialog(w, [&](UpgradeDlg &dlg) {
        dlg.form().QButton_Upgrade->click();
        menuShown = dlg.deviceMenu() != nullptr;
        // The light stops while the upgrade is set up.
        if (processors) QCOMPARE(int(MarqueeOffFlg), 1);
        QTimer::singleShot(processors ? 0 : 300, &dlg, [&dlg] { dlg.form().QButton_Cancle->click(); });
    });
    QCOMPARE(menuShown, processors > 1);
    if (!processors) QCOMPARE(msgs.texts, QStringList{"没有连接可以打开！"});
    QCOMPARE(int(MarqueeOffFlg), lightOff ? 1 : 0);
    QCOMPARE(w.marqueeRecheckTimer()->isActive(), !lightOff);
    QVERIFY(!UpgradeBusyFlg.load());
    QVERIFY(!UpgradeModeFlg.load());
    QCOMPARE(a.loaderEntries() + b.loaderEntries(), 0);
    // Nothing is left of the upgrade: a processor plugged in is linked again.
    if (processors == 0) a.plugIn();
    done.clear();
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(USBConnected.load() && done.count() >= 1, 30000);
    QCOMPARE(int(MarqueeOffFlg), lightOff ? 1 : 0);
    WriteMarqueeFlag(false);
}

// Two processors: while the USB choice waits, one of them plugged in again is
// not linked; choosing the other upgrades it alone, and the one not chosen is
// neither linked nor left in its loader.
void TestUpgradeDialogs::twoProcessorsOneUpgrade()
{
    QTemporaryDir dir;
    const QByteArray file = File("WMCU", 4 + 4 + 48 * 20 + 5);
    SimProcessor a("/dev/hidraw-simA", "1-1");
    SimProcessor b("/dev/hidraw-simB", "1-2");
    for (SimProcessor *s : {&a, &b}) {
        s->setReportTimeUs(0);
        s->setRestartMs(100);
        SYS_Data guideDone = s->system();
        guideDone.CloseGuideFlg = 1;
        s->setSystem(guideDone);
    }
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&a, &b}); });
    Zentor w;
    w.linkController()->SetTimeLimits(WholeLimits);
    Watch(b, w); // the chosen one's restarts reach the window
    QSignalSpy done(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(USBConnected.load() && done.count() >= 1, 30000);
    const QString first = w.curUSBPath();
    SimProcessor &again = first == a.path() ? a : b; // plugged in again while the choice waits
    SimProcessor &chosen = first == a.path() ? b : a;
    HexFilePath = Write(dir, "fw.bin", file);
    MsgCatcher msgs;
    bool linkedMeanwhile = true;
    int againHandles = -1;
    WithUpgradeDialog(w, [&](UpgradeDlg &dlg) {
        dlg.form().QButton_Upgrade->click();
        if (!dlg.deviceMenu() || UpgradeDevList.size() != 2) return;
        again.unplug();
        Deliver(w, again.path(), false);
        again.plugIn();
        Deliver(w, again.path(), true);
        linkedMeanwhile = USBConnected.load();
        againHandles = again.openHandles();
        const int pick = UpgradeDevList.indexOf(chosen.path());
        if (pick >= 0) PickProcessor(dlg, pick);
    });
    QVERIFY(!linkedMeanwhile);
    QCOMPARE(againHandles, 0);
    QTRY_VERIFY2_WITH_TIMEOUT(!msgs.texts.isEmpty(), "no end of the upgrade", 60000);
    QCOMPARE(msgs.texts.join("|"), QString("固件更新完成！"));
    QVERIFY(chosen.firmwareComplete());
    QCOMPARE(chosen.loaderEntries(), 1);
    QCOMPARE(chosen.mcuImage().left(file.size() - 4), file.mid(4));
    // The other one was never asked into its loader, nor held open.
    QCOMPARE(again.loaderEntries(), 0);
    QCOMPARE(int(again.mode()), int(SimProcessor::Mode::Normal));
    QCOMPARE(again.openHandles(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!w.upgradeProgressDlg(), 30000);
    QVERIFY(!UpgradeModeFlg.load());
    QVERIFY(!UpgradeBusyFlg.load());
    QCOMPARE(msgs.texts.size(), 1);
}

void TestUpgradeDialogs::closeDuringTransfer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("told"); // the main window says why it stays
    QTest::newRow("progress window, Escape") << "escape" << false;
    QTest::newRow("progress window, window system") << "progress close" << false;
    QTest::newRow("progress window, rejected") << "reject" << false;
    QTest::newRow("main window, window system") << "main close" << true;
    QTest::newRow("main window, its close button") << "main button" << true;
}

// Half-way through the chunks every way of closing is refused: the transfer
// ends whole and the program is still there.
void TestUpgradeDialogs::closeDuringTransfer()
{
    QFETCH(QString, path);
    QFETCH(bool, told);
    QTemporaryDir dir;
    const QByteArray file = File("WMCU", 4 + 4 + 48 * 60 + 5);
    SimProcessor sim;
    SYS_Data guideDone = sim.system();
    guideDone.CloseGuideFlg = 1; // the read-out after the restart does not start the guide
    sim.setSystem(guideDone);
    sim.setReportTimeUs(300); // slow enough to close half-way
    sim.setRestartMs(100);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    w.linkController()->SetTimeLimits(WholeLimits);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    HexFilePath = Write(dir, "fw.bin", file);
    Watch(sim, w);
    QSignalSpy ending(&w, &Zentor::programEnding);
    MsgCatcher msgs;
    // The processor holds the transfer a fifth of the way in until the close
    // has been tried: a poll of the progress bar alone missed it under load.
    struct Hold
    {
        std::mutex m;
        std::condition_variable tried;
        bool reached = false, done = false;
    };
    const auto hold = std::make_shared<Hold>();
    SimProcessor *processor = &sim;
    sim.setReportObserver([hold, processor](bool) {
        std::unique_lock<std::mutex> lk(hold->m);
        if (hold->reached || processor->mcuImage().size() < 4 + 48 * 12) return;
        hold->reached = true;
        hold->tried.wait_for(lk, std::chrono::seconds(10), [&] { return hold->done; });
    });
    const auto release = [hold] {
        {
            std::lock_guard<std::mutex> lk(hold->m);
            hold->done = true;
        }
        hold->tried.notify_all();
    };
    QTimer strike;
    bool struck = false, transferring = false, stillShown = false;
    QObject::connect(&strike, &QTimer::timeout, [&] {
        UpgradeProcessDlg *p = w.upgradeProgressDlg();
        {
            std::lock_guard<std::mutex> lk(hold->m);
            if (!p || !hold->reached || struck) return;
        }
        struck = true;
        if (path == "escape") {
            QTest::keyClick(p, Qt::Key_Escape);
        } else if (path == "progress close") {
            QCloseEvent e; // as Alt+F4 or the task bar deliver it
            QCoreApplication::sendEvent(p->windowHandle(), &e);
        } else if (path == "reject") {
            p->reject();
        } else if (path == "main close") {
            QCloseEvent e;
            QCoreApplication::sendEvent(w.windowHandle(), &e);
        } else {
            QVERIFY(QMetaObject::invokeMethod(&w, "on_btnMenu_Close_clicked"));
        }
        transferring = UpgradeModeFlg.load() && !sim.firmwareComplete();
        stillShown = p->isVisible();
        release();
    });
    strike.start(5);
    RunUpgradeDialog(w);
    QTRY_VERIFY2_WITH_TIMEOUT(msgs.texts.contains("固件更新完成！"), qPrintable(msgs.texts.join('|')), 60000);
    QVERIFY(struck);
    QVERIFY(transferring);
    QVERIFY(stillShown);
    QVERIFY(sim.firmwareComplete());
    QCOMPARE(sim.mcuImage().left(file.size() - 4), file.mid(4));
    QCOMPARE(ending.count(), 0);
    QVERIFY(w.isVisible());
    const QStringList expect = told ? QStringList{"固件升级中，升级完成后才能关闭程序。", "固件更新完成！"}
                                    : QStringList{"固件更新完成！"};
    QCOMPARE(msgs.texts, expect);
    QTRY_VERIFY_WITH_TIMEOUT(!w.upgradeProgressDlg(), 30000);
    release();
    sim.setReportObserver(nullptr);
}

// From the press of Upgrade until the upgrade's own link is up, a processor
// that arrives is not linked: its worker would be replaced unended.
void TestUpgradeDialogs::arrivalBeforeTheUpgradeLink()
{
    QTemporaryDir dir;
    const QByteArray file = File("WMCU", 4 + 4 + 48 * 20 + 5);
    SimProcessor a("/dev/hidraw-simA", "1-1");
    SimProcessor b("/dev/hidraw-simB", "1-2");
    for (SimProcessor *s : {&a, &b}) {
        s->setReportTimeUs(0);
        s->setRestartMs(100);
        SYS_Data guideDone = s->system();
        guideDone.CloseGuideFlg = 1; // a read-out after the restart does not start the guide
        s->setSystem(guideDone);
    }
    b.unplug();
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&a, &b}); });
    Zentor w;
    w.linkController()->SetTimeLimits(WholeLimits);
    HexFilePath = Write(dir, "fw.bin", file);
    Watch(a, w);
    MsgCatcher msgs;
    QTimer gap;
    bool arrived = false, linked = true;
    int handles = -1;
    QObject::connect(&gap, &QTimer::timeout, [&] {
        // The progress window is up, the upgrade link not yet.
        if (arrived || !w.upgradeProgressDlg() || UpgradeModeFlg.load()) return;
        arrived = true;
        b.plugIn();
        Deliver(w, b.path(), true);
        linked = USBConnected.load();
        handles = b.openHandles();
    });
    gap.start(1);
    RunUpgradeDialog(w);
    QTRY_VERIFY2_WITH_TIMEOUT(!msgs.texts.isEmpty(), "no end of the upgrade", 60000);
    QVERIFY(arrived);
    QVERIFY(!linked);
    QCOMPARE(handles, 0);
    QCOMPARE(msgs.texts.join("|"), QString("固件更新完成！"));
    QVERIFY(a.firmwareComplete());
    QCOMPARE(b.loaderEntries(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!w.upgradeProgressDlg(), 30000);
    QVERIFY(!UpgradeBusyFlg.load());
}

QTEST_MAIN(TestUpgradeDialogs)
#include "tst_link_upgradedlg.moc"
