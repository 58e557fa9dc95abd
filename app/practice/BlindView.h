#pragma once
#include "SpeechRuns.h"

#include <QString>

#include <vector>

class QAbstractScrollArea;

namespace qvl {

class TextCover;
class UserSettings;

// Listening without the text: both panes covered by a bar per sentence, the one heard
// lit; a sentence's words shown on demand until the next sentence starts. The panes'
// text is never touched. On or off is remembered.
class BlindView {
  public:
    BlindView(QAbstractScrollArea* english, QAbstractScrollArea* chinese, UserSettings& settings);

    bool On() const { return on_; }
    void SetOn(bool on);
    void Toggle() { SetOn(!on_); }

    // Each tick: the lesson's sentences and the position heard.
    void Tick(const std::vector<MsSpan>& sentences, int32_t ms);
    // The words of the sentence being heard, shown until the next one starts.
    void Reveal(const QString& words);
    int Heard() const { return heard_; }

    TextCover* English() const { return english_; }
    TextCover* Chinese() const { return chinese_; }

  private:
    TextCover* english_;
    TextCover* chinese_;
    UserSettings& settings_;
    bool on_ = false;
    std::vector<MsSpan> sentences_;
    int heard_ = -1;
    int revealed_ = -1;
};

} // namespace qvl
