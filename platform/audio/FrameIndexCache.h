#pragma once
#include "FrameIndex.h"
#include "VoiceLevelsCache.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace qvl {

// The frame indexes of the files opened in this run. Lesson selection reopens the same
// voice file again and again; a file counts as the same while its key (VoiceFileKey) is.
// With a folder set, each index is also kept there, so a file
// opened in an earlier run opens without a walk; a missing, stale or broken entry there
// is walked again, and a folder that cannot be written keeps nothing.
class FrameIndexCache {
public:
    using Key = VoiceFileKey;

    static FrameIndexCache& Instance();

    // The desktop's cache folder; empty (the default): this run's memory only.
    void SetFolder(std::string folder);
    std::string EntryPath(const Key& key) const;

    std::shared_ptr<const FrameIndex> Find(const Key& key);
    void Store(const Key& key, std::shared_ptr<const FrameIndex> index);
    // How many indexes were stored, i.e. how many files had to be walked.
    int64_t Walks() const;
    void Clear();

private:
    // A few voice files per course; an index of a two-hour file is a few megabytes.
    static constexpr std::size_t Capacity = 8;
    void Remember(const Key& key, std::shared_ptr<const FrameIndex> index);
    std::string folder_;
    struct Entry {
        Key EntryKey;
        std::shared_ptr<const FrameIndex> Index;
    };
    mutable std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
    int64_t walks_ = 0;
};

} // namespace qvl
