// Plays the main window's part in a firmware upgrade for the link tests.
#pragma once

#include "QueuedSpy.h"
#include "core/DataCommunication.h"
#include "core/LinkState.h"
#include "core/UpgradeData.h"

#include <QStringList>
#include <memory>

inline QByteArray Pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(i * 13 + seed);
    return b;
}

// Plays the main window's upgrade wiring: open the chosen processor, start
// the worker in upgrade mode, re-open on ReOpenUSB, stop at the end.
class Upgrade
{
public:
    Upgrade(std::unique_ptr<HidTransport> device, const QString &path, const QString &port,
            Qt::ConnectionType reopenConnection, const TimeLimits &limits = ProductionLimits)
    {
        if (device->open(path) != HidOpenResult::Ok) qFatal("cannot open %s", qPrintable(path));
        USBOpenFlg = 1;
        USBConnected = 1;
        UpgradeModeFlg = 1;
        UpgradeBusyFlg = 1;
        worker = new DataCommunication(std::move(device));
        worker->SetTimeLimits(limits);
        worker->SetUpgradeMode(true);
        closed = std::make_unique<QueuedSpy>(worker, &DataCommunication::USB_Closed);
        progress = std::make_unique<QueuedSpy>(worker, &DataCommunication::submitPersent);
        done = std::make_unique<QueuedSpy>(worker, &DataCommunication::closeUpDateHex);
        texts = std::make_unique<QueuedSpy>(worker, &DataCommunication::showHexProcess);
        // One connection only: under ThreadSanitizer a queued call of a signal
        // that also has a blocking-queued one is delivered while its emit
        // still waits, before the emit's hand-off can be seen.
        QObject::connect(
            worker, &DataCommunication::ReOpenUSB, &m_gui,
            [this, port, path] {
                ++reopenAsked;
                // The link flags, as the link controller keeps them.
                const auto flags = [](bool open, const QString &p) {
                    USBOpenFlg = open ? 1 : 0;
                    if (open) CurUSBPath = p;
                };
                reopened += worker->ReOpenDevice(port, path, true, flags) ? 1 : 0;
            },
            reopenConnection);
        worker->start(QThread::TimeCriticalPriority);
    }
    ~Upgrade() { Stop(); }
    bool Stop()
    {
        if (!worker) return true;
        const bool ok = worker->StopAndClose();
        finished = worker->isFinished();
        USBConnected = 0;
        USBOpenFlg = 0;
        UpgradeModeFlg = 0;
        UpgradeBusyFlg = 0;
        delete worker;
        worker = nullptr;
        return ok;
    }
    QStringList Texts() const
    {
        QStringList t;
        for (int i = 0; i < texts->count(); ++i) t << texts->at(i).first().toString();
        return t;
    }

    DataCommunication *worker = nullptr;
    std::unique_ptr<QueuedSpy> closed, progress, done, texts;
    int reopenAsked = 0; // ReOpenUSB received
    int reopened = 0;
    bool finished = false;

private:
    QObject m_gui;
};

inline void LoadMcu(const QByteArray &file)
{
    Reset_UpgradeState();
    ClearSendQueue();
    MCUImage = file;
    MCUCheckByte = 0x12;
    for (int i = 4; i < MCUImage.size(); ++i) MCUCheckByte ^= uint8_t(MCUImage[i]);
    UpgradePackCount = (file.size() + 4) / 48 + 6;
    UpgradeConnectFlg = 1;
}

inline void LoadDsp(const QByteArray &image)
{
    Reset_UpgradeState();
    ClearSendQueue();
    DSPImage = image;
    UpgradePackCount = 5963;
    UpgradeConnectFlg = 1;
}
