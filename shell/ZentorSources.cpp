// The main window's sources and levels: the main and mix source, the level
// replies, the input strips' visibility by source and pair, the pair
// switches, the language change, and copy and paste of whole channels.
#include "shell/Zentor.h"

#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "setup/AudioMix.h"
#include "setup/AudioSetDlg.h"
#include "setup/CH_LinkDlg.h"
#include "setup/MainGain_Dlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/NumLabel.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

constexpr int SourceGuardMs = 3000; // a level reply may still report the old source this long
constexpr int PlayingSourceEntry = 51;

enum CopyPasteCommand
{
    CmdCopy = 0,
    CmdPaste = 1,
    CmdLink = 2,
    CmdMixer = 3
};

} // namespace

void Zentor::WireSources()
{
    sourceSwitchTimer = new QTimer(this);
    sourceSwitchTimer->setSingleShot(true);
    sourceSwitchTimer->setInterval(SourceGuardMs);
    connect(sourceSwitchTimer, &QTimer::timeout, this, [this] { sourceGuard = false; });

    for (int i = 0; i < 11; ++i) {
        if (i < 3) sourceIcons[i]->id = i;
        connect(sourceIcons[i], &NumLabel::doubleClicked, this, &Zentor::SLOT_Changed_InputSource);
    }
    ShowPairSwitches();
    for (myPushButton *b : pairSwitch)
        connect(b, &QPushButton::clicked, this, &Zentor::SLOT_HiLevel_AUX_Switch_Func);

    for (InputDlg *s : inStrips)
        if (s) connect(s, &InputDlg::rightButtonClicked, this, &Zentor::SLOT_Show_InCopyPasteMenu);
    for (OutputDlg *s : outStrips)
        connect(s, &OutputDlg::rightButtonClicked, this, &Zentor::SLOT_Show_OutCopyPasteMenu);

    connect(mainGain, &MainGain_Dlg::openAudioMixDlg, this, &Zentor::SLOT_OpenAudioMixDlg);
    connect(mainGain, &MainGain_Dlg::showInputSource, this, &Zentor::SLOT_OpenInputSourceDlg);
    connect(mainGain, &MainGain_Dlg::resetMQ, this, &Zentor::SLOT_ResetMQ);
    connect(setupSeq, &SetupSequence::mainSourceSwitched, this, &Zentor::OnMainSourceSwitched);
    connect(setupSeq, &SetupSequence::mixSourceChanged, this, &Zentor::SLOT_AudioMix_Changed);
}

// ---- main and mix source ----------------------------------------------------

void Zentor::SetMainSource(int mSourceID)
{
    if (SetMainSourceModel(mSourceID)) OnMainSourceSwitched();
}

void Zentor::OnMainSourceSwitched()
{
    // Until the processor has followed, its level replies still name the old source.
    sourceGuard = true;
    sourceSwitchTimer->start();
    ModelChanges::Flush(); // the source windows show the switch before the icons are drawn
    RepaintSourceIcons();
    SLOT_ResetMQ();
}

void Zentor::RepaintSourceIcons()
{
    for (NumLabel *icon : sourceIcons) icon->update();
}

void Zentor::SLOT_Changed_InputSource(int mSourceID)
{
    if (mSourceID < 0 || mSourceID > 4 || mSourceID == MainSourceNow()) return;
    SetMainSource(mSourceID); // the source windows follow the model's change
}

void Zentor::SLOT_ReLampDataOver()
{
    if (rta && !rta->isHidden()) rta->UpdateLampData();
    for (InputDlg *s : inStrips)
        if (s && !s->isHidden()) s->UpdateSignalLamp();
    int playing;
    {
        ModelLocker lock;
        // A short reply leaves an older value behind: it says nothing of the source.
        if (LampDataLength <= PlayingSourceEntry) return;
        playing = LampData[PlayingSourceEntry];
        if (playing == CurSourceID || sourceGuard) return;
        // Only shown: SysData keeps what the user chose. The master pane and
        // the source windows follow it.
        CurSourceID = playing;
    }
    ModelChanges::Flush();
    RepaintSourceIcons();
    SLOT_ResetMQ();
}

void Zentor::SLOT_OpenInputSourceDlg()
{
    setupSeq->OpenInputSourceDlg();
}

void Zentor::SLOT_InputSource_Changed()
{
    setupSeq->InputSourceChanged();
}

