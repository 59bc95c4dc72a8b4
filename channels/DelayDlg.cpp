/*
 * Keeps pairs of a delay box and a mute button in step with the model and writes the user's edits
 * back. UpdateCtrls binds outputs to pairs by role; FollowModel refreshes the boxes whose values
 * changed, or calls UpdateCtrls when a role did. A committed box goes through DelaySpinChanged to
 * EditCHDelay. The shown array tells real edits from commits of an unchanged value, and the
 * rebuilding flag silences the box slots while pairs are hidden and bound again. Channel data is
 * copied under ModelLocker, and the widgets are touched after its release.
 */
#include "channels/DelayDlg.h"

#include "channels/DelayArrowWidget.h"
#include "channels/DelayEdits.h"
#include "channels/MuteButton.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/Units.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumSpin.h"
#include "widgets/RefillGuard.h"

#include <QCloseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>
#include <algorithm>

QList<int> DelayFocusOrder;

namespace {

constexpr int UnitGuardMs = 500;

// The unit codes are consecutive, so the distance from DelayUnitMs is the row in the unit list. A
// code outside the range falls back to row 0, milliseconds.
int UnitIndex(int unit)
{
    return unit >= DelayUnitMs && unit <= DelayUnitInch ? unit - DelayUnitMs : 0;
}

} // namespace

DelayDlg::DelayDlg(QWidget *parent) : QDialog(parent), ModelView(this, "Delay")
{
    ui.setupUi(this);
    // Closing deletes the dialog, so whoever keeps a pointer to it has to drop it on
    // closeDelayDlg.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleTop = 0;
    o.titleBottom = 24;
    frame = new FramelessFrame(this, o);
    frame->onLanguageChange = [this]() { Retranslate(); };

    shownUnit = DelayUnit;
    // The row is set before the guard and its callback exist, so this first selection does not
    // arrive as a choice of unit.
    ui.QCOMBOX_DelayUint->setCurrentIndex(UnitIndex(shownUnit));
    unitGuard =
        new RefillGuard(ui.QCOMBOX_DelayUint, UnitGuardMs, [this](int i) { On_DelayUint_CurChanged(i); });

    ctrls = BuildDelayPositions(this);
    for (int i = 0; i < DelayPairCount; ++i) {
        NumSpin *box = ctrls.boxes[i];
        box->setDisplayType(shownUnit, false);
        box->setRange(0, MaxDelaySteps);
        connect(box, &NumSpin::spinClicked, this, &DelayDlg::DelaySpinClicked);
        connect(box, &NumSpin::spinValue_Changed, this, &DelayDlg::DelaySpinChanged);
        connect(ctrls.buttons[i], &QPushButton::clicked, this, &DelayDlg::DelayBtnClicked);
    }
    // Positions count from 1, like the role codes, while the control arrays count from 0.
    for (int n = 1; n <= DelayPositionCount; ++n) {
        const QString stem = ThemePath + SpeakerIconStem(n);
        for (MuteButton *b : {ctrls.buttonA[n - 1], ctrls.buttonB[n - 1]})
            b->setPixmaps(stem + "_Normal", stem + "_Focus", stem + "_Sel", stem + "_Normal_Mute",
                          stem + "_Focus_Mute", stem + "_Sel_Mute");
    }

    arrow = new DelayArrowWidget(this);
    arrow->move(724, 90);
    arrow->hide();
    // The tool tips are read from the pop-up's captions, so the pop-up has to exist by now.
    applyToolTips();
    UpdateCtrls();
}

DelayDlg::~DelayDlg()
{
    // The focused box commits when the window takes it down, after this
    // dialog's members are gone: it must not reach the dialog then.
    for (NumSpin *box : ctrls.boxes) disconnect(box, nullptr, this, nullptr);
}

bool DelayDlg::pairVisible(int i) const
{
    // isHidden looks at the box's own state and not at its window's, so placed pairs already count
    // while the constructor fills a dialog that is not on screen yet.
    return !ctrls.boxes[i]->isHidden();
}

