// The EQ dialogs and their band rows: editing a band by its row and by its
// handle, link mirroring, PEQ and GEQ, bypass of one band and of all bands,
// reset and restore, the flat state of the labels, and the frame.
#include "EQDlgTestHelpers.h"
#include "EQTestModel.h"
#include "channels/InputDlg.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "eq/EQBandRow.h"
#include "eq/EQFilter.h"
#include "eq/InputEQDlg.h"
#include "eq/OutputEQDlg.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "support/WindowTestChecks.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

namespace {

constexpr int Band = 4;

std::unique_ptr<EQDlgBase> Open(int kind, int ch)
{
    std::unique_ptr<EQDlgBase> d;
    if (kind == CHKindIn)
        d = std::make_unique<InputEQDlg>();
    else
        d = std::make_unique<OutputEQDlg>();
    d->SetRoute(ch);
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get())) return nullptr;
    return d;
}

EQ_Band &Live(int kind, int ch, int b)
{
    return kind == CHKindIn ? TestCurGroup().In[ch].EQ[b] : TestCurGroup().Out[ch].EQ[b];
}

// Channels 1 and 2 in group 1, channel 3 in group 2.
void Link(int kind, bool eqShared)
{
    int32_t *group = kind == CHKindIn ? InLinkGroup : OutLinkGroup;
    uint8_t *set = kind == CHKindIn ? InLinkSet : OutLinkSet;
    group[1] = group[2] = 1;
    group[3] = 2;
    set[LinkEQ] = eqShared ? 1 : 0;
}

void Commit(NumSpin *spin, const QString &text)
{
    spin->setFocus();
    spin->textEditor()->setText(text);
    spin->commitText();
}

// A question must not come: answered after a short wait so no later test gets it.
bool AskedWithin(int ms)
{
    bool asked = false;
    OnNextModal(
        [&](QWidget *box) {
            asked = true;
            QTest::keyClick(box, Qt::Key_Escape);
        },
        ms);
    QuietFor(ms + 50);
    return asked;
}

} // namespace

class TestEQDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { FlatModel(); }

    void rowAndHandleEditTheSameBand_data();
    void rowAndHandleEditTheSameBand();
    void linkedGainStopsAtItsLimit_data();
    void linkedGainStopsAtItsLimit();
    void equalCommitChangesNothing();
    void handlePressTakesTheTypedText_data();
    void handlePressTakesTheTypedText();
    void graphicModeMovesGainsOnly();
    void declinedModeSwitchKeepsEverything();
    void bandByPassFollowsLinks_data();
    void bandByPassFollowsLinks();
    void byPassAllRoundTrip_data();
    void byPassAllRoundTrip();
    void resetClearsTheMemories();
    void flatLabelIsNeverStale();
    void damagedValueWarnsWithoutTheLock();
    void tuningWritesOutsideTheGuardedEditAbort_data();
    void tuningWritesOutsideTheGuardedEditAbort();
    void graphCopiesToLinkedOnlyWhenEditable_data();
    void graphCopiesToLinkedOnlyWhenEditable();
    void frameMovesResizesAndMaximises_data();
    void frameMovesResizesAndMaximises();
    void takenDownWithTypedText();
    void columnTitlesLevelWithTheirRows_data();
    void columnTitlesLevelWithTheirRows();
};

void TestEQDialogs::columnTitlesLevelWithTheirRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("input") << int(CHKindIn);
    QTest::newRow("output") << int(CHKindOut);
}

