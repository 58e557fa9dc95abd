#pragma once
#include <array>
#include <cstdint>

namespace qvl {

// How well a sentence was recalled, as the learner grades a listen.
enum class RecallGrade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The memory model of one review item: how many days until recall falls to 90 %, and how
// hard it is (1 to 10).
struct MemoryState {
    double Stability = 0.0;
    double Difficulty = 0.0;
    bool operator==(const MemoryState&) const = default;
};

// One sentence under review, in days of the learner's calendar.
struct ReviewCard {
    MemoryState Memory;
    int Reviews = 0; // 0: never reviewed, Memory means nothing yet
    int Lapses = 0;  // reviews graded Again after the first
    int64_t LastDay = 0;
    int64_t DueDay = 0;
    bool operator==(const ReviewCard&) const = default;
};

// The FSRS-6 memory model with its published default parameters, scheduling in whole
// days without random spread, so that a review is the same on every machine. A second
// review on the same day takes the model's same-day stability.
class ReviewSchedule {
  public:
    using Weights = std::array<double, 21>;
    static const Weights& DefaultWeights();

    explicit ReviewSchedule(const Weights& weights = DefaultWeights(),
                            double desiredRetention = 0.9, int maximumInterval = 36500);

    // The chance of recall elapsedDays after a review that left this stability.
    double Retrievability(double stability, double elapsedDays) const;
    MemoryState FirstState(RecallGrade grade) const;
    MemoryState NextState(const MemoryState& memory, double elapsedDays, RecallGrade grade) const;
    // Days until the next review: at least one, at most the maximum interval.
    int IntervalDays(double stability) const;

    ReviewCard Review(const ReviewCard& card, RecallGrade grade, int64_t today) const;

  private:
    double InitialDifficulty(RecallGrade grade) const;
    double NextDifficulty(double difficulty, RecallGrade grade) const;

    Weights w_;
    double retention_;
    int maximumInterval_;
    double decay_;
    double factor_;
};

// The grade a dictation earns: all right without a hint is easy, a pass is good, most of
// it right is hard, less is forgotten. A hint keeps a line from being easy.
RecallGrade GradeForDictation(int percent, int hints);

} // namespace qvl
