// The program's own message box. Every message goes through ShowMsgBox; kind
// picks title and icon, buttons one of the fixed button sets, msec > 0 closes
// the box by itself after that time.
#pragma once

#include <QDialog>
#include <QTimer>

// True only for OK / Yes and for Return; false for every other way out.
// With an owner the box belongs to that window: it ends (false) when the
// owner is hidden, closed or deleted while the box waits, and a yes counts
// only while the lock and the link are as they were (AskLoop). A question
// whose answer is applied runs through its own AskLoop site instead.
bool ShowMsgBox(const QString &text, int kind, int buttons, int msec, QWidget *owner = nullptr);

namespace Ui {
class QMsgBox;
}

class QMsgBox : public QDialog
{
    Q_OBJECT
public:
    QMsgBox(QWidget *parent, const QString &text, int kind, int buttons, int msec);
    ~QMsgBox() override;

    // Title of a kind (translated in the context QMsgBox) and its icon's picture name.
    static QString kindTitle(int kind);
    static QString kindIcon(int kind);

    // The timer that closes the box by itself (armed only for msec > 0).
    const QTimer &autoCloseTimer() const { return autoClose; }

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_skip_clicked();
    void on_QB_next_clicked();
    void on_QB_cancel_clicked();

private:
    void retranslate();

    Ui::QMsgBox *ui; // owned
    int buttons;
    int msec;
    int kind;
    QString text;
    QTimer autoClose;
};
