/*
 * Holds the layout tables and builds a button and a box for sets A and B of each speaker position.
 * BuildDelayPositions first places the free-standing pairs at fixed coordinates, then makes the
 * centre roles inside row containers, and last lists all the pairs in the order of DelayBoxOrder.
 * The dialog uses the index in these lists as the pair number, so buttons and boxes must stay
 * parallel. The widgets belong to their Qt parents; the returned struct only points to them.
 */
#include "channels/DelayPositions.h"

#include "channels/MuteButton.h"
#include "core/SpeakerRoles.h"
#include "widgets/NumSpin.h"

#include <QHBoxLayout>
#include <QWidget>

namespace {

// The centre positions sit in pairs inside plain containers with a row layout.
struct Container
{
    // In the coordinates of the dialog, which is the container's parent.
    QRect geometry;
    int leftMargin;
    int spacing; // -1: the style's
    // From left to right, one widget in the row for each role.
    int roles[2];
    bool boxes;
};

// Button rows and box rows alternate, and the builder takes entries k and k + 1 as one set: 0 and
// 1 hold the buttons and boxes of roles 19 and 20 in set A. A row put between them would break
// this pairing and the Centre constants below.
const Container Containers[8] = {
    {{320, 133, 151, 51}, 0, -1, {19, 20}, false}, {{328, 113, 131, 20}, 6, 6, {19, 20}, true},
    {{318, 67, 151, 51}, 0, -1, {19, 20}, false},  {{328, 50, 131, 20}, 6, -1, {19, 20}, true},
    {{317, 352, 151, 51}, 0, -1, {21, 29}, false}, {{327, 400, 131, 20}, 0, -1, {21, 29}, true},
    {{317, 420, 151, 51}, 0, -1, {21, 29}, false}, {{327, 470, 131, 20}, 0, -1, {21, 29}, true},
};

// Which containers hold set A's and set B's button row (the box row follows).
constexpr int CentreA19 = 0, CentreB19 = 2, CentreA21 = 4, CentreB21 = 6;
// Fills the coordinates of positions that a container lays out; the builder skips those positions
// before it reads any point.
const QPoint NoPoint;

void StyleBox(NumSpin *box)
{
    box->setFrame(false);
    // Qt leaves the handling of a right click to the parent under this policy, so the edit menu of
    // the box does not appear.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    QPalette pal = box->palette();
    // Both groups get the same colours, so the boxes look alike whether or not the window is
    // active. The base colour has alpha 0, which lets the background show through.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Text, QColor(255, 255, 255));
        pal.setColor(g, QPalette::Base, QColor(255, 255, 255, 0));
    }
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    box->setPalette(pal);
}

// Set A carries no letter: role 5 gives QBtn_CHDelay_5 in set A and QBtn_CHDelayB_5 in set B.
QString Name(const char *prefix, bool setB, int role)
{
    return QString::fromLatin1(prefix) + (setB ? "B_" : "_") + QString::number(role);
}

} // namespace

