// The set-up pages against the simulated processor through the real worker:
// an input template and an output layout chosen on the pages end up in the
// processor's system block and channel records.
#include "../core/QueuedSpy.h"
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "support/SimProcessor.h"

#include <cstring>

namespace {

bool ChannelsMatch(const SimProcessor &sim)
{
    const Group_Data dev = sim.group(0);
    ModelLocker lock;
    return std::memcmp(&dev.In, &CurGroup.In, sizeof dev.In) == 0 &&
           std::memcmp(&dev.Out, &CurGroup.Out, sizeof dev.Out) == 0;
}

bool LayoutMatches(const SimProcessor &sim)
{
    const SYS_Data s = sim.system();
    ModelLocker lock;
    return s.HiLevelType == SysData.HiLevelType && s.AUXType == SysData.AUXType &&
           s.HiLevelCHNum == SysData.HiLevelCHNum && s.AUXCHNum == SysData.AUXCHNum &&
           s.OutModeType == SysData.OutModeType && s.OutCHNum == SysData.OutCHNum &&
           s.MainSource == SysData.MainSource &&
           std::memcmp(s.InRole, SysData.InRole, sizeof s.InRole) == 0 &&
           std::memcmp(s.OutRole, SysData.OutRole, sizeof s.OutRole) == 0 &&
           std::memcmp(s.InPairHiLevel, SysData.InPairHiLevel, sizeof s.InPairHiLevel) == 0;
}

} // namespace

class TestLinkSetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void processorTakesTheLayout();
};

void TestLinkSetup::processorTakesTheLayout()
{
    ResetSetupState();
    ClearSendQueue();
    SimProcessor sim;
    {
        ModelLocker lock;
        sim.setGroup(0, CurGroup);
        sim.setSystem(SysData);
    }
    sim.setIdentification(DeviceIDExpect.left(9).toLatin1());

    auto device = sim.makeTransport();
    QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::move(device));
    QueuedSpy dataOver(worker, &DataCommunication::reDataOver);
    QueuedSpy bar(worker, &DataCommunication::showProcessBar);
    QueuedSpy closed(worker, &DataCommunication::USB_Closed);
    worker->StartHandshake();
    worker->start(QThread::TimeCriticalPriority);
    QVERIFY(dataOver.wait(60000) || dataOver.count() > 0);
    const int barsAfterReadOut = bar.count();

    SetupSequence seq;
    ScriptedPages run(seq, {"hi=7 aux=2 next", "out=13 next"});
    KeepInputSetupFlg = 1; // from the input header's type button
    seq.ShowInputTypeSelect();
    // The whole input configuration goes as one batch, behind the loading overlay.
    QTRY_VERIFY_WITH_TIMEOUT(bar.count() > barsAfterReadOut, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!Req_Batch && LayoutMatches(sim) && ChannelsMatch(sim), 30000);

    seq.ShowOutputModeSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!Req_Batch && LayoutMatches(sim) && ChannelsMatch(sim), 30000);
    QCOMPARE(run.visited.join(""), QString("IO"));
    {
        const SYS_Data s = sim.system();
        QCOMPARE(int(s.HiLevelType), 7);
        QCOMPARE(int(s.AUXType), 2);
        QCOMPARE(int(s.HiLevelCHNum) + int(s.AUXCHNum), 12);
        QCOMPARE(int(s.OutModeType), 13);
        QCOMPARE(int(s.OutCHNum), 11);
    }
    QCOMPARE(closed.count(), 0);

    QVERIFY(worker->StopAndClose());
    USBConnected = 0;
    USBOpenFlg = 0;
    delete worker;
}

QTEST_MAIN(TestLinkSetup)
#include "tst_link_setup.moc"
