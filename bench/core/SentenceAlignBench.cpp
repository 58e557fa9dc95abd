// A lesson's sentences placed by its text once its voice file is analysed: a lesson of
// about 75 s, 20 sentences of 4 to 20 words ("cat" a syllable each) said at 170 ms a
// syllable, pauses of 250 to 1000 ms between them and a comma's pause inside some.
#include "LessonSentences.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Lesson {
    std::vector<float> Rms10ms;
    std::string Text;
    int32_t EndMs = 0;
};

const Lesson& TheLesson() {
    static const Lesson lesson = [] {
        Lesson l;
        uint32_t state = 11;
        const auto next = [&](uint32_t range) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % range;
        };
        const auto quiet = [&](int32_t ms) {
            for (int32_t i = 0; i < ms / 10; ++i) {
                l.Rms10ms.push_back(0.002F + 0.001F * float(next(100)) / 100.0F);
            }
        };
        const auto talk = [&](int32_t ms) {
            for (int32_t i = 0; i < ms / 10; ++i) {
                // A syllable's rise and fall, and now and then a closure.
                l.Rms10ms.push_back(i % 17 == 16 ? 0.004F : 0.05F + 0.1F * float(next(100)) / 100.0F);
            }
        };
        quiet(800);
        for (int s = 0; s < 20; ++s) {
            if (s > 0) {
                quiet(250 + int32_t(next(750)));
            }
            const int words = 4 + int(next(17));
            std::string sentence = "Cat";
            for (int w = 1; w < words; ++w) {
                sentence += " cat";
            }
            l.Text += sentence + (s == 0 ? "\r\n" : ". ");
            const int32_t ms = (words + 2) * 170 * int32_t(85 + next(30)) / 100;
            if (words > 10 && next(2) == 0) {
                talk(ms / 2);
                quiet(300 + int32_t(next(500)));
                talk(ms - ms / 2);
            } else {
                talk(ms);
            }
        }
        quiet(800);
        l.EndMs = int32_t(l.Rms10ms.size()) * 10;
        return l;
    }();
    return lesson;
}

void BM_FindLessonSentences(benchmark::State& state) {
    const Lesson& l = TheLesson();
    std::size_t found = 0;
    for (auto _ : state) {
        const qvl::LessonSentences s = qvl::FindLessonSentences(l.Rms10ms, 0, l.EndMs, l.Text);
        found = s.Sentences.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["sentences"] = double(found);
    state.counters["lesson_s"] = double(l.EndMs) / 1000.0;
}
BENCHMARK(BM_FindLessonSentences)->Unit(benchmark::kMillisecond);

} // namespace
