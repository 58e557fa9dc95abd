/*
 * Checks the text codec by three routes: fixed byte strings with known meanings, prose converted
 * independently by iconv, and random or exhaustive byte strings. The tests share no state and call
 * the codec functions directly. The rule behind nearly all of them is that bytes decoded and
 * encoded again with the same encoding come back unchanged, including bytes which form no valid
 * character. Detection is tested beside it, because its answer picks the encoding for both
 * directions.
 */
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>

namespace qvl {
namespace {

// Converts with iconv directly: an independent way to produce real GBK bytes.
std::string IconvToGbk(const std::string& utf8) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("CP936", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Two output bytes for each input byte are more than enough: a Chinese character takes three
    // bytes in UTF-8 and two in GBK. So iconv cannot stop halfway for lack of room.
    std::string out(utf8.size() * 2 + 4, '\0');
    // iconv wants a pointer to non-const input and moves it along, so it works on a copy.
    std::string in = utf8;
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    // outLeft now counts the unused bytes. Six bytes of input give a buffer of 16; if iconv writes
    // four, outLeft is 12 and the string shrinks to 4.
    out.resize(out.size() - outLeft);
    return out;
}

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

TEST(TextCodec, ChineseInBothEncodings) {
    // These bytes cannot pass for UTF-8: D6 opens a two-byte sequence there, and D0 is no
    // continuation byte.
    const std::string gbk = "\xD6\xD0\xCE\xC4";
    const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";
    EXPECT_EQ(DetectEncoding(gbk), TextEncoding::Gbk);
    EXPECT_EQ(DetectEncoding(utf8), TextEncoding::Utf8);
    EXPECT_EQ(DecodeText(gbk, TextEncoding::Gbk), FromUtf8("中文"));
    EXPECT_EQ(DecodeText(utf8, TextEncoding::Utf8), FromUtf8("中文"));
    EXPECT_EQ(EncodeText(FromUtf8("中文"), TextEncoding::Gbk), gbk);
    EXPECT_EQ(EncodeText(FromUtf8("中文"), TextEncoding::Utf8), utf8);
    EXPECT_EQ(DecodeAuto(gbk), FromUtf8("中文"));
    EXPECT_EQ(DecodeAuto(utf8), FromUtf8("中文"));
}

TEST(TextCodec, AsciiCountsAsUtf8) {
    // Empty and plain ASCII bytes are valid in either encoding, so this pins which answer wins.
    EXPECT_EQ(DetectEncoding(""), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("Lesson 1\r\nHello."), TextEncoding::Utf8);
    EXPECT_TRUE(IsAscii("Lesson 1\r\n"));
    EXPECT_FALSE(IsAscii("\x80"));
}

TEST(TextCodec, RealGbkProseAgreesWithIconv) {
    // Full-width letters, Chinese punctuation, ASCII and rare characters are mixed, so that the
    // comparison reaches beyond the common part of the table.
    const std::string prose = "第一课　你好！“这是什么？”——他问。ＡＢＣ，１２３；《英语》（上）…… "
                              "Tom said: 'Good morning.' 丁丑囊罄乇";
    const std::string gbk = IconvToGbk(prose);
    ASSERT_FALSE(gbk.empty());
    EXPECT_EQ(DetectEncoding(gbk), TextEncoding::Gbk);
    EXPECT_EQ(DecodeText(gbk, TextEncoding::Gbk), QString::fromStdString(prose));
    EXPECT_EQ(EncodeText(QString::fromStdString(prose), TextEncoding::Gbk), gbk);
}

// A byte that belongs to no GBK pair is shown as the character U+F700 plus its value, so D6
// becomes U+F7D6.
struct EscapeCase {
    const char* name;
    std::string bytes;
    std::u16string shown;
};

class GbkEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(GbkEscapes, ShowAsPrivateUseAndComeBack) {
    const EscapeCase& c = GetParam();
    const QString decoded = DecodeText(c.bytes, TextEncoding::Gbk);
    EXPECT_EQ(decoded, QString::fromStdU16String(c.shown));
    // Encoding has to turn the private-use character back into its single byte, or saving would
    // alter a file nobody edited.
    EXPECT_EQ(EncodeText(decoded, TextEncoding::Gbk), c.bytes);
}

// A lead byte is escaped alone when no valid trail byte follows, and the follower keeps its own
// meaning: in D6 0D 0A the line break survives. The last argument makes the case name part of the
// test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bytes, GbkEscapes,
    testing::Values(EscapeCase{"Byte80", "\x80", u"\uF780"},
                    EscapeCase{"ByteFF", "\xFF", u"\uF7FF"},
                    EscapeCase{"LoneLeadAtEnd", "a\xD6", u"a\uF7D6"},
                    EscapeCase{"LeadBeforeDel", "\xD6\x7F", u"\uF7D6\u007F"},
                    EscapeCase{"LeadBeforeDigit", "\x81\x30",
                               u"\uF781"
                               u"0"},
                    EscapeCase{"LeadBeforeLineBreak", "\xD6\r\n", u"\uF7D6\r\n"},
                    EscapeCase{"PairThenLoneLead", "\xD6\xD0\xCE", u"\u4E2D\uF7CE"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(TextCodec, TypedCharacterWithoutGbkBytesBecomesQuestionMark) {
    // The emoji is two UTF-16 units but one character, so it gives one question mark.
    EXPECT_EQ(EncodeText(FromUtf8("a😀b"), TextEncoding::Gbk), "a?b");
    // In a UTF-8 pane the escape range is an ordinary character.
    EXPECT_EQ(EncodeText(QString(QChar(0xF7D6)), TextEncoding::Utf8), "\xEF\x9F\x96");
}

TEST(TextCodec, Utf8WithAMarkShowsWithoutItAndComesBackWithIt) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBFa"
    // would be read as one escape.
    const std::string bytes = "\xEF\xBB\xBF"
                              "a\xF0\x9F\x98\x80\xC2\xA0"
                              "b";
    ASSERT_EQ(DetectEncoding(bytes), TextEncoding::Utf8Bom);
    const QString decoded = DecodeText(bytes, TextEncoding::Utf8Bom);
    EXPECT_EQ(decoded, QString::fromUtf8("a\xF0\x9F\x98\x80\xC2\xA0"
                                         "b"));
    EXPECT_EQ(EncodeText(decoded, TextEncoding::Utf8Bom), bytes);
}

// Windows Notepad's "Unicode" is UTF-16 LE with a mark; "Unicode big endian" is BE.
TEST(TextCodec, MarkedTextsAreRecognisedShownAndComeBackByteForByte) {
    // UTF-16 bytes contain zeros, so those strings are built with an explicit length; a plain
    // literal would end at the first zero.
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        QString shown;
    } cases[] = {
        {"utf16 le", std::string("\xFF\xFE" "L\0" "1\0\r\0\n\0\x2C\x7B\x00\x4E", 14),
         TextEncoding::Utf16Le, QString::fromUtf8("L1\r\n第一")},
        {"utf16 be", std::string("\xFE\xFF\0L\0" "1\x7B\x2C", 8), TextEncoding::Utf16Be,
         QString::fromUtf8("L1第")},
        {"utf16 lone surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), TextEncoding::Utf16Le,
         QString(QChar(0xD83D)) + u'a'},
        {"utf16 second mark kept", std::string("\xFF\xFE\xFF\xFE" "a\0", 6),
         TextEncoding::Utf16Le, QString(QChar(0xFEFF)) + u'a'},
        {"odd length is no utf16", std::string("\xFF\xFE" "a", 3), TextEncoding::Gbk, {}},
        {"mark before invalid utf8", "\xEF\xBB\xBF\xD6\xD0", TextEncoding::Gbk, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(DetectEncoding(c.bytes), c.encoding) << c.name;
        const QString decoded = DecodeText(c.bytes, c.encoding);
        // A null expected text means that only detection and the way back are checked for this
        // case.
        if (!c.shown.isNull()) {
            EXPECT_EQ(decoded, c.shown) << c.name;
        }
        EXPECT_EQ(EncodeText(decoded, c.encoding), c.bytes) << c.name;
        EXPECT_EQ(DecodeAuto(c.bytes), decoded) << c.name;
    }
}

TEST(TextCodec, CodePageFormIsGbkWhereItCanBeEncodedAndNeverAMark) {
    EXPECT_EQ(EncodeInCodePage(QString::fromUtf8("第一课 One")), "\xB5\xDA\xD2\xBB\xBF\xCE One");
    // The mark U+FEFF is dropped here, while EncodeText keeps a second mark as text.
    EXPECT_EQ(EncodeInCodePage(QString(QChar(0xFEFF)) + u'A'), "A");
    // A character GBK has no bytes for: the whole line as UTF-8, not "?".
    EXPECT_EQ(EncodeInCodePage(QString::fromUtf8("第😀")), "\xE7\xAC\xAC\xF0\x9F\x98\x80");
}

TEST(TextCodec, InvalidUtf8IsGbk) {
    // In order: an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short, and
    // continuation bytes without a lead.
    for (const std::string bytes :
         {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\xB8\xAD"})
        EXPECT_EQ(DetectEncoding(bytes), TextEncoding::Gbk) << testing::PrintToString(bytes);
}

// Random byte strings of several kinds: plain noise, noise near the GBK ranges, and
// well-formed UTF-8 with a stray byte now and then.
std::string RandomBytes(std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> kind(0, 2);
    std::string bytes;
    const int n = length(random);
    // The kind is drawn once for a whole string, so well-formed UTF-8 strings stay frequent enough
    // to be detected as such.
    const int k = kind(random);
    for (int i = 0; i < n; ++i) {
        if (k == 0) {
            bytes.push_back(static_cast<char>(byte(random)));
        } else if (k == 1) {
            const int b = byte(random);
            // A quarter of the draws give ASCII from 0 to 63, the rest 0x80 to 0xFF: 100 gives 25,
            // and 101 gives 0x80 + 50 = 0xB2.
            bytes.push_back(static_cast<char>(b % 4 == 0 ? b / 4 : 0x80 + b / 2));
        } else {
            const char32_t c = std::uniform_int_distribution<char32_t>(1, 0x10FFFF)(random);
            // Surrogates have no valid UTF-8 form, so they are replaced by a raw byte. The second
            // test does the same in 8 of 256 draws.
            if ((c >= 0xD800 && c <= 0xDFFF) || byte(random) < 8) {
                bytes.push_back(static_cast<char>(byte(random)));
                continue;
            }
            const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
            bytes.append(utf8.constData(), static_cast<size_t>(utf8.size()));
        }
    }
    return bytes;
}

TEST(TextCodec, RandomBytesComeBackWithTheirDetectedEncoding) {
    std::mt19937 random(20240611);
    int utf8Seen = 0;
    int gbkSeen = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::string bytes = RandomBytes(random);
        const TextEncoding encoding = DetectEncoding(bytes);
        (encoding == TextEncoding::Utf8 ? utf8Seen : gbkSeen)++;
        ASSERT_EQ(EncodeText(DecodeText(bytes, encoding), encoding), bytes)
            << testing::PrintToString(bytes);
        // GBK must give back any bytes at all, even those detected as something else.
        ASSERT_EQ(EncodeText(DecodeText(bytes, TextEncoding::Gbk), TextEncoding::Gbk), bytes)
            << testing::PrintToString(bytes);
    }
    // Both codecs must really have been exercised.
    EXPECT_GT(utf8Seen, 1000);
    EXPECT_GT(gbkSeen, 1000);
}

TEST(TextCodec, EveryTwoBytePairComesBack) {
    // All 128 × 256 = 32768 pairs are tried, including those that are no GBK character and come
    // back only through the escapes.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(EncodeText(DecodeText(bytes, TextEncoding::Gbk), TextEncoding::Gbk), bytes)
                << lead << " " << trail;
        }
    }
}

} // namespace
} // namespace qvl
