// What the installation sheet shows of the tuning: copied once under the model
// lock when the sheet is built, so that building and painting never read the
// live model while the link worker may write it.
#pragma once

#include "core/DataStruct.h"

#include <QList>
#include <QString>
#include <cstdint>

struct SheetModel
{
    uint8_t inRole[AnalogInCount] = {};
    uint8_t outRole[OutCHCount] = {};
    uint8_t sourceEnable[5] = {};
    QList<int> activeIn;
    QList<int> activeOut;
    QList<int> hiLevelIn; // analogue inputs fed by high-level pairs
    QList<int> auxIn;     // ... by AUX pairs
    QString inName[InCHCount];
    QString outName[OutCHCount];

    static SheetModel Take();

    // A role code the sheet can show: 0 for none and for codes above 31.
    int OutRoleOf(int ch) const;
    int InRoleOf(int analogueIndex) const;
};
