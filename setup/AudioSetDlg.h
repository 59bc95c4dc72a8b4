// Main-source dialog. Modeless from the master pane it switches the main
// source at once; as the guide's first page (modal) it only records the
// choice in InputModeType and leads on to the input-type page.
#pragma once

#include "widgets/ModelView.h"

#include "ui_AudioSetDlg.h"

#include <QDialog>
#include <QList>

class FramelessFrame;
class myPushButton;

class AudioSetDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit AudioSetDlg(QWidget *parent = nullptr);
    // Escape, the window system's close and a close by the program end as
    // the close button does; Back is only the Back button.
    void reject() override;

    void SetGuideMode(bool guide);
    bool isGuideMode() const { return guideMode; }
    void SelectSourceBtn(int source);
    void UpdateCtrls();
    void Retranslate(bool all);
    // Source 3 or 4 with no analogue input configured as that kind.
    static bool IsSourceUnconfigured(int source);

    const QList<myPushButton *> &sourceButtons() const { return buttons; }
    Ui::AudioSetDlg ui;

signals:
    void ncActive(bool active);
    void inputSourceChanged();
    void closeDlg();
    void showSetType();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_QB_minimize_clicked();
    void on_QB_CloseDlg_clicked();
    void on_QB_next_clicked();
    void On_Source_Clicked();
    void on_QB_skip_clicked();
    void on_QcheckBox_NomoreShow_clicked();

private:
    void applyGuideTexts();
    void revertChoice();
    // Receivers may delete this dialog: the signals leave after the slot has returned.
    void emitLater(void (AudioSetDlg::*signal)());

    FramelessFrame *frame;
    bool guideMode = false;
    QList<myPushButton *> buttons; // index = source code
    int shownMain = -1;            // the stored main source the page last loaded
    int shownPlaying = -1;         // and the playing source
};
