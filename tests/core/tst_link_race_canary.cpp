// The race check's canary: GUI-thread edits made WITHOUT the model lock while
// the worker reads them. Passes as a test; under ThreadSanitizer its reports
// must fail scripts/tsan-check, and scripts/test fails when they do not.
#include "RaceFixture.h"

class TestLinkRaceCanary : public QObject
{
    Q_OBJECT
private slots:
    void unlockedEditsRace() { RunGainEdits(false); }
};

QTEST_GUILESS_MAIN(TestLinkRaceCanary)
#include "tst_link_race_canary.moc"
