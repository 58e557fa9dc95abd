#pragma once
#include "ReviewSchedule.h"
#include "StoreProblem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace qvl {

// A lesson of a course, the course named by its folder.
struct LessonPlace {
    std::string Course;
    int Book = 0;
    int Lesson = 0;
    bool operator==(const LessonPlace&) const = default;
};

struct DictationRecord {
    int Sentence = 0;
    int32_t StartMs = 0;
    int32_t EndMs = 0;
    int64_t AtSeconds = 0; // since the epoch
    std::string Typed;     // UTF-8
    int Percent = 0;
    int Hints = 0;
};

// A sentence under review: where it lies, what it says, and its schedule.
struct ReviewItem {
    LessonPlace Lesson;
    int Sentence = 0;
    int32_t StartMs = 0;
    int32_t EndMs = 0;
    std::string Text; // UTF-8, as it was when the sentence came under review
    ReviewCard Card;
    bool operator==(const ReviewItem&) const = default;
};

struct DayListening {
    int64_t Day = 0;
    int64_t ListenedMs = 0;
    bool operator==(const DayListening&) const = default;
};

struct LessonScores {
    int Book = 0;
    int Lesson = 0;
    int Dictations = 0;
    double MeanPercent = 0.0;
    bool operator==(const LessonScores&) const = default;
};

enum class PracticeKind { Drill, Take };

// What the learner has done, kept in a SQLite database of their own. Every change is one
// transaction; a second program on the same file waits up to the busy timeout. Nothing
// here raises: a store that cannot be opened, read or written says why in Problem() and
// leaves the learner's work in the program untouched; a failed write is tried again at the
// next one.
class ProgressStore {
  public:
    static constexpr int SchemaVersion = 1;

    explicit ProgressStore(std::string path, int busyTimeoutMs = 2000);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    const std::string& Path() const { return path_; }
    bool Readable() const { return db_ != nullptr; }
    // The problem of the last call (None when it went well), and the database's reason.
    StoreProblem Problem() const { return problem_; }
    const std::string& Detail() const { return detail_; }

    bool AddListening(const LessonPlace& lesson, int64_t day, int64_t listenedMs);
    bool AddDictation(const LessonPlace& lesson, const DictationRecord& dictation);
    bool AddPractice(const LessonPlace& lesson, int sentence, int64_t atSeconds,
                     PracticeKind kind, int count);
    bool SaveReview(const ReviewItem& item);

    std::optional<ReviewItem> Review(const LessonPlace& lesson, int sentence);
    // Due on or before today, across the course's lessons, the longest overdue first.
    std::vector<ReviewItem> DueReviews(const std::string& course, int64_t today);
    std::vector<DayListening> Listening(const std::string& course, int64_t fromDay,
                                        int64_t toDay);
    std::vector<LessonScores> DictationScores(const std::string& course);
    std::vector<DictationRecord> Dictations(const LessonPlace& lesson);

  private:
    void Open(int busyTimeoutMs);
    void Migrate();
    bool Guard(const std::function<void()>& work);
    bool Write(const std::function<void()>& work);
    int64_t CourseId(const std::string& course, bool create);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool upToDate_ = false;
    StoreProblem problem_ = StoreProblem::None;
    std::string detail_;
};

} // namespace qvl
