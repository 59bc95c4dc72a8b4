// Fuzzes what the processor's replies bring into the model: arbitrary reports
// go through the worker's HandleReport (the collector, the reply check, the
// stores and the identification), during the handshake or after it. After
// each input every field of the model is still within its range, as the
// fuzzer's own reference table has it: a reply out of range is put into range. Each report is also given to
// the upgrade's reply check, whose answer must be a whole frame of the command asked for.
#include "ReferenceRanges.h"
#include "core/BufDataProce.h"
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool ok, const char *what)
{
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static DataCommunication *worker = [] {
        static int argc = 1;
        static char name[] = "fuzz_replies";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        std::memset(UserGroup, 0, sizeof UserGroup);
        InitDefaultData();
        return new DataCommunication(nullptr);
    }();
    if (size < 1) return 0;
    // The first byte chooses the phase: the handshake takes only the identification.
    if (data[0] & 1)
        worker->StartHandshake();
    else
        worker->QueueReadOut();
    const int upgradeCmd = FwEnterLoader + data[0] / 2 % 6;
    ++data;
    --size;

    uint8_t report[HidReportSize];
    for (size_t at = 0; at < size; at += HidReportSize - 1) {
        const size_t n = std::min(size - at, size_t(HidReportSize - 1));
        std::memset(report, 0, sizeof report);
        std::memcpy(report + 1, data + at, n);
        worker->HandleReport(report);

        ReplyCollector c;
        if (TakeUpgradeReply(report + 1, upgradeCmd, c)) {
            Check(c.HasReply() && c.Type() == upgradeCmd, "upgrade reply of another command");
            Check(c.Length() + FrameOverhead <= HidReportSize - 1, "upgrade reply beyond its report");
            Check(IsWholeFrame(report + 1), "upgrade reply not a whole frame");
        }
    }
    Check(reference::Model(), "a reply put a value out of range");
    ClearSendQueue();
    return 0;
}
