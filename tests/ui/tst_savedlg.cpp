// The preset name dialog: the byte limit while typing, the checks on
// confirming, the keys, and how a stored 16-byte name reads.
#include "PaneTestHelpers.h"
#include "core/Defaults.h"
#include "core/ModelLock.h"
#include "tools/SaveDlg.h"

#include <QLineEdit>
#include <cstring>

namespace {

// Presets count from 1. The field is zeroed first, so a shorter name is padded with zeros; a name
// of 16 bytes or more fills it and leaves no terminator.
void SetPresetName(int n, const QByteArray &bytes)
{
    ModelLocker lock;
    std::memset(UserGroup[n - 1].Head.Name, 0, 16);
    std::memcpy(UserGroup[n - 1].Head.Name, bytes.constData(), std::min(16, bytes.size()));
}

QLineEdit *Edit(SaveDlg &d)
{
    return d.findChild<QLineEdit *>("QEdit_Name");
}

QPushButton *Button(QWidget &d, const char *name)
{
    return d.findChild<QPushButton *>(name);
}

const QString Zh7 = QString::fromUtf8("前声场低音音效"); // 7 characters, 14 GBK bytes

} // namespace

// The tests watch two places: the edit line, which limits the name while it changes, and
// PresetNameBuf, which a confirmed dialog fills and a refused or cancelled one leaves alone.
class TestSaveDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void editKeepsThirteenBytes_data();
    void editKeepsThirteenBytes();
    void typingTheFourteenthByte();
    void confirm_data();
    void confirm();
    void longPrefilledNameNeedsAnEdit();
    void keysConfirmAndCancel();
    void storedNameReading_data();
    void storedNameReading();
    void looks();
};

void TestSaveDlg::initTestCase()
{
    LoadDefaultTheme();
    UseLanguage(2);
}

void TestSaveDlg::init()
{
    InitDefaultData();
    // A pattern no expected name contains, so a refused confirm can be shown to have left the
    // buffer untouched.
    std::memset(PresetNameBuf, 0x55, sizeof PresetNameBuf);
}

// The limit counts GBK bytes, two for a Chinese character, not characters. A cut falls between
// characters: "AB" with six Chinese would be 14 bytes, so one goes and 12 bytes stay, though 13
// are allowed.
void TestSaveDlg::editKeepsThirteenBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("13 ASCII stay") << "ABCDEFGHIJKLM"
                                   << "ABCDEFGHIJKLM";
    QTest::newRow("14 ASCII: 13") << "ABCDEFGHIJKLMN"
                                  << "ABCDEFGHIJKLM";
    QTest::newRow("6 Chinese and 1 ASCII stay") << Zh7.left(6) + "A" << Zh7.left(6) + "A";
    QTest::newRow("7 Chinese: 6, never half of one") << Zh7 << Zh7.left(6);
    QTest::newRow("1 ASCII and 7 Chinese: 1 and 6") << "A" + Zh7 << "A" + Zh7.left(6);
    QTest::newRow("mixed cut before a Chinese") << "AB" + Zh7 << "AB" + Zh7.left(5);
    QTest::newRow("empty") << ""
                           << "";
}

void TestSaveDlg::editKeepsThirteenBytes()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SaveDlg d;
    d.SetPresetNum(2);
    // Replaces the text in one step without key events, so the limit has to work on the changed
    // text and not on typing.
    Edit(d)->setText(typed); // as a paste does
    QCOMPARE(Edit(d)->text(), kept);
    QVERIFY(Gbk(Edit(d)->text()).size() <= 13);
}

// The counterpart with single key presses: thirteen letters go in and the N is dropped.
void TestSaveDlg::typingTheFourteenthByte()
{
    SaveDlg d;
    d.SetPresetNum(1);
    d.show();
    Edit(d)->setFocus();
    QTest::keyClicks(Edit(d), "ABCDEFGHIJKLMN");
    QCOMPARE(Edit(d)->text(), QString("ABCDEFGHIJKLM"));
}

