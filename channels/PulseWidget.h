// What the signal lamp and the selection frame share: a shape in one colour
// whose opacity pulses on a timer while it is on.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

class QPainter;

// The pulse: 10 down to 2 and back, holding one step at each end.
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

class PulseWidget : public QWidget
{
    Q_OBJECT
public:
    // Stopping keeps the level: a restart goes on where the pulse stood.
    void setAnimation(bool on);
    int Level() const { return m_pulse.level; }
    bool IsPulsing() const { return m_timer->isActive(); }

protected:
    PulseWidget(int stepMs, const QColor &colour, QWidget *parent);
    // Fills the shape; the painter holds the colour and the opacity.
    virtual void DrawShape(QPainter &p) = 0;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void nextAnimationFrame();

private:
    const int m_stepMs;
    const QColor m_colour;
    PulseLevel m_pulse;
    QTimer *m_timer;
};
