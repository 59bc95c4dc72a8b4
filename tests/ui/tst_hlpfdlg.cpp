// The crossover dialogs: type, slope and frequency per filter with links, the
// switches and the remembered frequency, the limits between the two filters,
// values outside the lists, the language change and the frame.
#include "EQDlgTestHelpers.h"
#include "EQTestModel.h"
#include "core/ChannelOps.h"
#include "core/SharedState.h"
#include "core/Units.h"
#include "eq/Input_HLPFDlg.h"
#include "eq/Output_HLPFDlg.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<HLPFDlgBase> Open(int kind, int ch)
{
    std::unique_ptr<HLPFDlgBase> d;
    if (kind == CHKindIn)
        d = std::make_unique<Input_HLPFDlg>();
    else
        d = std::make_unique<Output_HLPFDlg>();
    d->SetRoute(ch);
    d->UpdateCtrls(d->BothItem());
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get())) return nullptr;
    return d;
}

HLPF_Data &X(int kind, int ch)
{
    return kind == CHKindIn ? TestCurGroup().In[ch].HLPF : TestCurGroup().Out[ch].HLPF;
}

HLPF_Data &Mem(int kind, int ch)
{
    return kind == CHKindIn ? SwitchMemGroup.In[ch].HLPF : SwitchMemGroup.Out[ch].HLPF;
}

void Link(int kind, bool shared)
{
    int32_t *group = kind == CHKindIn ? InLinkGroup : OutLinkGroup;
    uint8_t *set = kind == CHKindIn ? InLinkSet : OutLinkSet;
    group[1] = group[2] = 1;
    set[LinkXover] = shared ? 1 : 0;
}

const char *Name(const char *stem, bool hp)
{
    static QByteArray n;
    n = QByteArray(stem).replace('#', hp ? "Hi" : "Lo");
    return n.constData();
}

ComBoxBtn *Box(QWidget *d, const char *stem, bool hp)
{
    return d->findChild<ComBoxBtn *>(Name(stem, hp));
}

NumSpin *FreqBox(QWidget *d, bool hp)
{
    return d->findChild<NumSpin *>(Name("QSP_#Freq", hp));
}

myPushButton *Switch(QWidget *d, bool hp)
{
    return d->findChild<myPushButton *>(Name("QB_#Freq_switch", hp));
}

void Type(NumSpin *box, int v)
{
    box->setFocus();
    box->textEditor()->setText(QString::number(v));
    box->commitText();
}

int Freq(const HLPF_Data &x, bool hp)
{
    return hp ? x.HiFreq : x.LoFreq;
}

} // namespace

class TestHLPFDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void init() { FlatModel(); }
    void cleanup() { SetLanguage::instance()->setLanguage(2); }

    void editsPerFilter_data();
    void editsPerFilter();
    void limitsBetweenTheFilters_data();
    void limitsBetweenTheFilters();
    void linkedFrequenciesShift();
    void switchRestoresTheRememberedFrequency_data();
    void switchRestoresTheRememberedFrequency();
    void openingWritesNothing();
    void valuesOutsideTheListsShowAsOff();
    void switchShowsAFilterOffByItsSlope();
    void languageChangeKeepsChoices();
    void handleDragFillsTheBox();
    void handlePressTakesTheTypedText_data();
    void handlePressTakesTheTypedText();
    void frameMovesResizesAndMaximises();
    void takenDownWithTypedText();
};

void TestHLPFDlg::editsPerFilter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hp");
    QTest::addColumn<bool>("shared");
    QTest::newRow("input high-pass, linked") << int(CHKindIn) << true << true;
    QTest::newRow("input low-pass, linked") << int(CHKindIn) << false << true;
    QTest::newRow("output high-pass, linked") << int(CHKindOut) << true << true;
    QTest::newRow("output low-pass, not shared") << int(CHKindOut) << false << false;
}

