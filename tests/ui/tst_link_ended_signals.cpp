// A link's worker reports from its own thread, so its last reports can still
// be on their way when the link has ended and the next one has started: the
// main window acts on the running link's reports only. One row per signal the
// main window binds to a worker, of a read-out link and of an upgrade link.
#include "UiTestHelpers.h"
#include "core/DataCommunication.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/UpgradeData.h"
#include "link/LinkController.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "widgets/AskLoop.h"
#include "widgets/QCustomProgressbar.h"

#include <QDirIterator>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using Emit = std::function<void(DataCommunication *)>;

struct Row
{
    const char *name;
    bool upgrade; // the ended link was a firmware transfer
    Emit report;
};

// Every signal bound in the main window (shell/Zentor.cpp, StartUSBComm and
// OpenUpdateHex_Usb_Connect), with arguments that would show if taken: a
// percentage no read-out reaches, a download.
const QList<Row> &Rows()
{
    static const QList<Row> rows{
        {"USB_Closed", false, [](DataCommunication *w) { emit w->USB_Closed(); }},
        {"reDataOver", false, [](DataCommunication *w) { emit w->reDataOver(); }},
        {"reLampDataOver", false, [](DataCommunication *w) { emit w->reLampDataOver(); }},
        {"dataRepaired", false, [](DataCommunication *w) { emit w->dataRepaired(1u, 1u, true); }},
        {"presetEmpty", false, [](DataCommunication *w) { emit w->presetEmpty(2); }},
        {"readOutAllData", false, [](DataCommunication *w) { emit w->readOutAllData(); }},
        {"showProcessBar", false, [](DataCommunication *w) { emit w->showProcessBar(); }},
        {"submitPersent", false, [](DataCommunication *w) { emit w->submitPersent(1); }},
        {"sendDownPresetFile down", false, [](DataCommunication *w) { emit w->sendDownPresetFile(true); }},
        {"sendDownPresetFile up", false, [](DataCommunication *w) { emit w->sendDownPresetFile(false); }},
        {"upgrade USB_Closed", true, [](DataCommunication *w) { emit w->USB_Closed(); }},
        {"upgrade submitPersent", true, [](DataCommunication *w) { emit w->submitPersent(1); }},
        {"upgrade showHexProcess", true, [](DataCommunication *w) { emit w->showHexProcess("x"); }},
        {"upgrade closeUpDateHex", true, [](DataCommunication *w) { emit w->closeUpDateHex(); }},
        {"upgrade ReOpenUSB", true, [](DataCommunication *w) { emit w->ReOpenUSB(); }},
    };
    return rows;
}

// Holds the processor's side of the next link until opened, so that the
// next link reports nothing of its own while the ended one's reports arrive.
// It opens by itself after a while: a faulty row that ends the link waits
// for its worker, which waits here.
struct Gate
{
    std::mutex m;
    std::condition_variable cv;
    bool closed = false;
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(5), [this] { return !closed; });
    }
    void Set(bool close)
    {
        {
            std::lock_guard<std::mutex> lock(m);
            closed = close;
        }
        cv.notify_all();
    }
};

// What the main window shows of a link's reports.
struct Seen
{
    int refreshed = 0, tuning = 0, source = 0, percent = 0;
    bool overlay = false;
    bool operator==(const Seen &o) const
    {
        return refreshed == o.refreshed && tuning == o.tuning && source == o.source && percent == o.percent &&
               overlay == o.overlay;
    }
};

char *toString(const Seen &s)
{
    return qstrdup(qPrintable(QString("refreshed %1, tuning generation %2, source %3, overlay %4 at %5")
                                  .arg(s.refreshed)
                                  .arg(s.tuning)
                                  .arg(s.source)
                                  .arg(s.overlay ? "shown" : "hidden")
                                  .arg(s.percent)));
}

} // namespace

class TestLinkEndedSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void everyBoundSignalHasARow();
    void endedLinksReportsChangeNothing_data();
    void endedLinksReportsChangeNothing();
};

