// A simulated processor behind the HID transport seam. It speaks the
// processor's side of the packet protocol with its own framing code (it is an
// independent peer, so it shares nothing with the program's frame builder),
// models the USB time of every report and can be told to misbehave.
//
// Typical use:
//     SimProcessor sim;
//     SetHidTransportFactory([&] { return sim.makeTransport(); });
//     ... run the worker ...
//     QCOMPARE(sim.frames().last().item, 31);
//
// Every public member is thread-safe: the worker thread talks to the
// transport while the test thread inspects or changes the device.
#pragma once

#include "core/DataStruct.h"
#include "core/HidTransport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// Identification text the simulated processor answers with unless told
// otherwise: the program's expected one, "TRV-M42-DSP". The reply carries it
// in 16 bytes, zero-filled.
extern const char SimDefaultIdentification[];

// What a processor holds fresh from the factory and after a factory reset
// (system item 96): the default tuning and system block, the program's own
// start values with each channel's crossover and mixer row from its default
// role. Its presets are never filled. Takes the model lock.
void SimFactoryState(Group_Data &live, SYS_Data &sys);

// One frame as the simulated processor received it.
struct SimFrame
{
    uint8_t command = 0; // 0xA1 write, 0xA2 read
    uint8_t device = 0;
    uint8_t group = 0;
    uint8_t cls = 0;
    uint8_t type = 0; // channel (class 3, 4) or system item type (class 9)
    uint8_t item = 0;
    QByteArray data;   // the length field's worth of data bytes
    bool valid = true; // checksum, end byte, device 1, zero reserve and fill, a read's zero data
    std::chrono::steady_clock::time_point time;  // when its last report arrived
    std::chrono::steady_clock::time_point begun; // when the write of its first report began
};

// How the next replies are spoiled (see setReplyFault).
enum class SimReplyFault
{
    None,
    Silence,     // no reply at all
    Garbage,     // the reply's reports are replaced by random bytes without a sync
    Truncated,   // only the first part of the frame is sent, the rest never comes
    ShortData,   // a well-formed frame with half the data bytes
    LongData,    // a well-formed frame with 64 data bytes more than the record (zeros)
    HugeLength,  // the length field says 1000 bytes; that much follows
    BadChecksum, // the checksum byte is wrong
    BadEnd,      // the end byte is not 0xAA
    WrongStatus, // status 0x45, which the program must treat as "send again"
};

class SimProcessor
{
public:
    static constexpr uint8_t StatusData = 0x53;
    static constexpr uint8_t StatusAck = 0x51;
    static constexpr uint8_t StatusNotTaken = 0x52;
    static constexpr uint8_t StatusError = 0x45; // anything the program does not expect

    enum class Mode
    {
        Normal,
        Loader, // firmware loader after system item 54
    };

    explicit SimProcessor(const QString &path = QStringLiteral("/dev/hidraw-sim0"),
                          const QString &usbPort = QStringLiteral("1-1"));
    ~SimProcessor();
    SimProcessor(const SimProcessor &) = delete;
    SimProcessor &operator=(const SimProcessor &) = delete;

    // A transport that sees this processor only. Handles made earlier keep
    // working; each one may be opened on this processor's path.
    std::unique_ptr<HidTransport> makeTransport();
    // A transport that sees several processors (first present one first in
    // enumeration), for tests with more than one device attached.
    static std::unique_ptr<HidTransport> makeTransport(const QList<SimProcessor *> &devices);

    // --- identity and presence -------------------------------------------
    QString path() const;
    QString usbPort() const;
    void setPath(const QString &path); // takes effect at once (as a re-enumeration would)
    void setIds(uint16_t vendorId, uint16_t productId, uint16_t release);
    // The USB serial number enumeration reports; each processor made has its own.
    void setSerial(const QString &serial);
    QString serial() const;
    void setIdentification(const QByteArray &text); // system item 4 reply, at most 16 bytes
    QByteArray identification() const;
    // Open fails with AccessDenied while set (a node without rights).
    void setAccessDenied(bool denied);
    // Gone from enumeration; every open handle fails with Error from now on.
    void unplug();
    // Present again (with a new path when given). Handles opened before the
    // unplug stay dead, as they would after a real re-enumeration.
    void plugIn(const QString &newPath = QString());
    bool isPresent() const;
    // Called (no lock held) whenever the processor leaves or comes back, by
    // unplug()/plugIn() or by its own restart, with the path it left or came
    // back with; tests feed it to the program as hot-plug notifications.
    // It runs in the thread that caused the change (the processor's own
    // restart thread for a restart): queue to the GUI thread from there.
    void setPresenceObserver(std::function<void(const QString &path, bool arrived)> observer);
    // Open transport handles on this processor right now.
    int openHandles() const;
    // Present, not in its loader, opened, and read out whole (its last output
    // read) since it was opened: a program's link runs to it.
    bool linkedAndReadOut() const;
    // The one processor of this test process for which linkedAndReadOut()
    // holds; null when none or more than one does.
    static SimProcessor *linkedProcessor();

