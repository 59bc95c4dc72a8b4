#include "channels/InputDlg.h"

#include "ui_InputDlg.h"

#include "channels/SignalWidget.h"
#include "channels/StripEdits.h"
#include "channels/StripPaint.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "widgets/WindowState.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int FirstAnalogIn = 3;
constexpr int LampThreshold = 70; // a level above it lights the lamp
constexpr int LampHoldMs = 3000;
constexpr int InDotCount = 42;

QString Pic(const char *name)
{
    return ThemePublicPath + QLatin1String(name);
}
} // namespace

InputDlg::InputDlg(QWidget *parent) : QWidget(parent), ui(new Ui::InputDlg)
{
    ui->setupUi(this);
    ui->QCHGain->SetSpinRange(CHGainMin, CHGainMax);
    ui->QCHGain->SetScale(10);
    ui->QCHGain->SetOffset(60);
    UpdatePhaseFont();
    SetPhaseTexts();
    ui->QB_Phase->setTextColors(QColor("#ccd3dc"), QColor("#badbf8"), QColor("#f42c2e"), QColor("#badbf8"));
    ui->QB_Phase->setNoEnterSignalWhenDisabled(true);
    ui->QB_Phase->setPixmaps(Pic("Phase_Normal"), Pic("Phase_Focus"), Pic("Phase_Sel"),
                             Pic("Phase_Sel_Focus"), "", "");
    // Selected = sound on; the muted look is the unselected one.
    ui->QB_Mute->setPixmaps(Pic("Mute_Sel"), Pic("Mute_Sel_Focus"), Pic("Mute_Normal"), Pic("Mute_Focus"),
                            Pic("Mute_Sel_Disable"), Pic("Mute_Disabled"));

    lamp = new SignalWidget(this);
    lamp->setGeometry(85, 15, 10, 10);
    lamp->hide();

    connect(ui->QB_Phase, &myPushButton::mouseEntered, this, &InputDlg::MouseEenterd_Phase);
    connect(ui->QB_Phase, &myPushButton::mouseLeaved, this, &InputDlg::MouseLeaved_Phase);
    connect(ui->QCHGain, &CHGainSpin::spinValue_Changed, this, &InputDlg::CHGain_Changed);
    connect(ui->QCHGain, &CHGainSpin::spinClicked, this, &InputDlg::On_CHGain_Clicked);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &InputDlg::UpdateHLPCtrls);
    connect(ui->QB_CH_TypeName, &QPushButton::clicked, this, &InputDlg::On_CHGain_Clicked);
    connect(ui->QEQButton, &QPushButton::clicked, this, &InputDlg::SLOT_QEQButton_clicked);
    connect(ui->QB_Mute, &myPushButton::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);
    connect(ui->QCHGain, &CHGainSpin::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);
    connect(ui->QB_Phase, &myPushButton::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);
    connect(ui->QB_Link, &CustomButton::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);
    connect(ui->QB_Hi_Lo_FREQ, &EQButton::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);
    connect(ui->QEQButton, &EQButton::rightButtonClicked, this, &InputDlg::On_RightButton_Clicked);

    lampTimer = new QTimer(this);
    connect(lampTimer, &QTimer::timeout, this, &InputDlg::CloseSingle_Buffer);
}

InputDlg::~InputDlg()
{
    delete ui;
}

CHGainSpin *InputDlg::Knob() const
{
    return ui->QCHGain;
}

myPushButton *InputDlg::MuteButton() const
{
    return ui->QB_Mute;
}

myPushButton *InputDlg::PhaseButton() const
{
    return ui->QB_Phase;
}

CustomButton *InputDlg::LinkButton() const
{
    return ui->QB_Link;
}

CH_Map_Button *InputDlg::RoleButton() const
{
    return ui->QB_CH_TypeName;
}

EQButton *InputDlg::EQThumb() const
{
    return ui->QEQButton;
}

EQButton *InputDlg::XoverThumb() const
{
    return ui->QB_Hi_Lo_FREQ;
}

void InputDlg::SetPhaseTexts()
{
    ui->QB_Phase->setTexts(tr("正+"), tr("反-"));
}

void InputDlg::SetRoute(int route)
{
    mRoute = route;
    ui->QEQButton->SetCurve(CHKindIn, route, 0);
    ui->QB_Hi_Lo_FREQ->SetCurve(CHKindIn, route, 1);
    ui->QB_Link->mRoute = route;
    ui->QB_Link->mType = CHKindIn;
    UpdateNameCtrls(false);
}

void InputDlg::UpdateNameCtrls(bool mKeepType)
{
    ui->InputMusic_Name->setText(mRoute >= 0 && mRoute < InCHCount ? InCHName[mRoute] : QString());
    if (IsAnalog()) {
        if (!mKeepType) {
            ui->QB_CH_TypeName->CHType = CHKindIn;
            ui->QB_CH_TypeName->CHIndex = mRoute - FirstAnalogIn;
            ui->QB_CH_TypeName->updateTypeText();
        }
        return;
    }
    ui->QB_CH_TypeName->setPlainLook(true);
    if (mRoute == 2) ui->InputMusic_Name->setStyleSheet(LangType == 1 ? "font-size:9px;" : "font-size:12px;");
}

