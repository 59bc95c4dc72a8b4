/*
 * Simulates the processor behind HidTransport, with its timing, its faults and its firmware
 * loader. Reports written through a SimTransport are collected into frames by takeReport();
 * handle() applies a frame to the stored state, and sendReply() queues the answer as reports with
 * a ready time each, which read() hands out when due. SimProcessor and its transports share one
 * Impl, whose mutex guards that state and whose condition variable wakes every kind of waiter. A
 * thread of its own plays the departure and return of a restart. Frame, report and presence
 * observers run with the mutex released, but the condition given to sendUnaskedBefore() runs with
 * it held and must not call back into the processor.
 */
#include "SimProcessor.h"

#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/TuningEdit.h"
#include "support/TestTuning.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <random>
#include <thread>
#include <unistd.h>

const char SimDefaultIdentification[] = "TRV-M42-DSP"; // the program's DeviceIDExpect

void SimFactoryState(Group_Data &live, SYS_Data &sys)
{
    // The default tuning as the program's start builds it: the channel tables,
    // then each channel's crossover and mixer row from the default roles. The
    // role writers work on the live model, which is given back untouched.
    TuningEdit edit(TuningEdit::WhileLocked);
    // The whole model is kept, since the steps below overwrite all of it while they build the
    // defaults.
    const Group_Data keptGroup = CurGroup;
    const SYS_Data keptSys = SysData;
    Group_Data &g = edit.Group();
    std::memset(&g, 0, sizeof g);
    for (int ch = 0; ch < InCHCount; ++ch) g.In[ch] = ch < 2 ? InCHDefault01 : InCHDefault;
    for (OutCH_Data &c : g.Out) c = OutCHDefault;
    TestSysData() = SysDataDefault;
    // The role writers come after the table copies, which replace whole records and would wipe the
    // crossover and mixer values.
    for (int i = 0; i < AnalogInCount; ++i) SetInHLPF_ByRole(i);
    for (int ch = 0; ch < OutCHCount; ++ch) {
        SetOutHLPF_ByRole(ch);
        SetOutMix_ByRole(ch);
    }
    // The result has to be taken before the next lines give the model its former contents back.
    live = CurGroup;
    sys = SysData;
    g = keptGroup;
    TestSysData() = keptSys;
}

namespace {

using Clock = std::chrono::steady_clock;
using Report = std::array<uint8_t, HidReportSize>;

constexpr int DspFlashSize = 262144;
constexpr int MaxFrameData = 1024; // anything longer from the program is nonsense

// Offset 4 holds the command in a frame from the program and the status in one from the processor.
constexpr uint8_t CmdWrite = 0xA1;
constexpr uint8_t CmdRead = 0xA2;
constexpr uint8_t ClassIn = 3;
constexpr uint8_t ClassOut = 4;
constexpr uint8_t ClassSys = 9;

// A reply before framing. group to item normally repeat the request's own, see echo().
struct Reply
{
    uint8_t status = 0;
    uint8_t group = 0;
    uint8_t cls = 0;
    uint8_t type = 0;
    uint8_t item = 0;
    QByteArray data;
};

// Processor-side frame: sync, status, device, group, class, type, item,
// two reserved bytes, length (LE), data, XOR of offsets 4..13+n, 0xAA.
QByteArray BuildReplyFrame(const Reply &r, int lengthField, uint8_t checksumFlip, uint8_t end)
{
    // 14 bytes go before the data and 2 after it, so 80 bytes of data make a frame of 96.
    const int n = r.data.size();
    QByteArray f(n + 16, '\0');
    auto *b = reinterpret_cast<uint8_t *>(f.data());
    b[0] = b[1] = b[2] = 0x7C;
    b[3] = 0xEE;
    b[4] = r.status;
    b[5] = 0x01;
    b[6] = r.group;
    b[7] = r.cls;
    b[8] = r.type;
    b[9] = r.item;
    // Low byte first: a length of 296 (0x0128) is stored as 0x28, 0x01.
    b[12] = uint8_t(lengthField & 0xFF);
    b[13] = uint8_t((lengthField >> 8) & 0xFF);
    if (n) std::memcpy(b + 14, r.data.constData(), size_t(n));
    uint8_t x = 0;
    for (int i = 4; i <= 13 + n; ++i) x ^= b[i];
    // Any flip other than 0 gives a checksum that cannot match.
    b[14 + n] = x ^ checksumFlip;
    b[15 + n] = end;
    return f;
}

// The time model is the USB's, not the scheduler's: sleep most of the way,
// then yield until the moment, so that a 1 ms report costs 1 ms and not 1.1.
void SleepUntil(Clock::time_point when)
{
    // For a wait of 1000 µs this sleeps about 750 and yields through the last 250; a wait under
    // 250 µs is yielded through entirely.
    const auto coarse = when - std::chrono::microseconds(250);
    if (Clock::now() < coarse) std::this_thread::sleep_until(coarse);
    while (Clock::now() < when) std::this_thread::yield();
}

bool IsConnectPattern(const uint8_t *report)
{
    // Byte 0 is the report id, so the 32 pairs fill bytes 1 to 64.
    for (int i = 0; i < 32; ++i)
        if (report[1 + 2 * i] != 0x43 || report[2 + 2 * i] != 0x11) return false;
    return true;
}

// One level reply of a processor with music on. The bands move as two waves
// over the spectrum; the playing source's inputs swing between 90 and 150,
// above the strips' lamp threshold of 70; entry 51 is the source played.
// Entries: 0..30 the bands, 31 and 32 the digital pair (optical or coaxial),
// 33 and 34 Bluetooth, 35..50 the analogue inputs, each pair high level or
// AUX as the system block sets it, the first HiLevelCHNum + AUXCHNum in use.
QByteArray MusicLevels(const SYS_Data &sys, unsigned turn)
{
    QByteArray l(LampDataCount, '\0');
    // Rounds and clamps first, since an entry is a single byte and a value outside 0..255 would
    // wrap.
    const auto put = [&l](int i, double v) { l[i] = char(std::clamp(int(std::lround(v)), 0, 255)); };
    const double t = turn * 0.35;
    // Around 87: the analyzer's bars (level + gain - 87, gain 30 at start, 60 high) in their middle.
    for (int b = 0; b < 31; ++b) put(b, 87 + 14 * std::sin(t + b * 0.45) + 7 * std::sin(2.3 * t - b * 0.8));
    const auto swing = [&](int i) { put(i, 120 + 30 * std::sin(1.7 * t + i)); };
    const int source = sys.MainSource;
    if (source == 0 || source == 1) {
        swing(31);
        swing(32);
    } else if (source == 2) {
        swing(33);
        swing(34);
    } else if (source == 3 || source == 4) {
        const int used = std::min(AnalogInCount, sys.HiLevelCHNum + sys.AUXCHNum);
        // k / 2 is the pair. Source 3 moves the pairs marked as high level, source 4 the others:
        // input k = 5 belongs to pair 2 and shows in entry 40.
        for (int k = 0; k < used; ++k)
            if ((sys.InPairHiLevel[k / 2] != 0) == (source == 3)) swing(35 + k);
    }
    l[LampDataCount - 1] = char(source);
    return l;
}

} // namespace

