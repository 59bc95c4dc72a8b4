/*
 * Drives the crossover dialog of one input or output channel, with a type box, slope box,
 * frequency box and switch for each of the two filters, and a graph. CurGroup is the only source
 * of what is shown: handlers read it under a lock, write it through a TuningEdit, then refill the
 * widgets from it. A frequency or switch change goes to the shown channel first and to the linked
 * channels in a second edit. SwitchMemGroup keeps the frequency that a switched-off filter gets
 * back. SetRoute picks the channel, and the refilling counter keeps programmatic box changes from
 * being taken as the user's choices.
 */
#include "eq/HLPFDlgBase.h"

#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "eq/CCFStatic.h"
#include "eq/DialogFrame.h"
#include "eq/EQFilter.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumSpin.h"
#include "widgets/Teardown.h"
#include "widgets/TypedTextRule.h"
#include "widgets/myPushButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <algorithm>
#include <utility>

namespace {

// Indexes both text tables below, so their entries must stay in this order.
enum HLPFTextId
{
    HLPFTitlePrefix,
    NullType,
    OffSlope,
    HLPFTextCount
};

const char *const InHLPFTexts[HLPFTextCount] = {
    QT_TRANSLATE_NOOP("Input_HLPFDlg", "输入分频器:"),
    QT_TRANSLATE_NOOP("Input_HLPFDlg", "空"),
    QT_TRANSLATE_NOOP("Input_HLPFDlg", "关闭"),
};
const char *const OutHLPFTexts[HLPFTextCount] = {
    QT_TRANSLATE_NOOP("Output_HLPFDlg", "输出分频器:"),
    QT_TRANSLATE_NOOP("Output_HLPFDlg", "空"),
    QT_TRANSLATE_NOOP("Output_HLPFDlg", "关闭"),
};

constexpr int TypeCount = 3; // Linkwitz-Riley, Butterworth, Bessel

// There is no on/off field used here: a filter counts as off when its frequency sits at the end of
// the range where it cuts nothing, FreqMin for the high-pass and FreqMax for the low-pass.
int OffFreq(bool hp)
{
    return hp ? FreqMin : FreqMax;
}

// The writable overload. A const record picks the one returning a plain int, which is why readers
// go through std::as_const(CurGroup) and writers through edit.Group().
int16_t &FreqOf(HLPF_Data &x, bool hp)
{
    return hp ? x.HiFreq : x.LoFreq;
}

int FreqOf(const HLPF_Data &x, bool hp)
{
    return hp ? x.HiFreq : x.LoFreq;
}

int TypeOf(const HLPF_Data &x, bool hp)
{
    return hp ? x.HiType : x.LoType;
}

int SlopeOf(const HLPF_Data &x, bool hp)
{
    return hp ? x.HiOct : x.LoOct;
}

uint8_t &TypeOf(HLPF_Data &x, bool hp)
{
    return hp ? x.HiType : x.LoType;
}

uint8_t &SlopeOf(HLPF_Data &x, bool hp)
{
    return hp ? x.HiOct : x.LoOct;
}

// The frequency may not pass the channel's other filter.
int LimitByOther(const HLPF_Data &x, bool hp, int f)
{
    // With the low-pass at 300 Hz, a high-pass asked for 500 gets 300. Equal frequencies are
    // allowed.
    return hp ? std::min(f, int(x.LoFreq)) : std::max(f, int(x.HiFreq));
}

} // namespace

// Copies the live frequency into the switch memory, except when the filter is at its off
// frequency. That exception lets callers run it before and after a write without losing the last
// useful value.
void RememberXoverFreq(int kind, int ch, bool hp)
{
    ModelLocker lock;
    const HLPF_Data *live = HLPFOf(std::as_const(CurGroup), kind, ch);
    if (!live || FreqOf(*live, hp) == OffFreq(hp)) return;
    FreqOf(*HLPFOf(SwitchMemGroup, kind, ch), hp) = int16_t(FreqOf(*live, hp));
}

