/*
 * Splits lesson text into sentence spans and estimates the syllables of English text. Both
 * splitters run through Split, which takes the first line as a title and then asks a language's
 * end finder for each following sentence. The spans are byte offsets into the text passed in, so
 * they hold only for that same text. The matching works on UTF-8 bytes; SentenceTextOf turns
 * UTF-16 with a byte order mark into that form and drops a UTF-8 mark.
 */
#include "TextSentences.h"

#include <algorithm>
#include <array>

namespace qvl {

namespace {

// These character tests are true for ASCII only, so the bytes of a multi-byte UTF-8 character pass
// through them unmatched, whatever the locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An i equal to the text's size simply fails to match, but a larger one makes substr throw, so
// callers must stay within the size.
bool At(std::string_view text, std::size_t i, std::string_view what) {
    return text.substr(i, what.size()) == what;
}

// The length of the first of these that stands at i, 0 for none.
template <std::size_t N>
std::size_t MatchAny(std::string_view text, std::size_t i, const std::array<std::string_view, N>& any) {
    for (const std::string_view what : any) {
        if (At(text, i, what)) {
            return what.size();
        }
    }
    return 0;
}

constexpr std::string_view Ellipsis = "\xE2\x80\xA6"; // …
constexpr std::array<std::string_view, 6> EnglishClosers = {
    "\"", "'", ")", "]", "\xE2\x80\x9D" /* ” */, "\xE2\x80\x99" /* ’ */};
// The ASCII full stop is not in this list, so a number such as "3.5" does not end a Chinese
// sentence.
constexpr std::array<std::string_view, 5> ChineseEnds = {
    "\xE3\x80\x82" /* 。 */, "\xEF\xBC\x81" /* ！ */, "\xEF\xBC\x9F" /* ？ */, "!", "?"};
constexpr std::array<std::string_view, 9> ChineseClosers = {
    "\xE2\x80\x9D" /* ” */, "\xE2\x80\x99" /* ’ */, "\xE3\x80\x8D" /* 」 */,
    "\xE3\x80\x8F" /* 』 */, "\xEF\xBC\x89" /* ） */, "\xE3\x80\x8B" /* 》 */,
    "\"", "'", ")"};

// Closing quotes and brackets can follow one another, so it loops until none matches; they then
// belong to the sentence they close.
std::size_t SkipClosers(std::string_view text, std::size_t i, bool chinese) {
    for (;;) {
        const std::size_t n = chinese ? MatchAny(text, i, ChineseClosers) : MatchAny(text, i, EnglishClosers);
        if (n == 0) {
            return i;
        }
        i += n;
    }
}

// What follows i up to the next printed character: nothing, a blank within the line, a
// line break, or a line break into an indented line (a paragraph that reflow keeps).
enum class After { Text, End, Blank, LineBreak, Indented };

After WhatFollows(std::string_view text, std::size_t i) {
    if (i >= text.size()) {
        return After::End;
    }
    if (!IsBlank(text[i])) {
        return After::Text;
    }
    bool broken = false;
    bool indented = false;
    for (; i < text.size() && IsBlank(text[i]); ++i) {
        if (text[i] == '\n') {
            broken = true;
            // Only the last line's indent counts: each new line break resets it, so "\n  \nA" is a
            // LineBreak and "\n\n  A" is Indented.
            indented = false;
        } else if (broken && (text[i] == ' ' || text[i] == '\t')) {
            indented = true;
        }
    }
    if (i >= text.size()) {
        return After::End;
    }
    if (!broken) {
        return After::Blank;
    }
    return indented ? After::Indented : After::LineBreak;
}

// The word before a full stop at i: "Mr", "e.g", "J".
bool IsAbbreviation(std::string_view text, std::size_t stop) {
    std::size_t w = stop;
    // Walks back over letters and stops together, so for "e.g." the last stop sees "e.g", while
    // the first one sees just "e".
    while (w > 0 && (IsLetter(text[w - 1]) || text[w - 1] == '.')) {
        --w;
    }
    const std::string_view word = text.substr(w, stop - w);
    if (word.empty()) {
        return false;
    }
    static constexpr std::array<std::string_view, 5> titles = {"Mr", "Mrs", "Ms", "Dr", "St"};
    if (std::find(titles.begin(), titles.end(), word) != titles.end()) {
        return true;
    }
    if (word.size() == 1) {
        // A capital is taken as an initial, as in "J. Smith"; a small letter is not.
        return IsUpper(word[0]);
    }
    // Letters with stops between them: "e.g", "i.e".
    for (std::size_t k = 0; k < word.size(); ++k) {
        // Letters must sit at even places and stops at odd ones: "a.m" passes, "end" fails at its
        // second letter.
        if (IsLetter(word[k]) != (k % 2 == 0)) {
            return false;
        }
    }
    return true;
}

// Where the sentence starting at begin ends (after its closers), or text.size().
std::size_t EnglishSentenceEnd(std::string_view text, std::size_t begin) {
    std::size_t i = begin;
    while (i < text.size()) {
        const char c = text[i];
        const std::size_t ellipsis = At(text, i, Ellipsis) ? Ellipsis.size() : 0;
        if (c != '.' && c != '!' && c != '?' && ellipsis == 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        bool dots = false;
        // Takes a whole group of marks as one end, so "?!" does not leave an empty sentence
        // between its marks. Two stops in a row or an ellipsis character set dots.
        for (;;) {
            if (j < text.size() && (text[j] == '.' || text[j] == '!' || text[j] == '?')) {
                dots = dots || (text[j] == '.' && j + 1 < text.size() && text[j + 1] == '.');
                ++j;
            } else if (At(text, j, Ellipsis)) {
                dots = true;
                j += Ellipsis.size();
            } else {
                break;
            }
        }
        // Only a single full stop can belong to an abbreviation; "!" and "?" skip that test.
        const bool lone = j == i + 1 && c == '.';
        j = SkipClosers(text, j, false);
        const After after = WhatFollows(text, j);
        // Marks with text right behind them do not end a sentence, which keeps "3.14" whole.
        bool ends = after != After::Text;
        if (ends && dots) {
            ends = after != After::Blank; // "..." goes on within its line
        } else if (ends && lone) {
            ends = !IsAbbreviation(text, i);
        }
        if (ends) {
            return j;
        }
        // The search resumes behind the marks and closers already examined; j is past i here, so
        // the loop advances.
        i = j;
    }
    return text.size();
}

// Unlike in English, an end mark needs no blank after it, since Chinese sentences follow each
// other directly. Only an opening "…" depends on what comes next.
std::size_t ChineseSentenceEnd(std::string_view text, std::size_t begin) {
    std::size_t i = begin;
    while (i < text.size()) {
        std::size_t n = MatchAny(text, i, ChineseEnds);
        bool ellipsis = false;
        if (n == 0 && At(text, i, Ellipsis)) {
            ellipsis = true;
            n = Ellipsis.size();
        }
        if (n == 0) {
            // Stepping by single bytes is enough: in UTF-8 a pattern's first byte cannot match the
            // middle of another character.
            ++i;
            continue;
        }
        std::size_t j = i + n;
        // "！？", "……": one end.
        while (std::size_t more = MatchAny(text, j, ChineseEnds) + (At(text, j, Ellipsis) ? Ellipsis.size() : 0)) {
            j += more;
        }
        j = SkipClosers(text, j, true);
        if (!ellipsis) {
            return j;
        }
        // Reflow joins a Chinese text's lines but for indented ones: only an end or an
        // indented line after "…" is the same in both.
        const After after = WhatFollows(text, j);
        // After a plain line break or a blank the sentence goes on, so its end does not depend on
        // how the lines are wrapped.
        if (after == After::End || after == After::Indented) {
            return j;
        }
        i = j;
    }
    return text.size();
}

// The first line becomes a span of its own even without an end mark; a blank first line adds none.
// The rest is cut wherever endOf says, with surrounding blanks left out of the spans.
template <typename EndOf>
std::vector<TextSpan> Split(std::string_view text, EndOf endOf) {
    std::vector<TextSpan> sentences;
    // Without a line break the search gives npos, and the minimum turns that into the text's size:
    // the whole text is the title.
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n"), text.size());
    std::size_t titleBegin = 0;
    std::size_t titleEnd = lineEnd;
    while (titleBegin < titleEnd && IsBlank(text[titleBegin])) {
        ++titleBegin;
    }
    while (titleEnd > titleBegin && IsBlank(text[titleEnd - 1])) {
        --titleEnd;
    }
    if (titleBegin < titleEnd) {
        sentences.push_back({titleBegin, titleEnd});
    }
    std::size_t i = lineEnd;
    for (;;) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        std::size_t end = endOf(text, i);
        const std::size_t next = end;
        // An end finder that meets no end returns the text's size, which may take in trailing
        // blanks. The span is trimmed, but the next search starts from the untrimmed end.
        while (end > i && IsBlank(text[end - 1])) {
            --end;
        }
        sentences.push_back({i, end});
        // Moves on by at least one byte, so the loop ends whatever endOf returns.
        i = std::max(next, i + 1);
    }
    return sentences;
}

bool IsVowel(char c) {
    // Setting bit 0x20 turns an ASCII capital into its small letter, so one list serves both
    // cases.
    switch (c | 0x20) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
        return true;
    default:
        return false;
    }
}

// Counts groups of adjacent vowels, with y as a vowel: "reading" has "ea" and "i", so 2.
int WordSyllables(std::string_view word) {
    int groups = 0;
    bool inVowels = false;
    for (const char c : word) {
        const bool vowel = IsVowel(c);
        groups += vowel && !inVowels ? 1 : 0;
        inVowels = vowel;
    }
    const std::size_t n = word.size();
    const auto lower = [&](std::size_t k) { return static_cast<char>(word[k] | 0x20); };
    // "make", "time": the final e is silent; "table", "little": it is not.
    if (groups > 1 && n >= 3 && lower(n - 1) == 'e' && !IsVowel(lower(n - 2)) &&
        !(lower(n - 2) == 'l' && !IsVowel(lower(n - 3)))) {
        --groups;
    }
    // A word without vowels, such as "hmm", still counts as one.
    return std::max(groups, 1);
}

// The lead byte carries the length and the top bits, each later byte six more bits: U+00E9 becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
    };
    // Starts at 2 to skip the byte order mark; an odd byte at the end is left out.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400
                // + 0x200 = 0x1F600. The extra step below then skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace

