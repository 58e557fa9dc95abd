#include "VoiceLevels.h"

#include <algorithm>

namespace qvl {

int64_t PeakCount(int64_t frames) {
    return (frames + VoiceLevels::PeakFrames - 1) / VoiceLevels::PeakFrames;
}

int64_t CoarseCount(int64_t frames) {
    return (frames + VoiceLevels::CoarseFrames - 1) / VoiceLevels::CoarseFrames;
}

int64_t RmsFirstFrame(int64_t index, int32_t sampleRate) {
    return index * sampleRate / (1000 / VoiceLevels::RmsMs);
}

int64_t RmsCount(int64_t frames, int32_t sampleRate) {
    if (sampleRate <= 0 || frames <= 0) {
        return 0;
    }
    // The smallest count whose next entry would start at or past the end.
    int64_t count = frames * (1000 / VoiceLevels::RmsMs) / sampleRate;
    while (RmsFirstFrame(count, sampleRate) < frames) {
        ++count;
    }
    return count;
}

VoiceLevels SizedLevels(int64_t frames, int32_t sampleRate) {
    VoiceLevels levels;
    levels.SampleRate = sampleRate;
    levels.Frames = frames;
    levels.PeakMin.assign(static_cast<std::size_t>(PeakCount(frames)), 0.0F);
    levels.PeakMax.assign(levels.PeakMin.size(), 0.0F);
    levels.Rms10ms.assign(static_cast<std::size_t>(RmsCount(frames, sampleRate)), 0.0F);
    return levels;
}

void FillCoarse(VoiceLevels& levels) {
    constexpr std::size_t per = VoiceLevels::CoarseFrames / VoiceLevels::PeakFrames;
    const std::size_t count = (levels.PeakMin.size() + per - 1) / per;
    levels.CoarseMin.assign(count, 0.0F);
    levels.CoarseMax.assign(count, 0.0F);
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t from = c * per;
        const std::size_t to = std::min(from + per, levels.PeakMin.size());
        levels.CoarseMin[c] = *std::min_element(levels.PeakMin.begin() + from, levels.PeakMin.begin() + to);
        levels.CoarseMax[c] = *std::max_element(levels.PeakMax.begin() + from, levels.PeakMax.begin() + to);
    }
}

std::size_t MemoryBytes(const VoiceLevels& levels) {
    return sizeof(float) * (levels.PeakMin.capacity() + levels.PeakMax.capacity() +
                            levels.CoarseMin.capacity() + levels.CoarseMax.capacity() +
                            levels.Rms10ms.capacity()) +
           sizeof(levels);
}

} // namespace qvl
