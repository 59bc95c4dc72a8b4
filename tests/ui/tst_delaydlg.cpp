// The time-alignment dialog with its position buttons, pop-up and form:
// delay entry in the three units, linked outputs, mute, positions by role.
#include "PaneTestHelpers.h"
#include "channels/DelayArrowWidget.h"
#include "channels/DelayDlg.h"
#include "channels/DelayPositions.h"
#include "channels/MuteButton.h"
#include "channels/StripEdits.h"
#include "core/ChannelOps.h"
#include "core/Defaults.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"
#include "core/SpeakerRoles.h"
#include "core/TuningEdit.h"
#include "core/Units.h"
#include "support/TestTuning.h"
#include "widgets/NumSpin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <algorithm>

namespace {

// Brings the model to a neutral state: no output has a role, a link, a delay or a mute, and the
// unit is milliseconds. Tests then set just what they need.
void ResetModel()
{
    InitDefaultData();
    ModelLocker lock;
    DataLockFlg = 0;
    DelayUnit = DelayUnitMs;
    for (int i = 0; i < OutCHCount; ++i) {
        TestSysData().OutRole[i] = 0;
        // The link group is kept twice, in this array and in the tuning, and both are cleared so
        // that they agree.
        OutLinkGroup[i] = 0;
        TestCurGroup().Out[i].LinkGroup = 0;
        TestCurGroup().Out[i].Delay = 0;
        TestCurGroup().Out[i].SoundOn = 1;
    }
    // One switch per kind of link, such as delay or mute. Outputs follow each other only if they
    // share a group and the switch for that kind is on.
    for (int i = 0; i < LinkSetCount; ++i) OutLinkSet[i] = 0;
}

// Takes pairs of output and role. Outputs that are not listed keep the role they had, so a test
// that wants a clean layout calls ResetModel first.
void SetRoles(const QList<QPair<int, int>> &outRole)
{
    ModelLocker lock;
    for (const auto &p : outRole) TestSysData().OutRole[p.first] = uint8_t(p.second);
}

// Takes the model lock for the read, so callers must not depend on it staying locked afterwards.
int Delay(int ch)
{
    ModelLocker lock;
    return CurGroup.Out[ch].Delay;
}

// How many of the change sets told so far name the display units.
int UnitChanges(const QSignalSpy &told)
{
    // Counts over everything the spy holds and does not clear it. Changes still waiting are
    // missed, so callers flush first.
    int n = 0;
    for (const QList<QVariant> &args : told)
        if (args.at(0).value<ModelChangeSet>().has(ModelChangeSet::Units)) ++n;
    return n;
}

// The outputs the change sets told since the last look name, delivered now.
QList<int> OutputsTold(QSignalSpy &told)
{
    // Changes are collected and told later; without the flush the spy could still be empty right
    // after an edit.
    ModelChanges::Flush();
    QList<int> out;
    for (const QList<QVariant> &args : told)
        for (int ch = 0; ch < OutCHCount; ++ch)
            if (args.at(0).value<ModelChangeSet>().output(ch) && !out.contains(ch)) out << ch;
    // Emptied so that the next call reports later changes alone.
    told.clear();
    // Sorted, because the outputs are gathered in the order they were told, while the tests
    // compare with ascending lists.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives 1 for an output that sounds and 0 for a muted one.
int SoundOn(int ch)
{
    ModelLocker lock;
    return CurGroup.Out[ch].SoundOn;
}

// The dialog shown and active, as the main window leaves it; its mute reports
// handled the way the main window handles them.
struct Dialog
{
    Dialog()
    {
        // Created on the heap because the dialog deletes itself when closed.
        dlg = new DelayDlg;
        // The linked outputs are brought in line first and the buttons refreshed after that; in
        // the other order the linked buttons would show the old state.
        QObject::connect(dlg, &DelayDlg::chMuteClicked, dlg, [this](int ch, int) {
            MirrorOutputMute(ch);
            dlg->UpdateMuteBtns();
        });
        dlg->show();
        QApplication::setActiveWindow(dlg);
        // A failure here leaves only this constructor, so the test itself goes on with a window
        // that is not active.
        QVERIFY(QTest::qWaitForWindowActive(dlg));
    }
    // The QPointer turns null once the dialog has deleted itself, and deleting null does nothing,
    // so tests may close the dialog or leave it open.
    ~Dialog() { delete dlg.data(); }
    NumSpin *box(const QString &name) const { return dlg->findChild<NumSpin *>(name); }
    MuteButton *button(const QString &name) const { return dlg->findChild<MuteButton *>(name); }
    // Types text into a box and commits it as Return does.
    void type(NumSpin *b, const QString &text) const
    {
        // Focus comes first, since the dialog makes the focused box's output the current one. The
        // text is then set as a whole, without passing through single key presses.
        b->setFocus(Qt::MouseFocusReason);
        b->textEditor()->setText(text);
        b->commitText();
    }
    QPointer<DelayDlg> dlg;
};

// Short name of a pair for comparing lists: role 7 in set A gives "A7", in set B "B7".
QString PairName(int i)
{
    const DelayPairRef &r = DelayBoxOrder[i];
    return QString("%1%2").arg(r.setB ? "B" : "A").arg(r.role);
}

// The common beginning of a role's picture names; callers add a state such as "_Sel_Mute".
QString Stem(int role)
{
    return ThemePath + SpeakerIconStem(role);
}

} // namespace

// Runs against the real dialog and the global model. Most tests set roles and delays first and
// open the dialog afterwards, or change the model and then call UpdateCtrls, because the dialog
// binds its boxes to outputs by role.
class TestDelayDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void positionButtonStates_data();
    void positionButtonStates();
    void positionButtonDetails();

    void popupCaptionsAndLines();

    void formOrderAndNames();

    void entryInUnits_data();
    void entryInUnits();
    void unitSwitchKeepsSteps();
    void editChargedToCommittingBox();
    void refusedEditShowsTheStoredDelay_data();
    void refusedEditShowsTheStoredDelay();
    void linkedOutputsFollow();
    void popupFollowsTheStoredDelay();
    void steppingAtTheLimit();

