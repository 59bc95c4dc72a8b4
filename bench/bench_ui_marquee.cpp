// The running light's cost: the main window shown offscreen and connected to
// the simulated processor through the real worker, otherwise idle, with the
// light on and then switched off. Prints the process's CPU time per wall
// second as % of one core. Prints figures only.
#include "BenchRuns.h"
#include "channels/OutputDlg.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MainGain_Dlg.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/resource.h>

namespace {

double CpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The calling thread's CPU time, to the nanosecond.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct Share
{
    double cpu = 0; // the whole process
    double gui = 0; // the GUI thread alone, where the light runs
    double wall = 0;
    double Percent() const { return wall > 0 ? 100.0 * cpu / wall : 0; }
    double GuiPercent() const { return wall > 0 ? 100.0 * gui / wall : 0; }
};

// Idles the event loop for seconds in 100 ms slices.
void Measure(double seconds, Share &into)
{
    QElapsedTimer wall;
    wall.start();
    const double c0 = CpuSeconds(RUSAGE_SELF);
    const double g0 = ThreadSeconds();
    while (wall.elapsed() < seconds * 1000) QTest::qWait(100);
    into.cpu += CpuSeconds(RUSAGE_SELF) - c0;
    into.gui += ThreadSeconds() - g0;
    into.wall += wall.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home; // the program's settings stay out of the user's own
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);
    WriteCloseGuideFlg(true);

    InitDefaultData();
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
        TestSysData().MainSource = 0;
        TestSysData().MixSource = 255;
        TestSysData().MasterSoundOn = 1;
        for (auto &e : TestSysData().SourceEnable) e = 1;
        for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
        for (auto &c : TestCurGroup().In) c.SoundOn = 1;
        for (auto &c : TestCurGroup().Out) c.SoundOn = 1;
    }
    // A path of its own, so that no other run holds the claim on it.
    SimProcessor sim(QStringLiteral("/dev/hidraw-marquee-%1").arg(QCoreApplication::applicationPid()));
    sim.setReportTimeUs(1000);
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    SetHidTransportFactory([&sim] { return sim.makeTransport(); });

    Zentor w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) std::printf("window not exposed\n");
    w.SLOT_AutoConnectUSB();
    if (!QTest::qWaitFor([] { return USBConnected.load() != 0; }, 3000)) {
        std::printf("no connection\n");
        return 1;
    }
    QTest::qWait(2000); // the read-out and its overlay are over
    if (!QTest::qWaitFor([] { return LoadingFlg == 0; }, 5000)) std::printf("overlay still up\n");

    // On and off in turns, so that the worker's own load, which varies, weighs
    // on both alike. A window is shorter than one run of the light.
    const double seconds = BenchShort() ? 0.2 : 4;
    Share on, off;
    for (int round = 0; round < BenchRuns(3); ++round) {
        MarqueeOffFlg = 0;
        w.SLOT_ResetMQ();
        w.SLOT_CheckMQ_Switch();
        Measure(seconds, on);
        MarqueeOffFlg = 1;
        w.SLOT_ResetMQ();
        Measure(seconds, off);
    }
    auto line = [](const char *what, const Share &s) {
        std::printf("%-38s process %5.2f %%, GUI thread %5.2f %% of one core (%.1f s)\n", what, s.Percent(),
                    s.GuiPercent(), s.wall);
    };
    line("window idle and connected, light off:", off);
    line("the same with the light running:", on);
    std::printf("the light's share: process %.2f %%, GUI thread %.2f %% of one core (goal under 1 %%)\n",
                on.Percent() - off.Percent(), on.GuiPercent() - off.GuiPercent());

    // One run stepped by hand, each tick with its repaint, timed by phase.
    MarqueeOffFlg = 0;
    w.SLOT_ResetMQ();
    w.marqueeRecheckTimer()->stop();
    QCoreApplication::processEvents();
    const char *names[3] = {"inputs", "master panel", "outputs"};
    double spent[3] = {};
    int ticks[3] = {};
    for (int t = 0; t < 400; ++t) {
        const double g0 = ThreadSeconds();
        w.SLOT_MarqueeAnimationFun();
        QCoreApplication::processEvents();
        const double dg = ThreadSeconds() - g0;
        const int phase = w.masterPanel()->marqueeStep() >= 0    ? 1
                          : w.outputStrip(0)->MarqueeStep() >= 0 ? 2
                                                                 : 0;
        spent[phase] += dg;
        ++ticks[phase];
        if (w.marqueeStepNow() == -1) break;
    }
    for (int k = 0; k < 3; ++k)
        if (ticks[k])
            std::printf(
                "per tick along the %-12s %6.0f us (%d ticks; %.2f %% of one core at one tick per 60 ms)\n",
                names[k], 1e6 * spent[k] / ticks[k], ticks[k], 100.0 * spent[k] / ticks[k] / 0.060);
    return 0;
}
