// Figures of the channel strips; prints, never asserts.
//   refresh: UpdateAllCtrls of all 19 input and 16 output strips with every
//            thumbnail computed afresh, as after a read-out (goal < 16 ms in all)
//   step:    one running-light step across every strip (goal < 0.3 ms)
#include "BenchRuns.h"
#include "channels/EQButton.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "eq/EQFilter.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "support/TestTuning.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Returns the mean time of one call in the fastest round, in microseconds, so a round disturbed by
// other load does not raise the figure. The callable runs many times in a row and must bring its
// own starting state each time; what it leaves behind carries over into the next call.
template <typename F> double MicrosPerCall(int calls, F f)
{
    calls = BenchRuns(calls);
    // Untimed calls, at least one even for a small count: 20 calls give 20 / 10 + 1 = 3.
    for (int i = 0; i < calls / 10 + 1; ++i) f(); // warm up
    double best = 1e300;
    for (int round = 0; round < BenchRuns(7); ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < calls; ++i) f();
        best = std::min(best, t.nsecsElapsed() / 1000.0 / calls);
    }
    return best;
}

void SetUpModel()
{
    InitDefaultData();
    // Roles cycle through 1 to 12, so index 12 gets role 1 again and no channel is left at role 0.
    for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = uint8_t(1 + i % 12);
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(1 + i % 12);
    // Gains spread over 500 to 699 and differ from band to band: channel 3, band 6 gives 3 + 222 =
    // 225, modulo 200 is 25, so 600 + 25 - 100 = 525.
    for (int c = 0; c < InCHCount; ++c)
        for (int j = 0; j < InEQBandCount; ++j)
            TestCurGroup().In[c].EQ[j].Gain = int16_t(600 + ((c + j * 37) % 200) - 100);
    for (int c = 0; c < OutCHCount; ++c) {
        for (int j = 0; j < OutEQBandCount; ++j)
            TestCurGroup().Out[c].EQ[j].Gain = int16_t(600 + ((c + j * 37) % 200) - 100);
        TestCurGroup().Out[c].HLPF = {80, 0, 7, 12000, 2, 7};
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);
    SetUpModel();
    MarqueeLitImage = ThemePublicPath + "Point_Sel";
    MarqueeDimImage = ThemePublicPath + "Point_Normal";

    // Parent and owner of every strip; the lists below only borrow the pointers. It is declared
    // after the application object and so is destroyed before it.
    QWidget window;
    window.resize(1269, 960);
    QList<InputDlg *> in;
    QList<OutputDlg *> out;
    QList<EQButton *> thumbs;
    for (int i = 0; i < 19; ++i) {
        auto *s = new InputDlg(&window);
        s->SetRoute(i);
        s->setGeometry(0, i * 50, 585, 40);
        in << s;
        thumbs << s->EQThumb() << s->XoverThumb();
    }
    // The outputs form the right column: 605 + 664 is the window's width of 1269, and the last
    // strip ends at 15 * 59 + 50 = 935, inside the height of 960. Nothing is clipped away from the
    // painted figures.
    for (int i = 0; i < OutCHCount; ++i) {
        auto *s = new OutputDlg(&window);
        s->SetRoute(i);
        s->setGeometry(605, i * 59, 664, 50);
        out << s;
        thumbs << s->EQThumb() << s->XoverThumb();
    }
    window.show();
    app.processEvents();
    in.first()->ResetMarqueePoints();
    out.first()->ResetMarqueePoints(false);

    // Clears the valid flags before the controls are updated, so that no curve row kept from the
    // previous call can be reused and each call does the full work.
    const auto refreshAll = [&] {
        for (EQButton *b : thumbs)
            for (auto &from : b->Filter()->RowFrom) from.valid = false;
        for (InputDlg *s : in) s->UpdateAllCtrls();
        for (OutputDlg *s : out) s->UpdateAllCtrls();
    };
    // The controls and the 70 curves, without painting.
    const double refresh = MicrosPerCall(20, [&] {
        refreshAll();
        for (EQButton *b : thumbs) b->ComputeCurve();
    });
    // The same, then the whole window painted (a paint computes each curve).
    const double refreshPaint = MicrosPerCall(20, [&] {
        refreshAll();
        window.repaint();
    });

    // This and the next measurement split the refresh into its parts. The flags are cleared inside
    // the timed call, since clearing them once would leave only the first call with all the work.
    const double curvesOnly = MicrosPerCall(20, [&] {
        for (EQButton *b : thumbs) {
            for (auto &from : b->Filter()->RowFrom) from.valid = false;
            b->ComputeCurve();
        }
    });
    const double ctrlsOnly = MicrosPerCall(20, [&] {
        for (InputDlg *s : in) s->UpdateAllCtrls();
        for (OutputDlg *s : out) s->UpdateAllCtrls();
    });
    std::printf("strips: of which the 70 curves:                %8.3f ms\n", curvesOnly / 1000);
    std::printf("strips: of which the controls:                 %8.3f ms\n", ctrlsOnly / 1000);

    // Shared by both step measurements, so the second goes on where the first stopped. The step is
    // raised before use and wraps at 60: after 59 comes 0.
    int step = 0;
    const int last = in.first()->width() > 0 ? 60 : 1;
    // No events are processed in here, so repaints that the steps schedule stay pending. The
    // warm-up calls of the next measurement take them up before its timing starts.
    const double stepCall = MicrosPerCall(2000, [&] {
        step = (step + 1) % last;
        for (InputDlg *s : in) s->SetMarqueeStep(step);
        for (OutputDlg *s : out) s->SetMarqueeStep(step);
    });
    // The step with its repaint of the dots that changed.
    const double stepPaint = MicrosPerCall(200, [&] {
        step = (step + 1) % last;
        for (InputDlg *s : in) s->SetMarqueeStep(step);
        for (OutputDlg *s : out) s->SetMarqueeStep(step);
        app.processEvents();
    });

    // The baseline for the painted step above: that figure includes one such pass per call even
    // when no dot has changed.
    const double idleLoop = MicrosPerCall(200, [&] { app.processEvents(); });
    // The figures are held in microseconds, hence the division by 1000 for the printed
    // milliseconds.
    std::printf("strips: refresh of 35 strips, curves afresh:   %8.3f ms (goal < 16 ms)\n", refresh / 1000);
    std::printf("strips: the same with the window painted:      %8.3f ms\n", refreshPaint / 1000);
    std::printf("strips: running-light step across 35 strips:   %8.3f ms (goal < 0.3 ms)\n", stepCall / 1000);
    std::printf("strips: the same with the changed dots painted: %7.3f ms\n", stepPaint / 1000);
    std::printf("strips: (an event-loop pass with nothing to paint: %7.3f ms)\n", idleLoop / 1000);
    return 0;
}
