// Every window that shows stored values follows the model's change signal,
// whatever path changed the model: with every kind of window open at once,
// each change path leaves every window showing what the model holds (for the
// strips, the EQ and crossover dialogs, the generator and the delay window,
// field by field) and what a fresh refresh shows, and an edit in it then
// changes its own field only. The window kinds come
// from the views that register, so a new kind without a row here fails.
// Also: keys start from the stored value, a filter off by its slope shows its
// switch off, and the header rows stand over their strips after each re-layout.
#include "OpenWindows.h"
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/CustomButton.h"
#include "channels/DelayDlg.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/MuteButton.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "channels/StripBase.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "eq/EQBandRow.h"
#include "eq/EQDlgBase.h"
#include "eq/HLPFDlgBase.h"
#include "setup/Advanced_Dlg.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/HiAUX_SelectDlg.h"
#include "setup/MixInputDlg.h"
#include "setup/SetLinkDlg.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/WindowTestChecks.h"
#include "tools/MCUPresetDlg.h"
#include "tools/RTADlg.h"
#include "tools/SignalCH_Form.h"
#include "tools/SignalGenDlg.h"
#include "widgets/ModelView.h"
#include "widgets/NumSpin.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

// What a window's controls show, control by control.
QStringList Shown(QWidget *root)
{
    QStringList out;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *w : all) {
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QAbstractSpinBox *>(w->parentWidget())) continue;
        QString v;
        if (auto *b = qobject_cast<QAbstractSpinBox *>(w))
            v = b->text();
        else if (auto *b = qobject_cast<myPushButton *>(w))
            v = QString("%1 %2 %3")
                    .arg(b->isSelected())
                    .arg(b->isChecked())
                    .arg(static_cast<QAbstractButton *>(b)->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            v = QString("%1 %2").arg(b->isChecked()).arg(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w))
            v = l->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            v = QString("%1 %2").arg(c->currentIndex()).arg(c->currentText());
        else if (auto *s = qobject_cast<QAbstractSlider *>(w))
            v = QString::number(s->value());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            v = e->text();
        else
            continue;
        out << QString("%1/%2: %3 %4")
                   .arg(w->metaObject()->className(), w->objectName(), v)
                   .arg(w->isEnabled());
    }
    return out;
}