void Zentor::SLOT_InputSource_Close()
{
    DeleteWindowLater(setupSeq->inputSourceDlg());
}

void Zentor::SLOT_OpenAudioMixDlg()
{
    setupSeq->OpenAudioMixDlg();
}

void Zentor::SLOT_AudioMix_Changed()
{
    // The master pane follows the mix source itself.
    SLOT_ResetMQ();
}

void Zentor::SLOT_AudioMix_Close()
{
    DeleteWindowLater(setupSeq->audioMixDlg());
}

// ---- input visibility and the analogue pairs ---------------------------------

void Zentor::UpdateInputVisible()
{
    SYS_Data sys;
    bool fixed[AnalogPairCount];
    bool rolePair[AnalogPairCount];
    {
        ModelLocker lock;
        sys = SysData;
        for (int k = 0; k < AnalogPairCount; ++k) {
            fixed[k] = Check_InPair_Template(k);
            rolePair[k] = Check_Role_Pair(sys.InRole[2 * k], sys.InRole[2 * k + 1]);
        }
    }
    const bool hi = sys.SourceEnable[3] != 0;
    const bool aux = sys.SourceEnable[4] != 0;
    const int pairs = ((hi ? sys.HiLevelCHNum : 0) + (aux ? sys.AUXCHNum : 0)) / 2;
    const bool freeSwitch = hi && aux && sys.HiLevelType == 0 && sys.AUXType == 0;
    for (int k = 0; k < AnalogPairCount; ++k) {
        if (k < 3) {
            inStrips[k]->setVisible(sys.SourceEnable[k] != 0);
            sourceIcons[k]->setVisible(sys.SourceEnable[k] != 0);
        }
        const bool shown = (sys.InPairHiLevel[k] ? hi : aux) && k < pairs;
        QWidget *pair[] = {inStrips[3 + 2 * k], inStrips[4 + 2 * k], pairSwitch[k], sourceIcons[3 + k]};
        for (QWidget *w : pair) w->setVisible(shown);
        CH_LinkDlg *caption = inCaptions[k];
        if (fixed[k]) {
            pairSwitch[k]->setEnabled(false);
            if (shown) caption->UpdateLinkName();
            // A caption names the strips beside it: none for a hidden pair.
            caption->setVisible(shown && rolePair[k]);
        } else {
            pairSwitch[k]->setEnabled(freeSwitch);
            caption->hide();
        }
    }
}

void Zentor::CountInputPairs()
{
    const QPair<int, int> shown = CountShownPairs();
    TuningEdit edit; // the counts are the tuning's layout
    edit.System().HiLevelCHNum = uint8_t(shown.first);
    edit.System().AUXCHNum = uint8_t(shown.second);
}

QPair<int, int> Zentor::CountShownPairs()
{
    int hiCount = 0;
    int auxCount = 0;
    {
        ModelLocker lock;
        for (int k = 0; k < AnalogPairCount; ++k) {
            if (pairSwitch[k]->isHidden()) continue;
            (SysData.InPairHiLevel[k] ? hiCount : auxCount) += 2;
        }
    }
    HiLevelConfigFlg = hiCount > 0;
    AUXConfigFlg = auxCount > 0;
    return {hiCount, auxCount};
}

void Zentor::SLOT_HiLevel_AUX_Switch_Func()
{
    const QObject *from = sender();
    if (!from) return;
    for (int k = 0; k < AnalogPairCount; ++k) {
        if (pairSwitch[k]->objectName() != from->objectName()) continue;
        const bool hiLevel = !pairSwitch[k]->isSelected();
        {
            // A pair's source is the tuning's layout: nothing while it is locked.
            TuningEdit edit;
            if (!edit) return;
            edit.System().InPairHiLevel[k] = hiLevel ? 1 : 0;
        }
        pairSwitch[k]->setSelected(hiLevel, true);
        CountInputPairs();
        return;
    }
}

ModelChangeSet Zentor::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::Of(ModelChangeSet::Head) |
           ModelChangeSet::Of(ModelChangeSet::Language);
}

void Zentor::FollowModelChanges(const ModelChangeSet &changed)
{
    if (!pairSwitch[0]) return; // still being built
    if (changed.has(ModelChangeSet::System)) ShowPairSwitches();
    // The tuning's name shows only while a processor is linked; the link's end clears it.
    if ((changed.has(ModelChangeSet::Head) || changed.has(ModelChangeSet::Language)) && USBConnected.load())
        SLOT_Show_CurEffName();
}

