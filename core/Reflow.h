#pragma once
#include <string>
#include <vector>

namespace qvl {

// Pure reflow of a lesson text's lines (byte strings, n >= 1) into one text with
// CR LF breaks.
std::string ReflowEnglishLines(const std::vector<std::string>& lines);
std::string ReflowChineseLines(const std::vector<std::string>& lines);

} // namespace qvl
