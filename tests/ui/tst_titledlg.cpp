// Header rows above the input and output strips: lock refusals, the link
// settings they own, the USB button, column alignment, texts and looks.
#include "UiTestHelpers.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/ChannelOps.h"
#include "core/ModelLock.h"
#include "setup/SetLinkDlg.h"
#include "shell/SetLanguage.h"
#include "widgets/NumLabel.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Both headers in a dark pane, as the main window places them.
struct Fixture
{
    // The sizes are not arbitrary: titlesFollowColumns works out its centred positions from the
    // widths 1172 and 1163. The selector keeps the dark background on the pane alone.
    Fixture()
    {
        pane.setObjectName("pane");
        pane.setStyleSheet("QWidget#pane{background:#06101c;}");
        pane.resize(1172, 140);
        in = new InputTitleDlg(&pane);
        in->setGeometry(0, 0, 1172, 50);
        out = new OutputTitleDlg(&pane);
        out->setGeometry(0, 60, 1163, 74);
    }
    // Owns both headers as their parent, so the plain pointers below stay valid as long as the
    // fixture and must not be deleted by hand.
    QWidget pane;
    InputTitleDlg *in;
    OutputTitleDlg *out;
};

// Presses a header button that is to open a message box; reads and closes the box.
QString ClickAndReadMessage(QPushButton *button)
{
    QString text;
    // Set up before the click, because a box with its own event loop would keep mouseClick from
    // returning until it is closed. The handler writes to a local by reference, so it has to run
    // before this function ends.
    OnNextModal([&text](QWidget *box) {
        text = box->findChild<QLabel *>("QMSG_content")->text() + "|" +
               box->findChild<QLabel *>("QWidget_Title_Label")->text();
        box->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Content and title joined by a bar. It stays empty if no box came up, which then fails the
    // caller's comparison.
    return text;
}

// Calls the slot by name, so one helper serves both header classes. Within one thread the call is
// direct and has finished on return. A renamed slot would still compile and only show as a missing
// dialog.
void SetLink(QObject *header)
{
    QMetaObject::invokeMethod(header, "on_QB_SetLink_clicked");
}

SetLinkDlg *LinkDialog(QObject *header)
{
    // Whatever is not an input header is taken to be an output header without a check, so pass
    // nothing else.
    if (auto *i = qobject_cast<InputTitleDlg *>(header)) return i->linkDialog();
    return static_cast<OutputTitleDlg *>(header)->linkDialog();
}

} // namespace

class TestTitleDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    // QtTest runs init and cleanup around every test function and every data row, which keeps the
    // shared flags from leaking between rows.
    void init();
    void cleanup();

    void setupButtons_data();
    void setupButtons();
    void linkSettingsRefusedWhileLocked();
    void linkSettingsOpenOnceAndRaise();
    void closedFromItsOwnSignal_data();
    void closedFromItsOwnSignal();
    void usbButtonAsksAndFollows();
    void titlesFollowColumns();
    void textsAndGrabs();
};

void TestTitleDlg::init()
{
    DataLockFlg = 0;
    KeepInputSetupFlg = 0;
}

void TestTitleDlg::cleanup()
{
    // Also runs after a failed check, so a lock set by one test does not make the next one's
    // buttons refuse.
    DataLockFlg = 0;
    // textsAndGrabs changes the language, while the message compared in setupButtons is the
    // Chinese one.
    SetLanguage::instance()->setLanguage(2);
}

void TestTitleDlg::setupButtons_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<bool>("locked");
    QTest::newRow("input type") << true << false;
    QTest::newRow("input type, locked") << true << true;
    QTest::newRow("output layout") << false << false;
    QTest::newRow("output layout, locked") << false << true;
}

