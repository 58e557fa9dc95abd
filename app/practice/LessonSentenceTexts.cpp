#include "LessonSentenceTexts.h"

#include "TextSentences.h"

#include <cctype>

namespace qvl {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void Add(std::vector<std::string>& sentences, std::string_view piece) {
    std::string sentence;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        // A word broken with a hyphen at a line's end is one word.
        if (c == '-' && i > 0 && std::isalpha(static_cast<unsigned char>(piece[i - 1]))) {
            std::size_t next = i + 1;
            if (next < piece.size() && piece[next] == '\r') {
                ++next;
            }
            if (next < piece.size() && piece[next] == '\n') {
                i = next;
                continue;
            }
        }
        if (Blank(c)) {
            if (!sentence.empty() && sentence.back() != ' ') {
                sentence.push_back(' ');
            }
        } else {
            sentence.push_back(c);
        }
    }
    while (!sentence.empty() && sentence.back() == ' ') {
        sentence.pop_back();
    }
    if (!sentence.empty()) {
        sentences.push_back(std::move(sentence));
    }
}

} // namespace

std::vector<std::string> LessonSentenceTexts(std::string_view text, std::size_t heard) {
    // The sentences are the text's own, as the sound was aligned with them; here each is
    // only made one line of words.
    std::vector<std::string> sentences;
    for (const TextSpan& span : SplitEnglishSentences(text)) {
        Add(sentences, text.substr(span.Begin, span.End - span.Begin));
    }
    if (sentences.size() != heard) {
        return {};
    }
    return sentences;
}

} // namespace qvl
