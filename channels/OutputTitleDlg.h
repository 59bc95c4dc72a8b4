// Header row above the output strips: the column titles aligned over the
// strips and the output-layout button.
#pragma once

#include "channels/TitleRowBase.h"
#include "ui_OutputTitleDlg.h"

class OutputTitleDlg : public TitleRowBase
{
    Q_OBJECT
public:
    explicit OutputTitleDlg(QWidget *parent = nullptr);

    void Retranslate();
    // Aligns the titles to OutColumnX, which the output strips store after layout.
    void ResetTitlePosition();

signals:
    void OutputType_Clicked();

private slots:
    void on_QOutput_SetType_clicked();

private:
    Ui::OutputTitleDlg ui;
};
