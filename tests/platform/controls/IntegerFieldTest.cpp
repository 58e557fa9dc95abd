/*
 * Checks a spin box that edits whole 32-bit numbers but lets half-typed text stand. Typed keys are
 * filtered one by one and a paste is taken or refused whole, while Value converts the text only
 * when asked and gives 0 for anything that is no 32-bit integer. Stepping starts from that value
 * and writes the result back as text. The tests send real key and mouse events to a field shown in
 * a window beside a line edit that can take the focus away.
 */
#include "IntegerField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qvl {
namespace {

class IntegerFieldTest : public testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new IntegerField;
        other = new QLineEdit;
        // Adding the widgets to the window's layout makes the window their parent, so it deletes
        // both and the raw pointers hold as long as it does.
        layout->addWidget(field);
        layout->addWidget(other);
        // Fixes the decimal separator as a full stop whatever the machine's settings; the typing
        // test depends on it.
        field->setLocale(QLocale::c());
        window->show();
        // Focus can be given reliably only to a window that is on screen, and one test relies on
        // the field having it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        field->setFocus();
    }

    std::unique_ptr<QWidget> window;
    IntegerField* field = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(IntegerFieldTest, StartsAtZero) {
    EXPECT_EQ(field->Text(), QStringLiteral("0"));
    EXPECT_EQ(field->Value(), 0);
}

TEST_F(IntegerFieldTest, TypingKeepsOnlyDigitsSignsAndTheDecimalSeparator) {
    const struct {
        const char* locale;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"C", "12a3", "123"},       {"C", "-4 5x+6", "-45+6"},      {"C", "1.5,7", "1.57"},
        {"de_DE", "1.5,7", "15,7"}, {"C", "!@#$%^&*()=_ qwe/", ""},
    };
    for (const auto& c : cases) {
        field->setLocale(QLocale(QString::fromLatin1(c.locale)));
        // Cleared for each case, so the typed keys meet an empty field and the expected text is
        // what the filter let through.
        field->SetText({});
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        // The filter looks at single characters and not at the number they form, so \"-45+6\"
        // stays. The separator follows the locale: from \"1.5,7\" C keeps the full stop and German
        // the comma.
        EXPECT_EQ(field->Text(), QString::fromLatin1(c.kept)) << c.locale << " " << c.typed;
    }
}

