// Plays the main window for the pane tests that run the real link worker
// against the simulated processor: opens it, reads it out, shows the loading
// overlay with the worker's totals and, after a recall of a preset without a
// name, re-applies the speaker roles and has the tuning downloaded.
#pragma once

#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/QueuedSpy.h"
#include "core/SharedState.h"
#include "shell/LoadDisplayDlg.h"
#include "support/HeldCheck.h"
#include "support/SimProcessor.h"
#include "support/ValidModel.h"

#include <QtTest>
#include <cstring>
#include <memory>

inline void FillBytes(void *p, int size, int seed)
{
    auto *b = static_cast<uint8_t *>(p);
    for (int i = 0; i < size; ++i) b[i] = uint8_t(i * 31 + seed);
}

inline bool SameChannels(const Group_Data &a, const Group_Data &b)
{
    return std::memcmp(&a.In, &b.In, sizeof a.In) == 0 && std::memcmp(&a.Out, &b.Out, sizeof a.Out) == 0;
}

// Group n of the processor differs from every other and from the defaults;
// presets are named "Preset<n>" unless listed in unnamed.
inline void LoadProcessor(SimProcessor &sim, const QList<int> &unnamed = {})
{
    static Group_Data g;
    for (int n = 0; n <= PresetCount; ++n) {
        validmodel::FillValidGroup(g, 17 * n + 3);
        std::memset(g.Head.Name, 0, sizeof g.Head.Name);
        if (!unnamed.contains(n))
            std::memcpy(g.Head.Name, QStringLiteral("Preset%1").arg(n).toLatin1().constData(), 7);
        sim.setGroup(n, g);
    }
    SYS_Data s;
    validmodel::FillValidSystem(s, 5);
    s.MasterSoundOn = 1;
    s.MasterVolume = 20;
    s.MainSource = 3;
    s.MixSource = 255;
    for (int i = 0; i < OutCHCount; ++i) s.OutRole[i] = uint8_t(i % 8 + 1);
    for (int i = 0; i < AnalogInCount; ++i) s.InRole[i] = uint8_t(i % 8 + 1);
    sim.setSystem(s);
    sim.setIdentification(QByteArray(SimDefaultIdentification));
    sim.setReportTimeUs(100);
}

class LinkFixture
{
public:
    explicit LinkFixture(SimProcessor &sim)
    {
        auto device = sim.makeTransport();
        QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
        USBOpenFlg = 1;
        USBConnected = 1;
        worker = new DataCommunication(std::move(device));
        dataOver = std::make_unique<QueuedSpy>(worker, &DataCommunication::reDataOver);
        progress = std::make_unique<QueuedSpy>(worker, &DataCommunication::submitPersent);
        lamps = std::make_unique<QueuedSpy>(worker, &DataCommunication::reLampDataOver);
        effName = std::make_unique<QueuedSpy>(worker, &DataCommunication::updateEffName);
        closed = std::make_unique<QueuedSpy>(worker, &DataCommunication::USB_Closed);
        // Only a transfer's last step can close the overlay within a test's wait.
        overlay.setTimeLimits(FarOverlayWatchdog());
        QObject::connect(
            worker, &DataCommunication::showProcessBar, &overlay,
            [this]() {
                totals << worker->GetProcessMax();
                overlay.setMaxRange(worker->GetProcessMax());
            },
            Qt::QueuedConnection);
        QObject::connect(worker, &DataCommunication::submitPersent, &overlay, &LoadDisplayDlg::setPersent,
                         Qt::QueuedConnection);
        QObject::connect(
            worker, &DataCommunication::reDataOver, &overlay,
            []() {
                if (!PresetTransferFlg) return;
                // A recalled preset without a name: the roles decide again and
                // the whole tuning goes down.
                ReapplyRolesForDownload();
            },
            Qt::QueuedConnection);
    }
    ~LinkFixture()
    {
        worker->StopAndClose();
        USBConnected = 0;
        USBOpenFlg = 0;
        delete worker;
    }
    bool ReadOut()
    {
        worker->StartHandshake();
        worker->start(QThread::TimeCriticalPriority);
        // Generous limits: a loaded machine (or a sanitizer build) stretches the read-out many times
        // over, a quiet one is done in well under a second.
        if (!dataOver->wait(60000)) {
            qWarning("no end of the read-out (%d progress reports, %d link losses)", progress->count(),
                     closed->count());
            return false;
        }
        // The overlay of the read-out closes; what follows is the test's.
        QDeadlineTimer deadline(30000);
        while (!overlay.isHidden() && !deadline.hasExpired()) QTest::qWait(5);
        totals.clear();
        if (!overlay.isHidden()) qWarning("the overlay of the read-out stays up");
        return overlay.isHidden();
    }

    DataCommunication *worker = nullptr;
    LoadDisplayDlg overlay;
    QList<int> totals; // the overlay's total at each start of a transfer
    std::unique_ptr<QueuedSpy> dataOver, progress, lamps, effName, closed;
};
