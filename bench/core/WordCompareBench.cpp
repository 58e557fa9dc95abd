#include "WordCompare.h"

#include <benchmark/benchmark.h>

#include <string>

namespace qvl {
namespace {

// A 40-word sentence and a dictation of it with words wrong, missing and extra, folded
// and compared whole, as Enter does.
const std::string Sentence =
    "\xE2\x80\x9CWhen the last train had gone, she didn't know where to go, so she walked "
    "along the quiet river for 3.5 miles until the lights of a small well-known inn "
    "appeared between the old trees and the rain stopped at last,\xE2\x80\x9D he said.";
const std::string Typed =
    "when the last train has gone she did not know where to go so she walked along the "
    "river for three miles until lights of the small well known in appeared between old "
    "trees and then the rain stopped at last he said";

void BM_CompareFortyWords(benchmark::State& state) {
    for (auto _ : state) {
        const auto marks = CompareWords(DictationWords(Sentence), DictationWords(Typed));
        benchmark::DoNotOptimize(ScoreOf(marks).Percent());
    }
    state.counters["words"] = static_cast<double>(DictationWords(Sentence).size());
}
BENCHMARK(BM_CompareFortyWords)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qvl
