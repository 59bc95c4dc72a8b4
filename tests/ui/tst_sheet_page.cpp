// The speaker map and the system-connection page drawn for several layouts
// and role sets: every output with a role has its marker, caption, row and
// line in its place, and the grabs show each picture where the layout says.
#include "SheetTestModel.h"
#include "core/GlobalStrings.h"
#include "core/SpeakerRoles.h"
#include "sheet/CarForm.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetRoleBox.h"
#include "shell/SetLanguage.h"
#include "support/WindowTestChecks.h"
#include "widgets/myPushButton.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// First and second marker places of roles 1..31 on the map.
const QPoint FirstPos[32] = {
    {},         {260, 240}, {260, 280}, {260, 320}, {256, 400}, {260, 360}, {260, 400}, {539, 238},
    {539, 278}, {539, 318}, {542, 398}, {539, 358}, {539, 398}, {261, 470}, {261, 543}, {261, 622},
    {540, 468}, {540, 541}, {540, 620}, {360, 270}, {450, 270}, {360, 520}, {342, 660}, {473, 660},
    {410, 660}, {261, 505}, {540, 503}, {210, 430}, {600, 428}, {450, 520}, {261, 582}, {540, 580}};
// Index 0 is unused because role 0 means no role. Compared with the first place, side roles lie
// about 120 px further out; centre roles lie 60 px higher (19, 20) or 70 px lower (21 to 24, 29).
const QPoint SecondPos[32] = {
    {},         {140, 240}, {140, 280}, {140, 320}, {136, 400}, {140, 360}, {140, 400}, {659, 238},
    {659, 278}, {659, 318}, {662, 398}, {659, 358}, {659, 398}, {140, 470}, {140, 543}, {140, 622},
    {660, 468}, {660, 541}, {660, 620}, {360, 210}, {450, 210}, {360, 590}, {342, 730}, {473, 730},
    {410, 730}, {140, 505}, {660, 503}, {90, 430},  {720, 428}, {450, 590}, {140, 582}, {660, 580}};

// Gives the picture for a role through its icon group: group g uses entry g. The array must keep
// the order of SpeakerIconGroups, and that list must not grow past the 11 entries here.
QString PictureOf(int role)
{
    const char *pics[11] = {
        "Sound/Left/L_Hight_Normal",  "Sound/Left/L_Gen_Normal",     "Sound/Right/R_Hight_Normal",
        "Sound/Right/R_Gen_Normal",   "Sound/Center/C_Hight_Normal", "Sound/Center/C_Gen_Normal",
        "Sound/Pass/L_Pass_Normal",   "Sound/Pass/R_Pass_Normal",    "Sound/Pass/Pass_Normal",
        "Sound/Center/RC_Gen_Normal", "Sound/Center/R_Hight_Normal"};
    for (int g = 0; g < SpeakerIconGroups.size(); ++g)
        if (SpeakerIconGroups[g].contains(role)) return ThemePath + pics[g];
    // A role in no group gets no path. The image loaded from it is null, and ShowsPicture then
    // fails because it has no pixels to compare.
    return QString();
}

// The grab shows picture pic with its top-left corner at pos: compare a
// band across its middle (the caption boxes may cover an edge).
bool ShowsPicture(const QImage &grab, const QPoint &pos, const QImage &pic)
{
    // Both images are brought to one format so that their channels compare directly.
    const QImage ref = pic.convertToFormat(QImage::Format_ARGB32);
    const QImage g = grab.convertToFormat(QImage::Format_ARGB32);
    int same = 0, total = 0;
    // Twelve rows around the middle, without four columns at either side. A 32 x 32 picture gives
    // at most 12 * 24 = 288 samples.
    for (int y = ref.height() / 2 - 6; y < ref.height() / 2 + 6; ++y) {
        for (int x = 4; x < ref.width() - 4; ++x) {
            const QRgb r = ref.pixel(x, y);
            // Pixels that are not nearly opaque mix with the background in the grab, so their
            // colour cannot be compared.
            if (qAlpha(r) < 250) continue;
            ++total;
            const QRgb o = g.pixel(pos.x() + x, pos.y() + y);
            // Each channel may be off by up to 5.
            if (std::abs(qRed(r) - qRed(o)) < 6 && std::abs(qGreen(r) - qGreen(o)) < 6 &&
                std::abs(qBlue(r) - qBlue(o)) < 6)
                ++same;
        }
    }
    // More than 50 opaque samples are needed, so an empty or nearly transparent picture cannot
    // pass. Of 288 samples, 274 must match, since 288 * 95 / 100 is cut to 273.
    return total > 50 && same > total * 95 / 100;
}

