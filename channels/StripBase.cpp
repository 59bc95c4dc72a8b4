/*
 * Ties a strip's controls to the model in both directions. A user's edit goes through the Edit
 * functions, which write the record, and Update_Controls then names each linked channel they
 * wrote; a model change comes back through FollowModelChanges, which reloads the controls.
 * BindControls must run before anything that uses m_controls, and BindRoute before the strip can
 * stand for its own channel, as the route starts at 0. Painting reads the sound state from the
 * model, so the running light follows the record and not the mute button.
 */
#include "channels/StripBase.h"

#include "channels/CHGainSpin.h"
#include "channels/CH_Map_Button.h"
#include "channels/CustomButton.h"
#include "channels/EQButton.h"
#include "channels/StripEdits.h"
#include "channels/StripPaint.h"
#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/SharedState.h"

#include "core/Units.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"
#include <QLayout>

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

namespace {
QString Pic(const char *name)
{
    return ThemePublicPath + QLatin1String(name);
}
} // namespace

StripBase::StripBase(int kind, QWidget *parent)
    : QWidget(parent), ModelView(this, kind == CHKindIn ? "InputStrip" : "OutputStrip"), m_kind(kind)
{}

void StripBase::RunLayout()
{
    // A hidden strip's layout waits for its show; the header rows cannot.
    if (QLayout *l = layout()) {
        // activate does nothing on a layout that still counts as valid, so it is invalidated
        // first.
        l->invalidate();
        l->activate();
    }
}

ModelChangeSet StripBase::ShownRecords() const
{
    const ModelChangeSet own =
        m_kind == CHKindIn ? ModelChangeSet::Input(m_route) : ModelChangeSet::Output(m_route);
    // An output shows its delay in the display unit.
    const ModelChangeSet units =
        m_kind == CHKindOut ? ModelChangeSet::Of(ModelChangeSet::Units) : ModelChangeSet();
    return own | units | ModelChangeSet::Of(ModelChangeSet::System) |
           ModelChangeSet::Of(ModelChangeSet::Links) | ModelChangeSet::Of(ModelChangeSet::Lock);
}

void StripBase::FollowModelChanges(const ModelChangeSet &)
{
    // The edge flags belong to the pane's layout, not to the model.
    const bool first = firstStripFlg, last = lastStripFlg;
    UpdateAllCtrls();
    firstStripFlg = first;
    lastStripFlg = last;
}