// Held by shared_ptr from the SimProcessor and from its transports, so a transport may outlive the
// processor it came from.
struct SimProcessor::Impl
{
    mutable std::mutex m;
    // Shared by waiting reads, stalled writes and the restart thread. Each waits for something
    // else, hence notify_all() throughout.
    std::condition_variable cv;

    // identity and presence
    QString path;
    QString usbPort;
    QString serial;
    uint16_t vendorId = ProcessorVendorId;
    uint16_t productId = ProcessorProductId;
    uint16_t release = ProcessorRelease;
    QByteArray ident = QByteArray(SimDefaultIdentification);
    bool accessDenied = false;
    bool present = true;
    int generation = 0; // bumped whenever the device leaves; old handles die
    int openHandles = 0;
    bool readOut = false; // the last output read whole since the last open, no departure since
    std::function<void(const QString &, bool)> presenceObserver;

    // time model and faults
    int reportUs = 1000;
    int replyDelayMs = 0;
    SimReplyFault fault = SimReplyFault::None;
    // Replies still to be spoilt; a negative count does not run down and lasts until it is set
    // anew.
    int faultCount = 0;
    int notTakenCount = 0;
    // Delay of the real answer after the "not taken" one; negative means that no real answer
    // follows.
    int notTakenThenMs = 0;
    bool writeStall = false;
    bool babble = false;
    int silentType = -1;
    std::function<void(const SimFrame &)> frameObserver;
    std::function<void(bool)> reportObserver;
    // Works once: takeReport() clears it when it first returns true.
    std::function<bool(const SimFrame &)> unaskedWhen;
    Reply unasked;

    // log
    QList<SimFrame> frames;
    int reportsWritten = 0;
    int reportsRead = 0;
    int readCalls = 0;
    int connectReports = 0;
    int badFrames = 0;

    // device state
    Group_Data groups[1 + PresetCount];
    // Read and written by byte offset as well, see store() in handle(), so its layout is part of
    // the protocol.
    SYS_Data sys;
    QByteArray levels = QByteArray(LampDataCount, '\0');
    bool music = false;
    unsigned musicTurn = 0; // level replies made with music on
    QByteArray item18 = QByteArray(48, '\0');
    Group_Data factoryLive;
    SYS_Data factorySys;
    int factoryResets = 0;

    // loader
    Mode mode = Mode::Normal;
    int restartMs = 300;
    QString restartPath;
    bool restartAfterEnd = true;
    int eraseMs = 0;
    int loaderEntries = 0;
    int erases = 0;
    QByteArray mcu;
    QByteArray dsp = QByteArray(DspFlashSize, char(0xFF));
    int dspChunks = 0;
    // -1 until a 57 delivers one; a new 55 sets it back.
    int checkByte = -1;
    bool complete = false;
    bool mcuStarted = false; // 55 seen since the loader was entered
    bool erased = false;     // 58 seen since the loader was entered

    // restart machinery, run by its own thread
    bool restartArmed = false; // an acknowledgement that ends in a restart is queued
    bool restartGo = false;    // ... and the program has read it
    Clock::time_point restartFallback;
    Mode restartInto = Mode::Normal;
    bool stopping = false;
    std::thread restartThread;

    // reports on their way to the program
    struct Pending
    {
        Clock::time_point ready;
        Report report;
        bool triggersRestart = false;
    };
    // In order of ready time, because queueReports() starts each batch after the one before.
    // read() can therefore look at the front alone.
    std::deque<Pending> out;
    Clock::time_point lastReady;

    QByteArray rx;             // frame being collected from the program's reports
    Clock::time_point rxBegun; // when the write of its first report began
    // A fixed seed, so a test meets the same garbage in each run.
    std::mt19937 rng{12345};

    Impl()
    {
        // Fresh from the factory: the default tuning and system block, and
        // six presets never filled (zero records, no names).
        SimFactoryState(factoryLive, factorySys);
        toFactory();
        // Started last, when the state above is in place. It sleeps until a restart is armed.
        restartThread = std::thread([this] { restartLoop(); });
    }

    // Joins the restart thread here and not in a destructor of Impl, since transports may keep the
    // Impl alive after the SimProcessor has gone.
    void shutdown()
    {
        {
            std::lock_guard<std::mutex> lk(m);
            // Set under the lock, so the thread cannot check the flag, miss the change and then
            // sleep through the notification.
            stopping = true;
        }
        cv.notify_all();
        if (restartThread.joinable()) restartThread.join();
    }

    // The factory tuning and system block; six presets never filled (zero
    // records, no names).
    void toFactory()
    {
        std::memset(groups, 0, sizeof groups);
        groups[0] = factoryLive;
        sys = factorySys;
    }

    // A handle keeps the generation it was opened in. Opened at 0, it stays dead after an unplug
    // has made that 1, even once the device is back.
    bool aliveFor(int gen) const { return present && gen == generation; }

