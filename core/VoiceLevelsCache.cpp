#include "VoiceLevelsCache.h"

#include "CacheRecord.h"
#include "FileAccess.h"
#include "ReadableFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qvl {

namespace {

namespace fs = std::filesystem;

constexpr char Magic[8] = {'P', 'r', 'j', 'Q', 'V', 'L', 'l', 'v'};
constexpr uint32_t Version = 1;
// Two hours at 48 kHz take about 14 MB; anything far larger is not ours.
constexpr int64_t LargestEntry = int64_t{256} << 20;

} // namespace

uint64_t CacheChecksum(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0x100000001b3ULL;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
    }
    return hash;
}

namespace {

std::string HexName(uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 15U];
        value >>= 4U;
    }
    return text;
}

} // namespace

std::string CacheName(const std::string& path) {
    return HexName(CacheChecksum(path));
}

std::optional<VoiceFileKey> KeyOfFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    VoiceFileKey key;
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    key.Path = error ? AbsolutePath(path) : resolved.string();
    key.Size = st.st_size;
    key.ModifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return key;
}

std::string EncodeLevels(const VoiceFileKey& key, const VoiceLevels& levels) {
    CacheRecordWriter out(Magic, Version, key);
    out.Put(levels.SampleRate);
    out.Put(levels.Frames);
    for (const std::vector<float>* values :
         {&levels.PeakMin, &levels.PeakMax, &levels.CoarseMin, &levels.CoarseMax, &levels.Rms10ms}) {
        out.PutArray(*values);
    }
    return out.Finish();
}

std::shared_ptr<VoiceLevels> DecodeLevels(std::string_view bytes, const VoiceFileKey& key) {
    CacheRecordReader in(bytes, Magic, Version, key);
    auto levels = std::make_shared<VoiceLevels>();
    if (!in.Get(levels->SampleRate) || !in.Get(levels->Frames) || levels->SampleRate <= 0 ||
        levels->Frames < 0) {
        return nullptr;
    }
    const auto peaks = static_cast<std::size_t>(PeakCount(levels->Frames));
    const auto coarse = static_cast<std::size_t>(CoarseCount(levels->Frames));
    const auto rms = static_cast<std::size_t>(RmsCount(levels->Frames, levels->SampleRate));
    const auto counted = [&](std::vector<float>& values, std::size_t expected) {
        return in.GetArray(values) && values.size() == expected;
    };
    if (!counted(levels->PeakMin, peaks) || !counted(levels->PeakMax, peaks) ||
        !counted(levels->CoarseMin, coarse) || !counted(levels->CoarseMax, coarse) ||
        !counted(levels->Rms10ms, rms) || !in.AtEnd()) {
        return nullptr;
    }
    return levels;
}

VoiceLevelsCache::VoiceLevelsCache(std::string folder) : folder_(std::move(folder)) {}

std::string VoiceLevelsCache::EntryPath(const VoiceFileKey& key) const {
    // The name only spreads the entries; the key inside tells whose an entry is.
    return (fs::path(folder_) / ("levels-" + CacheName(key.Path) + ".bin")).string();
}

std::shared_ptr<VoiceLevels> VoiceLevelsCache::Load(const VoiceFileKey& key) const {
    if (folder_.empty()) {
        return nullptr;
    }
    const std::string path = EntryPath(key);
    try {
        return DecodeLevels(ReadFileBytes(path, LargestEntry), key);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool VoiceLevelsCache::Store(const VoiceFileKey& key, const VoiceLevels& levels) const {
    if (folder_.empty()) {
        return false;
    }
    try {
        std::error_code error;
        fs::create_directories(folder_, error);
        ReplaceFileAtomically(EntryPath(key), EncodeLevels(key, levels));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvl
