#include "VoiceLevelsCache.h"

#include "FileAccess.h"
#include "ReadableFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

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

template <typename T> void Put(std::string& out, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutFloats(std::string& out, const std::vector<float>& values) {
    Put<uint64_t>(out, values.size());
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T> bool Get(T& value) {
        if (bytes_.size() - at_ < sizeof value) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool GetText(std::string& text, std::size_t size) {
        if (bytes_.size() - at_ < size) {
            return false;
        }
        text.assign(bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool GetFloats(std::vector<float>& values, uint64_t expected) {
        uint64_t count = 0;
        if (!Get(count) || count != expected || (bytes_.size() - at_) / sizeof(float) < count) {
            return false;
        }
        values.resize(count);
        std::memcpy(values.data(), bytes_.data() + at_, count * sizeof(float));
        at_ += count * sizeof(float);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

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
    std::string out(Magic, sizeof Magic);
    Put(out, Version);
    Put<uint32_t>(out, static_cast<uint32_t>(key.Path.size()));
    out += key.Path;
    Put(out, key.Size);
    Put(out, key.ModifiedNs);
    Put(out, levels.SampleRate);
    Put(out, levels.Frames);
    for (const std::vector<float>* values :
         {&levels.PeakMin, &levels.PeakMax, &levels.CoarseMin, &levels.CoarseMax, &levels.Rms10ms}) {
        PutFloats(out, *values);
    }
    Put(out, CacheChecksum(out));
    return out;
}

std::shared_ptr<VoiceLevels> DecodeLevels(std::string_view bytes, const VoiceFileKey& key) {
    uint64_t stored = 0;
    if (bytes.size() < sizeof Magic + sizeof stored ||
        std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
        return nullptr;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof stored);
    std::memcpy(&stored, bytes.data() + body.size(), sizeof stored);
    if (stored != CacheChecksum(body)) {
        return nullptr;
    }
    Reader in(body.substr(sizeof Magic));
    uint32_t version = 0;
    uint32_t pathSize = 0;
    VoiceFileKey found;
    auto levels = std::make_shared<VoiceLevels>();
    if (!in.Get(version) || version != Version || !in.Get(pathSize) ||
        !in.GetText(found.Path, pathSize) || !in.Get(found.Size) || !in.Get(found.ModifiedNs) ||
        found != key || !in.Get(levels->SampleRate) || !in.Get(levels->Frames) ||
        levels->SampleRate <= 0 || levels->Frames < 0) {
        return nullptr;
    }
    const auto peaks = static_cast<uint64_t>(PeakCount(levels->Frames));
    const auto coarse = static_cast<uint64_t>(CoarseCount(levels->Frames));
    const auto rms = static_cast<uint64_t>(RmsCount(levels->Frames, levels->SampleRate));
    if (!in.GetFloats(levels->PeakMin, peaks) || !in.GetFloats(levels->PeakMax, peaks) ||
        !in.GetFloats(levels->CoarseMin, coarse) || !in.GetFloats(levels->CoarseMax, coarse) ||
        !in.GetFloats(levels->Rms10ms, rms) || !in.AtEnd()) {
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