// hiItem is the graph's handle number of the high-pass, directly after the bands, and the low-pass
// is hiItem + 1. bothItem is the UpdateCtrls argument that refills both filters.
HLPFDlgBase::HLPFDlgBase(int k, QWidget *parent)
    : QDialog(parent), ModelView(this, k == CHKindIn ? "InputCrossover" : "OutputCrossover"), kind(k),
      hiItem(k == CHKindIn ? InEQBandCount : OutEQBandCount), bothItem(k == CHKindIn ? 0 : 4)
{}

QString HLPFDlgBase::Text(int id) const
{
    // The context literals must match those in the QT_TRANSLATE_NOOP tables, or the lookup falls
    // back to the source text.
    if (kind == CHKindIn) return QCoreApplication::translate("Input_HLPFDlg", InHLPFTexts[id]);
    return QCoreApplication::translate("Output_HLPFDlg", OutHLPFTexts[id]);
}

void HLPFDlgBase::Init(const Widgets &widgets)
{
    w = widgets;
    frame = InstallDialogFrame(this, XoverTitleBottom, w.max);
    setMinimumSize(800, 470);

    w.graph->HideBandHandles(true);
    graphRect = w.graph->geometry();

    const QString pub = ThemePublicPath;
    w.max->setPixmaps(pub + "Use_Max_Normal", pub + "Use_Max_Focus", pub + "Use_Max_Sel",
                      pub + "Use_Max_Sel_Focus", QString(), QString());
    for (int i = 0; i < 2; ++i) {
        // Selected: the filter is off.
        w.toggle[i]->setPixmaps(pub + "EQ/HLPFreq_Open", pub + "EQ/HLPFreq_Open", pub + "EQ/HLPFreq_Close",
                                pub + "EQ/HLPFreq_Close", QString(), QString());
        w.freq[i]->setDisplayType(NumSpin::TypeFreq, false);
        w.freq[i]->setSuffix("Hz");
        w.freq[i]->setRange(FreqMin, FreqMax);
    }
    // Connected after the ranges are set, so a value adjusted by setRange does not reach the
    // handlers and get written to the record.
    connect(w.freq[1], &NumSpin::spinValue_Changed, this, &HLPFDlgBase::HiFreqValueChanged);
    connect(w.freq[0], &NumSpin::spinValue_Changed, this, &HLPFDlgBase::LoFreqValueChanged);
    connect(w.graph, &CCFStatic::eqChanged, this, &HLPFDlgBase::SLOT_UpdateEQData);
}

HLPFDlgBase::~HLPFDlgBase()
{
    DetachFromChildren(this);
}

void HLPFDlgBase::SetTitle()
{
    const QString name = kind == CHKindIn ? InCHName[channel] : OutCHName[channel];
    w.channelName->setText(name);
    setWindowTitle(Text(HLPFTitlePrefix) + name);
}

void HLPFDlgBase::SetRoute(int mRoute)
{
    const int count = kind == CHKindIn ? InCHCount : OutCHCount;
    if (mRoute < 0 || mRoute >= count) return;
    // Text typed for the channel shown goes to that channel, not the next.
    if (mRoute != channel) TypedTextRule::TakePending();
    channel = mRoute;
    SetTitle();
    // Settles a pending layout first, so the geometry read next is the one the graph really has.
    if (layout()) layout()->activate();
    graphRect = w.graph->geometry();
    w.graph->SetupGraph(graphRect, kind, channel);
}

void HLPFDlgBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    graphRect = w.graph->geometry();
    w.graph->SetupGraph(graphRect, kind, channel);
}

void HLPFDlgBase::paintEvent(QPaintEvent *event)
{
    PaintDialogFrame(this, XoverPanelBottom);
    QDialog::paintEvent(event);
}

