#pragma once
#include "VoiceLevels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

// A voice file counts as the same while its path, size, modification time, inode and
// change time are, and a few of its bytes. The modification time can be set back (touch
// -r, a copy that keeps times), the change time cannot; a file copied over in place keeps
// its inode but not its bytes.
struct VoiceFileKey {
    std::string Path; // resolved, so that a relative name and a full one meet
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t ChangedNs = 0;
    uint64_t Sample = 0; // a checksum of its first, middle and last few kilobytes
    bool operator==(const VoiceFileKey&) const = default;
};

// The key of the file at path as it is now; none when it cannot be read.
std::optional<VoiceFileKey> KeyOfFile(const std::string& path);
// The same for the file open on fd, found at path.
std::optional<VoiceFileKey> KeyOfOpenFile(int fd, const std::string& path);

// The checksum of the cache's entries: eight bytes at a time, so a large entry is
// checked in a few milliseconds.
uint64_t CacheChecksum(std::string_view bytes);
// The name part of an entry of the file at path: its entries spread over the folder.
std::string CacheName(const std::string& path);

// One voice file's levels as the cache keeps them: a version, the key, the levels and
// a checksum over all of it.
std::string EncodeLevels(const VoiceFileKey& key, const VoiceLevels& levels);
// Null for bytes that are broken, of another version, or of another file or state of
// it (a stale entry).
std::shared_ptr<VoiceLevels> DecodeLevels(std::string_view bytes, const VoiceFileKey& key);

// The levels of voice files, kept in a folder (the desktop's cache folder). Everything
// in it can be recomputed: a missing, stale, broken or foreign entry is simply not
// found, and a folder that cannot be written keeps nothing. Nothing here throws.
class VoiceLevelsCache {
  public:
    explicit VoiceLevelsCache(std::string folder = {}); // empty: no cache at all

    const std::string& Folder() const { return folder_; }
    std::string EntryPath(const VoiceFileKey& key) const;
    std::shared_ptr<VoiceLevels> Load(const VoiceFileKey& key) const;
    bool Store(const VoiceFileKey& key, const VoiceLevels& levels) const;

  private:
    std::string folder_;
};

} // namespace qvl
