#pragma once
#include "FrameReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The benchmarks use it too, so it needs nothing of the test framework.
namespace qvl::test {

// A voice file whose left sample is its own frame number and whose right sample is 1:
// in what a listener hears, left / right tells which frame of the file sounded and right
// its gain, so a map built on frames delivered rather than heard cannot pass.
class FrameNumberReader final : public FrameReader {
public:
    explicit FrameNumberReader(int64_t length, int rate = 44100) : length_(length), rate_(rate) {}
    AudioFormat Format() const override { return {rate_, 2}; }
    int64_t LengthFrames() const override { return length_; }
    void Seek(int64_t frame) override { position_ = std::clamp<int64_t>(frame, 0, length_); }
    int64_t Tell() const override { return position_; }
    std::size_t Read(float* out, std::size_t frames) override
    {
        const std::size_t n = std::size_t(std::min<int64_t>(int64_t(frames), length_ - position_));
        for (std::size_t i = 0; i < n; ++i) {
            out[2 * i] = float(position_ + int64_t(i));
            out[2 * i + 1] = 1.0f;
        }
        position_ += int64_t(n);
        return n;
    }

private:
    int64_t length_;
    int rate_;
    int64_t position_ = 0;
};

} // namespace qvl::test
