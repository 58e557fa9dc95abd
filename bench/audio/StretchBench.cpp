// The cost of listening at another speed: the feed's whole path (boundary, fades,
// SoundTouch) against real time, and how close the heard position stays to the frames
// heard. Synthetic voices in memory, so nothing but the feed is measured.
#include "FeedRequests.h"
#include "FrameNumberReader.h"
#include "FrameReader.h"
#include "HeardMap.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PlaybackFeed.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int Rate = 44100;

// Ten seconds of something voice-like, mono, read in a loop: a gliding tone with its
// overtones and a noise floor, loud and soft in syllable-sized stretches.
class VoiceLikeReader final : public qvl::FrameReader {
public:
    VoiceLikeReader() : samples_(std::size_t(Rate) * 10)
    {
        std::mt19937 random(7);
        std::normal_distribution<float> noise(0.0f, 0.02f);
        double phase = 0;
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            const double t = double(i) / Rate;
            phase += 2 * std::numbers::pi * (140 + 60 * std::sin(2 * std::numbers::pi * 0.7 * t)) / Rate;
            const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t);
            samples_[i] = float(envelope * 0.3 * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase)))
                          + noise(random);
        }
    }
    qvl::AudioFormat Format() const override { return {Rate, 1}; }
    int64_t LengthFrames() const override { return int64_t(1) << 40; }
    void Seek(int64_t frame) override { position_ = frame; }
    int64_t Tell() const override { return position_; }
    std::size_t Read(float* out, std::size_t frames) override
    {
        for (std::size_t i = 0; i < frames; ++i)
            out[i] = samples_[std::size_t(position_ + int64_t(i)) % samples_.size()];
        position_ += int64_t(frames);
        return frames;
    }

private:
    std::vector<float> samples_;
    int64_t position_ = 0;
};

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A minute of output pulled in 10 ms requests, as a sound server asks for it.
void FeedCost(benchmark::State& state)
{
    const double speed = double(state.range(0)) / 100.0;
    VoiceLikeReader reader;
    qvl::FeedRequests requests;
    qvl::HeardMap heard;
    qvl::PlaybackFeed feed(requests, heard);
    feed.Attach(&reader);
    requests.PostSpeed(speed);
    feed.Restart({0});
    std::vector<float> buffer(Rate / 100);
    constexpr int Seconds = 60;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const double before = ThreadCpuSeconds();
        for (int i = 0; i < Seconds * 100; ++i) {
            feed.Pull(buffer.data(), buffer.size());
            benchmark::DoNotOptimize(buffer.data());
        }
        cpuSeconds += ThreadCpuSeconds() - before;
    }
    // CPU time per second of sound, as a share of one core.
    state.counters["core_percent"] = 100.0 * cpuSeconds / (double(Seconds) * double(state.iterations()));
}
BENCHMARK(FeedCost)->ArgName("speed_percent")->Arg(100)->Arg(75)->Arg(125)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

// The position the player reports against the frame heard at that moment, every 10 ms
// over 50 s of file, 30 ms of output latency; away from nothing but the first start.
void HeardPositionError(benchmark::State& state)
{
    const double speed = double(state.range(0)) / 100.0;
    double worst = 0;
    double sum = 0;
    int64_t count = 0;
    for (auto _ : state) {
        auto sink = std::make_shared<qvl::ManualClockSink>();
        sink->SetLatencyMs(30);
        sink->KeepSamples(true);
        qvl::MediaPlayer player(sink, [](const std::string&) { return std::make_unique<qvl::test::FrameNumberReader>(int64_t(Rate) * 60, Rate); });
        player.FileName = "frames";
        player.Open();
        player.SetSpeed(speed);
        player.Play();
        sink->Advance(100);
        sink->TakeSamples();
        const int steps = int(50 * 100 * speed);
        for (int i = 0; i < steps; ++i) {
            sink->Advance(10);
            const int32_t position = player.Position();
            const std::vector<float> now = sink->TakeSamples();
            if (now.size() < 2 || now.back() <= 0.5f)
                continue;
            const double frame = double(now[now.size() - 2]) / double(now.back());
            const double error = std::fabs(double(position) - frame * 1000.0 / Rate);
            worst = std::max(worst, error);
            sum += error;
            ++count;
        }
    }
    state.counters["max_error_ms"] = worst;
    state.counters["mean_error_ms"] = count ? sum / double(count) : 0;
}
BENCHMARK(HeardPositionError)->ArgName("speed_percent")->Arg(75)->Arg(125)->Arg(50)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
