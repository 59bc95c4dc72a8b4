// The loading overlay and its progress ring.
#include "shell/LoadDisplayDlg.h"
#include "ui/UiTestHelpers.h"
#include "widgets/QCustomProgressbar.h"
#include "widgets/WindowState.h"

#include "core/SharedState.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const TimeLimits FarWatchdog = FarOverlayWatchdog();
constexpr int WaitMs = 20000;

} // namespace

class TestLoadDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init()
    {
        LoadingFlg = 0;
        FileLoadBusy = 0;
        DataLockFlg = 0;
        ShowGuideFlg = 0;
        GuideInStepFlg = 0;
    }

    void closesAfterLastStep();
    void lockedWaitsBeforeClosing();
    void watchdogEndsTransfer_data();
    void watchdogEndsTransfer();
    void everyHidePathEndsTransfer();
    void stepWhileHiddenShowsAgain();
    void guideGoesOnOnlyAfterNormalEnd();
    void shadeIsALayerInTheCoveredWindow();
    void ringAngle_data();
    void ringAngle();
    void ringDrawsPictures();
};

void TestLoadDisplay::closesAfterLastStep()
{
    LoadDisplayDlg dlg;
    dlg.setTimeLimits(FarWatchdog);
    QCOMPARE(dlg.size(), QSize(1280, 720));
    QCOMPARE(dlg.indicator()->size(), QSize(200, 200));
    const Qt::WindowFlags flags = dlg.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(dlg.isWindow() && dlg.testAttribute(Qt::WA_TranslucentBackground));
    QSignalSpy reset(&dlg, &LoadDisplayDlg::resetMQ);
    dlg.setMaxRange(45);
    FileLoadBusy = 1;
    dlg.setPersent(1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(int(LoadingFlg), 1);
    QCOMPARE(reset.count(), 1);
    for (int i = 2; i <= 44; ++i) dlg.setPersent(i);
    QuietFor(300);
    QVERIFY(dlg.isVisible());
    QCOMPARE(int(FileLoadBusy), 1);

    dlg.setPersent(45);
    QCOMPARE(int(FileLoadBusy), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), WaitMs);
    QCOMPARE(int(LoadingFlg), 0);
    QCOMPARE(reset.count(), 2);
    QVERIFY(!dlg.watchdogActive());
    QTRY_COMPARE(dlg.indicator()->value(), 0);
}

void TestLoadDisplay::lockedWaitsBeforeClosing()
{
    DataLockFlg = 1;
    LoadDisplayDlg dlg;
    dlg.setTimeLimits(FarWatchdog);
    dlg.setMaxRange(3);
    QElapsedTimer sinceLast;
    sinceLast.start();
    for (int i = 1; i <= 3; ++i) dlg.setPersent(i);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.windowOpacity(), 1.0);
    QCOMPARE(dlg.indicator()->value(), 3);
    // Neither the overlay nor the ring moves before the locked wait is over.
    QTRY_COMPARE_WITH_TIMEOUT(dlg.indicator()->value(), 0, WaitMs);
    QVERIFY2(sinceLast.elapsed() >= ProductionLimits.OverlayLockedCloseMs - 20,
             qPrintable(QString::number(sinceLast.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), WaitMs);

    // Unlocked, the ring falls back at once (50 ms).
    DataLockFlg = 0;
    QCustomProgressbar ring;
    ring.setMaximum(10);
    ring.setValue(10);
    QTRY_COMPARE(ring.value(), 0);
}

void TestLoadDisplay::watchdogEndsTransfer_data()
{
    QTest::addColumn<bool>("scaled");
    // The production watchdog scaled down to 2/5 of it (2 s): the quiet
    // quarter of it below leaves a busy machine 1.5 s.
    QTest::newRow("scaled") << true;
    // The overlay as the program makes it, with no limits given: the
    // production watchdog itself (5 s), which tst_timelimits holds as a figure.
    QTest::newRow("as the program runs it") << false;
}

