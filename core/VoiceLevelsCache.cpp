#include "VoiceLevelsCache.h"

#include "CacheRecord.h"
#include "FileAccess.h"
#include "FileDescriptor.h"
#include "ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qvl {

namespace {

namespace fs = std::filesystem;

constexpr char Magic[8] = {'P', 'r', 'j', 'Q', 'V', 'L', 'l', 'v'};
constexpr uint32_t Version = 2;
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

namespace {

int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// The bytes of the file that tell two files of one size apart: its start (tags, the Info
// frame with its checksum of the music), its middle and its end.
std::optional<uint64_t> SampleOf(int fd, int64_t size) {
    constexpr int64_t Piece = 4096;
    std::string bytes;
    for (const int64_t at : {int64_t{0}, (size - Piece) / 2, size - Piece}) {
        const int64_t from = std::max<int64_t>(at, 0);
        const std::size_t want = static_cast<std::size_t>(std::min(Piece, size - from));
        std::string piece(want, '\0');
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, piece.data() + got, want - got, static_cast<off_t>(from) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return std::nullopt;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes += piece;
    }
    return CacheChecksum(bytes);
}

} // namespace

std::optional<VoiceFileKey> KeyOfOpenFile(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    const std::optional<uint64_t> sample = SampleOf(fd, st.st_size);
    if (!sample) {
        return std::nullopt;
    }
    VoiceFileKey key;
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    key.Path = error ? AbsolutePath(path) : resolved.string();
    key.Size = st.st_size;
    key.ModifiedNs = Nanoseconds(st.st_mtim);
    key.Device = static_cast<uint64_t>(st.st_dev);
    key.Inode = static_cast<uint64_t>(st.st_ino);
    key.ChangedNs = Nanoseconds(st.st_ctim);
    key.Sample = *sample;
    return key;
}

std::optional<VoiceFileKey> KeyOfFile(const std::string& path) {
    // Never blocks on a FIFO; anything but a regular file has no key.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return KeyOfOpenFile(fd.Get(), path);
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
