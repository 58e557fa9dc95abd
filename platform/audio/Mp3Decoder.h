#pragma once
#include "AudioFormat.h"
#include "FrameIndex.h"
#include "FrameReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace qvl {

// One MP3 file, decoded on demand: nothing beyond the decoder's own frame buffers and the
// frame index is held in memory, whatever the length of the file.
class Mp3Decoder final : public FrameReader {
public:
    // Throws EMCIDeviceError naming the file and what is wrong with it.
    explicit Mp3Decoder(const std::string& fileName);
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    AudioFormat Format() const override { return format_; }
    // Frames (samples per channel) that can be played, encoder delay and padding removed
    // where the file says how much they are.
    int64_t LengthFrames() const override { return length_; }
    // The next Read starts exactly at this frame, clamped into [0, LengthFrames()].
    void Seek(int64_t frame) override;
    int64_t Tell() const override { return position_; }
    // Up to frames interleaved frames; fewer only at the end.
    std::size_t Read(float* out, std::size_t frames) override;

    // The bytes of the file that the decoder reads as one stream.
    struct ByteRange {
        int Fd = -1;
        off_t Begin = 0;
        off_t End = 0;
        off_t Pos = 0; // from Begin
    };

private:
    // A stream within the file (files joined end to end become one part each), decoded
    // on its own and played one after the other. Only the current part's decoder is open.
    struct Part {
        const FrameIndex::Segment* Segment; // null: the whole file, frames found by scanning
        off_t Begin;
        off_t End;
        int64_t Start;  // first output frame
        int64_t Length; // output frames
        bool Gapless;   // delay and padding trimmed as its Info frame says
    };

    // Opens part i's own decoder in place of the current one; false when it cannot.
    bool OpenPart(std::size_t i);
    std::size_t ReadRaw(float* out, std::size_t frames, bool& atEnd);
    int64_t CountToEnd(const Part& part);

    std::string fileName_;
    int fd_ = -1;
    mpg123_handle_struct* handle_ = nullptr;
    ByteRange range_;
    std::shared_ptr<const FrameIndex> index_;
    std::vector<Part> parts_;
    std::size_t current_ = 0;
    AudioFormat format_;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

} // namespace qvl
