// The program on a real X server with a window manager (Xvfb and openbox):
// it starts with the guide, a frameless dialog moves through the window
// manager and Qt knows where it stands, the main window minimises and comes
// back from the window manager, a set-up page opens over it and leaves it
// shown and active, the window carries the program's icon, and the main
// window looks as it does offscreen. Skipped where no X server can start.
//
// The test runs itself a second time as the program ("--xchild <folder>") on
// the xcb platform; the child drives real pointer input with xdotool, reads
// the window manager's view with xprop and prints what it saw as key=value
// lines.
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "shell/LoadDisplayDlg.h"
#include "shell/Startup.h"
#include "shell/Zentor.h"
#include "support/Waits.h"
#include "ui/UiTestHelpers.h"
#include "widgets/QCustomProgressbar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <functional>

namespace {

constexpr const char *XChildFlag = "--xchild";

// ---- the child: the program under X -------------------------------------------

QString Run(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString WinId(QWidget *w)
{
    return QString::number(w->winId());
}

// "Normal" or "Iconic", as the window manager keeps it in WM_STATE.
QString WmState(QWidget *w)
{
    const QString out = Run("xprop", {"-id", WinId(w), "WM_STATE"});
    if (out.contains("Iconic")) return "Iconic";
    if (out.contains("Normal")) return "Normal";
    return "none";
}

// Where the X server has the window (its client area, on the root).
QPoint XPosition(QWidget *w)
{
    const QString out = Run("xdotool", {"getwindowgeometry", WinId(w)});
    const QRegularExpressionMatch m = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(out);
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-10000, -10000);
}

void Pointer(const QStringList &args)
{
    Run("xdotool", args);
}

// Steps polled every 20 ms; each returns true when it is done. A step that
// does not finish within its time ends the run with its name.
class Script : public QObject
{
public:
    struct Step
    {
        QString name;
        std::function<bool()> done;
        int limitMs = 15000;
    };

    explicit Script(QList<Step> steps) : steps(std::move(steps))
    {
        connect(&tick, &QTimer::timeout, this, &Script::poll);
        tick.start(20);
        clock.start();
    }

    static void Report(const QString &key, const QVariant &value)
    {
        std::printf("%s=%s\n", qPrintable(key), qPrintable(value.toString()));
        std::fflush(stdout);
    }

private:
    void poll()
    {
        if (busy) return;
        busy = true;
        while (at < steps.size() && steps[at].done()) {
            std::fprintf(stderr, "step %s: %lld ms\n", qPrintable(steps[at].name), clock.elapsed());
            ++at;
            clock.restart();
        }
        if (at == steps.size()) {
            tick.stop();
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        } else if (clock.elapsed() > steps[at].limitMs) {
            Report("failedAt", steps[at].name);
            std::fflush(stdout);
            std::_Exit(3);
        }
        busy = false;
    }

