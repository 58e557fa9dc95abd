/*
 * Times saving and loading a filled lesson table through real files, and parsing garbage held in
 * memory. The file benchmarks each declare a ScratchDir before the OptionsFile that works in it,
 * so the directory outlives its user and is removed last.
 */
#include "OptionsFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

namespace qvl {
namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir()
    {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable string, and
        // path_ is set only after it succeeds.
        std::string pattern = (fs::temp_directory_path() / "qvl-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Every used slot of every book with a voice file, long titles and marks of every width.
LessonTable FullTable()
{
    LessonTable table;
    for (int book = 0; book < BookCount; ++book)
        for (int slot = 0; slot < UsedSlotCount(book); ++slot) {
            TLessonRec& rec = table.At(book, slot);
            rec.VoiceFile = "Book" + std::to_string(book + 1) + "-Lesson" + FileNumber(book, slot) + ".mp3";
            // Book 0 runs from -5 to 59994 in slot 0 and starts at 61229 in slot 1, so a negative
            // number and several widths get written.
            rec.StartMs = slot * 61234 - 5;
            rec.EndMs = rec.StartMs + 59999 * (book + 1);
            rec.Title = "Lesson " + std::to_string(LessonNumber(book, slot)) + " A title of some length here";
        }
    return table;
}

void OptionsSaveThenLoadFullTable(benchmark::State& state)
{
    ScratchDir dir;
    OptionsFile options(dir.Path());
    LessonTable table = FullTable();
    for (auto _ : state) {
        if (!options.Save(table).empty())
            state.SkipWithError("save failed");
        // A new table each round, so the comparison cannot pass on what an earlier round loaded.
        LessonTable read;
        if (!options.Load(read).Ok() || !(read == table))
            state.SkipWithError("load differs");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(OptionsSaveThenLoadFullTable)->Unit(benchmark::kMicrosecond);

void OptionsLoadFullTable(benchmark::State& state)
{
    ScratchDir dir;
    OptionsFile options(dir.Path());
    LessonTable table = FullTable();
    // Saved once before the loop, which then times loading alone.
    options.Save(table);
    for (auto _ : state) {
        LessonTable read;
        benchmark::DoNotOptimize(options.Load(read));
    }
}
BENCHMARK(OptionsLoadFullTable)->Unit(benchmark::kMicrosecond);

void OptionsSaveFullTable(benchmark::State& state)
{
    ScratchDir dir;
    OptionsFile options(dir.Path());
    LessonTable table = FullTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(options.Save(table));
}
BENCHMARK(OptionsSaveFullTable)->Unit(benchmark::kMicrosecond);

// 50 MB of garbage: short bad lines by the million, and fields a megabyte long.
std::string Garbage(bool longFields)
{
    std::string bytes;
    bytes.reserve(50u << 20);
    unsigned seed = 12345;
    while (bytes.size() < (50u << 20)) {
        seed = seed * 1103515245 + 12345;
        const char c = static_cast<char>(seed >> 16);
        // Size grows by one byte a round between breaks, so every multiple of 1 MiB is met
        // exactly, 0 included: the text opens with a line break, and 1048574 bytes follow before
        // the next.
        if (longFields && bytes.size() % (1u << 20) == 0)
            bytes += "\r\n";
        // With long fields, random newlines and commas become x, or they would cut the fields
        // short. Byte 0x1A becomes z in both modes.
        bytes.push_back(longFields && (c == '\n' || c == ',') ? 'x' : c == '\x1A' ? 'z' : c);
    }
    return bytes;
}

void OptionsParseGarbage(benchmark::State& state)
{
    // Argument 0 gives the short lines, 1 the long fields; the text is built outside the timing.
    const std::string bytes = Garbage(state.range(0) != 0);
    for (auto _ : state) {
        LessonTable table;
        const OptionsLoadReport report = OptionsFile::Parse(bytes, table);
        benchmark::DoNotOptimize(report.BadLines.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(OptionsParseGarbage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qvl
