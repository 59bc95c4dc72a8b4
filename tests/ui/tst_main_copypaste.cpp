// Copy and paste of whole channels in the main window: the strips' context
// menu and the keyboard's copy and paste of the selected channel, linked
// channels following a paste, and the data lock refusing it.
#include "UiTestHelpers.h"
#include "channels/CHGainSpin.h"
#include "channels/ChannelAnimationFrame.h"
#include "channels/InputDlg.h"
#include "channels/InputTitleDlg.h"
#include "channels/OutputDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MixInputDlg.h"
#include "setup/SetLinkDlg.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "widgets/myPushButton.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QtTest>
#include <functional>

namespace {

// What the context menu offered when it was open.
struct MenuSeen
{
    QStringList texts;
    QStringList data;
    QList<bool> enabled;
    bool opened = false;
};

// Right-clicks strip ch of kind (3 input, 4 output) and, inside the menu's own
// loop, records it and triggers the entry with code pick (-1: closes it).
MenuSeen RightClick(Zentor &w, int kind, int ch, int pick, const QString &grabName = QString())
{
    MenuSeen seen;
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&seen, &w, poll, pick, grabName]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        poll->stop();
        poll->deleteLater();
        seen.opened = true;
        for (QAction *a : menu->actions()) {
            seen.texts << a->text();
            seen.data << a->data().toString();
            seen.enabled << a->isEnabled();
        }
        if (!grabName.isEmpty() && !qgetenv("TRV_SAVE_GRABS").isEmpty()) {
            // The window with its menu where it opened.
            QPixmap shot = w.grab();
            QPainter p(&shot);
            p.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
            p.end();
            shot.save(QString::fromLocal8Bit(qgetenv("TRV_SAVE_GRABS")) + "/" + grabName + ".png");
        }
        QAction *chosen = pick >= 0 ? menu->actions().value(pick) : nullptr;
        menu->close();
        if (chosen && chosen->isEnabled()) chosen->trigger();
    });
    poll->start(5);
    const QPoint at = kind == CHKindIn ? w.inputStrip(ch)->mapToGlobal(QPoint(60, 20))
                                       : w.outputStrip(ch)->mapToGlobal(QPoint(60, 20));
    if (kind == CHKindIn)
        emit w.inputStrip(ch)->rightButtonClicked(ch, at);
    else
        emit w.outputStrip(ch)->rightButtonClicked(ch, at);
    return seen;
}

int InKnob(Zentor &w, int ch)
{
    return w.inputStrip(ch)->Knob()->value();
}

int OutKnob(Zentor &w, int ch)
{
    return w.outputStrip(ch)->Knob()->value();
}

void FillChannels()
{
    ModelLocker lock;
    for (int c = 0; c < InCHCount; ++c) {
        TestCurGroup().In[c].Gain = int16_t(300 + 10 * c);
        TestCurGroup().In[c].EQ[2].Freq = uint16_t(200 + c);
    }
    for (int c = 0; c < OutCHCount; ++c) {
        TestCurGroup().Out[c].Gain = int16_t(400 + 10 * c);
        TestCurGroup().Out[c].Delay = int16_t(100 + 10 * c);
        TestCurGroup().Out[c].EQ[7].Freq = uint16_t(900 + c);
    }
}

// The channels in one link group that share only param. After the window is
// built: it reads the link settings.
void LinkOnly(int kind, const QList<int> &channels, int param)
{
    ModelLocker lock;
    uint8_t *set = kind == CHKindIn ? InLinkSet : OutLinkSet;
    for (int p = 0; p < LinkSetCount; ++p) set[p] = p == param;
    for (int c : channels) (kind == CHKindIn ? InLinkGroup : OutLinkGroup)[c] = 2;
}

} // namespace

class TestMainCopyPaste : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuCopyPasteInputs();
    void menuLinkAndMixerEntries();
    void keyboardCopyPasteOutputs();
    void refusedWhileLocked();
    void pastesOnlyWhereTheScreenMarks();
};

void TestMainCopyPaste::initTestCase()
{
    LoadDefaultTheme();
    QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
}

