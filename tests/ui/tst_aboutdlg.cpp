/*
 * Checks the about dialog against the shared device model: the tests fill the serial field, the
 * version text and the connected flag, build an AboutDlg and read its labels back by object name.
 * The model is filled before the dialog is built, as its constructor already shows the texts; one
 * test also changes the link under an open dialog and flushes the model changes before it looks
 * again. These values are globals, so cleanup empties them after each test and data row.
 */
#include "shell/AboutDlg.h"
#include "shell/SetLanguage.h"
#include "support/TestTuning.h"
#include "ui/UiTestHelpers.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/LinkState.h"
#include "core/ModelChanges.h"
#include "core/ModelLock.h"

#include <QLabel>
#include <QMouseEvent>
#include <QtTest>
#include <cstring>

namespace {

// Clears the whole field before the copy, so a short serial keeps no tail of a longer one set
// earlier. The copy is capped at the field's size; a serial of exactly 40 bytes fills it and
// leaves no closing 0.
void SetSerial(const QByteArray &bytes)
{
    ModelLocker lock;
    std::memset(TestSysData().SerialText, 0, sizeof(TestSysData().SerialText));
    std::memcpy(TestSysData().SerialText, bytes.constData(),
                std::min<size_t>(bytes.size(), sizeof(SysData.SerialText)));
}

QString Label(QWidget &dlg, const char *name)
{
    return dlg.findChild<QLabel *>(name)->text();
}

// The global position is worked out from where w stands at the moment of the call. button is the
// one that caused the event (none for a move); held is the state after it, so a release passes
// none.
void SendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestAboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LoadDefaultTheme(); }
    void cleanup()
    {
        // SetSerial has let go of its own lock before the next line takes one, so the two do not
        // nest.
        SetSerial(QByteArray());
        ModelLocker lock;
        DeviceVersion.clear();
        USBConnected = 0;
    }

    void labels_data();
    void labels();
    void processorTextsArePlain();
    void dragByTopBand();
    void followsLanguage();
    void followsTheLink();
};

void TestAboutDlg::labels_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QString>("modelLine");
    // labels() sets USBConnected to 1 for this row too, so the plain model name comes from the
    // empty serial, not from a missing link.
    QTest::newRow("no processor yet") << "" << QByteArray() << ModelName;
    // The spaces around the serial must be gone from the line shown.
    QTest::newRow("serial naming the model")
        << "DSPTRVM4201" << QByteArray("  TRV-M42-000123 ") << "S/N: TRV-M42-000123";
    QTest::newRow("serial of another model") << "DSPTRVM4201" << QByteArray("X-99-1") << ModelName;
    QTest::newRow("model name case differs") << "DSPTRVM4201" << QByteArray("trv-m42-7") << ModelName;
    // The explicit length of 10 keeps the bytes behind the 0; without it the array would end at
    // "AB" and the row would test nothing new.
    QTest::newRow("text after the first 0 is ignored")
        << "DSPTRVM4201" << QByteArray("AB\0TRV-M42", 10) << ModelName;
    // All 40 bytes used, no 0 byte: read no further than the field.
    QTest::newRow("field without a 0 byte")
        << "DSPTRVM4201" << QByteArray("TRV-M42-").append(QByteArray(32, '7'))
        << "S/N: TRV-M42-" + QString(32, '7');
}

void TestAboutDlg::labels()
{
    QFETCH(QString, device);
    QFETCH(QByteArray, serial);
    QFETCH(QString, modelLine);
    SetSerial(serial);
    {
        // The lock ends with this block, before the dialog is built.
        ModelLocker lock;
        DeviceVersion = device;
        USBConnected = 1;
    }
    AboutDlg dlg;
    QCOMPARE(dlg.size(), QSize(368, 240));
    QCOMPARE(Label(dlg, "QLabel_About_softwareVersion"), PCVersion + "(Release)");
    QCOMPARE(Label(dlg, "QLabel_About_DrivceVersion"), device);
    QCOMPARE(Label(dlg, "QLabel_About_ModleName"), modelLine);
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("关于"));
    QVERIFY(!Label(dlg, "QLabel_About_copyright").isEmpty());
}