// Each column title stands level with what it names in the band rows, also
// after the window changes its size.
void TestEQDialogs::columnTitlesLevelWithTheirRows()
{
    QFETCH(int, kind);
    auto d = Open(kind, 0);
    QVERIFY(d);
    // What stands off level, and by how much.
    const auto off = [&] {
        EQBandRow *row = d->Row(0);
        const QList<QPair<const char *, QWidget *>> pairs = {{"EQ_Number_Title", row->NumberLabel()},
                                                             {"EQ_Freq_Title", row->FreqSpin()},
                                                             {"EQ_Q_Title", row->QSpin()},
                                                             {"EQ_dB_Title", row->GainSpin()},
                                                             {"EQ_Bypass_Title", row->ByPassButton()}};
        QStringList off;
        for (const auto &p : pairs) {
            auto *title = d->findChild<QLabel *>(p.first);
            if (!title) return QString("no ") + p.first;
            const int dy = title->mapTo(d.get(), title->rect().center()).y() -
                           p.second->mapTo(d.get(), p.second->rect().center()).y();
            if (std::abs(dy) > 1) off << QString("%1 %2 px").arg(p.first).arg(dy);
        }
        return off.join(", ");
    };
    QTRY_COMPARE(off(), QString());
    const int rowsHeight = d->Row(0)->parentWidget()->height();
    const int graphHeight = d->Graph()->height();
    d->resize(d->width() + 200, d->height() + 150);
    QTRY_COMPARE(d->Graph()->height(), graphHeight + 150); // the graph takes the height, the table row none
    QTRY_COMPARE(off(), QString());
    QCOMPARE(d->Row(0)->parentWidget()->height(), rowsHeight);
}

void TestEQDialogs::damagedValueWarnsWithoutTheLock()
{
    TestCurGroup().Out[0].EQ[2].Freq = 25000; // from a damaged file
    ModelOutOfRangeOnPurpose();
    bool warned = false;
    bool lockHeld = true;
    OnNextModal([&](QWidget *box) {
        warned = true;
        lockHeld = ModelLockHeldHere();
        QTest::keyClick(box, Qt::Key_Return);
    });
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    QVERIFY(warned);
    QVERIFY(!lockHeld);
    QCOMPARE(d->Row(2)->FreqSpin()->value(), int(FreqMax));
    QCOMPARE(int(CurGroup.Out[0].EQ[2].Freq), 25000); // kept until the box commits
}

void TestEQDialogs::tuningWritesOutsideTheGuardedEditAbort_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("where"); // the helper named by the abort; empty: it goes on
    QTest::newRow("bare model lock, bands") << "bare-bands"
                                            << "BandsOf";
    QTest::newRow("bare model lock, crossover") << "bare-crossover"
                                                << "HLPFOf";
    QTest::newRow("an edit the lock refused") << "refused-edit"
                                              << "BandsOf";
    QTest::newRow("guarded edit") << "guarded"
                                  << "";
    QTest::newRow("the worker's store") << "worker"
                                        << "";
}

// A window that writes the live tuning under a bare model lock (or through an
// edit the lock refused) aborts in a test build, naming the helper: the next
// such writer cannot be forgotten. In a child process of the test.
void TestEQDialogs::tuningWritesOutsideTheGuardedEditAbort()
{
    QFETCH(QString, scenario);
    QFETCH(QString, where);
    const ChildResult r = RunChild(scenario);
#ifdef TRV_LOCK_CHECKS
    if (where.isEmpty()) {
        QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(r.errors));
    } else {
        QVERIFY2(r.crashed, qPrintable(QString("did not abort (exit code %1)").arg(r.exitCode)));
        QVERIFY2(r.errors.contains(where + " writes the tuning outside a guarded edit"),
                 qPrintable(r.errors));
    }
#else
    QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(r.errors));
#endif
}

void TestEQDialogs::graphCopiesToLinkedOnlyWhenEditable_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("editable") << false;
    QTest::newRow("locked") << true;
}