// Type and slope boxes from the record. A type or slope outside the lists
// (from a file or the processor) shows as off with no entry current, so any
// choice is a change; a 6 dB/Oct slope has no type.
void HLPFDlgBase::ShowBoxes(bool hp)
{
    int type, slope;
    {
        ModelLocker lock;
        const HLPF_Data &x = *HLPFOf(std::as_const(CurGroup), kind, channel);
        type = TypeOf(x, hp);
        slope = SlopeOf(x, hp);
    }
    ComBoxBtn *typeBox = w.type[hp];
    ComBoxBtn *slopeBox = w.slope[hp];
    // Both boxes are filled under this counter, since TypeChosen and SlopeChosen ignore what
    // arrives while it is above zero.
    ++refilling;
    if (slope < FilterSlopeCount) {
        slopeBox->setCurrentIndex(slope);
    } else {
        slopeBox->setCurrentIndex(-1);
        slopeBox->setCurrentText(Text(OffSlope));
    }
    if (type < TypeCount) {
        typeBox->setCurrentIndex(type);
    } else {
        typeBox->setCurrentIndex(-1);
        typeBox->setCurrentText(Text(OffSlope));
    }
    // Comes after the type entry is set, because the empty text must replace it. Slope index 0 is
    // 6 dB/Oct, so a record with slope 0 and type 1 shows the empty text in a disabled box, while
    // the stored type stays 1.
    if (slope == 0 || slope >= FilterSlopeCount) {
        typeBox->setDisabled(true);
        typeBox->setCurrentText(Text(NullType));
    } else {
        typeBox->setDisabled(false);
    }
    --refilling;
}

void HLPFDlgBase::RefreshSwitch(bool hp)
{
    bool off;
    {
        ModelLocker lock;
        const HLPF_Data &x = *HLPFOf(std::as_const(CurGroup), kind, channel);
        // Off by its frequency, by the slope that switches it off, or by a type
        // outside the tables: the curve is flat then, and so is the switch.
        off = FreqOf(x, hp) == OffFreq(hp) || SlopeOf(x, hp) >= FilterSlopeOff || TypeOf(x, hp) > 2;
    }
    w.toggle[hp]->setSelected(off, true);
}

void HLPFDlgBase::ShowFilter(bool hp)
{
    int f;
    {
        ModelLocker lock;
        f = FreqOf(*HLPFOf(std::as_const(CurGroup), kind, channel), hp);
    }
    ShowBoxes(hp);
    w.freq[hp]->setValue(f);
}

// An mType that is neither bothItem nor a filter's item refills no boxes, but the graph selection
// is still dropped and both switches are refreshed.
void HLPFDlgBase::UpdateCtrls(int mType)
{
    for (bool hp : {true, false}) {
        if (mType != bothItem && mType != Item(hp)) continue;
        ShowFilter(hp); // the switch-off path keeps the memory, not the opening
    }
    w.graph->SelectHandle(-1);
    RefreshSwitch(true);
    RefreshSwitch(false);
}

void HLPFDlgBase::FollowModel()
{
    for (bool hp : {true, false}) ShowFilter(hp);
    // Hands the graph its own selection back, so a model change does not deselect the handle as
    // UpdateCtrls does.
    w.graph->SelectHandle(w.graph->SelectedHandle());
    RefreshSwitch(true);
    RefreshSwitch(false);
}

void HLPFDlgBase::UpdateMap()
{
    w.graph->SelectHandle(-1);
}

// The switch shows what the record holds, not what a click meant: a filter
// off by its slope stays off when its frequency comes back.
void HLPFDlgBase::SetSwitch(bool hp)
{
    int f;
    {
        ModelLocker lock;
        f = FreqOf(*HLPFOf(std::as_const(CurGroup), kind, channel), hp);
    }
    w.freq[hp]->setValue(f);
    RefreshSwitch(hp);
}

