// About box: program version, the processor's identification and the model
// name, or the serial number when the processor's serial text names the model.
#pragma once

#include <QDialog>

namespace Ui {
class AboutDlg;
}

class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget *parent = nullptr);
    ~AboutDlg() override;

    // The serial text of the system block: ASCII up to the first 0, trimmed.
    static QString serialText();

private slots:
    void on_QB_CloseDlg_clicked();

private:
    void fillLabels();

    Ui::AboutDlg *ui; // owned
};
