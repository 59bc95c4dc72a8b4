/*
 * Checks the message box from two sides: QMsgBox built directly, to read its title, icon,
 * captions, timer and position, and ShowMsgBox, which opens a box and answers with a bool.
 * ShowMsgBox returns only once the box is closed, so those tests first register a handler with
 * OnNextModal that plays the user while the call is blocked. Data slots feed the rows to their
 * namesakes. The lock tests use the model lock from this thread, from a worker thread and from a
 * child process that runs ChildScenario.
 */
#include "shell/SetLanguage.h"
#include "ui/UiTestHelpers.h"
#include "widgets/QMsgBox.h"

#include "core/ModelLock.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QPushButton *Button(QWidget *box, const char *name)
{
    // Searches all descendants by object name and gives null if none matches, so the names used in
    // the tests have to equal those the box assigns.
    return box->findChild<QPushButton *>(name);
}

void SendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global point is computed from where the widget is at this moment. After a drag step has
    // moved the box, the same local point therefore maps to a different global one.
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestMsgBox : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other slots; the icon checks load their expected pictures from the theme
    // path.
    void initTestCase() { LoadDefaultTheme(); }

    void titleAndIconByKind_data();
    void titleAndIconByKind();
    void buttonSets_data();
    void buttonSets();
    void returnAcceptsEverySet_data();
    void returnAcceptsEverySet();
    void keypadEnterNeedsNextButton();
    void autoClose_data();
    void autoClose();
    void textIsPlain();
    void dragByTitleBand_data();
    void dragByTitleBand();
    void followsLanguage();
    void refusedUnderTheModelLock();
    void lockOfAnotherThreadIsNoObstacle();
};

void TestMsgBox::titleAndIconByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    // Kinds 0, 1, 7 and -1 share the warning title and icon: a number without a look of its own
    // falls back to the warning. No language is set here, so the Chinese titles rely on the one in
    // force at the start.
    QTest::newRow("0") << 0 << QString::fromUtf8("警告") << "MsgBox/Warn_ico";
    QTest::newRow("1") << 1 << QString::fromUtf8("警告") << "MsgBox/Warn_ico";
    QTest::newRow("2") << 2 << QString::fromUtf8("提示") << "MsgBox/Info_ico";
    QTest::newRow("3") << 3 << QString::fromUtf8("错误") << "MsgBox/Error_ico";
    QTest::newRow("4") << 4 << QString::fromUtf8("固件更新失败") << "MsgBox/Upgrade_fail";
    QTest::newRow("5") << 5 << QString::fromUtf8("固件更新成功") << "MsgBox/Upgrade_success";
    QTest::newRow("6") << 6 << QString::fromUtf8("USB连接已断开") << "MsgBox/CloseUSB";
    QTest::newRow("7") << 7 << QString::fromUtf8("警告") << "MsgBox/Warn_ico";
    QTest::newRow("-1") << -1 << QString::fromUtf8("警告") << "MsgBox/Warn_ico";
}

void TestMsgBox::titleAndIconByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    QMsgBox box(nullptr, "text", kind, 0, 0);
    QCOMPARE(box.windowTitle(), title);
    QCOMPARE(box.findChild<QLabel *>("QWidget_Title_Label")->text(), title);
    const QImage expected = QPixmap(ThemePath + icon).toImage();
    // Without this check a missing theme picture would give a null image, and a box that also
    // failed to load it would compare equal and pass.
    QVERIFY(!expected.isNull());
    QCOMPARE(box.findChild<QLabel *>("QMsg_ICON")->pixmap(Qt::ReturnByValue).toImage(), expected);
    QCOMPARE(box.findChild<QLabel *>("QMSG_content")->text(), QString("text"));
    QCOMPARE(box.size(), QSize(318, 204));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
}

