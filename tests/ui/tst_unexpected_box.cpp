// A message box that a window test does not expect fails that test soon,
// with the box's text, instead of waiting for an answer until CTest's limit.
// The test that meets one runs in a child process, so its failure is what
// this test looks at.
#include "UiTestHelpers.h"
#include "widgets/QMsgBox.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cstdio>

namespace {

class MeetsABox : public QObject
{
    Q_OBJECT
private slots:
    void asksNobody()
    {
        ShowMsgBox(QString::fromUtf8("无人回答的问题"), 1, 0, 0);
        std::fputs("went on after the box\n", stderr);
    }
};

int Scenario(const QString &)
{
    MeetsABox t;
    return QTest::qExec(&t, {"child", "-o", "/dev/stderr,txt"});
}

} // namespace

class TestUnexpectedBox : public QObject
{
    Q_OBJECT
private slots:
    void failsTheTestWithItsText();
};

void TestUnexpectedBox::failsTheTestWithItsText()
{
    QElapsedTimer clock;
    clock.start();
    const ChildResult r = RunChild("box", 120000);
    QVERIFY2(!r.crashed, qPrintable(r.errors));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.contains(QString::fromUtf8("an unexpected message box stayed open 5 s unanswered: "
                                                 "\"无人回答的问题\"")),
             qPrintable(r.errors));
    QVERIFY2(r.errors.contains("FAIL!  : MeetsABox::asksNobody()"), qPrintable(r.errors));
    QVERIFY2(r.errors.contains("went on after the box"), qPrintable(r.errors)); // closed, not left waiting
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
}

TRV_QTEST_MAIN_WITH_CHILD(TestUnexpectedBox, Scenario)
#include "tst_unexpected_box.moc"