void DelayDlg::showSteps(int i, int steps)
{
    // Recorded before setValue: if that raises the change signal, DelaySpinChanged finds the value
    // equal to shown[i] and makes no edit of it.
    shown[i] = steps;
    ctrls.boxes[i]->setValue(steps);
}

void DelayDlg::applyToolTips()
{
    // The role of each position, as the pop-up names it.
    for (int n = 1; n <= DelayPositionCount; ++n) {
        const QString caption = arrow->caption(n);
        ctrls.buttonA[n - 1]->setToolTip(caption);
        ctrls.buttonB[n - 1]->setToolTip(caption);
    }
}

void DelayDlg::UpdateCtrls()
{
    rebuilding = true; // hiding a focused box moves the focus: no edit, no new current output
    placedInB.clear();
    DelayFocusOrder.clear();
    int role[OutCHCount], soundOn[OutCHCount], delay[OutCHCount];
    {
        ModelLocker lock;
        for (int a = 0; a < OutCHCount; ++a) {
            role[a] = SysData.OutRole[a];
            soundOn[a] = CurGroup.Out[a].SoundOn;
            delay[a] = CurGroup.Out[a].Delay;
        }
    }
    std::copy(std::begin(role), std::end(role), std::begin(shownRole));
    for (int i = 0; i < DelayPairCount; ++i) {
        // Every pair starts hidden and unmuted, so a position that lost its output shows nothing
        // old. The hidden pair keeps its mRoute, which is why marking and editing test pairVisible
        // first.
        ctrls.buttons[i]->setMuted(false);
        ctrls.buttons[i]->hide();
        ctrls.boxes[i]->hide();
    }
    auto place = [&](MuteButton *button, NumSpin *box, int ch) {
        button->show();
        button->mRoute = ch;
        button->setMuted(soundOn[ch] == 0);
        box->show();
        box->mRoute = ch;
        showSteps(ctrls.boxes.indexOf(box), delay[ch]);
    };
    for (int a = 0; a < OutCHCount; ++a) {
        // With outputs 2 and 5 on one role, 2 goes to set A and 5, the last of the list, to set B.
        // Output 5 is then skipped here, or it would take the place of 2 in set A.
        if (placedInB.contains(a)) continue;
        const int r = role[a];
        // Role 0 and codes beyond the table have no position, so such an output gets no pair.
        if (r == 0 || r > DelayPositionCount) continue;
        QList<int> sharing;
        for (int k = 0; k < OutCHCount; ++k)
            if (role[k] == r) sharing << k;
        place(ctrls.buttonA[r - 1], ctrls.boxA[r - 1], a);
        if (sharing.size() >= 2) {
            const int b = sharing.last();
            place(ctrls.buttonB[r - 1], ctrls.boxB[r - 1], b);
            if (!placedInB.contains(b)) placedInB << b;
        }
    }
    // Marks follow the current output, not what a control showed before.
    for (int i = 0; i < DelayPairCount; ++i)
        ctrls.buttons[i]->setMarked(pairVisible(i) && current >= 0 && ctrls.boxes[i]->mRoute == current);
    // Only adds marks for the linked outputs, so it has to come after the loop that resets them.
    MarkLinkedCH();
    for (int i = 0; i < DelayPairCount; ++i)
        if (pairVisible(i)) DelayFocusOrder << i;
    // MarkLinkedCH shows the pop-up when there is a current output; after a rebuild it stays
    // hidden until the next selection or click.
    arrow->hide();
    rebuilding = false;
}

