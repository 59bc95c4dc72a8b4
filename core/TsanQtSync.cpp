#include "core/TsanQtSync.h"

#if defined(__SANITIZE_THREAD__)
#define TRV_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TRV_TSAN_BUILD 1
#endif
#endif

#ifdef TRV_TSAN_BUILD
#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <thread>

// The emit hook of QtCore (exported; four callbacks, the first called in the
// emitting thread before any queued connection posts its event).
struct QSignalSpyCallbackSet
{
    void (*signal_begin_callback)(QObject *, int, void **);
    void (*slot_begin_callback)(QObject *, int, void **);
    void (*signal_end_callback)(QObject *, int);
    void (*slot_end_callback)(QObject *, int);
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet *callback_set);

namespace {
// Emits in flight, all threads; the atomics give TSan the edges it needs.
std::atomic<int> Pending{0};
thread_local int OwnPending = 0;

void OnEmit(QObject *, int, void **)
{
    ++OwnPending;
    Pending.fetch_add(1, std::memory_order_acq_rel);
}

// Queued arguments are copied and the event posted before the emit returns;
// publishing here covers them.
void OnEmitted(QObject *, int)
{
    --OwnPending;
    Pending.fetch_sub(1, std::memory_order_acq_rel);
}

// Waits (briefly) for other threads' emits to finish posting, so the event
// about to be delivered is ordered after its sender's writes. Bounded, so a
// blocking-queued emit that waits for this very delivery cannot deadlock.
bool OnDeliver(void **)
{
    QElapsedTimer waited;
    waited.start();
    while (Pending.load(std::memory_order_acquire) - OwnPending > 0 && waited.elapsed() < 20)
        std::this_thread::yield();
    return false; // never consumes the event
}

QSignalSpyCallbackSet Callbacks = {OnEmit, nullptr, OnEmitted, nullptr};
} // namespace

void InstallTsanQtSync()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    qt_register_signal_spy_callbacks(&Callbacks);
    QInternal::registerCallback(QInternal::EventNotifyCallback, OnDeliver);
}
#else
void InstallTsanQtSync() {}
#endif
