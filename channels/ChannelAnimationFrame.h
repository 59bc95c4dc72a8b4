// The pulsing highlight behind the selected strip; the main window moves it.
#pragma once

#include "channels/PulseWidget.h"

class ChannelAnimationFrame : public PulseWidget
{
    Q_OBJECT
public:
    explicit ChannelAnimationFrame(QWidget *parent = nullptr);

protected:
    void DrawShape(QPainter &p) override;
};
