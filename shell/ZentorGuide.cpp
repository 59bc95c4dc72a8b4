// The main window after a read-out, a load or the lock dialog: the full
// refresh, the set-up guide's steps, applying a configuration, the lock
// overlays, and the window's own mouse and show handling.
#include "shell/Zentor.h"

#include "channels/DelayDlg.h"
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
#include "setup/CH_LinkDlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/MainGain_Dlg.h"
#include "setup/SetupSequence.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/SetLanguage.h"
#include "tools/MCUPresetDlg.h"
#include "tools/UpgradeDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/LinkReady.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

void Zentor::WireGuide()
{
    SetupSequence *seq = setupSeq;
    connect(seq, &SetupSequence::closeChildDlgs, this, &Zentor::CloseChildWindows);
    connect(seq, &SetupSequence::showMainWindow, this, &Zentor::ShowMainWindow);
    // A set-up page opens over the main window (modal), which stays shown:
    // hidden and shown again, a window that the window manager had minimised
    // and restored would come back minimised. At the first run the window is
    // still hidden and the guide's pages stand alone.
    connect(seq, &SetupSequence::resetMQ, this, &Zentor::SLOT_ResetMQ);
    // The strips follow the model's change signal; delivered now, so that what
    // follows and the layout find strips that already show the new layout.
    connect(seq, &SetupSequence::inputConfigApplied, this, [this](bool custom) {
        ModelChanges::Flush();
        // Which strips show is the layout's, not a stored value; a strip's role
        // button follows its own show and hide.
        UpdateInputVisible();
        if (custom)
            for (InputDlg *s : inStrips)
                if (s) s->ShowCustomLayoutLook();
        FinishInputLayout();
    });
    connect(seq, &SetupSequence::outputConfigApplied, this, [this] {
        ModelChanges::Flush();
        FinishOutputLayout();
    });
    connect(seq, &SetupSequence::checkInputChannelHeight, this, &Zentor::SLOT_CheckInputChannel_Hight);
    connect(seq, &SetupSequence::resetStripPositions, this, [this] {
        SLOT_ResetInCtrl_Postion();
        SLOT_ResetOutCtrl_Postion();
    });

    connect(inTitle, &InputTitleDlg::InputType_Clicked, this, &Zentor::SLOT_Show_InputTypeSelect_Dlg);
    connect(outTitle, &OutputTitleDlg::OutputType_Clicked, this, &Zentor::SLOT_Show_OutputModeSelect_Dlg);
    // The guide's sequence decides whether a transfer's end continues it.
    connect(loadDlg, &LoadDisplayDlg::showOutputModeDlg, seq, &SetupSequence::ContinueAfterTransfer);
    connect(ui.QB_Option_Menu, &OptionsMenuBtn::openGuideDlg, this, &Zentor::SLOT_Show_First_GuideDlg);
    // After the window's own language handler, which gives the button its unlocked text.
    connect(SetLanguage::instance(), &SetLanguage::LanguageChaned, this, &Zentor::RetranslateLock);
}

// ---- read-out and full refresh -----------------------------------------------

void Zentor::SLOT_ReDataOver(bool mGuide)
{
    // A recalled preset without a name: the roles decide again and the whole tuning goes down.
    if (PresetTransferFlg) ReapplyRolesForDownload();
    FollowWholeTuning(RecallAppliedFlg.load() ? WholeTuning::PresetRecall : WholeTuning::ReadOut);
    ShowWholeTuning(mGuide);
}

void Zentor::ShowWholeTuning(bool mGuide)
{
    uint8_t closeGuide;
    {
        ModelLocker lock;
        closeGuide = SysData.CloseGuideFlg;
    }
    WriteCloseGuideFlg(closeGuide != 0);
    ShowGuideFlg = closeGuide == 0 ? 1 : 0;
    if (closeGuide != 0)
        if (AudioSetDlg *page = setupSeq->guidePage()) page->close();

    UpdateLockState();
    RefreshAllCtrls(mGuide);
    SLOT_Show_CurEffName();
}

void Zentor::ShowRepairs(quint32 inputs, quint32 outputs, bool system)
{
    // Runs of channels as one range, and a short list: the box is small.
    QStringList parts;
    const auto runs = [&parts](quint32 mask, int count, const QString &kind) {
        for (int ch = 0; ch < count; ++ch) {
            if (!(mask >> ch & 1u)) continue;
            int last = ch;
            while (last + 1 < count && (mask >> (last + 1) & 1u)) ++last;
            parts << kind.arg(last == ch ? QString::number(ch + 1)
                                         : QStringLiteral("%1-%2").arg(ch + 1).arg(last + 1));
            ch = last;
        }
    };
    runs(inputs, InCHCount, tr("输入%1"));
    runs(outputs, OutCHCount, tr("输出%1"));
    if (system) parts << tr("系统设置");
    if (parts.isEmpty()) return;
    constexpr int MaxParts = 4;
    if (parts.size() > MaxParts) {
        parts = parts.mid(0, MaxParts);
        parts << QStringLiteral("…");
    }
    ShowMsgBox(tr("处理器中有超出范围的数据，已修正并写回：%1").arg(parts.join(QStringLiteral(", "))), 1, 0,
               0);
}

