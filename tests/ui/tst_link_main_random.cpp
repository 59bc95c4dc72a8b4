// A seeded random run of user actions on the real main window against the
// simulated processor through the real worker: gain knobs by key and wheel,
// mute and phase, the EQ, crossover and delay dialogs and their boxes, the
// mixer, copy and paste, device presets, language and the data lock. At a few
// checkpoints and at the end, once the change tracker has nothing left to
// send, the processor, the model and every visible control must agree.
//
// TRV_RANDOM_SEED sets the seed (printed at the start), TRV_RANDOM_ACTIONS
// the number of actions. An action whose window is not there is skipped.
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/DelayDlg.h"
#include "channels/EQButton.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataCommunication.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/EQDlgBase.h"
#include "eq/HLPFDlgBase.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>

namespace {

constexpr char Password[] = "r4nd0m";

// A valid tuning that differs from the defaults, and six presets that differ from it.
void LoadProcessor(SimProcessor &sim)
{
    InitDefaultData();
    {
        ModelLocker lock;
        SysData.CloseGuideFlg = 1;
        SysData.MainSource = 0;
        SysData.MixSource = 255;
        SysData.MasterSoundOn = 1;
        for (auto &e : SysData.SourceEnable) e = 1;
        for (int i = 0; i < AnalogInCount; ++i) SysData.InRole[i] = uint8_t(i % 8 + 1);
        for (int i = 0; i < OutCHCount; ++i) SysData.OutRole[i] = uint8_t(i % 8 + 1);
        sim.setSystem(SysData);
    }
    for (int g = 0; g <= PresetCount; ++g) {
        Group_Data d;
        {
            ModelLocker lock;
            d = CurGroup;
        }
        for (int c = 0; c < InCHCount; ++c) d.In[c].Gain = int16_t(400 + 7 * c + 11 * g);
        for (int c = 0; c < OutCHCount; ++c) {
            d.Out[c].Gain = int16_t(500 + 5 * c + 13 * g);
            d.Out[c].Delay = uint16_t(20 * c + g);
        }
        std::memset(d.Head.Name, 0, sizeof d.Head.Name);
        const QByteArray name = QByteArray("Preset") + QByteArray::number(g);
        std::memcpy(d.Head.Name, name.constData(), size_t(name.size()));
        sim.setGroup(g, d);
    }
    sim.setIdentification(QByteArray(SimDefaultIdentification));
    sim.setReportTimeUs(0);
}

bool TrackerIdle()
{
    ModelLocker lock;
    return SendQueueSize() == 0 && !Req_Batch && !Req_DownSingle && !Req_DownAll && !Req_InConfig &&
           !Req_OutConfig && !Req_DownMCUPreset && !Req_UpMCUPreset && !Req_GetAllPreset &&
           !Req_FactoryReset && !Req_DelPreset && !Req_SendName &&
           std::memcmp(&SentGroup.In, &CurGroup.In, sizeof CurGroup.In) == 0 &&
           std::memcmp(&SentGroup.Out, &CurGroup.Out, sizeof CurGroup.Out) == 0 &&
           std::memcmp(&SentSysData, &SysData, 72) == 0 && !LoadingFlg;
}

// The first byte where two records differ, -1 when equal.
int FirstDiff(const void *a, const void *b, int size)
{
    const auto *x = static_cast<const uint8_t *>(a);
    const auto *y = static_cast<const uint8_t *>(b);
    for (int i = 0; i < size; ++i)
        if (x[i] != y[i]) return i;
    return -1;
}

QList<NumSpin *> LiveBoxes(QWidget *w)
{
    QList<NumSpin *> out;
    for (NumSpin *b : w->findChildren<NumSpin *>())
        if (b->isVisible() && b->isEnabled()) out << b;
    return out;
}

QList<int> BoxValues(QWidget *w)
{
    QList<int> v;
    for (NumSpin *b : w->findChildren<NumSpin *>()) v << b->value();
    return v;
}

class RandomRun
{
public:
    RandomRun(Zentor &w, SimProcessor &sim, quint32 seed) : w(w), sim(sim), rng(seed), seed(seed) {}

    int Pick(int n) { return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(rng) : -1; }
    bool Chance(int percent) { return Pick(100) < percent; }

