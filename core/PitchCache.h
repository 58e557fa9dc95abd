#pragma once
#include "PitchTrack.h"
#include "SpeechRuns.h"
#include "VoiceLevelsCache.h"

#include <optional>
#include <string>

namespace qvl {

// The pitch of a voice file's sentences, kept in the cache folder beside its levels:
// one entry per sentence, computed when first needed. A missing, stale or broken entry
// is simply not found; a folder that cannot be written keeps nothing. Nothing throws.
class PitchCache {
  public:
    explicit PitchCache(std::string folder = {}); // empty: no cache at all

    std::string EntryPath(const VoiceFileKey& key, const MsSpan& sentence) const;
    std::optional<PitchTrack> Load(const VoiceFileKey& key, const MsSpan& sentence) const;
    bool Store(const VoiceFileKey& key, const MsSpan& sentence, const PitchTrack& pitch) const;

  private:
    std::string folder_;
};

} // namespace qvl
