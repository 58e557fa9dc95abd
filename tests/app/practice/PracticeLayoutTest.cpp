#include "PracticeFixture.h"

#include "PositionSlider.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

#include <vector>

namespace qvl {
namespace {

using PracticeLayoutTest = PracticeFixture;

QRect InWindow(const QWidget& window, const QWidget& control) {
    return {control.mapTo(&window, QPoint(0, 0)), control.size()};
}

// Every control of the bottom strip and of the column's foot where it always stood,
// measured from the window's bottom-left or bottom-right corner, at two window sizes;
// the practice strip lies between the text panes and the bottom strip.
TEST_F(PracticeLayoutTest, ThePracticeStripMovesNoControlThatWasThere) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    TFormMain& w = *FormMain;
    for (const QSize size : {QSize(806, 560), QSize(1100, 700)}) {
        w.resize(size);
        QApplication::processEvents();
        const int h = w.height();
        const int r = w.width();
        struct Place {
            const QWidget* Control;
            QRect Rect;
        };
        const int strip = h - 30; // the bottom strip's top
        const std::vector<Place> places{
            {w.TrackBar1, {2, strip + 4, 246, 22}},
            {w.Button3, {248, strip + 8, 37, 17}},
            {w.Button4, {284, strip + 8, 37, 17}},
            {w.BitBtn1, {320, strip + 8, 37, 17}},
            {w.Button6, {368, strip + 8, 33, 17}},
            {w.Button8, {400, strip + 8, 33, 17}},
            {w.CheckBox1, {448, strip + 8, 54, 17}},
            {w.Button7, {504, strip + 8, 33, 17}},
            {w.CheckAMET, {568, strip + 8, 49, 17}},
            {w.Button1, {r - 93 + 8, strip + 7, 33, 17}},
            {w.Button2, {r - 93 + 48, strip + 7, 33, 17}},
            {w.CheckBox2, {8, strip - 33 + 8, 57, 17}},
        };
        for (const Place& p : places) {
            EXPECT_EQ(InWindow(w, *p.Control), p.Rect)
                << p.Control->objectName().toStdString() << " at " << size.width() << "x"
                << size.height();
        }
        const QRect panes = InWindow(w, *w.Splitter1);
        const QRect practice = InWindow(w, *w.Practice);
        EXPECT_GE(practice.top(), panes.bottom()) << "below the panes";
        EXPECT_LE(practice.bottom(), strip) << "above the bottom strip";
        const auto* bevel = w.findChild<QWidget*>(QStringLiteral("Panel7"));
        ASSERT_NE(bevel, nullptr);
        EXPECT_EQ(practice.left(), InWindow(w, *bevel).left()) << "under the text area";
        EXPECT_LE(practice.height(), 24) << "slim";
    }
}

// However narrow the window is asked to be (a small screen, or a scale factor of 2),
// the strip's controls keep their sizes, never lie over each other and lie wholly in it.
TEST_F(PracticeLayoutTest, ANarrowWindowNeverStacksTheStripsControls) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    TFormMain& w = *FormMain;
    const PracticeStrip& p = *w.Practice;
    const std::vector<const QWidget*> row{p.SentenceBack, p.SentenceRepeat, p.SentenceNext,
                                          p.SentenceLoop, p.LoopFollows,    p.ShadowBox,
                                          p.ShadowPasses, p.ShadowPause,    p.ShadowLadder,
                                          p.PassLabel,    p.KeyMapButton};
    for (const int width : {806, 560, 420}) {
        w.resize(width, 560);
        QApplication::processEvents();
        const QRect strip = InWindow(w, *w.Practice);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const QRect control = InWindow(w, *row[i]);
            EXPECT_TRUE(strip.contains(control))
                << row[i]->objectName().toStdString() << " cut off at " << width << " px";
            if (i + 1 < row.size()) {
                EXPECT_LT(control.right(), InWindow(w, *row[i + 1]).left())
                    << row[i]->objectName().toStdString() << " reaches over "
                    << row[i + 1]->objectName().toStdString() << " at " << width << " px";
            }
        }
    }
}

} // namespace
} // namespace qvl