// A line passes through p: some pixel next to it is drawn in the line grey.
bool IsDark(const QImage &img, QPointF p)
{
    // Looks at the 3 x 3 pixels around the point, because the position is cut to whole pixels and
    // a thin line may fall on a neighbour.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = img.pixelColor(int(p.x()) + dx, int(p.y()) + dy);
            if (c.red() < 170 && c.green() < 170 && c.blue() < 170) return true;
        }
    return false;
}

// right() and bottom() are the last pixels inside a QRect, so <= covers it exactly. An empty
// rectangle counts as white.
bool IsWhite(const QImage &img, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) != QColor(Qt::white)) return false;
    return true;
}

// Into a folder of this run's own: two runs side by side write the same names.
void SaveGrab(QWidget *w, const QString &name, const QRect &r = QRect())
{
    // Static, so all grabs of a run share one folder, which is removed when the program ends.
    static QTemporaryDir grabs;
    QVERIFY(grabs.isValid());
    // A null rectangle takes the whole widget. A failing QVERIFY here leaves only this helper: the
    // test is marked failed, but its caller goes on.
    QVERIFY((r.isNull() ? w->grab() : w->grab(r)).save(grabs.filePath(name + ".png")));
}

} // namespace

class TestSheetPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { SheetStore::ClearAll(); }

    void carMapPlacesEachOutput_data();
    void carMapPlacesEachOutput();
    void carMapEdgeCases();
    void carMapTitle();
    void connectionPage_data();
    void connectionPage();
    void grabsInBothLanguages();
};

// The position in roles is the output's number and 0 means no role. An empty active list means
// that every output is active.
void TestSheetPage::carMapPlacesEachOutput_data()
{
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QList<int>>("active");
    // Two-way front pair, full sets, every centre and subwoofer, pairs of one role.
    QTest::newRow("front full range") << QList<int>{6, 12} << QList<int>{};
    QTest::newRow("3-way front, rear, sub") << QList<int>{1, 2, 3, 7, 8, 9, 15, 18, 24} << QList<int>{};
    // Roles 19 and 20, and 21 and 29, are neighbours. Both of each pair are present here, so none
    // of them moves to the middle.
    QTest::newRow("centres and surrounds") << QList<int>{19, 20, 21, 29, 27, 28, 22, 23} << QList<int>{};
    // Roles 20 and 21 belong to different pairs, so both stand without a neighbour and move.
    QTest::newRow("lone centres move") << QList<int>{20, 0, 21} << QList<int>{};
    QTest::newRow("pairs of one role") << QList<int>{4, 10, 4, 10, 24, 0, 0, 24, 19, 19} << QList<int>{};
    QTest::newRow("rear mids") << QList<int>{13, 14, 25, 30, 16, 17, 26, 31, 5, 11} << QList<int>{};
    // Only output 0 is active: outputs 1 and 2 keep their markers but lose their captions.
    QTest::newRow("inactive outputs still on the map") << QList<int>{6, 12, 24} << QList<int>{0};
}