// The controls of view v that differ from what a refresh from the model shows
// (none for a view not on screen: it shows the model when it is shown).
QStringList Stale(ModelView *v)
{
    if (!v->viewWidget()->isVisible()) return {};
    const QStringList before = Shown(v->viewWidget());
    v->FollowModelChanges(ModelChangeSet::Everything());
    const QStringList after = Shown(v->viewWidget());
    QStringList diff;
    for (int i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            diff << QString("%1 -> %2").arg(before.value(i), after.value(i));
    return diff;
}

// The controls of view v that show something else than the model holds, for
// the fields of the kinds below: what is expected comes from the model, not
// from the view's own refresh, so a follow and a refresh that forget the same
// field fail here (none for a view not on screen).
QStringList UnlikeModel(ModelView *v)
{
    QWidget *view = v->viewWidget();
    if (!view->isVisible()) return {};
    QStringList out;
    auto expect = [&out](bool same, const QString &what) {
        if (!same) out << what;
    };
    ModelLocker lock; // reads the widgets only: no loop runs
    auto strip = [&](StripBase *s, const char *kind, int gain, int soundOn, int phase) {
        const QString ch = QString("%1 %2").arg(kind).arg(s->Route());
        expect(s->Knob()->value() == gain, ch + " gain");
        expect(s->MuteButton()->isSelected() == (soundOn != 0), ch + " mute");
        expect(s->PhaseButton()->isSelected() == (phase != 0), ch + " phase");
    };
    if (auto *s = dynamic_cast<InputDlg *>(view)) {
        const InCH_Data &c = CurGroup.In[s->Route()];
        strip(s, "input", c.Gain, c.SoundOn, c.Phase);
    } else if (auto *s = dynamic_cast<OutputDlg *>(view)) {
        const OutCH_Data &c = CurGroup.Out[s->Route()];
        strip(s, "output", c.Gain, c.SoundOn, c.Phase);
    } else if (auto *d = dynamic_cast<EQDlgBase *>(view)) {
        const bool in = d->Kind() == CHKindIn;
        const EQ_Band *bands = in ? CurGroup.In[d->Channel()].EQ : CurGroup.Out[d->Channel()].EQ;
        for (int b = 0; b < (in ? InEQBandCount : OutEQBandCount); ++b) {
            const EQBandRow *row = d->Row(b);
            if (!row) continue;
            const QString band = QString("band %1 ").arg(b);
            expect(row->FreqSpin()->value() == bands[b].Freq, band + "frequency");
            expect(row->QSpin()->value() == bands[b].BW, band + "width");
            expect(row->GainSpin()->value() == bands[b].Gain, band + "gain");
        }
    } else if (auto *d = dynamic_cast<HLPFDlgBase *>(view)) {
        const HLPF_Data &x = qstrcmp(v->viewKind(), "InputCrossover") == 0 ? CurGroup.In[d->Channel()].HLPF
                                                                           : CurGroup.Out[d->Channel()].HLPF;
        expect(d->findChild<NumSpin *>("QSP_HiFreq")->value() == x.HiFreq, "high-pass frequency");
        expect(d->findChild<NumSpin *>("QSP_LoFreq")->value() == x.LoFreq, "low-pass frequency");
    } else if (auto *d = dynamic_cast<SignalGenDlg *>(view)) {
        for (int ch = 0; ch < OutCHCount; ++ch)
            if (d->row(ch)->isVisible())
                expect(d->row(ch)->muteButton()->isSelected() == (CurGroup.Out[ch].SoundOn == 0),
                       QString("output %1 mute").arg(ch));
    } else if (auto *d = dynamic_cast<DelayDlg *>(view)) {
        for (const MuteButton *b : d->controls().buttons)
            if (b->isVisible() && b->mRoute >= 0 && b->mRoute < OutCHCount)
                expect(b->isMuted() == (CurGroup.Out[b->mRoute].SoundOn == 0),
                       QString("output %1 mute").arg(b->mRoute));
    }
    return out;
}

// The change signal as the event loop delivers it: the queued delivery runs now.
void Deliver()
{
    QCoreApplication::sendPostedEvents(ModelChanges::Instance(), QEvent::MetaCall);
}

QByteArray ModelBytes()
{
    ModelLocker lock;
    QByteArray b(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    b.append(reinterpret_cast<const char *>(&SysData), sizeof SysData);
    return b;
}

// A tuning unlike the defaults in every channel, with output 1 muted.
void Scramble(int seed)
{
    for (int c = 0; c < InCHCount; ++c) {
        InCH_Data &i = TestCurGroup().In[c];
        i.Gain = int16_t(300 + (c * 7 + seed * 13) % 300);
        i.Phase = uint8_t((c + seed) % 2);
        i.SoundOn = uint8_t((c + seed + 1) % 2);
        i.EQ[2].Gain = int16_t(560 + (c + seed) % 80);
        i.EQ[2].Freq = int16_t(400 + c + seed);
        i.HLPF.HiFreq = int16_t(std::min(60 + c + seed, int(i.HLPF.LoFreq))); // never above its low-pass
    }
    for (int c = 0; c < OutCHCount; ++c) {
        OutCH_Data &o = TestCurGroup().Out[c];
        o.Gain = int16_t(350 + (c * 11 + seed * 7) % 300);
        o.Phase = uint8_t((c + seed) % 2);
        o.SoundOn = uint8_t(c == 1 ? 0 : 1);
        o.Delay = int16_t(30 + 9 * c + seed);
        o.EQ[4].Gain = int16_t(560 + (c * 3 + seed) % 80);
        o.HLPF.HiFreq = int16_t(80 + c + seed);
        o.HLPF.LoFreq = int16_t(9000 + 10 * c + seed);
        for (int r = 0; r < MixRowCount; ++r) o.MixLevel[r] = uint8_t((r + c + seed) % 101);
        o.MixLevel[6] = o.MixLevel[7] = 0; // rows without a source
    }
    TestSysData().MasterVolume = int16_t(10 + seed % 20);
    TestSysData().ShutdownDelay = uint8_t(5 + seed);
    TestSysData().GenVolume = uint8_t(20 + seed);
}

void Link(int kind, std::initializer_list<int> channels)
{
    for (int c : channels) {
        if (kind == CHKindIn) {
            InLinkGroup[c] = 1;
            TestCurGroup().In[c].LinkGroup = 1;
        } else {
            OutLinkGroup[c] = 1;
            TestCurGroup().Out[c].LinkGroup = 1;
        }
    }
    for (int p = 0; p < LinkSetCount; ++p) InLinkSet[p] = OutLinkSet[p] = 1;
}

// The title of each column and the control it names, in the first shown strip.
struct Column
{
    const char *title, *control;
};
const Column InColumns[] = {{"label_EQ_Title", "QEQButton"},
                            {"label_LP_Title", "QB_Hi_Lo_FREQ"},
                            {"label_Phase_Title", "QB_Phase"},
                            {"label_Gain_Title", "QCHGain"},
                            {"label_Mute_Title", "QB_Mute"}};
const Column OutColumns[] = {{"QOutput_EQ_Title", "QEQButton"},   {"QOutput_HLP_Title", "QB_Hi_Lo_FREQ"},
                             {"QOutput_Delay_Title", "QB_Delay"}, {"QOutput_Phase_Title", "QB_Phase"},
                             {"QOutput_Gain_Title", "QCHGain"},   {"QOutput_Mute_Title", "QB_Mute"}};

int CentreX(const QWidget *w)
{
    return w->mapToGlobal(QPoint(w->width() / 2, 0)).x();
}

// How far each column title stands from the centre of its strip's control.
QList<int> TitleOffsets(Zentor &w)
{
    QList<int> out;
    QWidget *in = nullptr, *outStrip = nullptr;
    for (int c = 0; c < InCHCount - 1 && !in; ++c)
        if (!w.inputStrip(c)->isHidden()) in = w.inputStrip(c);
    for (int c = 0; c < OutCHCount && !outStrip; ++c)
        if (!w.outputStrip(c)->isHidden()) outStrip = w.outputStrip(c);
    for (const Column &k : InColumns)
        out << CentreX(w.inputTitle()->findChild<QWidget *>(k.title)) -
                   CentreX(in->findChild<QWidget *>(k.control));
    for (const Column &k : OutColumns)
        out << CentreX(w.outputTitle()->findChild<QWidget *>(k.title)) -
                   CentreX(outStrip->findChild<QWidget *>(k.control));
    return out;
}

// Shown strips narrower or wider than their pane.
QStringList StripsOffWidth(Zentor &w)
{
    QStringList out;
    const int inW = w.form().InputWidgetContents->width(), outW = w.form().OutputWidgetContents->width();
    for (int c = 0; c < InCHCount - 1; ++c)
        if (!w.inputStrip(c)->isHidden() && w.inputStrip(c)->width() != inW)
            out << QString("input %1: %2 in %3").arg(c).arg(w.inputStrip(c)->width()).arg(inW);
    for (int c = 0; c < OutCHCount; ++c)
        if (!w.outputStrip(c)->isHidden() && w.outputStrip(c)->width() != outW)
            out << QString("output %1: %2 in %3").arg(c).arg(w.outputStrip(c)->width()).arg(outW);
    return out;
}

bool SameColumns(const QList<int> &a, const QList<int> &b)
{
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 2) return false;
    return true;
}

QString Text(const QList<int> &v)
{
    QStringList s;
    for (int x : v) s << QString::number(x);
    return s.join(' ');
}

} // namespace

class TestModelViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyWindowFollows_data();
    void everyWindowFollows();
    void generatorMuteAfterPaste();
    void stepStartsFromStoredValue();
    void filterOffBySlopeShowsOff();
    void headerOverStrips_data();
    void headerOverStrips();
    void setupPagesFollowStoredValues();

private:
    // Opens one window of each kind that shows stored values; the kind names
    // of ModelView they register as.
    void OpenEveryKind(Zentor &w);
    std::unique_ptr<Advanced_Dlg> advanced;
    std::unique_ptr<MixInputDlg> mixer;
    std::unique_ptr<SetLinkDlg> linkSettings;
    std::unique_ptr<HiAUX_SelectDlg> typePage;
    std::unique_ptr<ChannelCustomDlg> countPage;
    std::unique_ptr<SetOutputModeDlg> layoutPage;
    QTemporaryDir dir;
};

void TestModelViews::initTestCase()
{
    LoadDefaultTheme();
}

void TestModelViews::init()
{
    InitDefaultData();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
    Scramble(0);
    ModelChanges::Settle();
}

void TestModelViews::cleanup()
{
    advanced.reset();
    mixer.reset();
    linkSettings.reset();
    typePage.reset();
    countPage.reset();
    layoutPage.reset();
    PresetFileBtn::FileDialog = nullptr;
    SetLanguage::instance()->setLanguage(2);
    DataLockFlg = 0;
    PendHiLevelType = 0;
    PendAUXType = 0;
}

