/*
 * Keeps study progress in an SQLite database: listening time, dictations, practice and review
 * cards. The constructor opens the file and migrates its schema; if that leaves nothing usable,
 * db_ is null and later calls return false or empty results. Writes go through Write, which wraps
 * them in one transaction, and both reads and writes go through Guard, which turns exceptions into
 * problem_ and detail_. Folder names are mapped to row ids by CourseId, which adds a course only
 * during a write.
 */
#include "ProgressStore.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

#include <filesystem>

namespace qvl {
namespace {

// The schema, one step per version; a step never changes once a program has shipped it.
const char* const Migrations[] = {
    // 1
    "CREATE TABLE course(id INTEGER PRIMARY KEY, folder TEXT NOT NULL UNIQUE);"
    "CREATE TABLE study(course INTEGER NOT NULL REFERENCES course(id), book INTEGER NOT NULL,"
    "  lesson INTEGER NOT NULL, day INTEGER NOT NULL, listened_ms INTEGER NOT NULL,"
    "  PRIMARY KEY(course, book, lesson, day));"
    "CREATE TABLE dictation(id INTEGER PRIMARY KEY, course INTEGER NOT NULL REFERENCES course(id),"
    "  book INTEGER NOT NULL, lesson INTEGER NOT NULL, sentence INTEGER NOT NULL,"
    "  start_ms INTEGER NOT NULL, end_ms INTEGER NOT NULL, at INTEGER NOT NULL,"
    "  typed TEXT NOT NULL, percent INTEGER NOT NULL, hints INTEGER NOT NULL);"
    "CREATE INDEX dictation_lesson ON dictation(course, book, lesson);"
    "CREATE TABLE practice(id INTEGER PRIMARY KEY, course INTEGER NOT NULL REFERENCES course(id),"
    "  book INTEGER NOT NULL, lesson INTEGER NOT NULL, sentence INTEGER NOT NULL,"
    "  at INTEGER NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('drill', 'take')),"
    "  count INTEGER NOT NULL);"
    "CREATE TABLE review(course INTEGER NOT NULL REFERENCES course(id), book INTEGER NOT NULL,"
    "  lesson INTEGER NOT NULL, sentence INTEGER NOT NULL, start_ms INTEGER NOT NULL,"
    "  end_ms INTEGER NOT NULL, text TEXT NOT NULL, stability REAL NOT NULL,"
    "  difficulty REAL NOT NULL, reviews INTEGER NOT NULL, lapses INTEGER NOT NULL,"
    "  last_day INTEGER NOT NULL, due_day INTEGER NOT NULL,"
    "  PRIMARY KEY(course, book, lesson, sentence));"
    "CREATE INDEX review_due ON review(course, due_day);",
};
// A step added without raising SchemaVersion, or the reverse, does not compile; Migrate relies on
// this when it indexes the array.
static_assert(std::size(Migrations) == ProgressStore::SchemaVersion);

// ReadReview reads these columns by position, so the two must change together. The closing space
// matters, because callers append their WHERE directly.
constexpr const char* ReviewColumns =
    "SELECT book, lesson, sentence, start_ms, end_ms, text, stability, difficulty, reviews,"
    " lapses, last_day, due_day FROM review ";

// Needs a statement standing on a row, that is, after Step returned true. The query does not
// select the course folder, so the caller passes it in.
ReviewItem ReadReview(const SqliteStatement& row, const std::string& course) {
    ReviewItem item;
    item.Lesson = {course, static_cast<int>(row.Integer(0)), static_cast<int>(row.Integer(1))};
    item.Sentence = static_cast<int>(row.Integer(2));
    item.StartMs = static_cast<int32_t>(row.Integer(3));
    item.EndMs = static_cast<int32_t>(row.Integer(4));
    item.Text = row.Text(5);
    item.Card.Memory = {row.Real(6), row.Real(7)};
    item.Card.Reviews = static_cast<int>(row.Integer(8));
    item.Card.Lapses = static_cast<int>(row.Integer(9));
    item.Card.LastDay = row.Integer(10);
    item.Card.DueDay = row.Integer(11);
    return item;
}

} // namespace

ProgressStore::ProgressStore(std::string path, int busyTimeoutMs) : path_(std::move(path)) {
    // Guard catches failures here, so a store that cannot be opened still gives a constructed
    // object with its problem recorded.
    Guard([&] { Open(busyTimeoutMs); });
    // A read-only store of this version can still be read; nothing else that failed can.
    if (problem_ != StoreProblem::None && !(problem_ == StoreProblem::ReadOnly && upToDate_)) {
        // With db_ null, later calls skip Guard and so leave the recorded problem in place.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

ProgressStore::~ProgressStore() { sqlite3_close(db_); }

void ProgressStore::Open(int busyTimeoutMs) {
    std::error_code ignored;
    // An error here is ignored because the open that follows fails too if the folder is really
    // missing.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
    // SQLite usually hands out a handle even when the open fails, and it must be closed before the
    // second try overwrites db_. SQLite may also open a write-protected file read-only and report
    // success, which is why Migrate asks about that separately.
    if (code != SQLITE_OK) {
        // A file that is there but cannot be written can still be read.
        sqlite3_close(db_);
        db_ = nullptr;
        code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (code != SQLITE_OK) {
            // The message comes from the code and not the handle, which may be null at this point.
            throw StoreFailure(StoreProblem::CannotOpen, sqlite3_errstr(code));
        }
    }
    sqlite3_extended_result_codes(db_, 1);
    // Has to be set before Migrate, whose BEGIN IMMEDIATE may have to wait for another program's
    // lock.
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    Migrate();
}

void ProgressStore::Migrate() {
    // Reads the version from the file on each call, so a step committed by another program is
    // seen. A new database file reports 0.
    const auto version = [&] {
        SqliteStatement read(db_, "PRAGMA user_version");
        read.Step();
        return static_cast<int>(read.Integer(0));
    };
    // A schema from a later program is refused before anything is written to it.
    if (version() > SchemaVersion) {
        throw StoreFailure(StoreProblem::Newer, "schema version " + std::to_string(version()));
    }
    if (version() < SchemaVersion) {
        // upToDate_ is still false here, so the constructor closes the store: its tables may not
        // match the queries.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            throw StoreFailure(StoreProblem::ReadOnly, "the store cannot be brought up to date");
        }
        // IMMEDIATE takes the write lock at once, so the version read inside the transaction
        // cannot change before the commit.
        ExecuteSql(db_, "BEGIN IMMEDIATE");
        try {
            // Another program may have migrated while this one waited for the lock.
            for (int step = version(); step < SchemaVersion; ++step) {
                // Step n brings version n to n + 1: a new file at 0 runs Migrations[0] and is then
                // marked 1. The version is part of the transaction, so a rollback undoes it
                // together with the tables.
                ExecuteSql(db_, Migrations[step]);
                ExecuteSql(db_, ("PRAGMA user_version = " + std::to_string(step + 1)).c_str());
            }
            ExecuteSql(db_, "COMMIT");
        } catch (...) {
            // The result is ignored so that the first exception, not a failed rollback, is what
            // reaches Guard.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // Set before the read-only check throws: the constructor needs both facts to keep such a store
    // open for reading.
    upToDate_ = true;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        throw StoreFailure(StoreProblem::ReadOnly, "the store is read-only");
    }
}

// Runs work and records the outcome, so problem_ and detail_ always describe the latest guarded
// call, and a success clears an earlier failure. StoreFailure keeps its own problem kind; other
// standard exceptions become Failed.
bool ProgressStore::Guard(const std::function<void()>& work) {
    try {
        work();
        problem_ = StoreProblem::None;
        detail_.clear();
        return true;
    } catch (const StoreFailure& failure) {
        problem_ = failure.Problem();
        detail_ = failure.what();
    } catch (const std::exception& failure) {
        problem_ = StoreProblem::Failed;
        detail_ = failure.what();
    }
    return false;
}

// Runs work in a single transaction, so a course row added by CourseId and the record that refers
// to it are stored together or not at all. work must not call another writing method, since SQLite
// refuses a BEGIN inside a transaction.
bool ProgressStore::Write(const std::function<void()>& work) {
    if (db_ == nullptr) {
        return false; // the problem of the open stands
    }
    return Guard([&] {
        // Taking the write lock up front puts the wait for another program here, before work has
        // run.
        ExecuteSql(db_, "BEGIN IMMEDIATE");
        try {
            work();
            ExecuteSql(db_, "COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    });
}

// Returns the row id of a course folder. With create set, the insert does nothing if the folder is
// already there, and the SELECT finds the id in both cases. Without it an unknown course gives -1,
// which matches no row because SQLite numbers these from 1, so readers get an empty result and not
// an error.
int64_t ProgressStore::CourseId(const std::string& course, bool create) {
    if (create) {
        SqliteStatement(db_, "INSERT OR IGNORE INTO course(folder) VALUES(?)").Bind(1, course).Run();
    }
    SqliteStatement find(db_, "SELECT id FROM course WHERE folder = ?");
    find.Bind(1, course);
    return find.Step() ? find.Integer(0) : -1;
}

// Adds to the day's total for the lesson: 60000 ms and later 30000 ms on the same day leave one
// row with 90000. The conflict is on the primary key of course, book, lesson and day.
bool ProgressStore::AddListening(const LessonPlace& lesson, int64_t day, int64_t listenedMs) {
    return Write([&] {
        SqliteStatement(db_, "INSERT INTO study(course, book, lesson, day, listened_ms)"
                             " VALUES(?, ?, ?, ?, ?) ON CONFLICT DO UPDATE"
                             " SET listened_ms = listened_ms + excluded.listened_ms")
            .Bind(1, CourseId(lesson.Course, true))
            .Bind(2, lesson.Book)
            .Bind(3, lesson.Lesson)
            .Bind(4, day)
            .Bind(5, listenedMs)
            .Run();
    });
}

// Adds a row on each call, so repeated tries at one sentence are all kept and all count in
// DictationScores.
bool ProgressStore::AddDictation(const LessonPlace& lesson, const DictationRecord& dictation) {
    return Write([&] {
        SqliteStatement(db_, "INSERT INTO dictation(course, book, lesson, sentence, start_ms,"
                             " end_ms, at, typed, percent, hints) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, CourseId(lesson.Course, true))
            .Bind(2, lesson.Book)
            .Bind(3, lesson.Lesson)
            .Bind(4, dictation.Sentence)
            .Bind(5, dictation.StartMs)
            .Bind(6, dictation.EndMs)
            .Bind(7, dictation.AtSeconds)
            .Bind(8, dictation.Typed)
            .Bind(9, dictation.Percent)
            .Bind(10, dictation.Hints)
            .Run();
    });
}

// The kind is stored as one of the two words the table's CHECK accepts, and anything but Drill
// becomes 'take'. Another kind would need a schema step as well as a change here.
bool ProgressStore::AddPractice(const LessonPlace& lesson, int sentence, int64_t atSeconds,
                                PracticeKind kind, int count) {
    return Write([&] {
        SqliteStatement(db_, "INSERT INTO practice(course, book, lesson, sentence, at, kind, count)"
                             " VALUES(?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, CourseId(lesson.Course, true))
            .Bind(2, lesson.Book)
            .Bind(3, lesson.Lesson)
            .Bind(4, sentence)
            .Bind(5, atSeconds)
            .Bind(6, kind == PracticeKind::Drill ? "drill" : "take")
            .Bind(7, count)
            .Run();
    });
}

// Replaces the whole row for this course, book, lesson and sentence. Counters are overwritten, not
// added to, so the item must carry the complete card.
bool ProgressStore::SaveReview(const ReviewItem& item) {
    return Write([&] {
        SqliteStatement(db_, "INSERT OR REPLACE INTO review(course, book, lesson, sentence,"
                             " start_ms, end_ms, text, stability, difficulty, reviews, lapses,"
                             " last_day, due_day) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, CourseId(item.Lesson.Course, true))
            .Bind(2, item.Lesson.Book)
            .Bind(3, item.Lesson.Lesson)
            .Bind(4, item.Sentence)
            .Bind(5, item.StartMs)
            .Bind(6, item.EndMs)
            .Bind(7, item.Text)
            .Bind(8, item.Card.Memory.Stability)
            .Bind(9, item.Card.Memory.Difficulty)
            .Bind(10, item.Card.Reviews)
            .Bind(11, item.Card.Lapses)
            .Bind(12, item.Card.LastDay)
            .Bind(13, item.Card.DueDay)
            .Run();
    });
}

// Empty when there is no such card, but also when the store is closed or the read fails. A missing
// card counts as success for Guard, so problem_ tells these cases apart.
std::optional<ReviewItem> ProgressStore::Review(const LessonPlace& lesson, int sentence) {
    std::optional<ReviewItem> item;
    if (db_ != nullptr) {
        Guard([&] {
            SqliteStatement find(db_, std::string(ReviewColumns) +
                                          "WHERE course = ? AND book = ? AND lesson = ?"
                                          " AND sentence = ?");
            find.Bind(1, CourseId(lesson.Course, false))
                .Bind(2, lesson.Book)
                .Bind(3, lesson.Lesson)
                .Bind(4, sentence);
            // The primary key covers the four conditions, so there is at most one row to read.
            if (find.Step()) {
                item = ReadReview(find, lesson.Course);
            }
        });
    }
    return item;
}

// Cards due today or earlier, the longest overdue first, then in lesson order. If reading fails
// midway, the cards read so far are returned and the problem is recorded.
std::vector<ReviewItem> ProgressStore::DueReviews(const std::string& course, int64_t today) {
    std::vector<ReviewItem> items;
    if (db_ != nullptr) {
        Guard([&] {
            SqliteStatement due(db_, std::string(ReviewColumns) +
                                         "WHERE course = ? AND due_day <= ?"
                                         " ORDER BY due_day, book, lesson, sentence");
            due.Bind(1, CourseId(course, false)).Bind(2, today);
            while (due.Step()) {
                items.push_back(ReadReview(due, course));
            }
        });
    }
    return items;
}

// Both end days are included, and the time is summed over all books and lessons of the course.
// Days without a study row are left out, so a caller drawing a calendar has to fill the gaps.
std::vector<DayListening> ProgressStore::Listening(const std::string& course, int64_t fromDay,
                                                   int64_t toDay) {
    std::vector<DayListening> days;
    if (db_ != nullptr) {
        Guard([&] {
            SqliteStatement sum(db_, "SELECT day, SUM(listened_ms) FROM study WHERE course = ?"
                                     " AND day BETWEEN ? AND ? GROUP BY day ORDER BY day");
            sum.Bind(1, CourseId(course, false)).Bind(2, fromDay).Bind(3, toDay);
            while (sum.Step()) {
                days.push_back({sum.Integer(0), sum.Integer(1)});
            }
        });
    }
    return days;
}

// One entry for each lesson with at least one dictation. The mean keeps its fraction: 80 and 91
// percent give a count of 2 and 85.5.
std::vector<LessonScores> ProgressStore::DictationScores(const std::string& course) {
    std::vector<LessonScores> lessons;
    if (db_ != nullptr) {
        Guard([&] {
            SqliteStatement mean(db_, "SELECT book, lesson, COUNT(*), AVG(percent) FROM dictation"
                                      " WHERE course = ? GROUP BY book, lesson"
                                      " ORDER BY book, lesson");
            mean.Bind(1, CourseId(course, false));
            while (mean.Step()) {
                lessons.push_back({static_cast<int>(mean.Integer(0)),
                                   static_cast<int>(mean.Integer(1)),
                                   static_cast<int>(mean.Integer(2)), mean.Real(3)});
            }
        });
    }
    return lessons;
}

// Ordering by id gives the order in which the dictations were added, whatever their recorded times
// say.
std::vector<DictationRecord> ProgressStore::Dictations(const LessonPlace& lesson) {
    std::vector<DictationRecord> records;
    if (db_ != nullptr) {
        Guard([&] {
            SqliteStatement all(db_, "SELECT sentence, start_ms, end_ms, at, typed, percent, hints"
                                     " FROM dictation WHERE course = ? AND book = ? AND lesson = ?"
                                     " ORDER BY id");
            all.Bind(1, CourseId(lesson.Course, false)).Bind(2, lesson.Book).Bind(3, lesson.Lesson);
            while (all.Step()) {
                // Filled by position: the order of the SELECT has to match the order of the fields
                // in DictationRecord.
                records.push_back({static_cast<int>(all.Integer(0)),
                                   static_cast<int32_t>(all.Integer(1)),
                                   static_cast<int32_t>(all.Integer(2)), all.Integer(3),
                                   all.Text(4), static_cast<int>(all.Integer(5)),
                                   static_cast<int>(all.Integer(6))});
            }
        });
    }
    return records;
}

} // namespace qvl
