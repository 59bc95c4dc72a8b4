// The preset window's actions against the phase of the link: once the link
// is ready they reach the processor; while a link is still reading one (the
// first link, or another processor plugged in after the first went) they are
// refused with the overlay's text and nothing reaches any processor.
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "platform/DeviceWatcher.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cstring>

namespace {

// The product's reply limits: a read-out held up by slow replies must not
// end the link.
const TimeLimits Limits = ProductionLimits;
// Slow enough that a read-out outlasts any action on a loaded machine, well
// within a reply's limit.
constexpr int SlowReplyMs = 400;
constexpr int LongWaitMs = 30000;

enum class Action
{
    Store,
    Recall,
    Delete,
};

enum class Phase
{
    Ready,     // the link's read-out is in
    ReadOut,   // the first link, still reading
    OtherPlug, // the processor went, another one came and is still being read
};

void LoadProcessor(SimProcessor &sim, int seed)
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1; // no guide after the read-out
    for (int n = 0; n <= PresetCount; ++n) {
        Group_Data g = CurGroup;
        for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c + seed + 7 * n);
        for (int c = 0; c < InCHCount; ++c) g.In[c].Gain = int16_t(200 + c + seed + 7 * n);
        std::memset(g.Head.Name, 0, sizeof g.Head.Name);
        std::memcpy(g.Head.Name, QStringLiteral("P%1-%2").arg(seed).arg(n).toLatin1().constData(), 4);
        sim.setGroup(n, g);
    }
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    InitDefaultData();
}

bool SameChannels(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(&a.In, &b.In, sizeof a.In) == 0 && std::memcmp(&a.Out, &b.Out, sizeof a.Out) == 0;
}

bool SameGroups(const SimProcessor &sim, const Group_Data (&held)[GroupCount])
{
    for (int g = 0; g < GroupCount; ++g) {
        const Group_Data now = sim.group(g);
        if (std::memcmp(&held[g], &now, sizeof now) != 0) return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Phase)

class TestLinkPhases : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void presetActionsWaitForTheReadOut_data();
    void presetActionsWaitForTheReadOut();
    void soundComesBackToItsOwnProcessor_data();
    void soundComesBackToItsOwnProcessor();

private:
    void WaitReady(QSignalSpy &refreshed);

    SimProcessor a{"/dev/hidraw-simA", "1-1"};
    SimProcessor b{"/dev/hidraw-simB", "1-2"};
    Zentor *w = nullptr;
};

void TestLinkPhases::initTestCase()
{
    LoadDefaultTheme();
    SetHidTransportFactory([this] { return SimProcessor::makeTransport({&a, &b}); });
    w = new Zentor;
    w->linkController()->SetTimeLimits(Limits);
}

void TestLinkPhases::cleanupTestCase()
{
    delete w;
    SetHidTransportFactory(nullptr);
}

void TestLinkPhases::init()
{
    InitDefaultData();
    QSettings(OrgName, "USB").clear();
    LinkController::DropRequests();
    DataLockFlg = 0;
    a.setPath("/dev/hidraw-simA");
    b.setPath("/dev/hidraw-simB");
    a.setFrameObserver(nullptr);
    if (!a.isPresent()) a.plugIn();
    if (!b.isPresent()) b.plugIn();
    LoadProcessor(a, 0);
    LoadProcessor(b, 50);
    a.setReplyDelayMs(0);
    b.setReplyDelayMs(0);
}

void TestLinkPhases::cleanup()
{
    w->presetPane()->ClosePresetDlg();
    w->SLOT_USB_UnLink(false);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestLinkPhases::WaitReady(QSignalSpy &refreshed)
{
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, LongWaitMs);
    const int mark = w->linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w->linkController()->TrackerDrained(mark), LongWaitMs);
}

void TestLinkPhases::presetActionsWaitForTheReadOut_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Phase>("phase");
    const QList<QPair<Action, const char *>> actions{
        {Action::Store, "store"}, {Action::Recall, "recall"}, {Action::Delete, "delete"}};
    const QList<QPair<Phase, const char *>> phases{{Phase::Ready, "ready"},
                                                   {Phase::ReadOut, "during the read-out"},
                                                   {Phase::OtherPlug, "another plugged in"}};
    for (const auto &x : actions)
        for (const auto &p : phases)
            QTest::newRow(qPrintable(QString("%1, %2").arg(x.second, p.second))) << x.first << p.first;
}

