#include "setup/MainGain_Dlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/WindowState.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>

namespace {

constexpr int DotSize = 5;
constexpr int NoMixSource = 255;

// The two spare entries at the end of the main path are never drawn.
constexpr int SpareEntries = 2;

QPixmap Dot(const QString &path)
{
    const QPixmap p(path);
    return p.isNull() ? p : p.scaled(DotSize, DotSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

MainGain_Dlg::MainGain_Dlg(QWidget *parent) : QWidget(parent), ModelView(this, "MasterPane")
{
    ui.setupUi(this);
    mStep = -1;
    ui.QSlider_MainVol->setRange(0, 35);
    ui.QSlider_MainVol->setSingleStep(1);
    const QString dir = ThemePath + "MainGain/";
    // The button's selected flag is "sound on": the muted look shows unselected.
    ui.QButton_GainMute->setPixmaps(dir + "Main_Mute_Sel", dir + "Main_Mute_Sel_Focus",
                                    dir + "Main_Mute_Normal", dir + "Main_Mute_Focus", QString(), QString());
    litDot = Dot(ThemePublicPath + "Point_Sel");
    dimDot = Dot(ThemePublicPath + "Point_Normal");
    UpdateCtrls();
    // Connected only now, so loading the value writes nothing.
    connect(ui.QSlider_MainVol, &QSlider::valueChanged, this, &MainGain_Dlg::UpdateGainToEdit);
}

QString MainGain_Dlg::SourceName(int source)
{
    switch (source) {
    case 0:
    case 1:
    case 2:
        return InCHName[source];
    case 3:
        return tr("高电平");
    case 4:
        return tr("低电平");
    case NoMixSource:
        return tr("关闭");
    default:
        return QString();
    }
}

// The source rules and CurSourceID are the model's (its source writers and
// the step after a whole tuning): showing writes nothing.
void MainGain_Dlg::UpdateCtrls()
{
    ShowModel();
}

void MainGain_Dlg::ShowModel()
{
    int main = 0;
    int volume = 0;
    bool soundOn = false;
    {
        ModelLocker lock;
        // What plays: the main source after a switch or a whole tuning, the
        // source a level reply reported since.
        main = CurSourceID;
        volume = SysData.MasterVolume;
        soundOn = SysData.MasterSoundOn != 0;
    }
    {
        // A stored volume the slider cannot show is shown clamped and stays
        // stored as it is: loading the pane is no edit (and no unmute).
        const QSignalBlocker quiet(ui.QSlider_MainVol);
        ui.QSlider_MainVol->setValue(volume);
    }
    ui.MainGain_Vol->setText(QString::number(ui.QSlider_MainVol->value()));
    ui.QButton_GainMute->setSelected(soundOn, false);
    UpdateSourceName(main);
}

void MainGain_Dlg::UpdateSourceName(int source)
{
    int mix = 0;
    {
        ModelLocker lock;
        mix = SysData.MixSource;
    }
    ui.QMain_Gain_Button->setText(SourceName(source));
    ui.QAudioMix->setText(SourceName(mix));
    // The same source chosen twice shows red.
    ui.QAudioMix->setStyleSheet(mix == source ? "color:#f00" : "color:#c0c9d1");
}

void MainGain_Dlg::Retranslate()
{
    int main = 0;
    int mix = 0;
    {
        ModelLocker lock;
        main = CurSourceID;
        mix = SysData.MixSource;
    }
    ui.MGainlabelTitle->setText(tr("主音源"));
    ui.MixGainLabel->setText(tr("辅助音源"));
    ui.MainGainlabel->setText(tr("总音量"));
    ui.QMain_Gain_Button->setText(SourceName(main));
    ui.QAudioMix->setText(SourceName(mix));
}

void MainGain_Dlg::UpdateGainToEdit(int mGain)
{
    bool unmuted = false;
    {
        // The master may change while the tuning is locked: a system write.
        SystemEdit edit;
        if (mGain == edit.MasterVolume()) return;
        edit.MasterVolume() = int16_t(mGain);
        // Turning the volume up or down also ends a master mute.
        if (edit.MasterSoundOn() == 0) {
            edit.MasterSoundOn() = 1;
            unmuted = true;
        }
    }
    ui.MainGain_Vol->setText(QString::number(mGain));
    if (unmuted) {
        ui.QButton_GainMute->setSelected(true, false);
        emit resetMQ();
    }
}

void MainGain_Dlg::on_QButton_GainMute_clicked()
{
    const bool soundOn = !ui.QButton_GainMute->isSelected();
    {
        // The master may change while the tuning is locked: a system write.
        SystemEdit edit;
        edit.MasterSoundOn() = soundOn ? 1 : 0;
    }
    ui.QButton_GainMute->setSelected(soundOn, false);
    emit resetMQ();
}

void MainGain_Dlg::on_QAudioMix_clicked()
{
    emit openAudioMixDlg();
}

void MainGain_Dlg::on_QMain_Gain_Button_clicked()
{
    emit showInputSource();
}

void MainGain_Dlg::SetMarqueeStep(int step)
{
    ResetMarqueePoints();
    const int next = step == MainMarqueePoints.size() ? -1 : step;
    if (next == mStep) return;
    // Only the dots that go on or off repaint: a whole-pane repaint would
    // redraw every button and the slider at each tick of the light.
    const QRegion dirty = LitRegion(mStep) | LitRegion(next);
    mStep = next;
    if (!dirty.isEmpty()) update(dirty);
}

QRegion MainGain_Dlg::LitRegion(int step) const
{
    QRegion r;
    const QList<QPoint> &mainPts = MainMarqueePoints;
    const QList<QPoint> &mixPts = MixMarqueePoints;
    const int n = mainPts.size();
    for (int i = std::max(0, step - MarqueeTail + 1); i <= step && i < n; ++i) {
        if (i < n - SpareEntries) r |= QRect(mainPts[i], QSize(DotSize, DotSize));
        if (i >= 2 && i - 2 < mixPts.size()) r |= QRect(mixPts[i - 2], QSize(DotSize, DotSize));
    }
    return r;
}

void MainGain_Dlg::ResetMarqueePoints()
{
    const QRect mainBtn = ui.QMain_Gain_Button->geometry();
    const QRect mixBtn = ui.QAudioMix->geometry();
    xL = mainBtn.x() - 15;
    xR = mainBtn.x() + mainBtn.width() + 10;
    yM = (mainBtn.top() + mainBtn.bottom()) / 2;
    const int yX = (mixBtn.top() + mixBtn.bottom()) / 2;
    dy = (yX - yM + 14) / 9;
    const int yR = yM + 4 * dy;

    QList<QPoint> &m = MainMarqueePoints;
    m.clear();
    m << QPoint(5, yR) << QPoint(xL, yR);
    for (int k = 3; k >= 0; --k) m << QPoint(xL, yM + k * dy);
    m << QPoint(xL + 8, yM) << QPoint(xR - 8, yM) << QPoint(xR, yM);
    for (int k = 1; k <= 4; ++k) m << QPoint(xR, yM + k * dy);
    const QRect slider = ui.QSlider_MainVol->geometry();
    const int s = (width() - 120) / 10;
    for (int k = 0; k < 10; ++k) {
        const QPoint p(120 + k * s, yR);
        if (!slider.contains(p)) m << p;
    }
    for (int k = 0; k < SpareEntries; ++k) m << QPoint(0, 0);

    QList<QPoint> &x = MixMarqueePoints;
    x.clear();
    for (int k = 5; k <= 8; ++k) x << QPoint(xL, yM + k * dy);
    x << QPoint(xL + 8, yM + 8 * dy) << QPoint(xR - 8, yM + 8 * dy);
    for (int k = 8; k >= 5; --k) x << QPoint(xR, yM + k * dy);
}

void MainGain_Dlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &painter, this); // the theme's background
    painter.setPen(Qt::NoPen);
    ResetMarqueePoints();
    bool soundOn = true;
    bool mixOff = false;
    {
        ModelLocker lock;
        soundOn = SysData.MasterSoundOn != 0;
        mixOff = SysData.MixSource == NoMixSource;
    }
    const QList<QPoint> &mainPts = MainMarqueePoints;
    const QList<QPoint> &mixPts = MixMarqueePoints;
    const int n = mainPts.size();
    const int m = mixPts.size();
    auto dot = [&](const QPoint &p, bool lit) { painter.drawPixmap(p, lit ? litDot : dimDot); };
    for (int i = 0; i < n; ++i) {
        const bool lit = mStep - MarqueeTail < i && i <= mStep;
        const bool onMix = i >= 2 && i <= m + 1;
        const bool onMain = i < n - SpareEntries;
        if (!lit) {
            if (onMix) dot(mixPts[i - 2], false);
            if (onMain) dot(mainPts[i], false);
        } else if (!soundOn && i >= n - 5) {
            // Muted: the last three dots of the run towards the outputs stay dark.
            if (onMain) dot(mainPts[i], false);
        } else {
            if (onMain) dot(mainPts[i], true);
            if (onMix) dot(mixPts[i - 2], !mixOff);
        }
    }
}

ModelChangeSet MainGain_Dlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::Of(ModelChangeSet::Playing);
}

void MainGain_Dlg::FollowModelChanges(const ModelChangeSet &)
{
    ShowModel();
}
