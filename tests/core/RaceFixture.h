// The race check's own check: after the read-out, the GUI thread writes output
// gains one at a time while the worker's tracker reads each one and sends it.
// With the model lock held (the program's rule) ThreadSanitizer must stay
// quiet; without it every write races with the worker's read, and the check
// must report it (tst_link_race_canary, run by scripts/test as an expected
// failure). While it waits, the GUI thread touches nothing the worker takes:
// the count of frames seen is a relaxed atomic, which orders nothing.
#pragma once

#include "QueuedSpy.h"
#include "core/DataCommunication.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"

#include <QElapsedTimer>
#include <QtTest>
#include <atomic>

inline void RunGainEdits(bool locked)
{
    InitDefaultData();
    ClearSendQueue();
    SimProcessor sim;
    sim.setIdentification((DeviceIDExpect.left(9) + "V2").toLatin1());
    std::atomic<int> sent{0};
    sim.setFrameObserver([&sent](const SimFrame &f) {
        if (f.command == CmdWrite && f.cls == ClassOutput && f.item == 31)
            sent.fetch_add(1, std::memory_order_relaxed);
    });
    auto device = sim.makeTransport();
    QCOMPARE(device->open(sim.path()), HidOpenResult::Ok);
    USBOpenFlg = 1;
    USBConnected = 1;
    auto *worker = new DataCommunication(std::move(device));
    QueuedSpy dataOver(worker, &DataCommunication::reDataOver);
    worker->StartHandshake();
    worker->start();
    QVERIFY(dataOver.wait(60000));

    for (int i = 0; i < 16; ++i) {
        const int before = sent.load(std::memory_order_relaxed);
        if (locked) {
            ModelLocker lock;
            TestCurGroup().Out[i].Gain = int16_t(100 + i);
        } else {
            TestCurGroup().Out[i].Gain = int16_t(100 + i); // the fault the check must see
        }
        QElapsedTimer t;
        t.start();
        while (sent.load(std::memory_order_relaxed) == before && t.elapsed() < 30000) QTest::qWait(2);
        QVERIFY2(sent.load(std::memory_order_relaxed) > before, "the edit never reached the processor");
    }

    QVERIFY(worker->StopAndClose());
    USBConnected = 0;
    delete worker;
    sim.setFrameObserver(nullptr);
}
