#include "FuzzCheck.h"
#include "TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace qvl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A file loaded into a pane and saved unchanged must come back byte for byte.
    const TextEncoding detected = DetectEncoding(bytes);
    const QString shown = DecodeText(bytes, detected);
    FuzzCheck(EncodeText(shown, detected) == bytes, "decode then encode with the detected encoding");
    FuzzCheck(DecodeAuto(bytes) == shown, "a single string decodes as the text would");
    if (IsAscii(bytes))
        FuzzCheck(detected == TextEncoding::Utf8, "ASCII counts as UTF-8");

    // Any bytes at all survive GBK, also those that are valid UTF-8.
    FuzzCheck(EncodeText(DecodeText(bytes, TextEncoding::Gbk), TextEncoding::Gbk) == bytes,
              "decode then encode as GBK");
    return 0;
}
