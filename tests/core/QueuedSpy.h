// A signal spy for signals emitted in the worker thread. QSignalSpy records
// in the emitting thread and races with its own wait(); this one receives the
// signal queued in the test's thread, the way the main window does.
#pragma once

#include "support/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QThread>
#include <QVariant>

class QueuedSpy
{
public:
    template <typename Sender, typename... Args> QueuedSpy(Sender *sender, void (Sender::*signal)(Args...))
    {
        QObject::connect(
            sender, signal, &m_ctx,
            [this](Args... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }

    int count() const { return m_calls.size(); }
    const QVariantList &last() const { return m_calls.last(); }
    const QVariantList &first() const { return m_calls.first(); }
    const QVariantList &at(int i) const { return m_calls.at(i); }
    // Waits until a further call arrives; false when none came in time.
    bool wait(int ms = 5000)
    {
        const int before = count();
        const TestOwnWait own;
        QDeadlineTimer deadline(ms);
        while (count() == before && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        return count() > before;
    }

private:
    QObject m_ctx;
    QList<QVariantList> m_calls;
};
