// myPushButton and CustomSlider.
#include "ui/UiTestHelpers.h"
#include "widgets/CustomSlider.h"
#include "widgets/myPushButton.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The button and the expected image both get their path from here, so they read the same picture.
QString Pic(const QString &name)
{
    return ThemePublicPath + name;
}

// The order of the pictures is normal, hover, selected, selected hover, disabled, disabled
// selected. An empty path stands for a picture that is not set.
void SetStandardPictures(myPushButton &b, bool withSelHover, bool withDisSel)
{
    b.setPixmaps(Pic("Btn_Normal"), Pic("Btn_Focus"), Pic("Btn_Sel"),
                 withSelHover ? Pic("Btn_Sel_Focus") : "", Pic("Btn_Disabled"),
                 withDisSel ? Pic("Btn_Sel_Disable") : "");
}

// Sends the event straight to the widget, so the hover state does not hang on where the real
// pointer is. It reaches a disabled widget too, which the hover tests rely on.
void Enter(QWidget *w)
{
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}

void Leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Image and Grab convert to one format because QImage's comparison also fails on images whose
// formats differ.
QImage Image(const QString &path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Grab(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }

    void pictureByState_data();
    void pictureByState();
    void sizeFromPicture();
    void missingPictures();
    void picturesStayDecoded();
    void captionColours_data();
    void captionColours();
    void captionArea();
    void hoverAndSignals();
    void mouseSignals();

    void sliderWheelNeedsFocus();
    void sliderFocusPartner();
    void sliderSteps();
};

void TestButtons::pictureByState_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("withSelHover");
    QTest::addColumn<bool>("withDisSel");
    QTest::addColumn<bool>("withDisabled");
    QTest::addColumn<QString>("picture");
    QTest::newRow("normal") << false << false << true << true << true << true << "Btn_Normal";
    QTest::newRow("hover") << true << false << true << true << true << true << "Btn_Focus";
    QTest::newRow("selected") << false << true << true << true << true << true << "Btn_Sel";
    QTest::newRow("selected hover") << true << true << true << true << true << true << "Btn_Sel_Focus";
    // With no selected hover picture, the selected one wins over the plain hover one.
    QTest::newRow("selected hover falls back") << true << true << true << false << true << true << "Btn_Sel";
    QTest::newRow("disabled") << false << false << false << true << true << true << "Btn_Disabled";
    QTest::newRow("disabled selected") << false << true << false << true << true << true << "Btn_Sel_Disable";
    QTest::newRow("disabled selected falls back")
        << false << true << false << true << false << true << "Btn_Disabled";
    // Without a disabled picture a disabled button paints its state pictures:
    // the mouse over it must still leave the normal one.
    QTest::newRow("disabled never hovers") << true << false << false << true << true << false << "Btn_Normal";
}

void TestButtons::pictureByState()
{
    QFETCH(bool, hovered);
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(bool, withSelHover);
    QFETCH(bool, withDisSel);
    QFETCH(bool, withDisabled);
    QFETCH(QString, picture);
    myPushButton b;
    b.setPixmaps(Pic("Btn_Normal"), Pic("Btn_Focus"), Pic("Btn_Sel"),
                 withSelHover ? Pic("Btn_Sel_Focus") : "", withDisabled ? Pic("Btn_Disabled") : "",
                 withDisSel ? Pic("Btn_Sel_Disable") : "");
    // A disabled picture shows no caption; the others are checked without one.
    b.setTexts(!enabled && withDisabled ? "Caption" : "", "");
    // The enabled state is set before the mouse enters, so a disabled row tests an enter that
    // arrives at an already disabled button.
    b.setEnabled(enabled);
    // The false keeps the button from sending its enter signal; hoverAndSignals shows both cases.
    b.setSelected(selected, false);
    if (hovered) Enter(&b);
    QCOMPARE(b.isHovered(), hovered && enabled);
    // Compares the whole grab, so a wrong size fails as well, and so does a caption drawn over the
    // disabled picture.
    QCOMPARE(Grab(&b), Image(Pic(picture)));
}