void TestTitleDlg::setupButtons()
{
    QFETCH(bool, input);
    QFETCH(bool, locked);
    Fixture f;
    f.pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.pane));
    // Set only after the headers are built and shown, so the lock has to be read at the click, not
    // at construction.
    DataLockFlg = locked;
    // Both signals are watched in each row, so a button that sets off the other header's signal is
    // caught too.
    QSignalSpy inType(f.in, &InputTitleDlg::InputType_Clicked);
    QSignalSpy outType(f.out, &OutputTitleDlg::OutputType_Clicked);
    auto *button = input ? f.in->findChild<QPushButton *>("QB_SetInputType")
                         : f.out->findChild<QPushButton *>("QOutput_SetType");
    if (locked) {
        QCOMPARE(ClickAndReadMessage(button), QString::fromUtf8("数据已加密!|警告"));
        // The sum covers both signals: a refused click must emit neither.
        QCOMPARE(inType.count() + outType.count(), 0);
        QCOMPARE(int(KeepInputSetupFlg), 0);
    } else {
        // Sampled while the signal is being emitted, to show that no message box stands in the way
        // at that moment.
        bool modal = false;
        QObject::connect(f.in, &InputTitleDlg::InputType_Clicked,
                         [&]() { modal = QApplication::activeModalWidget(); });
        QObject::connect(f.out, &OutputTitleDlg::OutputType_Clicked,
                         [&]() { modal = QApplication::activeModalWidget(); });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!modal);
        QCOMPARE(inType.count(), input ? 1 : 0);
        QCOMPARE(outType.count(), input ? 0 : 1);
        // Only the input header marks the input-type page as the user's.
        QCOMPARE(int(KeepInputSetupFlg), input ? 1 : 0);
    }
}

void TestTitleDlg::linkSettingsRefusedWhileLocked()
{
    Fixture f;
    DataLockFlg = 1;
    // The casts give the list one element type, so the same steps run for both headers.
    for (QObject *header : {static_cast<QObject *>(f.in), static_cast<QObject *>(f.out)}) {
        SetLink(header);
        QVERIFY(!LinkDialog(header));
    }
    // The refusal is silent here, unlike that of the type buttons, which show a message.
    QVERIFY(!QApplication::activeModalWidget());
    // Looks through all top-level windows as well, which finds a dialog that was created but that
    // linkDialog() does not report.
    for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<SetLinkDlg *>(w));
}

void TestTitleDlg::linkSettingsOpenOnceAndRaise()
{
    Fixture f;
    for (QObject *header : {static_cast<QObject *>(f.in), static_cast<QObject *>(f.out)}) {
        SetLink(header);
        // A QPointer turns null when its object is deleted, which is how the steps below tell a
        // hidden dialog from a destroyed one.
        QPointer<SetLinkDlg> first = LinkDialog(header);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        // Without a Qt parent nothing deletes the dialog automatically, so its header has to do
        // so. The last block of this test checks that.
        QVERIFY(!first->parent());
        QCOMPARE(first->linkType(), header == f.in ? CHKindIn : CHKindOut);
        // Hidden but not closed: the second request must bring back the same object instead of
        // making another.
        first->hide();
        SetLink(header);
        QCOMPARE(LinkDialog(header), first.data());
        QVERIFY(first->isVisible());
        // The main window's press elsewhere closes it; a second close does nothing.
        QMetaObject::invokeMethod(header, "On_CloseSetLink");
        QMetaObject::invokeMethod(header, "On_CloseSetLink");
        // The header forgets the dialog at once, while the object itself lives on, hidden, until
        // its deferred deletion is handled.
        QVERIFY(!LinkDialog(header));
        QVERIFY(first && first->isHidden());
        // Deferred deletions wait for the event loop, which does not run between these lines, so
        // they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
    }
    // A header going away takes its open dialog with it.
    QPointer<SetLinkDlg> left;
    {
        Fixture g;
        SetLink(g.out);
        left = g.out->linkDialog();
        QVERIFY(left);
    }
    // No deferred events are sent before this check, so the dialog must be gone as soon as the
    // header's destructor has finished.
    QVERIFY(!left);
}

