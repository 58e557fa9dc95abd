/*
 * Converts between byte strings and QString in five encodings and guesses which one a byte string
 * is in. DetectEncoding picks the encoding, DecodeText and EncodeText pass the work to the helpers
 * for it, and DecodeAuto chains detection and decoding. The GBK side rests on one table, filled
 * from iconv at first use and only read afterwards. Bytes without a GBK character travel through
 * QString as private-use escapes. A caller that wants the bytes back must keep the encoding beside
 * the text, because a mark is stripped on decoding and added again on encoding.
 */
#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qvl {

namespace {

constexpr unsigned char FirstLead = 0x81;
constexpr unsigned char LastLead = 0xFE;
constexpr unsigned char FirstTrail = 0x40;
constexpr unsigned char LastTrail = 0xFE;
// 191 slots for each lead byte. 0x7F has one too, which stays 0, so that Index needs no special
// case.
constexpr int TrailCount = LastTrail - FirstTrail + 1;
constexpr char16_t EscapeBase = 0xF780; // U+F780 + (byte - 0x80)

bool IsLead(unsigned char b) {
    return b >= FirstLead && b <= LastLead;
}
bool IsTrail(unsigned char b) {
    return b >= FirstTrail && b <= LastTrail && b != 0x7F;
}
bool IsEscape(char16_t c) {
    return c >= EscapeBase && c < EscapeBase + 0x80;
}

// Both directions of code page 936, asked of iconv once. Only pairs that decode to one
// character that no earlier pair took are kept, so decoding and encoding again always
// gives the bytes back; every other pair decodes byte by byte as escapes.
class GbkTable {
  public:
    // If iconv_open fails, both tables stay at zero: decoding then turns each byte from 0x80 up
    // into an escape, and EncodeInCodePage falls back to UTF-8 for text beyond ASCII.
    GbkTable() : toUnicode_{}, fromUnicode_(0x10000, 0) {
        iconv_t cd = iconv_open("UTF-32LE", "CP936");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            qWarning("GBK conversion is not available; non-ASCII bytes show as escapes");
            return;
        }
        for (int lead = FirstLead; lead <= LastLead; ++lead) {
            for (int trail = FirstTrail; trail <= LastTrail; ++trail) {
                if (!IsTrail(static_cast<unsigned char>(trail)))
                    continue;
                const char32_t c = AskIconv(cd, static_cast<char>(lead), static_cast<char>(trail));
                // Also drops the 0 of a failed AskIconv. ASCII must keep its single byte, a
                // character above U+FFFF or a surrogate does not fit one table entry, and a pair
                // decoding into the escape range would be taken for a lone byte when encoded.
                if (c < 0x80 || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) ||
                    IsEscape(static_cast<char16_t>(c)))
                    continue;
                // The first pair to give a character keeps it; a later one stays 0 in toUnicode_,
                // since encoding could return only one of the two. 0 is free to mean "none"
                // because the lowest pair is 0x8140.
                if (fromUnicode_[c] != 0)
                    continue;
                fromUnicode_[c] = static_cast<uint16_t>(lead << 8 | trail);
                toUnicode_[Index(static_cast<unsigned char>(lead),
                                 static_cast<unsigned char>(trail))] = static_cast<char16_t>(c);
            }
        }
        iconv_close(cd);
    }

    // 0 when the pair is not kept.
    char16_t Decode(unsigned char lead, unsigned char trail) const {
        return toUnicode_[Index(lead, trail)];
    }
    // 0 when the character has no pair.
    uint16_t Encode(char16_t c) const { return fromUnicode_[c]; }

  private:
    // Lead 0x82 with trail 0x41 gives 1 * 191 + 1 = 192. Both bytes must have passed IsLead and
    // IsTrail, or the index may leave the array or hit another lead's slots.
    static int Index(unsigned char lead, unsigned char trail) {
        return (lead - FirstLead) * TrailCount + (trail - FirstTrail);
    }

    static char32_t AskIconv(iconv_t cd, char lead, char trail) {
        // Resets the descriptor, so that no state left by one pair affects the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in[2] = {lead, trail};
        unsigned char out[8] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        // Accepts exactly one character: both bytes used up and four bytes of UTF-32 written. A
        // pair giving two characters would write eight.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            inLeft != 0 || sizeof out - outLeft != 4)
            return 0;
        return char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 |
               char32_t{out[3]} << 24;
    }

    std::array<char16_t, (LastLead - FirstLead + 1) * TrailCount> toUnicode_;
    std::vector<uint16_t> fromUnicode_;
};

const GbkTable& Gbk() {
    static const GbkTable table;
    return table;
}

QString DecodeGbk(std::string_view bytes) {
    const GbkTable& table = Gbk();
    // A byte gives at most one character, so this size is enough; truncate cuts off what the pairs
    // saved.
    QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype length = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out[length++] = QChar(char16_t{b});
            ++i;
            continue;
        }
        // When the text ends after a lead byte, or the pair is not in the table, only the lead
        // becomes an escape and the next byte is looked at afresh: 0x81 0x30 gives U+F781 and then
        // "0".
        if (IsLead(b) && i + 1 < bytes.size()) {
            const auto t = static_cast<unsigned char>(bytes[i + 1]);
            if (IsTrail(t)) {
                if (const char16_t c = table.Decode(b, t)) {
                    out[length++] = QChar(c);
                    i += 2;
                    continue;
                }
            }
        }
        out[length++] = QChar(static_cast<char16_t>(EscapeBase + (b - 0x80)));
        ++i;
    }
    result.truncate(length);
    return result;
}

