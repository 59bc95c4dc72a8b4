// Draws every theme picture from resources/pictures.txt and writes the
// resource list that rcc compiles. Run at build time; the pictures are never
// kept in the source tree.
//
// Usage: picgen <table> <output folder> [alias=file ...]
// Each alias=file pair adds a source file (a style sheet) to the resource list.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {

struct Picture
{
    QString path; // theme-relative, without suffix
    int w = 0;
    int h = 0;
    QString shape;
    QColor fill;
    QColor stroke;
    QString caption;
};

QColor colour(const QString &text)
{
    if (text == "-") return QColor(Qt::transparent);
    QColor c(text);
    return c.isValid() ? c : QColor(Qt::transparent);
}

QFont captionFont(int pixelSize, bool bold = false)
{
    QFont f("WenQuanYi Micro Hei");
    f.setPixelSize(std::max(6, pixelSize));
    f.setBold(bold);
    return f;
}

void drawCaption(QPainter &p, const QRectF &r, const Picture &pic, int pixelSize, bool bold = false)
{
    if (pic.caption.isEmpty()) return;
    p.setPen(pic.stroke);
    p.setFont(captionFont(pixelSize, bold));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, pic.caption);
}

// Dialog background: dark panel, title band of 25 px, accent line below it.
void drawPanel(QPainter &p, const Picture &pic)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    QLinearGradient g(0, 0, 0, pic.h);
    g.setColorAt(0, pic.fill.lighter(125));
    g.setColorAt(1, pic.fill);
    p.setPen(QPen(pic.stroke.darker(160), 1));
    p.setBrush(g);
    p.drawRect(r);
    p.fillRect(QRectF(1, 1, pic.w - 2, 24), pic.fill.lighter(150));
    QLinearGradient line(0, 0, pic.w, 0);
    line.setColorAt(0, QColor("#24f0db"));
    line.setColorAt(1, QColor("#3599ff"));
    p.fillRect(QRectF(1, 25, pic.w - 2, 1), line);
    drawCaption(p, QRectF(0, 26, pic.w, pic.h - 26), pic, pic.h / 8, true);
}

// Splash: full-bleed gradient, brand caption, accent arc.
void drawSplash(QPainter &p, const Picture &pic)
{
    QRadialGradient g(pic.w * 0.3, pic.h * 0.4, pic.w * 0.8);
    g.setColorAt(0, pic.fill.lighter(220));
    g.setColorAt(1, pic.fill);
    p.fillRect(QRect(0, 0, pic.w, pic.h), g);
    p.setPen(QPen(QColor("#24f0db"), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-pic.w * 0.2, pic.h * 0.55, pic.w * 1.4, pic.h), 30 * 16, 120 * 16);
    p.setPen(QPen(QColor("#3599ff"), 1));
    p.drawArc(QRectF(-pic.w * 0.25, pic.h * 0.6, pic.w * 1.5, pic.h), 30 * 16, 120 * 16);
    drawCaption(p, QRectF(0, pic.h * 0.2, pic.w, pic.h * 0.35), pic, pic.h / 7, true);
}

void drawButton(QPainter &p, const Picture &pic)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 3, 3);
    drawCaption(p, r, pic, pic.h / 2);
}

// Round badge with a symbol or short caption (message and menu icons).
void drawBadge(QPainter &p, const Picture &pic)
{
    // The pen is centred on the outline: keep all of it inside the picture.
    const qreal side = std::min(pic.w, pic.h);
    const qreal pen = std::max(1.0, (side - 2) / 16);
    const qreal d = side - 2 - pen;
    const QRectF r((pic.w - d) / 2, (pic.h - d) / 2, d, d);
    p.setPen(QPen(pic.stroke, pen));
    p.setBrush(pic.fill);
    p.drawEllipse(r);
    if (pic.caption.isEmpty()) return;
    // The caption keeps clear of the ring: it fits the square inside the
    // ring's inner edge, less a pixel, shrinking for longer captions.
    const qreal inner = (d - pen) / std::sqrt(2.0) - 2;
    const QRectF box(r.center().x() - inner / 2, r.center().y() - inner / 2, inner, inner);
    int size = int(d * 0.6);
    for (; size > 6; --size) {
        const QFontMetricsF fm(captionFont(size, true));
        const QRectF ink = fm.tightBoundingRect(pic.caption);
        if (ink.width() <= inner && ink.height() <= inner) break;
    }
    drawCaption(p, box.adjusted(-inner, -inner, inner, inner), pic, size, true);
}

void drawCross(QPainter &p, const Picture &pic)
{
    if (pic.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pic.fill);
        p.drawRoundedRect(QRectF(0, 0, pic.w, pic.h), 2, 2);
    }
    const qreal m = pic.w * 0.28;
    p.setPen(QPen(pic.stroke, std::max(1.5, pic.w / 9.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m, m), QPointF(pic.w - m, pic.h - m));
    p.drawLine(QPointF(pic.w - m, m), QPointF(m, pic.h - m));
}

void drawMinus(QPainter &p, const Picture &pic)
{
    if (pic.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pic.fill);
        p.drawRoundedRect(QRectF(0, 0, pic.w, pic.h), 2, 2);
    }
    const qreal m = pic.w * 0.25;
    p.setPen(QPen(pic.stroke, std::max(1.5, pic.w / 9.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m, pic.h / 2.0), QPointF(pic.w - m, pic.h / 2.0));
}

void drawArrow(QPainter &p, const Picture &pic, bool down)
{
    QPainterPath path;
    if (down) {
        path.moveTo(0, pic.h * 0.15);
        path.lineTo(pic.w, pic.h * 0.15);
        path.lineTo(pic.w / 2.0, pic.h * 0.9);
    } else {
        path.moveTo(pic.w * 0.15, 0);
        path.lineTo(pic.w * 0.9, pic.h / 2.0);
        path.lineTo(pic.w * 0.15, pic.h);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pic.stroke);
    p.drawPath(path);
}

void drawDot(QPainter &p, const Picture &pic)
{
    QRadialGradient g(pic.w / 2.0, pic.h / 2.0, pic.w / 2.0);
    g.setColorAt(0, pic.fill.lighter(150));
    g.setColorAt(1, pic.fill);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, pic.w - 1, pic.h - 1));
}

