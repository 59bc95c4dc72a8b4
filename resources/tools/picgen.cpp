// Draws every theme picture from resources/pictures.txt and writes the
// resource list that rcc compiles. Run at build time; the pictures are never
// kept in the source tree.
//
// Usage: picgen <table> <output folder> [alias=file ...]
// Each alias=file pair adds a source file (a style sheet) to the resource list.
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    const qreal d = std::min(pic.w, pic.h) - 2;
    const QRectF r((pic.w - d) / 2, (pic.h - d) / 2, d, d);
    p.setPen(QPen(pic.stroke, std::max(1.0, d / 16)));
    p.setBrush(pic.fill);
    p.drawEllipse(r);
    drawCaption(p, r, pic, int(d * 0.6), true);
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
// caption's "left|right" words at both ends.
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
    p.setFont(captionFont(10));
    const QRectF band(2, yc + 4, pic.w - 4, pic.h - yc - 5);
    if (!words.isEmpty()) p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, words.first());
    if (words.size() > 1) p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, words.last());
}

// Time-alignment dialog background: the dialog panel with a car seen from
// above, front at the top, its roof taken off so the seats show. The car's
// axis is the dialog's centre column of position controls (x 393); the side
// columns of controls lie over the doors, the subwoofers in the boot.
void drawCarTop(QPainter &p, const Picture &pic)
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
    else if (s == "flag")
        drawFlag(p, pic);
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
    else if (s == "thumb")
        drawThumb(p, pic);
    else if (s == "groove")
        drawGroove(p, pic);
    else if (s == "car_top")
        drawCarTop(p, pic);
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
