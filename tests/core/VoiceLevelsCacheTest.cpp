/*
 * Checks that computed voice levels survive storage and are given back only for the file they were
 * made from. Levels are encoded together with a key describing the voice file; decoding asks for
 * the same key and undamaged bytes, and otherwise yields nothing. The cache tests do the same
 * through a folder, where trouble shows as a false or empty result rather than an exception. The
 * last tests build keys from real files, alter those files and expect the keys to differ.
 */
#include "VoiceLevelsCache.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace qvl {
namespace {

// Builds the same values on every call, so a test can compare a fresh copy with what storage
// returned. The list lengths come from PeakCount and RmsCount, which keeps them consistent with
// Frames and SampleRate.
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

// The file need not exist: the tests using this key pass it in as plain data. Fields not given
// here keep their defaults.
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
    // Each altered key differs from Key in a single field, so a field left out of the comparison
    // would make its own case fail.
    VoiceFileKey otherSize = Key;
    otherSize.Size += 1;
    VoiceFileKey otherTime = Key;
    otherTime.ModifiedNs += 1;
    VoiceFileKey otherPath = Key;
    otherPath.Path = "/course/book2.mp3";
    std::string flipped = bytes;
    // One bit changes and the length stays, so a check of the size alone would not notice.
    flipped[bytes.size() / 2] ^= 0x10;
    std::string otherVersion = bytes;
    // This case works only while the byte at offset 8 is not already 1; otherwise the entry would
    // be unchanged and would be found.
    otherVersion[8] = 1;
    VoiceFileKey otherInode = Key;
    otherInode.Inode += 1;
    VoiceFileKey otherChange = Key;
    otherChange.ChangedNs += 1;
    VoiceFileKey otherBytes = Key;
    otherBytes.Sample += 1;
    const Case cases[] = {
        {"the file grew", bytes, otherSize},
        {"the file was written again", bytes, otherTime},
        {"another file", bytes, otherPath},
        {"another file moved in", bytes, otherInode},
        {"the times were set back", bytes, otherChange},
        {"other bytes", bytes, otherBytes},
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
    // One value differs, enough to show if the two files' entries were mixed up.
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
    // A plain file stands where a parent folder is needed, so creating the folder fails even for a
    // user whom permissions would not stop.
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
    // UTIME_OMIT leaves the access time alone. The modification time goes to 1000 seconds after
    // the epoch, far from the present, so the difference does not hang on the clock's resolution.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_TRUE(KeyOfFile(path));
    EXPECT_NE(KeyOfFile(path)->ModifiedNs, key->ModifiedNs);
    EXPECT_FALSE(KeyOfFile(dir.File("missing.mp3")));
    EXPECT_FALSE(KeyOfFile(dir.Path()));
}

// Times can be copied (touch -r, cp -p); the change time, the inode and the bytes cannot
// all stay: each way of putting another file of the same size in its place is another key.
TEST(VoiceLevelsCacheTest, AnotherFileOfTheSameSizeWithTheTimeCopiedIsAnotherKey) {
    const struct {
        const char* Name;
        bool Rename;        // a new file moved over the old one, else written in place
        // The offsets hit the first byte, the middle and the last byte of 100000, so a key that
        // looked at just one of these places would miss a case.
        std::size_t Differ; // where the new bytes differ from the old
    } cases[] = {
        {"copied over in place, start differs", false, 0},
        {"copied over in place, middle differs", false, 50000},
        {"copied over in place, end differs", false, 99999},
        {"moved over it", true, 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        std::string bytes(100000, 'a');
        const std::string path = dir.Write("voice.mp3", bytes);
        const std::optional<VoiceFileKey> old = KeyOfFile(path);
        ASSERT_TRUE(old);
        struct stat st {};
        // The times are taken before the change, to be put back afterwards as a copying tool
        // would.
        ASSERT_EQ(::stat(path.c_str(), &st), 0);

        bytes[c.Differ] = 'b';
        if (c.Rename) {
            ::rename(dir.Write("new.mp3", bytes).c_str(), path.c_str());
        } else {
            // Opening for both reading and writing keeps the file from being truncated or
            // replaced, so the inode stays. The temporary stream closes at the end of the
            // statement; a later flush would move the modification time again after it was
            // restored.
            std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        const std::optional<VoiceFileKey> now = KeyOfFile(path);
        ASSERT_TRUE(now);
        // Size and modification time must match here, or the inequality below would prove nothing
        // about the other fields.
        EXPECT_EQ(now->Size, old->Size);
        EXPECT_EQ(now->ModifiedNs, old->ModifiedNs);
        EXPECT_NE(now, old);
        // The bytes alone tell it, even where the change time had not moved on.
        VoiceFileKey sameTimes = *now;
        sameTimes.ChangedNs = old->ChangedNs;
        sameTimes.Inode = old->Inode;
        EXPECT_NE(sameTimes, old);
    }
}

} // namespace
} // namespace qvl