    // --- time model and faults ---------------------------------------------
    // USB time per report, both directions (default 1000 us; 0 for fast tests).
    void setReportTimeUs(int us);
    int reportTimeUs() const;
    // Extra time between the last report of a request and the first of its
    // reply (default 0).
    void setReplyDelayMs(int ms);
    // Spoil the next `count` replies (-1: every reply until set back to None).
    void setReplyFault(SimReplyFault fault, int count = -1);
    // The next `count` requests are first answered "not taken" (0x52). The real
    // reply follows after `thenAfterMs`; with thenAfterMs < 0 it never follows.
    void setNotTaken(int count, int thenAfterMs = 0);
    // Writes block until their time limit and end in Timeout (a hung device).
    void setWriteStall(bool stall);
    // The device keeps sending random reports, one per report time, whether
    // asked or not.
    void setBabble(bool babble);
    // Frames of class 9 with this type get no answer at all (-1: none). For
    // loader commands this gives "silence after command X".
    void setSilentForType(int type);
    // Called (from the writing thread, no lock held) for every frame received;
    // a test may call unplug() and the other setters from it.
    void setFrameObserver(std::function<void(const SimFrame &)> observer);
    // Once, before the reply to the first frame `when` picks: a reply that
    // answers nothing asked (a late one of an earlier request, or of another
    // class). `when` runs under the processor's lock: it only looks at the frame.
    void sendUnaskedBefore(std::function<bool(const SimFrame &)> when, uint8_t status, uint8_t group,
                           uint8_t cls, uint8_t type, uint8_t item, const QByteArray &data);
    // Called (from the writing thread, no lock held) after every report taken,
    // with whether a frame is still partly received; it may block that write.
    void setReportObserver(std::function<void(bool midFrame)> observer);

    // --- what was received -------------------------------------------------
    QList<SimFrame> frames() const;
    void clearFrames();
    int reportsWritten() const; // by the program, connect pattern included
    int reportsRead() const;    // by the program
    int readCalls() const;      // reads the program asked for, time-outs included
    int connectPatternReports() const;
    int badFrames() const; // frames with a bad sync, checksum, end byte or length

    // --- device state ------------------------------------------------------
    // Group 0 is the live tuning, 1..6 the presets. A read of a preset's
    // channel with item 0 recalls it: the live record becomes the preset's
    // (item 119 only reads it).
    Group_Data group(int g) const;
    void setGroup(int g, const Group_Data &data);
    SYS_Data system() const; // bytes 0..79 are the processor's
    void setSystem(const SYS_Data &data);
    void setLevels(const QByteArray &levels); // system item 3 reply (52 bytes by default)
    void setItem18(const QByteArray &data);   // system item 18 reply (48 zero bytes by default)
    // Music on the playing source, as a processor in a car with the radio on:
    // while set, each level reply is made afresh (setLevels' bytes are not
    // sent) with moving analyzer bands, the playing source's inputs above the
    // strips' lamp threshold, every other input quiet, and entry 51 the main
    // source the system block holds now, so it follows a source switch.
    void setMusic(bool on);
    // What factory reset (system item 96) restores besides six presets never
    // filled (zero records, no names); by default SimFactoryState. The
    // processor starts in its factory state.
    void setFactoryState(const Group_Data &live, const SYS_Data &sys);
    // Back in the factory state now, as item 96 leaves it (not counted as a reset).
    void resetToFactory();
    int factoryResets() const;

    // --- firmware loader ---------------------------------------------------
    Mode mode() const;
    // Time the processor is gone from enumeration when it restarts into its
    // loader after 54, and back after 57 (default 300 ms). The loader takes
    // 56 only after 55, 59 only after 58 erase, 57 after either; 54 in the
    // loader restarts it into the loader again (controller after DSP).
    void setRestartMs(int ms);
    // Path the processor comes back with after a restart (default: the same).
    void setRestartPath(const QString &path);
    // Whether the loader restarts into normal mode after the end command
    // (default true).
    void setRestartAfterEnd(bool restart);
    // Time the erase command takes before its acknowledgement (default 0).
    void setEraseMs(int ms);
    int loaderEntries() const;
    int erases() const;
    QByteArray mcuImage() const; // 55's 4 bytes followed by every 56 chunk
    QByteArray dspFlash() const; // 262,144 bytes written by 59 chunks (0xFF when erased)
    int dspChunks() const;
    int mcuCheckByte() const; // 57's byte, -1 before
    bool firmwareComplete() const;

    // Internal use by the transport handles.
    struct Impl;

private:
    std::shared_ptr<Impl> d;
};
