#include "FrameIndexFile.h"

#include <cstring>
#include <type_traits>

namespace qvl {

namespace {

constexpr char Magic[8] = {'P', 'r', 'j', 'Q', 'V', 'L', 'f', 'i'};
constexpr uint32_t Version = 1;

template <typename T> void Put(std::string& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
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
    template <typename T> bool GetArray(std::vector<T>& values, uint64_t count) {
        if ((bytes_.size() - at_) / sizeof(T) < count) {
            return false;
        }
        values.resize(count);
        std::memcpy(values.data(), bytes_.data() + at_, count * sizeof(T));
        at_ += count * sizeof(T);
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
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::string EncodeFrameIndex(const VoiceFileKey& key, const FrameIndex& index) {
    std::string out(Magic, sizeof Magic);
    Put(out, Version);
    Put<uint32_t>(out, static_cast<uint32_t>(key.Path.size()));
    out += key.Path;
    Put(out, key.Size);
    Put(out, key.ModifiedNs);
    Put<uint8_t>(out, index.Regular ? 1 : 0);
    Put<uint64_t>(out, index.Offsets.size());
    out.append(reinterpret_cast<const char*>(index.Offsets.data()), index.Offsets.size() * sizeof(off_t));
    Put<uint64_t>(out, index.Segments.size());
    for (const FrameIndex::Segment& segment : index.Segments) {
        Put<uint64_t>(out, segment.FirstFrame);
        Put<uint64_t>(out, segment.Frames);
        Put(out, segment.Begin);
        Put(out, segment.End);
        for (const int value : {segment.SamplesPerFrame, segment.Rate, segment.Channels,
                                segment.Version, segment.SmallestFrame}) {
            Put<int32_t>(out, value);
        }
        Put<uint8_t>(out, segment.HasInfoFrame ? 1 : 0);
    }
    Put(out, CacheChecksum(out));
    return out;
}

std::shared_ptr<FrameIndex> DecodeFrameIndex(std::string_view bytes, const VoiceFileKey& key) {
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
    uint8_t regular = 0;
    uint64_t offsets = 0;
    uint64_t segments = 0;
    auto index = std::make_shared<FrameIndex>();
    if (!in.Get(version) || version != Version || !in.Get(pathSize) ||
        !in.GetText(found.Path, pathSize) || !in.Get(found.Size) || !in.Get(found.ModifiedNs) ||
        found != key || !in.Get(regular) || !in.Get(offsets) ||
        !in.GetArray(index->Offsets, offsets) || !in.Get(segments)) {
        return nullptr;
    }
    index->Regular = regular != 0;
    for (uint64_t i = 0; i < segments; ++i) {
        FrameIndex::Segment segment;
        uint64_t first = 0;
        uint64_t frames = 0;
        int32_t values[5] = {};
        uint8_t info = 0;
        if (!in.Get(first) || !in.Get(frames) || !in.Get(segment.Begin) || !in.Get(segment.End) ||
            !in.Get(values) || !in.Get(info) || first > offsets || frames > offsets - first) {
            return nullptr;
        }
        segment.FirstFrame = first;
        segment.Frames = frames;
        segment.SamplesPerFrame = values[0];
        segment.Rate = values[1];
        segment.Channels = values[2];
        segment.Version = values[3];
        segment.SmallestFrame = values[4];
        segment.HasInfoFrame = info != 0;
        index->Segments.push_back(segment);
    }
    if (!in.AtEnd()) {
        return nullptr;
    }
    return index;
}

} // namespace qvl
