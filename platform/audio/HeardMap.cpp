/*
 * Maps a count of heard output frames to a place in the file, by running on from the latest anchor
 * that count has reached.
 */
#include "HeardMap.h"

#include <cmath>

namespace qvl {

void HeardMap::Reset(const Anchor& first)
{
    std::lock_guard lock(mutex_);
    anchors_.assign(1, first);
}

void HeardMap::Add(const Anchor& anchor)
{
    std::lock_guard lock(mutex_);
    if (!anchors_.empty() && anchors_.back().Delivered >= anchor.Delivered)
        anchors_.back() = anchor;
    else
        anchors_.push_back(anchor);
}

HeardMap::Point HeardMap::At(int64_t heard) const
{
    std::lock_guard lock(mutex_);
    // One anchor is kept whatever the count, so front() is valid.
    while (anchors_.size() > 1 && anchors_[1].Delivered <= heard)
        anchors_.pop_front();
    const Anchor& a = anchors_.front();
    // With Delivered 1000, FileFrame 5000 and Rate 0.5, heard 1300 gives 5150.
    const int64_t past = heard > a.Delivered ? heard - a.Delivered : 0;
    return {a.FileFrame + int64_t(std::floor(double(past) * a.Rate)), a.Pass, a.Gap};
}

} // namespace qvl
