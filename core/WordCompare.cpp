#include "WordCompare.h"

#include <algorithm>
#include <cstdint>

namespace qvl {
namespace {

enum class CharKind { Word, Apostrophe, NumberJoin, Break };

struct Char {
    std::size_t Begin = 0;
    std::size_t End = 0;
    char32_t Code = 0;
};

// One code point at i; a byte that does not start a valid sequence stands for itself.
Char DecodeAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 1;
    char32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    }
    if (length > 1) {
        if (i + length > s.size()) {
            return {i, i + 1, lead};
        }
        for (int k = 1; k < length; ++k) {
            const unsigned char next = byte(i + k);
            if ((next & 0xC0) != 0x80) {
                return {i, i + 1, lead};
            }
            code = (code << 6) | (next & 0x3F);
        }
    }
    return {i, i + length, code};
}

bool IsAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

CharKind KindOf(char32_t c) {
    switch (c) {
    case U'\'':
    case U'`':
    case U'\u2018': // left and right single quotation marks: the right one is the
    case U'\u2019': // typographer's apostrophe
    case U'\u02BC':
        return CharKind::Apostrophe;
    case U'.':
    case U',':
    case U':':
        return CharKind::NumberJoin;
    default:
        break;
    }
    if (IsAsciiAlnum(c)) {
        return CharKind::Word;
    }
    if (c < 0x80) {
        return CharKind::Break; // spaces, hyphens, every other ASCII mark
    }
    if ((c >= 0x2010 && c <= 0x206F) || c == 0x00A0 || c == 0x2212 || c == 0x00AB ||
        c == 0x00BB || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F)) {
        return CharKind::Break; // dashes, quotes, ellipsis, spaces, CJK and full-width marks
    }
    return CharKind::Word; // letters beyond ASCII are compared as written
}

} // namespace

std::vector<DictationWord> DictationWords(std::string_view text) {
    std::vector<Char> chars;
    for (std::size_t i = 0; i < text.size();) {
        chars.push_back(DecodeAt(text, i));
        i = chars.back().End;
    }
    const auto kind = [&](std::size_t k) {
        return k < chars.size() ? KindOf(chars[k].Code) : CharKind::Break;
    };
    const auto isDigit = [&](std::size_t k) {
        return k < chars.size() && chars[k].Code >= U'0' && chars[k].Code <= U'9';
    };

    std::vector<DictationWord> words;
    std::size_t k = 0;
    while (k < chars.size()) {
        if (kind(k) != CharKind::Word) {
            ++k;
            continue;
        }
        DictationWord word;
        word.Begin = chars[k].Begin;
        while (k < chars.size()) {
            const CharKind here = kind(k);
            if (here == CharKind::Word) {
                const char32_t c = chars[k].Code;
                if (c >= U'A' && c <= U'Z') {
                    word.Folded.push_back(static_cast<char>(c - U'A' + U'a'));
                } else {
                    word.Folded.append(text.substr(chars[k].Begin, chars[k].End - chars[k].Begin));
                }
            } else if (here == CharKind::Apostrophe && kind(k + 1) == CharKind::Word) {
                word.Folded.push_back('\'');
            } else if (here == CharKind::NumberJoin && k > 0 && isDigit(k - 1) &&
                       isDigit(k + 1)) {
                word.Folded.push_back(static_cast<char>(chars[k].Code));
            } else {
                break;
            }
            word.End = chars[k].End;
            ++k;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<WordMark> CompareWords(const std::vector<DictationWord>& sentence,
                                   const std::vector<DictationWord>& typed) {
    const std::size_t n = sentence.size();
    const std::size_t m = typed.size();
    // Fewest edits first, and of those the most words right: an edit weighs more than all
    // the words that can be right together. cost[i][j] covers the words from i and j on,
    // so the way is read from the start and a wrong word pairs with the earliest it can.
    const int64_t edit = static_cast<int64_t>(n) + 1;
    std::vector<int64_t> cost((n + 1) * (m + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> int64_t& { return cost[i * (m + 1) + j]; };
    const auto pair = [&](std::size_t i, std::size_t j) {
        return sentence[i].Folded == typed[j].Folded ? int64_t{-1} : edit;
    };
    for (std::size_t i = n + 1; i-- > 0;) {
        for (std::size_t j = m + 1; j-- > 0;) {
            if (i == n || j == m) {
                at(i, j) = edit * static_cast<int64_t>((n - i) + (m - j));
                continue;
            }
            at(i, j) = std::min({pair(i, j) + at(i + 1, j + 1), edit + at(i + 1, j),
                                 edit + at(i, j + 1)});
        }
    }

    std::vector<WordMark> marks;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && at(i, j) == pair(i, j) + at(i + 1, j + 1)) {
            marks.push_back({pair(i, j) < 0 ? WordVerdict::Right : WordVerdict::Wrong,
                             static_cast<int>(i), static_cast<int>(j)});
            ++i;
            ++j;
        } else if (i < n && at(i, j) == edit + at(i + 1, j)) {
            marks.push_back({WordVerdict::Missing, static_cast<int>(i), -1});
            ++i;
        } else {
            marks.push_back({WordVerdict::Extra, -1, static_cast<int>(j)});
            ++j;
        }
    }
    return marks;
}

int DictationScore::Percent() const {
    if (Words == 0) {
        return 100;
    }
    return (Right * 200 + Words) / (Words * 2);
}

DictationScore ScoreOf(const std::vector<WordMark>& marks) {
    DictationScore score;
    for (const WordMark& mark : marks) {
        if (mark.SentenceWord >= 0) {
            ++score.Words;
        }
        if (mark.Verdict == WordVerdict::Right) {
            ++score.Right;
        }
    }
    return score;
}

std::string HintedLine(std::string_view sentence, std::string_view typed) {
    const std::vector<DictationWord> sentenceWords = DictationWords(sentence);
    const std::vector<DictationWord> typedWords = DictationWords(typed);
    const std::vector<WordMark> marks = CompareWords(sentenceWords, typedWords);
    const auto firstWrong = std::find_if(marks.begin(), marks.end(), [](const WordMark& mark) {
        return mark.Verdict == WordVerdict::Wrong || mark.Verdict == WordVerdict::Missing;
    });
    if (firstWrong == marks.end()) {
        return std::string(typed);
    }
    const DictationWord& hint = sentenceWords[static_cast<std::size_t>(firstWrong->SentenceWord)];
    const std::string_view hintText = sentence.substr(hint.Begin, hint.End - hint.Begin);
    if (firstWrong->Verdict == WordVerdict::Wrong) {
        const DictationWord& replaced = typedWords[static_cast<std::size_t>(firstWrong->TypedWord)];
        return std::string(typed.substr(0, replaced.Begin)) + std::string(hintText) +
               std::string(typed.substr(replaced.End));
    }
    // A missing word goes before the next typed word that follows it, else at the end.
    const auto nextTyped = std::find_if(firstWrong, marks.end(),
                                        [](const WordMark& mark) { return mark.TypedWord >= 0; });
    if (nextTyped == marks.end()) {
        std::string line(typed);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return line.empty() ? std::string(hintText) : line + ' ' + std::string(hintText);
    }
    const std::size_t at = typedWords[static_cast<std::size_t>(nextTyped->TypedWord)].Begin;
    return std::string(typed.substr(0, at)) + std::string(hintText) + ' ' +
           std::string(typed.substr(at));
}

} // namespace qvl
