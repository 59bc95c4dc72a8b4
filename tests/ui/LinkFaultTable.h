// The table of link faults, shared by its two executables (the next link
// finding the same processor, or another one), which run side by side.
//
// The real main window against simulated processors: a fault in the middle of
// every kind of link traffic ends the link with exactly one message, within
// its bound, and nothing of it survives into the next link, whether the same
// processor comes back or another one is plugged in. The model then is the
// processor's, and the processor holds what the installer last saw.
#pragma once

#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "platform/DeviceWatcher.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>

namespace faults {

// A whole read-out of the main window under ThreadSanitizer on a loaded machine.
constexpr int LongWaitMs = 120000;

enum class Fault
{
    Silence,
    Unplug,
    Garbage,
    Short,
    Refused,
};

enum class Op
{
    Handshake,
    ReadOut,
    FactoryReset,
    Store,
    Recall,
    Delete,
    SaveAll,
    Download,
    Layout,
    Name,
    Edits,
};

// Quick limits, still far above what a loaded sanitizer build needs per reply.
const TimeLimits Limits = ProductionLimits.Scaled(0.1);

void LoadProcessor(SimProcessor &sim, int seed)
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1; // the guide has run on it: a read-out does not start it
    for (int n = 0; n <= PresetCount; ++n) {
        Group_Data g = CurGroup;
        for (int c = 0; c < OutCHCount; ++c) g.Out[c].Gain = int16_t(100 + c + seed + 7 * n);
        for (int c = 0; c < InCHCount; ++c) g.In[c].Gain = int16_t(200 + c + seed + 7 * n);
        std::memset(g.Head.Name, 0, sizeof g.Head.Name);
        std::memcpy(g.Head.Name, QStringLiteral("P%1-%2").arg(seed).arg(n).toLatin1().constData(), 4);
        sim.setGroup(n, g);
    }
    sim.setSystem(SysData);
    // Factory values that do not start the guide on the next read-out.
    sim.setFactoryState(DefGroup, SysData);
    sim.setReportTimeUs(0);
    InitDefaultData();
}

// The frame of the operation at which the fault strikes.
bool Trigger(Op op, const SimFrame &f, bool &resetSeen)
{
    const bool write = f.command == 0xA1;
    switch (op) {
    case Op::Handshake:
        return f.cls == 9 && f.type == 4;
    case Op::ReadOut:
        return !write && f.cls == 3 && f.type == 5 && f.group == 0;
    case Op::FactoryReset:
        if (write && f.cls == 9 && f.type == 96) resetSeen = true;
        return resetSeen;
    case Op::Store:
        return write && f.group == 2 && f.cls == 3 && f.type == 4;
    case Op::Recall:
        return !write && f.group == 3 && f.cls == 3 && f.type == 5;
    case Op::Delete:
        return write && f.cls == 9 && f.type == 0 && f.group == 4;
    case Op::SaveAll:
        return !write && f.group == 2 && f.cls == 4 && f.type == 3;
    case Op::Download:
        return write && f.group == 0 && f.cls == 3 && f.type == 5 && f.data.size() > 8;
    case Op::Layout:
        return write && f.group == 0 && f.cls == 4 && f.type == 4 && f.data.size() > 8;
    case Op::Name:
        return write && f.cls == 9 && f.type == 0 && f.group == 0;
    case Op::Edits:
        return write && f.cls == 4 && f.type == 3 && f.item == 31;
    }
    return false;
}

// A short reply only spoils a record read; the other operations are answered
// by acknowledgements.
bool ReadsRecords(Op op)
{
    return op == Op::Handshake || op == Op::ReadOut || op == Op::FactoryReset || op == Op::Recall ||
           op == Op::SaveAll;
}