void TestMsgBox::buttonSets_data()
{
    // Captions of skip, cancel, next; "-" hidden. Results of a click on each shown one.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    const QString ok = QString::fromUtf8("确定"), cancel = QString::fromUtf8("取消");
    QTest::newRow("0 OK") << 0 << QStringList{"-", "-", ok};
    QTest::newRow("1 Cancel OK") << 1 << QStringList{"-", cancel, ok};
    QTest::newRow("3 Ignore Cancel OK") << 3 << QStringList{QString::fromUtf8("忽略"), cancel, ok};
    QTest::newRow("4 No Yes") << 4 << QStringList{"-", QString::fromUtf8("否"), QString::fromUtf8("是")};
    QTest::newRow("6 Quit") << 6 << QStringList{QString::fromUtf8("退出"), "-", "-"};
    // An empty caption differs from "-": for the numbers 2, 5 and -1 all three buttons are visible
    // but carry no text.
    QTest::newRow("2 blank") << 2 << QStringList{"", "", ""};
    QTest::newRow("5 blank") << 5 << QStringList{"", "", ""};
    QTest::newRow("-1 blank") << -1 << QStringList{"", "", ""};
}

void TestMsgBox::buttonSets()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    const char *names[3] = {"QB_skip", "QB_cancel", "QB_next"};
    // A click closes the box, so each button gets a fresh one.
    for (int i = 0; i < 3; ++i) {
        QMsgBox box(nullptr, "question", 1, buttons, 0);
        box.show();
        QPushButton *b = Button(&box, names[i]);
        // A child counts as visible only while its window is shown, which is why show() comes
        // first.
        QCOMPARE(b->isVisible(), captions.at(i) != "-");
        if (captions.at(i) == "-") continue;
        QCOMPARE(b->text(), captions.at(i));
        QTest::mouseClick(b, Qt::LeftButton);
        // Only the right button accepts, whatever its caption.
        QCOMPARE(box.result(), i == 2 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The result of a QDialog starts at 0, the value of Rejected. For skip and cancel it is
        // the closed box that proves the click had an effect.
        QVERIFY(!box.isVisible());
    }
    // The close button in the title is tried once per set and rejects, even where the set shows no
    // cancel button.
    QMsgBox box(nullptr, "question", 1, buttons, 0);
    box.show();
    QTest::mouseClick(Button(&box, "QB_CloseDlg"), Qt::LeftButton);
    QCOMPARE(box.result(), int(QDialog::Rejected));
    QVERIFY(!box.isVisible());
}

void TestMsgBox::returnAcceptsEverySet_data()
{
    QTest::addColumn<int>("buttons");
    // Set 6 hides the right button and set 2 leaves it blank, yet Return accepts in both. Keypad
    // Enter behaves differently with set 6, see keypadEnterNeedsNextButton.
    for (int b : {0, 1, 2, 3, 4, 6}) QTest::newRow(qPrintable(QString::number(b))) << b;
}

void TestMsgBox::returnAcceptsEverySet()
{
    QFETCH(int, buttons);
    // Must be registered before ShowMsgBox, since nothing after that call runs until the box has
    // closed.
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    QVERIFY(ShowMsgBox("Return?", 1, buttons, 0));
}

void TestMsgBox::keypadEnterNeedsNextButton()
{
    // Set 4 shows the right button, so here keypad Enter accepts.
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier); });
    QVERIFY(ShowMsgBox("Enter?", 1, 4, 0));

    // Set 6 hides the right button: keypad Enter does nothing, the box stays.
    bool stillOpen = false;
    OnNextModal([&](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        QuietFor(50);
        stillOpen = w->isVisible();
        // Skip is the button that set 6 shows. With an auto-close time of 0 nothing else would end
        // the box, and the ShowMsgBox call below would never return.
        QTest::mouseClick(Button(w, "QB_skip"), Qt::LeftButton);
    });
    QVERIFY(!ShowMsgBox("Enter?", 1, 6, 0));
    QVERIFY(stillOpen);

    // Escape rejects when it reaches the box.
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(!ShowMsgBox("Escape?", 1, 1, 0));
}