void DelayDlg::FollowModel()
{
    int role[OutCHCount], delay[OutCHCount], unit;
    {
        ModelLocker lock;
        for (int a = 0; a < OutCHCount; ++a) {
            role[a] = SysData.OutRole[a];
            delay[a] = CurGroup.Out[a].Delay;
        }
        unit = DelayUnit;
    }
    // Done before the roles are compared, so the early return after a rebuild does not miss a new
    // unit.
    ShowUnit(unit);
    // The roles place the outputs: a new role needs the whole rebuild.
    if (!std::equal(std::begin(role), std::end(role), std::begin(shownRole))) {
        UpdateCtrls();
        return;
    }
    // Else only the values that changed, so the focus and the marks stay.
    for (int i = 0; i < DelayPairCount; ++i) {
        const int ch = ctrls.boxes[i]->mRoute;
        if (pairVisible(i) && ch >= 0 && ch < OutCHCount && shown[i] != delay[ch]) showSteps(i, delay[ch]);
    }
    UpdateMuteBtns();
}

void DelayDlg::SetRoute(int mRoute)
{
    current = mRoute;
    // Every old mark goes first; a hidden pair keeps its binding but never marks.
    for (MuteButton *b : ctrls.buttons) b->setMarked(false);
    for (int i = 0; i < DelayPairCount; ++i) {
        if (!pairVisible(i) || ctrls.boxes[i]->mRoute != mRoute) continue;
        ctrls.buttons[i]->setMarked(true);
        ctrls.boxes[i]->setFocus(Qt::OtherFocusReason);
    }
    // An output without a visible pair moves no focus, yet the pop-up still turns to it. With a
    // route out of range the marks are cleared and the pop-up is left alone.
    MarkLinkedCH();
}

// Adds marks and never removes one; its callers clear the old marks first.
void DelayDlg::MarkLinkedCH()
{
    const int c = current;
    if (c < 0 || c >= OutCHCount) return;
    // Without linked outputs nothing is marked here, not even the current one, so the callers mark
    // that button themselves.
    QList<int> group = LinkedChannels(CHKindOut, c, LinkDelay);
    if (!group.isEmpty()) {
        group << c;
        for (int i = 0; i < DelayPairCount; ++i)
            if (pairVisible(i) && group.contains(ctrls.boxes[i]->mRoute)) ctrls.buttons[i]->setMarked(true);
    }
    arrow->SetRoute(c);
    arrow->show();
    arrow->raise();
}

void DelayDlg::DelaySpinClicked()
{
    if (rebuilding) return;
    for (int i = 0; i < DelayPairCount; ++i) {
        NumSpin *box = ctrls.boxes[i];
        if (box->hasFocus() && pairVisible(i)) {
            // Set before the signal, so a listener that asks for currentRoute gets the new output.
            current = box->mRoute;
            ctrls.buttons[i]->setMarked(true);
            emit CHPormpt_Clicked(current);
        } else {
            ctrls.buttons[i]->setMarked(false);
        }
    }
    MarkLinkedCH();
}

void DelayDlg::DelaySpinChanged()
{
    // The edit belongs to the box that committed it, whichever has the focus now.
    auto *box = qobject_cast<NumSpin *>(sender());
    const int i = ctrls.boxes.indexOf(box);
    if (rebuilding || i < 0 || !pairVisible(i)) return;
    const int v = box->value();
    const int ch = box->mRoute;
    if (v == shown[i] || ch < 0 || ch >= OutCHCount) return; // the text was not changed
    // Noted before the edit, so that FollowModel finds this box up to date and leaves it alone
    // when the change comes back.
    shown[i] = v;
    const StripEditResult r = EditCHDelay(ch, v);
    if (!r.changed) {
        // Refused (a locked tuning) or the same after clamping: the box shows the stored value again.
        int stored;
        {
            ModelLocker lock;
            stored = CurGroup.Out[ch].Delay;
        }
        // The refill goes through showSteps so that shown[i] returns to the stored value too;
        // otherwise entering the refused value again would be taken for no change.
        if (stored != v) showSteps(i, stored);
        return;
    }
    // The linked outputs' boxes follow the change signal.
    arrow->SetRoute(ch);
}

