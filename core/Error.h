#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qvl {

// The one exception type of the program: its text is what the error box shows. The text
// is kept whole, NUL bytes included (what() would end at the first one).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), text_(message) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

enum class ReadProblem {
    Missing,        // nothing at the path, not even a link
    System,         // the system's error (SystemError)
    DanglingLink,   // a link to nothing
    NotRegularFile, // a folder (SystemError EISDIR), a FIFO, a device
    TooLarge,       // larger than any real file of its kind (Cap)
};

// A file that could not be opened or read: "Cannot open file "<full path>". <reason>".
// The windows show the reason in the user's language from the parts.
class ReadError : public Error {
public:
    ReadError(std::string fullPath, ReadProblem problem, int systemError, std::uint64_t cap);
    const std::string& FullPath() const { return fullPath_; }
    ReadProblem Problem() const { return problem_; }
    int SystemError() const { return systemError_; }
    std::uint64_t Cap() const { return cap_; }

private:
    std::string fullPath_;
    ReadProblem problem_;
    int systemError_;
    std::uint64_t cap_;
};

} // namespace qvl
