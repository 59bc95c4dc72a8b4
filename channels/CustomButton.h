// Link-group button of the strips: a click opens the menu of the eight groups
// and "unlink" after 220 ms, so that a double click can ask for the link
// settings instead without opening the menu.
#pragma once

#include <QPushButton>
#include <QTimer>

class QMenu;

class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget *parent = nullptr);

    void UpdateLinkText();
    // The menu's texts follow the language: made again on its next use.
    void RebuildLinkMenu();
    // Made on first use: every strip has one, and most are never opened.
    QMenu *LinkMenu();

    int mRoute = 0; // channel
    int mType = 3;  // 3 input, 4 output

signals:
    void mouseClicked();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void slotTimerTimeOut();
    void SLOT_Link_Changed(QAction *mAct);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void BuildLinkMenu();
    int CurrentGroup() const;

    QTimer clickTimer;
    QMenu *linkMenu = nullptr;
};
