// The set-up guide's sequence and the set-up steps the main window runs:
// source page, input-type page, custom input counts, output layout, custom
// output count, and applying what they chose. The main window owns one and
// connects its signals; until it exists, the tests do.
#pragma once

#include "setup/AudioMix.h"
#include "setup/AudioSetDlg.h"
#include "widgets/AskLoop.h"

#include <QObject>
#include <QPointer>
#include <functional>

class AskLoop;
class QDialog;
class SetOutputModeDlg;

class SetupSequence : public QObject
{
    Q_OBJECT
public:
    explicit SetupSequence(QObject *parent = nullptr);
    ~SetupSequence() override;

    // Runs one modal page and returns its result. The default runs it as the
    // page's AskLoop; tests replace it to drive the pages directly.
    std::function<int(QDialog *)> pageRunner;

    // Guide start (SLOT_Show_First_GuideDlg); back: reopened by the input
    // page's Back, on the source chosen before Next.
    void ShowFirstGuide(bool back = false);
    // Input step (SLOT_Show_InputTypeSelect_Dlg) and output step (SLOT_Show_OutputModeSelect_Dlg).
    void ShowInputTypeSelect();
    void ShowOutputModeSelect();

    void ApplyInputConfig();
    void ApplyOutputConfig();
    void ApplyPendingSource();
    void SaveGuideDone();
    // The same steps under the names the shell's window code uses for them.
    void ApplyInputMode() { ApplyPendingSource(); }
    void SaveCloseGuideFlg() { SaveGuideDone(); }

    // The modeless source dialogs (SLOT_OpenInputSourceDlg, SLOT_OpenAudioMixDlg).
    AudioSetDlg *OpenInputSourceDlg();
    AudioMix *OpenAudioMixDlg();
    void CloseSourceDlgs();
    // Ends the page that is up (rejected, as its close button would), if any.
    void ClosePages();
    AudioSetDlg *inputSourceDlg() const { return sourceDlg; }
    AudioMix *audioMixDlg() const { return mixDlg; }
    AudioSetDlg *guidePage() const { return guideDlg; }
    SetOutputModeDlg *outputPage() const { return outputDlg; }

public slots:
    // The modeless source dialog chose a source (SLOT_InputSource_Changed).
    void InputSourceChanged();
    // A transfer has ended (the loading overlay): the guide goes on to the
    // output step only when its input step sent a configuration and waits for
    // it, never over a page that is up.
    void ContinueAfterTransfer();
    // The link ended: an input step waiting for its transfer waits for nothing,
    // and the guide ends there.
    void LinkEnded();

signals:
    // In place of the main window's own steps (it connects them):
    void closeChildDlgs();     // Zentor::CloseChildDlgs (alias CloseChildWindows)
    void showMainWindow();     // Zentor::ShowMainWindow
    void hideMainWindow();     // hide the main window while a page is up
    void resetMQ();            // SLOT_ResetMQ
    void mainSourceSwitched(); // master pane, source widgets, running light, 3000 ms report guard
    void mixSourceChanged();   // SLOT_AudioMix_Changed: master pane's source names, running light
    void inputConfigApplied(
        bool custom); // input strips shown by the layout (custom: the custom look), laid out after 100 ms
    void outputConfigApplied();     // output strips' visible count, pair captions, laid out after 100 ms
    void checkInputChannelHeight(); // SLOT_CheckInputChannel_Hight, 500 ms after the input step
    void resetStripPositions();     // SLOT_ResetInCtrl_Postion and SLOT_ResetOutCtrl_Postion, 50 ms after a
                                    // closed output page
    void guideFinished();           // the output step ended

private:
    int run(AskLoop &ask, QDialog *page);
    // The input step's configuration goes to the processor: the output step follows its transfer.
    void WaitForTransfer();

    QPointer<AudioSetDlg> sourceDlg;
    QPointer<AudioMix> mixDlg;
    QPointer<QDialog> activePage; // the page whose run has not returned
    AudioSetDlg *guideDlg = nullptr;
    SetOutputModeDlg *outputDlg = nullptr;
    bool countPageOpen = false;
    bool backFromCount = false;   // the input page reopens on the pending choice
    bool backToLayout = false;    // the output page reopens on the pending layout
    bool outputAfterSend = false; // the input step sent its configuration: the output step follows
    LinkMark sentOn;              // the link that configuration went to
    AskLoop *runningAsk = nullptr;
};
