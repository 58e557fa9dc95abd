#include "PitchTrack.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace qvl {
namespace {

// A five-second sentence at the common rates: a voice gliding between 100 and 250 Hz,
// with pauses, so voiced and silent frames both cost what they do in speech.
void BM_PitchOfFiveSecondSentence(benchmark::State& state) {
    const auto rate = static_cast<int32_t>(state.range(0));
    std::vector<float> samples(static_cast<std::size_t>(5 * rate));
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 175.0 + 75.0 * std::sin(2.0 * std::numbers::pi * 0.4 * t);
        phase += 2.0 * std::numbers::pi * hz / rate;
        const bool pause = std::fmod(t, 1.25) > 1.0;
        samples[i] =
            pause ? 0.0F
                  : static_cast<float>(0.3 * (std::sin(phase) + 0.5 * std::sin(2.0 * phase)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrackPitch(samples.data(), samples.size(), rate));
    }
}
BENCHMARK(BM_PitchOfFiveSecondSentence)
    ->Arg(22050)
    ->Arg(44100)
    ->Arg(48000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qvl
