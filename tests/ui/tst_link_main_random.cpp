// A seeded random run of user actions on the real main window against the
// simulated processor through the real worker: gain knobs by key, wheel and
// typing (numbers, garbage, typing then a step, focus in and out), mute and
// phase, the EQ, crossover, delay and generator windows and their boxes, handle
// presses with typed row text, bypass-all and restore-all over linked
// channels, link groups, speaker roles, the mixer, copy and paste (menu and keys), input
// type, output layout and window size, device presets, language and the data
// lock. Some actions check what the installer expects right away; after each
// action the open windows, the pair icons and the selection frames must agree
// with the model; at a few checkpoints and at the end, once the change tracker
// has nothing left to send, the processor, the model and every visible control
// must agree.
//
// TRV_RANDOM_SEED sets the seed (printed at the start), TRV_RANDOM_ACTIONS
// the number of actions, TRV_RANDOM_KEEP_GOING=1 logs each failed check and
// goes on (the run still fails at its end). An action whose window is not
// there is skipped.
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/CH_Map_Button.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/CustomButton.h"
#include "channels/DelayDlg.h"
#include "channels/EQButton.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "eq/CCFStatic.h"
#include "eq/EQBandRow.h"
#include "eq/EQDlgBase.h"
#include "eq/EQFilter.h"
#include "eq/HLPFDlgBase.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/HiAUX_SelectDlg.h"
#include "setup/MixControl.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/HeldCheck.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "tools/MCUPresetDlg.h"
#include "tools/SignalGenDlg.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <random>

namespace {

// LockOrUnlock types this same text both to lock and to unlock, so a tuning locked by one action
// can be opened again by a later one.
constexpr char Password[] = "r4nd0m";

// Strips' gain knobs: whole dB shown, (dB + 60) * 10 stored, 0..660, 1 dB a step.
constexpr int KnobStep = 10;
// The code of the top entry, KnobCode(6) = (6 + 60) * 10 = 660. GainEntry clamps its expected
// value to 0..KnobMax, because a step beyond either end must stop there.
constexpr int KnobMax = 660;
// Turns a typed dB value into the stored code: -60 gives 0, -20 gives 400, 0 gives 600 and 6 gives
// 660. It does no clamping, so a caller that adds a step has to do that itself.
int KnobCode(int dB)
{
    return (dB + 60) * 10;
}

// Link groups of the loaded tuning: (kind, channel, group).
struct LinkEntry
{
    // Group numbers count per side: input group 1 and output group 1 have nothing to do with each
    // other, since EQLinked compares channels of one kind only. Group 0 means not linked and so
    // does not appear in the table.
    int kind, ch, group;
};
// LoadProcessor writes the same links into the live group and into every preset, so a recalled
// preset brings these groups back after LinkChoice has changed them.
constexpr LinkEntry LoadedLinks[] = {
    {CHKindIn, 5, 1},  {CHKindIn, 6, 1},   {CHKindIn, 9, 2},   {CHKindIn, 10, 2},
    {CHKindOut, 0, 1}, {CHKindOut, 1, 1},  {CHKindOut, 4, 2},  {CHKindOut, 5, 2},
    {CHKindOut, 6, 2}, {CHKindOut, 10, 3}, {CHKindOut, 11, 3},
};

// A valid tuning that differs from the defaults, and six presets that differ from it.
// Gains lie off the 1 dB grid of the knobs, some bands are raised, some channels linked.
void LoadProcessor(SimProcessor &sim)
{
    // Fills the global model with defaults, which then serve as the base for everything loaded
    // here. The varied gains, delays and links go only into copies handed to the simulation;
    // CurGroup itself keeps the defaults. The window therefore has to read the processor on
    // connecting before the first Agree can succeed.
    InitDefaultData();
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
        TestSysData().MainSource = 0;
        TestSysData().MixSource = 255;
        TestSysData().MasterSoundOn = 1;
        for (auto &e : TestSysData().SourceEnable) e = 1;
        // Roles run 1 to 8 and then start again, so channel 0 gets role 1, channel 7 gets role 8
        // and channel 8 gets role 1 once more. Channels that share a role are therefore part of
        // the starting state.
        for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = uint8_t(i % 8 + 1);
        for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
        sim.setSystem(SysData);
    }
    // Group 0 is the live group and 1 to PresetCount are the presets, hence the inclusive bound.
    // Each pass starts from a fresh copy of the defaults, so nothing written for one group leaks
    // into the next.
    for (int g = 0; g <= PresetCount; ++g) {
        Group_Data d;
        {
            ModelLocker lock;
            d = CurGroup;
        }
        for (int c = 0; c < InCHCount; ++c) {
            // Both the channel and the group enter the value, so no two neighbouring channels or
            // groups match. Input 3 in group 2 gets 400 + 21 + 22 = 443, which lies between the
            // knob codes 440 and 450. That is what lets a needless rounding show up as a changed
            // model.
            d.In[c].Gain = int16_t(400 + 7 * c + 11 * g);
            // One raised band for each input, which moves up by one band with each group and wraps
            // at the band count. Input 0 has band 0 raised in the live group and band 1 in preset
            // 1.
            d.In[c].EQ[(c + g) % InEQBandCount].Gain = int16_t(BandGainFlat + 15 + c);
        }
        for (int c = 0; c < OutCHCount; ++c) {
            // Output 4 in group 1 gets 500 + 20 + 13 = 533. The factors must stay small enough to
            // keep the result within KnobMax: output 11 in group 6 reaches 500 + 55 + 78 = 633.
            d.Out[c].Gain = int16_t(500 + 5 * c + 13 * g);
            d.Out[c].Delay = uint16_t(20 * c + g);
            // A cut and a boost, 7 bands apart before the wrap: output 1 in the live group has
            // them at 3 and 10, each taken modulo the band count. The boost is written second, so
            // it would replace the cut if both positions ever fell on the same band.
            d.Out[c].EQ[(3 * c + g) % OutEQBandCount].Gain = int16_t(BandGainFlat - 25 - c);
            d.Out[c].EQ[(3 * c + g + 7) % OutEQBandCount].Gain = int16_t(BandGainFlat + 33);
        }
        for (const LinkEntry &l : LoadedLinks)
            (l.kind == CHKindIn ? d.In[l.ch].LinkGroup : d.Out[l.ch].LinkGroup) = uint8_t(l.group);
        // The name is copied without a terminator, so the field is zeroed first and the rest of it
        // stays zero. "Preset0" takes seven bytes; a longer name would have to fit the field,
        // because nothing checks its length here.
        std::memset(d.Head.Name, 0, sizeof d.Head.Name);
        const QByteArray name = QByteArray("Preset") + QByteArray::number(g);
        std::memcpy(d.Head.Name, name.constData(), size_t(name.size()));
        sim.setGroup(g, d);
    }
    sim.setIdentification(QByteArray(SimDefaultIdentification));
    sim.setReportTimeUs(0);
    // A second copy of the run (another seed) has processors and nodes of its own.
    sim.setPath(sim.path() + "-" + QString::number(QCoreApplication::applicationPid()));
}

// Nothing left to send and no transfer on show (the processor is then compared too).
bool LinkIdle()
{
    return !LoadingFlg && TrackerIdle();
}

// The first byte where two records differ, -1 when equal.
int FirstDiff(const void *a, const void *b, int size)
{
    // Works on raw memory, so padding inside a record counts as well as its fields. The bytes 1 2
    // 3 against 1 5 3 give 1. The offset goes into the failure text, where it leads back to the
    // field.
    const auto *x = static_cast<const uint8_t *>(a);
    const auto *y = static_cast<const uint8_t *>(b);
    for (int i = 0; i < size; ++i)
        if (x[i] != y[i]) return i;
    return -1;
}

// What the user edits: the channels and the part of the system block that is sent.
struct Model
{
    // Together the two records form a snapshot by value. An action takes one before and one after
    // its edit and compares them without holding the model lock in between.
    Group_Data g;
    SYS_Data s;
    static Model Now()
    {
        // One lock covers both copies, so the group and the system block belong to the same
        // moment. Taken one after the other, an edit between them could look like a difference
        // that never existed.
        ModelLocker lock;
        return {CurGroup, SysData};
    }
    // Where b differs from this one, empty when it does not.
    QString DiffTo(const Model &b) const
    {
        // Looks through inputs, outputs and the system block in that order and stops at the first
        // difference, so the text names one place even if many differ. Values read "this -> b";
        // the object the call is made on is the old or processor side. The group's Head is not
        // compared.
        auto byte = [](const void *p, int at) { return int(static_cast<const uint8_t *>(p)[at]); };
        for (int c = 0; c < InCHCount; ++c)
            if (int at = FirstDiff(&g.In[c], &b.g.In[c], sizeof g.In[c]); at >= 0)
                return QString("input %1 byte %2: %3 -> %4")
                    .arg(c)
                    .arg(at)
                    .arg(byte(&g.In[c], at))
                    .arg(byte(&b.g.In[c], at));
        for (int c = 0; c < OutCHCount; ++c)
            if (int at = FirstDiff(&g.Out[c], &b.g.Out[c], sizeof g.Out[c]); at >= 0)
                return QString("output %1 byte %2: %3 -> %4")
                    .arg(c)
                    .arg(at)
                    .arg(byte(&g.Out[c], at))
                    .arg(byte(&b.g.Out[c], at));
        // Only the first 72 bytes take part, the portion of the system block that is sent. A
        // change behind them goes unnoticed here, so a field that moves across that border changes
        // what the checks cover.
        if (int at = FirstDiff(&s, &b.s, 72); at >= 0)
            return QString("system byte %1: %2 -> %3").arg(at).arg(byte(&s, at)).arg(byte(&b.s, at));
        return QString();
    }
};

// Returns the boxes a user could edit at this moment: visible, enabled and not read-only. The
// cells are asked for their boxes first, because findChildren can only find a widget that already
// exists.
QList<NumSpin *> LiveBoxes(QWidget *w)
{
    // The mixer's cells make their number boxes on first use.
    for (MixControl *c : w->findChildren<MixControl *>()) c->spin();
    QList<NumSpin *> out;
    for (NumSpin *b : w->findChildren<NumSpin *>())
        if (b->isVisible() && b->isEnabled() && !b->isReadOnly()) out << b;
    return out;
}

// Takes hidden and disabled boxes too, in the order findChildren gives. Two calls on the same
// window can therefore be compared index by index, which is how a display is held against its own
// refresh. That works only while the refresh adds or removes no box.
QList<int> BoxValues(QWidget *w)
{
    // The mixer's cells make their number boxes on first use.
    for (MixControl *c : w->findChildren<MixControl *>()) c->spin();
    QList<int> v;
    for (NumSpin *b : w->findChildren<NumSpin *>()) v << b->value();
    return v;
}

