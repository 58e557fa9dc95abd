#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

// One take as it is heard: mono float samples at their rate.
struct TakeSound {
    int Rate = 0;
    std::vector<float> Samples;
};

// The take as the bytes of a 16-bit FLAC file (libsndfile), samples clipped to [-1, 1].
std::string EncodeTake(const TakeSound& take);
// Writes it to path as a whole or not at all (a full disk leaves no part of it). Throws
// qvl::Error "Cannot create file ..." when it cannot be written.
void WriteTake(const std::string& path, const TakeSound& take);
// Reads a take file back; none when it is missing or not a take.
std::optional<TakeSound> ReadTake(const std::string& path);

} // namespace qvl
