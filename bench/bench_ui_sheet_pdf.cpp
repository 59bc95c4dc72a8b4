// Figures of the installation sheet's PDF export; prints, never asserts.
//   export: both page pictures taken from the sheet and written as a two-page
//   A4 PDF (goal < 500 ms), and the two steps apart.
#include "BenchRuns.h"
#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "tests/support/TestTuning.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes a copy, so the caller's samples keep their order; the vector must not be empty. Nine
// samples give index 4, the true middle.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform and the configuration directory are set before QApplication exists, because Qt
    // picks its platform plugin while that is constructed. The configuration goes to a temporary
    // directory, which keeps the user's own settings out of the run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    InitUiResources();
    int32_t theme = 0;
    applyThemeStyle(theme);
    {
        ModelLocker lock;
        const uint8_t roles[10] = {1, 2, 3, 7, 8, 9, 15, 18, 24, 24};
        for (int i = 0; i < 10; ++i) TestSysData().OutRole[i] = roles[i];
        TestSysData().InRole[0] = 6;
        TestSysData().InRole[1] = 12;
        TestSysData().SourceEnable[0] = TestSysData().SourceEnable[3] = 1;
        TestSysData().InPairHiLevel[0] = 1;
    }
    ActiveInList = {0, 3, 4};
    for (int i = 0; i < OutCHCount; ++i) ActiveOutList << i;
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = QString("OUT%1").arg(i + 1);

    PrintForm form(nullptr);
    form.show();
    // The events of the first showing are handled here so that they do not fall into the first
    // timed round.
    app.processEvents();
    const QString file = home.filePath("sheet.pdf");

    std::vector<double> whole, pictures, writing;
    for (int round = 0; round < BenchRuns(9); ++round) {
        QElapsedTimer t;
        t.start();
        const QPixmap p1 = form.Page_Picture(1, false);
        const QPixmap p2 = form.Page_Picture(2, false);
        // One timer runs through both steps: with 120 ms here and 300 ms at the end, the writing
        // is booked as 180 ms.
        const double grabbed = t.nsecsElapsed() / 1e6;
        const bool ok = form.Write_PDF(file, p1, p2);
        const double total = t.nsecsElapsed() / 1e6;
        // A failed write ends the run with exit code 1 before its times are recorded.
        if (!ok) {
            std::printf("export failed\n");
            return 1;
        }
        pictures.push_back(grabbed);
        writing.push_back(total - grabbed);
        whole.push_back(total);
    }
    std::printf("sheet PDF export (two A4 pages, %lld bytes), median of 9:\n", QFile(file).size());
    // Each median is picked from its own sorted list, so the two parts need not add up to the
    // whole.
    std::printf("  page pictures  %8.1f ms\n", Median(pictures));
    std::printf("  PDF writing    %8.1f ms\n", Median(writing));
    std::printf("  whole export   %8.1f ms   (goal < 500 ms: %.2f of it)\n", Median(whole),
                Median(whole) / 500.0);
    return 0;
}
