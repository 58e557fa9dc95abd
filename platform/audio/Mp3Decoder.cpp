#include "Mp3Decoder.h"

#include "FrameIndexCache.h"
#include "EMCIDeviceError.h"
#include "ReadableFile.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qvl {
namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason)
{
    throw EMCIDeviceError("Cannot open voice file \"" + fileName + "\": " + reason);
}

std::string ReasonOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    default: {
        std::string text = std::strerror(error);
        if (!text.empty())
            text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }
    }
}

// A RIFF WAVE file whose format is not MPEG holds its samples as they are: headers the
// walk finds in them are chance bit patterns, and decoding them gives noise.
bool IsPlainWave(int fd)
{
    unsigned char head[512];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    if (got < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    for (ssize_t at = 12; at + 10 <= got;) {
        const uint32_t size = uint32_t(head[at + 4]) | uint32_t(head[at + 5]) << 8 | uint32_t(head[at + 6]) << 16
                              | uint32_t(head[at + 7]) << 24;
        if (std::memcmp(head + at, "fmt ", 4) == 0) {
            const int tag = head[at + 8] | head[at + 9] << 8;
            constexpr int MpegTag = 0x50, MpegLayer3Tag = 0x55;
            return tag != MpegTag && tag != MpegLayer3Tag;
        }
        at += 8 + ssize_t(size) + ssize_t(size & 1);
    }
    return true; // no format where every writer puts it: not a voice file either
}

// A layer III frame may take its data from up to 511 bytes (255 in MPEG 2) before its
// header, and its output overlaps that of the frame before, whose data may again come
// from earlier frames: a seek must decode that many frames ahead of the target, or its
// first samples differ from a straight decode.
long FramesBeforeSeek(const FrameIndex::Segment* segment)
{
    constexpr long most = 24;
    if (!segment || segment->SmallestFrame <= 4)
        return most;
    const long reservoir = segment->Version == 1 ? 511 : 255;
    const long body = segment->SmallestFrame - 4;
    return std::min(most, 2 + (reservoir + body - 1) / body);
}

// The decoder reads one part of the file as if it were the whole file.
mpg123_ssize_t ReadRange(void* handle, void* buffer, std::size_t count)
{
    auto& range = *static_cast<Mp3Decoder::ByteRange*>(handle);
    const off_t left = range.End - range.Begin - range.Pos;
    if (left <= 0)
        return 0;
    count = std::min(count, std::size_t(left));
    ssize_t got = 0;
    do
        got = pread(range.Fd, buffer, count, range.Begin + range.Pos);
    while (got < 0 && errno == EINTR);
    if (got > 0)
        range.Pos += got;
    return got;
}

off_t SeekRange(void* handle, off_t offset, int whence)
{
    auto& range = *static_cast<Mp3Decoder::ByteRange*>(handle);
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? range.Pos : range.End - range.Begin;
    if (base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    range.Pos = base + offset;
    return range.Pos;
}

void InitLibrary()
{
    static const int once = [] { return mpg123_init(); }();
    (void)once;
}

} // namespace

Mp3Decoder::Mp3Decoder(const std::string& fileName) : fileName_(fileName)
{
    struct stat st {};
    try {
        ReadableFile file = ReadableFile::Open(fileName, NoSizeCap);
        st = file.Stat();
        fd_ = file.ReleaseFd();
    } catch (const ReadError& e) {
        if (e.Problem() == ReadProblem::NotRegularFile)
            Fail(fileName, e.SystemError() == EISDIR ? "it is a folder" : "not an MP3 file");
        Fail(fileName, ReasonOf(e.SystemError()));
    }
    // From here on the destructor does not run: every failure closes what is open.
    try {
        if (st.st_size == 0)
            Fail(fileName, "the file is empty");

        // No key (a read that failed): walked, and kept nowhere.
        const std::optional<VoiceFileKey> key = KeyOfOpenFile(fd_, fileName);
        if (key && key->Size != st.st_size)
            Fail(fileName, "it changed while it was read");
        auto& cache = FrameIndexCache::Instance();
        if (key)
            index_ = cache.Find(*key);
        if (!index_) {
            std::optional<FrameIndex> walked = FrameIndex::WalkFile(fd_, st.st_size);
            if (!walked)
                Fail(fileName, errno == 0 ? "it changed while it was read" : ReasonOf(errno));
            index_ = std::make_shared<const FrameIndex>(std::move(*walked));
            if (key)
                cache.Store(*key, index_);
        }
        if (!index_->IsMpegAudio() || IsPlainWave(fd_))
            Fail(fileName, "not an MP3 file");

        InitLibrary();
        format_ = AudioFormat{index_->OutputRate(), index_->OutputChannels()};
        // A walk that met junk leaves finding the frames to the decoder, over the whole file.
        if (index_->Regular) {
            // An Info frame with no audio after it (a file cut right after it) adds nothing.
            for (const FrameIndex::Segment& segment : index_->Segments)
                if (segment.Frames > 0 || index_->Segments.size() == 1)
                    parts_.push_back(Part{&segment, segment.Begin, segment.End, 0, 0, true});
            parts_.back().End = st.st_size; // whatever follows the last frame, tags included
        } else {
            parts_.push_back(Part{nullptr, 0, st.st_size, 0, 0, true});
        }
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            Part& part = parts_[i];
            part.Start = length_;
            if (!OpenPart(i))
                Fail(fileName, "not an MP3 file");
            // A LAME/Info tag tells the exact length, unless the file was cut short or
            // more frames follow than it counts; otherwise decoding the last frames finds
            // out what can be played. Frames beyond the tag's count play untrimmed.
            const off_t tagFrames = mpg123_framelength(handle_);
            const bool tagged = part.Segment && part.Segment->HasInfoFrame && tagFrames > 0;
            if (tagged && tagFrames == off_t(part.Segment->Frames)) {
                part.Length = mpg123_length(handle_);
            } else {
                if (tagged && tagFrames < off_t(part.Segment->Frames)) {
                    part.Gapless = false;
                    if (!OpenPart(i))
                        Fail(fileName, "not an MP3 file");
                }
                part.Length = CountToEnd(part);
            }
            part.Length = std::max<int64_t>(part.Length, 0);
            length_ += part.Length;
        }
        Seek(0);
    } catch (...) {
        if (handle_)
            mpg123_delete(handle_);
        close(fd_);
        throw;
    }
}

