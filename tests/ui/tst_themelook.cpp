// The widgets show the theme's pictures under the offscreen platform, not
// empty rectangles: the resources are linked, the style sheet finds pictures
// named without their suffix, and each widget paints them where they belong.
// Set TRV_SAVE_GRABS=<folder> to keep the grabs for a look by eye.
#include "shell/AboutDlg.h"
#include "shell/LoadDisplayDlg.h"
#include "ui/UiTestHelpers.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/QCustomProgressbar.h"
#include "widgets/QMsgBox.h"
#include "widgets/myPushButton.h"

#include "core/SharedState.h"

#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QtMath>
#include <QtTest>

namespace {

// The name may lack its suffix: Qt's image loader tries the known suffixes when the bare name does
// not exist. A picture that is not found gives a null image of size 0, for which Match returns 0,
// so the check using it fails. The fixed ARGB32 format lets pixels be compared as plain values.
QImage Picture(const QString &name)
{
    return QPixmap(ThemePath + name).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Renders the widget afresh for the return value, apart from any saved grab. Callers that want
// only the saved picture drop the result.
QImage GrabOf(QWidget *w, const QString &name)
{
    MaybeSaveGrab(w, name);
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of the sample points where the grab shows the picture's own pixel.
double Match(const QImage &grab, const QImage &picture, QPoint at = QPoint())
{
    // The scan starts 2 pixels in and takes every seventh pixel each way, so a 20x20 picture is
    // read at 2, 9 and 16 on both axes, nine points in all.
    int same = 0, total = 0;
    for (int y = 2; y < picture.height() - 2; y += 7) {
        for (int x = 2; x < picture.width() - 2; x += 7) {
            const QPoint g = at + QPoint(x, y);
            // Points outside the grab and pixels that are not fully opaque count neither for nor
            // against. A translucent pixel is blended with what lies beneath it, so its own colour
            // cannot be expected in the grab.
            if (!grab.rect().contains(g) || qAlpha(picture.pixel(x, y)) < 255) continue;
            ++total;
            const QColor a = QColor::fromRgba(grab.pixel(g)), b = QColor::fromRgba(picture.pixel(x, y));
            // The three channel differences are added up: 4 + 4 + 3 = 11 still matches, 4 + 4 + 4
            // = 12 does not.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) <
                12)
                ++same;
        }
    }
    // With no usable sample point the answer is 0 rather than a division by zero, so an absent or
    // wholly translucent picture fails the callers' lower bounds.
    return total ? double(same) / total : 0;
}

} // namespace

class TestThemeLook : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, as the pictures and the style sheet must be in place when the
    // widgets are built.
    void initTestCase() { LoadDefaultTheme(); }

    void messageBox();
    void aboutBox();
    void loadingOverlay();
    void imageButtonAndLabels();
    void valueWidgets();
    void everyNamedPictureExists();
    void badgesKeepRingAndCaptionApart();
};