void TestModelViews::OpenEveryKind(Zentor &w)
{
    OpenEveryWindowBeside(w);
    // The modal ones, shown without their loop.
    advanced = std::make_unique<Advanced_Dlg>();
    advanced->show();
    mixer = std::make_unique<MixInputDlg>();
    mixer->show();
    linkSettings = std::make_unique<SetLinkDlg>();
    linkSettings->SetLinkType(CHKindOut);
    linkSettings->show();
    // The guide's pages, shown without their loop.
    typePage = std::make_unique<HiAUX_SelectDlg>();
    typePage->show();
    countPage = std::make_unique<ChannelCustomDlg>();
    countPage->SetCustomType(3);
    countPage->show();
    layoutPage = std::make_unique<SetOutputModeDlg>();
    layoutPage->show();
    QTRY_VERIFY(w.analyzer()); // made once the window runs
}

void TestModelViews::everyWindowFollows_data()
{
    QTest::addColumn<QString>("path");
    for (const char *p :
         {"worker store", "file load", "paste", "linked edit in another dialog", "guide end", "input page",
          "layout page", "language switch", "lock change", "edit in another window", "raw write"})
        QTest::newRow(p) << QString(p);
}

void TestModelViews::everyWindowFollows()
{
    QFETCH(QString, path);
    const QString file = dir.filePath("tuning.jssh");
    PresetFileBtn::FileDialog = [&](bool, const QString &, const QString &, const QString &,
                                    const QString &) { return file; };
    {
        ModelLocker lock;
        Link(CHKindOut, {2, 3});
        Link(CHKindIn, {3, 4});
    }
    Zentor w;
    w.resize(1280, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_ReDataOver(false);
    OpenEveryKind(w);
    MsgCatcher msgs;
    if (path == "file load") {
        w.form().QB_File_Menu->OnSaveSiglePreset();
        QTRY_COMPARE(msgs.texts.size(), 1);
    }
    Deliver();

    // Every kind that registers has a row above, and each is open now.
    const QStringList known = {"InputStrip",      "OutputStrip",  "PairCaption",
                               "InputEQ",         "OutputEQ",     "InputCrossover",
                               "OutputCrossover", "Delay",        "Generator",
                               "SourceSelect",    "MixSource",    "PresetWindow",
                               "PresetPane",      "MasterPane",   "Advanced",
                               "Mixer",           "LinkSettings", "RTA",
                               "InputTypePage",   "CountPage",    "OutputLayoutPage",
                               "MainWindow"};
    QSet<QString> open;
    for (ModelView *v : ModelView::Views()) {
        QVERIFY2(known.contains(v->viewKind()), qPrintable(QString("no row opens %1").arg(v->viewKind())));
        open << v->viewKind();
    }
    for (const QString &k : known) QVERIFY2(open.contains(k), qPrintable(k + " did not open"));
    for (ModelView *v : ModelView::Views()) {
        const QStringList unlike = UnlikeModel(v);
        QVERIFY2(unlike.isEmpty(),
                 qPrintable(QString("%1 before shows another %2").arg(v->viewKind(), unlike.join(", "))));
        const QStringList stale = Stale(v);
        QVERIFY2(stale.isEmpty(), qPrintable(QString("%1 before: %2").arg(v->viewKind(), stale.join("; "))));
    }

    QSignalSpy told(ModelChanges::Instance(), &ModelChanges::changed);
    if (path == "worker store") {
        // As the worker stores a read-out or a recalled preset: on its own thread, under the lock.
        std::thread worker([] {
            ModelLocker lock;
            Scramble(5);
            TestSysData().InPairHiLevel[0] = uint8_t(!TestSysData().InPairHiLevel[0]);
            OutLinkGroup[2] = OutLinkGroup[3] = 0;
            TestSysData().OutRole[6] = 0;
        });
        worker.join();
    } else if (path == "file load") {
        {
            ModelLocker lock;
            Scramble(9);
        }
        w.form().QB_File_Menu->OnOpenSiglePreset();
        QTRY_COMPARE(FileLoadBusy.load(), 0);
    } else if (path == "paste") {
        QAction copy, paste;
        copy.setData(QString("0_%1_%2").arg(CHKindOut).arg(1));
        paste.setData(QString("1_%1_%2").arg(CHKindOut).arg(2));
        w.SLOT_CopyPaste_Triggered(&copy);
        w.SLOT_CopyPaste_Triggered(&paste);
        QAction inCopy, inPaste;
        inCopy.setData(QString("0_%1_%2").arg(CHKindIn).arg(5));
        inPaste.setData(QString("1_%1_%2").arg(CHKindIn).arg(3));
        w.SLOT_CopyPaste_Triggered(&inCopy);
        w.SLOT_CopyPaste_Triggered(&inPaste);
    } else if (path == "linked edit in another dialog") {
        // Output 3 follows output 2's edits; its views were not the ones edited.
        w.SLOT_ShowOutputEQDlg(3);
        NumSpin *gain = w.eqDialog(CHKindOut, 3)->Row(4)->GainSpin();
        gain->setValue(gain->value() + 25);
        gain->commitText();
        emit gain->spinValue_Changed();
    } else if (path == "guide end") {
        InModeChangedFlg = 1;
        w.setupSequence()->ApplyPendingSource();
    } else if (path == "input page") {
        // Two input layouts: the first clears the links, the second shows
        // strips that were hidden, their AUX roles free to pick.
        ToCustomFlg = 0;
        PendHiLevelType = 1;
        PendAUXType = 0;
        {
            ModelLocker lock;
            TestSysData().AUXCHNum = 2;
        }
        w.setupSequence()->ApplyInputConfig();
        QVERIFY(w.inputStrip(7)->isHidden());
        {
            ModelLocker lock;
            TestSysData().AUXCHNum = 6;
        }
        w.setupSequence()->ApplyInputConfig();
        QVERIFY(!w.inputStrip(10)->isHidden());
    } else if (path == "layout page") {
        PendOutMode = 2;
        ToCustomFlg = 0;
        w.setupSequence()->ApplyOutputConfig();
    } else if (path == "language switch") {
        SetLanguage::instance()->setLanguage(1);
    } else if (path == "lock change") {
        ModelLocker lock;
        DataLockFlg = 1;
    } else if (path == "edit in another window") {
        EditCHGain(CHKindOut, 2, 111);
        EditCHMute(CHKindIn, 3, false, true);
        ModelLocker lock;
        TestSysData().MasterVolume = 33;
        TestSysData().GenVolume = 44;
        TestSysData().ShutdownDelay = 55;
        TestSysData().RTAChannel = 3;
    } else if (path == "raw write") {
        ModelLocker lock;
        TestCurGroup().Out[2].EQ[4].Gain = 700;
        TestCurGroup().In[3].HLPF.HiFreq = 321;
        TestCurGroup().Out[2].Delay = 999;
        UserGroup[1].Head.Name[0] = 'Q';
        InLinkSet[LinkGain] = 0;
    }
    const QByteArray changed = ModelBytes();
    Deliver();
    QVERIFY(told.count() >= 1);
    QVERIFY2(ModelBytes() == changed, "following the change wrote the model");

    // Every open window shows the model.
    for (ModelView *v : ModelView::Views()) {
        const QStringList unlike = UnlikeModel(v);
        QVERIFY2(
            unlike.isEmpty(),
            qPrintable(QString("%1 after %2 shows another %3").arg(v->viewKind(), path, unlike.join(", "))));
        const QStringList stale = Stale(v);
        QVERIFY2(stale.isEmpty(),
                 qPrintable(QString("%1 after %2: %3").arg(v->viewKind(), path, stale.join("; "))));
    }

    // One edit in an unlinked window changes its own field only.
    if (path == "lock change") return;
    w.SLOT_ShowOutputEQDlg(7);
    EQDlgBase *eq = w.eqDialog(CHKindOut, 7);
    const QByteArray before = ModelBytes();
    NumSpin *g = eq->Row(4)->GainSpin();
    g->setValue(g->value() + 10);
    emit g->spinValue_Changed();
    const QByteArray after = ModelBytes();
    int first = -1, last = -1;
    for (int i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            if (first < 0) first = i;
            last = i;
        }
    const int field = int(reinterpret_cast<const char *>(&CurGroup.Out[7].EQ[4].Gain) -
                          reinterpret_cast<const char *>(&CurGroup));
    QVERIFY2(first >= field && last < field + 2,
             qPrintable(QString("bytes %1..%2 changed").arg(first).arg(last)));
}

// A muted output pasted into a sounding one with the generator open: its row
// shows it muted, and its mute button then sounds the output.
void TestModelViews::generatorMuteAfterPaste()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_Show_SignalGenDlg();
    SignalGenDlg *gen = w.signalGenerator();
    QVERIFY(gen);
    myPushButton *mute = gen->row(2)->muteButton();
    QVERIFY(mute);
    const bool soundingLook = mute->isSelected();
    QAction copy, paste;
    copy.setData(QString("0_%1_%2").arg(CHKindOut).arg(1));
    paste.setData(QString("1_%1_%2").arg(CHKindOut).arg(2));
    w.SLOT_CopyPaste_Triggered(&copy);
    w.SLOT_CopyPaste_Triggered(&paste);
    QCOMPARE(int(CurGroup.Out[2].SoundOn), 0);
    QTRY_VERIFY(mute->isSelected() != soundingLook);
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[2].SoundOn), 1);
}

