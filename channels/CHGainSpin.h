// Gain knob of the strips: a spin box drawn as a ring whose arc grows with the
// value; the text shows whole dB. Typed text reaches the strip only on a
// commit, so the strip hears of one edit once.
#pragma once

#include <QSpinBox>

class QRegExpValidator;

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
    void commitText();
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
    void paintEvent(QPaintEvent *event) override;
    QValidator::State validate(QString &text, int &pos) const override;
    QString textFromValue(int value) const override;

private:
    QRegExpValidator *validator;
    int sweepAngle = 0;
    int mMax = 100;
    int mMin = 0;
    double mScale = 1.0;
    int mOffset = 0;
    int mValue = 0;
};
