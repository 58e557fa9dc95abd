/*
 * Drives two text covers from the playing position. Tick rebuilds the bars when the sentences
 * change, lights the one heard, and takes revealed words away once another sentence is heard.
 * Reveal ties its words to the sentence found by the last Tick, so Tick has to run first.
 */
#include "BlindView.h"

#include "SentenceSteps.h"
#include "TextCover.h"
#include "UserSettings.h"

namespace qvl {
namespace {

constexpr const char* BlindKey = "Practice/Blind";

} // namespace

BlindView::BlindView(QAbstractScrollArea* english, QAbstractScrollArea* chinese,
                     UserSettings& settings)
    : english_(new TextCover(english)), chinese_(new TextCover(chinese)), settings_(settings) {
    SetOn(settings_.Bool(BlindKey, false));
}

void BlindView::SetOn(bool on) {
    on_ = on;
    settings_.SetBool(BlindKey, on);
    english_->Cover(on);
    chinese_->Cover(on);
    if (!on) {
        revealed_ = -1;
        english_->ShowText({});
    }
}

void BlindView::Tick(const std::vector<MsSpan>& sentences, int32_t ms) {
    if (sentences != sentences_) {
        sentences_ = sentences;
        std::vector<int> lengths;
        for (const MsSpan& s : sentences_) {
            lengths.push_back(s.LengthMs());
        }
        english_->SetSentences(lengths);
        chinese_->SetSentences(lengths);
        revealed_ = -1;
        english_->ShowText({});
    }
    heard_ = SentenceAt(sentences_, ms);
    english_->SetLit(heard_);
    chinese_->SetLit(heard_);
    // With revealed_ at 3, a tick that finds 3 keeps the words and one that finds 4 removes them.
    if (revealed_ >= 0 && heard_ != revealed_) {
        revealed_ = -1;
        english_->ShowText({});
    }
}

void BlindView::Reveal(const QString& words) {
    revealed_ = heard_;
    english_->ShowText(words);
}

} // namespace qvl
