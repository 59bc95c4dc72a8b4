/*
 * Decides which dots of the running light are lit and draws them. DotLit is the one rule behind
 * both the drawing and the LitDots list, while WindowRect works out the area that a step has to
 * repaint, so its window must match the one in DotLit.
 */
#include "channels/StripPaint.h"

#include "widgets/WindowState.h"

#include <QPainter>
#include <QWidget>

namespace {
struct CachedPixmap
{
    QString path;
    QPixmap pixmap;
    const QPixmap &For(const QString &p)
    {
        // A new path, as after a theme change, loads the picture again. One that failed to load
        // stays null until the path changes, and DrawDot then draws nothing.
        if (p != path) {
            path = p;
            pixmap = QPixmap(p);
        }
        return pixmap;
    }
};
// Built on first use: a pixmap needs the application object.
CachedPixmap &LitCache()
{
    static CachedPixmap c;
    return c;
}
CachedPixmap &DimCache()
{
    static CachedPixmap c;
    return c;
}
} // namespace

namespace StripPaint {

const QPixmap &LitDot()
{
    return LitCache().For(MarqueeLitImage);
}

const QPixmap &DimDot()
{
    return DimCache().For(MarqueeDimImage);
}

bool DotLit(int i, int step, int split, bool soundOn)
{
    // With a tail of 3, say, step 7 lights dots 5, 6 and 7; with the split at 6 and the sound off,
    // dot 7 stays dark.
    return step - MarqueeTail < i && i <= step && (i <= split || soundOn);
}

QList<int> LitDots(const QList<QPoint> &points, int step, int split, bool soundOn)
{
    QList<int> lit;
    for (int i = 0; i < points.size(); ++i)
        if (DotLit(i, step, split, soundOn)) lit << i;
    return lit;
}

void DrawDot(QPainter &p, const QPoint &at, bool lit)
{
    const QPixmap &pm = lit ? LitDot() : DimDot();
    if (!pm.isNull()) p.drawPixmap(QRect(at, QSize(DotSize, DotSize)), pm);
}

void DrawDots(QPainter &p, const QRect &area, const QList<QPoint> &points, int step, int split, bool soundOn)
{
    for (int i = 0; i < points.size(); ++i)
        if (area.intersects(QRect(points[i], QSize(DotSize, DotSize))))
            DrawDot(p, points[i], DotLit(i, step, split, soundOn));
}

QRect WindowRect(const QWidget *strip, const QList<QPoint> &points, int step)
{
    // A child hides what lies under it only when it paints all of itself: a
    // see-through one (the role button's plain look) shows the dot, which must
    // then be repainted with it.
    const auto opaqueAt = [strip](const QPoint &p) {
        const QWidget *c = strip->childAt(p);
        return c && c->isVisible() &&
               (c->testAttribute(Qt::WA_OpaquePaintEvent) ||
                (c->autoFillBackground() && c->palette().brush(c->backgroundRole()).isOpaque()));
    };
    QRect r;
    // The lower bound keeps the first steps, whose tail would begin before dot 0, inside the list.
    for (int i = std::max(0, step - MarqueeTail + 1); i <= step && i < points.size(); ++i) {
        const QRect dot(points[i], QSize(DotSize, DotSize));
        // A dot with even one corner in the open counts as shown and is repainted.
        const bool hidden = strip && opaqueAt(dot.topLeft()) && opaqueAt(dot.bottomRight()) &&
                            opaqueAt(dot.topRight()) && opaqueAt(dot.bottomLeft());
        if (!hidden) r |= dot;
    }
    return r;
}

} // namespace StripPaint
