// The windows that show the link or what the processor told follow it like
// the tuning: with the preset window, the About box, the master pane and the
// source windows open, a read-out, an unplug, a plug-in of the same processor
// and of another one, and a level reply with another playing source each
// leave every one of them showing what the model and the link hold now. What
// each should show is worked out from the model and the link, not from the
// window's own refresh; each window is also refreshed whole once and must not
// change.
#include "OpenWindows.h"
#include "PlugEvents.h"
#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/HidTransport.h"
#include "core/LinkState.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TimeLimits.h"
#include "setup/AudioMix.h"
#include "setup/AudioSetDlg.h"
#include "setup/MainGain_Dlg.h"
#include "setup/SetupSequence.h"
#include "shell/AboutDlg.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/Zentor.h"
#include "support/SimProcessor.h"
#include "tools/MCUPresetDlg.h"
#include "widgets/ModelView.h"
#include "widgets/myPushButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

QByteArray Levels(int playing)
{
    QByteArray l(LampDataCount, '\0');
    l[51] = char(playing);
    return l;
}

// A processor with presets named <prefix>1..6 and main source 0 (optical).
void Fill(SimProcessor &sim, const char *prefix, const QByteArray &id)
{
    Group_Data g;
    {
        ModelLocker lock;
        g = CurGroup;
    }
    sim.setGroup(0, g);
    for (int n = 1; n <= PresetCount; ++n) {
        Group_Data p = g;
        std::memset(p.Head.Name, 0, sizeof p.Head.Name);
        const QByteArray name = QByteArray(prefix) + QByteArray::number(n);
        std::memcpy(p.Head.Name, name.constData(), size_t(name.size()));
        sim.setGroup(n, p);
    }
    SYS_Data s = SysDataDefault;
    s.CloseGuideFlg = 1;
    s.MainSource = 0;
    s.MixSource = 255;
    for (auto &e : s.SourceEnable) e = 1;
    sim.setSystem(s);
    sim.setIdentification(id);
    sim.setReportTimeUs(0);
    sim.setLevels(Levels(0));
}

// What each window shows of the link and of what the processor told, unlike
// what the model and the link hold now.
QStringList UnlikeModelAndLink(Zentor &w, AboutDlg &about)
{
    QStringList out;
    auto expect = [&out](bool same, const QString &what) {
        if (!same) out << what;
    };
    bool linked;
    QString device, names[PresetCount];
    int playing, main;
    {
        ModelLocker lock;
        linked = USBConnected.load() != 0;
        device = DeviceVersion;
        for (int i = 0; i < PresetCount; ++i) names[i] = PresetNameText(UserGroup[i].Head.Name);
        playing = CurSourceID;
        main = SysData.MainSource;
    }
    if (MCUPreset_Load_Save_Dlg *p = w.presetPane()->presetWindow()) {
        for (int i = 0; i < PresetCount; ++i) {
            const QString caption = linked && !names[i].isEmpty() ? names[i] : QString("预置%1").arg(i + 1);
            const QString shown = p->findChild<QPushButton *>(QString("QB_UserID%1").arg(i + 1))->text();
            expect(shown == caption, QString("preset %1 shows %2, not %3").arg(i + 1).arg(shown, caption));
        }
    } else {
        out << "no preset window";
    }
    const QString version = about.findChild<QLabel *>("QLabel_About_DrivceVersion")->text();
    expect(version == (linked ? device : QString()), "About box shows " + version);
    const QString source = w.masterPanel()->findChild<QPushButton *>("QMain_Gain_Button")->text();
    expect(source == InCHName[playing], "master pane shows " + source);
    if (AudioSetDlg *d = w.setupSequence()->inputSourceDlg())
        for (int i = 0; i < d->sourceButtons().size(); ++i)
            expect(d->sourceButtons()[i]->isSelected() == (i == playing),
                   QString("source window: source %1").arg(i));
    if (AudioMix *m = w.setupSequence()->audioMixDlg()) {
        expect(m->ui.QRadio_COAX->isHidden() == (main == 0), "mix source window: coaxial");
        expect(m->ui.QRadio_OPT->isHidden() == (main == 1), "mix source window: optical");
    }
    return out;
}

