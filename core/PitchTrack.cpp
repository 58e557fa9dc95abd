/*
 * Turns mono samples into one semitone value per entry of the levels' time grid. TrackPitch lowers
 * the sample rate through Decimate, cuts a span around the middle of each entry, and skips it when
 * it is too quiet. PeriodOf then looks for the length at which the span repeats, and HzToSemitones
 * converts the resulting frequency. Entries start as Unvoiced and keep that value unless a period
 * is found.
 */
#include "PitchTrack.h"

#include "VoiceLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvl {

namespace {

constexpr double AnalysisRate = 8000.0;
constexpr double CutoffHz = 2000.0;

// A windowed-sinc low-pass, then every factor-th sample: sample k of the result stands
// at input frame k * factor.
std::vector<float> Decimate(const float* mono, std::size_t frames, int32_t sampleRate, int factor) {
    if (factor <= 1) {
        return {mono, mono + frames};
    }
    const double outRate = static_cast<double>(sampleRate) / factor;
    // The cap of 0.4 of the new rate leaves a transition of at least a tenth of that rate, so the
    // division for the filter length stays finite. From 48000 Hz with factor 6 the new rate is
    // 8000, the transition 2000 and half is 40, which makes 81 taps.
    const double cutoff = std::min(CutoffHz, 0.4 * outRate);
    const double transition = outRate / 2.0 - cutoff;
    const int half = static_cast<int>(std::ceil(3.3 * sampleRate / transition / 2.0));
    std::vector<float> taps(static_cast<std::size_t>(2 * half + 1));
    const double fc = cutoff / sampleRate;
    double sum = 0.0;
    for (int n = -half; n <= half; ++n) {
        const double sinc =
            n == 0 ? 2.0 * fc : std::sin(2.0 * std::numbers::pi * fc * n) / (std::numbers::pi * n);
        const double hamming = 0.54 + 0.46 * std::cos(std::numbers::pi * n / half);
        taps[static_cast<std::size_t>(n + half)] = static_cast<float>(sinc * hamming);
        sum += sinc * hamming;
    }
    // Taps that add up to 1 leave a constant level unchanged, so the silence limit still applies
    // to the filtered sound.
    for (float& tap : taps) {
        tap = static_cast<float>(tap / sum);
    }
    const auto count = static_cast<int64_t>(frames);
    // Rounded up: 10 frames with factor 6 give 2 samples, at frames 0 and 6.
    std::vector<float> out(static_cast<std::size_t>((count + factor - 1) / factor));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const int64_t centre = static_cast<int64_t>(k) * factor;
        // Taps that reach past either end are left out, as if silence stood there.
        const int64_t from = std::max<int64_t>(centre - half, 0);
        const int64_t to = std::min<int64_t>(centre + half + 1, count);
        float acc = 0.0F;
        for (int64_t i = from; i < to; ++i) {
            acc += taps[static_cast<std::size_t>(i - centre + half)] * mono[i];
        }
        out[k] = acc;
    }
    return out;
}

// The pitch period, in samples of x, of the span x[0, window + maxLag], or 0 when it
// has none.
double PeriodOf(const float* x, int window, int minLag, int maxLag, double threshold,
                std::vector<float>& difference, std::vector<double>& normalised) {
    // Sample by sample, every lag at once: the inner loop runs over independent lags,
    // which the compiler turns into vector instructions.
    difference.assign(static_cast<std::size_t>(maxLag + 2), 0.0F);
    float* d = difference.data();
    for (int j = 0; j < window; ++j) {
        const float xj = x[j];
        const float* ahead = x + j;
        for (int lag = 1; lag <= maxLag + 1; ++lag) {
            const float diff = xj - ahead[lag];
            d[lag] += diff * diff;
        }
    }
    normalised.assign(static_cast<std::size_t>(maxLag + 2), 1.0);
    double running = 0.0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        running += d[lag];
        // Each difference is divided by the mean of those up to its lag. Lag 1 thus starts at 1,
        // and small differences at short lags do not pass for a dip. A constant span has a running
        // sum of 0 and stays at 1, without a period.
        normalised[static_cast<std::size_t>(lag)] = running > 0.0 ? d[lag] * lag / running : 1.0;
    }
    // The first dip counts, not the deepest: multiples of the period dip too, and taking one would
    // put the pitch an octave or more too low.
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (normalised[static_cast<std::size_t>(lag)] >= threshold) {
            continue;
        }
        // Walks from the first lag under the threshold down to the bottom of its dip.
        while (lag < maxLag && normalised[static_cast<std::size_t>(lag + 1)] <
                                   normalised[static_cast<std::size_t>(lag)]) {
            ++lag;
        }
        // Needs minLag of at least 2 to have a real lag on the left, and the extra lag maxLag + 1
        // on the right.
        const double a = normalised[static_cast<std::size_t>(lag - 1)];
        const double b = normalised[static_cast<std::size_t>(lag)];
        const double c = normalised[static_cast<std::size_t>(lag + 1)];
        const double curve = a - 2.0 * b + c;
        // The lowest point of the parabola through the three values: 0.12, 0.05 and 0.08 give 0.04
        // / 0.2, a shift of 0.2 samples. The clamp matters when the search ended at a range limit
        // and the middle value is not the lowest.
        const double shift = curve > 0.0 ? std::clamp((a - c) / (2.0 * curve), -0.5, 0.5) : 0.0;
        return lag + shift;
    }
    return 0.0;
}

} // namespace

