// One drag step of a band handle in the output EQ dialog, from the mouse event
// to the model, the graph and the band row updated (goal < 2 ms); prints, never asserts.
//   handler: the move event through the graph, CurGroup (and a linked output), the row
//   and the bypass state; + paint: the same and the graph repainted at once.
#include "BenchRuns.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/Units.h"
#include "eq/CCFStatic.h"
#include "eq/EQBandRow.h"
#include "eq/OutputEQDlg.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "support/TestTuning.h"
#include "widgets/NumSpin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>

namespace {

void Send(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons,
          Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

template <typename F> double MicrosPerCall(int calls, F f)
{
    calls = BenchRuns(calls);
    for (int i = 0; i < calls / 10 + 1; ++i) f();
    double best = 1e300;
    for (int round = 0; round < BenchRuns(9); ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < calls; ++i) f();
        best = std::min(best, t.nsecsElapsed() / 1000.0 / calls);
    }
    return best;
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
    for (int j = 0; j < OutEQBandCount; ++j)
        TestCurGroup().Out[0].EQ[j].Gain = int16_t(600 + ((j * 37) % 200) - 100);
    TestCurGroup().Out[0].HLPF = {80, 0, 7, 12000, 2, 7};
    OutLinkGroup[0] = OutLinkGroup[1] = 1;
    OutLinkSet[LinkEQ] = 1;

    OutputEQDlg dlg;
    dlg.SetRoute(0);
    dlg.show();
    QApplication::processEvents();
    CCFStatic *g = dlg.Graph();
    const int band = 12;
    const QPoint c = g->Engine().HandleRect[band].toRect().center();
    Send(g, QEvent::MouseMove, c, Qt::NoButton);
    Send(g, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();

    const int ph = g->Engine().PlotHeight;
    const int x = c.x();
    const int yUp = dB_To_PosY(4.0, ph) + EQPlotTop + g->Engine().DragDY;
    const int yDown = dB_To_PosY(-4.0, ph) + EQPlotTop + g->Engine().DragDY;
    int step = 0;
    // Every step moves the gain by 8 dB, so every step writes and refreshes.
    const double handler = MicrosPerCall(300, [&] {
        Send(g, QEvent::MouseMove, QPoint(x + (step & 3), (step & 1) ? yUp : yDown), Qt::LeftButton);
        ++step;
    });
    const double painted = MicrosPerCall(100, [&] {
        Send(g, QEvent::MouseMove, QPoint(x + (step & 3), (step & 1) ? yUp : yDown), Qt::LeftButton);
        ++step;
        g->repaint();
    });
    Send(g, QEvent::MouseButtonRelease, c, Qt::NoButton, Qt::LeftButton);
    const bool rowFollows = dlg.Row(band)->GainSpin()->value() == CurGroup.Out[0].EQ[band].Gain &&
                            CurGroup.Out[1].EQ[band].Freq == CurGroup.Out[0].EQ[band].Freq;

    std::printf("(best of 9 rounds; 31-band output, both filters 48 dB/Oct, one linked output)\n");
    std::printf(
        "EQ dialog drag step, event to model, graph and row:  %8.1f us (goal < 2000 us, %.2f of it)\n",
        handler, handler / 2000.0);
    std::printf("  the same with the graph repainted at once:         %8.1f us (%.2f of the goal)\n", painted,
                painted / 2000.0);
    std::printf("  row and linked output in step after the drag:      %s\n", rowFollows ? "yes" : "NO");
    return 0;
}
