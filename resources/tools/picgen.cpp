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

// Window button: one square (maximise) or two offset squares (caption "restore").
void drawMaximize(QPainter &p, const Picture &pic)
{
    if (pic.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(pic.fill);
        p.drawRoundedRect(QRectF(0, 0, pic.w, pic.h), 2, 2);
    }
    p.setPen(QPen(pic.stroke, std::max(1.5, pic.w / 12.0)));
    p.setBrush(Qt::NoBrush);
    const qreal m = pic.w * 0.27;
    if (pic.caption == "restore") {
        const qreal s = pic.w - 2 * m - 3;
        p.drawRect(QRectF(m + 3, m, s, s));
        p.fillRect(QRectF(m, m + 3, s, s), pic.fill.alpha() > 0 ? pic.fill : QColor("#06101c"));
        p.drawRect(QRectF(m, m + 3, s, s));
    } else {
        p.drawRect(QRectF(m, m, pic.w - 2 * m, pic.h - 2 * m));
    }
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
    else if (s == "maximize")
        drawMaximize(p, pic);
    else if (s == "logo")
        drawLogo(p, pic);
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