    // Device gone: pending input and a half-collected frame are lost.
    void goAway()
    {
        // Called with the lock held. openHandles stays as it is: a dead handle counts until its
        // owner closes it.
        present = false;
        ++generation;
        readOut = false;
        out.clear();
        rx.clear();
        // Blocked reads and stalled writes wake, find their generation gone and return Error.
        cv.notify_all();
    }

    void notifyPresence(std::unique_lock<std::mutex> &lk, const QString &p, bool arrived)
    {
        // A copy, because the observer may be replaced while the lock is released.
        auto obs = presenceObserver;
        if (!obs) return;
        // The observer may call the processor's own methods, which take this lock. The caller must
        // expect changed state afterwards.
        lk.unlock();
        obs(p, arrived);
        lk.lock();
    }

    void restartLoop()
    {
        std::unique_lock<std::mutex> lk(m);
        for (;;) {
            cv.wait(lk, [&] { return stopping || restartArmed; });
            if (stopping) return;
            // Leaves as soon as the program has read the acknowledgement, or at the fallback time
            // if it does not.
            cv.wait_until(lk, restartFallback, [&] { return stopping || restartGo; });
            if (stopping) return;
            // Copied before the path may change below: the departure is reported under the old
            // path, the return under the new.
            const QString oldPath = path;
            goAway();
            notifyPresence(lk, oldPath, false);
            // The time away. Notifications for other waiters do not shorten it; only a shutdown
            // does.
            if (cv.wait_for(lk, std::chrono::milliseconds(restartMs), [&] { return stopping; })) return;
            if (!restartPath.isEmpty()) path = restartPath;
            mode = restartInto;
            present = true;
            restartArmed = restartGo = false;
            cv.notify_all();
            notifyPresence(lk, path, true);
        }
    }

    void queueReports(const QByteArray &bytes, int extraDelayMs, bool triggersRestart)
    {
        const auto now = Clock::now();
        // A reply starts after the last queued report, so two replies keep their order and do not
        // overlap, and an extra delay counts from there.
        auto base = std::max(now, lastReady) + std::chrono::milliseconds(extraDelayMs);
        // Rounds up: a frame of 24 bytes takes one report, one of 96 takes two. The unused tail
        // stays zero.
        const int count = (bytes.size() + 63) / 64;
        for (int k = 0; k < count; ++k) {
            Pending p;
            p.report.fill(0);
            const int len = std::min(64, bytes.size() - 64 * k);
            std::memcpy(p.report.data() + 1, bytes.constData() + 64 * k, size_t(len));
            // Reports come due one after another: with 1000 µs each, a reply of two is ready 1 ms
            // and 2 ms after the base.
            base += std::chrono::microseconds(reportUs);
            p.ready = base;
            // Only the last report carries the mark, so the device does not leave while the
            // program is still reading the acknowledgement.
            p.triggersRestart = triggersRestart && k == count - 1;
            out.push_back(p);
        }
        lastReady = base;
        cv.notify_all();
    }

    QByteArray garbage(int reports)
    {
        QByteArray g(64 * reports, '\0');
        for (auto &c : g) {
            uint8_t v = uint8_t(rng());
            if (v == 0x7C || v == 0xEE) v = 0x00; // never a sync
            c = char(v);
        }
        return g;
    }

    void sendReply(const Reply &r, int delayMs, bool triggersRestart)
    {
        SimReplyFault f = SimReplyFault::None;
        // With a count of 2 the next two replies are spoilt and the third is sound. f is taken
        // before the reset, so the last counted reply still gets its fault.
        if (faultCount != 0) {
            f = fault;
            if (faultCount > 0 && --faultCount == 0) fault = SimReplyFault::None;
        }
        Reply x = r;
        int lengthField = x.data.size();
        uint8_t flip = 0, end = 0xAA;
        switch (f) {
        case SimReplyFault::Silence:
            return;
        case SimReplyFault::Garbage: {
            // The real frame is built only for its size, so the program receives as many reports
            // as it would have.
            const QByteArray frame = BuildReplyFrame(x, lengthField, 0, 0xAA);
            queueReports(garbage((frame.size() + 63) / 64), delayMs, false);
            return;
        }
        case SimReplyFault::ShortData:
            // The frame stays well formed, with matching length and checksum, but holds half the
            // data: 40 bytes of a system block of 80.
            x.data = x.data.left(x.data.size() / 2);
            lengthField = x.data.size();
            break;
        case SimReplyFault::LongData:
            x.data.append(QByteArray(64, '\0'));
            lengthField = x.data.size();
            break;
        case SimReplyFault::HugeLength:
            // Length and checksum agree here too, so the program has only the size to go by.
            x.data = QByteArray(1000, char(0x55));
            lengthField = 1000;
            break;
        case SimReplyFault::BadChecksum:
            flip = 0xFF;
            break;
        case SimReplyFault::BadEnd:
            end = 0x55;
            break;
        case SimReplyFault::WrongStatus:
            x.status = StatusError;
            break;
        case SimReplyFault::None:
        case SimReplyFault::Truncated:
            break;
        }
        QByteArray frame = BuildReplyFrame(x, lengthField, flip, end);
        // The length field still promises the full data. A frame of 96 bytes is cut to 48; an
        // acknowledgement of 16 keeps 10, not 8.
        if (f == SimReplyFault::Truncated) frame.truncate(std::max(10, frame.size() / 2));
        // A spoilt acknowledgement does not trigger the restart by being read; the fallback time
        // of scheduleRestart() brings it about.
        queueReports(frame, delayMs, triggersRestart && f == SimReplyFault::None);
    }

    static Reply echo(const SimFrame &fr, uint8_t status)
    {
        Reply r;
        r.status = status;
        r.group = fr.group;
        r.cls = fr.cls;
        r.type = fr.type;
        r.item = fr.item;
        return r;
    }

