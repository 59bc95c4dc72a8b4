// Link timing against the simulated processor at 1 ms per report:
//  - the full read-out on connect, as a ratio to the protocol's own floor
//    (reports moved x 1 ms plus the 3 ms pause between steps);
//  - edit-to-wire latency on the level-polling link: from a write into
//    CurGroup to the matching item frame arriving at the processor (median,
//    99th percentile, maximum), once with the GUI thread idle and once with
//    it busy 16 ms in every turn of its event loop (a zero timer that blocks
//    16 ms, as a window full of strips, the running light and the analyzer
//    will). The edits are made between turns, as a window's handler would.
// Prints figures only.
#include "BenchRuns.h"
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

void Spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

template <typename Pred> bool SpinUntil(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InitDefaultData();

    SimProcessor sim;
    sim.setReportTimeUs(1000);
    sim.setIdentification(QByteArray("TRV-M42-DSP"));

    auto device = sim.makeTransport();
    if (device->open(sim.path()) != HidOpenResult::Ok) {
        std::printf("cannot open the simulated processor\n");
        return 1;
    }
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::move(device));

    std::atomic<bool> readOutDone{false};
    std::atomic<qint64> readOutNs{0};
    std::atomic<int> movedReports{0};
    const auto start = Clock::now();
    QObject::connect(
        worker, &DataCommunication::reDataOver, worker,
        [&] {
            if (readOutDone) return;
            readOutNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            movedReports = sim.reportsWritten() + sim.reportsRead();
            readOutDone = true;
        },
        Qt::DirectConnection);
    worker->StartHandshake();
    worker->start(QThread::TimeCriticalPriority);
    if (!SpinUntil([&] { return bool(readOutDone); }, 10000)) {
        std::printf("read-out did not finish\n");
        return 1;
    }
    const int steps = 46; // handshake and 45 read-out packets
    // The read-out ends with the last reply stored, before that step's pause.
    const double floorMs = movedReports * 1.0 + (steps - 1) * ProductionLimits.StepPauseMs;
    const double readOutMs = readOutNs / 1e6;
    std::printf("read-out: %.1f ms, %d reports, floor %.1f ms, ratio %.3f (goal <= 1.02)\n", readOutMs,
                int(movedReports), floorMs, readOutMs / floorMs);

    std::mutex m;
    Clock::time_point arrived;
    bool seen = false;
    int wantChannel = -1;
    sim.setFrameObserver([&](const SimFrame &f) {
        std::lock_guard<std::mutex> lock(m);
        if (f.command == CmdWrite && f.cls == ClassOutput && f.item == 31 && f.type == wantChannel && !seen) {
            arrived = f.time;
            seen = true;
        }
    });
    Spin(200);

    auto measure = [&](const char *label, bool busy) {
        QTimer blocker;
        if (busy) {
            QObject::connect(&blocker, &QTimer::timeout, [] {
                QElapsedTimer t;
                t.start();
                while (t.elapsed() < 16) {}
            });
            blocker.start(0);
        }
        const int rounds = BenchRuns(400);
        std::vector<double> latencies;
        latencies.reserve(rounds);
        for (int i = 0; i < rounds; ++i) {
            Spin(int(QRandomGenerator::global()->bounded(2, 12)));
            const int ch = i % OutCHCount;
            {
                std::lock_guard<std::mutex> lock(m);
                seen = false;
                wantChannel = ch;
            }
            Clock::time_point t0;
            {
                ModelLocker lock;
                TestCurGroup().Out[ch].Gain = int16_t((TestCurGroup().Out[ch].Gain + 1) % 660);
                t0 = Clock::now();
            }
            if (!SpinUntil(
                    [&] {
                        std::lock_guard<std::mutex> lock(m);
                        return seen;
                    },
                    2000)) {
                std::printf("edit %d never reached the processor\n", i);
                return false;
            }
            std::lock_guard<std::mutex> lock(m);
            latencies.push_back(std::chrono::duration<double, std::milli>(arrived - t0).count());
        }
        std::sort(latencies.begin(), latencies.end());
        const double median = latencies[latencies.size() / 2];
        const double p99 = latencies[std::min(latencies.size() - 1, size_t(latencies.size() * 0.99))];
        std::printf("edit-to-wire, GUI thread %s: %d edits, median %.2f ms, p99 %.2f ms, max %.2f ms "
                    "(goal p99 < 15 ms)\n",
                    label, rounds, median, p99, latencies.back());
        return true;
    };
    if (!measure("idle", false) || !measure("busy 16 ms per turn", true)) return 1;

    sim.setFrameObserver(nullptr);
    worker->StopAndClose();
    USBConnected = 0;
    delete worker;
    return 0;
}
