/*
 * Turns the text typed in a value box into a number, or refuses the whole of it.
 * ParseFieldNumber() takes off the box's own prefix and suffix, then ParseTypedNumber() drops the
 * unit and reads sign, whole part and decimals. The State functions run the same parsers for the
 * validators, so what is shown as acceptable is what a commit can read. No range is checked here;
 * that is left to the caller.
 */
#include "widgets/TypedNumber.h"

namespace {

// QChar::isDigit() would also pass the digits of other scripts.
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

// The choice changes what a point or comma means: "1.500" is 1500 in a Whole box and 1.5 in a
// Decimals box.
TypedFigures TypedBoxFigures(TypedBox kind)
{
    switch (kind) {
    case TypedBox::BandFreq:
    case TypedBox::Freq:
    case TypedBox::Volume:
    case TypedBox::MixLevel:
    case TypedBox::ShutdownDelay:
        return TypedFigures::Whole;
    default:
        return TypedFigures::Decimals;
    }
}

const char *TypedBoxName(TypedBox kind)
{
    // Without a default, a compiler can warn when a new kind has no name.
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

// Indexes i and end close in from both sides, and number collects the text without marks. With
// unit "dB" and decimals, "1 234,5 dB" loses its unit, takes the blank as a mark, stops at the
// comma and gives 1234.5.
bool ParseTypedNumber(const QString &text, const QString &unit, double &x, TypedFigures figures)
{
    const bool whole = figures == TypedFigures::Whole;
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
    // The whole part: a thousands mark (one kind in a number) ends a group of
    // one to three digits first, of three after that, and three more follow it.
    const auto isMark = [whole](QChar c) {
        // A blank groups thousands in every box; point and comma do so only where no decimals are
        // allowed.
        return c == QLatin1Char(' ') || (whole && (c == QLatin1Char('.') || c == QLatin1Char(',')));
    };
    int digits = 0;
    int group = 0;
    bool grouped = false;
    QChar mark;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c)) {
            number += c;
            ++digits;
            ++group;
        } else if (isMark(c) && (mark.isNull() || c == mark)) {
            // Refuses a mark with no digit before it ("- 5"), after more than three ("1234 567"),
            // or after a later group that is not full ("1 23 456").
            if (group == 0 || group > 3 || (grouped && group != 3)) return false;
            mark = c;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    // No mark closes the last group, so it is checked here: "1 23" fails.
    if (grouped && group != 3) return false;
    // Decimals: one separator, then digits only.
    if (!whole && i < end && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        number += QLatin1Char('.');
        for (++i; i < end && IsAsciiDigit(text[i]); ++i) {
            number += text[i];
            ++digits;
        }
    }
    // Anything left over refuses the whole text: "12x3" is not read as 12.
    if (i < end) return false;
    if (digits == 0 || digits > 15) return false; // beyond 15 digits a double no longer holds it
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) return false;
    // Written only on success; a refused text leaves the caller's x as it was.
    x = v;
    return true;
}

QValidator::State TypedNumberState(const QString &text, const QString &unit, TypedFigures figures)
{
    double x;
    // Intermediate and not Invalid, since Qt blocks an edit that leads to Invalid text: "1 2" must
    // be able to stand on the way to "1 234".
    return ParseTypedNumber(text, unit, x, figures) ? QValidator::Acceptable : QValidator::Intermediate;
}

bool ParseFieldNumber(const QString &field, const QString &prefix, const QString &suffix, const QString &unit,
                      double &x, TypedFigures figures)
{
    QString t = field;
    if (!prefix.isEmpty() && t.startsWith(prefix)) t.remove(0, prefix.size());
    // Trimmed, so that a suffix " dB" also matches "5dB". A unit typed before the suffix is still
    // dropped later: "5 dB dB" loses one here and the other in ParseTypedNumber().
    const QString own = suffix.trimmed();
    if (!own.isEmpty()) {
        const QString rest = t.trimmed();
        // Only a suffix behind something else: the unit alone is no number.
        if (rest.size() > own.size() && rest.endsWith(own)) t = rest.left(rest.size() - own.size());
    }
    return ParseTypedNumber(t, unit, x, figures);
}

QValidator::State FieldNumberState(const QString &field, const QString &prefix, const QString &suffix,
                                   const QString &unit, TypedFigures figures)
{
    double x;
    return ParseFieldNumber(field, prefix, suffix, unit, x, figures) ? QValidator::Acceptable
                                                                     : QValidator::Intermediate;
}
