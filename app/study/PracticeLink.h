#pragma once
#include "PracticeHost.h"

namespace qvl {

class TFormMain;

// What practice sees of the study window: the lesson's marks, the player, the A-B loop
// on the slider and the levels of the program's analysis.
class PracticeLink : public PracticeHost {
  public:
    explicit PracticeLink(TFormMain& form) : form_(form) {}

    MsSpan LessonMarks() const override;
    bool Editing() const override;
    bool VoiceOpen() const override;
    bool Playing() const override;
    int32_t Position() const override;
    void PlayFrom(int32_t ms) override;
    double Speed() const override;
    void SetSpeed(double speed) override;
    int CurrentPass() const override;
    void SpanChanged() override;
    std::optional<MsSpan> Loop() const override;
    void ShowLoop(const MsSpan& loop) override;
    void ClearLoop() override;
    void ShowSentenceStarts(const std::vector<int32_t>& startsMs) override;
    std::optional<std::string> EnglishText() const override;
    std::optional<std::shared_ptr<const VoiceLevels>> AnalysedLevels() const override;

  private:
    TFormMain& form_;
};

} // namespace qvl
