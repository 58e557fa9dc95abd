// Marks proposed for a whole 2-hour recording once it is analysed: 96 lessons of about
// 75 s, sentences of 1.5 to 4.5 s with pauses of 0.4 to 0.9 s, 1.5 s between lessons.
#include "LessonAlign.h"
#include "LessonProposal.h"
#include "SpeechRuns.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Rms10ms holds one level per 10 ms, so an index times 10 is a time in ms. SpeechStarts and
// Lessons run in parallel, both indexed by slot.
struct TwoHours {
    std::vector<float> Rms10ms;
    std::vector<qvl::BookLesson> Lessons;
    std::vector<int32_t> SpeechStarts; // where each lesson's speech starts
    int32_t FileMs = 0;
};

// Built on the first call and shared by the benchmarks, which each fetch it before their timed
// loop. The constant seed gives the same recording in every run.
const TwoHours& Recording() {
    static const TwoHours rec = [] {
        TwoHours r;
        uint32_t state = 7;
        const auto next = [&](uint32_t range) {
            state = state * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so they are dropped
            // before the modulo.
            return (state >> 8) % range;
        };
        const auto quiet = [&](int32_t ms) {
            // Whole steps only: a pause of 437 ms adds 43 levels, though lessonMs below counts all
            // 437.
            for (int32_t i = 0; i < ms / 10; ++i) {
                r.Rms10ms.push_back(0.002F + 0.001F * float(next(100)) / 100.0F);
            }
        };
        quiet(1000);
        for (int slot = 0; slot < 96; ++slot) {
            if (slot > 0) {
                quiet(1500);
            }
            int32_t speech = 0;
            // Taken after the pause and before the first sentence; slot 0 gets 100 levels * 10 =
            // 1000 ms.
            r.SpeechStarts.push_back(int32_t(r.Rms10ms.size()) * 10);
            // The limit is checked before a pause and its sentence are added together, so a lesson
            // ends in speech, at 72 s or up to about 5.4 s later.
            for (int32_t lessonMs = 0; lessonMs < 72000;) {
                if (lessonMs > 0) {
                    const int32_t pause = 400 + int32_t(next(500));
                    quiet(pause);
                    lessonMs += pause;
                }
                const int32_t sentence = 1500 + int32_t(next(3000));
                for (int32_t i = 0; i < sentence / 10; ++i) {
                    // Speech levels run from 0.05 to just under 0.15, far above the pauses, which
                    // stay under 0.003.
                    r.Rms10ms.push_back(0.05F + 0.1F * float(next(100)) / 100.0F);
                }
                lessonMs += sentence;
                speech += sentence;
            }
            // Letters follow the time spoken, without the pauses: 63000 ms of speech make 900
            // letters.
            r.Lessons.push_back({slot, speech / 70, ""});
        }
        quiet(1000);
        r.FileMs = int32_t(r.Rms10ms.size()) * 10;
        return r;
    }();
    return rec;
}

void BM_ProposeTwoHours(benchmark::State& state) {
    const TwoHours& rec = Recording();
    std::vector<qvl::LessonProposal> proposed;
    for (auto _ : state) {
        proposed = qvl::ProposeLessonMarks(rec.Rms10ms, rec.FileMs, rec.Lessons);
        benchmark::DoNotOptimize(proposed.data());
    }
    // Proposals whose start lies within 150 ms of the lesson's speech.
    int near = 0;
    for (const qvl::LessonProposal& p : proposed) {
        // A proposal is matched by its slot, not by its place in the result, so the count still
        // holds if some lessons get no proposal.
        const int32_t d = p.StartMs - rec.SpeechStarts[p.Slot];
        near += (d > -150 && d < 150) ? 1 : 0;
    }
    state.counters["lessons"] = double(proposed.size());
    state.counters["near"] = double(near);
    state.counters["seconds"] = double(rec.FileMs) / 1000.0;
}
BENCHMARK(BM_ProposeTwoHours)->Unit(benchmark::kMillisecond);

void BM_AlignTwoHours(benchmark::State& state) {
    const TwoHours& rec = Recording();
    // Found once, outside the loop, so that only the alignment is timed.
    const std::vector<qvl::MsSpan> runs = qvl::FindSpeechRuns(rec.Rms10ms, 0, rec.FileMs);
    std::vector<int64_t> letters;
    for (const qvl::BookLesson& l : rec.Lessons) {
        letters.push_back(l.Letters);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvl::AlignLessons(runs, rec.FileMs, letters));
    }
    state.counters["runs"] = double(runs.size());
}
BENCHMARK(BM_AlignTwoHours)->Unit(benchmark::kMillisecond);

void BM_SpeechRunsTwoHours(benchmark::State& state) {
    const TwoHours& rec = Recording();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvl::FindSpeechRuns(rec.Rms10ms, 0, rec.FileMs));
    }
}
BENCHMARK(BM_SpeechRunsTwoHours)->Unit(benchmark::kMillisecond);

} // namespace
