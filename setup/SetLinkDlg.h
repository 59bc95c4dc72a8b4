// Link settings: which parameters linked channels share, one choice for all
// inputs and one for all outputs. The dialog writes InLinkSet / OutLinkSet and
// their digit texts; its owner (a header row) has the texts stored and closes it.
#pragma once

#include "widgets/ModelView.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class FramelessFrame;

namespace Ui {
class SetLinkDlg;
}

class SetLinkDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    // The one open dialog a header row keeps in slot: raised when it is open
    // (answers null), else made for type 3 or 4 and shown (answers it, for the
    // caller to connect).
    static SetLinkDlg *OpenOrRaise(QPointer<SetLinkDlg> &slot, int type);
    // Forgets and hides the dialog in slot and deletes it later: this is often
    // called from inside the dialog's own signal, which it must outlive.
    static void CloseLater(QPointer<SetLinkDlg> &slot);

    explicit SetLinkDlg(QWidget *parent = nullptr);
    ~SetLinkDlg() override;

    // 3 inputs, anything else outputs; loads the boxes from the link set.
    void SetLinkType(int mType);
    int linkType() const { return type; }
    // Box i stands for link-set entry i (EQ, crossover, mute, phase, gain, delay).
    QCheckBox *configBox(int i) const { return boxes.value(i); }

signals:
    void closeDlg();
    void submitRegData();

protected:
    // Escape and the window's close tell the owner, like the close button.
    void reject() override;

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_skip_clicked();
    void on_QB_next_clicked();

private:
    void applyTitle();

    Ui::SetLinkDlg *ui; // owned
    FramelessFrame *frame;
    int type = 4;             // CHKindOut
    QList<QCheckBox *> boxes; // in link-set order
    QList<bool> shown;        // the stored flag each box was last loaded with
};
