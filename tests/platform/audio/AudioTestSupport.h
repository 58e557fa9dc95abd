#pragma once
#include "FrameNumberReader.h"
#include "FrameReader.h"
#include "Mp3Decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qvl::test {

// The path of a fixture in tests/data; fails the test when it is not there.
inline std::string Fixture(const std::string& name)
{
    const std::string path = std::string(QVL_TEST_DATA_DIR) + "/" + name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "missing fixture " << path << " (scripts/make-fixtures)";
    return path;
}

struct Decoded {
    AudioFormat Format;
    std::vector<float> Samples; // interleaved
    int64_t Frames() const { return int64_t(Samples.size()) / Format.Channels; }
    float At(int64_t frame, int channel) const { return Samples[std::size_t(frame * Format.Channels + channel)]; }
};

// Reads from the decoder's current position to the end.
inline Decoded ReadToEnd(Mp3Decoder& decoder)
{
    Decoded out{decoder.Format(), {}};
    std::vector<float> chunk(4096 * std::size_t(out.Format.Channels));
    while (const std::size_t got = decoder.Read(chunk.data(), 4096))
        out.Samples.insert(out.Samples.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got) * out.Format.Channels);
    return out;
}

inline Decoded StraightDecode(const std::string& path)
{
    Mp3Decoder decoder(path);
    return ReadToEnd(decoder);
}

// The frame of the loudest sample of one channel in [from, from + count).
inline int64_t LoudestFrame(const std::vector<float>& samples, int channels, int channel, int64_t from, int64_t count)
{
    int64_t best = -1;
    float loudest = -1;
    const int64_t frames = int64_t(samples.size()) / channels;
    for (int64_t f = from; f < std::min(frames, from + count); ++f) {
        const float v = std::fabs(samples[std::size_t(f * channels + channel)]);
        if (v > loudest) {
            loudest = v;
            best = f;
        }
    }
    return best;
}

// Largest difference between got and the reference from frame `at` on.
inline double LargestDifference(const std::vector<float>& got, const Decoded& reference, int64_t at)
{
    double largest = 0;
    const std::size_t offset = std::size_t(at * reference.Format.Channels);
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (offset + i >= reference.Samples.size())
            return INFINITY;
        largest = std::max(largest, double(std::fabs(got[i] - reference.Samples[offset + i])));
    }
    return largest;
}

// One heard frame of a FrameNumberReader's file.
struct HeardFrame {
    double Frame; // meaningless where Gain is 0
    double Gain;
};

inline std::vector<HeardFrame> ReadFrameNumbers(const std::vector<float>& stereo)
{
    std::vector<HeardFrame> out;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
        out.push_back({stereo[i + 1] != 0 ? double(stereo[i]) / double(stereo[i + 1]) : -1.0, double(stereo[i + 1])});
    return out;
}

// Decoding from a seek may differ from a straight decode in the last bit of a float (the
// filter bank runs in another phase); a sample off is thousands of times more.
constexpr double SameSample = 1e-6;

} // namespace qvl::test