// Progress ring: the back is a dim track, the front the lit track; the
// indicator cuts a pie out of the front.
void drawRing(QPainter &p, const Picture &pic, bool front)
{
    const qreal a = std::min(pic.w, pic.h);
    const qreal width = a * 0.07;
    const QRectF r(width, width, a - 2 * width, a - 2 * width);
    if (front) {
        QConicalGradient g(a / 2, a / 2, 90);
        g.setColorAt(0, pic.fill);
        g.setColorAt(1, pic.stroke);
        p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::FlatCap));
    } else {
        p.setPen(QPen(pic.fill, width));
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    if (!front) {
        p.setPen(QPen(pic.stroke, 1));
        p.drawEllipse(r.adjusted(-width / 2, -width / 2, width / 2, width / 2));
        p.drawEllipse(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

// Channel selection frame sections: an outline open at the bottom (top
// section), at the top (bottom section) or at both (middle).
void drawFrameSection(QPainter &p, const Picture &pic, bool top, bool bottom)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pic.stroke, 2));
    const qreal x0 = 1, x1 = pic.w - 1, y0 = 1, y1 = pic.h - 1;
    p.drawLine(QPointF(x0, top ? 8 : 0), QPointF(x0, bottom ? y1 - 8 : pic.h));
    p.drawLine(QPointF(x1, top ? 8 : 0), QPointF(x1, bottom ? y1 - 8 : pic.h));
    if (top) {
        p.drawLine(QPointF(x0 + 8, y0), QPointF(x1 - 8, y0));
        p.drawArc(QRectF(x0, y0, 16, 16), 90 * 16, 90 * 16);
        p.drawArc(QRectF(x1 - 16, y0, 16, 16), 0, 90 * 16);
    }
    if (bottom) {
        p.drawLine(QPointF(x0 + 8, y1), QPointF(x1 - 8, y1));
        p.drawArc(QRectF(x0, y1 - 16, 16, 16), 180 * 16, 90 * 16);
        p.drawArc(QRectF(x1 - 16, y1 - 16, 16, 16), 270 * 16, 90 * 16);
    }
    if (pic.fill.alpha() > 0) p.fillRect(QRectF(3, 3, pic.w - 6, pic.h - 6), pic.fill);
}

// Phase pop-up beside a strip's phase button: a card with a pointer at the
// strip's row (caption: "top|mid|bottom left|right 0|180"; the side is where
// the button is) showing one period of the signal, inverted for 180.
void drawPhaseTip(QPainter &p, const Picture &pic)
{
    const QStringList v = pic.caption.split(' ', Qt::SkipEmptyParts);
    const QString pos = v.value(0), side = v.value(1);
    const bool inverted = v.value(2) == "180";
    const qreal row = pos == "top" ? 30 : pos == "bottom" ? 130 : 79;
    const qreal tip = 11;
    const bool right = side == "right";
    const QRectF card(right ? 1 : tip + 1, 1, pic.w - tip - 2, pic.h - 2);
    QPainterPath path;
    path.addRoundedRect(card, 8, 8);
    QPainterPath pointer;
    if (right) {
        pointer.moveTo(card.right() - 1, row - 8);
        pointer.lineTo(pic.w - 1, row);
        pointer.lineTo(card.right() - 1, row + 8);
    } else {
        pointer.moveTo(card.left() + 1, row - 8);
        pointer.lineTo(1, row);
        pointer.lineTo(card.left() + 1, row + 8);
    }
    pointer.closeSubpath();
    path = path.united(pointer);
    p.setPen(QPen(pic.stroke, 2));
    p.setBrush(QColor::fromRgb(0x06, 0x10, 0x1c, 0xf2));
    p.drawPath(path);

    // The signal: one period around a dim zero line.
    const qreal x0 = card.left() + 22, x1 = card.right() - 22, mid = card.top() + 62, amp = 30;
    p.setPen(QPen(QColor("#364656"), 1, Qt::DashLine));
    p.drawLine(QPointF(x0 - 8, mid), QPointF(x1 + 8, mid));
    QPainterPath wave;
    for (int i = 0; i <= 96; ++i) {
        const qreal t = i / 96.0;
        const qreal y = mid - (inverted ? -1 : 1) * amp * std::sin(t * 2 * M_PI);
        if (i == 0)
            wave.moveTo(x0 + t * (x1 - x0), y);
        else
            wave.lineTo(x0 + t * (x1 - x0), y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(inverted ? pic.stroke : QColor("#c0c9d1"), 2.5));
    p.drawPath(wave);
    p.setPen(inverted ? pic.stroke : QColor("#c0c9d1"));
    p.setFont(captionFont(22, true));
    p.drawText(QRectF(card.left(), card.bottom() - 48, card.width(), 36), Qt::AlignCenter,
               (inverted ? QString("180") : QString("0")) + QChar(0x00B0));
}

void drawFlag(QPainter &p, const Picture &pic)
{
    QPainterPath path;
    path.moveTo(pic.w * 0.2, pic.h * 0.1);
    path.lineTo(pic.w * 0.9, pic.h * 0.3);
    path.lineTo(pic.w * 0.2, pic.h * 0.55);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pic.fill);
    p.drawPath(path);
    p.setPen(QPen(pic.stroke, 1.5));
    p.drawLine(QPointF(pic.w * 0.2, pic.h * 0.05), QPointF(pic.w * 0.2, pic.h * 0.95));
}

// Brand mark of the title band: the caption in bold on the left, an accent line below.
void drawLogo(QPainter &p, const Picture &pic)
{
    p.setPen(pic.stroke);
    p.setFont(captionFont(pic.h * 3 / 5, true));
    p.drawText(QRectF(4, 0, pic.w - 4, pic.h - 3), Qt::AlignLeft | Qt::AlignVCenter, pic.caption);
    QLinearGradient line(0, 0, pic.w * 0.7, 0);
    line.setColorAt(0, QColor("#24f0db"));
    line.setColorAt(1, QColor(53, 153, 255, 0));
    p.fillRect(QRectF(4, pic.h - 2, pic.w * 0.7, 2), line);
}

// The program's icon (window, task bar, menu entry): a rounded dark tile with
// level bars under an equaliser curve, drawn to the scale of its side.
void drawAppIcon(QPainter &p, const Picture &pic)
{
    const qreal a = std::min(pic.w, pic.h);
    const qreal edge = std::max(1.0, a / 32);
    const QRectF tile(edge / 2, edge / 2, a - edge, a - edge);
    QLinearGradient g(0, 0, 0, a);
    g.setColorAt(0, pic.fill.lighter(260));
    g.setColorAt(1, pic.fill);
    p.setPen(QPen(QColor("#3599ff"), edge));
    p.setBrush(g);
    p.drawRoundedRect(tile, a * 0.2, a * 0.2);
    // Five bars standing on a common base line.
    const qreal left = a * 0.2, right = a * 0.8, base = a * 0.8;
    const qreal step = (right - left) / 5;
    const qreal heights[] = {0.30, 0.48, 0.38, 0.55, 0.26};
    QLinearGradient bar(0, base - a * 0.55, 0, base);
    bar.setColorAt(0, pic.stroke);
    bar.setColorAt(1, QColor("#3599ff"));
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    for (int i = 0; i < 5; ++i) {
        const qreal h = heights[i] * a;
        p.drawRoundedRect(QRectF(left + i * step + step * 0.18, base - h, step * 0.64, h), a / 64, a / 64);
    }
    // The curve over the bars.
    QPainterPath curve;
    curve.moveTo(a * 0.14, a * 0.42);
    curve.cubicTo(a * 0.36, a * 0.12, a * 0.52, a * 0.46, a * 0.66, a * 0.26);
    curve.cubicTo(a * 0.74, a * 0.16, a * 0.80, a * 0.20, a * 0.86, a * 0.30);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor("#ffffff"), std::max(1.0, a / 20), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
}