    QList<Step> steps;
    int at = 0;
    bool busy = false;
    QTimer tick;
    QElapsedTimer clock;
};

QWidget *ModalNamed(const char *className)
{
    QWidget *m = QApplication::activeModalWidget();
    if (!m || !m->inherits(className) || !m->windowHandle() || !m->windowHandle()->isExposed())
        return nullptr;
    return m;
}

int RunXChild(int argc, char **argv)
{
    const QString out = QString::fromLocal8Bit(argv[2]);
    InitDefaultData();
    QApplication app(argc, argv);
    StartProgram(app, StartOptions{false, false});
    auto *main = static_cast<Zentor *>(MainDlgPtr);

    QPointer<QWidget> page;
    QPoint before, target;
    QElapsedTimer wait;
    auto pause = [&wait](int ms) {
        return [&wait, ms] {
            if (!wait.isValid()) wait.start();
            if (wait.elapsed() < ms) return false;
            wait.invalidate();
            return true;
        };
    };
    // Runs from its own timer: a button that opens a modal loop must not hold
    // the script's timer inside its click.
    auto clickLater = [](QWidget *w, const char *name) {
        QPointer<QPushButton> b = w->findChild<QPushButton *>(name);
        if (!b) return false;
        QTimer::singleShot(0, b, [b] { b->click(); });
        return true;
    };

    QList<Script::Step> steps;
    steps << Script::Step{"guide", [&] {
                              page = ModalNamed("AudioSetDlg");
                              if (!page || WmState(page) != "Normal") return false;
                              Script::Report("guide", main->isHidden() ? 1 : 0);
                              const QString icon = Run("xprop", {"-id", WinId(page), "_NET_WM_ICON"});
                              QStringList sizes;
                              for (auto m = QRegularExpression("Icon \\((\\d+) x \\d+\\)").globalMatch(icon);
                                   m.hasNext();)
                                  sizes << m.next().captured(1);
                              Script::Report("iconSizes", sizes.join(' '));
                              return true;
                          }};
    steps << Script::Step{"press title", [&] {
                              // Where Qt and the server have the page before the pointer came (for the log).
                              Script::Report("guideAt", QString("qt %1,%2 x %3,%4")
                                                            .arg(page->mapToGlobal(QPoint()).x())
                                                            .arg(page->mapToGlobal(QPoint()).y())
                                                            .arg(XPosition(page).x())
                                                            .arg(XPosition(page).y()));
                              // Where the server has the page, as a user sees it.
                              const QPoint g = XPosition(page) + QPoint(page->width() / 3, 10);
                              target = g + QPoint(120, 80);
                              Pointer({"mousemove", QString::number(g.x()), QString::number(g.y())});
                              Pointer({"mousedown", "1"});
                              return true;
                          }};
    steps << Script::Step{"settle", pause(150)};
    // The pointer is in: Qt must know where the window manager put the page.
    steps << Script::Step{"entered", [&] {
                              Script::Report("enteredQtAgrees",
                                             page->mapToGlobal(QPoint()) == XPosition(page) ? 1 : 0);
                              before = page->pos();
                              return true;
                          }};
    steps << Script::Step{"start drag", [&] {
                              const QPoint g = target - QPoint(120, 80);
                              Pointer({"mousemove", QString::number(g.x() + 6), QString::number(g.y() + 4)});
                              return true;
                          }};
    steps << Script::Step{"dragging", pause(300)};
    steps << Script::Step{
        "drag", [&] {
            Pointer({"mousemove", QString::number(target.x()), QString::number(target.y())});
            return true;
        }};
    steps << Script::Step{"dragged", pause(300)};
    steps << Script::Step{"release", [&] {
                              Pointer({"mouseup", "1"});
                              return true;
                          }};
    steps << Script::Step{"moved", [&] {
                              if (page->pos() == before) return false;
                              if (!wait.isValid()) wait.start();
                              if (wait.elapsed() < 300) return false; // settled
                              wait.invalidate();
                              // The window follows the pointer from where the window manager
                              // took the drag over (within the first few pixels).
                              const QPoint d = page->pos() - before;
                              Script::Report("moveDelta", QString("%1,%2").arg(d.x()).arg(d.y()));
                              Script::Report("movedWithPointer",
                                             std::abs(d.x() - 120) <= 8 && std::abs(d.y() - 80) <= 8 ? 1 : 0);
                              Script::Report("qtAgrees",
                                             page->mapToGlobal(QPoint()) == XPosition(page) ? 1 : 0);
                              return true;
                          }};
    steps << Script::Step{"close guide", [&] { return clickLater(page, "QB_CloseDlg"); }};
    steps << Script::Step{"main shown", [&] {
                              if (QApplication::activeModalWidget() || main->isHidden()) return false;
                              return WmState(main) == "Normal";
                          }};
    steps << Script::Step{"minimise", [&] { return clickLater(main, "btnMenu_Min"); }};
    steps << Script::Step{"minimised", [&] {
                              if (WmState(main) != "Iconic") return false;
                              Script::Report("iconic", 1);
                              return true;
                          }};
    // A task-bar click: the window manager restores and activates the window.
    steps << Script::Step{"restore", [&] {
                              Run("xdotool", {"windowactivate", WinId(main)});
                              return true;
                          }};
    steps << Script::Step{"restored", [&] {
                              if (WmState(main) != "Normal") return false;
                              Script::Report("restored", 1);
                              return true;
                          }};
    steps << Script::Step{"open page", [&] { return clickLater(main, "QB_SetInputType"); }};
    steps << Script::Step{"page up", [&] {
                              page = ModalNamed("HiAUX_SelectDlg");
                              if (!page) return false;
                              Script::Report("mainUnderPage", WmState(main));
                              return true;
                          }};
    steps << Script::Step{"close page", [&] { return clickLater(page, "QB_CloseDlg"); }};
    steps << Script::Step{"back", [&] {
                              if (QApplication::activeModalWidget()) return false;
                              if (WmState(main) != "Normal" || !main->isActiveWindow()) return false;
                              Script::Report("afterPage", main->isMinimized() ? "minimised" : "normal");
                              return true;
                          }};
    steps << Script::Step{"still", pause(600)}; // the strips' late re-layout after the page (500 ms)
    steps << Script::Step{"grab", [&] {
                              Script::Report("windowIcon",
                                             QApplication::windowIcon().availableSizes().size());
                              main->grab().save(out + "/x11.png");
                              Script::Report("grab", out + "/x11.png");
                              return true;
                          }};
    // The loading overlay without a compositing manager: the window under it
    // is dimmed, not painted over black. Compared on the screen itself.
    double plain = 0;
    auto meanLight = [](const QImage &img, const QRect &r) {
        double sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) sum += qGray(img.pixel(x, y));
        return sum / (r.width() * r.height());
    };
    const QRect probe(0, 0, 460, 200); // the input strips' top, away from the ring
    steps << Script::Step{"overlay", [&] {
                              plain = meanLight(main->grab().toImage(), probe);
                              LoadDisplayDlg *o = main->loadOverlay();
                              o->setCoveredWindow(main);
                              o->SetShadeRect(main->geometry());
                              o->setMaxRange(1000);
                              o->setPersent(1);
                              return true;
                          }};
    steps << Script::Step{"overlay shown", [&] {
                              LoadDisplayDlg *o = main->loadOverlay();
                              if (!o->windowHandle() || !o->windowHandle()->isExposed()) return false;
                              return pause(200)();
                          }};
    steps << Script::Step{
        "overlay seen", [&] {
            const QImage screen = main->screen()->grabWindow(0).toImage();
            const double dimmed = meanLight(screen, probe.translated(XPosition(main)));
            Script::Report("overlayDims", QString::number(dimmed / std::max(1.0, plain), 'f', 2));
            screen.save(out + "/x11-overlay.png");
            const QRect ring =
                main->loadOverlay()->indicator()->geometry().translated(XPosition(main->loadOverlay()));
            Script::Report("ringShown", meanLight(screen, ring) > 1 ? 1 : 0);
            main->loadOverlay()->hide();
            return true;
        }};
    // A menu button opened with the pointer, its menu closed by a click
    // elsewhere: the button lets go of its highlight.
    for (const char *name : {"QB_File_Menu", "QB_Option_Menu"}) {
        const QString key = QString::fromLatin1(name);
        steps << Script::Step{key + " open", [&, name] {
                                  auto *b = main->findChild<QPushButton *>(name);
                                  const QPoint g = XPosition(main) + b->mapTo(main, b->rect().center());
                                  Pointer({"mousemove", QString::number(g.x()), QString::number(g.y())});
                                  Pointer({"click", "1"});
                                  return true;
                              }};
        steps << Script::Step{key + " menu", [&] {
                                  auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                                  if (!m || !m->isVisible()) return false;
                                  // Down into the menu, then away to close it with a click.
                                  const QPoint g = XPosition(m) + QPoint(m->width() / 2, m->height() - 8);
                                  Pointer({"mousemove", QString::number(g.x()), QString::number(g.y())});
                                  return true;
                              }};
        steps << Script::Step{key + " in menu", pause(300)};
        steps << Script::Step{key + " away", [&] {
                                  const QPoint g =
                                      XPosition(main) + QPoint(main->width() / 2, main->height() / 2);
                                  Pointer({"mousemove", QString::number(g.x()), QString::number(g.y())});
                                  Pointer({"click", "1"});
                                  return true;
                              }};
        steps << Script::Step{key + " closed", [&] {
                                  if (QApplication::activePopupWidget()) return false;
                                  return pause(400)();
                              }};
        steps << Script::Step{key + " look", [&, name, key] {
                                  auto *b = main->findChild<QPushButton *>(name);
                                  Script::Report(key + "Hover", b->underMouse() ? 1 : 0);
                                  Script::Report(key + "Lit",
                                                 CountColour(b->grab().toImage(), QColor("#232f3a"), 2));
                                  return true;
                              }};
    }
    Script script(steps);
    return app.exec();
}

