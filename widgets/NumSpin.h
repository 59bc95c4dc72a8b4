// Value box of every tuning value: holds the record's integer code and shows
// it in the user's unit (display types below); typed text is converted back
// with the same rules. Only a typed number (the value boxes' one grammar,
// widgets/TypedNumber.h) is ever taken: any other text (empty, a stray
// character, a refused paste) or the text still shown for the stored value
// commits nothing, and every step starts from what a commit would take.
#pragma once

#include <QSpinBox>

enum class TypedBox : int;

class NumSpin : public QSpinBox
{
    Q_OBJECT
public:
    // Display types in use.
    enum : int32_t
    {
        TypeBandwidth = 0, // QTable[v], 3 decimals
        TypeBandFreq = 1,
        TypeBandGain = 2, // (v - offset) / scale, 1 decimal
        TypeDelayMs = 4,
        TypeDelayCm = 5,
        TypeDelayInch = 6,
        TypeFreq = 7,    // steps on the 1/24-octave grid above 50 Hz
        TypeVolume = 10, // v - offset, then "dB"
        TypeMixLevel = 11,
    };

    explicit NumSpin(QWidget *parent = nullptr);

    // Takes v at once (the spin box clamps it); when v lies outside the range
    // last given, a warning opens after the caller has returned to the event loop.
    void setValue(int32_t v);
    bool rangeWarningPending() const { return warningPending; }
    void setRange(int32_t min, int32_t max);
    // Forms set the range through these; keep the copy in step.
    void setMinimum(int32_t min);
    void setMaximum(int32_t max);
    void setDisplayType(int32_t type, bool refresh);
    int32_t displayType() const { return type; }
    void setScale(double s);
    void setOffset(double o);
    void setTextColor(const QString &colour);

    // Takes a typed number (and tells the owner); any other text gives way to the stored value.
    Q_INVOKABLE void commitText();
    void stepValueUp();
    void stepValueDown();
    void stepUpValue() { stepValueUp(); }
    void stepDownValue() { stepValueDown(); }

    // Text shown for v, and the value a typed text stands for, by the display type.
    QString displayText(int32_t v) const;
    // The value the whole text of the field stands for (the box's own prefix
    // and suffix may be in it); false when it is no number by the grammar.
    bool valueFromTyped(const QString &field, int32_t &v) const;
    // The kind of box the display type makes this one (its unit and grammar row).
    TypedBox boxKind() const;
    // The value the text now in the box would commit (within the range); false
    // when it would commit nothing.
    bool pendingValue(int32_t &v) const;

    // The text field, for owners and tests that type into it.
    QLineEdit *textEditor() const { return lineEdit(); }

    int mRoute = -1; // channel number, for owners that need one

signals:
    void spinClicked();
    void spinFocusOut();
    void spinValue_Changed();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    int32_t valueFromNumber(double x) const;
    QString unitText() const;
    void step(bool up);
    int32_t stepBase() const;
    int32_t takeTypedForStep();
    void takeStep(int64_t next);
    void showRangeWarning();
    void takeBeforeChange();
    bool holdsTypedText() const;

    int32_t current = 0;
    int32_t type = 0;
    int32_t minimum = 0;
    int32_t maximum = 99;
    double scale = 0;
    int32_t offset = 0;
    bool stepUp = false;
    bool warningPending = false;
    bool taking = false;
};
