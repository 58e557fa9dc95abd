#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

// A sentence of a text: bytes [Begin, End) of the text it was found in, without the
// blanks and line breaks around it. A text and its reflowed form give the same
// sentences, each at its own place.
struct TextSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
    bool operator==(const TextSpan&) const = default;
};

// The sentences of an English lesson text (ASCII or UTF-8, any line ends): its first
// line, the title, is sentence 0; after it a sentence ends at ".", "!" or "?" with the
// closing quotes and brackets after it, but not after "Mr.", "Mrs.", "Ms.", "Dr.",
// "St.", "e.g.", "i.e." or a single capital, nor inside a number ("3.5", "7.30"); "..."
// ends one only before a line break or the end. Sentences run across line breaks.
std::vector<TextSpan> SplitEnglishSentences(std::string_view text);

// The same for a Chinese text in UTF-8: sentences end at "。", "！", "？" (and at "…"
// before a line break or the end) with the full-width closing quotes after them.
std::vector<TextSpan> SplitChineseSentences(std::string_view text);

// A lesson text's bytes as the splitting reads them: UTF-16 with its mark becomes
// UTF-8, a UTF-8 mark is dropped, other bytes stay (GBK's never look like an ASCII stop).
std::string SentenceTextOf(std::string_view bytes);

// How long a stretch of English takes to say: its syllables, estimated from the
// spelling (groups of vowels, a silent final "e", one per digit). A word split with a
// hyphen at a line end counts as one word.
int EnglishSyllables(std::string_view text);

} // namespace qvl
