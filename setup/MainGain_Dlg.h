// Master-volume pane between the input and the output strips: the playing
// main source and the mixed-in source, the master volume with the master mute,
// and the pane's share of the running light.
#pragma once

#include "widgets/ModelView.h"

#include "ui_MainGain_Dlg.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>

class MainGain_Dlg : public QWidget, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit MainGain_Dlg(QWidget *parent = nullptr);

    void UpdateCtrls();
    // What UpdateCtrls shows, without its clearing of a mix source that cannot play.
    void ShowModel();
    void UpdateSourceName(int source);
    void Retranslate();
    void SetMarqueeStep(int step);
    int marqueeStep() const { return mStep; }
    static QString SourceName(int source);
    void ResetMarqueePoints();

signals:
    void openAudioMixDlg();
    void resetMQ();
    void showInputSource();

public slots:
    void UpdateGainToEdit(int mGain);

private slots:
    void on_QButton_GainMute_clicked();
    void on_QAudioMix_clicked();
    void on_QMain_Gain_Button_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRegion LitRegion(int step) const; // the dots a step lights, main path and mix loop
    Ui::MainGain_Dlg ui;
    int mStep = -1;
    // Marquee geometry, recomputed before every paint.
    int xL = 0;
    int xR = 0;
    int yM = 0;
    int dy = 0;
    QPixmap litDot; // 5 x 5, scaled once: the cache holds almost nothing
    QPixmap dimDot;
};
