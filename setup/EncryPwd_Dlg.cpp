#include "setup/EncryPwd_Dlg.h"

#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/FramelessFrame.h"
#include "widgets/LinkReady.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"

#include <QRegExpValidator>
#include <QShortcut>
#include <utility>

namespace {

// Overwrites the bytes before the buffer goes back to the allocator.
void Wipe(QByteArray &b)
{
    volatile char *p = b.data();
    for (int i = 0; i < b.size(); ++i) p[i] = 0;
    b.clear();
}

void Wipe(QString &s)
{
    volatile ushort *p = reinterpret_cast<ushort *>(s.data());
    for (int i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

} // namespace

bool LockPasswordMatches(const QByteArray &pwd)
{
    // Every position is looked at, whatever differs first.
    unsigned diff = unsigned(pwd.size() ^ LockPwdLength);
    for (int i = 0; i < LockPwdLength; ++i) {
        const int c = i < pwd.size() ? int(int8_t(pwd.at(i))) : 0;
        diff |= unsigned(c ^ LockPwdCopy[i]);
    }
    return diff == 0;
}

bool DeriveDataLock()
{
    return DeriveDataLockFromTuning();
}

EncryPwd_Dlg::EncryPwd_Dlg(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});

    ui.QEdit_Encry->setValidator(new QRegExpValidator(QRegExp("[A-Za-z0-9]+$", Qt::CaseSensitive), this));
    ui.QEdit_Encry->setMaxLength(LockPwdLength);
    ui.QEdit_Encry->setEchoMode(QLineEdit::Password);

    lockedAtOpen = DataLockFlg != 0;
    const auto titles = [this]() {
        const QString title = lockedAtOpen ? tr("解密") : tr("加密");
        ui.QWidget_Title_Label->setText(title);
        setWindowTitle(title);
        if (lockedAtOpen) {
            ui.QB_skip->setText(tr("清除数据"));
            ui.QB_skip->setFixedWidth(90);
        }
    };
    titles();
    frame->onLanguageChange = [this, titles]() {
        ui.retranslateUi(this);
        titles();
    };
    ui.QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(ret, &QShortcut::activated, this, &EncryPwd_Dlg::on_QB_next_clicked);
}

EncryPwd_Dlg::~EncryPwd_Dlg()
{
    Wipe(chosenPwd);
    UpdateKeyStatus_TRUE();
}

// The main window's key filter swallows Return, Enter and Escape; with the
// password box open they belong to it.
void EncryPwd_Dlg::UpdateKeyStatus_FALSE()
{
    keyStatusTaken = true;
    KeyStatus = 0;
}

void EncryPwd_Dlg::UpdateKeyStatus_TRUE()
{
    if (!keyStatusTaken) return;
    keyStatusTaken = false;
    KeyStatus = 1;
}

void EncryPwd_Dlg::showEvent(QShowEvent *event)
{
    UpdateKeyStatus_FALSE();
    QDialog::showEvent(event);
}

void EncryPwd_Dlg::hideEvent(QHideEvent *event)
{
    UpdateKeyStatus_TRUE();
    QDialog::hideEvent(event);
}

QByteArray EncryPwd_Dlg::TakePassword()
{
    QString text = ui.QEdit_Encry->text();
    // setText (unlike clear) also drops the edit's undo history.
    ui.QEdit_Encry->setText(QString());
    if (text.isEmpty()) {
        ShowMsgBox(tr("密码不能为空！"), 1, 0, 2200, this);
        return QByteArray();
    }
    QByteArray pwd = text.toLatin1();
    Wipe(text);
    if (pwd.size() != LockPwdLength) {
        Wipe(pwd);
        ShowMsgBox(tr("请输入6位字符~"), 1, 0, 2200, this);
        return QByteArray();
    }
    return pwd;
}

bool EncryPwd_Dlg::LockChanged()
{
    if ((DataLockFlg != 0) == lockedAtOpen) return false;
    // A read-out changed the lock while the dialog was open: its buttons were
    // for the other state. It closes and leaves the tuning as it is.
    ui.QEdit_Encry->setText(QString());
    reject();
    return true;
}

