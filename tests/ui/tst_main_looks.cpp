// The main window as an installer sees it: the menu buttons let go of their
// highlight once their menu closes, Tab shows where the focus is, and the
// large analyzer opens over the main window.
#include "SheetTestModel.h"
#include "UiTestHelpers.h"
#include "channels/CH_Map_Button.h"
#include "channels/OutputDlg.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "shell/SetLanguage.h"
#include "shell/Theme.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "tools/RTADlg.h"
#include "widgets/WindowState.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

std::unique_ptr<Zentor> MainWindow()
{
    InitDefaultData();
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
    }
    ShowGuideFlg = 0;
    auto w = std::make_unique<Zentor>();
    w->show();
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    return w;
}

} // namespace

class TestMainLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    }
    void cleanup()
    {
        RTALargeMode = 0;
        SetLanguage::instance()->setLanguage(2);
    }
    void menuButtonsLetGoOfTheHighlight_data();
    void menuButtonsLetGoOfTheHighlight();
    void largeAnalyzerOpensOverTheMainWindow();
    void tabShowsTheFocus_data();
    void tabShowsTheFocus();
};

// Every stop of Tab in the main window looks different while it holds the
// focus, in both themes.
void TestMainLooks::tabShowsTheFocus_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("default theme") << 0;
    QTest::newRow("KX theme") << 1;
}

void TestMainLooks::tabShowsTheFocus()
{
    QFETCH(int, theme);
    int32_t id = theme;
    applyThemeStyle(id);
    auto w = MainWindow();
    QVERIFY(w);
    QSet<QWidget *> seen;
    QStringList unmarked;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Tab);
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        if (seen.contains(f)) break;
        seen << f;
        // The panes' scroll areas are no stop of Tab; now and then, under load,
        // the focus still passes through them on its way to their pane.
        if (f->inherits("QAbstractScrollArea")) continue;
        const QImage focused = f->grab().toImage();
        f->clearFocus();
        const QImage plain = f->grab().toImage();
        f->setFocus(Qt::TabFocusReason);
        if (focused == plain) unmarked << f->metaObject()->className() + QString("#") + f->objectName();
    }
    QVERIFY(seen.size() > 4);
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(", ")));
    if (theme == 0) {
        QWidget *strip = nullptr;
        for (QWidget *x : w->findChildren<QWidget *>("InputDlg"))
            if (!strip && x->visibleRegion().boundingRect().height() == x->height()) strip = x;
        QVERIFY(strip);
        strip->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(strip->hasFocus());
        MaybeSaveGrab(w.get(), "Zentor_focus");
    }
    id = 0;
    applyThemeStyle(id);
}

void TestMainLooks::menuButtonsLetGoOfTheHighlight_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lang");
    for (const char *b : {"QB_File_Menu", "QB_Option_Menu"}) {
        QTest::addRow("%s, Chinese", b) << b << 2;
        QTest::addRow("%s, English", b) << b << 1;
    }
    // A strip's role menu.
    QTest::newRow("output role") << "output role" << 2;
}

// The pointer on the button opens its menu, then leaves the button while the
// menu is open and closes it from elsewhere; the button never hears of the
// leave (as on a real X server, where the menu held the pointer).
void TestMainLooks::menuButtonsLetGoOfTheHighlight()
{
    QFETCH(QString, button);
    QFETCH(int, lang);
    SetLanguage::instance()->setLanguage(lang);
    auto w = MainWindow();
    QVERIFY(w);
    QPushButton *b =
        button == "output role" ? w->outputStrip(0)->RoleButton() : w->findChild<QPushButton *>(button);
    QVERIFY(b && b->isVisible() && b->isEnabled());
    const bool title = button.startsWith("QB_");
    const QColor hover("#232f3a");
    const QPoint inside = b->rect().center();
    QCursor::setPos(b->mapToGlobal(inside));
    QTest::mouseMove(b, inside);
    QTRY_VERIFY(b->underMouse());
    if (title) QVERIFY(CountColour(b->grab().toImage(), hover, 2) > 0);
    bool opened = false;
    QPointer<QTimer> watch = OnNextPopup([&](QMenu *m) {
        opened = true;
        QCursor::setPos(w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)));
        m->close();
    });
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, inside);
    delete watch;
    QVERIFY(opened);
    b->setAttribute(Qt::WA_UnderMouse, true); // the leave that never came
    QTRY_VERIFY(!b->underMouse());
    if (!title) return;
    QTRY_COMPARE(CountColour(b->grab().toImage(), hover, 2), 0);
    MaybeSaveGrab(w->findChild<QWidget *>("QLOGO")->parentWidget(),
                  QString("title_%1_%2").arg(button, lang == 2 ? "zh" : "en"));
}

// The large analyzer is a window of its own: it opens over the main window
// and on its screen, not at the screen's corner.
void TestMainLooks::largeAnalyzerOpensOverTheMainWindow()
{
    auto w = MainWindow();
    QVERIFY(w);
    w->move(40, 30);
    QTRY_VERIFY(w->analyzer());
    RTALargeMode = 1;
    w->SLOT_Build_RTA_Windows();
    QWidget *rta = w->analyzer();
    QVERIFY(rta && rta->isWindow());
    QTRY_VERIFY(rta->isVisible());
    const QRect at = rta->frameGeometry();
    QVERIFY2(w->frameGeometry().contains(at),
             qPrintable(QString("analyzer at %1,%2").arg(at.x()).arg(at.y())));
    QVERIFY(w->screen()->availableGeometry().contains(at));
    RTALargeMode = 0;
    w->SLOT_Build_RTA_Windows();
}

QTEST_MAIN(TestMainLooks)
#include "tst_main_looks.moc"
