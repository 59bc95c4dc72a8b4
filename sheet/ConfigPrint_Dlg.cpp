/*
 * Hosts a PrintForm in the contents of a frameless window and passes the window's buttons and the
 * Enter key on to it. The form answers through two signals: reSizeView changes the height of the
 * contents, and saveDataOver shows a short notice. FramelessFrame handles the title area,
 * maximising and language changes, so it is created before the maximise button is handed to it.
 */
#include "sheet/ConfigPrint_Dlg.h"

#include "core/GlobalStrings.h"
#include "sheet/PrintForm.h"
#include "widgets/FramelessFrame.h"

#include <QTimer>
#include <QVBoxLayout>

ConfigPrint_Dlg::ConfigPrint_Dlg(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleTop = 3;
    o.titleBottom = 24;
    o.titleSideInset = 3;
    o.resizable = true;
    o.doubleClickTop = 3;
    o.doubleClickBottom = 49;
    mFrame = new FramelessFrame(this, o);
    mFrame->setMaxButton(ui.btnMenu_Max);
    mFrame->onLanguageChange = [this]() { ui.retranslateUi(this); };

    ui.btnMenu_Max->setPixmaps(ThemePublicPath + "Main/Main_max_Normal",
                               ThemePublicPath + "Main/Main_max_Focus",
                               ThemePublicPath + "Main/Main_max_Sel_Normal",
                               ThemePublicPath + "Main/Main_max_Sel_Focus", QString(), QString());
    ui.Qlabel_SaveText->hide();
    ui.QBtn_SaveCurData->setShortcut(QKeySequence("Ctrl+S"));

    auto *box = new QVBoxLayout(ui.ConfigPrintContents);
    box->setContentsMargins(0, 0, 0, 0);
    mPrintForm = new PrintForm(ui.ConfigPrintContents);
    mPrintForm->show();
    box->addWidget(mPrintForm);
    connect(mPrintForm, &PrintForm::reSizeView, this, &ConfigPrint_Dlg::On_ResizePrint_Height);
    connect(mPrintForm, &PrintForm::saveDataOver, this, &ConfigPrint_Dlg::On_SaveRegDataOver);
    // The minimum height keeps the layout from squeezing the form to the window's height.
    ui.ConfigPrintContents->setMinimumHeight(mPrintForm->height());
}

void ConfigPrint_Dlg::On_EnterKey()
{
    mPrintForm->Next_Cell();
}

void ConfigPrint_Dlg::On_ResizePrint_Height(bool grow)
{
    QWidget *c = ui.ConfigPrintContents;
    // A step of 30 is one row of the quotation table (RowHeight in PrintForm.cpp); the two have to
    // change together.
    c->setMinimumHeight(c->height() + (grow ? 30 : -30));
}

void ConfigPrint_Dlg::On_SaveRegDataOver()
{
    ui.Qlabel_SaveText->show();
    // With this as the timer's context, the lambda is dropped if the window is destroyed within
    // the 2 seconds.
    QTimer::singleShot(2000, this, [this]() { ui.Qlabel_SaveText->hide(); });
}

void ConfigPrint_Dlg::on_QBtn_Print_Submit_clicked()
{
    // Save_ConfigTable comes before the output here and in the PDF slot.
    mPrintForm->Save_ConfigTable(false);
    mPrintForm->Print_Sheet();
}

void ConfigPrint_Dlg::on_QBtn_OutputPDF_clicked()
{
    mPrintForm->Save_ConfigTable(false);
    mPrintForm->Export_PDF();
}

void ConfigPrint_Dlg::on_QBtn_SaveCFP_clicked()
{
    mPrintForm->Save_ConfigTable(true);
}

void ConfigPrint_Dlg::on_QB_minimize_clicked()
{
    showMinimized();
}

void ConfigPrint_Dlg::on_btnMenu_Max_clicked()
{
    mFrame->toggleMaximised();
}

void ConfigPrint_Dlg::on_btnMenu_Close_clicked()
{
    // Emitted before close, so directly connected receivers run while the window is still open.
    emit CFP_Close();
    close();
}

void ConfigPrint_Dlg::on_QBtn_SaveCurData_clicked()
{
    mPrintForm->Save_CurData();
}

void ConfigPrint_Dlg::on_QBtn_ClearData_clicked()
{
    mPrintForm->Clear_SaveData();
}
