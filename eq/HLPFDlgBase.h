// The crossover dialog of one channel: response graph with the two filter
// handles, and for the high-pass and the low-pass filter a switch, a type, a
// frequency and a slope. Input_HLPFDlg and Output_HLPFDlg give it their forms
// and texts; the behaviour is written once here. Every edit goes straight
// into CurGroup (and into crossover-linked channels); the change tracker sends
// the crossover block.
//
// The frequency to restore when a filter is switched on again is kept in
// SwitchMemGroup for every channel, updated only while the filter is on.
#pragma once

#include "widgets/ModelView.h"

#include <QDialog>
#include <QRect>

class CCFStatic;
class ComBoxBtn;
class FramelessFrame;
class NumSpin;
class QLabel;
class QPushButton;
class myPushButton;

class HLPFDlgBase : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    ~HLPFDlgBase() override;
    void SetRoute(int mRoute);
    void UpdateCtrls(int mType);
    // The channel changed by another path: both filters show the model again,
    // the graph keeps its selection. Writes nothing, not even the remembered
    // frequencies.
    void FollowModel();
    void UpdateMap();
    // A linked channel's switch flipped: the box and the switch show this channel's record.
    void SetHiFreqSwitch(bool) { SetSwitch(true); }
    void SetLoFreqSwitch(bool) { SetSwitch(false); }
    void Retranslate();

    int Channel() const { return channel; }
    int HiItem() const { return hiItem; }
    int LoItem() const { return hiItem + 1; }
    int BothItem() const { return bothItem; }
    CCFStatic *Graph() const { return w.graph; }
    FramelessFrame *Frame() const { return frame; }

signals:
    void UpdataHLButton(int channel, int item);
    void closeDlg(int channel);
    void HiFreqSwitchChanged(int channel, bool off);
    void LoFreqSwitchChanged(int channel, bool off);

public slots:
    void HiFreqValueChanged() { FreqEntered(true); }
    void LoFreqValueChanged() { FreqEntered(false); }

private slots:
    void on_QB_Close_clicked();
    void SLOT_UpdateEQData(int eqIndex);
    void on_QCOM_HiType_currentIndexChanged(int index) { TypeChosen(true, index); }
    void on_QCOM_HiOct_currentIndexChanged(int index) { SlopeChosen(true, index); }
    void on_QCOM_LoType_currentIndexChanged(int index) { TypeChosen(false, index); }
    void on_QCOM_LoOct_currentIndexChanged(int index) { SlopeChosen(false, index); }
    void on_QB_HiFreq_switch_clicked() { SwitchClicked(true); }
    void on_QB_LoFreq_switch_clicked() { SwitchClicked(false); }
    void on_QB_Mini_clicked();
    void on_QBtn_Max_Window_clicked();

protected:
    struct Widgets
    {
        QLabel *channelName = nullptr;
        myPushButton *max = nullptr;
        CCFStatic *graph = nullptr;
        ComBoxBtn *type[2] = {nullptr, nullptr}; // [0] low-pass, [1] high-pass
        ComBoxBtn *slope[2] = {nullptr, nullptr};
        NumSpin *freq[2] = {nullptr, nullptr};
        myPushButton *toggle[2] = {nullptr, nullptr};
    };

    HLPFDlgBase(int kind, QWidget *parent);
    void Init(const Widgets &widgets);
    virtual void RetranslateForm() = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString Text(int id) const;
    void SetTitle();
    int Item(bool hp) const { return hp ? hiItem : hiItem + 1; }
    void ShowBoxes(bool hp);
    void ShowFilter(bool hp);
    void RefreshSwitch(bool hp);
    void SetSwitch(bool hp);
    void FreqEntered(bool hp);
    void TypeChosen(bool hp, int index);
    void SlopeChosen(bool hp, int index);
    void SwitchClicked(bool hp);

    const int kind;
    const int hiItem;
    const int bothItem;
    Widgets w;
    FramelessFrame *frame = nullptr;
    int channel = 0;
    int refilling = 0; // programmatic changes of the boxes are not choices
    QRect graphRect;
};

// The remembered frequency of a filter: set from the live one while the filter is on.
void RememberXoverFreq(int kind, int ch, bool highPass);
