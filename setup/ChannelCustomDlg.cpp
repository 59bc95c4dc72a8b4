/*
 * Lets the user pick channel counts by hand: the output count in mode 4, the high-level and AUX
 * input counts in the other modes. SetCustomType must run first; it fills the boxes from the model
 * and the pending types, then connects them. The two input kinds share MaxAnalog channels, so a
 * pick in one box refills the other with what is left. Picks stay in the boxes until Next writes
 * them to the model in one edit; Skip, Back and Close write no counts.
 */
#include "setup/ChannelCustomDlg.h"

#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/SpeakerRoles.h"
#include "core/TuningEdit.h"
#include "setup/PageExit.h"
#include "setup/SetupApply.h"
#include "widgets/FramelessFrame.h"
#include "widgets/WindowState.h"

#include <QShortcut>

namespace {

constexpr int MaxAnalog = AnalogInCount;

// Type 0, the custom choice, and any type beyond the table give 0 channels.
int TemplateCH(const QList<int> &table, int t)
{
    return t > 0 && t < table.size() ? table[t] : 0;
}

// The shown text is what counts; the list's index follows it when the list
// holds it, so that picking any other entry reports a change.
void ShowText(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i >= 0) box->setCurrentIndex(i);
    box->setCurrentText(text);
}

} // namespace

ChannelCustomDlg::ChannelCustomDlg(QWidget *parent) : QDialog(parent), ModelView(this, "CountPage")
{
    ui.setupUi(this);
    setWindowTitle(tr("自定义"));
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, this, &ChannelCustomDlg::on_QB_next_clicked);
    }
}

void ChannelCustomDlg::FillEven(QComboBox *box, int max)
{
    // Offers even counts only, as inputs come in pairs: a max of 5 gives 0, 2 and 4. Clearing and
    // adding entries changes the box's index, so a connected handler would run during the refill.
    box->clear();
    for (int n = 0; n <= max; n += 2) box->addItem(QString::number(n));
}

ChannelCustomDlg::Counts ChannelCustomDlg::StoredCounts()
{
    ModelLocker lock;
    Counts c;
    c.hi = SysData.HiLevelCHNum;
    c.aux = SysData.AUXCHNum;
    c.out = SysData.OutCHNum;
    return c;
}

ModelChangeSet ChannelCustomDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System);
}

void ChannelCustomDlg::FollowModelChanges(const ModelChangeSet &)
{
    if (stored.out < 0) return; // not set up yet
    const Counts now = StoredCounts();
    // Shown as a pick would show it: the boxes' own handlers keep the other box's range.
    if (mMode == 4 && now.out != stored.out) ShowText(ui.QCombo_Out_CH, QString::number(now.out));
    // Only a box whose stored count changed is touched, so a pick in the other one is not
    // overwritten by an unrelated change. An odd count shows as the even one below, 5 as 4.
    // isHidden tells a box hidden on purpose from one whose dialog is not on screen yet.
    if (mMode != 4 && now.hi != stored.hi && !ui.QCombo_Hilevel_CH->isHidden())
        ShowText(ui.QCombo_Hilevel_CH, QString::number(now.hi & ~1));
    if (mMode != 4 && now.aux != stored.aux && !ui.QCombo_AUX_CH->isHidden())
        ShowText(ui.QCombo_AUX_CH, QString::number(now.aux & ~1));
    stored = now;
}

