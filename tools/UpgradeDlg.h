// Chooses a firmware file and the processor to upgrade, checks the file and
// hands over to the main window, which runs the transfer.
#pragma once

#include "tools/FirmwareFile.h"
#include "ui_UpgradeDlg.h"

#include <QDialog>
#include <functional>

class QAction;
class QMenu;

class UpgradeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeDlg(QWidget *parent = nullptr);

    // The file check: true when the file is a firmware image the processor may
    // get. It touches no transfer state; CommitImage does.
    bool CheckHexFile();
    void CommitImage();

    // Stands in for the open-file dialog (tests).
    static std::function<QString(const QString &dir)> FileDialog;

    Ui::UpgradeDlg &form() { return ui; }
    QMenu *deviceMenu() const { return devMenu; }

signals:
    void updateUSB();
    void openProcess();

private slots:
    void on_m_bBrowse_clicked();
    void on_QButton_Upgrade_clicked();
    void on_QB_CloseDlg_clicked();
    void on_QButton_Cancle_clicked();
    void On_Select_USB(QAction *mAct);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Start(int index);
    void DropDeviceMenu();

    Ui::UpgradeDlg ui;
    QString fileName;
    FirmwareImage image;
    QMenu *devMenu = nullptr;
};
