#include "setup/SetupSequence.h"

#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/AudioMix.h"
#include "setup/AudioSetDlg.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/HiAUX_SelectDlg.h"
#include "setup/PageExit.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupApply.h"
#include "widgets/AskLoop.h"
#include "widgets/WindowState.h"

#include <QDialog>
#include <QTimer>

SetupSequence::SetupSequence(QObject *parent) : QObject(parent)
{
    pageRunner = [this](QDialog *page) {
        return runningAsk ? runningAsk->page(page) : int(QDialog::Rejected);
    };
}

SetupSequence::~SetupSequence()
{
    CloseSourceDlgs();
}

int SetupSequence::run(AskLoop &ask, QDialog *page)
{
    const QPointer<QDialog> outer = activePage;
    AskLoop *outerAsk = runningAsk;
    activePage = page;
    runningAsk = &ask;
    const int r = pageRunner(page);
    activePage = outer;
    runningAsk = outerAsk;
    return r;
}

void SetupSequence::ContinueAfterTransfer()
{
    // Any transfer's end comes here (a plug-in's read-out too): only the one
    // the input step waits for goes on, and never over an open page.
    if (!outputAfterSend || activePage || !ShowGuideFlg) return;
    outputAfterSend = false;
    // The transfer of another link is not the one the step waited for.
    if (sentOn.changed()) {
        EndGuide();
        return;
    }
    ShowOutputModeSelect();
}

void SetupSequence::WaitForTransfer()
{
    outputAfterSend = !DataLockFlg;
    sentOn = LinkMark();
}

void SetupSequence::LinkEnded()
{
    if (!outputAfterSend) return;
    // Its transfer will not end: left waiting, the flags would put the next
    // output page in guide mode.
    outputAfterSend = false;
    EndGuide();
}

void SetupSequence::ClosePages()
{
    if (!activePage) return;
    // As the page's own close button would: the guide ends here.
    PageExitMarks marks;
    if (qobject_cast<HiAUX_SelectDlg *>(activePage) || qobject_cast<ChannelCustomDlg *>(activePage))
        marks.closesWizard();
    LeavePage(activePage, PageExit::Close, marks);
}

void SetupSequence::ShowFirstGuide(bool back)
{
    if (DataLockFlg) {
        if (guideDlg) guideDlg->close();
        DataLoadedFlg = 0;
        return;
    }
    if (DataLoadedFlg) {
        DataLoadedFlg = 0;
        return;
    }
    if (!ShowGuideFlg) return;
    // A guide page is up (a read-out while it runs): the guide goes on where
    // it is; the source page only shows the source that plays now.
    if (activePage) {
        if (guideDlg) {
            // What it shows is what Next applies.
            InputModeType = MainSourceNow();
            guideDlg->SelectSourceBtn(InputModeType);
        }
        return;
    }
    outputAfterSend = false;
    // Back shows the source chosen before Next, which is still the pending one.
    const int pending = InputModeType;
    CloseSourceDlgs();
    emit closeChildDlgs();
    emit hideMainWindow();
    AudioSetDlg page;
    guideDlg = &page;
    page.SetGuideMode(true);
    // The page only shows; the pending choice is the sequence's.
    InputModeType = back && pending >= 0 ? pending : MainSourceNow();
    page.SelectSourceBtn(InputModeType);
    AskLoop ask("guide source page", nullptr);
    const int r = run(ask, &page);
    guideDlg = nullptr;
    if (r == QDialog::Accepted) {
        ShowInputTypeSelect();
    } else {
        emit showMainWindow();
        emit resetMQ();
    }
}

