// The real main window against a processor in a state the program must
// survive, reached three ways: read out at plug-in, recalled from a preset,
// left by a factory reset. In every row the link comes up, the processor
// sounds as its tuning says, it ends equal to what the window shows, and the
// installer sees at most one message.
#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "tools/MCUPresetDlg.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cstring>

namespace {

constexpr int LongWaitMs = 120000;
const TimeLimits Limits = ProductionLimits.Scaled(0.1);

enum class State
{
    Factory,     // fresh from the factory: every preset never filled
    PresetEmpty, // one preset never filled among stored ones
    LiveZero,    // a record all zero
    LiveField,   // a record with one field out of range
    SourceFF,    // a source marked available as 0xFF
    MixRow6,     // mixer row 6 at 50
};

enum class Way
{
    PlugIn,
    Recall,
    FactoryReset,
};

const QString Repaired = QStringLiteral("处理器中有超出范围的数据，已修正并写回：");
const QString Empty = QStringLiteral("预置1是空的，没有调用。");

// A processor that has been tuned: every group its own, presets named.
void LoadTuned(SimProcessor &sim)
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1; // the guide has run on it
    for (int n = 0; n <= PresetCount; ++n) {
        Group_Data g = CurGroup;
        for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c + 7 * n);
        for (int c = 0; c < InCHCount; ++c) g.In[c].Gain = int16_t(200 + c + 7 * n);
        std::memset(g.Head.Name, 0, sizeof g.Head.Name);
        std::memcpy(g.Head.Name, QStringLiteral("P-%1").arg(n).toLatin1().constData(), 3);
        sim.setGroup(n, g);
    }
    sim.setSystem(SysData);
    Group_Data live;
    SYS_Data sys;
    SimFactoryState(live, sys);
    sys.CloseGuideFlg = 1;
    sim.setFactoryState(live, sys);
    sim.setReportTimeUs(0);
    InitDefaultData();
}

// The state's records: g is where they land (the live tuning, a preset, the
// factory tuning), s the system block beside it.
void Spoil(State state, Group_Data &g, SYS_Data &s)
{
    switch (state) {
    case State::Factory:
    case State::PresetEmpty:
        break;
    case State::LiveZero:
        std::memset(&g.In[3], 0, sizeof g.In[3]);
        break;
    case State::LiveField:
        g.Out[2].EQ[5].Gain = 2000;
        break;
    case State::SourceFF:
        s.SourceEnable[2] = 0xFF;
        break;
    case State::MixRow6:
        g.Out[1].MixLevel[6] = 50;
        break;
    }
}

bool NeedsRepair(State state)
{
    return state == State::LiveZero || state == State::LiveField || state == State::MixRow6;
}

} // namespace

Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Way)

class TestLinkProcessorStates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        SetHidTransportFactory([this] { return sim.makeTransport(); });
        w = new Zentor;
        w->linkController()->SetTimeLimits(Limits);
    }
    void cleanupTestCase()
    {
        delete w;
        SetHidTransportFactory(nullptr);
    }
    void init()
    {
        InitDefaultData();
        QSettings(OrgName, "USB").clear();
        LinkController::DropRequests();
        DataLockFlg = 0;
        USBConnected = 0;
        USBOpenFlg = 0;
    }
    void cleanup()
    {
        w->SLOT_USB_UnLink(false);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    void processorAlwaysComesBack_data();
    void processorAlwaysComesBack();

private:
    SimProcessor sim{"/dev/hidraw-simS", "1-1"};
    Zentor *w = nullptr;
};

void TestLinkProcessorStates::processorAlwaysComesBack_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<Way>("way");
    const QList<QPair<State, const char *>> states{
        {State::Factory, "factory state"},         {State::PresetEmpty, "a preset never filled"},
        {State::LiveZero, "a record all zero"},    {State::LiveField, "a field out of range"},
        {State::SourceFF, "a source marked 0xFF"}, {State::MixRow6, "mixer row 6 at 50"}};
    const QList<QPair<Way, const char *>> ways{
        {Way::PlugIn, "read out at plug-in"}, {Way::Recall, "recall"}, {Way::FactoryReset, "factory reset"}};
    for (const auto &s : states)
        for (const auto &w : ways)
            QTest::newRow(qPrintable(QString("%1, %2").arg(s.second, w.second))) << s.first << w.first;
}

