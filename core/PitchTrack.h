#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

// How the fundamental frequency of a voice is looked for. The range covers low male
// voices to high children's voices.
struct PitchParams {
    double MinHz = 60.0;
    double MaxHz = 550.0;
    // A frame is voiced when its normalised difference dips below this at some period.
    double Threshold = 0.15;
    // The difference is summed over this much sound for each frame.
    double WindowMs = 25.0;
    // Quieter frames are silence, whatever their shape.
    double SilenceDb = -55.0;
};

// The melody of a voice: one entry per 10 ms, as the levels have, entry i for the sound
// around i * 10 + 5 ms. An entry is the fundamental frequency in semitones (A 440 Hz is
// 69, as in MIDI), or Unvoiced.
struct PitchTrack {
    static constexpr int32_t HopMs = 10;
    static constexpr float Unvoiced = 0.0F;
    std::vector<float> Semitones;
    bool operator==(const PitchTrack&) const = default;
};

double HzToSemitones(double hz);
double SemitonesToHz(double semitones);
inline bool IsVoiced(float semitones) {
    return semitones > PitchTrack::Unvoiced;
}

// The pitch of mono samples at that rate, by the YIN method (de Cheveigné and Kawahara,
// 2002): the cumulative mean normalised difference, its first dip below the threshold,
// refined by a parabola. The sound is low-passed and brought down to about 8 kHz
// first, which is plenty for a fundamental and keeps a sentence cheap.
PitchTrack TrackPitch(const float* mono, std::size_t frames, int32_t sampleRate,
                      const PitchParams& params = {});

} // namespace qvl
