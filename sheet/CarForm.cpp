/*
 * Places a pair of markers per speaker role over a picture of the car and puts a role caption
 * beside each marker in use. The constructor copies the tuning model and BuildMap does the whole
 * layout once: it finds the form's markers, gives them outputs through mRoute, creates the
 * captions, shifts lone centre speakers and then moves the captions to their markers. Later steps
 * read the visibility, route and position left by earlier ones, so their order matters.
 */
#include "sheet/CarForm.h"

#include "core/GlobalStrings.h"
#include "core/SpeakerRoles.h"
#include "sheet/SheetRoleBox.h"
#include "sheet/SheetStore.h"
#include "widgets/myPushButton.h"

#include <QPainter>

namespace {

struct MarkerLook
{
    const char *folder;
    const char *picture;
    int dx; // caption box offset from the marker
    int dy;
};

// One entry per group of SpeakerIconGroups, in its order.
const MarkerLook GroupLook[] = {
    {"Sound/Left/", "L_Hight_Normal", -70, 10},    {"Sound/Left/", "L_Gen_Normal", -70, 10},
    {"Sound/Right/", "R_Hight_Normal", 50, 10},    {"Sound/Right/", "R_Gen_Normal", 50, 10},
    {"Sound/Center/", "C_Hight_Normal", -16, -15}, {"Sound/Center/", "C_Gen_Normal", -16, -15},
    {"Sound/Pass/", "L_Pass_Normal", -15, 47},     {"Sound/Pass/", "R_Pass_Normal", -10, 47},
    {"Sound/Pass/", "Pass_Normal", -15, 47},       {"Sound/Center/", "RC_Gen_Normal", -15, 47},
    {"Sound/Center/", "R_Hight_Normal", -15, 47},
};
// The assert counts this table alone. SpeakerIconGroups needs the same 11 groups in the same
// order, since its index is used directly on GroupLook.
static_assert(sizeof GroupLook / sizeof GroupLook[0] == 11, "one look per icon group");

// Returns the first group holding the role, or -1 when none does; the caller then leaves the
// caption where it is.
int GroupOf(int role)
{
    for (int g = 0; g < SpeakerIconGroups.size(); ++g)
        if (SpeakerIconGroups[g].contains(role)) return g;
    return -1;
}

} // namespace

CarForm::CarForm(QWidget *parent, const SheetModel *model)
    : QWidget(parent), mModel(model ? *model : SheetModel::Take()), mAppName(SheetStore::AppTable),
      mTitleKey(SheetStore::KeyCarTitle)
{
    ui.setupUi(this);
    BuildMap();
}

// Roles count from 1 and the lists from 0, so role 19 is entry 18. A role outside 1..31 gives
// nullptr.
myPushButton *CarForm::marker(int role, bool second) const
{
    if (role < 1 || role > 31) return nullptr;
    return (second ? mSecond : mFirst).value(role - 1);
}

