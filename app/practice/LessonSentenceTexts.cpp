#include "LessonSentenceTexts.h"

#include <cctype>

namespace qvl {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Titles and initials end with a point inside a sentence.
bool Abbreviation(std::string_view text, std::size_t point) {
    std::size_t begin = point;
    while (begin > 0 && std::isalpha(static_cast<unsigned char>(text[begin - 1]))) {
        --begin;
    }
    const std::string_view word = text.substr(begin, point - begin);
    return word == "Mr" || word == "Mrs" || word == "Ms" || word == "Dr" || word == "St" ||
           (word.size() == 1 && std::isupper(static_cast<unsigned char>(word[0])));
}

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
    std::vector<std::string> sentences;
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t titleEnd = text.find('\n', start);
    Add(sentences, text.substr(start, titleEnd - start));
    start = titleEnd == std::string_view::npos ? text.size() : titleEnd + 1;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if ((c != '.' && c != '!' && c != '?') || (c == '.' && Abbreviation(text, i))) {
            continue;
        }
        std::size_t end = i + 1;
        // Closing quotes, straight or curly (U+201D, U+2019), belong to the sentence.
        while (end < text.size()) {
            if (text[end] == '"' || text[end] == '\'' || text[end] == ')') {
                ++end;
            } else if (text.substr(end, 3) == "\xE2\x80\x9D" || text.substr(end, 3) == "\xE2\x80\x99") {
                end += 3;
            } else {
                break;
            }
        }
        if (end < text.size() && !Blank(text[end])) {
            continue; // "3.5", "e.g"
        }
        Add(sentences, text.substr(start, end - start));
        start = end;
        i = end - 1;
    }
    Add(sentences, text.substr(std::min(start, text.size())));
    if (sentences.size() != heard) {
        return {};
    }
    return sentences;
}

} // namespace qvl
