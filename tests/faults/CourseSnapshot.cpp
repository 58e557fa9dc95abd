/*
 * Records a directory tree as a map from relative path to kind, permission bits and content, and
 * tells how two such records differ. Take reads the disk once; With and DifferencesFrom work on
 * the records alone, so a tree can still be compared after it has changed. An entry that cannot be
 * examined or read throws.
 */
#include "CourseSnapshot.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qvl {

namespace fs = std::filesystem;

CourseSnapshot CourseSnapshot::Take(const std::string& dir)
{
    CourseSnapshot snapshot;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        // lstat describes a link itself, where stat would follow it and fail on a dangling one.
        if (::lstat(item.path().c_str(), &st) != 0)
            throw std::runtime_error("cannot stat " + item.path().string());
        Entry entry;
        entry.Folder = S_ISDIR(st.st_mode);
        entry.Mode = st.st_mode & 07777;
        if (S_ISLNK(st.st_mode)) {
            // A link is what it points to, not the bytes there (it may point at a device).
            entry.Mode = 0;
            entry.Bytes = "link to " + fs::read_symlink(item.path()).string();
        } else if (!entry.Folder && !S_ISREG(st.st_mode)) {
            entry.Bytes = "special file"; // a FIFO would block a read
        } else if (!entry.Folder) {
            std::ifstream in(item.path(), std::ios::binary);
            if (!in)
                throw std::runtime_error("cannot read " + item.path().string());
            entry.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        snapshot.entries_.emplace(item.path().lexically_relative(dir).string(), std::move(entry));
    }
    return snapshot;
}

CourseSnapshot CourseSnapshot::With(const std::string& path, std::string bytes) const
{
    CourseSnapshot changed = *this;
    // at() throws for a path the snapshot does not hold, so a mistyped name cannot add an entry.
    changed.entries_.at(path).Bytes = std::move(bytes);
    return changed;
}

std::string CourseSnapshot::DifferencesFrom(const CourseSnapshot& other) const
{
    std::string report;
    for (const auto& [path, entry] : entries_) {
        // One line per path: the mode counts only when the bytes agree. An empty file turned into
        // a folder reads as "mode changed".
        const auto found = other.entries_.find(path);
        if (found == other.entries_.end())
            report += "added: " + path + "\n";
        else if (found->second.Bytes != entry.Bytes)
            report += "changed: " + path + "\n";
        else if (!(found->second == entry))
            report += "mode changed: " + path + "\n";
    }
    for (const auto& item : other.entries_)
        if (!entries_.contains(item.first))
            report += "missing: " + item.first + "\n";
    return report;
}

} // namespace qvl
