// The analyzer's bar (jump up, fall by its timers, peak line) and the picture
// slider of its signal gain.
#include "UiTestHelpers.h"
#include "core/GlobalStrings.h"
#include "tools/PixmapSlider.h"
#include "tools/RTA_ProgressBar.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Presses and moves with explicit buttons, as a real drag sends them.
void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The analyzer's gain slider.
struct GainSlider
{
    GainSlider()
    {
        s.setRange(0, 60);
        s.setGroovePixmaps(ThemePath + "RTA/EN_Slider_SL", ThemePath + "RTA/EN_Slider_SL");
        const QString thumb = ThemePath + "SignalGen/SignalGain_Thumb";
        s.setHandlePixmaps(thumb, thumb);
        s.setMargins(4, -3, 4, 0);
        s.setValue(30, false);
        s.show();
    }
    PixmapSlider s;
};

} // namespace

class TestRtaBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void setValueClampsAndOnlyRaises_data();
    void setValueClampsAndOnlyRaises();
    void fallPeriods_data();
    void fallPeriods();
    void fallsToEmpty();
    void speedChangeTakesEffectAtOnce();
    void painting();
    void sliderGeometry();
    void sliderPressSteps();
    void sliderDrag();
};

void TestRtaBar::setValueClampsAndOnlyRaises_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("peak");
    QTest::newRow("above the range: full") << 75 << 0 << 60 << 60;
    QTest::newRow("below the range: nothing") << -5 << -5 << 0 << 0;
    QTest::newRow("a lower value changes nothing") << 40 << 10 << 40 << 40;
    QTest::newRow("a higher value jumps") << 10 << 40 << 40 << 40;
}

void TestRtaBar::setValueClampsAndOnlyRaises()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, level);
    QFETCH(int, peak);
    RTA_ProgressBar bar;
    bar.setValue(first);
    bar.setValue(second);
    QCOMPARE(bar.level(), level);
    QCOMPARE(bar.peak(), peak);
    QCOMPARE(bar.levelInterval() > 0, level > 0);
}

void TestRtaBar::fallPeriods_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("levelMs");
    QTest::addColumn<int>("peakMs");
    QTest::newRow("high") << 0 << 20 << 100;
    QTest::newRow("mid") << 1 << 120 << 300;
    QTest::newRow("low") << 2 << 420 << 900;
    QTest::newRow("unknown is high") << 7 << 20 << 100;
}

void TestRtaBar::fallPeriods()
{
    QFETCH(int, type);
    QFETCH(int, levelMs);
    QFETCH(int, peakMs);
    RTA_ProgressBar bar;
    bar.setSpeedType(type);
    QCOMPARE(bar.levelInterval(), -1); // nothing to fall yet
    bar.setValue(30);
    QCOMPARE(bar.levelInterval(), levelMs);
    QCOMPARE(bar.peakInterval(), peakMs);
}

