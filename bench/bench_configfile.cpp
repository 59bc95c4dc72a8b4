// Save and load of a complete all-presets file (7 groups and the system block,
// 49,024 values). Prints figures; the goal is under 20 ms for each.
#include "BenchRuns.h"
#include "core/DataStruct.h"
#include "core/JsonPresetFile.h"
#include "support/TestTuning.h"
#include "support/ValidModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The largest file a valid tuning gives: every byte the ranges leave free
// takes three digits, and every ranged field is fitted into its range, so the
// reader takes the file (random bytes it rightly refuses).
void FillLargestValid(void *dst, size_t size, int seed)
{
    auto *p = static_cast<uint8_t *>(dst);
    for (size_t k = 0; k < size; ++k) p[k] = uint8_t(100 + (k * 31 + size_t(seed)) % 156);
}

struct Figures
{
    double median = 0;
    double best = 0;
    double worst = 0;
};

template <typename F> Figures Measure(int runs, F &&step, bool &ok)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        ok = step() && ok;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.jsah");

    FillLargestValid(&TestCurGroup(), sizeof TestCurGroup(), 1);
    validmodel::FitGroup(TestCurGroup());
    for (int g = 0; g < PresetCount; ++g) {
        FillLargestValid(&UserGroup[g], sizeof UserGroup[g], 2 + g);
        validmodel::FitGroup(UserGroup[g]);
    }
    FillLargestValid(&TestSysData(), sizeof TestSysData(), 9);
    validmodel::FitSystem(TestSysData());

    JsonPresetFile file;
    const int runs = BenchRuns(30);
    bool ok = true;
    const Figures save = Measure(
        runs, [&] { return file.SaveFile(path, false); }, ok);
    const qint64 size = QFileInfo(path).size();
    // A character device is written in place: text building without the disk
    // (the save above includes QSaveFile's sync to disk).
    const Figures textOnly = Measure(
        runs, [&] { return file.SaveFile("/dev/null", false); }, ok);
    const Figures load = Measure(
        runs, [&] { return file.LoadFile(path, false); }, ok);
    const Figures singleSave = Measure(
        runs, [&] { return file.SaveFile(path + ".jssh", true); }, ok);
    const Figures singleLoad = Measure(
        runs, [&] { return file.LoadFile(path + ".jssh", true); }, ok);

    std::printf("all-presets file: %lld bytes, 49024 values, %d runs each\n", size, runs);
    std::printf("  save  median %7.2f ms  best %7.2f ms  worst %7.2f ms  (goal < 20 ms)\n", save.median,
                save.best, save.worst);
    std::printf("  save to /dev/null  median %7.2f ms  best %7.2f ms\n", textOnly.median, textOnly.best);
    std::printf("  load  median %7.2f ms  best %7.2f ms  worst %7.2f ms  (goal < 20 ms)\n", load.median,
                load.best, load.worst);
    std::printf("single-preset file:\n");
    std::printf("  save  median %7.2f ms\n", singleSave.median);
    std::printf("  load  median %7.2f ms\n", singleLoad.median);
    if (!ok) std::printf("WARNING: a save or load failed\n");
    return ok ? 0 : 1;
}