    void muteByPosition();
    void positionsByRoles();
    void positionsPerTemplate();
    void marksFollowTheCurrentOutput();

    void unitGuardAfterLanguageChange();
    void windowDragAndClose();
    void grabs();
};

void TestDelayDlg::initTestCase()
{
    // The theme is loaded before any button is built, as the buttons take their size and look from
    // its pictures.
    LoadDefaultTheme();
    UseLanguage(2);
}

void TestDelayDlg::init()
{
    // A test that stopped halfway may have left the other language on; the switch is skipped when
    // there is nothing to undo.
    if (LangType != 2) UseLanguage(2);
    ResetModel();
}

// Covers all eight combinations. Selected wins over hover, hover over normal, and muting picks the
// muted variant of whichever applies, so hovering a selected button changes nothing.
void TestDelayDlg::positionButtonStates_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("selected") << true << false << false << "_Sel";
    QTest::newRow("selected, hover") << true << true << false << "_Sel";
    QTest::newRow("selected, muted") << true << false << true << "_Sel_Mute";
    QTest::newRow("selected, muted, hover") << true << true << true << "_Sel_Mute";
    QTest::newRow("hover") << false << true << false << "_Focus";
    QTest::newRow("hover, muted") << false << true << true << "_Focus_Mute";
    QTest::newRow("normal") << false << false << false << "_Normal";
    QTest::newRow("muted") << false << false << true << "_Normal_Mute";
}

// Draws a button in the given state and compares it pixel by pixel with the picture file that
// state should use.
void TestDelayDlg::positionButtonStates()
{
    QFETCH(bool, selected);
    QFETCH(bool, hover);
    QFETCH(bool, muted);
    QFETCH(QString, suffix);
    const QString s = Stem(1);
    MuteButton b;
    // Six pictures in a fixed order: normal, hover and selected, then the same three muted.
    b.setPixmaps(s + "_Normal", s + "_Focus", s + "_Sel", s + "_Normal_Mute", s + "_Focus_Mute",
                 s + "_Sel_Mute");
    b.setMarked(selected);
    b.setMuted(muted);
    if (hover) {
        // Sent by hand, so the result does not depend on where the real mouse pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&b, &enter);
    }
    // Both images are brought to one pixel format, otherwise equal pictures could differ in how
    // their pixels are stored.
    const QImage want = QPixmap(s + suffix).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!want.isNull());
    const QImage got = b.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(got.size(), want.size());
    QVERIFY(DiffBox(got, want).isNull());
}

void TestDelayDlg::positionButtonDetails()
{
    // The six pictures of every group exist and are told apart.
    for (int role = 1; role <= DelayPositionCount; ++role) {
        QSet<qint64> keys;
        for (const char *suffix : {"_Normal", "_Focus", "_Sel", "_Normal_Mute", "_Focus_Mute", "_Sel_Mute"}) {
            const QImage img(Stem(role) + suffix);
            QVERIFY2(!img.isNull(), qPrintable(Stem(role) + suffix));
            keys << img.cacheKey();
            // An empty difference is expected for the normal picture against itself and for no
            // other, so two states sharing one picture would fail.
            QVERIFY(DiffBox(img, QImage(Stem(role) + "_Normal")).isNull() == (QString(suffix) == "_Normal"));
        }
    }
    // The picture fixes the size, whatever the form gave.
    MuteButton b;
    // A size unlike the picture's, standing in for what a form would set; setPixmaps has to
    // replace it with 48 x 41 and fix minimum and maximum too.
    b.resize(31, 23);
    const QString s = Stem(2);
    b.setPixmaps(s + "_Normal", s + "_Focus", s + "_Sel", s + "_Normal_Mute", s + "_Focus_Mute",
                 s + "_Sel_Mute");
    QCOMPARE(b.size(), QSize(48, 41));
    QCOMPARE(b.minimumSize(), QSize(48, 41));
    QCOMPARE(b.maximumSize(), QSize(48, 41));
    QCOMPARE(b.focusPolicy(), Qt::NoFocus);
    // Hovering a disabled button changes nothing; leaving still reports.
    b.setEnabled(false);
    QSignalSpy left(&b, &MuteButton::mouseLeaved);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&b, &enter);
    // Index 0 is the normal picture.
    QCOMPARE(b.pictureIndex(), 0);
    QApplication::sendEvent(&b, &leave);
    QCOMPARE(left.count(), 1);
    // setMuted with the value it has does not repaint.
    b.setEnabled(true);
    b.show();
    // The window must be on screen and its first paints done before counting, or a late paint from
    // show() would be taken for one caused by setMuted.
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QApplication::processEvents();
    const int paints = b.paintCount();
    b.setMuted(false);
    QApplication::processEvents();
    QCOMPARE(b.paintCount(), paints);
    b.setMuted(true);
    // Repaints arrive through the event loop, so this waits for one where the check above can
    // compare at once.
    QTRY_VERIFY(b.paintCount() > paints);
    // Right release and left double click report.
    QSignalSpy right(&b, &MuteButton::rightButtonClicked);
    QSignalSpy twice(&b, &MuteButton::doubleClicked);
    QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(5, 6));
    QCOMPARE(right.count(), 1);
    // The signal carries the place in screen coordinates, as a menu opened there would need.
    QCOMPARE(right.first().first().toPoint(), b.mapToGlobal(QPoint(5, 6)));
    QTest::mouseDClick(&b, Qt::LeftButton);
    QCOMPARE(twice.count(), 1);
    QVERIFY(b.wasDoubleClicked());
}