// Works out from the role list alone where each marker belongs, then compares it with the widget's
// position and with the pixels of one grab of the map.
void TestSheetPage::carMapPlacesEachOutput()
{
    QFETCH(QList<int>, roles);
    QFETCH(QList<int>, active);
    ApplySheetLayout({roles, {}, {0}, {0}, active, {}});
    CarForm map(nullptr);
    // Large enough for the outermost places, x 720 and y 730, to lie inside the grab.
    map.resize(1111, 913);
    map.show();
    const QImage img = map.grab().toImage();

    int shown = 0;
    for (int i = 0; i < roles.size(); ++i) {
        const int r = roles[i];
        if (r == 0) continue;
        // Counts the outputs holding this role and finds the last of them, which decides who takes
        // the second place.
        int holders = 0, last = -1, first = -1;
        for (int j = 0; j < roles.size(); ++j)
            if (roles[j] == r) {
                ++holders;
                last = j;
                if (first < 0) first = j;
            }
        // With roles 4, 10, 4, 10 output 0 takes the first place of role 4, (256, 400), and output
        // 2 the second, (136, 400). A role held once stays in the first place.
        const bool second = holders >= 2 && i == last;
        myPushButton *m = map.marker(r, second);
        QVERIFY2(m->isVisibleTo(&map), qPrintable(QString("role %1").arg(r)));
        // mRoute carries the number of the output the marker stands for.
        QCOMPARE(m->mRoute, i);
        QPoint expected = second ? SecondPos[r] : FirstPos[r];
        // A centre speaker without its neighbour moves to the middle.
        const int partner = r == 19 ? 20 : r == 20 ? 19 : r == 21 ? 29 : r == 29 ? 21 : 0;
        if (partner) {
            // The neighbour is looked up in the same place, first or second. With two outputs on
            // role 19 and none on 20, both markers move.
            const bool partnerShown = map.marker(partner, second)->isVisibleTo(&map);
            // Roles 19 and 21 stand left of the middle and move right by 46, the others left by
            // 42. A lone 19 goes from 360 to 406, a lone 20 from 450 to 408.
            if (!partnerShown) expected += QPoint((r == 19 || r == 21) ? 46 : -42, 0);
        }
        QCOMPARE(m->pos(), expected);
        // The position alone would not show that the right picture is loaded and painted.
        QVERIFY2(
            ShowsPicture(img, expected, QImage(PictureOf(r))),
            qPrintable(QString("picture of role %1 at %2,%3").arg(r).arg(expected.x()).arg(expected.y())));
        // Its caption box names the role beside the marker, in the map's order of outputs.
        SheetRoleBox *box = map.captionBox(i);
        // An inactive output hides its caption only; its marker was already required to be visible
        // above.
        QCOMPARE(box->isVisibleTo(&map), active.isEmpty() || active.contains(i));
        QCOMPARE(box->text(), RoleCaption(r, "CH_Map_Button"));
        ++shown;
    }
    // Guards against a data row whose roles are all 0, which would pass without checking anything.
    QVERIFY(shown > 0);
    // Outputs without a role have a hidden caption box.
    for (int i = 0; i < 16; ++i)
        if (roles.value(i) == 0) QVERIFY(!map.captionBox(i)->isVisibleTo(&map));
}

