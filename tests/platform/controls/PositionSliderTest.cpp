/*
 * Checks a slider that keeps a position, a range and a marked span, and tells one OnChange handler
 * about moves. A position set by the program is clamped and reported only if it differs, while
 * user input is reported even when the position stays, and a drag once more at its release. Errors
 * from the handler go to the caller for program sets and to an error box for user input. Listener
 * records the position at each report, and the input tests run on a shown slider under two styles.
 */
#include "PositionSlider.h"

#include "Error.h"
#include "ErrorGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qvl {
namespace {

// Counts notifications and the position each one saw.
struct Listener {
    // The handler keeps the listener's address, so a listener must stay where it is and outlive
    // any move of the slider. Moves made before it is constructed are not recorded, which lets
    // tests set a starting position first.
    explicit Listener(PositionSlider& slider) {
        slider.OnChange = [this, &slider] { seen.push_back(slider.Position()); };
    }
    std::vector<int> seen;
};

TEST(PositionSlider, StartsAtZeroToTen) {
    PositionSlider slider;
    EXPECT_EQ(slider.Min(), 0);
    EXPECT_EQ(slider.Max(), 10);
    EXPECT_EQ(slider.Position(), 0);
    EXPECT_EQ(slider.SelStart(), 0);
    EXPECT_EQ(slider.SelEnd(), 0);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
}

TEST(PositionSlider, ProgramSetClampsAndNotifiesOnlyOnChange) {
    const struct {
        int start;
        int set;
        int position;
        std::vector<int> seen;
    } cases[] = {
        {0, 5, 5, {5}},  {5, 5, 5, {}},  {0, 11, 10, {10}}, {10, 99, 10, {}},
        {4, -3, 0, {0}}, {0, -3, 0, {}}, {3, 0, 0, {0}},
    };
    // The value is clamped before it is compared: 99 at position 10 becomes 10 and so reports
    // nothing, while 11 at position 0 becomes 10 and is reported as 10. Each case starts with a
    // new slider from 0 to 10.
    for (const auto& c : cases) {
        PositionSlider slider;
        slider.SetPosition(c.start);
        Listener listener(slider);
        slider.SetPosition(c.set);
        EXPECT_EQ(slider.Position(), c.position) << c.start << " -> " << c.set;
        EXPECT_EQ(listener.seen, c.seen) << c.start << " -> " << c.set;
    }
}

TEST(PositionSlider, SetMaxClampsThePositionAndIgnoresValuesBelowMin) {
    const struct {
        int position;
        int max;
        int maxAfter;
        int positionAfter;
        std::vector<int> seen;
    } cases[] = {
        {8, 5, 5, 5, {5}},  {5, 5, 5, 5, {}},  {3, 100, 100, 3, {}},
        {8, -1, 10, 8, {}}, {8, 0, 0, 0, {0}}, {0, 0, 0, 0, {}},
    };
    // Lowering the limit to 5 pulls position 8 down to 5 and reports it; raising it to 100 reports
    // nothing. A limit of -1 lies below the minimum of 0 and is ignored, but 0 equals the minimum
    // and is accepted, which leaves a range of one value.
    for (const auto& c : cases) {
        PositionSlider slider;
        slider.SetPosition(c.position);
        Listener listener(slider);
        slider.SetMax(c.max);
        EXPECT_EQ(slider.Max(), c.maxAfter) << c.position << " max " << c.max;
        EXPECT_EQ(slider.Position(), c.positionAfter) << c.position << " max " << c.max;
        EXPECT_EQ(listener.seen, c.seen) << c.position << " max " << c.max;
    }
}

TEST(PositionSlider, ProgramSetAfterAGrownMaxReachesFurther) {
    PositionSlider slider;
    slider.SetMax(72000);
    Listener listener(slider);
    // With the initial limit of 10 this set would have ended at 10.
    slider.SetPosition(71999);
    EXPECT_EQ(slider.Position(), 71999);
    EXPECT_EQ(listener.seen, std::vector<int>{71999});
}

TEST(PositionSlider, SelectionIsStoredUnclampedAndNeverNotifies) {
    PositionSlider slider;
    slider.SetPosition(4);
    Listener listener(slider);
    // The pairs are a span beyond both ends of the range, a reversed one, an empty one at 0 and an
    // empty one elsewhere.
    const int pairs[][2] = {{-7, 250}, {9, 3}, {0, 0}, {2, 2}};
    for (const auto& p : pairs) {
        slider.SetSelStart(p[0]);
        slider.SetSelEnd(p[1]);
        EXPECT_EQ(slider.SelStart(), p[0]);
        EXPECT_EQ(slider.SelEnd(), p[1]);
        // Painting any span, even a reversed or out-of-range one, must be safe.
        EXPECT_FALSE(slider.grab().isNull());
    }
    EXPECT_EQ(slider.Position(), 4);
    EXPECT_TRUE(listener.seen.empty());
}

TEST(PositionSlider, SelectionSpanIsPainted) {
    for (const QString& styleName : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
        // A widget does not own a style given to it. Declared before the slider, the style is
        // destroyed after it.
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        ASSERT_TRUE(style) << styleName.toStdString();
        PositionSlider slider;
        slider.setStyle(style.get());
        slider.resize(300, 30);
        slider.SetMax(100);
        slider.SetPosition(100); // the handle stays clear of the span and of 0
        const QImage bare = slider.grab().toImage();
        slider.SetSelStart(40);
        slider.SetSelEnd(80);
        const QImage marked = slider.grab().toImage();
        ASSERT_EQ(bare.size(), marked.size());

        // The span shows between its ends and nowhere near the far end; there is none
        // while both ends are 0.
        const QRgb spanColor = slider.SpanColor().rgb();
        auto columnHasSpan = [&](const QImage& image, int x) {
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) == spanColor)
                    return true;
            return false;
        };
        // Columns are fractions of the image's own width, as a grab on a scaled display can have
        // more pixels than the widget's 300.
        const int width = marked.width();
        for (int x = 0; x < width; ++x)
            ASSERT_FALSE(columnHasSpan(bare, x)) << styleName.toStdString() << " x " << x;
        // The span covers 40 to 80 percent, so 60 lies well inside. The outer columns, 20 and 85,
        // stay some distance from its ends because the groove does not fill the whole width.
        EXPECT_TRUE(columnHasSpan(marked, width * 60 / 100)) << styleName.toStdString();
        EXPECT_FALSE(columnHasSpan(marked, width * 20 / 100)) << styleName.toStdString();
        EXPECT_FALSE(columnHasSpan(marked, width * 85 / 100)) << styleName.toStdString();