// Loudspeaker in a rounded box (mute button); the muted one is crossed out.
void drawSpeaker(QPainter &p, const Picture &pic, bool muted)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    p.setPen(QPen(pic.stroke.darker(170), 1));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 3, 3);
    const qreal u = std::min(pic.w, pic.h) / 22.0;
    const qreal cx = pic.w / 2.0 - 3 * u, cy = pic.h / 2.0;
    QPainterPath body;
    body.moveTo(cx - 5 * u, cy - 3 * u);
    body.lineTo(cx - 2 * u, cy - 3 * u);
    body.lineTo(cx + 2 * u, cy - 7 * u);
    body.lineTo(cx + 2 * u, cy + 7 * u);
    body.lineTo(cx - 2 * u, cy + 3 * u);
    body.lineTo(cx - 5 * u, cy + 3 * u);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pic.stroke);
    p.drawPath(body);
    p.setPen(QPen(pic.stroke, 1.4 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.drawLine(QPointF(cx + 5 * u, cy - 3 * u), QPointF(cx + 10 * u, cy + 3 * u));
        p.drawLine(QPointF(cx + 10 * u, cy - 3 * u), QPointF(cx + 5 * u, cy + 3 * u));
    } else {
        p.drawArc(QRectF(cx - 1 * u, cy - 5 * u, 10 * u, 10 * u), -50 * 16, 100 * 16);
        p.drawArc(QRectF(cx - 4 * u, cy - 8 * u, 16 * u, 16 * u), -50 * 16, 100 * 16);
    }
}

// Check box indicator: a rounded box, with a tick in the stroke colour when on.
void drawCheck(QPainter &p, const Picture &pic, bool on)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 2, 2);
    if (!on) return;
    QPainterPath tick;
    tick.moveTo(pic.w * 0.22, pic.h * 0.52);
    tick.lineTo(pic.w * 0.42, pic.h * 0.72);
    tick.lineTo(pic.w * 0.78, pic.h * 0.3);
    p.setPen(QPen(pic.stroke, std::max(1.5, pic.w / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// USB button: a round badge carrying the USB trident in the stroke colour.
void drawUsb(QPainter &p, const Picture &pic)
{
    const qreal a = std::min(pic.w, pic.h);
    const QRectF r(1, 1, a - 2, a - 2);
    p.setPen(QPen(pic.stroke.darker(130), 1));
    p.setBrush(pic.fill);
    p.drawEllipse(r);
    const qreal cx = a / 2.0;
    const qreal top = a * 0.2;
    const qreal bottom = a * 0.72;
    const qreal lw = std::max(1.5, a / 16.0);
    p.setPen(QPen(pic.stroke, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(cx, top + a * 0.06), QPointF(cx, bottom));
    // Left branch ends in a circle, right branch in a square.
    QPainterPath left;
    left.moveTo(cx, a * 0.6);
    left.lineTo(cx - a * 0.2, a * 0.47);
    left.lineTo(cx - a * 0.2, a * 0.4);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(cx, a * 0.53);
    right.lineTo(cx + a * 0.19, a * 0.42);
    right.lineTo(cx + a * 0.19, a * 0.36);
    p.drawPath(right);
    p.setPen(Qt::NoPen);
    p.setBrush(pic.stroke);
    p.drawEllipse(QPointF(cx - a * 0.2, a * 0.36), a * 0.05, a * 0.05);
    p.drawRect(QRectF(cx + a * 0.15, a * 0.28, a * 0.08, a * 0.08));
    p.drawEllipse(QPointF(cx, bottom + a * 0.03), a * 0.07, a * 0.07);
    QPainterPath head;
    head.moveTo(cx, top - a * 0.02);
    head.lineTo(cx - a * 0.07, top + a * 0.1);
    head.lineTo(cx + a * 0.07, top + a * 0.1);
    head.closeSubpath();
    p.drawPath(head);
}

// Window-state icons of the title buttons; the caption names the glyph:
// max (one frame), restore (two frames), undock (frame with an arrow out),
// dock (frame with an arrow in).
void drawWinIcon(QPainter &p, const Picture &pic)
{
    if (pic.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pic.fill);
        p.drawRoundedRect(QRectF(0, 0, pic.w, pic.h), 2, 2);
    }
    const qreal a = std::min(pic.w, pic.h);
    const qreal m = a * 0.25;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pic.stroke, 1.5));
    const QString &g = pic.caption;
    if (g == "restore") {
        p.drawRect(QRectF(m + 3, m, a - 2 * m - 3, a - 2 * m - 3));
        p.drawRect(QRectF(m, m + 3, a - 2 * m - 3, a - 2 * m - 3));
    } else if (g == "undock" || g == "dock") {
        p.drawRect(QRectF(m, m + 2, a - 2 * m - 2, a - 2 * m - 2));
        const QPointF inner(a / 2.0, a / 2.0 + 1);
        const QPointF outer(a - m + 1, m - 1);
        const QPointF from = g == "undock" ? inner : outer;
        const QPointF to = g == "undock" ? outer : inner;
        p.drawLine(from, to);
        const QPointF d = (from - to) / 3.0;
        p.drawLine(to, to + QPointF(d.x(), 0));
        p.drawLine(to, to + QPointF(0, d.y()));
    } else {
        p.drawRect(QRectF(m, m, a - 2 * m, a - 2 * m));
        p.drawLine(QPointF(m, m + 1.5), QPointF(a - m, m + 1.5));
    }
}

// Slider handle: a rounded bar with a grip line.
void drawThumb(QPainter &p, const Picture &pic)
{
    QLinearGradient g(0, 0, pic.w, 0);
    g.setColorAt(0, pic.fill.lighter(130));
    g.setColorAt(1, pic.fill);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, pic.w - 1, pic.h - 1), 2, 2);
    p.setPen(QPen(pic.stroke.darker(150), 1));
    p.drawLine(QPointF(pic.w / 2.0, 4), QPointF(pic.w / 2.0, pic.h - 4));
}

