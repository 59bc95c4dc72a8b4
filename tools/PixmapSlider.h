// Slider drawn from pictures: a groove that fixes the size, the groove's
// filled part up to the handle, and a handle with an active look. A press
// beside the handle moves it one step toward the press; the handle drags.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class PixmapSlider : public QWidget
{
    Q_OBJECT
public:
    explicit PixmapSlider(QWidget *parent = nullptr);

    void setValue(int value, bool notify);
    int value() const { return mValue; }
    void setRange(int min, int max);
    int minimum() const { return mMin; }
    int maximum() const { return mMax; }
    void setMargins(int left, int top, int right, int bottom);
    void setGroovePixmaps(const QString &path, const QString &filledPath);
    void setHandlePixmaps(const QString &path, const QString &activePath);
    void stepUp();
    void stepDown();
    void setFocusWidget(QWidget *widget, bool use);
    void setLocked(bool locked);
    bool isVertical() const { return vertical; }
    bool isActive() const { return active; }

    // Centre of the handle for a value, and the value at a handle centre.
    int valueToPos(int v) const;
    int posToValue(int p) const;
    QRect handleRect() const;

signals:
    void sliderClicked();
    void valueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void stepToward(int x, int y);
    int travel() const;
    int clampTarget(int t) const;
    int along(const QPoint &p) const { return vertical ? p.y() : p.x(); }
    int handleAlong() const { return vertical ? handleH : handleW; }

    int mValue = 0;
    int mMin = 0;
    int mMax = 0;
    int mStep = 1;
    bool vertical = false;
    QPixmap groove, filled, handle, activeHandle;
    int handleW = 0;
    int handleH = 0;
    int mLeft = 0, mRight = 0, mTop = 0, mBottom = 0;
    QRect area;
    bool active = false;
    bool pressed = false;
    bool dragging = false;
    bool locked = false;
    int grabOffset = 0;
    QPointer<QWidget> focusWidget;
    bool useFocusWidget = false;
};
