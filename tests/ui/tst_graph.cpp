// The response graph widget: plot and grid, what a selection draws, the ring
// animation, the smoothing, and editing with the mouse.
#include "EQTestModel.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/Units.h"
#include "eq/CCFStatic.h"
#include "eq/Circlewidget.h"
#include "eq/SmoothPath.h"
#include "support/TestTuning.h"

#include <QScopeGuard>
#include <QtTest>
#include <cstring>

namespace {

const QRect Graph570(0, 0, 570, 339);

void Move(QWidget *w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint Centre(const QRectF &box)
{
    return box.toRect().center();
}

bool Near(QRgb px, const QColor &c, int tol = 12)
{
    return std::abs(qRed(px) - c.red()) <= tol && std::abs(qGreen(px) - c.green()) <= tol &&
           std::abs(qBlue(px) - c.blue()) <= tol;
}

int CountIn(const QImage &img, const QRect &area, const QColor &c, int tol = 12)
{
    int n = 0;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += Near(img.pixel(x, y), c, tol);
    return n;
}

// Pixels of the dark green marker line, also where it is blended.
int CountMarker(const QImage &img, const QRect &area)
{
    int n = 0;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qGreen(p) > 30 && qGreen(p) * 10 > qBlue(p) * 13 && qRed(p) * 3 < qGreen(p);
        }
    }
    return n;
}

