// Every window of the program, in Chinese and in English, at the size it is
// created with and at its minimum size: each text fits its widget, each child
// lies inside its parent, and the boxes of one layout do not overlap. With
// TRV_SAVE_GRABS set the grabs are saved for a look by eye.
#include "UiTestHelpers.h"
#include "channels/DelayArrowWidget.h"
#include "channels/DelayDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "channels/OutputTitleDlg.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "eq/InputEQDlg.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/OutputEQDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "setup/Advanced_Dlg.h"
#include "setup/AudioMix.h"
#include "setup/AudioSetDlg.h"
#include "setup/CH_LinkDlg.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/EncryPwd_Dlg.h"
#include "setup/HiAUX_SelectDlg.h"
#include "setup/MainGain_Dlg.h"
#include "setup/MixInputDlg.h"
#include "setup/Msg_LinkCH_Dlg.h"
#include "setup/SetLinkDlg.h"
#include "setup/SetOutputModeDlg.h"
#include "sheet/ConfigPrint_Dlg.h"
#include "shell/AboutDlg.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"
#include "tools/MCUPresetDlg.h"
#include "tools/RTADlg.h"
#include "tools/SaveDlg.h"
#include "tools/SignalGenDlg.h"
#include "tools/UpgradeDlg.h"
#include "widgets/QMsgBox.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

struct Window
{
    const char *name;
    std::function<QWidget *()> make;
};

const QList<Window> &Windows()
{
    static const QList<Window> list = {
        {"Zentor", [] { return new Zentor; }},
        {"InputEQDlg",
         [] {
             auto *d = new InputEQDlg;
             d->SetRoute(3);
             return d;
         }},
        {"OutputEQDlg",
         [] {
             auto *d = new OutputEQDlg;
             d->SetRoute(0);
             return d;
         }},
        {"Input_HLPFDlg",
         [] {
             auto *d = new Input_HLPFDlg;
             d->SetRoute(3);
             return d;
         }},
        {"Output_HLPFDlg",
         [] {
             auto *d = new Output_HLPFDlg;
             d->SetRoute(0);
             return d;
         }},
        {"DelayDlg",
         [] {
             auto *d = new DelayDlg;
             d->SetRoute(0);
             return d;
         }},
        {"SignalGenDlg", [] { return new SignalGenDlg; }},
        {"RTADlg", [] { return new RTADlg; }},
        {"SaveDlg", [] { return new SaveDlg; }},
        {"MCUPresetDlg", [] { return new MCUPresetDlg; }},
        {"MCUPreset_Load_Save_Dlg", [] { return new MCUPreset_Load_Save_Dlg; }},
        {"UpgradeDlg", [] { return new UpgradeDlg; }},
        {"AboutDlg", [] { return new AboutDlg; }},
        {"QMsgBox", [] { return new QMsgBox(nullptr, QString::fromUtf8("USB连接已断开！"), 1, 4, 0); }},
        {"ConfigPrint_Dlg", [] { return new ConfigPrint_Dlg; }},
        {"AudioSetDlg", [] { return new AudioSetDlg; }},
        {"AudioMix", [] { return new AudioMix; }},
        {"MainGain_Dlg", [] { return new MainGain_Dlg; }},
        {"MixInputDlg", [] { return new MixInputDlg; }},
        {"Advanced_Dlg", [] { return new Advanced_Dlg; }},
        {"CH_LinkDlg", [] { return new CH_LinkDlg; }},
        {"ChannelCustomDlg", [] { return new ChannelCustomDlg; }},
        {"EncryPwd_Dlg", [] { return new EncryPwd_Dlg; }},
        {"HiAUX_SelectDlg", [] { return new HiAUX_SelectDlg; }},
        {"Msg_LinkCH_Dlg", [] { return new Msg_LinkCH_Dlg; }},
        {"SetLinkDlg", [] { return new SetLinkDlg; }},
        {"SetOutputModeDlg", [] { return new SetOutputModeDlg; }},
    };
    return list;
}

QString Name(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// Room a widget gives its text.
int TextRoom(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w)) return l->contentsRect().width() - 2 * l->margin() - l->indent();
    return w->contentsRect().width();
}

