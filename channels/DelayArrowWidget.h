// Pop-up of the time-alignment dialog: the current output's speaker role and
// its delay in the two display units the dialog is not showing.
#pragma once

#include <QString>
#include <QWidget>

class DelayArrowWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RoleCount = 32; // role codes 0..31

    explicit DelayArrowWidget(QWidget *parent = nullptr);

    void Retranslate();
    void SetRoute(int mRoute);

    int route() const { return channel; }
    QString caption(int role) const { return role >= 0 && role < RoleCount ? captions[role] : QString(); }
    // The current output's stored delay, read when asked (painted from the model).
    QString msText() const;
    QString cmText() const;
    QString inchText() const;
    // The two value lines as painted for the current unit: value and unit name
    // of each line; empty for a unit other than 4, 5 and 6.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int channel = 0;
    QString captions[RoleCount];
    QString msName, cmName, inchName;
};
