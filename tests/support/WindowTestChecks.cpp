// Linked into every window test: at the end of each test function (and each
// data row) that passed, the model must hold only values within its range
// table (core/ModelRanges.h). An edit path that writes beyond a range, a
// linked channel that follows without its clamp, a file or reply taken
// unchecked: whatever window test reaches it fails, without listing tests.
//
// Qt Test has no hook of its own after a test's cleanup(); a logger is told
// of each passed row right after it, before the next row's init() resets the
// model. The failure is reported on that row.
//
// Also: a message box that nobody answers waits for ever, and a test that met
// one it did not expect stood still until CTest's limit. A box of the program
// still open UnansweredBoxMs after it showed fails the running test with its
// text and is closed, so the test goes on to its end. Every way the tests
// answer boxes (MsgCatcher, the modal sweep, a next-modal handler) does so
// within milliseconds; a box that closes by itself is gone by then.
#include "support/WindowTestChecks.h"

#include "core/Defaults.h"
#include "core/ModelRanges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QtTest/private/qabstracttestlogger_p.h>
#include <QtTest/private/qtestlog_p.h>
#include <QtTest/private/qtestresult_p.h>

namespace {

// The test function and data row that left the model out of range on purpose.
QByteArray onPurpose;

QByteArray CurrentRow()
{
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

class ModelRangeCheck : public QAbstractTestLogger
{
public:
    // Writes nothing: the test's own logger reports the failure.
    ModelRangeCheck() : QAbstractTestLogger("/dev/null") {}

    void enterTestFunction(const char *) override {}
    void leaveTestFunction() override {}
    void addIncident(IncidentTypes type, const char *, const char *, int) override
    {
        if (type != Pass && type != BlacklistedPass) return;
        // Before the first test the model is not loaded yet; after the last
        // one each test has been checked.
        const QByteArray function = QTest::currentTestFunction();
        if (function == "initTestCase" || function == "cleanupTestCase") return;
        if (onPurpose == CurrentRow()) return;
        QString where;
        if (ModelInRange(&where)) return;
        const QByteArray text =
            "the model holds a value beyond its range at the end of this test: " + where.toUtf8();
        QTestResult::addFailure(text.constData(), __FILE__, __LINE__);
    }
    void addBenchmarkResult(const QBenchmarkResult &) override {}
    void addMessage(MessageTypes, const QString &, const char *, int) override {}
};

constexpr int UnansweredBoxMs = 5000;

class UnansweredBoxCheck : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType() || o->objectName() != QLatin1String("QMsgBox"))
            return false;
        auto *box = static_cast<QWidget *>(o);
        if (!box->isWindow()) return false;
        QTimer::singleShot(UnansweredBoxMs, this, [box = QPointer<QWidget>(box)] {
            if (!box || !box->isVisible()) return;
            const QLabel *content = box->findChild<QLabel *>(QStringLiteral("QMSG_content"));
            const QByteArray text = "an unexpected message box stayed open " +
                                    QByteArray::number(UnansweredBoxMs / 1000) + " s unanswered: \"" +
                                    (content ? content->text().toUtf8() : QByteArray()) + '"';
            QTestResult::addFailure(text.constData(), __FILE__, __LINE__);
            if (auto *close = box->findChild<QAbstractButton *>(QStringLiteral("QB_CloseDlg")))
                close->click();
            else
                box->close();
        });
        return false;
    }
};

// Runs when the test's application object is made, before Qt Test starts.
// The model starts as the program's does, from its defaults: a test that
// never loads it is checked against a model the program could have.
void InstallModelRangeCheck()
{
    InitDefaultData();
    QTestLog::addLogger(new ModelRangeCheck); // Qt Test deletes its loggers
    auto *boxes = new UnansweredBoxCheck;
    boxes->setParent(qApp);
    qApp->installEventFilter(boxes);
}

} // namespace

void ModelOutOfRangeOnPurpose()
{
    onPurpose = CurrentRow();
}

Q_COREAPP_STARTUP_FUNCTION(InstallModelRangeCheck)