// QAbstractSpinBox keeps its lineEdit() protected, so the editor is looked up as a child widget
// instead.
QLineEdit *EditorOf(QAbstractSpinBox *b)
{
    return b->findChild<QLineEdit *>();
}

// Entries no box may take: empty, letters, a lone sign or point.
const char *const Garbage[] = {"", "abc", "x", "-", ".", "-.", "e"};

// Draws and runs actions on the window and holds the checks made after them. Step runs one action,
// and some actions check their own result on the spot. InRange and ViewAgrees are meant for after
// each action, Agree for checkpoints. Every failed check goes through Fail, which alone decides
// whether the caller may go on.
class RandomRun
{
public:
    // The window, the simulation and the message catcher are held by reference and must outlive
    // the run. In the initialisers, seed means the parameter, so rng does not depend on the member
    // of the same name, which is declared after it.
    RandomRun(Zentor &w, SimProcessor &sim, MsgCatcher &msgs, quint32 seed)
        : w(w), sim(sim), msgs(msgs), rng(seed), seed(seed)
    {}

    // Returns 0 to n - 1, or -1 for an empty choice, so a list must be checked before the result
    // is used as an index. Every call with a positive n draws from the one generator: adding,
    // removing or reordering a draw changes all later actions of a known seed.
    int Pick(int n) { return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(rng) : -1; }
    // Pick(100) gives 0 to 99, so Chance(30) holds for 0 to 29. Chance(0) never holds and
    // Chance(100) always does, though both still use up a draw.
    bool Chance(int percent) { return Pick(100) < percent; }

    // An entry of the action table. The weight is a share of the sum over all entries, not a
    // percentage, and the name is the key under which counts and times are kept, so it must be
    // unique.
    struct Kind
    {
        int weight;
        QString (RandomRun::*act)();
        const char *name;
    };
    static const std::vector<Kind> &Kinds()
    {
        // Built once and shared by Step and DoneSummary, so the summary follows the order of the
        // table. The weights add up to 123, which gives "gain key" 20 in 123 draws, about 16
        // percent, and "preset" fewer than one in a hundred. Reordering the entries changes what a
        // seed does.
        static const std::vector<Kind> kinds = {
            {20, &RandomRun::GainKey, "gain key"},
            {10, &RandomRun::GainWheel, "gain wheel"},
            {10, &RandomRun::GainEntry, "gain entry"},
            {10, &RandomRun::Mute, "mute"},
            {8, &RandomRun::Phase, "phase"},
            {5, &RandomRun::OpenEQ, "open EQ"},
            {4, &RandomRun::OpenXover, "open crossover"},
            {20, &RandomRun::EditBox, "edit box"},
            {5, &RandomRun::CloseDialog, "close"},
            {3, &RandomRun::OpenDelay, "open delay"},
            {1, &RandomRun::OpenGenerator, "open generator"},
            {2, &RandomRun::Mixer, "mixer"},
            {5, &RandomRun::CopyPaste, "copy and paste"},
            {3, &RandomRun::KeyCopyPaste, "Ctrl+C/V"},
            {4, &RandomRun::HandleWithText, "handle press"},
            {3, &RandomRun::BypassRestore, "bypass and restore"},
            {3, &RandomRun::RoleChoice, "role"},
            {2, &RandomRun::LinkChoice, "link"},
            {2, &RandomRun::Relayout, "re-layout"},
            {1, &RandomRun::RecallPreset, "preset"},
            {1, &RandomRun::SwitchLanguage, "language"},
            {1, &RandomRun::LockOrUnlock, "lock"},
        };
        return kinds;
    }

    // One action; its description, or an empty string when it was skipped.
    QString Step()
    {
        const auto &kinds = Kinds();
        int total = 0;
        for (const Kind &k : kinds) total += k.weight;
        // A draw over the summed weights, walked down entry by entry. With r = 25 the first entry
        // (20) does not take it, 5 is left, and the second entry (10) does, which is "gain wheel".
        int r = Pick(total);
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (r < kinds[i].weight) {
                // Cleared before the action starts, so that a failure raised before the action has
                // named itself is not put down to the action before it.
                current = QString();
                QElapsedTimer t;
                t.start();
                const QString what = (this->*kinds[i].act)();
                if (!what.isEmpty()) ++doneByKind[kinds[i].name];
                // Time is added for skipped actions too, while the count grows only for those
                // done. An entry may therefore show milliseconds next to a count of 0.
                msByKind[kinds[i].name] += t.elapsed();
                return what;
            }
            r -= kinds[i].weight;
        }
        return QString();
    }

    // Waits until nothing is left to send, then compares processor, model and controls.
    bool Agree()
    {
        // Asks for three idle readings in a row, 10 ms apart; one busy reading sets the count back
        // to 0. A single reading could fall into the gap between two packets of the same edit.
        int quiet = 0;
        QDeadlineTimer deadline(15000);
        while (quiet < 3 && !deadline.hasExpired()) {
            QTest::qWait(10);
            quiet = LinkIdle() ? quiet + 1 : 0;
        }
        // Each Fail here also ends the comparison. In a run that keeps going it returns true, so
        // the checks further down are left out for this checkpoint but the run continues.
        if (quiet < 3) return Fail("processor", "the change tracker did not become idle within 15 s");
        if (!USBConnected.load()) return Fail("processor", "the link dropped");
        // An idle tracker has handed its last packet to the worker, which may
        // still be writing it: the processor catches up, or the edit was lost.
        const auto processorDiff = [this]() {
            // Both sides are read afresh on each attempt. The processor's record is the left side
            // of the comparison, so the text reads processor first and model second.
            const Model cur = Model::Now();
            Model dev;
            dev.g = sim.group(0);
            dev.s = sim.system();
            std::memcpy(&dev.g.Head, &cur.g.Head, sizeof dev.g.Head);
            return dev.DiffTo(cur);
        };
        QString d = processorDiff();
        // Tries again every 10 ms for up to 5 s and leaves at once when the two agree. A
        // difference that is still there after that is reported.
        for (QDeadlineTimer settle(5000); !d.isEmpty() && !settle.hasExpired(); d = processorDiff())
            QTest::qWait(10);
        if (!d.isEmpty())
            return Fail("processor", "processor and model differ at " + d + " (processor -> model)");
        const Model cur = Model::Now();
        // Only strips on show are compared, since the active list leaves out the hidden ones. The
        // mute button counts as selected when SoundOn is not zero, so a selected button goes with
        // a channel that sounds, not with a silent one.
        for (int ch : ActiveInList) {
            InputDlg *s = w.inputStrip(ch);
            const InCH_Data &m = cur.g.In[ch];
            if (s->Knob()->value() != m.Gain || s->MuteButton()->isSelected() != (m.SoundOn != 0) ||
                s->PhaseButton()->isSelected() != (m.Phase != 0))
                return Fail("strips",
                            QString("input strip %1 shows gain %2 mute-on %3 phase %4, model %5 %6 %7")
                                .arg(ch)
                                .arg(s->Knob()->value())
                                .arg(s->MuteButton()->isSelected())
                                .arg(s->PhaseButton()->isSelected())
                                .arg(m.Gain)
                                .arg(m.SoundOn)
                                .arg(m.Phase));
        }
        for (int ch : ActiveOutList) {
            OutputDlg *s = w.outputStrip(ch);
            const OutCH_Data &m = cur.g.Out[ch];
            if (s->Knob()->value() != m.Gain || s->MuteButton()->isSelected() != (m.SoundOn != 0) ||
                s->PhaseButton()->isSelected() != (m.Phase != 0))
                return Fail("strips",
                            QString("output strip %1 shows gain %2 mute-on %3 phase %4, model %5 %6 %7")
                                .arg(ch)
                                .arg(s->Knob()->value())
                                .arg(s->MuteButton()->isSelected())
                                .arg(s->PhaseButton()->isSelected())
                                .arg(m.Gain)
                                .arg(m.SoundOn)
                                .arg(m.Phase));
        }
        // Open windows, pair icons and frames come last, after the link has settled, so values
        // that only arrived with the last packets are covered as well.
        return ViewAgrees();
    }

    // After every action: no path of it put a value beyond its range into the
    // model (a linked channel that follows an edit included).
    bool InRange()
    {
        // Fail is evaluated only when ModelInRange returns false, and by then where has been
        // filled in. The result is therefore true for a good model and otherwise whatever Fail
        // allows.
        QString where;
        return ModelInRange(&where) || Fail("model in range", "out of its range: " + where);
    }

    // After every action: every open window shows what a refresh from the
    // model would show, the pair icons read as their switches and the model,
    // and a selection frame sits on its shown strip.
    bool ViewAgrees()
    {
        // Reads the boxes, refreshes the window from the model and reads them again: what was on
        // show must equal what a refresh gives. The refresh also puts the window right, so the
        // next check starts from a correct display and does not report the same old value again.
        for (auto &[name, dlg, refresh] : OpenDialogs()) {
            if (auto *eq = qobject_cast<EQDlgBase *>(dlg)) {
                // A refresh of an EQ dialog is slow: its rows are compared with the bands.
                if (!EQRowsAgree(eq, name)) return false;
                continue;
            }
            const QList<int> shown = BoxValues(dlg);
            refresh();
            const QList<int> model = BoxValues(dlg);
            const QList<NumSpin *> boxes = dlg->findChildren<NumSpin *>();
            // The loop stops at the shorter list, so a refresh that changes the number of boxes
            // cannot lead to an index past the end.
            for (int i = 0; i < shown.size() && i < model.size(); ++i)
                if (shown[i] != model[i])
                    return Fail("open windows",
                                QString("%1 box %2 (%3%4) shows %5, the model %6")
                                    .arg(name)
                                    .arg(i)
                                    .arg(boxes[i]->objectName())
                                    .arg(boxes[i]->mRoute >= 0 ? QString(", channel %1").arg(boxes[i]->mRoute)
                                                               : QString())
                                    .arg(shown[i])
                                    .arg(model[i]));
        }
        SYS_Data sys;
        {
            ModelLocker lock;
            sys = SysData;
        }
        // Three things must agree for each pair: the stored flag, the switch and the icon. A flag
        // that is not zero needs a selected switch and icon id 3, and a zero flag needs a switch
        // that is not selected and id 4. Any other id fails in both cases and is printed as "?".
        for (int k = 0; k < AnalogPairCount; ++k) {
            const bool hi = sys.InPairHiLevel[k] != 0;
            const bool switchHi = w.pairSwitchOf(k)->isSelected();
            const int icon = w.sourceIcon(3 + k)->id; // 3 high level, 4 AUX
            if (switchHi != hi || icon != (hi ? 3 : 4))
                return Fail("pair icons", QString("pair %1: model %2, switch reads %3, icon reads %4")
                                              .arg(k)
                                              .arg(hi ? "HI" : "AUX")
                                              .arg(switchHi ? "HI" : "AUX")
                                              .arg(icon == 3   ? "HI"
                                                   : icon == 4 ? "AUX"
                                                               : "?"));
        }
        // Shared by both sides. A hidden frame passes at once. A visible one must belong to a
        // strip on show, have its x and width exactly, and lie within it vertically. The rectangle
        // compared is the one passed in, not the geometry of the frame widget.
        auto frameOn = [this](const char *side, QWidget *frame, int ch, QRect rect, QWidget *strip,
                              bool shown) {
            if (frame->isHidden()) return true;
            if (!strip || !shown)
                return Fail(
                    "selection frame",
                    QString("the %1 frame marks channel %2, whose strip is hidden").arg(side).arg(ch));
            const QRect at = strip->geometry();
            if (!at.contains(rect) || rect.x() != at.x() || rect.width() != at.width())
                return Fail("selection frame",
                            QString("the %1 frame of channel %2 goes to (%3,%4 %5x%6), the "
                                    "strip is at (%7,%8 %9x%10)")
                                .arg(side)
                                .arg(ch)
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(strip->x())
                                .arg(strip->y())
                                .arg(strip->width())
                                .arg(strip->height()));
            return true;
        };
        // The output side is looked at only after the input side has passed, or when the run goes
        // on after failures. One broken layout thus gives one report rather than two.
        const int inCH = w.inputFrameChannel(), outCH = w.outputFrameChannel();
        if (!frameOn("input", w.inputFrame(), inCH, w.inputFrameRect(), w.inputStrip(inCH),
                     ActiveInList.contains(inCH)))
            return false;
        return frameOn("output", w.outputFrame(), outCH, w.outputFrameRect(), w.outputStrip(outCH),
                       ActiveOutList.contains(outCH));
    }

    // Whether the main window steps a focused knob on a key (Up) or a wheel
    // turn: tried once on input 0 through the real event path. Until it does,
    // the spin box would step only its own display, so those actions are skipped.
    void ProbeStepping()
    {
        // Must run before the first action, because GainKey, GainWheel and the typed-then-step
        // cases read the two flags it sets. Input 0 is loaded with gain 400, well below KnobMax,
        // so one step up has room; at the top a working knob would look dead.
        CHGainSpin *k = w.inputStrip(0)->Knob();
        auto gain = [] {
            ModelLocker lock;
            return int(CurGroup.In[0].Gain);
        };
        // Sends one step and judges it by the model, not by the number on show. The old gain is
        // then written back and the strip refreshed, so the probe leaves no trace. Only input 0 is
        // put back; a channel with linked partners would be a poor choice here, as they could keep
        // the step.
        auto tryOne = [&](const std::function<void()> &send) {
            QApplication::setActiveWindow(&w);
            k->setFocus(Qt::MouseFocusReason);
            const int before = gain();
            send();
            const bool live = gain() != before;
            {
                ModelLocker lock;
                TestCurGroup().In[0].Gain = int16_t(before);
            }
            w.inputStrip(0)->UpdateGainMutePhase();
            k->clearFocus();
            return live;
        };
        keysLive = tryOne([&] { QTest::keyClick(k, Qt::Key_Up); });
        wheelLive = tryOne([&] { Wheel(k, true); });
        qInfo("random run: key stepping %s, wheel stepping %s", keysLive ? "on" : "not there (skipped)",
              wheelLive ? "on" : "not there (skipped)");
    }

    // The checks that failed, by name (the run goes on only when asked to).
    std::map<QString, int> failures;
    // Keeps the full report of the first failure only. The test ends with this text, since later
    // failures may just follow from the first one.
    QString firstFailure;
    // Fail returns this value. With false, the first failed check ends the run; with true,
    // failures are counted and the run goes on, yet still counts as failed at its end.
    bool keepGoing = false;
    QStringList recent; // the last actions, for the report of a fault
    QString current;    // the action running now

    // Lists every kind, with 0 for those that never ran, so an action that is always skipped can
    // be seen. It looks up with count and at because operator[] would insert an entry, which a
    // const method cannot do.
    QString DoneSummary() const
    {
        QStringList parts;
        for (const Kind &k : Kinds())
            parts << QString("%1 %2 (%3 ms)")
                         .arg(k.name)
                         .arg(doneByKind.count(k.name) ? doneByKind.at(k.name) : 0)
                         .arg(msByKind.count(k.name) ? msByKind.at(k.name) : 0);
        return parts.join(", ");
    }

    // Both flags stay false until ProbeStepping has run. While keysLive is false, GainKey returns
    // without touching a knob, and the typed entries fall back to plain numbers.
    bool keysLive = false;
    bool wheelLive = false;

