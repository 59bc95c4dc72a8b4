// The mixer: the whole 16 x 24 mix matrix at once, one column per output and
// one row per source signal. It holds no values; the cells write CurGroup.
#pragma once

#include "widgets/ModelView.h"

#include "ui_MixInputDlg.h"

#include <QDialog>
#include <QList>

class FramelessFrame;
class MixRouteWidget;
class NumLabel;
class QKeyEvent;
class QLabel;

class MixInputDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit MixInputDlg(QWidget *parent = nullptr);

    // Never runs the modal loop under the model lock; refuses while the tuning is locked.
    int exec() override;

    // The main window's key handling passes key presses here while the mixer
    // is open; true when the key moved the focus between cells.
    bool KeyMoveSpinFocus(QKeyEvent *event);

    MixRouteWidget *column(int out) const { return columns.value(out); }
    NumLabel *columnCaption(int out) const { return outCaptions.value(out); }
    NumLabel *rowCaption(int row) const { return rowCaptions.value(row); }
    QString iconName(int icon) const { return iconNames.value(icon); }
    FramelessFrame *frame() const { return mFrame; }

    Ui::MixInputDlg ui;

public slots:
    // Reloads every cell and applies the enabling rules; never enables again.
    void InitMixData();

private slots:
    void Update_MixTitle_Postion(bool mFlag = true);
    void on_QB_minimize_clicked();
    void on_btnMenu_Close_clicked();
    void on_btnMenu_Max_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetIcon(int icon, const QString &name);
    void SetSourceRowNames();
    void Retranslate();

    QList<MixRouteWidget *> columns;
    QList<NumLabel *> outCaptions;
    QList<NumLabel *> rowCaptions;
    QList<QLabel *> icons;
    QStringList iconNames;
    QLabel *banner = nullptr;
    QString imagePath;
    FramelessFrame *mFrame = nullptr;
    bool relayoutPending = false;
};