void TestMainCopyPaste::init()
{
    InitDefaultData();
    FillChannels();
    ModelLocker lock;
    TestSysData().CloseGuideFlg = 1;
    ShowGuideFlg = 0;
    DataLockFlg = 0;
    SelInCH = -1;
    SelOutCH = -1;
    for (auto &g : InLinkGroup) g = 0;
    for (auto &g : OutLinkGroup) g = 0;
}

void TestMainCopyPaste::cleanup()
{
    LangType = 2;
    DataLockFlg = 0;
    SetLanguage::instance()->setLanguage(2);
}

void TestMainCopyPaste::menuCopyPasteInputs()
{
    Zentor w;
    LinkOnly(CHKindIn, {5, 7}, LinkGain);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int c = 0; c < InCHCount - 1; ++c) w.inputStrip(c)->UpdateAllCtrls();
    const int menusBefore = w.findChildren<QMenu *>().size();

    // Nothing copied yet: paste is greyed.
    MenuSeen m = RightClick(w, CHKindIn, 3, -1, "main_menu_zh");
    QVERIFY(m.opened);
    QCOMPARE(m.texts, (QStringList{"复制(Ctrl+C)", "粘贴(Ctrl+V)", "联调设置", "混音混频"}));
    QCOMPARE(m.data, (QStringList{"0_3_3", "1_3_3", "2_3_3", "3_3_3"}));
    QCOMPARE(m.enabled, (QList<bool>{true, false, true, true}));

    RightClick(w, CHKindIn, 3, 0); // copy input 3
    QVERIFY(w.clipboardFilled(CHKindIn));
    // The output menu does not offer a paste of an input.
    m = RightClick(w, CHKindOut, 0, -1);
    QCOMPARE(m.enabled.value(1), false);

    // Paste onto input 5: its linked input 7 follows the gain by the same difference.
    const int gain7 = InKnob(w, 7);
    const int delta = 300 + 30 - (300 + 50);
    m = RightClick(w, CHKindIn, 5, 1);
    QCOMPARE(m.enabled.value(1), true);
    {
        ModelLocker lock;
        QCOMPARE(CurGroup.In[5].Gain, int16_t(330));
        QCOMPARE(CurGroup.In[5].EQ[2].Freq, uint16_t(203));
        QCOMPARE(CurGroup.In[7].Gain, int16_t(370 + delta));
        QCOMPARE(CurGroup.In[7].EQ[2].Freq, uint16_t(207)); // EQ not in the link set
        QCOMPARE(CurGroup.In[6].Gain, int16_t(360));
    }
    // The strips show it at once.
    QCOMPARE(InKnob(w, 5), InKnob(w, 3));
    QVERIFY(InKnob(w, 7) != gain7);

    // One right click leaves no menu behind.
    QCOMPARE(w.findChildren<QMenu *>().size(), menusBefore);

    LangType = 1;
    SetLanguage::instance()->setLanguage(1);
    m = RightClick(w, CHKindIn, 3, -1, "main_menu_en");
    QCOMPARE(m.texts, (QStringList{"Copy (Ctrl+C)", "Paste (Ctrl+V)", "Link setting", "Mixer"}));
    MaybeSaveGrab(&w, "main_en");
}

void TestMainCopyPaste::menuLinkAndMixerEntries()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    RightClick(w, CHKindIn, 4, 2);
    QVERIFY(w.inputTitle()->linkDialog());
    QTRY_VERIFY(w.inputTitle()->linkDialog()->isVisible());

    bool mixerRan = false;
    OnNextModal([&](QWidget *modal) {
        mixerRan = qobject_cast<MixInputDlg *>(modal) != nullptr;
        modal->close();
    });
    RightClick(w, CHKindOut, 2, 3);
    QVERIFY(mixerRan);
    QVERIFY(!w.mixerDialog());
}

