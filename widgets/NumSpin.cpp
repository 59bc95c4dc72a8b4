#include "widgets/NumSpin.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/Units.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QWheelEvent>
#include <cmath>

// The delay display types are the units of core/Units.
static_assert(NumSpin::TypeDelayMs == DelayUnitMs && NumSpin::TypeDelayCm == DelayUnitCm &&
                  NumSpin::TypeDelayInch == DelayUnitInch,
              "delay display types and units differ");

namespace {

// Truncates toward zero into the int range (a huge typed number must not overflow).
int32_t TruncToInt(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(x);
}

} // namespace

NumSpin::NumSpin(QWidget *parent)
    : QSpinBox(parent),
      validator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}.?[0-9]{0,9}"), this))
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus);
    // Typed text is taken over on commit (focus out, Return), not per keystroke.
    setKeyboardTracking(false);
    minimum = QSpinBox::minimum();
    maximum = QSpinBox::maximum();
    QSpinBox::setValue(0);
}

void NumSpin::setValue(int32_t v)
{
    current = v;
    // The warning is modal, and a refresh may call this under the model lock:
    // it opens from the event loop once the caller has returned. Further
    // values out of range before it opens share it.
    if ((v > maximum || v < minimum) && !warningPending) {
        warningPending = true;
        QMetaObject::invokeMethod(this, &NumSpin::showRangeWarning, Qt::QueuedConnection);
    }
    QSpinBox::setValue(v);
}

void NumSpin::showRangeWarning()
{
    warningPending = false;
    AssertNoModelLock("NumSpin::showRangeWarning");
    // The box may be gone when the warning closes: nothing of it is used after.
    QMessageBox::warning(nullptr, tr("警告"), tr("Pos数据错误！"), QMessageBox::Yes);
}

void NumSpin::setRange(int32_t min, int32_t max)
{
    minimum = min;
    maximum = max;
    QSpinBox::setRange(min, max);
}

void NumSpin::setMinimum(int32_t min)
{
    setRange(min, std::max(min, maximum));
}

void NumSpin::setMaximum(int32_t max)
{
    setRange(std::min(minimum, max), max);
}

void NumSpin::setDisplayType(int32_t t, bool refresh)
{
    type = t;
    if (refresh) {
        // Setting the same value again rebuilds the text.
        QSpinBox::setValue(value());
    }
}

void NumSpin::setScale(double s)
{
    scale = s;
    setSingleStep(TruncToInt(s));
}

void NumSpin::setOffset(double o)
{
    offset = TruncToInt(o);
}

void NumSpin::setTextColor(const QString &colour)
{
    setStyleSheet("color:" + colour);
}

QString NumSpin::displayText(int32_t v) const
{
    switch (type) {
    case TypeBandwidth:
        if (v < 0 || v >= QTableCount) return QString::number(v);
        return QString::number(QTable[v], 'f', 3);
    case TypeBandGain:
        // A scale never set shows the raw difference rather than infinity.
        return QString::number(scale != 0 ? (v - offset) / scale : double(v - offset), 'f', 1);
    case TypeDelayMs:
        return QString::number(DelaySteps_To_Unit(v, DelayUnitMs, maximum), 'f', 3);
    case TypeDelayCm:
    case TypeDelayInch:
        return QString::number(DelaySteps_To_Unit(v, type, maximum), 'g', 6);
    case TypeVolume:
        return QString::number(v - offset) + "dB";
    default:
        if (type < 0 || type > 12) return "null";
        return QString::number(v);
    }
}

int32_t NumSpin::valueFromTyped(const QString &text) const
{
    const double x = Str_To_Num(text);
    switch (type) {
    case TypeBandwidth:
        return Q_To_BWIndex(x);
    case TypeBandGain:
        return TruncToInt(offset + x * scale);
    case TypeDelayMs:
    case TypeDelayCm:
    case TypeDelayInch:
        return DelayUnit_To_Steps(x, type, maximum);
    case TypeVolume:
        return TruncToInt(x + offset); // added before the cut: a huge number must not overflow
    default:
        return TruncToInt(x);
    }
}

void NumSpin::commitText()
{
    QSpinBox::setValue(valueFromText(lineEdit()->text()));
    emit spinValue_Changed();
}

void NumSpin::step(bool up)
{
    const int32_t v = value();
    current = v;
    stepUp = up;
    int32_t next;
    if (type == TypeFreq && v > 50) {
        const int32_t i = Freq_To_Index(v);
        if (up) {
            next = TruncToInt(EQFreqTable[std::min(i + 1, EQFreqCount - 1)]);
            next = std::min(next, maximum);
        } else {
            next = TruncToInt(EQFreqTable[std::max(i - 1, 0)]);
            next = std::max(next, minimum);
        }
    } else {
        next = up ? v + 1 : v - 1;
    }
    QSpinBox::setValue(next);
    emit spinValue_Changed();
}

void NumSpin::stepValueUp()
{
    step(true);
}

void NumSpin::stepValueDown()
{
    step(false);
}

void NumSpin::wheelEvent(QWheelEvent *event)
{
    // An unfocused box lets the surrounding pane scroll.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}

void NumSpin::focusInEvent(QFocusEvent *event)
{
    setStyleSheet(SpinFocusInStyle);
    emit spinClicked();
    QSpinBox::focusInEvent(event);
}

void NumSpin::focusOutEvent(QFocusEvent *event)
{
    commitText();
    setStyleSheet(SpinFocusOutStyle);
    emit spinFocusOut();
    QSpinBox::focusOutEvent(event);
}

QValidator::State NumSpin::validate(QString &input, int &pos) const
{
    return validator->validate(input, pos);
}

QString NumSpin::textFromValue(int value) const
{
    return displayText(value);
}

int NumSpin::valueFromText(const QString &text) const
{
    // A shown cm or inch figure stands for several steps: taking back the
    // untouched text (focus in and out, Return) must not move the value.
    if (text == displayText(value())) return value();
    return valueFromTyped(text);
}