void SetupSequence::ShowInputTypeSelect()
{
    const bool back = backFromCount;
    backFromCount = false;
    if (RefuseWhileLocked()) return;
    CloseSourceDlgs();
    emit closeChildDlgs();
    emit hideMainWindow();
    if (ShowGuideFlg) GuideInStepFlg = 1;
    // Opened to keep the set-up (header button, skipped source page): the
    // pending source starts from the one that plays.
    if (KeepInputSetupFlg) InputModeType = MainSourceNow();

    int r;
    {
        HiAUX_SelectDlg page;
        if (back) page.ShowChoice(PendHiLevelType, PendAUXType);
        connect(&page, &HiAUX_SelectDlg::resetMQ, this, &SetupSequence::resetMQ);
        AskLoop ask("input type page", nullptr);
        r = run(ask, &page);
    }
    if (r != QDialog::Accepted) {
        if (WizardClosedFlg) {
            WizardClosedFlg = 0;
        } else if (ToCustomFlg) {
            ApplyInputConfig();
        } else {
            ShowFirstGuide(true); // Back
        }
    } else if (HiAUXSkipFlg) {
        HiAUXSkipFlg = 0;
        if (ShowGuideFlg) {
            SaveGuideDone();
            ApplyPendingSource();
            ShowOutputModeSelect();
        }
    } else if (PendHiLevelType != 0 && (PendAUXType != 0 || IsFullHiTemplate(PendHiLevelType))) {
        emit showMainWindow();
        SaveGuideDone();
        ApplyPendingSource();
        ApplyInputConfig();
        // Connected, the output step follows once the configuration is sent.
        if (ShowGuideFlg && !USBConnected)
            ShowOutputModeSelect();
        else if (ShowGuideFlg)
            WaitForTransfer();
    } else {
        if (countPageOpen) return;
        int c;
        {
            ChannelCustomDlg count;
            count.SetCustomType(3);
            countPageOpen = true;
            AskLoop ask("input count page", nullptr);
            c = run(ask, &count);
            countPageOpen = false;
        }
        if (c == QDialog::Accepted) {
            emit showMainWindow();
            SaveGuideDone();
            ApplyPendingSource();
            if (!CustomSkipFlg) ApplyInputConfig();
            if (ShowGuideFlg && (!USBConnected || CustomSkipFlg))
                ShowOutputModeSelect();
            else if (ShowGuideFlg)
                WaitForTransfer();
            CustomSkipFlg = 0;
        } else if (WizardClosedFlg) {
            // Closed: the step ends. The mark must not outlive it, or a later
            // Clear on the input page would be taken for a close.
            WizardClosedFlg = 0;
        } else {
            backFromCount = true;
            ShowInputTypeSelect(); // Back
        }
    }
    // However the step ended, the mark belongs to this run only: left set, a
    // later guide would drop the source chosen there.
    KeepInputSetupFlg = 0;
    emit showMainWindow();
    QTimer::singleShot(500, this, &SetupSequence::checkInputChannelHeight);
}

void SetupSequence::ShowOutputModeSelect()
{
    const bool back = backToLayout;
    backToLayout = false;
    outputAfterSend = false;
    if (RefuseWhileLocked()) return;
    CloseSourceDlgs();
    emit closeChildDlgs();
    if (outputDlg) {
        outputDlg->SelectCurOutputMode();
        return;
    }
    emit hideMainWindow();
    int r;
    {
        SetOutputModeDlg page;
        if (back) page.ShowChoice(PendOutMode);
        outputDlg = &page;
        AskLoop ask("output layout page", nullptr);
        r = run(ask, &page);
        outputDlg = nullptr;
    }
    if (r == QDialog::Accepted) {
        if (OutModeSkipFlg) {
            OutModeSkipFlg = 0;
        } else if (PendOutMode != 0) {
            ApplyOutputConfig();
        } else {
            int c;
            {
                ChannelCustomDlg count;
                count.SetCustomType(4);
                AskLoop ask("output count page", nullptr);
                c = run(ask, &count);
            }
            if (c == QDialog::Accepted) {
                if (CustomSkipFlg)
                    CustomSkipFlg = 0;
                else
                    ApplyOutputConfig();
            } else if (WizardClosedFlg) {
                WizardClosedFlg = 0;
                emit showMainWindow();
            } else {
                backToLayout = true;
                ShowOutputModeSelect(); // Back
            }
        }
    } else if (ToCustomFlg) {
        ApplyOutputConfig();
    } else if (OutModePrevFlg) {
        OutModePrevFlg = 0;
        // Back: the guide goes on from the input step. Connected, that step
        // leaves the output step to the loading overlay: the guide must not
        // end here, or the overlay would find it over.
        GuideInStepFlg = 0;
        ShowInputTypeSelect();
        if (ShowGuideFlg && outputAfterSend) {
            emit showMainWindow();
            return;
        }
    } else {
        QTimer::singleShot(50, this, &SetupSequence::resetStripPositions);
    }
    emit showMainWindow();
    EndGuide();
    emit guideFinished();
}

