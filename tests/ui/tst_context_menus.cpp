// A context menu that Qt runs by itself (a text box's own, a widget whose
// actions become one) runs QMenu::exec inside the press, a loop no helper
// sees. Every widget of every window is asked for its context menu as an
// installer would: a right click, the Menu key and Shift+F10 on it. The loop
// net reports any loop AskLoop did not open, with the widget that ran it.
#include "OpenWindows.h"
#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/Zentor.h"
#include "support/LoopNet.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "widgets/AskLoop.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <qpa/qwindowsysteminterface.h>

namespace {

// While an act runs, a popup Qt opens goes once its loop turns (the net has
// seen it by then).
struct PopupCloser
{
    QTimer timer;
    PopupCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            while (QWidget *p = QApplication::activePopupWidget()) p->close();
        });
        timer.start(5);
    }
};

QString NameOf(const QWidget *w)
{
    QString path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QString n = p->objectName().isEmpty() ? p->metaObject()->className() : p->objectName();
        path = path.isEmpty() ? n : n + "/" + path;
        if (p->isWindow()) break;
    }
    return QString("%1 %2").arg(w->metaObject()->className(), path);
}

// Asks every shown widget of the window for its context menu; what the net
// reports goes to problems, each with the widget and the way it was asked.
struct Sweeper
{
    QStringList problems;
    QSet<QString> kinds; // the classes met

    void Ask(QWidget *c, const char *how, const std::function<void()> &act)
    {
        const PopupCloser closer;
        const TestOwnWait own; // the test's events, wherever it sends them
        const QString name = NameOf(c);
        for (const QString &o : LoopOffencesOf(act)) problems << QString("%1 (%2): %3").arg(name, how, o);
    }

    void Sweep(QWidget *window)
    {
        if (!window || !window->isVisible()) return;
        const TestOwnWait own; // the test's events and waits, wherever it runs them
        // The keys reach the focused widget of the active window.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) problems << NameOf(window) + ": never active";
        QList<QPointer<QWidget>> all{window};
        for (QWidget *c : window->findChildren<QWidget *>()) all << c;
        for (const QPointer<QWidget> &c : all) {
            if (!c || !c->isVisible() || !c->isEnabled() || !window->isVisible() || qobject_cast<QMenu *>(c))
                continue;
            QWindow *handle = c->window()->windowHandle();
            if (!handle) continue;
            kinds << c->metaObject()->className();
            // Where a click reaches it: a widget scrolled out of sight is not asked.
            if (c->visibleRegion().isEmpty()) continue;
            const QPoint at = c->mapTo(c->window(), c->visibleRegion().boundingRect().center());
            if (!c->window()->rect().contains(at)) continue;
            Ask(c, "right click", [&] { QTest::mouseClick(handle, Qt::RightButton, {}, at); });
            if (!c || c->focusPolicy() == Qt::NoFocus) continue;
            // A closed popup leaves no window active here.
            if (QApplication::activeWindow() != c->window()) {
                c->window()->activateWindow();
                if (!QTest::qWaitForWindowActive(c->window(), 1000))
                    problems << NameOf(c->window()) + ": not active again";
            }
            c->setFocus(Qt::OtherFocusReason);
            if (!c->hasFocus()) continue;
            // The keys, and the request a desktop makes of the Menu key (the
            // offscreen platform makes none).
            Ask(c, "Menu key", [&] {
                QTest::keyClick(handle, Qt::Key_Menu);
                if (!c || !c->hasFocus()) return;
                const QPoint g = handle->mapToGlobal(at);
                QWindowSystemInterface::handleContextMenuEvent(handle, false, at, g, Qt::NoModifier);
                QWindowSystemInterface::flushWindowSystemEvents();
            });
            if (c && c->hasFocus())
                Ask(c, "Shift+F10", [&] { QTest::keyClick(handle, Qt::Key_F10, Qt::ShiftModifier); });
        }
    }
};

} // namespace

class TestContextMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void aBoxWithQtsMenuIsFound();
    void noWindowRunsAMenuOfQtsOwn();
};