struct Graph
{
    CCFStatic w;
    explicit Graph(int kind = CHKindOut, int channel = 0)
    {
        w.resize(Graph570.size());
        // A black ground, as under the dark theme, so that light texts stand out.
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, Qt::black);
        w.setPalette(pal);
        w.setAutoFillBackground(true);
        w.setMouseTracking(true);
        w.SetupGraph(Graph570, kind, channel);
        w.show();
    }
    QImage Image() { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

class TestGraph : public QObject
{
    Q_OBJECT

private slots:
    void init() { FlatModel(); }

    void plotAndGrid();
    void selectionDecorations();
    void endHandlesAndLabelsWhole();
    void ringAnimationFrames();
    void smoothPathFixture();
    void dragWithMouse();
    void dragThroughTheRing();
    void pressActsOnHandleUnderPointer();
    void filterHandleWinsOverBand();
    void bandwidthHandlesAndGEQ();
    void selectionOutsideChannelWritesNothing();
    void pressWithoutHoverDoesNothing();
};

void TestGraph::plotAndGrid()
{
    Graph g;
    QCOMPARE(g.w.PlotRect(), QRect(QPoint(46, 10), QPoint(545, 309)));
    QCOMPARE(g.w.Engine().PlotWidth, 500);
    QCOMPARE(g.w.Engine().PlotHeight, 300);
    QCOMPARE(g.w.GridX(0), 46);        // 20 Hz
    QCOMPARE(g.w.GridX(8), 46 + 116);  // 100 Hz
    QCOMPARE(g.w.GridX(26), 46 + 448); // 10 kHz

    const QImage img = g.Image();
    const QColor grid("#1c2a3a");
    QVERIFY(Near(img.pixel(g.w.GridX(8), 40), grid));               // a frequency line
    QVERIFY(!Near(img.pixel(g.w.GridX(8) + 3, 40), grid));          // and only there
    QVERIFY(Near(img.pixel(300, 10 + int(300 * 0.125 * 2)), grid)); // the +6 dB line
    QVERIFY(Near(img.pixel(46, 200), grid));                        // the plot's outline

    // Frequency texts on their baseline: "30" leftmost, 7 pixels left of its line; "20K" ends the row.
    int left = -1, right = -1;
    const QRect textRow(0, 339 - 14 - 12, 570, 15);
    for (int x = 0; x < 570; ++x) {
        if (CountIn(img, QRect(x, textRow.top(), 1, textRow.height()), Qt::white, 60) > 0) {
            if (left < 0) left = x;
            right = x;
        }
    }
    const int x30 = Freq_To_PosX(30, 500) + 39;
    QVERIFY2(left >= x30 && left <= x30 + 3, qPrintable(QString::number(left)));
    QVERIFY(right > 532 && right < 570);
    // The dB scale left of the plot.
    QVERIFY(CountIn(img, QRect(0, 0, 45, 339), QColor("#3b4b5b"), 40) > 20);
    // Nothing of the curve outside the plot.
    QCOMPARE(CountIn(img, QRect(546, 0, 24, 300), QColor("#24f0db"), 20), 0);
}

void TestGraph::selectionDecorations()
{
    TestCurGroup().Out[0].EQ[5] = {1000, 660, 133, 0, 0};
    Graph g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.w));
    const QColor bw("#22e5d2");
    const EQFilter &e = g.w.Engine();
    const int markerX = int(e.HandleRect[5].x() + e.HandleRect[5].width() / 2);

    // Nothing selected: no ring, marker, label or bandwidth handle.
    for (Circlewidget *ring : {g.w.BandRing(), g.w.HPFRing(), g.w.LPFRing()})
        QCOMPARE(ring->geometry(), QRect());
    QImage img = g.Image();
    QCOMPARE(CountMarker(img, img.rect()), 0);
    QCOMPARE(CountIn(img, e.BWLeftRect[5], bw, 6), 0);
    QCOMPARE(CountIn(img, e.LabelRect[5].toRect(), Qt::white, 60), 0);

    g.w.SelectHandle(5);
    const QRectF box = e.HandleRect[5];
    QCOMPARE(g.w.BandRing()->geometry(), QRect(int(box.x() - 12), int(box.y() - 12), 41, 41));
    QVERIFY(g.w.BandRing()->IsAnimating());
    QCOMPARE(g.w.BandRing()->RingText(), QString("6"));
    img = g.Image();
    // Dashed down to the plot's bottom (antialiased over two columns).
    QVERIFY(CountMarker(img, QRect(markerX - 1, 200, 2, 110)) > 40);
    QVERIFY(CountIn(img, e.LabelRect[5].toRect(), Qt::white, 60) > 10);
    // Outlines drawn around the 7 x 7 boxes.
    QVERIFY(CountIn(img, e.BWLeftRect[5].adjusted(0, 0, 1, 1), bw, 6) >= 20);
    QVERIFY(CountIn(img, e.BWRightRect[5].adjusted(0, 0, 1, 1), bw, 6) >= 20);

    // GEQ: ring and label stay, the bandwidth handles go.
    g.w.SetGraphMode(true, false);
    img = g.Image();
    QVERIFY(g.w.BandRing()->geometry().isValid());
    QVERIFY(CountIn(img, e.LabelRect[5].toRect(), Qt::white, 60) > 10);
    QCOMPARE(CountIn(img, e.BWLeftRect[5].adjusted(0, 0, 1, 1), bw, 6), 0);
    QCOMPARE(CountIn(img, e.BWRightRect[5].adjusted(0, 0, 1, 1), bw, 6), 0);

    // A filter handle on the crossover graph: its own ring, the other one hidden.
    Graph x(CHKindOut, 1);
    x.w.HideBandHandles(true);
    x.w.SelectHandle(x.w.Engine().LPFIndex);
    QVERIFY(x.w.LPFRing()->IsAnimating());
    QCOMPARE(x.w.LPFRing()->RingText(), QString("L"));
    QCOMPARE(x.w.HPFRing()->geometry(), QRect());
    x.w.SelectHandle(x.w.Engine().HPFIndex);
    QCOMPARE(x.w.HPFRing()->RingText(), QString("H"));
    QCOMPARE(x.w.LPFRing()->geometry(), QRect());
    x.w.SelectHandle(-1);
    for (Circlewidget *ring : {x.w.BandRing(), x.w.HPFRing(), x.w.LPFRing()})
        QCOMPARE(ring->geometry(), QRect());
}

