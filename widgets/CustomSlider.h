// Slider that takes the focus only by a click (or hands it to the value box
// beside it) and turns with the wheel only while it has the focus.
#pragma once

#include <QSlider>

class CustomSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSlider(QWidget *parent = nullptr);

    void setValue(int value);
    void setRange(int min, int max);
    void stepUp();
    void stepDown();
    void setFocusPartner(QWidget *partner, bool enable);

signals:
    void sliderClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *focusPartner = nullptr;
    bool partnerEnabled = false;
    int mMin = 0;
    int mMax = 99;
    int mValue = 0;
};