void TestHLPFDlg::editsPerFilter()
{
    QFETCH(int, kind);
    QFETCH(bool, hp);
    QFETCH(bool, shared);
    Link(kind, shared);
    X(kind, 1) = {100, 1, 3, 10000, 1, 3};
    X(kind, 2) = {200, 0, 1, 8000, 0, 1};
    const HLPF_Data linkedBefore = X(kind, 2);
    auto d = Open(kind, 1);
    QVERIFY(d);
    QSignalSpy button(d.get(), &HLPFDlgBase::UpdataHLButton);
    const int item = hp ? d->HiItem() : d->LoItem();

    Box(d.get(), "QCOM_#Type", hp)->setCurrentIndex(2); // Bessel
    QCOMPARE(int(hp ? X(kind, 1).HiType : X(kind, 1).LoType), 2);
    QCOMPARE(button.count(), 1);
    QCOMPARE(button.last().at(1).toInt(), item);

    Box(d.get(), "QCOM_#Oct", hp)->setCurrentIndex(0); // 6 dB/Oct: no type
    QCOMPARE(int(hp ? X(kind, 1).HiOct : X(kind, 1).LoOct), 0);
    ComBoxBtn *type = Box(d.get(), "QCOM_#Type", hp);
    QVERIFY(!type->isEnabled());
    QCOMPARE(type->currentText(), QString("空"));
    Box(d.get(), "QCOM_#Oct", hp)->setCurrentIndex(1);
    QVERIFY(type->isEnabled());
    QCOMPARE(type->currentText(), QString("贝塞尔"));

    Type(FreqBox(d.get(), hp), hp ? 150 : 9000);
    QCOMPARE(Freq(X(kind, 1), hp), hp ? 150 : 9000);
    QCOMPARE(button.count(), 4);
    QCOMPARE(button.last().at(0).toInt(), 1);

    const HLPF_Data &k = X(kind, 2);
    if (shared) {
        QCOMPARE(int(hp ? k.HiType : k.LoType), 2);
        QCOMPARE(int(hp ? k.HiOct : k.LoOct), 1);
        QCOMPARE(Freq(k, hp), hp ? 250 : 7000); // the same difference
    } else {
        QCOMPARE(std::memcmp(&k, &linkedBefore, sizeof k), 0);
    }
    // The other filter is untouched.
    QCOMPARE(Freq(X(kind, 1), !hp), hp ? 10000 : 100);
}

void TestHLPFDlg::limitsBetweenTheFilters_data()
{
    QTest::addColumn<bool>("hp");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("lo");
    QTest::newRow("high-pass above the low-pass") << true << 5000 << 2000 << 2000;
    QTest::newRow("high-pass equal to it") << true << 2000 << 2000 << 2000;
    QTest::newRow("low-pass below the high-pass") << false << 100 << 500 << 500;
    QTest::newRow("low-pass off") << false << 20000 << 500 << 20000;
}

void TestHLPFDlg::limitsBetweenTheFilters()
{
    QFETCH(bool, hp);
    QFETCH(int, typed);
    QFETCH(int, hi);
    QFETCH(int, lo);
    X(CHKindOut, 0) = {500, 1, 1, 2000, 1, 1};
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    Type(FreqBox(d.get(), hp), typed);
    QCOMPARE(int(X(CHKindOut, 0).HiFreq), hi);
    QCOMPARE(int(X(CHKindOut, 0).LoFreq), lo);
    QCOMPARE(FreqBox(d.get(), hp)->value(), hp ? hi : lo);
    QCOMPARE(Switch(d.get(), false)->isSelected(), lo == FreqMax);
}

void TestHLPFDlg::linkedFrequenciesShift()
{
    Link(CHKindIn, true);
    InLinkGroup[3] = 1;
    X(CHKindIn, 1) = {100, 1, 1, 20000, 1, 1};
    X(CHKindIn, 2) = {1000, 1, 1, 1030, 1, 1};
    X(CHKindIn, 3) = {20, 1, 1, 20000, 1, 1};
    auto d = Open(CHKindIn, 1);
    QVERIFY(d);
    Type(FreqBox(d.get(), true), 150);
    QCOMPARE(int(X(CHKindIn, 2).HiFreq), 1030); // 1050 stops at its own low-pass
    QCOMPARE(int(X(CHKindIn, 3).HiFreq), 70);   // an off filter comes on shifted
    Type(FreqBox(d.get(), true), 30);
    QCOMPARE(int(X(CHKindIn, 3).HiFreq), 20); // a shift below 20 Hz stops at off
    QCOMPARE(int(X(CHKindIn, 2).HiFreq), 910);
}

void TestHLPFDlg::switchRestoresTheRememberedFrequency_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hp");
    QTest::newRow("input high-pass") << int(CHKindIn) << true;
    QTest::newRow("output high-pass") << int(CHKindOut) << true;
    QTest::newRow("output low-pass") << int(CHKindOut) << false;
}

