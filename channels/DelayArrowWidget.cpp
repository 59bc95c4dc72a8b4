/*
 * Paints a small translucent pop-up with one output's role caption and its delay in two units.
 * SetRoute only stores the channel and asks for a repaint; paintEvent then reads the role and the
 * delays from the model, so a plain update() is enough after a delay or unit change.
 */
#include "channels/DelayArrowWidget.h"

#include "core/DataStruct.h"
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/Units.h"

#include <QPainter>

DelayArrowWidget::DelayArrowWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    Retranslate();
    setFixedSize(80, 86);
}

void DelayArrowWidget::Retranslate()
{
    msName = tr("毫秒");
    cmName = tr("厘米");
    inchName = tr("英寸");
    // The pop-up keeps its own copies of the role captions, translated here.
    const QString c[RoleCount] = {
        tr("空"),       tr("前左高频"),   tr("前左中频"), tr("前左低频"),   tr("前左中高"), tr("前左中低"),
        tr("前左全频"), tr("前右高频"),   tr("前右中频"), tr("前右低频"),   tr("前右中高"), tr("前右中低"),
        tr("前右全频"), tr("后左高频"),   tr("后左低频"), tr("后左全频"),   tr("后右高频"), tr("后右低频"),
        tr("后右全频"), tr("前中置高频"), tr("前中置"),   tr("后中置高频"), tr("左超低"),   tr("右超低"),
        tr("超低"),     tr("后左中频"),   tr("后右中频"), tr("左环绕"),     tr("右环绕"),   tr("后中置"),
        tr("后左中低"), tr("后右中低"),
    };
    // The index is the role code, so the order of the list above is fixed: code 0 is the caption
    // for no role and code 1 the front left tweeter.
    for (int i = 0; i < RoleCount; ++i) captions[i] = c[i];
}

void DelayArrowWidget::SetRoute(int mRoute)
{
    channel = mRoute;
    update();
}

// A view of the stored delay: no copy that a paste or a read-out could leave behind.
QString DelayArrowWidget::msText() const
{
    // Fixed notation keeps three decimals, so a zero delay reads 0.000; the cm and inch texts use
    // up to six significant digits and read 0.
    return QString::number(GetCHDelay_ByUint(channel, DelayUnitMs), 'f', 3);
}

QString DelayArrowWidget::cmText() const
{
    return QString::number(GetCHDelay_ByUint(channel, DelayUnitCm), 'g', 6);
}

QString DelayArrowWidget::inchText() const
{
    return QString::number(GetCHDelay_ByUint(channel, DelayUnitInch), 'g', 6);
}

QStringList DelayArrowWidget::lines() const
{
    switch (DelayUnit) {
    case DelayUnitMs:
        return {cmText(), cmName, inchText(), inchName};
    case DelayUnitCm:
        return {msText(), msName, inchText(), inchName};
    case DelayUnitInch:
        return {msText(), msName, cmText(), cmName};
    default:
        return {};
    }
}

void DelayArrowWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.drawPixmap(rect(), QPixmap(ThemePath + "Sound/DelayAllUint"));
    // A channel out of range keeps role 0 and is painted with that caption.
    int role = 0;
    {
        ModelLocker lock;
        if (channel >= 0 && channel < OutCHCount) role = SysData.OutRole[channel];
    }
    p.setPen(QColor("#fff"));
    // The captions double "&" for buttons and menus; drawn here, it shows once.
    if (role < RoleCount)
        p.drawText(QRect(0, 0, width(), 30), Qt::AlignCenter, QString(captions[role]).replace("&&", "&"));
    const QStringList l = lines();
    // Four strings make two rows of value and unit name. An unknown unit gives an empty list, and
    // then only the caption is drawn.
    if (l.size() != 4) return;
    p.drawText(QPoint(8, 50), l[0]);
    p.drawText(QPoint(48, 50), l[1]);
    p.drawText(QPoint(8, 75), l[2]);
    p.drawText(QPoint(48, 75), l[3]);
}