// A handle's move reports the band: its frequency and Q go to the linked
// channels through the guarded edit, which a locked tuning refuses.
void TestEQDialogs::graphCopiesToLinkedOnlyWhenEditable()
{
    QFETCH(bool, locked);
    Link(CHKindOut, true);
    auto d = Open(CHKindOut, 1);
    QVERIFY(d);
    {
        TuningEdit edit;
        Live(CHKindOut, 1, Band).Freq = 1234;
        Live(CHKindOut, 1, Band).BW = 40;
    }
    const EQ_Band before = Live(CHKindOut, 2, Band);
    DataLockFlg = locked ? 1 : 0;
    emit d->Graph()->eqChanged(Band);
    DataLockFlg = 0;
    QCOMPARE(int(Live(CHKindOut, 2, Band).Freq), locked ? int(before.Freq) : 1234);
    QCOMPARE(int(Live(CHKindOut, 2, Band).BW), locked ? int(before.BW) : 40);
}

void TestEQDialogs::rowAndHandleEditTheSameBand_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("byHandle");
    QTest::addColumn<bool>("eqShared");
    QTest::newRow("input, row, linked") << int(CHKindIn) << false << true;
    QTest::newRow("input, handle, linked") << int(CHKindIn) << true << true;
    QTest::newRow("output, row, linked") << int(CHKindOut) << false << true;
    QTest::newRow("output, handle, linked") << int(CHKindOut) << true << true;
    QTest::newRow("output, row, EQ not shared") << int(CHKindOut) << false << false;
    QTest::newRow("output, handle, EQ not shared") << int(CHKindOut) << true << false;
}

void TestEQDialogs::rowAndHandleEditTheSameBand()
{
    QFETCH(int, kind);
    QFETCH(bool, byHandle);
    QFETCH(bool, eqShared);
    Link(kind, eqShared);
    Live(kind, 2, Band) = {5000, 500, 20, 0, 0};
    const EQ_Band other = Live(kind, 3, Band);
    auto d = Open(kind, 1);
    QVERIFY(d);
    QSignalSpy button(d.get(), &EQDlgBase::UpdataEQButton);
    EQBandRow *row = d->Row(Band);

    if (byHandle) {
        CCFStatic *g = d->Graph();
        const EQFilter &e = g->Engine();
        GrabHandle(g, Band);
        DragHandleTo(g, Freq_To_PosX(1200, e.PlotWidth), dB_To_PosY(6.0, e.PlotHeight));
        ReleaseHandle(g);
    } else {
        Commit(row->FreqSpin(), "1234");
        Commit(row->GainSpin(), "6");
    }

    const EQ_Band own = Live(kind, 1, Band);
    QCOMPARE(int(own.Gain), 660);
    QVERIFY(std::abs(own.Freq - (byHandle ? 1200 : 1234)) < 40);
    // The row shows what the record holds, whichever way the edit came.
    QCOMPARE(row->FreqSpin()->value(), int(own.Freq));
    QCOMPARE(row->GainSpin()->value(), 660);
    QVERIFY(row->ByPassButton()->isSelected());
    QVERIFY(button.count() >= 1);
    QCOMPARE(button.last().at(0).toInt(), 1);

    const EQ_Band linked = Live(kind, 2, Band);
    if (eqShared) {
        QCOMPARE(int(linked.Freq), int(own.Freq)); // copied as it is
        QCOMPARE(int(linked.Gain), 560);           // the same difference
        if (byHandle) QCOMPARE(int(linked.BW), int(own.BW));
    } else {
        QCOMPARE(int(linked.Freq), 5000);
        QCOMPARE(int(linked.Gain), 500);
    }
    QCOMPARE(std::memcmp(&Live(kind, 3, Band), &other, sizeof other), 0);
}

void TestEQDialogs::linkedGainStopsAtItsLimit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("linkedGain");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    QTest::newRow("input, up to the top") << int(CHKindIn) << BandGainMax - 20 << "6" << BandGainMax;
    QTest::newRow("output, up to the top") << int(CHKindOut) << BandGainMax - 20 << "6" << BandGainMax;
    QTest::newRow("output, down to the bottom") << int(CHKindOut) << BandGainMin + 20 << "-6" << BandGainMin;
}

