#include "FrameIndex.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qvl {
namespace {

struct FrameHeader {
    int Version = 0; // 1, 2, or 25 for MPEG 2.5
    int Layer = 0;
    int Rate = 0;
    int Channels = 0;
    int Size = 0; // 0 for a free-format frame until it is measured
    int SamplesPerFrame = 0;
    int SideInfoSize = 0;
    int Padding = 0; // bytes
    bool Crc = false;
    bool Free = false;
    uint32_t Key = 0; // the bits that stay the same over a stream
};

constexpr int BitratesKbps[2][3][15] = {
    // MPEG 1: layer I, II, III
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG 2 and 2.5: layer I, II, III
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int RatesMpeg1[3] = {44100, 48000, 32000};

// A free-format frame (bit-rate index 0) has no size in its header: freeSize is its size
// without padding, as measured at the first frame of its stream (0: not yet known).
bool ParseHeader(const unsigned char* p, FrameHeader& h, int freeSize = 0)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    h.Version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.Layer = 4 - layerBits;
    h.Rate = RatesMpeg1[rateIndex] / (h.Version == 1 ? 1 : h.Version == 2 ? 2 : 4);
    h.Crc = (p[1] & 1) == 0;
    const bool padding = (p[2] >> 1) & 1;
    const bool mono = ((p[3] >> 6) & 3) == 3;
    h.Channels = mono ? 1 : 2;
    const int bitrate = BitratesKbps[h.Version == 1 ? 0 : 1][h.Layer - 1][bitrateIndex] * 1000;
    switch (h.Layer) {
    case 1:
        h.SamplesPerFrame = 384;
        h.Padding = padding ? 4 : 0;
        h.Size = 12 * bitrate / h.Rate * 4;
        break;
    case 2:
        h.SamplesPerFrame = 1152;
        h.Padding = padding ? 1 : 0;
        h.Size = 144 * bitrate / h.Rate;
        break;
    default:
        h.SamplesPerFrame = h.Version == 1 ? 1152 : 576;
        h.Padding = padding ? 1 : 0;
        h.Size = (h.Version == 1 ? 144 : 72) * bitrate / h.Rate;
        h.SideInfoSize = h.Version == 1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        break;
    }
    h.Free = bitrateIndex == 0;
    if (h.Free)
        h.Size = freeSize;
    if (h.Size > 0)
        h.Size += h.Padding;
    // Version, layer, rate and free format may not change within a stream.
    h.Key = ((uint32_t(p[1]) << 8 | (p[2] & 0x0C)) & 0xFE0C) | (h.Free ? 0x10000 : 0);
    return true;
}

// The largest free-format frame looked for: 640 kbit/s in MPEG 1 layer III at 32 kHz is
// 2880 bytes; MPEG 2 layer I at 8 kHz and its highest rates stays below this too.
constexpr std::size_t LargestFreeFrame = 8192;

// The bytes the walk looks at, from one frame's start: at most two free-format frames
// ahead when one is measured, or the few frames of a chain; each is below LargestFreeFrame
// plus its header.
constexpr std::size_t Reach = 64 * 1024;

// The bytes of the file as the walk sees them: all in memory, or a block of the file read
// with pread and moved along. Reading, not mapping: a file that shrinks under a mapping
// faults (SIGBUS) on the pages it lost, while a read just comes back short.
class Window {
public:
    Window(const unsigned char* data, std::size_t size) : data_(data), length_(size), size_(size) {}
    Window(int fd, std::size_t size) : fd_(fd), size_(size), block_(std::min(size, Block + Reach)) {}