private:
    // Each row shows its band (clamped to what the box can show).
    bool EQRowsAgree(EQDlgBase *d, const QString &name)
    {
        // Compares without refreshing. The bands are copied out under the lock and compared after
        // it is released, so no widget is touched with the model locked. The array has room for an
        // output's bands and serves inputs too, which needs InEQBandCount to be no larger than
        // OutEQBandCount.
        const int kind = d->Kind(), ch = d->Channel();
        EQ_Band bands[OutEQBandCount];
        const int n = kind == CHKindIn ? InEQBandCount : OutEQBandCount;
        {
            ModelLocker lock;
            std::copy(BandsOf(std::as_const(CurGroup), kind, ch),
                      BandsOf(std::as_const(CurGroup), kind, ch) + n, bands);
        }
        for (int b = 0; b < n; ++b) {
            EQBandRow *row = d->Row(b);
            if (!row) continue;
            const std::pair<const QSpinBox *, int> boxes[] = {{row->FreqSpin(), bands[b].Freq},
                                                              {row->QSpin(), bands[b].BW},
                                                              {row->GainSpin(), bands[b].Gain}};
            for (const auto &[box, stored] : boxes) {
                // A band may hold a value the box cannot show, and the box then stands at its
                // nearest end. With a box range of 0 to 100, a stored 120 is expected to read 100.
                // The report still prints the stored value.
                const int expected = std::clamp(stored, box->minimum(), box->maximum());
                if (box->value() != expected)
                    return Fail("open windows", QString("%1 band %2 box %3 shows %4, the model %5")
                                                    .arg(name)
                                                    .arg(b + 1)
                                                    .arg(box->objectName())
                                                    .arg(box->value())
                                                    .arg(stored));
            }
        }
        return true;
    }

    // An open window with its name and the call that refreshes it. The refresh holds a plain
    // pointer to the dialog, so an entry is good only until that dialog closes; the list is built
    // anew for each use and not kept.
    struct Open
    {
        QString name;
        QWidget *dlg;
        std::function<void()> refresh;
    };

    // Asks the main window for each possible dialog of each channel, in a fixed order. That order
    // matters: Pick chooses by index, so a different order would make the same seed edit other
    // windows. The mixer and the preset window are not part of it.
    QList<Open> OpenDialogs() const
    {
        QList<Open> out;
        for (int c = 0; c < InCHCount; ++c) {
            if (EQDlgBase *d = w.eqDialog(CHKindIn, c))
                out.append({QString("input EQ %1").arg(c), d, [d] { d->UpdateCtrls(); }});
            if (HLPFDlgBase *d = w.crossoverDialog(CHKindIn, c))
                out.append({QString("input crossover %1").arg(c), d, [d] { d->UpdateCtrls(d->BothItem()); }});
        }
        for (int c = 0; c < OutCHCount; ++c) {
            if (EQDlgBase *d = w.eqDialog(CHKindOut, c))
                out.append({QString("output EQ %1").arg(c), d, [d] { d->UpdateCtrls(); }});
            if (HLPFDlgBase *d = w.crossoverDialog(CHKindOut, c))
                out.append(
                    {QString("output crossover %1").arg(c), d, [d] { d->UpdateCtrls(d->BothItem()); }});
        }
        if (DelayDlg *d = w.delayDialog()) out.append({"delay dialog", d, [d] { d->UpdateCtrls(); }});
        if (SignalGenDlg *d = w.signalGenerator())
            out.append({"signal generator", d, [d] { d->UpdateCtrls(); }});
        return out;
    }

public:
    // Names the failed check; false unless the run goes on after failures.
    bool Fail(const QString &check, const QString &what)
    {
        // Prints only the first three failures under each name, while the count goes on. The
        // return value is keepGoing, so a check can end with "return Fail(...)". Actions that
        // ignore the result are covered too, because randomRun looks at the failures after each
        // action.
        ++failures[check];
        const QString action = current.isEmpty() ? QString() : " during \"" + current + "\"";
        const QString text = QString("seed %1: check \"%2\" failed%3: %4\nlast actions:\n  %5")
                                 .arg(seed)
                                 .arg(check, action, what, recent.mid(recent.size() - 30).join("\n  "));
        if (firstFailure.isEmpty()) firstFailure = text;
        if (failures[check] <= 3) std::fprintf(stderr, "RANDOM RUN FAILURE %s\n", qPrintable(text));
        return keepGoing;
    }

