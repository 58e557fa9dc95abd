/*
 * Checks storing voice takes on disk against a real temporary folder that the fixture makes and
 * removes around each of its tests. A synthetic take is saved under a place, meaning a lesson and
 * a sentence, and then found again through the store's listing, decoded with ReadTake or inspected
 * by an outside tool. The tests settle which takes survive pruning, failed writes and the removal
 * of a lesson. Trimming is tested apart from the store, on samples held in memory.
 */
#include "TakeStore.h"
#include "Error.h"
#include "TakeRecording.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace qvl {
namespace {

class TakeStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            (fs::path(testing::TempDir()) / ("qvl-takes-" + std::to_string(::getpid()))).string();
        // Process numbers are reused, so a run that died before TearDown may have left a folder of
        // this name; old takes in it would upset the exact listings.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A voice-like take: a tone under a slow swell, with a sample at each extreme.
    static TakeSound Take(int rate, double seconds) {
        TakeSound take{rate, {}};
        for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
            const double t = static_cast<double>(i) / rate;
            take.Samples.push_back(static_cast<float>(0.6 * std::sin(2 * M_PI * 3 * t) *
                                                      std::sin(2 * M_PI * 180 * t)));
        }
        // These two writes need a take of at least 12 samples; the shortest one used here, 0.2 s
        // at 16000 Hz, has 3200. They replace tone samples, so the length stays as computed.
        take.Samples[10] = 1.0F;
        take.Samples[11] = -1.0F;
        return take;
    }

    std::string dir_;
    const TakePlace place_{"/courses/Quorvel", 1, 3, 2000, 4500};
};