void TestTitleDlg::closedFromItsOwnSignal_data()
{
    // The way column holds the object name of the button to click, or Escape for the key. Two
    // sides with four ways each give eight rows, and only confirming submits.
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("submits");
    for (bool input : {true, false}) {
        const char *side = input ? "input" : "output";
        QTest::addRow("%s: confirm", side) << input << "QB_next" << true;
        QTest::addRow("%s: cancel", side) << input << "QB_skip" << false;
        QTest::addRow("%s: close button", side) << input << "QB_CloseDlg" << false;
        QTest::addRow("%s: Escape", side) << input << "Escape" << false;
    }
}

void TestTitleDlg::closedFromItsOwnSignal()
{
    QFETCH(bool, input);
    QFETCH(QString, way);
    QFETCH(bool, submits);
    Fixture f;
    QObject *header = input ? static_cast<QObject *>(f.in) : static_cast<QObject *>(f.out);
    SetLink(header);
    QPointer<SetLinkDlg> dlg = LinkDialog(header);
    QVERIFY(dlg);
    // A key press needs an active window to go to, so the dialog is activated and waited for
    // before any way of closing is tried.
    QApplication::setActiveWindow(dlg);
    QVERIFY(QTest::qWaitForWindowActive(dlg));

    // submitReg comes while the dialog is still open, so the texts are stored first.
    int submitted = 0;
    // Starts as false, so the rows that do not submit compare correctly without the handler ever
    // running.
    bool openAtSubmit = false;
    auto onSubmit = [&]() {
        ++submitted;
        // Both conditions are needed: the header must still hold the dialog, and the dialog must
        // still be on screen.
        openAtSubmit = LinkDialog(header) == dlg.data() && dlg->isVisible();
    };
    // The two signals belong to different classes, so the typed connect cannot go through the
    // common QObject pointer.
    if (input)
        QObject::connect(f.in, &InputTitleDlg::submitReg, onSubmit);
    else
        QObject::connect(f.out, &OutputTitleDlg::submitReg, onSubmit);

    if (way == "Escape")
        QTest::keyClick(dlg, Qt::Key_Escape);
    else
        QTest::mouseClick(dlg->findChild<QPushButton *>(way), Qt::LeftButton);
    QCOMPARE(submitted, submits ? 1 : 0);
    QCOMPARE(openAtSubmit, submits);
    QVERIFY(!LinkDialog(header));
    // Deleted once the emission is over, not inside it.
    QVERIFY(dlg);
    // The dialog emits the signal that closes it, so deleting it inside that call would destroy
    // the sender while its own code still runs.
    QVERIFY(dlg->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlg);
    // A fresh request opens a new dialog.
    SetLink(header);
    // Shows that the header kept no stale state. This second dialog goes away with the fixture.
    QVERIFY(LinkDialog(header));
}

void TestTitleDlg::usbButtonAsksAndFollows()
{
    Fixture f;
    f.pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.pane));
    auto *usb = f.in->findChild<myPushButton *>("QUSB_Link");
    QCOMPARE(usb->size(), QSize(32, 32));
    QSignalSpy asked(f.in, &InputTitleDlg::USB_Click);
    QTest::mouseClick(usb, Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    // takeFirst also removes the entry, so the later read gets the second click's argument.
    QCOMPARE(asked.takeFirst().at(0).toBool(), true);
    QVERIFY(!usb->isSelected()); // only the link's outcome changes the look
    // Kept from before the link, so the check below proves that the picture changes and not just
    // the selected property.
    const QImage before = usb->grab().toImage();
    f.in->SetUSBLink(true);
    QVERIFY(usb->isSelected());
    QVERIFY(usb->grab().toImage() != before);
    QTest::mouseClick(usb, Qt::LeftButton);
    // The argument is the state asked for, the opposite of the present one: true while unlinked,
    // false while linked.
    QCOMPARE(asked.takeFirst().at(0).toBool(), false);
    f.in->SetUSBLink(false);
    QVERIFY(!usb->isSelected());
}

