#include "channels/CHGainSpin.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegExpValidator>
#include <QWheelEvent>
#include <algorithm>

CHGainSpin::CHGainSpin(QWidget *parent) : QSpinBox(parent)
{
    validator = new QRegExpValidator(QRegExp("-?[0-9]?[0-9]", Qt::CaseSensitive), this);
    connect(this, &QWidget::customContextMenuRequested, this, &CHGainSpin::RightButtonMenuClicked);
}

void CHGainSpin::SetSpinRange(int min, int max)
{
    mMin = min;
    mMax = max;
    setRange(min, max);
}

void CHGainSpin::SetScale(int scale)
{
    mScale = scale;
}

void CHGainSpin::SetOffset(int offset)
{
    mOffset = offset;
}

void CHGainSpin::SetSpinValue(int value, bool notify)
{
    // Clamp before storing: the ring must never draw an out-of-range value.
    mValue = std::clamp(value, std::min(mMin, mMax), std::max(mMin, mMax));
    setValue(mValue);
    lineEdit()->setText(textFromValue(mValue)); // also when the spin box value did not change
    update();
    if (notify) emit spinValue_Changed();
}

void CHGainSpin::commitText()
{
    bool ok = false;
    const int t = lineEdit()->text().toInt(&ok, 10);
    SetSpinValue(int(((ok ? t : 0) + mOffset) * mScale), true);
}

void CHGainSpin::stepUpValue()
{
    SetSpinValue(std::min(int(value() + mScale), mMax), true);
}

void CHGainSpin::stepDownValue()
{
    SetSpinValue(std::max(int(value() - mScale), mMin), true);
}

int CHGainSpin::SweepAngle() const
{
    return mMax != 0 ? mValue * 360 / mMax : 0;
}

void CHGainSpin::RightButtonMenuClicked(QPoint mPos)
{
    emit rightButtonClicked(mapToGlobal(mPos));
}

void CHGainSpin::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore(); // the main window steps unfocused knobs
}

void CHGainSpin::focusInEvent(QFocusEvent *event)
{
    if (hasFocus()) emit spinClicked();
    QSpinBox::focusInEvent(event);
}

void CHGainSpin::focusOutEvent(QFocusEvent *event)
{
    if (!hasFocus()) commitText();
    QSpinBox::focusOutEvent(event);
}

void CHGainSpin::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int c = std::min(width(), height());
    sweepAngle = SweepAngle();
    const QRect r(0, 0, c, c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#26333b"));
    p.drawEllipse(r);
    p.setBrush(isEnabled() ? QColor(49, 154, 244) : QColor("#32414c"));
    p.drawPie(r, (260 - sweepAngle) * 16, sweepAngle * 16);
    p.setBrush(QColor(26, 33, 39));
    p.drawEllipse(QRect(1, 1, c - 2, c - 2));
}

QValidator::State CHGainSpin::validate(QString &text, int &pos) const
{
    return validator->validate(text, pos);
}

QString CHGainSpin::textFromValue(int value) const
{
    const double shown = mScale != 0 ? value / mScale - mOffset : 0;
    return QString::number(int(shown)); // int() truncates toward zero
}