void TestButtons::sizeFromPicture()
{
    myPushButton b;
    SetStandardPictures(b, true, true);
    // The normal picture fixes the size: minimum and maximum are set along with it, so a later
    // resize has no effect until both limits are changed.
    QCOMPARE(b.size(), QSize(80, 28));
    QCOMPARE(b.minimumSize(), QSize(80, 28));
    QCOMPARE(b.maximumSize(), QSize(80, 28));

    myPushButton state;
    // With no normal picture set, the disabled one gives the size.
    state.setDisabledPixmaps(Pic("Close_Normal"), "");
    QCOMPARE(state.size(), QSize(18, 18));

    myPushButton empty;
    // An empty normal path given to setPixmaps makes the button 0 by 0, although the other
    // pictures in the call exist.
    empty.setPixmaps("", Pic("Btn_Focus"), Pic("Btn_Sel"), "", Pic("Btn_Disabled"), "");
    QCOMPARE(empty.size(), QSize(0, 0));
    QCOMPARE(empty.maximumSize(), QSize(0, 0));
}

// Every strip sets the same pictures on its buttons: each is decoded once and
// kept, not read and decoded again for every button, state and style polish,
// also once every picture of the themes has been shown (far more than Qt's
// own cache holds).
void TestButtons::picturesStayDecoded()
{
    // Drops what earlier tests left in the application-wide cache, so that the pictures are loaded
    // under the limit set next.
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(10240); // Qt's default, as the program starts
    myPushButton a;
    SetStandardPictures(a, true, true);
    // A pixmap loaded from a file shares its data, and so its key, with a copy still in the cache;
    // a fresh decode would get a new key.
    const qint64 first = QPixmap(Pic("Btn_Sel")).cacheKey();
    int shown = 0;
    for (QDirIterator it(":/Theme", QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        shown += QPixmap(it.next()).isNull() ? 0 : 1;
    // Guards the test itself: had the walk found few or no pictures, nothing would have been
    // pushed out of the cache and the last check would prove little.
    QVERIFY(shown > 100);
    myPushButton b;
    SetStandardPictures(b, true, true);
    QCOMPARE(QPixmap(Pic("Btn_Sel")).cacheKey(), first);
}

void TestButtons::missingPictures()
{
    // Only the disabled picture loaded: it is centred by its own size.
    myPushButton b;
    b.setDisabledPixmaps(Pic("Close_Normal"), "");
    // setDisabledPixmaps has fixed the size at 18 by 18, so both limits must be widened or the
    // resize to 40 would be clamped.
    b.setMinimumSize(40, 40);
    b.setMaximumSize(40, 40);
    b.resize(40, 40);
    b.setEnabled(false);
    QImage expected(40, 40, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        // The painter must end before expected is compared, hence the block. The 18 pixel picture
        // centred in 40 starts at (40 - 18) / 2 = 11 both ways.
        QPainter p(&expected);
        p.drawImage(11, 11, Image(Pic("Close_Normal")));
    }
    QCOMPARE(Grab(&b), expected);

    // No picture at all: the caption area is filled with the window colour.
    myPushButton none;
    none.setStyleSheet(""); // the transparent background would hide the fill colour
    QPalette pal = none.palette();
    pal.setColor(QPalette::Window, QColor("#123456"));
    none.setPalette(pal);
    none.resize(30, 20);
    const QImage img = Grab(&none);
    // No caption is set, so this point shows the fill alone.
    QCOMPARE(QColor::fromRgba(img.pixel(15, 15)), QColor("#123456"));
}

void TestButtons::captionColours_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("disabledPicture");
    QTest::addColumn<QColor>("colour"); // invalid: no caption
    QTest::newRow("normal") << false << false << true << true << QColor("#ff0000");
    QTest::newRow("hover") << true << false << true << true << QColor("#00ff00");
    QTest::newRow("selected") << false << true << true << true << QColor("#0000ff");
    // The selected hover colour is passed as an invalid QColor; the hover colour then stands in
    // for it, not the selected one.
    QTest::newRow("selected hover unset takes hover") << true << true << true << true << QColor("#00ff00");
    // None of the colours set in captionColours(), so a disabled caption must not borrow one of
    // the state colours.
    QTest::newRow("disabled without picture") << false << false << false << false << QColor("#434d57");
    QTest::newRow("disabled with picture") << false << false << false << true << QColor();
}

void TestButtons::captionColours()
{
    QFETCH(bool, hovered);
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(bool, disabledPicture);
    QFETCH(QColor, colour);
    myPushButton b;
    b.setPixmaps(Pic("Btn_Normal"), Pic("Btn_Focus"), Pic("Btn_Sel"), "",
                 disabledPicture ? Pic("Btn_Disabled") : "", "");
    // Pure red, green and blue differ by 255 in two channels, so a tolerance of 30 cannot take one
    // for another.
    b.setTextColors(QColor("#ff0000"), QColor("#00ff00"), QColor("#0000ff"), QColor());
    b.setTexts("WW", "MM");
    b.setFontPointSize(16);
    b.setSelected(selected, false);
    b.setEnabled(enabled);
    if (hovered) Enter(&b);
    const QImage img = Grab(&b);
    if (!colour.isValid()) {
        // An exact match with the bare picture proves that no caption pixel was drawn.
        QCOMPARE(img, Image(Pic("Btn_Disabled")));
        return;
    }
    // Smoothed letter edges blend with the picture and do not count; the wide letters at 16 points
    // leave enough pixels of full colour.
    QVERIFY2(CountColour(img, colour, 30) > 10, "caption not drawn in its state colour");
    for (const QColor &other : {QColor("#ff0000"), QColor("#00ff00"), QColor("#0000ff")}) {
        // For the disabled row no state colour equals the expected one, so all three must be
        // absent.
        if (other != colour) QCOMPARE(CountColour(img, other, 30), 0);
    }
}

void TestButtons::captionArea()
{
    myPushButton b;
    SetStandardPictures(b, true, true);
    b.setTexts("A", "");
    // The rectangle is read after a grab, once the button has painted itself with the current
    // settings.
    b.grab();
    QCOMPARE(b.textRect().top(), 0);
    QCOMPARE(b.textRect().bottom(), 28); // edges inclusive: reaches the widget's bottom
    // The offset of 40 comes back as a top of 80, twice the value, while left and bottom come back
    // as given. The bottom of 100 is not cut to the button's height of 28.
    b.setTextTopOffset(40);
    b.setTextLeft(3);
    b.setTextBottom(100);
    b.grab();
    QCOMPARE(b.textRect().top(), 80);
    QCOMPARE(b.textRect().left(), 3);
    QCOMPARE(b.textRect().bottom(), 100);
}

// The spies count over the whole test, so each expected number includes the signals of the steps
// before it.
void TestButtons::hoverAndSignals()
{
    myPushButton b;
    SetStandardPictures(b, true, true);
    QSignalSpy entered(&b, &myPushButton::mouseEntered);
    QSignalSpy left(&b, &myPushButton::mouseLeaved);

    Enter(&b);
    QVERIFY(b.isHovered());
    QCOMPARE(entered.count(), 1);
    b.setEnabled(false); // disabled under the mouse: the hover look goes
    QVERIFY(!b.isHovered());
    // A disabled button still reports that the mouse left.
    Leave(&b);
    QCOMPARE(left.count(), 1);

    Enter(&b); // disabled: no hover, but the signal by default
    QVERIFY(!b.isHovered());
    QCOMPARE(entered.count(), 2);
    // Silences the mouse only: the setSelected call further down, with true as its second
    // argument, still sends the signal from the disabled button.
    b.setNoEnterSignalWhenDisabled(true);
    Enter(&b);
    QCOMPARE(entered.count(), 2);

    b.setSelected(false, true); // same value: no change, still the signal
    QCOMPARE(entered.count(), 3);
    QVERIFY(!b.isSelected());
    b.setSelected(true, false);
    QVERIFY(b.isSelected());
    // The selected state is the button's own and leaves Qt's checked state alone.
    QVERIFY(!b.isChecked());
    QCOMPARE(entered.count(), 3);
}

void TestButtons::mouseSignals()
{
    QWidget pane;
    auto *b = new myPushButton(&pane);
    auto *partner = new QLineEdit(&pane);
    // Keeps the line edit clear of the button, which is 28 high at the pane's top left corner.
    partner->move(0, 40);
    SetStandardPictures(*b, true, true);
    pane.show();
    // Keyboard focus is only given inside an active window, so the focus checks below need this.
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QCOMPARE(b->mRoute, -1);

    QSignalSpy clicked(b, &QPushButton::clicked);
    QSignalSpy right(b, &myPushButton::rightButtonClicked);
    QSignalSpy dbl(b, &myPushButton::doubleClicked);

    // A right press goes on to the parent (its context menu); the release reports.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(b->mapToGlobal(QPoint(7, 9))),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // Sent by hand rather than through QTest, so that the accepted flag can be read afterwards.
    QApplication::sendEvent(b, &press);
    QVERIFY(!press.isAccepted());
    QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
    QCOMPARE(clicked.count(), 0);
    // The lone press above and this full click add up to one report, so the press by itself sends
    // nothing.
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toPoint(), b->mapToGlobal(QPoint(7, 9)));

    // The button takes no focus itself; a left click hands it to the partner.
    b->focusPartner = partner;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY(partner->hasFocus());

    QVERIFY(!b->wasDoubleClicked());
    QTest::mouseDClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    QCOMPARE(dbl.count(), 1);
    // The double click ends with a release, and the flag is still set after it.
    QVERIFY(b->wasDoubleClicked());
}

