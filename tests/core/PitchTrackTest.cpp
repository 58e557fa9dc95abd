/*
 * Feeds synthetic sounds of known frequency to TrackPitch and checks the track, which has one
 * value for each 10 ms: half a second gives 50 frames. Each value is a pitch in semitones or a
 * mark for no voice, so the tests ask IsVoiced before they convert back with SemitonesToHz. Steady
 * tones and a glide test the accuracy; noise, silence, a faint hum and a very short sound test
 * that no pitch is invented.
 */
#include "PitchTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace qvl {
namespace {

// Samples of f(t), t in seconds.
std::vector<float> Sound(double seconds, int32_t rate, const std::function<double(double)>& f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    // Calls f once per sample in time order, so a generator that keeps a state, such as Noise,
    // gives the same sound in each run.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(f(static_cast<double>(i) / rate));
    }
    return samples;
}

// A voice-like tone: a fundamental and harmonics falling off as a glottal pulse's do.
double Voiced(double phase) {
    // The weights 1/h add up to about 2.72, so with the factor 0.3 the result stays within 0.82
    // and does not clip.
    double sum = 0.0;
    for (int h = 1; h <= 8; ++h) {
        sum += std::sin(h * phase) / h;
    }
    return 0.3 * sum;
}

double Noise(uint32_t& seed) {
    // Unsigned arithmetic wraps at 32 bits, which keeps the sequence going. The upper 24 bits are
    // scaled to 0 up to 1, then shifted and scaled to -0.4 up to 0.4.
    seed = seed * 1664525U + 1013904223U;
    return (static_cast<double>(seed >> 8) / double(1 << 24) - 0.5) * 0.8;
}

struct Tone {
    double Hz;
    int32_t Rate;
    bool Pure;
};

class PitchOfTones : public testing::TestWithParam<Tone> {};

// One percent is about a sixth of a semitone, so a jump to a neighbouring octave fails clearly.
// The first and last frames count too.
TEST_P(PitchOfTones, EveryFrameIsVoicedWithinOnePercent) {
    const Tone tone = GetParam();
    const auto samples = Sound(0.5, tone.Rate, [&](double t) {
        const double phase = 2.0 * std::numbers::pi * tone.Hz * t;
        return tone.Pure ? 0.5 * std::sin(phase) : Voiced(phase);
    });
    const PitchTrack track = TrackPitch(samples.data(), samples.size(), tone.Rate);
    ASSERT_EQ(track.Semitones.size(), 50U);
    for (std::size_t i = 0; i < track.Semitones.size(); ++i) {
        ASSERT_TRUE(IsVoiced(track.Semitones[i])) << "frame " << i;
        EXPECT_NEAR(SemitonesToHz(track.Semitones[i]), tone.Hz, tone.Hz * 0.01) << "frame " << i;
    }
}

// The highest harmonic here is 4000 Hz, the eighth of 500, which is just half of the 8000 rate, so
// none folds back to a false frequency.
INSTANTIATE_TEST_SUITE_P(LowToHighVoices, PitchOfTones,
                         testing::Values(Tone{70, 44100, false}, Tone{70, 48000, true},
                                         Tone{98.5, 22050, false}, Tone{130, 16000, false},
                                         Tone{185, 44100, false}, Tone{220, 48000, false},
                                         Tone{261.6, 44100, true}, Tone{330, 22050, false},
                                         Tone{415, 48000, false}, Tone{500, 44100, false},
                                         Tone{500, 22050, true}, Tone{500, 8000, false}));