void TestDelayDlg::popupCaptionsAndLines()
{
    SetRoles({{0, 0}, {1, 4}});
    {
        ModelLocker lock;
        // 20 ms are 1920 steps, which makes 96 steps one millisecond.
        TestCurGroup().Out[1].Delay = 96;
    }
    DelayArrowWidget w;
    QCOMPARE(w.size(), QSize(80, 86));
    w.SetRoute(0);
    // Output 0 has role 0, meaning no position, and the caption says so.
    QCOMPARE(w.caption(0), QString("空"));
    w.SetRoute(1);
    QCOMPARE(w.msText(), QString("1.000"));
    // The lines leave out the unit in use, which is milliseconds here, and give the other two as
    // pairs of value and unit name.
    QCOMPARE(w.lines(), (QStringList{"35", "厘米", "14", "英寸"}));
    DelayUnit = DelayUnitCm;
    QCOMPARE(w.lines(), (QStringList{"1.000", "毫秒", "14", "英寸"}));
    DelayUnit = DelayUnitInch;
    QCOMPARE(w.lines(), (QStringList{"1.000", "毫秒", "35", "厘米"}));
    // A unit outside the three known ones gives no lines at all.
    DelayUnit = 7;
    QVERIFY(w.lines().isEmpty());
    DelayUnit = DelayUnitMs;
    // The language shows after Retranslate, the doubled ampersand as it stands.
    UseLanguage(1);
    // Still the old caption after the language change: the pop-up keeps its texts until it is told
    // to translate them.
    QCOMPARE(w.caption(4), QString("前左中高"));
    w.Retranslate();
    QCOMPARE(w.caption(0), QString("NULL"));
    QCOMPARE(w.caption(4), QString("FL-M && T"));
    QCOMPARE(w.lines(), (QStringList{"35", "cm", "14", "inch"}));
    for (int r = 0; r < DelayArrowWidget::RoleCount; ++r) QVERIFY(!w.caption(r).isEmpty());
    UseLanguage(2);
}

void TestDelayDlg::formOrderAndNames()
{
    Dialog d;
    // The lists are compared with DelayBoxOrder by index, so the controls have to come out of the
    // form in the order of that table.
    const QList<NumSpin *> boxes = d.dlg->findChildren<NumSpin *>();
    const QList<MuteButton *> buttons = d.dlg->findChildren<MuteButton *>();
    QCOMPARE(boxes.size(), DelayPairCount);
    QCOMPARE(buttons.size(), DelayPairCount);
    for (int i = 0; i < DelayPairCount; ++i) {
        const DelayPairRef &r = DelayBoxOrder[i];
        // Set A has just an underscore and set B a B before it: QSP_Delay_7 and QSP_DelayB_7 are
        // the two boxes of role 7.
        const QString set = r.setB ? "B_" : "_";
        QCOMPARE(boxes[i]->objectName(), "QSP_Delay" + set + QString::number(r.role));
        QCOMPARE(buttons[i]->objectName(), "QBtn_CHDelay" + set + QString::number(r.role));
        QCOMPARE(d.dlg->controls().boxes[i], boxes[i]);
        QCOMPARE(d.dlg->controls().buttons[i], buttons[i]);
        // Asks the QSpinBox base by name, so the limits are checked in steps, whatever unit the
        // box displays.
        QCOMPARE(boxes[i]->QSpinBox::minimum(), 0);
        QCOMPARE(boxes[i]->QSpinBox::maximum(), MaxDelaySteps);
    }
    // Tests and dialog code look controls up by name, so a name used twice would make the lookup
    // ambiguous. Names starting with qt_ belong to Qt's own inner widgets and are left out.
    QSet<QString> names;
    for (QObject *o : d.dlg->findChildren<QObject *>())
        if (!o->objectName().isEmpty() && !o->objectName().startsWith("qt_")) {
            QVERIFY2(!names.contains(o->objectName()), qPrintable(o->objectName()));
            names << o->objectName();
        }
    QCOMPARE(d.box("QSP_DelayB_9")->pos(), QPoint(657, 200));
    QCOMPARE(d.box("QSP_Delay_13")->size(), QSize(38, 18));
    QCOMPARE(d.box("QSP_Delay_1")->size(), QSize(42, 22));
    QCOMPARE(d.button("QBtn_CHDelay_21")->parentWidget()->objectName(), QString("layoutWidget4"));
    QCOMPARE(d.box("QSP_DelayB_20")->parentWidget()->objectName(), QString("layoutWidget3"));
    QCOMPARE(d.button("QBtn_CHDelay_19")->size(), QSize(41, 48));
    QCOMPARE(d.button("QBtn_CHDelay_24")->size(), QSize(48, 52));
    auto *combo = d.dlg->findChild<QComboBox *>("QCOMBOX_DelayUint");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QString("毫秒"));
    QCOMPARE(combo->itemText(1), QString("厘米"));
    QCOMPARE(combo->itemText(2), QString("英寸"));
    QCOMPARE(combo->geometry(), QRect(730, 50, 69, 22));
    QCOMPARE(d.dlg->size(), QSize(840, 660));
    QCOMPARE(d.dlg->popup()->pos(), QPoint(724, 90));
    QVERIFY(d.dlg->windowFlags() & Qt::FramelessWindowHint);
    // The Dialog helper depends on this attribute: its pointer turns null after a close because
    // the dialog is destroyed.
    QVERIFY(d.dlg->testAttribute(Qt::WA_DeleteOnClose));
}

void TestDelayDlg::entryInUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("ms"); // what the pop-up shows in milliseconds
    // Entries are turned into steps at 96 per millisecond: 5 x 96 = 480.
    QTest::newRow("ms 5") << 4 << "5" << 480 << "5.000"
                          << "5.000";
    // 0.0104 x 96 is 0.998, which rounds to step 1. One step is 0.0104 ms and shows as 0.010.
    QTest::newRow("ms one step") << 4 << "0.0104" << 1 << "0.010"
                                 << "0.010";
    QTest::newRow("ms 20") << 4 << "20" << 1920 << "20.000"
                           << "20.000";
    QTest::newRow("ms beyond") << 4 << "25" << 1920 << "20.000"
                               << "20.000";
    QTest::newRow("ms negative") << 4 << "-3" << 0 << "0.000"
                                 << "0.000";
    // 692 cm for 20 ms makes 34.6 cm per millisecond, so 100 cm is 100 / 34.6 x 96 = 277.5, stored
    // as 277. In milliseconds that is 277 / 96 = 2.885.
    QTest::newRow("cm 100") << 5 << "100" << 277 << "100"
                            << "2.885";
    QTest::newRow("cm 691") << 5 << "691" << 1917 << "691"
                            << "19.969";
    QTest::newRow("cm 692, 20 ms") << 5 << "692" << 1920 << "692"
                                   << "20.000";
    QTest::newRow("cm beyond 20 ms") << 5 << "100000" << 1920 << "692"
                                     << "20.000";
    QTest::newRow("cm negative") << 5 << "-5" << 0 << "0"
                                 << "0.000";
    // 100 inches are 254 cm, and 254 / 34.6 x 96 = 704.7 rounds to 705 steps, or 7.344 ms.
    QTest::newRow("inch 100") << 6 << "100" << 705 << "100"
                              << "7.344";
    QTest::newRow("inch 272") << 6 << "272" << 1917 << "272"
                              << "19.969";
    // 20 ms are about 272.4 inches, yet the maximum shows as 273, while 272 gives 1917 steps.
    // Entering 273 is thus the way to reach the last step in inches.
    QTest::newRow("inch 273, the maximum plus half an inch") << 6 << "273" << 1920 << "273"
                                                             << "20.000";
    QTest::newRow("inch beyond 20 ms") << 6 << "5000" << 1920 << "273"
                                       << "20.000";
    QTest::newRow("inch negative") << 6 << "-1" << 0 << "0"
                                   << "0.000";
}