// Takes a typed frequency through limit, write, memory and linked channels. A value equal to the
// record ends it at once, so showing the stored value again writes nothing.
void HLPFDlgBase::FreqEntered(bool hp)
{
    int v = w.freq[hp]->value();
    int old;
    bool limited = false;
    {
        ModelLocker lock;
        const HLPF_Data &x = *HLPFOf(std::as_const(CurGroup), kind, channel);
        old = FreqOf(x, hp);
        if (v == old) return;
        if (!EditsLocked()) {
            // A high-pass never above its low-pass, a low-pass never below its high-pass.
            const int limit = LimitByOther(x, hp, v);
            limited = limit != v;
            v = limit;
        }
    }
    // The box already holds the refused number, so the stored one is put back.
    if (EditsLocked()) {
        w.freq[hp]->setValue(old);
        return;
    }
    if (limited) w.freq[hp]->setValue(v);
    // The limit can lead back to the old value: with both filters at 500 Hz, a high-pass typed as
    // 800 becomes 500 and nothing is left to write.
    if (v == old) return;
    // From the shown frequency: one stored beyond the range is shown at its end.
    const int d = v - XoverFreqRange.Clamp(old);
    // The last frequency while on is the one a switch brings back.
    RememberXoverFreq(kind, channel, hp);
    {
        TuningEdit edit;
        if (!edit) return;
        FreqOf(*HLPFOf(edit.Group(), kind, channel), hp) = int16_t(v);
    }
    // Now the new frequency is remembered. If the entry was the off frequency this call stores
    // nothing, and the value saved before the write remains for the switch.
    RememberXoverFreq(kind, channel, hp);
    w.graph->SelectHandle(Item(hp));
    {
        TuningEdit edit;
        if (!edit) return;
        for (int k : LinkedChannels(kind, channel, LinkXover)) {
            RememberXoverFreq(kind, k, hp);
            HLPF_Data &o = *HLPFOf(edit.Group(), kind, k);
            // Linked channels move by the same difference, not to the same frequency. Going from
            // 100 to 150 Hz gives d = 50, so a linked high-pass at 80 goes to 130, or stops at 120
            // if its own low-pass is there.
            const int n = XoverFreqRange.Clamp(FreqOf(o, hp) + d);
            FreqOf(o, hp) = int16_t(LimitByOther(o, hp, n));
        }
    }
    RefreshSwitch(hp);
    emit UpdataHLButton(channel, Item(hp));
}

void HLPFDlgBase::TypeChosen(bool hp, int index)
{
    // -1 comes from clearing a box; it is no type (it would go out as 255).
    if (refilling || index < 0 || index >= TypeCount) return;
    {
        TuningEdit edit;
        if (index == TypeOf(*HLPFOf(std::as_const(CurGroup), kind, channel), hp)) return;
        if (edit) {
            TypeOf(*HLPFOf(edit.Group(), kind, channel), hp) = uint8_t(index);
            for (int k : LinkedChannels(kind, channel, LinkXover))
                TypeOf(*HLPFOf(edit.Group(), kind, k), hp) = uint8_t(index);
        }
    }
    // With edits locked nothing was written, but the box shows the clicked entry, so it is
    // refilled from the record.
    if (EditsLocked()) {
        ShowBoxes(hp);
        return;
    }
    w.graph->SelectHandle(Item(hp));
    emit UpdataHLButton(channel, Item(hp));
}

void HLPFDlgBase::SlopeChosen(bool hp, int index)
{
    if (refilling || index < 0 || index >= FilterSlopeCount) return;
    {
        TuningEdit edit;
        if (index == SlopeOf(*HLPFOf(std::as_const(CurGroup), kind, channel), hp)) return;
        if (edit) {
            SlopeOf(*HLPFOf(edit.Group(), kind, channel), hp) = uint8_t(index);
            for (int k : LinkedChannels(kind, channel, LinkXover))
                SlopeOf(*HLPFOf(edit.Group(), kind, k), hp) = uint8_t(index);
        }
    }
    // Needed after a successful change too, because the slope decides whether the type box is
    // enabled. It also restores the old slope when edits are locked.
    ShowBoxes(hp);
    if (EditsLocked()) return;
    w.graph->SelectHandle(Item(hp));
    emit UpdataHLButton(channel, Item(hp));
}