Mp3Decoder::~Mp3Decoder()
{
    mpg123_delete(handle_);
    close(fd_);
}

bool Mp3Decoder::OpenPart(std::size_t i)
{
    mpg123_delete(handle_);
    handle_ = nullptr;
    current_ = i;
    const Part& part = parts_[i];
    range_ = ByteRange{fd_, part.Begin, part.End, 0};

    handle_ = mpg123_new(nullptr, nullptr);
    if (!handle_)
        return false;
    // Fuzzy seeking would guess byte offsets and report the target while landing
    // seconds away from it. Every part plays in the file's one output format: a part at
    // another rate is resampled, a mono one comes out in both channels.
    long flags = MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_AUTO_RESAMPLE;
    if (part.Gapless)
        flags |= MPG123_GAPLESS;
    if (format_.Channels == 2)
        flags |= MPG123_FORCE_STEREO;
    mpg123_param(handle_, MPG123_FLAGS, flags, 0.0);
    mpg123_param(handle_, MPG123_PREFRAMES, FramesBeforeSeek(part.Segment), 0.0);
    mpg123_format_none(handle_);
    if (mpg123_format(handle_, format_.Rate, format_.Channels == 2 ? MPG123_STEREO : MPG123_MONO,
                      MPG123_ENC_FLOAT_32)
            != MPG123_OK
        || mpg123_replace_reader_handle(handle_, &ReadRange, &SeekRange, nullptr) != MPG123_OK
        || mpg123_open_handle(handle_, &range_) != MPG123_OK)
        return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate != format_.Rate
        || channels != format_.Channels || encoding != MPG123_ENC_FLOAT_32)
        return false;

    if (!part.Segment)
        return mpg123_scan(handle_) == MPG123_OK;
    // The decoder's index lists positions as they are in what it reads, tags included,
    // which is what the walk recorded; it keeps a copy.
    const off_t* first = index_->Offsets.data() + part.Segment->FirstFrame;
    std::vector<off_t> offsets;
    if (part.Begin != 0) {
        offsets.assign(first, first + part.Segment->Frames);
        for (off_t& offset : offsets)
            offset -= part.Begin;
        first = offsets.data();
    }
    return part.Segment->Frames == 0
           || mpg123_set_index(handle_, const_cast<off_t*>(first), 1, part.Segment->Frames) == MPG123_OK;
}

