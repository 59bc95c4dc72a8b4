/*
 * Shows five source buttons and turns a click into a pending choice in the shared InputModeType.
 * Outside the guide the click is also announced at once by inputSourceChanged; in the guide it
 * waits for Next. A click on an analogue source with no inputs set up first asks whether to
 * configure it, and falls back to the stored source if the user declines. The page is left through
 * LeavePage, which is given the kind of exit, and the closing signals are queued behind it. Model
 * changes reload the buttons only when a remembered source differs.
 */
#include "setup/AudioSetDlg.h"

#include "core/BufDataProce.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/ModelRanges.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "setup/PageExit.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QEvent>
#include <QPointer>
#include <QShortcut>

AudioSetDlg::AudioSetDlg(QWidget *parent) : QDialog(parent), ModelView(this, "SourceSelect")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});
    frame->onLanguageChange = [this]() { Retranslate(true); };

    ui.QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    // A button holds one shortcut, so Return gets an object of its own that leads to the same
    // slot.
    auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(ret, &QShortcut::activated, this, &AudioSetDlg::on_QB_next_clicked);

    // The position in this list is the source code stored in MainSource and InputModeType, so the
    // order must not change. The names below follow it: index 3 loads the pictures that start with
    // "HiLevel".
    buttons = {ui.QB_Optical, ui.QB_Coaxial, ui.QB_BLE, ui.QB_Hilevel, ui.QB_AUX};
    const QStringList names = {"Optical", "Coaxial", "BLE", "HiLevel", "AUX"};
    for (int i = 0; i < buttons.size(); ++i) {
        const QString base = ThemeInputPath + "AudioSetDlg/" + names[i];
        buttons[i]->setPixmaps(base + "_Normal", base + "_Focus", base + "_Sel", base + "_Sel", QString(),
                               QString());
        buttons[i]->setTextColors(QColor("#828486"), QColor("#9e9fa1"), QColor("#fff"), QColor("#fff"));
        buttons[i]->setTextTopOffset(40);
    }
    Retranslate(false);
    for (myPushButton *b : buttons) connect(b, &QPushButton::clicked, this, &AudioSetDlg::On_Source_Clicked);

    if (GuideByMenuFlg) {
        ui.QcheckBox_NomoreShow->hide();
    } else {
        ModelLocker lock;
        // setChecked emits no clicked signal, so loading the box does not write the flag back.
        ui.QcheckBox_NomoreShow->setChecked(SysData.CloseGuideFlg != 0);
    }
    UpdateCtrls();
}

// Changes texts and visibility only. The constructor selected a button with guideMode still false,
// so UpdateCtrls must run after this for the guide to show its pending choice.
void AudioSetDlg::SetGuideMode(bool guide)
{
    guideMode = guide;
    applyGuideTexts();
}

void AudioSetDlg::applyGuideTexts()
{
    // In the guide the form keeps its own texts. Nothing here shows the hidden controls again, so
    // a dialog once set up outside the guide does not turn back into a guide page.
    if (guideMode) return;
    ui.QB_next->setText(tr("关闭"));
    ui.QB_skip->hide();
    ui.QcheckBox_NomoreShow->hide();
}

// A source outside the list leaves no button selected.
void AudioSetDlg::SelectSourceBtn(int source)
{
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setSelected(i == source, true);
}

void AudioSetDlg::UpdateCtrls()
{
    int current;
    {
        ModelLocker lock;
        shownMain = SysData.MainSource;
        current = CurSourceID;
        shownPlaying = current;
    }
    // Showing writes nothing: the guide's page shows the pending choice, which
    // its sequence keeps; the source window shows what plays.
    SelectSourceBtn(guideMode ? InputModeType : current);
}

void AudioSetDlg::Retranslate(bool all)
{
    const QString texts[] = {tr("光纤"), tr("同轴"), tr("蓝牙"), tr("高电平"), tr("低电平")};
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setTexts(texts[i], QString());
    if (!all) return;
    ui.retranslateUi(this);
    // The form's texts are the guide's; outside the guide Next reads "Close" again.
    applyGuideTexts();
}

void AudioSetDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) emit ncActive(isActiveWindow());
}

// An analogue kind counts as unconfigured when the other kind already takes all AnalogInCount
// inputs, or when its own configured flag is zero. The digital sources need no inputs and give
// false.
bool AudioSetDlg::IsSourceUnconfigured(int source)
{
    ModelLocker lock;
    if (source == 3) return SysData.AUXCHNum >= AnalogInCount || !HiLevelConfigFlg;
    if (source == 4) return SysData.HiLevelCHNum >= AnalogInCount || !AUXConfigFlg;
    return false;
}

void AudioSetDlg::emitLater(void (AudioSetDlg::*signal)())
{
    // The dialog is also the context object of the queued call, so the call is dropped if the
    // dialog is deleted first.
    QMetaObject::invokeMethod(
        this, [this, signal]() { emit(this->*signal)(); }, Qt::QueuedConnection);
}