        slider.SetSelStart(0);
        slider.SetSelEnd(0);
        // Clearing both ends must restore the earlier picture pixel for pixel, with no mark left
        // at 0.
        EXPECT_EQ(slider.grab().toImage(), bare) << styleName.toStdString();
    }
}

// User input, under Fusion and under the other style Qt always has.
class PositionSliderInput : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        style.reset(QStyleFactory::create(QString::fromLatin1(GetParam())));
        ASSERT_TRUE(style);
        slider = std::make_unique<PositionSlider>();
        slider->setStyle(style.get());
        slider->resize(420, 32);
        slider->SetMax(100);
        slider->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(slider.get()));
        slider->setFocus();
    }
    void TearDown() override {
        // The slider goes first because it uses the style, which it does not own, until it is
        // destroyed.
        slider.reset();
        style.reset();
    }

    QPoint Middle() const { return {slider->width() / 2, slider->height() / 2}; }

    void Move(QPoint to) {
        // During a drag no button changes while the left one is held, so the event says exactly
        // that; without the held button it would be mere hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), slider->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider.get(), &move);
    }

    void Wheel(int delta) {
        const QPointF at(Middle());
        // The delta is the angle, in eighths of a degree; 120 is one notch of a common wheel. No
        // pixel distance is given.
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider.get(), &wheel);
    }

    std::unique_ptr<QStyle> style;
    std::unique_ptr<PositionSlider> slider;
};

TEST_P(PositionSliderInput, ClickOnTheGrooveJumpsThere) {
    Listener listener(*slider);
    QTest::mouseClick(slider.get(), Qt::LeftButton, {},
                      QPoint(slider->width() * 3 / 4, slider->height() / 2));
    // Not a page step from 0: the handle stands under the click.
    EXPECT_GT(slider->Position(), 65);
    EXPECT_LT(slider->Position(), 85);
    // One click, one move: the release that ends it tells nothing more.
    EXPECT_EQ(listener.seen, std::vector<int>{slider->Position()});

    QTest::mouseClick(slider.get(), Qt::LeftButton, {}, QPoint(1, slider->height() / 2));
    EXPECT_EQ(slider->Position(), 0);

    // Pressed on the groove and dragged on: a drag, whose end is told as ever.
    const QPoint pressed(slider->width() / 4, slider->height() / 2);
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, pressed);
    Move(pressed + QPoint(40, 0));
    // Press and movement may report any number of times, so only what the release adds is counted.
    const std::size_t beforeRelease = listener.seen.size();
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, pressed + QPoint(40, 0));
    // The release after movement adds one report, while the plain click above gave none at its
    // end. Whether the pointer moved in between makes the difference.
    ASSERT_EQ(listener.seen.size(), beforeRelease + 1);
    EXPECT_EQ(listener.seen.back(), slider->Position());
}

