#include "AudioTestSupport.h"
#include "FrameIndex.h"
#include "MediaPlayer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <mpg123.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace qvl::test {
namespace {

struct LengthCase {
    const char* File;
    int Rate;
    int Channels;
    int64_t Frames;
};

// Tagged files decode to the source's own sample count; untagged ones to whole frames.
constexpr LengthCase LengthCases[] = {
    {"cbr-44k-mono.mp3", 44100, 1, 132300},
    {"vbr-44k-stereo.mp3", 44100, 2, 132300},
    {"cbr-22k-mono.mp3", 22050, 1, 88200},
    {"cbr-48k-stereo.mp3", 48000, 2, 96000},
    {"id3-picture.mp3", 44100, 1, 132300},
    {"cbr-44k-mono-untagged.mp3", 44100, 1, 116 * 1152},
    {"vbr-44k-stereo-untagged.mp3", 44100, 2, 116 * 1152},
    {"vbr-22k-mono-untagged.mp3", 22050, 1, 156 * 576},
    {"junk-inside.mp3", 44100, 1, 132300},
    // Files joined end to end play in one format, each part trimmed by its own tag: 2 s
    // of 22.05 kHz mono become 88200 frames at 44.1 kHz, followed by 2 s of stereo.
    {"join-22k-mono-44k-stereo.mp3", 44100, 2, 88200 + 88200},
    // Mono and stereo frames in one stream: all of it in stereo, whole frames untagged.
    {"modes-44k-mono-stereo.mp3", 44100, 2, 120 * 1152},
    {"freeformat-44k-mono.mp3", 44100, 1, 132300},
};

TEST(FrameIndex, WalkFindsTheAudioFramesAndWhatElseIsThere)
{
    const struct {
        const char* File;
        bool Mpeg;
        bool InfoFrame;
        bool Regular;
        std::size_t Frames;
    } cases[] = {
        {"cbr-44k-mono.mp3", true, true, true, 116},
        {"cbr-44k-mono-untagged.mp3", true, false, true, 116},
        {"id3-picture.mp3", true, true, true, 116},
        {"vbr-22k-mono-untagged.mp3", true, false, true, 156},
        {"junk-inside.mp3", true, true, false, 76}, // the walk stops where the junk begins
        {"join-22k-mono-44k-stereo.mp3", true, true, true, 79 + 78},
        {"modes-44k-mono-stereo.mp3", true, false, true, 120},
        {"freeformat-44k-mono.mp3", true, true, true, 116},
        {"text.mp3", false, false, true, 0},
        {"wave.mp3", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        std::ifstream in(Fixture(c.File), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        const FrameIndex index = FrameIndex::Walk(bytes.data(), bytes.size());
        EXPECT_EQ(index.IsMpegAudio(), c.Mpeg);
        EXPECT_EQ(index.HasInfoFrame(), c.InfoFrame);
        EXPECT_EQ(index.Offsets.size(), c.Frames);
        if (c.Mpeg) {
            EXPECT_EQ(index.Regular, c.Regular);
            // Every offset is a frame header, in file order.
            for (std::size_t i = 0; i < index.Offsets.size(); ++i) {
                ASSERT_EQ(bytes[std::size_t(index.Offsets[i])], 0xFF);
                ASSERT_TRUE(i == 0 || index.Offsets[i] > index.Offsets[i - 1]);
            }
        }
    }
}

TEST(FrameIndex, JoinedFilesAreSegmentsOfTheirOwn)
{
    std::ifstream in(Fixture("join-22k-mono-44k-stereo.mp3"), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const FrameIndex index = FrameIndex::Walk(bytes.data(), bytes.size());
    ASSERT_EQ(index.Segments.size(), 2u);
    const FrameIndex::Segment& first = index.Segments[0];
    const FrameIndex::Segment& second = index.Segments[1];
    EXPECT_EQ(first.Rate, 22050);
    EXPECT_EQ(first.Channels, 1);
    EXPECT_EQ(first.SamplesPerFrame, 576);
    EXPECT_TRUE(first.HasInfoFrame);
    EXPECT_EQ(first.Begin, 0);
    EXPECT_EQ(second.Rate, 44100);
    EXPECT_EQ(second.Channels, 2);
    EXPECT_TRUE(second.HasInfoFrame);
    EXPECT_EQ(second.Begin, first.End);
    EXPECT_EQ(second.End, off_t(bytes.size()));
    EXPECT_EQ(second.FirstFrame, first.Frames);
    EXPECT_EQ(index.OutputRate(), 44100);
    EXPECT_EQ(index.OutputChannels(), 2);
}

bool SameIndex(const FrameIndex& a, const FrameIndex& b)
{
    if (a.Offsets != b.Offsets || a.Regular != b.Regular || a.Segments.size() != b.Segments.size())
        return false;
    for (std::size_t i = 0; i < a.Segments.size(); ++i) {
        const FrameIndex::Segment& x = a.Segments[i];
        const FrameIndex::Segment& y = b.Segments[i];
        if (x.FirstFrame != y.FirstFrame || x.Frames != y.Frames || x.Begin != y.Begin || x.End != y.End
            || x.Rate != y.Rate || x.Channels != y.Channels || x.SmallestFrame != y.SmallestFrame
            || x.HasInfoFrame != y.HasInfoFrame)
            return false;
    }
    return true;
}

// The file is read in blocks: files of many blocks, with frames, free-format frames, joins
// and junk across the block edges, give the index of the walk over all of it at once.
TEST(FrameIndex, WalkOverTheFileInBlocksIsTheWalkOverItsBytes)
{
    const struct {
        const char* File;
        int Copies;
        std::size_t Frames;
    } cases[] = {
        {"cbr-44k-mono-untagged.mp3", 150, 150 * 116},
        {"freeformat-44k-mono.mp3", 150, 150 * 116},
        {"join-22k-mono-44k-stereo.mp3", 80, 80 * (79 + 78)},
        {"vbr-44k-stereo.mp3", 80, 80 * 116},
        {"junk-inside.mp3", 150, 76},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        std::ifstream in(Fixture(c.File), std::ios::binary);
        const std::vector<unsigned char> one{std::istreambuf_iterator<char>(in), {}};
        std::vector<unsigned char> bytes;
        for (int i = 0; i < c.Copies; ++i)
            bytes.insert(bytes.end(), one.begin(), one.end());
        ASSERT_GT(bytes.size(), std::size_t(3) << 20);
        const std::string path = dir.filePath(QString::fromLatin1(c.File)).toStdString();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

        const FrameIndex whole = FrameIndex::Walk(bytes.data(), bytes.size());
        EXPECT_EQ(whole.Offsets.size(), c.Frames);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::optional<FrameIndex> read = FrameIndex::WalkFile(fd, off_t(bytes.size()));
        ::close(fd);
        ASSERT_TRUE(read);
        EXPECT_TRUE(SameIndex(*read, whole));
    }
}

// A voice file rewritten in place (cp over it) shrinks while its frames are walked: the
// open fails with the usual error, and the process lives on.
TEST(Mp3Decoder, AFileThatShrinksWhileItOpensFailsTheOpen)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("book2.mp3")).toStdString();
    // A gigabyte that takes no room: the walk looks at every byte for a first frame, far
    // longer than the truncation below waits.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
    std::thread shrink([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        (void)::ftruncate(fd, 0);
    });
    std::string error;
    try {
        Mp3Decoder decoder(path);
    } catch (const EMCIDeviceError& e) {
        error = e.what();
    }
    shrink.join();
    ::close(fd);
    EXPECT_EQ(error, "Cannot open voice file \"" + path + "\": it changed while it was read");
}

TEST(Mp3Decoder, LengthIsExactAndIsWhatDecodingYields)
{
    for (const LengthCase& c : LengthCases) {
        SCOPED_TRACE(c.File);
        Mp3Decoder decoder(Fixture(c.File));
        EXPECT_EQ(decoder.Format().Rate, c.Rate);
        EXPECT_EQ(decoder.Format().Channels, c.Channels);
        EXPECT_EQ(decoder.LengthFrames(), c.Frames);
        EXPECT_EQ(ReadToEnd(decoder).Frames(), c.Frames);
    }
}

TEST(Mp3Decoder, TruncatedFilePlaysWhatIsThere)
{
    Mp3Decoder decoder(Fixture("truncated.mp3"));
    const int64_t length = decoder.LengthFrames();
    const Decoded all = ReadToEnd(decoder);
    EXPECT_EQ(all.Frames(), length);
    // The tag announces the whole file; about half of it is there.
    EXPECT_GT(length, 66150 + 1152);
    EXPECT_LT(length, 132300 - 4 * 1152);
    EXPECT_EQ(LoudestFrame(all.Samples, 1, 0, 60000, 12000), 66150);
}

struct SeekCase {
    const char* File;
    int Channel;
    int64_t Click; // where the click is in a straight decode of the file
};

constexpr SeekCase SeekCases[] = {
    {"cbr-44k-mono.mp3", 0, 66150},
    {"cbr-44k-mono-untagged.mp3", 0, 66150 + 1105},
    {"vbr-44k-stereo.mp3", 1, 90000},
    {"vbr-44k-stereo-untagged.mp3", 0, 30000 + 1105},
    {"cbr-22k-mono.mp3", 0, 55000},
    {"vbr-22k-mono-untagged.mp3", 0, 55000 + 1105},
    {"cbr-48k-stereo.mp3", 0, 72000},
    {"id3-picture.mp3", 0, 110000},
    {"junk-inside.mp3", 0, 110000},
    // In the resampled first part, and in the second part: from an earlier seek in the
    // first part, reading goes on across the join.
    {"join-22k-mono-44k-stereo.mp3", 0, 66150},
    {"join-22k-mono-44k-stereo.mp3", 1, 88200 + 66150},
    {"modes-44k-mono-stereo.mp3", 1, 40 * 1152 + 22050 + 1105},
    {"modes-44k-mono-stereo.mp3", 0, 80 * 1152 + 22050 + 1105},
    {"freeformat-44k-mono.mp3", 0, 110000},
};

// Seeks land on the very sample asked for: what follows is a straight decode from there,
// from its first sample on, and the click is where it belongs.
TEST(Mp3Decoder, SeekIsExactFromTheFirstSample)
{
    for (const SeekCase& c : SeekCases) {
        SCOPED_TRACE(c.File);
        const Decoded straight = StraightDecode(Fixture(c.File));
        Mp3Decoder decoder(Fixture(c.File));
        const int channels = decoder.Format().Channels;
        // Just before the click, on it, a frame and more away, and back to an earlier one.
        for (const int64_t before : {int64_t(0), int64_t(1), int64_t(577), int64_t(1152), int64_t(4000), int64_t(30000)}) {
            const int64_t target = c.Click - before;
            SCOPED_TRACE(target);
            decoder.Seek(target);
            EXPECT_EQ(decoder.Tell(), target);
            std::vector<float> got(std::size_t(before + 500) * std::size_t(channels));
            ASSERT_EQ(decoder.Read(got.data(), std::size_t(before + 500)), std::size_t(before + 500));
            EXPECT_LT(LargestDifference(got, straight, target), SameSample);
            EXPECT_EQ(LoudestFrame(got, channels, c.Channel, 0, before + 500), before);
        }
    }
}

// libmpg123 on its own, told to give the decoder's output format, from a whole file.
Decoded LibraryDecode(const std::string& path, AudioFormat format)
{
    mpg123_init();
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    EXPECT_NE(handle, nullptr);
    mpg123_param(handle, MPG123_FLAGS,
                 MPG123_GAPLESS | MPG123_QUIET | MPG123_AUTO_RESAMPLE | (format.Channels == 2 ? MPG123_FORCE_STEREO : 0),
                 0.0);
    mpg123_format_none(handle);
    mpg123_format(handle, format.Rate, format.Channels == 2 ? MPG123_STEREO : MPG123_MONO, MPG123_ENC_FLOAT_32);
    Decoded out{format, {}};
    if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
        std::vector<float> chunk(4096);
        for (;;) {
            std::size_t done = 0;
            const int result = mpg123_read(handle, chunk.data(), chunk.size() * sizeof(float), &done);
            out.Samples.insert(out.Samples.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(done / sizeof(float)));
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }
    }
    mpg123_delete(handle);
    return out;
}

// Whatever the library decodes from a file the decoder delivers, sample for sample (to
// the last bit of a float, see SameSample); a joined file is its parts one after the
// other, as the library decodes each.
TEST(Mp3Decoder, DeliversWhatTheLibraryDecodes)
{
    for (const char* file : {"cbr-44k-mono.mp3", "vbr-22k-mono-untagged.mp3", "modes-44k-mono-stereo.mp3",
                             "freeformat-44k-mono.mp3", "join-22k-mono-44k-stereo.mp3", "layer2-free-44k-stereo.mp3",
                             "layer2-free-change-22k-mono.mp3", "layer2-join-44k-48k.mp3"}) {
        SCOPED_TRACE(file);
        const std::string path = Fixture(file);
        Mp3Decoder decoder(path);
        const Decoded ours = ReadToEnd(decoder);

        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        const FrameIndex index = FrameIndex::Walk(bytes.data(), bytes.size());
        Decoded library{decoder.Format(), {}};
        const QTemporaryDir dir;
        for (std::size_t i = 0; i < index.Segments.size(); ++i) {
            const FrameIndex::Segment& segment = index.Segments[i];
            const std::string part = dir.filePath(QString::number(i)).toStdString();
            const off_t end = i + 1 == index.Segments.size() ? off_t(bytes.size()) : segment.End;
            std::ofstream(part, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data() + segment.Begin), std::streamsize(end - segment.Begin));
            const Decoded decoded = LibraryDecode(part, decoder.Format());
            library.Samples.insert(library.Samples.end(), decoded.Samples.begin(), decoded.Samples.end());
        }
        ASSERT_EQ(ours.Frames(), library.Frames());
        EXPECT_LT(LargestDifference(ours.Samples, library, 0), SameSample);
    }
}

