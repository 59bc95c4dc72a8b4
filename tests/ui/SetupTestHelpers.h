// Fixtures of the set-up page tests: a clean model and guide state, and a
// page runner that plays scripted clicks on each page instead of exec().
#pragma once

#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/AudioSetDlg.h"
#include "setup/ChannelCustomDlg.h"
#include "setup/HiAUX_SelectDlg.h"
#include "setup/SetOutputModeDlg.h"
#include "setup/SetupSequence.h"
#include "support/TestTuning.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

inline void ResetSetupState()
{
    InitDefaultData();
    {
        ModelLocker lock;
        TestSentSysData() = SysData;
        TestSentGroup() = TestCurGroup();
        CurSourceID = SysData.MainSource;
        Req_Batch = 0;
        Req_InConfig = 0;
        Req_OutConfig = 0;
    }
    InputModeType = 4;
    ShowGuideFlg = 0;
    GuideInStepFlg = 0;
    GuideByMenuFlg = 0;
    ToCustomFlg = 0;
    HiAUXSkipFlg = 0;
    CustomSkipFlg = 0;
    OutModeSkipFlg = 0;
    OutModePrevFlg = 0;
    InModeChangedFlg = 0;
    WizardClosedFlg = 0;
    HiLevelConfigFlg = 0;
    AUXConfigFlg = 1;
    KeepInputSetupFlg = 0;
    PendHiLevelType = 0;
    PendAUXType = 0;
    PendOutMode = 0;
    DataLockFlg = 0;
    DataLoadedFlg = 0;
    USBConnected = 0;
    WriteCloseGuideFlg(false);
}

// One click on a page: "next", "skip", "prev", "close", "clear", "src=N",
// "hi=N", "aux=N", "out=N" (tiles), "hicount=N", "auxcount=N", "outcount=N";
// or another way out: "escape" (the page's own), "wmclose" (the window
// system's close), "progclose" (close() by the program).
inline void PlayAction(QDialog *page, const QString &action)
{
    const auto click = [page](const char *name) {
        auto *b = page->findChild<QPushButton *>(name);
        QVERIFY2(b, name);
        QVERIFY2(b->isVisibleTo(page), name);
        QVERIFY2(b->isEnabled(), name);
        b->click();
    };
    const QString key = action.section('=', 0, 0);
    const QString value = action.section('=', 1);
    if (key == "next")
        click("QB_next");
    else if (key == "skip")
        click("QB_skip");
    else if (key == "prev")
        click("QB_Prev");
    else if (key == "close")
        click("QB_CloseDlg");
    else if (key == "clear")
        click("QB_Mode_To_Custom");
    else if (key == "escape")
        QTest::keyClick(page, Qt::Key_Escape);
    else if (key == "wmclose") {
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(page, &e);
    } else if (key == "progclose")
        page->close();
    else if (key == "src") {
        auto *d = qobject_cast<AudioSetDlg *>(page);
        QVERIFY(d);
        d->sourceButtons().at(value.toInt())->click();
    } else if (key == "hi" || key == "aux" || key == "out") {
        const QString name = (key == "hi" ? "HiLevelType" : key == "aux" ? "AUXType" : "OutModeType") + value;
        auto *tile = page->findChild<myPushButton *>(name);
        QVERIFY2(tile, qPrintable(name));
        QVERIFY2(tile->isEnabled(), qPrintable(name));
        tile->click();
    } else if (key.endsWith("count")) {
        const char *box = key == "hicount"    ? "QCombo_Hilevel_CH"
                          : key == "auxcount" ? "QCombo_AUX_CH"
                                              : "QCombo_Out_CH";
        auto *c = page->findChild<ComBoxBtn *>(box);
        QVERIFY2(c && c->isVisibleTo(page), box);
        const int i = c->findText(value);
        QVERIFY2(i >= 0, qPrintable(action));
        c->setCurrentIndex(i);
    } else {
        QFAIL(qPrintable("unknown action " + action));
    }
}

// Short page names of the visited list.
inline QString PageTag(QDialog *page)
{
    if (qobject_cast<AudioSetDlg *>(page)) return "S";
    if (qobject_cast<HiAUX_SelectDlg *>(page)) return "I";
    if (qobject_cast<SetOutputModeDlg *>(page)) return "O";
    if (auto *c = qobject_cast<ChannelCustomDlg *>(page)) return c->mode() == 4 ? "N" : "C";
    return "?";
}

// Plays one step of `steps` per page the sequence opens; a page with no step
// left is closed (the test then fails on the page list).
struct ScriptedPages
{
    explicit ScriptedPages(SetupSequence &seq, const QStringList &script) : steps(script)
    {
        seq.pageRunner = [this](QDialog *page) {
            visited << PageTag(page);
            page->show();
            if (steps.isEmpty()) {
                page->close();
                return page->result();
            }
            for (const QString &a : steps.takeFirst().split(' ', Qt::SkipEmptyParts)) PlayAction(page, a);
            const int r = page->result();
            page->hide();
            return r;
        };
    }
    QStringList steps;
    QStringList visited;
};
