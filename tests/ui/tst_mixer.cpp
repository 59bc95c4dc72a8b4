// The mixer: cell edits, which cells and captions are live, keyboard stepping
// between cells, the maximise button, and a look in both languages.
#include "SetupTestHelpers.h"
#include "UiTestHelpers.h"
#include "setup/MixControl.h"
#include "setup/MixInputDlg.h"
#include "setup/MixRouteWidget.h"
#include "shell/SetLanguage.h"
#include "shell/Theme.h"
#include "support/TestTuning.h"
#include "widgets/CustomSlider.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScreen>
#include <cstring>

namespace {

QList<int> Range(int from, int to)
{
    QList<int> l;
    for (int i = from; i <= to; ++i) l << i;
    return l;
}

void SetActive(const QList<int> &in, const QList<int> &out, int mainSource)
{
    ModelLocker lock;
    ActiveInList = in;
    ActiveOutList = out;
    TestSysData().MainSource = uint8_t(mainSource);
    for (int k = 0; k < 5; ++k) TestSysData().SourceEnable[k] = 1;
}

bool Press(MixInputDlg &d, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    return d.KeyMoveSpinFocus(&e);
}

NumSpin *Spin(MixInputDlg &d, int out, int row)
{
    return d.column(out)->cell(row)->spin();
}

} // namespace

class TestMixer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init()
    {
        ResetSetupState();
        SetActive(Range(0, 18), Range(0, 15), 3);
    }
    void cleanup() { SetLanguage::instance()->setLanguage(2); }

    void cellEdits();
    void enabling_data();
    void enabling();
    void keyStepping();
    void paintedLevels_data();
    void paintedLevels();
    void maximiseButton();
    void runsModally();
    void looks();
};

void TestMixer::cellEdits()
{
    {
        ModelLocker lock;
        TestCurGroup().Out[4].MixLevel[9] = 30;
        TestCurGroup().Out[4].MixLevel[10] = 180; // from a file: out of range
    }
    MixInputDlg d;
    MixControl *cell = d.column(4)->cell(9);
    QCOMPARE(cell->ui.QSlider_Mix->value(), 30);
    QCOMPARE(cell->spin()->value(), 30);
    // Shown as 100, kept as stored until the user edits it.
    MixControl *high = d.column(4)->cell(10);
    QCOMPARE(high->ui.QSlider_Mix->value(), 100);
    QCOMPARE(high->spin()->value(), 100);
    QCOMPARE(int(CurGroup.Out[4].MixLevel[10]), 180);
    QVERIFY(!high->spin()->rangeWarningPending());

    // Slider: writes the byte and the box, and nothing else in the tuning.
    const Group_Data before = CurGroup;
    cell->ui.QSlider_Mix->setValue(55);
    QCOMPARE(int(CurGroup.Out[4].MixLevel[9]), 55);
    QCOMPARE(cell->spin()->value(), 55);
    Group_Data expect = before;
    expect.Out[4].MixLevel[9] = 55;
    QVERIFY(std::memcmp(&expect, &CurGroup, sizeof expect) == 0);

    // The box: a typed value is committed and the slider follows.
    NumSpin *spin = cell->spin();
    spin->textEditor()->setText("72");
    spin->commitText();
    QCOMPARE(int(CurGroup.Out[4].MixLevel[9]), 72);
    QCOMPARE(cell->ui.QSlider_Mix->value(), 72);
    // Beyond the range the box bounds it.
    spin->textEditor()->setText("250");
    spin->commitText();
    QCOMPARE(int(CurGroup.Out[4].MixLevel[9]), 100);

    // Editing the out-of-range cell writes a value within 0..100.
    high->ui.QSlider_Mix->setValue(99);
    QCOMPARE(int(CurGroup.Out[4].MixLevel[10]), 99);

    // While locked nothing is written.
    DataLockFlg = 1;
    cell->ui.QSlider_Mix->setValue(5);
    QCOMPARE(int(CurGroup.Out[4].MixLevel[9]), 100);
    DataLockFlg = 0;
}