void TestMsgBox::autoClose_data()
{
    QTest::addColumn<int>("msec");
    QTest::addColumn<bool>("closesItself");
    QTest::newRow("brief notice") << 2200 << true;
    QTest::newRow("stays open") << 0 << false;
    // Qt refuses a negative timer with a warning, yet a QTimer started with
    // one still reports itself active: the box must not start it at all.
    QTest::newRow("negative starts no timer") << -1 << false;
    QTest::newRow("very negative") << -2200 << false;
}

void TestMsgBox::autoClose()
{
    QFETCH(int, msec);
    QFETCH(bool, closesItself);
    {
        // This box is never shown, so the check pins that the constructor already starts the
        // timer. The time counts from there, not from the moment the box appears.
        QMsgBox box(nullptr, "notice", 2, 0, msec);
        QCOMPARE(box.autoCloseTimer().isActive(), closesItself);
        if (closesItself) {
            QVERIFY(box.autoCloseTimer().isSingleShot());
            QCOMPARE(box.autoCloseTimer().interval(), msec);
        }
    }
    if (closesItself) {
        // Not before its time from a stamp taken before the box exists; not
        // long after it from one taken once it is up, its timer running.
        QElapsedTimer beforeBox, shown;
        OnNextModal([&](QWidget *w) {
            shown.start();
            // With 2200 ms this fires 32200 ms after the box is up, so a box that stays open fails
            // the upper limit below instead of hanging the run. Passing w as context drops the
            // call if the box is destroyed earlier.
            QTimer::singleShot(msec + 30000, w, &QWidget::close); // ends a box that never closes itself
        });
        beforeBox.start();
        // Closing by timer counts as a rejection, hence false. For 2200 ms the lower limit that
        // follows is 2200 * 95 / 100 - 20 = 2070 ms.
        QVERIFY(!ShowMsgBox("notice", 2, 0, msec));
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(beforeBox.elapsed() >= msec * 95 / 100 - 20,
                 qPrintable(QString::number(beforeBox.elapsed())));
        // The stamp stays invalid if the handler never ran, and its elapsed time would then mean
        // nothing.
        QVERIFY(shown.isValid());
        QVERIFY2(shown.elapsed() < msec + 2000, qPrintable(QString::number(shown.elapsed())));
        return;
    }
    bool open = false;
    // For 0 and negative times the box must still be open after the wait; the click on the right
    // button then ends it, so ShowMsgBox returns true.
    OnNextModal([&](QWidget *w) {
        QuietFor(400);
        open = w->isVisible();
        QTest::mouseClick(Button(w, "QB_next"), Qt::LeftButton);
    });
    QVERIFY(ShowMsgBox("question", 1, 0, msec));
    QVERIFY(open);
}

void TestMsgBox::textIsPlain()
{
    QMsgBox box(nullptr, "<b>File</b> a&b.jssh", 2, 0, 0);
    auto *content = box.findChild<QLabel *>("QMSG_content");
    // This is the check that matters for display: text() returns the string as set in any format,
    // while a label that detects rich text would swallow the tags.
    QCOMPARE(content->textFormat(), Qt::PlainText);
    QCOMPARE(content->text(), QString("<b>File</b> a&b.jssh"));
}

void TestMsgBox::dragByTitleBand_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("title band") << 10 << int(Qt::LeftButton) << true;
    // The band covers rows 0 to 24. The move goes 20 rows further down, to 44, so the press alone
    // decides whether a drag begins.
    QTest::newRow("last row of the band") << 24 << int(Qt::LeftButton) << true;
    QTest::newRow("below the band") << 25 << int(Qt::LeftButton) << false;
    QTest::newRow("right button") << 10 << int(Qt::RightButton) << false;
}

