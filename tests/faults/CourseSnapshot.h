#pragma once
#include <sys/types.h>

#include <map>
#include <string>

namespace qvl {

// Every file and folder below a course directory with its bytes and mode, so a test can
// prove that a failed write lost or damaged nothing and left nothing behind. A link is
// recorded as its target's name and a FIFO or device as what it is, never read.
class CourseSnapshot {
public:
    struct Entry {
        bool Folder = false;
        mode_t Mode = 0;
        std::string Bytes;
        bool operator==(const Entry&) const = default;
    };

    static CourseSnapshot Take(const std::string& dir);

    // The same tree with one file's bytes replaced: what a successful save should leave.
    CourseSnapshot With(const std::string& path, std::string bytes) const;
    // One line per path that differs from other ("" when they are the same).
    std::string DifferencesFrom(const CourseSnapshot& other) const;
    const std::map<std::string, Entry>& Entries() const { return entries_; }

private:
    std::map<std::string, Entry> entries_; // by path relative to the course directory
};

} // namespace qvl
