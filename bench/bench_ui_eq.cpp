// Figures of the response engine and the response graph; prints, never asserts.
//   UpdateCurve: a 31-band output with both filters at 48 dB/Oct (goal < 100 us per call)
//   paint: the 570 x 339 graph with every handle shown and one selected (goal < 4 ms per frame)
#include "BenchRuns.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "support/TestTuning.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

void SetUpChannel()
{
    InitDefaultData();
    OutCH_Data &o = TestCurGroup().Out[0];
    for (int j = 0; j < OutEQBandCount; ++j) o.EQ[j].Gain = int16_t(600 + ((j * 37) % 200) - 100);
    o.HLPF = {80, 0, 7, 12000, 2, 7};
}

constexpr int Rounds = 60;

// Best of many short rounds: the figure of an idle machine, not of its
// neighbours' load (a short round is more often one without a preemption).
template <typename F> double MicrosPerCall(int calls, F f)
{
    calls = BenchRuns(calls);
    for (int i = 0; i < calls / 10 + 1; ++i) f(); // warm up
    double best = 1e300;
    for (int round = 0; round < BenchRuns(Rounds); ++round) {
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
    SetUpChannel();

    auto *engine = new EQFilter;
    const QRect plot(46, 10, 500, 300);
    // Every row computed afresh, as on opening a channel.
    const double update = MicrosPerCall(100, [&] {
        for (auto &from : engine->RowFrom) from.valid = false;
        engine->UpdateCurve(plot, 0, CHKindOut);
    });
    // A drag step: one band's gain changes between two refreshes.
    int step = 0;
    const double dragged = MicrosPerCall(100, [&] {
        EQ_Band &b = TestCurGroup().Out[0].EQ[(step / 2) % OutEQBandCount];
        b.Gain = int16_t(b.Gain + ((step & 1) ? -10 : 10));
        ++step;
        engine->UpdateCurve(plot, 0, CHKindOut);
    });
    const double calc = MicrosPerCall(100, [&] {
        for (auto &from : engine->RowFrom) from.valid = false;
        engine->CalcCurves();
    });
    const double button = MicrosPerCall(100, [&] { engine->UpdateCurve(QRect(0, 0, 59, 23), 0, CHKindOut); });
    // A strip button of a typical output: three bands in use, the rest flat.
    const OutCH_Data saved = CurGroup.Out[0];
    for (int j = 3; j < OutEQBandCount; ++j) TestCurGroup().Out[0].EQ[j].Gain = 600;
    const double typical =
        MicrosPerCall(100, [&] { engine->UpdateCurve(QRect(0, 0, 59, 23), 0, CHKindOut); });
    TestCurGroup().Out[0] = saved;
    delete engine;

    CCFStatic graph;
    graph.resize(570, 339);
    graph.SetupGraph(QRect(0, 0, 570, 339), CHKindOut, 0);
    graph.SelectHandle(12);
    QImage frame(570, 339, QImage::Format_ARGB32_Premultiplied);
    const double paint = MicrosPerCall(10, [&] {
        frame.fill(Qt::black);
        graph.render(&frame);
    });
    const double select = MicrosPerCall(100, [&] { graph.SelectHandle(12); });

    std::printf("(best of %d rounds)\n", Rounds);
    std::printf(
        "UpdateCurve, 31 bands, both filters 48 dB/Oct: %8.1f us per call (goal < 100 us, %.2f of it)\n",
        update, update / 100.0);
    std::printf("  the same after one band changed (drag step): %8.1f us per call (%.2f of the goal)\n",
                dragged, dragged / 100.0);
    std::printf("CalcCurves alone, every row afresh:             %8.1f us per call\n", calc);
    std::printf("Strip button 60 x 24, refreshed unchanged:      %8.1f us per call\n", button);
    std::printf("Same, 3 bands in use and 28 flat, unchanged:   %8.1f us per call\n", typical);
    std::printf(
        "Graph paint 570 x 339, all handles, 1 selected: %8.1f us per frame (goal < 4000 us, %.2f of it)\n",
        paint, paint / 4000.0);
    std::printf("SelectHandle (reload, curves, smooth path):     %8.1f us per call\n", select);
    return 0;
}
