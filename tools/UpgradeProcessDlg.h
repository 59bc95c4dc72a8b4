// Stays on screen while the firmware is transferred: a status line and a
// progress bar fed by the worker's reports through the main window. Nothing
// but the transfer's end closes it (Finish): not Escape, not the window
// system's close; the transfer would go on without it.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class UpgradeProcessDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeProcessDlg(QWidget *parent = nullptr);

    void SetHexProcess(const QString &text);
    void SetHexPersent(int n);
    // The transfer has ended (completed or failed): the window goes.
    void Finish();
    void reject() override;

    QLabel *statusLabel() const { return label; }
    QProgressBar *bar() const { return progress; }

signals:
    void closeUSB(bool);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *label;
    QProgressBar *progress;
    double factor;
    bool ended = false;
};
