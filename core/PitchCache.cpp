/*
 * Keeps the pitch of one sentence per file in a folder. Store writes the two bounds and then the
 * semitones after the record's magic, version and key, and Load reads them back in that order. An
 * empty folder name or an exception gives nothing from Load and false from Store.
 */
#include "PitchCache.h"

#include "CacheRecord.h"
#include "FileAccess.h"
#include "ReadableFile.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace qvl {

namespace {

constexpr char Magic[8] = {'P', 'r', 'j', 'Q', 'V', 'L', 'p', 't'};
constexpr uint32_t Version = 1;
// 16 MiB; a larger file makes the read throw, so Load finds nothing.
constexpr int64_t LargestEntry = int64_t{16} << 20;

} // namespace

PitchCache::PitchCache(std::string folder) : folder_(std::move(folder)) {}

// Sentence 1200 to 3400 ms ends the name in "-1200-3400.bin". Only the key's path enters the name,
// so storing again for a changed voice file replaces the entry.
std::string PitchCache::EntryPath(const VoiceFileKey& key, const MsSpan& sentence) const {
    return (fs::path(folder_) /
            ("pitch-" + CacheName(key.Path) + "-" + std::to_string(sentence.StartMs) + "-" +
             std::to_string(sentence.EndMs) + ".bin"))
        .string();
}

std::optional<PitchTrack> PitchCache::Load(const VoiceFileKey& key, const MsSpan& sentence) const {
    if (folder_.empty()) {
        return std::nullopt;
    }
    try {
        const std::string bytes = ReadFileBytes(EntryPath(key, sentence), LargestEntry);
        CacheRecordReader in(bytes, Magic, Version, key);
        MsSpan stored;
        PitchTrack pitch;
        // The bounds must match those asked for, and bytes left over after the array also reject
        // the entry.
        if (!in.Get(stored.StartMs) || !in.Get(stored.EndMs) || !(stored == sentence) ||
            !in.GetArray(pitch.Semitones) || !in.AtEnd()) {
            return std::nullopt;
        }
        return pitch;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool PitchCache::Store(const VoiceFileKey& key, const MsSpan& sentence,
                       const PitchTrack& pitch) const {
    if (folder_.empty()) {
        return false;
    }
    try {
        CacheRecordWriter out(Magic, Version, key);
        out.Put(sentence.StartMs);
        out.Put(sentence.EndMs);
        out.PutArray(pitch.Semitones);
        std::error_code error;
        // With the error_code a failure here does not throw; the write below then decides the
        // result.
        fs::create_directories(folder_, error);
        ReplaceFileAtomically(EntryPath(key, sentence), out.Finish());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvl
