// Catmull-Rom smoothing of a polyline, drawn as short straight pieces.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QVector>

// coords holds x0, y0, x1, y1, ...; each span gives steps + 1 points.
QPainterPath SmoothCurvePath(const QVector<double> &coords, bool closed, double factor, int steps);
QPainterPath SmoothPolygonPath(const QList<QPointF> &points, bool closed, double factor, int steps);
