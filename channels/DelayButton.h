// Delay button of an output strip: the channel's delay as a number and a
// unit (ms, cm or inch, as the time-alignment dialog chose). Paints itself.
#pragma once

#include <QPushButton>

class DelayButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DelayButton(QWidget *parent = nullptr);

    void UpdateText();
    QString ValueText() const { return valueText; }
    QString UnitText() const { return unitText; }
    int UnitWidth() const { return unitWidth; }
    bool IsHovered() const { return hovered; }

    int mRoute = 0; // output channel, set by the strip

signals:
    void rightButtonClicked(QPoint globalPos);

private slots:
    void CustomRightButtonClicked(QPoint mPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString valueText = "0.000";
    QString unitText = "ms";
    bool hovered = false;
    int unitWidth = 13;
};
