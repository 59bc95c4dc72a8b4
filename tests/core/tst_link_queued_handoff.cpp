// What a thread writes before it hands work to the GUI thread by a queued
// call is ordered before that call runs, whichever form the call takes. The
// ThreadSanitizer run must report nothing here: a report is a race check that
// cannot see one of Qt's hand-offs, and would come back at random in the link
// tests that use it.
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

class HandoffSender : public QObject
{
    Q_OBJECT
signals:
    void handed();
};

class HandoffReceiver : public QObject
{
    Q_OBJECT
public:
    const int *source = nullptr;
    int seen = -1;
public slots:
    void take() { seen = *source; }
};

class TestLinkQueuedHandoff : public QObject
{
    Q_OBJECT
private slots:
    void writesBeforeThePostAreSeen_data();
    void writesBeforeThePostAreSeen();
};

enum class Form
{
    Signal,
    Functor,
    ByName,
};
Q_DECLARE_METATYPE(Form)

void TestLinkQueuedHandoff::writesBeforeThePostAreSeen_data()
{
    QTest::addColumn<Form>("form");
    QTest::newRow("queued signal") << Form::Signal;
    QTest::newRow("queued functor") << Form::Functor;
    QTest::newRow("queued method by name") << Form::ByName;
}

void TestLinkQueuedHandoff::writesBeforeThePostAreSeen()
{
    QFETCH(Form, form);
    HandoffSender sender;
    HandoffReceiver receiver;
    connect(&sender, &HandoffSender::handed, &receiver, &HandoffReceiver::take, Qt::QueuedConnection);
    // On the heap, written by the thread alone and only before its post.
    auto value = std::make_unique<int>(0);
    receiver.source = value.get();
    // Relaxed: the race check must not take this flag for a hand-off.
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        *value = 42;
        switch (form) {
        case Form::Signal:
            emit sender.handed();
            break;
        case Form::Functor:
            QMetaObject::invokeMethod(
                &receiver, [&receiver] { receiver.take(); }, Qt::QueuedConnection);
            break;
        case Form::ByName:
            QMetaObject::invokeMethod(&receiver, "take", Qt::QueuedConnection);
            break;
        }
        posted.store(true, std::memory_order_relaxed);
    });
    // The call is delivered as a busy event loop delivers it: without reading
    // the wake-up that the post wrote, which the race check would take for the
    // hand-off.
    QDeadlineTimer deadline(10000);
    while (receiver.seen < 0 && !deadline.hasExpired()) {
        if (posted.load(std::memory_order_relaxed)) QCoreApplication::sendPostedEvents(&receiver);
        std::this_thread::yield();
    }
    QCOMPARE(receiver.seen, 42);
    poster.join();
}

QTEST_GUILESS_MAIN(TestLinkQueuedHandoff)
#include "tst_link_queued_handoff.moc"