void CarForm::BuildMap()
{
    for (const int ch : mModel.activeOut)
        if (mModel.OutRoleOf(ch) != 0) mRoleOutList << ch;

    for (int r = 1; r <= 31; ++r) {
        // An entry is appended for each role so that index r - 1 stays tied to role r. The form
        // must hold both buttons for all 31 roles, because the loops below use the pointers
        // unchecked.
        mFirst << findChild<myPushButton *>(QString("QBtn_CHDelay_%1").arg(r));
        mSecond << findChild<myPushButton *>(QString("QBtn_CHDelayB_%1").arg(r));
    }
    for (int g = 0; g < SpeakerIconGroups.size(); ++g) {
        const QString picture = ThemePath + GroupLook[g].folder + GroupLook[g].picture;
        for (const int r : SpeakerIconGroups[g]) {
            mFirst[r - 1]->setDisabledPixmaps(picture, QString());
            mSecond[r - 1]->setDisabledPixmaps(picture, QString());
        }
    }
    for (int i = 0; i < 31; ++i) {
        mFirst[i]->hide();
        mSecond[i]->hide();
    }

    // The lower output of a role takes the first marker, the highest other one
    // the second. A role has two markers: a third output of it (a file or a
    // reply can carry one) takes none, and no marker is taken over.
    for (int i = 0; i < OutCHCount; ++i) {
        if (mSecondOutList.contains(i)) continue;
        const int r = mModel.OutRoleOf(i);
        // A negative mRoute means the marker is free. If outputs 0, 3 and 5 share a role, 0 takes
        // the first marker and 5 the second; 3 then finds the first one taken and is passed over.
        if (r < 1 || r > 31 || mFirst[r - 1]->mRoute >= 0) continue;
        int second = -1;
        int holders = 0;
        for (int j = 0; j < OutCHCount; ++j) {
            if (mModel.OutRoleOf(j) != r) continue;
            ++holders;
            second = j;
        }
        mFirst[r - 1]->show();
        mFirst[r - 1]->mRoute = i;
        if (holders >= 2 && second != i) {
            mSecond[r - 1]->show();
            mSecond[r - 1]->mRoute = second;
            mSecondOutList << second;
        }
    }

    QList<int> placed;
    // The form is not on screen yet during construction, so isVisible would be false for every
    // marker; isVisibleTo(this) tells whether it was hidden explicitly.
    for (const QList<myPushButton *> *list : {&mFirst, &mSecond})
        for (const myPushButton *m : *list)
            if (m->isVisibleTo(this) && m->mRoute >= 0) placed << m->mRoute;
    for (int i = 0; i < OutCHCount; ++i) {
        auto *box = new SheetRoleBox(mModel, this);
        box->setObjectName(QString("CFP_CarMapType_%1").arg(i));
        box->setFixedSize(70, 20);
        box->CHType = 4;
        box->CHIndex = i;
        box->updateTypeText();
        box->setLocked(true);
        // Shown beside its marker only: without one it would stand at the corner.
        box->setVisible(mRoleOutList.contains(i) && placed.contains(i));
        mCaption[i] = box;
    }

    // A lone centre speaker moves to the middle of its pair's place.
    const int pairs[4][2] = {{19, 20}, {19, 20}, {21, 29}, {21, 29}};
    // Even k handles the first markers of a pair and odd k the second ones. With both or neither
    // shown nothing moves. This has to come before the captions are placed, as they take their
    // position from the marker.
    for (int k = 0; k < 4; ++k) {
        const bool second = k % 2 == 1;
        myPushButton *left = marker(pairs[k][0], second);
        myPushButton *right = marker(pairs[k][1], second);
        if (left->isVisibleTo(this) == right->isVisibleTo(this)) continue;
        if (left->isVisibleTo(this))
            left->move(left->pos() + QPoint(46, 0));
        else
            right->move(right->pos() - QPoint(42, 0));
    }

    for (QList<myPushButton *> *list : {&mFirst, &mSecond}) {
        for (myPushButton *m : *list) {
            if (!m->isVisibleTo(this) || m->mRoute < 0) continue;
            const int g = GroupOf(mModel.OutRoleOf(m->mRoute));
            if (g < 0) continue;
            // For example, a group 0 marker at (200, 100) puts its caption at (130, 110).
            mCaption[m->mRoute]->move(m->pos() + QPoint(GroupLook[g].dx, GroupLook[g].dy));
        }
    }

    const QString title = SheetStore::ReadText(SheetStore::KeyCarTitle);
    if (!title.isEmpty()) ui.QEdit_prodcter->setText(title);
    connect(ui.QEdit_prodcter, &QLineEdit::editingFinished, this, &CarForm::On_Save_CFP_Title);
}

void CarForm::On_Save_CFP_Title()
{
    SheetStore::WriteText(SheetStore::KeyCarTitle, ui.QEdit_prodcter->text());
}

void CarForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap car(ThemePath + "ConfigPrint/Page_One_Car");
    // The picture is scaled into this fixed rectangle. Child widgets paint after their parent, so
    // markers and captions appear on top of the car.
    p.drawPixmap(QRect(300, 190, 250, 500), car, car.rect());
}