// role: set A button, set A box, set B button, set B box.
const DelayPosition DelayPositions[DelayPositionCount] = {
    {{234, 110}, {190, 120}, {134, 110}, {90, 120}, false, -1, -1},
    {{234, 150}, {190, 160}, {134, 150}, {90, 160}, false, -1, -1},
    {{234, 190}, {190, 200}, {134, 190}, {90, 200}, false, -1, -1},
    {{230, 270}, {186, 280}, {130, 270}, {86, 280}, false, -1, -1},
    {{234, 230}, {190, 240}, {134, 230}, {90, 240}, false, -1, -1},
    {{234, 270}, {190, 280}, {134, 270}, {90, 280}, false, -1, -1},
    {{504, 110}, {560, 120}, {604, 110}, {657, 120}, false, -1, -1},
    {{504, 150}, {560, 160}, {604, 150}, {657, 160}, false, -1, -1},
    {{504, 190}, {560, 200}, {604, 190}, {657, 200}, false, -1, -1},
    {{507, 270}, {560, 280}, {607, 270}, {660, 280}, false, -1, -1},
    {{504, 230}, {560, 240}, {604, 230}, {657, 240}, false, -1, -1},
    {{504, 270}, {560, 280}, {604, 270}, {657, 280}, false, -1, -1},
    {{235, 340}, {191, 352}, {135, 340}, {91, 352}, true, -1, -1},
    {{235, 413}, {191, 425}, {135, 413}, {91, 425}, true, -1, -1},
    {{235, 492}, {191, 504}, {135, 492}, {91, 504}, true, -1, -1},
    {{505, 340}, {560, 352}, {605, 340}, {657, 352}, true, -1, -1},
    {{505, 413}, {560, 425}, {605, 413}, {657, 425}, true, -1, -1},
    {{505, 492}, {560, 504}, {605, 492}, {657, 504}, true, -1, -1},
    {NoPoint, NoPoint, NoPoint, NoPoint, false, CentreA19, CentreB19},
    {NoPoint, NoPoint, NoPoint, NoPoint, false, CentreA19, CentreB19},
    {NoPoint, NoPoint, NoPoint, NoPoint, false, CentreA21, CentreB21},
    {{307, 500}, {307, 550}, {307, 570}, {307, 620}, false, -1, -1},
    {{438, 500}, {440, 550}, {438, 570}, {440, 620}, false, -1, -1},
    {{375, 500}, {377, 550}, {375, 570}, {377, 620}, false, -1, -1},
    {{235, 375}, {191, 387}, {135, 375}, {91, 387}, true, -1, -1},
    {{505, 375}, {560, 387}, {605, 375}, {657, 387}, true, -1, -1},
    {{160, 300}, {117, 310}, {60, 300}, {17, 310}, false, -1, -1},
    {{580, 300}, {632, 310}, {683, 300}, {736, 310}, false, -1, -1},
    {NoPoint, NoPoint, NoPoint, NoPoint, false, CentreA21, CentreB21},
    {{235, 452}, {191, 464}, {135, 452}, {91, 464}, true, -1, -1},
    {{505, 452}, {560, 464}, {605, 452}, {657, 464}, true, -1, -1},
};

// Short forms for the set flag and the role, undefined again right after the table so that such
// short names do not reach other code.
#define A(n)                                                                                                 \
    {                                                                                                        \
        false, n                                                                                             \
    }
#define B(n)                                                                                                 \
    {                                                                                                        \
        true, n                                                                                              \
    }
// The place in this table is the pair number used for the boxes, the buttons and DelayFocusOrder,
// so reordering it changes how the focus moves. Roles 1 to 31 each occur once per set, 62 entries
// in all; an entry left out would leave that position without its controls.
const DelayPairRef DelayBoxOrder[DelayPairCount] = {
    A(1),  A(2),  A(3),  A(4),  A(5),  A(6),  A(7),  A(8),  A(9),  A(10), A(11), A(12), A(22),
    A(23), A(24), A(27), A(28), B(1),  B(2),  B(3),  B(4),  B(5),  B(6),  B(7),  B(8),  B(9),
    B(10), B(11), B(12), B(22), B(23), B(24), B(27), B(28), B(31), B(18), B(17), B(26), B(16),
    A(31), A(18), A(17), A(26), A(16), B(30), B(15), B(14), B(25), B(13), A(30), A(15), A(14),
    A(25), A(13), A(19), A(20), B(19), B(20), A(21), A(29), B(21), B(29),
};
#undef A
#undef B

// Entry g belongs to the roles in SpeakerIconGroups[g], so both lists need the same order and
// length. These are only stems: the dialog puts ThemePath in front and endings such as _Normal or
// _Sel_Mute behind.
const QStringList SpeakerIconStems = {
    "Sound/Left/L_Hight",   "Sound/Left/L_Gen",    "Sound/Right/R_Hight",  "Sound/Right/R_Gen",
    "Sound/Center/C_Hight", "Sound/Center/C_Gen",  "Sound/Pass/L_Pass",    "Sound/Pass/R_Pass",
    "Sound/Pass/Pass",      "Sound/Center/RC_Gen", "Sound/Center/R_Hight",
};

