#include "channels/OutputDlg.h"

#include "ui_OutputDlg.h"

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
#include <algorithm>

namespace {
QString Pic(const char *name)
{
    return ThemePublicPath + QLatin1String(name);
}
} // namespace

OutputDlg::OutputDlg(QWidget *parent) : QWidget(parent), ui(new Ui::OutputDlg)
{
    ui->setupUi(this);
    UpdatePhaseFont();
    ui->QCHGain->SetSpinRange(CHGainMin, CHGainMax);
    ui->QCHGain->SetScale(10);
    ui->QCHGain->SetOffset(60);
    SetPhaseTexts();
    ui->QB_Phase->setTextColors(QColor("#ccd3dc"), QColor("#badbf8"), QColor("#f42c2e"), QColor("#badbf8"));
    ui->QB_Phase->setNoEnterSignalWhenDisabled(true);
    ui->QB_Phase->setPixmaps(Pic("Phase_Normal"), Pic("Phase_Focus"), Pic("Phase_Sel"),
                             Pic("Phase_Sel_Focus"), "", "");
    ui->QB_Mute->setPixmaps(Pic("Mute_Sel"), Pic("Mute_Sel_Focus"), Pic("Mute_Normal"), Pic("Mute_Focus"),
                            Pic("Mute_Sel_Disable"), Pic("Mute_Disabled"));
    ui->Output_CH_Name->setClickable(false);

    connect(ui->QB_Phase, &myPushButton::mouseEntered, this, &OutputDlg::MouseEenterd_Phase);
    connect(ui->QB_Phase, &myPushButton::mouseLeaved, this, &OutputDlg::MouseLeaved_Phase);
    connect(ui->QCHGain, &CHGainSpin::spinValue_Changed, this, &OutputDlg::CHGain_Changed);
    connect(ui->QCHGain, &CHGainSpin::spinClicked, this, &OutputDlg::On_CHGain_Clicked);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &OutputDlg::UpdateHLButton);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &OutputDlg::UpdateCtrls);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &OutputDlg::UpdateDelayCtrls);
    connect(ui->QB_CH_TypeName, &QPushButton::clicked, this, &OutputDlg::On_CHGain_Clicked);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QB_Hi_Lo_FREQ, &EQButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QB_Link, &CustomButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QB_Mute, &myPushButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QCHGain, &CHGainSpin::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QB_Phase, &myPushButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QEQButton, &EQButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
    connect(ui->QB_Delay, &DelayButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
}

OutputDlg::~OutputDlg()
{
    delete ui;
}

CHGainSpin *OutputDlg::Knob() const
{
    return ui->QCHGain;
}

myPushButton *OutputDlg::MuteButton() const
{
    return ui->QB_Mute;
}

myPushButton *OutputDlg::PhaseButton() const
{
    return ui->QB_Phase;
}

CustomButton *OutputDlg::LinkButton() const
{
    return ui->QB_Link;
}

CH_Map_Button *OutputDlg::RoleButton() const
{
    return ui->QB_CH_TypeName;
}

EQButton *OutputDlg::EQThumb() const
{
    return ui->QEQButton;
}

EQButton *OutputDlg::XoverThumb() const
{
    return ui->QB_Hi_Lo_FREQ;
}

DelayButton *OutputDlg::DelayBtn() const
{
    return ui->QB_Delay;
}

void OutputDlg::SetPhaseTexts()
{
    ui->QB_Phase->setTexts(tr("正+"), tr("反-"));
}

void OutputDlg::SetRoute(int route)
{
    mRoute = route;
    ui->QEQButton->SetCurve(CHKindOut, route, 0);
    ui->QB_Hi_Lo_FREQ->SetCurve(CHKindOut, route, 1);
    ui->QB_Delay->mRoute = route;
    ui->QB_CH_TypeName->CHType = CHKindOut;
    ui->QB_CH_TypeName->CHIndex = route;
    ui->QB_CH_TypeName->updateTypeText();
    ui->Output_CH_Name->setText(route >= 0 && route < OutCHCount ? OutCHName[route] : QString());
    ui->QB_Link->mRoute = route;
    ui->QB_Link->mType = CHKindOut;
}

void OutputDlg::UpdateGainMutePhase()
{
    const StripValues v = ReadStripValues(CHKindOut, mRoute);
    ui->QCHGain->SetSpinValue(v.gain, false);
    ui->QB_Mute->setSelected(v.soundOn, false);
    ui->QB_Phase->setSelected(v.phase, false);
    update(); // a mirrored mute moves where the running light stops
}

