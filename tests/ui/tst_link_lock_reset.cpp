// Two whole-tuning transfers through the real main window against the
// simulated processor: the lock's write, whole and cut by an unplug, and a
// factory reset, after which the window shows what the processor holds. A
// processor whose tuning cannot be taken ends the link, saying so.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/BufDataProce.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "platform/DeviceWatcher.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "widgets/WindowState.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>

Q_DECLARE_METATYPE(std::function<void(Group_Data &, SYS_Data &)>)

namespace {

const TimeLimits Limits = ProductionLimits.Scaled(0.25);
const QByteArray Password("314159");

bool SameChannels(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(&a.In, &b.In, sizeof a.In) == 0 && std::memcmp(&a.Out, &b.Out, sizeof a.Out) == 0;
}

// A tuning of its own on the processor, sound on, guide done.
void LoadProcessor(SimProcessor &sim, int seed)
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1;
    TestSysData().MasterSoundOn = 1;
    Group_Data g = CurGroup;
    for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c + seed);
    for (int c = 0; c < InCHCount; ++c) g.In[c].Gain = int16_t(200 + c + seed);
    sim.setGroup(0, g);
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    InitDefaultData();
}

// What the lock's box does on its OK: the markers and the password into the
// live tuning, and the whole tuning stored on the processor.
void Lock()
{
    ModelLocker lock;
    Req_Batch = 1;
    TestCurGroup().In[0].TextSlot[0] = LockedMark;
    TestCurGroup().Out[OutCHCount - 1].TextSlot[0] = LockedMark;
    for (int i = 0; i < LockPwdLength; ++i) {
        TestCurGroup().Out[OutCHCount - 1].TextSlot[1 + i] = uint8_t(Password.at(i));
        LockPwdCopy[i] = int8_t(Password.at(i));
    }
    TestSentGroup() = TestCurGroup();
    Req_PresetNum = 0;
    Req_DownMCUPreset = 1;
    DataLockFlg = 1;
}

bool WholeRecordWrite(const SimFrame &f)
{
    return f.command == 0xA1 && f.group == 0 && f.item == 0 && f.data.size() > 8 &&
           (f.cls == ClassInput || f.cls == ClassOutput);
}

bool HoldsPassword(const Group_Data &g)
{
    return QByteArray(reinterpret_cast<const char *>(g.Out[OutCHCount - 1].TextSlot + 1), LockPwdLength) ==
           Password;
}

} // namespace

class TestLinkLockReset : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void lockSendsPasswordFirst();
    void cutLockGivesTheSoundBack_data();
    void cutLockGivesTheSoundBack();
    void factoryResetReadsAgain();
    void factoryStateLinks();
    void outOfRangeDataIsRepaired_data();
    void outOfRangeDataIsRepaired();

private:
    SimProcessor sim{"/dev/hidraw-simA", "1-1"};
    Zentor *w = nullptr;
};

void TestLinkLockReset::initTestCase()
{
    LoadDefaultTheme();
    SetHidTransportFactory([this] { return sim.makeTransport(); });
    w = new Zentor;
    w->linkController()->SetTimeLimits(Limits);
}

void TestLinkLockReset::cleanupTestCase()
{
    delete w;
    SetHidTransportFactory(nullptr);
}

void TestLinkLockReset::init()
{
    if (!sim.isPresent()) sim.plugIn();
    InitDefaultData();
    QSettings(OrgName, "USB").clear();
    LinkController::DropRequests();
    DataLockFlg = 0;
    USBConnected = 0;
    USBOpenFlg = 0;
    LoadProcessor(sim, 0);
    Group_Data live;
    SYS_Data sys;
    SimFactoryState(live, sys);
    sim.setFactoryState(live, sys);
}

void TestLinkLockReset::cleanup()
{
    sim.setFrameObserver(nullptr);
    sim.setReplyFault(SimReplyFault::None);
    w->SLOT_USB_UnLink(false);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    DataLockFlg = 0;
}

// Output 15's record (the password and its marker) goes before input 0's
// (the marker that locks).
void TestLinkLockReset::lockSendsPasswordFirst()
{
    QVERIFY(Link(*w));
    sim.clearFrames();
    Lock();
    QTRY_VERIFY_WITH_TIMEOUT(IsGroupLocked(sim.group(0)) && sim.group(0).In[0].TextSlot[0] == LockedMark,
                             30000);
    const int mark = w->linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w->linkController()->TrackerDrained(mark), 30000);
    int firstRecord = -1, passwordAt = -1, markerAt = -1;
    const QList<SimFrame> frames = sim.frames();
    for (int i = 0; i < frames.size(); ++i) {
        const SimFrame &f = frames[i];
        if (!WholeRecordWrite(f)) continue;
        if (firstRecord < 0) firstRecord = i;
        if (f.cls == ClassOutput && f.type == OutCHCount - 1 && passwordAt < 0) passwordAt = i;
        if (f.cls == ClassInput && f.type == 0 && markerAt < 0) markerAt = i;
    }
    QVERIFY(passwordAt >= 0 && markerAt >= 0);
    QCOMPARE(passwordAt, firstRecord);
    QVERIFY(passwordAt < markerAt);
    QVERIFY(HoldsPassword(sim.group(0)));
    QCOMPARE(int(sim.system().MasterSoundOn), 1); // the closing unmute went
}

