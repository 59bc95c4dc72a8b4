/*
 * Shows the levels of 31 frequency bands as bars, docked or in a large frameless window; the
 * constructor picks the look from RTALargeMode and it stays for the object's life. UpdateLampData
 * copies the shared levels under the model lock, adds the gain and raises the bars, which fall by
 * their own timers. The measured channel is stored in SysData, while gain, sensitivity and binding
 * are globals that outlive the window. To change the look, the slots set those mode globals first
 * and then emit Rebuild_RTA_Window.
 */
#include "tools/RTADlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "tools/RTA_ProgressBar.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/RefillGuard.h"
#include "widgets/WindowState.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

// At 30 a level must exceed 57 to move a bar, since 57 + 30 - 87 is 0.
int32_t RTAGain = 30;
int32_t RTALMD = 0;

namespace {

// Entry i goes with AxisBars[i]: "1K" is entry 5, so it stands under bar 17, the one named
// "1000Hz".
const char *const AxisTexts[RTADlg::AxisLabelCount] = {"20", "50", "100", "200", "500",
                                                       "1K", "2K", "5K",  "10K", "20K"};
// The bars the axis texts stand under.
constexpr int AxisBars[RTADlg::AxisLabelCount] = {0, 4, 7, 10, 14, 17, 20, 24, 27, 30};
const char *const BandNames[RTADlg::BandCount] = {
    "20Hz",   "25Hz",   "32Hz",   "40Hz",    "50Hz",    "63Hz",    "80Hz",   "100Hz",
    "125Hz",  "160Hz",  "200Hz",  "250Hz",   "315Hz",   "400Hz",   "500Hz",  "630Hz",
    "800Hz",  "1000Hz", "1250Hz", "1600Hz",  "2000Hz",  "2500Hz",  "3150Hz", "4000Hz",
    "5000Hz", "6300Hz", "8000Hz", "10000Hz", "12500Hz", "16000Hz", "20000Hz"};

constexpr int LargeMinWidth = 725;
constexpr int LargeMinHeight = 350;

} // namespace

RTADlg::RTADlg(QWidget *parent) : QWidget(parent), ModelView(this, "RTA"), mLarge(RTALargeMode != 0)
{
    ui.setupUi(this);
    if (mLarge) {
        FramelessFrame::SetWindowFlags(this);
        setMinimumSize(LargeMinWidth, LargeMinHeight);
        FramelessFrame::Options o;
        o.titleTop = 3;
        o.titleBottom = 24;
        o.titleSideInset = 3;
        o.resizable = true;
        o.doubleClickTop = 3;
        o.doubleClickBottom = 49;
        mFrame = new FramelessFrame(this, o);
        mFrame->setMaxButton(ui.QBtn_max_RTA);
        // Installed after the frame, so it sees presses on the slider first.
        installEventFilter(this);
    }
    setMouseTracking(true);

    // Runs before the guards exist, so filling the channel box here calls no handler.
    RefillTexts();
    mChannelGuard =
        new RefillGuard(ui.QComboBox_CH, ComboGuardMs, [this](int i) { On_ComboBox_CH_Changed(i); });
    mLMDGuard = new RefillGuard(ui.QCom_LMD, ComboGuardMs, [this](int i) { On_LMD_Chosen(i); });

    PixmapSlider *slider = ui.QSlider_RTADB;
    // At gain 0 only levels above 87 show; at 60 those above 27 do.
    slider->setRange(0, 60);
    const QString thumb = ThemePath + "SignalGen/SignalGain_Thumb";
    slider->setHandlePixmaps(thumb, thumb);
    slider->setMargins(4, -3, 4, 0);
    // Set before the connect, so restoring the kept gain does not call SLOT_RTADB.
    slider->setValue(RTAGain, false);
    connect(slider, &PixmapSlider::valueChanged, this, &RTADlg::SLOT_RTADB);

    ui.QBtn_max_RTA->setPixmaps(ThemePublicPath + "Main/Main_max_Normal",
                                ThemePublicPath + "Main/Main_max_Focus",
                                ThemePublicPath + "Main/Main_max_Sel_Normal",
                                ThemePublicPath + "Main/Main_max_Sel_Focus", QString(), QString());
    ui.QBtn_max_RTA->setSelected(false, false);
    ui.QB_Binding->setPixmaps(ThemePath + "RTA/Btn_Normal", ThemePath + "RTA/Btn_Normal",
                              ThemePath + "RTA/Btn_Sel", ThemePath + "RTA/Btn_Sel", QString(), QString());
    ui.QB_Binding->setTextColors(QColor("#4f5257"), QColor("#4f5257"), QColor("#fff"), QColor("#fff"));

    auto *barLayout = new QHBoxLayout(ui.QWidget_RTABarRect);
    barLayout->setContentsMargins(0, 0, 0, 0);
    if (mLarge) {
        ui.QComboBox_CH->setFixedWidth(80);
        barLayout->setSpacing(4);
        // The labels belong to no layout; UpdateFreqText_Postion has to place them.
        for (int i = 0; i < AxisLabelCount; ++i) {
            auto *label = new NumLabel(this);
            label->setFixedSize(30, 20);
            label->setText(AxisTexts[i]);
            label->setTextColor("#5c5e64");
            label->setFontPointSize(2);
            label->setAlignment(Qt::AlignCenter);
            label->show();
            mAxis << label;
        }
        ui.label_LMD->show();
        ui.QCom_LMD->show();
        ui.label_RTADB->show();
        ui.QSlider_RTADB->show();
        barLayout->setContentsMargins(0, 0, 0, 20); // room for the axis texts
    } else {
        ui.QComboBox_CH->setFixedWidth(67);
        barLayout->setSpacing(2);
        ui.horizontalLayout->setSpacing(2);
        ui.gridLayout->setContentsMargins(5, 5, 5, 5);
        ui.label_LMD->hide();
        ui.QCom_LMD->hide();
        ui.label_RTADB->hide();
        ui.QSlider_RTADB->hide();
    }
    for (int i = 0; i < BandCount; ++i) {
        auto *b = new RTA_ProgressBar(ui.QWidget_RTABarRect);
        b->setMinimumWidth(2);
        b->setToolTip(BandNames[i]);
        b->show();
        barLayout->addWidget(b);
        mBars << b;
    }

    int channel = 0;
    {
        // The lock covers only the copy, because setting an index below can run a handler that
        // opens an edit.
        ModelLocker lock;
        channel = SysData.RTAChannel;
    }
    ui.QB_RTA_ModelType->setChecked(mLarge);
    // Should this index change reach the handler, it equals the stored channel, so the handler
    // returns and the binding stays as it was.
    ui.QComboBox_CH->setCurrentIndex(channel);
    ui.QCom_LMD->setCurrentIndex(RTALMD);
    // Selected means fixed, the reverse of RTABinding, where 1 is following.
    ui.QB_Binding->setSelected(RTABinding == 0, false);
    // The bars have no final geometry until the layout has run, so the labels are placed a little
    // later.
    QTimer::singleShot(50, this, &RTADlg::UpdateFreqText_Postion);
}

