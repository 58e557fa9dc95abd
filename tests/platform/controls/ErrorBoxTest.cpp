/*
 * Checks how errors raised in handlers become message boxes. Guarded runs a handler and passes
 * what it throws to ErrorBox, which turns the text into printable form, ends it with a full stop
 * and hands it to a presenter. The presenter is shared by the whole process, so the fixture swaps
 * in one that records texts and takes it out afterwards. One test leaves it empty to drive the
 * real modal QMessageBox.
 */
#include "ErrorGuard.h"

#include "Error.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace qvl {
namespace {

class ErrorBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        ErrorBox::SetPresenter([this](const QString& text) { shown.push_back(text); });
    }
    // The recording presenter holds a pointer to this fixture, so it must be gone before the
    // fixture is.
    void TearDown() override { ErrorBox::SetPresenter({}); }

    std::vector<QString> shown;
};

TEST(ErrorBoxText, FullStopAddedOnlyWhenMissing) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"No MCI device open", "No MCI device open."},
        {"Cannot create file \"/x/qvl1/english/01.txt\". Permission denied",
         "Cannot create file \"/x/qvl1/english/01.txt\". Permission denied."},
        {"'1x' is not a valid integer value.", "'1x' is not a valid integer value."},
        {"Really?", "Really?."},
    };
    // Only a full stop at the very end counts. The one inside the \"Cannot create file\" text does
    // not prevent another, and a question mark gets one added too.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBox::WithFullStop(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

TEST_F(ErrorBoxTest, GuardedTurnsARaisedErrorIntoOneBox) {
    bool after = false;
    Guarded([&] {
        throw Error("Cannot open file \"/c/qvl2/chinese/05.txt\". No such file or directory");
        after = true;
    });
    // Control does not return to the handler after the throw; Guarded ends the error outside it.
    EXPECT_FALSE(after);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0],
        QStringLiteral("Cannot open file \"/c/qvl2/chinese/05.txt\". No such file or directory."));
}

TEST_F(ErrorBoxTest, GuardedShowsNothingWhenTheHandlerSucceeds) {
    int runs = 0;
    Guarded([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ErrorBoxTest, ErrorTextInGbkIsDecoded) {
    // The four bytes are two GBK characters and are not valid UTF-8, since 0xD6 must be followed
    // by a byte from 0x80 to 0xBF and 0xD0 is not one. That is what allows the text to be told
    // apart from UTF-8.
    Guarded([] { throw Error("Cannot open file \"\xD6\xD0\xCE\xC4.txt\". Permission denied"); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromUtf8("Cannot open file \"中文.txt\". Permission denied."));
}

// A NUL byte in an error's text (a voice-file name with one) no longer ends the text.
TEST_F(ErrorBoxTest, UnprintableBytesShowEscapedAndNothingAfterANulIsLost) {
    static constexpr char text[] = "Cannot open voice file \"a\0b\x01\x7F\x80.mp3\": no such file\nnext";
    // The length is passed because a plain character pointer would end the text at its NUL byte;
    // the 1 taken off is the literal's own terminator.
    Guarded([] { throw Error(std::string(text, sizeof text - 1)); });
    ASSERT_EQ(shown.size(), 1u);
    // Bytes 00, 01, 7F and 80 appear as escapes, while the line break passes through unchanged.
    EXPECT_EQ(shown[0], QStringLiteral("Cannot open voice file \"a\\x00b\\x01\\x7F\\x80.mp3\": no "
                                       "such file\nnext."));
}

TEST_F(ErrorBoxTest, SomethingThatIsNoExceptionStillEndsAsABox) {
    // An int has no message to show, so a fixed text stands in for it.
    Guarded([] { throw 42; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Unknown error."));
}

TEST_F(ErrorBoxTest, SameTextIsNotStackedWhileItsBoxIsOpen) {
    int nested = 0;
    ErrorBox::SetPresenter([&](const QString& text) {
        shown.push_back(text);
        // The box's own event loop lets the timer raise errors meanwhile.
        if (nested++ == 0) {
            Guarded([] { throw Error("No MCI device open"); });
            Guarded([] { throw Error("Another failure"); });
        }
    });
    Guarded([] { throw Error("No MCI device open"); });
    // Of the two nested errors, the one with the open box's text is dropped and the other is
    // shown, so suppression goes by text and not by whether a box is open.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], QStringLiteral("No MCI device open."));
    EXPECT_EQ(shown[1], QStringLiteral("Another failure."));

    // Once closed, the same error may show again.
    Guarded([] { throw Error("No MCI device open"); });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], QStringLiteral("No MCI device open."));
}

TEST_F(ErrorBoxTest, APresenterThatFailsDoesNotEscape) {
    ErrorBox::SetPresenter([](const QString&) { throw Error("presenter broke"); });
    // The presenter's own exception must stop inside Guarded; if it came out, the test would end
    // here.
    Guarded([] { throw Error("first"); });
    // Its text was released: the next box with it opens.
    ErrorBox::SetPresenter([this](const QString& text) { shown.push_back(text); });
    ErrorBox::Show(QStringLiteral("first"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("first."));
}

QList<QMessageBox*> OpenBoxes() {
    QList<QMessageBox*> boxes;
    // Hidden message boxes can still be among the top-level widgets, so visibility decides what
    // counts as open. The pointers are borrowed and hold only while the boxes live.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

TEST(ErrorBoxReal, CriticalBoxWithTitleTextAndOkOnly) {
    ErrorBox::SetPresenter({});
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        qsizetype boxesAfterRepeat = -1;
    } seen;
    bool inspected = false;
    // The timer is set before the box opens because Show blocks in the box's event loop, and that
    // loop is what runs this function. Its references to locals stay valid, as Show returns only
    // once the box is closed.
    QTimer::singleShot(0, [&] {
        const QList<QMessageBox*> boxes = OpenBoxes();
        if (boxes.size() != 1) {
            // Never leave the test waiting in a modal loop.
            for (QMessageBox* box : boxes)
                box->done(QMessageBox::Ok);
            return;
        }
        QMessageBox* box = boxes.front();
        // Everything is copied now, since the box may be gone when the checks run after Show.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), 0};
        // The same failure again while the box is open: nothing new opens.
        ErrorBox::Show(QStringLiteral("Text exceeds memo capacity"));
        seen.boxesAfterRepeat = OpenBoxes().size();
        inspected = true;
        // Clicking OK ends the modal loop and lets the outer Show return.
        box->button(QMessageBox::Ok)->click();
    });
    ErrorBox::Show(QStringLiteral("Text exceeds memo capacity"));
    // Stays false when the timer did not find exactly one box, in which case the values in seen
    // mean nothing.
    ASSERT_TRUE(inspected);
    EXPECT_EQ(seen.title, QStringLiteral("PrjQVL"));
    EXPECT_EQ(seen.text, QStringLiteral("Text exceeds memo capacity."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.boxesAfterRepeat, 1);
    EXPECT_TRUE(OpenBoxes().isEmpty());
}

} // namespace
} // namespace qvl