void TestHLPFDlg::switchRestoresTheRememberedFrequency()
{
    QFETCH(int, kind);
    QFETCH(bool, hp);
    Link(kind, true);
    X(kind, 1) = {300, 1, 1, 3000, 1, 1};
    X(kind, 2) = {hp ? int16_t(20) : int16_t(200), 1, 1, hp ? int16_t(2000) : int16_t(20000), 1, 1};
    Mem(kind, 2) = {150, 1, 1, 5000, 1, 1}; // remembered while it was on
    auto d = Open(kind, 1);
    QVERIFY(d);
    QSignalSpy relay(d.get(), hp ? &HLPFDlgBase::HiFreqSwitchChanged : &HLPFDlgBase::LoFreqSwitchChanged);
    const int on = hp ? 300 : 3000;
    const int off = hp ? FreqMin : FreqMax;
    myPushButton *sw = Switch(d.get(), hp);
    QVERIFY(!sw->isSelected());

    QTest::mouseClick(sw, Qt::LeftButton); // off
    QCOMPARE(Freq(X(kind, 1), hp), off);
    QVERIFY(sw->isSelected());
    QCOMPARE(FreqBox(d.get(), hp)->value(), off);
    QCOMPARE(relay.count(), 1);
    QCOMPARE(relay.last().at(1).toBool(), true);
    // The linked filter was already off: its memory stays.
    QCOMPARE(Freq(Mem(kind, 2), hp), hp ? 150 : 5000);

    // Closed and opened again, the dialog still knows the frequency to bring back.
    d = Open(kind, 1);
    QVERIFY(d);
    sw = Switch(d.get(), hp);
    QVERIFY(sw->isSelected());
    QTest::mouseClick(sw, Qt::LeftButton); // on
    QCOMPARE(Freq(X(kind, 1), hp), on);
    QVERIFY(!sw->isSelected());
    QCOMPARE(Freq(X(kind, 2), hp), hp ? 150 : 5000); // the linked one comes back with its own

    // Switched off, the other filter moved past it: it comes back at that filter's frequency.
    QTest::mouseClick(sw, Qt::LeftButton);
    Type(FreqBox(d.get(), !hp), hp ? 250 : 4000);
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(Freq(X(kind, 1), hp), hp ? 250 : 4000);

    // Typing the off value switches off and keeps the last frequency for the switch.
    Type(FreqBox(d.get(), hp), off);
    QVERIFY(sw->isSelected());
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(Freq(X(kind, 1), hp), hp ? 250 : 4000);
}

// The memory holds what the filter had when it was switched off, whatever
// the live frequency is when the dialog opens.
void TestHLPFDlg::openingWritesNothing()
{
    for (int kind : {int(CHKindIn), int(CHKindOut)}) {
        X(kind, 1) = {300, 1, 1, 3000, 1, 1};
        Mem(kind, 1) = {150, 1, 1, 5000, 1, 1};
        const Group_Data live = CurGroup;
        const Group_Data kept = SwitchMemGroup;
        auto d = Open(kind, 1);
        QVERIFY(d);
        d->Retranslate();
        QVERIFY(std::memcmp(&CurGroup, &live, sizeof live) == 0);
        QVERIFY(std::memcmp(&SwitchMemGroup, &kept, sizeof kept) == 0);
        QTest::mouseClick(Switch(d.get(), true), Qt::LeftButton); // off: now it remembers 300
        QCOMPARE(int(Mem(kind, 1).HiFreq), 300);
    }
}

void TestHLPFDlg::valuesOutsideTheListsShowAsOff()
{
    X(CHKindOut, 0) = {100, 1, FilterSlopeOff, 5000, 3, 2};
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    ComBoxBtn *hiSlope = Box(d.get(), "QCOM_#Oct", true);
    ComBoxBtn *hiType = Box(d.get(), "QCOM_#Type", true);
    ComBoxBtn *loType = Box(d.get(), "QCOM_#Type", false);
    QCOMPARE(hiSlope->currentText(), QString("关闭"));
    QVERIFY(!hiType->isEnabled());
    QCOMPARE(loType->currentText(), QString("关闭"));
    QVERIFY(loType->isEnabled());
    // Refreshing stores nothing: no 255 and no other value from an empty choice.
    QCOMPARE(int(X(CHKindOut, 0).HiOct), int(FilterSlopeOff));
    QCOMPARE(int(X(CHKindOut, 0).LoType), 3);
    loType->clear(); // emits index -1
    QCOMPARE(int(X(CHKindOut, 0).LoType), 3);
    loType->addItems({"a", "b", "c"});
    d->UpdateCtrls(d->BothItem());

    // Every entry is a choice, also the one that was current before.
    hiSlope->setCurrentIndex(2);
    QCOMPARE(int(X(CHKindOut, 0).HiOct), 2);
    QVERIFY(hiType->isEnabled());
    QCOMPARE(hiType->currentText(), QString("巴特沃斯"));
    Box(d.get(), "QCOM_#Type", false)->setCurrentIndex(0);
    QCOMPARE(int(X(CHKindOut, 0).LoType), 0);
}