QString ExpectedText(Op op, Fault fault)
{
    // Records answered short every time: the processor's data cannot be read
    // (a save of all presets says that its file was not written).
    if (fault == Fault::Short && op != Op::SaveAll) return QStringLiteral("无法读取设备数据！");
    switch (op) {
    case Op::SaveAll:
        return QStringLiteral("保存整机场景错误！");
    case Op::FactoryReset:
    case Op::Store:
    case Op::Recall:
    case Op::Delete:
    case Op::Download:
    case Op::Layout:
        return QStringLiteral("未连接设备！");
    default:
        return QStringLiteral("USB连接已断开！");
    }
}

bool NoRequest()
{
    ModelLocker lock;
    return !Req_Batch && !Req_DownSingle && !Req_DownAll && !Req_InConfig && !Req_OutConfig &&
           !Req_DownMCUPreset && !Req_UpMCUPreset && !Req_GetAllPreset && !Req_FactoryReset &&
           !Req_DelPreset && !Req_SendName && !PresetTransferFlg && SendQueueSize() == 0;
}

bool SameChannels(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(&a.In, &b.In, sizeof a.In) == 0 && std::memcmp(&a.Out, &b.Out, sizeof a.Out) == 0;
}

struct Snapshot
{
    Group_Data live, sent;
    Group_Data user[PresetCount];
    void Take()
    {
        ModelLocker lock;
        live = CurGroup;
        sent = SentGroup;
        for (int g = 0; g < PresetCount; ++g) user[g] = UserGroup[g];
    }
};

} // namespace faults

using namespace faults;

Q_DECLARE_METATYPE(faults::Fault)
Q_DECLARE_METATYPE(faults::Op)

// The rows' window and processors, shared by the rows of one executable.
class FaultTable
{
public:
    void InitWindow();
    void EndWindow();
    void Init();
    void Cleanup();
    // The rows whose next link finds the same processor (or another one).
    static void Rows(bool wantSame);
    void Row();

private:
    // One window and two processors for every row: building the window is
    // what would cost the most.
    SimProcessor a{"/dev/hidraw-simA", "1-1"};
    SimProcessor b{"/dev/hidraw-simB", "1-2"};
    Zentor *w = nullptr;
};

inline void FaultTable::InitWindow()
{
    LoadDefaultTheme();
    SetHidTransportFactory([this] { return SimProcessor::makeTransport({&a, &b}); });
    w = new Zentor;
    w->linkController()->SetTimeLimits(Limits);
}

inline void FaultTable::EndWindow()
{
    delete w;
    SetHidTransportFactory(nullptr);
}

inline void FaultTable::Init()
{
    InitDefaultData();
    QSettings(OrgName, "USB").clear();
    LinkController::DropRequests();
    DataLockFlg = 0;
    USBConnected = 0;
    USBOpenFlg = 0;
    UpgradeBusyFlg = 0;
    UpgradeModeFlg = 0;
}

inline void FaultTable::Cleanup()
{
    w->SLOT_USB_UnLink(false);
    a.setFrameObserver(nullptr);
    b.setFrameObserver(nullptr);
    a.setReplyFault(SimReplyFault::None);
    b.setReplyFault(SimReplyFault::None);
    PresetFileBtn::FileDialog = nullptr;
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

inline void FaultTable::Rows(bool wantSame)
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("same");
    const QList<QPair<Fault, const char *>> faults{{Fault::Silence, "silence"},
                                                   {Fault::Unplug, "unplug"},
                                                   {Fault::Garbage, "garbage"},
                                                   {Fault::Short, "short reply"},
                                                   {Fault::Refused, "refused"}};
    const QList<QPair<Op, const char *>> ops{
        {Op::Handshake, "handshake"}, {Op::ReadOut, "read-out"},    {Op::FactoryReset, "factory reset"},
        {Op::Store, "preset store"},  {Op::Recall, "recall"},       {Op::Delete, "preset delete"},
        {Op::SaveAll, "save all"},    {Op::Download, "download"},   {Op::Layout, "layout"},
        {Op::Name, "name"},           {Op::Edits, "burst of edits"}};
    for (const auto &f : faults)
        for (const auto &o : ops) {
            if (f.first == Fault::Short && !ReadsRecords(o.first)) continue;
            for (bool same : {wantSame})
                QTest::newRow(
                    qPrintable(QString("%1, %2, %3").arg(f.second, o.second, same ? "same" : "another")))
                    << f.first << o.first << same;
        }
}

