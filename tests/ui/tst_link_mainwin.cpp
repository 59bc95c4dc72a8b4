// The real main window against the simulated processor through the real
// worker: connecting, read-out, edits reaching the processor, hot-plug, the
// claim of a second running copy, closing during a read-out, and the File and
// Options menus.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/BufDataProce.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/JsonPresetFile.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "platform/DeviceClaim.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/WindowState.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <memory>

namespace {

// A processor whose tuning differs from the defaults: defaults with other gains.
void LoadProcessor(SimProcessor &sim, int seed)
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1; // the guide has run on it: a read-out does not start it
    Group_Data g = CurGroup;
    for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c + seed);
    for (int c = 0; c < InCHCount; ++c) g.In[c].Gain = int16_t(200 + c + seed);
    sim.setGroup(0, g);
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
}

int16_t OutGain(int ch)
{
    ModelLocker lock;
    return CurGroup.Out[ch].Gain;
}

} // namespace

class TestMainWindowLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panesLaidOut();
    void channelDialogsFromStrips();
    void connectReadOutAndEdit();
    void unplugTellsOnceAndReconnects();
    void processorInItsLoaderIsTold();
    void secondProcessorWhenFirstClaimed();
    void foreignDeviceNotOpened();
    void noProcessorOrNoRights();
    void closingDuringReadOut();
    void fileMenuRoundTrip();
    void fileMenuRefusals();
    void optionsMenu_data();
    void optionsMenu();
    void factoryReset_data();
    void factoryReset();
    void languageEntries();
};

void TestMainWindowLink::initTestCase()
{
    LoadDefaultTheme();
}

void TestMainWindowLink::init()
{
    InitDefaultData();
    QSettings(OrgName, "USB").clear();
    QSettings(OrgName, "PC_File").clear();
    DataLockFlg = 0;
    USBConnected = 0;
    USBOpenFlg = 0;
    UpgradeBusyFlg = 0;
    UpgradeModeFlg = 0;
    PresetFileBtn::FileDialog = nullptr;
}

void TestMainWindowLink::cleanup()
{
    SetHidTransportFactory(nullptr);
    PresetFileBtn::FileDialog = nullptr;
}

void TestMainWindowLink::panesLaidOut()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.analyzer()); // built 50 ms after the window
    w.SLOT_ReDataOver(false);
    QVERIFY(!ActiveInList.isEmpty());
    QVERIFY(!ActiveOutList.isEmpty());
    // Visible strips stand one below the other, inputs 40 high at a pitch of 50, outputs 50 at 59.
    for (int k = 0; k < ActiveInList.size(); ++k) {
        QCOMPARE(w.inputStrip(ActiveInList[k])->y(), 50 * k);
        QCOMPARE(w.inputStrip(ActiveInList[k])->height(), 40);
    }
    for (int k = 0; k < ActiveOutList.size(); ++k) {
        QCOMPARE(w.outputStrip(ActiveOutList[k])->y(), 59 * k);
        QCOMPARE(w.outputStrip(ActiveOutList[k])->height(), 50);
    }
    QVERIFY(w.inputStrip(ActiveInList.first())->firstStripFlg);
    QVERIFY(w.outputStrip(ActiveOutList.last())->lastStripFlg);
    // The docked analyzer and the preset pane in the master pane.
    QWidget *pane = w.form().MainGainDLG;
    QCOMPARE(w.analyzer()->geometry(), QRect(pane->x() + 5, pane->height() - 81, pane->width() - 10, 107));
    QCOMPARE(w.presetPane()->geometry(), QRect(0, 0, pane->width(), 70));
    // Channel names follow the language.
    QCOMPARE(InCHName[3], QString("输入1"));
    SetLanguage::instance()->setLanguage(1);
    QCOMPARE(InCHName[3], QString("IN 1"));
    QCOMPARE(OutCHName[15], QString("OUT 16"));
    SetLanguage::instance()->setLanguage(2);
    QCOMPARE(OutCHName[15], QString("输出16"));
}

