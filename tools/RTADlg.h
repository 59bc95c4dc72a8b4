// The real-time analyzer: 31 third-octave bars fed by the processor's level
// replies, docked in the main window or as a large window of its own, with
// the measured output channel chosen by the user or following the selected
// output strip.
#pragma once

#include "ui_RTADlg.h"
#include "widgets/ModelView.h"

#include <QList>
#include <QWidget>
#include <cstdint>

class RefillGuard;
class FramelessFrame;
class NumLabel;
class RTA_ProgressBar;

// Signal gain 0..60 added to every level, and the sensitivity (0 high, 1 mid,
// 2 low). Not saved; a rebuilt analyzer takes them over.
extern int32_t RTAGain;
extern int32_t RTALMD;

class RTADlg : public QWidget, public ModelView
{
    Q_OBJECT
public:
    static constexpr int BandCount = 31;
    static constexpr int AxisLabelCount = 10;
    static constexpr int LevelOffset = 87; // bar value = level + gain - 87
    static constexpr int ComboGuardMs = 800;

    explicit RTADlg(QWidget *parent = nullptr);

    void UpdateCurCH();
    void UpdateLampData();
    void MaxWindow_Switch();
    void UpdateLMD();
    void Retranslate();

    // The measured channel is stored (SysData.RTAChannel).
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

    bool isLarge() const { return mLarge; }
    bool isMaximised() const;
    RTA_ProgressBar *bar(int i) const { return mBars.value(i); }
    NumLabel *axisLabel(int i) const { return mAxis.value(i); }
    FramelessFrame *frame() const { return mFrame; }

signals:
    void Rebuild_RTA_Window();
    void outCH_Changed(int mRoute);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_QB_Binding_clicked();
    void on_QB_RTA_ModelType_clicked();
    void on_QBtn_max_RTA_clicked();
    void UpdateFreqText_Postion();
    void On_ComboBox_CH_Changed(int mRoute);
    void On_LMD_Chosen(int index);
    void SLOT_RTADB(int value);

private:
    void RefillTexts();

    Ui::RTADlg ui;
    bool mLarge = false;
    // The two lists' refills after a language change are no choice.
    RefillGuard *mChannelGuard = nullptr;
    RefillGuard *mLMDGuard = nullptr;
    FramelessFrame *mFrame = nullptr;
    QList<NumLabel *> mAxis;
    QList<RTA_ProgressBar *> mBars;
};
