#include "VoiceLevelsCache.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace qvl {
namespace {

VoiceLevels SomeLevels() {
    VoiceLevels levels;
    levels.SampleRate = 22050;
    levels.Frames = 70000;
    for (int64_t i = 0; i < PeakCount(levels.Frames); ++i) {
        levels.PeakMin.push_back(-0.001F * static_cast<float>(i % 700));
        levels.PeakMax.push_back(0.001F * static_cast<float>(i % 900));
    }
    FillCoarse(levels);
    levels.Rms10ms.assign(static_cast<std::size_t>(RmsCount(levels.Frames, levels.SampleRate)), 0.25F);
    return levels;
}

const VoiceFileKey Key{"/course/book1.mp3", 123456, 1700000000123456789};

TEST(VoiceLevelsCacheTest, LevelsComeBackAsTheyWentIn) {
    const VoiceLevels levels = SomeLevels();
    const std::shared_ptr<VoiceLevels> back = DecodeLevels(EncodeLevels(Key, levels), Key);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, levels);
}

TEST(VoiceLevelsCacheTest, StaleBrokenAndForeignEntriesAreNotFound) {
    const std::string bytes = EncodeLevels(Key, SomeLevels());
    struct Case {
        const char* Name;
        std::string Bytes;
        VoiceFileKey Asked;
    };
    VoiceFileKey otherSize = Key;
    otherSize.Size += 1;
    VoiceFileKey otherTime = Key;
    otherTime.ModifiedNs += 1;
    VoiceFileKey otherPath = Key;
    otherPath.Path = "/course/book2.mp3";
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;
    std::string otherVersion = bytes;
    otherVersion[8] = 2;
    const Case cases[] = {
        {"the file grew", bytes, otherSize},
        {"the file was written again", bytes, otherTime},
        {"another file", bytes, otherPath},
        {"a byte changed", flipped, Key},
        {"another version", otherVersion, Key},
        {"cut short", bytes.substr(0, bytes.size() - 5), Key},
        {"cut to nothing", std::string(), Key},
        {"something else entirely", std::string(5000, 'x'), Key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(DecodeLevels(c.Bytes, c.Asked));
    }
}

TEST(VoiceLevelsCacheTest, AFolderKeepsTheLevelsOfManyFiles) {
    TempDir dir;
    const VoiceLevelsCache cache(dir.File("cache/PrjQVL"));
    VoiceFileKey other = Key;
    other.Path = "/course/book2.mp3";
    VoiceLevels otherLevels = SomeLevels();
    otherLevels.Rms10ms[3] = 0.5F;
    EXPECT_FALSE(cache.Load(Key));
    ASSERT_TRUE(cache.Store(Key, SomeLevels()));
    ASSERT_TRUE(cache.Store(other, otherLevels));
    ASSERT_TRUE(cache.Load(Key));
    EXPECT_EQ(*cache.Load(Key), SomeLevels());
    EXPECT_EQ(*cache.Load(other), otherLevels);

    // A broken entry is not found; storing again mends it.
    dir.Write("cache/PrjQVL/" + std::filesystem::path(cache.EntryPath(Key)).filename().string(),
              "junk");
    EXPECT_FALSE(cache.Load(Key));
    ASSERT_TRUE(cache.Store(Key, SomeLevels()));
    EXPECT_TRUE(cache.Load(Key));
}

TEST(VoiceLevelsCacheTest, AFolderThatCannotBeWrittenKeepsNothingAndSaysNothing) {
    TempDir dir;
    dir.Write("blocked", "a file where the folder should be");
    const VoiceLevelsCache blocked(dir.File("blocked/PrjQVL"));
    EXPECT_FALSE(blocked.Store(Key, SomeLevels()));
    EXPECT_FALSE(blocked.Load(Key));

    const VoiceLevelsCache none;
    EXPECT_FALSE(none.Store(Key, SomeLevels()));
    EXPECT_FALSE(none.Load(Key));
}

TEST(VoiceLevelsCacheTest, AFileIsKnownByItsResolvedPathSizeAndTime) {
    TempDir dir;
    const std::string path = dir.Write("voice.mp3", "12345");
    const std::optional<VoiceFileKey> key = KeyOfFile(path);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Size, 5);
    EXPECT_EQ(KeyOfFile(dir.Path() + "/./voice.mp3"), key);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_TRUE(KeyOfFile(path));
    EXPECT_NE(KeyOfFile(path)->ModifiedNs, key->ModifiedNs);
    EXPECT_FALSE(KeyOfFile(dir.File("missing.mp3")));
    EXPECT_FALSE(KeyOfFile(dir.Path()));
}

} // namespace
} // namespace qvl
