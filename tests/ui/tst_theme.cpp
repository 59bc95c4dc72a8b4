// Theme loader and language switch.
#include "shell/SetLanguage.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"

#include "core/GlobalStrings.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives an empty string when the sheet can't be opened. Two missing sheets would therefore compare
// equal, which is why callers also check that the text is not empty.
QString StyleOf(const QString &folder)
{
    QFile f(":/Theme/" + folder + "/MainStyle.qss");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll());
}

// Asks the installed translators. With no entry for the text, Qt hands the source text back, so
// getting the Chinese literal returned means that no translation is in force.
QString English(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Records language-change events and where the switch's signal fell among them.
class Listener : public QWidget
{
public:
    // Entries stand in order of arrival, so comparing the whole list checks order as well as
    // count. The test clears it before each switch it wants to judge alone.
    QStringList log;

protected:
    // Qt sends LanguageChange to top-level widgets when a translator is installed or removed, so
    // the widget needs no parent and need not be shown.
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::LanguageChange) log << "event";
        QWidget::changeEvent(e);
    }
};

} // namespace

// The slots run in declaration order within one process and share the theme globals, the
// application's style sheet and the SetLanguage instance. Two depend on that order:
// unknownThemeChangesNothing must run before any theme is applied, and languageSwitch expects the
// language still at its initial 0.
class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitUiResources(); }

    void unknownThemeChangesNothing();
    void themePrefixes_data();
    void themePrefixes();
    void themeTable();
    void stylesAreAscii();
    void namedPicturesExist_data();
    void namedPicturesExist();

    void languageSwitch();
    void missingTranslationKeepsChinese();
};

void TestTheme::unknownThemeChangesNothing()
{
    // Before any theme: the bare prefix, the others empty.
    QCOMPARE(ThemePath, QString(":/Theme/"));
    QVERIFY(ThemePublicPath.isEmpty() && ThemeOutputPath.isEmpty() && ThemeInputPath.isEmpty());
    // Checked after each id, so a single bad id that altered a prefix or the style sheet fails at
    // once.
    for (int id : {2, -1, 99}) {
        int32_t themeId = id;
        applyThemeStyle(themeId);
        QCOMPARE(ThemePath, QString(":/Theme/"));
        QVERIFY(ThemePublicPath.isEmpty());
        QVERIFY(qApp->styleSheet().isEmpty());
    }
}

// The third row returns to id 0 after KX. It shows that a switch replaces the earlier prefixes and
// sheet, and it leaves Default applied.
void TestTheme::themePrefixes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("folder");
    QTest::newRow("default") << 0 << "Default";
    QTest::newRow("KX") << 1 << "KX";
    QTest::newRow("back to default") << 0 << "Default";
}

void TestTheme::themePrefixes()
{
    QFETCH(int, id);
    QFETCH(QString, folder);
    int32_t themeId = id;
    applyThemeStyle(themeId);
    const QString base = ":/Theme/" + folder + "/";
    QCOMPARE(ThemePath, base);
    QCOMPARE(ThemePublicPath, base + "Public/");
    QCOMPARE(ThemeOutputPath, base + "Output/");
    QCOMPARE(ThemeInputPath, base + "InputMusic/");
    const QString style = StyleOf(folder);
    QVERIFY(!style.isEmpty());
    QCOMPARE(qApp->styleSheet(), style);
    // The pictures the prefixes lead to are there, found without their suffix.
    QVERIFY(!QPixmap(ThemePublicPath + "Close_Normal").isNull());
    // The loader takes the id by reference but changes neither it nor the start theme.
    QCOMPARE(themeId, id);
    QCOMPARE(ThemeID, 0);
}

