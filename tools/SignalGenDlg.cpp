/*
 * Shows the generator's stored settings and writes edits back through the SetGen functions.
 * UpdateCtrls loads the controls from ReadGenSettings, at construction and again on model changes;
 * mLoading makes the volume and frequency handlers return at once meanwhile. After an accepted
 * edit those handlers read the stored value back, so the number boxes show what was kept rather
 * than what was asked for. A row's mute click is re-emitted for whoever owns the window. Closing
 * runs once per showing: mClosing guards it and showEvent clears it.
 */
#include "tools/SignalGenDlg.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "tools/SignalCH_Form.h"
#include "tools/SignalGenData.h"
#include "widgets/FramelessFrame.h"
#include "widgets/Teardown.h"

#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// White text on a transparent box; grey when disabled.
void StyleNumberBox(NumSpin *box)
{
    box->setFrame(false);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette p = box->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(role, Qt::transparent);
    p.setColor(QPalette::Text, Qt::white);
    // Must follow the white: setColor without a group sets the colour for all groups, so in the
    // other order the grey would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    box->setPalette(p);
}

} // namespace

SignalGenDlg::SignalGenDlg(QWidget *parent) : QDialog(parent), ModelView(this, "Generator")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleTop = 0;
    o.titleBottom = 24;
    mFrame = new FramelessFrame(this, o);
    mFrame->onLanguageChange = [this]() { RetranslateForm(); };

    auto *rows = new QVBoxLayout(ui.QSignal_Widget);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    // A row's position in mRows is its output number; the refresh loops and UpdateCH_Ctrls rely on
    // that.
    for (int i = 0; i < OutCHCount; ++i) {
        auto *r = new SignalCH_Form(ui.QSignal_Widget);
        rows->addWidget(r);
        r->show();
        connect(r, &SignalCH_Form::chMute_Clicked, this, &SignalGenDlg::On_CHMute_Clicked);
        mRows << r;
    }

    // The list position is the stored type, so QRB_SignalGen_1 stands for type 0 and
    // QRB_SignalGen_5 for type 4. Reordering the list would change what a click writes.
    mTypeButtons << ui.QRB_SignalGen_1 << ui.QRB_SignalGen_2 << ui.QRB_SignalGen_3 << ui.QRB_SignalGen_4
                 << ui.QRB_SignalGen_5;
    for (QRadioButton *b : mTypeButtons)
        connect(b, &QRadioButton::clicked, this, &SignalGenDlg::On_QRB_Switch_Clicked);

    NumSpin *vol = ui.QSP_SignalGen_Vol;
    StyleNumberBox(vol);
    vol->setRange(GenVolumeMin, GenVolumeMax);
    vol->setOffset(GenVolumeOffset);
    vol->setDisplayType(NumSpin::TypeVolume, true);
    // The ranges are set before the connects: a range that moves the slider's value emits
    // valueChanged, which would otherwise reach the handler and write a setting.
    ui.QSlider_Signal_SL->setRange(GenVolumeMin, GenVolumeMax);
    ui.QSlider_Signal_SL->setSingleStep(1);
    ui.QSlider_Signal_SL->setFocusPartner(vol, true);
    connect(ui.QSlider_Signal_SL, &QSlider::valueChanged, this, &SignalGenDlg::On_GainSL_Changed);
    connect(vol, &NumSpin::spinValue_Changed, this, &SignalGenDlg::On_GainSP_Changed);

    NumSpin *freq = ui.QSP_SignalGen_Freq;
    StyleNumberBox(freq);
    freq->setRange(GenFreqMin, GenFreqMax);
    freq->setDisplayType(NumSpin::TypeFreq, true);
    freq->setSuffix("Hz");
    // Positions on this slider are indexes into SigFreqTable, not hertz; the box beside it holds
    // the frequency itself.
    ui.QSlider_Freq_SL->setRange(0, SigFreqCount - 1);
    ui.QSlider_Freq_SL->setSingleStep(1);
    ui.QSlider_Freq_SL->setFocusPartner(freq, true);
    connect(ui.QSlider_Freq_SL, &QSlider::valueChanged, this, &SignalGenDlg::On_FreqSL_Changed);
    connect(freq, &NumSpin::spinValue_Changed, this, &SignalGenDlg::On_FreqSP_Changed);

    RetranslateForm();
    // Comes last because it fills the rows, the type buttons and the ranged controls made above.
    UpdateCtrls();
}

SignalGenDlg::~SignalGenDlg()
{
    // Runs while the members still exist; the child widgets are deleted later, in the QWidget base
    // destructor.
    DetachFromChildren(this);
}

void SignalGenDlg::UpdateCtrls()
{
    const GenSettings s = ReadGenSettings();
    mLoading = true;
    // The index first, so that the slider's own signal finds nothing to change.
    mFreqIndex = SigFreq_To_Index(s.freq);
    ui.QSP_SignalGen_Vol->setValue(s.volume);
    ui.QSlider_Signal_SL->setValue(s.volume);
    ui.QSP_SignalGen_Freq->setValue(s.freq);
    ui.QSlider_Freq_SL->setValue(mFreqIndex);
    // A stored type outside 0..4 checks none, which an exclusive set does not allow.
    for (QRadioButton *b : mTypeButtons) b->setAutoExclusive(false);
    for (int i = 0; i < mTypeButtons.size(); ++i) mTypeButtons[i]->setChecked(i == s.type);
    for (QRadioButton *b : mTypeButtons) b->setAutoExclusive(true);
    for (int i = 0; i < mRows.size(); ++i) mRows[i]->UpdateCH_Ctrls(i);
    mLoading = false;
}

