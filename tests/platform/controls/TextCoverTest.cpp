/*
 * Checks the cover laid over a text pane: while it is on, input must not change the text or move
 * the cursor, and the pane must show bars instead of words. The fixture builds a visible, focused
 * pane with two sentences and puts a cover on it. One test sends real input events and compares
 * the pane's state; the other grabs images and counts pixels by colour.
 */
#include "TextCover.h"

#include "TextPane.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qvl {
namespace {

class TextCoverTest : public testing::Test {
  protected:
    void SetUp() override {
        pane = std::make_unique<TextPane>();
        pane->resize(500, 240);
        pane->SetText("The first sentence. The second one.");
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->setFocus();
        cover = new TextCover(pane.get());
        cover->SetSentences({1500, 3000, 800});
    }

    // Everything a learner could do to a pane's text from the keyboard and the mouse.
    void TryToEdit() {
        // The events go straight to the viewport, whichever widget has the focus, so lying on top
        // of the pane is not enough to keep them out.
        QTest::keyClicks(pane->viewport(), QStringLiteral("xyz"));
        QTest::keyClick(pane->viewport(), Qt::Key_Backspace);
        QTest::keyClick(pane->viewport(), Qt::Key_Z, Qt::ControlModifier);
        // The paste needs something on the clipboard, or it would change nothing even in an open
        // pane.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(pane->viewport(), Qt::Key_V, Qt::ControlModifier);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("\u4f60\u597d"));
        QApplication::sendEvent(pane->viewport(), &composed);
        // A double click selects a word without changing the text; the cursor position gives it
        // away.
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    }

    std::unique_ptr<TextPane> pane;
    TextCover* cover = nullptr;
};

TEST_F(TextCoverTest, CoveredTextCannotBeChanged) {
    const QString before = pane->toPlainText();
    const int cursor = pane->textCursor().position();
    cover->Cover(true);
    TryToEdit();
    EXPECT_EQ(pane->toPlainText(), before);
    EXPECT_FALSE(pane->Modified());
    EXPECT_FALSE(pane->HasUnsavedEdits());
    EXPECT_EQ(pane->textCursor().position(), cursor);

    // The counterpart of the first half: it proves that the same keys do reach the text, so the
    // pass above was the cover's doing.
    cover->Cover(false);
    QTest::keyClicks(pane->viewport(), QStringLiteral("xyz"));
    EXPECT_NE(pane->toPlainText(), before); // uncovered, the same keys type
    EXPECT_TRUE(pane->Modified());
}

TEST_F(TextCoverTest, ShowsBarsWithTheHeardOneLitAndNoText) {
    const QColor lit = pane->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor text = pane->palette().color(QPalette::Active, QPalette::Text);
    // Only exact matches count, so the blended pixels at smoothed edges are left out.
    const auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += image.pixelColor(x, y) == colour;
            }
        }
        return n;
    };
    cover->Cover(true);
    EXPECT_EQ(count(pane->grab().toImage(), text), 0);
    // No bar may be lit before SetLit is called; otherwise the count after it would prove nothing.
    EXPECT_EQ(count(pane->grab().toImage(), lit), 0);
    cover->SetLit(1);
    EXPECT_GT(count(pane->grab().toImage(), lit), 100);
    const QImage barsOnly = pane->grab().toImage();
    cover->ShowText(QStringLiteral("The second one."));
    const QImage withText = pane->grab().toImage();
    // Both images have the same size, because the pane is not resized between the two grabs.
    int changed = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            changed += withText.pixel(x, y) != barsOnly.pixel(x, y);
        }
    }
    EXPECT_GT(changed, 200); // the words, and the bars moved below them

    pane->resize(300, 400); // it follows the pane
    QApplication::processEvents();
    // A child's geometry is in its parent's coordinates, so equality means the cover starts at the
    // pane's corner and fills it.
    EXPECT_EQ(cover->geometry(), pane->rect());
}

} // namespace
} // namespace qvl
