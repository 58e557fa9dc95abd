// heard_match VOICE.mp3 RECORDING.f32
// Finds, in a recording of a sound server's output (raw float32, mono, at the voice's
// rate), every stretch that is the voice itself, sample by sample, and where in the
// voice it comes from. A stretch may begin with a fade in and end with a fade out: a
// sample there is the voice's own times a gain that moves smoothly towards 0.
// Prints one line per stretch, in the order heard:
//   heard REC_FIRST REC_LAST VOICE_FIRST VOICE_LAST FADE_IN FADE_OUT STEP_BEFORE STEP_AFTER
// (frames; FADE_* how long the fade at either end is, from where its gain leaves 1; STEP_* the largest
// step between neighbouring samples of the recording in the three samples around the
// stretch's first and last sample), after a first line
//   voice FRAMES RATE NATURAL_STEP
// with the largest step between neighbouring samples of the voice itself, and a line
//   other REC_FIRST REC_LAST
// for every run of sound that is in no stretch (a lone fade, or a stray sound).
#include "Mp3Decoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace {

// A decode after a seek may differ from a straight one in the last bit of a float.
constexpr float Same = 1e-5f;
// Louder than this is sound, not silence.
constexpr float Audible = 1e-4f;
// A window this long that matches at one place is that place: the signal's every 20 ms
// is unique.
constexpr int64_t Proof = 256;
constexpr int KeyLength = 8;
// How much a fade's gain may change from one sample to the next (a 5 ms raised cosine
// at 44.1 kHz changes by at most 0.007).
constexpr float GainStep = 0.02f;
constexpr float FadeSlack = 2e-3f;

std::vector<float> DecodeWhole(const std::string& path, int& rate)
{
    qvl::Mp3Decoder decoder(path);
    rate = decoder.Format().Rate;
    const int channels = decoder.Format().Channels;
    std::vector<float> mono;
    std::vector<float> chunk(4096 * std::size_t(channels));
    while (const std::size_t got = decoder.Read(chunk.data(), 4096))
        for (std::size_t f = 0; f < got; ++f)
            mono.push_back(chunk[f * std::size_t(channels)]);
    return mono;
}

uint64_t Key(const float* samples)
{
    uint64_t key = 1469598103934665603ull;
    for (int k = 0; k < KeyLength; ++k) {
        const auto level = int64_t(std::lround(samples[k] * 512.0f));
        key = (key ^ uint64_t(level)) * 1099511628211ull;
    }
    return key;
}

struct Stretch {
    int64_t RecFirst, RecLast, VoiceFirst, VoiceLast, FadeIn, FadeOut;
};

class Matcher {
public:
    Matcher(std::vector<float> voice, std::vector<float> recording)
        : voice_(std::move(voice)), rec_(std::move(recording))
    {
        for (int64_t p = 0; p + KeyLength <= int64_t(voice_.size()); ++p)
            index_[Key(&voice_[std::size_t(p)])].push_back(p);
    }

    std::vector<Stretch> Stretches()
    {
        std::vector<Stretch> found;
        int64_t i = 0;
        const int64_t n = int64_t(rec_.size());
        while (i + Proof <= n) {
            int64_t offset = 0;
            if (!Loud(i) || !Locate(i, offset)) {
                ++i;
                continue;
            }
            // The exact core, then the fades on either side.
            int64_t first = i, last = i + Proof - 1;
            while (first > 0 && Exact(first - 1, offset))
                --first;
            while (last + 1 < n && Exact(last + 1, offset))
                ++last;
            const Fade in = FadeEnd(first, offset, -1), out = FadeEnd(last, offset, +1);
            first = in.Edge;
            last = out.Edge;
            if (!found.empty() && first <= found.back().RecLast)
                first = found.back().RecLast + 1; // a fade never reaches into the stretch before
            found.push_back({first, last, first + offset, last + offset, in.Length, out.Length});
            i = last + 1;
        }
        return found;
    }

    // Sound that is not the voice: runs of non-zero samples outside every stretch.
    std::vector<std::pair<int64_t, int64_t>> Others(const std::vector<Stretch>& stretches) const
    {
        std::vector<std::pair<int64_t, int64_t>> runs;
        std::size_t next = 0;
        for (int64_t i = 0; i < int64_t(rec_.size()); ++i) {
            while (next < stretches.size() && stretches[next].RecLast < i)
                ++next;
            if (next < stretches.size() && stretches[next].RecFirst <= i) {
                i = stretches[next].RecLast;
                continue;
            }
            if (rec_[std::size_t(i)] == 0)
                continue;
            if (!runs.empty() && i - runs.back().second <= 16)
                runs.back().second = i;
            else
                runs.emplace_back(i, i);
        }
        return runs;
    }

    float NaturalStep() const
    {
        float largest = 0;
        for (std::size_t k = 1; k < voice_.size(); ++k)
            largest = std::max(largest, std::fabs(voice_[k] - voice_[k - 1]));
        return largest;
    }

    // The largest step in the recording between samples from-1 ... to+1.
    float StepAround(int64_t at) const
    {
        float largest = 0;
        for (int64_t k = std::max<int64_t>(at - 2, 1); k <= std::min<int64_t>(at + 2, int64_t(rec_.size()) - 1); ++k)
            largest = std::max(largest, std::fabs(rec_[std::size_t(k)] - rec_[std::size_t(k - 1)]));
        return largest;
    }

private:
    bool Loud(int64_t i) const
    {
        for (int k = 0; k < KeyLength; ++k)
            if (std::fabs(rec_[std::size_t(i + k)]) > Audible)
                return true;
        return false;
    }