void Zentor::ShowPairSwitches()
{
    SYS_Data sys;
    bool fixed[AnalogPairCount];
    {
        ModelLocker lock;
        sys = SysData;
        for (int k = 0; k < AnalogPairCount; ++k) fixed[k] = Check_InPair_Template(k);
    }
    const bool freeSwitch =
        sys.SourceEnable[3] && sys.SourceEnable[4] && sys.HiLevelType == 0 && sys.AUXType == 0;
    for (int k = 0; k < AnalogPairCount; ++k) {
        const bool hiLevel = sys.InPairHiLevel[k] != 0;
        pairSwitch[k]->setSelected(hiLevel, true);
        pairSwitch[k]->setEnabled(!fixed[k] && freeSwitch);
        // The icons name the pairs' sources: a double click sends what they show.
        NumLabel *icon = sourceIcons[3 + k];
        const QPixmap &pic = sourcePics[hiLevel ? 3 : 4];
        icon->setPixmap(pic);
        icon->id = hiLevel ? 3 : 4;
        icon->setGeometry(0, icon->y(), pic.width(), pic.height());
        icon->update();
    }
}

// ---- language, preset caption, progress overlay --------------------------------

void Zentor::OnLanguageChanged()
{
    InitCHName();
    ui.retranslateUi(this);
    ui.QB_Option_Menu->Retranslate();
    ui.QB_File_Menu->Retranslate();
    mainGain->Retranslate();
    presetDlg->Retranslate();
    inTitle->Retranslate(false);
    outTitle->Retranslate();
    for (int c = 0; c < InCHCount - 1; ++c) {
        inStrips[c]->Retranslate();
        if (EQDlgBase *d = eqDialog(CHKindIn, c)) d->Retranslate();
        if (HLPFDlgBase *d = crossoverDialog(CHKindIn, c)) d->Retranslate();
    }
    for (int k = 0; k < AnalogPairCount; ++k) {
        inCaptions[k]->Retranslate();
        outCaptions[k]->Retranslate();
    }
    for (int c = 0; c < OutCHCount; ++c) {
        outStrips[c]->Retranslate();
        if (EQDlgBase *d = eqDialog(CHKindOut, c)) d->Retranslate();
        if (HLPFDlgBase *d = crossoverDialog(CHKindOut, c)) d->Retranslate();
    }
    if (delayDialog()) delayDialog()->Retranslate();
    if (rta) rta->Retranslate();
    for (NumLabel *icon : sourceIcons) icon->setToolTip(tr("双击切换主音源"));
    ui.QBtn_Encry->setText(DataLockFlg.load() ? tr("解密") : tr("加密"));
    inLockLabel->setText(tr("数据已加密"));
    outLockLabel->setText(tr("数据已加密"));
    if (AudioSetDlg *d = setupSeq->inputSourceDlg()) d->Retranslate(true);
    if (AudioMix *d = setupSeq->audioMixDlg()) d->Retranslate();
    if (signalGenerator()) signalGenerator()->Retranslate();
}

void Zentor::SLOT_Show_CurEffName()
{
    QString name;
    {
        ModelLocker lock;
        name = BufToQString(CurGroup.Head.Name, sizeof CurGroup.Head.Name);
    }
    if (name.isEmpty() || name == CustomName) name = tr("自定义");
    ui.QLabel_CurEffName->setText(tr("当前音效：") + name);
}

void Zentor::SLOT_showProcessBar()
{
    // Queued: the worker may be gone by now.
    DataCommunication *w = worker();
    if (!w) return;
    loadDlg->setMaxRange(w->GetProcessMax());
    // A second transfer while the overlay is up: it only takes the new total.
    if (overlayRunning) return;
    AudioSetDlg *guide = setupSeq->guidePage();
    QWidget *covered = isHidden() && guide ? static_cast<QWidget *>(guide) : this;
    loadDlg->setCoveredWindow(covered);
    loadDlg->SetShadeRect(covered->geometry());
    auto *fadeIn = new QPropertyAnimation(loadDlg, "windowOpacity", loadDlg);
    fadeIn->setDuration(300);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    QPointer<QPropertyAnimation> running(fadeIn);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    overlayRunning = true;
    // It closes itself when the transfer is complete (or its watchdog gives up).
    AskLoop ask("loading overlay", nullptr);
    ask.show(loadDlg);
    overlayRunning = false;
    if (running) running->stop();
}