// ---- the parent: an X server, a window manager, the child ------------------------

class XSession
{
public:
    ~XSession()
    {
        for (QProcess *p : {&wm, &server}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    // Empty when the server and the window manager run, else why not.
    QString start(const QString &dir)
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QString("%1 is not installed (scripts/setup installs it)").arg(tool);
        for (int n = 90 + int(QCoreApplication::applicationPid() % 400); n < 1000; n += 7) {
            if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
                continue;
            server.start("Xvfb", {QString(":%1").arg(n), "-screen", "0", "1366x768x24", "-dpi", "96",
                                  "-nolisten", "tcp", "-noreset"});
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 10000 && server.state() != QProcess::NotRunning &&
                   !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
                server.waitForFinished(50);
            if (server.state() == QProcess::NotRunning) continue; // taken meanwhile: the next one
            display = QString(":%1").arg(n);
            break;
        }
        if (display.isEmpty()) return "no X server could start";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        const QString ready = dir + "/wm-ready";
        wm.setProcessEnvironment(env);
        wm.start("openbox", {"--sm-disable", "--startup", "touch " + ready});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && wm.state() != QProcess::NotRunning && !QFile::exists(ready))
            wm.waitForFinished(50);
        if (!QFile::exists(ready)) return "openbox did not start on " + display;
        return QString();
    }

