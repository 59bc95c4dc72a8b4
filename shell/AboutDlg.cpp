#include "shell/AboutDlg.h"

#include "ui_AboutDlg.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"

#include <QMouseEvent>
#include <cstring>

AboutDlg::AboutDlg(QWidget *parent) : QDialog(parent), ui(new Ui::AboutDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    fillLabels();
}

AboutDlg::~AboutDlg()
{
    delete ui;
}

QString AboutDlg::serialText()
{
    char raw[sizeof(SysData.SerialText)];
    {
        ModelLocker lock;
        std::memcpy(raw, SysData.SerialText, sizeof(raw));
    }
    // The field need not end in a 0 byte: never read past its 40 bytes.
    const void *end = std::memchr(raw, 0, sizeof(raw));
    const int length = end ? int(static_cast<const char *>(end) - raw) : int(sizeof(raw));
    return QString::fromLatin1(raw, length).trimmed();
}

void AboutDlg::fillLabels()
{
    QString device;
    {
        ModelLocker lock;
        device = DeviceVersion;
    }
    // What the processor sends is shown as it stands, never as markup.
    ui->QLabel_About_softwareVersion->setTextFormat(Qt::PlainText);
    ui->QLabel_About_DrivceVersion->setTextFormat(Qt::PlainText);
    ui->QLabel_About_ModleName->setTextFormat(Qt::PlainText);
    ui->QLabel_About_softwareVersion->setText(PCVersion + "(Release)");
    ui->QLabel_About_DrivceVersion->setText(device);
    ui->QLabel_About_ModleName->setText(ModelName);
    const QString serial = serialText();
    if (serial.contains(ModelName, Qt::CaseSensitive)) ui->QLabel_About_ModleName->setText("S/N: " + serial);
}

void AboutDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        fillLabels();
    }
}

void AboutDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void AboutDlg::mousePressEvent(QMouseEvent *event)
{
    if (!drag.press(this, event)) QDialog::mousePressEvent(event);
}

void AboutDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (!drag.move(this, event)) QDialog::mouseMoveEvent(event);
}

void AboutDlg::mouseReleaseEvent(QMouseEvent *event)
{
    drag.release();
    QDialog::mouseReleaseEvent(event);
}
