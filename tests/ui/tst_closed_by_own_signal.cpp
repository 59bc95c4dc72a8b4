// A window that asks to be closed with its own signal is deleted only once
// that signal's emitter has returned: the code that clicked its close button
// still uses it after the click (as Qt's own button handling may), and under
// AddressSanitizer a window deleted inside the emit is a use after free.
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "eq/EQDlgBase.h"
#include "eq/HLPFDlgBase.h"
#include "shell/Zentor.h"
#include "tools/MCUPresetDlg.h"
#include "tools/SignalGenDlg.h"

#include <QAbstractButton>
#include <QPointer>
#include <QtTest>
#include <functional>

class TestClosedByOwnSignal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { InitDefaultData(); }
    void deletedAfterTheEmitterReturns_data();
    void deletedAfterTheEmitterReturns();
};

using Opener = std::function<QWidget *(Zentor &)>;
Q_DECLARE_METATYPE(Opener)

void TestClosedByOwnSignal::deletedAfterTheEmitterReturns_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("closeButton");
    QTest::newRow("input EQ") << Opener([](Zentor &w) -> QWidget * {
        w.ShowInputEQDlg(2);
        return w.eqDialog(CHKindIn, 2);
    }) << "QB_Close";
    QTest::newRow("output EQ") << Opener([](Zentor &w) -> QWidget * {
        w.SLOT_ShowOutputEQDlg(3);
        return w.eqDialog(CHKindOut, 3);
    }) << "QB_Close";
    QTest::newRow("input crossover") << Opener([](Zentor &w) -> QWidget * {
        w.ShowInputHLPFDlg(1);
        return w.crossoverDialog(CHKindIn, 1);
    }) << "QB_Close";
    QTest::newRow("output crossover") << Opener([](Zentor &w) -> QWidget * {
        w.SLOT_ShowOutputHLPFDlg(4);
        return w.crossoverDialog(CHKindOut, 4);
    }) << "QB_Close";
    QTest::newRow("generator") << Opener([](Zentor &w) -> QWidget * {
        w.SLOT_Show_SignalGenDlg();
        return w.signalGenerator();
    }) << "QB_CloseDlg";
    QTest::newRow("preset window") << Opener([](Zentor &w) -> QWidget * {
        w.presetPane()->findChild<QAbstractButton *>("QB_Read_MCUPreset")->click();
        return w.presetPane()->presetWindow();
    }) << "QB_CloseDlg";
}

void TestClosedByOwnSignal::deletedAfterTheEmitterReturns()
{
    QFETCH(Opener, open);
    QFETCH(QString, closeButton);
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *dlg = open(w);
    QVERIFY(dlg);
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QPointer<QWidget> alive(dlg);
    auto *button = dlg->findChild<QAbstractButton *>(closeButton);
    QVERIFY(button);
    button->click();
    // The emitter goes on with the window after its signal.
    QVERIFY(dlg->isHidden());
    QCOMPARE(dlg->findChild<QAbstractButton *>(closeButton), button);
    QVERIFY(alive);
    QTRY_VERIFY(!alive);
}

QTEST_MAIN(TestClosedByOwnSignal)
#include "tst_closed_by_own_signal.moc"