// The linked band follows by the same difference only as far as its range.
void TestEQDialogs::linkedGainStopsAtItsLimit()
{
    QFETCH(int, kind);
    QFETCH(int, linkedGain);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    Link(kind, true);
    Live(kind, 2, Band).Gain = int16_t(linkedGain);
    auto d = Open(kind, 1);
    QVERIFY(d);
    Commit(d->Row(Band)->GainSpin(), typed);
    QCOMPARE(int(Live(kind, 1, Band).Gain), 600 + typed.toInt() * 10);
    QCOMPARE(int(Live(kind, 2, Band).Gain), expected);
}

void TestEQDialogs::equalCommitChangesNothing()
{
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    const Group_Data before = CurGroup;
    NumSpin *gain = d->Row(2)->GainSpin();
    gain->setFocus(); // highlighting the row reports the band once
    QSignalSpy changed(d->Row(2), &EQBandRow::eqChanged);
    gain->textEditor()->setText("0.0");
    gain->commitText();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(std::memcmp(&CurGroup, &before, sizeof before), 0);
}

void TestEQDialogs::handlePressTakesTheTypedText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("ownRow"); // typed in the pressed band's row, or in the next band's
    for (int kind : {int(CHKindIn), int(CHKindOut)})
        for (const char *box : {"frequency", "Q", "gain"})
            for (bool own : {true, false})
                QTest::addRow("%s, %s, %s", kind == CHKindIn ? "input" : "output", box,
                              own ? "own row" : "other row")
                    << kind << QString(box) << own;
}

void TestEQDialogs::handlePressTakesTheTypedText()
{
    // Text typed but not yet committed goes in before the press reloads the
    // band's row from the model, and the linked band follows.
    QFETCH(int, kind);
    QFETCH(QString, box);
    QFETCH(bool, ownRow);
    Link(kind, true);
    auto d = Open(kind, 1);
    QVERIFY(d);
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    const int band = ownRow ? Band : Band + 1;
    EQBandRow *row = d->Row(band);
    NumSpin *spin = box == "frequency" ? row->FreqSpin() : box == "Q" ? row->QSpin() : row->GainSpin();
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    spin->textEditor()->selectAll();
    QTest::keyClicks(spin, box == "frequency" ? "1234" : box == "Q" ? "2" : "-4");
    int32_t typed = -1;
    QVERIFY(spin->pendingValue(typed));

    CCFStatic *g = d->Graph();
    GrabHandle(g, Band);
    ReleaseHandle(g);
    auto field = [&](int ch) {
        const EQ_Band &b = Live(kind, ch, band);
        return int(box == "frequency" ? b.Freq : box == "Q" ? b.BW : b.Gain);
    };
    QCOMPARE(field(1), int(typed));
    QCOMPARE(spin->value(), int(typed));
    QCOMPARE(spin->text(), spin->displayText(typed));
    QCOMPARE(field(2), int(typed)); // the flat linked band: copied, or the same difference
}

