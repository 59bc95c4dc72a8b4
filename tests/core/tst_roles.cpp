/*
 * Checks the constant tables that say which speaker roles make up a layout, how the roles are
 * grouped and what each is called. One kind of case tests shape (sizes, ranges, no duplicates,
 * full coverage), the other pins chosen entries, so a slip that keeps the shape can still show.
 * Roles run from 1 to 31, with 0 for none. The cases share no state and don't depend on their
 * order.
 */
#include "core/Defaults.h"
#include "core/SpeakerRoles.h"

#include <QtTest>
#include <algorithm>

class TestRoles : public QObject
{
    Q_OBJECT
private slots:
    void templatesAgreeWithTheirCounts();
    void templatesAsTabled();
    void templateOrderIsAPermutation();
    // Qt Test calls the slot with the _data suffix first and then runs the plain one once per row,
    // so the two names must stay matched.
    void roleGroupsCoverEveryRoleOnce_data();
    void roleGroupsCoverEveryRoleOnce();
    void overlapLists();
    void groupLookup_data();
    void groupLookup();
    void captions();
};

void TestRoles::templatesAgreeWithTheirCounts()
{
    // Sizes come first: a failed QCOMPARE leaves the function, so the loop below doesn't index a
    // table that is too short.
    QCOMPARE(TemplateRoles.size(), TemplateCount);
    QCOMPARE(HiLevelCHCount.size(), TemplateCount);
    QVERIFY(TemplateRoles[0].isEmpty());
    QCOMPARE(HiLevelCHCount[0], 0);
    // Starts at 1 because template 0 is the empty layout, checked just above.
    for (int t = 1; t < TemplateCount; ++t) {
        const QList<int> &roles = TemplateRoles[t];
        QVERIFY2(!roles.isEmpty() && roles.size() <= 16, qPrintable(QString::number(t)));
        // A high-level layout fills whole analogue pairs.
        QCOMPARE(HiLevelCHCount[t], (roles.size() + 1) / 2 * 2);
        for (int r : roles) QVERIFY(r >= 1 && r <= 31);
        // A set drops duplicates, so equal sizes mean that no role occurs twice in the template.
        QCOMPARE(QSet<int>(roles.begin(), roles.end()).size(), roles.size());
    }
    QCOMPARE(AUXTemplateRoles.size(), AUXTemplateCount);
    QCOMPARE(AUXCHCount, (QList<int>{0, 2, 4, 6, 8}));
    for (int t = 0; t < AUXTemplateCount; ++t) QCOMPARE(AUXTemplateRoles[t].size(), AUXCHCount[t]);

    // Template 16 is the default layout of inputs and outputs.
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(int(SysDataDefault.InRole[i]), TemplateRoles[16][i]);
        QCOMPARE(int(SysDataDefault.OutRole[i]), TemplateRoles[16][i]);
    }
    QCOMPARE(TemplateRoles[3], (QList<int>{6, 12, 15, 18, 24}));
    // Five roles round up to three pairs: (5 + 1) / 2 * 2 = 6 in integer division.
    QCOMPARE(HiLevelCHCount[3], 6);
}

void TestRoles::templatesAsTabled()
{
    // Spot values of the tables; their shape is checked by the other cases.
    QCOMPARE(TemplateRoles.size(), 23);
    QCOMPARE(TemplateRoles[1], (QList<int>{6, 12}));
    QCOMPARE(TemplateRoles[11], (QList<int>{1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 22, 23, 20}));
    QCOMPARE(TemplateRoles[22], (QList<int>{1, 7, 2, 8, 3, 9, 13, 16, 30, 31, 27, 28, 20, 29, 22, 23}));
    QCOMPARE(HiLevelCHCount[11], 14);
    QCOMPARE(HiLevelCHCount[17], 6);
    QCOMPARE(AUXTemplateRoles[3], (QList<int>{6, 12, 15, 18, 20, 24}));
    QCOMPARE(TemplateOrder[8], 18);
    QCOMPARE(TemplateOrder[22], 21);
    QCOMPARE(RoleKindGroups[1], (QList<int>{19, 21, 1, 7, 13, 16}));
    QCOMPARE(RolePosGroups[2], (QList<int>{13, 25, 14, 15, 30}));
    QCOMPARE(RoleIconGroups[3], (QList<int>{8, 9, 11, 12, 17, 18, 26, 28, 31}));
    // The set-up pages and the delay dialog read them under their own names.
    QCOMPARE(HiLevelTypeCHNum, HiLevelCHCount);
    QCOMPARE(AUXTypeCHNum, AUXCHCount);
    QCOMPARE(TypeDisplayOrder, TemplateOrder);
    QCOMPARE(SpeakerIconGroups, RoleIconGroups);
}

