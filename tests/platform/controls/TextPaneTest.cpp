/*
 * Checks a text pane that holds a lesson's text: its displayed lines, its two kinds of change
 * tracking, and loading and saving in several encodings. Most tests use a fixture with a visible
 * pane of fixed size and a temporary folder; they write a file byte by byte, load it, perhaps type
 * or set text, save, and compare the bytes. Two states are kept apart throughout: Modified, which
 * saving leaves set, and HasUnsavedEdits, which ends with a save or an undo back to it.
 */
#include "TextPane.h"

#include "Error.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qvl {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own pane and folder; the folder and its files go when the fixture is
// destroyed.
class TextPaneTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pane = std::make_unique<TextPane>();
        // Lines wrap at the pane's width, so the size is fixed before any test counts them.
        pane->resize(600, 300);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }

    // Only builds the path. The file need not exist, which the tests for saving and for missing
    // files rely on.
    std::string PathOf(const char* name) const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    std::string Write(const char* name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        // Binary mode keeps line breaks as given. The temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Chinese comes in through the input method, as a committed string.
    void TypeThroughInputMethod(const QString& text) {
        // The event goes directly to the pane and brings the whole string at once, without key
        // presses.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(pane.get(), &commit);
    }

    // No separator is added, so the result equals the source text only if wrapping neither drops
    // nor adds a byte.
    static std::string Joined(const Lines& lines) {
        std::string all;
        for (const std::string& line : lines)
            all += line;
        return all;
    }

    QTemporaryDir dir;
    std::unique_ptr<TextPane> pane;
};

TEST_F(TextPaneTest, WrapsOnlyVertically) {
    EXPECT_EQ(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(TextPaneTest, CountRule) {
    // A break ends a line rather than starting one: "Lesson 1" with one final break is one line,
    // and only a second break adds an empty one. Text without any character has no lines at all,
    // while a lone break gives one empty line.
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } cases[] = {
        {"empty", "", {}},
        {"one line", "Lesson 1", {"Lesson 1"}},
        {"one break at the end", "Lesson 1\r\n", {"Lesson 1"}},
        {"two breaks at the end", "Lesson 1\r\n\r\n", {"Lesson 1", ""}},
        {"only a break", "\r\n", {""}},
        {"empty line inside", "a\r\n\r\nb", {"a", "", "b"}},
        {"spaces are a line", "a\r\n  ", {"a", "  "}},
    };
    for (const auto& c : cases) {
        pane->SetText(c.text);
        EXPECT_EQ(pane->Lines(), c.lines) << c.name;
        EXPECT_EQ(pane->LineCount(), static_cast<int>(c.lines.size())) << c.name;
        EXPECT_EQ(pane->Text(), c.text) << c.name;
    }
}

TEST_F(TextPaneTest, LineByIndexIsEmptyPastTheEnd) {
    pane->SetText("first\r\nsecond");
    EXPECT_EQ(pane->Line(0), "first");
    EXPECT_EQ(pane->Line(1), "second");
    EXPECT_EQ(pane->Line(2), "");
    EXPECT_EQ(pane->Line(-1), "");
    pane->Clear();
    EXPECT_EQ(pane->Line(0), "");
}

TEST_F(TextPaneTest, DisplayedLinesFollowTheWidth) {
    std::string paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += "word" + std::to_string(i) + " ";
    paragraph += "end.";
    // Far more text than the pane shows: lines out of sight count as they would show.
    std::string text = "Heading";
    for (int i = 0; i < 30; ++i)
        text += "\r\n" + paragraph;
    pane->SetText(text);

    const Lines wide = pane->Lines();
    pane->resize(220, 300);
    const Lines narrow = pane->Lines();
    EXPECT_GT(narrow.size(), wide.size());
    EXPECT_GE(wide.size(), 1 + 30 * 2u); // even the wide pane wraps each paragraph
    EXPECT_EQ(narrow.front(), "Heading");
    // The heading takes one line and each of the 30 equal paragraphs k lines, so the total is 1 +
    // 30k and leaves 1 when divided by 30.
    EXPECT_EQ(narrow.size() % 30, 1u); // every paragraph wraps alike

    // Wrap points lose nothing, and every piece fits the pane.
    std::string stored;
    for (int i = 0; i < 30; ++i)
        stored += paragraph;
    // The heading is skipped. The line breaks are not part of the lines, so what remains must
    // equal the paragraphs, including the spaces at wrap points.
    EXPECT_EQ(Joined(Lines(narrow.begin() + 1, narrow.end())), stored);
    const QFontMetricsF metrics(pane->font());
    // A space at a wrap point may hang over the edge, so each line is trimmed before it is
    // measured.
    for (const std::string& line : narrow)
        ASSERT_LE(metrics.horizontalAdvance(QString::fromStdString(line).trimmed()),
                  pane->viewport()->width())
            << line;

    // Back at the first width the first result must return: the lines depend on the present width,
    // not on earlier ones.
    pane->resize(600, 300);
    EXPECT_EQ(pane->Lines(), wide);
}

TEST(TextPaneHidden, LinesBeforeThePaneIsShown) {
    // This pane is never shown, so the lines must not depend on a layout made by showing it.
    TextPane pane;
    pane.SetText("first\r\nsecond\r\n\r\n");
    EXPECT_EQ(pane.Lines(), (Lines{"first", "second", ""}));
}

TEST_F(TextPaneTest, DisplayedLinesFollowTheFont) {
    pane->SetText(std::string(30, 'M') + " " + std::string(30, 'M'));
    const int before = pane->LineCount();
    QFont bigger = pane->font();
    bigger.setPixelSize(40);
    // The count is read right after the font changes, with no event loop between, so the pane may
    // not answer from the old layout.
    pane->setFont(bigger);
    EXPECT_GT(pane->LineCount(), before);
}

TEST_F(TextPaneTest, ChineseWrapsBetweenCharactersAndKeepsItsBytes) {
    // 240 characters without a single space, so the text can wrap only between characters.
    std::string gbk;
    for (int i = 0; i < 120; ++i)
        gbk += "\xD6\xD0\xCE\xC4"; // the two characters for "Chinese"
    pane->SetText(gbk);
    ASSERT_EQ(pane->Encoding(), TextEncoding::Gbk);
    const Lines lines = pane->Lines();
    ASSERT_GT(lines.size(), 1u);
    // The lines come back in the encoding of the text, here two bytes for each character.
    EXPECT_EQ(Joined(lines), gbk);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size() % 2, 0u) << "a wrap point fell inside a character";
}

