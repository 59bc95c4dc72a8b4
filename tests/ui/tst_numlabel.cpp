/*
 * Checks a label that reports clicks, marks the playing source and shows section pictures. Click
 * tests send bare mouse events and collect two signals, clicked and doubleClicked. The flag is
 * found by rendering a marked label and a plain one and comparing the images; this goes through
 * the shared CurSourceID, which has to be set before rendering. Picture tests compare the label's
 * pixmap with the file in the theme, so the theme is loaded first.
 */
#include "ui/UiTestHelpers.h"
#include "widgets/NumLabel.h"

#include "core/SharedState.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Sends a release without a press before it; the label is expected to react to the release alone.
void Release(QWidget *w, Qt::MouseButton b)
{
    QTest::mouseRelease(w, b, Qt::NoModifier, QPoint(5, 5));
}

// Sends the double-click event alone, with no press or release around it, so that each letter in a
// row stands for one event.
void DoubleClick(QWidget *w, Qt::MouseButton b)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), b, b,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestNumLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }

    void clickRules_data();
    void clickRules();
    void sourceFlagCorner_data();
    void sourceFlagCorner();
    void sectionPictures_data();
    void sectionPictures();
    void textColour();
};

void TestNumLabel::clickRules_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("events"); // r = left release, R = right release, d = left double click
    QTest::addColumn<int>("clicked");
    // The arguments of doubleClicked, in the order they arrive.
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("not clickable: release does nothing") << false << 2 << "rR" << 0 << QList<int>{};
    // The clickable switch holds back releases only; a double click still reports the id.
    QTest::newRow("not clickable: double click reports id") << false << 2 << "d" << 0 << QList<int>{2};
    QTest::newRow("no id: clicked on release") << true << -1 << "r" << 1 << QList<int>{};
    QTest::newRow("no id: double click reports -1") << true << -1 << "d" << 0 << QList<int>{-1};
    // With an id of its own the label answers a single release through doubleClicked and leaves
    // clicked silent. Without one, as in the row with -1, it is the other way round.
    QTest::newRow("id: every release reports it") << true << 2 << "rr" << 0 << QList<int>{2, 2};
    // Qt delivers a real double click as press, release, double click, release. A listener
    // therefore hears the id three times and has to cope with the repeats.
    QTest::newRow("id: click, double click, release") << true << 2 << "rdr" << 0 << QList<int>{2, 2, 2};
    QTest::newRow("right button never reports") << true << 3 << "R" << 0 << QList<int>{};
}

void TestNumLabel::clickRules()
{
    QFETCH(bool, clickable);
    QFETCH(int, id);
    QFETCH(QString, events);
    QFETCH(int, clicked);
    QFETCH(QList<int>, reported);
    NumLabel label;
    label.resize(40, 20);
    label.setClickable(clickable);
    label.id = id;
    // setClickable also switches the cursor, so the hand appears just on labels that react to a
    // release.
    QCOMPARE(label.cursor().shape(), clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QSignalSpy clicks(&label, &NumLabel::clicked);
    QList<int> ids;
    connect(&label, &NumLabel::doubleClicked, [&](int i) { ids << i; });
    for (QChar c : events) {
        if (c == 'r')
            Release(&label, Qt::LeftButton);
        else if (c == 'R')
            Release(&label, Qt::RightButton);
        else
            DoubleClick(&label, Qt::LeftButton);
    }
    QCOMPARE(clicks.count(), clicked);
    QCOMPARE(ids, reported);
}

void TestNumLabel::sourceFlagCorner_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("playing");
    QTest::addColumn<QRect>("flag"); // null: no flag
    // Must equal the size set in sourceFlagCorner, since the corners are measured from the right
    // and bottom edges.
    const int w = 60, h = 50;
    // For 60 x 50 this is 48,39 with 12 x 12 pixels, one row past the bottom edge. The label clips
    // that row, which is one reason the test asks for containment and not for an equal rectangle.
    QTest::newRow("optical") << 0 << 0 << QRect(w - 12, h - 11, 12, 12);
    QTest::newRow("bluetooth") << 2 << 2 << QRect(w - 10, h - 18, 12, 12);
    QTest::newRow("high level") << 3 << 3 << QRect(w - 12, h - 24, 12, 12);
    QTest::newRow("aux") << 4 << 4 << QRect(w - 12, h - 24, 12, 12);
    QTest::newRow("coaxial") << 1 << 1 << QRect(w - 12, h - 16, 12, 12);
    // The flag needs the label's id to equal the playing source; here 1 meets 3 and nothing is
    // drawn.
    QTest::newRow("not the playing source") << 1 << 3 << QRect();
    QTest::newRow("label without id") << -1 << 2 << QRect();
}