void TestButtons::sliderWheelNeedsFocus()
{
    QWidget pane;
    auto *slider = new CustomSlider(&pane);
    slider->setOrientation(Qt::Horizontal);
    slider->resize(120, 20);
    auto *other = new QLineEdit(&pane);
    other->move(0, 40);
    slider->setRange(0, 100);
    slider->setValue(50);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    // Puts the focus elsewhere first, so the slider surely lacks it for the first wheel turn.
    other->setFocus();
    QCOMPARE(slider->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(slider->cursor().shape(), Qt::PointingHandCursor);

    QVERIFY(!SendWheel(slider, 120));
    QCOMPARE(slider->value(), 50);

    QSignalSpy clicked(slider, &CustomSlider::sliderClicked);
    // The middle of the 120 pixel wide slider, which leaves the value room to move when the wheel
    // turns.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY(slider->hasFocus());
    // Read after the click, which may itself have moved the value from 50.
    const int before = slider->value();
    QVERIFY(SendWheel(slider, 120));
    QVERIFY(slider->value() != before);
}

void TestButtons::sliderFocusPartner()
{
    QWidget pane;
    auto *slider = new CustomSlider(&pane);
    slider->setOrientation(Qt::Horizontal);
    slider->resize(120, 20);
    auto *partner = new QLineEdit(&pane);
    partner->move(0, 40);
    auto *third = new QLineEdit(&pane);
    third->move(0, 80);
    pane.show();
    QApplication::setActiveWindow(&pane);
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    // A third widget starts with the focus, so that neither the partner nor the slider can pass
    // its check by having had it all along.
    third->setFocus();

    // With true a click passes the focus on to the partner; with false, further down, the slider
    // keeps it.
    slider->setFocusPartner(partner, true);
    QSignalSpy clicked(slider, &CustomSlider::sliderClicked);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTRY_VERIFY(partner->hasFocus());
    QCOMPARE(clicked.count(), 1);

    QTest::mousePress(slider, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1); // only the left button reports

    slider->setFocusPartner(partner, false);
    // The partner holds the focus from the first click, so the slider must really take it here.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTRY_VERIFY(slider->hasFocus());
}

void TestButtons::sliderSteps()
{
    CustomSlider slider;
    slider.setRange(0, 10);
    slider.setValue(9);
    // The spy is attached after the value is set to 9, so that change is not counted.
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    slider.stepUp();
    QCOMPARE(slider.value(), 10);
    slider.stepUp();
    QCOMPARE(slider.value(), 10);
    // One signal for two steps: 9 to 10 is a change, the step at the maximum is none. It has to be
    // checked before setValue(0), which signals as well.
    QCOMPARE(changed.count(), 1);
    slider.setValue(0);
    slider.stepDown();
    QCOMPARE(slider.value(), 0);
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
