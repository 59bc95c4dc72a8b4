// Small helpers of the pane tests: catching the program's message boxes and
// switching the language the way the program does.
#pragma once

#include "UiTestHelpers.h"
#include "core/SharedState.h"
#include "shell/SetLanguage.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextCodec>
#include <QtTest>
#include <functional>

// Records the text of the next message box and answers it (confirm: its
// right-hand button, else it is rejected). then, if given, runs once it is
// answered: a catcher for a box that follows is armed there, as one armed
// earlier could take this box instead.
struct MessageCatcher
{
    QString text;
    int count = 0;
    void arm(bool confirm = false, std::function<void()> then = nullptr)
    {
        OnNextModal([this, confirm, then](QWidget *w) {
            ++count;
            if (auto *l = w->findChild<QLabel *>("QMSG_content")) text = l->text();
            auto *next = w->findChild<QPushButton *>("QB_next");
            if (confirm && next)
                QTest::mouseClick(next, Qt::LeftButton);
            else
                static_cast<QDialog *>(w)->reject();
            if (then) then();
        });
    }
};

// 1 English, 2 Chinese.
inline void UseLanguage(int lang)
{
    LangType = lang;
    SetLanguage::instance()->setLanguage(lang);
}

inline QByteArray Gbk(const QString &s)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(s);
}

// Input and output names in the current language, as the main window sets them.
inline void FillChannelNames()
{
    const bool zh = LangType == 2;
    InCHName[0] = zh ? QString::fromUtf8("光纤") : QString("Optical");
    InCHName[1] = zh ? QString::fromUtf8("同轴") : QString("Coaxial");
    InCHName[2] = zh ? QString::fromUtf8("蓝牙") : QString("Bluetooth");
    for (int i = 0; i < OutCHCount; ++i) OutCHName[i] = QString("CH%1").arg(i + 1);
}
