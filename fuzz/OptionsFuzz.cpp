#include "FuzzCheck.h"
#include "OptionsFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using namespace qvl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // On the heap: clang 14 crashes trying to evaluate a local table's initializer.
    const auto table = std::make_unique<LessonTable>();
    const OptionsLoadReport report = OptionsFile::Parse(bytes, *table);
    FuzzCheck(report.Ok() == report.Message().empty(), "the error text matches the bad lines");

    // A stored field never holds a comma or a line break, so whatever was read is written
    // in a form that reads back clean and unchanged.
    const std::string written = OptionsFile::Serialize(*table);
    const auto reread = std::make_unique<LessonTable>();
    FuzzCheck(OptionsFile::Parse(written, *reread).Ok(), "a written table reads back without errors");
    FuzzCheck(OptionsFile::Serialize(*reread) == written, "a written table reads back the same");
    return 0;
}