void TestEQDialogs::graphicModeMovesGainsOnly()
{
    Link(CHKindOut, true);
    TestCurGroup().Out[1].EQ[Band] = {777, 650, 40, 0, 0};
    TestCurGroup().Out[2].EQ[Band] = {888, 550, 60, 0, 0};
    auto d = Open(CHKindOut, 1);
    auto linked = Open(CHKindOut, 2);
    QVERIFY(d && linked);
    AnswerNext(true);
    QTest::mouseClick(d->findChild<QRadioButton *>("QRB_GEQ"), Qt::LeftButton);
    QVERIFY(d->GEQ());
    QCOMPARE(int(CurGroup.Out[1].EQMode), 1);
    QCOMPARE(int(CurGroup.Out[2].EQMode), 1);
    // The linked channel's open dialog follows the model.
    QTRY_VERIFY(linked->GEQ());
    QVERIFY(linked->findChild<QRadioButton *>("QRB_GEQ")->isChecked());
    QVERIFY(!linked->Row(Band)->FreqSpin()->isEnabled());
    QCOMPARE(linked->Row(Band)->GainSpin()->value(), 600);
    // Both channels are back on their default bands.
    for (int ch : {1, 2}) {
        QCOMPARE(CurGroup.Out[ch].EQ[Band].Freq, DefGroup.Out[ch].EQ[Band].Freq);
        QCOMPARE(int(CurGroup.Out[ch].EQ[Band].Gain), 600);
        QCOMPARE(int(CurGroup.Out[ch].EQ[Band].BW), 133);
    }
    EQBandRow *row = d->Row(Band);
    QVERIFY(!row->FreqSpin()->isEnabled());
    QVERIFY(!row->QSpin()->isEnabled());
    QVERIFY(row->GainSpin()->isEnabled());

    // The handle moves in gain only.
    const int freq = CurGroup.Out[1].EQ[Band].Freq;
    CCFStatic *g = d->Graph();
    GrabHandle(g, Band);
    DragHandleTo(g, 10, dB_To_PosY(-3.0, g->Engine().PlotHeight));
    ReleaseHandle(g);
    QCOMPARE(int(CurGroup.Out[1].EQ[Band].Gain), 570);
    QCOMPARE(int(CurGroup.Out[1].EQ[Band].Freq), freq);
    QCOMPARE(row->GainSpin()->value(), 570);

    // And back to PEQ: default bands again, frequency and Q editable.
    AnswerNext(true);
    QTest::mouseClick(d->findChild<QRadioButton *>("QRB_PEQ"), Qt::LeftButton);
    QVERIFY(!d->GEQ());
    QCOMPARE(int(CurGroup.Out[1].EQMode), 0);
    QCOMPARE(int(CurGroup.Out[1].EQ[Band].Gain), 600);
    QVERIFY(row->FreqSpin()->isEnabled());
}

void TestEQDialogs::declinedModeSwitchKeepsEverything()
{
    TestCurGroup().In[0].EQ[Band].Gain = 650;
    auto d = Open(CHKindIn, 0);
    QVERIFY(d);
    const Group_Data before = CurGroup;
    AnswerNext(false);
    QTest::mouseClick(d->findChild<QRadioButton *>("QRB_GEQ"), Qt::LeftButton);
    QVERIFY(!d->GEQ());
    QVERIFY(d->findChild<QRadioButton *>("QRB_PEQ")->isChecked());
    QCOMPARE(std::memcmp(&CurGroup, &before, sizeof before), 0);
    // A click on the mode in effect asks nothing.
    QTest::mouseClick(d->findChild<QRadioButton *>("QRB_PEQ"), Qt::LeftButton);
    QVERIFY(!AskedWithin(150));
}

void TestEQDialogs::bandByPassFollowsLinks_data()
{
    QTest::addColumn<int>("linkedGain");
    QTest::addColumn<int>("linkedMem");
    QTest::addColumn<int>("linkedGainBypassed");
    QTest::addColumn<int>("linkedMemBypassed");
    QTest::addColumn<int>("linkedGainRestored");
    // A linked band in effect follows both ways.
    QTest::newRow("linked band in effect") << 540 << 600 << 600 << 540 << 540;
    // A linked band already flat keeps what it remembers (it is already bypassed).
    QTest::newRow("linked band already bypassed") << 600 << 690 << 600 << 690 << 690;
}

