#include "shell/Startup.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "shell/SetLanguage.h"
#include "shell/Theme.h"
#include "shell/UiInit.h"
#include "shell/Zentor.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSplashScreen>
#include <QTextCodec>
#include <QThread>
#include <QTimer>

void StartProgram(QApplication &app, const StartOptions &options)
{
    // File paths go through the locale codec: UTF-8, never GBK.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCoreApplication::setOrganizationName(BrandName);
    QCoreApplication::setOrganizationDomain(WebAddr);
    QCoreApplication::setApplicationName(ModelName);
    InitUiResources();
    applyThemeStyle(ThemeID);

    int lang = ReadLangSetting();
    const bool closeGuide = ReadCloseGuideFlg();
    {
        ModelLocker lock;
        SysData.CloseGuideFlg = closeGuide ? 1 : 0;
    }
    ShowGuideFlg = closeGuide ? 0 : 1;

    const QPixmap picture(ThemePublicPath + "Start_Picture");
    if (lang == 0) lang = QLocale::system().language() == QLocale::Chinese ? 2 : 1;
    LangType = lang;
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
    QObject::connect(&app, &QCoreApplication::aboutToQuit, w, [w] { delete w; });
}
