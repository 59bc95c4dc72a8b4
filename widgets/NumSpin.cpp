#include "widgets/NumSpin.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/Units.h"
#include "widgets/QMsgBox.h"
#include "widgets/TypedNumber.h"
#include "widgets/TypedTextRule.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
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

const QString VolumeUnit = QStringLiteral("dB");

} // namespace

NumSpin::NumSpin(QWidget *parent) : QSpinBox(parent)
{
    TypedTextRule::Install();
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus);
    // Typed text is taken over on commit (focus out, Return), not per keystroke.
    setKeyboardTracking(false);
    minimum = QSpinBox::minimum();
    maximum = QSpinBox::maximum();
    QSpinBox::setValue(0);
}

// A typed number is taken before anything else changes what the box shows or
// means: the owner hears of it while its record and unit are still the ones
// it was typed for. Not under the model lock: the owner's edit takes it.
void NumSpin::takeBeforeChange()
{
    int32_t v = 0;
    if (taking || ModelLockHeldHere() || !holdsTypedText() || !pendingValue(v)) return;
    taking = true;
    commitText();
    taking = false;
}

// Text only the focused box can hold: an unfocused one has committed its
// text, and its field may still show a value in a unit set without a refresh.
bool NumSpin::holdsTypedText() const
{
    return hasFocus() && cleanText() != displayText(value());
}

void NumSpin::setValue(int32_t v)
{
    const int32_t shown = std::clamp(v, QSpinBox::minimum(), QSpinBox::maximum());
    if (shown != value()) takeBeforeChange();
    current = v;
    // The warning is modal, and a refresh may call this under the model lock:
    // it opens from the event loop once the caller has returned. Further
    // values out of range before it opens share it.
    if ((v > maximum || v < minimum) && !warningPending) {
        warningPending = true;
        QMetaObject::invokeMethod(this, &NumSpin::showRangeWarning, Qt::QueuedConnection);
    }
    // The same value again (a refresh of the whole window) leaves what is being typed.
    if (shown == value() && holdsTypedText()) return;
    QSpinBox::setValue(v);
}

void NumSpin::showRangeWarning()
{
    warningPending = false;
    AssertNoModelLock("NumSpin::showRangeWarning");
    // The box may be gone when the warning closes: nothing of it is used after.
    ShowMsgBox(tr("Pos数据错误！"), 1, 0, 0, nullptr);
}

void NumSpin::setRange(int32_t min, int32_t max)
{
    if (min != minimum || max != maximum) takeBeforeChange();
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
    if (t != type) takeBeforeChange();
    type = t;
    if (refresh) {
        // Setting the same value again rebuilds the text.
        QSpinBox::setValue(value());
    }
}

void NumSpin::setScale(double s)
{
    if (s != scale) takeBeforeChange();
    scale = s;
    setSingleStep(TruncToInt(s));
}

void NumSpin::setOffset(double o)
{
    if (TruncToInt(o) != offset) takeBeforeChange();
    offset = TruncToInt(o);
}

void NumSpin::setTextColor(const QString &colour)
{
    // A style sheet set again repolishes the box all the same: refreshes set
    // the colour they already show many times over.
    const QString sheet = "color:" + colour;
    if (styleSheet() != sheet) setStyleSheet(sheet);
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
        return QString::number(v - offset) + VolumeUnit;
    default:
        if (type < 0 || type > 12) return "null";
        return QString::number(v);
    }
}

TypedBox NumSpin::boxKind() const
{
    switch (type) {
    case TypeBandwidth:
        return TypedBox::BandQ;
    case TypeBandFreq:
        return TypedBox::BandFreq;
    case TypeBandGain:
        return TypedBox::BandGain;
    case TypeDelayMs:
        return TypedBox::DelayMs;
    case TypeDelayCm:
        return TypedBox::DelayCm;
    case TypeDelayInch:
        return TypedBox::DelayInch;
    case TypeFreq:
        return TypedBox::Freq;
    case TypeVolume:
        return TypedBox::Volume;
    default:
        return TypedBox::MixLevel; // a plain number
    }
}

