// The program's start: the language from the setting or the system locale,
// and the first-run guide. Each case starts the program in a child process of
// its own (this executable again), with its own settings folder and locale,
// since the system locale is read once per process.
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/AudioSetDlg.h"
#include "setup/SetupSequence.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/Startup.h"
#include "shell/Zentor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace {

Zentor *MainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *z = qobject_cast<Zentor *>(w)) return z;
    return nullptr;
}

void Report(const char *key, qint64 value)
{
    std::printf("%s=%lld\n", key, static_cast<long long>(value));
    std::fflush(stdout);
}

// The child: the settings the case asks for, the start sequence (no splash,
// no connection attempt), then what it made of them, and when the guide came.
int RunChild(int argc, char **argv)
{
    InitDefaultData();
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TRV_START_LANG"))
        WriteLangSetting(qEnvironmentVariableIntValue("TRV_START_LANG"));
    if (qEnvironmentVariableIsSet("TRV_START_GUIDE_CLOSED"))
        WriteCloseGuideFlg(qEnvironmentVariableIntValue("TRV_START_GUIDE_CLOSED") != 0);
    StartOptions options;
    options.splash = false;
    options.autoConnect = false;
    StartProgram(app, options);
    QElapsedTimer sinceStart;
    sinceStart.start();
    Zentor *w = MainWindow();
    Report("window", w != nullptr);
    if (!w) return 1;
    Report("lang", LangType);
    Report("english",
           QCoreApplication::translate("CH_Map_Button", "前左高频") == QLatin1String("FL-Tweeter"));
    Report("storedLang", ReadLangSetting());
    // The options menu greys out the language in use: it agrees with the texts.
    const QString englishEntry = QCoreApplication::translate("OptionsMenuBtn", "英文");
    for (QAction *a : w->findChildren<OptionsMenuBtn *>().value(0)->findChildren<QAction *>())
        if (a->text() == englishEntry) Report("englishEntryEnabled", a->isEnabled());
    Report("shown", w->isVisible());
    {
        ModelLocker lock;
        Report("closeGuide", SysData.CloseGuideFlg);
    }
    // The guide runs its own loop: report from inside it and end there.
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [w, &sinceStart] {
        AudioSetDlg *guide = w->setupSequence()->guidePage();
        if (!guide || !guide->isVisible()) return;
        Report("guideAfterMs", sinceStart.elapsed());
        Report("shownWithGuide", w->isVisible());
        ::_exit(0);
    });
    poll->start(5);
    const int quietMs = qEnvironmentVariableIntValue("TRV_START_WAIT_MS");
    QTimer::singleShot(quietMs, &app, [] {
        Report("guideAfterMs", -1);
        ::_exit(0);
    });
    return app.exec();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void languageAndGuide_data();
    void languageAndGuide();
};

void TestStartup::languageAndGuide_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("lang");        // the stored "Lang"; invalid: absent
    QTest::addColumn<QVariant>("guideClosed"); // the stored "CloseGuideFlg"; invalid: absent
    QTest::addColumn<int>("langType");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("guide");
    const QVariant absent;
    QTest::newRow("no Lang, C locale: English") << "C" << absent << QVariant(true) << 1 << true << false;
    QTest::newRow("no Lang, Chinese locale: Chinese")
        << "zh_CN.UTF-8" << absent << QVariant(true) << 2 << false << false;
    QTest::newRow("Lang 2 beats an English locale")
        << "C" << QVariant(2) << QVariant(true) << 2 << false << false;
    QTest::newRow("Lang 1 beats a Chinese locale")
        << "zh_CN.UTF-8" << QVariant(1) << QVariant(true) << 1 << true << false;
    QTest::newRow("first run: no CloseGuideFlg") << "C" << QVariant(2) << absent << 2 << false << true;
    QTest::newRow("CloseGuideFlg false") << "C" << QVariant(2) << QVariant(false) << 2 << false << true;
    // A value outside the setting's choices (a damaged or newer settings
    // file) is its default: the locale's language.
    QTest::newRow("Lang 3, C locale: English") << "C" << QVariant(3) << QVariant(true) << 1 << true << false;
    QTest::newRow("Lang 3, Chinese locale: Chinese")
        << "zh_CN.UTF-8" << QVariant(3) << QVariant(true) << 2 << false << false;
    QTest::newRow("Lang -1, Chinese locale: Chinese")
        << "zh_CN.UTF-8" << QVariant(-1) << QVariant(true) << 2 << false << false;
}

void TestStartup::languageAndGuide()
{
    QFETCH(QString, locale);
    QFETCH(QVariant, lang);
    QFETCH(QVariant, guideClosed);
    QFETCH(int, langType);
    QFETCH(bool, english);
    QFETCH(bool, guide);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath("config") && QDir(home.path()).mkpath("run"));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TRV_START_CHILD", "1");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.remove("LANGUAGE");
    env.remove("LC_MESSAGES");
    if (lang.isValid()) env.insert("TRV_START_LANG", lang.toString());
    if (guideClosed.isValid()) env.insert("TRV_START_GUIDE_CLOSED", guideClosed.toBool() ? "1" : "0");
    // With the guide: long enough for a busy machine. Without: time for a guide to come if it wrongly would.
    env.insert("TRV_START_WAIT_MS", guide ? "20000" : "1000");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QMap<QString, qint64> got;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0) got[QString::fromLatin1(line.left(eq))] = line.mid(eq + 1).toLongLong();
    }
    QCOMPARE(got.value("window"), 1);
    QCOMPARE(got.value("lang"), qint64(langType));
    QCOMPARE(got.value("english"), qint64(english));
    QCOMPARE(got.value("englishEntryEnabled", -1), qint64(!english));
    // The language taken from the locale is not written back.
    const bool choice = lang.isValid() && lang.toInt() >= 0 && lang.toInt() <= 2;
    QCOMPARE(got.value("storedLang"), choice ? lang.toLongLong() : 0);
    QCOMPARE(got.value("closeGuide"), qint64(guide ? 0 : 1));
    // A first run keeps the window hidden and opens the guide 300 ms later.
    QCOMPARE(got.value("shown"), qint64(!guide));
    if (guide) {
        QVERIFY2(got.value("guideAfterMs") >= 280, qPrintable(QString::number(got.value("guideAfterMs"))));
        QCOMPARE(got.value("shownWithGuide"), 0);
    } else {
        QCOMPARE(got.value("guideAfterMs", -2), -1);
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TRV_START_CHILD")) return RunChild(argc, argv);
    TestApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