// ---- channel context menu, copy and paste --------------------------------------

void Zentor::SLOT_Show_InCopyPasteMenu(int mRoute, QPoint mPos)
{
    SLOT_InputAnimationFrame(mRoute);
    ShowCopyPasteMenu(CHKindIn, mRoute, mPos);
}

void Zentor::SLOT_Show_OutCopyPasteMenu(int mRoute, QPoint mPos)
{
    SLOT_OutputAnimationFrame(mRoute);
    ShowCopyPasteMenu(CHKindOut, mRoute, mPos);
}

void Zentor::ShowCopyPasteMenu(int mKind, int mRoute, QPoint mPos)
{
    const bool locked = DataLockFlg.load() != 0;
    auto *menu = new QMenu(this);
    menu->setObjectName("CopyPasteMenu");
    const auto add = [&](int code, const QString &text, const QString &icon) {
        QAction *a = icon.isEmpty() ? menu->addAction(text) : menu->addAction(QIcon(icon), text);
        a->setData(QString("%1_%2_%3").arg(code).arg(mKind).arg(mRoute));
        return a;
    };
    QAction *copy = add(CmdCopy, tr("复制(Ctrl+C)"), ThemePath + "Menu_ico/Copy_ico");
    QAction *paste = add(CmdPaste, tr("粘贴(Ctrl+V)"), ThemePath + "Menu_ico/Paste_ico");
    add(CmdLink, tr("联调设置"), QString());
    add(CmdMixer, tr("混音混频"), QString());
    copy->setEnabled(!locked);
    paste->setEnabled(!locked && clipboardFilled(mKind));
    // One menu per right click, gone once it has closed.
    QPointer<QMenu> alive(menu);
    AskLoop ask("channel menu", this);
    ask.run(menu, mPos, [this](QAction *a) { SLOT_CopyPaste_Triggered(a); });
    delete alive.data();
}

bool Zentor::RefuseLockedPaste()
{
    if (!DataLockFlg.load()) return false;
    ShowLockedRefusal(this);
    return true;
}

void Zentor::CopySelCH()
{
    const int selIn = ShownSelection(CHKindIn);
    const int selOut = ShownSelection(CHKindOut);
    if (selIn != -1 && Copy_CHData(CHKindIn, selIn)) inClipFilled = true;
    if (selOut != -1 && Copy_CHData(CHKindOut, selOut)) outClipFilled = true;
}

void Zentor::PasteSelCH()
{
    const int selIn = ShownSelection(CHKindIn);
    const int selOut = ShownSelection(CHKindOut);
    const bool in = selIn != -1 && inClipFilled;
    const bool out = selOut != -1 && outClipFilled;
    if ((in || out) && RefuseLockedPaste()) return;
    // The pasted channels' windows follow the model's change.
    if (in) Paste_CHData(CHKindIn, selIn);
    if (out) Paste_CHData(CHKindOut, selOut);
    ModelChanges::Flush(); // shown before the key's handling ends
}

void Zentor::SLOT_CopyPaste_Triggered(QAction *mAct)
{
    if (!mAct) return;
    const QStringList parts = mAct->data().toString().split('_');
    if (parts.size() != 3) return;
    bool ok[3];
    const int cmd = parts[0].toInt(&ok[0]);
    const int kind = parts[1].toInt(&ok[1]);
    const int ch = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || (kind != CHKindIn && kind != CHKindOut)) return;
    switch (cmd) {
    case CmdCopy:
        if (RefuseLockedPaste()) return;
        if (Copy_CHData(kind, ch)) (kind == CHKindIn ? inClipFilled : outClipFilled) = true;
        break;
    case CmdPaste:
        if (RefuseLockedPaste()) return;
        // The menu waits for the user: a read-out meanwhile may have laid the strip away.
        if (!StripShown(kind, ch)) return;
        Paste_CHData(kind, ch);
        ModelChanges::Flush(); // shown before the menu's handling ends
        break;
    case CmdLink:
        linkMenuFlg = true;
        if (kind == CHKindIn)
            inTitle->on_QB_SetLink_clicked();
        else
            outTitle->on_QB_SetLink_clicked();
        break;
    case CmdMixer:
        SLOT_Show_MixIput_Dlg();
        break;
    default:
        break;
    }
}