    bool Exact(int64_t i, int64_t offset) const
    {
        const int64_t j = i + offset;
        return j >= 0 && j < int64_t(voice_.size()) && std::fabs(rec_[std::size_t(i)] - voice_[std::size_t(j)]) <= Same;
    }

    bool Locate(int64_t i, int64_t& offset) const
    {
        const auto hit = index_.find(Key(&rec_[std::size_t(i)]));
        if (hit == index_.end())
            return false;
        for (const int64_t p : hit->second) {
            bool all = true;
            for (int64_t k = 0; k < Proof && all; ++k)
                all = Exact(i + k, p - i);
            if (all) {
                offset = p - i;
                return true;
            }
        }
        return false;
    }

    // Is recorded sample i the voice's own at i + offset times a gain a little below
    // `gain`? The gain is read only where the voice is loud enough to tell it.
    struct Gain {
        float Value = 1;
        int Since = 0; // samples since the gain was last read
    };

    bool Faded(int64_t i, int64_t offset, Gain& gain) const
    {
        const int64_t j = i + offset;
        if (i < 0 || i >= int64_t(rec_.size()) || j < 0 || j >= int64_t(voice_.size()))
            return false;
        const float r = rec_[std::size_t(i)], v = voice_[std::size_t(j)], loud = std::fabs(v);
        if (r * v < 0 && std::fabs(r) > FadeSlack)
            return false;
        ++gain.Since;
        const float low = std::max(gain.Value - GainStep * float(gain.Since), 0.0f), high = gain.Value + 1e-3f;
        if (std::fabs(r) > loud * high + FadeSlack || std::fabs(r) < loud * low - FadeSlack)
            return false;
        if (loud > 0.1f) {
            gain.Value = std::min(std::fabs(r) / loud, gain.Value);
            gain.Since = 0;
        }
        return true;
    }

    struct Fade {
        int64_t Edge;   // the fade's outer end, or the exact edge when there is none
        int64_t Length; // samples from where the gain leaves 1 to the outer end
    };

    // Walks from the exact edge outwards while the samples fit a falling gain. Where the
    // gain can be read (a loud voice, a gain well inside (0, 1)) a raised cosine fitted
    // to it says exactly where the fade reaches 0: the quiet last samples of a fade
    // cannot tell themselves apart from the quiet first samples of what follows.
    Fade FadeEnd(int64_t edge, int64_t offset, int direction) const
    {
        Gain gain;
        int64_t heard = edge;
        double n = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
        for (int64_t i = edge + direction; Faded(i, offset, gain); i += direction) {
            const float r = rec_[std::size_t(i)], v = voice_[std::size_t(i + offset)];
            if (r != 0)
                heard = i;
            const float g = r / v;
            if (std::fabs(v) > 0.1f && g > 0.05f && g < 0.95f) {
                // Falling gain g = 0.5 + 0.5 cos(theta), theta rising by pi / length a sample.
                const double x = double(i - edge) * direction, y = std::acos(2.0 * g - 1.0);
                n += 1;
                sumX += x;
                sumY += y;
                sumXX += x * x;
                sumXY += x * y;
            }
            if (gain.Value <= 0)
                break;
        }
        const Fade walked{heard, (heard - edge) * direction};
        if (n < 20)
            return walked;
        const double slope = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
        const double intercept = (sumY - slope * sumX) / n;
        if (slope <= 0)
            return walked;
        // theta is 0 half a sample before the fade's first sample and pi half a sample
        // after its last.
        const auto firstX = int64_t(std::llround(-intercept / slope + 0.5));
        const auto lastX = std::min(int64_t(std::llround((M_PI - intercept) / slope - 0.5)), walked.Length);
        return {edge + direction * lastX, lastX - firstX + 1};
    }

    std::vector<float> voice_;
    std::vector<float> rec_;
    std::unordered_map<uint64_t, std::vector<int64_t>> index_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: heard_match VOICE.mp3 RECORDING.f32\n";
        return 2;
    }
    try {
        int rate = 0;
        std::vector<float> voice = DecodeWhole(argv[1], rate);
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::cerr << "heard_match: cannot read " << argv[2] << "\n";
            return 2;
        }
        std::vector<float> recording;
        float sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            recording.push_back(sample);
        const int64_t frames = int64_t(voice.size());
        Matcher matcher(std::move(voice), std::move(recording));
        std::printf("voice %lld %d %.6f\n", static_cast<long long>(frames), rate, matcher.NaturalStep());
        const std::vector<Stretch> stretches = matcher.Stretches();
        for (const auto& [first, last] : matcher.Others(stretches))
            std::printf("other %lld %lld\n", static_cast<long long>(first), static_cast<long long>(last));
        for (const Stretch& s : stretches)
            std::printf("heard %lld %lld %lld %lld %lld %lld %.6f %.6f\n", static_cast<long long>(s.RecFirst),
                        static_cast<long long>(s.RecLast), static_cast<long long>(s.VoiceFirst),
                        static_cast<long long>(s.VoiceLast), static_cast<long long>(s.FadeIn),
                        static_cast<long long>(s.FadeOut), matcher.StepAround(s.RecFirst),
                        matcher.StepAround(s.RecLast));
    } catch (const std::exception& e) {
        std::cerr << "heard_match: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