void TestDelayDlg::entryInUnits()
{
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(int, steps);
    QFETCH(QString, shown);
    QFETCH(QString, ms);
    SetRoles({{4, 3}});
    {
        ModelLocker lock;
        // No row expects 100 steps, so even the rows ending at 0 prove that something was stored.
        TestCurGroup().Out[4].Delay = 100;
    }
    Dialog d;
    // Delivers the changes made by the setup before the spy exists, so that the spy sees the edit
    // alone.
    ModelChanges::Flush();
    QSignalSpy updated(ModelChanges::Instance(), &ModelChanges::changed);
    // The units are numbered 4, 5 and 6 in the order of the list, so subtracting 4 gives the row.
    d.dlg->findChild<QComboBox *>("QCOMBOX_DelayUint")->setCurrentIndex(unit - 4);
    QCOMPARE(DelayUnit, unit);
    NumSpin *b = d.box("QSP_Delay_3");
    d.type(b, typed);
    QCOMPARE(Delay(4), steps);
    QCOMPARE(b->text(), shown);
    QCOMPARE(OutputsTold(updated), QList<int>{4});
    // The pop-up names the output and shows the other two units.
    QCOMPARE(d.dlg->popup()->route(), 4);
    QCOMPARE(d.dlg->popup()->msText(), ms);
}

void TestDelayDlg::unitSwitchKeepsSteps()
{
    SetRoles({{0, 1}, {1, 7}});
    {
        ModelLocker lock;
        // One step below the maximum: both values read 692 in centimetres, so the text alone can
        // no longer tell them apart.
        TestCurGroup().Out[0].Delay = 1919;
        TestCurGroup().Out[1].Delay = 1920;
    }
    Dialog d;
    ModelChanges::Flush();
    QSignalSpy changed(ModelChanges::Instance(), &ModelChanges::changed);
    auto *combo = d.dlg->findChild<QComboBox *>("QCOMBOX_DelayUint");
    const struct
    {
        int index;
        QString a, b;
    } rows[] = {{1, "692", "692"}, {2, "272", "273"}, {0, "19.990", "20.000"}};
    // Goes through centimetres and inches back to milliseconds, so each round is a real change of
    // unit, and the steps must come out as they went in.
    for (const auto &row : rows) {
        combo->setCurrentIndex(row.index);
        QCOMPARE(DelayUnit, 4 + row.index);
        QCOMPARE(d.box("QSP_Delay_1")->text(), row.a);
        QCOMPARE(d.box("QSP_Delay_7")->text(), row.b);
        QCOMPARE(d.box("QSP_DelayB_5")->displayType(), 4 + row.index); // hidden boxes too
        // Focusing and leaving an untouched box stores nothing.
        d.box("QSP_Delay_1")->setFocus();
        d.box("QSP_Delay_7")->setFocus();
        QCOMPARE(Delay(0), 1919);
        QCOMPARE(Delay(1), 1920);
        // Flushed in each round, since changes told together would be merged and the count after
        // the loop would fall short of three.
        ModelChanges::Flush();
    }
    QCOMPARE(UnitChanges(changed), 3);
}

void TestDelayDlg::editChargedToCommittingBox()
{
    SetRoles({{0, 1}, {1, 7}});
    Dialog d;
    QSignalSpy prompted(d.dlg, &DelayDlg::CHPormpt_Clicked);
    NumSpin *a = d.box("QSP_Delay_1");
    NumSpin *b = d.box("QSP_Delay_7");
    // Typed, then the focus moves on: the leaving box commits its own output.
    a->setFocus(Qt::MouseFocusReason);
    // Put in without committing; the focus change below is what has to store it.
    a->textEditor()->setText("5");
    b->setFocus(Qt::MouseFocusReason);
    QCOMPARE(Delay(0), 480);
    QCOMPARE(Delay(1), 0);
    QCOMPARE(a->text(), QString("5.000"));
    // The focus has already made output 1 current by now, yet the commit above went to output 0:
    // the box decides, not the current output.
    QCOMPARE(d.dlg->currentRoute(), 1);
    QCOMPARE(prompted.last().first().toInt(), 1);
    // A commit from a box without the focus still belongs to that box.
    a->textEditor()->setText("2");
    a->commitText();
    QCOMPARE(Delay(0), 192);
    QCOMPARE(Delay(1), 0);
    // While the tuning is locked nothing is stored, and the box shows the stored value again.
    DataLockFlg = 1;
    d.type(b, "3");
    QCOMPARE(Delay(1), 0);
    QCOMPARE(b->value(), 0);
    DataLockFlg = 0;
}

void TestDelayDlg::refusedEditShowsTheStoredDelay_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed, Return") << "return";
    QTest::newRow("typed, focus out") << "focusout";
    QTest::newRow("step up") << "up";
    QTest::newRow("typed, linked") << "linked";
}

