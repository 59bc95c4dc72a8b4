// Model fixture of the installation-sheet tests: roles, sources and active
// channels written under the model lock, channel names, a clean settings store.
#pragma once

#include "UiTestHelpers.h"
#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "sheet/SheetStore.h"
#include "support/TestTuning.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <functional>

struct SheetLayout
{
    QList<int> outRoles;     // role of output 0, 1, ... (missing: 0)
    QList<int> inRoles;      // role of analogue input 0, 1, ... (input channel 3 + k)
    QList<int> sources;      // enabled source codes 0..4
    QList<int> activeIn;     // input channels in use
    QList<int> activeOut;    // empty: all 16
    QList<int> hiLevelPairs; // analogue pairs fed from high level (the others AUX)
};

inline void ApplySheetLayout(const SheetLayout &l)
{
    {
        ModelLocker lock;
        std::memset(TestSysData().OutRole, 0, sizeof TestSysData().OutRole);
        std::memset(TestSysData().InRole, 0, sizeof TestSysData().InRole);
        std::memset(TestSysData().SourceEnable, 0, sizeof TestSysData().SourceEnable);
        std::memset(TestSysData().InPairHiLevel, 0, sizeof TestSysData().InPairHiLevel);
        for (int i = 0; i < l.outRoles.size() && i < OutCHCount; ++i)
            TestSysData().OutRole[i] = uint8_t(l.outRoles[i]);
        for (int i = 0; i < l.inRoles.size() && i < AnalogInCount; ++i)
            TestSysData().InRole[i] = uint8_t(l.inRoles[i]);
        for (const int s : l.sources) TestSysData().SourceEnable[s] = 1;
        for (const int k : l.hiLevelPairs) TestSysData().InPairHiLevel[k] = 1;
    }
    ActiveInList = l.activeIn;
    ActiveOutList.clear();
    if (l.activeOut.isEmpty())
        for (int i = 0; i < OutCHCount; ++i) ActiveOutList << i;
    else
        ActiveOutList = l.activeOut;
    const char *digital[3] = {"光纤", "同轴", "蓝牙"};
    for (int j = 0; j < InCHCount; ++j)
        InCHName[j] = j < 3 ? QString::fromUtf8(digital[j]) : QString("IN%1").arg(j - 2);
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = QString("OUT%1").arg(i + 1);
}

// Runs action on the next popup menu once it is open (QMenu::exec runs its own loop).
// Delete the returned watcher when no menu came, so it cannot act on a later one.
inline QPointer<QTimer> OnNextPopup(std::function<void(QMenu *)> action, int timeoutMs = 30000)
{
    auto *poll = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    const QByteArray test = QTest::currentTestFunction(), row = QTest::currentDataTag();
    QObject::connect(poll, &QTimer::timeout, [poll, action, elapsed, timeoutMs, test, row]() {
        *elapsed += 10;
        if (test != QTest::currentTestFunction() || row != QTest::currentDataTag()) {
            poll->stop(); // its test is over: the next one's menu is not its
            poll->deleteLater();
            return;
        }
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (*elapsed > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            if (menu) menu->close();
            return;
        }
        if (!menu || !menu->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(menu);
    });
    poll->start(10);
    return poll;
}

// Closes the next message box and hands back its text.
inline void CloseNextMessage(QString *text = nullptr)
{
    OnNextModal([text](QWidget *box) {
        if (text) {
            const QList<QLabel *> labels = box->findChildren<QLabel *>("QMSG_content");
            *text = labels.isEmpty() ? QString() : labels.first()->text();
        }
        box->close();
    });
}