void TestMsgBox::dragByTitleBand()
{
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(bool, moves);
    QMsgBox box(nullptr, "drag", 2, 0, 0);
    box.move(100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Read after the window is exposed, because the window system may have placed it elsewhere
    // than at 100,100.
    const QPoint start = box.pos();
    const auto b = Qt::MouseButton(button);
    SendMouse(&box, QEvent::MouseButtonPress, QPoint(50, y), b, b);
    SendMouse(&box, QEvent::MouseMove, QPoint(80, y + 20), Qt::NoButton, b);
    SendMouse(&box, QEvent::MouseButtonRelease, QPoint(80, y + 20), b, Qt::NoButton);
    // With the box at 100,100 and y = 10, the press is at global 150,110 and the move at 180,130,
    // so the box shifts by 30,20. The release then maps to 210,150 and must not shift it again.
    QCOMPARE(box.pos(), moves ? start + QPoint(30, 20) : start);
    // After the release a move without buttons does nothing.
    SendMouse(&box, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    QCOMPARE(box.pos(), moves ? start + QPoint(30, 20) : start);
}

void TestMsgBox::followsLanguage()
{
    // One box lives through both switches: an open box has to change its title and captions
    // itself, not only pick the language when built.
    QMsgBox box(nullptr, "question", 2, 1, 0);
    SetLanguage::instance()->setLanguage(1);
    QCOMPARE(box.windowTitle(), QString("Tips"));
    QCOMPARE(Button(&box, "QB_cancel")->text(), QString("Cancel"));
    SetLanguage::instance()->setLanguage(2);
    QCOMPARE(box.windowTitle(), QString::fromUtf8("提示"));
    QCOMPARE(Button(&box, "QB_next")->text(), QString::fromUtf8("确定"));
}

void TestMsgBox::refusedUnderTheModelLock()
{
    // A box opened under the model lock would stop the link for as long as it
    // stays open: the check aborts there (in a child process of the test).
    const ChildResult r = RunChild("box-under-lock");
    // An empty string means the child stopped the way the check demands; anything else is the
    // failure message.
    const QString problem = LockCheckProblem(r, "ShowMsgBox");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Taken and given back: the box works as always.
    {
        // The inner scope releases the lock before the box is opened.
        ModelLocker lock;
    }
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    QVERIFY(ShowMsgBox("after the lock", 1, 4, 0));
}

void TestMsgBox::lockOfAnotherThreadIsNoObstacle()
{
    // Only this thread's hold counts: the worker may hold the lock meanwhile.
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::thread worker([&] {
        // Declared before the lock on m, so it is destroyed last and the model lock stays held
        // until the worker ends. Waiting on cv releases m only.
        ModelLocker lock;
        std::unique_lock<std::mutex> l(m);
        held = true;
        cv.notify_all();
        cv.wait(l, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> l(m);
        // Without this wait the box could open before the worker has the lock, and the test would
        // prove nothing. The predicate also covers a notification that came before the wait.
        cv.wait(l, [&] { return held; });
    }
    // Results are stored and checked only after join(). A failing QVERIFY returns from the
    // function, and destroying a std::thread that is still joinable terminates the program.
    const bool heldHere = ModelLockHeldHere();
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    const bool accepted = ShowMsgBox("while the worker holds the lock", 1, 4, 0);
    {
        std::lock_guard<std::mutex> l(m);
        // Set under m, so the worker cannot miss the change between testing its predicate and
        // going to sleep.
        release = true;
    }
    cv.notify_all();
    worker.join();
    QVERIFY(!heldHere);
    QVERIFY(accepted);
}

namespace {

// Runs in the child process. The name has to match the one given to RunChild; an unknown name
// returns 2, which keeps it apart from a normal end with 0.
int ChildScenario(const QString &name)
{
    if (name == "box-under-lock") {
        ModelLocker lock;
        // Without the check the box would close itself after 300 ms and the child end normally.
        ShowMsgBox("under the lock", 2, 0, 300);
        return 0;
    }
    return 2;
}

} // namespace

TRV_QTEST_MAIN_WITH_CHILD(TestMsgBox, ChildScenario)
#include "tst_msgbox.moc"