// The texts and states of a window's buttons and labels.
QStringList Shown(QWidget *root)
{
    QStringList out;
    for (QWidget *c : root->findChildren<QWidget *>()) {
        if (auto *b = qobject_cast<myPushButton *>(c))
            out << QString("%1 %2 %3 %4")
                       .arg(c->objectName(), static_cast<QAbstractButton *>(b)->text())
                       .arg(b->isSelected())
                       .arg(b->isVisible());
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            out << QString("%1 %2 %3 %4")
                       .arg(c->objectName(), b->text())
                       .arg(b->isChecked())
                       .arg(b->isVisible());
        else if (auto *l = qobject_cast<QLabel *>(c))
            out << c->objectName() + " " + l->text();
    }
    return out;
}

} // namespace

class TestLinkViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void windowsFollowTheLink();
};

void TestLinkViews::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    QSettings(OrgName, "USB").clear();
}

void TestLinkViews::cleanup()
{
    SetHidTransportFactory(nullptr);
}

void TestLinkViews::windowsFollowTheLink()
{
    InitDefaultData();
    ShowGuideFlg = 0;
    SimProcessor a{"/dev/hidraw-simA", "1-1"};
    SimProcessor b{"/dev/hidraw-simB", "1-2"};
    Fill(a, "Preset", QByteArray(SimDefaultIdentification));
    Fill(b, "Other", QByteArray("TRV-M42-DSQ"));
    b.unplug();
    SetHidTransportFactory([&] { return SimProcessor::makeTransport({&a, &b}); });
    Zentor w;
    w.linkController()->SetTimeLimits(ProductionLimits);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy refreshed(&w, &Zentor::refreshed);
    const auto readOut = [&](int before) {
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() > before && !LinkReadingFlg.load(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w.loadOverlay()->isHidden(), 30000);
        QVERIFY(Drained(w));
    };
    w.SLOT_AutoConnectUSB();
    readOut(0);
    OpenEveryWindowBeside(w);
    AboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    MsgCatcher msgs; // the unplug's message
    struct Step
    {
        const char *what;
        std::function<void()> run;
    };
    const QList<Step> steps{
        {"read-out", [&] { w.SLOT_ReDataOver(true); }},
        {"unplug",
         [&] {
             a.unplug();
             Deliver(w, a.path(), false);
             QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
         }},
        {"plug-in of the same",
         [&] {
             const int n = refreshed.count();
             a.plugIn();
             Deliver(w, a.path(), true);
             readOut(n);
         }},
        {"level reply with another playing source",
         [&] {
             a.setLevels(Levels(1));
             QTRY_COMPARE_WITH_TIMEOUT(CurSourceID, 1, 30000);
         }},
        {"plug-in of another",
         [&] {
             a.unplug();
             Deliver(w, a.path(), false);
             QTRY_VERIFY_WITH_TIMEOUT(!USBConnected.load(), 30000);
             const int n = refreshed.count();
             b.plugIn();
             Deliver(w, b.path(), true);
             readOut(n);
         }},
    };
    for (const Step &s : steps) {
        s.run();
        QCoreApplication::processEvents(); // the change signal is delivered
        const QStringList unlike = UnlikeModelAndLink(w, about);
        QVERIFY2(unlike.isEmpty(), qPrintable(QString("after %1: %2").arg(s.what, unlike.join("; "))));
        for (ModelView *v : ModelView::Views()) {
            if (!v->viewWidget()->isVisible()) continue;
            const QStringList before = Shown(v->viewWidget());
            v->FollowModelChanges(ModelChangeSet::Everything());
            QVERIFY2(Shown(v->viewWidget()) == before,
                     qPrintable(QString("%1 after %2 was not up to date").arg(v->viewKind(), s.what)));
        }
    }
    // The other processor's names and identification are the ones shown now.
    QCOMPARE(about.findChild<QLabel *>("QLabel_About_DrivceVersion")->text(), QString("TRV-M42-DSQ"));
    QCOMPARE(w.presetPane()->presetWindow()->findChild<QPushButton *>("QB_UserID3")->text(),
             QString("Other3"));
}

QTEST_MAIN(TestLinkViews)
#include "tst_link_views.moc"