void TestMainWindowLink::channelDialogsFromStrips()
{
    Zentor w;
    // The strips ask; one dialog per channel, raised again on the next ask.
    emit w.inputStrip(3)->showInputEQDlg(3);
    EQDlgBase *eq = w.eqDialog(CHKindIn, 3);
    QVERIFY(eq);
    QCOMPARE(eq->Channel(), 3);
    QVERIFY(eq->isVisible());
    emit w.inputStrip(3)->showInputEQDlg(3);
    QCOMPARE(w.eqDialog(CHKindIn, 3), eq);
    emit w.outputStrip(5)->showHLPDlg(5);
    QVERIFY(w.crossoverDialog(CHKindOut, 5));
    emit w.outputStrip(7)->showEQDlg(7);
    QCOMPARE(w.eqDialog(CHKindOut, 7)->Channel(), 7);
    // Asked to close from its own signal, it is deleted once that has returned.
    QPointer<EQDlgBase> gone(eq);
    emit eq->closeDlg(3);
    QTRY_VERIFY(!gone);
    QVERIFY(!w.eqDialog(CHKindIn, 3));
    // A language change reaches an open dialog.
    SetLanguage::instance()->setLanguage(1);
    QVERIFY(w.eqDialog(CHKindOut, 7)->windowTitle() != QString());
    SetLanguage::instance()->setLanguage(2);
}

void TestMainWindowLink::connectReadOutAndEdit()
{
    SimProcessor sim;
    LoadProcessor(sim, 3);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    QCOMPARE(w.curUSBPath(), sim.path());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QCOMPARE(OutGain(5), int16_t(108));
    QVERIFY(w.form().QB_File_Menu->loadAllAction()->isEnabled());
    {
        ModelLocker lock;
        TestCurGroup().Out[5].Gain = 321;
    }
    QTRY_COMPARE_WITH_TIMEOUT(sim.group(0).Out[5].Gain, int16_t(321), 30000);
}

void TestMainWindowLink::processorInItsLoaderIsTold()
{
    // An upgrade was cut: the processor waits in its loader, and every
    // plug-in says so, not that the cable was lost.
    SimProcessor sim;
    LoadProcessor(sim, 0);
    sim.setRestartMs(50);
    {
        // The loader command, as the cut upgrade sent it.
        std::unique_ptr<HidTransport> t = sim.makeTransport();
        QVERIFY(t->open(sim.path()) == HidOpenResult::Ok);
        FrameHeader h;
        h.cls = ClassSystem;
        h.type = FwEnterLoader;
        h.length = 16;
        BufDataProce cutter;
        const QByteArray frame = BufDataProce::BuildFrame(h);
        cutter.SetPacket(frame, frame.size());
        while (cutter.NextReport()) QVERIFY(t->write(cutter.TxReport(), 100) == HidIoResult::Ok);
        QTRY_VERIFY(sim.mode() == SimProcessor::Mode::Loader && sim.isPresent());
        t->close();
    }
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    MsgCatcher msgs;
    const QString told = QStringLiteral("处理器正在等待固件：固件更新没有完成，请重新运行固件更新。");
    for (int plugIn = 1; plugIn <= 2; ++plugIn) {
        Deliver(w, sim.path(), true);
        QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), plugIn, 20000);
        QCOMPARE(msgs.texts.last(), told);
        QTRY_VERIFY(!USBConnected.load());
        QTRY_COMPARE(sim.openHandles(), 0);
    }
    QCOMPARE(sim.mode(), SimProcessor::Mode::Loader);
    SetHidTransportFactory(nullptr);
}

