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
//
// A queued method call (QMetaObject::invokeMethod with a functor or a name,
// from another thread) is the same hand-off, but its delivery names no
// sender: it is keyed by its receiver, and the two invokeMethod entries that
// our code calls are wrapped to post under that key.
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

// This thread's emits still posting, by key. Never destroyed: a thread's last
// emit (the finished() of a thread that Qt adopted) comes after its
// thread_local objects are gone.
std::unordered_map<std::size_t, int> &OwnPosting()
{
    thread_local auto *own = new std::unordered_map<std::size_t, int>;
    return *own;
}

std::size_t KeyOf(const QObject *sender, int signal)
{
    auto h = std::uintptr_t(sender) ^ (std::uintptr_t(unsigned(signal)) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return std::size_t(h) & (SlotCount - 1);
}

// The key of the queued method calls to a receiver (no signal has it).
constexpr int QueuedCallKey = -2;

void BeginPost(std::size_t k)
{
    ++OwnPosting()[k];
    Slots[k].posting.fetch_add(1, std::memory_order_relaxed);
}

void EndPost(std::size_t k)
{
    __tsan_release(&Slots[k].sync);
    Slots[k].posting.fetch_sub(1, std::memory_order_relaxed);
    --OwnPosting()[k];
}

void OnEmit(QObject *sender, int signal, void **)
{
    BeginPost(KeyOf(sender, signal));
}

// Queued arguments are copied and the events posted before the emit ends.
void OnEmitted(QObject *sender, int signal)
{
    if (sender == QThread::currentThread()) __tsan_release(&ThreadEnds[KeyOf(sender, -1)].sync);
    EndPost(KeyOf(sender, signal));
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
    if (!queuedCall) return false; // no post of ours to order after
    // A queued method call names no sender: its post was keyed by its receiver.
    const std::size_t k =
        sender ? KeyOf(sender, signal) : KeyOf(static_cast<const QObject *>(data[0]), QueuedCallKey);
    // The emit that posted this call may still be inside Qt. Bounded, so a
    // blocking-queued emit that waits for this very delivery cannot deadlock.
    const auto &posting = OwnPosting();
    const auto own = posting.find(k);
    const int mine = own == posting.end() ? 0 : own->second;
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

// Qt's own definition of a function that this file wraps.
template <typename Real> Real RealQt(const char *symbol)
{
    return reinterpret_cast<Real>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

// The functor form (a template in qobjectdefs.h that our code instantiates).
bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type,
                                   void *ret)
{
    using Real = bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *);
    static const auto real = RealQt<Real>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    const std::size_t k = KeyOf(object, QueuedCallKey);
    BeginPost(k);
    const bool ok = real(object, slot, type, ret);
    EndPost(k);
    return ok;
}

// The form by name; every other overload of it is inline and calls this one.
bool QMetaObject::invokeMethod(QObject *obj, const char *member, Qt::ConnectionType type,
                               QGenericReturnArgument ret, QGenericArgument val0, QGenericArgument val1,
                               QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
                               QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                               QGenericArgument val8, QGenericArgument val9)
{
    using Real =
        bool (*)(QObject *, const char *, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                 QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                 QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument);
    static const auto real =
        RealQt<Real>("_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22"
                     "QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
    const std::size_t k = KeyOf(obj, QueuedCallKey);
    BeginPost(k);
    const bool ok = real(obj, member, type, ret, val0, val1, val2, val3, val4, val5, val6, val7, val8, val9);
    EndPost(k);
    return ok;
}

bool QThread::wait(QDeadlineTimer deadline)
{
    using Real = bool (*)(QThread *, QDeadlineTimer);
    static const auto real = RealQt<Real>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended) __tsan_acquire(&ThreadEnds[KeyOf(this, -1)].sync);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    using Real = bool (*)(QThread *, unsigned long);
    static const auto real = RealQt<Real>("_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended) __tsan_acquire(&ThreadEnds[KeyOf(this, -1)].sync);
    return ended;
}
#endif
