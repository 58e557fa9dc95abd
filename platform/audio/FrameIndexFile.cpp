/*
 * Turns a frame index into a cache record and back. EncodeFrameIndex writes the regular flag, the
 * offsets, a segment count and then the fields of each segment; DecodeFrameIndex reads them in the
 * same order and widths, so a change to one side needs the same change in the other. A read that
 * fails gives null, not a partial index.
 */
#include "FrameIndexFile.h"

#include "CacheRecord.h"

namespace qvl {

namespace {

constexpr char Magic[8] = {'P', 'r', 'j', 'Q', 'V', 'L', 'f', 'i'};
constexpr uint32_t Version = 2;

} // namespace

std::string EncodeFrameIndex(const VoiceFileKey& key, const FrameIndex& index) {
    CacheRecordWriter out(Magic, Version, key);
    out.Put<uint8_t>(index.Regular ? 1 : 0);
    out.PutArray(index.Offsets);
    out.Put<uint64_t>(index.Segments.size());
    for (const FrameIndex::Segment& segment : index.Segments) {
        out.Put<uint64_t>(segment.FirstFrame);
        out.Put<uint64_t>(segment.Frames);
        out.Put(segment.Begin);
        out.Put(segment.End);
        // DecodeFrameIndex reads these five as one array, so their order here is that of values[0]
        // to values[4].
        for (const int value : {segment.SamplesPerFrame, segment.Rate, segment.Channels,
                                segment.Version, segment.SmallestFrame}) {
            out.Put<int32_t>(value);
        }
        out.Put<uint8_t>(segment.HasInfoFrame ? 1 : 0);
    }
    return out.Finish();
}

std::shared_ptr<FrameIndex> DecodeFrameIndex(std::string_view bytes, const VoiceFileKey& key) {
    CacheRecordReader in(bytes, Magic, Version, key);
    uint8_t regular = 0;
    uint64_t segments = 0;
    auto index = std::make_shared<FrameIndex>();
    if (!in.Get(regular) || !in.GetArray(index->Offsets) || !in.Get(segments)) {
        return nullptr;
    }
    const uint64_t offsets = index->Offsets.size();
    index->Regular = regular != 0;
    // The count comes from the record, so no memory is reserved from it.
    for (uint64_t i = 0; i < segments; ++i) {
        FrameIndex::Segment segment;
        uint64_t first = 0;
        uint64_t frames = 0;
        int32_t values[5] = {};
        uint8_t info = 0;
        // The range is checked by subtraction because first + frames could wrap. With 10 offsets,
        // first 8 and frames 3 fail, as 3 > 2.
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
