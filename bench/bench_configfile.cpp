// Save and load of a complete all-presets file (7 groups and the system block,
// 49,024 values). Prints figures; the goal is under 20 ms for each.
#include "core/DataStruct.h"
#include "core/JsonPresetFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void FillRandom(void *dst, size_t size, quint32 seed)
{
    QRandomGenerator rng(seed);
    auto *p = static_cast<uint8_t *>(dst);
    for (size_t k = 0; k < size; ++k) p[k] = uint8_t(rng.generate());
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

    // Random bytes: every value takes up to three digits, the largest text.
    FillRandom(&CurGroup, sizeof CurGroup, 1);
    FillRandom(UserGroup, sizeof UserGroup, 2);
    FillRandom(&SysData, sizeof SysData, 3);

    JsonPresetFile file;
    const int runs = 30;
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