    // Called after the acknowledgement was queued and under the same lock, so lastReady covers it
    // and it cannot be read before restartGo is cleared.
    void scheduleRestart(Mode into)
    {
        restartArmed = true;
        restartGo = false;
        restartInto = into;
        // Should the program never read the acknowledgement, restart anyway.
        restartFallback = std::max(Clock::now(), lastReady) + std::chrono::milliseconds(200);
        cv.notify_all();
    }

    // What the processor does with one well-formed frame. Returns false when
    // it does not answer at all.
    bool handle(const SimFrame &fr, Reply &r, int &delayMs, bool &restart)
    {
        // The answer is an error until a branch succeeds, so each early return true below is a
        // refusal that the program gets to see.
        r = echo(fr, StatusError);
        delayMs = replyDelayMs;
        restart = false;
        const int n = fr.data.size();
        const auto *d = reinterpret_cast<const uint8_t *>(fr.data.constData());
        // Comes before the mode is looked at, so the silence holds in normal and loader mode, for
        // reads and writes alike. The frame has no effect on the state either.
        if (fr.cls == ClassSys && silentType >= 0 && fr.type == silentType) return false;

        if (mode == Mode::Loader) {
            // The loader takes only system writes to group 0; a read is answered with an error.
            if (fr.command != CmdWrite || fr.cls != ClassSys || fr.group != 0) return true;
            switch (fr.type) {
            case 54: // the controller image after a DSP image: restart into the loader again
                if (n != 16) return true;
                ++loaderEntries;
                mcuStarted = erased = false;
                restart = true;
                break;
            case 55:
                if (n != 4) return true;
                mcuStarted = true;
                // The four bytes begin the image, and each 56 adds 48: after ten of them mcu holds
                // 484 bytes.
                mcu = fr.data;
                complete = false;
                checkByte = -1;
                break;
            case 56:
                if (n != 48 || !mcuStarted) return true;
                mcu.append(fr.data);
                break;
            case 57:
                // One end command serves both images, so either a started controller image or an
                // erased flash allows it.
                if (n != 1 || !(mcuStarted || erased)) return true;
                checkByte = d[0];
                complete = true;
                if (restartAfterEnd) restart = true;
                break;
            case 58:
                if (n != 16) return true;
                // Back to all 0xFF, so that bytes no 59 writes afterwards can be told apart in
                // dspFlash().
                dsp.fill(char(0xFF));
                erased = true;
                ++erases;
                // The flash is erased at once, but the acknowledgement waits as long as the erase
                // is set to take, on top of the usual delay.
                delayMs += eraseMs;
                break;
            case 59: {
                // Four address bytes, low byte first, then 44 of data. Without an erase since the
                // loader was entered the chunk is refused.
                if (n != 48 || !erased) return true;
                const uint32_t addr =
                    uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
                if (addr >= uint32_t(DspFlashSize)) return true;
                // Cuts a chunk that runs over the end: at address 262108 only 36 of the 44 bytes
                // are stored. The check above keeps the difference positive.
                const int len = std::min(44, DspFlashSize - int(addr));
                std::memcpy(dsp.data() + addr, d + 4, size_t(len));
                ++dspChunks;
                break;
            }
            default:
                return true;
            }
            r.status = StatusAck;
            return true;
        }

        // Group 0 is the live tuning, 1 to PresetCount the presets. A larger number must be
        // refused before it indexes groups.
        if (fr.group > PresetCount) return true;
        Group_Data &g = groups[fr.group];
        auto *sysBytes = reinterpret_cast<uint8_t *>(&sys);

        if (fr.command == CmdRead) {
            if (n != 8) return true;
            if (fr.cls == ClassIn || fr.cls == ClassOut) {
                const bool in = fr.cls == ClassIn;
                if (fr.type >= (in ? InCHCount : OutCHCount)) return true;
                // Item 119 reads a record without side effects; item 0 of a preset also recalls
                // it.
                if (fr.item != 0 && fr.item != 119) return true;
                if (!in && fr.group == 0 && fr.item == 119 && fr.type == OutCHCount - 1) readOut = true;
                // Item 0 of a preset is its recall: the processor plays that record from now on.
                if (fr.group > 0 && fr.item == 0) {
                    // A recall moves one channel per request, so the live tuning is a mixture
                    // until the program has read all of them.
                    if (in)
                        groups[0].In[fr.type] = g.In[fr.type];
                    else
                        groups[0].Out[fr.type] = g.Out[fr.type];
                }
                if (in)
                    r.data = QByteArray(reinterpret_cast<const char *>(&g.In[fr.type]), sizeof(InCH_Data));
                else
                    r.data = QByteArray(reinterpret_cast<const char *>(&g.Out[fr.type]), sizeof(OutCH_Data));
            } else if (fr.cls == ClassSys) {
                switch (fr.type) {
                case 0:
                    r.data = QByteArray(g.Head.Name, 16);
                    break;
                case 3:
                    // Of the system items, only the name exists for presets; the others belong to
                    // group 0.
                    if (fr.group) return true;
                    r.data = music ? MusicLevels(sys, musicTurn++) : levels;
                    break;
                case 4:
                    if (fr.group) return true;
                    r.data = ident;
                    // Padded to 16 bytes: the default text of 11 characters gets five zeros.
                    r.data.append(QByteArray(std::max(0, 16 - ident.size()), '\0'));
                    break;
                case 7:
                    if (fr.group) return true;
                    r.data = QByteArray(reinterpret_cast<const char *>(sysBytes), 80);
                    break;
                case 18:
                    if (fr.group) return true;
                    r.data = item18;
                    break;
                default:
                    return true;
                }
            } else {
                return true;
            }
            r.status = StatusData;
            return true;
        }

        if (fr.command != CmdWrite) return true;
        if (fr.cls == ClassIn || fr.cls == ClassOut) {
            const bool in = fr.cls == ClassIn;
            if (fr.type >= (in ? InCHCount : OutCHCount)) return true;
            const int size = in ? int(sizeof(InCH_Data)) : int(sizeof(OutCH_Data));
            auto *rec = in ? reinterpret_cast<uint8_t *>(&g.In[fr.type])
                           : reinterpret_cast<uint8_t *>(&g.Out[fr.type]);
            // A write of item 0 has two forms, told apart by length: the whole record here, or its
            // first eight bytes below.
            if (fr.item == 0 && n == size) {
                std::memcpy(rec, d, size_t(size));
            } else if (n == 8 && fr.item < size / 8) {
                // The item counts blocks of eight bytes, so item 3 covers bytes 24 to 31. The
                // bound on size / 8 keeps the copy inside the record.
                std::memcpy(rec + 8 * fr.item, d, 8);
            } else {
                return true;
            }
            r.status = StatusAck;
            return true;
        }
        if (fr.cls != ClassSys) return true;
        if (fr.type != 0 && fr.group != 0) return true;
        // Writes one stretch of the system block and refuses any other length, so a wrong frame
        // changes nothing.
        auto store = [&](int from, int len) {
            if (n != len) return false;
            std::memcpy(sysBytes + from, d, size_t(len));
            return true;
        };
        bool ok = false;
        switch (fr.type) {
        case 0:
            ok = n == 16;
            if (ok) std::memcpy(g.Head.Name, d, 16);
            break;
        // Types 2, 5, 6 and 10 cover bytes 0..7, 8..15, 16..63 and 64..71 of the block that type 7
        // reads back whole.
        case 2:
            ok = store(0, 8);
            break;
        case 5:
            ok = store(8, 8);
            break;
        case 6:
            ok = store(16, 48);
            break;
        case 10:
            ok = store(64, 8);
            break;
        case 96:
            ok = n == 8;
            if (ok) {
                // Clears the presets as well as the live tuning and the system block. The eight
                // data bytes are not looked at.
                toFactory();
                ++factoryResets;
            }
            break;
        case 54:
            ok = n == 16;
            if (ok) {
                ++loaderEntries;
                mcuStarted = erased = false;
                // The mode changes only once the restart has run; until the device leaves it
                // answers as in normal mode.
                restart = true;
            }
            break;
        default:
            break;
        }
        if (ok) r.status = StatusAck;
        return true;
    }

