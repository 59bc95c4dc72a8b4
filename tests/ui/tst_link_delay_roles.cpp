// The time-alignment dialog follows the outputs' speaker roles: after roles
// change on the strips, a value typed into a position's delay box reaches the
// output that holds the position, in the model and in the processor, and every
// box shows its output's delay.
#include "StripFixture.h"
#include "UiTestHelpers.h"
#include "channels/CH_Map_Button.h"
#include "channels/DelayDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct RoleChange
{
    int out;
    int role;
};

int ModelDelay(int ch)
{
    ModelLocker lock;
    return CurGroup.Out[ch].Delay;
}

int ModelRole(int ch)
{
    ModelLocker lock;
    return SysData.OutRole[ch];
}

} // namespace

Q_DECLARE_METATYPE(QList<RoleChange>)

class TestLinkDelayRoles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typedDelayReachesTheOutputOfItsPosition_data();
    void typedDelayReachesTheOutputOfItsPosition();
    void layoutPageRebindsTheBoxes();
};

void TestLinkDelayRoles::initTestCase()
{
    LoadDefaultTheme();
    WriteCloseGuideFlg(true);
    QSettings(OrgName, "USB").clear();
}

void TestLinkDelayRoles::typedDelayReachesTheOutputOfItsPosition_data()
{
    // Default roles: output 12 holds 19 (front centre tweeter), 13 holds 20.
    QTest::addColumn<bool>("openFirst"); // the dialog is open while the roles change
    QTest::addColumn<QList<RoleChange>>("changes");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("out"); // the output the box must edit
    QTest::newRow("moved, dialog open") << true << QList<RoleChange>{{12, 24}} << "QSP_Delay_24" << 12;
    QTest::newRow("moved, dialog opened after")
        << false << QList<RoleChange>{{12, 24}} << "QSP_Delay_24" << 12;
    QTest::newRow("to none and back") << true << QList<RoleChange>{{12, 0}, {12, 19}} << "QSP_Delay_19" << 12;
    QTest::newRow("away and back") << true << QList<RoleChange>{{12, 27}, {12, 19}} << "QSP_Delay_19" << 12;
    QTest::newRow("joins a position, set A") << true << QList<RoleChange>{{12, 20}} << "QSP_Delay_20" << 12;
    QTest::newRow("joins a position, set B") << true << QList<RoleChange>{{12, 20}} << "QSP_DelayB_20" << 13;
    QTest::newRow("partner leaves set B")
        << true << QList<RoleChange>{{12, 20}, {13, 21}} << "QSP_Delay_20" << 12;
    QTest::newRow("swapped") << true << QList<RoleChange>{{12, 27}, {13, 19}, {12, 20}} << "QSP_Delay_20"
                             << 12;
    QTest::newRow("swapped, other") << true << QList<RoleChange>{{12, 27}, {13, 19}, {12, 20}}
                                    << "QSP_Delay_19" << 13;
}

void TestLinkDelayRoles::typedDelayReachesTheOutputOfItsPosition()
{
    QFETCH(bool, openFirst);
    QFETCH(QList<RoleChange>, changes);
    QFETCH(QString, box);
    QFETCH(int, out);

    InitDefaultData();
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    DelayUnit = DelayUnitMs;
    for (int ch = 0; ch < OutCHCount; ++ch) TestCurGroup().Out[ch].Delay = int16_t(10 * ch);
    SimProcessor sim;
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    {
        Zentor w;
        qApp->installEventFilter(&w); // the keys go through the main window, as in the program
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QSignalSpy refreshed(&w, &Zentor::refreshed);
        w.SLOT_AutoConnectUSB();
        QVERIFY(USBConnected.load());
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        w.SLOT_ResetOutCtrl_Postion();

        auto openDialog = [&] {
            w.SLOT_ShowDelayDlg(out);
            QVERIFY(w.delayDialog());
        };
        if (openFirst) openDialog();
        for (const RoleChange &c : changes) {
            CH_Map_Button *button = w.outputStrip(c.out)->RoleButton();
            QApplication::setActiveWindow(&w);
            OnNextPopup([&](QMenu *) { button->RoleAction(c.role)->trigger(); });
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(ModelRole(c.out), c.role);
        }
        if (!openFirst) openDialog();
        // What the installer sees once the event loop has run: the views follow.
        ModelChanges::Flush();
        DelayDlg *dlg = w.delayDialog();
        QVERIFY(dlg);

        auto *b = dlg->findChild<NumSpin *>(box);
        QVERIFY(b);
        // An open dialog follows the role change once the model's change signal arrives.
        QTRY_VERIFY(!b->isHidden());
        QTRY_COMPARE(b->value(), ModelDelay(out));
        // Typed as the installer does: focus, text, Return, then elsewhere.
        QApplication::setActiveWindow(dlg);
        QTRY_VERIFY(dlg->isActiveWindow());
        b->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(b->hasFocus());
        b->selectAll();
        QTest::keyClicks(b, "2");
        QTest::keyClick(b, Qt::Key_Return);
        if (b->hasFocus()) b->clearFocus();
        QCOMPARE(ModelDelay(out), 192);
        QCOMPARE(b->value(), 192);
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.group(0).Out[out].Delay), 192, 30000);

        // Every box shows what a rebuild from the model shows.
        QList<int> shown, rebuilt;
        for (NumSpin *s : dlg->controls().boxes) shown << (s->isHidden() ? -1 : s->value());
        dlg->UpdateCtrls();
        for (NumSpin *s : dlg->controls().boxes) rebuilt << (s->isHidden() ? -1 : s->value());
        QCOMPARE(shown, rebuilt);
        for (int ch = 0; ch < OutCHCount; ++ch)
            if (ch != out) QCOMPARE(ModelDelay(ch), 10 * ch);
    }
    SetHidTransportFactory(nullptr);
}

