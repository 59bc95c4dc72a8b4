#include "ui/UiTestHelpers.h"
#include "widgets/NumSpin.h"

#include "core/ModelLock.h"
#include "core/Units.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

namespace {

void Configure(NumSpin &box, int type, int offset, double scale, int min, int max)
{
    box.setRange(min, max);
    box.setOffset(offset);
    if (scale != 0) box.setScale(scale);
    box.setDisplayType(type, true);
}

} // namespace

class TestNumSpin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }

    void showsValue_data();
    void showsValue();
    void takesTypedText_data();
    void takesTypedText();
    void committingShownTextKeepsValue_data();
    void committingShownTextKeepsValue();
    void stepsOnGrid_data();
    void stepsOnGrid();
    void outOfRangeWarnsAfterTheSetter();
    void warningRefusedUnderTheModelLock();
    void formRangeIsKept();
    void wheelOnlyWithFocus();
    void focusCommitsAndRestyles();
};

void TestNumSpin::showsValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("Q of the default bandwidth") << 0 << 0 << 0.0 << 295 << 133 << "1.007";
    QTest::newRow("band frequency") << 1 << 0 << 0.0 << 20000 << 1000 << "1000";
    QTest::newRow("band gain") << 2 << 600 << 10.0 << 720 << 635 << "3.5";
    QTest::newRow("band gain negative") << 2 << 600 << 10.0 << 720 << 564 << "-3.6";
    QTest::newRow("delay max is 20 ms") << 4 << 0 << 0.0 << 1920 << 1920 << "20.000";
    QTest::newRow("delay 1 ms") << 4 << 0 << 0.0 << 1920 << 96 << "1.000";
    QTest::newRow("delay 1 step") << 4 << 0 << 0.0 << 1920 << 1 << "0.010";
    QTest::newRow("cm of 1 ms") << 5 << 0 << 0.0 << 1920 << 96 << "35";
    QTest::newRow("cm of 20 ms") << 5 << 0 << 0.0 << 1920 << 1920 << "692";
    QTest::newRow("inch of 1 ms") << 6 << 0 << 0.0 << 1920 << 96 << "14";
    QTest::newRow("inch of 20 ms gets the half") << 6 << 0 << 0.0 << 1920 << 1920 << "273";
    QTest::newRow("generator volume") << 10 << 60 << 0.0 << 60 << 36 << "-24dB";
    QTest::newRow("mixer level") << 11 << 0 << 0.0 << 100 << 77 << "77";
    QTest::newRow("unknown type") << 13 << 0 << 0.0 << 100 << 5 << "null";
}

void TestNumSpin::showsValue()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(double, scale);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, text);
    NumSpin box;
    Configure(box, type, offset, scale, 0, max);
    box.setValue(value);
    QCOMPARE(box.text(), text);
}

void TestNumSpin::takesTypedText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("Q 1 is the next narrower entry") << 0 << 0 << 0.0 << 0 << 295 << "1" << 134;
    QTest::newRow("Q exactly on an entry") << 0 << 0 << 0.0 << 0 << 295 << "1.007" << 133;
    QTest::newRow("gain truncates toward zero") << 2 << 600 << 10.0 << 480 << 720 << "-3.57" << 564;
    QTest::newRow("gain above range clamps") << 2 << 600 << 10.0 << 480 << 720 << "15" << 720;
    QTest::newRow("ms beyond 20") << 4 << 0 << 0.0 << 0 << 1920 << "25" << 1920;
    QTest::newRow("ms negative") << 4 << 0 << 0.0 << 0 << 1920 << "-1" << 0;
    QTest::newRow("ms one") << 4 << 0 << 0.0 << 0 << 1920 << "1" << 96;
    QTest::newRow("ms rounds half up") << 4 << 0 << 0.0 << 0 << 1920 << "0.0053" << 1;
    QTest::newRow("cm of 1 ms") << 5 << 0 << 0.0 << 0 << 1920 << "35" << 97;
    QTest::newRow("cm beyond 20 ms") << 5 << 0 << 0.0 << 0 << 1920 << "700" << 1920;
    QTest::newRow("inch beyond 20 ms") << 6 << 0 << 0.0 << 0 << 1920 << "300" << 1920;
    QTest::newRow("inch negative") << 6 << 0 << 0.0 << 0 << 1920 << "-4" << 0;
    QTest::newRow("volume") << 10 << 60 << 0.0 << 0 << 60 << "-10" << 50;
    QTest::newRow("volume with its unit") << 10 << 60 << 0.0 << 0 << 60 << "-10dB" << 50;
    QTest::newRow("frequency truncates") << 7 << 0 << 0.0 << 20 << 20000 << "1000.9" << 1000;
    QTest::newRow("frequency above range clamps") << 7 << 0 << 0.0 << 20 << 20000 << "30000" << 20000;
    QTest::newRow("no digits") << 11 << 0 << 0.0 << 0 << 100 << "abc" << 0;
    QTest::newRow("huge volume keeps its sign") << 10 << 60 << 0.0 << 0 << 60 << "99999999999" << 60;
    QTest::newRow("huge number") << 11 << 0 << 0.0 << 0 << 100 << "999999999999" << 100;
}