bool RTADlg::isMaximised() const
{
    return mFrame && mFrame->isMaximised();
}

// Clearing and filling the channel box emits index changes, so a caller must either raise
// mChannelGuard first or run before it exists.
void RTADlg::RefillTexts()
{
    ui.QB_Binding->setTexts(tr("跟随"), tr("固定"));
    ui.RTA_Title_label->setText(mLarge ? QStringLiteral("Real Time Analyzer(RTA)") : QStringLiteral(" RTA"));
    const QString groove = ThemePath + (LangType == 2 ? "RTA/CH_Slider_SL" : "RTA/EN_Slider_SL");
    ui.QSlider_RTADB->setGroovePixmaps(groove, groove);

    int channel = 0;
    QStringList names;
    {
        ModelLocker lock;
        const int n = std::min<int>(ActiveOutList.size(), OutCHCount);
        // The position in the box is the output number, which lets the index be stored directly as
        // the channel.
        for (int i = 0; i < n; ++i) names << OutCHName[i];
        // Shown only: the writers that take an output out of use move the channel.
        channel = SysData.RTAChannel;
    }
    ui.QComboBox_CH->clear();
    ui.QComboBox_CH->addItems(names);
    ui.QComboBox_CH->setCurrentIndex(channel);
}

void RTADlg::Retranslate()
{
    // Refilling the boxes emits index changes; they are not the user's.
    mChannelGuard->Raise();
    mLMDGuard->Raise();
    ui.QB_Binding->setText(tr("绑定"));
    ui.label_RTADB->setText(tr("信号增益"));
    ui.label_LMD->setText(tr("灵敏度"));
    ui.QCom_LMD->clear();
    ui.QCom_LMD->addItems({tr("高"), tr("中"), tr("低")});
    ui.RTA_Title_label->setText(QStringLiteral(" RTA"));
    RefillTexts();
    // Refilling moved the box off the user's choice; RTALMD still holds it.
    ui.QCom_LMD->setCurrentIndex(RTALMD);
}

void RTADlg::UpdateCurCH()
{
    int channel = 0;
    {
        ModelLocker lock;
        channel = SysData.RTAChannel;
    }
    const QSignalBlocker quiet(ui.QComboBox_CH); // shown, not chosen
    ui.QComboBox_CH->setCurrentIndex(channel);
}

// Any change to the system record arrives here, not just the channel's; showing the same channel
// again does no harm.
ModelChangeSet RTADlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System);
}

void RTADlg::FollowModelChanges(const ModelChangeSet &)
{
    UpdateCurCH();
}

