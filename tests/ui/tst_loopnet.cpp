// The loop net of the window tests: a nested loop that bypasses AskLoop, or a
// pump inside a handler, is reported with the event being handled; the
// helper's loops and the test's own waits are not.
#include "support/LoopNet.h"
#include "support/Waits.h"
#include "widgets/AskLoop.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// A window with one button; what the button does is the case's.
struct Plant
{
    // Declared before the button and the menu, because their initialisers pass its address as
    // parent. It also deletes them, so Plant needs no destructor.
    QWidget window;
    QPushButton *button = new QPushButton("go", &window);
    QMenu *menu = new QMenu(&window);

    Plant()
    {
        // No case triggers this entry: each menu is ended by hiding it.
        menu->addAction("one");
        window.resize(200, 80);
        window.show();
        // This wait turns the event loop, but the test builds its Plant before LoopOffencesOf
        // starts, so it stays outside the watched body.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The menu up now goes, once its loop turns.
    void closeMenuSoon()
    {
        // A zero timer fires only when an event loop turns, so this must be called before the
        // click or run() that blocks on the menu.
        QTimer::singleShot(0, menu, [m = menu] { m->hide(); });
    }
    // Sends a press and then a release, and returns only after any loop the handlers open has
    // ended. A button with a menu opens it on the press, while clicked is emitted on the release,
    // which is why the expected reports name different events.
    void press() { QTest::mouseClick(button, Qt::LeftButton); }
};

void PumpFor(int ms)
{
    // Polls processEvents without opening a QEventLoop. The time is checked first, so an ms of 0
    // pumps nothing.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents();
}

using Case = std::function<void(Plant &)>;

// Each key must match the "plant" column of the data rows letter for letter. The map is built anew
// for every row.
QMap<QString, Case> Cases()
{
    return {
        {"button's menu",
         [](Plant &p) {
             // The button now runs the menu in a loop of its own, without AskLoop. The hide has to
             // be queued before press(), which does not return while the menu is up.
             p.button->setMenu(p.menu);
             p.closeMenuSoon();
             p.press();
         }},
        {"processEvents wait",
         [](Plant &p) {
             QObject::connect(p.button, &QPushButton::clicked, [] { PumpFor(30); });
             p.press();
         }},
        {"exec() inside the helper's loop",
         [](Plant &p) {
             // The helper's menu is up; a timer in it runs a loop of its own.
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 // Queued before ask.run() blocks, so it fires inside the helper's loop. The
                 // expected report therefore names MetaCall, the innermost handler, and not the
                 // mouse release around it.
                 QTimer::singleShot(0, [&p] {
                     QEventLoop inner;
                     // The quit is armed before exec(), and the menu is hidden only after the
                     // inner loop has ended. Without that hide, ask.run() would not return.
                     QTimer::singleShot(10, &inner, &QEventLoop::quit);
                     inner.exec();
                     p.menu->hide();
                 });
                 AskLoop ask("net-test", &p.window);
                 ask.run(p.menu, p.window.mapToGlobal(QPoint()), [](QAction *) {});
             });
             p.press();
         }},
        {"pump inside the helper's loop",
         [](Plant &p) {
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 QTimer::singleShot(0, [&p] {
                     // The same place as the case above, but pumping without a loop, so the other
                     // kind of report is expected.
                     PumpFor(10);
                     p.menu->hide();
                 });
                 AskLoop ask("net-test", &p.window);
                 ask.run(p.menu, p.window.mapToGlobal(QPoint()), [](QAction *) {});
             });
             p.press();
         }},
        {"posted calls delivered in a handler",
         [](Plant &p) {
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 // The empty call only leaves an event in the queue for sendPostedEvents to
                 // deliver.
                 QMetaObject::invokeMethod(
                     &p.window, [] {}, Qt::QueuedConnection);
                 QCoreApplication::sendPostedEvents();
             });
             p.press();
         }},
        {"posted calls of one object in a handler",
         [](Plant &p) {
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 QMetaObject::invokeMethod(
                     &p.window, [] {}, Qt::QueuedConnection);
                 // Narrowing the delivery to one receiver and to MetaCall does not excuse it: the
                 // row expects the same report as for the unrestricted call.
                 QCoreApplication::sendPostedEvents(&p.window, QEvent::MetaCall);
             });
             p.press();
         }},
        {"posted layouts in a handler",
         [](Plant &p) {
             // Qt's own early delivery of one kind, as a language change's.
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 QMetaObject::invokeMethod(
                     &p.window, [] {}, Qt::QueuedConnection);
                 // postEvent takes ownership of the event, so it must come from the heap and is
                 // not deleted here.
                 QCoreApplication::postEvent(&p.window, new QEvent(QEvent::LanguageChange));
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
             });
             p.press();
             // Delivering LanguageChange alone leaves the queued call pending; this wait gives it
             // a turn while the window still exists.
             QTest::qWait(5);
         }},
        {"posted calls delivered by the body",
         [](Plant &p) {
             // The same delivery as in the button cases, but with no handler on the stack, so
             // nothing is reported.
             QMetaObject::invokeMethod(
                 &p.window, [] {}, Qt::QueuedConnection);
             QCoreApplication::sendPostedEvents();
         }},
        {"a dialog run from the body",
         [](Plant &p) {
             // Not the test's own: a slot the test calls runs it.
             QDialog d(&p.window);
             QTimer::singleShot(0, &d, &QDialog::reject);
             d.exec();
         }},
        {"the helper's menu",
         [](Plant &p) {
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 p.closeMenuSoon();
                 AskLoop ask("net-test", &p.window);
                 ask.run(p.menu, p.window.mapToGlobal(QPoint()), [](QAction *) {});
             });
             p.press();
         }},
        {"a question inside the helper's menu",
         [](Plant &p) {
             QObject::connect(p.button, &QPushButton::clicked, [&p] {
                 QTimer::singleShot(0, [&p] {
                     QDialog d(&p.window);
                     QTimer::singleShot(0, &d, &QDialog::reject);
                     // The second AskLoop opens while the first is still running. The dialog is
                     // declared before it and so outlives it, and the menu is hidden only once the
                     // question is answered.
                     AskLoop inner("net-test-inner", &p.window);
                     inner.run(&d, [] {});
                     p.menu->hide();
                 });
                 AskLoop ask("net-test", &p.window);
                 ask.run(p.menu, p.window.mapToGlobal(QPoint()), [](QAction *) {});
             });
             p.press();
         }},
        {"the test's own waits",
         [](Plant &p) {
             // In the body, and in a handler of the test's own.
             QTest::qWait(5);
             QObject::connect(p.button, &QPushButton::clicked, [] { QuietFor(10); });
             p.press();
             QDialog d(&p.window);
             QTimer::singleShot(0, &d, &QDialog::reject);
             // Must stand before exec() and live until it returns. The case "a dialog run from the
             // body" runs such a dialog without it and is reported.
             const TestOwnWait own;
             d.exec();
         }},
    };
}

} // namespace

