#include "widgets/TypedNumber.h"

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString TypedBoxUnit(TypedBox kind)
{
    switch (kind) {
    case TypedBox::BandFreq:
    case TypedBox::Freq:
        return QStringLiteral("Hz");
    case TypedBox::BandGain:
    case TypedBox::Volume:
    case TypedBox::ChannelGain:
        return QStringLiteral("dB");
    case TypedBox::DelayMs:
        return QStringLiteral("ms");
    case TypedBox::DelayCm:
        return QStringLiteral("cm");
    case TypedBox::DelayInch:
        return QStringLiteral("inch");
    default:
        return QString();
    }
}

const char *TypedBoxName(TypedBox kind)
{
    switch (kind) {
    case TypedBox::BandQ:
        return "BandQ";
    case TypedBox::BandFreq:
        return "BandFreq";
    case TypedBox::BandGain:
        return "BandGain";
    case TypedBox::DelayMs:
        return "DelayMs";
    case TypedBox::DelayCm:
        return "DelayCm";
    case TypedBox::DelayInch:
        return "DelayInch";
    case TypedBox::Freq:
        return "Freq";
    case TypedBox::Volume:
        return "Volume";
    case TypedBox::MixLevel:
        return "MixLevel";
    case TypedBox::ChannelGain:
        return "ChannelGain";
    case TypedBox::ShutdownDelay:
        return "ShutdownDelay";
    case TypedBox::SheetQuantity:
        return "SheetQuantity";
    case TypedBox::SheetPrice:
        return "SheetPrice";
    case TypedBox::Count:
        break;
    }
    return "?";
}

bool ParseTypedNumber(const QString &text, const QString &unit, double &x)
{
    int i = 0;
    int end = text.size();
    while (i < end && IsBlank(text[i])) ++i;
    while (end > i && IsBlank(text[end - 1])) --end;
    // The unit, then any blanks between it and the number.
    if (!unit.isEmpty() && end - i >= unit.size() &&
        QStringRef(&text, end - unit.size(), unit.size()).compare(unit, Qt::CaseInsensitive) == 0) {
        end -= unit.size();
        while (end > i && IsBlank(text[end - 1])) --end;
    }
    QString number;
    if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) number += text[i++];
    int digits = 0;
    bool separator = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c)) {
            number += c;
            ++digits;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
            number += QLatin1Char('.');
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15) return false; // beyond 15 digits a double no longer holds it
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) return false;
    x = v;
    return true;
}

QValidator::State TypedNumberState(const QString &text, const QString &unit)
{
    double x;
    return ParseTypedNumber(text, unit, x) ? QValidator::Acceptable : QValidator::Intermediate;
}

bool ParseFieldNumber(const QString &field, const QString &prefix, const QString &suffix, const QString &unit,
                      double &x)
{
    QString t = field;
    if (!prefix.isEmpty() && t.startsWith(prefix)) t.remove(0, prefix.size());
    const QString own = suffix.trimmed();
    if (!own.isEmpty()) {
        const QString rest = t.trimmed();
        // Only a suffix behind something else: the unit alone is no number.
        if (rest.size() > own.size() && rest.endsWith(own)) t = rest.left(rest.size() - own.size());
    }
    return ParseTypedNumber(t, unit, x);
}

QValidator::State FieldNumberState(const QString &field, const QString &prefix, const QString &suffix,
                                   const QString &unit)
{
    double x;
    return ParseFieldNumber(field, prefix, suffix, unit, x) ? QValidator::Acceptable
                                                            : QValidator::Intermediate;
}