void TestMixer::enabling_data()
{
    QTest::addColumn<QList<int>>("activeIn");
    QTest::addColumn<QList<int>>("activeOut");
    QTest::addColumn<int>("mainSource");
    QTest::addColumn<QList<int>>("deadRows");    // in every live column
    QTest::addColumn<QList<int>>("deadOutputs"); // whole column off, caption dimmed
    QTest::addColumn<QStringList>("icons");      // expected names of the icons listed as "index=name"

    const QList<int> allIn = Range(0, 18), allOut = Range(0, 15);
    QTest::newRow("high level, all live") << allIn << allOut << 3 << QList<int>{6, 7} << QList<int>{}
                                          << QStringList{"0=Opt_ico", "1=Coa_ico", "3=AUX_ico"};
    QTest::newRow("optical excludes coaxial") << allIn << allOut << 0 << QList<int>{2, 3, 6, 7}
                                              << QList<int>{} << QStringList{"1=Dis_Coa_ico", "0=Opt_ico"};
    QTest::newRow("coaxial excludes optical") << allIn << allOut << 1 << QList<int>{0, 1, 6, 7}
                                              << QList<int>{} << QStringList{"0=Dis_Opt_ico", "1=Coa_ico"};
    QList<int> noFive = allIn;
    noFive.removeAll(5);
    noFive.removeAll(2);
    QTest::newRow("analogue input 3 and Bluetooth missing")
        << noFive << allOut << 3 << QList<int>{4, 5, 6, 7, 10} << QList<int>{}
        << QStringList{"4=Dis_AUX_ico", "3=AUX_ico", "2=BLE_ico"};
    QTest::newRow("outputs 3 and 15 missing")
        << allIn << QList<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << 3 << QList<int>{6, 7}
        << QList<int>{3, 15} << QStringList{};
    QTest::newRow("no output") << allIn << QList<int>{} << 3 << QList<int>{6, 7} << allOut << QStringList{};
    QTest::newRow("no input") << QList<int>{} << allOut << 3 << Range(0, 23) << QList<int>{}
                              << QStringList{"3=Dis_AUX_ico", "10=Dis_AUX_ico"};
}

void TestMixer::enabling()
{
    QFETCH(QList<int>, activeIn);
    QFETCH(QList<int>, activeOut);
    QFETCH(int, mainSource);
    QFETCH(QList<int>, deadRows);
    QFETCH(QList<int>, deadOutputs);
    QFETCH(QStringList, icons);
    SetActive(activeIn, activeOut, mainSource);
    {
        ModelLocker lock;
        for (int j = 0; j < OutCHCount; ++j)
            for (int r = 0; r < MixRowCount; ++r)
                TestCurGroup().Out[j].MixLevel[r] = uint8_t(r == 6 || r == 7 ? 0 : (j * 7 + r * 3) % 101);
    }
    const Group_Data before = CurGroup;
    MixInputDlg d;
    for (int j = 0; j < OutCHCount; ++j) {
        for (int r = 0; r < MixRowCount; ++r) {
            MixControl *c = d.column(j)->cell(r);
            const bool dead = deadOutputs.contains(j) || deadRows.contains(r);
            QVERIFY2(c->isEnabled() == !dead, qPrintable(QString("out %1 row %2").arg(j).arg(r)));
            // A disabled cell still shows its level.
            QCOMPARE(c->spin()->value(),
                     r == 6 || r == 7 ? 0 : (j * 7 + r * 3) % 101); // rows 6, 7: no source
        }
        QCOMPARE(d.columnCaption(j)->currentColour(),
                 QString(deadOutputs.contains(j) ? "#313d49" : "#85a3c2"));
    }
    for (int r = 0; r < MixRowCount; ++r) {
        if (r == 6 || r == 7) {
            QVERIFY(d.rowCaption(r)->isHidden());
            continue;
        }
        QCOMPARE(d.rowCaption(r)->currentColour(), QString(deadRows.contains(r) ? "#313d49" : "#85a3c2"));
    }
    for (const QString &icon : icons)
        QCOMPARE(d.iconName(icon.section('=', 0, 0).toInt()), icon.section('=', 1));
    // Disabling changes no level; a refresh shows the model both ways: what
    // becomes possible is enabled and lit again.
    QVERIFY(std::memcmp(&before, &CurGroup, sizeof before) == 0);
    SetActive(Range(0, 18), Range(0, 15), 3);
    d.InitMixData();
    for (int j = 0; j < OutCHCount; ++j) {
        for (int r = 0; r < MixRowCount; ++r)
            if (r != 6 && r != 7)
                QVERIFY2(d.column(j)->cell(r)->isEnabled(),
                         qPrintable(QString("out %1 row %2").arg(j).arg(r)));
        QCOMPARE(d.columnCaption(j)->currentColour(), QString("#85a3c2"));
    }
    for (int r = 0; r < MixRowCount; ++r)
        if (r != 6 && r != 7) QCOMPARE(d.rowCaption(r)->currentColour(), QString("#85a3c2"));
    QCOMPARE(d.iconName(0), QString("Opt_ico"));
    QCOMPARE(d.iconName(1), QString("Coa_ico"));
    for (int k = 3; k < 11; ++k) QCOMPARE(d.iconName(k), QString("AUX_ico"));
}

