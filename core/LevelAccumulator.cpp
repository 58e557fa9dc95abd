/*
 * Mixes frames to one channel and folds them into peaks and 10 ms RMS values in the same walk,
 * though their entries differ in length. The constructor fixes which entries a part owns; Add then
 * stores each through EndPeak or EndRms once its last frame is in. The position carries over
 * between calls, so chunks may have any size but must follow on from firstFrame.
 */
#include "LevelAccumulator.h"

#include <algorithm>
#include <cmath>

namespace qvl {

namespace {

// The first 10 ms entry that starts at or after frame.
int64_t FirstRmsAtOrAfter(int64_t frame, int32_t rate) {
    // A first estimate, corrected both ways against RmsFirstFrame. At 44100 Hz, frame 4096 gives
    // 409600 / 44100 = 9, whose entry starts at 3969, so the answer is 10.
    int64_t index = frame * (1000 / VoiceLevels::RmsMs) / rate;
    while (RmsFirstFrame(index, rate) < frame) {
        ++index;
    }
    while (index > 0 && RmsFirstFrame(index - 1, rate) >= frame) {
        --index;
    }
    return index;
}

} // namespace

LevelAccumulator::LevelAccumulator(VoiceLevels& levels, int64_t firstFrame, int64_t endFrame)
    : levels_(levels), firstFrame_(firstFrame), endFrame_(std::min(endFrame, levels.Frames)),
      frame_(firstFrame) {
    const int32_t rate = levels.SampleRate;
    rmsIndex_ = FirstRmsAtOrAfter(firstFrame_, rate);
    rmsLastIndex_ = std::max(rmsIndex_, FirstRmsAtOrAfter(endFrame_, rate));
    rmsStart_ = RmsFirstFrame(rmsIndex_, rate);
    rmsEnd_ = std::min(levels.Frames, RmsFirstFrame(rmsIndex_ + 1, rate));
    neededEnd_ = endFrame_;
    if (rmsLastIndex_ > rmsIndex_) {
        // In the same case a part ending at 4096 owns entry 9, which runs to 4410, so it needs
        // frames up to there unless the file ends first.
        neededEnd_ = std::max(neededEnd_, std::min(levels.Frames, RmsFirstFrame(rmsLastIndex_, rate)));
    }
}

void LevelAccumulator::EndPeak() {
    // frame_ has already moved past the entry's last frame, hence the minus one.
    const auto entry = static_cast<std::size_t>((frame_ - 1) / VoiceLevels::PeakFrames);
    levels_.PeakMin[entry] = min_;
    levels_.PeakMax[entry] = max_;
}

void LevelAccumulator::EndRms() {
    // The file's last entry may be cut short, so the mean is taken over the frames it really has.
    const auto count = static_cast<double>(rmsEnd_ - rmsStart_);
    levels_.Rms10ms[static_cast<std::size_t>(rmsIndex_)] =
        static_cast<float>(std::sqrt(sumSquares_ / count));
    sumSquares_ = 0.0;
    ++rmsIndex_;
    rmsStart_ = rmsEnd_;
    rmsEnd_ = std::min(levels_.Frames, RmsFirstFrame(rmsIndex_ + 1, levels_.SampleRate));
}

void LevelAccumulator::Add(const float* interleaved, std::size_t frames, int channels) {
    const float scale = 1.0F / static_cast<float>(channels);
    for (std::size_t i = 0; i < frames && frame_ < neededEnd_; ++i) {
        float mixed = 0.0F;
        for (int c = 0; c < channels; ++c) {
            mixed += interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        mixed *= scale;
        if (frame_ < endFrame_) {
            if (frame_ % VoiceLevels::PeakFrames == 0) {
                min_ = max_ = mixed;
            } else {
                min_ = std::min(min_, mixed);
                max_ = std::max(max_, mixed);
            }
        }
        // Frames before rmsStart_ belong to an entry that started in the previous part.
        if (rmsIndex_ < rmsLastIndex_ && frame_ >= rmsStart_) {
            sumSquares_ += double{mixed} * double{mixed};
        }
        ++frame_;
        // Past endFrame_ only the last RMS entry is still being filled; peaks there are another
        // part's. Reaching endFrame_ also closes a peak entry that is not full.
        if (frame_ <= endFrame_ &&
            (frame_ % VoiceLevels::PeakFrames == 0 || frame_ == endFrame_)) {
            EndPeak();
        }
        if (rmsIndex_ < rmsLastIndex_ && frame_ == rmsEnd_) {
            EndRms();
        }
    }
}

VoiceLevels LevelsOf(const float* mono, std::size_t frames, int32_t sampleRate) {
    VoiceLevels levels = SizedLevels(static_cast<int64_t>(frames), sampleRate);
    if (frames > 0) {
        LevelAccumulator(levels, 0, levels.Frames).Add(mono, frames, 1);
    }
    FillCoarse(levels);
    return levels;
}

} // namespace qvl