void TestMainWindowLink::unplugTellsOnceAndReconnects()
{
    SimProcessor sim;
    LoadProcessor(sim, 0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    QSignalSpy told(&w, &Zentor::linkLostShown);
    MsgCatcher msgs;
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    // The removal and the worker's own failure both report this loss: the
    // worker's report is on its way (queued, before this count) when the
    // removal comes.
    std::atomic<int> workerTold{0};
    connect(
        w.linkController()->Worker(), &DataCommunication::USB_Closed, this, [&workerTold] { ++workerTold; },
        Qt::DirectConnection);
    sim.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(workerTold.load() > 0, 30000);
    Deliver(w, sim.path(), false);
    QTRY_VERIFY(!USBConnected.load());
    QTRY_COMPARE(msgs.texts.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the worker's report, if not taken yet
    QCOMPARE(told.count(), 1);
    QCOMPARE(msgs.texts, QStringList{"USB连接已断开！"});
    QVERIFY(!USBConnected.load());
    QVERIFY(!w.form().QB_File_Menu->loadAllAction()->isEnabled());
    QTRY_COMPARE(sim.openHandles(), 0);
    // Plugged in again: the arrival reconnects and reads out.
    sim.plugIn();
    refreshed.clear();
    Deliver(w, sim.path(), true);
    QVERIFY(USBConnected.load());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QCOMPARE(told.count(), 1);
}

void TestMainWindowLink::secondProcessorWhenFirstClaimed()
{
    SimProcessor first("/dev/hidraw-simA", "1-1");
    SimProcessor second("/dev/hidraw-simB", "1-2");
    LoadProcessor(first, 0);
    LoadProcessor(second, 9);
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&first, &second}); });
    DeviceClaim other; // another running copy holds the first processor
    QVERIFY(other.claim(DeviceClaim::KeyOf(first.serial(), first.usbPort())));
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QCOMPARE(w.curUSBPath(), second.path());
    QCOMPARE(first.openHandles(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QCOMPARE(OutGain(0), int16_t(109));
    // Its claim keeps a third copy off it.
    DeviceClaim third;
    QVERIFY(!third.claim(DeviceClaim::KeyOf(second.serial(), second.usbPort())));
}

void TestMainWindowLink::foreignDeviceNotOpened()
{
    SimProcessor foreign("/dev/hidraw-simF", "2-1");
    LoadProcessor(foreign, 0);
    foreign.setIds(ProcessorVendorId, ProcessorProductId, 0x0100); // another release
    SetHidTransportFactory([&] { return foreign.makeTransport(); });
    Zentor w;
    Deliver(w, foreign.path(), true);
    QVERIFY(!USBConnected.load());
    QCOMPARE(foreign.openHandles(), 0);
    foreign.setIds(0x1234, 0x0001, ProcessorRelease);
    Deliver(w, foreign.path(), true);
    QVERIFY(!USBConnected.load());
    QCOMPARE(foreign.openHandles(), 0);
}

// No processor is told only when asked for; a processor there that may not
// be opened is told whoever tried: the USB button, the start's connect, a plug-in.
void TestMainWindowLink::noProcessorOrNoRights()
{
    SimProcessor sim;
    LoadProcessor(sim, 0); // linked at the end: the guide has run on it
    sim.unplug();
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    MsgCatcher msgs;
    w.SLOT_AutoConnectUSB();
    QuietFor(50);
    QVERIFY(msgs.texts.isEmpty());
    QCOMPARE(QSettings(OrgName, "USB").value("Name").toString(), ModelName);
    w.SLOT_LinkUSB_Func(true);
    QTRY_COMPARE(msgs.texts, QStringList{"未找到设备！"});
    // No rights on the node: the message says how to get them.
    sim.plugIn();
    sim.setAccessDenied(true);
    w.SLOT_LinkUSB_Func(true);
    QTRY_COMPARE(msgs.texts.size(), 2);
    QVERIFY(msgs.texts[1].contains("udev"));
    QVERIFY(!USBConnected.load());
    w.SLOT_AutoConnectUSB();
    QTRY_COMPARE(msgs.texts.size(), 3);
    QCOMPARE(msgs.texts[2], msgs.texts[1]);
    sim.unplug();
    Deliver(w, sim.path(), false);
    sim.plugIn();
    Deliver(w, sim.path(), true);
    QTRY_COMPARE(msgs.texts.size(), 4);
    QCOMPARE(msgs.texts[3], msgs.texts[1]);
    // With the rights given, the next plug-in links.
    sim.unplug();
    Deliver(w, sim.path(), false);
    sim.setAccessDenied(false);
    sim.plugIn();
    Deliver(w, sim.path(), true);
    QTRY_VERIFY(USBConnected.load());
    QuietFor(50);
    QCOMPARE(msgs.texts.size(), 4);
}

void TestMainWindowLink::closingDuringReadOut()
{
    SimProcessor sim;
    LoadProcessor(sim, 0);
    sim.setReportTimeUs(2000); // the read-out takes about a second
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    {
        Zentor w;
        // The overlay would hold the window until the read-out ends: shut it at once.
        OnNextModal([](QWidget *overlay) { overlay->close(); });
        w.SLOT_AutoConnectUSB();
        QVERIFY(USBConnected.load());
        QuietFor(100);
        QVERIFY(w.worker() && w.worker()->isRunning());
    }
    // The worker has stopped, its device is closed and the claim released.
    QCOMPARE(sim.openHandles(), 0);
    QVERIFY(!USBConnected.load());
    DeviceClaim next;
    QVERIFY(next.claim(DeviceClaim::KeyOf(sim.serial(), sim.usbPort())));
}

void TestMainWindowLink::fileMenuRoundTrip()
{
    QTemporaryDir dir;
    SimProcessor sim;
    LoadProcessor(sim, 0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;
    PresetFileBtn *menu = w.form().QB_File_Menu;
    QString dialogDir;
    QString answer;
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &d, const QString &,
                                    const QString &suffix) {
        dialogDir = d;
        return answer.isEmpty() || answer.endsWith(suffix) ? answer : answer + suffix;
    };
    // Offline: save and load a single preset; saving remembers the folder.
    {
        ModelLocker lock;
        TestCurGroup().Out[2].Gain = 444;
    }
    answer = dir.filePath("abc");
    menu->OnSaveSiglePreset();
    QTRY_COMPARE(msgs.texts.size(), 1);
    QCOMPARE(msgs.texts[0], QString("保存场景成功！"));
    QVERIFY(QFile::exists(dir.filePath("abc.jssh")));
    QCOMPARE(menu->lastDirectory(), dir.path());
    {
        ModelLocker lock;
        TestCurGroup().Out[2].Gain = 1;
    }
    answer = dir.filePath("abc.jssh");
    menu->OnOpenSiglePreset();
    QCOMPARE(dialogDir, dir.path());
    QCOMPARE(OutGain(2), int16_t(444));
    QVERIFY(refreshed.count() >= 1);
    // Connected: loading sends the tuning and names the live tuning after the file.
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 2, 30000);
    QTRY_COMPARE(FileLoadBusy.load(), 0);
    menu->OnOpenSiglePreset();
    QTRY_COMPARE_WITH_TIMEOUT(sim.group(0).Out[2].Gain, int16_t(444), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(QByteArray(sim.group(0).Head.Name), QByteArray("abc"), 30000);
    QCOMPARE(w.form().QLabel_CurEffName->text(), QString("当前音效：abc"));
    // A file name the processor cannot store (it would keep "?Rock") does not
    // become the tuning's name: the file is saved, the name is refused.
    const int shown = msgs.texts.size();
    answer = dir.filePath(QString::fromUtf8("🎵Rock"));
    menu->OnSaveSiglePreset();
    QTRY_COMPARE(msgs.texts.size(), shown + 2);
    QCOMPARE(msgs.texts.mid(shown), (QStringList{"名称中有设备无法存储的字符！", "保存场景成功！"}));
    QVERIFY(QFile::exists(dir.filePath(QString::fromUtf8("🎵Rock.jssh"))));
    QCOMPARE(w.form().QLabel_CurEffName->text(), QString("当前音效：abc"));
    {
        ModelLocker lock;
        QCOMPARE(QByteArray(CurGroup.Head.Name), QByteArray("abc"));
    }
    // Locked: the file is written, the tuning keeps its name and none is sent.
    DataLockFlg = 1;
    answer = dir.filePath("locked");
    menu->OnSaveSiglePreset();
    QTRY_COMPARE(msgs.texts.size(), shown + 3);
    QCOMPARE(msgs.texts.last(), QString("保存场景成功！"));
    QVERIFY(QFile::exists(dir.filePath("locked.jssh")));
    {
        ModelLocker lock;
        QCOMPARE(QByteArray(CurGroup.Head.Name), QByteArray("abc"));
        QCOMPARE(int(Req_SendName), 0);
    }
    DataLockFlg = 0;
    // The remembered folder survives a new window.
    Zentor again;
    QCOMPARE(again.form().QB_File_Menu->lastDirectory(), dir.path());
}

void TestMainWindowLink::fileMenuRefusals()
{
    QTemporaryDir dir;
    Zentor w;
    MsgCatcher msgs;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    PresetFileBtn *menu = w.form().QB_File_Menu;
    QString answer;
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return answer; };
    QFile broken(dir.filePath("broken.jssh"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{ not a tuning");
    broken.close();
    {
        ModelLocker lock;
        TestCurGroup().Out[1].Gain = 77;
    }
    answer = broken.fileName();
    menu->OnOpenSiglePreset();
    menu->OnOpenAllPreset();
    QTRY_COMPARE(msgs.texts, (QStringList{"场景文件错误！", "加载整机场景错误！"}));
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(OutGain(1), int16_t(77));
    QCOMPARE(Req_Batch.load(), uint8_t(0));
    // A folder that cannot be written.
    answer = dir.filePath("missing/sub/x.jssh");
    menu->OnSaveSiglePreset();
    QTRY_COMPARE(msgs.texts.size(), 3);
    QCOMPARE(msgs.texts[2], QString("另存为电脑上场景保存错误！"));
    // A cancelled dialog changes nothing.
    answer.clear();
    menu->OnOpenSiglePreset();
    QuietFor(30);
    QCOMPARE(msgs.texts.size(), 3);
}

void TestMainWindowLink::optionsMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("refusedWhileLocked");
    QTest::newRow("mixer") << "openMixInput_Dlg" << true;
    QTest::newRow("generator") << "showSignalGen_Dlg" << true;
    QTest::newRow("input links") << "openInLinkDlg" << true;
    QTest::newRow("output links") << "openOutLinkDlg" << true;
    QTest::newRow("guide") << "openGuideDlg" << true;
    QTest::newRow("advanced") << "openAdv_Dlg" << false;
    QTest::newRow("firmware") << "openUpgradeDlg" << false;
}

void TestMainWindowLink::optionsMenu()
{
    QFETCH(QString, entry);
    QFETCH(bool, refusedWhileLocked);
    OptionsMenuBtn button;
    MsgCatcher msgs;
    const QByteArray signal = QByteArray("2") + entry.toLatin1() + "()";
    QSignalSpy spy(&button, signal.constData());
    // The menu's actions in order; the one whose signal is asked for is triggered.
    const QHash<QString, int> index{{"openMixInput_Dlg", 0}, {"showSignalGen_Dlg", 1}, {"openInLinkDlg", 2},
                                    {"openOutLinkDlg", 3},   {"openAdv_Dlg", 4},       {"openGuideDlg", 5},
                                    {"openUpgradeDlg", 6}};
    QAction *action = button.optionsMenu()->actions().at(index.value(entry));
    DataLockFlg = 1;
    button.Choose(action);
    QCOMPARE(spy.count(), refusedWhileLocked ? 0 : 1);
    if (refusedWhileLocked) QTRY_COMPARE(msgs.texts, QStringList{"数据已加密!"});
    DataLockFlg = 0;
    button.Choose(action);
    QCOMPARE(spy.count(), refusedWhileLocked ? 1 : 2);
    if (entry == "openGuideDlg") {
        QCOMPARE(ShowGuideFlg.load(), uint8_t(1));
        QCOMPARE(GuideByMenuFlg, uint8_t(1));
    }
}

void TestMainWindowLink::factoryReset_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("no") << false << true << false << QStringList{"是否恢复出厂设置？"};
    QTest::newRow("yes") << true << true << true << QStringList{"是否恢复出厂设置？"};
    QTest::newRow("yes, no processor")
        << true << false << false << QStringList{"是否恢复出厂设置？", "未找到设备！"};
}

void TestMainWindowLink::factoryReset()
{
    QFETCH(bool, yes);
    QFETCH(bool, connected);
    QFETCH(bool, flag);
    QFETCH(QStringList, texts);
    OptionsMenuBtn button;
    MsgCatcher msgs;
    msgs.answers = {yes};
    USBConnected = connected ? 1 : 0;
    Req_FactoryReset = 0;
    button.ResetFactoryFunc();
    QTRY_COMPARE(msgs.texts, texts);
    QCOMPARE(Req_FactoryReset.load() != 0, flag);
    USBConnected = 0;
    Req_FactoryReset = 0;
}

void TestMainWindowLink::languageEntries()
{
    Zentor w; // its language handler retranslates the menus
    OptionsMenuBtn &button = *w.form().QB_Option_Menu;
    QMenu *lang = button.optionsMenu()->actions().at(8)->menu();
    QVERIFY(lang);
    QAction *cn = lang->actions().at(0);
    QAction *en = lang->actions().at(1);
    button.Choose(en);
    QCOMPARE(LangType.load(), 1);
    QCOMPARE(QSettings(OrgName, "Setting").value("Lang").toInt(), 1);
    QVERIFY(!en->isEnabled());
    QVERIFY(cn->isEnabled());
    QCOMPARE(button.optionsMenu()->actions().at(0)->text(), QString("Mixer"));
    QCOMPARE(w.form().QB_File_Menu->text(), QString("File (F)"));
    button.Choose(cn);
    QCOMPARE(LangType.load(), 2);
    QCOMPARE(QSettings(OrgName, "Setting").value("Lang").toInt(), 2);
    QVERIFY(!cn->isEnabled());
    QCOMPARE(button.optionsMenu()->actions().at(0)->text(), QString("混音混频"));
}

QTEST_MAIN(TestMainWindowLink)
#include "tst_link_mainwin.moc"
