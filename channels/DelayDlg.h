// Time-alignment dialog: the delay of each output, set by speaker position on
// a car seen from above, in ms, cm or inch. An output is shown at the position
// of its role (a second output of the same role in the position's set B); its
// position button mutes it and marks the current and delay-linked outputs.
#pragma once

#include "widgets/ModelView.h"

#include "channels/DelayPositions.h"
#include "core/DataStruct.h"
#include "ui_DelayDlg.h"

#include <QDialog>
#include <QList>

class DelayArrowWidget;
class FramelessFrame;
class RefillGuard;

// Box-order indices of the delay boxes visible after the last rebuild,
// ascending; the main window's key handling moves the focus along it.
extern QList<int> DelayFocusOrder;

class DelayDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit DelayDlg(QWidget *parent = nullptr);
    ~DelayDlg() override;

    void SetRoute(int mRoute);
    void MarkLinkedCH();
    void UpdateCtrls();
    // The outputs changed by another path: shows the model again; rebuilds
    // only when a role moved an output. Writes nothing.
    void FollowModel();
    void UpdateMuteBtns();
    void Retranslate();

    int currentRoute() const { return current; }
    bool unitGuarded() const;
    DelayArrowWidget *popup() const { return arrow; }
    const DelayControls &controls() const { return ctrls; }
    QList<int> setBOutputs() const { return placedInB; }

signals:
    void closeDelayDlg();
    void CHPormpt_Clicked(int ch);
    void chMuteClicked(int ch, int kind);

public slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_minimize_clicked();
    void DelayBtnClicked();
    void DelaySpinChanged();
    void DelaySpinClicked();
    void On_DelayUint_CurChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool pairVisible(int i) const;
    void showSteps(int i, int steps);
    // The boxes, the unit choice and the pop-up in the delay unit stored now.
    void ShowUnit(int unit);
    void applyToolTips();

    Ui::DelayDlg ui;
    FramelessFrame *frame = nullptr;
    DelayArrowWidget *arrow = nullptr;
    DelayControls ctrls;
    int shown[DelayPairCount] = {}; // steps each box was last given; an unchanged commit is no edit
    int shownRole[OutCHCount] = {}; // the roles the last rebuild placed the outputs by
    QList<int> placedInB;
    int current = -1;
    int shownUnit = 0;                // the delay unit the boxes show
    RefillGuard *unitGuard = nullptr; // the unit list's refill after a language change
    bool rebuilding = false;
    bool closeReported = false;
};
