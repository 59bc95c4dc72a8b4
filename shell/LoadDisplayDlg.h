// Dimmed overlay with the progress ring that covers the main window while the
// link worker transfers a whole tuning.
#pragma once

#include "core/TimeLimits.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QCustomProgressbar;
class QPropertyAnimation;

namespace Ui {
class LoadDisplayDlg;
}

class LoadDisplayDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LoadDisplayDlg(QWidget *parent = nullptr);
    ~LoadDisplayDlg() override;

    void SetShadeRect(QRect rect);
    QRect shadeRect() const { return shade; }
    // The window under the overlay. The shade is a translucent layer painted
    // inside that window, over its own contents: a translucent top-level is
    // black where no compositing manager runs. The overlay window itself only
    // keeps the ring.
    void setCoveredWindow(QWidget *window);
    QWidget *shadeLayer() const { return layer; }
    int maxRange() const { return maximum; }
    QCustomProgressbar *indicator() const;
    bool watchdogActive() const { return watchdog.isActive(); }
    int watchdogRemainingMs() const { return watchdog.remainingTime(); }

    // The watchdog, fade and close delay (core/TimeLimits.h); tests give scaled ones.
    void setTimeLimits(const TimeLimits &l) { limits = l; }

public slots:
    void setMaxRange(int maxPos);
    void setPersent(int mPos);
    void HideLoadDisplay();
    void HideWidget();

signals:
    void resetMQ();
    void showOutputModeDlg();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void stopFade();
    void placeLayer();
    void updateMask();

    Ui::LoadDisplayDlg *ui; // owned
    int maximum = 0;
    QRect shade;
    QTimer watchdog;
    TimeLimits limits = ProductionLimits;
    QPointer<QPropertyAnimation> fade;
    QPointer<QWidget> covered;
    QPointer<QWidget> layer;
};
