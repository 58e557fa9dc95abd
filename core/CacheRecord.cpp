/*
 * Writes and checks the frame around a cache entry. The reader verifies the checksum first and
 * then takes version and key in the order the writer put them, so a change to one constructor
 * needs the same change in the other.
 */
#include "CacheRecord.h"

namespace qvl {

CacheRecordWriter::CacheRecordWriter(const char (&kind)[8], uint32_t version,
                                     const VoiceFileKey& key)
    : out_(kind, sizeof kind) {
    Put(version);
    // The length goes first, as the reader must know how many bytes of path to take.
    Put<uint32_t>(static_cast<uint32_t>(key.Path.size()));
    out_ += key.Path;
    Put(key.Size);
    Put(key.ModifiedNs);
    Put(key.Device);
    Put(key.Inode);
    Put(key.ChangedNs);
    Put(key.Sample);
}

std::string CacheRecordWriter::Finish() {
    // Computed before it is appended, so it covers everything but itself. The buffer is then moved
    // out, which leaves the writer spent.
    Put(CacheChecksum(out_));
    return std::move(out_);
}

CacheRecordReader::CacheRecordReader(std::string_view bytes, const char (&kind)[8],
                                     uint32_t version, const VoiceFileKey& key) {
    uint64_t stored = 0;
    // At least 16 bytes, so the subtraction below cannot wrap.
    if (bytes.size() < sizeof kind + sizeof stored ||
        std::memcmp(bytes.data(), kind, sizeof kind) != 0) {
        return;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof stored);
    std::memcpy(&stored, bytes.data() + body.size(), sizeof stored);
    if (stored != CacheChecksum(body)) {
        return;
    }
    bytes_ = body;
    at_ = sizeof kind;
    // Get refuses while this is false, so it is set before the key is read and then replaced by
    // the outcome.
    ok_ = true;
    uint32_t found = 0;
    uint32_t pathSize = 0;
    VoiceFileKey owner;
    ok_ = Get(found) && found == version && Get(pathSize) && GetText(owner.Path, pathSize) &&
          Get(owner.Size) && Get(owner.ModifiedNs) && Get(owner.Device) && Get(owner.Inode) &&
          Get(owner.ChangedNs) && Get(owner.Sample) && owner == key;
}

bool CacheRecordReader::GetText(std::string& text, std::size_t size) {
    // Compares with what is left, since at_ + size could overflow.
    if (bytes_.size() - at_ < size) {
        return false;
    }
    text.assign(bytes_.data() + at_, size);
    at_ += size;
    return true;
}

} // namespace qvl