void AudioSetDlg::revertChoice()
{
    int main;
    {
        ModelLocker lock;
        main = SysData.MainSource;
    }
    // Deselect first, then select: when both are the same button it must end up selected.
    // InputModeType is shared and may lie outside the list, hence the check.
    if (InputModeType >= 0 && InputModeType < buttons.size())
        buttons[InputModeType]->setSelected(false, true);
    if (main < buttons.size()) buttons[main]->setSelected(true, true);
    InputModeType = main;
}

void AudioSetDlg::On_Source_Clicked()
{
    QObject *from = sender();
    int main;
    {
        ModelLocker lock;
        main = SysData.MainSource;
    }
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->objectName() != from->objectName()) {
            buttons[i]->setSelected(false, true);
            continue;
        }
        InputModeType = i;
        buttons[i]->setSelected(true, true);
        // The returns below can end the loop before it reaches the later buttons. With 4 stored
        // and 3 clicked, button 4 would stay lit during the question if it were not cleared here.
        if (main != i && main < buttons.size()) buttons[main]->setSelected(false, true);
        // While ShowGuideFlg is set, an unconfigured kind is accepted without a question.
        if (IsSourceUnconfigured(i) && !ShowGuideFlg) {
            const bool hi = i == 3;
            // The boxes belong to this dialog: closing it ends them, and a
            // read-out or a lock change may have closed or deleted it by then.
            const QPointer<AudioSetDlg> self(this);
            // With the data locked there is nothing to offer: the message is shown and the choice
            // goes back to the stored source.
            if (DataLockFlg) {
                ShowMsgBox(hi ? tr("数据已加密！请解密后配置高电平通道。")
                              : tr("数据已加密！请解密后配置低电平通道。"),
                           1, 0, 2200, this);
                if (self) revertChoice();
                return;
            }
            AskLoop ask("source question", this);
            // Closed meanwhile, the tuning locked or another processor: nothing to go on to.
            bool went = false;
            ask.message(hi ? tr("输入未配置高电平通道，是否前往配置？")
                           : tr("输入未配置低电平通道，是否前往配置？"),
                        1, 4, 0, [this, &went] {
                            // Set before accept, so that the check after the question does not
                            // revert the choice that showSetType is about to act on.
                            went = true;
                            accept();
                            emitLater(&AudioSetDlg::showSetType);
                        });
            if (self && !ask.ownerGone() && !went) revertChoice();
            return;
        }
        if (!guideMode) {
            {
                // The model follows what the processor plays, which holds it: nothing is sent.
                // A source write, allowed while the tuning is locked.
                ModelLocker lock;
                if (SysData.MainSource != CurSourceID) StoreHeldMainSource(CurSourceID);
            }
            // The signal carries no argument; the clicked source is in InputModeType. It leaves
            // after the lock is released, and the loop still touches the buttons afterwards, so a
            // receiver must not delete the dialog directly.
            emit inputSourceChanged();
        }
    }
}

void AudioSetDlg::on_QB_next_clicked()
{
    GuideByMenuFlg = 0;
    // Next applies the choice, even after an earlier Skip and Back.
    if (guideMode) KeepInputSetupFlg = 0;
    LeavePage(this, PageExit::Next);
    emitLater(&AudioSetDlg::closeDlg);
}

void AudioSetDlg::on_QB_skip_clicked()
{
    // Skip is offered in the guide only: the input page keeps the set-up.
    if (!guideMode) {
        on_QB_CloseDlg_clicked();
        return;
    }
    {
        ModelLocker lock;
        // Skip drops the pending choice by setting it back to the stored source. Unlike Next and
        // Close, it sends no closeDlg.
        InputModeType = SysData.MainSource;
    }
    LeavePage(this, PageExit::Skip, PageExitMarks().mark(KeepInputSetupFlg));
}

void AudioSetDlg::reject()
{
    // While an exit is under way the dialog really closes. A reject from elsewhere, such as
    // Escape, is first turned into a Close exit.
    if (LeavingPage(this))
        QDialog::reject();
    else
        on_QB_CloseDlg_clicked();
}

void AudioSetDlg::on_QB_CloseDlg_clicked()
{
    LeavePage(this, PageExit::Close);
    emitLater(&AudioSetDlg::closeDlg);
}

void AudioSetDlg::on_QB_minimize_clicked()
{
    showMinimized();
}

void AudioSetDlg::on_QcheckBox_NomoreShow_clicked()
{
    const bool on = ui.QcheckBox_NomoreShow->isChecked();
    // The flag is kept in two places, the written setting and the model, and both must be given
    // the same value.
    WriteCloseGuideFlg(on);
    SystemEdit edit;
    edit.CloseGuideFlg() = on ? 1 : 0;
}

ModelChangeSet AudioSetDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::Of(ModelChangeSet::Playing);
}

void AudioSetDlg::FollowModelChanges(const ModelChangeSet &)
{
    // The page's pending choice stays until the stored main source itself
    // changes; the source window shows what plays.
    int stored, playing;
    {
        ModelLocker lock;
        stored = SysData.MainSource;
        playing = CurSourceID;
    }
    // If the playing source goes from 2 to 0 while the stored one stays 2, the window reloads and
    // the guide page does not.
    if (stored != shownMain || (!guideMode && playing != shownPlaying)) UpdateCtrls();
}
