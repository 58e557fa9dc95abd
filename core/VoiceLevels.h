#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

// What the analysis of a voice file keeps: compact levels of the whole file, the
// channels mixed to one. Every level is of float samples in [-1, 1].
struct VoiceLevels {
    static constexpr int32_t PeakFrames = 256;     // frames per PeakMin/PeakMax entry
    static constexpr int32_t CoarseFrames = 65536; // frames per CoarseMin/CoarseMax entry
    static constexpr int32_t RmsMs = 10;           // milliseconds per Rms10ms entry

    int32_t SampleRate = 0;
    int64_t Frames = 0;                      // the file's length in frames
    std::vector<float> PeakMin, PeakMax;     // per 256 frames; the last entry may be shorter
    std::vector<float> CoarseMin, CoarseMax; // per 65,536 frames
    // Entry i is the RMS of frames [i * rate / 100, (i + 1) * rate / 100): the 10 ms
    // from i * 10 ms on. The last entry may be shorter.
    std::vector<float> Rms10ms;

    int32_t LengthMs() const {
        return SampleRate > 0 ? static_cast<int32_t>(Frames * 1000 / SampleRate) : 0;
    }
    bool operator==(const VoiceLevels&) const = default;
};

// Entry counts for a file of that many frames.
int64_t PeakCount(int64_t frames);
int64_t CoarseCount(int64_t frames);
int64_t RmsCount(int64_t frames, int32_t sampleRate);
// The first frame of 10 ms entry i.
int64_t RmsFirstFrame(int64_t index, int32_t sampleRate);

// Levels of a file of that many frames, every entry but the coarse ones there and zero.
VoiceLevels SizedLevels(int64_t frames, int32_t sampleRate);

// Coarse levels from the peaks: each coarse entry spans 256 peak entries.
void FillCoarse(VoiceLevels& levels);

// Bytes the levels keep in memory.
std::size_t MemoryBytes(const VoiceLevels& levels);

} // namespace qvl