TEST_P(PositionSliderInput, KeysNotifyEvenWhenThePositionStays) {
    Listener listener(*slider);
    QTest::keyClick(slider.get(), Qt::Key_Right);
    EXPECT_EQ(slider->Position(), 1);
    QTest::keyClick(slider.get(), Qt::Key_End);
    EXPECT_EQ(slider->Position(), 100);
    QTest::keyClick(slider.get(), Qt::Key_Right);
    EXPECT_EQ(slider->Position(), 100);
    QTest::keyClick(slider.get(), Qt::Key_Home);
    // The second 100 comes from the Right key pressed at the end of the range: a key is reported
    // without a change, where SetPosition would be silent.
    EXPECT_EQ(listener.seen, (std::vector<int>{1, 100, 100, 0}));
}

TEST_P(PositionSliderInput, WheelMovesAndNotifiesOnce) {
    Listener listener(*slider);
    Wheel(120);
    ASSERT_EQ(listener.seen.size(), 1u);
    // How far one notch goes depends on scroll settings, so only the direction is fixed.
    EXPECT_GT(slider->Position(), 0);
    EXPECT_EQ(listener.seen[0], slider->Position());
}

TEST_P(PositionSliderInput, DragNotifiesEachStepAndAtItsEnd) {
    slider->SetPosition(50);
    Listener listener(*slider);
    // At position 50 of 100 the handle stands in the middle, so this press takes hold of it and
    // not of the groove.
    const QPoint start = Middle();
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, start);
    EXPECT_EQ(slider->Position(), 50); // grabbing the handle does not move it
    EXPECT_TRUE(listener.seen.empty());

    Move(start + QPoint(60, 0));
    const int dragged = slider->Position();
    // 60 of some 420 pixels is about 14 positions, which gives roughly 64; the loose bound allows
    // for the style's margins.
    EXPECT_GT(dragged, 55);
    ASSERT_FALSE(listener.seen.empty());
    EXPECT_EQ(listener.seen.back(), dragged);

    Move(start);
    EXPECT_EQ(slider->Position(), 50);
    const size_t beforeRelease = listener.seen.size();
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, start);
    ASSERT_EQ(listener.seen.size(), beforeRelease + 1);
    // The drag ended where it began, and the release is still reported with that position.
    EXPECT_EQ(listener.seen.back(), 50);
}

TEST_P(PositionSliderInput, ProgramSetDuringADragNotifiesOnlyForThatSet) {
    slider->SetPosition(50);
    Listener listener(*slider);
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, Middle());
    slider->SetPosition(20);
    // The held button must not add a second report of its own to the one from the set.
    EXPECT_EQ(listener.seen, std::vector<int>{20});
    // Ends the drag so that the slider is not destroyed with the button down. What the release
    // reports is left open.
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, Middle());
}

TEST_P(PositionSliderInput, AFailingHandlerEndsAsABoxForUserMovesAndReachesProgramSets) {
    std::vector<QString> boxes;
    ErrorBox::SetPresenter([&](const QString& text) { boxes.push_back(text); });
    slider->OnChange = [] { throw Error("No MCI device open"); };
    QTest::keyClick(slider.get(), Qt::Key_Right);
    EXPECT_EQ(slider->Position(), 1);
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("No MCI device open.")});
    // A program set runs inside some handler already: the error is that handler's.
    EXPECT_THROW(slider->SetPosition(7), Error);
    // The position is stored before the handler runs, so it keeps its new value although the
    // handler threw.
    EXPECT_EQ(slider->Position(), 7);
    EXPECT_EQ(boxes.size(), 1u);
    // The presenter refers to the local list of boxes and must be removed before that goes out of
    // scope.
    ErrorBox::SetPresenter({});
}

// Parameterised tests run only through such a list: the six above run once per style, twelve runs
// in all. The strings are style factory keys, and SetUp fails for one the factory does not know.
INSTANTIATE_TEST_SUITE_P(Styles, PositionSliderInput, testing::Values("Fusion", "Windows"));

} // namespace
} // namespace qvl