// Each block sets its layout and then builds a new map, so no block depends on an earlier one's
// widgets. The maps are never shown; positions and isVisibleTo() can be read without that.
void TestSheetPage::carMapEdgeCases()
{
    {
        ApplySheetLayout({{6, 12}, {}, {}, {}, {}, {}});
        CarForm map(nullptr);
        QCOMPARE(map.marker(6, false)->pos(), QPoint(260, 400));
        QCOMPARE(map.marker(12, false)->pos(), QPoint(539, 398));
        // Captions of left markers sit at (-70, +10) from the marker and those of right markers at
        // (+50, +10): 260 - 70 = 190 and 539 + 50 = 589.
        QCOMPARE(map.captionBox(0)->pos(), QPoint(190, 410));
        QCOMPARE(map.captionBox(1)->pos(), QPoint(589, 408));
        int hidden = 0;
        for (int i = 0; i < 16; ++i) hidden += map.captionBox(i)->isVisibleTo(&map) ? 0 : 1;
        // All 16 caption boxes exist whatever the layout is; two have a role, so 14 are hidden.
        QCOMPARE(hidden, 14);
        int markers = 0;
        for (int r = 1; r <= 31; ++r)
            markers += map.marker(r, false)->isVisibleTo(&map) + map.marker(r, true)->isVisibleTo(&map);
        // Counts over both places of all 31 roles, which also catches a marker shown for a role
        // nobody has.
        QCOMPARE(markers, 2);
    }
    {
        ApplySheetLayout({{0, 0, 0, 24, 0, 0, 0, 24}, {}, {}, {}, {}, {}});
        CarForm map(nullptr);
        // Role 24 sits on outputs 3 and 7: the lower number takes the first marker, the higher one
        // the second.
        QCOMPARE(map.marker(24, false)->mRoute, 3);
        QCOMPARE(map.marker(24, true)->mRoute, 7);
        // Captions of this role stand below the marker, 15 px to the left and 47 px down.
        QCOMPARE(map.captionBox(3)->pos(), QPoint(410 - 15, 660 + 47));
        QCOMPARE(map.captionBox(7)->pos(), QPoint(410 - 15, 730 + 47));
    }
    {
        ApplySheetLayout({{19}, {}, {}, {}, {}, {}});
        CarForm map(nullptr);
        QCOMPARE(map.marker(19, false)->pos(), QPoint(406, 270));
        // For the moved centre marker at (406, 270) the caption stands above it, at an offset of
        // (-16, -15).
        QCOMPARE(map.captionBox(0)->pos(), QPoint(390, 255));
        ApplySheetLayout({{19, 20}, {}, {}, {}, {}, {}});
        // With the neighbour present both return to their own places, 360 and 450.
        CarForm both(nullptr);
        QCOMPARE(both.marker(19, false)->pos(), QPoint(360, 270));
        QCOMPARE(both.marker(20, false)->pos(), QPoint(450, 270));
    }
    {
        // Three outputs with one role (only possible through a file or a
        // reply): the lowest and the highest take the two markers, the one
        // between takes none and shows no caption, which would stand at the
        // corner beside nothing.
        for (const QList<int> &roles : {QList<int>{0, 0, 6, 0, 0, 6, 0, 0, 0, 6}, QList<int>{7, 7, 7}}) {
            ApplySheetLayout({roles, {}, {}, {}, {}, {}});
            CarForm map(nullptr);
            // Both lists end with the repeated role. In the first, outputs 2 and 9 are marked and
            // 5 is the one between; in the second, outputs 0 and 2 are marked and 1 is between.
            const int r = roles.last(), last = roles.size() - 1, first = roles.indexOf(r);
            QCOMPARE(map.marker(r, false)->mRoute, first);
            QCOMPARE(map.marker(r, true)->mRoute, last);
            for (int i = 0; i < 16; ++i) {
                SheetRoleBox *box = map.captionBox(i);
                const bool marked = i == first || i == last;
                QCOMPARE(box->isVisibleTo(&map), marked);
                // Role 7 is on the right side and role 6 on the left, hence the two caption
                // offsets.
                if (marked)
                    QCOMPARE(box->pos(), map.marker(r, i == last)->pos() + QPoint(r == 7 ? 50 : -70, 10));
            }
        }
        // A role code above 31 shows no marker and an empty-role caption.
        ModelOutOfRangeOnPurpose();
        // Output 1 has an ordinary role, which shows that a bad code on output 0 does not disturb
        // its neighbour.
        ApplySheetLayout({{40, 6}, {}, {}, {}, {}, {}});
        CarForm bad(nullptr);
        QVERIFY(!bad.captionBox(0)->isVisibleTo(&bad));
        QCOMPARE(bad.marker(6, false)->mRoute, 1);
    }
}