void TestEQDialogs::bandByPassFollowsLinks()
{
    QFETCH(int, linkedGain);
    QFETCH(int, linkedMem);
    QFETCH(int, linkedGainBypassed);
    QFETCH(int, linkedMemBypassed);
    QFETCH(int, linkedGainRestored);
    Link(CHKindOut, true);
    TestCurGroup().Out[1].EQ[Band].Gain = 630;
    TestCurGroup().Out[2].EQ[Band].Gain = int16_t(linkedGain);
    BandMemGroup.Out[2].EQ[Band].Gain = int16_t(linkedMem);
    auto d = Open(CHKindOut, 1);
    QVERIFY(d);
    EQBandRow *row = d->Row(Band);
    QVERIFY(row->ByPassButton()->isSelected());

    QTest::mouseClick(row->ByPassButton(), Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[1].EQ[Band].Gain), 600);
    QCOMPARE(int(BandMemGroup.Out[1].EQ[Band].Gain), 630);
    QVERIFY(!row->ByPassButton()->isSelected());
    QVERIFY(row->GainSpin()->hasFocus()); // the press went to the gain box first
    QVERIFY(row->IsHighlighted());
    QCOMPARE(int(CurGroup.Out[2].EQ[Band].Gain), linkedGainBypassed);
    QCOMPARE(int(BandMemGroup.Out[2].EQ[Band].Gain), linkedMemBypassed);

    QTest::mouseClick(row->ByPassButton(), Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[1].EQ[Band].Gain), 630);
    QCOMPARE(row->GainSpin()->value(), 630);
    QCOMPARE(int(CurGroup.Out[2].EQ[Band].Gain), linkedGainRestored);

    // Typed to 0 dB counts as bypassed; the next click brings back the remembered gain.
    Commit(row->GainSpin(), "0");
    QVERIFY(!row->ByPassButton()->isSelected());
    QTest::mouseClick(row->ByPassButton(), Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[1].EQ[Band].Gain), 630);
}

void TestEQDialogs::byPassAllRoundTrip_data()
{
    QTest::addColumn<bool>("linkedStartsBypassed");
    QTest::addColumn<bool>("linkedDialogOpen");
    QTest::newRow("linked in effect, its dialog open") << false << true;
    QTest::newRow("linked in effect, no dialog") << false << false;
    QTest::newRow("linked already bypassed, its dialog open") << true << true;
    QTest::newRow("linked already bypassed, no dialog") << true << false;
}

void TestEQDialogs::byPassAllRoundTrip()
{
    QFETCH(bool, linkedStartsBypassed);
    QFETCH(bool, linkedDialogOpen);
    Link(CHKindIn, true);
    for (int b = 0; b < InEQBandCount; ++b) TestCurGroup().In[1].EQ[b].Gain = int16_t(560 + 8 * b);
    for (int b = 0; b < InEQBandCount; ++b) {
        const int16_t g = int16_t(700 - 5 * b);
        if (linkedStartsBypassed)
            SwitchMemGroup.In[2].EQ[b].Gain = g; // flat now, remembers g
        else
            TestCurGroup().In[2].EQ[b].Gain = g;
    }
    const InCH_Data own = CurGroup.In[1];
    auto d = Open(CHKindIn, 1);
    QVERIFY(d);
    std::unique_ptr<EQDlgBase> other = linkedDialogOpen ? Open(CHKindIn, 2) : nullptr;
    QVERIFY(d->ByPassAllButton()->isSelected());

    AnswerNext(true);
    QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
    QVERIFY(!d->ByPassAllButton()->isSelected());
    QVERIFY(d->Graph()->Engine().FlatFlag);
    for (int b = 0; b < InEQBandCount; ++b) {
        QCOMPARE(int(CurGroup.In[1].EQ[b].Gain), 600);
        QCOMPARE(SwitchMemGroup.In[1].EQ[b].Gain, own.EQ[b].Gain);
        QCOMPARE(int(CurGroup.In[2].EQ[b].Gain), 600);
        QCOMPARE(int(SwitchMemGroup.In[2].EQ[b].Gain), 700 - 5 * b); // never overwritten with flat
        QCOMPARE(d->Row(b)->GainSpin()->value(), 600);
    }
    QVERIFY(d->ByPassAllEnabled());
    if (other) {
        QTRY_VERIFY(!other->ByPassAllButton()->isSelected());
        QVERIFY(other->Graph()->Engine().FlatFlag);
        QCOMPARE(other->Row(3)->GainSpin()->value(), 600);
    }

    AnswerNext(true);
    QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
    QVERIFY(d->ByPassAllButton()->isSelected());
    for (int b = 0; b < InEQBandCount; ++b) {
        QCOMPARE(CurGroup.In[1].EQ[b].Gain, own.EQ[b].Gain);
        QCOMPARE(int(CurGroup.In[2].EQ[b].Gain), 700 - 5 * b);
        QCOMPARE(CurGroup.In[1].EQ[b].Freq, own.EQ[b].Freq);
    }
    if (other) {
        QTRY_VERIFY(other->ByPassAllButton()->isSelected());
        QVERIFY(!other->Graph()->Engine().FlatFlag);
        QCOMPARE(other->Row(3)->GainSpin()->value(), 685);
    }

    // Declining changes nothing.
    const Group_Data before = CurGroup;
    AnswerNext(false);
    QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
    QCOMPARE(std::memcmp(&CurGroup, &before, sizeof before), 0);
}

