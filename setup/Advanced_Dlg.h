// Advanced settings: the running-light switch (an application setting) and
// the processor's shutdown delay (SysData; the tracker sends it).
#pragma once

#include "widgets/ModelView.h"

#include "ui_Advanced_Dlg.h"

#include <QDialog>

class FramelessFrame;

class Advanced_Dlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit Advanced_Dlg(QWidget *parent = nullptr);

    // Never run the modal loop under the model lock.
    int exec() override;

    // Single steps of the shutdown delay, for the main window's wheel handling
    // while the delay box has the focus.
    void DelayOffStepUp();
    void DelayOffStepDown();

    Ui::Advanced_Dlg ui;

signals:
    void resetMQ();

public slots:
    void On_MQSwitch_clicked(bool mFlag);
    void On_Spin_Changed(int nPos);

private slots:
    void on_QB_CloseDlg_clicked();

private:
    void Retranslate();

    FramelessFrame *frame;
};
