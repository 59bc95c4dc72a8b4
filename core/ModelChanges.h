// What changed in the model, told once to the GUI thread.
//
// Every writer holds the model lock. When the outermost lock of a thread is
// released, the records are compared with what was last told and the changed
// ones are added to the pending set; one queued call then delivers the set to
// the GUI thread as ModelChanges::changed. Comparing in place of counting on
// each writer to say what it wrote means no path can change the model unseen,
// a raw write included. The set names records, not fields: a view refreshes
// when one of its records is in it. The link's state and what the processor
// told are records too: a window that shows them follows them like the tuning.
#pragma once

#include <QObject>
#include <cstdint>

class ModelChangeSet
{
public:
    // Bits 0..19 the input records, 20..35 the outputs, then the rest.
    enum Record : int
    {
        FirstInput = 0,
        FirstOutput = 20,
        System = 36,    // SysData: sources, master, layout and roles, generator, ...
        Links = 37,     // link groups and link sets
        Lock = 38,      // the tuning's lock
        Head = 39,      // the live tuning's name
        Presets = 40,   // the processor's preset names
        Language = 41,  // the interface language (channel and row names follow it)
        Units = 42,     // the display units (the delay unit)
        Link = 43,      // linked or not, which link, still reading it or not
        Processor = 44, // what the processor told of itself: its identification and serial
        Playing = 45    // the source the processor reports playing (CurSourceID)
    };

    ModelChangeSet() = default;
    static ModelChangeSet Of(int record);
    static ModelChangeSet Input(int ch);
    static ModelChangeSet Output(int ch);
    static ModelChangeSet AllInputs();
    static ModelChangeSet AllOutputs();
    static ModelChangeSet Everything();

    bool has(int record) const { return record >= 0 && record < 64 && (bits >> record & 1u); }
    bool input(int ch) const { return ch >= 0 && ch < 20 && has(FirstInput + ch); }
    bool output(int ch) const { return ch >= 0 && ch < 16 && has(FirstOutput + ch); }
    bool anyInput() const { return (bits & AllInputs().bits) != 0; }
    bool anyOutput() const { return (bits & AllOutputs().bits) != 0; }
    bool meets(const ModelChangeSet &o) const { return (bits & o.bits) != 0; }
    bool isEmpty() const { return bits == 0; }
    uint64_t raw() const { return bits; }

    ModelChangeSet &operator|=(const ModelChangeSet &o)
    {
        bits |= o.bits;
        return *this;
    }
    friend ModelChangeSet operator|(ModelChangeSet a, const ModelChangeSet &b) { return a |= b; }
    friend bool operator==(const ModelChangeSet &a, const ModelChangeSet &b) { return a.bits == b.bits; }
    friend bool operator!=(const ModelChangeSet &a, const ModelChangeSet &b) { return a.bits != b.bits; }

private:
    uint64_t bits = 0;
};
Q_DECLARE_METATYPE(ModelChangeSet)

class ModelChanges : public QObject
{
    Q_OBJECT
public:
    // The one instance, living in the application's thread. Made on first use.
    static ModelChanges *Instance();

    // Called by ModelLocker as the outermost lock of a thread is released (the
    // lock still held): folds what changed into the pending set and, once per
    // batch, queues its delivery.
    static void PublishLocked();

    // Delivers what is pending now, on the calling (GUI) thread: an input event
    // sees views that already show the model. No-op while the caller holds the
    // model lock.
    static void Flush();

    // Forgets what is pending and takes the model as it stands as told (tests
    // start from a quiet model).
    static void Settle();

signals:
    void changed(const ModelChangeSet &records);
    // Queued to Deliver, once per batch of releases.
    void deliveryDue();

private:
    explicit ModelChanges(QObject *parent = nullptr);
    Q_INVOKABLE void Deliver();
};
