// The one table of the time-alignment dialog's speaker positions: for each of
// the 31 roles its picture group and where its two sets of position button
// and delay box sit on the car, and the fixed order in which the dialog walks
// its 62 pairs. The dialog's position controls are built from it; their
// pictures come from the role's group in SpeakerIconGroups.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;
class MuteButton;
class NumSpin;

constexpr int DelayPositionCount = 31; // roles 1..31
constexpr int DelayPairCount = 62;     // two sets per position

struct DelayPosition
{
    QPoint buttonA, boxA, buttonB, boxB;
    bool small;     // the rear rows: 38 x 18 boxes, buttons laid out 32 wide
    int containerA; // centre positions: the containers of set A's button (boxes
    int containerB; // in the next one) and set B's; -1 for the others
};

// Entry n - 1 = role n.
extern const DelayPosition DelayPositions[DelayPositionCount];

// One pair of the box order: set B or A, and the role.
struct DelayPairRef
{
    bool setB;
    int role;
};
extern const DelayPairRef DelayBoxOrder[DelayPairCount];

// Picture stem (under ThemePath) of each group of SpeakerIconGroups
// (core/SpeakerRoles.h), and of the group of a role: empty outside 1..31.
extern const QStringList SpeakerIconStems;
QString SpeakerIconStem(int role);

// The 124 position controls of one dialog, as the builder made them.
struct DelayControls
{
    MuteButton *buttonA[DelayPositionCount] = {};
    MuteButton *buttonB[DelayPositionCount] = {};
    NumSpin *boxA[DelayPositionCount] = {};
    NumSpin *boxB[DelayPositionCount] = {};
    QList<MuteButton *> buttons; // box order
    QList<NumSpin *> boxes;      // box order
};

// Creates the controls on dialog in box order (the centre ones last, inside
// their eight containers), so that a search of the dialog by class finds them
// in that order too.
DelayControls BuildDelayPositions(QWidget *dialog);