TEST_F(TextPaneTest, ModifiedFlag) {
    EXPECT_FALSE(pane->Modified());
    pane->setFocus();
    QTest::keyClicks(pane.get(), QStringLiteral("typed"));
    EXPECT_TRUE(pane->Modified());

    // Setting the text the pane already holds counts as no change and leaves the flag alone; only
    // a different text clears it.
    pane->SetText("typed"); // the text it holds already
    EXPECT_TRUE(pane->Modified());
    pane->SetText("other");
    EXPECT_FALSE(pane->Modified());

    pane->Clear();
    // The flag is raised by hand on an empty pane, so that clearing it again can show whether the
    // flag is touched.
    pane->SetModified(true);
    pane->Clear(); // clearing an empty pane changes nothing
    EXPECT_TRUE(pane->Modified());
    pane->SetModified(false);
    EXPECT_FALSE(pane->Modified());
}

TEST_F(TextPaneTest, UndoAndRedoAreEditsToo) {
    const std::string path = Write("saved.txt", "saved");
    pane->LoadFromFile(path);
    pane->setFocus();
    QTest::keyClicks(pane.get(), QStringLiteral("x"));
    ASSERT_TRUE(pane->Modified());
    // Saving does not lower Modified, and the undo afterwards must leave it raised as well.
    pane->SaveToFile(path);

    pane->undo(); // back to the text that was loaded
    EXPECT_TRUE(pane->Modified());
    // The flag is lowered before each further step, so that the next check sees that step alone.
    pane->SetModified(false);
    pane->redo();
    EXPECT_TRUE(pane->Modified());
    pane->SetModified(false);
    // The same undo through the keyboard, which must raise the flag just as the direct call does.
    QTest::keyClick(pane.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(pane->Modified());
    EXPECT_EQ(pane->Text(), "saved");
}

TEST_F(TextPaneTest, UnsavedEditsLastUntilSavedOrUndone) {
    const std::string path = Write("text.txt", "text");
    pane->LoadFromFile(path);
    EXPECT_FALSE(pane->HasUnsavedEdits());
    pane->setFocus();
    QTest::keyClicks(pane.get(), QStringLiteral("ab"));
    EXPECT_TRUE(pane->HasUnsavedEdits());
    pane->SaveToFile(path);
    EXPECT_FALSE(pane->HasUnsavedEdits());
    EXPECT_TRUE(pane->Modified());

    QTest::keyClicks(pane.get(), QStringLiteral("c"));
    EXPECT_TRUE(pane->HasUnsavedEdits());
    // The undo may take back only the "c" typed after the save. If it took the saved "ab" along,
    // the pane would differ from the file and still have unsaved edits.
    pane->undo();
    EXPECT_FALSE(pane->HasUnsavedEdits()) << "back to what the file holds";
    QTest::keyClicks(pane.get(), QStringLiteral("d"));
    // Text set by the program replaces the pending "d" and is not counted as the user's edit.
    pane->SetText("set by the program");
    EXPECT_FALSE(pane->HasUnsavedEdits());
    QTest::keyClicks(pane.get(), QStringLiteral("e"));
    pane->LoadFromFile(path);
    EXPECT_FALSE(pane->HasUnsavedEdits());
}

TEST_F(TextPaneTest, UnsavedEditsShowAsAMarkInTheCornerOnly) {
    pane->SetText("some text");
    const auto viewportImage = [this] {
        pane->viewport()->repaint();
        return pane->viewport()->grab().toImage();
    };
    const QImage clean = viewportImage();
    const QSize before = pane->size();
    pane->setFocus();
    // The space goes behind the last word, where it draws nothing, so a changed pixel in the
    // corner can come only from the mark.
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(pane.get(), QStringLiteral(" "));
    const QImage marked = viewportImage();
    ASSERT_EQ(clean.size(), marked.size());
    // Two pixels in from the right edge and one down from the top, which lies inside the mark when
    // it is drawn.
    const QPoint corner(marked.width() - 2, 1);
    EXPECT_NE(marked.pixel(corner), clean.pixel(corner));
    EXPECT_EQ(marked.pixel(corner), pane->palette().color(QPalette::Highlight).rgb());
    // The mark is painted within the pane and must not make it larger.
    EXPECT_EQ(pane->size(), before);

    // Undoing the space leads back to the text that was set, so the mark has to go.
    pane->undo();
    EXPECT_EQ(viewportImage().pixel(corner), clean.pixel(corner));
}

TEST_F(TextPaneTest, SameTextWithOtherLineBreaksIsTheSameText) {
    pane->SetText("a\r\nb");
    // The flag is the probe: SetText clears it for a different text, so a flag that stays up means
    // the texts were taken as equal.
    pane->SetModified(true);
    pane->SetText("a\nb");
    EXPECT_TRUE(pane->Modified());
    pane->SetText("a\rb");
    EXPECT_TRUE(pane->Modified());
}

TEST_F(TextPaneTest, LoadAndSaveLineBreaks) {
    // Loading turns each kind of break into CR LF. LF CR counts as two breaks, since only CR
    // followed by LF forms a pair; CR CR LF is therefore a lone CR and then a pair.
    const struct {
        const char* name;
        std::string file;
        std::string text;
        Lines lines;
    } cases[] = {
        {"crlf", "a\r\nb", "a\r\nb", {"a", "b"}},
        {"lone cr", "a\rb", "a\r\nb", {"a", "b"}},
        {"lone lf", "a\nb", "a\r\nb", {"a", "b"}},
        {"lf cr is two", "a\n\rb", "a\r\n\r\nb", {"a", "", "b"}},
        {"cr cr lf", "a\r\r\nb", "a\r\n\r\nb", {"a", "", "b"}},
        {"final break kept", "a\r\n", "a\r\n", {"a"}},
        {"final lone lf", "a\n", "a\r\n", {"a"}},
        {"no final break", "a", "a", {"a"}},
        {"empty", "", "", {}},
    };
    for (const auto& c : cases) {
        const std::string from = Write("in.txt", c.file);
        // Raised first, so that the check below shows loading lowers it.
        pane->SetModified(true);
        pane->LoadFromFile(from);
        EXPECT_FALSE(pane->Modified()) << c.name;
        EXPECT_EQ(pane->Text(), c.text) << c.name;
        EXPECT_EQ(pane->Lines(), c.lines) << c.name;
        const std::string to = PathOf("out.txt");
        pane->SaveToFile(to);
        // The saved file holds the unified breaks, not those of the file that was loaded.
        EXPECT_EQ(Read(to), c.text) << c.name;
    }
}

TEST_F(TextPaneTest, FilesComeBackByteForByte) {
    // The paragraph separator U+2029 is valid UTF-8, yet it is expected to load as GBK: Qt's text
    // document treats that character as a paragraph break, so its three bytes could not be told
    // from a line break on saving. Plain ASCII also loads as GBK. The case with a zero byte gives
    // its length, or the string would end there.
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"gbk", "\xB5\xDA\xD2\xBB\xBF\xCE\r\n\xD6\xD0\xCE\xC4 text\r\n", TextEncoding::Gbk},
        {"gbk with undecodable bytes", "\x80\xD6\xD0\xFF\r\n\xD6", TextEncoding::Gbk},
        {"utf8",
         "\xEF\xBB\xBF\xE7\xAC\xAC\xE4\xB8\x80\xE8\xAF\xBE\r\nnbsp\xC2\xA0"
         "end",
         TextEncoding::Utf8Bom},
        {"utf8 paragraph separator",
         "a\xE2\x80\xA9"
         "b",
         TextEncoding::Gbk},
        {"nul and tab", std::string("a\0b\tc", 5), TextEncoding::Gbk},
    };
    for (const auto& c : cases) {
        const std::string from = Write("in.txt", c.bytes);
        pane->LoadFromFile(from);
        EXPECT_EQ(pane->Encoding(), c.encoding) << c.name;
        const std::string to = PathOf("out.txt");
        pane->SaveToFile(to);
        EXPECT_EQ(Read(to), c.bytes) << c.name;
    }
}

