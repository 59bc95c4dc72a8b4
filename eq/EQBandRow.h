// One band of a channel's equaliser as a column of controls: number,
// frequency, Q, gain and the band's bypass button. InEQControls and
// OutEQControls add their forms and their slot and signal names to this; the
// behaviour is written once here. Every committed edit goes straight into
// CurGroup and into the same band of the EQ-linked channels.
#pragma once

#include <QWidget>

class NumLabel;
class NumSpin;
class myPushButton;

class EQBandRow : public QWidget
{
    Q_OBJECT
public:
    void SetEQNum(int band);
    void SetRoute(int channel);
    void UpdateCtrls();
    void UpdateByPassBtn();
    void SetEditable(bool on);
    void FocusGain();

    int Band() const { return bandIndex; }
    int Channel() const { return channelIndex; }
    bool IsHighlighted() const { return highlighted; }

    NumLabel *NumberLabel() const { return numberLabel; }
    NumSpin *FreqSpin() const { return freqSpin; }
    NumSpin *QSpin() const { return qSpin; }
    NumSpin *GainSpin() const { return gainSpin; }
    myPushButton *ByPassButton() const { return byPass; }

signals:
    void eqChanged(int band);
    void clearLastBGCol();

public slots:
    void ChangeBGCol();
    void ClearBGCol();

protected:
    EQBandRow(int kind, QWidget *parent);
    // Called by the derived constructor once its form is built.
    void SetupControls(NumLabel *number, NumSpin *freq, NumSpin *q, NumSpin *gain, myPushButton *bypass,
                       const QString &bypassHover);

    void CommitFreq();
    void CommitQ();
    void CommitGain();
    void ToggleByPass();
    // checkByPass() of an input row, submit_DB_Changed() of an output row.
    virtual void EmitGainChanged() = 0;

    void paintEvent(QPaintEvent *event) override;

private:
    bool GraphicMode() const;
    void CommitCopied(NumSpin *spin, bool bandwidth);

    const int kind;
    int bandIndex = 0;
    int channelIndex = -1;
    bool highlighted = false;
    NumLabel *numberLabel = nullptr;
    NumSpin *freqSpin = nullptr;
    NumSpin *qSpin = nullptr;
    NumSpin *gainSpin = nullptr;
    myPushButton *byPass = nullptr;
};
