#pragma once
#include "ReviewSchedule.h"
#include "SpeechRuns.h"
#include "WordCompare.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvl {

// A sentence to dictate: where it is heard and what it says (UTF-8).
struct DictationSentence {
    MsSpan Span;
    std::string Text;
    bool operator==(const DictationSentence&) const = default;
};

// What Enter shows: both sides' words and how they compare.
struct DictationCheck {
    std::vector<DictationWord> SentenceWords;
    std::vector<DictationWord> TypedWords;
    std::vector<WordMark> Marks;
    DictationScore Score;
    bool Passed() const { return Score.Percent() >= PassingPercent; }
};

DictationCheck CheckDictation(std::string_view sentence, std::string_view typed);

// A lesson dictated sentence by sentence: the sentence being dictated, its tries and
// hints, and what each sentence came to.
class DictationRun {
  public:
    DictationRun() = default;
    DictationRun(std::vector<DictationSentence> sentences, int first);

    bool Finished() const { return current_ >= static_cast<int>(sentences_.size()); }
    int Current() const { return current_; }
    const DictationSentence& Sentence() const { return sentences_[static_cast<std::size_t>(current_)]; }
    int Tries() const { return tries_; }
    int Hints() const { return hints_; }

    DictationCheck Check(std::string_view typed);
    // The typed line with the next word not right put in, counted as a hint.
    std::string Hint(std::string_view typed);
    // On to the next sentence; false when the lesson's are done.
    bool Advance();

    // How the first try at the sentence went, with the hints of every try: what the
    // review is graded on. Only after a check.
    RecallGrade Grade() const { return GradeForDictation(firstPercent_, hints_); }
    // The lesson so far: the words right in the last check of each sentence dictated, over
    // their words.
    DictationScore LessonScore() const;

  private:
    std::vector<DictationSentence> sentences_;
    int current_ = 0;
    int tries_ = 0;
    int hints_ = 0;
    int firstPercent_ = 0;
    DictationScore last_;
    DictationScore done_;
};

} // namespace qvl