    QString display;

private:
    QProcess server;
    QProcess wm;
};

} // namespace

class TestDesktopX11 : public QObject
{
    Q_OBJECT
private slots:
    void underWindowManager();
};

void TestDesktopX11::underWindowManager()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    XSession x;
    const QString why = x.start(dir.path());
    if (!why.isEmpty()) QSKIP(qPrintable("no real X server: " + why));

    // A fresh user: the first run, with the guide.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home/config"));
    QDir().mkpath(dir.filePath("home/config"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(XChildFlag), dir.path()});
    // Meanwhile the same window offscreen (the settings say the guide has run).
    WriteCloseGuideFlg(true);
    InitDefaultData();
    StartProgram(*qApp, StartOptions{false, false});
    QWidget *main = MainDlgPtr;
    QVERIFY(main);
    QTRY_VERIFY(main->isVisible());
    QuietFor(300);
    const QImage off = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
    delete main;
    const bool ended = child.waitForFinished(120000);
    if (!ended) child.kill();
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    qInfo().noquote() << "the program under X said:\n" + said;
    QMap<QString, QString> seen;
    for (const QString &line : said.split('\n', Qt::SkipEmptyParts))
        seen[line.section('=', 0, 0)] = line.section('=', 1);
    QVERIFY2(ended && child.exitCode() == 0 && !seen.contains("failedAt"),
             qPrintable(QString("the program under X stopped at \"%1\" (exit %2)\n%3\n%4")
                            .arg(seen.value("failedAt"))
                            .arg(child.exitCode())
                            .arg(said, errors.right(3000))));

    QCOMPARE(seen.value("guide"), QString("1")); // the first run: the guide alone
    // The window manager has the program's icon, from 16 px up.
    const QStringList sizes = seen.value("iconSizes").split(' ');
    QVERIFY2(sizes.contains("16") && sizes.contains("32") && sizes.contains("48"),
             qPrintable(sizes.join(' ')));
    QCOMPARE(seen.value("enteredQtAgrees"), QString("1"));
    QCOMPARE(seen.value("movedWithPointer"), QString("1")); // moved by the drag, not thrown to a corner
    QCOMPARE(seen.value("qtAgrees"), QString("1"));         // Qt knows where the window stands
    QCOMPARE(seen.value("iconic"), QString("1"));
    QCOMPARE(seen.value("restored"), QString("1"));
    QCOMPARE(seen.value("mainUnderPage"), QString("Normal")); // the page opens over the window
    QCOMPARE(seen.value("afterPage"), QString("normal"));     // shown and active after the page
    QVERIFY(seen.value("windowIcon").toInt() >= 8);
    // The overlay dims the window by its 0.6 shade (about 0.4 of the light left), never black.
    const double dims = seen.value("overlayDims").toDouble();
    QVERIFY2(dims > 0.25 && dims < 0.6, qPrintable(seen.value("overlayDims")));
    QCOMPARE(seen.value("ringShown"), QString("1"));
    for (const char *name : {"QB_File_Menu", "QB_Option_Menu"}) {
        QCOMPARE(seen.value(QString(name) + "Hover"), QString("0"));
        QCOMPARE(seen.value(QString(name) + "Lit"), QString("0"));
    }

    const QImage onX = QImage(seen.value("grab")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!onX.isNull());
    QCOMPARE(onX.size(), off.size());
    int differ = 0;
    for (int y = 0; y < off.height(); ++y)
        for (int x0 = 0; x0 < off.width(); ++x0) {
            const QRgb a = off.pixel(x0, y), b = onX.pixel(x0, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) >
                60)
                ++differ;
        }
    const double share = double(differ) / (off.width() * off.height());
    if (!qEnvironmentVariableIsEmpty("TRV_SAVE_GRABS")) {
        const QString to = qEnvironmentVariable("TRV_SAVE_GRABS");
        off.save(to + "/desktop-offscreen.png");
        onX.save(to + "/desktop-x11.png");
        QFile::remove(to + "/desktop-x11-overlay.png");
        QFile::copy(dir.filePath("x11-overlay.png"), to + "/desktop-x11-overlay.png");
    }
    QVERIFY2(share < 0.01, qPrintable(QString("%1 % of the pixels differ from the offscreen window; box %2")
                                          .arg(share * 100, 0, 'f', 2)
                                          .arg(QString("%1,%2 %3x%4")
                                                   .arg(DiffBox(off, onX).x())
                                                   .arg(DiffBox(off, onX).y())
                                                   .arg(DiffBox(off, onX).width())
                                                   .arg(DiffBox(off, onX).height()))));
}

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], XChildFlag) == 0) return RunXChild(argc, argv);
    QTEST_MAIN_IMPL(TestDesktopX11)
}

#include "tst_desktop_x11.moc"
