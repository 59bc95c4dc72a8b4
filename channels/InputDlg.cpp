/*
 * Runs one input strip: it binds the form's controls to StripBase, shows the channel's values and
 * passes clicks on as signals. m_route decides the behaviour: 3 to 18 are analogue inputs with a
 * speaker role, the others have a plain caption and no role lock. UpdateAllCtrls refreshes from
 * the model, while UpdateSignalLamp reads the levels and lampTimer puts the lamp out again.
 * SaveCtrlPosition and ResetMarqueePoints leave their results in arrays shared beyond the strip,
 * such as the InColumnX that the title row reads.
 */
#include "channels/InputDlg.h"

#include "ui_InputDlg.h"

#include "channels/SignalWidget.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "widgets/WindowState.h"

namespace {
constexpr int LampThreshold = 70; // a level above it lights the lamp
constexpr int LampHoldMs = 3000;
constexpr int InDotCount = 42;
} // namespace

InputDlg::InputDlg(QWidget *parent) : StripBase(CHKindIn, parent), ui(new Ui::InputDlg)
{
    ui->setupUi(this);
    BindControls({ui->QCHGain, ui->QB_Mute, ui->QB_Phase, ui->QB_Link, ui->QB_CH_TypeName, ui->QEQButton,
                  ui->QB_Hi_Lo_FREQ});
    SetPhaseTexts();

    lamp = new SignalWidget(this);
    lamp->setGeometry(85, 15, 10, 10);
    lamp->hide();

    connect(ui->QB_CH_TypeName, &CH_Map_Button::eqChanged, this, &InputDlg::UpdateHLPCtrls);
    connect(ui->QEQButton, &QPushButton::clicked, this, &InputDlg::SLOT_QEQButton_clicked);

    // The timer repeats by default, so CloseSingle_Buffer stops it after the first timeout.
    lampTimer = new QTimer(this);
    connect(lampTimer, &QTimer::timeout, this, &InputDlg::CloseSingle_Buffer);
}

InputDlg::~InputDlg()
{
    delete ui;
}

void InputDlg::SetPhaseTexts()
{
    ui->QB_Phase->setTexts(tr("正+"), tr("反-"));
}

void InputDlg::SetRoute(int route)
{
    BindRoute(route);
    UpdateNameCtrls(false);
}

// With keepType true an analogue strip changes its name only and leaves the role button's channel
// and text alone, as Retranslate needs.
void InputDlg::UpdateNameCtrls(bool keepType)
{
    ui->InputMusic_Name->setText(m_route >= 0 && m_route < InCHCount ? InCHName[m_route] : QString());
    if (IsAnalog()) {
        if (!keepType) {
            ui->QB_CH_TypeName->CHType = CHKindIn;
            // The role button counts from the first analogue input, not from route 0.
            ui->QB_CH_TypeName->CHIndex = m_route - FirstAnalogIn;
            ui->QB_CH_TypeName->updateTypeText();
        }
        return;
    }
    ui->QB_CH_TypeName->setPlainLook(true);
    if (m_route == 2)
        ui->InputMusic_Name->setStyleSheet(LangType == 1 ? "font-size:9px;" : "font-size:12px;");
}

void InputDlg::UpdateHLF_Button()
{
    ui->QB_Hi_Lo_FREQ->update();
}

void InputDlg::UpdateHLPCtrls()
{
    ui->QB_Hi_Lo_FREQ->update();
    UpdateEnableByRole();
}

// Routes 0 and 1 read the same two level entries, so MainSource decides which of them may light.
// An analogue route reads entry 32 + route: route 3 reads 35, route 18 reads 50. The comparison is
// strict, so a level of 70 stays dark and 71 lights.
void InputDlg::UpdateSignalLamp()
{
    bool present = false;
    {
        ModelLocker lock;
        // A short reply leaves older entries behind: they say nothing of the signal now.
        const auto above = [](int i) { return i < LampDataLength && LampData[i] > LampThreshold; };
        if (m_route == 0)
            present = SysData.MainSource == 0 && (above(31) || above(32));
        else if (m_route == 1)
            present = SysData.MainSource == 1 && (above(31) || above(32));
        else if (m_route == 2)
            present = above(33) || above(34);
        else if (IsAnalog())
            present = above(32 + m_route);
    }
    // Silence does not put the lamp out here; the running timer does.
    if (!present) return;
    if (lamp->isHidden()) {
        lamp->show();
        lamp->setAnimation(true);
    }
    // Starting a running timer restarts it, so the lamp goes out 3000 ms after the last call that
    // found a signal.
    lampTimer->start(LampHoldMs);
}

