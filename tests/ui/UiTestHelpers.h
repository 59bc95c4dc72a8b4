// Small helpers of the widget tests.
#pragma once

#include "core/GlobalStrings.h"
#include "core/TimeLimits.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "support/WindowTestChecks.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>

// Under ThreadSanitizer, several times slower again, a long table of main
// window rows plays a sample of them: TRV_ROW_STRIDE=n (set by CTest in that
// build only) keeps the first row and every n-th after it. A stride prime to
// the count of a table's inner column still reaches every value of it.
class RowSample
{
public:
    bool keep() { return m_index++ % m_stride == 0; }

private:
    int m_index = 0;
    int m_stride = std::max(1, qEnvironmentVariableIntValue("TRV_ROW_STRIDE"));
};

// Loads the resources and the default theme, as the program does at start.
inline void LoadDefaultTheme()
{
    InitUiResources();
    int32_t id = 0;
    applyThemeStyle(id);
}

// The production limits with the loading overlay's watchdog far off: an
// overlay gone within a generous wait was closed by its transfer's last step,
// not by the watchdog.
inline TimeLimits FarOverlayWatchdog()
{
    TimeLimits t = ProductionLimits;
    t.OverlayWatchdogMs = 120000;
    return t;
}

// Runs action on the next modal window that opens (a message box, a warning)
// from inside its own event loop, once that window is active (shortcuts and
// keys need it). A window that is still open after timeoutMs is rejected, so
// that a failing test ends instead of hanging; the limit is generous, as it
// only ends a test that has failed. A poll never outlives the test (and data
// row) that armed it, or it would take the next one's window.
inline void OnNextModal(std::function<void(QWidget *)> action, int timeoutMs = 30000)
{
    auto *poll = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    const QByteArray test = QTest::currentTestFunction(), row = QTest::currentDataTag();
    QObject::connect(poll, &QTimer::timeout, [poll, action, elapsed, timeoutMs, test, row]() {
        // Ticks, not the clock: a slow window (a sanitizer build, a busy
        // machine) blocks the loop while it is built, and that is no waiting.
        *elapsed += 10;
        if (test != QTest::currentTestFunction() || row != QTest::currentDataTag()) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (*elapsed > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            if (modal) modal->close();
            return;
        }
        if (!modal || !modal->isVisible()) return;
        if (QApplication::activeWindow() != modal) {
            QApplication::setActiveWindow(modal);
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start(10);
}

// Number of pixels of img within tolerance of colour.
inline int CountColour(const QImage &img, const QColor &colour, int tolerance = 8)
{
    int n = 0;
    const QImage rgb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = QColor::fromRgba(rgb.pixel(x, y));
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

// Bounding box of the pixels where a and b differ (null when equal).
inline QRect DiffBox(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int j = 0; j < std::min(x.height(), y.height()); ++j)
        for (int i = 0; i < std::min(x.width(), y.width()); ++i)
            if (x.pixel(i, j) != y.pixel(i, j)) box |= QRect(i, j, 1, 1);
    return box;
}

// A wheel turn over the middle of w. Returns whether w took it: an ignored
// turn goes on to the parent (the pane scrolls).
inline bool SendWheel(QWidget *w, int delta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    e.ignore();
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// Saves a grab for a look by eye when TRV_SAVE_GRABS names a folder.
inline void MaybeSaveGrab(QWidget *w, const QString &name)
{
    const QByteArray dir = qgetenv("TRV_SAVE_GRABS");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// What a picture of the window would show wrong: an empty or one-colour
// picture, a shown control (not a label) that sticks out of its parent
// (outside a scroll area's contents), a one-line label whose text does not
// fit. Empty: none.
inline QStringList LookProblems(QWidget *w)
{
    QStringList problems;
    const QImage img = w->grab().toImage();
    if (img.isNull() || img.size() != w->size() * img.devicePixelRatio())
        problems << "no picture";
    else if (img.width() > 1 && img.height() > 1) {
        const QRgb first = img.pixel(0, 0);
        bool uniform = true;
        for (int y = 0; y < img.height() && uniform; y += 7)
            for (int x = 0; x < img.width() && uniform; x += 7) uniform = img.pixel(x, y) == first;
        if (uniform) problems << "one colour";
    }
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || c->isWindow()) continue;
        bool scrolled = false;
        for (QWidget *p = c->parentWidget(); p && p != w && !scrolled; p = p->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea *>(p) != nullptr;
        QWidget *parent = c->parentWidget();
        auto *label = qobject_cast<QLabel *>(c);
        // A pixel or two of a control's own margin may pass its parent's edge;
        // a label is judged by its text.
        if (!label && !scrolled && parent && !parent->rect().adjusted(-2, -2, 2, 2).contains(c->geometry()))
            problems << QString("%1 (%2,%3 %4x%5) outside %6 (%7x%8)")
                            .arg(c->objectName())
                            .arg(c->x())
                            .arg(c->y())
                            .arg(c->width())
                            .arg(c->height())
                            .arg(parent->objectName())
                            .arg(parent->width())
                            .arg(parent->height());
        if (label && !label->wordWrap() && !label->text().isEmpty() && !label->text().contains('\n') &&
            !Qt::mightBeRichText(label->text()) &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width() + 1)
            problems << QString("%1 clips \"%2\"").arg(label->objectName(), label->text());
    }
    return problems;
}

// Checks that abort (the model-lock checks) run in a child process: the test
// binary started again with "--child <scenario>". A test file that has such
// scenarios ends with TRV_QTEST_MAIN_WITH_CHILD(TestClass, function), where
// function(scenario) runs one under a QApplication and returns the exit code.
constexpr const char *ChildFlag = "--child";

struct ChildResult
{
    bool crashed = false; // ended by a signal (qFatal aborts)
    int exitCode = -1;
    QString errors; // what it wrote to stderr
};

inline ChildResult RunChild(const QString &scenario, int timeoutMs = 20000)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildFlag), scenario});
    ChildResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.errors = "did not end within the time";
        return r;
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// What is wrong with a child that ran a nested event loop under the model
// lock at where (empty: nothing). With the checks built in (every build but
// Release) it must abort naming the place; without them log it and go on.
inline QString LockCheckProblem(const ChildResult &r, const QString &where)
{
    const QString message = where + " runs a nested event loop while this thread holds the model lock";
    if (!r.errors.contains(message)) return "no lock message; stderr: " + r.errors;
#ifdef TRV_LOCK_CHECKS
    if (!r.crashed) return QString("did not abort (exit code %1)").arg(r.exitCode);
#else
    if (r.crashed || r.exitCode != 0) return "logged, but did not go on";
#endif
    return QString();
}

inline int RunChildScenario(int argc, char **argv, int (*scenario)(const QString &))
{
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none); // an expected abort leaves no core file
    QApplication app(argc, argv);
    LoadDefaultTheme();
    return scenario(QString::fromLocal8Bit(argv[2]));
}

