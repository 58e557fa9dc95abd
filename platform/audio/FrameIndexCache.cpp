/*
 * Keeps frame indexes in a short in-memory list and, when a folder is set, in one file per voice
 * path. Find tries the list, then the file, and remembers what it loads; Store writes the file and
 * then the list. The lock guards the list, folder and counter but is not held during file reads
 * and writes.
 */
#include "FrameIndexCache.h"

#include "FileAccess.h"
#include "FrameIndexFile.h"
#include "ReadableFile.h"
#include "VoiceLevelsCache.h"

#include <filesystem>
#include <system_error>

namespace qvl {

namespace {

// An index of a two-hour file is a few megabytes; anything far larger is not ours.
constexpr std::uint64_t LargestEntry = std::uint64_t{64} << 20;

} // namespace

FrameIndexCache& FrameIndexCache::Instance()
{
    static FrameIndexCache cache;
    return cache;
}

void FrameIndexCache::SetFolder(std::string folder)
{
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

// Takes the lock itself, so Find and Store call it outside their own locked blocks.
std::string FrameIndexCache::EntryPath(const Key& key) const
{
    std::lock_guard lock(mutex_);
    if (folder_.empty())
        return {};
    return (std::filesystem::path(folder_) / ("index-" + CacheName(key.Path) + ".bin")).string();
}

std::shared_ptr<const FrameIndex> FrameIndexCache::Find(const Key& key)
{
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->EntryKey == key) {
                // Moves the hit to the front without copying it, which leaves the least recently
                // used entry at the back for Remember to drop.
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().Index;
            }
        }
    }
    const std::string path = EntryPath(key);
    if (path.empty())
        return nullptr;
    std::shared_ptr<const FrameIndex> index;
    try {
        // A read or decode that throws counts as a miss, as does a null result.
        index = DecodeFrameIndex(ReadFileBytes(path, LargestEntry), key);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (index)
        Remember(key, index);
    return index;
}

void FrameIndexCache::Store(const Key& key, std::shared_ptr<const FrameIndex> index)
{
    {
        std::lock_guard lock(mutex_);
        ++walks_;
    }
    const std::string path = EntryPath(key);
    if (!path.empty()) {
        try {
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
            ReplaceFileAtomically(path, EncodeFrameIndex(key, *index));
        } catch (const std::exception&) {
            // Kept for this run only.
        }
    }
    Remember(key, std::move(index));
}

void FrameIndexCache::Remember(const Key& key, std::shared_ptr<const FrameIndex> index)
{
    std::lock_guard lock(mutex_);
    // Matches the path alone, while Find compares the whole key: an index stored for an earlier
    // state of the same file is replaced rather than kept beside the new one.
    entries_.remove_if([&](const Entry& e) { return e.EntryKey.Path == key.Path; });
    entries_.push_front(Entry{key, std::move(index)});
    if (entries_.size() > Capacity)
        entries_.pop_back();
}

int64_t FrameIndexCache::Walks() const
{
    std::lock_guard lock(mutex_);
    return walks_;
}

void FrameIndexCache::Clear()
{
    std::lock_guard lock(mutex_);
    // Entry files and the walk count stay, so with a folder set a later Find may still load from
    // disk.
    entries_.clear();
}

} // namespace qvl
