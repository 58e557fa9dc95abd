#pragma once
#include <QAbstractSpinBox>

#include <cstdint>

namespace qvl {

// An integer field with arrows and no range: the arrows and Up/Down add or subtract 1
// without limit; typing accepts digits, "+", "-", the decimal separator and control
// keys other than Enter, and refuses anything else with a beep. Reading converts the
// text with the options file's integer conversion, 0 when it does not convert.
class IntegerField : public QAbstractSpinBox {
public:
    explicit IntegerField(QWidget* parent = nullptr);

    int32_t Value() const;
    void SetValue(int32_t v); // the decimal text
    QString Text() const;
    void SetText(const QString& text);
};

} // namespace qvl
