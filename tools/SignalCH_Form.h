// One output row of the signal generator: the output's mute, whether it
// receives the generator, and its name.
#pragma once

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class myPushButton;

class SignalCH_Form : public QWidget
{
    Q_OBJECT
public:
    explicit SignalCH_Form(QWidget *parent = nullptr);

    // Binds the row to output n (0..15) and loads it from the model.
    void UpdateCH_Ctrls(int n);
    void Retranslate();

    int route() const { return mRoute; }
    myPushButton *muteButton() const { return QBtn_Mute; }
    myPushButton *switchButton() const { return QBtn_CH_Switch; }
    QLabel *nameLabel() const { return QSignal_CH_Info; }

signals:
    void chMute_Clicked(int mRoute);

private slots:
    void on_QBtn_Mute_clicked();
    void on_QBtn_CH_Switch_clicked();

private:
    void SetButtonImages();

    QGridLayout *gridLayout;
    QHBoxLayout *horizontalLayout;
    myPushButton *QBtn_Mute;
    myPushButton *QBtn_CH_Switch;
    QLabel *QSignal_CH_Info;
    int mRoute = -1;
};