// Slider groove with its scale: a track in the middle, ticks below it and the
// caption's "left|right" words at both ends, under the ticks and clear of the
// first and last one.
void drawGroove(QPainter &p, const Picture &pic)
{
    const qreal yc = pic.h * 0.3;
    p.setPen(Qt::NoPen);
    p.setBrush(pic.fill);
    p.drawRoundedRect(QRectF(4, yc - 2, pic.w - 8, 4), 2, 2);
    p.setPen(QPen(pic.stroke.darker(170), 1));
    for (int k = 0; k <= 6; ++k) {
        const qreal x = 9 + (pic.w - 19) * k / 6.0;
        p.drawLine(QPointF(x, yc + 3), QPointF(x, yc + (k % 3 == 0 ? 6 : 5)));
    }
    const QStringList words = pic.caption.split('|');
    p.setPen(pic.stroke);
    p.setFont(captionFont(9));
    const qreal top = yc + 8; // a free row under the longest ticks
    const QRectF band(2, top, pic.w - 4, pic.h - top);
    if (!words.isEmpty()) p.drawText(band, Qt::AlignLeft | Qt::AlignTop, words.first());
    if (words.size() > 1) p.drawText(band, Qt::AlignRight | Qt::AlignTop, words.last());
}

// Car seen from above, front at the top: body, glass, wheels and mirrors.
void drawCarTop(QPainter &p, const Picture &pic)
{
    const qreal w = pic.w, h = pic.h;
    p.setPen(Qt::NoPen);
    p.setBrush(pic.stroke);
    for (const qreal y : {h * 0.17, h * 0.74}) {
        p.drawRoundedRect(QRectF(w * 0.02, y, w * 0.1, h * 0.13), 4, 4);
        p.drawRoundedRect(QRectF(w * 0.88, y, w * 0.1, h * 0.13), 4, 4);
    }
    QPainterPath body;
    body.moveTo(w * 0.5, h * 0.01);
    body.cubicTo(w * 0.95, h * 0.01, w * 0.92, h * 0.08, w * 0.92, h * 0.2);
    body.lineTo(w * 0.92, h * 0.88);
    body.cubicTo(w * 0.92, h * 0.98, w * 0.8, h * 0.99, w * 0.5, h * 0.99);
    body.cubicTo(w * 0.2, h * 0.99, w * 0.08, h * 0.98, w * 0.08, h * 0.88);
    body.lineTo(w * 0.08, h * 0.2);
    body.cubicTo(w * 0.08, h * 0.08, w * 0.05, h * 0.01, w * 0.5, h * 0.01);
    p.setPen(QPen(pic.stroke, 2.5));
    p.setBrush(pic.fill);
    p.drawPath(body);
    // mirrors
    p.drawEllipse(QRectF(w * 0.0, h * 0.3, w * 0.1, h * 0.04));
    p.drawEllipse(QRectF(w * 0.9, h * 0.3, w * 0.1, h * 0.04));
    // windscreen and rear window
    const QColor glass = pic.stroke.lighter(260);
    p.setPen(QPen(pic.stroke, 1.5));
    p.setBrush(glass);
    QPainterPath front;
    front.moveTo(w * 0.18, h * 0.33);
    front.quadTo(w * 0.5, h * 0.25, w * 0.82, h * 0.33);
    front.lineTo(w * 0.74, h * 0.42);
    front.quadTo(w * 0.5, h * 0.38, w * 0.26, h * 0.42);
    front.closeSubpath();
    p.drawPath(front);
    QPainterPath rear;
    rear.moveTo(w * 0.24, h * 0.82);
    rear.quadTo(w * 0.5, h * 0.86, w * 0.76, h * 0.82);
    rear.lineTo(w * 0.8, h * 0.9);
    rear.quadTo(w * 0.5, h * 0.94, w * 0.2, h * 0.9);
    rear.closeSubpath();
    p.drawPath(rear);
    // roof outline and seats
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(w * 0.24, h * 0.43, w * 0.52, h * 0.38), 10, 10);
    p.setBrush(pic.stroke.lighter(330));
    for (const qreal y : {h * 0.47, h * 0.62})
        for (const qreal x : {w * 0.3, w * 0.54}) p.drawRoundedRect(QRectF(x, y, w * 0.16, h * 0.09), 5, 5);
    // bonnet line
    p.drawLine(QPointF(w * 0.5, h * 0.05), QPointF(w * 0.5, h * 0.24));
}

// The processor from above: inputs on the left connector, outputs on the
// right one, a pad at each terminal the sheet's lines end on.
void drawProcessor(QPainter &p, const Picture &pic)
{
    const QColor pad("#c0c9d1");
    p.setPen(QPen(pic.stroke, 2));
    p.setBrush(pic.fill);
    p.drawRoundedRect(QRectF(62, 90, 283, 390), 12, 12);
    p.setPen(QPen(QColor("#364656"), 1));
    p.setBrush(QColor("#1b2732"));
    p.drawRoundedRect(QRectF(8, 126, 60, 298), 4, 4);
    p.drawRoundedRect(QRectF(339, 140, 62, 230), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(pad);
    for (int k = 0; k < 16; ++k) {
        const qreal y = (k % 2 == 0 ? 146 : 140) + 13.2 * k;
        p.drawEllipse(QPointF(k % 2 == 0 ? 24 : 52, y), 3, 3);
    }
    for (const qreal y : {372.0, 380.0, 408.0}) p.drawEllipse(QPointF(38, y), 3, 3);
    for (int q = 0; q < 16; ++q) {
        const qreal y = (q % 2 == 1 ? 156 : 163) + 13.3 * q;
        p.drawEllipse(QPointF(q % 2 == 1 ? 350 : 372, y), 3, 3);
    }
    p.setPen(pic.stroke);
    p.setFont(captionFont(11, true));
    p.drawText(QRectF(8, 100, 60, 20), Qt::AlignCenter, "IN");
    p.drawText(QRectF(339, 114, 62, 20), Qt::AlignCenter, "OUT");
    QLinearGradient line(0, 0, pic.w, 0);
    line.setColorAt(0, QColor("#24f0db"));
    line.setColorAt(1, QColor("#3599ff"));
    p.fillRect(QRectF(90, 300, 226, 2), line);
    p.setPen(QColor("#c0c9d1"));
    p.setFont(captionFont(26, true));
    p.drawText(QRectF(62, 240, 283, 56), Qt::AlignCenter, pic.caption);
}

// Loudspeaker: a cone in a frame. facing: 0 up (output symbol), 1 left
// side of the car, 2 right side, 3 centre, 4 subwoofer box.
void drawSpeakerTop(QPainter &p, const Picture &pic, int facing)
{
    const qreal w = pic.w, h = pic.h;
    const QRectF box(1, 1, w - 2, h - 2);
    p.setPen(QPen(pic.stroke, 1.5));
    p.setBrush(facing == 4 ? pic.stroke.lighter(300) : QColor("#ffffff"));
    p.drawRoundedRect(box, 5, 5);
    const qreal d = std::min(w, h) * (facing == 4 ? 0.78 : 0.7);
    QPointF c(w / 2, h / 2);
    if (facing == 1) c.rx() += w * 0.08;
    if (facing == 2) c.rx() -= w * 0.08;
    QRadialGradient g(c, d / 2);
    g.setColorAt(0, pic.fill.lighter(160));
    g.setColorAt(1, pic.fill);
    p.setBrush(g);
    p.drawEllipse(c, d / 2, d / 2);
    p.setBrush(pic.stroke);
    p.drawEllipse(c, d / 7, d / 7);
    if (facing == 1 || facing == 2) {
        const qreal x = facing == 1 ? 4 : w - 4;
        p.setPen(QPen(pic.fill, 2));
        p.drawLine(QPointF(x, h * 0.25), QPointF(x, h * 0.75));
    }
}

// Source icon of the connection page: a ring with the source's short name
// and a stub to the right edge, where the source's lines start. The ring
// stays small so that the close-set digital icons do not overlap.
void drawSourceIcon(QPainter &p, const Picture &pic)
{
    const qreal d = std::min(pic.w, pic.h) * 0.62;
    const QRectF r((pic.w - d) / 2, (pic.h - d) / 2, d, d);
    p.setPen(QPen(pic.stroke, 2));
    p.drawLine(QPointF(r.right(), pic.h / 2.0), QPointF(pic.w - 2, pic.h / 2.0));
    p.setBrush(pic.fill);
    p.drawEllipse(r);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(4, 4, -4, -4));
    drawCaption(p, r, pic, int(d * 0.26), true);
}