#define TRV_QTEST_MAIN_WITH_CHILD(TestObject, scenario)                                                      \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        if (argc > 2 && qstrcmp(argv[1], ChildFlag) == 0) return RunChildScenario(argc, argv, scenario);     \
        QTEST_MAIN_IMPL(TestObject)                                                                          \
    }

// A window or menu closed as the installer closes it: its close button, else
// Escape's reject, else the window system's close.
inline void CloseWindow(QWidget *m)
{
    if (qobject_cast<QMenu *>(m)) {
        m->close();
        return;
    }
    for (const char *name : {"QB_CloseDlg", "btnMenu_Close"}) {
        auto *b = m->findChild<QPushButton *>(name);
        if (b && b->isVisibleTo(m)) {
            b->click();
            return;
        }
    }
    if (auto *d = qobject_cast<QDialog *>(m))
        d->reject();
    else
        m->close();
}

// Answers every message box of the program as it opens and keeps its text:
// Yes (true) or close for each box in turn, close when none is left.
class MsgCatcher : public QObject
{
public:
    MsgCatcher()
    {
        connect(&poll, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "QMsgBox" || !w->isVisible() || handled.contains(w)) continue;
                handled.append(w);
                texts << w->findChild<QLabel *>("QMSG_content")->text();
                const bool yes = !answers.isEmpty() && answers.takeFirst();
                auto *button = w->findChild<QPushButton *>(yes ? "QB_next" : "QB_CloseDlg");
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            }
        });
        poll.start(5);
    }
    QStringList texts;
    QList<bool> answers;

private:
    QTimer poll;
    QList<QPointer<QWidget>> handled;
};