void TestAboutDlg::processorTextsArePlain()
{
    SetSerial("<img src=x>TRV-M42");
    {
        ModelLocker lock;
        DeviceVersion = "<b>DSP</b>";
        USBConnected = 1;
    }
    AboutDlg dlg;
    for (const char *name : {"QLabel_About_DrivceVersion", "QLabel_About_ModleName"}) {
        auto *label = dlg.findChild<QLabel *>(name);
        // text() returns the raw string in either format, so only this check shows that the tags
        // are not rendered.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(Label(dlg, "QLabel_About_DrivceVersion"), QString("<b>DSP</b>"));
    QCOMPARE(Label(dlg, "QLabel_About_ModleName"), QString("S/N: <img src=x>TRV-M42"));
}

void TestAboutDlg::dragByTopBand()
{
    // 24 is the last row that drags and 25 the first that does not. The pointer goes from (100, y)
    // to (140, y + 10), so the window must move by (40, 10) or stay.
    for (int y : {24, 25}) {
        AboutDlg dlg;
        dlg.move(200, 150);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QPoint start = dlg.pos();
        SendMouse(&dlg, QEvent::MouseButtonPress, QPoint(100, y), Qt::LeftButton, Qt::LeftButton);
        SendMouse(&dlg, QEvent::MouseMove, QPoint(140, y + 10), Qt::NoButton, Qt::LeftButton);
        SendMouse(&dlg, QEvent::MouseButtonRelease, QPoint(140, y + 10), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(dlg.pos(), y <= 24 ? start + QPoint(40, 10) : start);
    }
}

void TestAboutDlg::followsLanguage()
{
    // The form is translated again and the labels filled again from the model.
    SetSerial("TRV-M42-0042");
    USBConnected = 1;
    AboutDlg dlg;
    SetLanguage::instance()->setLanguage(1);
    QCOMPARE(dlg.windowTitle(), QString("About"));
    QCOMPARE(Label(dlg, "QLabel_About_ModleName"), QString("S/N: TRV-M42-0042"));
    // Ends on 2, the Chinese that labels() expects, since the language belongs to a shared
    // instance that outlives this test.
    SetLanguage::instance()->setLanguage(2);
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("关于"));
    QCOMPARE(Label(dlg, "QLabel_About_softwareVersion"), PCVersion + "(Release)");
}

// Unplugged, the box names no processor, however it was opened; it follows
// the processor as it goes and comes back.
void TestAboutDlg::followsTheLink()
{
    const auto link = [](bool up, const QString &device) {
        ModelLocker lock;
        USBConnected = up ? 1 : 0;
        // Only a link that comes up counts as a new generation; an unplug leaves the number alone.
        if (up) ++LinkGeneration;
        DeviceVersion = device;
    };
    SetSerial("TRV-M42-0042");
    link(true, "TRV-M42-DSP");
    ModelChanges::Settle();
    AboutDlg open;
    QCOMPARE(Label(open, "QLabel_About_DrivceVersion"), QString("TRV-M42-DSP"));
    // Unplugged: the model keeps the last processor's texts.
    link(false, "TRV-M42-DSP");
    ModelChanges::Flush();
    // Built while unplugged, whereas open has to hear of the change; both must show the same.
    AboutDlg afterwards;
    for (AboutDlg *dlg : {&open, &afterwards}) {
        QCOMPARE(Label(*dlg, "QLabel_About_DrivceVersion"), QString());
        QCOMPARE(Label(*dlg, "QLabel_About_ModleName"), ModelName);
    }
    // Another device text than before, so a label that merely brought back its old text would
    // fail.
    link(true, "TRV-M42-DSQ");
    ModelChanges::Flush();
    for (AboutDlg *dlg : {&open, &afterwards}) {
        QCOMPARE(Label(*dlg, "QLabel_About_DrivceVersion"), QString("TRV-M42-DSQ"));
        QCOMPARE(Label(*dlg, "QLabel_About_ModleName"), QString("S/N: TRV-M42-0042"));
    }
}

QTEST_MAIN(TestAboutDlg)
#include "tst_aboutdlg.moc"
