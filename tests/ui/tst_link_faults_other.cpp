// A fault in every kind of link traffic, and another processor is plugged in.
#include "LinkFaultTable.h"

class TestLinkFaultsOther : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { table.InitWindow(); }
    void cleanupTestCase() { table.EndWindow(); }
    void init() { table.Init(); }
    void cleanup() { table.Cleanup(); }
    void faultEndsTheLinkAlone_data() { FaultTable::Rows(false); }
    void faultEndsTheLinkAlone() { table.Row(); }

private:
    FaultTable table;
};

QTEST_MAIN(TestLinkFaultsOther)
#include "tst_link_faults_other.moc"