// The link is lost inside the lock's transfer: the processor is never locked
// without its password, and its sound, muted by the transfer, comes back on
// its next link once it has been read out.
void TestLinkLockReset::cutLockGivesTheSoundBack_data()
{
    QTest::addColumn<bool>("unplug"); // or the processor falls silent
    QTest::newRow("unplugged") << true;
    QTest::newRow("silent") << false;
}

void TestLinkLockReset::cutLockGivesTheSoundBack()
{
    QFETCH(bool, unplug);
    QVERIFY(Link(*w));
    MsgCatcher msgs;
    std::atomic<bool> struck{false};
    Zentor *window = w;
    sim.setFrameObserver([&, window](const SimFrame &f) {
        if (struck || !WholeRecordWrite(f)) return;
        struck = true;
        if (!unplug) {
            sim.setReplyFault(SimReplyFault::Silence);
            return;
        }
        sim.unplug();
        QMetaObject::invokeMethod(
            window, [window, path = sim.path()] { Deliver(*window, path, false); }, Qt::QueuedConnection);
    });
    Lock();
    QTRY_VERIFY_WITH_TIMEOUT(struck.load(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), 1, 10000);
    sim.setFrameObserver(nullptr);
    const Group_Data held = sim.group(0);
    QVERIFY(!IsGroupLocked(held) || HoldsPassword(held));
    QCOMPARE(int(sim.system().MasterSoundOn), 0); // muted, and the unmute never went

    sim.setReplyFault(SimReplyFault::None);
    if (!sim.isPresent()) sim.plugIn();
    DataLockFlg = 0;
    QVERIFY(Link(*w));
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.system().MasterSoundOn), 1, 30000);
    {
        ModelLocker lock;
        QCOMPARE(int(SysData.MasterSoundOn), 1);
    }
    QCOMPARE(msgs.texts.size(), 1);
}

// "恢复出厂设置": the processor is read again whole; the strips and SentGroup
// show its factory tuning, and the next edit sends that one item into a model
// that matches the processor.
void TestLinkLockReset::factoryResetReadsAgain()
{
    Group_Data factory = DefGroup;
    for (int c = 0; c < OutCHCount; ++c) factory.Out[c].Gain = int16_t(150 + c);
    for (int c = 0; c < InCHCount; ++c) factory.In[c].Gain = int16_t(250 + c);
    SYS_Data factorySys = sim.system();
    factorySys.MasterVolume = 33;
    sim.setFactoryState(factory, factorySys);
    QVERIFY(Link(*w));
    QSignalSpy refreshed(w, &Zentor::refreshed);
    MsgCatcher msgs;
    msgs.answers << true; // "是否恢复出厂设置？"
    auto *options = w->findChild<OptionsMenuBtn *>();
    QVERIFY(options);
    QTimer::singleShot(0, options, &OptionsMenuBtn::ResetFactoryFunc);
    QTRY_COMPARE_WITH_TIMEOUT(sim.factoryResets(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    int mark = w->linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w->linkController()->TrackerDrained(mark), 30000);
    QVERIFY(USBConnected.load());
    {
        ModelLocker lock;
        QVERIFY(SameChannels(CurGroup, factory));
        QVERIFY(SameChannels(SentGroup, factory));
        QCOMPARE(int(SysData.MasterVolume), 33);
    }
    for (int c = 0; c < InCHCount - 1; ++c)
        QCOMPARE(w->inputStrip(c)->Knob()->SpinValue(), int(factory.In[c].Gain));
    for (int c = 0; c < OutCHCount; ++c)
        QCOMPARE(w->outputStrip(c)->Knob()->SpinValue(), int(factory.Out[c].Gain));

    // One edit: only it goes, and the processor then holds what the window shows.
    sim.clearFrames();
    {
        ModelLocker lock;
        TestCurGroup().Out[2].Gain = int16_t(170);
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(sim.group(0).Out[2].Gain), 170, 30000);
    mark = w->linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w->linkController()->TrackerDrained(mark), 30000);
    int writes = 0;
    for (const SimFrame &f : sim.frames()) {
        if (f.command != 0xA1) continue;
        ++writes;
        QVERIFY2(f.cls == ClassOutput && f.type == 2 && f.data.size() <= 8,
                 qPrintable(QString("write of class %1 type %2 item %3").arg(f.cls).arg(f.type).arg(f.item)));
    }
    QCOMPARE(writes, 1);
    factory.Out[2].Gain = 170;
    QVERIFY(SameChannels(sim.group(0), factory));
    {
        ModelLocker lock;
        QVERIFY(SameChannels(CurGroup, sim.group(0)));
    }
    QVERIFY(!msgs.texts.contains("USB连接已断开！"));
}

