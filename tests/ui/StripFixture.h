// All 19 input strips and 16 output strips of the main window, stacked in one
// window and bound with SetRoute, as the main window lays them out.
#pragma once

#include "channels/CHGainSpin.h"
#include "channels/CH_Map_Button.h"
#include "channels/CustomButton.h"
#include "channels/DelayButton.h"
#include "channels/EQButton.h"
#include "channels/InputDlg.h"
#include "channels/OutputDlg.h"
#include "core/Defaults.h"
#include "core/GlobalStrings.h"
#include "core/SharedState.h"
#include "support/TestTuning.h"
#include "ui/UiTestHelpers.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include "core/Units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

constexpr int InStripCount = 19;
constexpr int InStripPitch = 50;
constexpr int OutStripPitch = 59;

inline void FillChannelNames()
{
    const char *digital[3] = {"光纤", "同轴", "蓝牙"};
    for (int i = 0; i < InCHCount; ++i)
        InCHName[i] = i < 3 ? QString::fromUtf8(digital[i]) : QString::fromUtf8("输入%1").arg(i - 2);
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = QString::fromUtf8("输出%1").arg(i + 1);
}

// Fresh defaults: custom layouts, every analogue input and output with a role,
// no links, every link parameter off.
inline void ResetModel()
{
    InitDefaultData();
    DataLockFlg = 0;
    FileLoadBusy = 0;
    for (int i = 0; i < AnalogInCount; ++i) TestSysData().InRole[i] = uint8_t(1 + i % 12);
    for (int i = 0; i < OutCHCount; ++i) TestSysData().OutRole[i] = uint8_t(1 + i % 12);
    TestSysData().OutModeType = 0;
    TestSysData().HiLevelType = 0;
    TestSysData().AUXType = 0;
    for (int i = 0; i < InCHCount; ++i) {
        InLinkGroup[i] = 0;
        TestCurGroup().In[i].LinkGroup = 0;
    }
    for (int i = 0; i < OutCHCount; ++i) {
        OutLinkGroup[i] = 0;
        TestCurGroup().Out[i].LinkGroup = 0;
    }
    for (int p = 0; p < LinkSetCount; ++p) InLinkSet[p] = OutLinkSet[p] = 0;
    DelayUnit = DelayUnitMs;
}

class StripFixture
{
public:
    StripFixture()
    {
        MarqueeLitImage = ThemePublicPath + "Point_Sel";
        MarqueeDimImage = ThemePublicPath + "Point_Normal";
        window.setObjectName("StripPanes");
        window.setStyleSheet("QWidget#StripPanes{background:#06101c;}");
        window.resize(585 + 664 + 20, InStripCount * InStripPitch + 10);
        for (int i = 0; i < InStripCount; ++i) {
            auto *s = new InputDlg(&window);
            s->SetRoute(i);
            s->setGeometry(0, i * InStripPitch, 585, 40);
            in.append(s);
        }
        for (int i = 0; i < OutCHCount; ++i) {
            auto *s = new OutputDlg(&window);
            s->SetRoute(i);
            s->setGeometry(585 + 20, i * OutStripPitch, 664, 50);
            out.append(s);
        }
        in.first()->firstStripFlg = true;
        out.first()->firstStripFlg = true;
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowExposed(&window);
        RefreshAll();
        in.first()->SaveCtrlPosition();
        in.first()->ResetMarqueePoints();
        out.first()->SaveCtrlPosition();
        out.first()->ResetMarqueePoints(false);
    }

    void RefreshAll()
    {
        for (InputDlg *s : in) s->UpdateAllCtrls();
        for (OutputDlg *s : out) s->UpdateAllCtrls();
        in.first()->firstStripFlg = true;
        in.last()->lastStripFlg = true;
    }

    QWidget window;
    QList<InputDlg *> in;
    QList<OutputDlg *> out;
};

// Runs action on the next popup menu (role or link menu) once it is open, then
// closes whatever is still open. A menu that never opens fails the caller's check.
// The limit is generous (a busy machine is slow to open a menu); a shorter one
// serves a check that none opens.
inline void OnNextPopup(std::function<void(QMenu *)> action, int timeoutMs = 30000)
{
    auto *poll = new QTimer;
    // A poll that outlived its test (or data row) would take the next one's menu.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QByteArray test = QTest::currentTestFunction(), row = QTest::currentDataTag();
    QObject::connect(poll, &QTimer::timeout, [poll, action, clock, timeoutMs, test, row]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const bool ours = test == QTest::currentTestFunction() && row == QTest::currentDataTag();
        if (!menu && ours && clock->elapsed() <= timeoutMs) return;
        if (!ours) menu = nullptr;
        poll->stop();
        poll->deleteLater();
        if (!menu) return;
        action(menu);
        while (QWidget *w = QApplication::activePopupWidget()) w->close();
    });
    poll->start(10);
}

// Types text into a gain knob and leaves it, as the installer does.
inline void TypeGain(CHGainSpin *knob, QWidget *elsewhere, const QString &text)
{
    auto *edit = knob->findChild<QLineEdit *>();
    knob->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    edit->del();
    if (!text.isEmpty()) QTest::keyClicks(edit, text);
    elsewhere->setFocus(Qt::MouseFocusReason);
}
