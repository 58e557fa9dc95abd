#pragma once
#include "Error.h"
#include "FileDescriptor.h"

#include <cstdint>
#include <limits>
#include <string>

#include <sys/stat.h>

namespace qvl {

// Larger than any real file of its kind; refused before a byte is read.
constexpr std::uint64_t OptionsFileCap = std::uint64_t{16} << 20;
constexpr std::uint64_t TextFileCap = std::uint64_t{64} << 20;
constexpr std::uint64_t NoSizeCap = std::numeric_limits<std::uint64_t>::max();

// Whether the mode bits give this user the access (R_OK or W_OK). Root is answered from
// the bits too (any of the three), so a test run as root sees what a user sees.
bool ModeAllows(const struct stat& st, int access);

// The one way the program opens a file for reading. Nothing can hang in it: a FIFO or a
// device is refused before it is opened and the open itself does not block; only a
// regular file that the mode bits let this user read, and at most sizeCap bytes long,
// is opened. Every failure throws ReadError.
class ReadableFile {
public:
    static ReadableFile Open(const std::string& path, std::uint64_t sizeCap);

    int Fd() const { return fd_.Get(); }
    int ReleaseFd() { return fd_.Release(); }
    const struct stat& Stat() const { return stat_; }
    // The rest of the file; a file that grows past the cap while it is read is refused.
    std::string ReadAll();

private:
    ReadableFile(std::string fullPath, FileDescriptor fd, const struct stat& st, std::uint64_t cap)
        : fullPath_(std::move(fullPath)), fd_(std::move(fd)), stat_(st), cap_(cap)
    {
    }

    std::string fullPath_;
    FileDescriptor fd_;
    struct stat stat_;
    std::uint64_t cap_;
};

// The whole file as bytes, through ReadableFile.
std::string ReadFileBytes(const std::string& path, std::uint64_t sizeCap);

} // namespace qvl