void TestLinkPhases::presetActionsWaitForTheReadOut()
{
    QFETCH(Action, action);
    QFETCH(Phase, phase);
    Zentor &w = *this->w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    // Slow replies keep a read-out running well past the action.
    SimProcessor &target = phase == Phase::OtherPlug ? b : a;
    b.unplug(); // the other processor comes later, if at all
    if (phase == Phase::ReadOut) a.setReplyDelayMs(SlowReplyMs);

    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    if (phase != Phase::ReadOut) WaitReady(refreshed);
    MCUPresetDlg &pane = *w.presetPane();
    QVERIFY(QMetaObject::invokeMethod(&pane, action == Action::Recall ? "on_QB_Read_MCUPreset_clicked"
                                                                      : "on_QB_Write_MCUPreset_clicked"));
    MCUPreset_Load_Save_Dlg *win = pane.presetWindow();
    QVERIFY(win);
    QApplication::setActiveWindow(win);
    if (phase == Phase::OtherPlug) {
        // The preset window stays open while the first processor goes and another comes.
        a.unplug();
        Deliver(w, a.path(), false);
        QTRY_VERIFY(!USBConnected.load());
        b.plugIn();
        b.setReplyDelayMs(SlowReplyMs);
        refreshed.clear();
        Deliver(w, b.path(), true);
        QTRY_VERIFY(USBConnected.load());
        QCOMPARE(w.curUSBPath(), b.path());
    }
    Group_Data held[GroupCount];
    for (int g = 0; g < GroupCount; ++g) held[g] = target.group(g);
    target.clearFrames();

    MsgCatcher msgs;
    msgs.answers = {true}; // the delete question
    OnNextModal([](QWidget *d) {
        if (auto *edit = d->findChild<QLineEdit *>("QEdit_Name")) {
            edit->setText("Stage");
            QTest::mouseClick(d->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
        }
    });
    auto *button = win->findChild<myPushButton *>("QB_UserID3");
    if (action == Action::Delete) {
        QTest::mousePress(button, Qt::RightButton);
        QTest::mouseRelease(button, Qt::RightButton);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    const bool refused = phase != Phase::Ready;
    if (refused) {
        // Asked while reading: the processor is still being read.
        QVERIFY(LinkReadingFlg.load());
        target.setReplyDelayMs(0);
    }
    WaitReady(refreshed);
    QVERIFY(!LinkReadingFlg.load());
    const int mark = w.linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w.linkController()->TrackerDrained(mark), LongWaitMs);

    if (refused) {
        // Nothing was asked of the processor: it was only read, and keeps what it held.
        for (const SimFrame &f : target.frames())
            QVERIFY2(f.command == 0xA2 && (f.group == 0 || f.cls == 9),
                     qPrintable(QString("frame %1 %2/%3 of group %4")
                                    .arg(f.command, 0, 16)
                                    .arg(f.cls)
                                    .arg(f.type)
                                    .arg(f.group)));
        QVERIFY(SameGroups(target, held));
        QTRY_COMPARE(msgs.texts, QStringList{"数据加载中"});
        ModelLocker lock;
        QCOMPARE(QByteArray(UserGroup[2].Head.Name), QByteArray(held[3].Head.Name));
        QVERIFY(SameChannels(CurGroup, held[0]));
        return;
    }
    switch (action) {
    case Action::Store:
        QTRY_COMPARE_WITH_TIMEOUT(QByteArray(target.group(3).Head.Name), QByteArray("Stage"), LongWaitMs);
        QVERIFY(SameChannels(target.group(3), held[0]));
        break;
    case Action::Recall: {
        QTRY_COMPARE_WITH_TIMEOUT(QByteArray(CurGroup.Head.Name), QByteArray(held[3].Head.Name), LongWaitMs);
        ModelLocker lock;
        QCOMPARE(CurGroup.Out[0].Gain, held[3].Out[0].Gain);
        QCOMPARE(CurGroup.In[7].Gain, held[3].In[7].Gain);
        break;
    }
    case Action::Delete:
        QTRY_COMPARE_WITH_TIMEOUT(QByteArray(target.group(3).Head.Name), QByteArray(), LongWaitMs);
        QVERIFY(SameChannels(target.group(3), held[3]));
        QCOMPARE(msgs.texts.size(), 1); // the question alone
        break;
    }
    if (action != Action::Delete) QVERIFY(msgs.texts.isEmpty());
}

void TestLinkPhases::soundComesBackToItsOwnProcessor_data()
{
    QTest::addColumn<bool>("same");
    QTest::newRow("another processor on the node") << false;
    QTest::newRow("the same processor on another node") << true;
}

// A whole-tuning write is cut after its mute: the sound comes back on the
// next link only when that is the same processor, whatever node it gets.
void TestLinkPhases::soundComesBackToItsOwnProcessor()
{
    QFETCH(bool, same);
    Zentor &w = *this->w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    b.unplug();
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    WaitReady(refreshed);
    QCOMPARE(int(a.system().MasterSoundOn), 1);

    Zentor *window = &w;
    std::atomic<bool> cut{false};
    a.setFrameObserver([&, window](const SimFrame &f) {
        if (cut || f.command != 0xA1 || f.cls != 3 || f.data.size() <= 8) return;
        cut = true;
        a.unplug();
        QMetaObject::invokeMethod(
            window, [window, path = a.path()] { Deliver(*window, path, false); }, Qt::QueuedConnection);
    });
    {
        ModelLocker lock;
        Req_Batch = 1;
        for (int c = 0; c < OutCHCount; ++c) TestCurGroup().Out[c].Gain = int16_t(400 + c);
        Req_DownSingle = 1;
        FileLoadBusy = 1;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), LongWaitMs);
    a.setFrameObserver(nullptr);
    QCOMPARE(int(a.system().MasterSoundOn), 0); // muted, never unmuted

    SimProcessor &next = same ? a : b;
    if (same) {
        a.plugIn("/dev/hidraw-simA2");
    } else {
        SYS_Data off = b.system();
        off.MasterSoundOn = 0; // the installer's choice on this one
        b.setSystem(off);
        b.setPath(a.path());
        b.plugIn();
    }
    refreshed.clear();
    Deliver(w, next.path(), true);
    QTRY_VERIFY(USBConnected.load());
    QCOMPARE(w.curUSBPath(), next.path());
    WaitReady(refreshed);
    QCOMPARE(int(next.system().MasterSoundOn), same ? 1 : 0);
    ModelLocker lock;
    QCOMPARE(int(SysData.MasterSoundOn), same ? 1 : 0);
}

QTEST_MAIN(TestLinkPhases)
#include "tst_link_phases.moc"
