/*
 * Compares typed lines with their sentences and carries tries, hints and scores through a lesson.
 * Check keeps the latest score in last_; Advance adds it to done_ and clears the state of the
 * sentence. Check and Hint need a current sentence, so they may not be called once Finished() is
 * true.
 */
#include "DictationRun.h"

namespace qvl {

DictationCheck CheckDictation(std::string_view sentence, std::string_view typed) {
    DictationCheck check;
    check.SentenceWords = DictationWords(sentence);
    check.TypedWords = DictationWords(typed);
    check.Marks = CompareWords(check.SentenceWords, check.TypedWords);
    check.Score = ScoreOf(check.Marks);
    return check;
}

DictationRun::DictationRun(std::vector<DictationSentence> sentences, int first)
    : sentences_(std::move(sentences)), current_(first) {}

DictationCheck DictationRun::Check(std::string_view typed) {
    DictationCheck check = CheckDictation(Sentence().Text, typed);
    // Later tries replace last_ but leave this percentage alone, since Grade rests on the first
    // try.
    if (tries_ == 0) {
        firstPercent_ = check.Score.Percent();
    }
    ++tries_;
    last_ = check.Score;
    return check;
}

std::string DictationRun::Hint(std::string_view typed) {
    std::string hinted = HintedLine(Sentence().Text, typed);
    // A line that comes back unchanged gave no help and costs no hint.
    if (hinted != typed) {
        ++hints_;
    }
    return hinted;
}

bool DictationRun::Advance() {
    // A sentence left without a check adds nothing, neither to the right words nor to the total.
    if (tries_ > 0) {
        done_.Right += last_.Right;
        done_.Words += last_.Words;
    }
    ++current_;
    tries_ = 0;
    hints_ = 0;
    firstPercent_ = 0;
    last_ = {};
    return !Finished();
}

DictationScore DictationRun::LessonScore() const {
    DictationScore score = done_;
    if (tries_ > 0) {
        score.Right += last_.Right;
        score.Words += last_.Words;
    }
    return score;
}

} // namespace qvl