void Zentor::ShowPresetEmpty(int preset)
{
    ShowMsgBox(tr("预置%1是空的，没有调用。").arg(preset), 1, 0, 2200);
}

void Zentor::RefreshAllCtrls(bool mGuide)
{
    // The automatic start after a read-out or a load: skipped once after a load.
    if (mGuide) setupSeq->ShowFirstGuide();

    // Every open window follows the model's change signal; delivered now, so
    // that the layout below places strips that already show the model.
    ModelChanges::Flush();

    inRefreshOnly = true;
    ApplyInputConfig();
    outRefreshOnly = true;
    ApplyOutputConfig();
    // Laid out at once as well: the window may be on screen already.
    SLOT_ResetInCtrl_Postion();
    SLOT_ResetOutCtrl_Postion();

    emit refreshed();
}

void Zentor::SLOT_PresetFile_Func(bool mFlag)
{
    const LinkMark link;
    SLOT_showProcessBar();
    // The overlay's loop may outlast the link: no guide for a processor that is gone.
    if (mFlag && !link.changed()) RefreshAllCtrls(true);
}

// ---- the guide ------------------------------------------------------------------

void Zentor::SLOT_Show_First_GuideDlg()
{
    // Asked for (the options menu, a first run): a load's one-shot skip is
    // only for the automatic start that follows the load.
    DataLoadedFlg = 0;
    setupSeq->ShowFirstGuide();
}

void Zentor::SLOT_Show_InputTypeSelect_Dlg()
{
    setupSeq->ShowInputTypeSelect();
}

void Zentor::SLOT_Show_OutputModeSelect_Dlg()
{
    setupSeq->ShowOutputModeSelect();
}

void Zentor::SaveCloseGuideFlg()
{
    setupSeq->SaveCloseGuideFlg();
}

void Zentor::ShowMainWindow()
{
    // Shown and active after every page, however it was minimised or
    // restored meanwhile. The minimised mark goes first: a window shown with
    // it set is mapped minimised again.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isHidden()) show();
    raise();
    activateWindow();
    // A page may have changed the layout: the running light starts again.
    SLOT_ResetMQ();
}

// ---- configuration apply ---------------------------------------------------------

void Zentor::ApplyInputMode()
{
    setupSeq->ApplyInputMode();
}

void Zentor::ApplyInputConfig()
{
    if (inRefreshOnly) {
        inRefreshOnly = false;
        UpdateInputVisible();
        FinishInputLayout();
        return;
    }
    // Emits inputConfigApplied, which shows the strips of the layout and lays them out.
    setupSeq->ApplyInputConfig();
}

void Zentor::ApplyOutputConfig()
{
    if (outRefreshOnly) {
        outRefreshOnly = false;
        FinishOutputLayout();
        return;
    }
    setupSeq->ApplyOutputConfig();
}

void Zentor::FinishInputLayout()
{
    for (int k = 0; k < AnalogPairCount; ++k) {
        const bool shown = CH_LinkDlg::IsPairShown(CHKindIn, k) && !inStrips[3 + 2 * k]->isHidden();
        if (shown) inCaptions[k]->UpdateLinkName();
        inCaptions[k]->setVisible(shown);
    }
    HideInFrame();
    QTimer::singleShot(100, this, &Zentor::SLOT_ResetInCtrl_Postion);
}

void Zentor::FinishOutputLayout()
{
    int count;
    {
        ModelLocker lock;
        count = SysData.OutCHNum;
    }
    for (int i = 0; i < OutCHCount; ++i) outStrips[i]->setVisible(i < count);
    for (int k = 0; k < AnalogPairCount; ++k) {
        const bool shown = CH_LinkDlg::IsPairShown(CHKindOut, k);
        if (shown) outCaptions[k]->UpdateLinkName();
        outCaptions[k]->setVisible(shown);
    }
    HideOutFrame();
    QTimer::singleShot(100, this, &Zentor::SLOT_ResetOutCtrl_Postion);
}

// ---- data lock -----------------------------------------------------------------

void Zentor::RetranslateLock()
{
    ui.QBtn_Encry->setText(DataLockFlg ? tr("解密") : tr("加密"));
    inLockLabel->setText(tr("数据已加密"));
    outLockLabel->setText(tr("数据已加密"));
}

