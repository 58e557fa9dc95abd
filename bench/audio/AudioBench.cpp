// The voice player on two-hour files: first open and first sample deep in the file,
// reopening, seeking while dragging, decoding cost and memory while playing. The files are
// made once (sox and lame) in a cache folder of the build.
#include "FrameIndexCache.h"
#include "LongFiles.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "Mp3Decoder.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t OneHourMs = 3600 * 1000;
using qvl::bench::CacheFolder;
using qvl::bench::CbrFile;
using qvl::bench::Quote;
using qvl::bench::Run;
using qvl::bench::TwoHoursSeconds;
using qvl::bench::VbrFile;

const std::string& FileOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? CbrFile() : VbrFile();
}

long StatusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Open, start at 1:00:00 and take the first millisecond, with the index not yet known.
void FirstOpenAndFirstSample(benchmark::State& state)
{
    const std::string& file = FileOf(state);
    auto sink = std::make_shared<qvl::ManualClockSink>();
    qvl::MediaPlayer player(sink);
    player.FileName = file;
    for (auto _ : state) {
        state.PauseTiming();
        player.Close();
        qvl::FrameIndexCache::Instance().Clear();
        state.ResumeTiming();
        player.Open();
        player.SetStartPos(OneHourMs);
        player.Play();
        sink->Advance(1);
    }
}
BENCHMARK(FirstOpenAndFirstSample)->ArgName("vbr")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the file opened before in this run, as lesson selection does.
void ReopenAndFirstSample(benchmark::State& state)
{
    const std::string& file = FileOf(state);
    auto sink = std::make_shared<qvl::ManualClockSink>();
    qvl::MediaPlayer player(sink);
    player.FileName = file;
    player.Open();
    for (auto _ : state) {
        player.Open();
        player.SetStartPos(OneHourMs);
        player.Play();
        sink->Advance(1);
    }
}
BENCHMARK(ReopenAndFirstSample)->ArgName("vbr")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A slider drag: a play from every step the thumb passes, each heard for a moment.
void SeekWhileDragging(benchmark::State& state)
{
    const std::string& file = FileOf(state);
    auto sink = std::make_shared<qvl::ManualClockSink>();
    qvl::MediaPlayer player(sink);
    player.FileName = file;
    player.Open();
    player.Play();
    int32_t target = 10 * 60 * 1000;
    for (auto _ : state) {
        target = (target + 7 * 60 * 1000 + 50) % (TwoHoursSeconds * 1000 - 1000);
        player.SetStartPos(target);
        player.Play();
        sink->Advance(1);
    }
}
BENCHMARK(SeekWhileDragging)->ArgName("vbr")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Decoding a minute of audio; x_realtime is audio time over the time it took.
void DecodeCost(benchmark::State& state)
{
    qvl::Mp3Decoder decoder(FileOf(state));
    const qvl::AudioFormat format = decoder.Format();
    std::vector<float> buffer(4096 * std::size_t(format.Channels));
    const int64_t minute = int64_t(format.Rate) * 60;
    for (auto _ : state) {
        decoder.Seek(int64_t(format.Rate) * 1800);
        int64_t left = minute;
        while (left > 0) {
            const std::size_t got = decoder.Read(buffer.data(), std::size_t(std::min<int64_t>(left, 4096)));
            benchmark::DoNotOptimize(buffer.data());
            left -= int64_t(got);
        }
    }
    state.counters["x_realtime"] = benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeCost)->ArgName("vbr")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Memory of the whole process while a two-hour file plays through half an hour of it,
// spread over the file, in 50 ms steps as a sound server would pull.
void MemoryWhilePlaying(benchmark::State& state)
{
    const std::string& file = FileOf(state);
    for (auto _ : state) {
        auto sink = std::make_shared<qvl::ManualClockSink>();
        qvl::MediaPlayer player(sink);
        player.FileName = file;
        player.Open();
        for (int part = 0; part < 6; ++part) {
            player.SetStartPos(part * 20 * 60 * 1000);
            player.Play();
            for (int step = 0; step < 5 * 60 * 20; ++step)
                sink->Advance(50);
        }
        state.counters["VmRSS_MiB"] = double(StatusKiB("VmRSS:")) / 1024.0;
        state.counters["VmHWM_MiB"] = double(StatusKiB("VmHWM:")) / 1024.0;
    }
}
BENCHMARK(MemoryWhilePlaying)->ArgName("vbr")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Whole processes, hearing 100 ms from 1:00:00: ours, and ffmpeg's when it is installed.
double ProcessSeconds(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (Run(command + " >/dev/null 2>&1") != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WholeProcessVoiceProbe(benchmark::State& state)
{
    const std::string command = Quote(QVL_VOICE_PROBE) + " " + Quote(FileOf(state)) + " 3600000 100";
    for (auto _ : state) {
        const double seconds = ProcessSeconds(command);
        if (seconds < 0)
            state.SkipWithError("voice-probe failed");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(WholeProcessVoiceProbe)->ArgName("vbr")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same file opened in an earlier run: its frame index read from the cache folder.
void WholeProcessVoiceProbeSeenBefore(benchmark::State& state)
{
    const std::string folder = CacheFolder() + "/probe-cache";
    std::filesystem::remove_all(folder);
    const std::string command =
        Quote(QVL_VOICE_PROBE) + " " + Quote(FileOf(state)) + " 3600000 100 --cache " + Quote(folder);
    if (ProcessSeconds(command) < 0) {
        state.SkipWithError("voice-probe failed");
        return;
    }
    for (auto _ : state) {
        const double seconds = ProcessSeconds(command);
        if (seconds < 0)
            state.SkipWithError("voice-probe failed");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(WholeProcessVoiceProbeSeenBefore)->ArgName("vbr")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void WholeProcessFfmpeg(benchmark::State& state)
{
    const std::string command = "ffmpeg -nostdin -ss 3600 -i " + Quote(FileOf(state)) + " -t 0.1 -f null -";
    for (auto _ : state) {
        const double seconds = ProcessSeconds(command);
        if (seconds < 0)
            state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (Run("command -v ffmpeg >/dev/null 2>&1") == 0)
        benchmark::RegisterBenchmark("WholeProcessFfmpeg", WholeProcessFfmpeg)
            ->ArgName("vbr")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
