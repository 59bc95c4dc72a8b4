// The suite's waits end on the look that saw their condition hold: a
// condition that comes and goes (nothing left to send, until the next level
// request) must not fail a wait that had succeeded.
#include <QtTest>

namespace {

// Holds at the third look only, as "nothing left to send" holds between two
// level requests.
struct ComesAndGoes
{
    int looks = 0;
    bool operator()() { return ++looks == 3; }
};

} // namespace

class TestWaits : public QObject
{
    Q_OBJECT
private slots:
    void aConditionThatComesAndGoes();
};

void TestWaits::aConditionThatComesAndGoes()
{
    ComesAndGoes idle;
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    QCOMPARE(idle.looks, 3);

    ComesAndGoes counted;
    QTRY_COMPARE_WITH_TIMEOUT(counted(), true, 5000);
    QCOMPARE(counted.looks, 3);

    ComesAndGoes reported;
    QTRY_VERIFY2(reported(), "never seen");
    QCOMPARE(reported.looks, 3);
}

QTEST_GUILESS_MAIN(TestWaits)
#include "tst_waits.moc"