// With gain 30, a level of 70 gives 70 + 30 - 87 = 13. A level of 50 gives -7 and is skipped,
// which leaves the bar to its own fall.
void RTADlg::UpdateLampData()
{
    int levels[BandCount];
    int count = 0;
    {
        ModelLocker lock;
        // A short reply leaves older values behind it: only what it carried is shown.
        count = std::max(0, std::min<int>(LampDataLength, BandCount));
        // Copied out so that the bars are updated without the lock. Entries from count on stay
        // uninitialised and must not be read.
        std::copy(LampData, LampData + count, levels);
    }
    for (int i = 0; i < count; ++i) {
        const int v = levels[i] + RTAGain - LevelOffset;
        if (v > 0) mBars[i]->setValue(v);
    }
}

// Restarts the fall timers of the bars at the new rate; the heights shown are kept.
void RTADlg::UpdateLMD()
{
    for (RTA_ProgressBar *b : mBars) b->setSpeedType(RTALMD);
}

void RTADlg::MaxWindow_Switch()
{
    if (mFrame) mFrame->toggleMaximised();
    RTAMaxFlg = 0;
}

// The edit ends with its block, before outCH_Changed is emitted, so the receivers do not run
// inside it. An index of -1, as an emptied box reports, is dropped.
void RTADlg::On_ComboBox_CH_Changed(int mRoute)
{
    if (mRoute < 0) return;
    {
        // The analyzer's channel may change while the tuning is locked: a system write.
        SystemEdit edit;
        // Returning here also keeps the binding: only a real change of channel turns following
        // off.
        if (mRoute == edit.RTAChannel()) return;
        edit.RTAChannel() = uint8_t(mRoute);
    }
    RTABinding = 0;
    ui.QB_Binding->setSelected(true, false);
    emit outCH_Changed(mRoute);
}

// Flips the binding only; the measured channel is not moved here.
void RTADlg::on_QB_Binding_clicked()
{
    const bool fixed = ui.QB_Binding->isSelected();
    ui.QB_Binding->setSelected(!fixed, false);
    RTABinding = fixed ? 1 : 0;
}

void RTADlg::On_LMD_Chosen(int index)
{
    if (index < 0 || index == RTALMD) return;
    RTALMD = index;
    UpdateLMD();
}

void RTADlg::SLOT_RTADB(int value)
{
    if (value != RTAGain) RTAGain = value; // the bars follow at the next reply
}

// A checkable button toggles before it emits clicked, so isChecked is already the new mode.
void RTADlg::on_QB_RTA_ModelType_clicked()
{
    RTALargeMode = ui.QB_RTA_ModelType->isChecked() ? 1 : 0;
    emit Rebuild_RTA_Window();
}

// The large window toggles in place. A docked one has no frame to maximise, so it asks for a
// rebuilt large window and leaves the wish in RTAMaxFlg.
void RTADlg::on_QBtn_max_RTA_clicked()
{
    if (mLarge) {
        MaxWindow_Switch();
        return;
    }
    RTALargeMode = 1;
    RTAMaxFlg = 1;
    emit Rebuild_RTA_Window();
}

void RTADlg::UpdateFreqText_Postion()
{
    // A docked analyzer has an empty mAxis, so the loop must not run.
    if (!mLarge) return;
    for (int i = 0; i < AxisLabelCount; ++i) {
        const QRect g = mBars[AxisBars[i]]->geometry();
        const int c = (g.left() + g.right()) / 2;
        // The bar's geometry is relative to its panel but the label moves in the dialog, so the 3
        // covers both the panel's offset and the label's half width. A bar from 100 to 105 has
        // centre 102 and puts its label at 99.
        mAxis[i]->move(c - 3, height() - 27);
    }
}

// Returning true ends the press before the frame's filter sees it. A hidden slider claims no
// presses.
bool RTADlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // Presses that the slider passed on neither move nor maximise the window.
        const auto *m = static_cast<QMouseEvent *>(event);
        if (ui.QSlider_RTADB->isVisible() && ui.QSlider_RTADB->geometry().contains(m->pos())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RTADlg::mousePressEvent(QMouseEvent *event)
{
    // Docked: the pane keeps its presses from the main window.
    if (!mLarge) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Mouse events arrive accepted, so a bare return stops them here; QWidget's own handler would pass
// them to the parent.
void RTADlg::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mLarge) return;
    QWidget::mouseReleaseEvent(event);
}

void RTADlg::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!mLarge) return;
    QWidget::mouseDoubleClickEvent(event);
}

void RTADlg::mouseMoveEvent(QMouseEvent *event)
{
    if (!mLarge) return;
    QWidget::mouseMoveEvent(event);
}

// A QWidget subclass shows its style sheet background only if it draws PE_Widget itself.
void RTADlg::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void RTADlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateFreqText_Postion();
}
