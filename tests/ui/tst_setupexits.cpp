// Every way out of every set-up page: the dialog result, the guide marks and
// pending values it leaves for the sequence, and the signals it sends. The
// marks start stale (a Clear's custom mark, the menu's mark) so an exit that
// forgets one shows here.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "support/TestTuning.h"

#include <QSignalSpy>
#include <memory>

namespace {

QMap<QString, int> Marks()
{
    ModelLocker lock;
    return {{"guide", ShowGuideFlg},      {"step", int(GuideInStepFlg)}, {"menu", GuideByMenuFlg},
            {"custom", ToCustomFlg},      {"closed", WizardClosedFlg},   {"hiskip", HiAUXSkipFlg},
            {"countskip", CustomSkipFlg}, {"outskip", OutModeSkipFlg},   {"outprev", OutModePrevFlg},
            {"keep", KeepInputSetupFlg},  {"pendhi", PendHiLevelType},   {"pendaux", PendAUXType},
            {"pendout", PendOutMode},     {"pending", InputModeType},    {"hi", SysData.HiLevelType},
            {"aux", SysData.AUXType},     {"out", SysData.OutModeType}};
}

std::unique_ptr<QDialog> MakePage(const QString &page)
{
    if (page == "S") {
        auto d = std::make_unique<AudioSetDlg>();
        d->SetGuideMode(ShowGuideFlg != 0);
        return d;
    }
    if (page == "I") return std::make_unique<HiAUX_SelectDlg>();
    if (page == "O") return std::make_unique<SetOutputModeDlg>();
    auto d = std::make_unique<ChannelCustomDlg>();
    d->SetCustomType(page == "N" ? 4 : 3);
    return d;
}

} // namespace

class TestSetupExits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { ResetSetupState(); }
    void exits_data();
    void exits();
    void clearedLayoutThenGuideBack();
    void backFromOutputWhileConnected();
};

void TestSetupExits::exits_data()
{
    QTest::addColumn<QString>("page"); // S source, I input type, O output, C input counts, N output count
    QTest::addColumn<bool>("guide");   // built during the guide
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("emits"); // closeDlg, resetMQ or nothing
    QTest::addColumn<QString>("expect");

    // Source page (stored main source 4, stored templates 0).
    QTest::newRow("S next") << "S" << true << "src=2 next" << 1 << "closeDlg"
                            << "guide=1 step=1 menu=0 custom=0 keep=0 pending=2";
    QTest::newRow("S skip") << "S" << true << "src=2 skip" << 1 << ""
                            << "guide=1 step=1 menu=1 custom=0 keep=1 pending=4";
    QTest::newRow("S close") << "S" << true << "src=2 close" << 0 << "closeDlg"
                             << "guide=0 step=0 menu=0 custom=0 closed=0";
    QTest::newRow("S close, modeless") << "S" << false << "close" << 0 << "closeDlg"
                                       << "guide=0 step=0 menu=0 custom=0 closed=0";
    // Input-type page.
    QTest::newRow("I next") << "I" << true << "hi=5 aux=1 next" << 1 << "resetMQ"
                            << "guide=1 step=1 menu=1 custom=0 pendhi=5 pendaux=1 hi=0 aux=0 pending=4";
    QTest::newRow("I next, full template") << "I" << true << "hi=16 next" << 1 << "resetMQ"
                                           << "guide=1 pendhi=16 pendaux=0 pending=3";
    QTest::newRow("I skip") << "I" << true << "hi=5 skip" << 1 << ""
                            << "guide=1 step=1 custom=0 hiskip=1 pendhi=0";
    QTest::newRow("I back") << "I" << true << "prev" << 0 << ""
                            << "guide=1 step=1 menu=1 custom=0 closed=0 hiskip=0";
    QTest::newRow("I close") << "I" << true << "close" << 0 << ""
                             << "guide=0 step=0 menu=0 custom=0 closed=1";
    QTest::newRow("I clear") << "I" << false << "clear" << 0 << ""
                             << "guide=0 custom=1 closed=0 hi=0 aux=0 pendhi=0";
    // Output page.
    QTest::newRow("O next") << "O" << true << "out=7 next" << 1 << ""
                            << "guide=0 step=0 menu=0 custom=0 pendout=7 out=0 outskip=0";
    QTest::newRow("O skip") << "O" << true << "out=7 skip" << 1 << ""
                            << "guide=0 step=0 menu=0 custom=0 pendout=0 outskip=1";
    QTest::newRow("O back") << "O" << true << "prev" << 0 << ""
                            << "guide=1 step=1 menu=1 custom=0 closed=0 outprev=1";
    QTest::newRow("O close") << "O" << true << "close" << 0 << ""
                             << "guide=0 step=0 menu=0 custom=0 closed=0 outprev=0";
    QTest::newRow("O clear") << "O" << false << "clear" << 0 << ""
                             << "guide=0 custom=1 closed=0 out=0 pendout=0 outprev=0";
    // Input counts.
    QTest::newRow("C next") << "C" << true << "auxcount=8 hicount=4 next" << 1 << ""
                            << "guide=1 step=1 menu=1 custom=0 countskip=0";
    QTest::newRow("C skip") << "C" << true << "skip" << 1 << ""
                            << "guide=1 step=1 menu=1 custom=0 countskip=1";
    QTest::newRow("C back") << "C" << true << "prev" << 0 << ""
                            << "guide=1 step=1 menu=1 custom=0 closed=0";
    QTest::newRow("C close") << "C" << true << "close" << 0 << ""
                             << "guide=0 step=0 menu=0 custom=0 closed=1";
    // Output count.
    QTest::newRow("N next") << "N" << true << "outcount=5 next" << 1 << ""
                            << "guide=1 step=1 menu=1 custom=0 countskip=0";
    QTest::newRow("N skip") << "N" << true << "skip" << 1 << ""
                            << "guide=0 step=0 menu=0 custom=0 countskip=1";
    QTest::newRow("N back") << "N" << true << "prev" << 0 << ""
                            << "guide=1 step=1 custom=0 closed=0";
    QTest::newRow("N close") << "N" << true << "close" << 0 << ""
                             << "guide=0 step=0 menu=0 custom=0 closed=1";
}