void TestTitleDlg::titlesFollowColumns()
{
    Fixture f;
    const int32_t in[StripColumnCount] = {8, 60, 150, 202, 254, 306, 380, 470};
    const int32_t out[StripColumnCount] = {12, 64, 118, 176, 228, 296, 350, 520};
    // The columns are shared globals that ResetTitlePosition reads, so they are filled before it
    // is called.
    std::copy(in, in + StripColumnCount, InColumnX);
    std::copy(out, out + StripColumnCount, OutColumnX);
    f.in->ResetTitlePosition();
    f.out->ResetTitlePosition();

    // Positions are relative to the direct parent widget, so the expected values are header
    // coordinates only for direct children of the header.
    auto at = [](QWidget *parent, const char *name) { return parent->findChild<QWidget *>(name)->pos(); };
    QCOMPARE(at(f.in, "QB_SetInputType"), QPoint(60, 20));
    const char *inTitles[] = {"label_EQ_Title", "label_LP_Title", "label_Phase_Title", "label_Gain_Title",
                              "label_Mute_Title"};
    // The five titles take columns 2 to 6, so x runs 150, 202, 254, 306, 380. Column 1 went to the
    // type button above.
    for (int i = 0; i < 5; ++i) QCOMPARE(at(f.in, inTitles[i]), QPoint(in[2 + i], 23));
    QCOMPARE(at(f.in, "QCHTypelabelName_Input"), QPoint(594, 0)); // (1172 - 50) / 2 + 66 / 2
    QCOMPARE(at(f.in, "label_link_title"), QPoint(470 - 25, 23));
    // Gain range under the gain title (x 306, 60 wide: centre 335).
    QCOMPARE(at(f.in, "Qlabel_Gain_Limit"), QPoint(335 - 45, 38));
    // The centre 335 used above rests on this width: the label covers 306 to 365, and QRect halves
    // the sum 671 downwards.
    QCOMPARE(f.in->titleLabel(3)->width(), 60);

    const char *outTitles[] = {"QOutput_EQ_Title",    "QOutput_HLP_Title",  "QOutput_Delay_Title",
                               "QOutput_Phase_Title", "QOutput_Gain_Title", "QOutput_Mute_Title"};
    // The output titles start at column 0, not 2: x runs 12, 64, 118, 176, 228, 296. Column 6
    // holds the type button and column 7 the link title.
    for (int i = 0; i < 6; ++i) QCOMPARE(at(f.out, outTitles[i]), QPoint(out[i], 23));
    QCOMPARE(at(f.out, "QOutput_SetType"), QPoint(350, 21));
    QCOMPARE(at(f.out, "label_link_title"), QPoint(520 - 25, 23));
    QCOMPARE(at(f.out, "QCHTypelabelName_Output"), QPoint(548, 0)); // 1163 / 2 - 66 / 2
    // Comes to 257 - 45 = 212, built the same way as the input header's gain range.
    QCOMPARE(at(f.out, "Qlabel_Gain_Limit"), QPoint(228 + 29 - 45, 38));
}

