#pragma once
// Tables of 10 ms levels that sound like speech to a level meter, for the tests of what
// is found in them.
#include "SpeechRuns.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace qvl {

constexpr double DigitalSilence = -std::numeric_limits<double>::infinity();

// A stretch of a table of levels: speech, or a pause at the table's noise level.
struct Piece {
    bool Speech;
    int32_t Ms;
};
inline Piece Talk(int32_t ms) { return {true, ms}; }
inline Piece Quiet(int32_t ms) { return {false, ms}; }

inline double Amplitude(double db) { return std::pow(10.0, db / 20.0); }

// 10 ms levels of speech that sounds like speech to a level meter: syllables at -12 and
// -22 dB, and every half second a 60 ms closure that falls to the noise, as a stop
// consonant does. Noise (a jitter of +-3 dB around noiseDb) lies under everything.
inline std::vector<float> Levels(const std::vector<Piece>& pieces, double gainDb = 0.0,
                          double noiseDb = DigitalSilence) {
    std::vector<float> levels;
    uint32_t seed = 12345;
    for (const Piece& piece : pieces) {
        for (int32_t k = 0; k < piece.Ms / 10; ++k) {
            double speech = 0.0;
            if (piece.Speech && !(k % 50 >= 30 && k % 50 < 36)) {
                speech = Amplitude((k % 12 < 8 ? -12.0 : -22.0) + gainDb);
            }
            seed = seed * 1664525U + 1013904223U;
            const double jitter = (static_cast<double>(seed >> 8) / double(1 << 24) - 0.5) * 6.0;
            const double noise = std::isinf(noiseDb) ? 0.0 : Amplitude(noiseDb + jitter);
            levels.push_back(static_cast<float>(std::sqrt(speech * speech + noise * noise)));
        }
    }
    return levels;
}

// Where the speech pieces lie.
inline std::vector<MsSpan> SpeechOf(const std::vector<Piece>& pieces) {
    std::vector<MsSpan> spans;
    int32_t at = 0;
    for (const Piece& piece : pieces) {
        if (piece.Speech) {
            spans.push_back({at, at + piece.Ms});
        }
        at += piece.Ms;
    }
    return spans;
}

inline int32_t LengthOf(const std::vector<Piece>& pieces) {
    int32_t ms = 0;
    for (const Piece& piece : pieces) {
        ms += piece.Ms;
    }
    return ms;
}

} // namespace qvl
