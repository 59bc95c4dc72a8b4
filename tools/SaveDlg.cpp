#include "tools/SaveDlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "widgets/FramelessFrame.h"
#include "widgets/QMsgBox.h"

#include <QShortcut>
#include <QTextCodec>
#include <cstring>

char PresetNameBuf[PresetNameBufSize] = {};

QString PresetNameText(const char *name16)
{
    constexpr int ReadBytes = 15; // the 16th byte is the field's terminator
    const void *nul = std::memchr(name16, 0, ReadBytes);
    const int length = nul ? int(static_cast<const char *>(nul) - name16) : ReadBytes;
    // A stateful decode keeps an unfinished double-byte character back
    // instead of turning its lead byte into a stray sign.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QTextCodec::ConverterState state;
    const QString text = gbk->toUnicode(name16, length, &state);
    return text.trimmed();
}

SaveDlg::SaveDlg(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleBottom = 24;
    frame = new FramelessFrame(this, o);
    ui.QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(ret, &QShortcut::activated, this, &SaveDlg::on_QB_next_clicked);
}

void SaveDlg::SetPresetNum(int n)
{
    const QString label = tr("序号:") + QString::number(n);
    ui.QLabel_Name->setText(label);
    setWindowTitle(label);
    QString name;
    if (n >= 1 && n <= PresetCount) {
        ModelLocker lock;
        name = PresetNameText(UserGroup[n - 1].Head.Name);
    }
    // Offered as it stands; the byte limit applies once the user edits it.
    mEditText = name;
    ui.QEdit_Name->setText(name);
    connect(ui.QEdit_Name, &QLineEdit::textChanged, this, &SaveDlg::SLOT_CheckEditLimit,
            Qt::UniqueConnection);
}

void SaveDlg::SLOT_CheckEditLimit(const QString &str)
{
    mEditText = CutQString_ByBytes(str, PresetNameMaxBytes);
    if (mEditText != str) ui.QEdit_Name->setText(mEditText);
}

void SaveDlg::on_QB_next_clicked()
{
    mName = ui.QEdit_Name->text().trimmed();
    if (mName.isEmpty()) {
        AssertNoModelLock("SaveDlg::on_QB_next_clicked");
        ShowMsgBox(tr("名称不能为空！"), 1, 0, 2200, this);
        return;
    }
    // The processor would store "?" for a character GBK lacks, and a control
    // character as a byte no window shows.
    if (!IsNameStorable(mName)) {
        AssertNoModelLock("SaveDlg::on_QB_next_clicked");
        ShowMsgBox(tr("名称中有设备无法存储的字符！"), 3, 0, 2200);
        return;
    }
    char buf[PresetNameBufSize];
    if (!QStringToBuf(buf, PresetNameBufSize, mName)) {
        AssertNoModelLock("SaveDlg::on_QB_next_clicked");
        ShowMsgBox(tr("字符长度错误！"), 3, 0, 2200, this);
        return;
    }
    std::memcpy(PresetNameBuf, buf, sizeof buf);
    accept();
}

void SaveDlg::on_QB_skip_clicked()
{
    reject();
}

void SaveDlg::on_QB_CloseDlg_clicked()
{
    reject();
}
