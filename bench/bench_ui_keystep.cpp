// Key steps of the main window's gain knobs through the application's event
// filter, timed from the key press to the moment the simulated processor has
// the changed gain (real worker, default USB time per report); then the cost
// of the filter itself for every key and wheel event with every EQ and
// crossover dialog open. Prints figures only.
#include "BenchRuns.h"
#include "channels/CHGainSpin.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/EQBandRow.h"
#include "eq/EQDlgBase.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "tests/support/TestTuning.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes the samples by value, so the sort leaves the caller's vector alone. A percentile is the
// sample at index q times the count: of 600 samples p50 is index 300 and p99 index 594. With a
// single sample, as in a short run, all three figures are the same.
void Print(const char *what, std::vector<double> v, const char *unit)
{
    // Reached when no press gave a latency; without it size() - 1 would wrap round and back()
    // would read an empty vector.
    if (v.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    std::printf("%s (%zu samples): p50 %.3f %s, p99 %.3f %s, max %.3f %s\n", what, v.size(), at(0.5), unit,
                at(0.99), unit, v.back(), unit);
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitDefaultData();
    QApplication app(argc, argv);
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    QSettings(OrgName, "USB").clear(); // no claim left by an earlier run
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);

    // 1 ms per report, as on the wire; a path of its own, so that no other
    // run holds the claim on it.
    SimProcessor sim(QStringLiteral("/dev/hidraw-keystep-%1").arg(QCoreApplication::applicationPid()));
    sim.setGroup(0, CurGroup);
    sim.setSystem(SysData);
    // Must be in place before SLOT_AutoConnectUSB. The lambda refers to sim, which is declared
    // before the window and so outlives it.
    SetHidTransportFactory([&sim] { return sim.makeTransport(); });

    constexpr int Out = 0;
    std::atomic<int> seenGain{-1};
    std::atomic<int64_t> seenAt{0};
    sim.setFrameObserver([&](const SimFrame &f) {
        // The output's 8-byte item with sound-on, phase and gain (little-endian at 2).
        if (f.command != 0xA1 || f.cls != 4 || f.type != Out || f.item != OutEQBandCount || f.data.size() < 4)
            return;
        // The uint8_t casts keep a low byte of 0x80 or more from spreading its sign over the high
        // byte: 0xBC, 0x02 gives 700.
        const int gain = int16_t(uint8_t(f.data[2]) | (uint8_t(f.data[3]) << 8));
        // The time is stored before the gain: the loop below waits for the gain, so once it sees a
        // match the time of that frame is already there.
        seenAt = f.time.time_since_epoch().count();
        seenGain = gain;
    });

    Zentor w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) std::printf("window not exposed\n");
    qApp->installEventFilter(&w);
    w.SLOT_AutoConnectUSB();
    if (!QTest::qWaitFor([] { return USBConnected.load() != 0; }, 3000)) {
        std::printf("no connection\n");
        return 1;
    }
    QTest::qWait(2500); // the read-out and its overlay

    CHGainSpin *knob = w.outputStrip(Out)->findChild<CHGainSpin *>();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w)) std::printf("window not active\n");
    knob->setFocus(Qt::OtherFocusReason);

    std::vector<double> latency;
    int lost = 0;
    for (int i = 0; i < BenchRuns(600); ++i) {
        const bool up = (i / 25) % 2 == 0; // 25 up, 25 down: stays inside the range
        int16_t before;
        {
            ModelLocker lock;
            before = CurGroup.Out[Out].Gain;
        }
        // Taken before the click, so the figure includes the event's way through the filter and
        // the knob.
        const auto t0 = Clock::now();
        QTest::keyClick(w.windowHandle(), up ? Qt::Key_Up : Qt::Key_Down);
        int16_t wanted;
        {
            ModelLocker lock;
            // Read back from the model, not computed, so the loop assumes nothing about the size
            // of a key step.
            wanted = CurGroup.Out[Out].Gain;
        }
        if (wanted == before) continue; // at a range end
        // Matches by value. After a press that arrived, seenGain still holds the old gain, which
        // differs from wanted, so the earlier frame cannot end this wait.
        const bool got = QTest::qWaitFor([&] { return seenGain.load() == wanted; }, 1000);
        if (!got) {
            // Counted apart, so that a timeout does not enter the percentiles as a latency.
            ++lost;
            continue;
        }
        // Rebuilds the frame's own time from its tick count. The moment qWaitFor notices the match
        // would add its polling delay.
        const auto t1 = Clock::time_point(Clock::duration(seenAt.load()));
        latency.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    Print("Up/Down on an output gain knob to the processor holding the new gain", latency, "ms");
    std::printf("  (goal: p99 under 20 ms; %d presses never arrived)\n", lost);
    sim.setFrameObserver(nullptr);
    w.SLOT_USB_UnLink(false);

    // Every EQ and crossover dialog open: the filter's own cost per event.
    for (int c = 0; c < InCHCount - 1; ++c) {
        w.ShowInputEQDlg(c);
        w.ShowInputHLPFDlg(c);
    }
    for (int c = 0; c < OutCHCount; ++c) {
        w.SLOT_ShowOutputEQDlg(c);
        w.SLOT_ShowOutputHLPFDlg(c);
    }
    QCoreApplication::processEvents();
    // The last output's dialog and its last band: a search going through them in order has the
    // longest way here.
    EQDlgBase *lastEQ = w.eqDialog(CHKindOut, OutCHCount - 1);
    NumSpin *deepBox = lastEQ->Row(OutEQBandCount - 1)->GainSpin();
    lastEQ->activateWindow();
    QApplication::setActiveWindow(lastEQ);
    if (!QTest::qWaitForWindowActive(lastEQ)) std::printf("EQ dialog not active\n");
    deepBox->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != deepBox) std::printf("the EQ box did not take the focus\n");

    // Times each call singly, so that Print can show the slow tail, which an average over a batch
    // would hide.
    auto timeEach = [](int n, auto &&f) {
        std::vector<double> us;
        for (int i = 0; i < BenchRuns(n); ++i) {
            QElapsedTimer t;
            t.start();
            f();
            us.push_back(t.nsecsElapsed() / 1e3);
        }
        return us;
    };
    // One event object serves all the calls, and the handler is called directly, so Qt's event
    // delivery stays out of the figure.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    Print("key the filter does not take, focus in the last of 70 open dialogs",
          timeEach(5000, [&] { w.HandleKeyPress(&other); }), "us");
    // Both deltas are zero, so the event carries no turn to apply to a value.
    QWheelEvent still(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    Print("wheel turn finding the focused box in the last of 70 open dialogs",
          timeEach(5000, [&] { w.HandleWheel(&still); }), "us");
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The focus goes back to this box before each key, so that every sample starts from the same
    // place.
    NumSpin *from = lastEQ->Row(3)->QSpin();
    Print("Right in the last of 70 open dialogs (focus move included)",
          timeEach(2000,
                   [&] {
                       from->setFocus(Qt::OtherFocusReason);
                       w.HandleKeyPress(&right);
                   }),
          "us");
    // The baseline for the figure above: the difference between the two is roughly the filter's
    // own share.
    NumSpin *to = lastEQ->Row(4)->QSpin();
    Print("the same two focus moves without the filter (the boxes' own focus handling)",
          timeEach(2000,
                   [&] {
                       from->setFocus(Qt::OtherFocusReason);
                       to->setFocus(Qt::OtherFocusReason);
                   }),
          "us");
    deepBox->clearFocus();
    // An angle delta of 120 is one notch of a common mouse wheel, in eighths of a degree.
    QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    Print("wheel turn with no box focused (passed on), 70 dialogs open",
          timeEach(5000, [&] { w.HandleWheel(&turn); }), "us");
    return 0;
}