// High-pass at 100 Hz switched off by its slope: a click brings back the
// frequency, but the switch, the signal and a linked dialog still show it off.
void TestHLPFDlg::switchShowsAFilterOffByItsSlope()
{
    Link(CHKindOut, true);
    X(CHKindOut, 1) = {100, 1, FilterSlopeOff, 5000, 1, 1};
    X(CHKindOut, 2) = {20, 1, FilterSlopeOff, 5000, 1, 1};
    Mem(CHKindOut, 1) = X(CHKindOut, 1); // as the step after a whole tuning leaves it
    Mem(CHKindOut, 2) = {150, 1, 1, 5000, 1, 1};
    auto d = Open(CHKindOut, 1);
    QVERIFY(d);
    auto linked = Open(CHKindOut, 2);
    QVERIFY(linked);
    QSignalSpy relay(d.get(), &HLPFDlgBase::HiFreqSwitchChanged);
    myPushButton *sw = Switch(d.get(), true);
    QVERIFY(sw->isSelected());
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(int(X(CHKindOut, 1).HiFreq), 100);
    QCOMPARE(int(X(CHKindOut, 1).HiOct), int(FilterSlopeOff));
    QVERIFY(sw->isSelected());
    QCOMPARE(relay.count(), 1);
    QCOMPARE(relay.last().at(1).toBool(), true);
    // What the main window does with the signal: the linked dialog shows its own record.
    QCOMPARE(int(X(CHKindOut, 2).HiFreq), 150);
    linked->SetHiFreqSwitch(false);
    QCOMPARE(FreqBox(linked.get(), true)->value(), 150);
    QVERIFY(Switch(linked.get(), true)->isSelected());
    // A slope chosen switches it on.
    Box(d.get(), "QCOM_#Oct", true)->setCurrentIndex(3);
    QTRY_VERIFY(!sw->isSelected());
}

void TestHLPFDlg::languageChangeKeepsChoices()
{
    X(CHKindIn, 0) = {100, 1, 0, 5000, 1, 2};
    auto d = Open(CHKindIn, 0);
    QVERIFY(d);
    SetLanguage::instance()->setLanguage(1);
    d->Retranslate();
    QCOMPARE(Box(d.get(), "QCOM_#Type", true)->currentText(), QString("NULL"));
    QCOMPARE(Box(d.get(), "QCOM_#Type", false)->currentText(), QString("Butter-W"));
    QVERIFY(d->windowTitle().startsWith("Input X-Over:"));
    QCOMPARE(int(X(CHKindIn, 0).LoType), 1); // the refill stored nothing
    // A choice right after the change is the user's and is stored.
    Box(d.get(), "QCOM_#Type", false)->setCurrentIndex(2);
    QCOMPARE(int(X(CHKindIn, 0).LoType), 2);
}

void TestHLPFDlg::handleDragFillsTheBox()
{
    X(CHKindOut, 0) = {100, 1, 3, 20000, 1, 3};
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    QSignalSpy button(d.get(), &HLPFDlgBase::UpdataHLButton);
    CCFStatic *g = d->Graph();
    const int item = d->HiItem();
    GrabHandle(g, item);
    DragHandleTo(g, Freq_To_PosX(400, g->Engine().PlotWidth), 0);
    ReleaseHandle(g);
    const int f = X(CHKindOut, 0).HiFreq;
    QVERIFY(f > 300 && f < 500);
    QCOMPARE(FreqBox(d.get(), true)->value(), f);
    QVERIFY(FreqBox(d.get(), true)->hasFocus());
    QCOMPARE(button.last().at(1).toInt(), item);
    // What the drag set is what the switch brings back.
    QTest::mouseClick(Switch(d.get(), true), Qt::LeftButton);
    QTest::mouseClick(Switch(d.get(), true), Qt::LeftButton);
    QCOMPARE(int(X(CHKindOut, 0).HiFreq), f);
}

