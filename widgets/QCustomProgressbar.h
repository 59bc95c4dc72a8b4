// Ring progress indicator of the loading overlay: the front picture fills
// clockwise from twelve o'clock as the value grows.
#pragma once

#include <QWidget>

class QCustomProgressbar : public QWidget
{
    Q_OBJECT
public:
    explicit QCustomProgressbar(QWidget *parent = nullptr);

    void setValue(int v);
    void setMaximum(int m);
    int value() const { return mValue; }
    int maximum() const { return mMaximum; }
    // Degrees of the lit part; 0 while the maximum is 0 or less.
    int angle() const;

public slots:
    void ResetPersent();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int mAngle = 0;
    int mValue = 0;
    int mMaximum = 100;
};