// Tries one way of entering a value twice, first with the tuning locked and then unlocked. The
// refusal must leave model, box and change signals as they were.
void TestDelayDlg::refusedEditShowsTheStoredDelay()
{
    QFETCH(QString, how);
    // Outputs 0 and 1 delay-linked: a refused edit moves neither.
    SetRoles({{0, 1}, {1, 7}, {2, 2}});
    {
        ModelLocker lock;
        TestCurGroup().Out[0].Delay = 140;
        TestCurGroup().Out[1].Delay = 300;
        if (how == "linked") {
            OutLinkGroup[0] = OutLinkGroup[1] = 1;
            OutLinkSet[LinkDelay] = 1;
        }
    }
    Dialog d;
    NumSpin *a = d.box("QSP_Delay_1");
    NumSpin *other = d.box("QSP_Delay_2");
    ModelChanges::Flush();
    QSignalSpy updated(ModelChanges::Instance(), &ModelChanges::changed);
    // Does the entry in the way the row names. The step-up row ignores the text and moves by a
    // single step.
    auto enter = [&](const QString &text) {
        a->setFocus(Qt::MouseFocusReason);
        if (how == "up") {
            a->stepValueUp();
            return;
        }
        a->textEditor()->setText(text);
        if (how == "focusout")
            other->setFocus(Qt::MouseFocusReason);
        else
            a->commitText();
    };

    DataLockFlg = 1;
    enter("7.458");
    DataLockFlg = 0;
    QCOMPARE(Delay(0), 140);
    QCOMPARE(Delay(1), 300);
    QVERIFY(OutputsTold(updated).isEmpty());
    // The box does not keep a value the model never took.
    QCOMPARE(a->value(), 140);
    // 140 steps / 96 = 1.458 ms, the stored value and not the 7.458 that was typed.
    QCOMPARE(a->text(), QString("1.458"));
    QCOMPARE(d.box("QSP_Delay_7")->value(), 300);

    // Unlocked, the same entry is stored.
    enter("7.458");
    // 7.458 x 96 = 715.97, stored as 716; the step-up row goes from 140 to 141.
    const int want = how == "up" ? 141 : 716;
    QCOMPARE(Delay(0), want);
    QCOMPARE(a->value(), want);
    // A linked output moves by the same difference and keeps its distance: 300 + 716 - 140 = 876.
    QCOMPARE(Delay(1), how == "linked" ? 300 + want - 140 : 300);
}

void TestDelayDlg::linkedOutputsFollow()
{
    SetRoles({{0, 1}, {1, 7}, {2, 2}, {3, 8}});
    {
        ModelLocker lock;
        // Output 3 stays outside the group and serves as the control that must not move.
        for (int ch : {0, 1, 2}) OutLinkGroup[ch] = 1;
        OutLinkSet[LinkDelay] = 1;
        TestCurGroup().Out[0].Delay = 100;
        TestCurGroup().Out[1].Delay = 1900;
        TestCurGroup().Out[2].Delay = 0;
        TestCurGroup().Out[3].Delay = 50;
    }
    Dialog d;
    ModelChanges::Flush();
    QSignalSpy updated(ModelChanges::Instance(), &ModelChanges::changed);
    d.type(d.box("QSP_Delay_1"), "1.667"); // 160 steps
    // The edit moves output 0 by +60. Output 1 would reach 1960 and is held at 1920, output 2 goes
    // from 0 to 60.
    QCOMPARE((QList<int>{Delay(0), Delay(1), Delay(2), Delay(3)}), (QList<int>{160, 1920, 60, 50}));
    // The linked boxes show their outputs once the change signal has arrived.
    QTRY_COMPARE(d.box("QSP_Delay_7")->value(), 1920);
    QTRY_COMPARE(d.box("QSP_Delay_2")->value(), 60);
    QCOMPARE(d.box("QSP_Delay_8")->value(), 50);
    QCOMPARE(OutputsTold(updated), (QList<int>{0, 1, 2}));
    d.type(d.box("QSP_Delay_1"), "0");
    // Now the difference is -160, taken from the present values: 1920 becomes 1760 and 60 stops at
    // 0. Distances cut off at a limit are not restored.
    QCOMPARE((QList<int>{Delay(0), Delay(1), Delay(2), Delay(3)}), (QList<int>{0, 1760, 0, 50}));
    // 1760 / 96 = 18.333 ms.
    QTRY_COMPARE(d.box("QSP_Delay_7")->text(), QString("18.333"));
    QTRY_COMPARE(d.box("QSP_Delay_2")->value(), 0);
    // The marks: the current output and its delay-linked ones.
    d.dlg->SetRoute(0);
    for (const char *n : {"QBtn_CHDelay_1", "QBtn_CHDelay_7", "QBtn_CHDelay_2"})
        QVERIFY(d.button(n)->isMarked());
    QVERIFY(!d.button("QBtn_CHDelay_8")->isMarked());
    QVERIFY(d.dlg->popup()->isVisible());
    // With the delay link off only the edited output changes and nothing else is marked.
    {
        ModelLocker lock;
        OutLinkSet[LinkDelay] = 0;
    }
    // The switch was changed directly in the model, so the output is selected again to have the
    // marks worked out anew.
    d.dlg->SetRoute(0);
    QVERIFY(!d.button("QBtn_CHDelay_7")->isMarked());
    d.type(d.box("QSP_Delay_1"), "1");
    QCOMPARE((QList<int>{Delay(0), Delay(1), Delay(2)}), (QList<int>{96, 1760, 0}));
}

