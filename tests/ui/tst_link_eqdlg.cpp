// End to end: an EQ dialog edits a band by its row and by its handle and
// bypasses all, the linked output follows, and the simulated processor, reached through the
// real link worker, ends with exactly the edited tuning.
#include "EQDlgTestHelpers.h"
#include "EQTestModel.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "eq/EQBandRow.h"
#include "eq/OutputEQDlg.h"
#include "support/SimProcessor.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <cstring>

namespace {

bool OutputsEqual(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(&a.Out, &b.Out, sizeof a.Out) == 0 && std::memcmp(&a.In, &b.In, sizeof a.In) == 0;
}

bool ProcessorHasLive(const SimProcessor &sim)
{
    const Group_Data dev = sim.group(0);
    ModelLocker lock;
    return OutputsEqual(dev, CurGroup);
}

void Commit(NumSpin *spin, const QString &text)
{
    spin->setFocus();
    spin->textEditor()->setText(text);
    spin->commitText();
}

} // namespace

class TestLinkEQDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void editsReachTheProcessor();
};

void TestLinkEQDlg::editsReachTheProcessor()
{
    FlatModel();
    SimProcessor sim;
    sim.setGroup(0, CurGroup);
    sim.setIdentification(DeviceIDExpect.toLatin1());

    // Plays the main window: open the device, start the worker, read everything out.
    auto device = sim.makeTransport();
    QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::move(device));
    bool readOut = false;
    connect(
        worker, &DataCommunication::reDataOver, this, [&] { readOut = true; }, Qt::QueuedConnection);
    worker->StartHandshake();
    worker->start(QThread::TimeCriticalPriority);
    QTRY_VERIFY_WITH_TIMEOUT(readOut, 30000);
    {
        ModelLocker lock;
        OutLinkGroup[3] = OutLinkGroup[4] = 1;
        OutLinkSet[LinkEQ] = 1;
    }

    OutputEQDlg dlg;
    dlg.SetRoute(3);
    ShowAndWait(&dlg);
    EQBandRow *row = dlg.Row(5);
    Commit(row->FreqSpin(), "1500");
    Commit(row->GainSpin(), "4.5");
    CCFStatic *g = dlg.Graph();
    GrabHandle(g, 9);
    DragHandleTo(g, Freq_To_PosX(3000, g->Engine().PlotWidth), dB_To_PosY(-7.0, g->Engine().PlotHeight));
    ReleaseHandle(g);

    QTRY_VERIFY_WITH_TIMEOUT(ProcessorHasLive(sim), 30000);
    const Group_Data dev = sim.group(0);
    for (int ch : {3, 4}) {
        QCOMPARE(int(dev.Out[ch].EQ[5].Freq), 1500);
        QCOMPARE(int(dev.Out[ch].EQ[5].Gain), 645);
        QCOMPARE(int(dev.Out[ch].EQ[9].Gain), 530);
        QCOMPARE(dev.Out[ch].EQ[9].Freq, dev.Out[3].EQ[9].Freq);
    }
    QVERIFY(std::abs(dev.Out[3].EQ[9].Freq - 3000) < 100);
    QCOMPARE(dev.Out[5].EQ[5].Gain, int16_t(600)); // not linked
    QCOMPARE(row->GainSpin()->value(), 645);

    // Bypass all, then restore: the linked output, with no dialog, goes with it.
    for (bool restore : {false, true}) {
        AnswerNext(true);
        QTest::mouseClick(dlg.ByPassAllButton(), Qt::LeftButton);
        QCOMPARE(dlg.ByPassAllButton()->isSelected(), restore);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessorHasLive(sim), 30000);
        const Group_Data now = sim.group(0);
        for (int ch : {3, 4}) {
            QCOMPARE(int(now.Out[ch].EQ[5].Gain), restore ? 645 : 600);
            QCOMPARE(int(now.Out[ch].EQ[9].Gain), restore ? 530 : 600);
        }
    }

    worker->StopAndClose();
    USBConnected = 0;
    USBOpenFlg = 0;
    delete worker;
}

QTEST_MAIN(TestLinkEQDlg)
#include "tst_link_eqdlg.moc"
