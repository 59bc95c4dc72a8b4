// The processor's six presets: the small pane of the main window with its
// "call" and "store" buttons, and the preset window those open, one button
// per preset. Neither talks to the processor: they change the preset images
// and the live tuning and set the request flags the change tracker serves.
#pragma once

#include "widgets/ModelView.h"

#include "ui_MCUPresetDlg.h"
#include "ui_MCUPreset_Load_Save_Dlg.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

class FramelessFrame;
#include "tools/SaveDlg.h" // held by QPointer, which needs the whole class
class myPushButton;

class MCUPreset_Load_Save_Dlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit MCUPreset_Load_Save_Dlg(QWidget *parent = nullptr);
    ~MCUPreset_Load_Save_Dlg() override;

    void SetLoadMode(bool load);
    bool loadMode() const { return mLoad; }
    void UpdatePresetNames();
    void Retranslate();
    void RecallPreset(int n);
    void StorePreset(int n);
    void DeletePreset(int n);
    // The name dialog while a store asks for a name (none otherwise).
    SaveDlg *nameDialog() const { return mNameDlg; }

signals:
    void closeDlg();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_QB_CloseDlg_clicked();
    void OnClickPresetBtn();

private:
    QString DefaultCaption(int n) const { return mPrefix + QString::number(n); }
    void ShowCaptions();

    Ui::MCUPreset_Load_Save_Dlg ui;
    bool mLoad = true;
    QList<myPushButton *> mButtons; // QB_UserID1 .. QB_UserID6
    QStringList mCaptions;          // their whole captions
    QString mPrefix;
    FramelessFrame *frame;
    QPointer<SaveDlg> mNameDlg;
};

class MCUPresetDlg : public QWidget, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit MCUPresetDlg(QWidget *parent = nullptr);
    ~MCUPresetDlg() override;

    void Retranslate();
    void UpdatePresetNames();
    void ClosePresetDlg();
    MCUPreset_Load_Save_Dlg *presetWindow() const { return mDlg; }

private slots:
    void on_QB_Read_MCUPreset_clicked();
    void on_QB_Write_MCUPreset_clicked();
    void SLOT_DeleteDlg();

private:
    void OpenPresetDlg(bool load);

    Ui::MCUPresetDlg ui;
    QPointer<MCUPreset_Load_Save_Dlg> mDlg;
};
