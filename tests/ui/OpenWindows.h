// Opens one window of each kind the main window shows beside itself (the
// channel dialogs, the delay dialog, the generator, the source windows, the
// preset window), for tests that check every open window at once.
#pragma once

#include "setup/SetupSequence.h"
#include "shell/Zentor.h"
#include "tools/MCUPresetDlg.h"

#include <QPushButton>
#include <QTest>

inline void OpenEveryWindowBeside(Zentor &w)
{
    w.ShowInputEQDlg(3);
    w.SLOT_ShowOutputEQDlg(2);
    w.ShowInputHLPFDlg(3);
    w.SLOT_ShowOutputHLPFDlg(2);
    w.SLOT_ShowDelayDlg(2);
    w.SLOT_Show_SignalGenDlg();
    w.setupSequence()->OpenInputSourceDlg();
    w.SLOT_OpenAudioMixDlg();
    QTest::mouseClick(w.presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
}
