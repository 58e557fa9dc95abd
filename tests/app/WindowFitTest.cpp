/*
 * Opens the study window and the editor on the screen named by QVL_TEST_SCREEN and checks where
 * they and their controls end up. SetUp first proves that the platform really took that screen,
 * since the other checks depend on its size. What is then expected depends on the room available:
 * some checks apply only on large screens, and two tests skip themselves on small ones.
 * ExpectEveryControlInSight is the shared measure, and it scrolls only where the client does not
 * fit.
 */
#include "AppFixture.h"

#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

#include <vector>

// Run once per screen (size and scale factor) that CTest gives it: the windows fit that
// screen and show every control.
namespace qvl {
namespace {

class WindowFitTest : public AppFixture {
  protected:
    QRect Area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void SetUp() override {
        AppFixture::SetUp();
        // The screen CTest asked for ("WxH@scale"), so a platform that ignored it fails.
        const QStringList screen = qEnvironmentVariable("QVL_TEST_SCREEN")
                                       .split(QRegularExpression(QStringLiteral("[x@]")));
        ASSERT_EQ(screen.size(), 3) << "QVL_TEST_SCREEN is not set (WindowFitMain reads it)";
        const int scale = screen[2].toInt();
        // Qt reports logical pixels, so the physical size is divided by the scale: "1024x600@2"
        // has to give 512x300.
        ASSERT_EQ(Area().size(), QSize(screen[0].toInt() / scale, screen[1].toInt() / scale));
        MakeBookFolders();
    }

    // Every control of the window that shows lies wholly inside what the window shows
    // of its client (nothing cut off at an edge, nothing scrolled away). Where the
    // client is larger than the screen allows, each is first scrolled into sight.
    static void ExpectEveryControlInSight(QWidget& window) {
        auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("ClientScroller"));
        ASSERT_NE(scroller, nullptr);
        // The visible part of the client in window coordinates, the same ones each control is
        // mapped to below.
        const QRect seen(scroller->viewport()->mapTo(&window, QPoint(0, 0)),
                         scroller->viewport()->size());
        std::vector<QWidget*> controls;
        // The search goes through all levels of children. The window() test drops those that sit
        // in a separate top-level window, such as a combo box's popup.
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if ((qobject_cast<QAbstractButton*>(w) != nullptr ||
                 qobject_cast<QComboBox*>(w) != nullptr ||
                 dynamic_cast<PositionSlider*>(w) != nullptr ||
                 qobject_cast<QListWidget*>(w) != nullptr) &&
                w->isVisible() && w->window() == &window) {
                controls.push_back(w);
            }
        }
        // Without this the loop below could pass by finding nothing to check.
        ASSERT_GT(controls.size(), 10u);
        const QSize least = scroller->widget()->minimumSizeHint().expandedTo(
            scroller->widget()->minimumSize());
        // One direction that does not fit is enough to scroll for each control.
        const bool scrolls = least.width() > scroller->viewport()->width() ||
                             least.height() > scroller->viewport()->height();
        for (QWidget* w : controls) {
            if (scrolls) {
                const QPoint at = w->mapTo(scroller->widget(), QPoint(0, 0));
                // The scroll bars clamp the value to their range, so a control near the right or
                // bottom edge does not reach the corner but still comes into view.
                scroller->horizontalScrollBar()->setValue(at.x());
                scroller->verticalScrollBar()->setValue(at.y());
            }
            // Mapped after scrolling, because scrolling moves the control within the window.
            const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(seen.contains(r))
                << window.objectName().toStdString() << "." << w->objectName().toStdString()
                << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                << " is not wholly in sight";
            // A control squeezed to almost nothing would still pass the check above.
            EXPECT_GE(w->width(), 8) << w->objectName().toStdString();
        }
    }
};

