/*
 * Checks that IsGroupLocked reports a lock when either input 0 or output 15 carries LockedMark in
 * its first text byte.
 */
#include "core/DataStruct.h"

#include <QtTest>
#include <cstring>

class TestDataStruct : public QObject
{
    Q_OBJECT
private slots:
    void lockMarkers_data();
    void lockMarkers();
};

void TestDataStruct::lockMarkers_data()
{
    QTest::addColumn<int>("in0");
    QTest::addColumn<int>("out15");
    QTest::addColumn<bool>("locked");
    QTest::newRow("both unlocked") << int(UnlockedMark) << int(UnlockedMark) << false;
    QTest::newRow("input marker") << int(LockedMark) << int(UnlockedMark) << true;
    QTest::newRow("output marker only") << int(UnlockedMark) << int(LockedMark) << true;
    // Zeroed text bytes count as unlocked, although they were never marked so.
    QTest::newRow("zero bytes") << 0 << 0 << false;
}

void TestDataStruct::lockMarkers()
{
    QFETCH(int, in0);
    QFETCH(int, out15);
    QFETCH(bool, locked);
    // Static storage survives between rows, so the memset removes the previous row's markers.
    static Group_Data g;
    std::memset(&g, 0, sizeof g);
    g.In[0].TextSlot[0] = uint8_t(in0);
    g.Out[15].TextSlot[0] = uint8_t(out15);
    QCOMPARE(IsGroupLocked(g), locked);
}

QTEST_GUILESS_MAIN(TestDataStruct)
#include "tst_datastruct.moc"
