#include "channels/CHGainSpin.h"

#include "widgets/TypedNumber.h"
#include "widgets/TypedTextRule.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

CHGainSpin::CHGainSpin(QWidget *parent) : QSpinBox(parent)
{
    TypedTextRule::Install();
    // Keystrokes stay text: the spin box would read them as raw units at once.
    setKeyboardTracking(false);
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
    mValue = clamped(value);
    setValue(mValue);
    lineEdit()->setText(textFromValue(mValue)); // also when the spin box value did not change
    update();
    if (notify) emit spinValue_Changed();
}

int CHGainSpin::clamped(int value) const
{
    return std::clamp(value, std::min(mMin, mMax), std::max(mMin, mMax));
}

bool CHGainSpin::pendingValue(int &value) const
{
    // The text shown for the stored value, untouched, is no edit: read back it
    // would round a gain between whole dB. Typed, even to the same figure, it
    // is the whole dB the installer asked for.
    const QString text = lineEdit()->text();
    if (!lineEdit()->isModified() && cleanText() == textFromValue(mValue)) return false;
    double x = 0;
    if (!ParseTypedNumber(text, TypedBoxUnit(TypedBox::ChannelGain), x)) return false;
    const double raw = (x + mOffset) * mScale; // truncated toward zero, within the int range first
    value = clamped(int(std::clamp(std::trunc(raw), -1e9, 1e9)));
    return true;
}

void CHGainSpin::commitText()
{
    int v;
    if (pendingValue(v) && v != mValue)
        SetSpinValue(v, true);
    else
        SetSpinValue(mValue, false); // the stored value shows again
}

int CHGainSpin::stepBase() const
{
    int v = mValue;
    pendingValue(v);
    return v;
}

// A step over typed text is that text taken (as Return takes it, so that the
// strip and its linked channels see the same two edits) and then one step.
int CHGainSpin::takeTypedForStep()
{
    commitText();
    return mValue;
}

void CHGainSpin::stepUpValue()
{
    SetSpinValue(std::min(int(takeTypedForStep() + mScale), mMax), true);
}

void CHGainSpin::stepDownValue()
{
    SetSpinValue(std::max(int(takeTypedForStep() - mScale), mMin), true);
}

void CHGainSpin::stepBy(int steps)
{
    // The spin box's own steps are the knob's steps too.
    for (int i = 0; i < std::abs(steps); ++i) steps > 0 ? stepUpValue() : stepDownValue();
}

// The spin box asks this before a key or wheel step: at the stored value's end
// of the range a typed gain may still leave room.
QAbstractSpinBox::StepEnabled CHGainSpin::stepEnabled() const
{
    if (isReadOnly()) return StepNone;
    const int v = stepBase();
    StepEnabled e = StepNone;
    if (v < std::max(mMin, mMax)) e |= StepUpEnabled;
    if (v > std::min(mMin, mMax)) e |= StepDownEnabled;
    return e;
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

void CHGainSpin::keyPressEvent(QKeyEvent *event)
{
    // The main window takes Return and Enter first; without it the knob commits itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commitText();
    QSpinBox::keyPressEvent(event);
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

QValidator::State CHGainSpin::validate(QString &text, int &) const
{
    // The whole text is judged when it is taken; a stray character stays in sight till then.
    if (text.size() > TypedTextRule::TypedTextLimit) return QValidator::Invalid;
    return TypedNumberState(text, TypedBoxUnit(TypedBox::ChannelGain));
}

QString CHGainSpin::textFromValue(int value) const
{
    const double shown = mScale != 0 ? value / mScale - mOffset : 0;
    return QString::number(int(shown)); // int() truncates toward zero
}

int CHGainSpin::valueFromText(const QString &) const
{
    // The spin box's own reading of the text keeps the stored value: typed
    // text is taken by commitText() alone.
    return mValue;
}
