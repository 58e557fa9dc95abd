/*
 * Finds the sentence playing at a given time by binary search and steps from it to a neighbour;
 * the sentences must be sorted by start.
 */
#include "SentenceSteps.h"

#include <algorithm>

namespace qvl {

int SentenceAt(const std::vector<MsSpan>& sentences, int32_t ms) {
    const auto after = std::upper_bound(sentences.begin(), sentences.end(), ms,
                                        [](int32_t t, const MsSpan& s) { return t < s.StartMs; });
    // With starts 0, 1000 and 2000, ms 1000 finds index 2 as the first later start, so the result
    // is 1.
    return static_cast<int>(after - sentences.begin()) - 1;
}

int SentenceStepTarget(const std::vector<MsSpan>& sentences, int32_t ms, SentenceStep step) {
    const int count = static_cast<int>(sentences.size());
    if (count == 0) {
        return -1;
    }
    const int at = SentenceAt(sentences, ms);
    switch (step) {
    case SentenceStep::Previous:
        return at >= 1 ? at - 1 : -1;
    case SentenceStep::Repeat:
        return std::max(at, 0);
    case SentenceStep::Next:
        return at + 1 < count ? at + 1 : -1;
    }
    return -1;
}

} // namespace qvl
