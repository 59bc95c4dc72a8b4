/*
 * Runs the equaliser window of one channel. Init takes the derived form's widgets, builds the band
 * rows and connects them with the graph; it has to come first, because the widget pointers are
 * null until then. SetRoute picks the channel and loads everything from the model. After that rows
 * and graph tell each other which band changed, by number, while the values themselves are read
 * from CurGroup. Bypass, reset and mode change ask the user first, then change the model and
 * reload rows, graph and bypass button from it.
 */
#include "eq/EQDlgBase.h"

#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "eq/CCFStatic.h"
#include "eq/DialogFrame.h"
#include "eq/EQBandRow.h"
#include "eq/EQFilter.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/QMsgBox.h"
#include "widgets/Teardown.h"
#include "widgets/TypedTextRule.h"
#include "widgets/myPushButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// The ids index InEQTexts and OutEQTexts directly, so both tables must keep this order. A new id
// goes before EQTextCount and needs a text in both; an entry left out at the end would be a null
// pointer.
enum EQTextId
{
    EQTitlePrefix,
    DisableEQ,
    EnableEQ,
    ResetCaption,
    AskDisable,
    AskEnable,
    AskReset,
    AskToGEQ,
    AskToPEQ,
    EQTextCount
};

// The texts in the contexts of the two dialog classes.
const char *const InEQTexts[EQTextCount] = {
    QT_TRANSLATE_NOOP("InputEQDlg", "输入EQ:"),
    QT_TRANSLATE_NOOP("InputEQDlg", "直通均衡"),
    QT_TRANSLATE_NOOP("InputEQDlg", "恢复均衡"),
    QT_TRANSLATE_NOOP("InputEQDlg", "重置均衡"),
    QT_TRANSLATE_NOOP("InputEQDlg", "是否直通所有均衡?"),
    QT_TRANSLATE_NOOP("InputEQDlg", "是否恢复所有均衡?"),
    QT_TRANSLATE_NOOP("InputEQDlg", "确认重置所有均衡？"),
    QT_TRANSLATE_NOOP("InputEQDlg", "确认PEQ转GEQ模式？"),
    QT_TRANSLATE_NOOP("InputEQDlg", "确认GEQ转PEQ模式？"),
};
const char *const OutEQTexts[EQTextCount] = {
    QT_TRANSLATE_NOOP("OutputEQDlg", "输出EQ:"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "直通均衡"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "恢复均衡"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "重置均衡"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "是否直通所有均衡?"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "是否恢复所有均衡?"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "确认重置所有均衡？"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "确认PEQ转GEQ模式？"),
    QT_TRANSLATE_NOOP("OutputEQDlg", "确认GEQ转PEQ模式？"),
};

// Message box kind and button sets.
constexpr int AskKind = 1;
constexpr int ButtonsNoYes = 4;
constexpr int ButtonsCancelOK = 1;

} // namespace

EQDlgBase::EQDlgBase(int k, QWidget *parent)
    : QDialog(parent), ModelView(this, k == CHKindIn ? "InputEQ" : "OutputEQ"), kind(k),
      bandCount(BandCountOf(k))
{}

// The rows and the graph still exist here: as child widgets they are deleted later, in QWidget's
// destructor, when this class's members are already gone.
EQDlgBase::~EQDlgBase()
{
    DetachFromChildren(this);
}

// The translation is looked up at each call, so after a language change it is enough to set the
// texts again, as Retranslate does.
QString EQDlgBase::Text(int id) const
{
    if (kind == CHKindIn) return QCoreApplication::translate("InputEQDlg", InEQTexts[id]);
    return QCoreApplication::translate("OutputEQDlg", OutEQTexts[id]);
}

