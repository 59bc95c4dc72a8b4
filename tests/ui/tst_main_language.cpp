// A language switch with every window of the main window open: every shown
// text changes to English, switching back gives the same Chinese texts, and
// no window closes and no byte of the tuning changes on the way.
#include "UiTestHelpers.h"
#include "channels/DelayDlg.h"
#include "core/ChannelOps.h"
#include "core/DataStruct.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/SetupSequence.h"
#include "shell/SetLanguage.h"
#include "shell/Zentor.h"
#include "support/TestTuning.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>
#include <cstring>

namespace {

// One character in the range U+4E00 to U+9FFF is enough. Full-width punctuation lies outside it,
// so a text of such marks alone counts as translated.
bool HasChinese(const QString &s)
{
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return s.contains(han);
}

// Every text a user can read in w: labels, buttons, combo entries, tool tips
// and the window title, each with the object that shows it.
QStringList ShownTexts(QWidget *w)
{
    QStringList out;
    auto add = [&out](QWidget *x, const QString &t) {
        // Blank texts are dropped. The object name goes in front, so a text that moves to another
        // widget also breaks a comparison.
        if (!t.trimmed().isEmpty()) out << x->objectName() + "=" + t;
    };
    add(w, w->windowTitle());
    QList<QWidget *> all = w->findChildren<QWidget *>();
    // findChildren returns descendants only; w is put in front so that its own text and tool tip
    // are read too.
    all.prepend(w);
    for (QWidget *x : all) {
        // Widgets hidden inside w are skipped, since a user can't read them. Being relative to w,
        // the test doesn't depend on w itself being shown.
        if (!x->isVisibleTo(w) && x != w) continue;
        if (auto *l = qobject_cast<QLabel *>(x)) add(x, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(x)) add(x, b->text());
        if (auto *c = qobject_cast<QComboBox *>(x))
            for (int i = 0; i < c->count(); ++i) add(x, c->itemText(i));
        add(x, x->toolTip());
    }
    return out;
}

// As the Options menu's language entries do.
void Choose(int lang)
{
    // The global is set before the call, so whatever runs inside setLanguage already sees the new
    // value.
    LangType = lang;
    SetLanguage::instance()->setLanguage(lang);
}

// Returns a copy of both blocks, taken under the lock, so a later call can be compared with it
// byte by byte.
QByteArray Model()
{
    ModelLocker lock;
    QByteArray b(reinterpret_cast<const char *>(&CurGroup), sizeof CurGroup);
    b.append(reinterpret_cast<const char *>(&SysData), sizeof SysData);
    return b;
}

} // namespace

class TestMainLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LoadDefaultTheme();
        QSettings(OrgName, "Setting").setValue("CloseGuideFlg", true);
    }
    void everyWindowFollows();
};

void TestMainLanguage::everyWindowFollows()
{
    InitDefaultData();
    {
        ModelLocker lock;
        TestSysData().CloseGuideFlg = 1;
        // No output is left with role 0: output 0 gets 1, output 7 gets 8 and output 8 starts
        // again at 1.
        for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(i % 8 + 1);
    }
    ShowGuideFlg = 0;
    Choose(2);
    Zentor w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.analyzer());
    w.RefreshAllCtrls(false);

    w.ShowInputEQDlg(3);
    w.ShowInputHLPFDlg(3);
    w.SLOT_ShowOutputEQDlg(0);
    w.SLOT_ShowOutputHLPFDlg(0);
    w.SLOT_ShowDelayDlg(0);
    w.SLOT_Show_SignalGenDlg();
    w.SLOT_OpenInputSourceDlg();
    w.SLOT_OpenAudioMixDlg();
    // A QPointer turns null when its window is deleted, which lets the later loops report a closed
    // window instead of touching freed memory.
    QList<QPointer<QWidget>> windows;
    for (QWidget *x : std::initializer_list<QWidget *>{
             &w, w.eqDialog(CHKindIn, 3), w.crossoverDialog(CHKindIn, 3), w.eqDialog(CHKindOut, 0),
             w.crossoverDialog(CHKindOut, 0), w.delayDialog(), w.signalGenerator(),
             w.setupSequence()->inputSourceDlg(), w.setupSequence()->audioMixDlg()})
        windows << x;
    // The index names the window that failed to open: 0 is the main window, 5 the delay window.
    for (int i = 0; i < windows.size(); ++i) QVERIFY2(windows[i], qPrintable(QString::number(i)));
    QuietFor(50);

    const QByteArray before = Model();
    QList<QStringList> chinese;
    for (QWidget *x : windows) chinese << ShownTexts(x);

    Choose(1);
    // A closed window adds an entry of its own, so an empty result proves that all windows still
    // exist and hold no Chinese text.
    const auto chineseLeft = [&] {
        QStringList left;
        for (const QPointer<QWidget> &x : windows)
            for (const QString &t : x ? ShownTexts(x) : QStringList{"(closed)"})
                if (!x || HasChinese(t)) left << (x ? x->objectName() : QString()) + ": " + t;
        return left;
    };
    QTRY_COMPARE(chineseLeft(), QStringList());
    for (int i = 0; i < windows.size(); ++i) {
        // chineseLeft would accept a window that is alive but hidden, so visibility is checked
        // separately.
        QVERIFY2(windows[i] && windows[i]->isVisible(), qPrintable(QString::number(i)));
        MaybeSaveGrab(windows[i], QString("lang-en-%1").arg(i));
    }

    Choose(2);
    const auto shown = [&] {
        QList<QStringList> texts;
        for (const QPointer<QWidget> &x : windows) texts << (x ? ShownTexts(x) : QStringList{"(closed)"});
        return texts;
    };
    QTRY_COMPARE(shown(), chinese);
    // This one comparison spans both switches.
    QVERIFY(Model() == before);
}

QTEST_MAIN(TestMainLanguage)
#include "tst_main_language.moc"