// Source badge beside the input strips: a rounded square with the source's
// short name along its top and small level bars below it on the left. The
// right half below the name stays free: the playing marker is drawn there.
void drawSourceBadge(QPainter &p, const Picture &pic)
{
    const QRectF r(1, 1, pic.w - 2, pic.h - 2);
    p.setPen(QPen(pic.stroke, 1.5));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 6, 6);
    const QRectF band(2, 3, pic.w - 4, pic.h * 0.34);
    int px = int(band.height());
    while (px > 6 && QFontMetrics(captionFont(px, true)).horizontalAdvance(pic.caption) > band.width() - 2)
        --px;
    p.setFont(captionFont(px, true));
    p.setPen(pic.stroke);
    p.drawText(band, Qt::AlignCenter, pic.caption);
    p.setPen(Qt::NoPen);
    p.setBrush(pic.stroke);
    const qreal base = pic.h - 6;
    const qreal heights[] = {0.2, 0.34, 0.26, 0.4};
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(6 + 4.5 * i, base - pic.h * heights[i], 3, pic.h * heights[i]));
}

// Maximise (one window) or restore (two stacked windows) glyph.
void drawMaxBox(QPainter &p, const Picture &pic, bool restore)
{
    if (pic.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pic.fill);
        p.drawRoundedRect(QRectF(0, 0, pic.w, pic.h), 2, 2);
    }
    p.setPen(QPen(pic.stroke, 1.5));
    p.setBrush(Qt::NoBrush);
    const qreal m = pic.w * 0.25;
    if (!restore) {
        p.drawRect(QRectF(m, m, pic.w - 2 * m, pic.h - 2 * m));
        return;
    }
    const qreal s = pic.w * 0.42;
    p.drawRect(QRectF(m + 3, m - 1, s, s));
    p.setBrush(pic.fill.alpha() > 0 ? pic.fill : QColor("#0e1215"));
    p.drawRect(QRectF(m - 1, m + 3, s, s));
}

// Maximise (one box) and restore (two boxes) symbols of the title row.
void drawWindowBox(QPainter &p, const Picture &pic, bool restore)
{
    if (pic.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pic.fill);
        p.drawRoundedRect(QRectF(0, 0, pic.w, pic.h), 2, 2);
    }
    const qreal m = pic.w * 0.27;
    const qreal pen = std::max(1.5, pic.w / 11.0);
    p.setPen(QPen(pic.stroke, pen));
    p.setBrush(Qt::NoBrush);
    if (!restore) {
        p.drawRect(QRectF(m, m, pic.w - 2 * m, pic.h - 2 * m));
        return;
    }
    const qreal s = pic.w - 2 * m - 2;
    p.drawRect(QRectF(m + 3, m - 1, s, s));
    p.setBrush(pic.fill.alpha() > 0 ? pic.fill : QColor("#0d0d0d"));
    p.drawRect(QRectF(m - 1, m + 3, s, s));
}

// Wide button whose caption the widget draws; a small lamp sits in its left 17 px.
void drawLeadButton(QPainter &p, const Picture &pic)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 4, 4);
    const qreal d = 6;
    p.setPen(Qt::NoPen);
    p.setBrush(pic.stroke);
    p.drawEllipse(QRectF(9 - d / 2 + 1, pic.h / 2.0 - d / 2, d, d));
}

// Speaker position of a role code in a car seen from above (x, y in 0..1 of
// the cabin, front at the top); drivers of one corner are spread by kind.
QPointF rolePoint(int role)
{
    struct P
    {
        double x, y;
    };
    static const P table[32] = {
        {0.5, 0.5}, // 0
        {0.12, 0.12}, {0.12, 0.2},  {0.12, 0.28},
        {0.12, 0.16}, {0.12, 0.24}, {0.12, 0.2}, // 1..6 front left
        {0.88, 0.12}, {0.88, 0.2},  {0.88, 0.28},
        {0.88, 0.16}, {0.88, 0.24}, {0.88, 0.2},  // 7..12 front right
        {0.12, 0.72}, {0.12, 0.84}, {0.12, 0.78}, // 13..15 rear left
        {0.88, 0.72}, {0.88, 0.84}, {0.88, 0.78}, // 16..18 rear right
        {0.5, 0.06},  {0.5, 0.13},  {0.5, 0.86},  // 19..21 centres
        {0.36, 0.94}, {0.64, 0.94}, {0.5, 0.94},  // 22..24 subwoofers
        {0.12, 0.66}, {0.88, 0.66},               // 25, 26 rear mids
        {0.08, 0.5},  {0.92, 0.5},                // 27, 28 surround
        {0.5, 0.8},                               // 29 rear centre
        {0.12, 0.78}, {0.88, 0.78},               // 30, 31
    };
    const P &q = table[role >= 0 && role < 32 ? role : 0];
    return QPointF(q.x, q.y);
}