void ChannelCustomDlg::SetCustomType(int mType)
{
    mMode = mType;
    stored = StoredCounts();
    if (mType == 4) {
        {
            ModelLocker lock;
            outCount = SysData.OutCHNum;
        }
        for (QWidget *w :
             {static_cast<QWidget *>(ui.QHiCustomTies), static_cast<QWidget *>(ui.QCombo_Hilevel_CH),
              static_cast<QWidget *>(ui.QLoCustomTies), static_cast<QWidget *>(ui.QCombo_AUX_CH)})
            w->hide();
        ui.QCombo_Out_CH->clear();
        for (int n = 1; n <= OutCHCount; ++n) ui.QCombo_Out_CH->addItem(QString::number(n));
        ShowText(ui.QCombo_Out_CH, QString::number(outCount));
        // Connected after the fill, so the first filling calls no handler. UniqueConnection keeps
        // a repeated call from connecting the slot twice.
        connect(ui.QCombo_Out_CH, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ChannelCustomDlg::OutIndexChanged, Qt::UniqueConnection);
        return;
    }

    // A pending type other than 0 is a template that fixes the count of its kind, so that kind's
    // box is hidden. Type 0 leaves the count to the user.
    const int ph = PendHiLevelType;
    const int pa = PendAUXType;
    {
        ModelLocker lock;
        hiCount = SysData.HiLevelCHNum;
        auxCount = SysData.AUXCHNum;
    }
    ui.QOutCustomTies->hide();
    ui.QCombo_Out_CH->hide();

    int hMax = 0;
    if (ph != 0) {
        ui.QHiCustomTies->hide();
        ui.QCombo_Hilevel_CH->hide();
    } else {
        // High level may take what AUX leaves, counted from the AUX template if one is pending and
        // from the stored count otherwise. The next line keeps the limit from going negative.
        hMax = pa != 0 ? MaxAnalog - TemplateCH(AUXTypeCHNum, pa) : MaxAnalog - auxCount;
        hMax = std::max(0, hMax);
        FillEven(ui.QCombo_Hilevel_CH, hMax);
    }
    int aMax = 0;
    if (pa != 0) {
        ui.QLoCustomTies->hide();
        ui.QCombo_AUX_CH->hide();
    } else {
        if (ph != 0) {
            aMax = MaxAnalog - TemplateCH(HiLevelTypeCHNum, ph);
        } else {
            aMax = MaxAnalog - hiCount;
            // Keeps both lists' largest entries within the total. With MaxAnalog 16 and stored
            // counts of 4 high level and 6 AUX, hMax is 10 and aMax starts at 12; 22 is too many,
            // so aMax becomes 6. A later high-level pick refills this list with a new limit.
            if (aMax + hMax > MaxAnalog) aMax = MaxAnalog - hMax;
        }
        aMax = std::max(0, aMax);
        FillEven(ui.QCombo_AUX_CH, aMax);
    }
    // A stored count above its limit falls back to 2. A kind fixed by a template has limit 0 here,
    // but its box is hidden and Next takes its count from the table.
    if (hiCount > hMax) hiCount = 2;
    if (auxCount > aMax) auxCount = 2;
    // Odd counts from a file cannot be chosen: show the pair below.
    hiCount &= ~1;
    auxCount &= ~1;
    ShowText(ui.QCombo_Hilevel_CH, QString::number(hiCount));
    ShowText(ui.QCombo_AUX_CH, QString::number(auxCount));
    if (ShowGuideFlg) ui.QB_next->setText(tr("下一步"));

    connect(ui.QCombo_Hilevel_CH, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChannelCustomDlg::HiIndexChanged, Qt::UniqueConnection);
    connect(ui.QCombo_AUX_CH, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChannelCustomDlg::AUXIndexChanged, Qt::UniqueConnection);

    // A kind the processor does not have offers no count.
    bool hiExists, auxExists;
    {
        ModelLocker lock;
        hiExists = SysData.SourceEnable[3] != 0;
        auxExists = SysData.SourceEnable[4] != 0;
    }
    if (!hiExists) {
        ui.QHiCustomTies->hide();
        ui.QCombo_Hilevel_CH->hide();
    }
    if (!auxExists) {
        ui.QLoCustomTies->hide();
        ui.QCombo_AUX_CH->hide();
    }
    const bool hiShown = ph == 0 && hiExists;
    const bool auxShown = pa == 0 && auxExists;
    // A single visible row gets a bottom margin of 28. With both visible the AUX row gets 20, and
    // with none nothing changes.
    if (hiShown != auxShown)
        (hiShown ? ui.horizontalLayout_Hi : ui.horizontalLayout_AUX)->setContentsMargins(0, 0, 0, 28);
    else if (hiShown)
        ui.horizontalLayout_AUX->setContentsMargins(0, 0, 0, 20);
}

void ChannelCustomDlg::RefillKeepingText(QComboBox *box, int max, void (ChannelCustomDlg::*slot)(int))
{
    const QString keep = box->currentText();
    // Refilling and reselecting both change the index. Left connected, the two boxes would go on
    // refilling each other. This cuts every connection from the box to the dialog, so any slot
    // added later must be reconnected below as well.
    disconnect(box, nullptr, this, nullptr);
    FillEven(box, max);
    ShowText(box, keep);
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot, Qt::UniqueConnection);
}

void ChannelCustomDlg::HiIndexChanged(int index)
{
    // An index of -1 gives an empty text, which the handler reads as 0 channels.
    Channel_Hilevel_Changed(ui.QCombo_Hilevel_CH->itemText(index));
}

void ChannelCustomDlg::AUXIndexChanged(int index)
{
    Channel_AUX_Changed(ui.QCombo_AUX_CH->itemText(index));
}