void TestEQDialogs::resetClearsTheMemories()
{
    Link(CHKindOut, true);
    TestCurGroup().Out[1].EQ[Band] = {1500, 650, 50, 0, 0};
    TestCurGroup().Out[2].EQ[Band] = {900, 520, 70, 0, 0};
    SwitchMemGroup.Out[1].EQ[7].Gain = 690;
    BandMemGroup.Out[1].EQ[7].Gain = 690;
    BandMemGroup.Out[2].EQ[7].Gain = 680;
    auto d = Open(CHKindOut, 1);
    QVERIFY(d);
    AnswerNext(true);
    QTest::mouseClick(d->findChild<myPushButton *>("QButton_ResetEQ"), Qt::LeftButton);
    for (int ch : {1, 2}) {
        QCOMPARE(std::memcmp(&CurGroup.Out[ch].EQ, &DefGroup.Out[ch].EQ, sizeof DefGroup.Out[ch].EQ), 0);
        QCOMPARE(int(SwitchMemGroup.Out[ch].EQ[7].Gain), 600);
    }
    QCOMPARE(int(BandMemGroup.Out[1].EQ[7].Gain), 600);
    QCOMPARE(int(BandMemGroup.Out[2].EQ[7].Gain), 680); // not the linked band-bypass memory
    QCOMPARE(d->Row(Band)->FreqSpin()->value(), int(DefGroup.Out[1].EQ[Band].Freq));
    // Nothing to bring back: the bypass-all button asks nothing and does nothing.
    QVERIFY(!d->ByPassAllEnabled());
    QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
    QVERIFY(!AskedWithin(150));
    // A band bypassed by its own button before the reset stays flat.
    QTest::mouseClick(d->Row(7)->ByPassButton(), Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[1].EQ[7].Gain), 600);
}

void TestEQDialogs::flatLabelIsNeverStale()
{
    TestCurGroup().Out[0].EQ[3].Gain = 640;
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    AnswerNext(true);
    QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
    QVERIFY(d->Graph()->Engine().FlatFlag);
    // The first edit after a bypass shows its gain at once, not "0.0".
    QSignalSpy rows(d->Row(Band), &EQBandRow::eqChanged);
    bool flatAtSignal = true;
    connect(d->Graph(), &CCFStatic::eqChanged, this, [] {});
    connect(d->Row(Band), &EQBandRow::eqChanged, this,
            [&] { QTimer::singleShot(0, [&] { flatAtSignal = d->Graph()->Engine().FlatFlag; }); });
    Commit(d->Row(Band)->GainSpin(), "-2.5");
    QVERIFY(!d->Graph()->Engine().FlatFlag);
    QCoreApplication::processEvents();
    QVERIFY(!flatAtSignal);
    QVERIFY(d->Graph()->Engine().HandleText(Band).endsWith("-2.5dB"));
}

void TestEQDialogs::frameMovesResizesAndMaximises_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("input EQ") << int(CHKindIn);
    QTest::newRow("output EQ") << int(CHKindOut);
}