void EQDlgBase::Init(const Widgets &widgets)
{
    w = widgets;
    frame = InstallDialogFrame(this, EQTitleBottom, w.max);

    w.graph->HideHLPFHandles(true);
    graphRect = w.graph->geometry();

    const QString pub = ThemePublicPath;
    w.max->setPixmaps(pub + "Use_Max_Normal", pub + "Use_Max_Focus", pub + "Use_Max_Sel",
                      pub + "Use_Max_Sel_Focus", QString(), QString());
    w.bypassAll->setPixmaps(pub + "EQ/ByPass_Normal", pub + "EQ/ByPass_Focus", pub + "EQ/ByPass_Sel",
                            pub + "EQ/ByPass_Sel_Focus", QString(), QString());
    w.bypassAll->setTextColors(QColor("#ffffff"), QColor("#3b9df7"), QColor("#fff"), QColor());
    w.bypassAll->setTextLeft(17);
    w.reset->setPixmaps(pub + "EQ/ResetByPass_Normal", pub + "EQ/ResetByPass_Focus",
                        pub + "EQ/ResetByPass_Normal", QString(), QString(), QString());
    w.reset->setTextColors(QColor("#ffffff"), QColor("#3b9df7"), QColor("#ffffff"), QColor());
    w.reset->setTextLeft(17);
    SetButtonTexts();

    for (int i = 0; i < bandCount; ++i) {
        // The row's place in rows is its band number, which SLOT_UpdateEQData relies on. The
        // vector holds plain pointers; the rows belong to rowsBox.
        EQBandRow *row = NewRow(w.rowsBox);
        row->SetEQNum(i);
        row->show();
        w.rowsLayout->addWidget(row);
        connect(row, &EQBandRow::eqChanged, this, &EQDlgBase::SLOT_EQ_Changed);
        connect(row, &EQBandRow::clearLastBGCol, this, &EQDlgBase::SLOT_ClearLastEQCtlBGCol);
        rows.append(row);
    }
    connect(w.graph, &CCFStatic::eqChanged, this, &EQDlgBase::SLOT_UpdateEQData);

    // Each column title stands level with what it names in the rows: the rows'
    // controls take the heights the style gives them, so the gaps between the
    // titles follow the first row wherever it moves.
    if (w.titlesLayout && w.titles.size() == 5 && !rows.isEmpty()) {
        QVBoxLayout *column = w.titlesLayout;
        // The titles are taken out and put back with a spacer before each, so item 2 x i is the
        // spacer and 2 x i + 1 the title. LevelTitles counts on this pattern, ten items for five
        // titles.
        for (QLabel *title : std::as_const(w.titles)) column->removeWidget(title);
        const QMargins m = column->contentsMargins();
        column->setContentsMargins(m.left(), 0, m.right(), 0);
        column->setSpacing(0);
        for (QLabel *title : std::as_const(w.titles)) {
            column->addSpacing(0);
            column->addWidget(title);
        }
        // At the top of its cell with the height it asks for: room to spare
        // would be spread between the titles.
        if (auto *row = qobject_cast<QBoxLayout *>(column->parent())) row->setAlignment(column, Qt::AlignTop);
        for (QWidget *named : TitledControls()) named->installEventFilter(this);
    }
}

// Without rows the list is empty, and LevelTitles then does nothing because the sizes differ.
QList<QWidget *> EQDlgBase::TitledControls() const
{
    EQBandRow *row = rows.value(0);
    if (!row) return {};
    return {row->NumberLabel(), row->FreqSpin(), row->QSpin(), row->GainSpin(), row->ByPassButton()};
}

bool EQDlgBase::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched->isWidgetType() &&
        TitledControls().contains(static_cast<QWidget *>(watched)) && !levelPending) {
        // Once every layout of the move has run.
        levelPending = true;
        // One relayout can move several of the five controls; levelPending folds their events into
        // a single queued call. The call is bound to this dialog, so Qt drops it if the dialog is
        // deleted first. The event itself is passed on as usual.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so that a move caused by the levelling can queue
                // another pass.
                levelPending = false;
                LevelTitles();
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Sets the height of each spacer so that a title's centre meets its control's centre. With the
// column top at 10, titles 20 high and control centres at 30 and 62, the first gap is 30 - 10 - 10
// = 10, the title ends at 40, and the second gap is 62 - 10 - 40 = 12.
void EQDlgBase::LevelTitles()
{
    const QList<QWidget *> named = TitledControls();
    QVBoxLayout *column = w.titlesLayout;
    if (!column || named.size() != w.titles.size() || column->count() != 2 * w.titles.size()) return;
    QWidget *host = w.titles[0]->parentWidget();
    // The column's top is where its first item stands (the layout's own
    // rectangle is cleared by each invalidation); not laid out yet, nothing to level.
    const QRect first = column->itemAt(0)->geometry();
    // The first spacer may be 0 high, and QRect calls such a rectangle invalid even after a
    // layout, so the width has to be empty as well.
    if (!first.isValid() && first.width() <= 0) return;
    int bottom = first.top(); // where the last title placed ends, in host coordinates
    bool changed = false;
    for (int i = 0; i < named.size(); ++i) {
        QWidget *control = named[i];
        // mapTo needs host, the parent of the titles, to be an ancestor of the control.
        const int centre = control->mapTo(host, QPoint(0, control->height() / 2)).y();
        const int h = w.titles[i]->height();
        // Never negative: where a title is taller than the room left for it, it moves down instead
        // of covering the one above.
        const int gap = std::max(0, centre - h / 2 - bottom);
        QSpacerItem *spacer = column->itemAt(2 * i)->spacerItem();
        // Unchanged gaps are left alone, so a pass that finds everything level starts no further
        // layout.
        if (spacer && spacer->sizeHint().height() != gap) {
            spacer->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
            changed = true;
        }
        bottom += gap + h;
    }
    // changeSize does not tell the layout by itself; without this the new gaps would not take
    // effect.
    if (changed) column->invalidate();
}

void EQDlgBase::SetButtonTexts()
{
    w.bypassAll->setTexts(Text(EnableEQ), Text(DisableEQ));
    w.reset->setTexts(Text(ResetCaption), Text(ResetCaption));
}

void EQDlgBase::SetTitle()
{
    const QString name = kind == CHKindIn ? InCHName[channel] : OutCHName[channel];
    w.channelName->setText(name);
    setWindowTitle(Text(EQTitlePrefix) + name);
}

QList<int> EQDlgBase::Linked() const
{
    return LinkedChannels(kind, channel, LinkEQ);
}

// A channel number out of range leaves the window on the channel it shows.
void EQDlgBase::SetRoute(int mRoute)
{
    const int count = kind == CHKindIn ? InCHCount : OutCHCount;
    if (mRoute < 0 || mRoute >= count) return;
    // Text typed for the channel shown goes to that channel, not the next.
    if (mRoute != channel) TypedTextRule::TakePending();
    channel = mRoute;
    SetTitle();
    for (EQBandRow *row : rows) row->SetRoute(channel);
    // Runs a pending layout now, so that the geometry given to SetupGraph is the final one and not
    // that of an earlier form size.
    if (layout()) layout()->activate();
    graphRect = w.graph->geometry();
    w.graph->SetupGraph(graphRect, kind, channel);
    UpdateCtrls();
}

void EQDlgBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    graphRect = w.graph->geometry();
    w.graph->SetupGraph(graphRect, kind, channel);
}