double HzToSemitones(double hz) {
    // Needs hz above 0. 220 Hz gives 57, and the default lowest pitch of 60 Hz about 34.5, well
    // clear of Unvoiced.
    return 69.0 + 12.0 * std::log2(hz / 440.0);
}

double SemitonesToHz(double semitones) {
    return 440.0 * std::exp2((semitones - 69.0) / 12.0);
}

PitchTrack TrackPitch(const float* mono, std::size_t frames, int32_t sampleRate,
                      const PitchParams& params) {
    PitchTrack track;
    const int64_t entries = RmsCount(static_cast<int64_t>(frames), sampleRate);
    track.Semitones.assign(static_cast<std::size_t>(entries), PitchTrack::Unvoiced);
    if (entries == 0) {
        return track;
    }
    // 44100 Hz gives factor 6 and a rate of 7350; rates under 4000 would round to 0 without the
    // lower bound.
    const int factor = std::max(1, static_cast<int>(std::lround(sampleRate / AnalysisRate)));
    const double rate = static_cast<double>(sampleRate) / factor;
    const std::vector<float> x = Decimate(mono, frames, sampleRate, factor);
    const int window = static_cast<int>(std::lround(params.WindowMs * rate / 1000.0));
    const int minLag = std::max(2, static_cast<int>(rate / params.MaxHz));
    const int maxLag = static_cast<int>(std::ceil(rate / params.MinHz));
    // PeriodOf reads as far as index window + maxLag. At 8000 Hz with the defaults, window is 200,
    // the lags run from 14 to 134 and the span is 336 samples, or 42 ms.
    const int span = window + maxLag + 2;
    const auto count = static_cast<int64_t>(x.size());
    // Sound shorter than one span keeps its full number of entries, all unvoiced. Past this point
    // count - span cannot be negative, which the clamp below relies on.
    if (count < span) {
        return track;
    }
    const double silence = std::pow(10.0, params.SilenceDb / 20.0);
    std::vector<float> difference;
    std::vector<double> normalised;
    for (int64_t i = 0; i < entries; ++i) {
        const int64_t centre =
            (RmsFirstFrame(i, sampleRate) + RmsFirstFrame(i + 1, sampleRate)) / 2 / factor;
        // Near either end the span is pushed inward to stay within the samples, so neighbouring
        // entries there can share one span.
        const int64_t start = std::clamp<int64_t>(centre - span / 2, 0, count - span);
        const float* at = x.data() + start;
        double energy = 0.0;
        for (int j = 0; j < span; ++j) {
            energy += static_cast<double>(at[j]) * at[j];
        }
        if (std::sqrt(energy / span) < silence) {
            continue;
        }
        const double period =
            PeriodOf(at, window, minLag, maxLag, params.Threshold, difference, normalised);
        if (period > 0.0) {
            // The period counts samples at the lowered rate, hence rate and not sampleRate: 8000 /
            // 40 is 200 Hz.
            track.Semitones[static_cast<std::size_t>(i)] =
                static_cast<float>(HzToSemitones(rate / period));
        }
    }
    return track;
}

} // namespace qvl
