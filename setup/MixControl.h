// One cell of the mixer: the share (0..100) of one source row in one output,
// as a slider and a number box side by side. Writes CurGroup at once; the
// change tracker sends the output's mix items. The number box is made when
// the cell is first edited: until then the cell paints the level in its place
// (a window of 384 boxes opened slowly).
#pragma once

#include "ui_MixControl.h"

#include <QWidget>

class NumSpin;
class QPainter;

class MixControl : public QWidget
{
    Q_OBJECT
public:
    explicit MixControl(QWidget *parent = nullptr, bool pictureModel = false);

    void SetRoute(int mRoute);
    void SetMixRow(int nRow);
    void UpdateCtrls();
    // Shows level v (read by the caller under the model lock).
    void ShowLevel(int v);

    int route() const { return outIndex; }
    int row() const { return rowIndex; }
    bool isHighlighted() const { return highlight; }
    int shownLevel() const;
    // The cell's number box, made on first use.
    NumSpin *spin();
    bool hasSpin() const { return box != nullptr; }

    Ui::MixControl ui;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void On_SliderMix_Changed(int nPos);
    void On_SPMIXEdit_Changed();
    void On_Spin_Clicked();
    void On_SpinFocus_Out();

private:
    // Stores v when it differs from the stored byte; false when nothing changed.
    bool Store(int v);
    void ShowNumber(int v);

    // Where the number box sits (or its level is painted).
    QRect numberRect() const;
    // The box that draws the painted levels, and its picture of this cell's level in r.
    NumSpin *ModelBox() const;
    QPixmap NumberPicture(const QRect &r) const;
    void PaintGround(QPainter &p) const;

    NumSpin *box = nullptr;
    int shown = 0;
    int outIndex = -1;
    int rowIndex = -1;
    bool highlight = false;
};
