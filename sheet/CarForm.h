// The speaker map on page 1 of the installation sheet: the car from above, a
// marker at every position an output drives and a caption box beside it.
// Built once from the output roles; only the title changes afterwards.
#pragma once

#include "sheet/SheetModel.h"
#include "ui_CarForm.h"

#include <QList>
#include <QWidget>

class myPushButton;
class SheetRoleBox;

class CarForm : public QWidget
{
    Q_OBJECT
public:
    // model: the sheet's copy of the tuning; without one the map takes its own.
    explicit CarForm(QWidget *parent, const SheetModel *model = nullptr);

    // Marker of role r (1..31): first or second speaker.
    myPushButton *marker(int role, bool second) const;
    SheetRoleBox *captionBox(int ch) const { return mCaption[ch]; }
    const QList<int> &roleOutputs() const { return mRoleOutList; }

public slots:
    void On_Save_CFP_Title();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildMap();

    Ui::CarForm ui;
    SheetModel mModel;
    SheetRoleBox *mCaption[OutCHCount] = {};
    QList<myPushButton *> mFirst;  // index role - 1
    QList<myPushButton *> mSecond; // index role - 1
    QList<int> mRoleOutList;
    QList<int> mSecondOutList;
    QString mAppName;
    QString mTitleKey;
};
