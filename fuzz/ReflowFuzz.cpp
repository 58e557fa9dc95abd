#include "FuzzCheck.h"
#include "Reflow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace qvl;

namespace {

// The pane hands over lines without their breaks, and always at least one.
std::vector<std::string> SplitLines(const char* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r')
            lines.emplace_back();
        else
            lines.back().push_back(data[i]);
    }
    return lines;
}

void CheckResult(const std::vector<std::string>& lines, const std::string& result, const char* which)
{
    // The heading stays whole on its own line, and no line adds more than its break.
    const std::string heading = lines.front() + "\r\n";
    size_t bound = 0;
    for (const std::string& line : lines)
        bound += line.size() + 2;
    if (result.compare(0, heading.size(), heading) != 0 || result.size() > bound) {
        std::fprintf(stderr, "%s reflow:\n", which);
        FuzzCheck(false, "the result starts with the heading and grows no line by more than a break");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = SplitLines(reinterpret_cast<const char*>(data), size);
    CheckResult(lines, ReflowEnglishLines(lines), "English");
    CheckResult(lines, ReflowChineseLines(lines), "Chinese");
    return 0;
}