void TestRoles::templateOrderIsAPermutation()
{
    // Sorts a copy and compares it with 0 to 22, which catches a template left out as well as one
    // listed twice.
    QList<int> sorted = TemplateOrder;
    std::sort(sorted.begin(), sorted.end());
    QList<int> all;
    for (int t = 0; t < TemplateCount; ++t) all << t;
    QCOMPARE(sorted, all);
    QCOMPARE(TemplateOrder[3], 17);
}

void TestRoles::roleGroupsCoverEveryRoleOnce_data()
{
    QTest::addColumn<QList<QList<int>>>("groups");
    QTest::addColumn<int>("count");
    QTest::newRow("kind") << RoleKindGroups << 9;
    QTest::newRow("position") << RolePosGroups << 9;
    QTest::newRow("icon") << RoleIconGroups << 11;
}

void TestRoles::roleGroupsCoverEveryRoleOnce()
{
    QFETCH(QList<QList<int>>, groups);
    QFETCH(int, count);
    QCOMPARE(groups.size(), count);
    // Indexed by role, so 32 entries are needed for role 31; entry 0 stays unused.
    int seen[32] = {};
    for (const QList<int> &g : groups) {
        for (int r : g) {
            // Must precede the count, since r is used as an index.
            QVERIFY(r >= 1 && r <= 31);
            ++seen[r];
        }
    }
    // A count of 0 means a role without a group, 2 a role in two groups.
    for (int r = 1; r < 32; ++r) QVERIFY2(seen[r] == 1, qPrintable(QString("role %1").arg(r)));
}

void TestRoles::overlapLists()
{
    QCOMPARE(RoleOverlapList.size(), RoleOverlapCount);
    // Each list begins with its own role, followed by the roles it overlaps.
    for (int r = 0; r < RoleOverlapCount; ++r) QCOMPARE(RoleOverlapList[r].first(), r);
    QCOMPARE(RoleOverlapList[6], (QList<int>{6, 1, 2, 3, 4, 5}));
    QCOMPARE(RoleOverlapList[24], (QList<int>{24, 22, 23}));
}

void TestRoles::groupLookup_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pos");
    // 0 and 32 lie just outside the role range and must give -1.
    QTest::newRow("none") << 0 << -1 << -1;
    // The numbers are list indices: RoleKindGroups[1] contains role 1, so its kind is 1.
    QTest::newRow("FL tweeter") << 1 << 1 << 0;
    QTest::newRow("RR mid-woofer") << 31 << 5 << 3;
    QTest::newRow("subwoofer") << 24 << 6 << 4;
    QTest::newRow("rear centre") << 29 << 8 << 6;
    QTest::newRow("R surround") << 28 << 7 << 8;
    QTest::newRow("beyond") << 32 << -1 << -1;
}

void TestRoles::groupLookup()
{
    QFETCH(int, role);
    QFETCH(int, kind);
    QFETCH(int, pos);
    QCOMPARE(RoleKindGroupOf(role), kind);
    QCOMPARE(RolePosGroupOf(role), pos);
}

void TestRoles::captions()
{
    QCOMPARE(RoleCaption(0, "CH_Map_Button"), QString::fromUtf8("空"));
    QCOMPARE(RoleCaption(19, "CH_Map_Button"), QString::fromUtf8("前中置高频"));
    QCOMPARE(RoleCaption(31, "DelayArrowWidget"), QString::fromUtf8("后右中低"));
    // Unlike role 0, which has a caption of its own, numbers outside the range give an empty
    // string.
    QVERIFY(RoleCaption(32, "CH_Map_Button").isEmpty());
    QVERIFY(RoleCaption(-1, "CH_Map_Button").isEmpty());
}

QTEST_GUILESS_MAIN(TestRoles)
#include "tst_roles.moc"
