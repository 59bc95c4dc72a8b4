// What a value box takes from typed text, the same for every box: blanks
// around it, an optional sign, the digits, and the box's own unit after it
// (with or without a blank). The digits are read as the box's quantity is
// written. A box of whole numbers (every frequency box) has no decimals, so
// '.', ',' or a blank between digits is a thousands mark: "3,500", "3.500" and
// "3 500" are 3500; a mark that does not stand before groups of three ("1,5")
// makes the text no number. A box with decimals takes at most one decimal
// separator ('.' or ','), and blanks as thousands marks before it ("1 000,5").
// Any other text stands for no number: the box commits nothing and shows the
// stored value again. Stored text (file names, saved sheet rows) is read by
// Str_To_Num, not here.
#pragma once

#include <QString>
#include <QValidator>

// Every kind of box that takes a typed number. The table test goes through
// all of them, so a new kind needs its row there.
enum class TypedBox : int
{
    BandQ = 0,     // EQ band Q (bandwidth index)
    BandFreq,      // EQ band frequency, Hz
    BandGain,      // EQ band gain, dB
    DelayMs,       // output delay, ms
    DelayCm,       // output delay as a distance, cm
    DelayInch,     // output delay as a distance, inch
    Freq,          // crossover and generator frequency, Hz
    Volume,        // generator volume, dB
    MixLevel,      // mixer cell
    ChannelGain,   // strip gain knob, dB
    ShutdownDelay, // advanced settings: shutdown delay (its own suffix)
    SheetQuantity, // installation sheet: quantity cell (kept as typed, read by the sheet)
    SheetPrice,    // installation sheet: price cell (the same)
    Count
};

// The unit a kind may carry after the number (empty: none).
QString TypedBoxUnit(TypedBox kind);
// How a kind's figures are written: whole numbers, or with decimals.
enum class TypedFigures : int
{
    Decimals = 0,
    Whole,
};
TypedFigures TypedBoxFigures(TypedBox kind);
const char *TypedBoxName(TypedBox kind);

// Reads text by the grammar above; unit is the box's own suffix (may be
// empty). False, and x untouched, when the text is no number.
bool ParseTypedNumber(const QString &text, const QString &unit, double &x,
                      TypedFigures figures = TypedFigures::Decimals);

// Validator verdict for text being typed: Acceptable for a number, else
// Intermediate (the whole text is judged on commit, so a stray character
// must stay visible rather than vanish and join two numbers).
QValidator::State TypedNumberState(const QString &text, const QString &unit,
                                   TypedFigures figures = TypedFigures::Decimals);

// The same for the whole text of a box's field: the prefix and suffix the
// box adds itself come off first, so that a unit typed before the box's own
// suffix ("234 Hz" + "Hz") still reads as the number.
bool ParseFieldNumber(const QString &field, const QString &prefix, const QString &suffix, const QString &unit,
                      double &x, TypedFigures figures = TypedFigures::Decimals);
QValidator::State FieldNumberState(const QString &field, const QString &prefix, const QString &suffix,
                                   const QString &unit, TypedFigures figures = TypedFigures::Decimals);
