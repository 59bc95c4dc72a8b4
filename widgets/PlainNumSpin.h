// A plain whole-number spin box (its own suffix, an optional special text for
// the minimum) that reads typed text by the value boxes' grammar: a number
// with a stray character is no number, and the box shows its value again.
// Keystrokes stay text until Return or focus out.
#pragma once

#include <QSpinBox>

class PlainNumSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit PlainNumSpin(QWidget *parent = nullptr);

    // Takes the typed text as Return would.
    Q_INVOKABLE void commitText();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    StepEnabled stepEnabled() const override;
};