// The pop-up is a view too: a delay changed elsewhere (a paste, a read-out)
// shows in it as in the box.
void TestDelayDlg::popupFollowsTheStoredDelay()
{
    SetRoles({{0, 1}, {2, 2}});
    Dialog d;
    d.dlg->SetRoute(0);
    QCOMPARE(d.dlg->popup()->cmText(), QString("0"));
    // Two rounds, 2 ms and 3 ms, so the pop-up has to follow a second change and not just leave
    // its starting value.
    for (int steps : {192, 288}) {
        {
            ModelLocker lock;
            // Written straight into the model, past the dialog, so the flush is the one way the
            // views can learn of it.
            TestCurGroup().Out[0].Delay = int16_t(steps);
        }
        ModelChanges::Flush();
        const QString ms = QString::number(DelaySteps_To_Unit(steps, DelayUnitMs), 'f', 3);
        const QString cm = QString::number(DelaySteps_To_Unit(steps, DelayUnitCm), 'g', 6);
        QCOMPARE(d.box("QSP_Delay_1")->text(), ms);
        QCOMPARE(d.dlg->popup()->route(), 0);
        QCOMPARE(d.dlg->popup()->cmText(), cm);
        // Guards the check itself: the pop-up began at "0", so an expected text of "0" would match
        // without any update.
        QVERIFY(cm != "0");
        QCOMPARE(d.dlg->popup()->lines().value(0), cm); // shown in ms: cm is the first line
    }
}

void TestDelayDlg::steppingAtTheLimit()
{
    SetRoles({{0, 1}});
    {
        ModelLocker lock;
        TestCurGroup().Out[0].Delay = 1920;
    }
    Dialog d;
    ModelChanges::Flush();
    QSignalSpy updated(ModelChanges::Instance(), &ModelChanges::changed);
    NumSpin *b = d.box("QSP_Delay_1");
    b->setFocus();
    b->stepValueUp();
    QCOMPARE(Delay(0), 1920);
    // A step at the maximum stores the same value, so no output may be reported as changed.
    QVERIFY(OutputsTold(updated).isEmpty());
    b->stepValueDown();
    QCOMPARE(Delay(0), 1919);
    QCOMPARE(OutputsTold(updated), QList<int>{0});
}

void TestDelayDlg::muteByPosition()
{
    // Outputs 3 and 9 share role 22. The lower one goes to the button of set A, the higher one to
    // set B.
    SetRoles({{3, 22}, {9, 22}, {5, 1}});
    {
        ModelLocker lock;
        OutLinkGroup[3] = 2;
        OutLinkGroup[5] = 2;
        OutLinkSet[LinkMute] = 1;
    }
    Dialog d;
    QCOMPARE(d.button("QBtn_CHDelay_22")->mRoute, 3);
    QCOMPARE(d.button("QBtn_CHDelayB_22")->mRoute, 9);
    QSignalSpy muted(d.dlg, &DelayDlg::chMuteClicked);
    QTest::mouseClick(d.button("QBtn_CHDelayB_22"), Qt::LeftButton);
    // Output 9 is in no link group, so it is muted alone, although output 3 has the same role.
    QCOMPARE((QList<int>{SoundOn(3), SoundOn(9), SoundOn(5)}), (QList<int>{1, 0, 1}));
    QCOMPARE(muted.last(), (QList<QVariant>{9, 1}));
    QVERIFY(d.button("QBtn_CHDelayB_22")->isMuted());
    // Output 3 is mute-linked to output 5: both go, both buttons show it.
    QTest::mouseClick(d.button("QBtn_CHDelay_22"), Qt::LeftButton);
    QCOMPARE((QList<int>{SoundOn(3), SoundOn(9), SoundOn(5)}), (QList<int>{0, 0, 0}));
    QVERIFY(d.button("QBtn_CHDelay_1")->isMuted());
    // A second click unmutes.
    QTest::mouseClick(d.button("QBtn_CHDelayB_22"), Qt::LeftButton);
    QCOMPARE(SoundOn(9), 1);
    QVERIFY(!d.button("QBtn_CHDelayB_22")->isMuted());
    // A click does not take the focus from a delay box.
    d.box("QSP_Delay_1")->setFocus();
    QTest::mouseClick(d.button("QBtn_CHDelay_22"), Qt::LeftButton);
    QVERIFY(d.box("QSP_Delay_1")->hasFocus());
}

void TestDelayDlg::positionsByRoles()
{
    // Outputs 0 and 1 on roles 1 and 7, nothing else.
    SetRoles({{0, 1}, {1, 7}});
    Dialog d;
    QStringList visible;
    // Asks whether a box was hidden explicitly, which does not depend on its parent being visible.
    for (int i = 0; i < DelayPairCount; ++i)
        if (!d.dlg->controls().boxes[i]->isHidden()) visible << PairName(i);
    QCOMPARE(visible, (QStringList{"A1", "A7"}));
    // The list is counted from zero, so positions 1 and 7 of set A appear as 0 and 6.
    QCOMPARE(DelayFocusOrder, (QList<int>{0, 6}));
    // Three on one role: the two highest are shown, the lower in set A.
    ResetModel();
    SetRoles({{0, 6}, {2, 6}, {5, 6}, {7, 0}});
    d.dlg->UpdateCtrls();
    // Output 0 is the lowest of the three on role 6 and gets no box; 2 takes set A and 5 set B.
    QCOMPARE(d.box("QSP_Delay_6")->mRoute, 2);
    QCOMPARE(d.box("QSP_DelayB_6")->mRoute, 5);
    QCOMPARE(d.button("QBtn_CHDelayB_6")->mRoute, 5);
    QCOMPARE(d.dlg->setBOutputs(), QList<int>{5});
    int shownCount = 0;
    for (NumSpin *b : d.dlg->controls().boxes) shownCount += b->isHidden() ? 0 : 1;
    QCOMPARE(shownCount, 2);
}

