// Gain knob of the strips: a spin box drawn as a ring whose arc grows with the
// value; the text shows whole dB. Typed text reaches the strip only on a
// commit, so the strip hears of one edit once, and only a typed number (the
// value boxes' grammar, widgets/TypedNumber.h) is taken: any other text, or
// the text still shown for the stored value, commits nothing. A step goes on
// from what a commit would take.
#pragma once

#include <QSpinBox>

class CHGainSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit CHGainSpin(QWidget *parent = nullptr);

    void SetSpinRange(int min, int max);
    void SetScale(int scale);
    void SetOffset(int offset);
    // Stores the value clamped to the range (the ring draws what is stored).
    void SetSpinValue(int value, bool notify);
    int SpinValue() const { return mValue; }
    // The raw value the text now in the knob would commit (within the range);
    // false when it would commit nothing.
    bool pendingValue(int &value) const;
    Q_INVOKABLE void commitText();
    void stepUpValue();
    void stepDownValue();
    int SweepAngle() const;

signals:
    void spinClicked();
    void spinValue_Changed();
    void rightButtonClicked(QPoint globalPos);

private slots:
    void RightButtonMenuClicked(QPoint mPos);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QValidator::State validate(QString &text, int &pos) const override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    int clamped(int value) const;
    int stepBase() const;
    int takeTypedForStep();

    int sweepAngle = 0;
    int mMax = 100;
    int mMin = 0;
    double mScale = 1.0;
    int mOffset = 0;
    int mValue = 0;
};
