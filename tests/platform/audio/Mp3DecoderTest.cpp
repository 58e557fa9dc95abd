#include "AudioTestSupport.h"
#include "FrameIndex.h"
#include "MediaPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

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
        {"text.mp3", false, false, true, 0},
        {"wave.mp3", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        std::ifstream in(Fixture(c.File), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        const FrameIndex index = FrameIndex::Walk(bytes.data(), bytes.size());
        EXPECT_EQ(index.IsMpegAudio(), c.Mpeg);
        EXPECT_EQ(index.HasInfoFrame, c.InfoFrame);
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