void TestSheetPage::carMapTitle()
{
    ApplySheetLayout({{6, 12}, {}, {}, {}, {}, {}});
    {
        // The block ends this map's life before the next one is built, so the title found there
        // must have been kept outside the widget.
        CarForm map(nullptr);
        auto *edit = map.findChild<QLineEdit *>("QEdit_prodcter");
        QCOMPARE(edit->text(), QString::fromUtf8("喇叭分布图"));
        edit->setText(QString::fromUtf8("汉兰达 / 喇叭"));
        // setText() does not send editingFinished, which normally comes with Return or the loss of
        // focus, so it is sent by hand.
        emit edit->editingFinished();
    }
    CarForm again(nullptr);
    QCOMPARE(again.findChild<QLineEdit *>("QEdit_prodcter")->text(), QString::fromUtf8("汉兰达 / 喇叭"));
}

// Inputs 0 to 2 are the digital ones. Input j from 3 on is analogue channel j - 3, with its role
// at that index of inRoles. hiPairs lists the channel pairs fed at high level; the other pairs
// belong to AUX.
void TestSheetPage::connectionPage_data()
{
    QTest::addColumn<QList<int>>("outRoles");
    QTest::addColumn<QList<int>>("inRoles");
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<QList<int>>("activeIn");
    QTest::addColumn<QList<int>>("hiPairs");
    QTest::newRow("4 outputs, optical and 4 high-level")
        << QList<int>{6, 12, 15, 18} << QList<int>{6, 12, 15, 18} << QList<int>{0, 3}
        << QList<int>{0, 3, 4, 5, 6} << QList<int>{0, 1};
    // Channels 2 and 3 have role 0, so inputs 5 and 6 are active but not shown. Inputs 7 and 8
    // form pair 2, which is not in hiPairs and so belongs to AUX.
    QTest::newRow("16 outputs, all sources, AUX without roles")
        << QList<int>{1, 2, 3, 7, 8, 9, 13, 14, 16, 17, 19, 20, 22, 23, 27, 28}
        << QList<int>{1, 7, 0, 0, 6, 12} << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
        << QList<int>{0};
    // Outputs 1, 3 and 7 have roles; the rows between them must stay empty.
    QTest::newRow("gaps in the outputs, Bluetooth only")
        << QList<int>{0, 6, 0, 12, 0, 0, 0, 24} << QList<int>{} << QList<int>{2} << QList<int>{2}
        << QList<int>{};
    // Inputs 3 and 4 are high-level, source 3, but only source 0 is listed, so their lines have no
    // icon to start from.
    QTest::newRow("switched-off source")
        << QList<int>{6, 12} << QList<int>{6, 12} << QList<int>{0} << QList<int>{0, 3, 4} << QList<int>{0};
}