void SetupSequence::ApplyInputConfig()
{
    // The Clear's mark is spent here even when refused: left set, a later
    // exit of another page would be taken for a Clear.
    const bool custom = ToCustomFlg != 0;
    ToCustomFlg = 0;
    if (RefuseWhileLocked()) return;
    emit showMainWindow();
    if (custom) {
        emit inputConfigApplied(true);
        return;
    }
    ApplyInputTemplates();
    emit inputConfigApplied(false);
}

void SetupSequence::ApplyOutputConfig()
{
    const bool custom = ToCustomFlg != 0;
    ToCustomFlg = 0;
    if (RefuseWhileLocked()) return;
    emit showMainWindow();
    if (!custom) ApplyOutputTemplate();
    emit outputConfigApplied();
}

void SetupSequence::ApplyPendingSource()
{
    const PendingSourceResult r = ApplyPendingSourceModel();
    if (r == PendingSourceResult::Kept) return;
    // The main window's pair switches follow the model's change signal.
    if (r == PendingSourceResult::Switched) emit mainSourceSwitched();
}

void SetupSequence::SaveGuideDone()
{
    ::SaveGuideDone();
}

AudioSetDlg *SetupSequence::OpenInputSourceDlg()
{
    if (sourceDlg) {
        sourceDlg->show();
        sourceDlg->activateWindow();
        return sourceDlg;
    }
    sourceDlg = new AudioSetDlg;
    sourceDlg->SetGuideMode(false);
    connect(sourceDlg, &AudioSetDlg::inputSourceChanged, this, &SetupSequence::InputSourceChanged);
    AudioSetDlg *dlg = sourceDlg;
    connect(sourceDlg, &AudioSetDlg::closeDlg, this, [this, dlg]() {
        DeleteWindowLater(dlg);
        if (sourceDlg == dlg) sourceDlg = nullptr;
    });
    connect(sourceDlg, &AudioSetDlg::showSetType, this, &SetupSequence::ShowInputTypeSelect);
    sourceDlg->show();
    return sourceDlg;
}

void SetupSequence::InputSourceChanged()
{
    if (!SwitchMainSource(InputModeType)) return;
    emit mainSourceSwitched();
}

AudioMix *SetupSequence::OpenAudioMixDlg()
{
    if (mixDlg) {
        mixDlg->show();
        mixDlg->activateWindow();
        return mixDlg;
    }
    mixDlg = new AudioMix;
    connect(mixDlg, &AudioMix::mixChanged, this, &SetupSequence::mixSourceChanged);
    AudioMix *dlg = mixDlg;
    connect(mixDlg, &AudioMix::closeDlg, this, [this, dlg]() {
        DeleteWindowLater(dlg);
        if (mixDlg == dlg) mixDlg = nullptr;
    });
    mixDlg->show();
    return mixDlg;
}

void SetupSequence::CloseSourceDlgs()
{
    // Either may be in one of its own slots (showSetType): never deleted at once.
    DeleteWindowLater(sourceDlg);
    sourceDlg = nullptr;
    DeleteWindowLater(mixDlg);
    mixDlg = nullptr;
}