void EQDlgBase::paintEvent(QPaintEvent *event)
{
    PaintDialogFrame(this, EQPanelBottom);
    QDialog::paintEvent(event);
}

void EQDlgBase::UpdateCtrls()
{
    LoadFromModel(true);
}

void EQDlgBase::FollowModel()
{
    // Reloads the graph and keeps its selected band and highlighted row.
    LoadFromModel(false);
}

// The mode is read first, because the graph, the radio buttons and the rows' editability follow
// from it. The lock covers just this read and is released before the rows and the graph are
// refreshed.
void EQDlgBase::LoadFromModel(bool afresh)
{
    {
        ModelLocker lock;
        geq = (kind == CHKindIn ? CurGroup.In[channel].EQMode : CurGroup.Out[channel].EQMode) != 0;
    }
    // setChecked below emits no clicked signal, so showing the model's mode does not start
    // SwitchMode and its question.
    w.graph->SetGraphMode(geq, false);
    (geq ? w.geq : w.peq)->setChecked(true);
    for (EQBandRow *row : rows) {
        row->UpdateCtrls();
        row->SetEditable(!geq);
        if (afresh) row->ClearBGCol();
    }
    if (afresh) w.graph->SelectHandle(-1);
    SLOT_CheckEQByPass();
}

void EQDlgBase::UpdateFlatFlag()
{
    w.graph->SetFlatFlag(!Check_EQ_NotFlat(channel, kind));
}

void EQDlgBase::SLOT_EQ_Changed(int mEQNum)
{
    // Every change refreshes the flat state first, so band labels never show a stale one.
    UpdateFlatFlag();
    w.graph->SelectHandle(mEQNum);
    emit UpdataEQButton(channel);
}

void EQDlgBase::SLOT_ClearLastEQCtlBGCol()
{
    // value gives null for an index outside the rows, so nothing happens then.
    if (EQBandRow *row = rows.value(lastGraphRow)) row->ClearBGCol();
}

// The way from graph to row: the dragged band's number comes in, the row reloads its values, and
// the linked channels get what the drag did not give them.
void EQDlgBase::SLOT_UpdateEQData(int mEQ_Num)
{
    if (mEQ_Num < 0 || mEQ_Num >= bandCount) return;
    EQBandRow *row = rows[mEQ_Num];
    row->UpdateCtrls();
    row->FocusGain();
    // Set after FocusGain, so a clearLastBGCol sent during that call still clears the row of the
    // previous drag.
    lastGraphRow = mEQ_Num;
    SLOT_CheckEQByPass();
    {
        // The graph moved the linked gains; frequency and Q are copied here.
        TuningEdit edit;
        if (!edit) return;
        const EQ_Band &src = BandsOf(std::as_const(CurGroup), kind, channel)[mEQ_Num];
        // Frequency and Q are copied as absolute values, unlike the gains, which
        // EQFilter::DragBand shifts by the same amount so that channels keep their differences.
        for (int k : Linked()) {
            EQ_Band &o = BandsOf(edit.Group(), kind, k)[mEQ_Num];
            o.Freq = src.Freq;
            o.BW = src.BW;
        }
    }
    emit UpdataEQButton(channel);
}

