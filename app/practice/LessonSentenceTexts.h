#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

// What each of a lesson's heard sentences says, from its English text (UTF-8, as shown),
// split as the alignment with the sound splits it, each on one line. Empty when the text's sentences do not match the count heard: a wrong sentence to
// dictate against is worse than none.
std::vector<std::string> LessonSentenceTexts(std::string_view text, std::size_t heard);

} // namespace qvl
