/*
 * Turns a graded review into a new memory state and due day. Review starts a new card with
 * FirstState and moves an old one on through NextState, which on a later day asks Retrievability
 * how likely recall still was. IntervalDays then runs the same curve backwards to find the next
 * day. The constructor fixes the curve's shape, and the const methods only read it.
 */
#include "ReviewSchedule.h"

#include "WordCompare.h"

#include <algorithm>
#include <cmath>

namespace qvl {
namespace {

// Above zero, because stability is divided by and raised to negative powers.
constexpr double MinStability = 0.001;
constexpr double MinDifficulty = 1.0;
constexpr double MaxDifficulty = 10.0;

double Grade(RecallGrade grade) { return static_cast<double>(grade); }

double ClampDifficulty(double d) { return std::clamp(d, MinDifficulty, MaxDifficulty); }

} // namespace

const ReviewSchedule::Weights& ReviewSchedule::DefaultWeights() {
    // FSRS-6 defaults, as the FSRS project publishes them (fsrs-rs and py-fsrs 6).
    static const Weights weights{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                 0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return weights;
}

// factor_ is set so that recall is 0.9 when the elapsed days equal the stability; the default
// weights give about 0.98.
ReviewSchedule::ReviewSchedule(const Weights& weights, double desiredRetention,
                               int maximumInterval)
    : w_(weights), retention_(desiredRetention), maximumInterval_(maximumInterval),
      decay_(-weights[20]), factor_(std::pow(0.9, 1.0 / -weights[20]) - 1.0) {}

double ReviewSchedule::Retrievability(double stability, double elapsedDays) const {
    return std::pow(1.0 + factor_ * std::max(elapsedDays, 0.0) / stability, decay_);
}

// Not clamped: by default Easy gives about -4.77, which FirstState raises to 1 but NextDifficulty
// uses as it is.
double ReviewSchedule::InitialDifficulty(RecallGrade grade) const {
    return w_[4] - std::exp(w_[5] * (Grade(grade) - 1.0)) + 1.0;
}

MemoryState ReviewSchedule::FirstState(RecallGrade grade) const {
    return {std::max(w_[static_cast<int>(grade) - 1], MinStability),
            ClampDifficulty(InitialDifficulty(grade))};
}

double ReviewSchedule::NextDifficulty(double difficulty, RecallGrade grade) const {
    const double delta = -w_[6] * (Grade(grade) - 3.0);
    // The change shrinks as difficulty nears 10: by default, Again at 5 adds 6.04 * 5 / 9, about
    // 3.35.
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // Mean reversion towards the difficulty of a first "easy".
    return ClampDifficulty(w_[7] * InitialDifficulty(RecallGrade::Easy) + (1.0 - w_[7]) * damped);
}

MemoryState ReviewSchedule::NextState(const MemoryState& memory, double elapsedDays,
                                      RecallGrade grade) const {
    const double s = memory.Stability;
    const double d = memory.Difficulty;
    double next = 0.0;
    // Also taken for a negative day count, so a calendar set back counts as the same day.
    if (elapsedDays < 1.0) {
        double growth = std::exp(w_[17] * (Grade(grade) - 3.0 + w_[18])) * std::pow(s, -w_[19]);
        if (grade >= RecallGrade::Good) {
            growth = std::max(growth, 1.0);
        }
        next = s * growth;
    } else {
        const double r = Retrievability(s, elapsedDays);
        if (grade == RecallGrade::Again) {
            const double longTerm = w_[11] * std::pow(d, -w_[12]) *
                                    (std::pow(s + 1.0, w_[13]) - 1.0) *
                                    std::exp((1.0 - r) * w_[14]);
            // Caps the stability after a lapse, by default at about 95 % of the old one.
            const double shortTerm = s / std::exp(w_[17] * w_[18]);
            next = std::min(longTerm, shortTerm);
        } else {
            const double hardPenalty = grade == RecallGrade::Hard ? w_[15] : 1.0;
            const double easyBonus = grade == RecallGrade::Easy ? w_[16] : 1.0;
            next = s * (1.0 + std::exp(w_[8]) * (11.0 - d) * std::pow(s, -w_[9]) *
                                  (std::exp((1.0 - r) * w_[10]) - 1.0) * hardPenalty *
                                  easyBonus);
        }
    }
    return {std::max(next, MinStability), NextDifficulty(d, grade)};
}

int ReviewSchedule::IntervalDays(double stability) const {
    // Solves Retrievability for the days at which recall falls to retention_. At 0.9 the factor
    // cancels out, so a stability of 2.3065 gives 2 days.
    const double days = stability / factor_ * (std::pow(retention_, 1.0 / decay_) - 1.0);
    const double rounded = std::round(days);
    // Clamped while still a double, so a huge value cannot overflow the int.
    return static_cast<int>(std::clamp(rounded, 1.0, static_cast<double>(maximumInterval_)));
}

ReviewCard ReviewSchedule::Review(const ReviewCard& card, RecallGrade grade,
                                  int64_t today) const {
    ReviewCard next = card;
    if (card.Reviews == 0) {
        next.Memory = FirstState(grade);
    } else {
        next.Memory =
            NextState(card.Memory, static_cast<double>(today - card.LastDay), grade);
        if (grade == RecallGrade::Again) {
            ++next.Lapses;
        }
    }
    ++next.Reviews;
    next.LastDay = today;
    next.DueDay = today + IntervalDays(next.Memory.Stability);
    return next;
}

// Tested from the top down: 100 with a hint goes on to the pass test, and Hard covers 60 up to
// PassingPercent.
RecallGrade GradeForDictation(int percent, int hints) {
    if (percent >= 100 && hints == 0) {
        return RecallGrade::Easy;
    }
    if (percent >= PassingPercent) {
        return RecallGrade::Good;
    }
    if (percent >= 60) {
        return RecallGrade::Hard;
    }
    return RecallGrade::Again;
}

} // namespace qvl