// The columns of an image where light text is drawn, in the rows of area.
QPair<int, int> LitColumns(const QImage &img, const QRect &area)
{
    int first = INT_MAX, last = -1;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Near(img.pixel(x, y), Qt::white, 90)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The handles at the ends of the plot stand half past it, and the label of one
// there is read whole: the plot's edge cuts neither.
void TestGraph::endHandlesAndLabelsWhole()
{
    TestCurGroup().Out[0].EQ[0] = {20, 480, 0, 0, 0}; // 20 Hz, Q 28.852, -12 dB
    TestCurGroup().Out[0].EQ[OutEQBandCount - 1] = {20000, 720, 133, 0, 0};
    const QColor idle("#163f49");
    Graph eq(CHKindOut, 0);
    Graph x(CHKindOut, 1); // the default look of an unfiltered channel: H at 20 Hz, L at 20 kHz
    x.w.HideBandHandles(true);
    const struct
    {
        const char *what;
        Graph *g;
        int handle;
    } ends[] = {{"band 1 at 20 Hz", &eq, 0},
                {"band 31 at 20 kHz", &eq, OutEQBandCount - 1},
                {"high-pass at 20 Hz", &x, x.w.Engine().HPFIndex},
                {"low-pass at 20 kHz", &x, x.w.Engine().LPFIndex}};
    for (const auto &end : ends) {
        const QRect plot = end.g->w.PlotRect();
        const QRect box = end.g->w.Engine().HandleRect[end.handle].toRect();
        const bool left = box.left() < plot.left();
        QVERIFY2(left || box.right() > plot.right(), end.what);
        // The part past the plot is painted as the part inside is.
        const QRect past = left
                               ? QRect(box.left(), box.top(), plot.left() - box.left(), box.height())
                               : QRect(plot.right() + 1, box.top(), box.right() - plot.right(), box.height());
        QVERIFY2(CountIn(end.g->Image(), past, idle) > past.height(), end.what);
    }

    // Band 1's label, its text as wide as drawn alone (the ring, a child, left
    // out), also where the desktop's Arial is a wider face.
    QFont::insertSubstitution("Arial", "DejaVu Sans");
    const auto restore = qScopeGuard([] { QFont::removeSubstitutions("Arial"); });
    eq.w.SelectHandle(0);
    const QString text = eq.w.Engine().HandleText(0);
    QCOMPARE(text, QString("20Hz  28.852Q  -12.0dB"));
    QImage img(eq.w.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    eq.w.render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRectF label = eq.w.LabelBox();
    QVERIFY(QRectF(eq.w.PlotRect()).adjusted(0, 0, 1, 1).contains(label));
    // Lit inside the box, clear of its edges (a cut glyph stands at an edge),
    // and as wide as the text.
    const auto lit = LitColumns(img, label.toRect().adjusted(-1, 0, 1, 0));
    const qreal wide = QFontMetricsF(eq.w.HandleFont(), &eq.w).horizontalAdvance(text);
    QVERIFY2(lit.first > label.left() && lit.second < label.right() - 1 && lit.second - lit.first >= wide - 4,
             qPrintable(QString("lit %1..%2 in %3..%4 of a text %5 wide")
                            .arg(lit.first)
                            .arg(lit.second)
                            .arg(label.left())
                            .arg(label.right())
                            .arg(wide)));
}

void TestGraph::ringAnimationFrames()
{
    QWidget parent;
    Circlewidget ring(&parent);
    ring.setGeometry(0, 0, 41, 41);
    ring.SetAnimating(true);
    QVERIFY(ring.IsAnimating());
    // Radius 6..20 and back to 5; opacity 0.7 up to radius 13, then 0.1 less per frame.
    const int radius[16] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 5};
    const int alpha[16] = {7, 7, 7, 7, 7, 7, 7, 7, 6, 5, 4, 3, 2, 1, 0, 7};
    for (int i = 0; i < 16; ++i) {
        ring.nextAnimationFrame();
        QCOMPARE(ring.Radius(), radius[i]);
        QCOMPARE(ring.Alpha(), alpha[i]);
    }
    // A ring given a null geometry stops at its next frame.
    ring.setGeometry(QRect());
    QVERIFY(ring.IsAnimating());
    ring.nextAnimationFrame();
    QVERIFY(!ring.IsAnimating());
}

void TestGraph::smoothPathFixture()
{
    // Catmull-Rom through three points, two steps per span, the ends repeated.
    // The shared point of two spans is drawn once (the path drops a line of no length).
    const QPainterPath p = SmoothPolygonPath({{0, 0}, {10, 10}, {20, 0}}, false, 0.5, 2);
    const QPointF expected[5] = {{0, 0}, {4.375, 5.625}, {10, 10}, {15.625, 5.625}, {20, 0}};
    QCOMPARE(p.elementCount(), 5);
    QVERIFY(p.elementAt(0).isMoveTo());
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(QPointF(p.elementAt(i)), expected[i]);
        if (i > 0) QVERIFY(p.elementAt(i).isLineTo());
    }
    QVERIFY(SmoothPolygonPath({{1, 1}}, false, 0.5, 2).isEmpty());
    QVERIFY(SmoothPolygonPath({}, false, 0.5, 2).isEmpty());

    // The graph's curve runs from the first grid point to the 20 kHz point at the plot's right edge.
    TestCurGroup().Out[0].EQ[20] = {5000, 700, 100, 0, 0};
    Graph g;
    const QPainterPath &s = g.w.SmoothPath();
    const QList<QPointF> &line = g.w.Engine().TotalLine;
    QCOMPARE(s.elementCount(), (EQFreqCount - 1) * 2 + 1);
    QCOMPARE(QPointF(s.elementAt(0)), line.first());
    QCOMPARE(QPointF(s.elementAt(s.elementCount() - 1)), line.last());
    QVERIFY(line.last().x() >= 543 && line.last().x() <= 546);
}