int64_t Mp3Decoder::CountToEnd(const Part& part)
{
    // From a few frames before the end the walk saw, in output frames.
    const FrameIndex::Segment& segment = part.Segment ? *part.Segment : index_->Segments.front();
    const std::size_t frames = part.Segment ? segment.Frames : index_->Offsets.size();
    const int64_t input = int64_t(frames > 8 ? frames - 8 : 0) * segment.SamplesPerFrame;
    const int64_t from = input * format_.Rate / segment.Rate;
    const off_t landed = mpg123_seek(handle_, off_t(from), SEEK_SET);
    if (landed < 0)
        return 0;
    std::vector<float> scratch(4096 * std::size_t(format_.Channels));
    int64_t counted = 0;
    bool atEnd = false;
    while (!atEnd)
        counted += int64_t(ReadRaw(scratch.data(), 4096, atEnd));
    return int64_t(landed) + counted;
}

void Mp3Decoder::Seek(int64_t frame)
{
    frame = std::clamp<int64_t>(frame, 0, length_);
    position_ = frame;
    // The part that holds the frame; the end of the file is the end of the last part.
    std::size_t i = 0;
    while (i + 1 < parts_.size() && frame >= parts_[i].Start + parts_[i].Length)
        ++i;
    // A part that opened when the file did opens again; should it not, nothing more can
    // be read.
    if ((i != current_ || !handle_) && !OpenPart(i)) {
        position_ = length_;
        return;
    }
    if (mpg123_seek(handle_, off_t(frame - parts_[i].Start), SEEK_SET) < 0)
        position_ = length_; // nothing more can be read from here
}

std::size_t Mp3Decoder::ReadRaw(float* out, std::size_t frames, bool& atEnd)
{
    const std::size_t frameBytes = sizeof(float) * std::size_t(format_.Channels);
    std::size_t got = 0;
    atEnd = false;
    while (got < frames) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_, out + got * std::size_t(format_.Channels), (frames - got) * frameBytes, &done);
        // The first read after opening or seeking may announce the format and still
        // deliver data: that data counts.
        got += done / frameBytes;
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT)
            continue;
        atEnd = true; // done, or data that cannot be decoded any further
        break;
    }
    return got;
}

std::size_t Mp3Decoder::Read(float* out, std::size_t frames)
{
    frames = std::min(frames, std::size_t(std::max<int64_t>(0, length_ - position_)));
    const std::size_t channels = std::size_t(format_.Channels);
    std::size_t got = 0;
    while (got < frames) {
        const Part& part = parts_[current_];
        const int64_t partEnd = part.Start + part.Length;
        if (position_ >= partEnd) {
            if (current_ + 1 >= parts_.size())
                break;
            if (!OpenPart(current_ + 1)) { // positioned at its start
                position_ = length_;
                break;
            }
            continue;
        }
        const std::size_t want = std::min(frames - got, std::size_t(partEnd - position_));
        bool atEnd = false;
        std::size_t n = ReadRaw(out + got * channels, want, atEnd);
        if (atEnd && n < want) {
            // A part that gives less than it gave when it was measured: silence keeps
            // every later position where it belongs.
            std::fill(out + (got + n) * channels, out + (got + want) * channels, 0.0f);
            n = want;
        }
        got += n;
        position_ += int64_t(n);
    }
    return got;
}

} // namespace qvl
