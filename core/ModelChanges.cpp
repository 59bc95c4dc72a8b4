/*
 * Keeps a byte copy of the model as last told and turns its differences from the live records into
 * a bit set for the GUI. The release of a thread's outermost model lock folds the differences into
 * a pending set; the first release of a batch also queues a delivery, later ones only add bits.
 * The delivery folds once more, empties the pending set under the lock and emits after letting it
 * go. The copy, the pending set and the posted flag all belong to the model lock.
 */
#include "core/ModelChanges.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"

#include <QCoreApplication>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

ModelChangeSet ModelChangeSet::Of(int record)
{
    ModelChangeSet s;
    // Shifting by a negative count or by 64 is undefined, so a number out of range gives the empty
    // set.
    if (record >= 0 && record < 64) s.bits = uint64_t(1) << record;
    return s;
}

ModelChangeSet ModelChangeSet::Input(int ch)
{
    // Without the channel check Input(20) would name bit 20, the first output's record.
    return ch >= 0 && ch < InCHCount ? Of(FirstInput + ch) : ModelChangeSet();
}

ModelChangeSet ModelChangeSet::Output(int ch)
{
    return ch >= 0 && ch < OutCHCount ? Of(FirstOutput + ch) : ModelChangeSet();
}

ModelChangeSet ModelChangeSet::AllInputs()
{
    ModelChangeSet s;
    s.bits = ((uint64_t(1) << InCHCount) - 1) << FirstInput;
    return s;
}

ModelChangeSet ModelChangeSet::AllOutputs()
{
    ModelChangeSet s;
    // With 16 outputs this is 0xFFFF shifted up by 20: bits 20 to 35.
    s.bits = ((uint64_t(1) << OutCHCount) - 1) << FirstOutput;
    return s;
}

ModelChangeSet ModelChangeSet::Everything()
{
    ModelChangeSet s;
    // Playing is 45, so bits 0 to 45 are set. This relies on Playing being the highest record: one
    // numbered above it would be left out.
    s.bits = (uint64_t(1) << (Playing + 1)) - 1;
    return s;
}

namespace {

static_assert(ModelChangeSet::FirstOutput == InCHCount, "input records come first");
static_assert(ModelChangeSet::System == InCHCount + OutCHCount, "then the outputs");

// The model as last told, record by record. Model lock.
struct Told
{
    InCH_Data in[InCHCount][3];
    OutCH_Data out[OutCHCount][3];
    SYS_Data sys;
    int32_t inLink[InCHCount];
    int32_t outLink[OutCHCount];
    uint8_t inSet[LinkSetCount];
    uint8_t outSet[LinkSetCount];
    uint8_t lock;
    Group_Head head;
    char presetNames[PresetCount][sizeof(Group_Head::Name)];
    int32_t language;
    int32_t delayUnit;
    int32_t connected, generation, reading;
    QString device;
    // Also lies inside sys, so a new serial marks System as well as Processor.
    char serial[sizeof(SYS_Data::SerialText)];
    int32_t playing;
};

Told told;
// Found by Fold but not yet emitted. Fold has already taken these changes as told, so a bit lost
// here is not found again.
ModelChangeSet pending;
// Set when a delivery is queued, cleared by whichever Deliver runs next. After a Flush the queued
// call still comes, and emits nothing if nothing new was found.
bool posted = false;

// This runs at every release of the model lock, so it compares out of the
// sanitizers' sight: their checks of a memcmp, a whole record at a time, were
// most of what a race-check run spent. It reads only what the lock guards.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address", "thread")))
#endif
bool SameBytes(const void *a, const void *b, size_t n)
{
    const unsigned char *p = static_cast<const unsigned char *>(a);
    const unsigned char *q = static_cast<const unsigned char *>(b);
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + i));
        // The mask has one bit per equal byte, so 0xFFFF means that all sixteen match.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xFFFF) return false;
    }
