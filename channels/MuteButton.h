// Position button of the time-alignment dialog: one speaker position bound to
// an output. Six pictures by two states, muted and selected (current or
// delay-linked output), and the mouse over it. Takes its size from its picture.
#pragma once

#include <QPixmap>
#include <QPushButton>

class MuteButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MuteButton(QWidget *parent = nullptr);

    // Normal, hover, selected; the same three for a muted output.
    void setPixmaps(const QString &normal, const QString &hover, const QString &selected,
                    const QString &muted, const QString &mutedHover, const QString &mutedSelected);
    void setMuted(bool muted);
    bool isMuted() const { return muted; }
    void setMarked(bool selected);
    bool isMarked() const { return selected; }
    bool isHovered() const { return hovered; }
    bool wasDoubleClicked() const { return doubleClickedFlag; }

    // Which of the six pictures the next paint draws: 0 normal, 1 hover,
    // 2 selected, 3 muted, 4 muted hover, 5 muted selected.
    int pictureIndex() const;
    int paintCount() const { return paints; }

    int mRoute = -1; // the output the button stands for

signals:
    void mouseEntered(); // declared for owners; nothing emits it here
    void mouseLeaved();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap pictures[6];
    bool hovered = false;
    bool muted = false;
    bool selected = false;
    bool doubleClickedFlag = false;
    int paints = 0;
};
