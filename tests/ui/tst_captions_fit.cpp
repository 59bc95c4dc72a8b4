// Every window at the desktop's dpi (QT_FONT_DPI: CTest runs this at 96, 120
// and 144), in Chinese and in English: no caption is wider than the box it is
// drawn in. Labels and buttons are measured with their own font in their
// contents rectangle; the image buttons (the set-up tiles among them) with the
// font and in the rectangle of their own painting. The main window and the
// windows beside it are looked at open; each nested loop (the guide's pages,
// the dialogs, the boxes and the menus) while it waits, then it is closed.
#include "OpenWindows.h"
#include "UiTestHelpers.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "eq/EQDlgBase.h"
#include "setup/AudioSetDlg.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "shell/OptionsMenuBtn.h"
#include "shell/PresetFileBtn.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "widgets/AskLoop.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <cstring>
#include <functional>

namespace {

// Findings and image names use this: the object name where there is one, otherwise the class name,
// so an unnamed widget can still be traced.
QString Name(QWidget *w)
{
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// The caption's lines set in font must fit box (a pixel of rounding allowed).
void Measure(QStringList &cut, QWidget *w, const QString &text, const QFont &font, const QRect &box)
{
    // White space alone, or a rectangle with no area, has nothing to compare and adds no entry.
    if (text.trimmed().isEmpty() || box.isEmpty()) return;
    const QFontMetrics fm(font, w);
    const QStringList lines = text.split('\n');
    int wide = 0;
    for (const QString &line : lines) wide = qMax(wide, fm.horizontalAdvance(line));
    // Leading counts only between lines: two lines of height 15 with leading 1 need 2 * 15 + 1 =
    // 31 pixels.
    const int high = lines.size() * fm.height() + (lines.size() - 1) * fm.leading();
    // In a box 100 wide, 101 passes and 102 is reported. Height is judged only for captions of
    // several lines; a single line is judged by its width alone.
    if (wide > box.width() + 1 || (lines.size() > 1 && high > box.height() + 1))
        cut << QString("%1 \"%2\" needs %3x%4 in %5x%6")
                   .arg(Name(w), text)
                   .arg(wide)
                   .arg(high)
                   .arg(box.width())
                   .arg(box.height());
}

// What the style leaves a button's text once its icon is placed.
QRect ButtonTextBox(QAbstractButton *b)
{
    // The style keeps a separate text rectangle for each kind of button, because radio buttons and
    // check boxes give up room to their indicator. Any other button is treated as a push button.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton *>(b)) element = QStyle::SE_RadioButtonContents;
    if (qobject_cast<QCheckBox *>(b)) element = QStyle::SE_CheckBoxContents;
    QStyleOptionButton opt;
    // The style works from this option, so the text, icon and flags must be filled in before the
    // rectangle is asked for.
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (auto *p = qobject_cast<QPushButton *>(b)) {
        if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    }
    QRect box = b->style()->subElementRect(element, &opt, b);
    // The rectangle of a push button still includes its icon, so the icon's width and a gap of 4
    // come off the left: a 16 pixel icon moves the edge by 20.
    if (!b->icon().isNull() && element == QStyle::SE_PushButtonContents)
        box.adjust(b->iconSize().width() + 4, 0, 0, 0);
    return box;
}

// The style's edit field is the part left for the text beside the arrow; whether the box is
// editable and framed is passed on because both can change it.
QRect ComboTextBox(QComboBox *c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
}

// Every caption of window (and its shown children) that is wider than its box.
QStringList CutCaptions(QWidget *window)
{
    window->grab(); // the image buttons place their caption while they paint
    QStringList cut;
    QList<QWidget *> all = window->findChildren<QWidget *>();
    // findChildren returns descendants only, so the window is added by hand in case it carries a
    // caption itself.
    all.prepend(window);
    for (QWidget *c : all) {
        // Children hidden within the window are passed over, and so is a child that is a window of
        // its own, since its captions do not belong to this one.
        if (c != window && (!c->isVisibleTo(window) || c->isWindow())) continue;
        if (auto *b = qobject_cast<myPushButton *>(c)) {
            Measure(cut, b, b->captionText(), b->captionFont(), b->textRect());
            // The second caption is measured only if it differs, so one text is not reported twice
            // for the same button.
            if (b->selectedCaptionText() != b->captionText())
                Measure(cut, b, b->selectedCaptionText(), b->captionFont(), b->textRect());
        }
        // Wrapped and rich text are left out, since the advance of their raw lines says nothing
        // about how they are laid out. A label's margin lies inside its contents rectangle: a
        // margin of 2 turns a width of 100 into 96.
        if (auto *l = qobject_cast<QLabel *>(c)) {
            if (!l->wordWrap() && !Qt::mightBeRichText(l->text()))
                Measure(cut, l, l->text(), l->font(),
                        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin()));
        } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            // The ampersand marks the shortcut letter and takes no room on screen. text() returns
            // a copy, so the button keeps its own.
            Measure(cut, b, b->text().remove('&'), b->font(), ButtonTextBox(b));
        } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
            // Only the current entry is measured, not the rest of the list.
            Measure(cut, cb, cb->currentText(), cb->font(), ComboTextBox(cb));
        }
    }
    return cut;
}