void TestMixer::keyStepping()
{
    SetActive(Range(0, 18), Range(0, 15), 0); // rows 2, 3 off
    MixInputDlg d;
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));

    // Nothing focused: not handled.
    QVERIFY(!Press(d, Qt::Key_Right));

    Spin(d, 0, 0)->setFocus();
    QVERIFY(Spin(d, 0, 0)->hasFocus());
    QVERIFY(d.column(0)->cell(0)->isHighlighted());
    QVERIFY(Press(d, Qt::Key_Right));
    QVERIFY(Spin(d, 0, 1)->hasFocus());
    QVERIFY(!d.column(0)->cell(0)->isHighlighted());
    QVERIFY(Press(d, Qt::Key_Right)); // rows 2, 3 (coaxial) and 6, 7 are skipped
    QVERIFY(Spin(d, 0, 4)->hasFocus());
    QVERIFY(Press(d, Qt::Key_Left));
    QVERIFY(Spin(d, 0, 1)->hasFocus());
    QVERIFY(Press(d, Qt::Key_Left));
    QVERIFY(Press(d, Qt::Key_Left)); // the first wraps to the last
    QVERIFY(Spin(d, 15, 23)->hasFocus());
    QVERIFY(Press(d, Qt::Key_Right)); // and back
    QVERIFY(Spin(d, 0, 0)->hasFocus());

    // From the end of a column to the top of the next; Return commits first.
    Spin(d, 2, 23)->setFocus();
    Spin(d, 2, 23)->textEditor()->setText("42");
    QVERIFY(Press(d, Qt::Key_Return));
    QCOMPARE(int(CurGroup.Out[2].MixLevel[23]), 42);
    QVERIFY(Spin(d, 3, 0)->hasFocus());
    Spin(d, 3, 0)->textEditor()->setText("17");
    QVERIFY(Press(d, Qt::Key_Enter));
    QCOMPARE(int(CurGroup.Out[3].MixLevel[0]), 17);
    QVERIFY(Spin(d, 3, 1)->hasFocus());

    QVERIFY(!Press(d, Qt::Key_Up));
    QVERIFY(!Press(d, Qt::Key_Down));
    QVERIFY(Spin(d, 3, 1)->hasFocus());
}

// A cell paints its level as its number box would show it, until a click or
// the slider brings the box.
void TestMixer::paintedLevels_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("default") << 0;
    QTest::newRow("KX") << 1;
}

void TestMixer::paintedLevels()
{
    QFETCH(int, theme);
    int32_t id = theme;
    applyThemeStyle(id);
    const auto restore = qScopeGuard([] { LoadDefaultTheme(); });
    SetActive(Range(0, 18), Range(0, 15), 0); // rows 2, 3 off
    const int levels[] = {0, 7, 42, 99, 100};
    {
        ModelLocker lock;
        for (int k = 0; k < 5; ++k) TestCurGroup().Out[1].MixLevel[8 + k] = uint8_t(levels[k]);
        TestCurGroup().Out[1].MixLevel[2] = 64;
    }
    MixInputDlg d;
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Seen through the window, as the screen gets it.
    const auto look = [&d](const MixControl *c) {
        return d.grab(QRect(c->mapTo(&d, QPoint(0, 0)), c->size())).toImage();
    };
    for (int row : {8, 9, 10, 11, 12, 2}) {
        MixControl *c = d.column(1)->cell(row);
        QVERIFY(!c->hasSpin());
        const QImage painted = look(c);
        c->spin();
        QVERIFY2(look(c) == painted, qPrintable(QString("row %1").arg(row)));
    }
    // A level that changes is painted anew.
    MixControl *c = d.column(3)->cell(9);
    const QImage zero = look(c);
    c->ShowLevel(58);
    const QImage painted = look(c);
    QVERIFY(painted != zero);
    QCOMPARE(c->spin()->value(), 58);
    QVERIFY(look(c) == painted);

    // A click on the number makes the box and gives it the focus; so does a click on the slider.
    MixControl *cell = d.column(5)->cell(10);
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(10, cell->height() / 2));
    QVERIFY(cell->hasSpin());
    QVERIFY(cell->spin()->hasFocus());
    QVERIFY(cell->isHighlighted());
    MixControl *next = d.column(5)->cell(11);
    QTest::mouseClick(next->ui.QSlider_Mix, Qt::LeftButton);
    QVERIFY(next->hasSpin());
    QVERIFY(next->spin()->hasFocus());
    // A disabled cell makes no box.
    QTest::mouseClick(d.column(5)->cell(2), Qt::LeftButton, {}, QPoint(10, 12));
    QVERIFY(!d.column(5)->cell(2)->hasSpin());
}

