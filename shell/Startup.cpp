/*
 * Brings the program up in dependency order: resources are registered first, then the icon and
 * theme that read them, then the saved settings and the translation, and last the main window that
 * uses them all. The splash holds the GUI thread before that window is built. The first guide and
 * the connection attempt are left to timers, which fire once the caller's event loop runs.
 */
#include "shell/Startup.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "shell/SetLanguage.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "shell/Zentor.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSplashScreen>
#include <QTextCodec>
#include <QThread>
#include <QTimer>

#include <algorithm>

QIcon ProgramIcon()
{
    // Every size the picture table draws (the same files are installed into
    // the icon theme); the window manager picks the one it shows.
    // Smallest first: the X window icon property holds as many as fit.
    const QDir dir(":/Theme/Default/Public/AppIcon");
    QStringList names = dir.entryList({"trv-m42_*.png"}, QDir::Files);
    // The number between the first underscore and the next dot: trv-m42_48.png gives 48. Comparing
    // numbers puts 48 before 128, which name order would not.
    const auto side = [](const QString &n) { return n.section('_', 1).section('.', 0, 0).toInt(); };
    std::sort(names.begin(), names.end(),
              [&](const QString &a, const QString &b) { return side(a) < side(b); });
    QIcon icon;
    for (const QString &name : names) icon.addFile(dir.filePath(name));
    return icon;
}

void StartProgram(QApplication &app, const StartOptions &options)
{
    // File paths go through the locale codec: UTF-8, never GBK.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCoreApplication::setOrganizationName(BrandName);
    QCoreApplication::setOrganizationDomain(WebAddr);
    QCoreApplication::setApplicationName(ModelName);
    InitUiResources();
    QApplication::setWindowIcon(ProgramIcon());
    applyThemeStyle(ThemeID);

    int lang = ReadLangSetting();
    const bool closeGuide = ReadCloseGuideFlg();
    {
        SystemEdit edit;
        edit.CloseGuideFlg() = closeGuide ? 1 : 0;
    }
    ShowGuideFlg = closeGuide ? 0 : 1;

    const QPixmap picture(ThemePublicPath + "Start_Picture");
    // A setting of 0 leaves the choice to the system locale: Chinese gives 2, anything else 1.
    if (lang == 0) lang = QLocale::system().language() == QLocale::Chinese ? 2 : 1;
    LangType = lang;
    // Installed before the main window exists, so its texts are looked up in English as they are
    // built; 2 needs no translator.
    if (lang == 1) SetLanguage::instance()->setLanguage(1);

    QSplashScreen *splash = nullptr;
    if (options.splash) {
        splash = new QSplashScreen(picture);
        auto *label = new QLabel(splash);
        label->setGeometry(picture.width() - 88, picture.height() - 167, 44, 35);
        label->setText(PCVersion.right(4));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setStyleSheet("color:#fff;font-size:15px;font:bold;font-family:'Arial';");
        splash->show();
        label->show();
        // No event loop runs yet: without this the splash would stay unpainted through the sleep.
        app.processEvents();
        QThread::msleep(3000);
    }

    auto *w = new Zentor(nullptr);
    app.installEventFilter(w);
    w->RefreshAllCtrls(false);
    if (ShowGuideFlg.load())
        w->hide();
    else
        w->show();
    if (splash) {
        splash->finish(w);
        splash->deleteLater();
    }
    if (ShowGuideFlg.load()) QTimer::singleShot(300, w, [w] { w->SLOT_Show_First_GuideDlg(); });
    if (options.autoConnect) QTimer::singleShot(700, w, &Zentor::SLOT_AutoConnectUSB);
    // The window has no parent, so it is deleted here, while the application object still exists.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, w, [w] { delete w; });
}
