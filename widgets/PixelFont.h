// The program's layout is in pixels, and so is every text painted or set into
// one of its fixed boxes: a desktop scaled to 125 % or 150 % raises the dpi,
// which would grow a size in points past its box. A size given in points is
// read at the 96 dpi the layout is drawn for.
#pragma once

#include <QFont>
#include <QtGlobal>

inline int PixelsForPoints(qreal points)
{
    return qMax(1, qRound(points * 96.0 / 72.0));
}

inline QFont PixelFont(QFont font, qreal points)
{
    font.setPixelSize(PixelsForPoints(points));
    return font;
}