void TestGraph::dragWithMouse()
{
    Graph g;
    QSignalSpy spy(&g.w, &CCFStatic::eqChanged);
    const EQFilter &e = g.w.Engine();
    const int band = 17;
    const QPoint c = Centre(e.HandleRect[band]);
    const int oldFreq = CurGroup.Out[0].EQ[band].Freq;

    Move(&g.w, c);
    QCOMPARE(g.w.HoveredHandle(), band);
    QCOMPARE(g.w.SelectedHandle(), band);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, c);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), band);

    // 40 pixels up is +3.2 dB: +3 dB whole.
    Move(&g.w, c + QPoint(30, -40), Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[0].EQ[band].Gain), 630);
    QVERIFY(CurGroup.Out[0].EQ[band].Freq > oldFreq);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), band);
    // The handle and the curve followed.
    QCOMPARE(e.HandleRect[band].y(), dB_To_PosY(3.0, 300) - 8 + 10.0);
    QVERIFY(e.Response[0][Freq_To_Index(CurGroup.Out[0].EQ[band].Freq)] > 2.9);

    // The same point again changes nothing and says nothing.
    Move(&g.w, c + QPoint(30, -40), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);

    QTest::mouseRelease(&g.w, Qt::LeftButton, Qt::NoModifier, c + QPoint(30, -40));
    QCOMPARE(e.ActiveHandle, -1);
    const Group_Data after = CurGroup;
    Move(&g.w, c + QPoint(60, -80), Qt::LeftButton);
    QVERIFY(std::memcmp(&after, &CurGroup, sizeof after) == 0);
}