// GBK bytes of text, or nothing when some character has none.
std::optional<std::string> EncodeGbkExactly(const QString& text) {
    const GbkTable& table = Gbk();
    std::string result;
    result.reserve(static_cast<size_t>(text.size()) * 2);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (const uint16_t pair = table.Encode(c)) {
            result.push_back(static_cast<char>(pair >> 8));
            result.push_back(static_cast<char>(pair & 0xFF));
        } else {
            // Escapes end here too, as the table holds none: a line with an undecodable byte has
            // no exact GBK form.
            return std::nullopt;
        }
    }
    return result;
}

std::string EncodeGbk(const QString& text) {
    const GbkTable& table = Gbk();
    std::string result;
    result.reserve(static_cast<size_t>(text.size()) * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (IsEscape(c)) {
            // U+F7A1 gives 0xF7A1 - 0xF780 + 0x80 = 0xA1, the byte it was decoded from.
            result.push_back(static_cast<char>(c - EscapeBase + 0x80));
        } else if (const uint16_t pair = table.Encode(c)) {
            result.push_back(static_cast<char>(pair >> 8));
            result.push_back(static_cast<char>(pair & 0xFF));
        } else {
            // A character GBK cannot hold; a surrogate pair is one character.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            result.push_back('?');
        }
    }
    return result;
}

// The initial BOM is kept as a character so that it is written back.
constexpr auto Utf8Flags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

// The decoder knows of errors only after it has run, so the text is decoded in full and thrown
// away. Stateless makes a sequence cut off at the end an error instead of a wait for more input.
bool IsValidUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, Utf8Flags);
    const QString decoded =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

QString DecodeUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, Utf8Flags);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Adds no mark of its own; EncodeText does that. A U+FEFF already in the text is written like any
// other character.
std::string EncodeUtf8(const QString& text) {
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Code unit for code unit, lone surrogates included, so that encoding gives the bytes back.
QString DecodeUtf16(std::string_view bytes, bool bigEndian) {
    QString result(static_cast<qsizetype>(bytes.size() / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 0x41 0x00 give U+0041 when little-endian and U+4100 when big-endian.
        result[static_cast<qsizetype>(i / 2)] =
            QChar(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return result;
}

std::string EncodeUtf16(const QString& text, bool bigEndian) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()) * 2);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        result.push_back(bigEndian ? high : low);
        result.push_back(bigEndian ? low : high);
    }
    return result;
}

} // namespace

bool IsMarkedEncoding(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8Bom || encoding == TextEncoding::Utf16Le ||
           encoding == TextEncoding::Utf16Be;
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    // Goes first to spare plain and empty input the trial decoding. No mark can be missed, as
    // marks lie outside ASCII.
    if (IsAscii(bytes))
        return TextEncoding::Utf8;
    // An odd length cannot be whole UTF-16 units. Such bytes fall through to the last test and end
    // as GBK, because 0xFF and 0xFE never occur in UTF-8.
    if (bytes.size() % 2 == 0 && bytes.substr(0, 2) == Utf16LeMark)
        return TextEncoding::Utf16Le;
    if (bytes.size() % 2 == 0 && bytes.substr(0, 2) == Utf16BeMark)
        return TextEncoding::Utf16Be;
    if (bytes.substr(0, 3) == Utf8Mark)
        return IsValidUtf8(bytes.substr(3)) ? TextEncoding::Utf8Bom : TextEncoding::Gbk;
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

QString DecodeText(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Gbk:
        return DecodeGbk(bytes);
    case TextEncoding::Utf8:
        return DecodeUtf8(bytes);
    case TextEncoding::Utf8Bom:
        // Takes off one mark at most. A second one stays in the text as U+FEFF and so is written
        // back.
        return DecodeUtf8(bytes.substr(0, 3) == Utf8Mark ? bytes.substr(3) : bytes);
    case TextEncoding::Utf16Le:
        return DecodeUtf16(bytes.substr(0, 2) == Utf16LeMark ? bytes.substr(2) : bytes, false);
    case TextEncoding::Utf16Be:
        return DecodeUtf16(bytes.substr(0, 2) == Utf16BeMark ? bytes.substr(2) : bytes, true);
    }
    return {};
}

std::string EncodeText(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Gbk:
        return EncodeGbk(text);
    case TextEncoding::Utf8:
        return EncodeUtf8(text);
    case TextEncoding::Utf8Bom:
        return std::string(Utf8Mark) + EncodeUtf8(text);
    case TextEncoding::Utf16Le:
        return std::string(Utf16LeMark) + EncodeUtf16(text, false);
    case TextEncoding::Utf16Be:
        return std::string(Utf16BeMark) + EncodeUtf16(text, true);
    }
    return {};
}

std::string EncodeInCodePage(const QString& line) {
    QString text = line;
    // Removes repeated marks as well, since EncodeUtf8 would write any that remained.
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (std::optional<std::string> gbk = EncodeGbkExactly(text))
        return *std::move(gbk);
    return EncodeUtf8(text);
}

QString DecodeAuto(std::string_view bytes) {
    return DecodeText(bytes, DetectEncoding(bytes));
}

} // namespace qvl