// A row holds the id as text, the folder name, a text that must not be empty, and the path of the
// thumbnail.
void TestTheme::themeTable()
{
    // Every listed theme loads by its id: its folder, its style and its thumbnail are there.
    QVERIFY(!ThemeList.isEmpty());
    for (const QStringList &row : ThemeList) {
        // Comes before the at() calls, because a failed QCOMPARE leaves the function and at() must
        // not be given an index past the end.
        QCOMPARE(row.size(), 4);
        QVERIFY(!row.at(2).isEmpty());
        int32_t id = row.at(0).toInt();
        applyThemeStyle(id);
        QCOMPARE(ThemePath, ":/Theme/" + row.at(1) + "/");
        QCOMPARE(qApp->styleSheet(), StyleOf(row.at(1)));
        QVERIFY2(!qApp->styleSheet().isEmpty(), qPrintable(row.at(1)));
        QVERIFY2(!QPixmap(row.at(3)).isNull(), qPrintable(row.at(3)));
    }
    // Theme and style sheet are application-wide, so Default is put back for the tests that
    // follow.
    int32_t back = 0;
    applyThemeStyle(back);
}

void TestTheme::stylesAreAscii()
{
    for (const QString &folder : {QString("Default"), QString("KX")}) {
        QFile f(":/Theme/" + folder + "/MainStyle.qss");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Plain char may be signed: byte 0xC3 would then read as -61 and pass the test for less
        // than 128 without the cast.
        for (char c : bytes) QVERIFY2(static_cast<unsigned char>(c) < 128, qPrintable(folder));
        // Every picture a style sheet names exists.
        QRegularExpression url(R"(url\(([^)]+)\))");
        auto it = url.globalMatch(QString::fromLatin1(bytes));
        while (it.hasNext()) {
            // Group 1 is everything between the parentheses, so url(:/a/b.png) gives :/a/b.png.
            // Quotes inside the parentheses would stay part of the path.
            const QString path = it.next().captured(1);
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(folder + ": " + path));
        }
    }
}

void TestTheme::namedPicturesExist_data()
{
    // Pictures the shell's windows load by name, with the size they are drawn at.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QSize icon(48, 48), menu(16, 16), frame(192, 156);
    const QList<QPair<QString, QSize>> pictures = {
        {"Public/Start_Picture", QSize(640, 400)},
        {"Public/About_BG", QSize(368, 240)},
        {"Public/Close_Normal", QSize(18, 18)},
        {"Public/Close_Focus", QSize(18, 18)},
        {"Public/Mini_Normal", QSize(18, 18)},
        {"Public/Mini_Focus", QSize(18, 18)},
        {"Public/Point_Sel", QSize(6, 6)},
        {"Public/Point_Normal", QSize(6, 6)},
        {"Public/QMenu_right_arrow", QSize(6, 10)},
        {"MsgBox/MsgBox_BG", QSize(318, 204)},
        {"MsgBox/Info_ico", icon},
        {"MsgBox/Warn_ico", icon},
        {"MsgBox/Error_ico", icon},
        {"MsgBox/Upgrade_fail", icon},
        {"MsgBox/Upgrade_success", icon},
        {"MsgBox/CloseUSB", icon},
        {"Sound/DelayDlg_BG", QSize(840, 660)},
        {"Sound/Delay_Uint_ico", QSize(10, 6)},
        {"Processbar/progress_back", QSize(200, 200)},
        {"Processbar/progress_front", QSize(200, 200)},
        {"Menu_ico/mix_ico", menu},
        {"Menu_ico/signalgen_ico", menu},
        {"Menu_ico/inlink_ico", menu},
        {"Menu_ico/outlink_ico", menu},
        {"Menu_ico/Advanced_ico", menu},
        {"Menu_ico/guide_ico", menu},
        {"Menu_ico/upgrade_ico", menu},
        {"Menu_ico/reset_ico", menu},
        {"Menu_ico/Lang_ico", menu},
        {"Menu_ico/about_ico", menu},
        {"InputMusic/InputSource_flg", QSize(12, 12)},
        {"ThumbPic", QSize(120, 80)},
    };
    for (const auto &p : pictures)
        QTest::newRow(qPrintable(p.first)) << ":/Theme/Default/" + p.first << p.second;
    // Two folders, three prefixes and two states make 12 rows, such as Output/Top_Phase_Sel, all
    // expected at 192 x 156.
    for (const QString &folder : {QString("InputMusic/"), QString("Output/")})
        for (const char *name : {"Top_Phase_", "Botton_Phase_", "Phase_"})
            for (const char *state : {"Normal", "Sel"}) {
                const QString path = folder + QLatin1String(name) + QLatin1String(state);
                QTest::newRow(qPrintable(path)) << ":/Theme/Default/" + path << frame;
            }
    for (const char *name : {"Close_Normal", "Close_Focus", "Mini_Normal"})
        QTest::newRow(qPrintable(QString("KX ") + name))
            << ":/Theme/KX/Public/" + QLatin1String(name) << QSize(18, 18);
}

