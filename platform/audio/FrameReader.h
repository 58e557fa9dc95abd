#pragma once
#include "AudioFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qvl {

// A voice file as interleaved float frames, read forward from an exact frame. The feed
// is its only user while a file plays; tests hand in readers of their own.
class FrameReader {
public:
    virtual ~FrameReader() = default;
    virtual AudioFormat Format() const = 0;
    virtual int64_t LengthFrames() const = 0;
    // The next Read starts exactly at this frame, clamped into [0, LengthFrames()].
    virtual void Seek(int64_t frame) = 0;
    virtual int64_t Tell() const = 0;
    // Up to frames frames; fewer only at the end.
    virtual std::size_t Read(float* out, std::size_t frames) = 0;
};

// Opens the named file; throws EMCIDeviceError when it cannot be played.
using FrameReaderFactory = std::function<std::unique_ptr<FrameReader>(const std::string& fileName)>;

} // namespace qvl