// The unit the box shows after its number: its suffix where it has one.
QString NumSpin::unitText() const
{
    const QString s = suffix().trimmed();
    return s.isEmpty() ? TypedBoxUnit(boxKind()) : s;
}

// Reads the whole text of the field: the box's own prefix and suffix come
// off first, then the grammar takes the number with the box's unit.
bool NumSpin::valueFromTyped(const QString &field, int32_t &v) const
{
    double x = 0;
    if (!ParseFieldNumber(field, prefix(), suffix(), unitText(), x, TypedBoxFigures(boxKind()))) return false;
    v = valueFromNumber(x);
    return true;
}

int32_t NumSpin::valueFromNumber(double x) const
{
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

bool NumSpin::pendingValue(int32_t &v) const
{
    // cleanText() is the text without the suffix. The text shown for the
    // stored value takes nothing back: a cm or inch figure stands for several
    // steps, and a focus in and out is no edit.
    if (cleanText() == displayText(value())) return false;
    int32_t typed = 0;
    if (!valueFromTyped(lineEdit()->text(), typed)) return false;
    v = std::clamp(typed, QSpinBox::minimum(), QSpinBox::maximum());
    return true;
}

void NumSpin::commitText()
{
    int32_t v = value();
    const bool typed = pendingValue(v);
    QSpinBox::setValue(v); // also shows the stored value again over text that commits nothing
    if (typed) emit spinValue_Changed();
}

// A step goes on from what the typed text would commit, else from the stored value.
int32_t NumSpin::stepBase() const
{
    int32_t v = value();
    pendingValue(v);
    return v;
}

void NumSpin::takeStep(int64_t next)
{
    // Also a step refused at an end of the range shows the stored value again
    // over the text it was pressed on.
    QSpinBox::setValue(int32_t(std::clamp<int64_t>(next, QSpinBox::minimum(), QSpinBox::maximum())));
    emit spinValue_Changed();
}

// A step over typed text is that text taken (as Return takes it, so that the
// owner and its linked channels see the same two edits) and then one step.
int32_t NumSpin::takeTypedForStep()
{
    int32_t v = value();
    if (pendingValue(v)) commitText();
    return value();
}

void NumSpin::step(bool up)
{
    const int32_t v = takeTypedForStep();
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
    takeStep(next);
}

void NumSpin::stepBy(int steps)
{
    // The spin box's own steps (the wheel or a key that reached the box itself)
    // go by the single step, and are edits like the others.
    if (steps != 0) takeStep(int64_t(takeTypedForStep()) + int64_t(steps) * singleStep());
}

// The spin box asks this before a key or wheel step: at the stored value's end
// of the range a typed number may still leave room, and over any typed text
// the step runs, so that even refused it leaves the stored value in sight.
QAbstractSpinBox::StepEnabled NumSpin::stepEnabled() const
{
    if (isReadOnly()) return StepNone;
    if (holdsTypedText()) return StepUpEnabled | StepDownEnabled;
    const int32_t v = stepBase();
    StepEnabled e = StepNone;
    if (v < QSpinBox::maximum()) e |= StepUpEnabled;
    if (v > QSpinBox::minimum()) e |= StepDownEnabled;
    return e;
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

void NumSpin::keyPressEvent(QKeyEvent *event)
{
    // The main window takes Return and Enter first; without it the box commits itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) commitText();
    QSpinBox::keyPressEvent(event);
}

QValidator::State NumSpin::validate(QString &input, int &) const
{
    // Any text short enough may stand while it is typed: the whole of it is
    // judged when it is taken, so that a stray character is seen there
    // rather than dropped between two digits.
    if (input.size() > TypedTextRule::TypedTextLimit + prefix().size() + suffix().size())
        return QValidator::Invalid;
    return FieldNumberState(input, prefix(), suffix(), unitText(), TypedBoxFigures(boxKind()));
}

QString NumSpin::textFromValue(int value) const
{
    return displayText(value);
}

int NumSpin::valueFromText(const QString &) const
{
    // The spin box's own reading of the text (on a hide, or Return without
    // this box's handling) keeps the stored value: typed text is taken by
    // commitText() alone, which tells the owner.
    return value();
}
