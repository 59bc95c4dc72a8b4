// The modal sweep (tests/ui/ModalSweep.h) for the file dialogs, the menus and the sheet.
#include "ModalSweep.h"

class TestModalSweep : public QObject
{
    Q_OBJECT
    sweep::Sweep rows{"shell"};

private slots:
    void initTestCase() { rows.initTestCase(); }
    void table() { rows.table(); }
    void cleanup() { rows.cleanup(); }
    void cleanupTestCase() { rows.cleanupTestCase(); }
    void sweep_data() { rows.sweep_data(); }
    void sweep() { rows.sweep(); }
};

QTEST_MAIN(TestModalSweep)
#include "tst_link_modal_sweep_shell.moc"
