// The green signal lamp of an input strip, pulsing while on.
#pragma once

#include "channels/PulseWidget.h"

class SignalWidget : public PulseWidget
{
    Q_OBJECT
public:
    explicit SignalWidget(QWidget *parent = nullptr);

protected:
    void DrawShape(QPainter &p) override;
};