void TestThemeLook::messageBox()
{
    QMsgBox box(nullptr, QString::fromUtf8("是否恢复出厂设置？"), 1, 4, 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage img = GrabOf(&box, "msgbox");
    // The background picture fills the box (the buttons and texts cover a part).
    QVERIFY2(Match(img, Picture("MsgBox/MsgBox_BG")) > 0.6, "no message box background");
    auto *icon = box.findChild<QLabel *>("QMsg_ICON");
    const QImage iconPic = Picture("MsgBox/Warn_ico");
    // The picture is expected at the right end of its label and centred in height, then mapped to
    // the box because the grab is of the whole box. A 40x40 picture in a 60x50 label would start
    // at (20, 5) within the label.
    const QPoint iconAt =
        icon->mapTo(&box, QPoint(icon->width() - iconPic.width(), (icon->height() - iconPic.height()) / 2));
    QVERIFY2(Match(img, iconPic, iconAt) > 0.8, "no warning icon");
    auto *close = box.findChild<QWidget *>("QB_CloseDlg");
    // The button is grabbed by itself, so the same colour elsewhere in the box cannot satisfy the
    // count.
    const QImage closeImg = close->grab().toImage();
    QVERIFY2(CountColour(closeImg, QColor("#c0c9d1"), 40) > 4, "no close picture");
    // Row buttons: dark, white captions.
    const QImage yes = box.findChild<QWidget *>("QB_next")->grab().toImage();
    // The dark fill must cover more than half of the button: for one of 80x30, over 1200 of 2400
    // pixels.
    QVERIFY(CountColour(yes, QColor("#20272e"), 4) > yes.width() * yes.height() / 2);
    QVERIFY(CountColour(yes, QColor("#ffffff"), 40) > 3);
}

void TestThemeLook::aboutBox()
{
    AboutDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QImage img = GrabOf(&dlg, "about");
    QVERIFY2(Match(img, Picture("Public/About_BG")) > 0.6, "no about box background");
    const QImage version = dlg.findChild<QWidget *>("QLabel_About_softwareVersion")->grab().toImage();
    QVERIFY(CountColour(version, QColor("#6b757f"), 30) > 3);
}

void TestThemeLook::loadingOverlay()
{
    // There is no show() here, so the wait below passes only if the setup calls themselves bring
    // the overlay up.
    LoadDisplayDlg dlg;
    dlg.SetShadeRect(QRect(0, 0, 640, 400));
    dlg.setMaxRange(4);
    dlg.setPersent(1);
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    MaybeSaveGrab(&dlg, "overlay");
    QCustomProgressbar *ring = dlg.indicator();
    const QImage img = GrabOf(ring, "ring");
    // The bound is lower than for the other backgrounds, as the progress arc and the caption cover
    // part of the track.
    QVERIFY2(Match(img, Picture("Processbar/progress_back")) > 0.5, "no ring track");
    // At step 1 of 4 the arc must already reach this point. QCOMPARE wants the very same pixel
    // value, without the tolerance Match allows.
    QCOMPARE(img.pixel(110, 8), Picture("Processbar/progress_front").pixel(110, 8));
    QVERIFY(CountColour(img, QColor("#dddddd"), 30) > 5); // the caption
    dlg.hide();
}

void TestThemeLook::imageButtonAndLabels()
{
    // The children are made on the heap with the pane as parent, so the pane deletes them when the
    // test ends, also when a failed check returns early.
    QWidget pane;
    // A sheet without a selector applies to the children too, unlike the one in valueWidgets,
    // which is held to the pane by its object name.
    pane.setStyleSheet("background:#06101c;");
    pane.resize(420, 200);
    auto *button = new myPushButton(&pane);
    button->setPixmaps(ThemePublicPath + "Btn_Normal", ThemePublicPath + "Btn_Focus",
                       ThemePublicPath + "Btn_Sel", "", ThemePublicPath + "Btn_Disabled", "");
    button->setTexts("Link", "");
    button->setTextColors(QColor("#c0c9d1"), QColor("#ffffff"), QColor("#ffffff"), QColor());
    button->move(10, 10);
    auto *frame = new NumLabel(&pane);
    frame->setCHType(4);
    frame->setPhasePixmap(false, 1);
    frame->move(200, 10);
    auto *source = new NumLabel(&pane);
    source->resize(60, 40);
    // The playing flag checked below depends on this: the label's id has to equal the shared
    // current source.
    source->id = CurSourceID;
    source->setText("BT");
    source->move(10, 60);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    GrabOf(&pane, "buttons");
    // The share asked for leaves room for the caption, which covers some of the picture's sample
    // points.
    QVERIFY(Match(button->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                  Picture("Public/Btn_Normal")) > 0.7);
    QVERIFY(CountColour(frame->grab().toImage(), QColor("#3599ff"), 30) > 100);
    QVERIFY(CountColour(source->grab().toImage(), QColor("#24f0db"), 40) > 5); // the playing flag
    // A label's caption is light on the dark panel before any colour is set.
    QVERIFY(CountColour(source->grab().toImage().copy(0, 0, 40, 40), QColor("#c0c9d1"), 40) > 3);
}

void TestThemeLook::valueWidgets()
{
    QWidget pane;
    // The selector keeps the background off the children. Otherwise the value box would get the
    // panel colour from this sheet, and the transparency check below would prove nothing.
    pane.setStyleSheet("QWidget#pane{background:#06101c;}");
    pane.setObjectName("pane");
    pane.resize(300, 80);
    auto *combo = new ComBoxBtn(&pane);
    combo->addItems({"12 dB", "24 dB"});
    combo->resize(100, 26);
    combo->move(10, 10);
    auto *spin = new NumSpin(&pane);
    spin->setRange(20, 20000);
    spin->setValue(1000);
    spin->resize(80, 24);
    spin->move(150, 10);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    GrabOf(&pane, "values");
    const QImage comboImg = combo->grab().toImage();
    QVERIFY(CountColour(comboImg, QColor("#1c252c"), 4) > 500);
    QVERIFY(CountColour(comboImg, QColor("#4b6272"), 10) > 50); // border

    // The value box: transparent over the panel, its frame, the value light and centred.
    const QImage spinImg = pane.grab(spin->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(CountColour(spinImg, QColor("#06101c"), 6) > spinImg.width() * spinImg.height() / 2);
    // At 80x24 the bound is 2 * 104 - 20 = 188. A closed frame one pixel wide has 204, so a few
    // corner pixels may differ but a missing side fails.
    QVERIFY(CountColour(spinImg, QColor("#364656"), 6) > 2 * (spinImg.width() + spinImg.height()) - 20);
    QRect text;
    for (int y = 2; y < spinImg.height() - 2; ++y)
        for (int x = 2; x < spinImg.width() - 2; ++x) {
            const QColor c = QColor::fromRgba(spinImg.pixel(x, y));
            // Grows the bounding box of the light pixels, starting from a null rectangle. All
            // three channels must exceed 120, which leaves out both the panel colour and the frame
            // colour #364656 (54, 70, 86).
            if (c.red() > 120 && c.green() > 120 && c.blue() > 120) text |= QRect(x, y, 1, 1);
        }
    // Tested before the centring, since without light pixels the rectangle stays null and its
    // centre means nothing.
    QVERIFY2(text.width() >= 16, "no value text");
    QVERIFY2(std::abs(text.center().x() - spinImg.width() / 2) <= 4, "value text not centred");
}

// Every picture the code or the style sheet names by a fixed path is drawn:
// a missing line in pictures.txt shows as an empty icon or a bare widget.
void TestThemeLook::everyNamedPictureExists()
{
    // Gives an empty string when the file is not found. The file serves only to locate the source
    // tree, whose root is one folder above it.
    const QString anchor = QFINDTESTDATA("../../resources/pictures.txt");
    QVERIFY(!anchor.isEmpty());
    const QDir root(QFileInfo(anchor).absolutePath() + "/..");
    // The lookahead at the end skips a literal that another + follows, because its full path is
    // known only at run time: ThemePath + "a/b" is checked, ThemePath + "a/b" + n is not.
    const QRegularExpression named(QStringLiteral(
        "(ThemePath|ThemePublicPath|ThemeOutputPath|ThemeInputPath)\\s*\\+\\s*\"([^\"]+)\"(?!\\s*\\+)"));
    const QRegularExpression url(QStringLiteral("url\\((:/Theme/Default/[^)]+)\\)"));
    QStringList missing;
    int checked = 0;
    auto check = [&](const QString &path, const QString &where) {
        // Counts each mention, repeated ones included, so the total is not the number of different
        // pictures.
        ++checked;
        // A base name the code completes with its states counts by its normal state.
        if (QPixmap(path).isNull() && QPixmap(path + "_Normal").isNull()) missing << where + ": " + path;
    };
    // A folder that does not exist simply yields no files and no error. The lower bound on checked
    // at the end guards against a scan that found nothing.
    for (const char *folder :
         {"core", "platform", "widgets", "shell", "eq", "channels", "setup", "tools", "sheet"}) {
        QDirIterator it(root.filePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(f.readAll());
            for (auto m = named.globalMatch(code); m.hasNext();) {
                const QRegularExpressionMatch x = m.next();
                if (x.captured(2).endsWith('/')) continue; // a folder, the name follows at run time
                // Turns the constant's name, read as text, into its value. The last branch needs
                // no test of its own, since the pattern admits just these four names; a fifth one
                // must be added in both places.
                const QString base = x.captured(1) == "ThemePath"         ? ThemePath
                                     : x.captured(1) == "ThemePublicPath" ? ThemePublicPath
                                     : x.captured(1) == "ThemeOutputPath" ? ThemeOutputPath
                                                                          : ThemeInputPath;
                check(base + x.captured(2), root.relativeFilePath(f.fileName()));
            }
        }
    }
    QFile qss(":/Theme/Default/MainStyle.qss");
    QVERIFY(qss.open(QIODevice::ReadOnly));
    for (auto m = url.globalMatch(QString::fromLatin1(qss.readAll())); m.hasNext();)
        check(m.next().captured(1), "MainStyle.qss");
    QVERIFY(checked > 40);
    // The misses are gathered and reported together, so one run names them all.
    QVERIFY2(missing.isEmpty(), qPrintable("\n" + missing.join("\n")));
}

// The round badges (message, menu and firmware icons): the ring lies wholly
// inside the picture (not cut flat at its edges), and the caption keeps clear
// of the ring.
void TestThemeLook::badgesKeepRingAndCaptionApart()
{
    QFile table(QFINDTESTDATA("../../resources/pictures.txt"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    QStringList wrong;
    int seen = 0;
    for (const QString &line : QString::fromUtf8(table.readAll()).split('\n')) {
        // simplified() folds runs of blanks and tabs into one space, so columns may be aligned
        // freely without giving empty fields.
        const QStringList f = line.simplified().split(' ');
        // The size is tested first, which makes the field accesses here and below valid.
        if (f.size() < 6 || f[2] != "badge" || !f[0].startsWith("Default/")) continue;
        ++seen;
        const QImage img = QImage(":/Theme/" + f[0]).convertToFormat(QImage::Format_ARGB32);
        const QColor fill(f[3]), stroke(f[4]);
        auto dist = [](QRgb a, const QColor &b) {
            return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
                   std::abs(qBlue(a) - b.blue());
        };
        // A pixel counts as ink when it is nearly opaque and closer to the stroke colour than to
        // the fill. With black fill and white stroke, grey 130 is ink (375 against 390) and grey
        // 100 is not (465 against 300).
        auto inked = [&](int x, int y) {
            const QRgb c = img.pixel(x, y);
            return qAlpha(c) > 200 && dist(c, stroke) < dist(c, fill);
        };
        const int w = img.width(), h = img.height();
        // One loop walks all four edges: it runs to the longer side, and std::min holds the index
        // at the last pixel of the shorter one.
        for (int i = 0; i < std::max(w, h); ++i) {
            const QPoint edge[] = {{std::min(i, w - 1), 0},
                                   {std::min(i, w - 1), h - 1},
                                   {0, std::min(i, h - 1)},
                                   {w - 1, std::min(i, h - 1)}};
            for (const QPoint e : edge)
                if (qAlpha(img.pixel(e)) > 60) {
                    wrong << f[0] + ": ring cut at the picture's edge";
                    // Ends the outer loop as well, since break leaves only the inner one. Each
                    // picture thus reports a cut ring once.
                    i = w + h;
                    break;
                }
        }
        // Ring thickness and inner edge, read down the middle column.
        const int cx = w / 2;
        int y = 0;
        while (y < h && qAlpha(img.pixel(cx, y)) < 128) ++y;
        const int outer = y;
        while (y < h && inked(cx, y)) ++y;
        // For a picture 32 high with the ring in rows 2 to 4, outer is 2, y stops at 5 and the
        // inner radius is 16 - 5 = 11.
        const double innerRadius = h / 2.0 - y;
        // A picture that failed to load ends here too: with size 0 neither scan moves.
        if (y == outer) {
            wrong << f[0] + ": no ring";
            continue;
        }
        const QPointF centre(w / 2.0, h / 2.0);
        for (int a = 0; a < 360; a += 3) {
            const double rad = qDegreesToRadians(double(a));
            // Samples a circle one pixel inside the ring, every 3 degrees. Ink found there is
            // taken to be the caption, as the ring has ended by then.
            const QPointF at = centre + (innerRadius - 1) * QPointF(std::cos(rad), std::sin(rad));
            if (inked(int(at.x()), int(at.y()))) {
                wrong << f[0] + ": caption runs into the ring";
                break;
            }
        }
    }
    // Keeps the test from passing on a table whose rows no longer match the filter.
    QVERIFY(seen > 20);
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join("\n")));
}

// Supplies main() with the application object the widgets need. The moc file must be included here
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestThemeLook)
#include "tst_themelook.moc"
