#include "widgets/NumSpin.h"

#include "core/GlobalStrings.h"
#include "core/Units.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QWheelEvent>
#include <cmath>

namespace {

// Metres per millisecond at the fixed air temperature.
double SoundSpeed()
{
    return ((TempCode - 50) * 0.6 + 331) / 1000.0;
}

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
    if (v > maximum || v < minimum) {
        QMessageBox::warning(nullptr, tr("警告"), tr("Pos数据错误！"), QMessageBox::Yes);
    }
    QSpinBox::setValue(v);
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

int32_t NumSpin::delayFromMs(double t) const
{
    if (t < 0) return 0;
    if (t >= 20) return maximum;
    return TruncToInt(t / MsPerSample + 0.5);
}

QString NumSpin::displayText(int32_t v) const
{
    const double t = (v == maximum) ? 20.0 : v * MsPerSample;
    switch (type) {
    case TypeBandwidth:
        if (v < 0 || v >= QTableCount) return QString::number(v);
        return QString::number(QTable[v], 'f', 3);
    case TypeBandGain:
        // A scale never set shows the raw difference rather than infinity.
        return QString::number(scale != 0 ? (v - offset) / scale : double(v - offset), 'f', 1);
    case TypeDelayMs:
        return QString::number(Round_Decimals(t, 3), 'f', 3);
    case TypeDelayCm:
        return QString::number(Round_Decimals(t * SoundSpeed() * 100, 0), 'g', 6);
    case TypeDelayInch:
        return QString::number(Round_Decimals(t * SoundSpeed() * 3.2808 * 12 + (v == maximum ? 0.5 : 0), 0),
                               'g', 6);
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
        return delayFromMs(x);
    case TypeDelayCm:
        if (x < 0) return 0;
        return delayFromMs((x / 100) * 1000 / (SoundSpeed() * 1000));
    case TypeDelayInch:
        if (x < 0) return 0;
        return delayFromMs((x / 39.3696) * 1000 / (SoundSpeed() * 1000));
    case TypeVolume:
        return TruncToInt(x) + offset;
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
