#include "shell/LoadDisplayDlg.h"

#include "ui_LoadDisplayDlg.h"

#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "widgets/FramelessFrame.h"
#include "widgets/WindowState.h"

#include <QHideEvent>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

// The dimmed layer over the covered window's contents. The modal overlay
// already keeps input from that window; the layer only shows it is busy.
class ShadeLayer : public QWidget
{
public:
    explicit ShadeLayer(QWidget *parent) : QWidget(parent)
    {
        setObjectName("LoadDisplayShade");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor("#000000"));
        painter.setOpacity(0.6);
        painter.drawRect(rect());
    }
};

} // namespace

LoadDisplayDlg::LoadDisplayDlg(QWidget *parent) : QDialog(parent), ui(new Ui::LoadDisplayDlg), watchdog(this)
{
    if (objectName().isEmpty()) setObjectName("LoadDisplayDlg");
    ui->setupUi(this);
    resize(1280, 720);
    ui->QLoading_widget->setFixedSize(200, 200);
    setWindowTitle(tr("数据加载中"));
    setAttribute(Qt::WA_TranslucentBackground);
    FramelessFrame::SetWindowFlags(this);
    setWindowFlag(Qt::WindowStaysOnTopHint); // over the main window it covers
    watchdog.setSingleShot(true);
    // Five seconds without a reply: the transfer is over, whatever became of it.
    connect(&watchdog, &QTimer::timeout, this, &QWidget::hide);
}

LoadDisplayDlg::~LoadDisplayDlg()
{
    delete layer;
    delete ui;
}

QCustomProgressbar *LoadDisplayDlg::indicator() const
{
    return ui->QLoading_widget;
}

void LoadDisplayDlg::SetShadeRect(QRect rect)
{
    shade = rect;
    setGeometry(rect);
}

void LoadDisplayDlg::setCoveredWindow(QWidget *window)
{
    if (covered == window) return;
    if (covered) covered->removeEventFilter(this);
    delete layer;
    covered = window;
    if (!covered) {
        updateMask();
        return;
    }
    covered->installEventFilter(this);
    layer = new ShadeLayer(covered);
    layer->hide();
    updateMask();
    if (isVisible()) placeLayer();
}

void LoadDisplayDlg::placeLayer()
{
    if (!layer || !covered) return;
    layer->setGeometry(covered->rect());
    layer->raise();
    layer->show();
}

bool LoadDisplayDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == covered && event->type() == QEvent::Resize && layer) layer->setGeometry(covered->rect());
    // Children the window adds later stay under the shade.
    if (watched == covered && event->type() == QEvent::ChildAdded && layer && layer->isVisible())
        QTimer::singleShot(0, layer.data(), [l = layer] {
            if (l) l->raise();
        });
    return QDialog::eventFilter(watched, event);
}

void LoadDisplayDlg::updateMask()
{
    // Only the ring is a window of its own; where the shade lies, the
    // covered window shows through, with or without a compositor.
    if (!layer) {
        clearMask();
        return;
    }
    if (layout()) layout()->activate();
    setMask(QRegion(ui->QLoading_widget->geometry(), QRegion::Ellipse));
}

void LoadDisplayDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateMask();
    placeLayer();
}

void LoadDisplayDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    updateMask();
}

void LoadDisplayDlg::setMaxRange(int maxPos)
{
    maximum = maxPos;
    ui->QLoading_widget->setMaximum(maxPos);
}

void LoadDisplayDlg::setPersent(int mPos)
{
    if (isHidden() || (fade && mPos != maximum)) {
        // A fade-out left the window transparent (or is under way); a new
        // transfer must be seen.
        stopFade();
        setWindowOpacity(1.0);
        if (isHidden()) show();
    }
    if (mPos == 1) {
        LoadingFlg = 1;
        emit resetMQ();
    }
    ui->QLoading_widget->setValue(mPos);
    watchdog.start(limits.OverlayWatchdogMs);
    if (mPos == maximum) {
        {
            ModelLocker lock;
            if (FileLoadBusy) FileLoadBusy = 0;
        }
        if (DataLockFlg)
            QTimer::singleShot(limits.OverlayLockedCloseMs, this, &LoadDisplayDlg::HideLoadDisplay);
        else
            HideLoadDisplay();
    }
}

void LoadDisplayDlg::stopFade()
{
    if (fade) fade->stop(); // deletes itself later
    fade = nullptr;
}

void LoadDisplayDlg::HideLoadDisplay()
{
    watchdog.stop();
    if (isHidden() || fade) return; // already hidden or fading out
    auto *anim = new QPropertyAnimation(this, "windowOpacity", this);
    anim->setDuration(limits.OverlayFadeOutMs);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    connect(anim, &QPropertyAnimation::finished, this, &LoadDisplayDlg::HideWidget);
    fade = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoadDisplayDlg::HideWidget()
{
    hide(); // hideEvent ends the transfer state
    if (ShowGuideFlg && GuideInStepFlg) emit showOutputModeDlg();
}

void LoadDisplayDlg::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous()) return; // minimised with the main window: the transfer goes on
    if (layer) layer->hide();
    // Every way out (the normal end, the watchdog, a dropped link, a close)
    // ends the transfer state, or the running light and file loads stay blocked.
    watchdog.stop();
    stopFade();
    LoadingFlg = 0;
    {
        ModelLocker lock;
        FileLoadBusy = 0;
    }
    emit resetMQ();
}

void LoadDisplayDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setWindowTitle(tr("数据加载中"));
    }
}

void LoadDisplayDlg::paintEvent(QPaintEvent *event)
{
    // Not covering a window (no window given): the overlay dims by itself,
    // where translucency allows.
    if (!layer) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::transparent);
        painter.setBrush(QColor("#000000"));
        painter.setOpacity(0.6);
        painter.drawRect(QRect(0, 0, shade.width(), shade.height()));
    }
    QDialog::paintEvent(event);
}
