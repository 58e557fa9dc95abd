#pragma once
#include "VoiceLevels.h"

#include <cstddef>
#include <cstdint>

namespace qvl {

// Builds one part of a file's levels from its frames, fed in order. A part owns the
// peak entries that start in [firstFrame, endFrame) and the 10 ms entries that start
// there, so parts decoded side by side write disjoint entries and together give what
// one straight pass gives. firstFrame is a multiple of VoiceLevels::PeakFrames; the
// levels' vectors are already sized for the whole file.
class LevelAccumulator {
  public:
    LevelAccumulator(VoiceLevels& levels, int64_t firstFrame, int64_t endFrame);

    // Where feeding starts and where it may stop: a part's last 10 ms entry can reach
    // a little past its end.
    int64_t FirstFrame() const { return firstFrame_; }
    int64_t FramesNeededEnd() const { return neededEnd_; }
    bool Complete() const { return frame_ >= neededEnd_; }

    // Frames interleaved with this many channels, mixed to one by their mean.
    void Add(const float* interleaved, std::size_t frames, int channels);

  private:
    void EndPeak();
    void EndRms();

    VoiceLevels& levels_;
    int64_t firstFrame_;
    int64_t endFrame_;
    int64_t neededEnd_;
    int64_t frame_;
    float min_ = 0.0F;
    float max_ = 0.0F;
    int64_t rmsIndex_;      // the 10 ms entry being summed
    int64_t rmsStart_;      // its first frame
    int64_t rmsEnd_;        // the next one's first frame
    int64_t rmsLastIndex_;  // one past the part's last 10 ms entry
    double sumSquares_ = 0.0;
};

// The whole levels of mono sound held in memory (a take), in one pass.
VoiceLevels LevelsOf(const float* mono, std::size_t frames, int32_t sampleRate);

} // namespace qvl
