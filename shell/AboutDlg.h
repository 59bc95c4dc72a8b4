// About box: program version, the processor's identification and the model
// name, or the serial number when the processor's serial text names the model.
// What the processor told is shown while it is linked, and follows the link.
#pragma once

#include "widgets/ModelView.h"

#include <QDialog>

namespace Ui {
class AboutDlg;
}

class AboutDlg : public QDialog, public ModelView
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget *parent = nullptr);
    ~AboutDlg() override;

    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

    // The serial text of the system block: ASCII up to the first 0, trimmed.
    static QString serialText();

private slots:
    void on_QB_CloseDlg_clicked();

private:
    void fillLabels();

    Ui::AboutDlg *ui; // owned
};
