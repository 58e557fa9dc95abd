#pragma once
#include "PitchTrack.h"
#include "SpeechRuns.h"

#include <string>

namespace qvl {

// The melody of a sentence of a voice file: from the cache folder when it was found
// before, else decoded (the channels mixed to one), tracked and kept there. Throws
// qvl::Error when the voice file cannot be read.
PitchTrack ModelPitch(const std::string& voicePath, const MsSpan& sentence,
                      const std::string& cacheFolder);

} // namespace qvl