void HLPFDlgBase::SwitchClicked(bool hp)
{
    if (EditsLocked()) return;
    // Selected means off, so a click on a selected switch asks for the filter to come on.
    const bool off = w.toggle[hp]->isSelected();
    const int offFreq = OffFreq(hp);
    {
        TuningEdit edit;
        if (!edit) return;
        HLPF_Data &x = *HLPFOf(edit.Group(), kind, channel);
        const int remembered =
            std::clamp(int(FreqOf(*HLPFOf(SwitchMemGroup, kind, channel), hp)), FreqMin, FreqMax);
        if (off && remembered == offFreq) return; // nothing to bring back
        if (off) {
            // The other filter may have moved meanwhile: a high-pass remembered at 500 Hz returns
            // at 300 if the low-pass is now at 300.
            FreqOf(x, hp) = int16_t(LimitByOther(x, hp, remembered));
        } else {
            // Must precede the next line, which overwrites the frequency to be remembered.
            RememberXoverFreq(kind, channel, hp);
            FreqOf(x, hp) = int16_t(offFreq);
        }
    }
    SetSwitch(hp);
    w.graph->SelectHandle(Item(hp));
    {
        TuningEdit edit;
        if (!edit) return;
        for (int k : LinkedChannels(kind, channel, LinkXover)) {
            HLPF_Data &o = *HLPFOf(edit.Group(), kind, k);
            // A linked filter already in the new state keeps its frequency and its memory.
            const bool kOff = FreqOf(o, hp) == offFreq;
            // When switching on, off is true and linked filters with kOff false are skipped; when
            // switching off, those with kOff true are skipped.
            if (kOff == !off) continue;
            if (off) {
                const int r = std::clamp(int(FreqOf(*HLPFOf(SwitchMemGroup, kind, k), hp)), FreqMin, FreqMax);
                FreqOf(o, hp) = int16_t(LimitByOther(o, hp, r));
            } else {
                RememberXoverFreq(kind, k, hp);
                FreqOf(o, hp) = int16_t(offFreq);
            }
        }
    }
    // Read again after SetSwitch, since a filter with slope index 8 is still off although its
    // frequency came back. The signal carries that real state.
    const bool nowOff = w.toggle[hp]->isSelected();
    if (hp)
        emit HiFreqSwitchChanged(channel, nowOff);
    else
        emit LoFreqSwitchChanged(channel, nowOff);
}

// Follows a change made on the graph, which has already written the record, so this only updates
// the box, memory and switch. Band indices are ignored. Dragging a filter to its off frequency
// leaves the memory as it was.
void HLPFDlgBase::SLOT_UpdateEQData(int eqIndex)
{
    if (eqIndex != hiItem && eqIndex != hiItem + 1) return;
    const bool hp = eqIndex == hiItem;
    int f;
    {
        ModelLocker lock;
        f = FreqOf(*HLPFOf(std::as_const(CurGroup), kind, channel), hp);
    }
    w.freq[hp]->setFocus(Qt::OtherFocusReason);
    w.freq[hp]->setValue(f);
    RememberXoverFreq(kind, channel, hp);
    RefreshSwitch(hp);
    emit UpdataHLButton(channel, eqIndex);
}

void HLPFDlgBase::Retranslate()
{
    SetTitle();
    // The form sets the type entries' texts again; that is no choice of the user.
    ++refilling;
    RetranslateForm();
    --refilling;
    // Refills what the form's texts have overwritten, including the off and empty texts that are
    // not list entries.
    ShowBoxes(true);
    ShowBoxes(false);
}

void HLPFDlgBase::on_QB_Close_clicked()
{
    close();
    emit closeDlg(channel);
}

void HLPFDlgBase::on_QB_Mini_clicked()
{
    showMinimized();
}

void HLPFDlgBase::on_QBtn_Max_Window_clicked()
{
    frame->toggleMaximised();
}

// Depends on the current channel, so the answer changes with SetRoute.
ModelChangeSet HLPFDlgBase::ShownRecords() const
{
    return (kind == CHKindIn ? ModelChangeSet::Input(channel) : ModelChangeSet::Output(channel)) |
           ModelChangeSet::Of(ModelChangeSet::Lock);
}

// The change set is not examined: both filters are reread whichever record changed.
void HLPFDlgBase::FollowModelChanges(const ModelChangeSet &)
{
    FollowModel();
}