void TestRtaBar::fallsToEmpty()
{
    // 30 units at 20 ms: empty after 600 ms; the peak line after 3 s. At the
    // mid speed they would take 3.6 s and 9 s: the upper bounds keep seconds
    // from both sides.
    RTA_ProgressBar bar;
    bar.resize(8, 120);
    QElapsedTimer t; // before the timers start: the lower bounds hold however late they fire
    t.start();
    bar.setValue(30);
    QTRY_COMPARE_WITH_TIMEOUT(bar.level(), 0, 20000);
    const qint64 emptyAfter = t.elapsed();
    QVERIFY2(emptyAfter >= 560 && emptyAfter < 2500, qPrintable(QString::number(emptyAfter)));
    QCOMPARE(bar.levelInterval(), -1); // its timer stopped
    QVERIFY(bar.peak() > 0);
    QVERIFY(bar.peak() < 30);
    QTRY_COMPARE_WITH_TIMEOUT(bar.peak(), 0, 20000);
    QVERIFY2(t.elapsed() >= 2900 && t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(bar.peakInterval(), -1);
}

void TestRtaBar::speedChangeTakesEffectAtOnce()
{
    RTA_ProgressBar bar;
    bar.setValue(50);
    bar.setSpeedType(2);
    QCOMPARE(bar.levelInterval(), 420);
    QCOMPARE(bar.peakInterval(), 900);
    bar.setSpeedType(0);
    QCOMPARE(bar.levelInterval(), 20);
}

void TestRtaBar::painting()
{
    RTA_ProgressBar bar;
    bar.resize(6, 120); // 2 px per unit
    bar.setValue(30);
    QImage img = bar.grab().toImage();
    // Bottom half filled, green at the bottom; nothing above it.
    QCOMPARE(img.pixelColor(3, 118).green() > 200 && img.pixelColor(3, 118).red() < 40, true);
    QCOMPARE(img.pixelColor(3, 61).red() > 200, true);   // yellow at the middle
    QVERIFY(img.pixelColor(3, 30) != QColor("#ffffff")); // no peak line while level == peak
    // Let the level fall below the peak: the white line stands at the peak.
    QTRY_VERIFY_WITH_TIMEOUT(bar.level() <= 20, 10000);
    img = bar.grab().toImage();
    const int p = 2 * bar.peak();
    QCOMPARE(img.pixelColor(3, 120 - p), QColor("#ffffff"));
    QCOMPARE(img.pixelColor(3, 121 - p), QColor("#ffffff"));
}

void TestRtaBar::sliderGeometry()
{
    GainSlider g;
    QCOMPARE(g.s.size(), QSize(152, 28));
    QVERIFY(!g.s.isVertical());
    QCOMPARE(g.s.valueToPos(0), 9);
    QCOMPARE(g.s.valueToPos(60), 142);
    QCOMPARE(g.s.valueToPos(30), 75); // the initial gain
    QCOMPARE(g.s.handleRect(), QRect(70, -3, 11, 21));
}

void TestRtaBar::sliderPressSteps()
{
    GainSlider g;
    QSignalSpy changed(&g.s, &PixmapSlider::valueChanged);
    const int y = 10;
    // 20 px right of the handle: one step, no drag.
    Mouse(&g.s, QEvent::MouseButtonPress, QPoint(95, y), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(g.s.value(), 31);
    QCOMPARE(changed.count(), 1);
    Mouse(&g.s, QEvent::MouseMove, QPoint(140, y), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(g.s.value(), 31);
    Mouse(&g.s, QEvent::MouseButtonRelease, QPoint(140, y), Qt::NoButton, Qt::LeftButton);
    QVERIFY(g.s.isActive());
    // Left of it: one step down. On the handle: no move.
    Mouse(&g.s, QEvent::MouseButtonPress, QPoint(20, y), Qt::LeftButton, Qt::LeftButton);
    Mouse(&g.s, QEvent::MouseButtonRelease, QPoint(20, y), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(g.s.value(), 30);
    Mouse(&g.s, QEvent::MouseButtonPress, QPoint(75, y), Qt::LeftButton, Qt::LeftButton);
    Mouse(&g.s, QEvent::MouseButtonRelease, QPoint(75, y), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(g.s.value(), 30);
    QCOMPARE(changed.count(), 2);
    // At the maximum a press to its right reports the maximum again.
    g.s.setValue(60, false);
    changed.clear();
    Mouse(&g.s, QEvent::MouseButtonPress, QPoint(150, y), Qt::LeftButton, Qt::LeftButton);
    Mouse(&g.s, QEvent::MouseButtonRelease, QPoint(150, y), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 60);
}

void TestRtaBar::sliderDrag()
{
    GainSlider g;
    QSignalSpy changed(&g.s, &PixmapSlider::valueChanged);
    Mouse(&g.s, QEvent::MouseButtonPress, QPoint(77, 10), Qt::LeftButton,
          Qt::LeftButton); // 2 px right of centre
    QCOMPARE(changed.count(), 0);
    Mouse(&g.s, QEvent::MouseMove, QPoint(300, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(g.s.value(), 60);
    Mouse(&g.s, QEvent::MouseMove, QPoint(-50, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(g.s.value(), 0);
    const int moves = changed.count();
    Mouse(&g.s, QEvent::MouseMove, QPoint(-60, 10), Qt::LeftButton, Qt::NoButton); // same pixel: nothing
    QCOMPARE(changed.count(), moves);
    // Back to a handle centre of 76 (the grab offset is kept): trunc(67 / 133 x 60) = 30.
    Mouse(&g.s, QEvent::MouseMove, QPoint(2 + 76, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(g.s.value(), 30);
    Mouse(&g.s, QEvent::MouseButtonRelease, QPoint(77, 10), Qt::NoButton, Qt::LeftButton);
    Mouse(&g.s, QEvent::MouseMove, QPoint(140, 10), Qt::NoButton, Qt::NoButton);
    QCOMPARE(g.s.value(), 30);
    MaybeSaveGrab(&g.s, "PixmapSlider");
}

QTEST_MAIN(TestRtaBar)
#include "tst_rtabar.moc"
