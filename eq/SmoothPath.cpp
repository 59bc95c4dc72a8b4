/*
 * Turns points into a path of short straight pieces along cubic Hermite spans that pass through
 * the given points. The point-list version only flattens its input to x, y pairs for the other.
 */
#include "eq/SmoothPath.h"

QPainterPath SmoothCurvePath(const QVector<double> &coords, bool closed, double factor, int steps)
{
    QPainterPath path;
    const int n = coords.size() / 2;
    // Also guarantees that out[0] exists and that the division by steps is valid.
    if (n < 2 || steps < 1) return path;

    // Repeat the end points so that the first and last spans have neighbours.
    QVector<QPointF> p;
    p.reserve(n + 2);
    p.append(QPointF(coords[0], coords[1]));
    for (int i = 0; i < n; ++i) p.append(QPointF(coords[2 * i], coords[2 * i + 1]));
    p.append(p.last());

    QVector<QPointF> out;
    out.reserve((n - 1) * (steps + 1));
    for (int k = 1; k < n; ++k) {
        const QPointF &p0 = p[k - 1];
        const QPointF &p1 = p[k];
        const QPointF &p2 = p[k + 1];
        const QPointF &p3 = p[k + 2];
        // The tangent is the chord between both neighbours times factor; at a repeated end point
        // it shrinks to the single adjoining span.
        const QPointF t1 = factor * (p2 - p0);
        const QPointF t2 = factor * (p3 - p1);
        // Both ends are included, so inner points appear twice: 3 points with 4 steps give 10
        // entries.
        for (int j = 0; j <= steps; ++j) {
            const double s = double(j) / steps;
            const double s2 = s * s;
            const double s3 = s2 * s;
            const double h1 = 2 * s3 - 3 * s2 + 1;
            const double h2 = -2 * s3 + 3 * s2;
            const double h3 = s3 - 2 * s2 + s;
            const double h4 = s3 - s2;
            out.append(h1 * p1 + h2 * p2 + h3 * t1 + h4 * t2);
        }
    }

    path.moveTo(out[0]);
    for (int i = 1; i < out.size(); ++i) path.lineTo(out[i]);
    // The closing edge is straight, not smoothed.
    if (closed) path.closeSubpath();
    return path;
}

QPainterPath SmoothPolygonPath(const QList<QPointF> &points, bool closed, double factor, int steps)
{
    QVector<double> coords;
    coords.reserve(points.size() * 2);
    for (const QPointF &pt : points) {
        coords.append(pt.x());
        coords.append(pt.y());
    }
    return SmoothCurvePath(coords, closed, factor, steps);
}