void TestGraph::dragThroughTheRing()
{
    // Through the window system: the selected handle lies under its ring, a
    // child widget, and the press and drag still reach the graph.
    Graph g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.w));
    QWindow *win = g.w.windowHandle();
    const int band = 20;
    const QPoint c = Centre(g.w.Engine().HandleRect[band]);
    QTest::mouseMove(win, c);
    QCOMPARE(g.w.SelectedHandle(), band);
    QVERIFY(g.w.BandRing()->geometry().contains(c));
    QCOMPARE(g.w.childAt(c), g.w.BandRing());

    QSignalSpy spy(&g.w, &CCFStatic::eqChanged);
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseMove(win, c + QPoint(0, 50));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, c + QPoint(0, 50));
    QCOMPARE(int(CurGroup.Out[0].EQ[band].Gain), 600 + 10 * int(PosY_To_dB(150 + 50, 300)));
    QVERIFY(spy.count() >= 2);
    QCOMPARE(g.w.Engine().ActiveHandle, -1);

    // Hover also sees through the ring: a neighbour inside the ring's square,
    // then empty plot inside it, are found without a button held.
    TestCurGroup().Out[0].EQ[5] = {1000, 600, 133, 0, 0};
    TestCurGroup().Out[0].EQ[6] = {1250, 600, 133, 0, 0};
    g.w.SelectHandle(-1);
    const QPoint a = Centre(g.w.Engine().HandleRect[5]), b = Centre(g.w.Engine().HandleRect[6]);
    QTest::mouseMove(win, a);
    QCOMPARE(g.w.SelectedHandle(), 5);
    QCOMPARE(g.w.childAt(b), g.w.BandRing());
    QTest::mouseMove(win, b);
    QCOMPARE(g.w.SelectedHandle(), 6);
    g.w.setCursor(Qt::SizeHorCursor);
    QTest::mouseMove(win, b + QPoint(0, -18)); // inside the ring, on no handle
    QCOMPARE(g.w.cursor().shape(), Qt::ArrowCursor);
}

void TestGraph::pressActsOnHandleUnderPointer()
{
    TestCurGroup().Out[0].EQ[2] = {200, 660, 133, 0, 0};
    TestCurGroup().Out[0].EQ[7] = {1000, 600, 133, 0, 0};
    TestCurGroup().Out[0].EQ[9] = {5000, 540, 133, 0, 0};
    Graph g;
    QSignalSpy spy(&g.w, &CCFStatic::eqChanged);
    const EQFilter &e = g.w.Engine();
    Move(&g.w, Centre(e.HandleRect[7])); // hovered earlier
    g.w.SelectHandle(9);                 // then selected from the band rows
    const OutCH_Data before = CurGroup.Out[0];

    // Pressed on band 2 without a move in between: band 2 is the one dragged.
    const QPoint c = Centre(e.HandleRect[2]);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, c);
    QCOMPARE(e.ActiveHandle, 2);
    QCOMPARE(g.w.SelectedHandle(), 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    Move(&g.w, c + QPoint(0, 50), Qt::LeftButton);
    QVERIFY(CurGroup.Out[0].EQ[2].Gain < 660);
    QVERIFY(std::memcmp(&CurGroup.Out[0].EQ[7], &before.EQ[7], sizeof(EQ_Band)) == 0);
    QVERIFY(std::memcmp(&CurGroup.Out[0].EQ[9], &before.EQ[9], sizeof(EQ_Band)) == 0);
    QTest::mouseRelease(&g.w, Qt::LeftButton, Qt::NoModifier, c + QPoint(0, 50));

    // A press on empty plot after a hover activates nothing.
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, QPoint(300, 30));
    QCOMPARE(e.ActiveHandle, -1);
    QCOMPARE(spy.count(), 2);
}

void TestGraph::filterHandleWinsOverBand()
{
    // Band 3 sits on the high-pass handle (100 Hz, just below the -6 dB line).
    TestCurGroup().Out[0].HLPF = {100, 1, 3, 20000, 1, 1};
    TestCurGroup().Out[0].EQ[3] = {100, 530, 133, 0, 0};
    Graph g;
    const EQFilter &e = g.w.Engine();
    const QPoint c = Centre(e.HPFRect);
    QVERIFY(e.HandleRect[3].contains(c));

    Move(&g.w, c);
    QCOMPARE(g.w.SelectedHandle(), e.HPFIndex);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, c);
    QCOMPARE(e.ActiveHandle, e.HPFIndex);
    QVERIFY(!e.DragBWLeft && !e.DragBWRight);
    Move(&g.w, c + QPoint(60, 0), Qt::LeftButton);
    QVERIFY(CurGroup.Out[0].HLPF.HiFreq > 100);
    QCOMPARE(int(CurGroup.Out[0].EQ[3].Gain), 530);
    QCOMPARE(int(CurGroup.Out[0].EQ[3].Freq), 100);
}