void TestMixer::maximiseButton()
{
    MixInputDlg d;
    d.show();
    QVERIFY(!d.frame()->isMaximised());
    const QRect normal = d.geometry();
    d.ui.btnMenu_Max->click();
    QVERIFY(d.frame()->isMaximised());
    QVERIFY(d.ui.btnMenu_Max->isSelected());
    // The whole available area (never less than the window's minimum), at its corner.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(d.geometry().topLeft(), avail.topLeft());
    QCOMPARE(d.size(), avail.size().expandedTo(d.minimumSize()));
    // Nothing caps it on a screen larger than full HD.
    QVERIFY(d.maximumWidth() >= 3840 && d.maximumHeight() >= 2160);
    d.ui.btnMenu_Max->click();
    QVERIFY(!d.frame()->isMaximised());
    QVERIFY(!d.ui.btnMenu_Max->isSelected());
    QCOMPARE(d.geometry(), normal);
}

void TestMixer::runsModally()
{
    MixInputDlg d;
    bool wasModal = false;
    OnNextModal([&](QWidget *w) {
        wasModal = w == &d;
        d.ui.btnMenu_Close->click(); // the only way out
    });
    const TestOwnWait own; // the dialog's exec() under test
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(wasModal);
}

void TestMixer::looks()
{
    {
        ModelLocker lock;
        for (int k = 0; k < AnalogInCount; ++k) InCHName[3 + k] = QString("IN%1").arg(k + 1);
        for (int j = 0; j < OutCHCount; ++j) OutCHName[j] = QString("CH%1").arg(j + 1);
        for (int j = 0; j < OutCHCount; ++j) TestCurGroup().Out[j].MixLevel[8 + j % 16] = 100;
        TestSysData().InPairHiLevel[0] = 1;
    }
    QList<int> in = Range(0, 18);
    in.removeAll(18);
    SetActive(in, Range(0, 13), 0);
    for (int lang : {2, 1}) {
        SetLanguage::instance()->setLanguage(lang);
        LangType = lang;
        MixInputDlg d;
        d.show();
        QCOMPARE(MixRowName[0], lang == 1 ? QString("Optical-L") : QString("光纤左"));
        QCOMPARE(d.rowCaption(5)->text(), lang == 1 ? QString("BLE-R") : QString("蓝牙右"));
        QCOMPARE(d.rowCaption(8)->text(), QString("IN1"));
        // Row captions sit beside their cells, column captions under their columns.
        for (int r : {0, 8, 23}) {
            // The captions follow the layout 50 ms after a resize.
            const MixControl *c = d.column(0)->cell(r);
            const auto off = [&] {
                const int cellMid = c->mapTo(d.ui.MixWidgetContents, QPoint(0, c->height() / 2)).y();
                return std::abs(d.rowCaption(r)->geometry().center().y() - cellMid);
            };
            QTRY_VERIFY2(off() <= 3, qPrintable(QString::number(off())));
        }
        for (int j : {0, 15}) {
            const MixRouteWidget *col = d.column(j);
            const auto off = [&] {
                return std::abs(d.columnCaption(j)->geometry().center().x() -
                                col->mapTo(&d, QPoint(col->width() / 2, 0)).x());
            };
            QTRY_VERIFY2(off() <= 6, qPrintable(QString::number(off())));
        }
        // Every icon and the banner have their pictures.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->size() == QSize(36, 36) || l->objectName() == "MixOutputBanner")
                QVERIFY2(!l->pixmap(Qt::ReturnByValue).isNull(), qPrintable(l->objectName()));
        MaybeSaveGrab(&d, QString("MixInputDlg_%1").arg(lang == 1 ? "en" : "zh"));
    }
    // A language change while open renames the source rows and their tool tips.
    MixInputDlg d;
    SetLanguage::instance()->setLanguage(2);
    QTRY_COMPARE(d.rowCaption(2)->text(), QString("同轴左"));
    QCOMPARE(d.column(3)->cell(2)->toolTip(), QString("同轴左"));
    QCOMPARE(d.windowTitle(), QString("混音混频"));
}

QTEST_MAIN(TestMixer)
#include "tst_mixer.moc"