TEST(PitchTrack, AGlideIsFollowedFrameByFrame) {
    // From 110 Hz up an octave over one second, and back down over the next.
    constexpr int32_t Rate = 44100;
    const auto hzAt = [](double t) {
        return t < 1.0 ? 110.0 * std::exp2(t) : 220.0 * std::exp2(1.0 - t);
    };
    double phase = 0.0;
    std::vector<float> samples(2 * Rate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(Voiced(phase));
        // The frequency changes, so the phase is summed step by step; 2 pi times hzAt(t) times t
        // would sound at a different pitch.
        phase += 2.0 * std::numbers::pi * hzAt(static_cast<double>(i) / Rate) / Rate;
    }
    const PitchTrack track = TrackPitch(samples.data(), samples.size(), Rate);
    ASSERT_EQ(track.Semitones.size(), 200U);
    // Skips three frames at each end, where the analysis has less sound around it.
    for (std::size_t i = 3; i + 3 < track.Semitones.size(); ++i) {
        // The middle of the frame: frame 20 stands for 205 ms. The pitch moves by about 0.7
        // percent within one frame, hence the wider tolerance.
        const double expected = hzAt((static_cast<double>(i) * 10.0 + 5.0) / 1000.0);
        ASSERT_TRUE(IsVoiced(track.Semitones[i])) << "frame " << i;
        EXPECT_NEAR(SemitonesToHz(track.Semitones[i]), expected, expected * 0.015) << "frame " << i;
    }
}

TEST(PitchTrack, NoiseSilenceAndAQuietHumAreUnvoiced) {
    constexpr int32_t Rate = 48000;
    uint32_t seed = 7;
    const std::vector<std::vector<float>> unvoiced = {
        Sound(0.5, Rate, [&](double) { return Noise(seed); }),
        Sound(0.5, Rate, [](double) { return 0.0; }),
        // A hum far below the voice's level counts as silence.
        Sound(0.5, Rate,
              [](double t) { return 0.0005 * std::sin(2.0 * std::numbers::pi * 150.0 * t); }),
    };
    for (const auto& samples : unvoiced) {
        const PitchTrack track = TrackPitch(samples.data(), samples.size(), Rate);
        ASSERT_EQ(track.Semitones.size(), 50U);
        for (float s : track.Semitones) {
            EXPECT_FALSE(IsVoiced(s));
        }
    }
}

TEST(PitchTrack, OnlyTheVoicedStretchOfASentenceHasAPitch) {
    // Noise (a fricative), a vowel at 180 Hz, silence: frames well inside each part.
    constexpr int32_t Rate = 44100;
    uint32_t seed = 99;
    const auto samples = Sound(0.9, Rate, [&](double t) {
        if (t < 0.3) {
            return 0.3 * Noise(seed);
        }
        return t < 0.6 ? Voiced(2.0 * std::numbers::pi * 180.0 * t) : 0.0;
    });
    const PitchTrack track = TrackPitch(samples.data(), samples.size(), Rate);
    ASSERT_EQ(track.Semitones.size(), 90U);
    for (std::size_t i = 0; i < 90; ++i) {
        // The sound changes at frames 30 and 60, and frames near a change may take in both parts,
        // so either answer is accepted there.
        const bool nearEdge = (i >= 27 && i <= 32) || (i >= 57 && i <= 62);
        if (nearEdge) {
            continue;
        }
        const bool vowel = i > 30 && i < 60;
        EXPECT_EQ(IsVoiced(track.Semitones[i]), vowel) << "frame " << i;
        if (vowel) {
            EXPECT_NEAR(SemitonesToHz(track.Semitones[i]), 180.0, 1.8) << "frame " << i;
        }
    }
}

TEST(PitchTrack, SoundShorterThanOnePeriodWindowHasNoPitch) {
    const auto samples =
        Sound(0.02, 44100, [](double t) { return std::sin(2.0 * std::numbers::pi * 200.0 * t); });
    const PitchTrack track = TrackPitch(samples.data(), samples.size(), 44100);
    // 20 ms still yields two frames, but they stay unvoiced although the tone completes four
    // periods.
    ASSERT_EQ(track.Semitones.size(), 2U);
    EXPECT_FALSE(IsVoiced(track.Semitones[0]));
    EXPECT_TRUE(TrackPitch(samples.data(), 0, 44100).Semitones.empty());
}

TEST(PitchTrack, SemitonesAreMidiNumbers) {
    // Twelve semitones make an octave, with 440 Hz at 69, so middle C lies nine below at 60.
    EXPECT_DOUBLE_EQ(HzToSemitones(440.0), 69.0);
    EXPECT_NEAR(HzToSemitones(261.6256), 60.0, 1e-4);
    EXPECT_NEAR(SemitonesToHz(HzToSemitones(123.4)), 123.4, 1e-9);
}

} // namespace
} // namespace qvl