TEST_F(TextPaneTest, MarkedTextsShowAsTextAndSaveBackInTheirOwnEncoding) {
    const QString text = QString::fromUtf8("Lesson 1\r\n第一课\r\n");
    const std::string gbkLine = "\xB5\xDA\xD2\xBB\xBF\xCE";
    const std::string utf8Line = "\xE7\xAC\xAC\xE4\xB8\x80\xE8\xAF\xBE";
    for (const TextEncoding encoding :
         {TextEncoding::Utf16Le, TextEncoding::Utf16Be, TextEncoding::Utf8Bom}) {
        // The encoder puts the mark in front for these encodings, so the file starts as a real one
        // would.
        const std::string bytes = EncodeText(text, encoding);
        pane->LoadFromFile(Write("in.txt", bytes));
        EXPECT_EQ(pane->Encoding(), encoding);
        EXPECT_EQ(pane->toPlainText(), QString::fromUtf8("Lesson 1\n第一课\n"));
        // The lines the reflow and the title read are 8-bit text, never UTF-16 or a mark.
        EXPECT_EQ(pane->Lines(), (std::vector<std::string>{"Lesson 1", utf8Line}));
        EXPECT_EQ(pane->TitleLine(0), "Lesson 1");
        // The same line comes in two forms: Lines gives it as UTF-8 for a marked text, TitleLine
        // in GBK.
        EXPECT_EQ(pane->TitleLine(1), gbkLine);
        pane->SaveToFile(PathOf("out.txt"));
        EXPECT_EQ(Read(PathOf("out.txt")), bytes);

        // What the program sets (a reflow) keeps the encoding the file came in.
        pane->SetText("Lesson 1 " + utf8Line);
        // The new text is UTF-8 without a mark, yet it must not switch the pane away from the
        // file's encoding.
        EXPECT_EQ(pane->Encoding(), encoding);
        pane->SaveToFile(PathOf("out.txt"));
        EXPECT_EQ(Read(PathOf("out.txt")),
                  EncodeText(QString::fromUtf8("Lesson 1 第一课"), encoding));
    }
}