void TestNumSpin::takesTypedText()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(double, scale);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, typed);
    QFETCH(int, value);
    NumSpin box;
    Configure(box, type, offset, scale, min, max);
    QSignalSpy changed(&box, &NumSpin::spinValue_Changed);
    box.textEditor()->setText(typed);
    box.commitText();
    QCOMPARE(box.value(), value);
    QCOMPARE(changed.count(), 1);
}

void TestNumSpin::committingShownTextKeepsValue_data()
{
    // Focus in and out without typing commits the text the box shows; that
    // must give back the value, also where the unit is coarser than a step.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("Q") << 0 << 0 << 0.0 << 0 << 295;
    QTest::newRow("band gain") << 2 << 600 << 10.0 << 480 << 720;
    QTest::newRow("ms") << 4 << 0 << 0.0 << 0 << 1920;
    QTest::newRow("cm") << 5 << 0 << 0.0 << 0 << 1920;
    QTest::newRow("inch") << 6 << 0 << 0.0 << 0 << 1920;
    QTest::newRow("frequency") << 7 << 0 << 0.0 << 20 << 20000;
    QTest::newRow("volume") << 10 << 60 << 0.0 << 0 << 60;
}

void TestNumSpin::committingShownTextKeepsValue()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(double, scale);
    QFETCH(int, min);
    QFETCH(int, max);
    NumSpin box;
    Configure(box, type, offset, scale, min, max);
    for (int v = min; v <= max; ++v) {
        box.setValue(v);
        box.commitText();
        QVERIFY2(box.value() == v,
                 qPrintable(QString("%1 shown as %2 became %3").arg(v).arg(box.text()).arg(box.value())));
    }
}

void TestNumSpin::stepsOnGrid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("result");
    QTest::newRow("1 kHz up one grid step") << 7 << 1000 << true << 1030;
    QTest::newRow("top of the grid stays") << 7 << 20000 << true << 20000;
    QTest::newRow("51 down onto the grid") << 7 << 51 << false << 49;
    QTest::newRow("1 Hz steps up to 50") << 7 << 49 << false << 48;
    QTest::newRow("50 up by one") << 7 << 50 << true << 51;
    QTest::newRow("bottom stays") << 7 << 20 << false << 20;
    QTest::newRow("other types step by one") << 1 << 1000 << true << 1001;
    QTest::newRow("delay at its maximum stays") << 4 << 1920 << true << 1920;
}

void TestNumSpin::stepsOnGrid()
{
    QFETCH(int, type);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, result);
    NumSpin box;
    Configure(box, type, 0, 0, 20, type == 4 ? 1920 : 20000);
    box.setValue(start);
    QSignalSpy changed(&box, &NumSpin::spinValue_Changed);
    if (up)
        box.stepValueUp();
    else
        box.stepValueDown();
    QCOMPARE(box.value(), result);
    QCOMPARE(changed.count(), 1);
    // The other half's names do the same.
    box.setValue(start);
    if (up)
        box.stepUpValue();
    else
        box.stepDownValue();
    QCOMPARE(box.value(), result);
}