// The sweep itself: a window with a box left with Qt's own context menu.
void TestContextMenus::aBoxWithQtsMenuIsFound()
{
    QWidget window;
    window.setObjectName("Plant");
    auto *box = new QSpinBox(&window);
    box->setObjectName("Box");
    auto *quiet = new QLineEdit(&window);
    quiet->setContextMenuPolicy(Qt::NoContextMenu);
    quiet->move(0, 40);
    window.resize(200, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setContextMenuPolicy(Qt::DefaultContextMenu); // Qt's menu, whatever polished the box
    Sweeper sweep;
    sweep.Sweep(&window);
    QVERIFY2(!sweep.problems.isEmpty(), "a box's own context menu went unseen");
    for (const QString &p : sweep.problems) QVERIFY2(p.contains(" Plant/Box"), qPrintable(p));
    QString hows;
    for (const QString &p : sweep.problems) hows += p.section('(', 1, 1).section(')', 0, 0) + ";";
    QVERIFY2(hows.contains("right click") && hows.contains("Menu key"), qPrintable(hows));
}

void TestContextMenus::noWindowRunsAMenuOfQtsOwn()
{
    InitDefaultData();
    WriteCloseGuideFlg(true);
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    MsgCatcher msgs;
    Sweeper sweep;
    // A window a loop runs is swept inside its loop, once, then closed; what
    // the sweep's clicks open in turn is closed unswept.
    QPointer<QWidget> opened;
    bool sweepNext = false;
    AskLoop::onOpen = [&](const QString &, QWidget *window) {
        QPointer<QWidget> m(window);
        const bool mine = sweepNext && !qobject_cast<QMenu *>(window) && window->objectName() != "QMsgBox";
        if (mine) sweepNext = false;
        QTimer::singleShot(0, qApp, [&sweep, &opened, m, mine] {
            if (!m) return;
            if (mine) {
                opened = m;
                sweep.Sweep(m);
            }
            if (m) m->hide();
        });
    };
    OpenEveryWindowBeside(w);
    QTRY_VERIFY(w.presetPane()->presetWindow());
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !qobject_cast<QMenu *>(top)) sweep.Sweep(top);

    // The windows that run their own loop, from the menus that open them.
    const QList<std::pair<const char *, std::function<void()>>> modal{
        {"installation sheet", [&] { emit w.form().QB_File_Menu->openCFP_Dlg(); }},
        {"mixer", [&] { emit w.form().QB_Option_Menu->openMixInput_Dlg(); }},
        {"advanced settings", [&] { emit w.form().QB_Option_Menu->openAdv_Dlg(); }},
        {"upgrade", [&] { emit w.form().QB_Option_Menu->openUpgradeDlg(); }},
        {"input links", [&] { emit w.form().QB_Option_Menu->openInLinkDlg(); }},
        {"output links", [&] { emit w.form().QB_Option_Menu->openOutLinkDlg(); }},
    };
    for (const auto &m : modal) {
        opened = nullptr;
        sweepNext = true;
        QList<QWidget *> before;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible()) before << top;
        m.second();
        QTRY_VERIFY(AskLoop::openSites().isEmpty());
        if (!sweepNext) {
            QVERIFY2(opened, m.first);
            continue;
        }
        // No loop of its own: a window beside the main window.
        sweepNext = false;
        int found = 0;
        QList<QPointer<QWidget>> tops;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top) && !qobject_cast<QMenu *>(top)) tops << top;
        for (const QPointer<QWidget> &t : tops) {
            if (!t) continue;
            ++found;
            sweep.Sweep(t);
            if (t) t->close();
        }
        QVERIFY2(found > 0, m.first);
    }
    AskLoop::onOpen = nullptr;
    // The boxes, the kind of widget this is about, were among those asked.
    QVERIFY2(sweep.kinds.contains("QLineEdit") && sweep.kinds.contains("NumSpin"),
             qPrintable(QStringList(sweep.kinds.values()).join(", ")));
    QVERIFY2(sweep.problems.isEmpty(), qPrintable(sweep.problems.join("\n")));
}

QTEST_MAIN(TestContextMenus)
#include "tst_context_menus.moc"