void TestGraph::bandwidthHandlesAndGEQ()
{
    TestCurGroup().Out[0].EQ[15] = {1000, 660, 133, 0, 0};
    Graph g;
    QSignalSpy spy(&g.w, &CCFStatic::eqChanged);
    const EQFilter &e = g.w.Engine();
    const QPoint bw = e.BWRightRect[15].center();

    // PEQ: the right bandwidth handle widens the band.
    Move(&g.w, bw);
    QCOMPARE(g.w.SelectedHandle(), 15);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, bw);
    QVERIFY(e.DragBWRight);
    Move(&g.w, bw + QPoint(25, 0), Qt::LeftButton);
    QVERIFY(CurGroup.Out[0].EQ[15].BW > 133);
    QCOMPARE(int(CurGroup.Out[0].EQ[15].Gain), 660);
    QTest::mouseRelease(&g.w, Qt::LeftButton, Qt::NoModifier, bw);

    // GEQ: the same spot grabs nothing, and a drag of the band keeps its frequency.
    g.w.SetGraphMode(true, false);
    const int count = spy.count();
    const QPoint bw2 = e.BWRightRect[15].center();
    QVERIFY(!e.HandleRect[15].contains(bw2));
    Move(&g.w, bw2);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, bw2);
    QCOMPARE(e.ActiveHandle, -1);
    QCOMPARE(spy.count(), count);
    QTest::mouseRelease(&g.w, Qt::LeftButton, Qt::NoModifier, bw2);

    const QPoint c = Centre(e.HandleRect[15]);
    Move(&g.w, c);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, c);
    Move(&g.w, c + QPoint(80, 30), Qt::LeftButton);
    QCOMPARE(int(CurGroup.Out[0].EQ[15].Freq), 1000);
    QVERIFY(CurGroup.Out[0].EQ[15].Gain < 660);
}

void TestGraph::selectionOutsideChannelWritesNothing()
{
    Graph g(CHKindIn, 4); // ten bands, handles 10 and 11 are the filters
    QSignalSpy spy(&g.w, &CCFStatic::eqChanged);
    for (int h : {25, 30, 31, 32, 12, -7}) {
        g.w.SelectHandle(h);
        QCOMPARE(g.w.SelectedHandle(), -1);
        QCOMPARE(g.w.HoveredHandle(), -1);
    }
    g.w.SelectHandle(11);
    QCOMPARE(g.w.SelectedHandle(), 11);

    // An output graph with band 25 selected, switched to an input channel.
    Graph o;
    o.w.SelectHandle(25);
    QCOMPARE(o.w.SelectedHandle(), 25);
    o.w.SetupGraph(Graph570, CHKindIn, 4);
    QCOMPARE(o.w.SelectedHandle(), -1);

    const Group_Data before = CurGroup;
    const QPoint p = o.w.PlotRect().center();
    QTest::mousePress(&o.w, Qt::LeftButton, Qt::NoModifier, p);
    Move(&o.w, p + QPoint(40, 40), Qt::LeftButton);
    QTest::mouseRelease(&o.w, Qt::LeftButton, Qt::NoModifier, p);
    QVERIFY(std::memcmp(&before, &CurGroup, sizeof before) == 0);
    QCOMPARE(spy.count(), 0);
}

void TestGraph::pressWithoutHoverDoesNothing()
{
    Graph g;
    QSignalSpy spy(&g.w, &CCFStatic::eqChanged);
    const QPoint c = Centre(g.w.Engine().HandleRect[10]);
    QTest::mousePress(&g.w, Qt::LeftButton, Qt::NoModifier, c);
    QCOMPARE(g.w.Engine().ActiveHandle, -1);
    QCOMPARE(spy.count(), 0);

    // Not set up at all: inert.
    CCFStatic bare;
    bare.resize(570, 339);
    Move(&bare, QPoint(100, 100));
    QTest::mousePress(&bare, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(bare.Engine().ActiveHandle, -1);
}

QTEST_MAIN(TestGraph)
#include "tst_graph.moc"
