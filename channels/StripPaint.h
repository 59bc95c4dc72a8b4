// Running-light drawing shared by the input and output strips.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>

class QPainter;
class QWidget;

namespace StripPaint {
constexpr int DotSize = 5;
// The lit and dark dot pictures, loaded once per path.
const QPixmap &LitDot();
const QPixmap &DimDot();
// Dot i is lit when it lies in the window step - MarqueeTail < i <= step and
// either i <= split or the channel plays.
bool DotLit(int i, int step, int split, bool soundOn);
QList<int> LitDots(const QList<QPoint> &points, int step, int split, bool soundOn);
// Only the dots that meet area are drawn (a step repaints two small windows).
void DrawDots(QPainter &p, const QRect &area, const QList<QPoint> &points, int step, int split, bool soundOn);
void DrawDot(QPainter &p, const QPoint &at, bool lit);
// Bounding box of the dots of window step that strip shows (dots under an
// opaque, visible control are hidden, so a step need not repaint the control);
// empty for step -1 and beyond the list.
QRect WindowRect(const QWidget *strip, const QList<QPoint> &points, int step);
} // namespace StripPaint
