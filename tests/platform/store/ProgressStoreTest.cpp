/*
 * Checks what a ProgressStore keeps and how it answers queries: listening summed by day, dictation
 * scores averaged by lesson, and reviews picked by due day. Data goes in through the store's own
 * calls and is read back through them, in places by a second store on the same file, so the
 * answers must come from disk. Only the schema version is read directly with SQLite.
 */
#include "ProgressStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qvl {
namespace {

const std::string Course = "/courses/quorvel";

int UserVersion(const std::string& path) {
    sqlite3* db = nullptr;
    // Without the create flag a missing file stays missing, and the function then returns -1
    // instead of reading a version from a new, empty database.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr);
    const int version = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : -1;
    // The statement must go first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(read);
    sqlite3_close(db);
    return version;
}

// Everything follows from the arguments, so two calls with the same ones give equal items and a
// test can rebuild what it expects. Sentence 3 due on 98 runs from 3000 to 3900, with 96 and 98 as
// the last two card values.
ReviewItem Item(int book, int lesson, int sentence, int64_t due) {
    ReviewItem item;
    item.Lesson = {Course, book, lesson};
    item.Sentence = sentence;
    item.StartMs = 1000 * sentence;
    item.EndMs = 1000 * sentence + 900;
    // The quotation marks are multi-byte UTF-8, so comparing items also checks that such text
    // survives storage.
    item.Text = "Sentence \xE2\x80\x9C" + std::to_string(sentence) + "\xE2\x80\x9D.";
    item.Card = {{2.3065, 2.118104}, 1, 0, due - 2, due};
    return item;
}

TEST(ProgressStoreTest, MadeInAMissingFolderAtTheSchemaVersion) {
    TempDir dir;
    const std::string path = dir.File("data/PrjQVL/progress.sqlite");
    {
        ProgressStore store(path);
        EXPECT_TRUE(store.Readable());
        EXPECT_EQ(store.Problem(), StoreProblem::None) << store.Detail();
    }
    // Read after the store's block has ended, through a separate connection, so it is the version
    // in the file itself.
    EXPECT_EQ(UserVersion(path), ProgressStore::SchemaVersion);
    ProgressStore again(path); // opening it again migrates nothing and loses nothing
    EXPECT_EQ(again.Problem(), StoreProblem::None) << again.Detail();
}

TEST(ProgressStoreTest, KeepsWhatWasDonePerCourseAndLesson) {
    TempDir dir;
    const std::string path = dir.File("progress.sqlite");
    {
        ProgressStore store(path);
        ASSERT_TRUE(store.AddListening({Course, 2, 3}, 20000, 60000));
        ASSERT_TRUE(store.AddListening({Course, 2, 3}, 20000, 30000));
        ASSERT_TRUE(store.AddListening({Course, 2, 4}, 20000, 10000));
        ASSERT_TRUE(store.AddListening({Course, 2, 4}, 20002, 5000));
        // Same book and lesson numbers under another course, on a day of its own: if courses were
        // mixed, day 20001 would appear in the results below.
        ASSERT_TRUE(store.AddListening({"/courses/other", 2, 3}, 20001, 99000));
        ASSERT_TRUE(store.AddDictation({Course, 2, 3}, {0, 0, 900, 1700000000, "hello", 50, 1}));
        ASSERT_TRUE(store.AddDictation({Course, 2, 3}, {1, 1000, 1900, 1700000060,
                                                        "caf\xC3\xA9 don't", 100, 0}));
        ASSERT_TRUE(store.AddDictation({Course, 1, 7}, {0, 0, 900, 1700000100, "", 0, 0}));
        ASSERT_TRUE(store.AddPractice({Course, 2, 3}, 1, 1700000200, PracticeKind::Drill, 3));
        ASSERT_TRUE(store.AddPractice({Course, 2, 3}, 1, 1700000300, PracticeKind::Take, 1));
    }
    ProgressStore store(path); // a later run
    // Day 20000 adds up over both lessons: 60000 + 30000 + 10000 = 100000. Day 20001 has no entry
    // at all, rather than one with zero.
    EXPECT_EQ(store.Listening(Course, 20000, 20002),
              (std::vector<DayListening>{{20000, 100000}, {20002, 5000}}));
    EXPECT_EQ(store.Listening(Course, 20001, 20001), std::vector<DayListening>{});
    EXPECT_EQ(store.Listening("/courses/none", 0, 99999), std::vector<DayListening>{});
    // Lesson 3 of book 2 averages (50 + 100) / 2 = 75. Book 1 comes first although it was added
    // last, and its empty answer still counts as one dictation scoring 0.
    EXPECT_EQ(store.DictationScores(Course),
              (std::vector<LessonScores>{{1, 7, 1, 0.0}, {2, 3, 2, 75.0}}));
    const auto dictations = store.Dictations({Course, 2, 3});
    ASSERT_EQ(dictations.size(), 2u);
    EXPECT_EQ(dictations[1].Typed, "caf\xC3\xA9 don't");
    EXPECT_EQ(dictations[1].StartMs, 1000);
    EXPECT_EQ(dictations[1].AtSeconds, 1700000060);
    EXPECT_EQ(dictations[0].Hints, 1);
    EXPECT_EQ(store.Problem(), StoreProblem::None) << store.Detail();
}

TEST(ProgressStoreTest, ReviewsDueAcrossLessonsLongestOverdueFirst) {
    TempDir dir;
    ProgressStore store(dir.File("progress.sqlite"));
    ASSERT_TRUE(store.SaveReview(Item(2, 5, 1, 100)));
    ASSERT_TRUE(store.SaveReview(Item(1, 9, 3, 98)));
    ASSERT_TRUE(store.SaveReview(Item(2, 5, 0, 101)));
    ASSERT_TRUE(store.SaveReview(Item(2, 1, 4, 100)));
    ReviewItem other = Item(1, 1, 1, 50);
    other.Lesson.Course = "/courses/other";
    ASSERT_TRUE(store.SaveReview(other));

    // The limit is inclusive: 98 and both items due on 100 are returned, 101 is not, and neither
    // is the other course's 50. The two that tie on 100 come in lesson order, 1 before 5, although
    // 5 was saved first.
    const auto due = store.DueReviews(Course, 100);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0], Item(1, 9, 3, 98));
    EXPECT_EQ(due[1].Lesson, (LessonPlace{Course, 2, 1}));
    EXPECT_EQ(due[2].Lesson, (LessonPlace{Course, 2, 5}));
    EXPECT_EQ(store.DueReviews(Course, 97).size(), 0u);

    // Reviewed again: the same item, rescheduled, not a second one.
    ReviewItem later = Item(1, 9, 3, 120);
    later.Card.Reviews = 2;
    ASSERT_TRUE(store.SaveReview(later));
    EXPECT_EQ(store.Review({Course, 1, 9}, 3), later);
    // Three were due before; the rescheduled one now waits until 120, which leaves two.
    EXPECT_EQ(store.DueReviews(Course, 100).size(), 2u);
    EXPECT_EQ(store.Review({Course, 1, 9}, 4), std::nullopt);
}

TEST(ProgressStoreTest, TwoProgramsSeeEachOthersWork) {
    TempDir dir;
    const std::string path = dir.File("progress.sqlite");
    ProgressStore first(path);
    // Both are open before anything is written, so neither can rely on what it read when opening.
    ProgressStore second(path);
    ASSERT_TRUE(first.AddListening({Course, 1, 1}, 5, 1000));
    ASSERT_TRUE(second.AddListening({Course, 1, 1}, 5, 2000));
    ASSERT_TRUE(second.SaveReview(Item(1, 1, 0, 7)));
    // 1000 + 2000 = 3000: the second store added to the first one's row instead of overwriting it,
    // and the first sees the result without reopening.
    EXPECT_EQ(first.Listening(Course, 5, 5), (std::vector<DayListening>{{5, 3000}}));
    EXPECT_EQ(first.DueReviews(Course, 7).size(), 1u);
}

} // namespace
} // namespace qvl