// The first group that contains the role decides; a role in no group gives an empty stem.
QString SpeakerIconStem(int role)
{
    for (int g = 0; g < SpeakerIconGroups.size(); ++g)
        if (SpeakerIconGroups[g].contains(role)) return SpeakerIconStems[g];
    return QString();
}

DelayControls BuildDelayPositions(QWidget *dialog)
{
    DelayControls c;
    // Makes both widgets of a pair under one parent and files them at role - 1, then returns them
    // because placing differs between free-standing and centre pairs.
    auto make = [&c](QWidget *parent, bool setB, int role) {
        auto *button = new MuteButton(parent);
        button->setObjectName(Name("QBtn_CHDelay", setB, role));
        auto *box = new NumSpin(parent);
        box->setObjectName(Name("QSP_Delay", setB, role));
        StyleBox(box);
        (setB ? c.buttonB : c.buttonA)[role - 1] = button;
        (setB ? c.boxB : c.boxA)[role - 1] = box;
        return std::make_pair(button, box);
    };
    for (const DelayPairRef &ref : DelayBoxOrder) {
        const DelayPosition &pos = DelayPositions[ref.role - 1];
        // Testing set A's container is enough, since the table gives a position containers for
        // both sets or for neither. The pairs skipped here are made in the container loop further
        // down.
        if (pos.containerA >= 0) continue;
        auto [button, box] = make(dialog, ref.setB, ref.role);
        button->setGeometry(QRect(ref.setB ? pos.buttonB : pos.buttonA, QSize(pos.small ? 32 : 31, 23)));
        box->setGeometry(QRect(ref.setB ? pos.boxB : pos.boxA, pos.small ? QSize(38, 18) : QSize(42, 22)));
    }
    // The centre pairs: a row of two buttons, then a row of two boxes, per set.
    QHBoxLayout *rows[8] = {};
    for (int k = 0; k < 8; ++k) {
        auto *w = new QWidget(dialog);
        // The first name has no number, and the layout's number runs one ahead of the widget's: k
        // = 2 gives layoutWidget2 and horizontalLayout_3.
        w->setObjectName(k == 0 ? QString("layoutWidget") : QString("layoutWidget%1").arg(k));
        w->setGeometry(Containers[k].geometry);
        // A layout constructed on a widget is installed there and owned by it, so parentWidget()
        // returns this container again below.
        rows[k] = new QHBoxLayout(w);
        rows[k]->setObjectName(k == 0 ? QString("horizontalLayout")
                                      : QString("horizontalLayout_%1").arg(k + 1));
        rows[k]->setContentsMargins(Containers[k].leftMargin, 0, 0, 0);
        if (Containers[k].spacing >= 0) rows[k]->setSpacing(Containers[k].spacing);
    }
    // Steps over the button rows 0, 2, 4 and 6, of which 2 and 6 are set B. For k = 2 and role 19
    // the button goes into container 2 and the box into container 3.
    for (int k = 0; k < 8; k += 2) {
        const bool setB = k == CentreB19 || k == CentreB21;
        for (int role : Containers[k].roles) {
            auto [button, box] = make(rows[k]->parentWidget(), setB, role);
            rows[k]->addWidget(button);
            // make gave the box the button row's container as parent; it belongs to the row after
            // it.
            box->setParent(rows[k + 1]->parentWidget());
            // As wide as it is in a pair, so a box alone stays under its button.
            box->setMaximumWidth(60);
            rows[k + 1]->addWidget(box);
        }
    }
    // A separate pass, because the centre pairs were made after all the others: appending while
    // building would give the order of creation and not that of DelayBoxOrder.
    for (const DelayPairRef &ref : DelayBoxOrder) {
        c.buttons << (ref.setB ? c.buttonB : c.buttonA)[ref.role - 1];
        c.boxes << (ref.setB ? c.boxB : c.boxA)[ref.role - 1];
    }
    return c;
}
