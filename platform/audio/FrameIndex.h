#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

// Where every MPEG audio frame of a file starts, found by walking the frame headers.
// Frame numbers are the decoder's: a leading Xing/Info frame carries no audio and is
// left out, so Offsets[n] is audio frame n.
class FrameIndex {
public:
    std::vector<off_t> Offsets;
    int SamplesPerFrame = 0;
    int Rate = 0;
    int Channels = 0;
    int Version = 0;       // 1, 2, or 25 for MPEG 2.5
    int SmallestFrame = 0; // bytes, header included
    bool HasInfoFrame = false;
    // False when the walk met data it could not account for (junk between frames, free
    // format); the decoder must then find the frames itself, since its own resync might
    // count them differently.
    bool Regular = true;

    bool IsMpegAudio() const { return !Offsets.empty() || HasInfoFrame; }

    // Walks data[0, size): leading ID3v2 tags, then a chain of frame headers up to the
    // end, a trailing tag, or a frame cut short (not counted: it cannot be decoded).
    static FrameIndex Walk(const unsigned char* data, std::size_t size);
};

} // namespace qvl
