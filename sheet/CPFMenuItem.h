// One entry of the sheet's value menu: the remembered text and a small button
// that forgets it.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QHBoxLayout;

class CPFMenuItem : public QWidget
{
    Q_OBJECT
public:
    CPFMenuItem(QWidget *parent, const QString &text);
    ~CPFMenuItem() override;

    QString text() const { return mTitleText; }
    QPushButton *deleteButton() const { return delButton; }

signals:
    void clicked(QString text);
    void delItem(QString text);

public slots:
    void On_Del_Item_Func();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString mTitleText;
    QLabel *titleLabel;
    QPushButton *delButton;
    QHBoxLayout *layout;
    bool mHover = false;
};
