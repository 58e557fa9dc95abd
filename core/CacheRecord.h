#pragma once
#include "VoiceLevelsCache.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qvl {

// The framing every cache entry shares: eight bytes naming its kind, a version, the key
// of the voice file it belongs to, its own fields, and a checksum over all of it.
class CacheRecordWriter {
  public:
    CacheRecordWriter(const char (&kind)[8], uint32_t version, const VoiceFileKey& key);

    template <typename T> void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The count, then the values.
    template <typename T> void PutArray(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put<uint64_t>(values.size());
        out_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    std::string Finish(); // the entry, its checksum added

  private:
    std::string out_;
};

// Reads what CacheRecordWriter wrote. Ok() is false for bytes that are broken, of another
// kind or version, or of another file or state of it (a stale entry); every Get then fails.
class CacheRecordReader {
  public:
    CacheRecordReader(std::string_view bytes, const char (&kind)[8], uint32_t version,
                      const VoiceFileKey& key);
    bool Ok() const { return ok_; }

    template <typename T> bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!ok_ || bytes_.size() - at_ < sizeof value) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    template <typename T> bool GetArray(std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        uint64_t count = 0;
        if (!Get(count) || (bytes_.size() - at_) / sizeof(T) < count) {
            return false;
        }
        values.resize(count);
        if (count > 0) { // an empty vector's data may be null, which memcpy must not get
            std::memcpy(values.data(), bytes_.data() + at_, count * sizeof(T));
        }
        at_ += count * sizeof(T);
        return true;
    }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

  private:
    bool GetText(std::string& text, std::size_t size);

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = false;
};

} // namespace qvl