void TestTitleDlg::textsAndGrabs()
{
    Fixture f;
    const int32_t in[StripColumnCount] = {8, 60, 150, 202, 254, 306, 380, 470};
    const int32_t out[StripColumnCount] = {12, 64, 118, 176, 228, 296, 350, 520};
    std::copy(in, in + StripColumnCount, InColumnX);
    std::copy(out, out + StripColumnCount, OutColumnX);
    f.in->ResetTitlePosition();
    f.out->ResetTitlePosition();
    f.pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.pane));

    struct Case
    {
        int lang;
        const char *tag;
        const char *inType, *caption, *link, *xover, *gainIn, *outType, *delay, *gainOut;
    };
    // The order matters: English comes last, and the final check of this test expects the type
    // button to hold its English text still.
    const Case cases[] = {
        {2, "zh", "输入类型", "输入", "联调", "分频器", "音量(dB)", "输出类型", "延时", "音量(dB)"},
        {1, "en", "Input mode", "Input", "Link", "X-Over", "Vol (dB)", "Output mode", "TCR", "Vol(dB)"},
    };
    for (const Case &c : cases) {
        SetLanguage::instance()->setLanguage(c.lang);
        // The language is set in two places, the SetLanguage object and this global. Both are
        // switched before the headers fetch their texts.
        LangType = c.lang;
        f.in->Retranslate(false);
        f.out->Retranslate();
        // Looks for a button first and falls back to a label, since the named widgets are of both
        // kinds. The name must exist, as the label pointer is not tested.
        auto text = [](QWidget *w, const char *name) {
            if (auto *b = w->findChild<QPushButton *>(name)) return b->text();
            return w->findChild<QLabel *>(name)->text();
        };
        QCOMPARE(text(f.in, "QB_SetInputType"), QString::fromUtf8(c.inType));
        QCOMPARE(text(f.in, "QCHTypelabelName_Input"), QString::fromUtf8(c.caption));
        QCOMPARE(text(f.in, "label_link_title"), QString::fromUtf8(c.link));
        QCOMPARE(text(f.in, "label_LP_Title"), QString::fromUtf8(c.xover));
        QCOMPARE(text(f.in, "label_Gain_Title"), QString::fromUtf8(c.gainIn));
        QCOMPARE(text(f.in, "label_EQ_Title"), QString("EQ"));
        QCOMPARE(text(f.in, "Qlabel_Gain_Limit"), QString("-60dB~+6dB"));
        QCOMPARE(text(f.in, "QUSB_Link"), QString());
        QCOMPARE(text(f.out, "QOutput_SetType"), QString::fromUtf8(c.outType));
        QCOMPARE(text(f.out, "QOutput_Delay_Title"), QString::fromUtf8(c.delay));
        QCOMPARE(text(f.out, "QOutput_Gain_Title"), QString::fromUtf8(c.gainOut));
        QCOMPARE(text(f.out, "QOutput_EQ_Title"), QString("EQ"));
        // Nothing is cut: every text fits the width it is given.
        for (QWidget *header : {static_cast<QWidget *>(f.in), static_cast<QWidget *>(f.out)}) {
            // Measured with each label's own font in the current language, so a longer translation
            // fails here with the label's name and text.
            for (QLabel *l : header->findChildren<QLabel *>())
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                         qPrintable(l->objectName() + ": " + l->text()));
            // Buttons keep 6 pixels spare: one 70 wide may hold text up to 64. Those without text,
            // such as the USB button, are skipped.
            for (QPushButton *b : header->findChildren<QPushButton *>())
                if (!b->text().isEmpty())
                    QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 6 <= b->width(),
                             qPrintable(b->text()));
        }
        const QImage img = f.pane.grab().toImage();
        QVERIFY(CountColour(img, QColor("#36414c"), 2) > 1000); // the two rules
        QVERIFY(CountColour(img, QColor("#68829e"), 20) > 20);  // the USB picture and the gain range
        MaybeSaveGrab(&f.pane, QString("TitleDlg-%1").arg(c.tag));
    }
    // Retranslate(true) redoes only the column titles.
    SetLanguage::instance()->setLanguage(2);
    f.in->Retranslate(true);
    QCOMPARE(f.in->titleLabel(4)->text(), QString::fromUtf8("静音"));
    // The language is Chinese again by now, so the English text shows that this call left the
    // button alone.
    QCOMPARE(f.in->findChild<QPushButton *>("QB_SetInputType")->text(), QString("Input mode"));
}

QTEST_MAIN(TestTitleDlg)
#include "tst_titledlg.moc"
