// Input-type page of the set-up guide: the high-level template (0..22) and
// the AUX template (0..4) from two rows of picture tiles. It leaves its
// answer in the pending templates and the guide flags; SysData changes only
// when the sequence applies them.
#pragma once

#include "ui_HiAUX_SelectDlg.h"
#include "widgets/ModelView.h"

#include <QDialog>
#include <QList>

class FramelessFrame;
class QScrollBar;
class myPushButton;

// For AUX template a, the high-level templates that cannot go with it.
extern const QList<QList<int>> AUXExcludedHiTypes;
// The AUX templates a high-level template h leaves no room for.
QList<int> HiExcludedAUXTypes(int h);
// The high-level templates that leave no room for any AUX template.
bool IsFullHiTemplate(int h);

class HiAUX_SelectDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    explicit HiAUX_SelectDlg(QWidget *parent = nullptr);
    // Escape, the window system's close and a close by the program end as
    // the close button does; Back is only the Back button.
    void reject() override;

    void SetNextButtonText(int hiType, int auxType);
    void LimitAUXTypes(int hiType);
    void LimitHiLevelTypes(int auxType);
    void ShakeWindow(bool active);
    // Reopened by Back from the count page: the tiles show the choice made
    // before Next, not the stored templates.
    void ShowChoice(int hiType, int auxType);

    int selectedHiLevel() const { return selHi; }
    int selectedAUX() const { return selAUX; }
    // The AUX selection as it counts: 0 while its tile is disabled.
    int effectiveAUX() const;
    bool hasHiLevelRow() const { return hiPresent; }
    bool hasAUXRow() const { return auxPresent; }
    myPushButton *hiTile(int t) const { return hiTiles.value(t); }
    myPushButton *auxTile(int t) const { return auxTiles.value(t); }

    // The installer's choice stays until a stored template itself changes.
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

    Ui::HiAUX_SelectDlg ui;

signals:
    void ncActive(bool active);
    void resetMQ();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_minimize_clicked();
    void on_QB_next_clicked();
    void on_QB_Prev_clicked();
    void HiLevel_TypeSelect_Func();
    void AUX_TypeSelect_Func();
    void AUXType_mouseEnterd();
    void HileveType_mouseEnterd();
    void on_QB_skip_clicked();
    void on_QB_Mode_To_Custom_clicked();

private:
    myPushButton *makeTile(QWidget *parent, const QString &base, const QString &caption, const QString &name);
    void retranslateTiles();
    static void ScrollRow(QScrollBar *bar, int delta);
    static void StoredTemplates(int &hi, int &aux);

    FramelessFrame *frame;
    bool hiPresent = false;
    bool auxPresent = false;
    int selHi = 0;
    int selAUX = 0;
    int storedHi = 0, storedAUX = 0; // the stored templates the page last showed
    QScrollBar *hiBar = nullptr;
    QScrollBar *auxBar = nullptr;
    QList<myPushButton *> hiTiles;  // index = template
    QList<myPushButton *> auxTiles; // index = template
};
