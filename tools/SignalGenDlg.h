// The signal generator window: the processor's built-in test signal (pink or
// white noise, a sine or its positive half-wave) at a chosen level and
// frequency, the outputs that receive it, and each output's mute. Every edit
// is written into the system block (the mutes into the live tuning); the
// change tracker sends it. The signal keeps playing when the window closes.
#pragma once

#include "widgets/ModelView.h"

#include "ui_SignalGenDlg.h"

#include <QDialog>
#include <QList>

class FramelessFrame;
class QRadioButton;
class SignalCH_Form;

class SignalGenDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit SignalGenDlg(QWidget *parent = nullptr);
    ~SignalGenDlg() override;

    void UpdateCtrls();
    void UpdateCH_Ctrls(int mRoute);
    void Retranslate();

    SignalCH_Form *row(int i) const { return mRows.value(i); }
    QRadioButton *typeButton(int type) const { return mTypeButtons.value(type); }
    int freqIndex() const { return mFreqIndex; }

signals:
    // (output, 2): the generator changed that output's SoundOn.
    void chMute_Clicked(int mRoute, int mType);
    void closeDlg();

public slots:
    void on_QB_CloseDlg_clicked();

protected:
    // Escape and the window's own close go the way of the close button.
    void reject() override;
    void showEvent(QShowEvent *event) override;

private slots:
    void On_QRB_Switch_Clicked();
    void On_GainSL_Changed(int pos);
    void On_GainSP_Changed();
    void On_FreqSL_Changed(int pos);
    void On_FreqSP_Changed();
    void On_CHMute_Clicked(int mRoute);

private:
    void UpdateGenMask();
    void RetranslateForm();

    Ui::SignalGenDlg ui;
    FramelessFrame *mFrame = nullptr;
    QList<SignalCH_Form *> mRows;
    QList<QRadioButton *> mTypeButtons; // index = signal type
    int mFreqIndex = 0;
    bool mLoading = false; // a refresh sets the controls; their signals write nothing
    bool mClosing = false;
};