    // One report written by the program. Appends complete frames to `done`.
    void takeReport(const uint8_t *report, QList<SimFrame> &done, Clock::time_point writeBegun)
    {
        ++reportsWritten;
        const uint8_t *p = report + 1;
        if (rx.isEmpty()) {
            // Looked for between frames only. Inside a frame the same bytes are data.
            if (IsConnectPattern(report)) {
                ++connectReports;
                return;
            }
            // The program starts every frame at the first payload byte.
            if (report[0] != 0 || p[0] != 0x7C || p[1] != 0x7C || p[2] != 0x7C || p[3] != 0xEE) {
                ++badFrames;
                return;
            }
        } else if (report[0] != 0) {
            // Counted as bad, yet its bytes are still collected, so the frame can be completed and
            // answered.
            ++badFrames;
        }
        if (rx.isEmpty()) rxBegun = writeBegun;
        rx.append(reinterpret_cast<const char *>(p), 64);
        if (rx.size() < 14) return;
        const auto *b = reinterpret_cast<const uint8_t *>(rx.constData());
        const int n = b[12] | b[13] << 8;
        // The length is checked before more is collected, so a nonsense value cannot make the
        // device wait for tens of thousands of bytes.
        if (n > MaxFrameData) {
            ++badFrames;
            rx.clear();
            return;
        }
        // With 296 bytes of data the frame needs 312, so it is complete after the fifth report,
        // with 8 bytes of fill.
        if (rx.size() < n + 16) return;

        SimFrame fr;
        fr.command = b[4];
        fr.device = b[5];
        fr.group = b[6];
        fr.cls = b[7];
        fr.type = b[8];
        fr.item = b[9];
        fr.data = rx.mid(14, n);
        fr.time = Clock::now();
        fr.begun = rxBegun;
        uint8_t x = 0;
        for (int i = 4; i <= 13 + n; ++i) x ^= b[i];
        fr.valid = x == b[14 + n] && b[15 + n] == 0xAA && b[10] == 0 && b[11] == 0 && fr.device == 0x01;
        // The tail after the frame must be zero fill.
        for (int i = n + 16; i < rx.size(); ++i)
            if (b[i] != 0) fr.valid = false;
        // A read request carries eight zero bytes, whatever it asks for.
        if (fr.command == CmdRead && (n != 8 || fr.data != QByteArray(8, '\0'))) fr.valid = false;
        // b points into rx, so it must not be used from here on.
        rx.clear();
        // Logged whether valid or not; tests look at the valid flag.
        frames.append(fr);
        done.append(fr);
        if (!fr.valid) {
            ++badFrames;
            sendReply(echo(fr, StatusError), replyDelayMs, false);
            return;
        }

        // Queued ahead of the frame's own answer, so the program meets the unasked reply first.
        if (unaskedWhen && unaskedWhen(fr)) {
            unaskedWhen = nullptr;
            queueReports(BuildReplyFrame(unasked, unasked.data.size(), 0, 0xAA), 0, false);
        }
        Reply r;
        int delayMs = 0;
        bool restart = false;
        // handle() has already applied the frame when the answer is held back or replaced below,
        // so the state changes even if the program is told "not taken".
        if (!handle(fr, r, delayMs, restart)) return;
        if (notTakenCount > 0) {
            --notTakenCount;
            sendReply(echo(fr, StatusNotTaken), delayMs, false);
            // No real answer also means no restart, even for a 54 or 57.
            if (notTakenThenMs < 0) return;
            delayMs = notTakenThenMs;
        }
        sendReply(r, delayMs, restart);
        // 54 restarts into the loader (from either mode); 57 back into normal mode.
        if (restart && r.status == StatusAck) scheduleRestart(fr.type == 54 ? Mode::Loader : Mode::Normal);
    }
};

