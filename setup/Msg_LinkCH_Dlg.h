// Asks how to bring two channels in step before they are linked: copy left to
// right, right to left, or not at all. Nothing opens it yet.
#pragma once

#include <QDialog>

class FramelessFrame;

namespace Ui {
class Msg_LinkCH_Dlg;
}

class Msg_LinkCH_Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit Msg_LinkCH_Dlg(QWidget *parent = nullptr);
    ~Msg_LinkCH_Dlg() override;

    // 0 left to right, 1 right to left, 2 no copy.
    int copyMode() const;

private slots:
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

private:
    Ui::Msg_LinkCH_Dlg *ui; // owned
    FramelessFrame *frame;
};