// The `buffer` column is compared on acceptance alone; for refused rows it stays empty and
// confirm() expects the fill pattern instead.
void TestSaveDlg::confirm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("buffer");
    const QString empty = QString::fromUtf8("名称不能为空！");
    QTest::newRow("trimmed") << "  Club 1 " << true << "" << QByteArray("Club 1");
    QTest::newRow("Chinese") << Zh7.left(6) << true << "" << Gbk(Zh7.left(6));
    QTest::newRow("mixed 13 bytes") << "A" + Zh7.left(6) << true << "" << Gbk("A" + Zh7.left(6));
    QTest::newRow("blanks only") << "    " << false << empty << QByteArray();
    QTest::newRow("nothing") << "" << false << empty << QByteArray();
    // Refused like a character GBK lacks: the processor would keep the byte.
    const QString unstorable = QString::fromUtf8("名称中有设备无法存储的字符！");
    QTest::newRow("a pasted tab") << "a\tb" << false << unstorable << QByteArray();
    QTest::newRow("0x01") << QString("a") + QChar(1) + "b" << false << unstorable << QByteArray();
    QTest::newRow("an emoji") << QString::fromUtf8("a\xF0\x9F\x98\x80") << false << unstorable
                              << QByteArray();
}

void TestSaveDlg::confirm()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(QByteArray, buffer);
    SaveDlg d;
    d.SetPresetNum(3);
    d.show();
    Edit(d)->setText(text);
    MessageCatcher msg;
    // Armed just where a message is expected. For accepted names `message` is empty, so the text
    // comparison below also shows that nothing was caught.
    if (!accepted) msg.arm();
    QTest::mouseClick(Button(d, "QB_next"), Qt::LeftButton);
    QCOMPARE(d.isVisible(), !accepted);
    QCOMPARE(msg.text, message);
    if (accepted) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.acceptedName(), text.trimmed());
        QByteArray expect = buffer;
        // The rest of the buffer must be zeros, not the 0x55 put there by init(): "Club 1" takes 6
        // bytes and PresetNameBufSize - 6 zeros follow.
        expect.append(QByteArray(PresetNameBufSize - buffer.size(), '\0'));
        QCOMPARE(QByteArray(PresetNameBuf, PresetNameBufSize), expect);
    } else {
        QCOMPARE(QByteArray(PresetNameBuf, PresetNameBufSize), QByteArray(PresetNameBufSize, 0x55));
    }
}

