// The sheet window: a frameless, resizable window that hosts the sheet in a
// scroll area, with a title bar and the store, save, export and print buttons.
#pragma once

#include "ui_ConfigPrint_Dlg.h"

#include <QDialog>

class PrintForm;
class FramelessFrame;

class ConfigPrint_Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigPrint_Dlg(QWidget *parent = nullptr);

    // Return or Enter anywhere while the window is open (the main window's key filter).
    void On_EnterKey();

    PrintForm *sheet() const { return mPrintForm; }
    FramelessFrame *frame() const { return mFrame; }
    const Ui::ConfigPrint_Dlg &form() const { return ui; }

signals:
    void CFP_Close();

private slots:
    void On_ResizePrint_Height(bool mFlag);
    void On_SaveRegDataOver();
    void on_QBtn_Print_Submit_clicked();
    void on_QBtn_OutputPDF_clicked();
    void on_QBtn_SaveCFP_clicked();
    void on_QB_minimize_clicked();
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();
    void on_QBtn_SaveCurData_clicked();
    void on_QBtn_ClearData_clicked();

private:
    Ui::ConfigPrint_Dlg ui;
    PrintForm *mPrintForm = nullptr;
    FramelessFrame *mFrame = nullptr;
};
