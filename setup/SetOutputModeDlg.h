// Output-layout page of the set-up guide: one of the 22 layouts or custom,
// from a grid of picture tiles. The choice waits in PendOutMode until the
// sequence applies it.
#pragma once

#include "ui_SetOutputModeDlg.h"
#include "widgets/ModelView.h"

#include <QDialog>
#include <QList>

class FramelessFrame;
class myPushButton;

class SetOutputModeDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    explicit SetOutputModeDlg(QWidget *parent = nullptr);
    // Escape, the window system's close and a close by the program end as
    // the close button does; Back is only the Back button.
    void reject() override;

    void SelectCurOutputMode();
    // Back from the count page: the page shows what was chosen before Next.
    void ShowChoice(int layout);
    int selectedLayout() const { return selMode; }
    myPushButton *tile(int layout) const { return tiles.value(layout); }

    // The installer's choice stays until the stored layout itself changes.
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

    Ui::SetOutputModeDlg ui;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_QB_minimize_clicked();
    void on_QB_CloseDlg_clicked();
    void Output_TypeSelect_Func();
    void on_QB_next_clicked();
    void on_QB_Mode_To_Custom_clicked();
    void on_QB_skip_clicked();
    void on_QB_Prev_clicked();

private:
    void SetNextCaption();
    void retranslateTiles();
    static int StoredLayout();

    FramelessFrame *frame;
    QList<myPushButton *> tiles; // index = layout
    int selMode = 0;
    int storedMode = -1; // the stored layout the page last showed
};
