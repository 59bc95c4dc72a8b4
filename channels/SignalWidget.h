// The green signal lamp of an input strip, pulsing while on.
#pragma once

#include <QTimer>
#include <QWidget>

// Shared pulse of the lamp and the selection frame: 10 down to 2 and back.
struct PulseLevel
{
    int level = 10;
    bool falling = false;
    void Next()
    {
        if (falling) {
            if (level > 2)
                --level;
            else
                falling = false;
        } else {
            if (level > 9)
                falling = true;
            else
                ++level;
        }
    }
};

class SignalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SignalWidget(QWidget *parent = nullptr);
    void setAnimation(bool mFlag);
    int Level() const { return pulse.level; }
    bool IsPulsing() const { return pulseTimer->isActive(); }

private slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *pulseTimer;
    PulseLevel pulse;
};