// Layout tile: a caption band (the button paints the caption into its top
// 41 px), a car outline and one dot per speaker of the template. The caption
// field holds the role codes ("1,7,13") or "custom".
void drawTile(QPainter &p, const Picture &pic)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    p.setPen(QPen(pic.stroke, pic.stroke == QColor("#24f0db") ? 2 : 1));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 6, 6);
    p.fillRect(QRectF(2, 2, pic.w - 4, 39), pic.fill.darker(140));
    const QRectF car(pic.w * 0.25, 52, pic.w * 0.5, pic.h - 64);
    p.setPen(QPen(QColor("#364656"), 2));
    p.setBrush(QColor("#0b1826"));
    p.drawRoundedRect(car, car.width() * 0.3, car.width() * 0.3);
    p.setPen(QPen(QColor("#364656"), 1));
    p.drawLine(QPointF(car.left() + 6, car.top() + car.height() * 0.3),
               QPointF(car.right() - 6, car.top() + car.height() * 0.3));
    if (pic.caption == "custom") {
        p.setPen(QPen(pic.stroke, 4, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = car.center();
        p.drawLine(c + QPointF(-14, 0), c + QPointF(14, 0));
        p.drawLine(c + QPointF(0, -14), c + QPointF(0, 14));
        return;
    }
    p.setPen(QPen(QColor("#06101c"), 1));
    p.setBrush(pic.stroke);
    for (const QString &code : pic.caption.split(',', Qt::SkipEmptyParts)) {
        const QPointF q = rolePoint(code.toInt());
        const QPointF at(car.left() - 6 + q.x() * (car.width() + 12), car.top() + q.y() * car.height());
        p.drawEllipse(at, 5, 5);
    }
}

// Source button of the main-source dialog: a round emblem in the top half (the
// button paints its caption below it, from 80 px down).
void drawSource(QPainter &p, const Picture &pic)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 6, 6);
    const qreal d = 56;
    const QRectF e((pic.w - d) / 2, 14, d, d);
    p.setPen(QPen(pic.stroke, 2));
    p.setBrush(pic.fill.lighter(140));
    p.drawEllipse(e);
    drawCaption(p, e, pic, 15, true);
}

// Side label of the input-type page in English: the words run down the strip.
void drawVerticalText(QPainter &p, const Picture &pic)
{
    p.save();
    p.translate(pic.w / 2.0, pic.h / 2.0);
    p.rotate(90);
    p.setPen(pic.stroke);
    p.setFont(captionFont(14, true));
    p.drawText(QRectF(-pic.h / 2.0, -pic.w / 2.0, pic.h, pic.w), Qt::AlignCenter, pic.caption);
    p.restore();
}