// Keeps the LangType global and the SetLanguage object on the same value. everyWindow calls it
// before it builds the main window.
void Choose(int lang)
{
    LangType = lang;
    SetLanguage::instance()->setLanguage(lang);
}

// A missing button is passed over in silence. A walk that gets stuck this way shows up at the end
// of everyWindow, where the page it should have reached is not among those looked at.
void Click(QWidget *m, const char *name)
{
    if (auto *b = m->findChild<QAbstractButton *>(name)) b->click();
}

} // namespace

// Qt Test runs the slots in the order declared and goes on after a failure, so a wrong dpi is
// reported on its own beside the results for the windows.
class TestCaptionsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    }
    void desktopDpiTaken();
    void noFontInPoints();
    void everyWindow_data();
    void everyWindow();
};

// The test means nothing unless the dpi asked for is the one the windows get.
void TestCaptionsFit::desktopDpiTaken()
{
    // Without the variable the expected value is 100, and a screen with any other dpi fails.
    const int asked =
        qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 100;
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), asked);
    QWidget probe;
    QCOMPARE(probe.logicalDpiY(), asked);
}

// A size in points grows with the desktop's dpi past the pixel box it is set
// in: no source, form or style sheet of the program sizes a font in points.
void TestCaptionsFit::noFontInPoints()
{
    // The four alternatives are a point size setter, a font built from a quoted family and a
    // number, a style sheet font in pt, and the size element of a form. QFont f("Arial", 9) and
    // font: 9pt both match; setPixelSize(12) does not.
    const QRegularExpression points(QStringLiteral(
        "\\bsetPointSizeF?\\(|(\\w*[Ff]ont\\w*|QFont\\s+\\w+)\\s*[({]\\s*\"[^\"]*\"\\s*,\\s*\\d|"
        "\\bfont(-size)?\\s*:[^;}\"]*\\d\\s*pt\\b|<pointsize>"));
    QStringList found;
    // The tests are not in this list, so the pattern above does not find itself.
    for (const char *folder : {"core", "platform", "link", "widgets", "shell", "eq", "channels", "setup",
                               "tools", "sheet", "forms", "resources"}) {
        QDirIterator it(QStringLiteral(TRV_SOURCE_DIR "/") + folder, {"*.cpp", "*.h", "*.ui", "*.qss"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            int n = 0;
            for (const QByteArray &line : f.readAll().split('\n')) {
                ++n;
                // Hits are collected rather than failed on at once, so one run lists them all,
                // each with its path below the source folder, its line counted from 1 and up to
                // 100 characters of text.
                if (QString::fromUtf8(line).contains(points))
                    found << QString("%1:%2: %3")
                                 .arg(f.fileName().mid(int(strlen(TRV_SOURCE_DIR)) + 1))
                                 .arg(n)
                                 .arg(QString::fromUtf8(line).trimmed().left(100));
            }
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join('\n')));
}

// The numbers are the values Choose hands on; the row names end up in the names of the saved
// images.
void TestCaptionsFit::everyWindow_data()
{
    QTest::addColumn<int>("lang");
    QTest::newRow("Chinese") << 2;
    QTest::newRow("English") << 1;
}

// Opens the windows in one language, gathers all findings in one list and judges it only at the
// end, so a single run shows every cut caption it met.
void TestCaptionsFit::everyWindow()
{
    QFETCH(int, lang);
    const QString dpi = QString::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
    const QString tag = QString(QTest::currentDataTag()) + "-" + dpi;
    InitDefaultData();
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
        // Roles run from 1 to 8 and start again: output 0 gets 1, output 7 gets 8 and output 8
        // gets 1, so no output is left at 0.
        for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
    }
    {
        TuningEdit edit;
        BandsOf(edit.Group(), CHKindOut, 0)[4].Gain = BandGainFlat + 60; // so that the EQ can be bypassed
    }
    ShowGuideFlg = 0;
    Choose(lang);
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.analyzer());
    w.RefreshAllCtrls(false);

    QStringList cut;
    QSet<QString> looked;
    // Findings are added at each look, but an image is saved only the first time, as with the
    // guide source page that both guide walks pass.
    const auto look = [&](QWidget *m, const QString &what) {
        for (const QString &c : CutCaptions(m)) cut << what + ": " + c;
        if (!looked.contains(what))
            MaybeSaveGrab(m, "captions-" + tag + "-" + QString(what).replace(' ', '_'));
        looked << what;
    };

    OpenEveryWindowBeside(w);
    QuietFor(50);
    // Menus are skipped here because they are looked at in their own loops further down.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !qobject_cast<QMenu *>(top)) look(top, Name(top));

    // Each loop is looked at once it is up, then answered by forward (the
    // guide's pages) or closed.
    std::function<void(const QString &, QWidget *)> forward;
    // The zero timer puts the work off until the nested loop turns, when the window is up. By then
    // the window may be gone, hence the QPointer; site and m are copied because the hook's
    // parameters no longer exist.
    AskLoop::onOpen = [&](const QString &site, QWidget *window) {
        const QPointer<QWidget> m(window);
        QTimer::singleShot(0, [&, site, m] {
            if (!m) return;
            if (!qobject_cast<QFileDialog *>(m.data()) && site != "loading overlay") look(m, site);
            // The look comes before the walk, because a click in the walk may close or delete the
            // window. Whatever is still visible afterwards is closed, which lets the loop end and
            // the opening call return.
            if (m && forward) forward(site, m);
            if (m && m->isVisible() && !m->inherits("LoadDisplayDlg")) CloseWindow(m);
        });
    };
    const auto run = [&](const std::function<void()> &open,
                         std::function<void(const QString &, QWidget *)> walk = nullptr) {
        // The walk must be in place before open(), which may not return until the loops it starts
        // have ended. It is cleared afterwards so that the next run does not answer with it.
        forward = std::move(walk);
        open();
        QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
        forward = nullptr;
    };
    const auto guide = [&w] {
        ShowGuideFlg = 1;
        w.SLOT_Show_First_GuideDlg();
        ShowGuideFlg = 0;
    };
    // Through the input type page to its count page, then past it to the output pages.
    run(guide, [](const QString &site, QWidget *m) {
        if (site == "guide source page") Click(m, "QB_next");
        if (site == "input type page") {
            for (const char *tile : {"HiLevelType0", "AUXType0"})
                if (auto *t = m->findChild<myPushButton *>(tile)) t->click();
            Click(m, "QB_next");
        }
    });
    run(guide, [](const QString &site, QWidget *m) {
        if (site == "guide source page") Click(m, "QB_next");
        if (site == "input type page") Click(m, "QB_skip");
        if (site == "output layout page") {
            if (auto *p = qobject_cast<SetOutputModeDlg *>(m)) p->tile(0)->click();
            Click(m, "QB_next");
        }
    });
    run([&w] {
        w.SLOT_OpenInputSourceDlg();
        QPointer<AudioSetDlg> d = w.setupSequence()->inputSourceDlg();
        QVERIFY(d);
        HiLevelConfigFlg = 0;
        d->sourceButtons()[3]->click();
    });
    run([&w] { w.form().QBtn_Encry->click(); });
    run([&w] { w.SLOT_Show_MixIput_Dlg(); });
    run([&w] { w.SLOT_Show_Advanced_Dlg(); });
    run([&w] { w.SLOT_Show_Upgrade_Dlg(); });
    run([&w] { w.form().QB_Option_Menu->ResetFactoryFunc(); });
    run([&w] { QMetaObject::invokeMethod(w.form().QB_Option_Menu, "ShowAboutDlg"); });
    run([&w] { QMetaObject::invokeMethod(w.form().QB_Option_Menu, "popupmenu"); });
    run([&w] { QMetaObject::invokeMethod(w.form().QB_File_Menu, "popupmenu"); });
    run([&w] { w.SLOT_Show_OutCopyPasteMenu(0, w.mapToGlobal(QPoint(50, 50))); });
    run([&w] {
        // Class and slot are both found by name through the meta object, so the type itself is not
        // needed here. The first one shown is enough to bring up the menu.
        for (QWidget *c : w.findChildren<QWidget *>())
            if (c->inherits("CH_Map_Button") && c->isVisibleTo(&w)) {
                QMetaObject::invokeMethod(c, "popupmenu");
                return;
            }
    });
    run([&w] { w.SLOT_Show_CFP_Dlg(); });
    run([&w] {
        for (QWidget *c : w.findChildren<QWidget *>())
            if (c->inherits("CustomButton") && c->isVisibleTo(&w)) {
                QMetaObject::invokeMethod(c, "slotTimerTimeOut");
                return;
            }
    });
    run([&w] {
        QTest::mouseClick(w.presetPane()->findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
        QPointer<MCUPreset_Load_Save_Dlg> p = w.presetPane()->presetWindow();
        QVERIFY(p);
        // The delete question runs inside this call and the hook closes it; the preset window is
        // checked again before use, as it may not have survived.
        p->DeletePreset(2);
        if (p) p->close();
    });
    for (const char *button : {"QButton_AllBYPASS", "QButton_ResetEQ", "QRB_GEQ"})
        run([&w, button] {
            w.SLOT_ShowOutputEQDlg(0);
            QPointer<EQDlgBase> d = w.eqDialog(CHKindOut, 0);
            QVERIFY(d);
            d->findChild<QAbstractButton *>(button)->click();
        });
    // The hook refers to locals of this function, so it must be gone before they are.
    AskLoop::onOpen = nullptr;

    // Without this check a walk that stopped early would pass, having measured nothing on the
    // pages it never reached.
    for (const char *site : {"input type page", "input count page", "output layout page", "output count page",
                             "lock dialog", "sheet", "about dialog", "options menu", "role menu", "link menu",
                             "factory reset question", "preset delete question", "eq bypass all", "eq reset",
                             "eq mode", "mixer", "advanced dialog", "upgrade dialog"})
        QVERIFY2(looked.contains(site), site);
    QVERIFY2(cut.isEmpty(), qPrintable("\n" + cut.join('\n')));
}

QTEST_MAIN(TestCaptionsFit)
#include "tst_captions_fit.moc"