    // Makes the bytes [pos, pos + Reach) at hand, or those up to the end.
    void Cover(std::size_t pos)
    {
        if (pos >= base_ && (base_ + length_ == size_ || pos + Reach <= base_ + length_))
            return;
        base_ = std::min(pos, size_);
        const std::size_t want = std::min(block_.size(), size_ - base_);
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd_, block_.data() + got, want - got, off_t(base_ + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Shorter than it was, or unreadable: it ends here, and the walk is not whole.
                error_ = n < 0 ? errno : 0;
                changed_ = true;
                size_ = base_ + got;
                break;
            }
            got += std::size_t(n);
        }
        data_ = block_.data();
        length_ = got;
    }
    const unsigned char* At(std::size_t pos) const { return data_ + (pos - base_); }
    // Bytes at hand from pos: all that are left of the file when fewer than Reach.
    std::size_t Left(std::size_t pos) const { return base_ + length_ - pos; }
    std::size_t Size() const { return size_; }
    bool Changed() const { return changed_; }
    int Error() const { return error_; }

private:
    static constexpr std::size_t Block = std::size_t(1) << 20;
    int fd_ = -1;
    const unsigned char* data_ = nullptr;
    std::size_t base_ = 0;
    std::size_t length_ = 0;
    std::size_t size_;
    std::vector<unsigned char> block_;
    bool changed_ = false;
    int error_ = 0;
};

// The size without padding of the free-format frame at p: the distance to the next
// header of the same stream, confirmed by the header after that. 0 when none is found.
int MeasureFreeFrame(const unsigned char* p, std::size_t left, const FrameHeader& h)
{
    const std::size_t from = 4 + std::size_t(h.SideInfoSize);
    const std::size_t to = std::min(left, LargestFreeFrame);
    for (std::size_t next = from; next + 4 <= to; ++next) {
        FrameHeader n;
        if (p[next] != 0xFF || !ParseHeader(p + next, n) || n.Key != h.Key)
            continue;
        const int base = int(next) - h.Padding;
        if (base <= 4)
            continue;
        const std::size_t after = next + std::size_t(base + n.Padding);
        FrameHeader a;
        if (after == left || (after + 4 <= left && ParseHeader(p + after, a) && a.Key == h.Key))
            return base;
    }
    return 0;
}

// Parses the header at p, measuring a free-format frame when its stream's size is not
// known yet; false when there is no header or a free-format frame cannot be measured.
bool ParseFrame(const unsigned char* p, std::size_t left, FrameHeader& h, int& freeSize, uint32_t streamKey)
{
    if (!ParseHeader(p, h, freeSize))
        return false;
    if (!h.Free)
        return true;
    if (h.Key != streamKey || freeSize == 0) {
        const int measured = MeasureFreeFrame(p, left, h);
        if (measured == 0)
            return false;
        freeSize = measured;
        h.Size = measured + h.Padding;
    }
    return true;
}

// A Xing/Info frame: zero side information followed by the tag.
bool IsInfoFrame(const unsigned char* frame, const FrameHeader& h)
{
    if (h.Layer != 3)
        return false;
    const int start = 4 + (h.Crc ? 2 : 0);
    const int tagAt = start + h.SideInfoSize;
    if (tagAt + 4 > h.Size)
        return false;
    for (int i = start; i < tagAt; ++i)
        if (frame[i] != 0)
            return false;
    return std::memcmp(frame + tagAt, "Xing", 4) == 0 || std::memcmp(frame + tagAt, "Info", 4) == 0;
}

std::size_t SkipId3v2(Window& w)
{
    std::size_t pos = 0;
    for (;;) {
        w.Cover(pos);
        const unsigned char* p = w.At(pos);
        if (w.Left(pos) < 10 || std::memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF
            || ((p[6] | p[7] | p[8] | p[9]) & 0x80) != 0)
            return pos;
        const std::size_t body = (std::size_t(p[6]) << 21) | (std::size_t(p[7]) << 14)
                                 | (std::size_t(p[8]) << 7) | std::size_t(p[9]);
        const std::size_t footer = (p[5] & 0x10) ? 10 : 0;
        pos += 10 + body + footer;
        if (pos >= w.Size())
            return w.Size();
    }
}

bool IsTrailingTag(const unsigned char* p, std::size_t left)
{
    return (left >= 3 && std::memcmp(p, "TAG", 3) == 0) || (left >= 8 && std::memcmp(p, "APETAGEX", 8) == 0)
           || (left >= 6 && std::memcmp(p, "LYRICS", 6) == 0);
}

// Frames that must follow the first one before a header found after junk is believed.
constexpr int ChainToTrust = 4;

