/*
 * Runs one output strip: it binds the form's controls to StripBase, shows the channel's values and
 * passes clicks on as signals carrying the route. SetRoute hands the route to the controls that
 * need it, and UpdateAllCtrls refreshes them from the model. A change reported by the role button
 * refreshes the crossover thumbnail, the enabled state and the delay dialog. SaveCtrlPosition and
 * ResetMarqueePoints store column and light positions in shared arrays.
 */
#include "channels/OutputDlg.h"

#include "ui_OutputDlg.h"

#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "widgets/WindowState.h"

#include <algorithm>

OutputDlg::OutputDlg(QWidget *parent) : StripBase(CHKindOut, parent), ui(new Ui::OutputDlg)
{
    ui->setupUi(this);
    BindControls({ui->QCHGain, ui->QB_Mute, ui->QB_Phase, ui->QB_Link, ui->QB_CH_TypeName, ui->QEQButton,
                  ui->QB_Hi_Lo_FREQ});
    SetPhaseTexts();
    ui->Output_CH_Name->setClickable(false);

    // Slots run in the order of connection, so the strip itself is up to date before
    // updateDelayDlg goes out.
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &OutputDlg::UpdateHLButton);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &OutputDlg::UpdateCtrls);
    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &OutputDlg::UpdateDelayCtrls);
    connect(ui->QB_Delay, &DelayButton::rightButtonClicked, this, &OutputDlg::On_RightButton_Clicked);
}

OutputDlg::~OutputDlg()
{
    delete ui;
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
    BindRoute(route);
    ui->QB_Delay->mRoute = route;
    // The role button needs its kind and index before updateTypeText can show this channel's role.
    ui->QB_CH_TypeName->CHType = CHKindOut;
    ui->QB_CH_TypeName->CHIndex = route;
    ui->QB_CH_TypeName->updateTypeText();
    ui->Output_CH_Name->setText(route >= 0 && route < OutCHCount ? OutCHName[route] : QString());
}

void OutputDlg::UpdateHLButton()
{
    ui->QB_Hi_Lo_FREQ->update();
}

void OutputDlg::UpdateCtrls()
{
    const bool on = HasRole();
    SetControlsEnabled(on);
    // The delay button is not among the controls given to BindControls, so it is switched
    // separately.
    ui->QB_Delay->setEnabled(on);
}

void OutputDlg::UpdateDelayCtrls()
{
    emit updateDelayDlg(false);
}

void OutputDlg::UpdateTypeLock()
{
    if (m_route < 0 || m_route >= OutCHCount) return;
    int mode, role, partnerRole;
    {
        // Mode and both roles are read under one lock, so they belong to the same state of the
        // model.
        ModelLocker lock;
        mode = SysData.OutModeType;
        // Outputs pair as 0 with 1, 2 with 3 and so on; a partner beyond the last output counts as
        // role 0.
        const int partner = m_route % 2 == 0 ? m_route + 1 : m_route - 1;
        role = SysData.OutRole[m_route];
        partnerRole = partner >= 0 && partner < OutCHCount ? SysData.OutRole[partner] : 0;
    }
    // A template fixes the roles; a same-kind pair shows its caption in place of the button.
    ui->QB_CH_TypeName->setPlainLook(mode != 0 && Check_Role_Pair(role, partnerRole));
    ui->QB_CH_TypeName->setLocked(!RoleChoosable(CHKindOut, m_route));
    if (mode == 0) UpdateCtrls();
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
    ui->QB_Link->setChecked(ReadStripValues(CHKindOut, m_route).linkGroup != 0);
    ui->QB_Link->UpdateLinkText();
}

// The menus and texts are rebuilt first; UpdateAllCtrls then shows the current values in them.
void OutputDlg::Retranslate()
{
    UpdatePhaseFont();
    SetPhaseTexts();
    ui->QB_CH_TypeName->rebuildMenu();
    ui->Output_CH_Name->setText(m_route >= 0 && m_route < OutCHCount ? OutCHName[m_route] : QString());
    ui->QB_Link->RebuildLinkMenu();
    UpdateAllCtrls();
}

void OutputDlg::on_QEQButton_clicked()
{
    emit showEQDlg(m_route);
}

// Tied to its button by name through setupUi, so slot and control names must keep matching.
void OutputDlg::on_QB_Hi_Lo_FREQ_clicked()
{
    emit showHLPDlg(m_route);
}

void OutputDlg::on_QB_Delay_clicked()
{
    emit showDelayDlg(m_route);
}

// The layout runs first so that the x values are current. The order differs from the input strips:
// here the role column is entry 6, not 1.
void OutputDlg::SaveCtrlPosition()
{
    RunLayout();
    OutColumnX[0] = ui->QEQButton->x();
    OutColumnX[1] = ui->QB_Hi_Lo_FREQ->x();
    OutColumnX[2] = ui->QB_Delay->x();
    OutColumnX[3] = ui->QB_Phase->x() - 10;
    OutColumnX[4] = ui->QCHGain->x() - 15;
    OutColumnX[5] = ui->QB_Mute->x() - 6;
    OutColumnX[6] = ui->QB_CH_TypeName->x() - 8;
    OutColumnX[7] = CentreX(ui->QB_Link);
}

void OutputDlg::ResetMarqueePoints(bool scrollBar)
{
    OutMarqueePoints.clear();
    const int n = scrollBar ? 53 : 55;
    // The n dots keep clear of the channel name: on a narrow strip (no scroll
    // bar, few outputs) the even pitch would run them into it, so the pitch
    // shrinks instead of the count.
    const int nameGap = 4;
    // The smaller pitch wins. With width 990, the name at x = 900 and 55 dots, 935 / 55 = 17 but
    // 891 / 54 = 16, so the last dot lies at 54 * 16 = 864. A name too close to the left edge
    // gives pitch 0.
    const int d = std::min((width() - 55) / 55, std::max(0, ui->Output_CH_Name->x() - 5 - nameGap) / (n - 1));
    const int y = height() / 2 - 2;
    const QRect mute = ui->QB_Mute->geometry();
    for (int k = 0; k < n; ++k) {
        const QPoint pt(k * d, y);
        OutMarqueePoints.append(pt);
        // Each later dot inside the mute button overwrites the split, so the last one counts: if
        // that is dot 52, the split is 53 - 1 - 2 = 50. With no dot inside, the former value
        // stays.
        if (mute.contains(pt)) OutMarqueeSplit = OutMarqueePoints.size() - 1 - 2;
    }
}