// A stream that changes its rate on the way, with no tag of its own in either part, plays
// as the library decodes the whole file forced to its highest rate and most channels:
// the library starts afresh at the new header too, so a decoder of its own for each part
// gives the same samples.
TEST(Mp3Decoder, RateChangePlaysAsTheLibraryForcedToTheHighestRate)
{
    const std::string path = Fixture("layer2-join-44k-48k.mp3");
    Mp3Decoder decoder(path);
    EXPECT_EQ(decoder.Format().Rate, 48000);
    EXPECT_EQ(decoder.Format().Channels, 2);
    const Decoded ours = ReadToEnd(decoder);
    const Decoded library = LibraryDecode(path, decoder.Format());
    ASSERT_EQ(ours.Frames(), library.Frames());
    EXPECT_LT(LargestDifference(ours.Samples, library, 0), SameSample);
}

TEST(Mp3Decoder, SeekToTheEndAndBeyondReadsNothing)
{
    Mp3Decoder decoder(Fixture("cbr-44k-mono.mp3"));
    float sample = 0;
    for (const int64_t target : {int64_t(132300), int64_t(500000)}) {
        decoder.Seek(target);
        EXPECT_EQ(decoder.Tell(), 132300);
        EXPECT_EQ(decoder.Read(&sample, 1), 0u);
    }
    decoder.Seek(-20);
    EXPECT_EQ(decoder.Tell(), 0);
    EXPECT_EQ(decoder.Read(&sample, 1), 1u);
}

TEST(Mp3Decoder, BadFilesFailWithTheReasonInPlainWords)
{
    const std::string dir = QVL_TEST_DATA_DIR;
    const struct {
        std::string Path;
        const char* Reason;
    } cases[] = {
        {dir + "/no-such-voice.mp3", "no such file"},
        {dir + "/no-such-folder/voice.mp3", "no such file"},
        {Fixture("empty.mp3"), "the file is empty"},
        {Fixture("text.mp3"), "not an MP3 file"},
        {Fixture("wave.mp3"), "not an MP3 file"},
        {Fixture("wave-frames.mp3"), "not an MP3 file"},
        {dir, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        try {
            Mp3Decoder decoder(c.Path);
            ADD_FAILURE() << "opened";
        } catch (const EMCIDeviceError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open voice file \"" + c.Path + "\": " + c.Reason);
        }
    }
}

} // namespace
} // namespace qvl::test
