// The program's label: switchable text colour, an optional click that reports
// an id, the playing-source flag and the channel frame's section pictures.
#pragma once

#include <QFont>
#include <QLabel>

class NumLabel : public QLabel
{
    Q_OBJECT
public:
    explicit NumLabel(QWidget *parent = nullptr);

    void setTextColor(const QString &colour);
    void setFontPointSize(int32_t size); // as at 96 dpi: set in pixels, whatever the desktop's dpi
    void setClickable(bool on);
    bool isClickable() const { return clickable; }
    void setCHType(int32_t type);
    // Section picture of the selection frame: position 1 top, 2 bottom, else middle.
    void setPhasePixmap(bool normal, int32_t position);

    QString currentColour() const { return curColour; }

    QString curColour = "#666";
    QString highlightColour = "#F00";
    QString normalColour = "#666";
    int32_t id = -1; // reported by the click signals; source buttons use the source code

signals:
    void clicked();
    void doubleClicked(int id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont;
    bool clickable = false;
    int32_t chType = 0; // 3 input, 4 output
};
