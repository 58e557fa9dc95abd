#pragma once
#include <QString>

#include <string>
#include <string_view>

namespace qvl {

// Display decoding of byte strings: valid UTF-8 shows as UTF-8, anything else as GBK
// (code page 936). A byte GBK cannot decode shows as U+F780 + (byte - 0x80) and encodes
// back to that byte, so decode then encode gives the same bytes. Pure ASCII counts as
// UTF-8, which reads the same in both. A text that starts with a byte-order mark (as
// Windows Notepad saves "Unicode" and "UTF-8") is UTF-16 LE or BE, or UTF-8 with the
// mark: decoded without the mark, encoded with it, each code unit kept as it was. A mark
// whose text does not follow it reads as GBK.
enum class TextEncoding { Utf8, Gbk, Utf8Bom, Utf16Le, Utf16Be };

// The encodings whose bytes are not the system's 8-bit code page (they carry a mark).
bool IsMarkedEncoding(TextEncoding encoding);

TextEncoding DetectEncoding(std::string_view bytes);
QString DecodeText(std::string_view bytes, TextEncoding encoding);
// A character GBK has no bytes for (typed, not loaded) is written as "?".
std::string EncodeText(const QString& text, TextEncoding encoding);
// The system's code page for text that came in a marked encoding: GBK when every
// character has GBK bytes, else UTF-8; never a mark.
std::string EncodeInCodePage(const QString& text);
// The system's code page for text that came in a marked encoding: GBK when every
// character has GBK bytes, else UTF-8; never a mark.
std::string EncodeInCodePage(const QString& text);
// For single strings shown in controls (titles, captions, names).
QString DecodeAuto(std::string_view bytes);
bool IsAscii(std::string_view bytes);

} // namespace qvl