void TestMainCopyPaste::keyboardCopyPasteOutputs()
{
    Zentor w;
    LinkOnly(CHKindOut, {4, 9}, LinkDelay);
    for (int c = 0; c < OutCHCount; ++c) w.outputStrip(c)->UpdateAllCtrls();
    // Nothing selected, nothing copied: nothing happens.
    w.CopySelCH();
    w.PasteSelCH();
    QVERIFY(!w.clipboardFilled(CHKindIn) && !w.clipboardFilled(CHKindOut));

    w.SLOT_OutputAnimationFrame(2);
    w.CopySelCH();
    QVERIFY(w.clipboardFilled(CHKindOut));
    QVERIFY(!w.clipboardFilled(CHKindIn));
    w.SLOT_OutputAnimationFrame(4);
    w.PasteSelCH();
    {
        ModelLocker lock;
        QCOMPARE(CurGroup.Out[4].Gain, int16_t(420));
        QCOMPARE(CurGroup.Out[4].Delay, int16_t(120));
        QCOMPARE(CurGroup.Out[4].EQ[7].Freq, uint16_t(902));
        QCOMPARE(CurGroup.Out[9].Delay, int16_t(190 - 20)); // by the same difference
        QCOMPARE(CurGroup.Out[9].Gain, int16_t(490));       // gain not in the link set
    }
    QCOMPARE(OutKnob(w, 4), OutKnob(w, 2));

    // An input selection with nothing of its kind copied pastes nothing.
    w.SLOT_InputAnimationFrame(6);
    w.PasteSelCH();
    {
        ModelLocker lock;
        QCOMPARE(CurGroup.In[6].Gain, int16_t(360));
    }
}

void TestMainCopyPaste::refusedWhileLocked()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_InputAnimationFrame(3);
    w.CopySelCH();
    w.SLOT_InputAnimationFrame(8);
    DataLockFlg = 1;
    MsgCatcher msgs;

    // The menu offers neither copy nor paste.
    MenuSeen m = RightClick(w, CHKindIn, 8, -1);
    QCOMPARE(m.enabled.mid(0, 2), (QList<bool>{false, false}));

    // Ctrl+V and a paste entry that reaches the window anyway are refused.
    w.PasteSelCH();
    QAction stale;
    stale.setData(QString("1_3_8"));
    w.SLOT_CopyPaste_Triggered(&stale);
    QTRY_COMPARE(msgs.texts, (QStringList{"数据已加密!", "数据已加密!"}));
    {
        ModelLocker lock;
        QCOMPARE(CurGroup.In[8].Gain, int16_t(380));
    }
    // Unlocked, the same paste goes through.
    DataLockFlg = 0;
    w.PasteSelCH();
    {
        ModelLocker lock;
        QCOMPARE(CurGroup.In[8].Gain, int16_t(330));
    }
}

// A paste lands only in a channel the screen marks: a selection no frame
// shows, or a strip laid away after it was chosen, takes nothing.
void TestMainCopyPaste::pastesOnlyWhereTheScreenMarks()
{
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SLOT_InputAnimationFrame(3);
    w.CopySelCH();
    w.SLOT_OutputAnimationFrame(2);
    w.CopySelCH();
    QVERIFY(w.clipboardFilled(CHKindIn) && w.clipboardFilled(CHKindOut));
    auto gains = [] {
        ModelLocker lock;
        return QList<int>{CurGroup.In[5].Gain, CurGroup.In[6].Gain, CurGroup.Out[0].Gain};
    };
    const QList<int> before = gains();

    // The start value names output 0, but no frame marks it.
    w.HideOutFrame();
    SelOutCH = 0;
    w.PasteSelCH();
    QCOMPARE(gains(), before);

    // The layout hides the marked input's pair (inputs 5 and 6).
    w.SLOT_InputAnimationFrame(5);
    QCOMPARE(SelInCH, 5);
    w.pairSwitchOf(1)->hide();
    w.inputStrip(5)->hide();
    w.inputStrip(6)->hide();
    w.SLOT_ResetInCtrl_Postion();
    QVERIFY(w.inputFrame()->isHidden());
    QCOMPARE(SelInCH, -1);
    w.PasteSelCH();
    // A menu entry chosen after its strip went, as when a read-out ran while the menu was open.
    QAction stale;
    stale.setData(QString("1_3_6"));
    w.SLOT_CopyPaste_Triggered(&stale);
    QCOMPARE(gains(), before);

    // A shown channel still takes it.
    stale.setData(QString("1_3_7"));
    w.SLOT_CopyPaste_Triggered(&stale);
    ModelLocker lock;
    QCOMPARE(CurGroup.In[7].Gain, int16_t(330));
}

QTEST_MAIN(TestMainCopyPaste)
#include "tst_main_copypaste.moc"
