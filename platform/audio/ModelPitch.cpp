/*
 * Gives the pitch of one sentence by loading it from the cache or, failing that, by decoding only
 * the sentence's own stretch of the file in chunks, averaging the channels of each frame and
 * tracking the result.
 */
#include "ModelPitch.h"

#include "Mp3Decoder.h"
#include "PitchCache.h"

#include <algorithm>

namespace qvl {

PitchTrack ModelPitch(const std::string& voicePath, const MsSpan& sentence,
                      const std::string& cacheFolder) {
    // Without a key the cache is neither read nor written, and the pitch is still computed.
    const std::optional<VoiceFileKey> key = KeyOfFile(voicePath);
    const PitchCache cache(key ? cacheFolder : std::string());
    if (key) {
        if (std::optional<PitchTrack> cached = cache.Load(*key, sentence)) {
            return *std::move(cached);
        }
    }
    Mp3Decoder decoder(voicePath);
    const AudioFormat format = decoder.Format();
    // Widened before multiplying: 60000 ms at 44100 Hz makes 2646000000, too much for 32 bits,
    // before the division gives frame 2646000.
    const int64_t from = int64_t{sentence.StartMs} * format.Rate / 1000;
    const int64_t to =
        std::min(decoder.LengthFrames(), int64_t{sentence.EndMs} * format.Rate / 1000);
    std::vector<float> mono;
    // A sentence starting past the file's end makes the difference negative; as a size it would be
    // enormous.
    mono.reserve(static_cast<std::size_t>(std::max<int64_t>(to - from, 0)));
    decoder.Seek(from);
    constexpr std::size_t Chunk = 4096;
    std::vector<float> chunk(Chunk * static_cast<std::size_t>(format.Channels));
    for (int64_t at = from; at < to;) {
        const std::size_t got =
            decoder.Read(chunk.data(), static_cast<std::size_t>(std::min<int64_t>(Chunk, to - at)));
        // Without this, a read that gives nothing would leave the position unchanged and loop
        // forever.
        if (got == 0) {
            break;
        }
        for (std::size_t f = 0; f < got; ++f) {
            float sum = 0.0F;
            for (int c = 0; c < format.Channels; ++c) {
                sum += chunk[f * static_cast<std::size_t>(format.Channels) +
                             static_cast<std::size_t>(c)];
            }
            mono.push_back(sum / static_cast<float>(format.Channels));
        }
        at += static_cast<int64_t>(got);
    }
    PitchTrack pitch = TrackPitch(mono.data(), mono.size(), format.Rate);
    if (key) {
        cache.Store(*key, sentence, pitch);
    }
    return pitch;
}

} // namespace qvl