TEST_F(WindowFitTest, BothWindowsOpenOnTheScreenWithEveryControlInSight) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3"));
    WriteOptions({"1,0,cbr-44k-mono.mp3,500,2500,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    const QRect area = Area();
    EXPECT_TRUE(area.contains(FormMain->frameGeometry()))
        << "study window at " << FormMain->x() << "," << FormMain->y() << " " << FormMain->width()
        << "x" << FormMain->height();
    ExpectEveryControlInSight(*FormMain);

    FormMain->Button1Click();
    EXPECT_TRUE(area.contains(FormSet->frameGeometry()))
        << "Datum Setting at " << FormSet->x() << "," << FormSet->y();
    const QRect list(FormMain->ListBox1->mapToGlobal(QPoint(0, 0)), FormMain->ListBox1->size());
    const QRect study = FormMain->frameGeometry();
    const QSize editor = FormSet->frameGeometry().size();
    // Room on one side is enough. On 1280x800 a centred 806x560 study window leaves about 237 at
    // each side and 120 above and below, too little for an editor 649 wide, so the next branch
    // asks only that the lesson list stays uncovered.
    const bool roomBeside = area.right() - study.right() >= editor.width() ||
                            study.left() - area.left() >= editor.width() ||
                            area.bottom() - study.bottom() >= editor.height() ||
                            study.top() - area.top() >= editor.height();
    if (roomBeside) {
        EXPECT_FALSE(FormSet->frameGeometry().intersects(study)) << "not beside the study window";
    } else if (area.width() >= list.width() + FormSet->frameGeometry().width()) {
        EXPECT_FALSE(FormSet->frameGeometry().intersects(list)) << "over the lesson list";
    }
    // Where the screen is large enough the editor keeps its size: its client's, unscrolled.
    const auto* client = FormSet->findChild<QWidget*>(QStringLiteral("Client"));
    ASSERT_NE(client, nullptr);
    // The 8 pixels are slack around the client: at its width of 649 the area must be at least 657
    // wide. On less, the editor's size is not checked.
    if (area.width() >= client->width() + 8 && area.height() >= client->height() + 8) {
        EXPECT_EQ(FormSet->size(), client->size());
        EXPECT_EQ(client->width(), 649);
        ExpectEveryControlInSight(*FormSet);
    }
}

TEST_F(WindowFitTest, AtItsLeastSizeTheStudyWindowStillShowsEveryControl) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QSize least = FormMain->minimumSize();
    const auto* client = FormMain->findChild<QWidget*>(QStringLiteral("Client"));
    // On a screen smaller than that the window fits the screen and scrolls (above).
    if (least != client->minimumSizeHint()) {
        EXPECT_TRUE(Area().contains(FormMain->frameGeometry()));
        GTEST_SKIP() << "the screen is smaller than the study window's least size";
    }
    // The minimum has to be below the opening size of 806x560, or the resize would not shrink
    // anything.
    EXPECT_LT(least.width(), 806);
    EXPECT_LT(least.height(), 560);
    FormMain->resize(least);
    // Lets pending layout work finish before the controls are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(FormMain->size(), least);
    ExpectEveryControlInSight(*FormMain);
    // Qt holds a resize to the minimum size, so 100x100 ends at the same size as before.
    FormMain->resize(100, 100);
    EXPECT_EQ(FormMain->size(), least) << "no smaller than that";
}

TEST_F(WindowFitTest, OnALargeEnoughScreenEveryControlIsWhereItAlwaysWas) {
    const QRect area = Area();
    // A screen of exactly 806x560 still runs the test.
    if (area.width() < 806 || area.height() < 560) {
        GTEST_SKIP() << "the screen is smaller than the study window's size";
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(FormMain->size(), QSize(806, 560));
    EXPECT_EQ(FormMain->geometry().center(), area.center());
    EXPECT_EQ(FormMain->TrackBar1->geometry(), QRect(2, 4, 246, 22));
    EXPECT_EQ(FormMain->Button3->geometry(), QRect(248, 8, 37, 17));
    EXPECT_EQ(FormMain->CheckAMET->geometry(), QRect(568, 8, 49, 17));
    EXPECT_EQ(FormMain->Panel3->width(), 153);
    // The bottom strip: 530 plus 30 reaches the window's height of 560, over its full width.
    EXPECT_EQ(FormMain->Panel1->geometry(), QRect(0, 530, 806, 30));
    const auto* scroller = FormMain->findChild<QScrollArea*>(QStringLiteral("ClientScroller"));
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
}

} // namespace
} // namespace qvl
