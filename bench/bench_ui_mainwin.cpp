// The main window: constructing it with every strip and pane (no splash),
// refreshing every control after a read-out, and the memory the program holds
// once it has started and read a processor out. Prints figures only.
#include "BenchRuns.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/SharedState.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "tests/support/TestTuning.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long ResidentKiB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitDefaultData();
    QApplication app(argc, argv);
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);
    // Started before: no first-run guide waits for an answer after the read-out.
    WriteCloseGuideFlg(true);
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    // A path of its own, so that no other run holds the claim on it.
    SimProcessor sim(QStringLiteral("/dev/hidraw-mainwin-%1").arg(QCoreApplication::applicationPid()));
    sim.setReportTimeUs(0);
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    SetHidTransportFactory([&sim] { return sim.makeTransport(); });

    std::vector<double> build, refresh;
    for (int round = 0; round < BenchRuns(7); ++round) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<Zentor>();
        w->show();
        QCoreApplication::processEvents();
        build.push_back(t.nsecsElapsed() / 1e6);
        for (int r = 0; r < BenchRuns(5); ++r) {
            t.restart();
            w->SLOT_ReDataOver(false);
            QCoreApplication::processEvents(); // the repaint the refresh asks for
            refresh.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf(
        "construct the main window (all strips and panes, shown, no splash): median %.1f ms, best %.1f ms "
        "(goal under 300 ms)\n",
        Median(build), *std::min_element(build.begin(), build.end()));
    std::printf("refresh every control from the model, repaint included: median %.2f ms, best %.2f ms "
                "(goal under 20 ms)\n",
                Median(refresh), *std::min_element(refresh.begin(), refresh.end()));

    // Started and connected: read out a processor, then look at the memory held.
    auto w = std::make_unique<Zentor>();
    w->show();
    w->SLOT_AutoConnectUSB();
    if (!QTest::qWaitFor([&] { return USBConnected.load() != 0; }, 3000)) std::printf("no connection\n");
    QTest::qWait(1500);
    std::printf("resident memory after start and read-out: %.1f MB (goal under 120 MB)\n",
                ResidentKiB() / 1024.0);
    return 0;
}
