// The real program against a simulated processor, for looking at it without
// the hardware. Not installed.
//   trv-m42-sim [--grab FILE] [--english] [--bus ADDRESS]
// --grab writes a PNG of the main window once the processor has been read out,
// then quits. Each copy prints the address of the bus its processor is served
// on; --bus makes a second copy that runs to that processor instead of its own.
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/SharedState.h"
#include "platform/DeviceWatcher.h"
#include "shell/SetLanguage.h"
#include "shell/Startup.h"
#include "shell/Zentor.h"
#include "support/SimBus.h"
#include "support/SimProcessor.h"
#include "support/TestTuning.h"

#include <QApplication>
#include <QMetaObject>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    InitDefaultData();
    QApplication app(argc, argv);
    QString grabFile, busAddress;
    bool english = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--grab" && i + 1 < args.size()) grabFile = args[++i];
        if (args[i] == "--english") english = true;
        if (args[i] == "--bus" && i + 1 < args.size()) busAddress = args[++i];
    }

    // A processor that holds the program's defaults and has run the guide
    // (no guide in the sim program: the window shows at once).
    TestSysData().CloseGuideFlg = 1;
    SimProcessor sim;
    sim.setReportTimeUs(200);
    sim.setGroup(0, CurGroup);
    for (int g = 1; g <= PresetCount; ++g) sim.setGroup(g, CurGroup);
    sim.setSystem(SysData);
    sim.setMusic(true); // the analyzer, the lamps and the source label move
    std::unique_ptr<SimBus> bus;
    if (busAddress.isEmpty()) {
        SetHidTransportFactory([&sim] { return sim.makeTransport(); });
        bus = std::make_unique<SimBus>(QList<SimProcessor *>{&sim});
        std::printf("bus %s\n", qPrintable(bus->address()));
        std::fflush(stdout);
    } else {
        sim.unplug(); // this copy's own stays out of it
        SetHidTransportFactory([busAddress] { return SimBus::connect(busAddress); });
    }
    const auto deliver = [](const QString &path, bool arrived) {
        if (!MainDlgPtr) return;
        DeviceWatcher::Event e;
        e.kind = arrived ? DeviceWatcher::Event::Arrived : DeviceWatcher::Event::Removed;
        e.node = path;
        e.idsKnown = true;
        e.isProcessor = true;
        MainDlgPtr->deviceWatcher()->deliver(e);
    };

    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    if (english) QSettings(OrgName, "Setting").setValue("Lang", 1);

    StartOptions options;
    options.splash = false;
    StartProgram(app, options);
    sim.setPresenceObserver([&](const QString &path, bool arrived) {
        if (busAddress.isEmpty()) QMetaObject::invokeMethod(&app, [=] { deliver(path, arrived); });
    });
    // A copy on another's bus sees the processor come and go by looking.
    std::unique_ptr<HidTransport> watch;
    QSet<QString> present;
    QTimer poll;
    if (!busAddress.isEmpty()) {
        watch = SimBus::connect(busAddress);
        for (const HidDeviceInfo &d : watch->enumerate(0, 0)) present.insert(d.path);
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            QSet<QString> now;
            for (const HidDeviceInfo &d : watch->enumerate(0, 0)) now.insert(d.path);
            for (const QString &gone : present - now) deliver(gone, false);
            for (const QString &node : now - present) deliver(node, true);
            present = now;
        });
        poll.start(10);
    }

    if (!grabFile.isEmpty()) {
        QObject::connect(MainDlgPtr, &Zentor::refreshed, &app, [&] {
            if (!USBConnected.load()) return;
            QTimer::singleShot(500, &app, [&] {
                const bool ok = MainDlgPtr->grab().save(grabFile);
                std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(grabFile));
                app.exit(ok ? 0 : 1);
            });
        });
        QTimer::singleShot(20000, &app, [&] {
            std::printf("no read-out within 20 s\n");
            app.exit(2);
        });
    }
    return app.exec();
}
