// Running-light drawing shared by the input and output strips.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>

class QPainter;

namespace StripPaint {
constexpr int DotSize = 5;
// The lit and dark dot pictures, loaded once per path.
const QPixmap &LitDot();
const QPixmap &DimDot();
// Dot i is lit when it lies in the window step - MarqueeTail < i <= step and
// either i <= split or the channel plays.
bool DotLit(int i, int step, int split, bool soundOn);
QList<int> LitDots(const QList<QPoint> &points, int step, int split, bool soundOn);
void DrawDots(QPainter &p, const QList<QPoint> &points, int step, int split, bool soundOn);
void DrawDot(QPainter &p, const QPoint &at, bool lit);
// Bounding box of the dots of window step (empty for step -1 and beyond the list).
QRect WindowRect(const QList<QPoint> &points, int step);
} // namespace StripPaint
