#include "support/LoopNet.h"

#include "support/TestApplication.h"
#include "support/Waits.h"
#include "widgets/AskLoop.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QMetaEnum>
#include <QPointer>
#include <QTest>
#include <QVector>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>

namespace {

// What pumps the main thread's events now, outermost first: an event loop
// (from its first turn) or a wait of the suite, with the handler depth it
// runs at. The test body runs at depth 0.
struct Pump
{
    bool loop = false; // else a wait of the suite
    int depth = 0;
    bool helper = false; // a loop AskLoop opened
};

// The event each handler depth is handling, for the report.
struct Handling
{
    int type = 0;
    const char *className = "";
    QString name;
    int posted = 0; // sendPostedEvents() calls under way as it began
};

// The deliveries of sendPostedEvents() now on the stack of the thread of o.
int PostedDeliveries(const QObject *o)
{
    return QObjectPrivate::get(o)->threadData.loadRelaxed()->postEventList.recursion;
}

// Posted events that run the program's code: queued calls (a worker's
// report, a deferred step), deferred deletes, events of its own. The kinds
// Qt itself delivers early on purpose (a layout, a polish, a language
// change) are not.
bool RunsCode(int type)
{
    return type == QEvent::MetaCall || type == QEvent::DeferredDelete || type >= QEvent::User;
}

class LoopNet : public QObject
{
public:
    LoopNet() : QObject(qApp) {}
    ~LoopNet() override;

    void Turn();
    void Wait(bool begins);
    void Handler(QEvent *event);
    QStringList *collect = nullptr;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const int depth = TestApplication::handlerDepth;
        if (depth >= 0 && depth < 64) {
            Handling &h = handling[depth];
            h.type = event->type();
            h.className = receiver->metaObject()->className();
            h.name = receiver->objectName();
        }
        // A loop that ended before the next turn of the one it ran in: its
        // level may be taken by the next one.
        if (loops > thread()->loopLevel()) Forget();
        return false;
    }

private:
    void Forget();
    void Offence(const char *what, int depth);

    QVector<Pump> pumps;
    int loops = 0; // the loops among pumps
    Handling handling[64];
    QByteArray failedRow; // one failure per row is enough
};

LoopNet *net = nullptr;

LoopNet::~LoopNet()
{
    net = nullptr;
}

void LoopNet::Forget()
{
    // The innermost loops are the ones that ended.
    for (int i = pumps.size() - 1; i >= 0 && loops > thread()->loopLevel(); --i)
        if (pumps[i].loop) {
            pumps.remove(i);
            --loops;
        }
}

void LoopNet::Wait(bool begins)
{
    if (begins) {
        pumps.append({false, TestApplication::handlerDepth, false});
        return;
    }
    for (int i = pumps.size() - 1; i >= 0; --i)
        if (!pumps[i].loop) {
            pumps.remove(i);
            return;
        }
}

// Each handler as it starts. A delivery from a sendPostedEvents() that began
// inside the handler below it, deeper than anything pumps, is an event loop's
// work done by a handler: the queued code runs inside it, with no loop to
// see (no turn of the dispatcher).
void LoopNet::Handler(QEvent *event)
{
    if (!TestApplication::running) return;
    const int depth = TestApplication::handlerDepth;
    if (depth < 1 || depth >= 64) return;
    const int posted = PostedDeliveries(this);
    handling[depth].posted = posted;
    if (depth < 2 || posted <= handling[depth - 1].posted || !RunsCode(event->type())) return;
    int deepest = 0;
    for (const Pump &p : pumps) deepest = qMax(deepest, p.depth);
    if (depth - 1 > deepest)
        Offence("posted events delivered inside a handler (sendPostedEvents)", depth - 1);
}

// Each turn of the main thread's dispatcher: who pumps, at what depth.
void LoopNet::Turn()
{
    // A child process of a test runs the program as it is, unwatched.
    if (!TestApplication::running) return;
    const int depth = TestApplication::handlerDepth;
    const int level = thread()->loopLevel();
    if (loops > level) Forget();
    if (loops < level) {
        // A loop's first turn. It is the helper's when an AskLoop opened
        // since the last loop was seen.
        // Else it is the test's own only when the test says so (TestOwnWait)
        // at this depth: the body's direct exec() of a dialog under test.
        int helpers = 0;
        bool own = false;
        for (const Pump &p : pumps) {
            helpers += p.helper ? 1 : 0;
            own = own || (!p.loop && p.depth == depth);
        }
        pumps.append({true, depth, AskLoop::openSites().size() > helpers});
        ++loops;
        if (!pumps.last().helper && !own) Offence("an event loop AskLoop did not open", depth);
    }
    int deepest = 0;
    for (const Pump &p : pumps) deepest = qMax(deepest, p.depth);
    if (depth > deepest) Offence("events pumped inside a handler", depth);
}

void LoopNet::Offence(const char *what, int depth)
{
    QString where = "run from the test's body (a loop of the test's own says so with TestOwnWait)";
    if (depth > 0) {
        const Handling h = depth < 64 ? handling[depth] : Handling();
        const char *type = QMetaEnum::fromType<QEvent::Type>().valueToKey(h.type);
        where = QString("in the handler of %1 to %2 \"%3\"")
                    .arg(type ? type : QByteArray::number(h.type).constData(), h.className, h.name);
    }
    const QString text = QString("%1, %2 (handler depth %3, loop level %4, open AskLoops %5: %6)")
                             .arg(what, where)
                             .arg(depth)
                             .arg(thread()->loopLevel())
                             .arg(AskLoop::openSites().size())
                             .arg(AskLoop::openSites().join(", "));
    if (collect) {
        if (collect->isEmpty() || collect->last() != text) collect->append(text);
        return;
    }
    if (!QTest::currentTestFunction()) qFatal("%s", qPrintable(text));
    const QByteArray row = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    if (row == failedRow) return;
    failedRow = row;
    QTest::qFail(qPrintable("a nested loop: " + text), __FILE__, __LINE__);
}

// Runs as the test's application is made, before Qt Test starts.
void InstallLoopNet()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) qFatal("the loop net finds no event dispatcher");
    net = new LoopNet;
    qApp->installEventFilter(net);
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::awake, net, [] { net->Turn(); }, Qt::DirectConnection);
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, net, [] { net->Turn(); }, Qt::DirectConnection);
    TestApplication::onHandler = [](QObject *, QEvent *event) {
        if (net && QThread::currentThread() == net->thread()) net->Handler(event);
    };
    TestWaitHook = [](bool begins) {
        if (net && QThread::currentThread() == net->thread()) net->Wait(begins);
    };
}

} // namespace

QStringList LoopOffencesOf(const std::function<void()> &f)
{
    QStringList found;
    QStringList *const before = net->collect;
    net->collect = &found;
    f();
    net->collect = before;
    return found;
}

Q_COREAPP_STARTUP_FUNCTION(InstallLoopNet)