void EncryPwd_Dlg::on_QB_next_clicked()
{
    if (LockChanged() || RefusedWhileReading(this)) return;
    QByteArray pwd = TakePassword();
    if (pwd.isEmpty()) return;
    if (lockedAtOpen && !LockPasswordMatches(pwd)) {
        Wipe(pwd);
        ShowMsgBox(tr("密码错误!"), 3, 0, 2200, this);
        return;
    }
    // Written once the dialog has returned, and only onto the tuning it was opened for.
    chosen = lockedAtOpen ? Choice::Unlock : Choice::Lock;
    chosenPwd = pwd;
    Wipe(pwd);
    accept();
}

void EncryPwd_Dlg::Apply()
{
    const Choice c = std::exchange(chosen, Choice::None);
    if (c == Choice::Lock)
        Lock(chosenPwd);
    else if (c == Choice::Unlock)
        Unlock();
    else if (c == Choice::Clear)
        Clear();
    Wipe(chosenPwd);
}

void EncryPwd_Dlg::Lock(const QByteArray &pwd)
{
    if (pwd.size() != LockPwdLength) return;
    {
        TuningEdit lock(TuningEdit::WhileLocked);
        const bool connected = USBConnected != 0;
        if (connected) Req_Batch = 1;
        lock.In(0).TextSlot[0] = LockedMark;
        lock.Out(OutCHCount - 1).TextSlot[0] = LockedMark;
        for (int i = 0; i < LockPwdLength; ++i) lock.Out(OutCHCount - 1).TextSlot[1 + i] = uint8_t(pwd.at(i));
        // The whole tuning goes down at once (the batch marks it sent).
        if (connected) {
            Req_PresetNum = 0;
            Req_DownMCUPreset = 1;
        }
        DeriveDataLockFromTuning(); // the lock and its password copy follow the marks
    }
}

void EncryPwd_Dlg::Unlock()
{
    {
        TuningEdit lock(TuningEdit::WhileLocked);
        const bool connected = USBConnected != 0;
        if (connected) Req_Batch = 1;
        // The password bytes stay; the markers alone say unlocked.
        lock.In(0).TextSlot[0] = UnlockedMark;
        lock.Out(OutCHCount - 1).TextSlot[0] = UnlockedMark;
        if (connected) {
            Req_PresetNum = 0;
            Req_DownMCUPreset = 1;
        }
        DeriveDataLockFromTuning();
    }
}

void EncryPwd_Dlg::on_QB_skip_clicked()
{
    if (!lockedAtOpen) {
        close();
        return;
    }
    if (LockChanged() || RefusedWhileReading(this)) return;
    chosen = Choice::Clear;
    ui.QEdit_Encry->setText(QString());
    accept();
}

void EncryPwd_Dlg::Clear()
{
    // Every channel back to its defaults, unlocked, without the password.
    {
        TuningEdit lock(TuningEdit::WhileLocked);
        const bool connected = USBConnected != 0;
        if (connected) Req_Batch = 1;
        lock.In(0) = InCHDefault01;
        lock.In(1) = InCHDefault01;
        for (int i = 2; i < InCHCount; ++i) lock.In(i) = InCHDefault;
        for (int i = 0; i < AnalogInCount; ++i) SetInHLPF_ByRole(i);
        for (int j = 0; j < OutCHCount; ++j) lock.Out(j) = OutCHDefault;
        for (int j = 0; j < OutCHCount; ++j) {
            SetOutHLPF_ByRole(j);
            SetOutMix_ByRole(j);
        }
        // Nothing of the locked tuning stays behind: its remembered gains, its
        // links, its password.
        FollowWholeTuning(WholeTuning::Cleared);
        if (connected) Req_DownSingle = 1;
    }
    dataCleared = true;
}

void EncryPwd_Dlg::on_QB_CloseDlg_clicked()
{
    close();
}

int EncryPwd_Dlg::exec()
{
    AssertNoModelLock("EncryPwd_Dlg::exec");
    return QDialog::exec();
}