bool ChainFollows(const unsigned char* p, std::size_t left, const FrameHeader& first, int freeSize)
{
    FrameHeader h = first;
    std::size_t pos = 0;
    for (int i = 0; i < ChainToTrust; ++i) {
        pos += std::size_t(h.Size);
        if (pos == left)
            return true; // a short file that ends with a whole frame is still a file
        if (pos + 4 > left)
            return false;
        if (!ParseHeader(p + pos, h, freeSize) || h.Key != first.Key || h.Size == 0)
            return IsTrailingTag(p + pos, left - pos);
    }
    return true;
}

FrameIndex WalkWindow(Window& w);

} // namespace

int FrameIndex::OutputRate() const
{
    int rate = 0;
    for (const Segment& segment : Segments)
        rate = std::max(rate, segment.Rate);
    return rate;
}

int FrameIndex::OutputChannels() const
{
    int channels = 0;
    for (const Segment& segment : Segments)
        channels = std::max(channels, segment.Channels);
    return channels;
}

FrameIndex FrameIndex::Walk(const unsigned char* data, std::size_t size)
{
    Window w(data, size);
    return WalkWindow(w);
}

std::optional<FrameIndex> FrameIndex::WalkFile(int fd, off_t size)
{
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    Window w(fd, std::size_t(size));
    FrameIndex index = WalkWindow(w);
    if (w.Changed()) {
        errno = w.Error();
        return std::nullopt;
    }
    return index;
}

namespace {

FrameIndex WalkWindow(Window& w)
{
    FrameIndex index;
    std::size_t pos = SkipId3v2(w);

    // The first frame: at once after the tags, or after junk when a chain of frames follows.
    FrameHeader first;
    int freeSize = 0;
    for (;; ++pos) {
        w.Cover(pos);
        const std::size_t left = w.Left(pos);
        if (left < 4)
            return index;
        freeSize = 0;
        const unsigned char* p = w.At(pos);
        if (ParseFrame(p, left, first, freeSize, 0) && ChainFollows(p, left, first, freeSize))
            break;
        index.Regular = false;
    }
    index.Offsets.reserve((w.Size() - pos) / std::size_t(first.Size) + 16);

    const auto startSegment = [&](std::size_t at, const FrameHeader& h) {
        FrameIndex::Segment segment;
        segment.FirstFrame = index.Offsets.size();
        segment.Begin = index.Segments.empty() ? 0 : off_t(at);
        segment.End = off_t(at);
        segment.SamplesPerFrame = h.SamplesPerFrame;
        segment.Rate = h.Rate;
        segment.Channels = h.Channels;
        segment.Version = h.Version;
        segment.SmallestFrame = h.Size;
        index.Segments.push_back(segment);
    };
    startSegment(pos, first);
    uint32_t streamKey = first.Key;

    FrameHeader h;
    for (;;) {
        w.Cover(pos);
        const std::size_t left = w.Left(pos);
        if (left < 4)
            break;
        const unsigned char* p = w.At(pos);
        if (!ParseFrame(p, left, h, freeSize, streamKey)) {
            if (!IsTrailingTag(p, left))
                index.Regular = false;
            break;
        }
        if (std::size_t(h.Size) > left)
            break;
        FrameIndex::Segment* segment = &index.Segments.back();
        // Another stream joined on: believed when a chain of its frames follows.
        if (h.Key != streamKey) {
            if (!ChainFollows(p, left, h, freeSize)) {
                index.Regular = false;
                break;
            }
            startSegment(pos, h);
            streamKey = h.Key;
            segment = &index.Segments.back();
        }
        const bool atSegmentStart = off_t(pos) == segment->End && segment->Frames == 0 && !segment->HasInfoFrame;
        if (IsInfoFrame(p, h)) {
            // An Info frame past the start of a stream begins a file joined on.
            if (!atSegmentStart) {
                startSegment(pos, h);
                segment = &index.Segments.back();
            }
            segment->HasInfoFrame = true;
        } else {
            index.Offsets.push_back(off_t(pos));
            ++segment->Frames;
        }
        segment->Channels = std::max(segment->Channels, h.Channels);
        segment->SmallestFrame = std::min(segment->SmallestFrame, h.Size);
        pos += std::size_t(h.Size);
        segment->End = off_t(pos);
    }
    return index;
}

} // namespace

} // namespace qvl