void TestLinkProcessorStates::processorAlwaysComesBack()
{
    QFETCH(State, state);
    QFETCH(Way, way);
    LoadTuned(sim);
    if (state == State::Factory && way != Way::FactoryReset) sim.resetToFactory();
    if (state == State::PresetEmpty && way != Way::FactoryReset) sim.setGroup(1, Group_Data{});
    {
        Group_Data g = sim.group(way == Way::Recall ? 1 : 0);
        SYS_Data s = sim.system();
        Group_Data factory;
        SYS_Data factorySys;
        SimFactoryState(factory, factorySys);
        factorySys.CloseGuideFlg = 1;
        if (way == Way::FactoryReset) {
            Spoil(state, factory, factorySys);
            sim.setFactoryState(factory, factorySys);
        } else {
            Spoil(state, g, s);
            sim.setGroup(way == Way::Recall ? 1 : 0, g);
            sim.setSystem(s);
        }
    }
    Zentor &w = *this->w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;

    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, LongWaitMs);
    const bool repairAtPlugIn = way == Way::PlugIn;
    if (repairAtPlugIn && NeedsRepair(state)) QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), 1, 10000);
    int mark = w.linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w.linkController()->TrackerDrained(mark), LongWaitMs);

    Group_Data before;
    {
        ModelLocker lock;
        before = CurGroup;
    }
    QString expected;
    if (repairAtPlugIn && NeedsRepair(state)) expected = Repaired;
    if (way == Way::Recall) {
        if (state == State::Factory || state == State::PresetEmpty)
            expected = Empty;
        else if (NeedsRepair(state))
            expected = Repaired;
        MCUPreset_Load_Save_Dlg presets;
        presets.SetLoadMode(true);
        refreshed.clear();
        presets.RecallPreset(1);
        if (expected == Empty)
            QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), 1, LongWaitMs);
        else
            QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, LongWaitMs);
    } else if (way == Way::FactoryReset) {
        if (NeedsRepair(state)) expected = Repaired;
        refreshed.clear();
        const int resets = sim.factoryResets();
        // The read-back is a read-out: nothing may be asked of the link from the reset on.
        std::atomic<int> readingAtReset{-1};
        sim.setFrameObserver([&](const SimFrame &f) {
            if (f.cls == 9 && f.type == 96) readingAtReset = LinkReadingFlg.load();
        });
        {
            ModelLocker lock;
            Req_FactoryReset = 1;
        }
        QTRY_COMPARE_WITH_TIMEOUT(sim.factoryResets(), resets + 1, LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, LongWaitMs);
        sim.setFrameObserver(nullptr);
        QCOMPARE(readingAtReset.load(), 1);
        QVERIFY(!LinkReadingFlg.load());
    }
    if (!expected.isEmpty()) QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), 1, 10000);
    mark = w.linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w.linkController()->TrackerDrained(mark), LongWaitMs);

    // The link is up, the processor sounds as its tuning says and holds what the window shows.
    QVERIFY(USBConnected.load());
    QVERIFY(sim.linkedAndReadOut());
    QString where;
    QVERIFY2(ModelInRange(&where), qPrintable(where));
    {
        ModelLocker lock;
        const SYS_Data held = sim.system();
        QCOMPARE(int(SysData.MasterSoundOn), 1);
        QCOMPARE(int(held.MasterSoundOn), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&held), 72),
                 QByteArray(reinterpret_cast<const char *>(&SysData), 72));
        const Group_Data live = sim.group(0);
        QCOMPARE(std::memcmp(&live.In, &CurGroup.In, sizeof live.In), 0);
        QCOMPARE(std::memcmp(&live.Out, &CurGroup.Out, sizeof live.Out), 0);
        // A preset never filled is not recalled: the live tuning stays.
        if (expected == Empty) {
            QCOMPARE(std::memcmp(&CurGroup.In, &before.In, sizeof before.In), 0);
            QCOMPARE(QByteArray(CurGroup.Head.Name, 16), QByteArray(live.Head.Name, 16));
            QVERIFY(!PresetTransferFlg.load());
            QVERIFY(!Req_Batch.load());
        }
    }
    QVERIFY2(msgs.texts.size() <= 1, qPrintable(msgs.texts.join(" | ")));
    if (expected.isEmpty())
        QVERIFY2(msgs.texts.isEmpty(), qPrintable(msgs.texts.join(" | ")));
    else
        QVERIFY2(msgs.texts.first().startsWith(expected), qPrintable(msgs.texts.first()));
}

QTEST_MAIN(TestLinkProcessorStates)
#include "tst_link_processor_states.moc"
