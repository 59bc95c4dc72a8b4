// Image button: paints one of six theme pictures by its own selected state,
// hover and enabled state, draws its caption over the picture in a state
// colour and takes its size from its picture.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

class myPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit myPushButton(QWidget *parent = nullptr);

    void setPixmaps(const QString &normal, const QString &hover, const QString &selected,
                    const QString &selectedHover, const QString &disabled, const QString &disabledSelected);
    void setDisabledPixmaps(const QString &disabled, const QString &disabledSelected);
    void setTextColors(const QColor &normal, const QColor &hover, const QColor &selected,
                       const QColor &selectedHover);
    void setTexts(const QString &text, const QString &selectedText);
    void setTextTopOffset(int offset);
    void setTextLeft(int left);
    void setTextBottom(int bottom);
    void setFontPointSize(int size); // as at 96 dpi: painted in pixels, whatever the desktop's dpi
    void setNoEnterSignalWhenDisabled(bool on);
    void setSelected(bool selected, bool notify);
    bool isSelected() const { return selected; }
    bool isHovered() const { return hovered; }
    bool wasDoubleClicked() const { return doubleClickedFlag; }
    // Where the last paint put the caption (for owners that align to it).
    QRect textRect() const { return textRectangle; }
    // What the caption is painted in and with: its size is in pixels.
    QFont captionFont() const;
    const QString &captionText() const { return text; }
    const QString &selectedCaptionText() const { return selectedText; }

    QWidget *focusPartner = nullptr; // takes the keyboard focus on a left press
    int mRoute = -1;                 // channel number, for owners that need one

signals:
    void mouseEntered();
    void mouseLeaved();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fixSizeTo(const QPixmap &pixmap);

    bool hovered = false;
    bool selected = false;
    QString text;
    QString selectedText;
    QPixmap pmNormal, pmHover, pmSelected, pmSelectedHover, pmDisabled, pmDisabledSelected;
    QColor colNormal{"#000"}, colHover{"#F00"}, colSelected{"#FFF"}, colSelectedHover, colDisabled{"#434d57"};
    QRect textRectangle;
    int picX = 0;
    int picY = 0;
    int textTopOffset = 0;
    int textLeft = 0;
    int textBottom = 0; // 0 = the widget height
    int fontPointSize = 9;
    bool noEnterWhenDisabled = false;
    bool doubleClickedFlag = false;
};