void TestNumSpin::outOfRangeWarnsAfterTheSetter()
{
    NumSpin box;
    box.setRange(0, 100);
    int warnings = 0;
    bool lockHeld = true;
    QString title, text;
    int buttonCount = 0;
    OnNextModal([&](QWidget *w) {
        lockHeld = ModelLockHeldHere();
        auto *mb = qobject_cast<QMessageBox *>(w);
        if (!mb) {
            w->close();
            return;
        }
        ++warnings;
        title = mb->windowTitle();
        text = mb->text();
        buttonCount = mb->buttons().size();
        mb->button(QMessageBox::Yes)->click();
    });
    {
        // As a refresh sets its boxes: under the model lock. The value is
        // taken at once and no modal loop runs inside the setter.
        ModelLocker lock;
        box.setValue(150);
        QCOMPARE(box.value(), 100);
        QVERIFY(box.rangeWarningPending());
        box.setValue(-5); // before the warning opened: the same warning
        QCOMPARE(box.value(), 0);
        QCOMPARE(warnings, 0);
    }
    QTRY_COMPARE(warnings, 1);
    QVERIFY(!lockHeld);
    QCOMPARE(title, QString::fromUtf8("警告"));
    QCOMPARE(text, QString::fromUtf8("Pos数据错误！"));
    QCOMPARE(buttonCount, 1);
    QVERIFY(!box.rangeWarningPending());

    // No second warning follows, and a value in range asks for none.
    int more = 0;
    OnNextModal(
        [&](QWidget *w) {
            ++more;
            w->close();
        },
        300);
    box.setValue(40);
    QCOMPARE(box.value(), 40);
    QVERIFY(!box.rangeWarningPending());
    QuietFor(350);
    QCOMPARE(more, 0);

    // A box deleted before its warning opened takes the warning with it.
    auto *gone = new NumSpin;
    gone->setRange(0, 10);
    gone->setValue(11);
    delete gone;
    OnNextModal(
        [&](QWidget *w) {
            ++more;
            w->close();
        },
        300);
    QuietFor(350);
    QCOMPARE(more, 0);
}

void TestNumSpin::warningRefusedUnderTheModelLock()
{
    // An event loop run under the lock would open the queued warning there:
    // its own check aborts (in a child process of the test).
    const ChildResult r = RunChild("warning-under-lock");
    const QString problem = LockCheckProblem(r, "NumSpin::showRangeWarning");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestNumSpin::formRangeIsKept()
{
    // Forms give the range through the properties; the copy must follow, or
    // every value above 99 would warn.
    NumSpin box;
    box.setMinimum(20);
    box.setMaximum(20000);
    box.setValue(1000);
    QCOMPARE(box.value(), 1000);
    box.setDisplayType(4, false);
    box.setRange(0, 1920);
    box.setValue(1920);
    box.setDisplayType(4, true);
    QCOMPARE(box.text(), QString("20.000"));
}

void TestNumSpin::wheelOnlyWithFocus()
{
    QWidget pane;
    auto *box = new NumSpin(&pane);
    auto *other = new QLineEdit(&pane);
    other->move(0, 40);
    box->setRange(0, 100);
    box->setValue(10);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    other->setFocus();

    QVERIFY(!SendWheel(box, 120));
    QCOMPARE(box->value(), 10);

    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(SendWheel(box, 120));
    QCOMPARE(box->value(), 11);
}

void TestNumSpin::focusCommitsAndRestyles()
{
    QWidget pane;
    auto *box = new NumSpin(&pane);
    auto *other = new QLineEdit(&pane);
    other->move(0, 40);
    box->setRange(0, 1920);
    box->setDisplayType(4, true);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    other->setFocus();

    QStringList order;
    connect(box, &NumSpin::spinClicked, [&] { order << "clicked"; });
    connect(box, &NumSpin::spinValue_Changed, [&] { order << "changed"; });
    connect(box, &NumSpin::spinFocusOut, [&] { order << "focusOut"; });

    box->setTextColor("#ff0000");
    QCOMPARE(box->styleSheet(), QString("color:#ff0000"));
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(order, QStringList{"clicked"});
    QCOMPARE(box->styleSheet(), SpinFocusInStyle);

    box->textEditor()->selectAll();
    QTest::keyClicks(box, "2.5x"); // the validator refuses the letter
    QCOMPARE(box->textEditor()->text(), QString("2.5"));
    other->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(order, (QStringList{"clicked", "changed", "focusOut"}));
    QCOMPARE(box->value(), 240);
    QCOMPARE(box->text(), QString("2.500"));
    QCOMPARE(box->styleSheet(), SpinFocusOutStyle);
}

namespace {

int ChildScenario(const QString &name)
{
    if (name == "warning-under-lock") {
        NumSpin box;
        box.setRange(0, 10);
        box.setValue(50);
        // Without the check the warning would stay open; close it so the child ends normally.
        QTimer::singleShot(300, [] {
            if (QWidget *w = QApplication::activeModalWidget()) w->close();
        });
        ModelLocker lock;
        QCoreApplication::processEvents();
        return 0;
    }
    return 2;
}

} // namespace

TRV_QTEST_MAIN_WITH_CHILD(TestNumSpin, ChildScenario)
#include "tst_numspin.moc"