// Time-alignment dialog background: the dialog panel with a car seen from
// above, front at the top, its roof taken off so the seats show. The car's
// axis is the dialog's centre column of position controls (x 393); the side
// columns of controls lie over the doors, the subwoofers in the boot.
void drawCabin(QPainter &p, const Picture &pic)
{
    drawPanel(p, Picture{pic.path, pic.w, pic.h, "panel", pic.fill, pic.stroke, QString()});
    const qreal sx = pic.w / 840.0, sy = pic.h / 660.0;
    p.save();
    p.scale(sx, sy);
    const qreal cx = 393, hw = 318, top = 36, bottom = 652;
    const QColor accent("#3599ff"), teal("#24f0db");

    // Wheels first: the body covers their inner half.
    p.setPen(QPen(QColor("#2a3642"), 1));
    p.setBrush(QColor("#0b0f13"));
    for (qreal y : {118.0, 470.0})
        for (qreal x : {cx - hw - 12, cx + hw - 12}) p.drawRoundedRect(QRectF(x, y, 24, 92), 8, 8);

    QPainterPath body;
    body.moveTo(cx, top);
    body.cubicTo(cx + 190, top, cx + hw - 8, top + 8, cx + hw - 3, top + 90);
    body.lineTo(cx + hw, bottom - 80);
    body.cubicTo(cx + hw, bottom - 12, cx + 210, bottom, cx, bottom);
    body.cubicTo(cx - 210, bottom, cx - hw, bottom - 12, cx - hw, bottom - 80);
    body.lineTo(cx - hw + 3, top + 90);
    body.cubicTo(cx - hw + 8, top + 8, cx - 190, top, cx, top);
    body.closeSubpath();
    QLinearGradient bodyFill(cx - hw, 0, cx + hw, 0);
    bodyFill.setColorAt(0, QColor("#0c1a28"));
    bodyFill.setColorAt(0.5, QColor("#102234"));
    bodyFill.setColorAt(1, QColor("#0c1a28"));
    QColor glow = accent;
    glow.setAlpha(40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(glow, 8));
    p.drawPath(body);
    p.setBrush(bodyFill);
    QColor edge = accent;
    edge.setAlpha(210);
    p.setPen(QPen(edge, 2));
    p.drawPath(body);

    // Bonnet creases and head lights, tail lights.
    QColor crease = accent;
    crease.setAlpha(60);
    p.setPen(QPen(crease, 1.2));
    p.drawLine(QPointF(cx - 150, 52), QPointF(cx - 200, 118));
    p.drawLine(QPointF(cx + 150, 52), QPointF(cx + 200, 118));
    // Head and tail lights: the outline's corners, drawn just inside it.
    QColor lamp = teal;
    lamp.setAlpha(190);
    QColor tail("#f04050");
    tail.setAlpha(190);
    QTransform inset;
    inset.translate(cx, (top + bottom) / 2);
    inset.scale(0.975, 0.985);
    inset.translate(-cx, -(top + bottom) / 2);
    const QPainterPath inner = inset.map(body);
    const struct
    {
        QRectF clip;
        QColor colour;
    } lights[] = {{QRectF(cx - hw, top, 120, 40), lamp},
                  {QRectF(cx + hw - 120, top, 120, 40), lamp},
                  {QRectF(cx - hw, bottom - 40, 130, 40), tail},
                  {QRectF(cx + hw - 130, bottom - 40, 130, 40), tail}};
    p.setBrush(Qt::NoBrush);
    for (const auto &l : lights) {
        p.save();
        p.setClipRect(l.clip);
        p.setPen(QPen(l.colour, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(inner);
        p.restore();
    }

    // Windscreen, cabin floor, rear window, boot lid.
    QPainterPath screen;
    screen.moveTo(cx - 228, 124);
    screen.quadTo(cx, 108, cx + 228, 124);
    screen.lineTo(cx + 262, 176);
    screen.quadTo(cx, 164, cx - 262, 176);
    screen.closeSubpath();
    QLinearGradient glass(0, 108, 0, 178);
    glass.setColorAt(0, QColor("#14354f"));
    glass.setColorAt(1, QColor("#0d2236"));
    QColor glassEdge = teal;
    glassEdge.setAlpha(90);
    p.setPen(QPen(glassEdge, 1.2));
    p.setBrush(glass);
    p.drawPath(screen);
    const QRectF cabin(cx - 272, 182, 544, 296);
    p.setPen(QPen(QColor("#1f3a52"), 1));
    p.setBrush(QColor("#0a1724"));
    p.drawRoundedRect(cabin, 18, 18);
    p.setBrush(QColor("#132a3e"));
    p.drawRoundedRect(QRectF(cx - 262, 184, 524, 12), 5, 5); // dashboard
    QPainterPath rear;
    rear.moveTo(cx - 250, 484);
    rear.quadTo(cx, 474, cx + 250, 484);
    rear.lineTo(cx + 222, 508);
    rear.quadTo(cx, 500, cx - 222, 508);
    rear.closeSubpath();
    p.setPen(QPen(glassEdge, 1.2));
    p.setBrush(glass);
    p.drawPath(rear);
    p.setPen(QPen(crease, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(cx - 236, 516, 472, 124), 30, 30);
    // Door seams and pillars along both sides.
    for (int side : {-1, 1}) {
        const qreal x = cx + side * (hw - 14);
        p.drawLine(QPointF(x, 190), QPointF(x, 330));
        p.drawLine(QPointF(x, 344), QPointF(x, 470));
        p.drawLine(QPointF(x - side * 10, 337), QPointF(x + side * 6, 337));
    }

    // Seats: cushion towards the front, back rest and head rest behind it.
    auto seat = [&p](const QRectF &r) {
        p.setPen(QPen(QColor("#2e5676"), 1.2));
        p.setBrush(QColor("#15304a"));
        p.drawRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height() * 0.6), 10, 10);
        p.setBrush(QColor("#1a3a58"));
        p.drawRoundedRect(QRectF(r.x() - 3, r.y() + r.height() * 0.62, r.width() + 6, r.height() * 0.26), 8,
                          8);
        p.setBrush(QColor("#15304a"));
        const qreal hwR = r.width() * 0.28;
        p.drawRoundedRect(QRectF(r.center().x() - hwR, r.y() + r.height() * 0.9, 2 * hwR, r.height() * 0.1),
                          4, 4);
    };
    seat(QRectF(cx - 96, 214, 78, 118));
    seat(QRectF(cx + 18, 214, 78, 118));
    // Steering wheel in front of the left seat, the console between the seats.
    p.setPen(QPen(QColor("#3e6a8e"), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(cx - 88, 196, 62, 24), 0, 180 * 16);
    p.setPen(QPen(QColor("#2e5676"), 1));
    p.setBrush(QColor("#112638"));
    p.drawRoundedRect(QRectF(cx - 10, 204, 20, 120), 6, 6);
    // Rear bench: three places side by side.
    p.setPen(QPen(QColor("#2e5676"), 1.2));
    p.setBrush(QColor("#15304a"));
    p.drawRoundedRect(QRectF(cx - 118, 356, 236, 78), 12, 12);
    p.setBrush(QColor("#1a3a58"));
    p.drawRoundedRect(QRectF(cx - 122, 438, 244, 28), 10, 10);
    p.setPen(QPen(QColor("#24425f"), 1));
    p.drawLine(QPointF(cx - 40, 362), QPointF(cx - 40, 428));
    p.drawLine(QPointF(cx + 40, 362), QPointF(cx + 40, 428));
    // Front marker on the bonnet.
    QPainterPath arrow;
    arrow.moveTo(cx, 44);
    arrow.lineTo(cx - 9, 58);
    arrow.lineTo(cx + 9, 58);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawPath(arrow);
    p.restore();
}

// Speaker position button: a rounded tile with a tweeter dome, a cone or a
// subwoofer, sound waves on the side it faces, and a red cross when muted.
// Caption: "<tweeter|mid|sub> <left|right|up|down> [mute]".
void drawPosition(QPainter &p, const Picture &pic)
{
    const QStringList words = pic.caption.split(' ', Qt::SkipEmptyParts);
    const QString kind = words.value(0);
    const QString dir = words.value(1);
    const bool muted = words.contains("mute");
    const QRectF r(1, 1, pic.w - 2, pic.h - 2);
    p.setPen(QPen(pic.stroke, 1.5));
    p.setBrush(pic.fill);
    p.drawRoundedRect(r, 6, 6);
    const qreal a = std::min(pic.w, pic.h);
    QPointF c(pic.w / 2.0, pic.h / 2.0);
    const qreal shift = a * 0.1; // room for the waves
    if (dir == "right") c.rx() -= shift;
    if (dir == "left") c.rx() += shift;
    if (dir == "up") c.ry() += shift;
    if (dir == "down") c.ry() -= shift;
    const QColor ink = muted ? pic.stroke.darker(130) : pic.stroke;
    qreal radius;
    if (kind == "tweeter") {
        radius = a * 0.22;
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, radius, radius);
        QRadialGradient dome(c - QPointF(radius * 0.3, radius * 0.3), radius);
        dome.setColorAt(0, ink.lighter(150));
        dome.setColorAt(1, ink.darker(200));
        p.setPen(Qt::NoPen);
        p.setBrush(dome);
        p.drawEllipse(c, radius * 0.6, radius * 0.6);
    } else {
        radius = kind == "sub" ? a * 0.36 : a * 0.3;
        p.setPen(QPen(ink, kind == "sub" ? 2.5 : 1.5));
        p.setBrush(pic.fill.darker(130));
        p.drawEllipse(c, radius, radius);
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, radius * 0.68, radius * 0.68);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c, radius * 0.26, radius * 0.26);
    }
    // Waves towards the listener.
    int start = 0;
    if (dir == "right") start = -40;
    if (dir == "up") start = 50;
    if (dir == "left") start = 140;
    if (dir == "down") start = 230;
    if (!dir.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        for (int k = 1; k <= 2; ++k) {
            const qreal w = radius + a * 0.07 * k;
            QColor wave = ink;
            wave.setAlpha(k == 1 ? 220 : 130);
            p.setPen(QPen(wave, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(c.x() - w, c.y() - w, 2 * w, 2 * w), start * 16, 80 * 16);
        }
    }
    if (muted) {
        const qreal m = a * 0.15;
        const QPointF b(pic.w - m - 4, pic.h - m - 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#f04050"));
        p.drawEllipse(b, m, m);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        const qreal x = m * 0.45;
        p.drawLine(b + QPointF(-x, -x), b + QPointF(x, x));
        p.drawLine(b + QPointF(x, -x), b + QPointF(-x, x));
    }
}

// Pop-up card: an opaque header band of 30 px for the caption over a dark,
// mostly opaque body with a thin frame.
void drawPopupCard(QPainter &p, const Picture &pic)
{
    const QRectF r(0.5, 0.5, pic.w - 1, pic.h - 1);
    QColor body = pic.fill.darker(250);
    body.setAlpha(230);
    p.setPen(QPen(pic.stroke, 1));
    p.setBrush(body);
    p.drawRoundedRect(r, 4, 4);
    QLinearGradient band(0, 0, 0, 30);
    band.setColorAt(0, pic.fill.lighter(130));
    band.setColorAt(1, pic.fill);
    QPainterPath head;
    head.addRoundedRect(QRectF(1, 1, pic.w - 2, 29), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(head);
    p.fillRect(QRectF(1, 29, pic.w - 2, 1), pic.stroke);
}

bool draw(const Picture &pic, const QString &file)
{
    QImage img(pic.w, pic.h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString &s = pic.shape;
    if (s == "panel")
        drawPanel(p, pic);
    else if (s == "splash")
        drawSplash(p, pic);
    else if (s == "button")
        drawButton(p, pic);
    else if (s == "badge")
        drawBadge(p, pic);
    else if (s == "cross")
        drawCross(p, pic);
    else if (s == "minus")
        drawMinus(p, pic);
    else if (s == "arrow_right")
        drawArrow(p, pic, false);
    else if (s == "arrow_down")
        drawArrow(p, pic, true);
    else if (s == "dot")
        drawDot(p, pic);
    else if (s == "ring_back")
        drawRing(p, pic, false);
    else if (s == "ring_front")
        drawRing(p, pic, true);
    else if (s == "frame_top")
        drawFrameSection(p, pic, true, false);
    else if (s == "frame_mid")
        drawFrameSection(p, pic, false, false);
    else if (s == "frame_bottom")
        drawFrameSection(p, pic, false, true);
    else if (s == "phase_tip")
        drawPhaseTip(p, pic);
    else if (s == "flag")
        drawFlag(p, pic);
    else if (s == "logo")
        drawLogo(p, pic);
    else if (s == "speaker")
        drawSpeaker(p, pic, false);
    else if (s == "speaker_off")
        drawSpeaker(p, pic, true);
    else if (s == "check")
        drawCheck(p, pic, false);
    else if (s == "check_on")
        drawCheck(p, pic, true);
    else if (s == "usb")
        drawUsb(p, pic);
    else if (s == "winicon")
        drawWinIcon(p, pic);
    else if (s == "appicon")
        drawAppIcon(p, pic);
    else if (s == "thumb")
        drawThumb(p, pic);
    else if (s == "groove")
        drawGroove(p, pic);
    else if (s == "car_top")
        drawCarTop(p, pic);
    else if (s == "processor")
        drawProcessor(p, pic);
    else if (s == "speaker_top")
        drawSpeakerTop(p, pic, 0);
    else if (s == "speaker_l")
        drawSpeakerTop(p, pic, 1);
    else if (s == "speaker_r")
        drawSpeakerTop(p, pic, 2);
    else if (s == "speaker_c")
        drawSpeakerTop(p, pic, 3);
    else if (s == "speaker_sub")
        drawSpeakerTop(p, pic, 4);
    else if (s == "source_icon")
        drawSourceIcon(p, pic);
    else if (s == "source_badge")
        drawSourceBadge(p, pic);
    else if (s == "max_box")
        drawMaxBox(p, pic, false);
    else if (s == "restore_box")
        drawMaxBox(p, pic, true);
    else if (s == "maximise")
        drawWindowBox(p, pic, false);
    else if (s == "restore")
        drawWindowBox(p, pic, true);
    else if (s == "lead_button")
        drawLeadButton(p, pic);
    else if (s == "tile")
        drawTile(p, pic);
    else if (s == "source")
        drawSource(p, pic);
    else if (s == "vtext")
        drawVerticalText(p, pic);
    else if (s == "cabin")
        drawCabin(p, pic);
    else if (s == "position")
        drawPosition(p, pic);
    else if (s == "popup")
        drawPopupCard(p, pic);
    else {
        std::fprintf(stderr, "picgen: unknown shape '%s' for %s\n", qPrintable(s), qPrintable(pic.path));
        return false;
    }
    p.end();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return img.save(file, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: picgen <table> <output folder> [alias=file ...]\n");
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "picgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QStringList entries;
    QTextStream in(&table);
    in.setCodec("UTF-8");
    int lineNo = 0;
    const QRegularExpression fields(R"(^(\S+)\s+(\d+)x(\d+)\s+(\S+)\s+(\S+)\s+(\S+)(?:\s+(.*))?$)");
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QRegularExpressionMatch m = fields.match(line);
        if (!m.hasMatch()) {
            std::fprintf(stderr, "picgen: %s:%d: cannot read the line\n", argv[1], lineNo);
            return 1;
        }
        Picture pic;
        pic.path = m.captured(1);
        pic.w = m.captured(2).toInt();
        pic.h = m.captured(3).toInt();
        pic.shape = m.captured(4);
        pic.fill = colour(m.captured(5));
        pic.stroke = colour(m.captured(6));
        pic.caption = m.captured(7).trimmed();
        if (pic.caption == "-") pic.caption.clear();
        pic.caption.replace("\\n", "\n");
        if (pic.w <= 0 || pic.h <= 0 || pic.w > 4096 || pic.h > 4096) {
            std::fprintf(stderr, "picgen: %s:%d: bad size\n", argv[1], lineNo);
            return 1;
        }
        const QString rel = "Theme/" + pic.path + ".png";
        if (!draw(pic, outDir + "/" + rel)) {
            std::fprintf(stderr, "picgen: %s:%d: cannot draw %s\n", argv[1], lineNo, qPrintable(rel));
            return 1;
        }
        entries << QString("    <file>%1</file>").arg(rel);
    }
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const int eq = arg.indexOf('=');
        if (eq <= 0) continue;
        entries << QString("    <file alias=\"%1\">%2</file>").arg(arg.left(eq), arg.mid(eq + 1));
    }
    QFile qrc(outDir + "/theme.qrc");
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(qrc.fileName()));
        return 1;
    }
    QTextStream out(&qrc);
    out << "<RCC>\n  <qresource prefix=\"/\">\n" << entries.join('\n') << "\n  </qresource>\n</RCC>\n";
    return 0;
}
