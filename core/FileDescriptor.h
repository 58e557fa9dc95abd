/*
 * Closes a held descriptor when its owner is destroyed or takes over another, with -1 meaning
 * none. A move empties the source through Release and copying is forbidden, so two owners do not
 * close the same number.
 */
#pragma once
#include <unistd.h>

namespace qvl {

// Owns one open file descriptor.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // Without this test, assigning an object to itself would close the descriptor it should
        // keep.
        if (this != &other) {
            Close();
            fd_ = other.Release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    int Close()
    {
        int result = 0;
        if (fd_ >= 0)
            result = ::close(fd_);
        // Cleared even when close fails, so the destructor does not close a number that may have
        // been reused.
        fd_ = -1;
        return result;
    }

private:
    int fd_ = -1;
};

} // namespace qvl