inline void FaultTable::Row()
{
    QFETCH(Fault, fault);
    QFETCH(Op, op);
    QFETCH(bool, same);
    QTemporaryDir dir;
    if (!a.isPresent()) a.plugIn();
    if (!b.isPresent()) b.plugIn();
    LoadProcessor(a, 0);
    LoadProcessor(b, 50);
    b.unplug(); // the other processor comes later
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return dir.filePath("all.jsah"); };
    Zentor &w = *this->w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;

    // The fault strikes at the operation's first frame, in the processor's thread.
    std::atomic<bool> struck{false};
    bool resetSeen = false;
    Zentor *window = this->w;
    auto strike = [&, window] {
        struck = true;
        switch (fault) {
        case Fault::Silence:
            a.setReplyFault(SimReplyFault::Silence);
            break;
        case Fault::Unplug:
            a.unplug();
            QMetaObject::invokeMethod(
                window, [window, path = a.path()] { Deliver(*window, path, false); }, Qt::QueuedConnection);
            break;
        case Fault::Garbage:
            a.setReplyFault(SimReplyFault::Garbage);
            break;
        case Fault::Short:
            a.setReplyFault(SimReplyFault::ShortData);
            break;
        case Fault::Refused:
            a.setReplyFault(SimReplyFault::WrongStatus);
            break;
        }
    };
    // A one-packet request is answered before the processor looks at the
    // next frame: its fault is there before it is asked.
    const bool atStart = op == Op::Delete;
    a.setFrameObserver([&](const SimFrame &f) {
        if (!atStart && !struck && Trigger(op, f, resetSeen)) strike();
    });

    Snapshot before;
    before.Take();
    w.SLOT_AutoConnectUSB();
    QVERIFY(USBConnected.load());
    if (op != Op::Handshake && op != Op::ReadOut) {
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, LongWaitMs);
        const int settled = w.linkController()->IdleMark();
        QTRY_VERIFY_WITH_TIMEOUT(w.linkController()->TrackerDrained(settled), LongWaitMs);
        before.Take();
        if (atStart) strike();
        switch (op) {
        case Op::SaveAll:
            w.form().QB_File_Menu->OnSaveAllPreset();
            break;
        default: {
            ModelLocker lock;
            switch (op) {
            case Op::FactoryReset:
                Req_FactoryReset = 1;
                break;
            case Op::Store:
                UserGroup[1] = CurGroup;
                Req_Batch = 1;
                Req_PresetNum = 2;
                Req_DownMCUPreset = 1;
                break;
            case Op::Recall:
                Req_Batch = 1;
                Req_PresetNum = 3;
                Req_UpMCUPreset = 1;
                break;
            case Op::Delete:
                std::memset(UserGroup[3].Head.Name, 0, sizeof UserGroup[3].Head.Name);
                Req_DelPreset = 4;
                break;
            case Op::Download:
                Req_Batch = 1;
                for (int c = 0; c < OutCHCount; ++c) TestCurGroup().Out[c].Gain = int16_t(400 + c);
                Req_DownSingle = 1;
                FileLoadBusy = 1;
                break;
            case Op::Layout:
                Req_Batch = 1;
                Req_OutConfig = 1;
                break;
            case Op::Name:
                QStringToBuf(TestCurGroup().Head.Name, 14, QStringLiteral("Stage"));
                Req_SendName = 1;
                break;
            case Op::Edits:
                for (int c = 0; c < OutCHCount - 1; ++c) TestCurGroup().Out[c].Gain = int16_t(300 + c);
                break;
            default:
                break;
            }
        }
        }
    }

    // The link ends within its bound, with one message and nothing left of it.
    QTRY_VERIFY_WITH_TIMEOUT(struck.load(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 4 * (MaxResends + 1) * Limits.StepMs + 5000);
    QVERIFY(!w.worker() || w.worker()->isFinished());
    QTRY_COMPARE_WITH_TIMEOUT(msgs.texts.size(), 1, 10000);
    QCOMPARE(msgs.texts.first(), ExpectedText(op, fault));
    QVERIFY(NoRequest());
    QCOMPARE(FileLoadBusy.load(), 0);
    // A recall that gives up while the processor still takes writes gives the
    // sound back before the link ends.
    if (fault == Fault::Short && op == Op::Recall) QCOMPARE(int(a.system().MasterSoundOn), 1);
    if (op == Op::ReadOut || op == Op::Recall || op == Op::SaveAll || op == Op::FactoryReset ||
        op == Op::Handshake) {
        // A transfer cut short leaves the model as it was before it began.
        ModelLocker lock;
        QVERIFY(SameChannels(CurGroup, before.live));
        QVERIFY(SameChannels(SentGroup, before.sent));
        for (int g = 0; g < PresetCount; ++g) QVERIFY(SameChannels(UserGroup[g], before.user[g]));
    }

    // The next link: the same processor back, or another one.
    a.setFrameObserver(nullptr);
    a.setReplyFault(SimReplyFault::None);
    SimProcessor &next = same ? a : b;
    if (same) {
        if (!a.isPresent()) a.plugIn();
    } else {
        if (a.isPresent()) a.unplug();
        b.plugIn();
    }
    Group_Data held[GroupCount];
    for (int g = 0; g < GroupCount; ++g) held[g] = next.group(g);
    const SYS_Data heldSys = next.system();
    const int resets = next.factoryResets();
    next.clearFrames();
    refreshed.clear();
    w.SLOT_LinkUSB_Func(true);
    QVERIFY(USBConnected.load());
    QCOMPARE(w.curUSBPath(), next.path());
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, LongWaitMs);
    const int mark = w.linkController()->IdleMark();
    QTRY_VERIFY_WITH_TIMEOUT(w.linkController()->TrackerDrained(mark), LongWaitMs);

    // Nothing asked of the link before went to this one: it was only read.
    // Only the sound a cut transfer left muted comes back on the same processor.
    const bool muting = same && (op == Op::Download || op == Op::Layout || op == Op::Recall);
    for (const SimFrame &f : next.frames())
        QVERIFY2(f.command == 0xA2 ||
                     (muting && f.cls == 9 && f.type == 5 && f.data.size() == 8 && f.data[6] == 1),
                 qPrintable(QString("write of class %1 type %2 item %3 group %4")
                                .arg(f.cls)
                                .arg(f.type)
                                .arg(f.item)
                                .arg(f.group)));
    QCOMPARE(next.factoryResets(), resets);
    for (int g = 0; g < GroupCount; ++g) QVERIFY(SameChannels(next.group(g), held[g]));
    SYS_Data nowSys = next.system();
    if (muting) nowSys.MasterSoundOn = heldSys.MasterSoundOn;
    QCOMPARE(std::memcmp(&nowSys, &heldSys, SysBlockReplyBytes), 0);
    // The model is what the processor holds, and the window shows it.
    {
        ModelLocker lock;
        QVERIFY(SameChannels(CurGroup, held[0]));
        QVERIFY(SameChannels(SentGroup, held[0]));
        SYS_Data shown = SysData;
        if (muting) shown.MasterSoundOn = heldSys.MasterSoundOn;
        QCOMPARE(std::memcmp(&shown, &heldSys, SysBlockReplyBytes), 0);
        QCOMPARE(QByteArray(CurGroup.Head.Name, 13), QByteArray(held[0].Head.Name, 13));
    }
    QCOMPARE(msgs.texts.size(), 1);
}