// live selects the button and decides what a click will do, kept covers the opposite case of gains
// put aside by a bypass. With neither there is nothing to switch, and a click on the button is
// ignored.
void EQDlgBase::SLOT_CheckEQByPass()
{
    const bool live = Check_EQ_NotFlat(channel, kind);
    const bool kept = Check_ByPassEQ_NotFlat(channel, kind);
    w.graph->SetFlatFlag(!live);
    w.bypassAll->setSelected(live, true);
    bypassAllEnabled = live || kept;
}

void EQDlgBase::on_QButton_AllBYPASS_clicked()
{
    if (!bypassAllEnabled || EditsLocked()) return;
    // Taken by value into the action below, so what is carried out is what the question named: a
    // selected button asks to disable and passes false on.
    const bool active = w.bypassAll->isSelected();
    AskLoop ask("eq bypass all", this);
    // The answer is for the state the button showed.
    ask.keepSelection([this] { return QVariant(w.bypassAll->isSelected()); });
    ask.message(Text(active ? AskDisable : AskEnable), AskKind, ButtonsNoYes, 0, [this, active] {
        // The linked channels' windows follow the model.
        SetEQByPassLinked(kind, channel, !active);
        for (EQBandRow *row : rows) row->UpdateCtrls();
        SLOT_CheckEQByPass();
        w.graph->SelectHandle(-1);
        emit UpdataEQButton(channel);
    });
}

// Order matters here: the graph resets the model first, then the rows reload from it, and the
// gains in BandMemGroup go flat before SLOT_CheckEQByPass works out the button again.
void EQDlgBase::on_QButton_ResetEQ_clicked()
{
    if (EditsLocked()) return;
    AskLoop ask("eq reset", this);
    ask.message(Text(AskReset), AskKind, ButtonsCancelOK, 0, [this] {
        w.graph->ResetEQ();
        for (EQBandRow *row : rows) row->UpdateCtrls();
        {
            TuningEdit edit;
            if (!edit) return;
            EQ_Band *mem = BandsOf(BandMemGroup, kind, channel);
            for (int b = 0; b < bandCount; ++b) mem[b].Gain = BandGainFlat;
        }
        SLOT_CheckEQByPass();
        emit UpdataEQButton(channel);
        w.graph->SelectHandle(-1);
    });
}

// The click has already moved the radio button while geq still holds the old mode. When the change
// is locked out, declined or fails, the last line puts the button back to geq.
void EQDlgBase::SwitchMode(bool toGEQ)
{
    if (toGEQ == geq) return;
    bool applied = false;
    if (!EditsLocked()) {
        AskLoop ask("eq mode", this);
        // A refresh while the box was up may have set the mode already.
        ask.keepSelection([this] { return QVariant(geq); });
        ask.message(Text(toGEQ ? AskToGEQ : AskToPEQ), AskKind, ButtonsCancelOK, 0,
                    [this, toGEQ, &applied] { applied = ApplyMode(toGEQ); });
        // The question runs its own event loop, in which this dialog may be deleted; no member may
        // be touched after that.
        if (ask.ownerGone()) return;
    }
    if (!applied) (geq ? w.geq : w.peq)->setChecked(true);
}

bool EQDlgBase::ApplyMode(bool toGEQ)
{
    // The linked channels' windows follow the model.
    if (!SetEQModeLinked(kind, channel, toGEQ)) return false;
    geq = toGEQ;
    w.graph->SetGraphMode(geq, false);
    for (EQBandRow *row : rows) {
        row->UpdateCtrls();
        row->SetEditable(!geq);
    }
    SLOT_CheckEQByPass();
    emit UpdataEQButton(channel);
    w.graph->SelectHandle(-1);
    return true;
}

// SetTitle comes last, so the channel's name stands whatever texts the form has put back.
void EQDlgBase::Retranslate()
{
    SetButtonTexts();
    RetranslateForm();
    SetTitle();
}

void EQDlgBase::on_QB_Close_clicked()
{
    close();
    emit closeDlg(channel);
}

void EQDlgBase::on_QB_Mini_clicked()
{
    showMinimized();
}

void EQDlgBase::on_QBtn_Max_Window_clicked()
{
    frame->toggleMaximised();
}

// Worked out from the current channel at each call, so the answer changes with SetRoute. Lock is
// included besides the channel's own record.
ModelChangeSet EQDlgBase::ShownRecords() const
{
    return (kind == CHKindIn ? ModelChangeSet::Input(channel) : ModelChangeSet::Output(channel)) |
           ModelChangeSet::Of(ModelChangeSet::Lock);
}

void EQDlgBase::FollowModelChanges(const ModelChangeSet &)
{
    FollowModel();
}
