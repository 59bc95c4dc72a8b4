// Value box of every tuning value: holds the record's integer code and shows
// it in the user's unit (display types below); typed text is converted back
// with the same rules.
#pragma once

#include <QSpinBox>

class QRegularExpressionValidator;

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

    void commitText();
    void stepValueUp();
    void stepValueDown();
    void stepUpValue() { stepValueUp(); }
    void stepDownValue() { stepValueDown(); }

    // Text shown for v, and the value a typed text stands for, by the display type.
    QString displayText(int32_t v) const;
    int32_t valueFromTyped(const QString &text) const;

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
    QValidator::State validate(QString &input, int &pos) const override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;

private:
    void step(bool up);
    void showRangeWarning();

    QRegularExpressionValidator *validator;
    int32_t current = 0;
    int32_t type = 0;
    int32_t minimum = 0;
    int32_t maximum = 99;
    double scale = 0;
    int32_t offset = 0;
    bool stepUp = false;
    bool warningPending = false;
};