TEST_F(TextPaneTest, TypedTextWithoutAFileSavesAsGbk) {
    // Loading UTF-8 first makes a leftover encoding visible: if Clear kept it, the typed text
    // would be saved as six bytes instead of four.
    pane->LoadFromFile(Write("utf8.txt", "\xE4\xB8\xAD"));
    ASSERT_EQ(pane->Encoding(), TextEncoding::Utf8);
    pane->Clear(); // the next lesson has no text file
    pane->setFocus();
    TypeThroughInputMethod(QString::fromUtf8("中文"));
    ASSERT_EQ(pane->toPlainText(), QString::fromUtf8("中文"));
    const std::string to = PathOf("typed.txt");
    pane->SaveToFile(to);
    EXPECT_EQ(Read(to), "\xD6\xD0\xCE\xC4");
    EXPECT_TRUE(pane->Modified()); // saving leaves the flag
}

TEST_F(TextPaneTest, TypedTextKeepsTheEncodingOfTheLoadedFile) {
    pane->LoadFromFile(Write("utf8.txt", "\xE4\xB8\xAD"));
    ASSERT_EQ(pane->Encoding(), TextEncoding::Utf8);
    // The typed character must follow the loaded one to give the expected order of bytes.
    pane->moveCursor(QTextCursor::End);
    pane->setFocus();
    TypeThroughInputMethod(QString::fromUtf8("文"));
    const std::string to = PathOf("out.txt");
    pane->SaveToFile(to);
    EXPECT_EQ(Read(to), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(TextPaneTest, AsciiTextKeepsTheEncodingTypedTextWillGet) {
    // ASCII bytes look the same in GBK and UTF-8, so the new text says nothing about its encoding
    // and the loaded file decides. After "\xE4\xB8\xAD" that is UTF-8, and Chinese typed later is
    // saved as such.
    const struct {
        const char* name;
        std::string loaded;
        TextEncoding encoding;
    } cases[] = {
        {"utf8 file", "\xE4\xB8\xAD", TextEncoding::Utf8},
        {"gbk file", "\xD6\xD0", TextEncoding::Gbk},
        {"ascii file", "plain", TextEncoding::Gbk},
    };
    for (const auto& c : cases) {
        pane->LoadFromFile(Write("in.txt", c.loaded));
        pane->SetText("Lesson 1\r\n");
        EXPECT_EQ(pane->Encoding(), c.encoding) << c.name;
    }
}

TEST_F(TextPaneTest, MissingFileCannotBeOpened) {
    const std::string path = PathOf("missing.txt");
    try {
        pane->LoadFromFile(path);
        // Reached only if loading did not throw.
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message must name the path and give the system's own reason, so both parts are
        // compared in full.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + path + "\". " + std::strerror(ENOENT));
    }
}

TEST_F(TextPaneTest, SaveFailures) {
    pane->SetText("text");
    const std::string missingFolder = PathOf("no-such-folder/01.txt");
    const std::string readOnly = Write("read-only.txt", "old");
    // Write permission is taken from the owner too. The superuser is not bound by it, so this case
    // needs an ordinary user.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const struct {
        std::string path;
        int reason;
    } cases[] = {{missingFolder, ENOENT}, {readOnly, EACCES}};
    for (const auto& c : cases) {
        try {
            pane->SaveToFile(c.path);
            // Unlike FAIL, this does not leave the test, so the second path is tried even if the
            // first gives no error.
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + c.path + "\". " + std::strerror(c.reason));
        }
    }
    // A save that fails must leave the old content in place, not an emptied file.
    EXPECT_EQ(Read(readOnly), "old");
}

TEST_F(TextPaneTest, LargeFileGivesAllItsLines) {
    std::string bytes;
    // More than 65536 lines, so a count or index kept in 16 bits would show.
    const int count = 70000;
    for (int i = 0; i < count; ++i)
        bytes += "Line " + std::to_string(i) + "\r\n";
    pane->LoadFromFile(Write("large.txt", bytes));
    const Lines lines = pane->Lines();
    // The final break adds no line of its own, so the count is exactly 70000.
    ASSERT_EQ(lines.size(), static_cast<size_t>(count));
    EXPECT_EQ(lines[65536], "Line 65536");
    EXPECT_EQ(lines.back(), "Line 69999");
    EXPECT_EQ(pane->Text(), bytes);
}

} // namespace
} // namespace qvl