// A processor fresh from a factory reset holds the default tuning: it is read
// whole and the link goes on.
void TestLinkLockReset::factoryStateLinks()
{
    Group_Data factory;
    SYS_Data factorySys;
    SimFactoryState(factory, factorySys);
    factorySys.CloseGuideFlg = 1; // the guide's pages are other tests'
    sim.setFactoryState(factory, factorySys);
    QVERIFY(Link(*w));
    QSignalSpy refreshed(w, &Zentor::refreshed);
    MsgCatcher msgs;
    msgs.answers << true; // "是否恢复出厂设置？"
    QTimer::singleShot(0, w->findChild<OptionsMenuBtn *>(), &OptionsMenuBtn::ResetFactoryFunc);
    QTRY_COMPARE_WITH_TIMEOUT(sim.factoryResets(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    const int mark = w->linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w->linkController()->TrackerDrained(mark), 30000);
    QVERIFY(USBConnected.load());
    QCOMPARE(msgs.texts, QStringList{"是否恢复出厂设置？"});
    ModelLocker lock;
    QVERIFY(SameChannels(CurGroup, factory));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&SysData), SysBlockReplyBytes),
             QByteArray(reinterpret_cast<const char *>(&factorySys), SysBlockReplyBytes));
}

using Spoil = std::function<void(Group_Data &, SYS_Data &)>;

void TestLinkLockReset::outOfRangeDataIsRepaired_data()
{
    QTest::addColumn<bool>("atReset");
    QTest::addColumn<Spoil>("spoil");
    const QList<QPair<const char *, Spoil>> spoils{
        {"live input 5 empty", [](Group_Data &g, SYS_Data &) { std::memset(&g.In[5], 0, sizeof g.In[5]); }},
        {"live output 3 empty",
         [](Group_Data &g, SYS_Data &) { std::memset(&g.Out[3], 0, sizeof g.Out[3]); }},
        {"system block zero",
         [](Group_Data &, SYS_Data &s) {
             std::memset(&s, 0, sizeof s);
             s.CloseGuideFlg = 1; // the guide has run on it
         }},
        {"odd high-level count", [](Group_Data &, SYS_Data &s) { s.HiLevelCHNum = 3, s.AUXCHNum = 0; }},
        {"16 high-level and 16 AUX", [](Group_Data &, SYS_Data &s) { s.HiLevelCHNum = s.AUXCHNum = 16; }},
    };
    for (bool atReset : {false, true})
        for (const auto &sp : spoils)
            QTest::newRow(qPrintable(QString("%1, %2").arg(atReset ? "after a reset" : "at link", sp.first)))
                << atReset << sp.second;
}

// Never refused: the link comes up with one message that says what was
// repaired, and the processor ends holding what the window shows.
void TestLinkLockReset::outOfRangeDataIsRepaired()
{
    QFETCH(bool, atReset);
    QFETCH(Spoil, spoil);
    Group_Data live = sim.group(0);
    SYS_Data sys = sim.system();
    spoil(live, sys);
    MsgCatcher msgs;
    if (atReset) {
        sim.setFactoryState(live, sys);
        QVERIFY(Link(*w));
        msgs.answers << true; // "是否恢复出厂设置？"
    } else {
        sim.setGroup(0, live);
        sim.setSystem(sys);
    }
    QSignalSpy refreshed(w, &Zentor::refreshed);
    if (atReset)
        QTimer::singleShot(0, w->findChild<OptionsMenuBtn *>(), &OptionsMenuBtn::ResetFactoryFunc);
    else
        w->SLOT_LinkUSB_Func(true);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), atReset ? 2 : 1, 10000);
    QVERIFY2(msgs.texts.last().startsWith(QStringLiteral("处理器中有超出范围的数据，已修正并写回：")),
             qPrintable(msgs.texts.last()));
    QVERIFY(Drained(*w));
    QVERIFY(USBConnected.load());
    QString where;
    QVERIFY2(ModelInRange(&where), qPrintable(where));
    ModelLocker lock;
    QVERIFY(SameChannels(CurGroup, sim.group(0)));
    const SYS_Data held = sim.system();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&held), 72),
             QByteArray(reinterpret_cast<const char *>(&SysData), 72));
}

QTEST_MAIN(TestLinkLockReset)
#include "tst_link_lock_reset.moc"