    // One action; its description, or an empty string when it was skipped.
    QString Step()
    {
        struct Kind
        {
            int weight;
            QString (RandomRun::*act)();
        };
        static const Kind kinds[] = {
            {20, &RandomRun::GainKey},       {10, &RandomRun::GainWheel},   {10, &RandomRun::Mute},
            {8, &RandomRun::Phase},          {5, &RandomRun::OpenEQ},       {4, &RandomRun::OpenXover},
            {16, &RandomRun::EditBox},       {5, &RandomRun::CloseDialog},  {3, &RandomRun::OpenDelay},
            {2, &RandomRun::Mixer},          {4, &RandomRun::CopyPaste},    {1, &RandomRun::RecallPreset},
            {1, &RandomRun::SwitchLanguage}, {1, &RandomRun::LockOrUnlock},
        };
        int total = 0;
        for (const Kind &k : kinds) total += k.weight;
        int r = Pick(total);
        for (int i = 0; i < int(std::size(kinds)); ++i) {
            if (r < kinds[i].weight) {
                const QString what = (this->*kinds[i].act)();
                if (!what.isEmpty()) ++doneByKind[i];
                return what;
            }
            r -= kinds[i].weight;
        }
        return QString();
    }

    // Waits until nothing is left to send, then compares processor, model and controls.
    bool Agree(QString *why)
    {
        int quiet = 0;
        QDeadlineTimer deadline(15000);
        while (quiet < 5 && !deadline.hasExpired()) {
            QTest::qWait(20);
            quiet = TrackerIdle() ? quiet + 1 : 0;
        }
        if (quiet < 5) return Fail(why, "the change tracker did not become idle within 15 s");
        if (!USBConnected.load()) return Fail(why, "the link dropped");
        Group_Data cur;
        SYS_Data sys;
        {
            ModelLocker lock;
            cur = CurGroup;
            sys = SysData;
        }
        const Group_Data dev = sim.group(0);
        const SYS_Data devSys = sim.system();
        for (int c = 0; c < InCHCount; ++c)
            if (int at = FirstDiff(&dev.In[c], &cur.In[c], sizeof cur.In[c]); at >= 0)
                return Fail(why, QString("processor input %1 byte %2: processor %3, model %4")
                                     .arg(c)
                                     .arg(at)
                                     .arg(reinterpret_cast<const uint8_t *>(&dev.In[c])[at])
                                     .arg(reinterpret_cast<const uint8_t *>(&cur.In[c])[at]));
        for (int c = 0; c < OutCHCount; ++c)
            if (int at = FirstDiff(&dev.Out[c], &cur.Out[c], sizeof cur.Out[c]); at >= 0)
                return Fail(why, QString("processor output %1 byte %2: processor %3, model %4")
                                     .arg(c)
                                     .arg(at)
                                     .arg(reinterpret_cast<const uint8_t *>(&dev.Out[c])[at])
                                     .arg(reinterpret_cast<const uint8_t *>(&cur.Out[c])[at]));
        if (int at = FirstDiff(&devSys, &sys, 72); at >= 0)
            return Fail(why, QString("processor system byte %1: processor %2, model %3")
                                 .arg(at)
                                 .arg(reinterpret_cast<const uint8_t *>(&devSys)[at])
                                 .arg(reinterpret_cast<const uint8_t *>(&sys)[at]));
        for (int ch : ActiveInList) {
            InputDlg *s = w.inputStrip(ch);
            const InCH_Data &m = cur.In[ch];
            if (s->Knob()->value() != m.Gain || s->MuteButton()->isSelected() != (m.SoundOn != 0) ||
                s->PhaseButton()->isSelected() != (m.Phase != 0))
                return Fail(why, QString("input strip %1 shows gain %2 mute-on %3 phase %4, model %5 %6 %7")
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
            const OutCH_Data &m = cur.Out[ch];
            if (s->Knob()->value() != m.Gain || s->MuteButton()->isSelected() != (m.SoundOn != 0) ||
                s->PhaseButton()->isSelected() != (m.Phase != 0))
                return Fail(why, QString("output strip %1 shows gain %2 mute-on %3 phase %4, model %5 %6 %7")
                                     .arg(ch)
                                     .arg(s->Knob()->value())
                                     .arg(s->MuteButton()->isSelected())
                                     .arg(s->PhaseButton()->isSelected())
                                     .arg(m.Gain)
                                     .arg(m.SoundOn)
                                     .arg(m.Phase));
        }
        // An open dialog shows what a refresh from the model would show.
        for (auto &[name, dlg, refresh] : OpenDialogs()) {
            const QList<int> shown = BoxValues(dlg);
            refresh();
            const QList<int> model = BoxValues(dlg);
            for (int i = 0; i < shown.size() && i < model.size(); ++i)
                if (shown[i] != model[i])
                    return Fail(why, QString("%1 box %2 (%3) shows %4, the model %5")
                                         .arg(name)
                                         .arg(i)
                                         .arg(dlg->findChildren<NumSpin *>()[i]->objectName())
                                         .arg(shown[i])
                                         .arg(model[i]));
        }
        return true;
    }

    // Whether the main window steps a focused knob on a key (Up) or a wheel
    // turn: tried once on input 0 through the real event path. Until it does,
    // the spin box would step only its own display, so those actions are skipped.
    void ProbeStepping()
    {
        CHGainSpin *k = w.inputStrip(0)->Knob();
        auto gain = [] {
            ModelLocker lock;
            return int(CurGroup.In[0].Gain);
        };
        auto tryOne = [&](const std::function<void()> &send) {
            QApplication::setActiveWindow(&w);
            k->setFocus(Qt::MouseFocusReason);
            const int before = gain();
            send();
            const bool live = gain() != before;
            {
                ModelLocker lock;
                CurGroup.In[0].Gain = int16_t(before);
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

    QStringList recent; // the last actions, for the report of a fault

private:
    struct Open
    {
        QString name;
        QWidget *dlg;
        std::function<void()> refresh;
    };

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
        return out;
    }

    bool Fail(QString *why, const QString &what)
    {
        // The whole history goes to the log; the failure message keeps the end of it.
        std::fprintf(stderr, "random run, seed %u, actions so far:\n  %s\n", seed,
                     qPrintable(recent.join("\n  ")));
        *why = QString("seed %1: %2\nlast actions:\n  %3")
                   .arg(seed)
                   .arg(what, recent.mid(recent.size() - 12).join("\n  "));
        return false;
    }

    // A strip of the visible ones: kind and channel, or kind 0 when none.
    QPair<int, int> AnyStrip()
    {
        const bool in = Chance(50);
        const QList<int> &list = in ? ActiveInList : ActiveOutList;
        if (list.isEmpty()) return {0, -1};
        return {in ? CHKindIn : CHKindOut, list[Pick(list.size())]};
    }
    QWidget *StripWidget(int kind, int ch) const
    {
        return kind == CHKindIn ? static_cast<QWidget *>(w.inputStrip(ch)) : w.outputStrip(ch);
    }
    CHGainSpin *KnobOf(int kind, int ch) const
    {
        return kind == CHKindIn ? w.inputStrip(ch)->Knob() : w.outputStrip(ch)->Knob();
    }
    static QString Name(int kind, int ch)
    {
        return QString("%1 %2").arg(kind == CHKindIn ? "input" : "output").arg(ch);
    }

    QString GainKey()
    {
        if (!keysLive) return QString();
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        CHGainSpin *k = KnobOf(kind, ch);
        if (!k->isEnabled()) return QString();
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

    QString Mute()
    {
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        myPushButton *b = kind == CHKindIn ? w.inputStrip(ch)->MuteButton() : w.outputStrip(ch)->MuteButton();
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

    QString OpenThumb(bool eq)
    {
        if (OpenDialogs().size() >= 5) return CloseDialog();
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        QWidget *t = nullptr;
        if (kind == CHKindIn)
            t = eq ? static_cast<QWidget *>(w.inputStrip(ch)->EQThumb()) : w.inputStrip(ch)->XoverThumb();
        else
            t = eq ? static_cast<QWidget *>(w.outputStrip(ch)->EQThumb()) : w.outputStrip(ch)->XoverThumb();
        if (!t || !t->isEnabled()) return QString();
        const bool wasOpen = eq ? w.eqDialog(kind, ch) != nullptr : w.crossoverDialog(kind, ch) != nullptr;
        QTest::mouseClick(t, Qt::LeftButton);
        const QString what = QString("open %1 of %2").arg(eq ? "EQ" : "crossover", Name(kind, ch));
        // A dialog must open showing its channel. One that does not is counted
        // (the run fails at its end) and loaded, so that the checkpoints go on
        // checking everything else.
        QWidget *d = eq ? static_cast<QWidget *>(w.eqDialog(kind, ch)) : w.crossoverDialog(kind, ch);
        if (d && !wasOpen) {
            const QList<int> shown = BoxValues(d);
            if (eq)
                w.eqDialog(kind, ch)->UpdateCtrls();
            else
                w.crossoverDialog(kind, ch)->UpdateCtrls(w.crossoverDialog(kind, ch)->BothItem());
            if (BoxValues(d) != shown) {
                ++openedUnloaded;
                qWarning("seed %u, %s: the new dialog did not show its channel's values", seed,
                         qPrintable(what));
            }
        }
        return what;
    }
    QString OpenEQ() { return OpenThumb(true); }
    QString OpenXover() { return OpenThumb(false); }

    QString OpenDelay()
    {
        if (ActiveOutList.isEmpty()) return QString();
        const int ch = ActiveOutList[Pick(ActiveOutList.size())];
        w.SLOT_ShowDelayDlg(ch);
        return w.delayDialog() ? QString("open delay dialog at output %1").arg(ch) : QString();
    }

    // Steps or types into one box of the given window; the edit is taken over on focus out.
    QString EditOneBox(QWidget *win, const QString &where)
    {
        const QList<NumSpin *> boxes = LiveBoxes(win);
        if (boxes.isEmpty()) return QString();
        NumSpin *b = boxes[Pick(boxes.size())];
        QApplication::setActiveWindow(win->window());
        b->setFocus(Qt::MouseFocusReason);
        QString how;
        if (keysLive && Chance(60)) {
            const bool up = Chance(50);
            const int n = 1 + Pick(3);
            for (int i = 0; i < n; ++i) QTest::keyClick(b, up ? Qt::Key_Up : Qt::Key_Down);
            how = QString("key %1 x%2").arg(up ? "Up" : "Down").arg(n);
        } else {
            bool ok = false;
            const double now = b->text().toDouble(&ok);
            const QString typed = ok ? QString::number(now + (Pick(21) - 10)) : QString::number(Pick(100));
            b->selectAll();
            QTest::keyClicks(b, typed);
            QTest::keyClick(b, Qt::Key_Return);
            how = QString("typed \"%1\"").arg(typed);
        }
        if (b->hasFocus()) b->clearFocus();
        return QString("%1 box %2 %3").arg(where, b->objectName(), how);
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
        return QString("close %1").arg(o.name);
    }

    // Runs trigger; while the modal window it opens runs, action(window). False when none opened.
    bool RunModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &action)
    {
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || !m->isVisible() || m->objectName() == "QMsgBox") return;
            poll.stop();
            ran = true;
            action(m);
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
        const bool ran = RunModal([this] { w.SLOT_Show_MixIput_Dlg(); },
                                  [&](QWidget *m) {
                                      QTest::qWait(1);
                                      what = EditOneBox(m, "mixer");
                                      if (Chance(50)) what += "; " + EditOneBox(m, "mixer");
                                  });
        return ran ? (what.isEmpty() ? QString("mixer opened and closed") : what) : QString();
    }

    QString CopyPaste()
    {
        auto [kind, ch] = AnyStrip();
        if (!kind) return QString();
        const QList<int> &list = kind == CHKindIn ? ActiveInList : ActiveOutList;
        const int to = list[Pick(list.size())];
        QAction copy, paste;
        copy.setData(QString("0_%1_%2").arg(kind).arg(ch));
        paste.setData(QString("1_%1_%2").arg(kind).arg(to));
        w.SLOT_CopyPaste_Triggered(&copy);
        w.SLOT_CopyPaste_Triggered(&paste);
        return QString("copy %1, paste to %2").arg(Name(kind, ch)).arg(to);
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
            recalled = std::memcmp(&CurGroup.In, &preset.In, sizeof preset.In) == 0 &&
                       std::memcmp(&CurGroup.Out, &preset.Out, sizeof preset.Out) == 0;
        }
        if (recalled) {
            std::memcpy(&live.In, &preset.In, sizeof live.In);
            std::memcpy(&live.Out, &preset.Out, sizeof live.Out);
            sim.setGroup(0, live);
        }
        return QString("recall device preset %1%2").arg(n).arg(recalled ? "" : " (not recalled)");
    }

    QString SwitchLanguage()
    {
        const int lang = LangType == 1 ? 2 : 1;
        SetLanguage::instance()->setLanguage(lang);
        return QString("language %1").arg(lang);
    }

    QString LockOrUnlock()
    {
        const bool wasLocked = DataLockFlg != 0;
        auto *button = w.findChild<QPushButton *>("QBtn_Encry");
        if (!button) return QString();
        const bool ran = RunModal([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                  [](QWidget *m) {
                                      auto *edit = m->findChild<QLineEdit *>("QEdit_Encry");
                                      auto *next = m->findChild<QPushButton *>("QB_next");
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
        QDeadlineTimer deadline(5000);
        QTest::qWait(20);
        while ((LoadingFlg || !TrackerIdle()) && !deadline.hasExpired()) QTest::qWait(10);
    }

    static void Wheel(QWidget *k, bool up)
    {
        const QPoint at = k->rect().center();
        QWheelEvent e(at, k->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(k, &e);
    }

    Zentor &w;
    SimProcessor &sim;
    std::mt19937 rng;
    quint32 seed;

public:
    bool keysLive = false;
    bool wheelLive = false;
    int openedUnloaded = 0; // dialogs that opened without their channel's values
    // Done actions by kind, in the order of Step's table.
    int doneByKind[14] = {};
    QString DoneSummary() const
    {
        static const char *names[] = {"gain key",       "gain wheel", "mute",     "phase",      "open EQ",
                                      "open crossover", "edit box",   "close",    "open delay", "mixer",
                                      "copy and paste", "preset",     "language", "lock"};
        QStringList parts;
        for (int i = 0; i < 14; ++i) parts << QString("%1 %2").arg(names[i]).arg(doneByKind[i]);
        return parts.join(", ");
    }
};

} // namespace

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
    const quint32 useSeed = given ? seed : 20261216u; // fixed, so that a run in the suite repeats
    const int asked = qEnvironmentVariableIntValue("TRV_RANDOM_ACTIONS", &given);
    const int actions = given && asked > 0 ? asked : 2000;
    qInfo("random run: seed %u (TRV_RANDOM_SEED), %d actions", useSeed, actions);

    DataLockFlg = 0;
    MarqueeOffFlg = 1; // the light plays no part here
    SimProcessor sim;
    LoadProcessor(sim);
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    qApp->installEventFilter(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    w.SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(TrackerIdle(), 5000);
    MsgCatcher msgs;

    RandomRun run(w, sim, useSeed);
    run.ProbeStepping();
    QVERIFY(run.keysLive && run.wheelLive);
    QString why;
    QVERIFY2(run.Agree(&why), qPrintable(why));
    int done = 0, skipped = 0;
    for (int i = 0; i < actions; ++i) {
        const QString what = run.Step();
        if (what.isEmpty()) {
            ++skipped;
            continue;
        }
        ++done;
        run.recent << QString("#%1 %2").arg(i).arg(what);
        while (run.recent.size() > 2000) run.recent.removeFirst();
        QCoreApplication::processEvents();
        if ((i + 1) % 500 == 0 || i + 1 == actions) QVERIFY2(run.Agree(&why), qPrintable(why));
    }
    qInfo(
        "random run: %d actions done, %d skipped (their window is not there), %d messages shown, %d dialogs "
        "opened without their channel's values",
        done, skipped, int(msgs.texts.size()), run.openedUnloaded);
    qInfo("random run by kind: %s", qPrintable(run.DoneSummary()));
    QCOMPARE(run.openedUnloaded, 0);
    qApp->removeEventFilter(&w);
    SetLanguage::instance()->setLanguage(2);
}

QTEST_MAIN(TestLinkMainRandom)
#include "tst_link_main_random.moc"