TEST_F(IntegerFieldTest, EnterIsRefusedAndFinishesNothing) {
    // QAbstractSpinBox normally emits this signal on Return or Enter, so a count of 0 shows that
    // the keys did not reach that handling.
    QSignalSpy finished(field, &QAbstractSpinBox::editingFinished);
    field->SetText(QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(IntegerFieldTest, ControlKeysEdit) {
    field->SetText({});
    QTest::keyClicks(field, QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, QStringLiteral("9"));
    QTest::keyClick(field, Qt::Key_Delete);
    // Backspace leaves \"12\", the 9 typed at the start makes \"912\", and Delete then removes the
    // 1 behind the cursor's new place.
    EXPECT_EQ(field->Text(), QStringLiteral("92"));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClicks(field, QStringLiteral("-"));
    // A sign is accepted in the middle as well, where it leaves text that Value reads as 0.
    EXPECT_EQ(field->Text(), QStringLiteral("9-2"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("7"));
    EXPECT_EQ(field->Text(), QStringLiteral("7"));
}

TEST_F(IntegerFieldTest, PasteWithAForeignCharacterIsRefusedWhole) {
    field->SetText(QStringLiteral("1"));
    QTest::keyClick(field, Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral("2x3"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Unlike typing, a paste is not filtered: \"2x3\" does not become \"23\" but changes nothing.
    EXPECT_EQ(field->Text(), QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("-23"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Only the characters are judged, so \"-23\" goes in behind the 1 although the outcome is no
    // number.
    EXPECT_EQ(field->Text(), QStringLiteral("1-23"));
}

TEST_F(IntegerFieldTest, ValueOfTextsThatDoNotConvertIsZero) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"+", 0},
        {"-", 0},
        {".", 0},
        {"1.5", 0},
        {"12-", 0},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"-5", -5},
        {"+17", 17},
        {"0075", 75},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
    };
    // A fraction gives 0 and not its whole part, and a number one past either end gives 0 and not
    // the nearest limit. Leading zeros do not mean octal: \"0075\" is 75.
    for (const auto& c : cases) {
        field->SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(field->Value(), c.value) << '"' << c.text << '"';
    }
}

TEST_F(IntegerFieldTest, SetValueWritesDecimalWithoutRange) {
    // 59 and 61 lie on both sides of a minute's limit and are treated alike. The two extremes must
    // survive the way into text and back.
    for (const int32_t v : {0, 59, 61, 1000, -1, 123456, INT32_MIN, INT32_MAX}) {
        field->SetValue(v);
        EXPECT_EQ(field->Text(), QString::number(v));
        EXPECT_EQ(field->Value(), v);
    }
}

TEST_F(IntegerFieldTest, UpAndDownStepWithoutLimitAndStopAtTheEnds) {
    const struct {
        const char* text;
        Qt::Key key;
        int presses;
        const char* after;
    } cases[] = {
        {"0", Qt::Key_Up, 1, "1"},
        {"59", Qt::Key_Up, 2, "61"},
        {"0", Qt::Key_Down, 3, "-3"},
        {"x", Qt::Key_Up, 1, "1"},
        {"2147483646", Qt::Key_Up, 3, "2147483647"},
        {"-2147483647", Qt::Key_Down, 3, "-2147483648"},
        {"9999999999", Qt::Key_Down, 1, "-1"},
    };
    for (const auto& c : cases) {
        // Setting the text from the program bypasses the key filter, so \"x\" can stand in the
        // field. It reads as 0 and one step up gives 1; the too large 9999999999 also counts as 0,
        // and one step down gives -1.
        field->SetText(QString::fromLatin1(c.text));
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(field, c.key);
        EXPECT_EQ(field->Text(), QString::fromLatin1(c.after)) << c.text;
    }
    field->SetValue(5);
    field->stepBy(-INT32_MAX);
    // 5 - 2147483647 = -2147483642 still fits in 32 bits, so this step is taken in full.
    EXPECT_EQ(field->Value(), 5 - INT32_MAX);
    field->stepBy(-INT32_MAX);
    // The second step would reach -4294967289, which fits no int32_t; the result must stop at the
    // lower end instead of wrapping round.
    EXPECT_EQ(field->Value(), INT32_MIN);
}

TEST_F(IntegerFieldTest, PageKeysDoNotStep) {
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown}) {
        field->SetText(QStringLiteral("7"));
        QTest::keyClick(field, key);
        // A plain QAbstractSpinBox steps by ten on these keys, so the field has to hold them back.
        EXPECT_EQ(field->Text(), QStringLiteral("7")) << key;
    }
}

TEST_F(IntegerFieldTest, ArrowButtonsStep) {
    // The option is filled by hand to describe the field as it is drawn. Frame and button symbols
    // affect where a style puts the arrows, so they are taken from the field itself.
    QStyleOptionSpinBox opt;
    opt.initFrom(field);
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.buttonSymbols = field->buttonSymbols();
    opt.frame = field->hasFrame();
    const QRect up =
        field->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, field);
    const QRect down =
        field->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxDown, field);
    // An invalid rectangle means that the style shows no such arrow, and a click at its centre
    // would test nothing.
    ASSERT_TRUE(up.isValid() && down.isValid());

    field->SetValue(2147483646);
    QTest::mouseClick(field, Qt::LeftButton, {}, up.center());
    QTest::mouseClick(field, Qt::LeftButton, {}, up.center());
    // The first click reaches the limit and the second has no effect, which the single step down
    // then confirms.
    EXPECT_EQ(field->Value(), INT32_MAX);
    QTest::mouseClick(field, Qt::LeftButton, {}, down.center());
    EXPECT_EQ(field->Value(), INT32_MAX - 1);
}

TEST_F(IntegerFieldTest, LeavingTheFieldKeepsItsText) {
    field->SetText({});
    QTest::keyClicks(field, QStringLiteral("12-3"));
    ASSERT_TRUE(field->hasFocus());
    other->setFocus();
    // Lets events that wait on the focus change run before the text is checked.
    QApplication::processEvents();
    ASSERT_FALSE(field->hasFocus());
    // Losing the focus must not correct, clear or round the text, even though it does not convert.
    EXPECT_EQ(field->Text(), QStringLiteral("12-3"));
    EXPECT_EQ(field->Value(), 0);
}

} // namespace
} // namespace qvl
