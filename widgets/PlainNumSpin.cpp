#include "widgets/PlainNumSpin.h"

#include "widgets/TypedNumber.h"
#include "widgets/TypedTextRule.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

constexpr int TypedTextLimit = 24;

} // namespace

PlainNumSpin::PlainNumSpin(QWidget *parent) : QSpinBox(parent)
{
    TypedTextRule::Install();
    setKeyboardTracking(false);
}

void PlainNumSpin::commitText()
{
    interpretText();
}

// The text without the prefix; the suffix is the unit the grammar reads.
QString PlainNumSpin::number(const QString &text) const
{
    QString t = text;
    if (!prefix().isEmpty() && t.startsWith(prefix())) t.remove(0, prefix().size());
    return t;
}

QValidator::State PlainNumSpin::validate(QString &input, int &) const
{
    if (!specialValueText().isEmpty() && input == specialValueText()) return QValidator::Acceptable;
    const QString t = number(input);
    if (t.size() > TypedTextLimit + suffix().size()) return QValidator::Invalid;
    return TypedNumberState(t, suffix().trimmed());
}

int PlainNumSpin::valueFromText(const QString &text) const
{
    if (!specialValueText().isEmpty() && text == specialValueText()) return minimum();
    double x = 0;
    if (!ParseTypedNumber(number(text), suffix().trimmed(), x)) return value();
    return int(std::clamp(std::trunc(x), double(minimum()), double(maximum())));
}

void PlainNumSpin::fixup(QString &input) const
{
    // Text that is no number gives way to the value shown before.
    input = textFromValue(value());
}