void TestHLPFDlg::handlePressTakesTheTypedText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hp");     // the filter whose handle is pressed
    QTest::addColumn<bool>("ownBox"); // typed in that filter's box, or the other's
    for (int kind : {int(CHKindIn), int(CHKindOut)})
        for (bool hp : {true, false})
            for (bool own : {true, false})
                QTest::addRow("%s, %s handle, %s box", kind == CHKindIn ? "input" : "output",
                              hp ? "high-pass" : "low-pass", own ? "its own" : "the other")
                    << kind << hp << own;
}

void TestHLPFDlg::handlePressTakesTheTypedText()
{
    QFETCH(int, kind);
    QFETCH(bool, hp);
    QFETCH(bool, ownBox);
    Link(kind, true);
    X(kind, 1) = {100, 1, 3, 10000, 1, 3};
    X(kind, 2) = X(kind, 1);
    auto d = Open(kind, 1);
    QVERIFY(d);
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    const bool typedHp = ownBox ? hp : !hp;
    NumSpin *box = FreqBox(d.get(), typedHp);
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->textEditor()->selectAll();
    QTest::keyClicks(box, typedHp ? "250" : "5000");
    const int typed = typedHp ? 250 : 5000;

    CCFStatic *g = d->Graph();
    GrabHandle(g, hp ? d->HiItem() : d->HiItem() + 1);
    ReleaseHandle(g);
    QCOMPARE(Freq(X(kind, 1), typedHp), typed);
    QCOMPARE(box->value(), typed);
    QCOMPARE(box->text(), QString("%1Hz").arg(typed));
    QCOMPARE(Freq(X(kind, 2), typedHp), typed); // the linked channel follows (from the same frequency)
    QVERIFY(FreqBox(d.get(), hp)->hasFocus());
}

void TestHLPFDlg::frameMovesResizesAndMaximises()
{
    auto d = Open(CHKindOut, 0);
    QVERIFY(d);
    QCOMPARE(d->minimumSize(), QSize(800, 470));
    d->move(30, 30);
    // The crossover title zone reaches y 49.
    SendMouse(d.get(), QEvent::MouseButtonPress, QPoint(300, 45), Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, QPoint(320, 65), Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, QPoint(320, 65), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(d->pos(), QPoint(50, 50));

    // The bottom edge resizes.
    const QSize size = d->size();
    const QPoint edge(400, d->height() - 1);
    SendMouse(d.get(), QEvent::MouseMove, edge, Qt::NoButton);
    SendMouse(d.get(), QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, edge + QPoint(0, 20), Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, edge + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(d->size(), size + QSize(0, 19));

    // Dragging the title to the top of the screen maximises.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint grip(300, 20);
    SendMouse(d.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, grip + QPoint(0, screen.top() + 1 - d->mapToGlobal(grip).y()),
              Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, grip, Qt::NoButton, Qt::LeftButton);
    QVERIFY(d->Frame()->isMaximised());
    // Dragging it by the title restores it to its minimum size.
    SendMouse(d.get(), QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseMove, QPoint(310, 200), Qt::LeftButton);
    SendMouse(d.get(), QEvent::MouseButtonRelease, QPoint(310, 200), Qt::NoButton, Qt::LeftButton);
    QVERIFY(!d->Frame()->isMaximised());
    QCOMPARE(d->size(), QSize(800, 470));
}

void TestHLPFDlg::takenDownWithTypedText()
{
    // Typed into the focused box, never committed, and the dialog goes (a
    // read-out, a lock, the main window closing it): nothing reaches the
    // half-destroyed dialog and nothing is stored.
    for (int kind : {int(CHKindIn), int(CHKindOut)}) {
        for (bool hp : {true, false}) {
            X(kind, 1) = {100, 1, 3, 10000, 1, 3};
            const HLPF_Data before = X(kind, 1);
            {
                auto d = Open(kind, 1);
                QVERIFY(d);
                QApplication::setActiveWindow(d.get());
                NumSpin *box = FreqBox(d.get(), hp);
                box->setFocus();
                QTRY_VERIFY(box->hasFocus());
                box->textEditor()->setText(hp ? "500" : "2000");
            }
            QCOMPARE(std::memcmp(&X(kind, 1), &before, sizeof before), 0);
        }
    }
}

QTEST_MAIN(TestHLPFDlg)
#include "tst_hlpfdlg.moc"