void InputDlg::CloseSingle_Buffer()
{
    lamp->setAnimation(false);
    lamp->hide();
    lampTimer->stop();
}

// A pair gets a plain caption. Otherwise the role button returns, and the crossover thumbnail and
// the enabled state are refreshed with it. The result tells UpdateAllCtrls whether the role text
// and lock still need setting.
bool InputDlg::UpdatePairLook()
{
    const bool pair = Check_InCH_Pair(m_route);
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
    // A hidden strip's role button stays locked.
    ui->QB_CH_TypeName->setLocked(isHidden() || !RoleChoosable(CHKindIn, m_route - FirstAnalogIn));
}

// An analogue strip without a role is disabled; its running-light step is also reset and the strip
// repainted, in line with LightAllowed.
void InputDlg::UpdateEnableByRole()
{
    if (!IsAnalog()) return;
    const bool on = HasRole();
    SetControlsEnabled(on);
    if (!on) {
        m_marqueeStep = -1;
        update();
    }
}

void InputDlg::UpdateAllCtrls()
{
    firstStripFlg = false;
    lastStripFlg = false;
    UpdateGainMutePhase();
    const StripValues v = ReadStripValues(CHKindIn, m_route);
    if (IsAnalog()) {
        UpdateEnableByRole();
        // A pair shows a caption instead of the role button, so lock and role text are set only
        // for an unpaired input.
        if (!UpdatePairLook()) {
            UpdateTypeLock();
            ui->QB_CH_TypeName->updateTypeText();
        }
    }
    ui->QB_Link->setChecked(v.linkGroup != 0);
    ui->QB_Link->UpdateLinkText();
    ui->QEQButton->update();
    ui->QB_Hi_Lo_FREQ->update();
}

void InputDlg::ShowCustomLayoutLook()
{
    // A hidden strip's role button stays locked; a pair caption has no lock.
    if (!IsAnalog() || isHidden() || ui->QB_CH_TypeName->IsPlain()) return;
    UpdateTypeLock();
}

bool InputDlg::event(QEvent *event)
{
    // The role button's lock depends on whether the strip is shown, which the
    // layout changes without touching the model. No lock before the form is bound.
    const QEvent::Type t = event->type();
    // Qt sends these two events after changing the strip's own hidden flag, and also when the
    // parent is not visible, so isHidden() in UpdateTypeLock already gives the new state.
    const CH_Map_Button *role = RoleButton();
    if ((t == QEvent::ShowToParent || t == QEvent::HideToParent) && role && !role->IsPlain())
        UpdateTypeLock();
    return StripBase::event(event);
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

void InputDlg::SLOT_QEQButton_clicked()
{
    if (FileLoadBusy) return;
    emit showInputEQDlg(m_route); // the main window's ShowInputEQDlg
}

void InputDlg::on_QB_Hi_Lo_FREQ_clicked()
{
    if (FileLoadBusy) return;
    emit showInputHLPFDlg(m_route); // the main window's ShowInputHLPFDlg
}

// The layout runs first so that the x values are current. The name and link columns are stored
// from the control's centre, the others from its left edge, some shifted left to suit the titles.
void InputDlg::SaveCtrlPosition()
{
    RunLayout();
    InColumnX[0] = CentreX(ui->InputMusic_Name) - 15;
    InColumnX[1] = ui->QB_CH_TypeName->x() - 8;
    InColumnX[2] = ui->QEQButton->x();
    InColumnX[3] = ui->QB_Hi_Lo_FREQ->x();
    InColumnX[4] = ui->QB_Phase->x() - 10;
    InColumnX[5] = ui->QCHGain->x() - 15;
    InColumnX[6] = ui->QB_Mute->x() - 6;
    InColumnX[7] = CentreX(ui->QB_Link);
}

void InputDlg::ResetMarqueePoints()
{
    InMarqueePoints.clear();
    const int y = height() / 2 - 2;
    // Whole-number pitch: a width of 609 gives (609 - 105) / 42 = 12, so the dots run from x = 100
    // to 592, and the two extra ones follow at 594 and 603.
    const int d = (width() - 105) / InDotCount;
    for (int k = 0; k < InDotCount; ++k) InMarqueePoints.append(QPoint(100 + k * d, y));
    // Index of the last regular dot, 41; the entries after it are the two behind the mute button.
    InMarqueeSplit = InDotCount - 1;
    // Two more behind the mute button: they stay dark on a muted channel.
    InMarqueePoints.append(QPoint(width() - 15, y));
    InMarqueePoints.append(QPoint(width() - 6, y));
}

bool InputDlg::LightAllowed() const
{
    // An analogue input without a role shows no light.
    return !IsAnalog() || HasRole();
}
