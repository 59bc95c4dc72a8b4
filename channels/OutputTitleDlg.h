// Header row above the output strips: the pane caption on a rule, the column
// titles aligned over the strips, the output-layout button, and the output
// link-settings dialog it owns.
#pragma once

#include <QPointer>
#include <QWidget>

#include "setup/SetLinkDlg.h" // held by QPointer, which needs the whole class

namespace Ui {
class OutputTitleDlg;
}

class OutputTitleDlg : public QWidget
{
    Q_OBJECT
public:
    explicit OutputTitleDlg(QWidget *parent = nullptr);
    ~OutputTitleDlg() override;

    void Retranslate();
    // Aligns the titles to OutColumnX, which the output strips store after layout.
    void ResetTitlePosition();

    SetLinkDlg *linkDialog() const { return setLinkDlg; }

public slots:
    void on_QB_SetLink_clicked();
    void On_CloseSetLink();

signals:
    void OutputType_Clicked();
    void submitReg();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_QOutput_SetType_clicked();
    void On_SubmitReg();

private:
    Ui::OutputTitleDlg *ui;          // owned
    QPointer<SetLinkDlg> setLinkDlg; // top level, no parent; null when none is open
};
