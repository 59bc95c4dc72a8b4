// Custom channel-count page: the number of high-level and AUX inputs (even,
// together at most 16) for the kinds that are custom, or the number of
// outputs (1..16).
#pragma once

#include "ui_ChannelCustomDlg.h"
#include "widgets/ModelView.h"

#include <QDialog>

class FramelessFrame;

class ChannelCustomDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    explicit ChannelCustomDlg(QWidget *parent = nullptr);
    // Escape, the window system's close and a close by the program end as
    // the close button does; Back is only the Back button.
    void reject() override;

    void SetCustomType(int mType);
    int mode() const { return mMode; }

    // The installer's counts stay until a stored count itself changes.
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

    Ui::ChannelCustomDlg ui;

private slots:
    void on_QB_minimize_clicked();
    void on_QB_CloseDlg_clicked();
    void on_QB_skip_clicked();
    void on_QB_next_clicked();
    void on_QB_Prev_clicked();
    void Channel_Hilevel_Changed(const QString &chIndex);
    void Channel_AUX_Changed(const QString &chIndex);
    void Out_CH_currentIndexChanged(const QString &chIndex);
    void HiIndexChanged(int index);
    void AUXIndexChanged(int index);
    void OutIndexChanged(int index);

private:
    static void FillEven(QComboBox *box, int max);
    void RefillKeepingText(QComboBox *box, int max, void (ChannelCustomDlg::*slot)(int));

    FramelessFrame *frame;
    int hiCount = 0;
    int auxCount = 0;
    int outCount = 0;
    int mMode = 0; // 3 input counts, 4 output count
    // The stored counts the page last showed (high-level, AUX, outputs).
    struct Counts
    {
        int hi = -1, aux = -1, out = -1;
    };
    static Counts StoredCounts();
    Counts stored;
};
