// Data lock dialog: locks the tuning with a six-character password, or, while
// it is locked, unlocks it with that password or clears it to the defaults.
// The lock is an edit lock carried in the tuning, not encryption.
#pragma once

#include "ui_EncryPwd_Dlg.h"

#include <QDialog>

class FramelessFrame;

class EncryPwd_Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit EncryPwd_Dlg(QWidget *parent = nullptr);

    // Never run the modal loop under the model lock.
    int exec() override;
    ~EncryPwd_Dlg() override;

    // The installer's choice (lock, unlock or clear), taken by its buttons and
    // written here, after the dialog's loop, only while the world it was
    // opened in holds.
    void Apply();
    // Set when Apply cleared the tuning to its defaults.
    bool isDataCleared() const { return dataCleared; }
    // The state the dialog was opened for. Every press checks it against the
    // lock as it is now and closes the dialog, changing nothing, when they differ.
    bool opensLocked() const { return lockedAtOpen; }

    Ui::EncryPwd_Dlg ui;

public slots:
    void UpdateKeyStatus_FALSE();
    void UpdateKeyStatus_TRUE();

private slots:
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The typed password as 8-bit characters, or an empty array after a
    // refusal (its message shown). The edit is cleared either way.
    QByteArray TakePassword();
    bool LockChanged();
    void Lock(const QByteArray &pwd);
    void Unlock();
    void Clear();

    enum class Choice
    {
        None,
        Lock,
        Unlock,
        Clear,
    };
    Choice chosen = Choice::None;
    QByteArray chosenPwd;

    FramelessFrame *frame;
    bool dataCleared = false;
    bool lockedAtOpen = false;
    bool keyStatusTaken = false;
};

// True when pwd holds exactly the six characters of LockPwdCopy. Takes the
// same time whatever pwd holds.
bool LockPasswordMatches(const QByteArray &pwd);

// What the main window does after a read-out or a file load: the tuning is
// locked when either marker byte is LockedMark; LockPwdCopy takes output 15's
// six password bytes. Returns the new DataLockFlg.
bool DeriveDataLock();