void OutputDlg::UpdataEQButton()
{
    ui->QEQButton->update();
}

void OutputDlg::UpdateHLButton()
{
    ui->QB_Hi_Lo_FREQ->update();
}

void OutputDlg::SetEQByPass(bool mFlag)
{
    ui->QEQButton->SetEQByPass(mFlag);
}

void OutputDlg::UpdateCtrls()
{
    const bool on = ReadStripValues(CHKindOut, mRoute).role != 0;
    ui->QB_Link->setEnabled(on);
    ui->QB_Delay->setEnabled(on);
    ui->QB_Mute->setEnabled(on);
    ui->QB_Hi_Lo_FREQ->setEnabled(on);
    ui->QB_Phase->setEnabled(on);
    ui->QEQButton->setEnabled(on);
    ui->QCHGain->setEnabled(on);
}

void OutputDlg::UpdateDelayCtrls()
{
    emit updateDelayDlg(false);
}

void OutputDlg::UpdateTypeLock()
{
    if (mRoute < 0 || mRoute >= OutCHCount) return;
    int mode, role, partnerRole, group;
    {
        ModelLocker lock;
        mode = SysData.OutModeType;
        const int partner = mRoute % 2 == 0 ? mRoute + 1 : mRoute - 1;
        role = SysData.OutRole[mRoute];
        partnerRole = partner >= 0 && partner < OutCHCount ? SysData.OutRole[partner] : 0;
        group = OutLinkGroup[mRoute];
    }
    if (mode == 0) {
        ui->QB_CH_TypeName->setPlainLook(false);
        ui->QB_CH_TypeName->setLocked(group != 0);
        UpdateCtrls();
        return;
    }
    // A template fixes the roles; a same-kind pair shows its caption in place of the button.
    ui->QB_CH_TypeName->setEnabled(false);
    ui->QB_CH_TypeName->setPlainLook(Check_Role_Pair(role, partnerRole));
}

void OutputDlg::UpdateAllCtrls()
{
    UpdateGainMutePhase();
    UpdateCtrls();
    ui->QB_CH_TypeName->updateTypeText();
    ui->QB_Delay->UpdateText();
    ui->QEQButton->update();
    ui->QB_Hi_Lo_FREQ->update();
    UpdateTypeLock();
    ui->QB_Link->setChecked(ReadStripValues(CHKindOut, mRoute).linkGroup != 0);
    ui->QB_Link->UpdateLinkText();
}

void OutputDlg::UpdatePhaseFont()
{
    const bool english = LangType == 1;
    ui->QB_Phase->setTextTopOffset(english ? -2 : 0);
    ui->QB_Phase->setFontPointSize(english ? 14 : 10);
}

void OutputDlg::Retranslate()
{
    UpdatePhaseFont();
    SetPhaseTexts();
    ui->QB_CH_TypeName->rebuildMenu();
    ui->Output_CH_Name->setText(mRoute >= 0 && mRoute < OutCHCount ? OutCHName[mRoute] : QString());
    ui->QB_Link->RebuildLinkMenu();
    UpdateAllCtrls();
}

void OutputDlg::UpdateDelayText()
{
    ui->QB_Delay->UpdateText();
}

void OutputDlg::CHGain_Changed()
{
    if (DataLockFlg) {
        UpdateGainMutePhase();
        return;
    }
    const StripEditResult r = EditCHGain(CHKindOut, mRoute, ui->QCHGain->SpinValue());
    for (int i : r.linked) emit Update_Controls(i);
}

void OutputDlg::On_CHGain_Clicked()
{
    emit CHPormpt_Clicked(mRoute);
}

void OutputDlg::on_QEQButton_clicked()
{
    emit showEQDlg(mRoute);
}

void OutputDlg::on_QB_Hi_Lo_FREQ_clicked()
{
    emit showHLPDlg(mRoute);
}

void OutputDlg::on_QB_Delay_clicked()
{
    emit showDelayDlg(mRoute);
}

void OutputDlg::on_QB_Mute_clicked()
{
    if (DataLockFlg) return;
    const bool s = !ui->QB_Mute->isSelected();
    // The main window mirrors the mute into the link group (MirrorOutputMute) on chmuteClicked.
    if (!EditCHMute(CHKindOut, mRoute, s, false).changed) return;
    ui->QB_Mute->setSelected(s, false);
    update();
    emit CHPormpt_Clicked(mRoute);
    emit chmuteClicked(mRoute);
}