void TestSetupExits::exits()
{
    QFETCH(QString, page);
    QFETCH(bool, guide);
    QFETCH(QString, action);
    QFETCH(int, result);
    QFETCH(QString, emits);
    QFETCH(QString, expect);

    if (action == "clear") {
        // Clear is offered only for a stored template.
        ModelLocker lock;
        TestSysData().HiLevelType = 5;
        TestSysData().AUXType = 1;
        TestSysData().OutModeType = 7;
    }
    ShowGuideFlg = guide ? 1 : 0;
    GuideInStepFlg = guide ? 1 : 0;
    const std::unique_ptr<QDialog> dlg = MakePage(page);
    // Stale marks from earlier steps: a refused Clear, the menu's guide.
    ToCustomFlg = 1;
    GuideByMenuFlg = 1;

    std::unique_ptr<QSignalSpy> spy;
    if (emits == "closeDlg") spy = std::make_unique<QSignalSpy>(dlg.get(), SIGNAL(closeDlg()));
    if (emits == "resetMQ") spy = std::make_unique<QSignalSpy>(dlg.get(), SIGNAL(resetMQ()));
    QSignalSpy mq(dlg.get(), SIGNAL(resetMQ()));
    dlg->show();
    for (const QString &a : action.split(' ', Qt::SkipEmptyParts)) PlayAction(dlg.get(), a);
    QCOMPARE(dlg->result(), result);
    QVERIFY(dlg->isHidden());
    if (spy) QTRY_COMPARE(spy->count(), 1);
    // Only Next on the input page resets the running light.
    QCOMPARE(mq.isValid() ? mq.count() : 0, emits == "resetMQ" ? 1 : 0);

    const QMap<QString, int> now = Marks();
    for (const QString &kv : expect.split(' ', Qt::SkipEmptyParts)) {
        const QString key = kv.section('=', 0, 0);
        QVERIFY2(now.contains(key), qPrintable(key));
        QCOMPARE(QString("%1=%2").arg(key).arg(now[key]), kv);
    }
}

void TestSetupExits::clearedLayoutThenGuideBack()
{
    // Clear on the output page, then the guide: Back on the input page goes
    // back to the source page, not on as if that page had been cleared.
    SetupSequence seq;
    ScriptedPages run(seq, {"out=7 next", "clear", "next", "prev", "close"});
    seq.ShowOutputModeSelect();
    seq.ShowOutputModeSelect();
    QCOMPARE(ToCustomFlg, uint8_t(0));
    ShowGuideFlg = 1;
    seq.ShowFirstGuide();
    QCOMPARE(run.visited.join(""), QString("OOSIS"));
    QVERIFY(run.steps.isEmpty());
}

void TestSetupExits::backFromOutputWhileConnected()
{
    // Connected, the loading overlay opens the output step once the input
    // configuration is sent. Back from it and new templates: the guide waits
    // for that overlay again instead of ending without an output layout.
    USBConnected = 1;
    SetupSequence seq;
    ScriptedPages run(seq, {"next", "hi=2 aux=2 next", "prev", "hi=1 aux=1 next", "out=1 next"});
    ShowGuideFlg = 1;
    seq.ShowFirstGuide();
    QCOMPARE(run.visited.join(""), QString("SI"));
    for (int overlay = 0; overlay < 2; ++overlay) {
        QVERIFY(ShowGuideFlg && GuideInStepFlg); // what the overlay looks at
        Req_Batch = 0;
        seq.ShowOutputModeSelect();
    }
    QCOMPARE(run.visited.join(""), QString("SIOIO"));
    QVERIFY(run.steps.isEmpty());
    QCOMPARE(int(ShowGuideFlg), 0);
    QCOMPARE(int(GuideInStepFlg), 0);
    QCOMPARE(OutModePrevFlg, uint8_t(0));
    ModelLocker lock;
    QCOMPARE(int(SysData.HiLevelType), 1);
    QCOMPARE(int(SysData.OutModeType), 1);
    USBConnected = 0;
}

QTEST_MAIN(TestSetupExits)
#include "tst_setupexits.moc"
