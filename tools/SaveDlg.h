// Modal dialog that names a processor preset before it is stored: offers the
// preset's current name, keeps the text within the name field while typing
// and refuses an empty name.
#pragma once

#include "ui_SaveDlg.h"

#include <QDialog>

// The accepted name as GBK bytes (at most 13), zero-filled: 14 bytes.
constexpr int PresetNameBufSize = 14;
constexpr int PresetNameMaxBytes = PresetNameBufSize - 1;
extern char PresetNameBuf[PresetNameBufSize];

// The name held in a 16-byte preset name field, as the program shows it: at
// most its first 15 bytes, up to a 0 byte, a character cut by the 15-byte
// limit left out, white space trimmed.
QString PresetNameText(const char *name16);

class FramelessFrame;

class SaveDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SaveDlg(QWidget *parent = nullptr);

    void SetPresetNum(int n);
    // The trimmed text of the edit when the user confirmed.
    QString acceptedName() const { return mName; }

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void SLOT_CheckEditLimit(const QString &str);

private:
    Ui::SaveDlg ui;
    QString mName;
    QString mEditText;
    FramelessFrame *frame;
};