private:
    // A strip of the visible ones: kind and channel, or kind 0 when none.
    QPair<int, int> AnyStrip()
    {
        // Draws the side first and the channel second, so inputs and outputs come up equally often
        // whatever the number of strips on each side. Callers test the kind for 0, which relies on
        // neither CHKindIn nor CHKindOut being 0.
        const bool in = Chance(50);
        const QList<int> &list = in ? ActiveInList : ActiveOutList;
        if (list.isEmpty()) return {0, -1};
        return {in ? CHKindIn : CHKindOut, list[Pick(list.size())]};
    }
    CHGainSpin *KnobOf(int kind, int ch) const
    {
        return kind == CHKindIn ? w.inputStrip(ch)->Knob() : w.outputStrip(ch)->Knob();
    }
    static QString Name(int kind, int ch)
    {
        return QString("%1 %2").arg(kind == CHKindIn ? "input" : "output").arg(ch);
    }
    static int GainOf(const Model &m, int kind, int ch)
    {
        return kind == CHKindIn ? m.g.In[ch].Gain : m.g.Out[ch].Gain;
    }

    QString GainKey()
    {
        if (!keysLive) return QString();
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        CHGainSpin *k = KnobOf(kind, ch);
        if (!k->isEnabled()) return QString();
        // The click also selects the channel, which the selection frame then has to follow. The
        // focus is set once more after it, so the keys reach the knob itself. Nothing is compared
        // here; the checks after the action find a wrong display or model.
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(k, Qt::LeftButton);
        k->setFocus(Qt::MouseFocusReason);
        const bool up = Chance(50);
        const int n = 1 + Pick(3);
        for (int i = 0; i < n; ++i) QTest::keyClick(k, up ? Qt::Key_Up : Qt::Key_Down);
        return QString("gain %1 key %2 x%3").arg(Name(kind, ch), up ? "Up" : "Down").arg(n);
    }

    QString GainWheel()
    {
        if (!wheelLive) return QString();
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        CHGainSpin *k = KnobOf(kind, ch);
        if (!k->isEnabled()) return QString();
        // Half the turns go to a knob with focus and half to one without. An unfocused turn has to
        // drop a focus left from earlier, otherwise it would test the focused case under the wrong
        // name.
        const bool focus = Chance(50);
        if (focus) {
            QApplication::setActiveWindow(&w);
            k->setFocus(Qt::MouseFocusReason);
        } else if (k->hasFocus()) {
            k->clearFocus();
        }
        const bool up = Chance(50);
        Wheel(k, up);
        return QString("gain %1 wheel %2 %3")
            .arg(Name(kind, ch), up ? "up" : "down", focus ? "focused" : "unfocused");
    }

    // Typing into a knob: a number, garbage, a number then a step, or nothing
    // (focus in and out). Each is checked against what the installer expects.
    QString GainEntry()
    {
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        CHGainSpin *k = KnobOf(kind, ch);
        if (!k->isEnabled() || DataLockFlg) return QString();
        QLineEdit *edit = EditorOf(k);
        // Activate comes before the snapshot: another box may still hold typed text, and taking it
        // over changes the model. Done later, that change would be blamed on this knob.
        Activate(&w);
        const Model before = Model::Now();
        const QString shownBefore = edit->text();
        const int mode = Pick(4);
        const QString who = "gain " + Name(kind, ch);
        current = who;
        k->setFocus(Qt::MouseFocusReason);
        // Leaving the knob must not store what it shows. Input 1 is loaded with 407, while
        // whole-dB entries around it store 400 or 410, so taking the shown text as an edit would
        // move the gain. Comparing the whole model also finds a linked channel that moved.
        if (mode == 0) { // focus in and out: no edit
            k->clearFocus();
            current = who + " focus in and out";
            if (const QString d = before.DiffTo(Model::Now()); !d.isEmpty())
                Fail("focus in/out", QString("%1 (stored %2): focus in and out changed the model at %3")
                                         .arg(who)
                                         .arg(GainOf(before, kind, ch))
                                         .arg(d));
            return current;
        }
        if (mode == 1) { // garbage, taken by Return or by leaving
            // The entry must leave no trace: the model stays as it was, and after leaving the box
            // the old text is back. The model is compared first, so a stored wrong value is
            // reported rather than the text that follows from it.
            const QString typed = Garbage[Pick(int(std::size(Garbage)))];
            const bool viaReturn = Chance(50);
            Type(edit, typed, Chance(30));
            if (viaReturn)
                QTest::keyClick(k, Qt::Key_Return);
            else
                k->clearFocus();
            // Return may leave the focus in the knob. Dropping it here brings both ways of taking
            // the entry to the same end before the model and the text are compared.
            if (k->hasFocus()) k->clearFocus();
            current = QString("%1 typed \"%2\" + %3").arg(who, typed, viaReturn ? "Return" : "focus out");
            if (const QString d = before.DiffTo(Model::Now()); !d.isEmpty())
                Fail("garbage entry", QString("%1: \"%2\" changed the model at %3").arg(current, typed, d));
            else if (edit->text() != shownBefore)
                Fail("garbage entry", QString("%1: the knob shows \"%2\", before \"%3\"")
                                          .arg(current, edit->text(), shownBefore));
            return current;
        }
        // Pick(67) gives 0 to 66, and taking 60 off covers both ends of the knob. KnobCode of the
        // result thus always lies within 0 to KnobMax, and no clamping is needed for the plain
        // typed number.
        const int dB = Pick(67) - 60; // -60..6
        const QString typed = QString::number(dB);
        Type(edit, typed, false);
        // Without working key steps the last mode cannot be tried, so it becomes a plain typed
        // number. Only the edited channel is compared here; its linked ones are left to the
        // general checks.
        if (mode == 2 || !keysLive) { // a number, taken by Return or by leaving
            const bool viaReturn = Chance(50);
            if (viaReturn)
                QTest::keyClick(k, Qt::Key_Return);
            else
                k->clearFocus();
            if (k->hasFocus()) k->clearFocus();
            current = QString("%1 typed \"%2\" + %3").arg(who, typed, viaReturn ? "Return" : "focus out");
            const int now = GainOf(Model::Now(), kind, ch);
            if (now != KnobCode(dB))
                Fail("typed number",
                     QString("%1: stored %2, expected %3").arg(current).arg(now).arg(KnobCode(dB)));
            return current;
        }
        // The number is still pending when the step arrives, so the step has to start from the
        // typed number and not from the stored one.
        const bool up = Chance(50);
        QTest::keyClick(k, up ? Qt::Key_Up : Qt::Key_Down);
        k->clearFocus();
        current = QString("%1 typed \"%2\" then %3").arg(who, typed, up ? "Up" : "Down");
        // "-20" then Up expects 400 + 10 = 410. At the ends the step has no effect: "6" then Up
        // gives 670, held at 660, and "-60" then Down gives -10, held at 0.
        const int expected = std::clamp(KnobCode(dB) + (up ? KnobStep : -KnobStep), 0, KnobMax);
        const int now = GainOf(Model::Now(), kind, ch);
        if (now != expected)
            Fail("typed then step", QString("%1: stored %2, expected %3 (the typed value and one step)")
                                        .arg(current)
                                        .arg(now)
                                        .arg(expected));
        return current;
    }

    // The window becomes active and nothing keeps the focus: a box that still
    // held it takes its text over now, not inside the next check.
    static void Activate(QWidget *win)
    {
        // The argument may be a child widget, so its top-level window is made active. Dropping the
        // focus makes the box that had it finish its edit, and the events that follow are handled
        // before the caller takes its snapshot.
        QApplication::setActiveWindow(win->window());
        if (QWidget *f = QApplication::focusWidget()) f->clearFocus();
        const TestOwnWait own; // also run in a modal window's handler
        QCoreApplication::processEvents();
    }

    // Puts text into a box: typed over the selection, or pasted (a refused paste leaves the old text).
    static void Type(QLineEdit *edit, const QString &text, bool paste)
    {
        edit->selectAll();
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            edit->paste();
            return;
        }
        // Deleting is a step of its own because an empty text sends no keys: without it, the ""
        // entry would leave the old text in place instead of an empty box.
        edit->del();
        if (!text.isEmpty()) QTest::keyClicks(edit, text);
    }

    QString Mute()
    {
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        myPushButton *b = kind == CHKindIn ? w.inputStrip(ch)->MuteButton() : w.outputStrip(ch)->MuteButton();
        // A disabled button counts as skipped, not as a click without effect, so the summary shows
        // only clicks that could do something. The result is not checked here; ViewAgrees does not
        // look at the buttons, Agree does.
        if (!b->isEnabled()) return QString();
        QTest::mouseClick(b, Qt::LeftButton);
        return QString("mute %1").arg(Name(kind, ch));
    }

    QString Phase()
    {
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        myPushButton *b =
            kind == CHKindIn ? w.inputStrip(ch)->PhaseButton() : w.outputStrip(ch)->PhaseButton();
        if (!b->isEnabled()) return QString();
        QTest::mouseClick(b, Qt::LeftButton);
        return QString("phase %1").arg(Name(kind, ch));
    }

    // Clicks a strip's EQ or crossover thumbnail; the dialog, or null.
    QWidget *OpenThumbOf(int kind, int ch, bool eq)
    {
        QWidget *t = nullptr;
        if (kind == CHKindIn)
            t = eq ? static_cast<QWidget *>(w.inputStrip(ch)->EQThumb()) : w.inputStrip(ch)->XoverThumb();
        else
            t = eq ? static_cast<QWidget *>(w.outputStrip(ch)->EQThumb()) : w.outputStrip(ch)->XoverThumb();
        if (!t || !t->isEnabled()) return nullptr;
        // Remembered before the click, since afterwards a new dialog and one that was already open
        // look the same. Only a new one is checked here; the others are compared after every
        // action anyway.
        const bool wasOpen = eq ? w.eqDialog(kind, ch) != nullptr : w.crossoverDialog(kind, ch) != nullptr;
        QTest::mouseClick(t, Qt::LeftButton);
        QWidget *d = eq ? static_cast<QWidget *>(w.eqDialog(kind, ch)) : w.crossoverDialog(kind, ch);
        // A dialog must open showing its channel.
        if (d && !wasOpen) {
            // The values are read before the refresh and again after it. If they differ, the
            // dialog came up with something other than its channel's data, even though a later
            // refresh would have hidden it.
            const QList<int> shown = BoxValues(d);
            if (eq)
                w.eqDialog(kind, ch)->UpdateCtrls();
            else
                w.crossoverDialog(kind, ch)->UpdateCtrls(w.crossoverDialog(kind, ch)->BothItem());
            if (BoxValues(d) != shown)
                Fail("open windows", QString("the new %1 dialog of %2 did not show its channel's values")
                                         .arg(eq ? "EQ" : "crossover", Name(kind, ch)));
        }
        return d;
    }

    QString OpenThumb(bool eq)
    {
        // With five or more windows open, the draw closes one instead, which keeps the cost of
        // comparing every open window after each action in bounds. It is still counted under the
        // open kind.
        if (OpenDialogs().size() >= 5) return CloseDialog();
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        current = QString("open %1 of %2").arg(eq ? "EQ" : "crossover", Name(kind, ch));
        // With the data lock on, no dialog may appear and the attempt still counts as done.
        // Without the lock, a missing dialog means that there was nothing to click, so the action
        // is skipped.
        if (!OpenThumbOf(kind, ch, eq) && !DataLockFlg) return QString();
        return current;
    }
    QString OpenEQ() { return OpenThumb(true); }
    QString OpenXover() { return OpenThumb(false); }

    QString OpenDelay()
    {
        if (ActiveOutList.isEmpty()) return QString();
        // The slot takes the channel to show, and it is called whether or not the dialog is there
        // already. Repeated calls therefore also cover moving an open dialog to another output.
        const int ch = ActiveOutList[Pick(ActiveOutList.size())];
        w.SLOT_ShowDelayDlg(ch);
        return w.delayDialog() ? QString("open delay dialog at output %1").arg(ch) : QString();
    }

    QString OpenGenerator()
    {
        if (w.signalGenerator()) return QString();
        w.SLOT_Show_SignalGenDlg();
        return w.signalGenerator() ? QString("open signal generator") : QString();
    }

    // One edit of one box of the given window: steps, a typed number, garbage,
    // a typed number then a step, or focus in and out.
    QString EditOneBox(QWidget *win, const QString &where)
    {
        // Works on any window with number boxes, so open dialogs and the modal mixer share it. An
        // empty result means the window has no box that can be edited at the moment.
        const QList<NumSpin *> boxes = LiveBoxes(win);
        if (boxes.isEmpty()) return QString();
        NumSpin *b = boxes[Pick(boxes.size())];
        QLineEdit *edit = b->textEditor();
        const QString who = QString("%1 box %2").arg(where, b->objectName());
        current = who;
        Activate(win);
        const Model before = Model::Now();
        const QString shownBefore = edit->text();
        b->setFocus(Qt::MouseFocusReason);
        // The draw splits into 35 percent key steps, 20 typed numbers, 20 garbage, 15 typed then
        // stepped and 10 focus in and out. Without key steps the first share goes to typed
        // numbers. With the data lock on, the fourth share goes to focus in and out.
        const int mode = Pick(100);
        const bool locked = DataLockFlg != 0;
        if (keysLive && mode < 35) {
            const bool up = Chance(50);
            const int n = 1 + Pick(3);
            for (int i = 0; i < n; ++i) QTest::keyClick(b, up ? Qt::Key_Up : Qt::Key_Down);
            current = QString("%1 key %2 x%3").arg(who, up ? "Up" : "Down").arg(n);
        } else if (mode < 55) {
            bool ok = false;
            // A shown "120" leads to a number from 110 to 130, since Pick(21) - 10 runs from -10
            // to 10. Text that is not a plain number gives 0 to 99 instead. The result may lie
            // outside the box's range on purpose of neither branch; InRange then looks at what
            // reached the model.
            const double now = edit->text().toDouble(&ok);
            const QString typed = ok ? QString::number(now + (Pick(21) - 10)) : QString::number(Pick(100));
            Type(edit, typed, false);
            QTest::keyClick(b, Qt::Key_Return);
            current = QString("%1 typed \"%2\"").arg(who, typed);
        } else if (mode < 75) {
            const QString typed = Garbage[Pick(int(std::size(Garbage)))];
            const bool viaReturn = Chance(50);
            const bool paste = Chance(30);
            Type(edit, typed, paste);
            if (viaReturn)
                QTest::keyClick(b, Qt::Key_Return);
            else
                b->clearFocus();
            // After Return the box may still have the focus. It is dropped so that the old text
            // has to be back before the comparison, whichever way the entry was taken.
            if (b->hasFocus()) b->clearFocus();
            current = QString("%1 %2 \"%3\" + %4")
                          .arg(who, paste ? "pasted" : "typed", typed, viaReturn ? "Return" : "focus out");
            if (const QString d = before.DiffTo(Model::Now()); !d.isEmpty())
                Fail("garbage entry", QString("%1: \"%2\" changed the model at %3").arg(current, typed, d));
            else if (b->textEditor()->text() != shownBefore)
                Fail("garbage entry", QString("%1: the box shows \"%2\", before \"%3\"")
                                          .arg(current, b->textEditor()->text(), shownBefore));
        } else if (keysLive && !locked && mode < 90) {
            TypedThenStep(b, who);
        } else {
            b->clearFocus();
            current = who + " focus in and out";
            if (const QString d = before.DiffTo(Model::Now()); !d.isEmpty())
                Fail("focus in/out", QString("%1 (showing \"%2\"): focus in and out changed the model at %3")
                                         .arg(who, shownBefore, d));
        }
        // No branch may leave text pending, or it would be taken over during a later action and be
        // reported there.
        if (b->hasFocus()) b->clearFocus();
        return current;
    }

    // A number typed then a step must step from that number: the same as
    // typing it, Return, then the step.
    void TypedThenStep(NumSpin *b, const QString &who)
    {
        // Performs the same edit twice, first with the number pending and then with the number
        // taken by Return, and compares the results. No expected value is worked out, so it fits
        // boxes of any scale and step size.
        QLineEdit *edit = b->textEditor();
        bool ok = false;
        const double now = edit->text().toDouble(&ok);
        if (!ok) return;
        // The typed number lies 3 to 22 away from the one on show: 40 leads to 18 to 37 or to 43
        // to 62. With that distance, a step taken from the old number by mistake does not look
        // like one taken from the typed number.
        const QString typed = QString::number(int(now) + (Pick(2) ? 1 : -1) * (3 + Pick(20)));
        const bool up = Chance(50);
        const Qt::Key key = up ? Qt::Key_Up : Qt::Key_Down;
        Type(edit, typed, false);
        QTest::keyClick(b, key);
        const int direct = b->value();
        b->clearFocus();
        // Taken only after the focus is dropped, so that an edit stored on leaving is part of it.
        // The second pass ends the same way, which makes the two models comparable.
        const Model afterDirect = Model::Now();
        // The same number taken first.
        b->setFocus(Qt::MouseFocusReason);
        Type(edit, typed, false);
        QTest::keyClick(b, Qt::Key_Return);
        if (!b->isVisible()) return;
        b->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(b, key);
        const int viaReturn = b->value();
        b->clearFocus();
        current = QString("%1 typed \"%2\" then %3").arg(who, typed, up ? "Up" : "Down");
        // The box is compared first and the model only if the boxes agree. The second comparison
        // finds a step that was shown correctly but stored differently, or that a linked channel
        // followed differently.
        if (direct != viaReturn)
            Fail("typed then step", QString("%1 gave %2; \"%3\", Return, %4 gives %5")
                                        .arg(current)
                                        .arg(direct)
                                        .arg(typed, up ? "Up" : "Down")
                                        .arg(viaReturn));
        else if (const QString d = afterDirect.DiffTo(Model::Now()); !d.isEmpty())
            Fail("typed then step",
                 QString("%1: the model differs from \"%2\", Return, step at %3").arg(current, typed, d));
    }

    QString EditBox()
    {
        const QList<Open> open = OpenDialogs();
        if (open.isEmpty()) return QString();
        const Open &o = open[Pick(open.size())];
        return EditOneBox(o.dlg, o.name);
    }

    QString CloseDialog()
    {
        const QList<Open> open = OpenDialogs();
        if (open.isEmpty()) return QString();
        const Open &o = open[Pick(open.size())];
        QPushButton *close = o.dlg->findChild<QPushButton *>("QB_Close");
        if (!close) close = o.dlg->findChild<QPushButton *>("QB_CloseDlg");
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        else
            o.dlg->close();
        QTest::qWait(1); // deferred deletion
        // The dialog may be gone by now, so only the name is used, which the list holds as a
        // string of its own.
        return QString("close %1").arg(o.name);
    }

    // Runs trigger; while the modal window it opens runs, action(window). False when none opened.
    bool RunModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &action)
    {
        // A modal window keeps trigger from returning until it closes, so the action has to run
        // from a timer inside the window's own event loop. The handler holds references to these
        // locals, which is sound because they live until trigger is back and the timer is stopped.
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || !m->isVisible() || m->objectName() == "QMsgBox") return;
            // Stopped before the action runs: the action may process events itself, and a timer
            // still running would start it a second time on the same window.
            poll.stop();
            ran = true;
            action(m);
            // If the action did not close the window, it is closed here. Otherwise trigger would
            // never return and the whole test would hang.
            if (m->isVisible()) m->close();
        });
        poll.start(5);
        trigger();
        poll.stop();
        return ran;
    }

    QString Mixer()
    {
        QString what;
        // The flag tells a mixer that opened without an editable box, which counts as done, from
        // one that did not open, which is skipped.
        const bool ran = RunModal([this] { w.SLOT_Show_MixIput_Dlg(); },
                                  [&](QWidget *m) {
                                      QuietFor(1);
                                      what = EditOneBox(m, "mixer");
                                      if (Chance(50)) what += "; " + EditOneBox(m, "mixer");
                                  });
        return ran ? (what.isEmpty() ? QString("mixer opened and closed") : what) : QString();
    }

    // A target with an open EQ, crossover or delay dialog half of the time.
    int PasteTarget(int kind, const QList<int> &list)
    {
        // An open delay dialog counts for every output, so all outputs then qualify and the choice
        // is as wide as without it. The list must not be empty, which holds because the caller got
        // its own channel from it. The target may be the source itself.
        QList<int> open;
        for (int c : list)
            if (w.eqDialog(kind, c) || w.crossoverDialog(kind, c) || (kind == CHKindOut && w.delayDialog()))
                open << c;
        if (!open.isEmpty() && Chance(50)) return open[Pick(open.size())];
        return list[Pick(list.size())];
    }

    QString CopyPaste()
    {
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        const QList<int> &list = kind == CHKindIn ? ActiveInList : ActiveOutList;
        const int to = PasteTarget(kind, list);
        if (kind == CHKindOut && w.delayDialog() && Chance(50)) w.SLOT_ShowDelayDlg(to);
        QAction copy, paste;
        // The slot reads its order from the action's data: 0 for copy or 1 for paste, then the
        // kind, then the channel. Copying from channel 4 and pasting to 6 gives "0_kind_4" and
        // "1_kind_6". Both use the same kind, so an input is never pasted into an output here.
        copy.setData(QString("0_%1_%2").arg(kind).arg(ch));
        paste.setData(QString("1_%1_%2").arg(kind).arg(to));
        w.SLOT_CopyPaste_Triggered(&copy);
        w.SLOT_CopyPaste_Triggered(&paste);
        return QString("copy %1, paste to %2").arg(Name(kind, ch)).arg(to);
    }

    // Ctrl+C and Ctrl+V on the main window: they copy and paste the selected
    // channels; a selected channel whose strip is hidden takes nothing.
    QString KeyCopyPaste() { return KeyCopyOrPaste(Chance(40)); }
    QString KeyCopyOrPaste(bool copy)
    {
        Activate(&w);
        const Model before = Model::Now();
        // The selection is read before the key is sent, as the checks concern the channels that
        // were selected when it was pressed.
        const int selIn = SelInCH, selOut = SelOutCH;
        QTest::keyClick(&w, copy ? Qt::Key_C : Qt::Key_V, Qt::ControlModifier);
        current =
            QString("Ctrl+%1 (selected input %2, output %3)").arg(copy ? "C" : "V").arg(selIn).arg(selOut);
        const Model after = Model::Now();
        if (copy) {
            if (const QString d = before.DiffTo(after); !d.isEmpty())
                Fail("hidden paste", QString("%1 changed the model at %2").arg(current, d));
            return current;
        }
        // The whole channel record is compared byte by byte. A negative selection means no channel
        // and is passed over before it could be used as an index. A paste into a strip on show is
        // not judged here.
        if (selIn >= 0 && !ActiveInList.contains(selIn) &&
            std::memcmp(&before.g.In[selIn], &after.g.In[selIn], sizeof after.g.In[selIn]) != 0)
            Fail("hidden paste",
                 QString("%1 pasted into input %2, whose strip is hidden").arg(current).arg(selIn));
        else if (selOut >= 0 && !ActiveOutList.contains(selOut) &&
                 std::memcmp(&before.g.Out[selOut], &after.g.Out[selOut], sizeof after.g.Out[selOut]) != 0)
            Fail("hidden paste",
                 QString("%1 pasted into output %2, whose strip is hidden").arg(current).arg(selOut));
        return current;
    }

    static void SendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                          Qt::MouseButton button)
    {
        // The button that caused the event and the buttons held after it are separate: a release
        // names the left button as the cause and none as held. sendEvent delivers at once, so the
        // caller can look at the graph right after the call.
        QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Types a frequency into a row of an open EQ or crossover dialog, leaves it
    // pending and presses that row's handle on the graph: the typed frequency
    // must not be lost.
    QString HandleWithText()
    {
        // One row that can be typed into, with the graph handle that belongs to it. The band field
        // decides later which stored frequency is read back, for the limits as well as for the
        // result.
        struct Target
        {
            QWidget *dlg;
            QString name;
            CCFStatic *graph;
            NumSpin *box;
            int handle;
            int kind, ch, band; // band -1 high-pass, -2 low-pass
        };
        QList<Target> targets;
        for (int kind : {CHKindIn, CHKindOut})
            for (int c = 0; c < (kind == CHKindIn ? InCHCount : OutCHCount); ++c) {
                // Each open dialog offers one target at most, a random band or one side of the
                // crossover, so every open dialog is equally likely to be chosen. These draws
                // depend on which dialogs are open.
                if (EQDlgBase *d = w.eqDialog(kind, c)) {
                    const int bands = kind == CHKindIn ? InEQBandCount : OutEQBandCount;
                    const int b = Pick(bands);
                    if (EQBandRow *row = d->Row(b))
                        targets.append({d, QString("%1 EQ band %2").arg(Name(kind, c)).arg(b + 1), d->Graph(),
                                        row->FreqSpin(), b, kind, c, b});
                }
                if (HLPFDlgBase *d = w.crossoverDialog(kind, c)) {
                    const bool hp = Chance(50);
                    auto *box = d->findChild<NumSpin *>(hp ? "QSP_HiFreq" : "QSP_LoFreq");
                    const EQFilter &e = d->Graph()->Engine();
                    if (box)
                        targets.append(
                            {d, QString("%1 crossover %2").arg(Name(kind, c), hp ? "high-pass" : "low-pass"),
                             d->Graph(), box, hp ? e.HPFIndex : e.LPFIndex, kind, c, hp ? -1 : -2});
                }
            }
        if (targets.isEmpty() || DataLockFlg) return QString();
        const Target t = targets[Pick(targets.size())];
        if (!t.box->isVisible() || !t.box->isEnabled() || t.box->isReadOnly()) return QString();
        // Done before the model is copied, because taking over pending text could still move the
        // crossover frequencies from which the limits below are worked out.
        Activate(t.dlg);
        Group_Data g;
        {
            ModelLocker lock;
            g = CurGroup;
        }
        const HLPF_Data &x = *HLPFOf(g, t.kind, t.ch);
        // minimum and maximum are not virtual in QSpinBox, so going through the base pointer picks
        // that class's own pair, whatever NumSpin may declare under the same names.
        const QSpinBox *range = t.box;
        int lo = std::max(range->minimum(), 21), hi = std::min(range->maximum(), 19999);
        // The two crossover frequencies must not meet. With a low-pass at 5000 the high-pass may
        // go up to 4999, and with a high-pass at 80 the low-pass starts at 81. If no room is left,
        // the action is skipped.
        if (t.band == -1) hi = std::min(hi, x.LoFreq - 1);
        if (t.band == -2) lo = std::max(lo, x.HiFreq + 1);
        if (hi <= lo) return QString();
        const int old = t.band >= 0    ? BandsOf(g, t.kind, t.ch)[t.band].Freq
                        : t.band == -1 ? x.HiFreq
                                       : x.LoFreq;
        int f = lo + Pick(hi - lo + 1);
        // Typing the stored frequency again would prove nothing, since a lost entry would look the
        // same as a kept one.
        if (f == old) return QString();
        t.box->setFocus(Qt::MouseFocusReason);
        Type(t.box->textEditor(), QString::number(f), false);
        // The place of the handle is read after typing, so the press aims at where the handle is
        // now. The move without a button goes first, as a real pointer would arrive there before
        // pressing.
        const QPoint at = t.graph->Engine().HandleRect[t.handle].toRect().center();
        SendMouse(t.graph, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        SendMouse(t.graph, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // Read between press and release, while the press is still in effect. If the press did not
        // select the expected handle, the action says so and makes no claim about the typed
        // frequency.
        const bool hit = t.graph->SelectedHandle() == t.handle;
        SendMouse(t.graph, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton);
        if (QWidget *focus = QApplication::focusWidget()) focus->clearFocus();
        current =
            QString("%1: typed \"%2\", pressed its handle%3").arg(t.name).arg(f).arg(hit ? "" : " (missed)");
        if (!hit) return current;
        {
            ModelLocker lock;
            g = CurGroup;
        }
        const int now = t.band >= 0    ? BandsOf(g, t.kind, t.ch)[t.band].Freq
                        : t.band == -1 ? HLPFOf(g, t.kind, t.ch)->HiFreq
                                       : HLPFOf(g, t.kind, t.ch)->LoFreq;
        if (now != f)
            Fail("handle press", QString("%1: stored %2 (before %3), expected the typed %4")
                                     .arg(current)
                                     .arg(now)
                                     .arg(old)
                                     .arg(f));
        return current;
    }

    // The channels that follow an EQ edit of ch: same non-zero group, EQ shared.
    QList<int> EQLinked(int kind, int ch) const
    {
        // Lists the partners but not the channel itself. With the loaded links and EQ shared,
        // output 4 gives 5 and 6. Group 0 gives an empty list, though many channels may have it.
        // For inputs the last channel is left out of the search.
        QList<int> out;
        ModelLocker lock;
        const bool shared = (kind == CHKindIn ? InLinkSet : OutLinkSet)[LinkEQ] != 0;
        const int n = kind == CHKindIn ? InCHCount - 1 : OutCHCount;
        const int group = kind == CHKindIn ? CurGroup.In[ch].LinkGroup : CurGroup.Out[ch].LinkGroup;
        if (!shared || group == 0) return out;
        for (int c = 0; c < n; ++c)
            if (c != ch && (kind == CHKindIn ? CurGroup.In[c].LinkGroup : CurGroup.Out[c].LinkGroup) == group)
                out << c;
        return out;
    }

    // Reads the live gains by default, or the kept ones when given SwitchMemGroup. The default is
    // bound by reference, so nothing is copied before the lock is taken inside.
    static QVector<int> Gains(int kind, int ch, const Group_Data &from = CurGroup)
    {
        QVector<int> v;
        ModelLocker lock;
        const EQ_Band *b = BandsOf(from, kind, ch);
        for (int i = 0; i < (kind == CHKindIn ? InEQBandCount : OutEQBandCount); ++i) v << b[i].Gain;
        return v;
    }
    static bool Flat(const QVector<int> &gains)
    {
        for (int g : gains)
            if (g != BandGainFlat) return false;
        return true;
    }

    // Bypass-all, restore-all or both from one EQ dialog, its linked channels'
    // dialogs mostly closed (a channel may stay bypassed for later). A bypass
    // flattens the channel and its EQ-linked ones, each keeping its gains (one
    // already flat keeps what it kept); a restore gives each flat one back what
    // it kept and leaves the others as they are.
    QString BypassRestore()
    {
        if (DataLockFlg) return QString();
        QList<QPair<int, int>> linked;
        for (int ch : ActiveInList)
            if (!EQLinked(CHKindIn, ch).isEmpty()) linked.append({CHKindIn, ch});
        for (int ch : ActiveOutList)
            if (!EQLinked(CHKindOut, ch).isEmpty()) linked.append({CHKindOut, ch});
        // Plain copies: lambdas below use them, and a structured binding cannot be captured in C++17.
        const auto picked = Chance(80) && !linked.isEmpty() ? linked[Pick(linked.size())] : AnyStrip();
        const int kind = picked.first, ch = picked.second;
        if (!kind) return QString();
        const QList<int> others = EQLinked(kind, ch);
        // Most partner dialogs are closed first, so that the partners have to follow through the
        // model alone and not through a dialog of their own. Those left open cover the other case,
        // and a failure names which of the two it was.
        for (int c : others)
            if (w.eqDialog(kind, c) && Chance(80)) {
                w.eqDialog(kind, c)->close();
                QTest::qWait(1);
            }
        current = QString("bypass-all / restore-all of %1").arg(Name(kind, ch));
        if (!w.eqDialog(kind, ch) && !OpenThumbOf(kind, ch, true)) return QString();
        EQDlgBase *d = w.eqDialog(kind, ch);
        // The click runs event handling, during which the dialog could go away. The guarded
        // pointer then turns null, click returns false, and neither a check nor a second click
        // follows.
        QPointer<EQDlgBase> guard(d);
        if (!d->ByPassAllEnabled()) return current + " (nothing to bypass)";
        QList<int> all = others;
        all.prepend(ch);
        // Live and kept gains of each, before.
        std::map<int, QVector<int>> live, kept;
        // Both sets are taken before the first click, since the bypass overwrites the live gains
        // and may overwrite the kept ones. The expected results are worked out from these copies
        // alone.
        for (int c : all) {
            live[c] = Gains(kind, c);
            kept[c] = Gains(kind, c, SwitchMemGroup);
        }
        // Prepares one yes for a question the button may raise. The list is cleared before, so
        // that no older answer is used, and after, so that an unused yes does not answer some
        // later message.
        auto click = [&] {
            msgs.answers.clear();
            msgs.answers << true;
            QTest::mouseClick(d->ByPassAllButton(), Qt::LeftButton);
            QTest::qWait(1);
            msgs.answers.clear();
            return !guard.isNull();
        };
        auto gains = [](const QVector<int> &v) {
            QStringList t;
            for (int g : v) t << QString::number(g);
            return t.join(' ');
        };
        // Compares every channel in the map and stops at the first that differs. The result tells
        // the caller whether going on to the restore makes sense.
        auto check = [&](const char *step, const std::map<int, QVector<int>> &want) {
            for (const auto &[c, g] : want)
                if (Gains(kind, c) != g) {
                    Fail("bypass and restore",
                         QString("%1: after %2 %3 has gains %4, expected %5 (its EQ dialog %6)")
                             .arg(current, step, Name(kind, c), gains(Gains(kind, c)), gains(g),
                                  w.eqDialog(kind, c) ? "open" : "closed"));
                    return false;
                }
            return true;
        };
        std::map<int, QVector<int>> restored; // what a restore must bring back
        // The gains of the chosen channel decide what the button does: all flat means it restores.
        // A flat partner is then expected to get its kept gains, while a partner that is not flat
        // keeps its live ones.
        if (Flat(live[ch])) {                 // bypassed: restore
            current += " restore";
            for (int c : all) restored[c] = Flat(live[c]) ? kept[c] : live[c];
            if (click()) check("restore-all", restored);
            return current;
        }
        current += " bypass";
        std::map<int, QVector<int>> flat;
        // Works out both results at once. Flat is expected of all after the bypass. For the
        // restore, a channel that was already flat must get what it had kept earlier, as the
        // bypass must not have replaced that with flat gains.
        for (int c : all) {
            flat[c] = QVector<int>(live[c].size(), BandGainFlat);
            restored[c] = Flat(live[c]) ? kept[c] : live[c];
        }
        // In 40 percent of the good cases the channels stay bypassed, so later actions, including
        // the restore branch above, meet that state.
        if (!click() || !check("bypass-all", flat) || Chance(40)) return current;
        current += " restore";
        if (click()) check("restore-all", restored);
        return current;
    }

    // Presses button and, in the menu it opens, lets choose act; false when none opened.
    bool InMenu(QWidget *button, const std::function<void(QMenu *)> &choose)
    {
        // Works whether the click returns at once or only after the menu has closed: the timer
        // fires in either event loop. It must be started before the click for the second case.
        bool opened = false;
        QTimer poll;
        int waited = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // Without a menu each tick adds 5, so the search ends after 200 ticks, about one
            // second. The outer wait of 1500 ms is longer, so normally the timer itself is what
            // ends it.
            if (!menu && (waited += 5) < 1000) return;
            poll.stop();
            if (!menu) return;
            opened = true;
            choose(menu);
            while (QWidget *p = QApplication::activePopupWidget()) p->close();
        });
        poll.start(5);
        QTest::mouseClick(button, Qt::LeftButton);
        QDeadlineTimer deadline(1500);
        while (poll.isActive() && !deadline.hasExpired()) QTest::qWait(5);
        poll.stop();
        return opened;
    }

    // A speaker role chosen on a strip's role button, with whatever dialogs are open.
    QString RoleChoice()
    {
        if (DataLockFlg) return QString();
        // Collects all strips whose role can be changed before drawing one. Drawing a strip first
        // would waste most attempts on buttons that are plain, locked or hidden.
        QList<QPair<int, int>> free;
        for (int kind : {CHKindIn, CHKindOut})
            for (int ch : kind == CHKindIn ? ActiveInList : ActiveOutList) {
                CH_Map_Button *b =
                    kind == CHKindIn ? w.inputStrip(ch)->RoleButton() : w.outputStrip(ch)->RoleButton();
                if (b && b->isVisible() && b->isEnabled() && !b->IsPlain() && !b->IsLocked() &&
                    b->CHIndex >= 0)
                    free.append({kind, ch});
            }
        if (free.isEmpty()) return QString();
        auto [kind, ch] = free[Pick(free.size())];
        CH_Map_Button *b =
            kind == CHKindIn ? w.inputStrip(ch)->RoleButton() : w.outputStrip(ch)->RoleButton();
        if (Chance(60) && !w.crossoverDialog(kind, ch))
            OpenThumbOf(kind, ch, false); // the installer looks first
        int chosen = -1;
        // Only roles that the open menu offers as enabled and visible are drawn. If there are
        // none, or no menu opens, chosen stays -1 and the action counts as skipped.
        InMenu(b, [&](QMenu *) {
            QList<int> roles;
            for (int r = 0; r < RoleCount; ++r)
                if (QAction *a = b->RoleAction(r); a && a->isEnabled() && a->isVisible()) roles << r;
            if (roles.isEmpty()) return;
            chosen = roles[Pick(roles.size())];
            b->RoleAction(chosen)->trigger();
        });
        if (chosen < 0) return QString();
        return QString("role %1 on %2").arg(chosen).arg(Name(kind, ch));
    }

    // A link group chosen on a strip's link button (0 unlinks).
    QString LinkChoice()
    {
        if (DataLockFlg) return QString();
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        QWidget *b = kind == CHKindIn ? static_cast<QWidget *>(w.inputStrip(ch)->LinkButton())
                                      : w.outputStrip(ch)->LinkButton();
        if (!b || !b->isVisible() || !b->isEnabled()) return QString();
        int chosen = -1;
        InMenu(b, [&](QMenu *menu) {
            QList<QAction *> acts;
            for (QAction *a : menu->actions())
                if (a->isEnabled() && a->data().isValid()) acts << a;
            if (acts.isEmpty()) return;
            // Mostly the groups already in use, so that groups grow.
            QAction *a = acts[Pick(acts.size())];
            // In 60 percent of the cases each entry for group 1 to 3 may replace the first draw
            // with a chance of 40 percent, the last one winning. With all three on offer that is
            // 0.6 * (1 - 0.6 * 0.6 * 0.6), about 47 percent, on top of the even first draw.
            if (Chance(60))
                for (QAction *x : acts)
                    if (x->data().toInt() >= 1 && x->data().toInt() <= 3) a = Chance(40) ? x : a;
            chosen = a->data().toInt();
            a->trigger();
        });
        if (chosen < 0) return QString();
        return QString("link %1 to group %2").arg(Name(kind, ch)).arg(chosen);
    }

    // Input type, output layout (through their set-up pages) or the window size.
    QString Relayout()
    {
        const int which = Pick(3);
        if (which == 2) {
            const QSize min = w.minimumSize();
            // The lower bounds keep the window at 1100 by 700 or above, or at its own minimum if
            // that is larger. With a minimum width of 1000 the new width lies between 1100 and
            // 1799. Resizing is also done while the data lock is on.
            const QSize to(std::max(min.width(), 1100) + Pick(700), std::max(min.height(), 700) + Pick(400));
            w.resize(to);
            WaitLaidOut("resize"); // the panes lay out 50 ms after a resize
            return QString("resize to %1x%2").arg(to.width()).arg(to.height());
        }
        if (DataLockFlg) return QString();
        QString chose;
        SetupSequence *seq = w.setupSequence();
        const auto saved = seq->pageRunner;
        // Stands in for the sequence's own way of running a page, so each page is filled in and
        // left without waiting for a user. The function refers to local variables here, which is
        // why the saved one must be put back before this method returns.
        seq->pageRunner = [&](QDialog *page) {
            page->show();
            auto tiles = [&](const QString &prefix) {
                QList<myPushButton *> out;
                // Tiles are found by the start of their object name, leaving out the one that ends
                // in 0. Visibility is asked relative to the page, so the answer does not depend on
                // whether the page itself is on screen yet.
                for (myPushButton *t : page->findChildren<myPushButton *>())
                    if (t->objectName().startsWith(prefix) && t->objectName() != prefix + "0" &&
                        t->isEnabled() && t->isVisibleTo(page))
                        out << t;
                return out;
            };
            auto clickOne = [&](const QString &prefix) {
                const QList<myPushButton *> list = tiles(prefix);
                if (list.isEmpty()) return;
                myPushButton *t = list[Pick(list.size())];
                chose += " " + t->objectName();
                t->click();
            };
            // The input page needs a choice in each of its two rows, the output page one choice,
            // and the channel page is passed on unchanged. Any other page is closed, so the
            // sequence gets that page's result and cannot hang on it.
            if (qobject_cast<HiAUX_SelectDlg *>(page)) {
                clickOne("HiLevelType");
                clickOne("AUXType");
            } else if (qobject_cast<SetOutputModeDlg *>(page)) {
                clickOne("OutModeType");
            } else if (!qobject_cast<ChannelCustomDlg *>(page)) {
                page->close();
                return page->result();
            }
            if (auto *next = page->findChild<QPushButton *>("QB_next"); next && next->isEnabled())
                next->click();
            else
                page->close();
            const int r = page->result();
            page->hide();
            return r;
        };
        QPushButton *button = which == 0 ? w.inputTitle()->findChild<QPushButton *>("QB_SetInputType")
                                         : w.outputTitle()->findChild<QPushButton *>("QOutput_SetType");
        // A strip of the side that changes selected and copied before, pasted after: it may be hidden now.
        const bool copied = Chance(50);
        if (copied) {
            const QList<int> &list = which == 0 ? ActiveInList : ActiveOutList;
            if (!list.isEmpty()) {
                Activate(&w);
                QTest::mouseClick(KnobOf(which == 0 ? CHKindIn : CHKindOut, list[Pick(list.size())]),
                                  Qt::LeftButton);
            }
            KeyCopyOrPaste(true);
        }
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        // Put back before anything else can start the sequence again. The transfer is awaited
        // before the layout, because the strips to be placed depend on the type that has just been
        // set.
        seq->pageRunner = saved;
        WaitTransfer();
        WaitLaidOut("layout"); // the input pane checks its height 500 ms later
        current = QString("%1%2%3").arg(copied ? "select and Ctrl+C, " : "",
                                        which == 0 ? "input type" : "output layout",
                                        chose.isEmpty() ? " (nothing)" : chose);
        if (copied || Chance(30)) {
            // KeyCopyOrPaste writes its own text into current, so the layout's text is kept here
            // and the two are joined. The report then shows the paste together with the layout
            // that preceded it.
            const QString layout = current;
            const QString paste = KeyCopyOrPaste(false);
            current = layout + ", " + paste;
        }
        return current;
    }

    QString RecallPreset()
    {
        MCUPresetDlg *pane = w.presetPane();
        auto *read = pane ? pane->findChild<QPushButton *>("QB_Read_MCUPreset") : nullptr;
        if (!read || !read->isVisible()) return QString();
        QTest::mouseClick(read, Qt::LeftButton);
        MCUPreset_Load_Save_Dlg *win = pane->presetWindow();
        if (!win) return QString();
        const int n = 1 + Pick(PresetCount);
        auto *b = win->findChild<myPushButton *>(QString("QB_UserID%1").arg(n));
        if (!b || !b->isEnabled()) {
            // A preset button that is missing or disabled still counts as an action, because the
            // window was opened and closed.
            win->close();
            return QString("preset window opened and closed");
        }
        QTest::mouseClick(b, Qt::LeftButton);
        WaitTransfer();
        if (pane->presetWindow() && pane->presetWindow()->isVisible()) pane->presetWindow()->close();
        // The processor plays the preset it was asked for; the simulation does
        // not load it into its live group by itself.
        const Group_Data preset = sim.group(n);
        Group_Data live = sim.group(0);
        bool recalled;
        {
            ModelLocker lock;
            // Decides by the channels alone whether the model now holds the preset. If it does
            // not, the simulation is left as it is, and the model and the live group must still
            // agree with each other.
            recalled = std::memcmp(&CurGroup.In, &preset.In, sizeof preset.In) == 0 &&
                       std::memcmp(&CurGroup.Out, &preset.Out, sizeof preset.Out) == 0;
        }
        if (recalled) {
            // Only the channels are carried over, so the live group keeps its own header. Without
            // this step the next Agree would find the old channels in the processor and the preset
            // in the model.
            std::memcpy(&live.In, &preset.In, sizeof live.In);
            std::memcpy(&live.Out, &preset.Out, sizeof live.Out);
            sim.setGroup(0, live);
        }
        return QString("recall device preset %1%2").arg(n).arg(recalled ? "" : " (not recalled)");
    }

    QString SwitchLanguage()
    {
        // Switches between 1 and 2; any other current value leads to 1. The open windows stay
        // open, so the checks that follow also cover boxes whose texts have just changed.
        const int lang = LangType == 1 ? 2 : 1;
        SetLanguage::instance()->setLanguage(lang);
        return QString("language %1").arg(lang);
    }

    QString LockOrUnlock()
    {
        // The state is read before the window opens, as the returned text names what was
        // attempted. While the lock is on, actions that test DataLockFlg mostly skip, and only
        // another draw of this action, 1 in 123, opens it again.
        const bool wasLocked = DataLockFlg != 0;
        auto *button = w.findChild<QPushButton *>("QBtn_Encry");
        if (!button) return QString();
        const bool ran = RunModal([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                  [](QWidget *m) {
                                      auto *edit = m->findChild<QLineEdit *>("QEdit_Encry");
                                      auto *next = m->findChild<QPushButton *>("QB_next");
                                      // Returning early is enough: RunModal closes a window that
                                      // is still visible. The attempt still counts as done.
                                      if (!edit || !next) return;
                                      edit->setFocus();
                                      QTest::keyClicks(edit, Password);
                                      next->click();
                                  });
        if (!ran) return QString();
        WaitTransfer();
        return QString("%1 the tuning").arg(wasLocked ? "unlock" : "lock");
    }

    // The user waits for a whole-device transfer and its overlay.
    void WaitTransfer()
    {
        // Turns run until the link is idle or the time is used up. A timeout is recorded as a
        // failure but does not stop the action; the main loop decides afterwards whether to go on.
        for (WaitTurns turns(TestWaitMs); !LinkIdle();)
            if (!turns.More()) {
                Fail("transfer", QString("the transfer did not end within %1 s").arg(TestWaitMs / 1000));
                return;
            }
    }

    // Every shown strip stands where its pane places it for the pane's
    // present size (the panes do so on a timer after a resize or a new layout).
    bool PanesLaidOut() const
    {
        // The index grows only for strips on show, because a hidden strip ends the condition
        // before k++ is reached. With input strips 0 and 2 shown and 1 hidden, they belong at y =
        // 0 and y = 50. The width must already follow the pane.
        auto placed = [](QWidget *pane, const QList<QWidget *> &strips, int pitch, int height) {
            int k = 0;
            for (QWidget *s : strips)
                if (!s->isHidden() && s->geometry() != QRect(0, pitch * k++, pane->width(), height))
                    return false;
            return true;
        };
        QList<QWidget *> in, out;
        // The last input is left out, as in EQLinked. Inputs stand 50 apart and are 40 high,
        // outputs 59 apart and 50 high, so these numbers have to change together with the panes.
        for (int n = 0; n < InCHCount - 1; ++n) in << w.inputStrip(n);
        for (int n = 0; n < OutCHCount; ++n) out << w.outputStrip(n);
        return placed(w.form().InputWidgetContents, in, 50, 40) &&
               placed(w.form().OutputWidgetContents, out, 59, 50);
    }

    void WaitLaidOut(const char *after)
    {
        // The layouts first give the panes their size, then the panes place the strips.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (WaitTurns turns(TestWaitMs); !PanesLaidOut();)
            if (!turns.More()) {
                Fail("layout", QString("the strips were not placed within %1 s of the %2")
                                   .arg(TestWaitMs / 1000)
                                   .arg(after));
                return;
            }
    }

    static void Wheel(QWidget *k, bool up)
    {
        // An angle delta of 120 is one notch of an ordinary wheel, positive for up. The event goes
        // straight to the knob, so neither the pointer's position nor the focus decides where it
        // arrives.
        const QPoint at = k->rect().center();
        QWheelEvent e(at, k->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(k, &e);
    }

    Zentor &w;
    SimProcessor &sim;
    MsgCatcher &msgs;
    std::mt19937 rng;
    quint32 seed;
    std::map<QString, int> doneByKind;
    std::map<QString, qint64> msByKind;
};

} // namespace

// Qt Test calls initTestCase once before randomRun. The whole run is one test function, so its
// actions build on each other's state and a failure can only be repeated from the start with the
// same seed.
class TestLinkMainRandom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void randomRun();
};

