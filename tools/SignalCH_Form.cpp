/*
 * Builds one generator row in code and ties it to an output with UpdateCH_Ctrls. Until that call
 * mRoute is -1 and clicks do nothing. A click first tries to change the model and alters its
 * button only if the change was taken, so the row keeps showing what is stored.
 */
#include "tools/SignalCH_Form.h"

#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "tools/SignalGenData.h"
#include "widgets/myPushButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

SignalCH_Form::SignalCH_Form(QWidget *parent) : QWidget(parent)
{
    setObjectName("SignalCH_Form");
    resize(314, 58);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setContentsMargins(4, 0, 2, 0);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName("horizontalLayout");
    QBtn_Mute = new myPushButton(this);
    QBtn_Mute->setObjectName("QBtn_Mute");
    QBtn_CH_Switch = new myPushButton(this);
    QBtn_CH_Switch->setObjectName("QBtn_CH_Switch");
    QSignal_CH_Info = new QLabel(this);
    QSignal_CH_Info->setObjectName("QSignal_CH_Info");
    QSignal_CH_Info->setText("TextLabel");
    horizontalLayout->addWidget(QBtn_Mute);
    horizontalLayout->addWidget(QBtn_CH_Switch);
    horizontalLayout->addWidget(QSignal_CH_Info, 1);
    gridLayout->addLayout(horizontalLayout, 0, 0);
    SetButtonImages();
    // Connects the on_..._clicked slots by object name, so the names must be set before this and
    // match the slots.
    QMetaObject::connectSlotsByName(this);
}

void SignalCH_Form::SetButtonImages()
{
    const QString dir = ThemePath + "SignalGen/";
    QBtn_Mute->setPixmaps(dir + "Mute_Normal", dir + "Mute_Focus", dir + "Mute_Sel", dir + "Mute_Sel_Focus",
                          QString(), QString());
    const QString sw = dir + (LangType == 1 ? "EN_Switch_" : "CH_Switch_");
    QBtn_CH_Switch->setPixmaps(sw + "Normal", sw + "Focus", sw + "Sel", sw + "Sel_Focus", QString(),
                               QString());
}

void SignalCH_Form::UpdateCH_Ctrls(int n)
{
    // An output out of range leaves the row bound to its former one.
    if (n < 0 || n >= OutCHCount) return;
    mRoute = n;
    bool muted = false;
    bool receives = false;
    {
        ModelLocker lock;
        muted = CurGroup.Out[n].SoundOn == 0;
        // Bit n stands for output n: mask 0x0009 shifted by 3 gives 1, so output 3 receives.
        receives = (SysData.GenCHMask >> n) & 1u;
    }
    QSignal_CH_Info->setText(OutCHName[n]);
    QBtn_Mute->setSelected(muted, true);
    QBtn_CH_Switch->setSelected(receives, true);
}

// The button states need no reload, as only pictures and name depend on language.
void SignalCH_Form::Retranslate()
{
    SetButtonImages();
    if (mRoute >= 0) QSignal_CH_Info->setText(OutCHName[mRoute]);
}

void SignalCH_Form::on_QBtn_Mute_clicked()
{
    if (mRoute < 0) return;
    // Selected is muted: a click sounds a muted output and mutes a sounding one.
    const bool soundOn = QBtn_Mute->isSelected();
    // Without a change the button stays and chMute_Clicked is not emitted.
    if (!EditCHMute(CHKindOut, mRoute, soundOn, false).changed) return;
    QBtn_Mute->setSelected(!soundOn, true);
    emit chMute_Clicked(mRoute);
}

void SignalCH_Form::on_QBtn_CH_Switch_clicked()
{
    if (mRoute < 0) return;
    const bool receives = !QBtn_CH_Switch->isSelected();
    // SetGenOutput refuses while the tuning is locked; the button then keeps its state.
    if (!SetGenOutput(mRoute, receives)) return;
    QBtn_CH_Switch->setSelected(receives, true);
}