// The 13-byte limit applies to edits, not to the name loaded by SetPresetNum(). A 15-byte name is
// therefore shown whole, and confirming it as it is gets refused.
void TestSaveDlg::longPrefilledNameNeedsAnEdit()
{
    SetPresetName(4, "ABCDEFGHIJKLMNO"); // 15 bytes, as the processor may hold
    SaveDlg d;
    d.SetPresetNum(4);
    d.show();
    QCOMPARE(Edit(d)->text(), QString("ABCDEFGHIJKLMNO")); // offered uncut
    QCOMPARE(d.windowTitle(), QString::fromUtf8("序号:4"));
    MessageCatcher msg;
    msg.arm();
    QTest::mouseClick(Button(d, "QB_next"), Qt::LeftButton);
    QCOMPARE(msg.text, QString::fromUtf8("字符长度错误！"));
    QVERIFY(d.isVisible());
    QCOMPARE(QByteArray(PresetNameBuf, PresetNameBufSize), QByteArray(PresetNameBufSize, 0x55));

    Edit(d)->setFocus();
    // Puts the cursor at the end and drops any selection; with the text selected, Backspace would
    // clear it all.
    Edit(d)->end(false);
    QTest::keyClick(Edit(d), Qt::Key_Backspace);
    // Backspace leaves 14 characters, and the limit, now applied to the edit, takes one more.
    QCOMPARE(Edit(d)->text(), QString("ABCDEFGHIJKLM"));
    QTest::mouseClick(Button(d, "QB_next"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Reading stops at the first zero. As the buffer was full of 0x55, this also proves that a
    // terminator was written.
    QCOMPARE(QByteArray(PresetNameBuf), QByteArray("ABCDEFGHIJKLM"));
}

// Runs the dialog through exec(), as its callers would, and ends it in four ways. Both Enter keys
// must accept; the cancel and close buttons must reject.
void TestSaveDlg::keysConfirmAndCancel()
{
    struct Way
    {
        const char *name;
        std::function<void(SaveDlg &)> act;
        int result;
    };
    const QList<Way> ways = {
        {"Return", [](SaveDlg &d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Accepted},
        {"keypad Enter", [](SaveDlg &d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); },
         QDialog::Accepted},
        {"cancel", [](SaveDlg &d) { QTest::mouseClick(Button(d, "QB_skip"), Qt::LeftButton); },
         QDialog::Rejected},
        {"close", [](SaveDlg &d) { QTest::mouseClick(Button(d, "QB_CloseDlg"), Qt::LeftButton); },
         QDialog::Rejected},
    };
    for (const Way &w : ways) {
        SetPresetName(1, "Old");
        // Cleared for each way, so the name left by an accepted run cannot be taken for the result
        // of a cancelled one.
        std::memset(PresetNameBuf, 0, sizeof PresetNameBuf);
        SaveDlg d;
        d.SetPresetNum(1);
        int result = -1;
        // Has to be set up before exec(), which blocks until the dialog is closed; the action runs
        // inside its event loop.
        OnNextModal([&](QWidget *) {
            Edit(d)->setFocus();
            Edit(d)->setText("New");
            w.act(d);
        });
        const TestOwnWait own; // the dialog's exec() under test
        result = d.exec();
        QVERIFY2(result == w.result, w.name);
        // The typed name may reach the buffer on acceptance alone, so both sides must be true or
        // both false.
        QCOMPARE(QByteArray(PresetNameBuf) == "New", w.result == QDialog::Accepted);
    }
}

// At most 15 of the 16 bytes count as text. Seven Chinese characters take 14, so one ASCII letter
// still fits, while the first half of an eighth character has to be left out. Blanks at either end
// are trimmed.
void TestSaveDlg::storedNameReading_data()
{
    QTest::addColumn<QByteArray>("field"); // 16 bytes, followed by 'Z' bytes
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << QByteArray("abc").leftJustified(16, '\0') << "abc";
    QTest::newRow("no terminator: 15 bytes, never the 16th or beyond")
        << QByteArray(16, 'A') << QString(15, 'A');
    QTest::newRow("7 Chinese, 1 ASCII") << (Gbk(Zh7) + "AB") << Zh7 + "A";
    QTest::newRow("a character cut by the 15-byte limit is left out") << (Gbk(Zh7) + Gbk(Zh7.left(1))) << Zh7;
    QTest::newRow("blanks") << QByteArray(15, ' ') + '\0' << "";
    QTest::newRow("zeros") << QByteArray(16, '\0') << "";
    QTest::newRow("padded with blanks") << QByteArray("  Bass  ").leftJustified(16, '\0') << "Bass";
}

void TestSaveDlg::storedNameReading()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, shown);
    QCOMPARE(field.size(), 16);
    // The Z bytes stand right behind the field, so reading too far shows up in the text.
    const QByteArray memory = field + QByteArray(16, 'Z');
    QCOMPARE(PresetNameText(memory.constData()), shown);
}

void TestSaveDlg::looks()
{
    // Four Chinese characters, 8 bytes, give the dialog a stored name to show in both pictures.
    SetPresetName(2, Gbk(Zh7.left(4)));
    for (int lang : {2, 1}) {
        UseLanguage(lang);
        SaveDlg d;
        d.SetPresetNum(2);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(Button(d, "QB_skip")->text(), lang == 2 ? QString::fromUtf8("取消") : QString("Cancel"));
        MaybeSaveGrab(&d, lang == 2 ? "SaveDlg_zh" : "SaveDlg_en");
    }
    UseLanguage(2);
}

QTEST_MAIN(TestSaveDlg)
#include "tst_savedlg.moc"