void TestNumLabel::sourceFlagCorner()
{
    QFETCH(int, id);
    QFETCH(int, playing);
    QFETCH(QRect, flag);
    // plain keeps the id it was built with and serves as the background, so whatever differs in
    // marked is the flag.
    NumLabel plain, marked;
    for (NumLabel *l : {&plain, &marked}) l->resize(60, 50);
    marked.id = id;
    // Set before both grabs, because the labels are rendered there and must see the same playing
    // source.
    CurSourceID = playing;
    const QRect box = DiffBox(plain.grab().toImage(), marked.grab().toImage());
    if (flag.isNull()) {
        QVERIFY2(box.isNull(), "a flag was drawn");
    } else {
        QVERIFY2(!box.isNull(), "no flag was drawn");
        QVERIFY2(flag.contains(box), qPrintable(QString("flag drawn at %1,%2 %3x%4")
                                                    .arg(box.x())
                                                    .arg(box.y())
                                                    .arg(box.width())
                                                    .arg(box.height())));
    }
    // The variable is shared by the whole process, so it is put back for the tests that follow.
    CurSourceID = 0;
}

void TestNumLabel::sectionPictures_data()
{
    QTest::addColumn<int>("chType");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("picture"); // empty: none
    QTest::newRow("input top selected") << 3 << false << 1 << "InputMusic/Top_Phase_Sel";
    // Type 3 takes its pictures from InputMusic and type 4 from Output. Position 1 means top and 2
    // bottom; 7 here and 0 below both give the middle picture.
    QTest::newRow("input middle normal") << 3 << true << 7 << "InputMusic/Phase_Normal";
    // The spelling is part of the theme path; with another one the expected image would be null
    // and the test would fail.
    QTest::newRow("output bottom normal") << 4 << true << 2 << "Output/Botton_Phase_Normal";
    QTest::newRow("output middle selected") << 4 << false << 0 << "Output/Phase_Sel";
    QTest::newRow("type never set") << 0 << true << 1 << "";
}

void TestNumLabel::sectionPictures()
{
    QFETCH(int, chType);
    QFETCH(bool, normal);
    QFETCH(int, position);
    QFETCH(QString, picture);
    NumLabel label;
    // 0 stands for a label on which setCHType is never called, not for a type passed to it.
    if (chType) label.setCHType(chType);
    label.setPhasePixmap(normal, position);
    // The fixed size applies even when no picture is found, so a label without a type keeps its
    // place in a layout.
    QCOMPARE(label.size(), QSize(192, 156));
    QCOMPARE(label.minimumSize(), QSize(192, 156));
    if (picture.isEmpty()) {
        QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
    } else {
        const QImage expected = QPixmap(ThemePath + picture).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage(), expected);
    }
}

void TestNumLabel::textColour()
{
    NumLabel label;
    // The colour a new label reports before any is set.
    QCOMPARE(label.currentColour(), QString("#666"));
    label.setTextColor("#21dbc7");
    QCOMPARE(label.currentColour(), QString("#21dbc7"));
    // The string goes into the style sheet exactly as given, and the sheet holds nothing else.
    QCOMPARE(label.styleSheet(), QString("color:#21dbc7"));
}

QTEST_MAIN(TestNumLabel)
#include "tst_numlabel.moc"
