/*
 * Runs one row of band controls: three number boxes, a bypass button and a number label, tied to
 * one band of one channel. SetupControls has to come first; SetEQNum and SetRoute then choose the
 * band and channel that the other methods look up in CurGroup. UpdateCtrls carries model values to
 * the boxes, while the Commit methods and ToggleByPass write to the channel and its linked
 * channels, then emit eqChanged. A click in a box lights the row, and loss of focus clears it.
 */
#include "eq/EQBandRow.h"

#include "core/ChannelOps.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "eq/DialogFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

// Text colours of a row: idle, highlighted, focused, disabled, highlighted in
// graphic mode. Lighter than the dark theme's first choice (#364656 on
// #06101c hardly reads on a laptop screen); the focus colour is the theme's.
enum RowColour
{
    IdleColour,
    LitColour,
    FocusColour,
    DisabledColour,
    GraphicLitColour
};

QString Colour(RowColour c)
{
    // The strings stand in the order of RowColour, which indexes them; a new colour needs its
    // entry in the same place.
    static const char *const colours[] = {"#7d8d9d", "#a3d9d2", "#21dbc7", "#3b4a59", "#6fa8a4"};
    return QString::fromLatin1(colours[c]);
}

void SetUpSpin(NumSpin *spin, int type, int min, int max, int step)
{
    spin->setFocusPolicy(Qt::ClickFocus);
    spin->setContextMenuPolicy(Qt::NoContextMenu);
    spin->setFrame(true);
    spin->setAlignment(Qt::AlignCenter);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setRange(min, max);
    spin->setDisplayType(type, false);
    spin->setSingleStep(step);
}

} // namespace

EQBandRow::EQBandRow(int k, QWidget *parent) : QWidget(parent), kind(k) {}

void EQBandRow::SetupControls(NumLabel *number, NumSpin *freq, NumSpin *q, NumSpin *gain,
                              myPushButton *bypass, const QString &bypassHover)
{
    numberLabel = number;
    freqSpin = freq;
    qSpin = q;
    gainSpin = gain;
    byPass = bypass;
    numberLabel->setAlignment(Qt::AlignCenter);
    numberLabel->setText(QString());

    SetUpSpin(freqSpin, NumSpin::TypeBandFreq, FreqMin, FreqMax, 1);
    SetUpSpin(qSpin, NumSpin::TypeBandwidth, 0, QTableCount - 1, 1);
    SetUpSpin(gainSpin, NumSpin::TypeBandGain, BandGainMin, BandGainMax, 10);
    gainSpin->setScale(10);
    gainSpin->setOffset(BandGainFlat);

    byPass->setFixedSize(16, 16);
    byPass->setFocusPolicy(Qt::NoFocus);
    byPass->setText(QString());
    byPass->setPixmaps(ThemePublicPath + "EQ/EQByPass_Normal", ThemePublicPath + bypassHover,
                       ThemePublicPath + "EQ/EQByPass_Sel", ThemePublicPath + "EQ/EQByPass_Sel", QString(),
                       QString());
    // A press on the button first puts the focus into the gain box, which highlights the row.
    byPass->focusPartner = gainSpin;

    for (NumSpin *spin : {freqSpin, qSpin, gainSpin}) {
        connect(spin, &NumSpin::spinClicked, this, &EQBandRow::ChangeBGCol);
        connect(spin, &NumSpin::spinFocusOut, this, &EQBandRow::ClearBGCol);
    }
}

void EQBandRow::SetEQNum(int band)
{
    bandIndex = band;
    numberLabel->setText(QString::number(band + 1));
}

void EQBandRow::SetRoute(int channel)
{
    channelIndex = channel;
}

bool EQBandRow::GraphicMode() const
{
    // An input row is never in graphic mode, and the range test has to precede the array access.
    if (kind != CHKindOut || channelIndex < 0 || channelIndex >= OutCHCount) return false;
    ModelLocker lock;
    return CurGroup.Out[channelIndex].EQMode != 0;
}

void EQBandRow::UpdateCtrls()
{
    // The band is copied under the lock and shown from the copy, so the boxes are filled without
    // holding it.
    EQ_Band band{};
    {
        ModelLocker lock;
        const EQ_Band *bands = BandsOf(std::as_const(CurGroup), kind, channelIndex);
        if (!bands || bandIndex < 0 || bandIndex >= BandCountOf(kind)) return;
        band = bands[bandIndex];
    }
    // Outside the lock: a value out of a box's range opens its warning.
    freqSpin->setValue(band.Freq);
    qSpin->setValue(band.BW);
    gainSpin->setValue(band.Gain);
    UpdateByPassBtn();
}

// The button's state follows from the gain alone: a band set to BandGainFlat by hand looks the
// same as a bypassed one.
void EQBandRow::UpdateByPassBtn()
{
    bool active = false;
    {
        ModelLocker lock;
        if (const EQ_Band *bands = BandsOf(std::as_const(CurGroup), kind, channelIndex))
            active = bands[bandIndex].Gain != BandGainFlat;
    }
    byPass->setSelected(active, true);
}

void EQBandRow::SetEditable(bool on)
{
    // The gain box is left out, so it stays usable while frequency and Q are switched off.
    for (NumSpin *spin : {freqSpin, qSpin}) {
        spin->setEnabled(on);
        spin->setTextColor(Colour(on ? IdleColour : DisabledColour));
    }
}

void EQBandRow::FocusGain()
{
    gainSpin->setFocus(Qt::OtherFocusReason);
}

