#pragma once
#include "SpeechRuns.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

struct VoiceLevels;

// What practice needs of the study window: the lesson, the player, the A-B loop and the
// levels of the voice file. Everything practice does to the lesson goes through here, so
// practice can be driven on its own with a fake of it.
class PracticeHost {
  public:
    virtual ~PracticeHost() = default;

    // The lesson's marks in the voice file; an end of 0 or less runs to the file's end.
    virtual MsSpan LessonMarks() const = 0;
    // Datum Setting is open: the editor's rules hold, the drill lets go.
    virtual bool Editing() const = 0;

    // The player, in milliseconds of the voice file.
    virtual bool VoiceOpen() const = 0;
    virtual bool Playing() const = 0;
    virtual int32_t Position() const = 0;
    virtual void PlayFrom(int32_t ms) = 0;
    virtual double Speed() const = 0;
    virtual void SetSpeed(double speed) = 0;
    virtual int CurrentPass() const = 0; // of the drill's span; 0 outside it
    // Where the feed ends what it plays may have changed (the drill's span).
    virtual void SpanChanged() = 0;

    // The A-B loop, in milliseconds from the start mark, while it is shown and on.
    virtual std::optional<MsSpan> Loop() const = 0;
    virtual void ShowLoop(const MsSpan& loop) = 0;
    virtual void ClearLoop() = 0; // off; A and B stay
    // Where the lesson's sentences start, in the voice file, marked on the slider.
    virtual void ShowSentenceStarts(const std::vector<int32_t>& startsMs) = 0;

    // The lesson's English text as its pane shows it ("" when the lesson has none);
    // nothing while a lesson's selection has not loaded it yet.
    virtual std::optional<std::string> EnglishText() const = 0;

    // The open voice file's levels as the program's analysis has them (null: not yet);
    // nothing when no analysis runs and the levels are handed in.
    virtual std::optional<std::shared_ptr<const VoiceLevels>> AnalysedLevels() const = 0;
};

} // namespace qvl