namespace {

// One program-side handle over a list of devices, with at most one open at a time. It has its own
// generation and cancel flag, so several transports can watch the same processor independently.
class SimTransport : public HidTransport
{
public:
    explicit SimTransport(QList<std::shared_ptr<SimProcessor::Impl>> devices) : devs(std::move(devices)) {}
    ~SimTransport() override { close(); }

    QList<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        QList<HidDeviceInfo> list;
        for (const auto &dev : devs) {
            std::lock_guard<std::mutex> lk(dev->m);
            if (!dev->present) continue;
            // An id of 0 matches any device.
            if (vendorId && dev->vendorId != vendorId) continue;
            if (productId && dev->productId != productId) continue;
            HidDeviceInfo info;
            info.path = dev->path;
            info.vendorId = dev->vendorId;
            info.productId = dev->productId;
            info.release = dev->release;
            info.usbPort = dev->usbPort;
            info.serial = dev->serial;
            list.append(info);
        }
        return list;
    }

    HidOpenResult open(const QString &path) override
    {
        // The previous device is let go first, even when the new path then turns out not to open.
        close();
        for (const auto &dev : devs) {
            std::lock_guard<std::mutex> lk(dev->m);
            if (!dev->present || dev->path != path) continue;
            if (dev->accessDenied) return HidOpenResult::AccessDenied;
            cur = dev;
            gen = dev->generation;
            ++dev->openHandles;
            // A new connection has to read the tuning out again before linkedAndReadOut() holds.
            dev->readOut = false;
            // Cleared by a successful open only; after a failed one an earlier cancel still
            // stands.
            cancelled = false;
            return HidOpenResult::Ok;
        }
        return HidOpenResult::NotFound;
    }

    // Stays true after the device has left. The loss shows as Error from read() and write() until
    // close().
    bool isOpen() const override { return cur != nullptr; }

    HidIoResult write(const uint8_t *report, int timeoutMs) override
    {
        if (!cur) return HidIoResult::Error;
        auto &dev = *cur;
        const auto begun = Clock::now();
        const auto deadline = begun + std::chrono::milliseconds(std::max(0, timeoutMs));
        int reportUs;
        {
            std::unique_lock<std::mutex> lk(dev.m);
            if (cancelled) return HidIoResult::Cancelled;
            if (!dev.aliveFor(gen)) return HidIoResult::Error;
            if (dev.writeStall) {
                // Ending the stall does not release a write already caught in it: that one still
                // runs to its timeout, and later ones pass.
                dev.cv.wait_until(lk, deadline, [&] { return cancelled || !dev.aliveFor(gen); });
                if (cancelled) return HidIoResult::Cancelled;
                if (!dev.aliveFor(gen)) return HidIoResult::Error;
                return HidIoResult::Timeout;
            }
            reportUs = dev.reportUs;
        }
        // The transfer time is spent without the lock, so a read in another thread goes on
        // meanwhile.
        if (reportUs > 0) SleepUntil(Clock::now() + std::chrono::microseconds(reportUs));
        QList<SimFrame> done;
        std::function<void(const SimFrame &)> obs;
        std::function<void(bool)> reportObs;
        bool midFrame = false;
        {
            std::lock_guard<std::mutex> lk(dev.m);
            // Checked again, since a cancel or an unplug may have come during the sleep.
            if (cancelled) return HidIoResult::Cancelled;
            if (!dev.aliveFor(gen)) return HidIoResult::Error;
            dev.takeReport(report, done, begun);
            // Observers are copied here and called after the lock is released, so they may unplug
            // the device or change its settings.
            obs = dev.frameObserver;
            reportObs = dev.reportObserver;
            // True while a frame is still incomplete, which lets a test act between two reports of
            // one frame.
            midFrame = !dev.rx.isEmpty();
        }
        if (obs)
            for (const auto &fr : done) obs(fr);
        if (reportObs) reportObs(midFrame);
        return HidIoResult::Ok;
    }

    HidIoResult read(uint8_t *report, int timeoutMs) override
    {
        if (!cur) return HidIoResult::Error;
        auto &dev = *cur;
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
        std::unique_lock<std::mutex> lk(dev.m);
        ++dev.readCalls;
        for (;;) {
            // A cancel wins over a lost device, and both win over a report that is ready.
            if (cancelled) return HidIoResult::Cancelled;
            if (!dev.aliveFor(gen)) return HidIoResult::Error;
            const auto now = Clock::now();
            // Keeps one garbage report on its way whenever nothing else is queued, so a babbling
            // device does not fall quiet.
            if (dev.babble && dev.out.empty()) dev.queueReports(dev.garbage(1), 0, false);
            if (!dev.out.empty() && dev.out.front().ready <= now) {
                const auto p = dev.out.front();
                dev.out.pop_front();
                std::memcpy(report, p.report.data(), HidReportSize);
                report[0] = 0;
                ++dev.reportsRead;
                if (p.triggersRestart) {
                    // The acknowledgement is now with the program, so the restart thread may let
                    // the device leave.
                    dev.restartGo = true;
                    dev.cv.notify_all();
                }
                return HidIoResult::Ok;
            }
            // Looked at after the queue, so a timeout of 0 still fetches a report that is already
            // due.
            if (now >= deadline) return HidIoResult::Timeout;
            auto wake = deadline;
            if (!dev.out.empty()) wake = std::min(wake, dev.out.front().ready);
            if (wake - now < std::chrono::microseconds(300)) {
                lk.unlock();
                SleepUntil(wake);
                lk.lock();
                // Everything is examined afresh, since the lock was released while waiting.
                continue;
            }
            // Wake a little early; the last stretch is timed exactly above.
            dev.cv.wait_until(lk, wake - std::chrono::microseconds(250));
        }
    }

    void purge() override
    {
        if (!cur) return;
        std::lock_guard<std::mutex> lk(cur->m);
        // Drops what has already arrived; replies still on their way come in later as usual.
        const auto now = Clock::now();
        while (!cur->out.empty() && cur->out.front().ready <= now) cur->out.pop_front();
    }