// With the model changed by another path and no idle pass between, Up on a
// box starts from the stored value, not from what the box showed.
void TestModelViews::stepStartsFromStoredValue()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_ShowOutputEQDlg(1);
    EQDlgBase *eq = w.eqDialog(CHKindOut, 1);
    NumSpin *gain = eq->Row(3)->GainSpin();
    QApplication::setActiveWindow(eq);
    gain->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(gain->hasFocus());
    qApp->installEventFilter(&w); // the keys go through the main window, as in the program
    {
        ModelLocker lock;
        TestCurGroup().Out[1].EQ[3].Gain = 650;
    }
    QTest::keyClick(gain, Qt::Key_Up);
    qApp->removeEventFilter(&w);
    QCOMPARE(int(CurGroup.Out[1].EQ[3].Gain), 651);
}

// A filter switched off by its slope or its type shows its switch off, like
// one at its end frequency.
void TestModelViews::filterOffBySlopeShowsOff()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    {
        ModelLocker lock;
        TestCurGroup().Out[0].HLPF.HiFreq = 120;
        TestCurGroup().Out[0].HLPF.HiOct = 8;
        TestCurGroup().Out[0].HLPF.LoFreq = 9000;
        TestCurGroup().Out[0].HLPF.LoOct = 2;
        TestCurGroup().Out[0].HLPF.LoType = 3; // a damaged type, as only a file could bring
        ModelOutOfRangeOnPurpose();
        TestCurGroup().Out[1].HLPF.HiFreq = 120;
        TestCurGroup().Out[1].HLPF.HiOct = 2;
        TestCurGroup().Out[1].HLPF.HiType = 1;
    }
    w.SLOT_ShowOutputHLPFDlg(0);
    w.SLOT_ShowOutputHLPFDlg(1);
    auto toggle = [&](int ch, const char *name) {
        return w.crossoverDialog(CHKindOut, ch)->findChild<myPushButton *>(name);
    };
    QVERIFY(toggle(0, "QB_HiFreq_switch") && toggle(0, "QB_LoFreq_switch"));
    QVERIFY(toggle(0, "QB_HiFreq_switch")->isSelected());  // slope 8
    QVERIFY(toggle(0, "QB_LoFreq_switch")->isSelected());  // type 3
    QVERIFY(!toggle(1, "QB_HiFreq_switch")->isSelected()); // a working filter
}

