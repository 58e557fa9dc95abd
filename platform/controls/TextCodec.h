#pragma once
#include <QString>

#include <string>
#include <string_view>

namespace qvl {

// Display decoding of byte strings: valid UTF-8 shows as UTF-8, anything else as GBK
// (code page 936). A byte GBK cannot decode shows as U+F780 + (byte - 0x80) and encodes
// back to that byte, so decode then encode gives the same bytes. Pure ASCII counts as
// UTF-8, which reads the same in both.
enum class TextEncoding { Utf8, Gbk };

TextEncoding DetectEncoding(std::string_view bytes);
QString DecodeText(std::string_view bytes, TextEncoding encoding);
// A character GBK has no bytes for (typed, not loaded) is written as "?".
std::string EncodeText(const QString& text, TextEncoding encoding);
// For single strings shown in controls (titles, captions, names).
QString DecodeAuto(std::string_view bytes);
bool IsAscii(std::string_view bytes);

} // namespace qvl