void SignalGenDlg::UpdateCH_Ctrls(int mRoute)
{
    // QList::value gives null for an index outside the list, so an output without a row is
    // ignored.
    if (SignalCH_Form *r = mRows.value(mRoute)) r->UpdateCH_Ctrls(mRoute);
}

void SignalGenDlg::Retranslate()
{
    // The rows carry texts of their own, which the frame's language callback does not reach: it
    // calls RetranslateForm alone.
    for (SignalCH_Form *r : mRows) r->Retranslate();
    RetranslateForm();
}

void SignalGenDlg::RetranslateForm()
{
    ui.retranslateUi(this);
}

void SignalGenDlg::on_QB_CloseDlg_clicked()
{
    // Only the window goes: the processor goes on playing the signal (the note says so).
    if (mClosing) return;
    // Set before close(), whose close event calls reject(): with the flag up, reject() goes on to
    // QDialog instead of coming back here and emitting closeDlg twice.
    mClosing = true;
    close();
    hide(); // close() does nothing when called from the window's own close event
    emit closeDlg();
}

void SignalGenDlg::reject()
{
    if (!mClosing) {
        on_QB_CloseDlg_clicked();
        return;
    }
    // Reached from the close() in on_QB_CloseDlg_clicked, or by a further reject before the window
    // is shown again.
    QDialog::reject();
}

void SignalGenDlg::showEvent(QShowEvent *event)
{
    mClosing = false;
    QDialog::showEvent(event);
}

void SignalGenDlg::On_QRB_Switch_Clicked()
{
    // The cast gives null when the sender is no radio button, and indexOf then gives -1, so
    // nothing is written.
    const int type = mTypeButtons.indexOf(qobject_cast<QRadioButton *>(sender()));
    if (type < 0) return;
    if (!SetGenType(type)) {
        // Locked: the buttons show what is stored.
        if (DataLockFlg) UpdateCtrls();
        return;
    }
    UpdateGenMask();
}

void SignalGenDlg::UpdateGenMask()
{
    for (int i = 0; i < mRows.size(); ++i) mRows[i]->UpdateCH_Ctrls(i);
}

void SignalGenDlg::On_GainSL_Changed(int pos)
{
    if (mLoading) return;
    if (DataLockFlg) {
        // The slider has already moved by the time this runs; the reload puts it back on the
        // stored volume.
        UpdateCtrls();
        return;
    }
    if (SetGenVolume(pos)) ui.QSP_SignalGen_Vol->setValue(ReadGenSettings().volume);
}

void SignalGenDlg::On_GainSP_Changed()
{
    if (mLoading) return;
    SetGenVolume(ui.QSP_SignalGen_Vol->value());
    // The box shows what is stored (a refused or clamped value included).
    mLoading = true;
    // Read back whether or not the write was taken, so a single path covers accepted, clamped and
    // refused values. With mLoading set, moving the slider here does not start On_GainSL_Changed's
    // own write.
    const int v = ReadGenSettings().volume;
    ui.QSP_SignalGen_Vol->setValue(v);
    ui.QSlider_Signal_SL->setValue(v);
    mLoading = false;
}

void SignalGenDlg::On_FreqSL_Changed(int pos)
{
    // The range test protects the table lookup below. The test against mFreqIndex keeps a typed
    // frequency lying between two entries from being replaced by the table's value when the slider
    // is merely placed beside it.
    if (mLoading || pos == mFreqIndex || pos < 0 || pos >= SigFreqCount) return;
    if (DataLockFlg) {
        UpdateCtrls();
        return;
    }
    // The slider steps through the table's frequencies only.
    mFreqIndex = pos;
    SetGenFreq(SigFreqTable[pos]);
    ui.QSP_SignalGen_Freq->setValue(ReadGenSettings().freq);
}

void SignalGenDlg::On_FreqSP_Changed()
{
    if (mLoading) return;
    const bool taken = SetGenFreq(ui.QSP_SignalGen_Freq->value());
    const int hz = ReadGenSettings().freq;
    mLoading = true;
    ui.QSP_SignalGen_Freq->setValue(hz);
    // On a refusal the stored frequency is unchanged, so mFreqIndex and the slider already match
    // it and only the box needs resetting.
    if (taken) {
        // Typed values are kept as typed; the slider stands on the next table entry at or above.
        mFreqIndex = SigFreq_To_Index(hz);
        ui.QSlider_Freq_SL->setValue(mFreqIndex);
    }
    mLoading = false;
}

void SignalGenDlg::On_CHMute_Clicked(int mRoute)
{
    emit chMute_Clicked(mRoute, 2);
}

ModelChangeSet SignalGenDlg::ShownRecords() const
{
    // The records that cause a refresh: System for the generator settings, the outputs for the
    // rows' mutes, and Lock.
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::AllOutputs() |
           ModelChangeSet::Of(ModelChangeSet::Lock);
}

void SignalGenDlg::FollowModelChanges(const ModelChangeSet &)
{
    // The change set is ignored and everything is reloaded, so any listed record also refreshes
    // controls it did not touch.
    UpdateCtrls();
}
