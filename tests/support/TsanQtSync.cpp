// Test builds under ThreadSanitizer only (linked into every test executable,
// installed before main). Qt's posted-event queue is guarded by a lock inside
// the uninstrumented libQt5Core, so a queued signal carries no happens-before
// edge that TSan can see, and every cross-thread signal would look like a
// race. This gives TSan the one edge the queue really makes: the emit that
// posted a queued call is ordered before that call's delivery. Nothing else is
// ordered: not other emits, not other threads, not other events.
//
// A thread's end is a hand-off too: QThread::wait returns once the thread
// has finished, but checks that under Qt's own lock. Every emit a thread
// object makes from its own thread (the last is finished()) releases the
// thread's key, and a wait that saw the thread end acquires it, so what the
// thread did up to its end is ordered before the code after the wait (the
// delete of the thread object, say).
//
// An emit is keyed by its sender and signal; the delivery of a queued call
// (a QMetaCallEvent) names both. The emitting thread releases the key's sync
// object when its emit has finished posting; the delivering thread first waits
// (bounded) for emits of that key still posting, then acquires it. The
// counters are relaxed atomics, which TSan does not treat as synchronisation.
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
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <atomic>
#include <cstdint>
#include <dlfcn.h>
#include <thread>
#include <unordered_map>

extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
extern "C" void AnnotateIgnoreReadsBegin(const char *file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char *file, int line);

// The emit hook of QtCore (qobject_p.h; called in the emitting thread, the
// begin callback before any queued connection posts its event, the end
// callback after).

namespace {

// One slot per (sender, signal); a collision could only add an edge between
// two keys, and the table is large enough for that not to happen in a test.
constexpr std::size_t SlotCount = 1 << 16;

struct Slot
{
    std::atomic<int> posting{0}; // emits of this key between begin and end
    char sync = 0;               // the address TSan keys the release on
};
Slot Slots[SlotCount];
Slot ThreadEnds[SlotCount];
thread_local std::unordered_map<std::size_t, int> OwnPosting;

std::size_t KeyOf(const QObject *sender, int signal)
{
    auto h = std::uintptr_t(sender) ^ (std::uintptr_t(unsigned(signal)) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return std::size_t(h) & (SlotCount - 1);
}

void OnEmit(QObject *sender, int signal, void **)
{
    const std::size_t k = KeyOf(sender, signal);
    ++OwnPosting[k];
    Slots[k].posting.fetch_add(1, std::memory_order_relaxed);
}

// Queued arguments are copied and the events posted before the emit ends.
void OnEmitted(QObject *sender, int signal)
{
    if (sender == QThread::currentThread()) __tsan_release(&ThreadEnds[KeyOf(sender, -1)].sync);
    const std::size_t k = KeyOf(sender, signal);
    __tsan_release(&Slots[k].sync);
    Slots[k].posting.fetch_sub(1, std::memory_order_relaxed);
    --OwnPosting[k];
}

bool OnDeliver(void **data)
{
    const auto *event = static_cast<const QEvent *>(data[1]);
    if (!event) return false;
    // The event was made in the posting thread and is not ordered yet: its
    // kind and key are read before the edge exists, so TSan must not look.
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    const bool queuedCall = event->type() == QEvent::MetaCall;
    const QObject *sender = nullptr;
    int signal = -1;
    if (queuedCall) {
        const auto *call = static_cast<const QAbstractMetaCallEvent *>(event);
        sender = call->sender();
        signal = call->signalId();
    }
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    if (!sender) return false; // not a queued signal: no emit to order after
    const std::size_t k = KeyOf(sender, signal);
    // The emit that posted this call may still be inside Qt. Bounded, so a
    // blocking-queued emit that waits for this very delivery cannot deadlock.
    const auto own = OwnPosting.find(k);
    const int mine = own == OwnPosting.end() ? 0 : own->second;
    QElapsedTimer waited;
    waited.start();
    while (Slots[k].posting.load(std::memory_order_relaxed) - mine > 0 && waited.elapsed() < 20)
        std::this_thread::yield();
    __tsan_acquire(&Slots[k].sync);
    return false; // never consumes the event
}

QSignalSpyCallbackSet Callbacks = {OnEmit, nullptr, OnEmitted, nullptr};

[[maybe_unused]] const bool Installed = [] {
    qt_register_signal_spy_callbacks(&Callbacks);
    QInternal::registerCallback(QInternal::EventNotifyCallback, OnDeliver);
    return true;
}();

} // namespace

bool QThread::wait(QDeadlineTimer deadline)
{
    using Real = bool (*)(QThread *, QDeadlineTimer);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN7QThread4waitE14QDeadlineTimer"));
    const bool ended = real(this, deadline);
    if (ended) __tsan_acquire(&ThreadEnds[KeyOf(this, -1)].sync);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    using Real = bool (*)(QThread *, unsigned long);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN7QThread4waitEm"));
    const bool ended = real(this, time);
    if (ended) __tsan_acquire(&ThreadEnds[KeyOf(this, -1)].sync);
    return ended;
}
#endif
