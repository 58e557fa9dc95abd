#pragma once
#include <QAbstractSpinBox>

#include <cstdint>

namespace qvl {

// An integer field with arrows and no range: the arrows and Up/Down add or subtract 1
// without limit (stopping at the ends of the signed 32-bit range), Page Up and Page
// Down do nothing; typing accepts
// digits, "+", "-", the decimal separator and control keys other than Enter, and
// refuses anything else with a beep; pasted or dropped text with any other character
// is refused whole. Reading converts the text with the options file's integer
// conversion, 0 when it does not convert. Leaving the field leaves its text alone.
class IntegerField : public QAbstractSpinBox {
  public:
    explicit IntegerField(QWidget* parent = nullptr);

    int32_t Value() const;
    void SetValue(int32_t v); // the decimal text
    QString Text() const;
    void SetText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;

  protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool IsAllowedChar(QChar c) const;
};

} // namespace qvl
