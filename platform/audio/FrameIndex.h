#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvl {

// Where every MPEG audio frame of a file starts, found by walking the frame headers.
// A file may be several streams one after another (files joined end to end, each with
// its own rate or its own Xing/Info frame): each is a segment, decoded on its own.
// A Xing/Info frame carries no audio and is left out of Offsets; a segment's frames
// are Offsets[FirstFrame, FirstFrame + Frames).
class FrameIndex {
public:
    struct Segment {
        std::size_t FirstFrame = 0;
        std::size_t Frames = 0;
        off_t Begin = 0; // first byte: its Info frame or first frame (the file's start for the first)
        off_t End = 0;   // one past its last whole frame
        int SamplesPerFrame = 0;
        int Rate = 0;
        int Channels = 0;      // the most of any of its frames
        int Version = 0;       // 1, 2, or 25 for MPEG 2.5
        int SmallestFrame = 0; // bytes, header included
        bool HasInfoFrame = false;
    };

    std::vector<off_t> Offsets;
    std::vector<Segment> Segments;
    // False when the walk met data it could not account for (junk between frames); the
    // decoder must then find the frames itself, since its own resync might count them
    // differently.
    bool Regular = true;

    bool IsMpegAudio() const { return !Segments.empty(); }
    bool HasInfoFrame() const { return !Segments.empty() && Segments.front().HasInfoFrame; }
    // The format the whole file plays in: the highest rate and the most channels of any
    // segment.
    int OutputRate() const;
    int OutputChannels() const;

    // Walks data[0, size): leading ID3v2 tags, then a chain of frame headers up to the
    // end, a trailing tag, or a frame cut short (not counted: it cannot be decoded).
    // Free-format frames (no bit rate in the header) are measured from the distance to
    // the next header.
    static FrameIndex Walk(const unsigned char* data, std::size_t size);
    // The same over the first size bytes of the file open on fd, read in blocks. None
    // when they cannot all be read (the file shrank meanwhile: errno 0; or a read error).
    static std::optional<FrameIndex> WalkFile(int fd, off_t size);
};

} // namespace qvl