// Frequency and Q are copied to the linked channels as they are.
void EQBandRow::CommitCopied(NumSpin *spin, bool bandwidth)
{
    const int v = spin->value();
    // Holds the stored value when the edit is refused. The -1 means no refusal, which relies on
    // stored frequency and bandwidth not being negative. The box is reset only after the block,
    // when the edit object is gone.
    int revert = -1;
    {
        TuningEdit edit;
        const EQ_Band *stored = BandsOf(std::as_const(CurGroup), kind, channelIndex);
        if (!stored) return;
        const int field = bandwidth ? stored[bandIndex].BW : stored[bandIndex].Freq;
        // An unchanged value ends here, with no write and no signal.
        if (field == v) return;
        if (!edit)
            revert = field;
        else
            (bandwidth ? BandsOf(edit.Group(), kind, channelIndex)[bandIndex].BW
                       : BandsOf(edit.Group(), kind, channelIndex)[bandIndex].Freq) = int16_t(v);
        if (revert < 0)
            for (int k : LinkedChannels(kind, channelIndex, LinkEQ)) {
                EQ_Band &o = BandsOf(edit.Group(), kind, k)[bandIndex];
                (bandwidth ? o.BW : o.Freq) = int16_t(v);
            }
    }
    if (revert >= 0) {
        spin->setValue(revert); // locked: the box goes back to the stored value
        return;
    }
    emit eqChanged(bandIndex);
}

void EQBandRow::CommitFreq()
{
    CommitCopied(freqSpin, false);
}

void EQBandRow::CommitQ()
{
    CommitCopied(qSpin, true);
}

void EQBandRow::CommitGain()
{
    const int v = gainSpin->value();
    int old;
    {
        ModelLocker lock;
        const EQ_Band *bands = BandsOf(std::as_const(CurGroup), kind, channelIndex);
        if (!bands) return;
        old = bands[bandIndex].Gain;
        if (v == old) return;
    }
    if (EditsLocked()) {
        gainSpin->setValue(old);
        return;
    }
    // A gain stored beyond the range was shown at its end: linked bands
    // follow the difference from there.
    old = BandGainRange.Clamp(old);
    {
        TuningEdit edit;
        if (!edit) return;
        EQ_Band *bands = BandsOf(edit.Group(), kind, channelIndex);
        bands[bandIndex].Gain = int16_t(v);
        // Linked gains follow by the same difference until a limit cuts it.
        for (int k : LinkedChannels(kind, channelIndex, LinkEQ)) {
            EQ_Band &o = BandsOf(edit.Group(), kind, k)[bandIndex];
            // A band 5 below the limit that is asked to rise by 30 rises by 5, so the spacing
            // between linked gains can shrink for good.
            o.Gain = int16_t(BandGainRange.Clamp(o.Gain + (v - old)));
        }
    }
    emit eqChanged(bandIndex);
    UpdateByPassBtn();
    EmitGainChanged();
}

void EQBandRow::ToggleByPass()
{
    highlighted = true;
    // Selected means the gain was not flat, as UpdateByPassBtn sets it, so a selected button asks
    // for a bypass.
    const bool bypass = byPass->isSelected();
    int shown = BandGainFlat;
    {
        TuningEdit edit;
        if (!edit) return;
        EQ_Band *bands = BandsOf(edit.Group(), kind, channelIndex);
        if (!bands) return;
        // Bypassing stores the live gain in BandMemGroup and flattens the band; the other
        // direction brings the stored gain back. The lambda works on one channel, so the row's own
        // channel and the linked ones are treated alike.
        const auto apply = [&](int ch) {
            EQ_Band &live = BandsOf(edit.Group(), kind, ch)[bandIndex];
            EQ_Band &mem = BandsOf(BandMemGroup, kind, ch)[bandIndex];
            if (bypass) {
                mem.Gain = live.Gain;
                live.Gain = BandGainFlat;
            } else {
                live.Gain = mem.Gain;
            }
        };
        apply(channelIndex);
        shown = bands[bandIndex].Gain;
        // A linked band already in the target state keeps its remembered gain:
        // bypassing a flat band again would overwrite it with the flat value.
        for (int k : LinkedChannels(kind, channelIndex, LinkEQ)) {
            // When the gain is brought back, a linked band that is not flat is skipped too, which
            // keeps its live gain from being replaced by the remembered one.
            const bool flat = BandsOf(CurGroup, kind, k)[bandIndex].Gain == BandGainFlat;
            if (flat == bypass) continue;
            apply(k);
        }
    }
    gainSpin->setValue(shown);
    UpdateByPassBtn();
    FocusGain();
    emit eqChanged(bandIndex);
    EmitGainChanged();
}

void EQBandRow::ChangeBGCol()
{
    // Sent before highlighted is set: if the receiver clears this same row, the highlight set
    // below survives.
    emit clearLastBGCol();
    highlighted = true;
    emit eqChanged(bandIndex);
    const bool graphic = GraphicMode();
    for (NumSpin *spin : {gainSpin, freqSpin, qSpin}) {
        RowColour colour = spin->hasFocus() ? FocusColour : LitColour;
        // In graphic mode frequency and Q take the dimmer colour even when one of them has the
        // focus.
        if (graphic && spin != gainSpin) colour = GraphicLitColour;
        spin->setTextColor(Colour(colour));
    }
    numberLabel->setTextColor(Colour(FocusColour));
    update();
}

void EQBandRow::ClearBGCol()
{
    highlighted = false;
    const bool graphic = GraphicMode();
    for (NumSpin *spin : {gainSpin, freqSpin, qSpin})
        spin->setTextColor(Colour(graphic && spin != gainSpin ? DisabledColour : IdleColour));
    numberLabel->setTextColor(Colour(IdleColour));
    update();
}

void EQBandRow::paintEvent(QPaintEvent *)
{
    // An idle row paints nothing itself; the highlight is a 10 percent tint.
    if (!highlighted) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(0.1);
    p.setBrush(QColor("#24f0db"));
    p.drawRect(rect());
}