void DelayDlg::DelayBtnClicked()
{
    auto *button = qobject_cast<MuteButton *>(sender());
    if (!button) return;
    const int ch = button->mRoute;
    // Each click toggles; the look follows when the main window calls UpdateMuteBtns.
    if (EditCHMute(CHKindOut, ch, button->isMuted(), false).changed) emit chMuteClicked(ch, 1);
}

void DelayDlg::UpdateMuteBtns()
{
    int soundOn[OutCHCount];
    {
        ModelLocker lock;
        for (int a = 0; a < OutCHCount; ++a) soundOn[a] = CurGroup.Out[a].SoundOn;
    }
    // Hidden buttons are updated as well, through the route they keep; UpdateCtrls resets them
    // before it places them again.
    for (MuteButton *b : ctrls.buttons)
        if (b->mRoute >= 0 && b->mRoute < OutCHCount) b->setMuted(soundOn[b->mRoute] == 0);
}

bool DelayDlg::unitGuarded() const
{
    return unitGuard->isRaised();
}

void DelayDlg::On_DelayUint_CurChanged(int index)
{
    if (index < 0 || index > 2) return;
    // The rows must stay in the order of the unit codes: row 2 gives DelayUnitMs + 2, which is
    // inches.
    const int unit = DelayUnitMs + index;
    {
        ModelLocker lock;
        if (DelayUnit != unit) DelayUnit = unit;
    }
    // Called after the lock is released. It also records the unit in shownUnit, so a later
    // FollowModel with the same unit does not convert the boxes again.
    ShowUnit(unit);
}

void DelayDlg::ShowUnit(int unit)
{
    if (unit != shownUnit) {
        shownUnit = unit;
        for (NumSpin *box : ctrls.boxes) box->setDisplayType(unit, true);
        // Without the blocker, selecting the row in code would be signalled like a choice made by
        // the user.
        const QSignalBlocker quiet(ui.QCOMBOX_DelayUint);
        ui.QCOMBOX_DelayUint->setCurrentIndex(UnitIndex(unit));
    }
    // Outside the test because the pop-up paints the delays from the model, and these can change
    // while the unit stays the same.
    arrow->update();
}

void DelayDlg::Retranslate()
{
    // Refilling the combo below is no choice; the installer's own pick still is.
    unitGuard->Raise();
    // This puts the form's own texts back, so the title and the emptied button captions have to be
    // set after it.
    ui.retranslateUi(this);
    setWindowTitle(tr("延时设置"));
    ui.QWidget_Title_Label->setText(tr("延时设置"));
    ui.QB_minimize->setText(QString());
    ui.QB_CloseDlg->setText(QString());
    // The pop-up goes first, since applyToolTips copies its captions.
    arrow->Retranslate();
    applyToolTips();
    ui.QCOMBOX_DelayUint->setCurrentIndex(UnitIndex(DelayUnit));
}

void DelayDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void DelayDlg::on_QB_minimize_clicked()
{
    showMinimized();
}

void DelayDlg::closeEvent(QCloseEvent *event)
{
    // Whatever closes the window, the main window hears of it before it goes.
    if (!closeReported) {
        // Set before the signal, so a listener that closes the dialog once more does not get a
        // second report.
        closeReported = true;
        emit closeDelayDlg();
    }
    // Not QDialog's handler: it would reject, and rejecting closes.
    event->accept();
}

void DelayDlg::reject()
{
    // QDialog brings Escape here. Going through close() leads to closeEvent, so closeDelayDlg is
    // emitted on this way out too.
    close();
}

void DelayDlg::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    // Lets the style draw the dialog's background, including one from a style sheet, since the
    // base paint handler is not called.
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

ModelChangeSet DelayDlg::ShownRecords() const
{
    // These are the records FollowModel reads: the roles from the system data, delay and sound
    // state from the outputs, and the delay unit.
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::AllOutputs() |
           ModelChangeSet::Of(ModelChangeSet::Units);
}

void DelayDlg::FollowModelChanges(const ModelChangeSet &)
{
    // The set of changes is not needed, because FollowModel compares the model with what is shown
    // and finds the differences itself.
    FollowModel();
}