// Derives the expected lists, positions and line points from the layout, then checks them against
// the form's lists, its child widgets and one grab of the whole sheet.
void TestSheetPage::connectionPage()
{
    QFETCH(QList<int>, outRoles);
    QFETCH(QList<int>, inRoles);
    QFETCH(QList<int>, sources);
    QFETCH(QList<int>, activeIn);
    QFETCH(QList<int>, hiPairs);
    ApplySheetLayout({outRoles, inRoles, sources, activeIn, {}, hiPairs});
    PrintForm f(nullptr);
    f.show();
    const QImage img = f.grab().toImage();
    const QImage speaker = QImage(ThemePath + "ConfigPrint/KX_ico");

    // Outputs: row r = 15 - i, label, role box, amplifier and speaker boxes, symbol, line.
    QList<int> withRole;
    for (int i = 0; i < outRoles.size(); ++i)
        if (outRoles[i]) withRole << i;
    // The line list has one entry for each output with a role, in rising order, and so runs
    // parallel to outRoleList().
    QCOMPARE(f.outRoleList(), withRole);
    QCOMPARE(f.outLines().size(), withRole.size());
    // Index into outLines(), moved on only for outputs that have a line.
    int n = 0;
    for (int i = 0; i < 16; ++i) {
        auto *box = f.findChild<SheetRoleBox *>(QString("CFP_Out_TypeName_%1").arg(i));
        auto *amp = f.findChild<AMP_Button *>(QString("CFP_Out_AMP_%1").arg(i));
        const bool shown = withRole.contains(i);
        QCOMPARE(box->isVisibleTo(&f), shown);
        QCOMPARE(amp->isVisibleTo(&f), shown);
        // The rows run upwards: output 15 is at y 1575 and output 0 at 1575 + 35 * 15 = 2100.
        QCOMPARE(box->geometry(), QRect(750, 1575 + 35 * (15 - i), 62, 20));
        // The symbol's x is 750 + 220 = 970, and it begins 6 px above the role box; for output 0
        // that is (970, 2094).
        const QPoint symbol(box->x() + 70 + 70 + 80, box->y() - 6);
        if (!shown) {
            // The place of the symbol must be blank too, since hidden widgets alone would not rule
            // out a painted one. The continue leaves n as it is, because this output has no line.
            QVERIFY(IsWhite(img, QRect(symbol, QSize(32, 32))));
            continue;
        }
        QCOMPARE(box->text(), RoleCaption(outRoles[i], "CH_Map_Button"));
        QVERIFY2(ShowsPicture(img, symbol, speaker), qPrintable(QString("speaker of output %1").arg(i)));
        const QVector<QPointF> &line = f.outLines()[n++];
        QCOMPARE(line.size(), 10);
        // The line runs at the height of the box's middle; the arrowhead goes 6 px back from the
        // symbol and 4 px up and down.
        const int cy = box->y() + 9;
        QCOMPARE(line[5], QPointF(symbol.x(), cy));         // ends on the symbol
        QCOMPARE(line[7], QPointF(symbol.x() - 6, cy - 4)); // arrowhead
        QCOMPARE(line[9], QPointF(symbol.x() - 6, cy + 4));
        // Checks the drawing itself, halfway along one piece of the line, not just the stored
        // points.
        QVERIFY(IsDark(img, (line[2] + line[3]) / 2)); // the drawn line to the label
    }
    if (withRole.contains(0)) QCOMPARE(f.findChild<SheetRoleBox *>("CFP_Out_TypeName_0")->y() - 10, 2090);

    // Inputs: digital ones always, analogue ones with a role; lines from their source.
    QList<int> shownIn;
    // value() gives 0 for a channel past the end of inRoles, so an analogue input without an entry
    // counts as having no role.
    for (const int j : activeIn)
        if (j <= 2 || inRoles.value(j - 3) != 0) shownIn << j;
    QCOMPARE(f.inShowList(), shownIn);
    QCOMPARE(f.inLines().size(), shownIn.size());
    for (int k = 0; k < 16; ++k) {
        auto *box = f.findChild<SheetRoleBox *>(QString("CFP_In_TypeName_%1").arg(k));
        // These boxes belong to the analogue channels, so box k goes with input k + 3.
        QCOMPARE(box->isVisibleTo(&f), shownIn.contains(k + 3));
    }
    for (int n2 = 0; n2 < shownIn.size(); ++n2) {
        const int j = shownIn[n2];
        const QVector<QPointF> &line = f.inLines()[n2];
        // Analogue inputs go in pairs: inputs 3 and 4 are pair 0, inputs 5 and 6 pair 1. A pair in
        // hiPairs comes from source 3, any other from source 4, while a digital input is its own
        // source.
        const int src = j <= 2 ? j : (hiPairs.contains((j - 3) / 2) ? 3 : 4);
        if (sources.contains(src)) {
            // A listed source adds two points at the front, starting beside its icon at x 86.
            // Counting from the end therefore finds the same piece in both forms: points 2 and 3
            // of eight, or 0 and 1 of six.
            QCOMPARE(line.size(), 8);
            QCOMPARE(line[0].x(), 86.0);
        } else {
            QCOMPARE(line.size(), 6); // no source icon to start from
        }
        // The solid lines are drawn where they run (the patterned ones may have a gap there).
        if (j >= 3) QVERIFY(IsDark(img, (line[line.size() - 6] + line[line.size() - 5]) / 2));
    }
    for (int k = 0; k < 5; ++k)
        QCOMPARE(f.findChild<QLabel *>(QString("Config_ico_%1").arg(k))->isVisibleTo(&f),
                 sources.contains(k));

    // The band between the pages, the processor picture.
    QCOMPARE(img.pixelColor(500, 1455), QColor("#ededed"));
    // Page 1 ends at y 1450 and page 2 begins at 1460, so y 1445 is still white paper and y 1455
    // lies in the band.
    QCOMPARE(img.pixelColor(500, 1445), QColor("#ffffff"));
    QVERIFY(ShowsPicture(img, QPoint(270, 1580), QImage(ThemePath + "ConfigPrint/MacPic")));
    // The data tag becomes part of the file name: spaces turn into underscores and commas are
    // dropped. The width of 1005 takes in the speaker symbols, which pass 999.
    SaveGrab(&f, QString("page2_%1").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', ""),
             QRect(0, 1460, 1005, 1100));
}

