// One band of the analyzer: a bar that jumps up to a new level at once and
// falls back one unit per tick, with a peak line that falls more slowly.
#pragma once

#include <QTimer>
#include <QWidget>

class RTA_ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit RTA_ProgressBar(QWidget *parent = nullptr);

    void setValue(int v);
    void setRange(int min, int max);
    // 0 high (fast), 1 mid, 2 low sensitivity.
    void setSpeedType(int type);

    int value() const { return mValue; }
    int level() const { return mLevel; }
    int peak() const { return mPeak; }
    int decay() const { return mDecay; }
    int levelInterval() const { return levelTimer.isActive() ? levelTimer.interval() : -1; }
    int peakInterval() const { return peakTimer.isActive() ? peakTimer.interval() : -1; }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void RTA_Buffer();
    void RTALine_Buffer();

private:
    QTimer peakTimer;
    QTimer levelTimer;
    int mValue = 0;
    int mMin = 0;
    int mMax = 60;
    int mLevel = 0;
    int mPeak = 0;
    int mDecay = 0; // ms added to the fall periods
};
