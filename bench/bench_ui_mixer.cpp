// Figures of the mixer window; prints, never asserts.
//   open:    constructing the 16 x 24 mixer, showing it and painting it once (goal < 100 ms)
//   refresh: InitMixData after the levels changed, with the repaint (goal < 10 ms)
// Wall-clock milliseconds, offscreen; the median and best of several runs.
#include "BenchRuns.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MixInputDlg.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "support/TestTuning.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Delivers the pending repaint requests first and then whatever else is posted, so work that a
// call only scheduled is done before the caller reads its timer.
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
}

// Sorts its own copy of the samples, which must hold at least one. With an even count the median
// is the upper of the two middle values: 12 samples give index 6, the seventh smallest.
void Report(const char *what, std::vector<double> ms, double goal)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-8s median %7.2f ms  best %7.2f ms  goal < %5.1f ms  (%zu runs)\n", what, ms[ms.size() / 2],
                ms.front(), goal, ms.size());
}

// Writes levels from 0 to 100 under the model lock. Output 2, row 3 with seed 1 gets 26 + 21 + 1 =
// 48; raising the seed by one changes every cell.
void FillLevels(int seed)
{
    ModelLocker lock;
    for (int j = 0; j < OutCHCount; ++j)
        for (int r = 0; r < MixRowCount; ++r)
            TestCurGroup().Out[j].MixLevel[r] = uint8_t((j * 13 + r * 7 + seed) % 101);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    InitDefaultData();
    QApplication app(argc, argv);
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);
    {
        ModelLocker lock;
        for (int i = 0; i <= 18; ++i) ActiveInList << i;
        for (int j = 0; j < OutCHCount; ++j) ActiveOutList << j;
        TestSysData().MainSource = 3;
    }
    FillLevels(0);

    std::vector<double> open, refresh;
    for (int run = 0; run < BenchRuns(12); ++run) {
        QElapsedTimer t;
        t.start();
        auto *d = new MixInputDlg;
        d->show();
        Flush();
        // repaint() paints at once, so the figure holds a paint even if the flush delivered none.
        d->repaint();
        open.push_back(t.nsecsElapsed() / 1e6);
        for (int k = 0; k < BenchRuns(10); ++k) {
            // The new levels are written before the timer starts, so filling them is not counted.
            FillLevels(run * 10 + k + 1);
            QElapsedTimer r;
            r.start();
            d->InitMixData();
            Flush();
            refresh.push_back(r.nsecsElapsed() / 1e6);
        }
        delete d;
        Flush();
    }
    std::printf("Mixer window (16 outputs x 24 rows, 384 cells)\n");
    Report("open", open, 100);
    Report("refresh", refresh, 10);
    return 0;
}
