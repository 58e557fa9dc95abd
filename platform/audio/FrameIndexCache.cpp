#include "FrameIndexCache.h"

namespace qvl {

FrameIndexCache& FrameIndexCache::Instance()
{
    static FrameIndexCache cache;
    return cache;
}

std::shared_ptr<const FrameIndex> FrameIndexCache::Find(const Key& key)
{
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->EntryKey == key) {
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().Index;
        }
    }
    return nullptr;
}

void FrameIndexCache::Store(const Key& key, std::shared_ptr<const FrameIndex> index)
{
    std::lock_guard lock(mutex_);
    ++walks_;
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
    entries_.clear();
}

} // namespace qvl
