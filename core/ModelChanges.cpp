#include "core/ModelChanges.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstring>

ModelChangeSet ModelChangeSet::Of(int record)
{
    ModelChangeSet s;
    if (record >= 0 && record < 64) s.bits = uint64_t(1) << record;
    return s;
}

ModelChangeSet ModelChangeSet::Input(int ch)
{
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
    s.bits = ((uint64_t(1) << OutCHCount) - 1) << FirstOutput;
    return s;
}

ModelChangeSet ModelChangeSet::Everything()
{
    ModelChangeSet s;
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
    char serial[sizeof(SYS_Data::SerialText)];
    int32_t playing;
};

Told told;
bool posted = false; // a delivery is queued. Model lock.

template <typename T> bool Follow(T &shown, const T &now)
{
    if (std::memcmp(&shown, &now, sizeof(T)) == 0) return false;
    std::memcpy(&shown, &now, sizeof(T));
    return true;
}

// Compares every record with what was told and takes the new state as told.
ModelChangeSet Fold()
{
    ModelChangeSet s;
    for (int c = 0; c < InCHCount; ++c) {
        bool ch = Follow(told.in[c][0], CurGroup.In[c]);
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
    connect(this, &ModelChanges::deliveryDue, this, &ModelChanges::Deliver, Qt::QueuedConnection);
}

ModelChanges *ModelChanges::Instance()
{
    static ModelChanges *instance = [] {
        auto *m = new ModelChanges;
        if (QCoreApplication *app = QCoreApplication::instance()) m->moveToThread(app->thread());
        return m;
    }();
    return instance;
}

void ModelChanges::PublishLocked()
{
    // The model is compared once per delivery, not at every release: one
    // repaint or one level report takes the lock dozens of times.
    if (posted || !QCoreApplication::instance()) return;
    posted = true;
    emit Instance()->deliveryDue();
}

void ModelLockReleasing()
{
    ModelChanges::PublishLocked();
}

void ModelChanges::Deliver()
{
    // A queued delivery never waits for another thread's hold: it comes back
    // shortly (the delivery stays queued meanwhile).
    if (!ModelMutex().try_lock()) {
        QTimer::singleShot(1, this, &ModelChanges::Deliver);
        return;
    }
    DeliverLocked();
}

void ModelChanges::DeliverLocked()
{
    // Held without a ModelLocker: its release would queue the next delivery.
    ++ModelLockDepth();
    posted = false;
    const ModelChangeSet set = Fold();
    --ModelLockDepth();
    ModelMutex().unlock();
    if (!set.isEmpty()) emit changed(set);
}

void ModelChanges::Flush()
{
    if (ModelLockHeldHere()) return;
    ModelMutex().lock();
    Instance()->DeliverLocked();
}

void ModelChanges::Settle()
{
    ModelLocker lock;
    Fold();
}
