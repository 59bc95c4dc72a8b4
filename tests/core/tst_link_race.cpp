// GUI-thread edits made under the model lock while the worker sends them: the
// ThreadSanitizer run must find nothing here (see RaceFixture.h).
#include "RaceFixture.h"

class TestLinkRace : public QObject
{
    Q_OBJECT
private slots:
    void lockedEditsDoNotRace() { RunGainEdits(true); }
};

QTEST_GUILESS_MAIN(TestLinkRace)
#include "tst_link_race.moc"