void InputDlg::UpdateGainMutePhase()
{
    const StripValues v = ReadStripValues(CHKindIn, mRoute);
    ui->QCHGain->SetSpinValue(v.gain, false);
    ui->QB_Mute->setSelected(v.soundOn, false);
    ui->QB_Phase->setSelected(v.phase, false);
}

void InputDlg::UpdataEQButton()
{
    ui->QEQButton->update();
}

void InputDlg::UpdateHLF_Button()
{
    ui->QB_Hi_Lo_FREQ->update();
}

void InputDlg::SetEQByPass(bool mFlag)
{
    ui->QEQButton->SetEQByPass(mFlag);
}

void InputDlg::UpdateHLPCtrls()
{
    ui->QB_Hi_Lo_FREQ->update();
    UpdateEnableByRole();
}

void InputDlg::UpdateSignalLamp()
{
    bool present = false;
    {
        ModelLocker lock;
        const auto above = [](int i) { return LampData[i] > LampThreshold; };
        if (mRoute == 0)
            present = SysData.MainSource == 0 && (above(31) || above(32));
        else if (mRoute == 1)
            present = SysData.MainSource == 1 && (above(31) || above(32));
        else if (mRoute == 2)
            present = above(33) || above(34);
        else if (IsAnalog())
            present = above(32 + mRoute);
    }
    if (!present) return;
    if (lamp->isHidden()) {
        lamp->show();
        lamp->setAnimation(true);
    }
    lampTimer->start(LampHoldMs);
}

void InputDlg::CloseSingle_Buffer()
{
    lamp->setAnimation(false);
    lamp->hide();
    lampTimer->stop();
}

bool InputDlg::UpdatePairLook()
{
    const bool pair = Check_InCH_Pair(mRoute);
    if (pair) {
        ui->QB_CH_TypeName->setPlainLook(true);
    } else {
        ui->QB_CH_TypeName->setPlainLook(false);
        UpdateHLPCtrls();
    }
    return pair;
}

void InputDlg::UpdateTypeLock()
{
    if (!IsAnalog()) return; // the digital inputs have no role
    bool locked = true;
    if (!isHidden()) {
        ModelLocker lock;
        const int k = (mRoute - FirstAnalogIn) / 2;
        if (SysData.InPairHiLevel[k] != 0)
            locked = SysData.HiLevelCHNum != 0 && SysData.HiLevelType != 0;
        else
            locked = SysData.AUXCHNum != 0 && SysData.AUXType != 0;
        if (InLinkGroup[mRoute] != 0) locked = true;
    }
    ui->QB_CH_TypeName->setLocked(locked);
}

void InputDlg::UpdateEnableByRole()
{
    if (!IsAnalog()) return;
    const bool on = ReadStripValues(CHKindIn, mRoute).role != 0;
    ui->QB_Link->setEnabled(on);
    ui->QB_Hi_Lo_FREQ->setEnabled(on);
    ui->QB_Mute->setEnabled(on);
    ui->QB_Phase->setEnabled(on);
    ui->QCHGain->setEnabled(on);
    ui->QEQButton->setEnabled(on);
    if (!on) {
        marqueeStep = -1;
        update();
    }
}

void InputDlg::UpdateAllCtrls()
{
    firstStripFlg = false;
    lastStripFlg = false;
    UpdateGainMutePhase();
    const StripValues v = ReadStripValues(CHKindIn, mRoute);
    if (IsAnalog()) {
        UpdateEnableByRole();
        if (!UpdatePairLook()) {
            if (customLayoutFlg) {
                ui->QB_CH_TypeName->setLocked(v.linkGroup != 0);
                customLayoutFlg = false;
            } else {
                UpdateTypeLock();
            }
            ui->QB_CH_TypeName->updateTypeText();
        }
    }
    ui->QB_Link->setChecked(v.linkGroup != 0);
    ui->QB_Link->UpdateLinkText();
    ui->QEQButton->update();
    ui->QB_Hi_Lo_FREQ->update();
}

void InputDlg::UpdatePhaseFont()
{
    const bool english = LangType == 1;
    ui->QB_Phase->setTextTopOffset(english ? -2 : 0);
    ui->QB_Phase->setFontPointSize(english ? 14 : 10);
}

void InputDlg::Retranslate()
{
    ui->QB_CH_TypeName->rebuildMenu();
    UpdateAllCtrls();
    UpdateNameCtrls(true);
    UpdatePhaseFont();
    SetPhaseTexts();
    ui->QB_Link->RebuildLinkMenu();
}

void InputDlg::CHGain_Changed()
{
    if (DataLockFlg) {
        UpdateGainMutePhase(); // the knob kept the focus; show the stored value again
        return;
    }
    const StripEditResult r = EditCHGain(CHKindIn, mRoute, ui->QCHGain->SpinValue());
    for (int i : r.linked) emit Update_Controls(i);
}