// Goes through the output layouts from 1 on and works out from the roles which boxes ought to be
// bound and visible, then compares that with the dialog.
void TestDelayDlg::positionsPerTemplate()
{
    Dialog d;
    for (int t = 1; t < TemplateCount; ++t) {
        ResetModel();
        {
            ModelLocker lock;
            TestSysData().OutModeType = uint8_t(t);
        }
        {
            TuningEdit edit(TuningEdit::WhileLocked);
            // Fills in the output roles for the layout set just above, so the map below has to be
            // built after it.
            Apply_OutModeType();
        }
        d.dlg->UpdateCtrls();
        // Outputs are added in ascending order, so the first in each list belongs to set A and the
        // last to set B. Roles outside 1 to 31 have no position.
        QMap<int, QList<int>> byRole;
        for (int ch = 0; ch < OutCHCount; ++ch)
            if (SysData.OutRole[ch] >= 1 && SysData.OutRole[ch] <= 31) byRole[SysData.OutRole[ch]] << ch;
        int expected = 0;
        for (auto it = byRole.cbegin(); it != byRole.cend(); ++it) {
            const int r = it.key();
            const QList<int> &outs = it.value();
            // There are two sets, so a layout that put a third output on one role would leave it
            // without a box.
            QVERIFY2(outs.size() <= 2, qPrintable(QString("template %1").arg(t)));
            QCOMPARE(d.dlg->controls().boxA[r - 1]->mRoute, outs.first());
            QVERIFY(!d.dlg->controls().boxA[r - 1]->isHidden());
            QVERIFY(!d.dlg->controls().buttonA[r - 1]->isHidden());
            if (outs.size() == 2) {
                QCOMPARE(d.dlg->controls().boxB[r - 1]->mRoute, outs.last());
                QVERIFY(!d.dlg->controls().boxB[r - 1]->isHidden());
            }
            expected += outs.size();
        }
        QCOMPARE(DelayFocusOrder.size(), expected);
        // Strictly ascending, which also rules out the same box being listed twice.
        for (int k = 1; k < DelayFocusOrder.size(); ++k) QVERIFY(DelayFocusOrder[k - 1] < DelayFocusOrder[k]);
    }
}

// Marks belong to outputs, while buttons belong to positions. When roles move, the marks have to
// move with the output and may not stay on the button.
void TestDelayDlg::marksFollowTheCurrentOutput()
{
    SetRoles({{0, 1}, {1, 7}});
    Dialog d;
    d.dlg->SetRoute(0);
    QVERIFY(d.button("QBtn_CHDelay_1")->isMarked());
    QVERIFY(d.box("QSP_Delay_1")->hasFocus());
    // Output 0 moves to role 2, output 1 takes role 1: position 1's button was
    // marked for output 0 and must not stay marked for output 1.
    SetRoles({{0, 2}, {1, 1}});
    d.dlg->UpdateCtrls();
    QVERIFY(!d.button("QBtn_CHDelay_1")->isMarked());
    QVERIFY(d.button("QBtn_CHDelay_2")->isMarked());
    // Position 7 is hidden now but still bound to output 1: selecting output 1
    // marks only what is visible, and every old mark goes.
    QVERIFY(d.button("QBtn_CHDelay_7")->isHidden());
    QCOMPARE(d.button("QBtn_CHDelay_7")->mRoute, 1);
    d.dlg->SetRoute(1);
    QVERIFY(d.button("QBtn_CHDelay_1")->isMarked());
    QVERIFY(!d.button("QBtn_CHDelay_7")->isMarked());
    QVERIFY(!d.button("QBtn_CHDelay_2")->isMarked());
    // A hidden box with an old binding never marks a linked output either.
    {
        ModelLocker lock;
        OutLinkGroup[0] = 3;
        OutLinkGroup[1] = 3;
        OutLinkSet[LinkDelay] = 1;
    }
    // Output 1 is current and output 0 is now linked to it, so position 2 gets a mark as the
    // visible place of output 0.
    d.dlg->MarkLinkedCH();
    QVERIFY(d.button("QBtn_CHDelay_2")->isMarked());
    QVERIFY(!d.button("QBtn_CHDelay_7")->isMarked());
    // A rebuild that hides the focused box stores nothing of it.
    d.box("QSP_Delay_1")->setFocus();
    // Typed but not committed. Hiding the box takes its focus away, which normally commits, and
    // here it must not.
    d.box("QSP_Delay_1")->textEditor()->setText("9");
    SetRoles({{1, 0}});
    d.dlg->UpdateCtrls();
    QCOMPARE(Delay(1), 0);
}

void TestDelayDlg::unitGuardAfterLanguageChange()
{
    SetRoles({{4, 3}});
    Dialog d;
    auto *combo = d.dlg->findChild<QComboBox *>("QCOMBOX_DelayUint");
    ModelChanges::Flush();
    QSignalSpy changed(ModelChanges::Instance(), &ModelChanges::changed);
    UseLanguage(1);
    // After a language change the dialog holds a guard for a while, during which an index set by
    // code does not change the unit.
    QVERIFY(d.dlg->unitGuarded());
    QCOMPARE(combo->itemText(1), QString("cm"));
    QCOMPARE(d.dlg->findChild<QLabel *>("QWidget_Title_Label")->text(), QString("TCR setting"));
    QCOMPARE(d.dlg->windowTitle(), QString("TCR setting"));
    QCOMPARE(d.button("QBtn_CHDelay_22")->toolTip(), QString("L-Subwoofer"));
    QCOMPARE(combo->currentIndex(), 0);
    // Moves the list to centimetres by code; the unit must stay at milliseconds and no unit change
    // may be told.
    combo->setCurrentIndex(1);
    QCOMPARE(DelayUnit, DelayUnitMs);
    ModelChanges::Flush();
    QCOMPARE(UnitChanges(changed), 0);
    // The installer's own pick takes, guard or not: "100" is then 100 cm.
    combo->setCurrentIndex(0);
    combo->setFocus();
    // A real key press, because Qt's combo box tells a choice made by the user apart from an index
    // set by code.
    QTest::keyClick(combo, Qt::Key_Down);
    QVERIFY(d.dlg->unitGuarded());
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(DelayUnit, DelayUnitCm);
    NumSpin *box = d.box("QSP_Delay_3"); // output 4
    QCOMPARE(box->displayType(), int(NumSpin::TypeDelayCm));
    box->setFocus();
    box->textEditor()->setText("100");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Delay(4), DelayUnit_To_Steps(100, DelayUnitCm));
    // The guard is still on, so the list moves to the first row while the unit stays at
    // centimetres, as checked after the wait.
    combo->setCurrentIndex(0);
    // The guard ends by itself after some time, hence the long limit on this wait.
    QTRY_VERIFY_WITH_TIMEOUT(!d.dlg->unitGuarded(), 20000);
    QCOMPARE(DelayUnit, DelayUnitCm);
    ModelChanges::Flush();
    changed.clear();
    combo->setCurrentIndex(2);
    QCOMPARE(DelayUnit, DelayUnitInch);
    ModelChanges::Flush();
    QCOMPARE(UnitChanges(changed), 1);
    // The refill after a language change keeps the chosen unit.
    UseLanguage(2);
    // Refilling a combo box can reset its index; the third row must be current again and the unit
    // untouched.
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(DelayUnit, DelayUnitInch);
}

