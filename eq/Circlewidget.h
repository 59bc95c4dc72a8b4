// The pulsing ring drawn around the selected handle of the response graph.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

class Circlewidget : public QWidget
{
    Q_OBJECT

public:
    explicit Circlewidget(QWidget *parent = nullptr);

    void SetAnimating(bool on);
    void SetRingText(const QString &text);
    void SetRingColor(const QColor &color);

    int Radius() const { return radius; }
    int Alpha() const { return alpha; }
    bool IsAnimating() const;
    QString RingText() const { return text; }
    QColor RingColor() const { return ringColor; }

signals:
    void clicked();

public slots:
    // Advances the pulse by one step; the timer calls it, and a direct call works the same with
    // the timer stopped.
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int radius = 5;
    // In tenths of opacity: paintEvent multiplies it by 0.1, so 7 draws the halo at 0.7.
    int alpha = 7;
    QString text;
    QColor ringColor{"#22e5d2"};
    QColor textColor{"#031a17"};
    QTimer *timer;
};
