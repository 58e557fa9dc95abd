/*
 * Checks that the threaded analysis of a voice file gives the levels a plain decode gives, and
 * that its cache saves work without changing results. Each analysis starts from a path and
 * options, is waited for, and is then asked for its levels, its failure text and whether the cache
 * supplied them. StraightLevels builds the reference from a single decode and ExpectSameLevels
 * compares the two within a small tolerance. Tests that alter a file or write a cache do so in a
 * temporary folder made per test.
 */
#include "VoiceAnalysis.h"

#include "AudioTestSupport.h"
#include "LevelAccumulator.h"
#include "VoiceLevelsCache.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qvl {
namespace {

namespace fs = std::filesystem;

class VoiceAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qvl-analysis.XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so the real folder name is
        // known only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Gives a test its own file to change or to hang a path below, leaving the shared fixture as
    // it was. Copying the same fixture twice in one test would throw, because the target exists by
    // then.
    std::string Copy(const std::string& fixture) {
        const std::string to = (fs::path(dir_) / fixture).string();
        fs::copy_file(test::Fixture(fixture), to);
        return to;
    }
    // Only names the folder; nothing in the fixture creates it, so a cached run has to make it.
    std::string CacheFolder() const { return (fs::path(dir_) / "cache").string(); }

    static std::shared_ptr<const VoiceLevels> Analyse(const std::string& path,
                                                      VoiceAnalysis::Options options) {
        // The analysis object ends with this function, while the returned shared pointer keeps the
        // levels alive for the caller.
        VoiceAnalysis analysis(path, std::move(options));
        analysis.Wait();
        EXPECT_TRUE(analysis.Done());
        EXPECT_EQ(analysis.Failure(), "");
        return analysis.Levels();
    }

    std::string dir_;
};

// The levels of one straight decode, made without the analysis.
VoiceLevels StraightLevels(const std::string& path) {
    const test::Decoded decoded = test::StraightDecode(path);
    VoiceLevels levels;
    levels.SampleRate = decoded.Format.Rate;
    levels.Frames = decoded.Frames();
    // The arrays get their final sizes from the frame count before any sample is added, as the
    // accumulator is handed the levels to fill and not a size to grow them to.
    levels.PeakMin.assign(static_cast<std::size_t>(PeakCount(levels.Frames)), 0.0F);
    levels.PeakMax.assign(levels.PeakMin.size(), 0.0F);
    levels.Rms10ms.assign(static_cast<std::size_t>(RmsCount(levels.Frames, levels.SampleRate)), 0.0F);
    LevelAccumulator(levels, 0, levels.Frames)
        .Add(decoded.Samples.data(), static_cast<std::size_t>(levels.Frames), decoded.Format.Channels);
    // The coarse peaks are derived from levels already filled in, so this has to come after all
    // samples were added.
    FillCoarse(levels);
    return levels;
}

// A decoder positioned by a seek agrees with a straight decode to within float
// rounding (about 1e-9), not bit for bit.
void ExpectSameLevels(const VoiceLevels& actual, const VoiceLevels& expected) {
    // A failed ASSERT leaves only this helper, not the calling test. Here it stops arrays of
    // different lengths from being compared element by element.
    ASSERT_EQ(actual.SampleRate, expected.SampleRate);
    ASSERT_EQ(actual.Frames, expected.Frames);
    const std::pair<const std::vector<float>*, const std::vector<float>*> pairs[] = {
        {&actual.PeakMin, &expected.PeakMin},     {&actual.PeakMax, &expected.PeakMax},
        {&actual.CoarseMin, &expected.CoarseMin}, {&actual.CoarseMax, &expected.CoarseMax},
        {&actual.Rms10ms, &expected.Rms10ms}};
    for (const auto& [got, want] : pairs) {
        ASSERT_EQ(got->size(), want->size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < got->size(); ++i) {
            // Differences are counted and checked once per array, so a bad part gives one message
            // with a number instead of thousands of lines.
            differing += std::abs((*got)[i] - (*want)[i]) > 1e-6F ? 1 : 0;
        }
        EXPECT_EQ(differing, 0U);
    }
}

TEST_F(VoiceAnalysisTest, ThreadsOverTheFrameIndexGiveWhatOneStraightDecodeGives) {
    for (const char* fixture : {"cbr-44k-mono.mp3", "vbr-44k-stereo.mp3", "cbr-48k-stereo.mp3",
                                "vbr-22k-mono-untagged.mp3"}) {
        SCOPED_TRACE(fixture);
        const std::string path = test::Fixture(fixture);
        const VoiceLevels straight = StraightLevels(path);
        ASSERT_GT(straight.Frames, VoiceLevels::CoarseFrames); // two parts at least
        // One thread still works through several parts, which tests the joins between them; three
        // threads add parts finishing in no fixed order.
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(threads);
            VoiceAnalysis::Options options;
            options.Threads = threads;
            options.PartFrames = VoiceLevels::CoarseFrames; // a part a second or so
            const std::shared_ptr<const VoiceLevels> levels = Analyse(path, options);
            ASSERT_TRUE(levels);
            ExpectSameLevels(*levels, straight);
        }
    }
}