void TestLoadDisplay::watchdogEndsTransfer()
{
    QFETCH(bool, scaled);
    const TimeLimits limits = scaled ? ProductionLimits.Scaled(0.4) : ProductionLimits;
    const int watchdogMs = limits.OverlayWatchdogMs;
    LoadDisplayDlg dlg;
    if (scaled) dlg.setTimeLimits(limits);
    QSignalSpy reset(&dlg, &LoadDisplayDlg::resetMQ);
    dlg.setMaxRange(45);
    FileLoadBusy = 1;
    for (int i = 1; i <= 44; ++i) dlg.setPersent(i);
    QuietFor(watchdogMs / 4);
    QVERIFY(dlg.isVisible());
    // A late reply restarts the watchdog: the overlay stays a whole watchdog time after it.
    QElapsedTimer sinceLate;
    sinceLate.start();
    dlg.setPersent(44);
    // The limit as the overlay itself set it, read at once: a watchdog started
    // for longer than the limit shows here, however slow the machine (the hide
    // below may come late on a busy one). A coarse timer moves its end by up
    // to 5 % either way.
    const int remaining = dlg.watchdogRemainingMs();
    const int setFor = remaining + int(sinceLate.elapsed());
    QVERIFY2(setFor >= watchdogMs * 95 / 100 - 20 && remaining <= watchdogMs * 105 / 100 + 1,
             qPrintable(QString("watchdog set for %1 ms, %2 ms left; limit %3 ms")
                            .arg(setFor)
                            .arg(remaining)
                            .arg(watchdogMs)));
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), watchdogMs + WaitMs);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(sinceLate.elapsed() >= watchdogMs * 95 / 100 - 20,
             qPrintable(QString::number(sinceLate.elapsed())));
    // Without these the running light and every later file load stay blocked.
    QCOMPARE(int(LoadingFlg), 0);
    QCOMPARE(int(FileLoadBusy), 0);
    QCOMPARE(reset.count(), 2);
}

void TestLoadDisplay::everyHidePathEndsTransfer()
{
    for (int path = 0; path < 3; ++path) {
        LoadDisplayDlg dlg;
        QSignalSpy reset(&dlg, &LoadDisplayDlg::resetMQ);
        dlg.setMaxRange(10);
        FileLoadBusy = 1;
        dlg.setPersent(1);
        if (path == 0)
            dlg.hide(); // the link dropped
        else if (path == 1)
            dlg.close();
        else
            dlg.reject();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(int(LoadingFlg), 0);
        QCOMPARE(int(FileLoadBusy), 0);
        QCOMPARE(reset.count(), 2);
        QVERIFY(!dlg.watchdogActive());
    }
}

void TestLoadDisplay::stepWhileHiddenShowsAgain()
{
    LoadDisplayDlg dlg;
    dlg.setTimeLimits(FarWatchdog);
    dlg.setMaxRange(2);
    dlg.setPersent(1);
    dlg.setPersent(2);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), WaitMs);
    QCOMPARE(dlg.windowOpacity(), 0.0);
    // The next transfer's first reply: seen, not a transparent window over the main one.
    dlg.setPersent(1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.windowOpacity(), 1.0);
    QCOMPARE(int(LoadingFlg), 1);

    // A new transfer starting during the fade-out keeps the overlay up. The
    // fade is made long so that the new transfer surely meets it under way;
    // one left running would lower the opacity again within the quiet wait.
    TimeLimits slowFade = FarWatchdog;
    slowFade.OverlayFadeOutMs = 20000;
    dlg.setTimeLimits(slowFade);
    dlg.setPersent(2);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.windowOpacity() < 1.0, WaitMs);
    QVERIFY(dlg.isVisible());
    dlg.setPersent(1);
    QuietFor(400);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.windowOpacity(), 1.0);
    dlg.setTimeLimits(FarWatchdog);
    dlg.setPersent(2);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), WaitMs);
}

