// EQ and crossover thumbnail of a strip: the channel's EQ or crossover
// response, filled between the curve and the 0 dB line. The curve engine keeps
// each response row until its inputs change, so a repaint without an edit
// costs little.
#pragma once

#include "core/DataStruct.h"

#include <QColor>
#include <QPushButton>
#include <array>

class EQFilter;

class EQButton : public QPushButton
{
    Q_OBJECT
public:
    explicit EQButton(QWidget *parent = nullptr);
    ~EQButton() override;

    void SetCurve(int mType, int mRoute, int mCurve);
    // Reloads the channel into the engine for the current size (as a paint does).
    void ComputeCurve();
    EQFilter *Filter() const { return filter; }
    int Curve() const { return mCurve; }
    QRect PlotRect() const { return plotRect; }

signals:
    void rightButtonClicked(QPoint globalPos);

private slots:
    void CustomRightButtonClicked(QPoint mPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The channel's record as the curve was last computed from; true (and
    // taken as computed) when the model holds another.
    bool ChannelChanged();
    using Record = std::array<unsigned char, sizeof(OutCH_Data)>; // the larger record
    Record computedFrom{};

    EQFilter *filter;
    int lastWidth = 0;
    int lastHeight = 0;
    int mRoute = 0;
    int mType = 3;
    int mCurve = 0; // 0 EQ, 1 crossover
    QColor normalColour{"#3599ff"};
    QColor disabledColour{"#556472"};
    QRect plotRect;
};