// A signal bound in the main window without a row here would go unchecked.
void TestLinkEndedSignals::everyBoundSignalHasARow()
{
    QFile f(QStringLiteral(TRV_SOURCE_DIR "/shell/Zentor.cpp"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(f.readAll());
    QSet<QString> rows;
    for (const Row &r : Rows()) rows << QString(r.name).remove("upgrade ").section(' ', 0, 0);
    QRegularExpression bind(R"(Bind\(\s*\w+\s*,\s*&DataCommunication::(\w+))");
    int bound = 0;
    for (auto it = bind.globalMatch(source); it.hasNext(); ++bound) {
        const QString name = it.next().captured(1);
        QVERIFY2(rows.contains(name), qPrintable(name + " is bound in the main window and has no row"));
    }
    QVERIFY(bound > 0);
    // A plain connect would pass an ended link's reports on.
    const QRegularExpression plain(R"(\bconnect\s*\([^;]*DataCommunication::(\w+))");
    for (const char *folder : {"shell", "widgets", "eq", "channels", "setup", "tools", "sheet"}) {
        QDirIterator files(QStringLiteral(TRV_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile src(files.next());
            QVERIFY(src.open(QIODevice::ReadOnly));
            const QRegularExpressionMatch m = plain.match(QString::fromUtf8(src.readAll()));
            QVERIFY2(!m.hasMatch(), qPrintable(src.fileName() + ": " + m.captured(1) +
                                               " connected without LinkController::Bind"));
        }
    }
}

void TestLinkEndedSignals::endedLinksReportsChangeNothing_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < Rows().size(); ++i) QTest::newRow(Rows()[i].name) << i;
}

// The ended link's worker reports after the next link has started: nothing
// of it reaches the window, the next link or the installer.
void TestLinkEndedSignals::endedLinksReportsChangeNothing()
{
    QFETCH(int, row);
    const Row &r = Rows()[row];
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1; // a read-out does not start the guide
    SimProcessor sim;
    sim.setSystem(SysData);
    sim.setReportTimeUs(0);
    Gate gate;
    sim.setReportObserver([&gate](bool) { gate.Pass(); });
    SetHidTransportFactory([&] { return sim.makeTransport(); });
    Zentor w;
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    MsgCatcher msgs;
    QStringList loops;
    AskLoop::onOpen = [&loops](const QString &site, QWidget *window) {
        loops << site;
        if (window->objectName() != "QMsgBox") QTimer::singleShot(0, window, [window] { window->hide(); });
    };
    if (r.upgrade) {
        UpgradeDevList = QStringList{sim.path()};
        UpgradeDevIndex = 0;
        w.SLOT_UpData_Usb_ForUpgrade();
        w.OpenUpdateHex_Usb_Connect();
        QVERIFY(w.linkController()->Worker());
    } else {
        w.SLOT_AutoConnectUSB();
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);
    }
    QPointer<DataCommunication> ended = w.linkController()->Worker();
    QVERIFY(ended);

    // All in one turn of the GUI thread: the reports wait in its queue while
    // the link ends and the next one starts.
    std::thread reporter([&r, e = ended.data()] { r.report(e); });
    reporter.join();
    gate.Set(true);
    DataCommunication *next = nullptr;
    const auto seen = [&] {
        Seen s;
        s.refreshed = refreshed.count();
        s.tuning = TuningGeneration.load();
        s.overlay = w.loadOverlay()->isVisible();
        s.percent = w.loadOverlay()->indicator()->value();
        ModelLocker lock;
        s.source = CurSourceID;
        return s;
    };
    Seen before;
    const auto startNext = [&] {
        {
            ModelLocker lock;
            LampDataLength = LampDataCount;
            LampData[LampDataCount - 1] = CurSourceID + 1; // the playing source, as a level reply carries it
        }
        w.SLOT_AutoConnectUSB();
        next = w.linkController()->Worker();
        before = seen();
        loops.clear();
    };
    QStringList told; // what the end of the link itself says
    if (r.upgrade) {
        // An upgrade that ends unfinished says so, and that message's loop
        // delivers the reports: the next link starts as it opens (a
        // processor plugged in again while the message waits).
        AskLoop::onOpen = [&](const QString &site, QWidget *window) {
            loops << site;
            if (window->objectName() != "QMsgBox")
                QTimer::singleShot(0, window, [window] { window->hide(); });
            if (!next && site == "message") {
                startNext();
                told << window->findChild<QLabel *>("QMSG_content")->text();
            }
        };
        w.SLOT_USB_UnLink(false);
        QVERIFY2(next, "the end of an unfinished upgrade says nothing");
    } else {
        w.SLOT_USB_UnLink(false);
        QVERIFY(!USBConnected.load());
        startNext();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    QVERIFY(next && next != ended.data());
    QVERIFY2(USBConnected.load(), "the next link ended");
    QCOMPARE(w.linkController()->Worker(), next);
    QCOMPARE(seen(), before);
    QCOMPARE(loops, QStringList());
    QTRY_COMPARE(msgs.texts.size(), told.size());
    QCOMPARE(msgs.texts, told);
    // The running link's own read-out still ends as ever.
    gate.Set(false);
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > before.refreshed, 30000);
    QVERIFY(USBConnected.load());
    QCOMPARE(msgs.texts, told);
    AskLoop::onOpen = nullptr;
    sim.setReportObserver(nullptr);
    SetHidTransportFactory(nullptr);
}

QTEST_MAIN(TestLinkEndedSignals)
#include "tst_link_ended_signals.moc"