void Zentor::UpdateLockState()
{
    RetranslateLock();
    // An open lock dialog offers the other state's buttons now: it goes.
    if (lockDlg && lockDlg->opensLocked() != (DataLockFlg != 0)) lockDlg->reject();
    if (!DataLockFlg) {
        inLockLabel->hide();
        outLockLabel->hide();
        return;
    }
    {
        ModelLocker lock;
        SelInCH = -1;
        SelOutCH = -1;
    }
    // A control under the covers keeps no focus: keys and the wheel would still step it. The
    // window's own focus child counts too: it gets the focus back when the window is active again.
    bool covered = false;
    for (QWidget *f : {QApplication::focusWidget(), focusWidget()})
        if (f && (ui.InputWidgetContents->isAncestorOf(f) || ui.OutputWidgetContents->isAncestorOf(f))) {
            f->clearFocus();
            covered = true;
        }
    // The window keeps it: given back on activation, it would go to the next
    // control that takes focus, the panes themselves.
    if (covered) setFocus(Qt::OtherFocusReason);
    inLockLabel->setGeometry(0, 0, ui.InputWidgetContents->width(), inLockHeight);
    outLockLabel->setGeometry(0, 0, ui.OutputWidgetContents->width(), outLockHeight);
    for (QLabel *l : {inLockLabel, outLockLabel}) {
        l->show();
        l->raise();
    }
    CloseChildWindows();
    HideInFrame();
    HideOutFrame();
}

void Zentor::CloseChildWindows()
{
    setupSeq->ClosePages();
    if (signalGen) signalGen->on_QB_CloseDlg_clicked();
    // Any of them may be in one of its own handlers or questions: closed now,
    // deleted once no loop is on the stack.
    auto drop = [](auto &slot) {
        QWidget *w = slot;
        slot = nullptr;
        DeleteWindowLater(w);
    };
    drop(mixerDlg);
    drop(advancedDlg);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<UpgradeDlg *>(w)) DeleteWindowLater(d);
    setupSeq->CloseSourceDlgs();
    presetDlg->ClosePresetDlg();
    drop(sheetDlg);
    for (auto &d : inEQ) drop(d);
    for (auto &d : outEQ) drop(d);
    for (auto &d : inXover) drop(d);
    for (auto &d : outXover) drop(d);
    drop(delayDlg);
    inTitle->On_CloseSetLink();
    outTitle->On_CloseSetLink();
}

void Zentor::on_QBtn_Encry_clicked()
{
    if (RefusedWhileReading(this)) return;
    auto *dlg = new EncryPwd_Dlg(nullptr);
    lockDlg = dlg;
    // The lock, unlock or clear chosen is written only onto the tuning and
    // the processor the dialog was opened for.
    AskLoop ask("lock dialog", this);
    ask.run(dlg, [this, dlg] {
        dlg->Apply();
        UpdateLockState();
        if (dlg->isDataCleared() && !USBConnected) RefreshAllCtrls(false);
    });
    DeleteWindowLater(dlg);
    lockDlg = nullptr;
}

// ---- the window's own events -------------------------------------------------------

void Zentor::mousePressEvent(QMouseEvent *event)
{
    // The drag and resize start is the frame's (its event filter sees the press first).
    const QPoint p = event->pos();
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (!ActiveInList.isEmpty()) {
        const int W = inStrips[ActiveInList.first()]->width() - 1;
        if (p.x() <= W && p.x() > 40) {
            for (int n = 0; n < InCHCount - 1; ++n) {
                if (!inStrips[n]->hasFocus()) continue;
                bool role = n < 3;
                if (!role) {
                    ModelLocker lock;
                    role = SysData.InRole[n - 3] != 0;
                }
                if (!role) continue;
                if (right) SLOT_Show_InCopyPasteMenu(n, event->globalPos());
                if (left) SLOT_InputAnimationFrame(n);
                break;
            }
        }
        if (!ActiveOutList.isEmpty()) {
            const int w = outStrips[ActiveOutList.first()]->width();
            if (p.x() > W + 238 && p.x() < W + 238 + w) {
                for (int n = 0; n < OutCHCount; ++n) {
                    if (!outStrips[n]->hasFocus()) continue;
                    bool role;
                    {
                        ModelLocker lock;
                        role = SysData.OutRole[n] != 0;
                    }
                    if (!role) continue;
                    if (right) SLOT_Show_OutCopyPasteMenu(n, event->globalPos());
                    if (left) SLOT_OutputAnimationFrame(n);
                    break;
                }
            }
        }
    }
    // A left press anywhere closes the link settings, except the one that
    // follows opening them from a channel's menu.
    if (left && !linkMenuFlg) {
        inTitle->On_CloseSetLink();
        outTitle->On_CloseSetLink();
    }
    linkMenuFlg = false;
    QDialog::mousePressEvent(event);
}

void Zentor::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    QDialog::showEvent(event);
}
