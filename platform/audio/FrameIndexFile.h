#pragma once
#include "FrameIndex.h"
#include "VoiceLevelsCache.h"

#include <memory>
#include <string>
#include <string_view>

namespace qvl {

// A voice file's frame index as the cache folder keeps it, so that a file opened in an
// earlier run opens without a walk over its frame headers: a version, the file's key,
// the index and a checksum. Null for bytes that are broken, of another version, or of
// another file or state of it.
std::string EncodeFrameIndex(const VoiceFileKey& key, const FrameIndex& index);
std::shared_ptr<FrameIndex> DecodeFrameIndex(std::string_view bytes, const VoiceFileKey& key);

} // namespace qvl
