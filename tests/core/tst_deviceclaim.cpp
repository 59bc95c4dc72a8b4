// Device claims between objects and between processes. The second process is
// this test binary itself, started with TRV_CLAIM_HELPER naming a path: it
// claims it, says whether it got it, and holds it until its stdin closes.
#include "platform/DeviceClaim.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

[[maybe_unused]] const int HelperMode = [] {
    const char *path = std::getenv("TRV_CLAIM_HELPER");
    if (!path) return 0;
    DeviceClaim claim;
    const bool ok = claim.claim(QString::fromLocal8Bit(path));
    std::fputs(ok ? "claimed\n" : "busy\n", stdout);
    std::fflush(stdout);
    char buf[16];
    while (::read(0, buf, sizeof buf) > 0) {}
    claim.release();
    std::_Exit(0);
}();

// Unique per run, so that parallel runs do not meet in the runtime folder.
QString TestPath(const char *name)
{
    return QStringLiteral("/dev/hidraw-claimtest-%1-%2").arg(QCoreApplication::applicationPid()).arg(name);
}

class Helper
{
public:
    explicit Helper(const QString &path)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRV_CLAIM_HELPER"), path);
        proc.setProcessEnvironment(env);
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start(QCoreApplication::applicationFilePath(), QStringList());
    }
    ~Helper()
    {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }
    QByteArray answer()
    {
        if (!proc.waitForStarted(5000)) return "not started";
        while (!proc.canReadLine())
            if (!proc.waitForReadyRead(5000)) return "no answer";
        return proc.readLine().trimmed();
    }
    bool endNormally()
    {
        proc.closeWriteChannel();
        return proc.waitForFinished(5000) && proc.exitStatus() == QProcess::NormalExit;
    }
    bool crash()
    {
        proc.kill(); // SIGKILL: no destructor, no release
        return proc.waitForFinished(5000);
    }

private:
    QProcess proc;
};

} // namespace

class TestDeviceClaim : public QObject
{
    Q_OBJECT
private slots:
    void withinOneProcess();
    void lookingNeverTakes();
    void plantedLinkIsNotFollowed();
    void unstorableClaimDoesNotBlock();
    void anotherCopyHoldsThePath();
    void crashedCopyLeavesNoClaim();
};

void TestDeviceClaim::withinOneProcess()
{
    const QString p = TestPath("a"), q = TestPath("b");
    DeviceClaim a, b;
    QVERIFY(!a.claim(QString()));
    QVERIFY(a.claim(p));
    QVERIFY(a.claim(p)); // again: still ours
    QCOMPARE(a.claimedPath(), p);
    QVERIFY(!a.isClaimedByOther(p));
    QVERIFY(b.isClaimedByOther(p));
    QVERIFY(!b.claim(p));
    QCOMPARE(b.claimedPath(), QString());
    QVERIFY(!b.isClaimedByOther(q));
    QVERIFY(b.claim(q));

    // Claiming another path gives up the first.
    QVERIFY(a.claim(TestPath("c")));
    QVERIFY(!b.isClaimedByOther(p));
    QVERIFY(b.claim(p)); // b gave up q for p
    QVERIFY(!a.isClaimedByOther(q));
    b.release();
    QVERIFY(!a.isClaimedByOther(p));
    {
        DeviceClaim scoped;
        QVERIFY(scoped.claim(p));
        QVERIFY(a.isClaimedByOther(p));
    }
    QVERIFY(!a.isClaimedByOther(p)); // released by the destructor
}

void TestDeviceClaim::lookingNeverTakes()
{
    // Another copy asking whether a path is free must not make our claim of
    // that free path fail at the same moment.
    const QString p = TestPath("probe");
    std::atomic<bool> done{false};
    std::thread prober([&] {
        DeviceClaim other;
        while (!done) other.isClaimedByOther(p);
    });
    DeviceClaim mine;
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        if (!mine.claim(p)) ++refused;
        mine.release();
    }
    done = true;
    prober.join();
    QCOMPARE(refused, 0);
}

void TestDeviceClaim::plantedLinkIsNotFollowed()
{
    // A link in place of the lock file must not get some other file truncated.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("victim"));
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    const QString p = TestPath("link");
    const QString lock = DeviceClaim::LockFileFor(p);
    QFile::remove(lock);
    QVERIFY(QFile::link(target, lock));
    DeviceClaim mine;
    mine.claim(p);
    mine.release();
    QFile::remove(lock);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep"));
}

void TestDeviceClaim::unstorableClaimDoesNotBlock()
{
    // The claim cannot be written (here a folder where its file would be, as
    // a read-only runtime folder would do for any user): the path counts as
    // free and opening goes on.
    const QString p = TestPath("unstorable");
    const QString lock = DeviceClaim::LockFileFor(p);
    QFile::remove(lock);
    QVERIFY(QDir().mkpath(lock));
    DeviceClaim mine;
    QVERIFY(mine.claim(p));
    QCOMPARE(mine.claimedPath(), p);
    DeviceClaim other;
    QVERIFY(!other.isClaimedByOther(p));
    mine.release();
    QCOMPARE(mine.claimedPath(), QString());
    QVERIFY(QDir(lock).removeRecursively());
}

void TestDeviceClaim::anotherCopyHoldsThePath()
{
    const QString p = TestPath("other");
    DeviceClaim mine;
    {
        Helper other(p);
        QCOMPARE(other.answer(), QByteArray("claimed"));
        QVERIFY(mine.isClaimedByOther(p));
        QVERIFY(!mine.claim(p));
        QVERIFY(mine.claim(TestPath("second"))); // the next processor is free
        QVERIFY(other.endNormally());
    }
    QVERIFY(!mine.isClaimedByOther(p));
    QVERIFY(mine.claim(p));
    // Now the other copy is the one kept off.
    Helper late(p);
    QCOMPARE(late.answer(), QByteArray("busy"));
}

void TestDeviceClaim::crashedCopyLeavesNoClaim()
{
    const QString p = TestPath("crash");
    Helper other(p);
    QCOMPARE(other.answer(), QByteArray("claimed"));
    DeviceClaim mine;
    QVERIFY(!mine.claim(p));
    QVERIFY(other.crash());
    QVERIFY(QFile::exists(DeviceClaim::LockFileFor(p))); // the file is left behind ...
    QVERIFY(!mine.isClaimedByOther(p));                  // ... but holds nobody off
    QVERIFY(mine.claim(p));
}

QTEST_GUILESS_MAIN(TestDeviceClaim)
#include "tst_deviceclaim.moc"
