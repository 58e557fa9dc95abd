#pragma once
#include "AudioFormat.h"
#include "FrameIndex.h"
#include "FrameReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

private:
    std::size_t ReadRaw(float* out, std::size_t frames, bool& atEnd);
    int64_t CountToEnd();

    std::string fileName_;
    int fd_ = -1;
    mpg123_handle_struct* handle_ = nullptr;
    std::shared_ptr<const FrameIndex> index_;
    AudioFormat format_;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

} // namespace qvl
