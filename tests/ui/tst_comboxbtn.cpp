/*
 * Drives ComBoxBtn through its line edit, its popup list and its item delegate. The tests that
 * open the list put a box from MakeBox in a pane and wait until the pane is exposed before they
 * click or call popupTop; the other two work on a box that is never shown. A popup left open would
 * take the mouse from the next test, so cleanup closes it after each one.
 */
#include "support/Waits.h"
#include "ui/UiTestHelpers.h"
#include "widgets/ComBoxBtn.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The parent owns the box, so it goes when the test's pane leaves scope. The fixed size keeps the
// point ClickText uses inside the text field.
ComBoxBtn *MakeBox(QWidget *parent, int entries)
{
    auto *box = new ComBoxBtn(parent);
    box->resize(100, 26);
    for (int i = 0; i < entries; ++i) box->addItem(QString("Entry %1").arg(i));
    return box;
}

void ClickText(ComBoxBtn *box, Qt::MouseButton button)
{
    // The click goes to the line edit, not the box, because the line edit covers the text and
    // receives the mouse there.
    QTest::mouseClick(box->lineEdit(), button, Qt::NoModifier, QPoint(10, 5));
}

} // namespace

class TestComBoxBtn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void cleanup()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
    }

    void clickOnTextOpens_data();
    void clickOnTextOpens();
    void twentyVisibleEntries();
    void shownTextStaysUntilChoice();
    void fieldIsReadOnlyAndCentred();
};

// The rows mark the limit: no entry or one leaves the list closed, two open it. Buttons travel as
// int and are cast back in the test.
void TestComBoxBtn::clickOnTextOpens_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("empty") << 0 << int(Qt::LeftButton) << false;
    QTest::newRow("one entry") << 1 << int(Qt::LeftButton) << false;
    QTest::newRow("two entries") << 2 << int(Qt::LeftButton) << true;
    QTest::newRow("right button too") << 3 << int(Qt::RightButton) << true;
    QTest::newRow("middle button too") << 3 << int(Qt::MiddleButton) << true;
}

void TestComBoxBtn::clickOnTextOpens()
{
    QFETCH(int, entries);
    QFETCH(int, button);
    QFETCH(bool, opens);
    QWidget pane;
    ComBoxBtn *box = MakeBox(&pane, entries);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    ClickText(box, Qt::MouseButton(button));
    if (opens)
        QTRY_VERIFY(box->view()->isVisible());
    else {
        // A check made at once would pass before a late popup could appear, so events run for a
        // while first.
        QuietFor(50);
        QVERIFY(!box->view()->isVisible());
    }
}

void TestComBoxBtn::twentyVisibleEntries()
{
    QWidget pane;
    ComBoxBtn *box = MakeBox(&pane, 25);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QCOMPARE(box->maxVisibleItems(), 20);
    box->popupTop();
    QTRY_VERIFY(box->view()->isVisible());
    QAbstractItemView *view = box->view();
    const int rowHeight = view->sizeHintForRow(0);
    QVERIFY(rowHeight > 0);
    // The division rounds down, so a slightly short viewport still counts: 399 pixels with rows of
    // 20 give 19. With 25 entries some stay out of sight, hence the scroll bar.
    const int rows = view->viewport()->height() / rowHeight;
    QVERIFY2(rows >= 19 && rows <= 20, qPrintable(QString("%1 rows visible").arg(rows)));
    QVERIFY(view->verticalScrollBar()->isVisible());
}

void TestComBoxBtn::shownTextStaysUntilChoice()
{
    ComBoxBtn box;
    QSignalSpy index(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    box.addItems({"LR", "BW", "BS"});
    QCOMPARE(index.count(), 1); // the first entry makes index 0
    box.setCurrentIndex(1);
    QCOMPARE(box.lineEdit()->text(), QString("BW"));
    index.clear();
    // This text is not in the list, so only the field changes; the index stays at 1 and no signal
    // goes out.
    box.setCurrentText(QString::fromUtf8("空"));
    QCOMPARE(box.lineEdit()->text(), QString::fromUtf8("空"));
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(index.count(), 0);
    // Return in the field takes no text into the list (the crossover's "空"
    // must not become a filter type).
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(index.count(), 0);
    box.setCurrentIndex(1); // the same index again writes its text back
    QCOMPARE(box.lineEdit()->text(), QString("BW"));
}

void TestComBoxBtn::fieldIsReadOnlyAndCentred()
{
    ComBoxBtn box;
    box.addItems({"6", "12"});
    QVERIFY(box.isEditable());
    QVERIFY(box.lineEdit()->isReadOnly());
    QCOMPARE(box.lineEdit()->alignment(), Qt::AlignCenter);
    QVERIFY(qobject_cast<PopupLineEdit *>(box.lineEdit()));
    QCOMPARE(box.cursor().shape(), Qt::PointingHandCursor);
    QTest::keyClicks(box.lineEdit(), "99");
    QCOMPARE(box.lineEdit()->text(), QString("6"));

    // A double click neither selects nor opens.
    QTest::mouseDClick(box.lineEdit(), Qt::LeftButton);
    QVERIFY(box.lineEdit()->selectedText().isEmpty());

    // Entries are painted centred.
    QStyleOptionViewItem option;
    // Both delegates get the same request for left alignment, so any difference in the images
    // comes from the box's own delegate.
    option.displayAlignment = Qt::AlignLeft;
    option.rect = QRect(0, 0, 100, 20);
    QImage left(100, 20, QImage::Format_ARGB32), centred(100, 20, QImage::Format_ARGB32);
    left.fill(Qt::white);
    centred.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&centred);
        box.itemDelegate()->paint(&p, option, box.model()->index(0, 0));
    }
    {
        QPainter p(&left);
        QStyledItemDelegate plain;
        plain.paint(&p, option, box.model()->index(0, 0));
    }
    // Each pixel that is not white widens the bounds, starting from a null rectangle. In a row 100
    // wide the centred text must have its middle between 47 and 53, the plain one left of 20.
    QRect inkCentred, inkLeft;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            if (centred.pixel(x, y) != qRgb(255, 255, 255)) inkCentred |= QRect(x, y, 1, 1);
            if (left.pixel(x, y) != qRgb(255, 255, 255)) inkLeft |= QRect(x, y, 1, 1);
        }
    QVERIFY(!inkCentred.isNull());
    QVERIFY(std::abs(inkCentred.center().x() - 50) <= 3);
    QVERIFY(inkLeft.center().x() < 20);
}

QTEST_MAIN(TestComBoxBtn)
#include "tst_comboxbtn.moc"
