/*
 * Fills a progress store with known entries and checks what the window makes of them: minutes per
 * day, average scores per lesson, reviews due and days studied. Refresh reads the store for the
 * course given to the window, with the current day passed in, so the results do not depend on the
 * clock. A store that cannot be read leads to a note in the window.
 */
#include "ProgressWindow.h"

#include "BarChart.h"
#include "ProgressStore.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qvl {
namespace {

const std::string Course = "/courses/quorvel";
// Counted in days from 1970-01-01.
constexpr int64_t Today = 20812; // 2026-12-25

TEST(ProgressWindowTest, ShowsTheLastThirtyDaysTheScoresAndWhatIsDue) {
    QTemporaryDir dir;
    ProgressStore store(dir.filePath(QStringLiteral("progress.sqlite")).toStdString());
    // Times are in milliseconds and add up over the lessons of a day: 90000 and 30000 make the 2.0
    // minutes of the last bar.
    store.AddListening({Course, 2, 1}, Today, 90000);
    store.AddListening({Course, 2, 2}, Today, 30000);
    // The oldest day still shown: today and the 29 days before it make 30 bars, so this minute
    // lands in the first one, 11/26.
    store.AddListening({Course, 2, 1}, Today - 29, 60000);
    store.AddListening({Course, 2, 1}, Today - 30, 600000); // a day too early
    // Another course in the same store must not count.
    store.AddListening({"/courses/other", 2, 1}, Today, 600000);
    // The scores of a lesson are averaged: 80 and 100 give 90 for lesson 2-1. Lesson 1-3 is added
    // last but comes first in the chart.
    store.AddDictation({Course, 2, 1}, {0, 0, 900, 0, "a", 80, 0});
    store.AddDictation({Course, 2, 1}, {1, 900, 1900, 0, "b", 100, 0});
    store.AddDictation({Course, 1, 3}, {0, 0, 900, 0, "c", 50, 0});
    ReviewItem item;
    item.Lesson = {Course, 2, 1};
    item.Card.Reviews = 1;
    item.Card.DueDay = Today;
    store.SaveReview(item);
    item.Sentence = 1;
    // Due tomorrow, so the count of sentences due today stays at one.
    item.Card.DueDay = Today + 1;
    store.SaveReview(item);

    ProgressWindow window(&store, Course, nullptr);
    window.Refresh(Today);
    const auto& days = window.Minutes->Bars();
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front().Label, QStringLiteral("11/26"));
    EXPECT_DOUBLE_EQ(days.front().Value, 1.0);
    EXPECT_EQ(days.back().Label, QStringLiteral("12/25"));
    EXPECT_DOUBLE_EQ(days.back().Value, 2.0);
    EXPECT_DOUBLE_EQ(days[10].Value, 0.0);

    const auto& scores = window.Scores->Bars();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].Label, QStringLiteral("1-3"));
    EXPECT_DOUBLE_EQ(scores[0].Value, 50.0);
    EXPECT_EQ(scores[1].Label, QStringLiteral("2-1"));
    EXPECT_DOUBLE_EQ(scores[1].Value, 90.0);

    EXPECT_EQ(window.Due->text(), QStringLiteral("1 sentence(s) due for review today"));
    EXPECT_EQ(window.Studied->text(), QStringLiteral("Days studied in the last 30 days: 2"));
    // The window is not shown in this test, so isVisible would be false in any case; isHidden
    // tells whether the note itself was hidden.
    EXPECT_TRUE(window.Note->isHidden());
}

TEST(ProgressWindowTest, AStoreThatCannotBeReadSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progress.sqlite"));
    {
        // The inner block closes the file, and so writes it out, before the store opens it.
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    ProgressStore store(path.toStdString());
    ProgressWindow window(&store, Course, nullptr);
    window.Refresh(Today);
    EXPECT_FALSE(window.Note->isHidden());
    EXPECT_TRUE(window.Note->text().contains(QStringLiteral("damaged")));
    // The days are drawn even without data, while scores need lessons to show.
    EXPECT_EQ(window.Minutes->Bars().size(), 30u);
    EXPECT_TRUE(window.Scores->Bars().empty());
}

} // namespace
} // namespace qvl