TEST_F(VoiceAnalysisTest, TheSecondAnalysisOfAFileComesFromTheCache) {
    const std::string path = Copy("vbr-44k-stereo.mp3");
    VoiceAnalysis::Options options;
    options.CacheFolder = CacheFolder();
    VoiceAnalysis first(path, options);
    // The second analysis can find an entry only if the first has finished, so the wait must come
    // before it is constructed.
    first.Wait();
    ASSERT_TRUE(first.Levels());
    EXPECT_FALSE(first.FromCache());

    VoiceAnalysis second(path, options);
    second.Wait();
    ASSERT_TRUE(second.Levels());
    EXPECT_TRUE(second.FromCache());
    // Exact equality is asked for, not the tolerance used against a straight decode: the cache
    // must give back the same values it was given.
    EXPECT_EQ(*second.Levels(), *first.Levels());

    // The file written again: its entry is stale.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    // Only the modification time moves, to 1000 seconds after the epoch; the access time is
    // omitted. Contents and size stay the same, so the time alone must make the entry stale, and
    // the levels worked out anew must equal the first ones.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    VoiceAnalysis third(path, options);
    third.Wait();
    ASSERT_TRUE(third.Levels());
    EXPECT_FALSE(third.FromCache());
    EXPECT_EQ(*third.Levels(), *first.Levels());
}

TEST_F(VoiceAnalysisTest, ABrokenEntryOrAFolderThatCannotBeWrittenMeansWorkNotFailure) {
    const std::string path = Copy("cbr-22k-mono.mp3");
    VoiceAnalysis::Options options;
    options.CacheFolder = CacheFolder();
    const std::shared_ptr<const VoiceLevels> levels = Analyse(path, options);
    ASSERT_TRUE(levels);
    // The key is taken from the unchanged copy, so it leads to the entry that the analysis above
    // has just written.
    const std::optional<VoiceFileKey> key = KeyOfFile(path);
    ASSERT_TRUE(key);
    const std::string entry = VoiceLevelsCache(CacheFolder()).EntryPath(*key);
    ASSERT_TRUE(fs::is_regular_file(entry));
    // Half an entry stands for a write that was cut short. It must be noticed on loading and
    // treated as absent, not read as shorter levels.
    fs::resize_file(entry, fs::file_size(entry) / 2);
    VoiceAnalysis again(path, options);
    again.Wait();
    ASSERT_TRUE(again.Levels());
    EXPECT_FALSE(again.FromCache());
    EXPECT_EQ(*again.Levels(), *levels);
    EXPECT_TRUE(VoiceLevelsCache(CacheFolder()).Load(*key)) << "the entry is mended";

    options.CacheFolder = path + "/cache"; // below a file: cannot be made
    // Analyse also expects an empty failure text, so a cache that cannot be written must go
    // unreported as long as the levels are there.
    const std::shared_ptr<const VoiceLevels> uncached = Analyse(path, options);
    ASSERT_TRUE(uncached);
    EXPECT_EQ(*uncached, *levels);
}

TEST_F(VoiceAnalysisTest, AFileThatCannotBeDecodedEndsWithAReason) {
    for (const char* fixture : {"text.mp3", "empty.mp3"}) {
        SCOPED_TRACE(fixture);
        VoiceAnalysis analysis(test::Fixture(fixture), {});
        analysis.Wait();
        EXPECT_TRUE(analysis.Done());
        EXPECT_FALSE(analysis.Levels());
        EXPECT_NE(analysis.Failure(), "");
    }
    // A path that does not exist is no error at construction; like undecodable content, it shows
    // up as a failure text after the wait.
    VoiceAnalysis missing((fs::path(dir_) / "missing.mp3").string(), {});
    missing.Wait();
    EXPECT_FALSE(missing.Levels());
    EXPECT_NE(missing.Failure(), "");
}

TEST_F(VoiceAnalysisTest, ACancelledAnalysisKeepsNothing) {
    // A file of many parts, cancelled at once; the destructor of the other one cancels
    // it while its threads run.
    const std::string path = test::Fixture("vbr-44k-stereo.mp3");
    VoiceAnalysis::Options options;
    options.Threads = 2;
    options.PartFrames = VoiceLevels::CoarseFrames;
    options.CacheFolder = CacheFolder();
    {
        // Destroyed at the closing brace without a wait. The analysis below uses the same cache
        // folder, so anything this one left there must be whole as well.
        VoiceAnalysis abandoned(path, options);
    }
    VoiceAnalysis analysis(path, options);
    analysis.Cancel();
    analysis.Wait();
    EXPECT_TRUE(analysis.Done());
    // Being cancelled is not a failure: the text stays empty whether the cancel or the work won
    // the race, and missing levels are the only sign.
    EXPECT_EQ(analysis.Failure(), "");
    if (analysis.Levels()) {
        // It had finished before the cancel came: then it is whole.
        ExpectSameLevels(*analysis.Levels(), StraightLevels(path));
    }
    // Progress reads as complete even when the work was cut short, so it tells that the analysis
    // ended and not that levels exist.
    EXPECT_DOUBLE_EQ(analysis.Progress(), 1.0);
}

} // namespace
} // namespace qvl