class TestLoopNet : public QObject
{
    Q_OBJECT
private slots:
    void reportsLoopsTheHelperDoesNotAccountFor_data();
    void reportsLoopsTheHelperDoesNotAccountFor();
};

void TestLoopNet::reportsLoopsTheHelperDoesNotAccountFor_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("report"); // empty: nothing reported
    // Expected texts are prefixes of the first report, so a row may stop at the event's name and
    // leave the receiver open.
    const QString loop =
        "an event loop AskLoop did not open, in the handler of MouseButtonPress to QPushButton";
    QTest::newRow("setMenu") << "button's menu" << loop;
    QTest::newRow("processEvents") << "processEvents wait"
                                   << "events pumped inside a handler, in the handler of MouseButtonRelease";
    QTest::newRow("loop in helper") << "exec() inside the helper's loop"
                                    << "an event loop AskLoop did not open, in the handler of MetaCall";
    QTest::newRow("pump in helper") << "pump inside the helper's loop"
                                    << "events pumped inside a handler, in the handler of MetaCall";
    const QString posted = "posted events delivered inside a handler (sendPostedEvents), in the handler of "
                           "MouseButtonRelease to QPushButton";
    QTest::newRow("sendPostedEvents") << "posted calls delivered in a handler" << posted;
    QTest::newRow("sendPostedEvents of one") << "posted calls of one object in a handler" << posted;
    QTest::newRow("sendPostedEvents of layouts") << "posted layouts in a handler"
                                                 << "";
    QTest::newRow("sendPostedEvents in the body") << "posted calls delivered by the body"
                                                  << "";
    QTest::newRow("loop from the body") << "a dialog run from the body"
                                        << "an event loop AskLoop did not open, run from the test's body";
    QTest::newRow("helper") << "the helper's menu"
                            << "";
    QTest::newRow("helper in helper") << "a question inside the helper's menu"
                                      << "";
    QTest::newRow("test's own") << "the test's own waits"
                                << "";
}

void TestLoopNet::reportsLoopsTheHelperDoesNotAccountFor()
{
    QFETCH(QString, plant);
    QFETCH(QString, report);
    Plant p;
    // An unknown key yields an empty function, which the next check catches before it is called.
    const Case c = Cases().value(plant);
    QVERIFY(c);
    const QStringList found = LoopOffencesOf([&] { c(p); });
    // Each loop opened through AskLoop must be closed again by now, whether or not the row expects
    // a report.
    QVERIFY(AskLoop::openSites().isEmpty());
    if (report.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        return;
    }
    // Has to come before first(), which needs a non-empty list. Only the first report is compared;
    // later ones do not matter.
    QVERIFY2(!found.isEmpty(), "the net saw nothing");
    QVERIFY2(found.first().startsWith(report), qPrintable(found.first()));
}

QTEST_MAIN(TestLoopNet)
#include "tst_loopnet.moc"