void TestModelViews::headerOverStrips_data()
{
    QTest::addColumn<QString>("path");
    for (const char *p : {"guide end", "read-out", "layout page", "input count", "resize", "language switch"})
        QTest::newRow(p) << QString(p);
}

// After each re-layout the header rows' column titles stand over their strips'
// controls as after a plain resize of a shown window, and the strips fill their panes.
void TestModelViews::headerOverStrips()
{
    QFETCH(QString, path);
    if (path == "guide end") {
        // Few inputs, so the pane keeps its height whatever strips it shows, and
        // the optical input off: its strip has never been laid out.
        ModelLocker lock;
        TestSysData().SourceEnable[0] = 0;
        TestSysData().SourceEnable[4] = 0;
        TestSysData().HiLevelCHNum = 4;
    }
    Zentor w;
    w.resize(1280, 720);
    if (path == "guide end") w.RefreshAllCtrls(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Where the columns stand in a window laid out at rest (measured once).
    static QList<int> good;
    if (good.isEmpty()) {
        Zentor ref;
        ref.resize(1280, 720);
        ref.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ref));
        ref.SLOT_ResetInCtrl_Postion();
        ref.SLOT_ResetOutCtrl_Postion();
        good = TitleOffsets(ref);
    }

    if (path == "guide end") {
        QTRY_VERIFY(SameColumns(TitleOffsets(w), good));
        QVERIFY(w.inputStrip(0)->isHidden());
        // The guide's pages stand over the hidden window. The source page turns
        // the optical input on; the input step shows the window and lays the strips
        // out 100 ms later, by then behind the next page.
        w.hide();
        {
            ModelLocker lock;
            TestSysData().SourceEnable[0] = 1;
        }
        InModeChangedFlg = 1;
        w.setupSequence()->ApplyInputConfig();
        w.hide();
        QTRY_VERIFY(!w.inputStrip(0)->isHidden() &&
                    w.inputStrip(0)->width() == w.form().InputWidgetContents->width());
        // The pane's size did not change: showing the window places nothing again.
        w.ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    } else if (path == "read-out") {
        w.SLOT_ReDataOver(false);
    } else if (path == "layout page") {
        // From 16 outputs to 5: the output pane loses its scroll bar.
        PendOutMode = 0;
        ToCustomFlg = 1;
        {
            ModelLocker lock;
            TestSysData().OutCHNum = 16;
        }
        w.setupSequence()->ApplyOutputConfig();
        QTRY_VERIFY(StripsOffWidth(w).isEmpty());
        {
            ModelLocker lock;
            TestSysData().OutCHNum = 5;
        }
        w.setupSequence()->ApplyOutputConfig();
    } else if (path == "input count") {
        InModeChangedFlg = 1;
        w.setupSequence()->ApplyInputConfig();
    } else if (path == "resize") {
        w.resize(1500, 800);
    } else if (path == "language switch") {
        SetLanguage::instance()->setLanguage(1);
    }
    QTRY_VERIFY2(SameColumns(TitleOffsets(w), good),
                 qPrintable(QString("offsets %1, at rest %2").arg(Text(TitleOffsets(w)), Text(good))));
    QTRY_VERIFY2(StripsOffWidth(w).isEmpty(), qPrintable(StripsOffWidth(w).join("; ")));
    MaybeSaveGrab(&w, "header-" + QString(path).replace(' ', '-'));
}