QStringList Problems(QWidget *top)
{
    QStringList out;
    QList<QWidget *> all = top->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisible() || w->isWindow() || w->size().isEmpty()) continue;
        QWidget *parent = w->parentWidget();
        // A scrolled area may be larger than its viewport; the strips of the
        // main window's panes are placed by the panes (their own tests).
        const bool scrolled = qobject_cast<QAbstractScrollArea *>(parent->parentWidget()) ||
                              (parent->parentWidget() &&
                               qobject_cast<QAbstractScrollArea *>(parent->parentWidget()->parentWidget()));
        auto *label = qobject_cast<QLabel *>(w);
        // An empty label (a spare one of the sheet spans the page) shows nothing to cut.
        const bool blank = label && label->text().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull();
        if (!scrolled && !blank && !parent->rect().contains(w->geometry()))
            out << QString("%1 (%2,%3 %4x%5) outside %6 (%7x%8)")
                       .arg(Name(w))
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(Name(parent))
                       .arg(parent->width())
                       .arg(parent->height());
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            const bool picture = !l->pixmap(Qt::ReturnByValue).isNull();
            if (!l->wordWrap() && !picture && !Qt::mightBeRichText(l->text())) text = l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            text = b->text();
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            const int room = c->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                                 .width();
            for (int i = 0; i < c->count(); ++i)
                if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > room)
                    out << QString("%1 cut: \"%2\" (%3 > %4)")
                               .arg(Name(w), c->itemText(i))
                               .arg(c->fontMetrics().horizontalAdvance(c->itemText(i)))
                               .arg(room);
        }
        if (auto *b = qobject_cast<QAbstractSpinBox *>(w)) {
            const QLineEdit *edit = b->findChild<QLineEdit *>();
            if (edit && b->fontMetrics().horizontalAdvance(b->text()) > edit->width())
                out << QString("%1 cut: \"%2\" (%3 > %4)")
                           .arg(Name(w), b->text())
                           .arg(b->fontMetrics().horizontalAdvance(b->text()))
                           .arg(edit->width());
        }
        text.remove('&');
        for (const QString &line : text.split('\n'))
            if (!line.isEmpty() && w->fontMetrics().horizontalAdvance(line) > TextRoom(w))
                out << QString("%1 cut: \"%2\" (%3 > %4)")
                           .arg(Name(w), line)
                           .arg(w->fontMetrics().horizontalAdvance(line))
                           .arg(TextRoom(w));
    }
    // Boxes of one layout side by side, not on top of each other.
    QList<QLayout *> layouts = top->findChildren<QLayout *>();
    for (QLayout *lay : layouts) {
        QList<QWidget *> items;
        for (int i = 0; i < lay->count(); ++i)
            if (QWidget *x = lay->itemAt(i)->widget())
                if (x->isVisible()) items << x;
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j)
                if (items[i]->geometry().intersects(items[j]->geometry()))
                    out << QString("%1 overlaps %2").arg(Name(items[i]), Name(items[j]));
    }
    return out;
}

// Where every shown child of top stands, and the running light's dots: what
// the windows' placement timers change.
QList<QRect> Placement(QWidget *top)
{
    QList<QRect> out{top->geometry()};
    for (QWidget *w : top->findChildren<QWidget *>())
        if (w->isVisible()) out << w->geometry();
    for (const QPoint &p : OutMarqueePoints) out << QRect(p, QSize(1, 1));
    return out;
}

// A settle before the look: the windows place some children on timers (50 ms
// after a build or a resize, one timer setting off another). It lasts until
// two rounds in a row move nothing; each round handles the events once more
// after its wait, so a timer due by then has run, however late the loop got
// to it.
bool Settle(QWidget *top, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    QList<QRect> before = Placement(top);
    for (int still = 0; still < 2;) {
        if (t.elapsed() > limitMs) return false;
        QuietFor(60);
        QCoreApplication::processEvents();
        const QList<QRect> now = Placement(top);
        still = now == before ? still + 1 : 0;
        before = now;
    }
    return true;
}

} // namespace

class TestWindowLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
        InitDefaultData();
        TestSysData().CloseGuideFlg = 1;
        ShowGuideFlg = 0;
    }
    void cleanup() { SetLanguage::instance()->setLanguage(2); }
    void fits_data();
    void fits();
    void titleBandKeepsItsGaps_data();
    void titleBandKeepsItsGaps();
    void runningLightStopsBeforeTheOutputNames_data();
    void runningLightStopsBeforeTheOutputNames();
    void ampersandsShowOnce();
};

void TestWindowLook::fits_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("lang");
    for (int w = 0; w < Windows().size(); ++w) {
        QTest::newRow(qPrintable(QString("%1 zh").arg(Windows()[w].name))) << w << 2;
        QTest::newRow(qPrintable(QString("%1 en").arg(Windows()[w].name))) << w << 1;
    }
}

void TestWindowLook::fits()
{
    QFETCH(int, which);
    QFETCH(int, lang);
    LangType = lang;
    SetLanguage::instance()->setLanguage(lang);
    std::unique_ptr<QWidget> w(Windows()[which].make());
    const bool main = qobject_cast<Zentor *>(w.get());
    if (main) w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(Settle(w.get())); // the main window places its strips on a timer
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    QStringList problems = Problems(w.get());
    MaybeSaveGrab(w.get(), tag + "_created");
    if (!main) {
        const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
        if (!least.isEmpty() && least != w->size()) {
            w->resize(least);
            QVERIFY(Settle(w.get()));
            for (const QString &p : Problems(w.get())) problems << "at minimum: " + p;
            MaybeSaveGrab(w.get(), tag + "_minimum");
        }
    }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join("\n")));
}

void TestWindowLook::titleBandKeepsItsGaps_data()
{
    QTest::addColumn<int>("lang");
    QTest::newRow("zh") << 2;
    QTest::newRow("en") << 1;
}