// Without a compositing manager a translucent window is painted black: the
// shade is a layer inside the covered window, over its own contents, and the
// overlay window keeps only the ring.
void TestLoadDisplay::shadeIsALayerInTheCoveredWindow()
{
    QWidget covered;
    covered.setStyleSheet("background:#c0c0c0;");
    covered.setAttribute(Qt::WA_StyledBackground);
    covered.setGeometry(50, 60, 640, 400);
    covered.show();
    QVERIFY(QTest::qWaitForWindowExposed(&covered));
    const QRgb plain = covered.grab().toImage().pixel(20, 20);

    LoadDisplayDlg dlg;
    dlg.setTimeLimits(FarWatchdog);
    dlg.setCoveredWindow(&covered);
    dlg.SetShadeRect(covered.geometry());
    dlg.setMaxRange(3);
    dlg.setPersent(1);
    QVERIFY(dlg.isVisible());
    QWidget *layer = dlg.shadeLayer();
    QVERIFY(layer && layer->parentWidget() == &covered && layer->isVisible());
    QCOMPARE(layer->geometry(), covered.rect());
    // Dimmed to 0.4 of its light, not black.
    const QRgb dimmed = covered.grab().toImage().pixel(20, 20);
    QVERIFY2(std::abs(qGray(dimmed) - qGray(plain) * 4 / 10) <= 3,
             qPrintable(QString("%1 -> %2").arg(qGray(plain)).arg(qGray(dimmed))));
    // The overlay window is the ring alone.
    const QRect ring = dlg.indicator()->geometry();
    QVERIFY(dlg.mask().contains(ring.center()));
    QVERIFY(!dlg.mask().contains(QPoint(5, 5)));
    // It follows the window's size, and goes with the overlay.
    covered.resize(700, 450);
    QCOMPARE(layer->geometry(), covered.rect());
    dlg.setPersent(3);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), WaitMs);
    QVERIFY(layer->isHidden());
    QCOMPARE(covered.grab().toImage().pixel(20, 20), plain);
}

void TestLoadDisplay::guideGoesOnOnlyAfterNormalEnd()
{
    ShowGuideFlg = 1;
    GuideInStepFlg = 1;
    LoadDisplayDlg dlg;
    dlg.setTimeLimits(FarWatchdog);
    QSignalSpy next(&dlg, &LoadDisplayDlg::showOutputModeDlg);
    dlg.setMaxRange(2);
    dlg.setPersent(1);
    dlg.hide();
    QCOMPARE(next.count(), 0);
    dlg.setPersent(1);
    dlg.setPersent(2);
    QTRY_COMPARE_WITH_TIMEOUT(next.count(), 1, WaitMs);

    GuideInStepFlg = 0;
    dlg.setPersent(1);
    dlg.setPersent(2);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), WaitMs);
    QCOMPARE(next.count(), 1);
}

void TestLoadDisplay::ringAngle_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("angle");
    QTest::newRow("start") << 0 << 45 << 0;
    QTest::newRow("one step of 45") << 1 << 45 << 8;
    QTest::newRow("half") << 50 << 100 << 180;
    QTest::newRow("complete") << 45 << 45 << 360;
    QTest::newRow("beyond the end") << 50 << 45 << 360;
    QTest::newRow("zero maximum") << 5 << 0 << 0;
    QTest::newRow("negative maximum") << 5 << -3 << 0;
}

void TestLoadDisplay::ringAngle()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(int, angle);
    QCustomProgressbar ring;
    ring.resize(200, 200);
    ring.setMaximum(maximum);
    ring.setValue(value);
    QCOMPARE(ring.angle(), angle);
    QVERIFY(!ring.grab().isNull()); // painting must not divide by zero either
}

void TestLoadDisplay::ringDrawsPictures()
{
    QCustomProgressbar ring;
    ring.resize(200, 200);
    ring.setMaximum(4);
    const QImage back = QPixmap(ThemePath + "Processbar/progress_back.png").toImage();
    const QImage front = QPixmap(ThemePath + "Processbar/progress_front.png").toImage();
    QVERIFY(!back.isNull() && !front.isNull());
    // A point on the ring just right of twelve o'clock and one just left of it.
    const QPoint rightOfTop(110, 8), leftOfTop(90, 8);
    QVERIFY(front.pixel(rightOfTop) != back.pixel(rightOfTop));

    ring.setValue(0);
    QImage img = ring.grab().toImage();
    QCOMPARE(img.pixel(rightOfTop), back.pixel(rightOfTop));

    ring.setValue(1); // a quarter, clockwise from twelve
    img = ring.grab().toImage();
    QCOMPARE(img.pixel(rightOfTop), front.pixel(rightOfTop));
    QCOMPARE(img.pixel(leftOfTop), back.pixel(leftOfTop));
    QCOMPARE(img.pixel(8, 100), back.pixel(8, 100)); // nine o'clock still dark
}

QTEST_MAIN(TestLoadDisplay)
#include "tst_loaddisplay.moc"
