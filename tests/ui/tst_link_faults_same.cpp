// A fault in every kind of link traffic, and the same processor comes back.
#include "LinkFaultTable.h"

class TestLinkFaultsSame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { table.InitWindow(); }
    void cleanupTestCase() { table.EndWindow(); }
    void init() { table.Init(); }
    void cleanup() { table.Cleanup(); }
    void faultEndsTheLinkAlone_data() { FaultTable::Rows(true); }
    void faultEndsTheLinkAlone() { table.Row(); }

private:
    FaultTable table;
};

QTEST_MAIN(TestLinkFaultsSame)
#include "tst_link_faults_same.moc"