void TestEQDialogs::frameMovesResizesAndMaximises()
{
    QFETCH(int, kind);
    auto d = Open(kind, 0);
    QVERIFY(d);
    d->move(40, 40);
    const QPoint start = d->pos();
    // The title zone ends at y 24: a press at 30 moves nothing.
    SendMouse(d.get(), QEvent::MouseButtonPress, QPoint(300, 30), Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, QPoint(320, 60), Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, QPoint(320, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(d->pos(), start);
    SendMouse(d.get(), QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, QPoint(310, 45), Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, QPoint(310, 45), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(d->pos(), start + QPoint(10, 25));

    // The right edge beside the title row resizes (the title zone ends at width - 4); the
    // edge ends one pixel short of the cursor.
    const QSize size = d->size();
    const QPoint edge(d->width() - 2, 12);
    SendMouse(d.get(), QEvent::MouseMove, edge, Qt::NoButton);
    SendMouse(d.get(), QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, edge + QPoint(30, 0), Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, edge + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(d->size(), size + QSize(28, 0));
    QCOMPARE(d->pos(), start + QPoint(10, 25));
    // The graph follows the new size.
    QCOMPARE(d->Graph()->PlotRect().right(), d->Graph()->width() - 25);

    // A double click at y 30, below the title zone, still maximises; the button shows it.
    SendMouse(d.get(), QEvent::MouseButtonDblClick, QPoint(300, 30), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(d->Frame()->isMaximised());
    QVERIFY(d->findChild<myPushButton *>("QBtn_Max_Window")->isSelected());
    // The offscreen screen (800 x 600) is smaller than the dialog's minimum size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(d->geometry(), QRect(screen.topLeft(), screen.size().expandedTo(d->minimumSize())));
    QTest::mouseClick(d->findChild<myPushButton *>("QBtn_Max_Window"), Qt::LeftButton);
    QVERIFY(!d->Frame()->isMaximised());
    QCOMPARE(d->size(), size + QSize(28, 0));
}

void TestEQDialogs::takenDownWithTypedText()
{
    // Typed into a band's focused box, never committed, and the dialog goes:
    // nothing reaches the half-destroyed dialog and nothing is stored.
    for (int kind : {int(CHKindIn), int(CHKindOut)}) {
        const EQ_Band before = Live(kind, 1, Band);
        {
            auto d = Open(kind, 1);
            QVERIFY(d);
            QApplication::setActiveWindow(d.get());
            NumSpin *box = d->Row(Band)->GainSpin();
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            box->textEditor()->setText("-7");
        }
        QCOMPARE(std::memcmp(&Live(kind, 1, Band), &before, sizeof before), 0);
    }
}

namespace {

// Each writes band 2 of input 3 (or its crossover) as a window's edit would.
int ChildScenario(const QString &name)
{
    FlatModel();
    if (name == "bare-bands") {
        ModelLocker lock;
        BandsOf(TestCurGroup(), CHKindIn, 3)[2].Gain = 700;
    } else if (name == "bare-crossover") {
        ModelLocker lock;
        HLPFOf(TestCurGroup(), CHKindIn, 3)->HiFreq = 500;
    } else if (name == "refused-edit") {
        DataLockFlg = 1;
        TuningEdit edit;
        BandsOf(TestCurGroup(), CHKindIn, 3)[2].Gain = 700;
    } else if (name == "guarded") {
        TuningEdit edit;
        BandsOf(TestCurGroup(), CHKindIn, 3)[2].Gain = 700;
        // Reading needs no edit.
        ModelLocker lock;
        return BandsOf(std::as_const(CurGroup), CHKindIn, 3)[2].Gain == 700 ? 0 : 3;
    } else if (name == "worker") {
        std::thread worker([] {
            ModelLocker lock;
            BandsOf(TestCurGroup(), CHKindIn, 3)[2].Gain = 700;
        });
        worker.join();
    } else {
        return 2;
    }
    return 0;
}

} // namespace

TRV_QTEST_MAIN_WITH_CHILD(TestEQDialogs, ChildScenario)
#include "tst_eqdialogs.moc"