void StripBase::BindControls(const Controls &controls)
{
    m_controls = controls;
    const Controls &c = m_controls;
    c.knob->SetSpinRange(CHGainMin, CHGainMax);
    c.knob->SetScale(10);
    c.knob->SetOffset(60);
    UpdatePhaseFont();
    c.phase->setTextColors(QColor("#ccd3dc"), QColor("#badbf8"), QColor("#f42c2e"), QColor("#badbf8"));
    c.phase->setNoEnterSignalWhenDisabled(true);
    c.phase->setPixmaps(Pic("Phase_Normal"), Pic("Phase_Focus"), Pic("Phase_Sel"), Pic("Phase_Sel_Focus"), "",
                        "");
    // Selected = sound on; the muted look is the unselected one.
    c.mute->setPixmaps(Pic("Mute_Sel"), Pic("Mute_Sel_Focus"), Pic("Mute_Normal"), Pic("Mute_Focus"),
                       Pic("Mute_Sel_Disable"), Pic("Mute_Disabled"));

    connect(c.phase, &myPushButton::mouseEntered, this, &StripBase::MouseEenterd_Phase);
    connect(c.phase, &myPushButton::mouseLeaved, this, &StripBase::MouseLeaved_Phase);
    connect(c.knob, &CHGainSpin::spinValue_Changed, this, &StripBase::CHGain_Changed);
    connect(c.knob, &CHGainSpin::spinClicked, this, &StripBase::On_CHGain_Clicked);
    // A click on the role button only reports the channel here, so it can use the knob's slot.
    connect(c.role, &QPushButton::clicked, this, &StripBase::On_CHGain_Clicked);
    connect(c.mute, &myPushButton::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
    connect(c.knob, &CHGainSpin::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
    connect(c.phase, &myPushButton::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
    connect(c.link, &CustomButton::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
    connect(c.role, &CH_Map_Button::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
    connect(c.xover, &EQButton::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
    connect(c.eq, &EQButton::rightButtonClicked, this, &StripBase::On_RightButton_Clicked);
}

// The thumbnails and the link button are told the route here and do not look at m_route, so
// setting m_route alone would leave them on the former channel. The last SetCurve argument is what
// tells the two thumbnails apart.
void StripBase::BindRoute(int route)
{
    m_route = route;
    m_controls.eq->SetCurve(m_kind, route, 0);
    m_controls.xover->SetCurve(m_kind, route, 1);
    m_controls.link->mRoute = route;
    m_controls.link->mType = m_kind;
}

// Role 0 means none. ReadStripValues also leaves it at 0 for digital inputs and for a channel out
// of range, so these count as having no role.
bool StripBase::HasRole() const
{
    return ReadStripValues(m_kind, m_route).role != 0;
}

// The role button is not in the list, because UpdateTypeLock decides about that one.
void StripBase::SetControlsEnabled(bool on)
{
    const Controls &c = m_controls;
    QWidget *const controls[] = {c.link, c.xover, c.mute, c.phase, c.knob, c.eq};
    for (QWidget *w : controls) w->setEnabled(on);
}

void StripBase::UpdateGainMutePhase()
{
    // One locked snapshot supplies all three values, so they belong to the same state of the
    // record.
    const StripValues v = ReadStripValues(m_kind, m_route);
    m_controls.knob->SetSpinValue(v.gain, false);
    m_controls.mute->setSelected(v.soundOn, false);
    m_controls.phase->setSelected(v.phase, false);
    update(); // a mirrored mute moves where the running light stops
}

void StripBase::UpdataEQButton()
{
    m_controls.eq->update();
}

void StripBase::UpdatePhaseFont()
{
    const bool english = LangType == 1;
    m_controls.phase->setTextTopOffset(english ? -2 : 0);
    m_controls.phase->setFontPointSize(english ? 14 : 10);
}

void StripBase::CHGain_Changed()
{
    if (DataLockFlg) {
        UpdateGainMutePhase(); // the knob kept the focus; show the stored value again
        return;
    }
    const StripEditResult r = EditCHGain(m_kind, m_route, m_controls.knob->SpinValue());
    // Only the linked channels are announced; this strip's knob already stands where the user put
    // it.
    for (int i : r.linked) emit Update_Controls(i);
}

void StripBase::On_CHGain_Clicked()
{
    emit CHPormpt_Clicked(m_route);
}

void StripBase::on_QB_Mute_clicked()
{
    if (DataLockFlg) return;
    // The new state is the opposite of what the button shows, which is why the button has to be
    // kept in step with the record.
    const bool s = !m_controls.mute->isSelected();
    // An output's link group follows through the main window (MirrorOutputMute on chmuteClicked).
    const StripEditResult r = EditCHMute(m_kind, m_route, s, m_kind == CHKindIn);
    // A refused edit leaves the button as it was and tells nobody.
    if (!r.changed) return;
    m_controls.mute->setSelected(s, false);
    update(); // the running light stops at the mute button
    // The list is empty for an output, whose link group is written only after MuteEdited.
    for (int i : r.linked) emit Update_Controls(i);
    emit CHPormpt_Clicked(m_route);
    // This has to come after the edit: the mirroring for an output reads the new state from the
    // channel's record.
    MuteEdited();
}

void StripBase::on_QB_Phase_clicked()
{
    if (DataLockFlg) return;
    const bool s = !m_controls.phase->isSelected();
    // Unlike the mute, the phase is mirrored by the edit itself for both kinds of channel.
    const StripEditResult r = EditCHPhase(m_kind, m_route, s);
    if (!r.changed) return;
    m_controls.phase->setSelected(s, true);
    for (int i : r.linked) emit Update_Controls(i);
    emit CHPormpt_Clicked(m_route);
}

void StripBase::MouseEenterd_Phase()
{
    emit enteredPhase(m_route);
}

void StripBase::MouseLeaved_Phase()
{
    emit leavedPhase();
}

void StripBase::on_QB_Link_mouseClicked()
{
    // The checked look is set from the link group, whatever the click did to it; group 0 means not
    // linked.
    const bool linked = ReadStripValues(m_kind, m_route).linkGroup != 0;
    m_controls.link->setChecked(linked);
    // The layout may fix the role whatever the link: the strip's one rule decides.
    UpdateTypeLock();
    LinkClicked();
    emit CHPormpt_Clicked(m_route);
}

void StripBase::on_QB_Link_doubleClicked()
{
    emit showSetLink();
}

void StripBase::On_RightButton_Clicked(QPoint globalPos)
{
    emit rightButtonClicked(m_route, globalPos);
}

// Strips of one kind share one dot list and one split, so a strip keeps only its own step. Whoever
// changes the list changes the light of all of them.
const QList<QPoint> &StripBase::Dots() const
{
    return m_kind == CHKindIn ? InMarqueePoints : OutMarqueePoints;
}

int StripBase::Split() const
{
    return m_kind == CHKindIn ? InMarqueeSplit : OutMarqueeSplit;
}

// Without a role the strip ignores steps from 0 up but still takes -1. A strip that loses its role
// while lit therefore keeps its last step until it is sent -1.
bool StripBase::LightAllowed() const
{
    return HasRole();
}

void StripBase::SetMarqueeStep(int step)
{
    // A step of -1 always darkens.
    if (step >= 0 && !LightAllowed()) return;
    if (step == m_marqueeStep) return;
    // The old window needs repainting as much as the new one, or its dots would stay lit on
    // screen. It must be worked out before m_marqueeStep is overwritten.
    const QRect dirty =
        StripPaint::WindowRect(this, Dots(), m_marqueeStep) | StripPaint::WindowRect(this, Dots(), step);
    m_marqueeStep = step;
    if (!dirty.isEmpty()) update(dirty);
}

QList<int> StripBase::LitDots() const
{
    return StripPaint::LitDots(Dots(), m_marqueeStep, Split(), ReadStripValues(m_kind, m_route).soundOn);
}

void StripBase::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // What the theme gives the strip itself (its focus frame) goes under the dots.
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    // Read once per paint, so that all dots drawn in this pass agree about the mute.
    const bool soundOn = ReadStripValues(m_kind, m_route).soundOn;
    StripPaint::DrawDots(p, event->rect(), Dots(), m_marqueeStep, Split(), soundOn);
    // The edge dots are not in the dot list: they are drawn dark whatever the step, and hidden
    // only at the outer ends of the pane.
    if (!firstStripFlg) StripPaint::DrawDot(p, TopEdgeDot(), false);
    if (!lastStripFlg) StripPaint::DrawDot(p, BottomEdgeDot(), false);
}