void ChannelCustomDlg::OutIndexChanged(int index)
{
    Out_CH_currentIndexChanged(ui.QCombo_Out_CH->itemText(index));
}

void ChannelCustomDlg::Channel_Hilevel_Changed(const QString &chIndex)
{
    hiCount = chIndex.toInt();
    // A template-fixed AUX count has no list to refill. The limit is rounded down to an even
    // number: with MaxAnalog 16, a pick of 6 leaves AUX 0 to 10.
    if (PendAUXType == 0)
        RefillKeepingText(ui.QCombo_AUX_CH, 2 * ((MaxAnalog - hiCount) / 2),
                          &ChannelCustomDlg::AUXIndexChanged);
}

void ChannelCustomDlg::Channel_AUX_Changed(const QString &chIndex)
{
    auxCount = chIndex.toInt();
    if (PendHiLevelType == 0)
        RefillKeepingText(ui.QCombo_Hilevel_CH, 2 * ((MaxAnalog - auxCount) / 2),
                          &ChannelCustomDlg::HiIndexChanged);
}

void ChannelCustomDlg::Out_CH_currentIndexChanged(const QString &chIndex)
{
    // Next reads the count from the box's text, not from this field.
    outCount = chIndex.toInt();
}

void ChannelCustomDlg::on_QB_next_clicked()
{
    // Tested before anything is written, so a refused Next leaves both the model and the page as
    // they are.
    if (RefuseWhileLocked()) return;
    if (mMode == 4) {
        // Text that is not a number converts to 0 and is raised to 1, so at least one output is
        // stored.
        const int n = std::clamp(ui.QCombo_Out_CH->currentText().toInt(), 1, int(OutCHCount));
        {
            TuningEdit edit;
            SYS_Data &sys = edit.System();
            // A pending mode outside 1 to TemplateCount - 1 is stored as 0. The braces end the
            // edit before the page is left.
            sys.OutModeType = uint8_t(PendOutMode > 0 && PendOutMode < TemplateCount ? PendOutMode : 0);
            sys.OutCHNum = uint8_t(n);
        }
        LeavePage(this, PageExit::Next);
        return;
    }
    const int ph = PendHiLevelType;
    const int pa = PendAUXType;
    int hi, aux;
    {
        TuningEdit edit;
        SYS_Data &sys = edit.System();
        sys.HiLevelType = uint8_t(ph);
        sys.AUXType = uint8_t(pa);
        // A custom kind takes its count from the box, a templated kind from its table, so the
        // stored type and count always go together.
        if (ph == 0)
            sys.HiLevelCHNum = uint8_t(std::clamp(ui.QCombo_Hilevel_CH->currentText().toInt(), 0, MaxAnalog));
        if (pa == 0)
            sys.AUXCHNum = uint8_t(std::clamp(ui.QCombo_AUX_CH->currentText().toInt(), 0, MaxAnalog));
        if (ph != 0) sys.HiLevelCHNum = uint8_t(TemplateCH(HiLevelTypeCHNum, ph));
        if (pa != 0) sys.AUXCHNum = uint8_t(TemplateCH(AUXTypeCHNum, pa));
        // A kind the processor lacks counts as 0 from here on, whatever count is stored for it.
        // The values are copied out so that the call below runs after the edit has ended.
        hi = sys.SourceEnable[3] ? sys.HiLevelCHNum : 0;
        aux = sys.SourceEnable[4] ? sys.AUXCHNum : 0;
    }
    RecordRemainingSource(hi, aux);
    LeavePage(this, PageExit::Next);
}

void ChannelCustomDlg::on_QB_skip_clicked()
{
    // Nothing is written; the output count is the guide's last page.
    PageExitMarks marks;
    marks.mark(CustomSkipFlg);
    if (mMode == 4) marks.endsGuide();
    LeavePage(this, PageExit::Skip, marks);
}

void ChannelCustomDlg::on_QB_Prev_clicked()
{
    LeavePage(this, PageExit::Back);
}

void ChannelCustomDlg::reject()
{
    // Lets the dialog close when an exit is already under way; any other reject becomes a Close
    // exit first.
    if (LeavingPage(this))
        QDialog::reject();
    else
        on_QB_CloseDlg_clicked();
}

void ChannelCustomDlg::on_QB_CloseDlg_clicked()
{
    // The closesWizard mark goes with Close alone; Back leaves the page without any marks.
    LeavePage(this, PageExit::Close, PageExitMarks().closesWizard());
}

void ChannelCustomDlg::on_QB_minimize_clicked()
{
    showMinimized();
}