void OutputDlg::on_QB_Phase_clicked()
{
    if (DataLockFlg) return;
    const bool s = !ui->QB_Phase->isSelected();
    const StripEditResult r = EditCHPhase(CHKindOut, mRoute, s);
    if (!r.changed) return;
    ui->QB_Phase->setSelected(s, true);
    for (int i : r.linked) emit Update_Controls(i);
    emit CHPormpt_Clicked(mRoute);
}

void OutputDlg::MouseEenterd_Phase()
{
    emit enteredPhase(mRoute);
}

void OutputDlg::MouseLeaved_Phase()
{
    emit leavedPhase();
}

void OutputDlg::on_QB_Link_mouseClicked()
{
    const bool linked = ReadStripValues(CHKindOut, mRoute).linkGroup != 0;
    ui->QB_Link->setChecked(linked);
    ui->QB_CH_TypeName->setLocked(linked);
    emit updateDelayDlg(true);
    emit CHPormpt_Clicked(mRoute);
}

void OutputDlg::on_QB_Link_doubleClicked()
{
    emit showSetLink();
}

void OutputDlg::On_RightButton_Clicked(QPoint globalPos)
{
    emit rightButtonClicked(mRoute, globalPos);
}

void OutputDlg::SaveCtrlPosition()
{
    const auto centre = [](const QWidget *w) { return (w->x() + w->x() + w->width() - 1) / 2; };
    OutColumnX[0] = ui->QEQButton->x();
    OutColumnX[1] = ui->QB_Hi_Lo_FREQ->x();
    OutColumnX[2] = ui->QB_Delay->x();
    OutColumnX[3] = ui->QB_Phase->x() - 10;
    OutColumnX[4] = ui->QCHGain->x() - 15;
    OutColumnX[5] = ui->QB_Mute->x() - 6;
    OutColumnX[6] = ui->QB_CH_TypeName->x() - 8;
    OutColumnX[7] = centre(ui->QB_Link);
}

void OutputDlg::ResetMarqueePoints(bool mScrollBar)
{
    OutMarqueePoints.clear();
    const int n = mScrollBar ? 53 : 55;
    // The n dots keep clear of the channel name: on a narrow strip (no scroll
    // bar, few outputs) the even pitch would run them into it, so the pitch
    // shrinks instead of the count.
    const int nameGap = 4;
    const int d = std::min((width() - 55) / 55, std::max(0, ui->Output_CH_Name->x() - 5 - nameGap) / (n - 1));
    const int y = height() / 2 - 2;
    const QRect mute = ui->QB_Mute->geometry();
    for (int k = 0; k < n; ++k) {
        const QPoint pt(k * d, y);
        OutMarqueePoints.append(pt);
        if (mute.contains(pt)) OutMarqueeSplit = OutMarqueePoints.size() - 1 - 2;
    }
}

void OutputDlg::SetMarqueeStep(int mStep)
{
    // A step of -1 always darkens; an output without a role shows no light.
    if (mStep >= 0 && ReadStripValues(CHKindOut, mRoute).role == 0) return;
    if (mStep == marqueeStep) return;
    const QRect dirty = StripPaint::WindowRect(this, OutMarqueePoints, marqueeStep) |
                        StripPaint::WindowRect(this, OutMarqueePoints, mStep);
    marqueeStep = mStep;
    if (!dirty.isEmpty()) update(dirty);
}

QList<int> OutputDlg::LitDots() const
{
    return StripPaint::LitDots(OutMarqueePoints, marqueeStep, OutMarqueeSplit,
                               ReadStripValues(CHKindOut, mRoute).soundOn);
}

void OutputDlg::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    bool soundOn;
    {
        ModelLocker lock;
        soundOn = mRoute >= 0 && mRoute < OutCHCount && CurGroup.Out[mRoute].SoundOn != 0;
    }
    StripPaint::DrawDots(p, event->rect(), OutMarqueePoints, marqueeStep, OutMarqueeSplit, soundOn);
    if (!firstStripFlg) StripPaint::DrawDot(p, QPoint(0, 2), false);
    if (!lastStripFlg) StripPaint::DrawDot(p, QPoint(0, height() - 7), false);
}
