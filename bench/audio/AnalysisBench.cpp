// The analysis of a two-hour 128 kbps voice file: uncached against one straight decode
// of the same file in the same run, cached, the memory its levels keep, and how late a
// 50 ms tick of normal priority wakes while the analysis runs.
#include "LongFiles.h"
#include "Mp3Decoder.h"
#include "VoiceAnalysis.h"
#include "VoiceLevelsCache.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double StraightDecodeSeconds(const std::string& file) {
    const auto start = Clock::now();
    qvl::Mp3Decoder decoder(file);
    std::vector<float> buffer(4096 * static_cast<std::size_t>(decoder.Format().Channels));
    int64_t frames = 0;
    while (const std::size_t got = decoder.Read(buffer.data(), 4096)) {
        frames += static_cast<int64_t>(got);
    }
    benchmark::DoNotOptimize(frames);
    return Seconds(Clock::now() - start);
}

std::shared_ptr<const qvl::VoiceLevels> Analyse(const std::string& file,
                                                qvl::VoiceAnalysis::Options options) {
    qvl::VoiceAnalysis analysis(file, std::move(options));
    analysis.Wait();
    if (!analysis.Levels()) {
        std::fprintf(stderr, "analysis failed: %s\n", analysis.Failure().c_str());
        std::exit(1);
    }
    return analysis.Levels();
}

// Uncached: the threads' decode against one thread decoding the whole file, each
// iteration timing both. low 1: the threads at low priority, as the program runs them
// (on a busy machine they then wait for everyone else); 0: at the straight decode's.
void UncachedAgainstStraightDecode(benchmark::State& state) {
    const std::string& file = qvl::bench::CbrFile();
    qvl::Mp3Decoder warm(file); // the frame index, which the player has by then
    double decode = 0.0;
    double analysis = 0.0;
    int threads = 0;
    for (auto _ : state) {
        const double straight = StraightDecodeSeconds(file);
        const auto start = Clock::now();
        qvl::VoiceAnalysis::Options options;
        options.LowPriority = state.range(0) == 1;
        qvl::VoiceAnalysis run(file, options);
        run.Wait();
        const double analysed = Seconds(Clock::now() - start);
        state.SetIterationTime(analysed);
        decode += straight;
        analysis += analysed;
        threads = run.ThreadsUsed();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["straight_s"] = decode / n;
    state.counters["analysis_s"] = analysis / n;
    state.counters["ratio"] = analysis / decode;
    state.counters["threads"] = threads;
}
BENCHMARK(UncachedAgainstStraightDecode)
    ->ArgName("low")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// From the cache: what a second run of the program waits for the levels.
void CachedLoad(benchmark::State& state) {
    const std::string& file = qvl::bench::CbrFile();
    const std::string folder = qvl::bench::CacheFolder() + "/levels";
    qvl::VoiceAnalysis::Options options;
    options.CacheFolder = folder;
    Analyse(file, options); // stores the entry unless it is there
    for (auto _ : state) {
        qvl::VoiceAnalysis analysis(file, options);
        analysis.Wait();
        if (!analysis.FromCache()) {
            state.SkipWithError("the levels did not come from the cache");
        }
        benchmark::DoNotOptimize(analysis.Levels());
    }
    const std::optional<qvl::VoiceFileKey> key = qvl::KeyOfFile(file);
    state.counters["entry_MB"] =
        static_cast<double>(std::filesystem::file_size(qvl::VoiceLevelsCache(folder).EntryPath(*key))) / 1e6;
}
BENCHMARK(CachedLoad)->Iterations(20)->Unit(benchmark::kMillisecond);

void MemoryKept(benchmark::State& state) {
    const std::string& file = qvl::bench::CbrFile();
    std::shared_ptr<const qvl::VoiceLevels> levels;
    for (auto _ : state) {
        levels = Analyse(file, {});
    }
    state.counters["kept_MB"] = static_cast<double>(qvl::MemoryBytes(*levels)) / 1e6;
    state.counters["length_min"] = levels->LengthMs() / 60000.0;
}
BENCHMARK(MemoryKept)->Iterations(1)->Unit(benchmark::kMillisecond);

// A thread of normal priority that wakes every 50 ms, as the study window's timer
// does, while the analysis decodes; its worst lateness in ms. priority 1: the analysis
// at low priority, as the program runs it; 0: at normal priority; 2: no analysis, for
// comparison. cpus 2: everything on two cores, as on a small machine where the
// analysis's threads outnumber the cores; 0: all cores.
void TickLatenessWhileAnalysing(benchmark::State& state) {
    const std::string& file = qvl::bench::CbrFile();
    qvl::Mp3Decoder warm(file);
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    if (state.range(1) > 0) {
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < state.range(1); ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof few, &few); // the analysis's threads inherit it
    }
    double worst = 0.0;
    double sum = 0.0;
    int64_t ticks = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::unique_ptr<qvl::VoiceAnalysis> analysis;
        if (state.range(0) != 2) {
            qvl::VoiceAnalysis::Options options;
            options.LowPriority = state.range(0) == 1;
            analysis = std::make_unique<qvl::VoiceAnalysis>(file, options);
        }
        auto deadline = Clock::now();
        const auto end = deadline + std::chrono::seconds(6);
        while (deadline < end && (!analysis || !analysis->Done())) {
            deadline += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(deadline);
            const double late = std::chrono::duration<double, std::milli>(Clock::now() - deadline).count();
            worst = std::max(worst, late);
            sum += late;
            ++ticks;
        }
    }
    sched_setaffinity(0, sizeof all, &all);
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = ticks > 0 ? sum / static_cast<double>(ticks) : 0.0;
    state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(TickLatenessWhileAnalysing)
    ->ArgNames({"priority", "cpus"})
    ->ArgsProduct({{1, 0, 2}, {0, 2}})
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