void TestLinkDelayRoles::layoutPageRebindsTheBoxes()
{
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    DelayUnit = DelayUnitMs;
    for (int ch = 0; ch < OutCHCount; ++ch) TestCurGroup().Out[ch].Delay = int16_t(10 * ch);
    SimProcessor sim;
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    {
        Zentor w;
        qApp->installEventFilter(&w); // the keys go through the main window, as in the program
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        QSignalSpy refreshed(&w, &Zentor::refreshed);
        w.SLOT_AutoConnectUSB();
        QVERIFY(USBConnected.load());
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
        w.SLOT_ResetOutCtrl_Postion();

        // The dialog open with the front centre tweeter (output 12) current.
        w.SLOT_ShowDelayDlg(12);
        QVERIFY(w.delayDialog());
        // Four outputs: front left and right full range, rear left and right.
        w.setupSequence()->pageRunner = [&](QDialog *page) {
            page->show();
            if (qobject_cast<SetOutputModeDlg *>(page)) {
                if (auto *tile = page->findChild<myPushButton *>("OutModeType2")) tile->click();
                if (auto *next = page->findChild<QPushButton *>("QB_next")) next->click();
            } else {
                page->close();
            }
            const int r = page->result();
            page->hide();
            return r;
        };
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(w.outputTitle()->findChild<QPushButton *>("QOutput_SetType"), Qt::LeftButton);
        QTRY_COMPARE(ModelRole(0), 6);
        QCOMPARE(ModelRole(12), 0);
        // The set-up page closes the child windows; opened again, the dialog shows the new layout.
        QTRY_VERIFY(!w.delayDialog());
        int before[OutCHCount];
        for (int ch = 0; ch < OutCHCount; ++ch) before[ch] = ModelDelay(ch);
        w.SLOT_ShowDelayDlg(2);
        DelayDlg *dlg = w.delayDialog();
        QVERIFY(dlg);
        QVERIFY(dlg->findChild<NumSpin *>("QSP_Delay_19")->isHidden());

        const QList<QPair<QString, int>> placed{
            {"QSP_Delay_6", 0}, {"QSP_Delay_12", 1}, {"QSP_Delay_15", 2}, {"QSP_Delay_18", 3}};
        for (const auto &[name, ch] : placed) {
            NumSpin *b = dlg->findChild<NumSpin *>(name);
            QVERIFY(!b->isHidden());
            QCOMPARE(b->mRoute, ch);
            QCOMPARE(b->value(), ModelDelay(ch));
        }
        QCOMPARE(DelayFocusOrder.size(), 4);

        NumSpin *b = dlg->findChild<NumSpin *>("QSP_Delay_15");
        QApplication::setActiveWindow(dlg);
        QTRY_VERIFY(dlg->isActiveWindow());
        b->setFocus(Qt::MouseFocusReason);
        b->selectAll();
        QTest::keyClicks(b, "3");
        QTest::keyClick(b, Qt::Key_Return);
        for (int ch = 0; ch < OutCHCount; ++ch) QCOMPARE(ModelDelay(ch), ch == 2 ? 288 : before[ch]);
        QTRY_COMPARE_WITH_TIMEOUT(int(sim.group(0).Out[2].Delay), 288, 30000);
    }
    SetHidTransportFactory(nullptr);
}

QTEST_MAIN(TestLinkDelayRoles)
#include "tst_link_delay_roles.moc"
