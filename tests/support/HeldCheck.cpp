// Linked into every link test (see HeldCheck.h). The check runs whenever a
// test asks TrackerIdle(), on a short timer while the test waits in the event
// loop, and after each test function (and data row) that passed. Idle is read
// under the model lock, which the worker holds while it chooses and frames a
// packet: with the queue empty every write built has been answered, so the
// processor has taken it.
#include "support/HeldCheck.h"

#include "core/BufDataProce.h"
#include "core/DataCommunication.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "support/SimProcessor.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QtTest/private/qabstracttestlogger_p.h>
#include <QtTest/private/qtestlog_p.h>
#include <QtTest/private/qtestresult_p.h>
#include <cstddef>
#include <cstring>

namespace {

// The part of the system block the program writes.
constexpr int SysSentBytes = offsetof(SYS_Data, Reserved70) + 2;

// A named byte range of a record, from inclusive and from + size exclusive. The name is only
// pointed to, so its text must outlive the Field.
struct Field
{
    const char *name;
    int from;
    int size;
};

// Offset and size come from the struct itself, so the tables follow a change of its layout. A
// member missing from a table is still compared; its bytes are then reported under the name "?".
#define FIELD(T, f)                                                                                          \
    {                                                                                                        \
#f, int(offsetof(T, f)), int(sizeof(T::f))                                                           \
    }
const Field InFields[] = {
    FIELD(InCH_Data, SoundOn),    FIELD(InCH_Data, Phase),      FIELD(InCH_Data, Gain),
    FIELD(InCH_Data, Reserved84), FIELD(InCH_Data, EQMode),     FIELD(InCH_Data, LinkGroup),
    FIELD(InCH_Data, HLPF),       FIELD(InCH_Data, Reserved96), FIELD(InCH_Data, TextSlot)};
const Field OutFields[] = {
    FIELD(OutCH_Data, SoundOn), FIELD(OutCH_Data, Phase),    FIELD(OutCH_Data, Gain),
    FIELD(OutCH_Data, Delay),   FIELD(OutCH_Data, EQMode),   FIELD(OutCH_Data, LinkGroup),
    FIELD(OutCH_Data, HLPF),    FIELD(OutCH_Data, MixLevel), FIELD(OutCH_Data, TextSlot)};
// Reserved70 is entered by hand to cover just the two bytes that SysSentBytes still takes in.
const Field SysFields[] = {
    FIELD(SYS_Data, MainSource),    FIELD(SYS_Data, MixSource),     FIELD(SYS_Data, SourceEnable),
    FIELD(SYS_Data, Reserved7),     FIELD(SYS_Data, MasterVolume),  FIELD(SYS_Data, HiLevelType),
    FIELD(SYS_Data, AUXType),       FIELD(SYS_Data, OutModeType),   FIELD(SYS_Data, MainSourceAtten),
    FIELD(SYS_Data, MasterSoundOn), FIELD(SYS_Data, Reserved15),    FIELD(SYS_Data, HiLevelCHNum),
    FIELD(SYS_Data, AUXCHNum),      FIELD(SYS_Data, OutCHNum),      FIELD(SYS_Data, RTAChannel),
    FIELD(SYS_Data, Reserved20),    FIELD(SYS_Data, ShutdownDelay), FIELD(SYS_Data, CloseGuideFlg),
    FIELD(SYS_Data, Reserved23),    FIELD(SYS_Data, InPairHiLevel), FIELD(SYS_Data, InRole),
    FIELD(SYS_Data, OutRole),       FIELD(SYS_Data, GenType),       FIELD(SYS_Data, GenVolume),
    FIELD(SYS_Data, GenFreq),       FIELD(SYS_Data, GenCHMask),     {"Reserved70", 70, 2}};
#undef FIELD

// The field of a record at byte at; the EQ bands by number.
Field FieldAt(const Field *fields, int count, int bands, int at)
{
    // The bands are taken to lie at the start of a record, one after the other. The system block
    // passes 0 bands and goes straight to the table.
    if (at < bands * int(sizeof(EQ_Band))) {
        // The returned Field points into this buffer, so it has to live on after the return. The
        // next call that hits a band overwrites it, so a caller must use the name before asking
        // again.
        static thread_local QByteArray name;
        name = "EQ[" + QByteArray::number(at / int(sizeof(EQ_Band))) + "]";
        // Rounds down to the start of the band: the second byte of band 2 gives EQ[2] from 2 *
        // sizeof(EQ_Band).
        return {name.constData(), at - at % int(sizeof(EQ_Band)), int(sizeof(EQ_Band))};
    }
    for (int i = 0; i < count; ++i)
        if (at >= fields[i].from && at < fields[i].from + fields[i].size) return fields[i];
    return {"?", at, 1};
}

QString Hex(const void *p, const Field &f)
{
    return QByteArray(static_cast<const char *>(p) + f.from, f.size).toHex(' ');
}

// "input 4 HLPF (bytes 88..95): processor .., last sent .., live .."; empty when equal.
QString Differs(const QString &record, const void *held, const void *sent, const void *live, int size,
                const Field *fields, int count, int bands)
{
    const auto *a = static_cast<const uint8_t *>(held);
    const auto *b = static_cast<const uint8_t *>(sent);
    // Only held and sent decide; live is there for the message. The first differing byte selects
    // the field, which is then printed whole.
    for (int i = 0; i < size; ++i) {
        if (a[i] == b[i]) continue;
        const Field f = FieldAt(fields, count, bands, i);
        // Each arg() fills the lowest markers still open, so the order of the calls matters. The
        // last byte is inclusive: a field from 88 with size 8 reads 88..95.
        return QString("%1 %2 (bytes %3..%4): processor [%5], last sent [%6], live [%7]")
            .arg(record, f.name)
            .arg(f.from)
            .arg(f.from + f.size - 1)
            .arg(Hex(held, f), Hex(sent, f), Hex(live, f));
    }
    return QString();
}

// One look at the link: whether it was idle, what stood in the way, and copies of the sent and the
// live data to compare without the lock.
struct Snapshot
{
    bool idle = false;
    QString pending;
    Group_Data sent;
    Group_Data live;
    SYS_Data sentSys;
    SYS_Data liveSys;
};

const Snapshot &Take()
{
    // Each call overwrites the same object, so a reference from an earlier call shows the newer
    // look.
    static Snapshot s; // a few KB; the GUI thread's only
    s.pending.clear();
    QStringList left;
    {
        // Queue, flags and all four copies are read in one hold of the lock, so that they belong
        // to the same moment. The slower comparing and text building for the records happen after
        // it is released.
        ModelLocker lock;
        // A missing link counts as something pending, so nothing is compared before there is a
        // processor to compare with.
        if (!USBConnected || !USBOpenFlg) left << "no link";
        if (const int n = SendQueueSize()) left << QString("%1 queued").arg(n);
        const struct
        {
            const char *name;
            bool set;
        } flags[] = {{"Req_Batch", bool(Req_Batch)},
                     {"Req_DownSingle", bool(Req_DownSingle)},
                     {"Req_DownAll", bool(Req_DownAll)},
                     {"Req_InConfig", bool(Req_InConfig)},
                     {"Req_OutConfig", bool(Req_OutConfig)},
                     {"Req_DownMCUPreset", bool(Req_DownMCUPreset)},
                     {"Req_UpMCUPreset", bool(Req_UpMCUPreset)},
                     {"Req_GetAllPreset", bool(Req_GetAllPreset)},
                     {"Req_FactoryReset", bool(Req_FactoryReset)},
                     {"Req_DelPreset", Req_DelPreset != 0},
                     {"Req_SendName", bool(Req_SendName)},
                     {"PresetTransferFlg", bool(PresetTransferFlg)}};
        for (const auto &f : flags)
            if (f.set) left << f.name;
        s.sent = SentGroup;
        s.live = CurGroup;
        s.sentSys = SentSysData;
        s.liveSys = SysData;
    }
    // An edit that has raised no request and queued nothing yet shows up only here, as a
    // difference between live and sent.
    for (int c = 0; c < InCHCount; ++c)
        if (std::memcmp(&s.sent.In[c], &s.live.In[c], sizeof(InCH_Data)) != 0)
            left << QString("input %1 unsent").arg(c);
    for (int c = 0; c < OutCHCount; ++c)
        if (std::memcmp(&s.sent.Out[c], &s.live.Out[c], sizeof(OutCH_Data)) != 0)
            left << QString("output %1 unsent").arg(c);
    // Bytes past SysSentBytes are not written by the program; a difference there would keep the
    // link from ever counting as idle.
    if (std::memcmp(&s.sentSys, &s.liveSys, SysSentBytes) != 0) left << "system block unsent";
    s.pending = left.join(", ");
    // Idle is derived from the same list as the text, so the two cannot contradict each other.
    s.idle = left.isEmpty();
    return s;
}

QString Compare(const Snapshot &s)
{
    // An empty result therefore means either equal or not comparable; a caller that needs to know
    // which must look at idle.
    if (!s.idle) return QString();
    SimProcessor *sim = SimProcessor::linkedProcessor();
    if (!sim) return QString();
    static Group_Data held;
    held = sim->group(0);
    const SYS_Data heldSys = sim->system();
    for (int c = 0; c < InCHCount; ++c) {
        const QString d = Differs(QString("input %1").arg(c), &held.In[c], &s.sent.In[c], &s.live.In[c],
                                  sizeof(InCH_Data), InFields, int(std::size(InFields)), InEQBandCount);
        if (!d.isEmpty()) return d;
    }
    for (int c = 0; c < OutCHCount; ++c) {
        const QString d = Differs(QString("output %1").arg(c), &held.Out[c], &s.sent.Out[c], &s.live.Out[c],
                                  sizeof(OutCH_Data), OutFields, int(std::size(OutFields)), OutEQBandCount);
        if (!d.isEmpty()) return d;
    }
    // No bands here, and the size stops at the part the program writes, so the rest of the block
    // may differ unnoticed.
    return Differs("system block", &heldSys, &s.sentSys, &s.liveSys, SysSentBytes, SysFields,
                   int(std::size(SysFields)), 0);
}

QByteArray CurrentRow()
{
    // Gives "function/row", or "function/" for a test without data rows.
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

// Both marks hold a row's name and not a flag, so they lapse by themselves when the next row
// begins.
QByteArray onPurpose; // the row that may differ
QByteArray reported;  // the row already failed by the check

// Fails the current row once when the processor, idle, differs.
bool CheckNow()
{
    // Between tests there is nothing that could be failed.
    if (!QTest::currentTestFunction()) return true;
    const Snapshot &s = Take();
    if (!s.idle) return false;
    const QByteArray row = CurrentRow();
    if (row == onPurpose || row == reported) return true;
    const QString d = Compare(s);
    if (d.isEmpty()) return true;
    // Noted before failing, because the timer and later TrackerIdle() calls in this row would find
    // the same difference again.
    reported = row;
    const QByteArray text = "the link is idle, but the processor holds something else than the program "
                            "knows: " +
                            d.toUtf8();
    // Recorded directly, since QVERIFY's bare return does not fit a function returning bool. The
    // result of CheckNow() does not tell of a difference; false means only that the link was busy.
    QTestResult::addFailure(text.constData(), __FILE__, __LINE__);
    return true;
}

// Registered for the sake of addIncident() alone, which gives a moment after each passed row. The
// other overrides are empty and the output goes to /dev/null.
class HeldCheckLogger : public QAbstractTestLogger
{
public:
    HeldCheckLogger() : QAbstractTestLogger("/dev/null") {}
    void enterTestFunction(const char *) override {}
    void leaveTestFunction() override {}
    void addIncident(IncidentTypes type, const char *, const char *, int) override
    {
        // A row that failed already needs no second failure. The failure raised by CheckNow() also
        // arrives here as an incident and stops at this line.
        if (type != Pass && type != BlacklistedPass) return;
        CheckNow();
    }
    void addBenchmarkResult(const QBenchmarkResult &) override {}
    void addMessage(MessageTypes, const QString &, const char *, int) override {}
};

void InstallHeldCheck()
{
    QTestLog::addLogger(new HeldCheckLogger); // Qt Test deletes its loggers
    // While a test waits in the event loop: an idle link is looked at every few
    // milliseconds, so a test that never asks still meets the check.
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] { CheckNow(); });
    timer->start(20);
}

} // namespace

bool TrackerIdle()
{
    // The answer is kept before CheckNow() takes a look of its own, which overwrites the snapshot.
    // If the link has become busy by then, the comparison is skipped but this call still returns
    // true.
    const bool idle = Take().idle;
    if (idle) CheckNow();
    return idle;
}

QString TrackerPending()
{
    return Take().pending;
}

QString HeldDifference()
{
    // Only reports: it fails no test and takes no notice of ProcessorDiffersOnPurpose().
    return Compare(Take());
}

void ProcessorDiffersOnPurpose(const char *why)
{
    const QByteArray row = CurrentRow();
    if (onPurpose != row) qInfo("the processor may differ from the program here: %s", why);
    // Holds for the rest of the row. It has to be called before an idle link is next looked at, or
    // the row has already failed.
    onPurpose = row;
}

// Runs when the application object is constructed, so linking this file in is enough and the timer
// finds its parent.
Q_COREAPP_STARTUP_FUNCTION(InstallHeldCheck)