// A guide page shows the installer's pick until the stored value it started
// from changes; an unrelated change leaves the pick alone.
void TestModelViews::setupPagesFollowStoredValues()
{
    {
        ModelLocker lock;
        TestSysData().SourceEnable[3] = TestSysData().SourceEnable[4] = 1;
        TestSysData().HiLevelType = 0;
        TestSysData().AUXType = 0;
        TestSysData().OutModeType = 0;
        TestSysData().OutCHNum = 6;
    }
    ModelChanges::Settle();
    HiAUX_SelectDlg type;
    type.show();
    SetOutputModeDlg layout;
    layout.show();
    ChannelCustomDlg count;
    count.SetCustomType(4);
    count.show();
    QVERIFY(type.hiTile(2) && layout.tile(3));
    QTest::mouseClick(type.hiTile(2), Qt::LeftButton);
    QTest::mouseClick(layout.tile(3), Qt::LeftButton);
    count.ui.QCombo_Out_CH->setCurrentIndex(count.ui.QCombo_Out_CH->findText("8"));
    {
        ModelLocker lock;
        TestSysData().MasterVolume = int16_t(TestSysData().MasterVolume + 1);
    }
    Deliver();
    QCOMPARE(type.selectedHiLevel(), 2);
    QCOMPARE(layout.selectedLayout(), 3);
    QCOMPARE(count.ui.QCombo_Out_CH->currentText(), QString("8"));
    {
        ModelLocker lock;
        TestSysData().HiLevelType = 5;
        TestSysData().OutModeType = 7;
        TestSysData().OutCHNum = 10;
    }
    Deliver();
    QCOMPARE(type.selectedHiLevel(), 5);
    QVERIFY(type.hiTile(5)->isSelected() && !type.hiTile(2)->isSelected());
    QCOMPARE(layout.selectedLayout(), 7);
    QVERIFY(layout.tile(7)->isSelected() && !layout.tile(3)->isSelected());
    QCOMPARE(count.ui.QCombo_Out_CH->currentText(), QString("10"));
}

QTEST_MAIN(TestModelViews)
#include "tst_model_views.moc"
