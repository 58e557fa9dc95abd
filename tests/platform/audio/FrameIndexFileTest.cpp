/*
 * Checks that a frame index survives encoding and decoding, that stale or damaged bytes are
 * refused, and that the cache finds its indexes again in a folder. The cache is one object for the
 * whole process, so the fixture gives it a new temporary folder for each test and detaches it
 * afterwards. Clear plays the part of a new run by emptying memory, and the change in Walks()
 * tells whether an open reused an index or built one.
 */
#include "FrameIndexCache.h"
#include "FrameIndexFile.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qvl {
namespace {

namespace fs = std::filesystem;

void ExpectSameIndex(const FrameIndex& a, const FrameIndex& b) {
    EXPECT_EQ(a.Offsets, b.Offsets);
    EXPECT_EQ(a.Regular, b.Regular);
    // Fatal, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.Segments.size(), b.Segments.size());
    for (std::size_t i = 0; i < a.Segments.size(); ++i) {
        const FrameIndex::Segment& x = a.Segments[i];
        const FrameIndex::Segment& y = b.Segments[i];
        // A field added to Segment is compared only once it stands in both lists, at the same
        // place.
        EXPECT_EQ(std::tie(x.FirstFrame, x.Frames, x.Begin, x.End, x.SamplesPerFrame, x.Rate,
                           x.Channels, x.Version, x.SmallestFrame, x.HasInfoFrame),
                  std::tie(y.FirstFrame, y.Frames, y.Begin, y.End, y.SamplesPerFrame, y.Rate,
                           y.Channels, y.Version, y.SmallestFrame, y.HasInfoFrame));
    }
}

// Walks the bytes directly instead of opening a decoder, so the encoding tests leave the cache and
// its count alone.
FrameIndex WalkOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return FrameIndex::Walk(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

const VoiceFileKey Key{"/course/book1.mp3", 4000, 1700000000000000001};

TEST(FrameIndexFileTest, AnIndexComesBackAsItWentIn) {
    for (const char* fixture : {"cbr-44k-mono.mp3", "vbr-44k-stereo-untagged.mp3", "junk-inside.mp3",
                                "id3-picture.mp3"}) {
        SCOPED_TRACE(fixture);
        const FrameIndex index = WalkOf(test::Fixture(fixture));
        const std::shared_ptr<FrameIndex> back = DecodeFrameIndex(EncodeFrameIndex(Key, index), Key);
        ASSERT_TRUE(back);
        ExpectSameIndex(*back, index);
    }
}

TEST(FrameIndexFileTest, StaleAndBrokenEntriesAreNotFound) {
    const std::string bytes = EncodeFrameIndex(Key, WalkOf(test::Fixture("cbr-44k-mono.mp3")));
    VoiceFileKey touched = Key;
    // One nanosecond later is already another file: a time rounded on its way into the entry would
    // let this one pass.
    touched.ModifiedNs += 1;
    std::string flipped = bytes;
    // A single changed bit, with the length and the key left as they were.
    flipped[bytes.size() / 3] ^= 0x01;
    EXPECT_FALSE(DecodeFrameIndex(bytes, touched));
    EXPECT_FALSE(DecodeFrameIndex(flipped, Key));
    EXPECT_FALSE(DecodeFrameIndex(bytes.substr(0, bytes.size() - 1), Key));
    EXPECT_FALSE(DecodeFrameIndex(std::string(300, '\0'), Key));
}

class FrameIndexFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so the pattern must be a writable string and
        // is the folder's name afterwards.
        std::string pattern = (fs::temp_directory_path() / "qvl-index.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        FrameIndexCache::Instance().Clear();
        // This folder does not exist yet, so a test that reads an entry back also needs the cache
        // to create it.
        FrameIndexCache::Instance().SetFolder(dir_ + "/cache/PrjQVL");
    }
    void TearDown() override {
        FrameIndexCache::Instance().SetFolder({});
        FrameIndexCache::Instance().Clear();
        fs::remove_all(dir_);
    }
    std::string dir_;
};

TEST_F(FrameIndexFolderTest, AFileOpenedInAnEarlierRunOpensWithoutAWalk) {
    const std::string path = dir_ + "/voice.mp3";
    fs::copy_file(test::Fixture("vbr-44k-stereo.mp3"), path);
    FrameIndexCache& cache = FrameIndexCache::Instance();
    // This decode does the first walk and leaves the entry in the folder, so the count is taken
    // after it.
    const test::Decoded straight = test::StraightDecode(path);
    const int64_t walks = cache.Walks();

    cache.Clear(); // a new run: nothing in memory
    {
        Mp3Decoder decoder(path);
        EXPECT_EQ(cache.Walks(), walks) << "the index comes from the folder";
        decoder.Seek(60000);
        const test::Decoded from = test::ReadToEnd(decoder);
        // Seek counts frames and Samples counts single values: in stereo, 60000 frames are 120000
        // samples.
        ASSERT_EQ(from.Samples.size(), straight.Samples.size() - 60000 * 2);
        EXPECT_EQ(from.Samples.front(), straight.Samples[60000 * 2]);
    }

    // A broken entry is walked again, and mended.
    cache.Clear();
    // Size and time can stay 0 because the entry's place depends on the path alone. The path must
    // be the canonical one, or a link in the temporary folder's name would lead to another entry.
    const std::string entry = cache.EntryPath({fs::canonical(path).string(), 0, 0});
    ASSERT_FALSE(entry.empty());
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << "junk";
    { Mp3Decoder decoder(path); }
    EXPECT_EQ(cache.Walks(), walks + 1);
    cache.Clear();
    { Mp3Decoder decoder(path); }
    EXPECT_EQ(cache.Walks(), walks + 1);
}

// Another voice file of the same size with the old one's modification time copied onto
// it (cp over it in place, then touch -r): its own index, in this run and the next.
TEST_F(FrameIndexFolderTest, AnotherFileOfTheSameSizeAndTimeIsWalkedAgain) {
    const std::string first = test::Fixture("cbr-44k-mono.mp3");
    const std::string second = test::Fixture("freeformat-44k-mono.mp3");
    // If the sizes differed, the size alone would give the change away and the test would prove
    // nothing.
    ASSERT_EQ(fs::file_size(first), fs::file_size(second));
    const std::string path = dir_ + "/voice.mp3";
    fs::copy_file(second, dir_ + "/second.mp3");
    // Decoded under a path of its own, so that its index is not the one stored for voice.mp3.
    const test::Decoded expected = test::StraightDecode(dir_ + "/second.mp3");
    FrameIndexCache& cache = FrameIndexCache::Instance();
    for (const bool newRun : {false, true}) {
        SCOPED_TRACE(newRun ? "in the next run" : "in this run");
        fs::copy_file(first, path, fs::copy_options::overwrite_existing);
        { Mp3Decoder decoder(path); }
        const struct stat before = [&] { struct stat st {}; ::stat(path.c_str(), &st); return st; }();
        const int64_t walks = cache.Walks();

        fs::copy_file(second, path, fs::copy_options::overwrite_existing); // the same inode
        // Size, inode and modification time now match the first file again; the change time cannot
        // be set this way and has moved on.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        // Without the clear the stale index waits in memory, with it only in the folder; both must
        // be turned down.
        if (newRun)
            cache.Clear();
        Mp3Decoder decoder(path);
        EXPECT_EQ(cache.Walks(), walks + 1);
        const test::Decoded got = test::ReadToEnd(decoder);
        EXPECT_EQ(got.Samples, expected.Samples);
    }
}

TEST_F(FrameIndexFolderTest, AFolderThatCannotBeWrittenKeepsTheIndexForTheRunOnly) {
    const std::string path = dir_ + "/voice.mp3";
    fs::copy_file(test::Fixture("cbr-44k-mono.mp3"), path);
    // A plain file in the way stops even root from creating the folder, which permission bits
    // would not.
    std::ofstream(dir_ + "/blocked") << "a file where the folder should be";
    FrameIndexCache& cache = FrameIndexCache::Instance();
    cache.SetFolder(dir_ + "/blocked/PrjQVL");
    const int64_t walks = cache.Walks();
    { Mp3Decoder decoder(path); }
    { Mp3Decoder decoder(path); }
    // The second open is served from memory, so a failed save must neither fail the open nor drop
    // the index.
    EXPECT_EQ(cache.Walks(), walks + 1);
}

} // namespace
} // namespace qvl
