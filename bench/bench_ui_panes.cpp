// Figures of the analyzer and the master pane; prints, never asserts.
//   level reply: all 31 bars of the large analyzer raised and repainted (goal < 1 ms of CPU)
//   fall step:   all 31 bars one unit down and repainted (goal < 0.5 ms of CPU)
//   marquee:     one running-light step of the master pane repainted (for comparison)
// Each is measured with the pixmap cache at the program's limit and at 1 KB
// (where nothing stays decoded), for comparison.
#include "BenchRuns.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MainGain_Dlg.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "tools/RTADlg.h"
#include "tools/RTA_ProgressBar.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double CpuMicros()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// Paints what update() has scheduled, as the event loop would.
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
}

// Best of several rounds of `calls` runs of measured(), each after an
// unmeasured prepare(): the figure of an idle machine.
double BestMicros(int calls, const std::function<void()> &prepare, const std::function<void()> &measured)
{
    calls = BenchRuns(calls);
    double best = 1e300;
    for (int round = 0; round < BenchRuns(9); ++round) {
        double total = 0;
        for (int i = 0; i < calls; ++i) {
            prepare();
            Flush();
            const double t0 = CpuMicros();
            measured();
            Flush();
            total += CpuMicros() - t0;
        }
        best = std::min(best, total / calls);
    }
    return best;
}

void SetLevels(int level)
{
    ModelLocker lock;
    for (int i = 0; i < LampDataCount; ++i) LampData[i] = level;
    LampDataLength = LampDataCount;
}

void FallStep(RTADlg &rta)
{
    for (int i = 0; i < RTADlg::BandCount; ++i) {
        QMetaObject::invokeMethod(rta.bar(i), "RTALine_Buffer", Qt::DirectConnection);
        QMetaObject::invokeMethod(rta.bar(i), "RTA_Buffer", Qt::DirectConnection);
    }
}

void Run(const char *cache, RTADlg &rta, MainGain_Dlg &master)
{
    // Bars stand at 50 (level 137 + 30 - 87); a fall step takes them to 49.
    SetLevels(137);
    rta.UpdateLampData();
    Flush();
    const double reply = BestMicros(
        200, [&] { FallStep(rta); }, [&] { rta.UpdateLampData(); });
    const double fall = BestMicros(
        200, [&] { rta.UpdateLampData(); }, [&] { FallStep(rta); });
    master.ResetMarqueePoints();
    int step = 0;
    const double marquee = BestMicros(
        200, [] {}, [&] { master.SetMarqueeStep(step++ % MainMarqueePoints.size()); });
    std::printf("  pixmap cache %-8s level reply to 31 bars: %7.1f us   fall step of 31 bars: %7.1f us   "
                "master-pane marquee step: %7.1f us\n",
                cache, reply, fall, marquee);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);
    InitDefaultData();
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = QString("CH%1").arg(i + 1);

    RTALargeMode = 1;
    RTADlg rta;
    rta.resize(900, 380);
    rta.show();
    MainGain_Dlg master;
    master.show();
    // Let both windows be exposed, or nothing paints.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    std::printf("Analyzer, large window 900 x 380 (goals: reply < 1000 us, fall step < 500 us of CPU)\n");
    Run("64 MB", rta, master); // what the image buttons set
    QPixmapCache::setCacheLimit(1);
    Run("1 KB", rta, master);
    return 0;
}
