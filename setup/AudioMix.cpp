#include "setup/AudioMix.h"

#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/FramelessFrame.h"
#include "widgets/RefillGuard.h"

#include <QButtonGroup>

namespace {

constexpr int MixOff = 255;
constexpr int AttenCodes[] = {0, 12, 24, 36, 120}; // combo entries 0..4

} // namespace

AudioMix::AudioMix(QWidget *parent) : QDialog(parent), ModelView(this, "MixSource")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});
    frame->onLanguageChange = [this]() { Retranslate(); };

    // The radios share one parent and would be auto-exclusive; an auto-exclusive
    // group cannot be left with none checked, which an unknown stored code needs.
    radios = new QButtonGroup(this);
    radios->setExclusive(false);
    for (QRadioButton *r :
         {ui.QRadio_OPT, ui.QRadio_COAX, ui.QRadio_BLE, ui.QRadio_Hilevel, ui.QRadio_AUX, ui.QRadio_OFF}) {
        r->setAutoExclusive(false);
        radios->addButton(r);
    }
    UpdateCtrls();
    attenGuard = new RefillGuard(ui.QBox_MainGainWeeken, 500, [this](int i) { On_MainGainWeekenFunc(i); });
}

void AudioMix::CheckRadio(int code)
{
    QRadioButton *const byCode[] = {ui.QRadio_OPT, ui.QRadio_COAX, ui.QRadio_BLE, ui.QRadio_Hilevel,
                                    ui.QRadio_AUX};
    QRadioButton *target = code == MixOff ? ui.QRadio_OFF : (code >= 0 && code < 5 ? byCode[code] : nullptr);
    for (QAbstractButton *b : radios->buttons()) b->setChecked(b == target);
}

void AudioMix::UpdateCtrls()
{
    {
        ModelLocker lock;
        pending = SysData.MixSource;
        shownMix = pending;
    }
    CheckRadio(pending);
    UpdateSourceStates();
    UpdateAttenuation();
}

void AudioMix::UpdateSourceStates()
{
    uint8_t enable[5];
    int main, c;
    {
        ModelLocker lock;
        std::copy(std::begin(SysData.SourceEnable), std::end(SysData.SourceEnable), enable);
        main = SysData.MainSource;
        c = CurSourceID;
    }
    QRadioButton *const radio[] = {ui.QRadio_OPT, ui.QRadio_COAX, ui.QRadio_BLE, ui.QRadio_Hilevel,
                                   ui.QRadio_AUX};
    NumLabel *const caption[] = {ui.AudioMix_opt_text, ui.AudioMix_coa_text, ui.AudioMix_ble_text,
                                 ui.AudioMix_hilevel_text, ui.AudioMix_aux_text};
    for (int k = 0; k < 5; ++k) {
        bool shown = enable[k] != 0;
        // Optical and coaxial are never main and mix source together: offered
        // by the main source the writer keeps the rule by, not by what plays.
        if (k == 0 && main == 1) shown = false;
        if (k == 1 && main == 0) shown = false;
        radio[k]->setVisible(shown);
        if (shown)
            caption[k]->setTextColor(pending == c && c == k ? "#f80000" : "#999faa");
        else
            caption[k]->setTextColor("#595e67");
    }
}

void AudioMix::UpdateAttenuation()
{
    int entry = 0;
    {
        ModelLocker lock;
        const int code = SysData.MainSourceAtten;
        // Every path in checks the code; one the list does not hold shows as 0 dB.
        for (int e = 1; e < 5; ++e)
            if (AttenCodes[e] == code) entry = e;
    }
    const QSignalBlocker quiet(ui.QBox_MainGainWeeken); // loading the combo writes nothing
    ui.QBox_MainGainWeeken->setCurrentIndex(entry);
}

void AudioMix::Retranslate()
{
    if (attenGuard) attenGuard->Raise();
    ui.retranslateUi(this);
    UpdateAttenuation();
}

void AudioMix::Choose(int code)
{
    // The writer keeps the source rules: a choice it refuses leaves the stored one shown.
    const bool changed = SetMixSourceModel(code);
    {
        ModelLocker lock;
        pending = SysData.MixSource;
    }
    CheckRadio(pending);
    UpdateSourceStates();
    if (changed) emit mixChanged();
}

bool AudioMix::isBlocked() const
{
    return attenGuard && attenGuard->isRaised();
}

void AudioMix::On_MainGainWeekenFunc(int mValue)
{
    const int code = mValue >= 1 && mValue <= 4 ? AttenCodes[mValue] : 0;
    SystemEdit edit; // the sources may change while the tuning is locked: a system write
    if (edit.MainSourceAtten() != code) edit.MainSourceAtten() = uint8_t(code);
}

void AudioMix::closeLater()
{
    close();
    // The receiver deletes the dialog: let this slot return first.
    QMetaObject::invokeMethod(
        this, [this]() { emit closeDlg(); }, Qt::QueuedConnection);
}

void AudioMix::on_QRadio_OPT_clicked()
{
    Choose(0);
}
void AudioMix::on_QRadio_COAX_clicked()
{
    Choose(1);
}
void AudioMix::on_QRadio_BLE_clicked()
{
    Choose(2);
}
void AudioMix::on_QRadio_Hilevel_clicked()
{
    Choose(3);
}
void AudioMix::on_QRadio_AUX_clicked()
{
    Choose(4);
}
void AudioMix::on_QRadio_OFF_clicked()
{
    Choose(MixOff);
}

void AudioMix::on_QB_CloseDlg_clicked()
{
    closeLater();
}

void AudioMix::on_QB_next_clicked()
{
    closeLater();
}

void AudioMix::on_QB_minimize_clicked()
{
    showMinimized();
}

ModelChangeSet AudioMix::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::Of(ModelChangeSet::Playing);
}

void AudioMix::FollowModelChanges(const ModelChangeSet &)
{
    // The pending choice stays until the stored mix source itself changes.
    int stored;
    {
        ModelLocker lock;
        stored = SysData.MixSource;
    }
    if (stored != shownMix) {
        UpdateCtrls();
        return;
    }
    UpdateSourceStates();
    UpdateAttenuation();
}