void TestTheme::namedPicturesExist()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap pm(path);
    QVERIFY2(!pm.isNull(), qPrintable(path));
    QCOMPARE(pm.size(), size);
}

void TestTheme::languageSwitch()
{
    SetLanguage *lang = SetLanguage::instance();
    QCOMPARE(SetLanguage::instance(), lang);
    QCOMPARE(lang->currentLanguage(), 0);
    Listener widget;
    // The widget is also the context object, so the connection ends with it. The SetLanguage
    // instance outlives this function, and without that a later switch would call a lambda that
    // refers to a destroyed local.
    connect(lang, &SetLanguage::LanguageChaned, &widget, [&] { widget.log << "signal"; });

    // Chinese at start: nothing to remove, but the switch counts.
    lang->setLanguage(2);
    QCOMPARE(lang->currentLanguage(), 2);
    // No "event" entry here: no translator was installed or removed, so only the signal arrives.
    QCOMPARE(widget.log, QStringList{"signal"});
    QCOMPARE(English("QMsgBox", "提示"), QString::fromUtf8("提示"));

    widget.log.clear();
    lang->setLanguage(1);
    QCOMPARE(lang->currentLanguage(), 1);
    QCOMPARE(English("QMsgBox", "提示"), QString("Tips"));
    // The windows' own event has come before the signal, not after it.
    QCOMPARE(widget.log, (QStringList{"event", "signal"}));
    widget.log.clear();
    lang->setLanguage(1); // again: nothing
    // Delivers anything still queued, so a late event would also show up in the log.
    QCoreApplication::processEvents();
    QVERIFY(widget.log.isEmpty());

    lang->setLanguage(7); // behaves as Chinese, stored as given
    QCOMPARE(lang->currentLanguage(), 7);
    QCOMPARE(English("QMsgBox", "提示"), QString::fromUtf8("提示"));
    lang->setLanguage(2);
    QCOMPARE(lang->currentLanguage(), 2);
}

// Takes the translation resource away, tries to switch, then restores it and tries again.
void TestTheme::missingTranslationKeepsChinese()
{
    SetLanguage *lang = SetLanguage::instance();
    // Starts from Chinese so that the switch to 1 really has to load the translation. The spy is
    // created afterwards and does not count this call.
    lang->setLanguage(2);
    QSignalSpy spy(lang, &SetLanguage::LanguageChaned);
    Q_CLEANUP_RESOURCE(trv_language);
    QVERIFY(!QFile::exists(":/Language/QT_English.qm"));
    lang->setLanguage(1);
    // The failed switch keeps the old number. Had 1 been stored, the second attempt below would
    // count as a repeat of the current language and do nothing.
    QCOMPARE(lang->currentLanguage(), 2);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(English("QMsgBox", "提示"), QString::fromUtf8("提示"));
    Q_INIT_RESOURCE(trv_language);
    lang->setLanguage(1);
    // The spy has run since before the failed attempt, so a total of 1 belongs to the successful
    // one alone.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(English("QMsgBox", "提示"), QString("Tips"));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