    void cancel() override
    {
        // Goes through devs, which is fixed at construction, and leaves cur alone, since another
        // thread may be changing it in open() or close().
        cancelled = true;
        for (const auto &dev : devs) {
            // Taking the lock orders the flag before a waiter's next check.
            std::lock_guard<std::mutex> lk(dev->m);
            dev->cv.notify_all();
        }
    }

    void close() override
    {
        if (!cur) return;
        {
            std::lock_guard<std::mutex> lk(cur->m);
            // The lock ends with this block, before cur.reset() may free the Impl and the mutex in
            // it. Queued reports stay for the next handle.
            --cur->openHandles;
        }
        cur.reset();
    }

private:
    QList<std::shared_ptr<SimProcessor::Impl>> devs;
    std::shared_ptr<SimProcessor::Impl> cur;
    int gen = 0;
    std::atomic<bool> cancelled{false};
};

} // namespace

namespace {

// Taken before a device's own mutex, as linkedProcessor() does. Taking them the other way round
// could deadlock.
std::mutex registryMutex;
QList<SimProcessor *> registry;

} // namespace

SimProcessor::SimProcessor(const QString &path, const QString &usbPort) : d(std::make_shared<Impl>())
{
    d->path = path;
    d->usbPort = usbPort;
    {
        std::lock_guard<std::mutex> lk(registryMutex);
        registry.append(this);
    }
    // With process id 4321 the first processor gets the serial SIM4321-000001.
    static std::atomic<int> made{0};
    // Unique across the processes of a machine: two copies of a test share the runtime folder.
    d->serial = QStringLiteral("SIM%1-%2").arg(::getpid()).arg(++made, 6, 10, QLatin1Char('0'));
}

SimProcessor::~SimProcessor()
{
    {
        std::lock_guard<std::mutex> lk(registryMutex);
        // Leaves the registry before the shutdown, so linkedProcessor() cannot hand out a
        // processor being destroyed.
        registry.removeAll(this);
    }
    d->shutdown();
}

bool SimProcessor::linkedAndReadOut() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->present && d->mode == Mode::Normal && d->openHandles > 0 && d->readOut;
}

SimProcessor *SimProcessor::linkedProcessor()
{
    std::lock_guard<std::mutex> lk(registryMutex);
    SimProcessor *found = nullptr;
    for (SimProcessor *sim : registry) {
        if (!sim->linkedAndReadOut()) continue;
        // Two candidates give null, as neither is the one meant. The registry lock ends on return,
        // so the caller must see to it that the result still lives.
        if (found) return nullptr;
        found = sim;
    }
    return found;
}

std::unique_ptr<HidTransport> SimProcessor::makeTransport()
{
    return std::make_unique<SimTransport>(QList<std::shared_ptr<Impl>>{d});
}

std::unique_ptr<HidTransport> SimProcessor::makeTransport(const QList<SimProcessor *> &devices)
{
    QList<std::shared_ptr<Impl>> list;
    for (auto *dev : devices) list.append(dev->d);
    return std::make_unique<SimTransport>(list);
}

// The guard lasts to the end of the method, so a value returned after it is copied with the lock
// held.
#define SIM_LOCK std::lock_guard<std::mutex> lk(d->m)

QString SimProcessor::path() const
{
    SIM_LOCK;
    return d->path;
}

QString SimProcessor::usbPort() const
{
    SIM_LOCK;
    return d->usbPort;
}

void SimProcessor::setPath(const QString &path)
{
    SIM_LOCK;
    // Affects later enumerations and opens. A handle already open goes on working, and no presence
    // change is reported.
    d->path = path;
}

void SimProcessor::setIds(uint16_t vendorId, uint16_t productId, uint16_t release)
{
    SIM_LOCK;
    d->vendorId = vendorId;
    d->productId = productId;
    d->release = release;
}

void SimProcessor::setSerial(const QString &serial)
{
    SIM_LOCK;
    d->serial = serial;
}

QString SimProcessor::serial() const
{
    SIM_LOCK;
    return d->serial;
}

void SimProcessor::setIdentification(const QByteArray &text)
{
    SIM_LOCK;
    // The identification reply has room for 16 bytes.
    d->ident = text.left(16);
}

QByteArray SimProcessor::identification() const
{
    SIM_LOCK;
    return d->ident;
}

void SimProcessor::setAccessDenied(bool denied)
{
    SIM_LOCK;
    // Looked at in open() only, so handles already open keep working.
    d->accessDenied = denied;
}

void SimProcessor::unplug()
{
    // A unique_lock, because notifyPresence() has to release it around the observer.
    std::unique_lock<std::mutex> lk(d->m);
    if (!d->present) return;
    d->goAway();
    d->notifyPresence(lk, d->path, false);
}

void SimProcessor::plugIn(const QString &newPath)
{
    std::unique_lock<std::mutex> lk(d->m);
    if (d->present) return;
    if (!newPath.isEmpty()) d->path = newPath;
    // Mode and stored tuning are as they were at the unplug; old handles stay dead through their
    // generation.
    d->present = true;
    d->rx.clear();
    d->cv.notify_all();
    d->notifyPresence(lk, d->path, true);
}

bool SimProcessor::isPresent() const
{
    SIM_LOCK;
    return d->present;
}

void SimProcessor::setPresenceObserver(std::function<void(const QString &, bool)> observer)
{
    SIM_LOCK;
    d->presenceObserver = std::move(observer);
}

int SimProcessor::openHandles() const
{
    SIM_LOCK;
    return d->openHandles;
}

void SimProcessor::setReportTimeUs(int us)
{
    SIM_LOCK;
    // Applies to both directions. With 0 a write takes no time and replies are due at once, apart
    // from their delays.
    d->reportUs = std::max(0, us);
}

int SimProcessor::reportTimeUs() const
{
    SIM_LOCK;
    return d->reportUs;
}

void SimProcessor::setReplyDelayMs(int ms)
{
    SIM_LOCK;
    d->replyDelayMs = std::max(0, ms);
}

void SimProcessor::setReplyFault(SimReplyFault fault, int count)
{
    SIM_LOCK;
    d->fault = fault;
    d->faultCount = fault == SimReplyFault::None ? 0 : count;
}