// What another program reads in the file.
std::string Soxi(const std::string& path) {
    std::string out;
    // Errors are merged into the output, so when the tool is absent or rejects the file, its
    // complaint appears in the failed check's message.
    if (FILE* pipe = ::popen(("soxi '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[256];
        // A line longer than 255 characters arrives in pieces, which appending joins again.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        ::pclose(pipe);
    }
    return out;
}

TEST_F(TakeStoreTest, ATakeReadsBackWithinSixteenBitsAndIsAFlacFileForAnyProgram) {
    const TakeStore store(dir_);
    const TakeSound take = Take(44100, 1.5);
    const std::string path = store.Save(place_, take, 1798200000123);
    // The millisecond count gives the file name: its whole seconds fall on 12:00:00 UTC of the
    // named day, and the remaining 123 ms become the last part.
    EXPECT_EQ(path, SentenceTakesFolder(dir_, place_) + "/20261225-120000-123.flac");
    EXPECT_EQ(store.Takes(place_), std::vector<std::string>{path});

    const std::optional<TakeSound> back = ReadTake(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Rate, 44100);
    ASSERT_EQ(back->Samples.size(), take.Samples.size());
    for (std::size_t i = 0; i < take.Samples.size(); ++i) {
        // Sixteen bits reach from -32768 to 32767, so a full-scale +1.0 can come back as
        // 32767/32768. That is off by exactly one step, which the tolerance still admits.
        ASSERT_NEAR(back->Samples[i], take.Samples[i], 1.0 / 32768.0) << "sample " << i;
    }
    const std::string info = Soxi(path);
    EXPECT_NE(info.find("FLAC"), std::string::npos) << info;
    EXPECT_NE(info.find("16-bit"), std::string::npos) << info;
    EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
    EXPECT_FALSE(ReadTake(dir_ + "/none.flac"));
}

TEST_F(TakeStoreTest, OnlyTheNewestTakesOfASentenceAreKept) {
    TakeStore store(dir_, 3);
    const TakeSound take = Take(16000, 0.2);
    TakePlace other = place_;
    other.SentenceStartMs = 4500;
    other.SentenceEndMs = 7000;
    // This take is older than all those that follow, so it would be the first to go if the limit
    // of 3 counted takes across sentences.
    const std::string elsewhere = store.Save(other, take, 1000);
    std::vector<std::string> saved;
    for (int64_t ms = 2000; ms < 2005; ++ms) {
        saved.push_back(store.Save(place_, take, ms));
    }
    // Of the takes at 2000 to 2004 ms, those at 2002, 2003 and 2004 remain, listed oldest first.
    EXPECT_EQ(store.Takes(place_), std::vector<std::string>(saved.end() - 3, saved.end()));
    EXPECT_EQ(store.Takes(other), std::vector<std::string>{elsewhere})
        << "another sentence keeps its own";
    store.SetKeep(1);
    EXPECT_EQ(store.Keep(), 1);
    const std::string last = store.Save(place_, take, 3000);
    // The lowered limit is seen to hold after the next save, which leaves just the take it wrote.
    EXPECT_EQ(store.Takes(place_), std::vector<std::string>{last});
}

TEST_F(TakeStoreTest, AFolderThatCannotBeMadeFailsTheTakeAndLeavesTheOthers) {
    const TakeSound take = Take(16000, 0.2);
    const TakeStore good(dir_);
    const std::string kept = good.Save(place_, take, 1000);

    // Below a plain file no folder can be made, whoever the user is.
    std::ofstream(dir_ + "/file") << "x";
    const TakeStore blocked(dir_ + "/file/takes");
    try {
        blocked.Save(place_, take, 2000);
        FAIL() << "the take was written below a file";
    } catch (const Error& error) {
        EXPECT_NE(error.Text().find("Cannot create file"), std::string::npos) << error.Text();
    }
    // Listing a folder that cannot exist gives an empty result rather than an error, unlike saving
    // to it.
    EXPECT_TRUE(blocked.Takes(place_).empty());
    EXPECT_THROW(TakeStore("").Save(place_, take, 2000), Error) << "no data folder at all";

    // A take folder that is taken by a file: the write fails and leaves nothing behind.
    TakePlace other = place_;
    other.SentenceStartMs = 9000;
    fs::create_directories(SentenceTakesFolder(dir_, other));
    // A directory now holds the very name that a take saved at 5000 ms gets, so the file cannot be
    // put there even though its folder is writable.
    fs::create_directories(SentenceTakesFolder(dir_, other) + "/" + TakeFileName(5000));
    EXPECT_THROW(good.Save(other, take, 5000), Error);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(SentenceTakesFolder(dir_, other))) {
        ++entries;
    }
    // The one entry is the blocking directory itself; a second would be a partly written take.
    EXPECT_EQ(entries, 1U) << "no temporary file is left";
    EXPECT_EQ(good.Takes(place_), std::vector<std::string>{kept});
}

TEST_F(TakeStoreTest, ALessonsTakesAreRemovedTogetherAndOnlyThem) {
    const TakeStore store(dir_);
    const TakeSound take = Take(16000, 0.2);
    TakePlace second = place_;
    second.SentenceStartMs = 4500;
    TakePlace nextLesson = place_;
    nextLesson.Lesson = 4;
    store.Save(place_, take, 1000);
    store.Save(second, take, 1000);
    const std::string kept = store.Save(nextLesson, take, 1000);
    // The place passed in names one sentence, yet the takes of the sentence starting at 4500 ms go
    // too: only the lesson part of the place counts here.
    EXPECT_TRUE(store.RemoveLesson(place_));
    EXPECT_TRUE(store.Takes(place_).empty());
    EXPECT_TRUE(store.Takes(second).empty());
    EXPECT_EQ(store.Takes(nextLesson), std::vector<std::string>{kept});
}

TEST(TakeTrimTest, ATakeKeepsItsSpeechAndTheSentencesMarginsOnly) {
    // Silence, a voice of syllables, silence; and silence alone.
    constexpr int Rate = 16000;
    // The take has 40000 samples, with the voice in 8000 to 23999. Its loudness swings between
    // 0.06 and 0.3, so it dips between syllables without falling silent.
    TakeSound take{Rate, std::vector<float>(static_cast<std::size_t>(Rate * 2.5), 0.0F)};
    for (int i = Rate / 2; i < Rate * 3 / 2; ++i) {
        const double t = static_cast<double>(i) / Rate;
        take.Samples[static_cast<std::size_t>(i)] = static_cast<float>(
            0.3 * (0.6 + 0.4 * std::sin(2 * M_PI * 4 * t)) * std::sin(2 * M_PI * 180 * t));
    }
    const TakeSound trimmed = TrimToSpeech(take);
    EXPECT_EQ(trimmed.Rate, Rate);
    // 150 ms before the voice and 150 ms after it.
    ASSERT_EQ(trimmed.Samples.size(), static_cast<std::size_t>(Rate * 1.3));
    EXPECT_EQ(trimmed.Samples[Rate * 3 / 20 - 1], 0.0F);
    // The cut starts at 8000 - 2400 = 5600, so trimmed sample 2401 is original sample 8001. Sample
    // 8000 would prove little, since the tone crosses zero there.
    EXPECT_EQ(trimmed.Samples[Rate * 3 / 20 + 1], take.Samples[Rate / 2 + 1]);

    // With no speech there is nothing to put margins around, so the result is empty rather than
    // the untouched silence.
    EXPECT_TRUE(TrimToSpeech({Rate, std::vector<float>(Rate, 0.0F)}).Samples.empty());
    EXPECT_TRUE(TrimToSpeech({Rate, {}}).Samples.empty());
}

} // namespace
} // namespace qvl