void TestSheetPage::grabsInBothLanguages()
{
    ApplySheetLayout(
        {{1, 2, 3, 7, 8, 9, 15, 18, 24, 24}, {6, 12, 15, 18}, {0, 3, 2}, {0, 2, 3, 4, 5, 6}, {}, {0, 1}});
    for (const int lang : {2, 1}) {
        // Set before the window is built, so that its texts are made in this language. Here 2 is
        // Chinese and 1 is English.
        SetLanguage::instance()->setLanguage(lang);
        ConfigPrint_Dlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QString tag = lang == 1 ? "en" : "zh";
        SaveGrab(&dlg, "window_" + tag);
        PrintForm *f = dlg.sheet();
        SaveGrab(f, "page1_" + tag, QRect(0, 0, 1005, 1450));
        SaveGrab(f, "page2_" + tag, QRect(0, 1460, 1005, 1300));
        // Every role caption fits the boxes of the connection page and the map.
        for (const char *name : {"CFP_Out_TypeName_0", "CFP_CarMapType_0"}) {
            auto *box = f->findChild<SheetRoleBox *>(name);
            // Applies the style now, so that font() is the one the box is drawn with; before that
            // the widths could be measured in a default font.
            box->ensurePolished();
            const QFontMetrics fm(box->font());
            // Starts at 0, so the caption for "no role" has to fit as well; 2 px of the width are
            // kept free.
            for (int r = 0; r < 32; ++r) {
                const QString caption = RoleCaption(r, "CH_Map_Button");
                QVERIFY2(fm.horizontalAdvance(caption) <= box->width() - 2,
                         qPrintable(QString("%1 in %2 (%3)").arg(caption, name, tag)));
            }
        }
        // The value menu under a brand cell.
        SheetStore::SaveItemValue("DSP", f->columnName(1), "TRV-M42 / rev B");
        SheetStore::SaveItemValue("DSP", f->columnName(1), QString::fromUtf8("卡文 KX-8 ### 八通道"));
        QSize menuSize;
        // The menu can be measured and grabbed only while it is open, so this happens in the
        // handler, which then closes it. It is armed before Show_ValueMenu, and menuSize is read
        // once that call is back.
        OnNextPopup([&menuSize, tag](QMenu *m) {
            menuSize = m->size();
            SaveGrab(m, "menu_" + tag);
            m->close();
        });
        f->Show_ValueMenu("DSP", 0, 1);
        // menuSize starts invalid, with a width of -1, so this also fails if the menu never
        // opened.
        QVERIFY(menuSize.width() >= 120);
        QCOMPARE(menuSize.height() >= 60, true);
        if (lang == 1) {
            QCOMPARE(dlg.form().QBtn_OutputPDF->text(), QString("Export PDF"));
            QCOMPARE(f->columnName(1), QString("Brand/Model"));
            QCOMPARE(f->form().CFP_Edit_Title->text(), QString("Car audio configuration quotation"));
        } else {
            QCOMPARE(f->columnName(1), QString::fromUtf8("品牌/型号"));
        }
    }
    // The language belongs to a shared instance and the loop ends on English, so it is put back to
    // Chinese.
    SetLanguage::instance()->setLanguage(2);
}

QTEST_MAIN(TestSheetPage)
#include "tst_sheet_page.moc"