#endif
    for (; i + sizeof(uint64_t) <= n; i += sizeof(uint64_t)) {
        uint64_t x, y;
        std::memcpy(&x, p + i, sizeof x);
        std::memcpy(&y, q + i, sizeof y);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

// Works on the raw storage, padding included, so T must be trivially copyable.
template <typename T> bool Follow(T &shown, const T &now)
{
    if (SameBytes(&shown, &now, sizeof(T))) return false;
    std::memcpy(&shown, &now, sizeof(T));
    return true;
}

// Compares every record with what was told and takes the new state as told.
ModelChangeSet Fold()
{
    ModelChangeSet s;
    for (int c = 0; c < InCHCount; ++c) {
        bool ch = Follow(told.in[c][0], CurGroup.In[c]);
        // With || in place of |= a first difference would skip the other copies, and their changes
        // would be told again by a later fold.
        ch |= Follow(told.in[c][1], BandMemGroup.In[c]);
        ch |= Follow(told.in[c][2], SwitchMemGroup.In[c]);
        if (ch) s |= ModelChangeSet::Input(c);
    }
    for (int c = 0; c < OutCHCount; ++c) {
        bool ch = Follow(told.out[c][0], CurGroup.Out[c]);
        ch |= Follow(told.out[c][1], BandMemGroup.Out[c]);
        ch |= Follow(told.out[c][2], SwitchMemGroup.Out[c]);
        if (ch) s |= ModelChangeSet::Output(c);
    }
    if (Follow(told.sys, SysData)) s |= ModelChangeSet::Of(ModelChangeSet::System);
    bool links = Follow(told.inLink, InLinkGroup);
    links |= Follow(told.outLink, OutLinkGroup);
    links |= Follow(told.inSet, InLinkSet);
    links |= Follow(told.outSet, OutLinkSet);
    if (links) s |= ModelChangeSet::Of(ModelChangeSet::Links);
    if (Follow(told.lock, uint8_t(DataLockFlg.load()))) s |= ModelChangeSet::Of(ModelChangeSet::Lock);
    if (Follow(told.head, CurGroup.Head)) s |= ModelChangeSet::Of(ModelChangeSet::Head);
    bool names = false;
    for (int g = 0; g < PresetCount; ++g) {
        char now[sizeof(Group_Head::Name)];
        std::memcpy(now, UserGroup[g].Head.Name, sizeof now);
        names |= Follow(told.presetNames[g], now);
    }
    if (names) s |= ModelChangeSet::Of(ModelChangeSet::Presets);
    if (Follow(told.language, int32_t(LangType.load()))) s |= ModelChangeSet::Of(ModelChangeSet::Language);
    if (Follow(told.delayUnit, DelayUnit)) s |= ModelChangeSet::Of(ModelChangeSet::Units);
    bool link = Follow(told.connected, int32_t(USBConnected.load()));
    link |= Follow(told.generation, int32_t(LinkGeneration.load()));
    link |= Follow(told.reading, int32_t(LinkReadingFlg.load()));
    if (link) s |= ModelChangeSet::Of(ModelChangeSet::Link);
    bool processor = Follow(told.serial, SysData.SerialText);
    // A QString's text lies outside the object, so it is compared and copied by its own operators
    // and not by Follow.
    if (told.device != DeviceVersion) {
        told.device = DeviceVersion;
        processor = true;
    }
    if (processor) s |= ModelChangeSet::Of(ModelChangeSet::Processor);
    if (Follow(told.playing, CurSourceID)) s |= ModelChangeSet::Of(ModelChangeSet::Playing);
    return s;
}

} // namespace

ModelChanges::ModelChanges(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<ModelChangeSet>();
    // Queued even when the emitter is the GUI thread: a direct call would run Deliver inside the
    // lock's release and emit changed with the lock held.
    connect(this, &ModelChanges::deliveryDue, this, &ModelChanges::Deliver, Qt::QueuedConnection);
}

ModelChanges *ModelChanges::Instance()
{
    static ModelChanges *instance = [] {
        auto *m = new ModelChanges;
        // Whichever thread comes first makes the object, but queued calls run in the thread it
        // lives in.
        if (QCoreApplication *app = QCoreApplication::instance()) m->moveToThread(app->thread());
        return m;
    }();
    return instance;
}

void ModelChanges::PublishLocked()
{
    pending |= Fold();
    if (pending.isEmpty() || posted || !QCoreApplication::instance()) return;
    posted = true;
    emit Instance()->deliveryDue();
}

void ModelLockReleasing()
{
    ModelChanges::PublishLocked();
}

void ModelChanges::Deliver()
{
    ModelChangeSet set;
    {
        // Releasing this lock runs PublishLocked again. It finds no change in the guarded records,
        // as Fold has just taken them as told, so deliveries do not feed themselves.
        ModelLocker lock;
        posted = false;
        set = pending | Fold();
        pending = ModelChangeSet();
    }
    if (!set.isEmpty()) emit changed(set);
}

void ModelChanges::Flush()
{
    // Under the caller's lock Deliver would emit with the lock held. The changes wait for the
    // queued call instead.
    if (ModelLockHeldHere()) return;
    Instance()->Deliver();
}

void ModelChanges::Settle()
{
    ModelLocker lock;
    // Called only to bring the copy up to date; its result is dropped.
    Fold();
    pending = ModelChangeSet();
}
