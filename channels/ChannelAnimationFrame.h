// The pulsing highlight behind the selected strip; the main window moves it.
#pragma once

#include "channels/SignalWidget.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

class ChannelAnimationFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelAnimationFrame(QWidget *parent = nullptr);
    void setAnimation(bool mFlag);
    int Level() const { return pulse.level; }
    bool IsPulsing() const { return pulseTimer->isActive(); }

private slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PulseLevel pulse;
    QColor colour{"#053154"};
    QTimer *pulseTimer;
};