void TestLinkMainRandom::initTestCase()
{
    LoadDefaultTheme();
    WriteCloseGuideFlg(true);
}

void TestLinkMainRandom::randomRun()
{
    bool given = false;
    const quint32 seed = quint32(qEnvironmentVariableIntValue("TRV_RANDOM_SEED", &given));
    // Fixed before the next call, which uses the same flag for the number of actions. Text that is
    // not a number, or one too large for an int, counts as not given and leads to the built-in
    // seed.
    const quint32 useSeed = given ? seed : 20261216u; // fixed, so that a run in the suite repeats
    const int asked = qEnvironmentVariableIntValue("TRV_RANDOM_ACTIONS", &given);
    // A missing, unreadable, zero or negative number falls back to 2000.
    const int actions = given && asked > 0 ? asked : 2000;
    qInfo("random run: seed %u (TRV_RANDOM_SEED), %d actions", useSeed, actions);

    DataLockFlg = 0;
    MarqueeOffFlg = 1; // the light plays no part here
    // Declared before the window, so it is destroyed after it: the transports the window uses come
    // from this object.
    SimProcessor sim;
    LoadProcessor(sim);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    // Lets the window see events sent to any widget of the application. It is taken off again
    // before the window goes, right after the loop.
    qApp->installEventFilter(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    // The first refresh shows that the processor's data has reached the window, and the idle link
    // that nothing of the loading is under way. Only then does the probe start changing a gain.
    QTRY_VERIFY(refreshed.count() >= 1);
    QTRY_VERIFY(LinkIdle());
    MsgCatcher msgs;

    RandomRun run(w, sim, msgs, useSeed);
    run.keepGoing = qEnvironmentVariableIntValue("TRV_RANDOM_KEEP_GOING") != 0;
    run.ProbeStepping();
    // Skipping is fine for single actions, but a run without any stepping would test far too
    // little, so it ends here if either kind does not work.
    QVERIFY(run.keysLive && run.wheelLive);
    // Checked once before any action, so that a difference left over from loading is not put down
    // to the first action.
    QVERIFY2(run.Agree(), qPrintable(run.firstFailure));
    int done = 0, skipped = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < actions; ++i) {
        const QString what = run.Step();
        if (what.isEmpty()) {
            ++skipped;
            continue;
        }
        ++done;
        // The number is that of the attempt, skipped ones included, so it matches the loop count
        // of a repeated run. The entry is added before the checks, which makes the last line of a
        // report the action that led to it.
        run.recent << QString("#%1 %2").arg(i).arg(what);
        while (run.recent.size() > 2000) run.recent.removeFirst();
        // Events posted by the action are delivered first, so that displays which follow the model
        // through queued signals are up to date when they are compared.
        QCoreApplication::processEvents();
        run.current = QString();
        // Failures recorded inside the action end the run here, since actions do not pass on the
        // result of Fail. Each check below runs only if those before it allowed the run to go on.
        bool ok = run.failures.empty() || run.keepGoing;
        if (ok) ok = run.InRange();
        if (ok) ok = run.ViewAgrees();
        // With 2000 actions this falls on attempts 499, 999, 1499 and 1999, counted from 0. Agree
        // waits for the link to settle, which is too slow to do after every action.
        if (ok && ((i + 1) % 500 == 0 || i + 1 == actions)) ok = run.Agree();
        if (!ok) break;
    }
    // Through stderr: the offscreen platform's warnings can use up Qt Test's limit of messages.
    std::fprintf(
        stderr,
        "random run: %d actions done, %d skipped (their window is not there), %d messages shown, %lld ms\n",
        done, skipped, int(msgs.texts.size()), qint64(clock.elapsed()));
    std::fprintf(stderr, "random run by kind: %s\n", qPrintable(run.DoneSummary()));
    qApp->removeEventFilter(&w);
    // Ends in language 2 however often the run has switched.
    SetLanguage::instance()->setLanguage(2);
    if (!run.failures.empty()) {
        QStringList counts;
        for (const auto &[check, n] : run.failures) counts << QString("%1 x%2").arg(check).arg(n);
        std::fprintf(stderr, "random run: failed checks: %s\n", qPrintable(counts.join(", ")));
    }
    // Stays last, because a failed QVERIFY2 returns from the function at once and everything
    // printed above would be lost.
    QVERIFY2(run.failures.empty(), qPrintable(run.firstFailure));
}

QTEST_MAIN(TestLinkMainRandom)
#include "tst_link_main_random.moc"