void InputDlg::On_CHGain_Clicked()
{
    emit CHPormpt_Clicked(mRoute);
}

void InputDlg::SLOT_QEQButton_clicked()
{
    if (FileLoadBusy) return;
    emit showInputEQDlg(mRoute); // the main window's ShowInputEQDlg
}

void InputDlg::on_QB_Hi_Lo_FREQ_clicked()
{
    if (FileLoadBusy) return;
    emit showInputHLPFDlg(mRoute); // the main window's ShowInputHLPFDlg
}

void InputDlg::on_QB_Mute_clicked()
{
    if (DataLockFlg) return;
    const bool s = !ui->QB_Mute->isSelected();
    const StripEditResult r = EditCHMute(CHKindIn, mRoute, s, true);
    if (!r.changed) return;
    ui->QB_Mute->setSelected(s, false);
    update(); // the running light stops at the mute button
    for (int i : r.linked) emit Update_Controls(i);
    emit CHPormpt_Clicked(mRoute);
}

void InputDlg::on_QB_Phase_clicked()
{
    if (DataLockFlg) return;
    const bool s = !ui->QB_Phase->isSelected();
    const StripEditResult r = EditCHPhase(CHKindIn, mRoute, s);
    if (!r.changed) return;
    ui->QB_Phase->setSelected(s, true);
    for (int i : r.linked) emit Update_Controls(i);
    emit CHPormpt_Clicked(mRoute);
}

void InputDlg::MouseEenterd_Phase()
{
    emit enteredPhase(mRoute);
}

void InputDlg::MouseLeaved_Phase()
{
    emit leavedPhase();
}

void InputDlg::on_QB_Link_mouseClicked()
{
    const bool linked = ReadStripValues(CHKindIn, mRoute).linkGroup != 0;
    ui->QB_Link->setChecked(linked);
    ui->QB_CH_TypeName->setLocked(linked);
    emit CHPormpt_Clicked(mRoute);
}

void InputDlg::on_QB_Link_doubleClicked()
{
    emit showSetLink();
}

void InputDlg::On_RightButton_Clicked(QPoint globalPos)
{
    emit rightButtonClicked(mRoute, globalPos);
}

void InputDlg::SaveCtrlPosition()
{
    const auto centre = [](const QWidget *w) { return (w->x() + w->x() + w->width() - 1) / 2; };
    InColumnX[0] = centre(ui->InputMusic_Name) - 15;
    InColumnX[1] = ui->QB_CH_TypeName->x() - 8;
    InColumnX[2] = ui->QEQButton->x();
    InColumnX[3] = ui->QB_Hi_Lo_FREQ->x();
    InColumnX[4] = ui->QB_Phase->x() - 10;
    InColumnX[5] = ui->QCHGain->x() - 15;
    InColumnX[6] = ui->QB_Mute->x() - 6;
    InColumnX[7] = centre(ui->QB_Link);
}

void InputDlg::ResetMarqueePoints()
{
    InMarqueePoints.clear();
    const int y = height() / 2 - 2;
    const int d = (width() - 105) / InDotCount;
    for (int k = 0; k < InDotCount; ++k) InMarqueePoints.append(QPoint(100 + k * d, y));
    InMarqueeSplit = InDotCount - 1;
    // Two more behind the mute button: they stay dark on a muted channel.
    InMarqueePoints.append(QPoint(width() - 15, y));
    InMarqueePoints.append(QPoint(width() - 6, y));
}

QRect InputDlg::DotsRect(int step) const
{
    return StripPaint::WindowRect(this, InMarqueePoints, step);
}

void InputDlg::SetMarqueeStep(int mStep)
{
    // A step of -1 always darkens; an analogue input without a role shows no light.
    if (mStep >= 0 && IsAnalog() && ReadStripValues(CHKindIn, mRoute).role == 0) return;
    if (mStep == marqueeStep) return;
    const QRect dirty = DotsRect(marqueeStep) | DotsRect(mStep);
    marqueeStep = mStep;
    if (!dirty.isEmpty()) update(dirty);
}

QList<int> InputDlg::LitDots() const
{
    return StripPaint::LitDots(InMarqueePoints, marqueeStep, InMarqueeSplit,
                               ReadStripValues(CHKindIn, mRoute).soundOn);
}

void InputDlg::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    bool soundOn;
    {
        ModelLocker lock;
        soundOn = mRoute >= 0 && mRoute < InCHCount && CurGroup.In[mRoute].SoundOn != 0;
    }
    StripPaint::DrawDots(p, event->rect(), InMarqueePoints, marqueeStep, InMarqueeSplit, soundOn);
    if (!firstStripFlg) StripPaint::DrawDot(p, QPoint(width() - 6, 3), false);
    if (!lastStripFlg) StripPaint::DrawDot(p, QPoint(width() - 6, height() - 5), false);
}