void TestDelayDlg::windowDragAndClose()
{
    Dialog d;
    d.dlg->move(100, 100);
    const QPoint start = d.dlg->pos();
    // Pressed at height 25, just below the strip that drags the window, so the position must not
    // change. The next press, at 24, is the last line that does.
    QTest::mousePress(d.dlg, Qt::LeftButton, {}, QPoint(400, 25));
    QTest::mouseMove(d.dlg, QPoint(430, 45));
    QTest::mouseRelease(d.dlg, Qt::LeftButton, {}, QPoint(430, 45));
    QCOMPARE(d.dlg->pos(), start);
    QTest::mousePress(d.dlg, Qt::LeftButton, {}, QPoint(400, 24));
    // Built by hand so that the event states the left button as held, which a drag needs.
    QMouseEvent move(QEvent::MouseMove, QPointF(430, 44), d.dlg->mapToGlobal(QPoint(430, 44)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.dlg, &move);
    QTest::mouseRelease(d.dlg, Qt::LeftButton, {}, QPoint(430, 44));
    QTRY_COMPARE(d.dlg->pos(), start + QPoint(30, 20));

    QSignalSpy closed(d.dlg, &DelayDlg::closeDelayDlg);
    QTest::mouseClick(d.dlg->findChild<QPushButton *>("QB_CloseDlg"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    // The dialog is deleted through the event loop some time after the close, so the test waits
    // for the pointer to turn null.
    QTRY_VERIFY(d.dlg.isNull());
    // Escape closes it the same way.
    Dialog e;
    QSignalSpy closedToo(e.dlg, &DelayDlg::closeDelayDlg);
    QTest::keyClick(e.dlg, Qt::Key_Escape);
    QCOMPARE(closedToo.count(), 1);
    QTRY_VERIFY(e.dlg.isNull());
    // Taken down with typed text in the focused box: nothing reaches the
    // half-destroyed dialog, nothing is stored.
    SetRoles({{0, 1}});
    {
        // The inner block ends the helper's life, and with it the dialog, while the box still has
        // focus and uncommitted text.
        Dialog f;
        f.box("QSP_Delay_1")->setFocus();
        f.box("QSP_Delay_1")->textEditor()->setText("7");
    }
    QCOMPARE(Delay(0), 0);
}

void TestDelayDlg::grabs()
{
    // The layout with the most outputs, the rear and surround positions, and
    // both sets of the shared positions (4 and 6, 10 and 12 overlap as placed).
    int best = 1;
    // The comparison is strict, so the first of several equally large layouts is kept.
    for (int t = 1; t < TemplateCount; ++t)
        if (TemplateRoles[t].size() > TemplateRoles[best].size()) best = t;
    const QList<QPair<QString, QList<int>>> layouts = {
        {"template", TemplateRoles[best]},
        {"rear", {13, 14, 15, 16, 17, 18, 25, 26, 27, 28, 29, 30, 31, 21, 19, 20}},
        {"sets", {1, 1, 4, 4, 6, 6, 10, 10, 12, 12, 22, 22, 27, 27, 21, 21}},
    };
    // Opens twelve dialogs: two languages, three layouts and two units each.
    for (int lang : {2, 1}) {
        UseLanguage(lang);
        for (const auto &layout : layouts) {
            ResetModel();
            {
                ModelLocker lock;
                for (int ch = 0; ch < OutCHCount; ++ch) {
                    // value() gives 0 beyond the end of a shorter list, so the remaining outputs
                    // have no position.
                    TestSysData().OutRole[ch] = uint8_t(layout.second.value(ch));
                    // Spreads the delays over the range, 0, 127, 254 and so on; the remainder
                    // keeps each at 1920 or below.
                    TestCurGroup().Out[ch].Delay = int16_t(ch * 127 % 1921);
                }
                // One muted output and one linked pair, so the pictures also show the muted and
                // the marked look.
                TestCurGroup().Out[2].SoundOn = 0;
                OutLinkGroup[0] = OutLinkGroup[1] = 1;
                OutLinkSet[LinkDelay] = 1;
            }
            for (int unit : {4, 6}) {
                Dialog d;
                d.dlg->findChild<QComboBox *>("QCOMBOX_DelayUint")->setCurrentIndex(unit - 4);
                // Every value fits its box, every caption the pop-up; the
                // dialog fits a 1280 x 720 screen.
                for (NumSpin *b : d.dlg->controls().boxes) {
                    if (b->isHidden()) continue;
                    // Gives each box a long text, 19.990 in milliseconds, to measure against its
                    // width.
                    b->setValue(1919);
                    const int w = b->fontMetrics().horizontalAdvance(b->text());
                    QVERIFY2(w <= b->width() - 2, qPrintable(b->objectName() + " " + b->text()));
                }
                DelayArrowWidget *pop = d.dlg->popup();
                for (int r = 0; r < DelayArrowWidget::RoleCount; ++r)
                    QVERIFY2(pop->fontMetrics().horizontalAdvance(pop->caption(r)) <= pop->width() - 4,
                             qPrintable(pop->caption(r)));
                // The width check left 1919 in the boxes, so they are filled from the model again
                // before the picture is taken.
                d.dlg->UpdateCtrls();
                d.dlg->SetRoute(0);
                QVERIFY(d.dlg->width() <= 1280 && d.dlg->height() <= 720);
                // The name is made of language, layout and unit number, for example
                // delaydlg_zh_rear_4.
                MaybeSaveGrab(
                    d.dlg, QString("delaydlg_%1_%2_%3").arg(lang == 2 ? "zh" : "en", layout.first).arg(unit));
            }
        }
    }
    UseLanguage(2);
}

// As the class is declared in this source file, its moc output has to be included after it.
QTEST_MAIN(TestDelayDlg)
#include "tst_delaydlg.moc"
