/*
 * Builds about a megabyte of English and of Chinese lines and times one reflow of each set per
 * iteration. The input is the same in every run: the English lines cycle through fixed pieces, and
 * the Chinese ones come from a generator with a constant seed.
 */
#include "Reflow.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Both generators stop once their total reaches this, so they overshoot by less than one line; the
// heading is left out of that total.
constexpr std::size_t TextBytes = 1 << 20;

// Lines of mixed endings, so every branch of both reflows is taken.
std::vector<std::string> EnglishLines()
{
    static const char* const pieces[] = {"The train left the", "station at noon. It was late.",
                                         "Everyone was tired and hun-", "gry.", "", "Nobody spoke.   ",
                                         "\"Why?\" she asked", "  Where are you going?"};
    std::vector<std::string> lines{"Unit heading"};
    std::size_t total = 0;
    for (std::size_t i = 0; total < TextBytes; ++i) {
        lines.emplace_back(pieces[i % std::size(pieces)]);
        // Two bytes more than the text for each line, so even the empty piece moves the total on.
        // Bytes counts the same way.
        total += lines.back().size() + 2;
    }
    return lines;
}

std::vector<std::string> ChineseLines()
{
    std::mt19937 random(7);
    std::vector<std::string> lines{"\xB5\xDA\xD2\xBB\xBF\xCE"};
    std::size_t total = 0;
    while (total < TextBytes) {
        std::string line = random() % 4 == 0 ? "    " : "";
        // 5 to 34 characters of two bytes each, so 10 to 68 bytes before any spaces.
        const std::size_t characters = 5 + random() % 30;
        for (std::size_t c = 0; c < characters; ++c) {
            // Lead bytes run from 0xB0 to 0xEF and trail bytes from 0xA1 to 0xFE; with the high
            // bit set in both, neither can be taken for ASCII.
            line.push_back(static_cast<char>(0xB0 + random() % 0x40));
            line.push_back(static_cast<char>(0xA1 + random() % 0x5E));
        }
        if (random() % 5 == 0)
            line += "  ";
        total += line.size() + 2;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::size_t Bytes(const std::vector<std::string>& lines)
{
    std::size_t total = 0;
    for (const std::string& line : lines)
        total += line.size() + 2;
    return total;
}

void ReflowEnglishMegabyte(benchmark::State& state)
{
    const std::vector<std::string> lines = EnglishLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReflowEnglishLines(lines));
    // Runs after the loop, so adding up the sizes is not timed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
}
BENCHMARK(ReflowEnglishMegabyte)->Unit(benchmark::kMicrosecond);

void ReflowChineseMegabyte(benchmark::State& state)
{
    const std::vector<std::string> lines = ChineseLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReflowChineseLines(lines));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
}
BENCHMARK(ReflowChineseMegabyte)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qvl
