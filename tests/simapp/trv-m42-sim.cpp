// The real program against a simulated processor, for looking at it without
// the hardware. Not installed.
//   trv-m42-sim [--grab FILE] [--english]
// --grab writes a PNG of the main window once the processor has been read out,
// then quits.
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/SharedState.h"
#include "platform/DeviceWatcher.h"
#include "shell/SetLanguage.h"
#include "shell/Startup.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"

#include <QApplication>
#include <QMetaObject>
#include <QSettings>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    InitDefaultData();
    QApplication app(argc, argv);
    QString grabFile;
    bool english = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--grab" && i + 1 < args.size()) grabFile = args[++i];
        if (args[i] == "--english") english = true;
    }

    // A processor that holds the program's defaults and has run the guide
    // (no guide in the sim program: the window shows at once).
    SysData.CloseGuideFlg = 1;
    SimProcessor sim;
    sim.setReportTimeUs(200);
    sim.setGroup(0, CurGroup);
    for (int g = 1; g <= PresetCount; ++g) sim.setGroup(g, CurGroup);
    sim.setSystem(SysData);
    sim.setMusic(true); // the analyzer, the lamps and the source label move
    SetHidTransportFactory([&sim] { return sim.makeTransport(); });

    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    if (english) QSettings(OrgName, "Setting").setValue("Lang", 1);

    StartOptions options;
    options.splash = false;
    StartProgram(app, options);
    sim.setPresenceObserver([&](const QString &path, bool arrived) {
        QMetaObject::invokeMethod(&app, [path, arrived] {
            if (!MainDlgPtr) return;
            DeviceWatcher::Event e;
            e.kind = arrived ? DeviceWatcher::Event::Arrived : DeviceWatcher::Event::Removed;
            e.node = path;
            e.idsKnown = true;
            e.isProcessor = true;
            MainDlgPtr->deviceWatcher()->deliver(e);
        });
    });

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