// Only a leading byte order mark decides the encoding; without one the bytes are returned
// unchanged.
std::string SentenceTextOf(std::string_view bytes) {
    if (At(bytes, 0, "\xEF\xBB\xBF")) {
        return std::string(bytes.substr(3));
    }
    if (At(bytes, 0, "\xFF\xFE")) {
        return FromUtf16(bytes, false);
    }
    if (At(bytes, 0, "\xFE\xFF")) {
        return FromUtf16(bytes, true);
    }
    return std::string(bytes);
}

std::vector<TextSpan> SplitEnglishSentences(std::string_view text) {
    return Split(text, &EnglishSentenceEnd);
}

std::vector<TextSpan> SplitChineseSentences(std::string_view text) {
    return Split(text, &ChineseSentenceEnd);
}

// Collects letters into a word and counts it when something ends it. An inner apostrophe is
// skipped without ending the word, so "o'clock" is counted as "oclock", 2 syllables.
int EnglishSyllables(std::string_view text) {
    int syllables = 0;
    std::string word;
    const auto flush = [&] {
        if (!word.empty()) {
            syllables += WordSyllables(word);
            word.clear();
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsLetter(c)) {
            word.push_back(c);
        } else if (IsDigit(c)) {
            // Counts the word before the digit first, so that letters on either side of a number
            // do not run together.
            flush();
            ++syllables; // "7" is one, "30" about two
        } else if (c == '\'' && !word.empty() && i + 1 < text.size() && IsLetter(text[i + 1])) {
            // "Anna's", "o'clock": one word
        } else if (c == '-' && !word.empty()) {
            // "to-" at a line end goes on as "gether" on the next line.
            std::size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) {
                ++j;
            }
            bool broken = false;
            while (j < text.size() && (text[j] == '\r' || text[j] == '\n')) {
                broken = true;
                ++j;
            }
            if (broken && j < text.size() && IsLetter(text[j])) {
                // Stops one short of the letter because the loop's own step adds one. The word is
                // not flushed, so "to-" and "gether" are counted as "together"; a hyphen within a
                // line, as in "well-known", splits the word in two.
                i = j - 1;
            } else {
                flush();
            }
        } else {
            flush();
        }
    }
    // Text that ends in a letter leaves its last word still uncounted.
    flush();
    return syllables;
}

} // namespace qvl