void SimProcessor::setNotTaken(int count, int thenAfterMs)
{
    SIM_LOCK;
    d->notTakenCount = std::max(0, count);
    d->notTakenThenMs = thenAfterMs;
}

void SimProcessor::setWriteStall(bool stall)
{
    SIM_LOCK;
    d->writeStall = stall;
    d->cv.notify_all();
}

void SimProcessor::setBabble(bool babble)
{
    SIM_LOCK;
    d->babble = babble;
    // Wakes a read already waiting, so that it starts to receive garbage within its timeout.
    d->cv.notify_all();
}

void SimProcessor::setSilentForType(int type)
{
    SIM_LOCK;
    d->silentType = type;
}

void SimProcessor::sendUnaskedBefore(std::function<bool(const SimFrame &)> when, uint8_t status,
                                     uint8_t group, uint8_t cls, uint8_t type, uint8_t item,
                                     const QByteArray &data)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->unaskedWhen = std::move(when);
    d->unasked = Reply{status, group, cls, type, item, data};
}

void SimProcessor::setFrameObserver(std::function<void(const SimFrame &)> observer)
{
    SIM_LOCK;
    d->frameObserver = std::move(observer);
}

void SimProcessor::setReportObserver(std::function<void(bool midFrame)> observer)
{
    SIM_LOCK;
    d->reportObserver = std::move(observer);
}

QList<SimFrame> SimProcessor::frames() const
{
    // A copy of its own: a shared QList would be detached by the caller
    // while the processor appends, and Qt's sharing check is a relaxed load.
    SIM_LOCK;
    QList<SimFrame> copy;
    copy.reserve(d->frames.size());
    for (const SimFrame &f : d->frames) {
        copy.append(f);
        // Building it from pointer and size forces a real copy of the bytes, where a plain
        // assignment would share them.
        copy.last().data = QByteArray(f.data.constData(), f.data.size());
    }
    return copy;
}

void SimProcessor::clearFrames()
{
    SIM_LOCK;
    d->frames.clear();
    // Only the traffic counters restart; loader entries, erases and factory resets keep counting.
    d->reportsWritten = d->reportsRead = d->readCalls = d->connectReports = d->badFrames = 0;
}

int SimProcessor::reportsWritten() const
{
    SIM_LOCK;
    return d->reportsWritten;
}

int SimProcessor::reportsRead() const
{
    SIM_LOCK;
    return d->reportsRead;
}

int SimProcessor::readCalls() const
{
    SIM_LOCK;
    return d->readCalls;
}

int SimProcessor::connectPatternReports() const
{
    SIM_LOCK;
    return d->connectReports;
}

int SimProcessor::badFrames() const
{
    SIM_LOCK;
    return d->badFrames;
}

Group_Data SimProcessor::group(int g) const
{
    SIM_LOCK;
    // Clamps an index out of range, whereas setGroup() ignores it.
    return d->groups[std::clamp(g, 0, PresetCount)];
}

void SimProcessor::setGroup(int g, const Group_Data &data)
{
    SIM_LOCK;
    if (g >= 0 && g <= PresetCount) d->groups[g] = data;
}

SYS_Data SimProcessor::system() const
{
    SIM_LOCK;
    return d->sys;
}

void SimProcessor::setSystem(const SYS_Data &data)
{
    SIM_LOCK;
    d->sys = data;
}

void SimProcessor::setLevels(const QByteArray &levels)
{
    SIM_LOCK;
    // Sent as given, without a length check, and only while music is off.
    d->levels = levels;
}

void SimProcessor::setMusic(bool on)
{
    SIM_LOCK;
    // The turn count is kept, so the waves resume where they stopped.
    d->music = on;
}

void SimProcessor::setItem18(const QByteArray &data)
{
    SIM_LOCK;
    d->item18 = data;
}

void SimProcessor::setFactoryState(const Group_Data &live, const SYS_Data &sys)
{
    SIM_LOCK;
    // Takes effect at the next reset; the tuning in use stays as it is.
    d->factoryLive = live;
    d->factorySys = sys;
}

void SimProcessor::resetToFactory()
{
    SIM_LOCK;
    // Does not raise factoryResets, which counts resets asked for by the program.
    d->toFactory();
}

int SimProcessor::factoryResets() const
{
    SIM_LOCK;
    return d->factoryResets;
}

SimProcessor::Mode SimProcessor::mode() const
{
    SIM_LOCK;
    return d->mode;
}

void SimProcessor::setRestartMs(int ms)
{
    SIM_LOCK;
    d->restartMs = std::max(0, ms);
}

void SimProcessor::setRestartPath(const QString &path)
{
    SIM_LOCK;
    // Stays in force for every later restart; an empty path makes the device return under its
    // current one.
    d->restartPath = path;
}

void SimProcessor::setRestartAfterEnd(bool restart)
{
    SIM_LOCK;
    // With false the device stays in the loader after a 57, although the image counts as complete.
    d->restartAfterEnd = restart;
}

void SimProcessor::setEraseMs(int ms)
{
    SIM_LOCK;
    d->eraseMs = std::max(0, ms);
}

int SimProcessor::loaderEntries() const
{
    SIM_LOCK;
    return d->loaderEntries;
}

int SimProcessor::erases() const
{
    SIM_LOCK;
    return d->erases;
}

QByteArray SimProcessor::mcuImage() const
{
    SIM_LOCK;
    // The data of the last 55 followed by that of each 56 since.
    return d->mcu;
}

QByteArray SimProcessor::dspFlash() const
{
    SIM_LOCK;
    return d->dsp;
}

int SimProcessor::dspChunks() const
{
    SIM_LOCK;
    return d->dspChunks;
}

int SimProcessor::mcuCheckByte() const
{
    SIM_LOCK;
    return d->checkByte;
}

bool SimProcessor::firmwareComplete() const
{
    SIM_LOCK;
    // Set by a 57 for either image and cleared by the next 55; an erase leaves it alone.
    return d->complete;
}
