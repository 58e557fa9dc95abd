/*
 * Joins the wrapped lines of a text into paragraphs, leaving the first line untouched on a line of
 * its own. Both functions reserve the result once, then trim each later line and decide whether a
 * break goes in: English by how a line ends, Chinese by whether it is indented.
 */
#include "Reflow.h"

#include <string_view>

namespace qvl {

namespace {

constexpr std::string_view LineBreak = "\r\n";

std::string_view TrimTrailingSpaces(std::string_view line)
{
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line;
}

// An upper bound for both reflows, since neither adds more than one break per line.
std::size_t TotalSize(const std::vector<std::string>& lines)
{
    std::size_t total = 0;
    for (const std::string& line : lines)
        total += line.size() + LineBreak.size();
    return total;
}

} // namespace

std::string ReflowEnglishLines(const std::vector<std::string>& lines)
{
    std::string result;
    if (lines.empty())
        return result;
    result.reserve(TotalSize(lines));
    result.append(lines.front()).append(LineBreak);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = TrimTrailingSpaces(lines[i]);
        // After a joined line this only ends that line; after a finished one it leaves an empty
        // line.
        if (line.empty()) {
            result.append(LineBreak);
            continue;
        }
        switch (line.back()) {
        case '!':
        case '\'':
        case '.':
        case '?':
            result.append(line).append(LineBreak);
            break;
        // Rejoins a split word: "exam-" and "ple" give "example".
        case '-':
            result.append(line.substr(0, line.size() - 1));
            break;
        default:
            result.append(line).push_back(' ');
            break;
        }
    }
    return result;
}

std::string ReflowChineseLines(const std::vector<std::string>& lines)
{
    std::string result;
    if (lines.empty())
        return result;
    result.reserve(TotalSize(lines));
    result.append(lines.front()).append(LineBreak);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = TrimTrailingSpaces(lines[i]);
        // The second byte of a double-byte character is never a space, so only an
        // indented line starts a new paragraph.
        if (line.size() >= 2 && line[1] == ' ')
            result.append(LineBreak);
        // Joined with nothing between, so blank lines vanish.
        result.append(line);
    }
    return result;
}

} // namespace qvl
