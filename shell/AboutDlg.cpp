#include "shell/AboutDlg.h"

#include "ui_AboutDlg.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "widgets/FramelessFrame.h"

#include <cstring>

AboutDlg::AboutDlg(QWidget *parent) : QDialog(parent), ModelView(this, "About"), ui(new Ui::AboutDlg)
{
    ui->setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options frame;
    frame.titleBottom = 24; // the top 25 pixels move the window
    auto *frameless = new FramelessFrame(this, frame);
    frameless->onLanguageChange = [this] {
        ui->retranslateUi(this);
        fillLabels();
    };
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
    // Unplugged, the model still holds the last processor's texts: they name
    // no processor that is there.
    QString device;
    bool linked;
    {
        ModelLocker lock;
        linked = USBConnected.load() != 0;
        if (linked) device = DeviceVersion;
    }
    // What the processor sends is shown as it stands, never as markup.
    ui->QLabel_About_softwareVersion->setTextFormat(Qt::PlainText);
    ui->QLabel_About_DrivceVersion->setTextFormat(Qt::PlainText);
    ui->QLabel_About_ModleName->setTextFormat(Qt::PlainText);
    ui->QLabel_About_softwareVersion->setText(PCVersion + "(Release)");
    ui->QLabel_About_DrivceVersion->setText(device);
    ui->QLabel_About_ModleName->setText(ModelName);
    const QString serial = linked ? serialText() : QString();
    if (serial.contains(ModelName, Qt::CaseSensitive)) ui->QLabel_About_ModleName->setText("S/N: " + serial);
}

ModelChangeSet AboutDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::Link) | ModelChangeSet::Of(ModelChangeSet::Processor);
}

void AboutDlg::FollowModelChanges(const ModelChangeSet &)
{
    fillLabels();
}

void AboutDlg::on_QB_CloseDlg_clicked()
{
    close();
}
