// Mix-source dialog: the second source mixed into the main source and the
// main source's attenuation meanwhile. Writes SysData; the tracker sends it.
#pragma once

#include "widgets/ModelView.h"

#include "ui_AudioMix.h"

#include <QDialog>

class RefillGuard;
class FramelessFrame;
class QButtonGroup;

class AudioMix : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit AudioMix(QWidget *parent = nullptr);

    void UpdateCtrls();
    void Retranslate();
    int pendingChoice() const { return pending; }
    bool isBlocked() const;

    Ui::AudioMix ui;

signals:
    void mixChanged();
    void closeDlg();

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_minimize_clicked();
    void on_QB_next_clicked();
    void on_QRadio_OPT_clicked();
    void on_QRadio_COAX_clicked();
    void on_QRadio_BLE_clicked();
    void on_QRadio_Hilevel_clicked();
    void on_QRadio_AUX_clicked();
    void on_QRadio_OFF_clicked();
    void On_MainGainWeekenFunc(int mValue);

private:
    void UpdateSourceStates();
    void UpdateAttenuation();
    void CheckRadio(int code);
    void Choose(int code);
    void closeLater();

    FramelessFrame *frame;
    QButtonGroup *radios; // non-exclusive: a stored code outside the list checks none
    int pending = 255;
    RefillGuard *attenGuard = nullptr; // the list's refill after a language change is no choice
    int shownMix = -1;                 // the stored mix source the window last loaded
};