// The preset caption stands as far from the minimise button as the window
// buttons stand from each other, at the smallest window size.
void TestWindowLook::titleBandKeepsItsGaps()
{
    QFETCH(int, lang);
    LangType = lang;
    SetLanguage::instance()->setLanguage(lang);
    Zentor w;
    w.resize(1280, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_Show_CurEffName();
    QCoreApplication::processEvents();
    auto *caption = w.findChild<QLabel *>("QLabel_CurEffName");
    auto *mini = w.findChild<QWidget *>("btnMenu_Min");
    auto *max = w.findChild<QWidget *>("btnMenu_Max");
    QVERIFY(caption && mini && max);
    const QRect text = caption->contentsRect();
    const int textRight =
        caption->mapTo(&w, QPoint(text.x() + caption->fontMetrics().horizontalAdvance(caption->text()), 0))
            .x();
    const int gap = mini->mapTo(&w, QPoint()).x() - textRight;
    const int buttonGap = max->mapTo(&w, QPoint()).x() - mini->mapTo(&w, QPoint(mini->width(), 0)).x();
    MaybeSaveGrab(&w, QString("title_band_%1").arg(QTest::currentDataTag()));
    QVERIFY2(
        gap >= buttonGap,
        qPrintable(QString("%1 px from the minimise button, the buttons keep %2").arg(gap).arg(buttonGap)));
}

void TestWindowLook::runningLightStopsBeforeTheOutputNames_data()
{
    QTest::addColumn<int>("outputs");
    QTest::newRow("16 outputs, scroll bar") << 16;
    QTest::newRow("8 outputs, no scroll bar") << 8;
    QTest::newRow("2 outputs") << 2;
}

// The output strips' dots run up to the channel name and not into it, with
// or without the pane's scroll bar.
void TestWindowLook::runningLightStopsBeforeTheOutputNames()
{
    QFETCH(int, outputs);
    TestSysData().OutCHNum = uint8_t(outputs);
    Zentor w;
    w.resize(1280, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.RefreshAllCtrls(false); // as after a read-out: shows the outputs in use
    QVERIFY(Settle(&w));      // the panes place their strips on a timer
    QVERIFY(!OutMarqueePoints.isEmpty());
    MaybeSaveGrab(&w, QString("marquee_%1").arg(outputs));
    int shown = 0;
    for (OutputDlg *strip : w.findChildren<OutputDlg *>()) {
        if (!strip->isVisible()) continue;
        ++shown;
        const QWidget *name = strip->findChild<QWidget *>("Output_CH_Name");
        QVERIFY(name);
        const int nameLeft = name->mapTo(strip, QPoint()).x();
        const int lastDotRight = OutMarqueePoints.last().x() + 5;
        QVERIFY2(lastDotRight < nameLeft,
                 qPrintable(
                     QString("last dot ends at %1, the name starts at %2").arg(lastDotRight).arg(nameLeft)));
    }
    QCOMPARE(shown, outputs);
    TestSysData().OutCHNum = OutCHCount;
}

// The English role captions hold "&&" for a button's single "&": a label, an
// item or an edit shows the text as it stands, so it must not get the
// doubled form.
void TestWindowLook::ampersandsShowOnce()
{
    LangType = 1;
    SetLanguage::instance()->setLanguage(1);
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 2 ? 10 : 4); // "M && T"
    for (int i = 0; i < 16; ++i) TestSysData().InRole[i] = uint8_t(i % 2 ? 11 : 5);          // "M && WF"
    QStringList doubled;
    for (int which = 0; which < Windows().size(); ++which) {
        std::unique_ptr<QWidget> w(Windows()[which].make());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (auto *main = qobject_cast<Zentor *>(w.get())) main->RefreshAllCtrls(false);
        QCoreApplication::processEvents();
        QList<QWidget *> all = w->findChildren<QWidget *>();
        all << w.get();
        for (QWidget *x : all) {
            QStringList shown;
            if (auto *l = qobject_cast<QLabel *>(x)) shown << l->text();
            if (auto *c = qobject_cast<QComboBox *>(x))
                for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
            if (auto *e = qobject_cast<QLineEdit *>(x)) shown << e->text();
            for (const QString &t : shown)
                if (t.contains("&&")) doubled << QString("%1/%2: %3").arg(Windows()[which].name, Name(x), t);
        }
    }
    // The delay pop-up draws its caption: its ink is as wide as the text with one "&".
    DelayArrowWidget pop;
    pop.SetRoute(0);
    pop.Retranslate();
    const QImage img = pop.grab().toImage().copy(0, 0, pop.width(), 30);
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int once = pop.fontMetrics().horizontalAdvance("FL-M & T");
    QVERIFY2(right - left + 1 <= once + 1,
             qPrintable(QString("caption %1 px wide, \"FL-M & T\" is %2").arg(right - left + 1).arg(once)));
    InitDefaultData();
    TestSysData().CloseGuideFlg = 1;
    doubled.removeDuplicates();
    QVERIFY2(doubled.isEmpty(), qPrintable("\n" + doubled.join("\n")));
}

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
