#include "widgets/PlainNumSpin.h"

#include "widgets/TypedNumber.h"
#include "widgets/TypedTextRule.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

PlainNumSpin::PlainNumSpin(QWidget *parent) : QSpinBox(parent)
{
    TypedTextRule::Install();
    setKeyboardTracking(false);
}

void PlainNumSpin::commitText()
{
    interpretText();
}

QValidator::State PlainNumSpin::validate(QString &input, int &) const
{
    if (!specialValueText().isEmpty() && input == specialValueText()) return QValidator::Acceptable;
    if (input.size() > TypedTextRule::TypedTextLimit + prefix().size() + suffix().size())
        return QValidator::Invalid;
    return FieldNumberState(input, prefix(), suffix(), suffix().trimmed(), TypedFigures::Whole);
}

int PlainNumSpin::valueFromText(const QString &text) const
{
    if (!specialValueText().isEmpty() && text == specialValueText()) return minimum();
    double x = 0;
    if (!ParseFieldNumber(text, prefix(), suffix(), suffix().trimmed(), x, TypedFigures::Whole))
        return value();
    return int(std::clamp(std::trunc(x), double(minimum()), double(maximum())));
}

void PlainNumSpin::fixup(QString &input) const
{
    // Text that is no number gives way to the value shown before.
    input = textFromValue(value());
}

// Over typed text a key step runs also at an end of the range: the text is
// taken or refused first, and the box shows its value again either way.
QAbstractSpinBox::StepEnabled PlainNumSpin::stepEnabled() const
{
    if (!isReadOnly() && hasFocus() && lineEdit()->text() != prefix() + textFromValue(value()) + suffix() &&
        !(value() == minimum() && !specialValueText().isEmpty() && lineEdit()->text() == specialValueText()))
        return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}
