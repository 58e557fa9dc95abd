/*
 * Checks how a LessonTable is written to and read from prjqvl.ini, a text file with one
 * comma-separated line per lesson: book, slot, voice file, start, end and title. The first tests
 * take the field splitter and the serializer alone; the rest go through OptionsFile in a temporary
 * folder. There a Load fills the table and reports the lines it could not take or will not write
 * back, and that report decides whether the next Save first keeps a backup. A Save also depends on
 * the earlier Load in two more ways: it merges changes made on disk since then, and it refuses to
 * replace a file that could not be read until consent is given.
 */
#include "OptionsFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace qvl {
namespace {

namespace fs = std::filesystem;

// NextField cuts the field off the front of rest, changing both strings in place. Without a comma
// the whole rest becomes the field and rest ends up empty, so "x," and "x" give the same result.
// Blanks stay in the field; it is up to the number parsing to accept or refuse them.
TEST(NextField, SplitsOffTheTextBeforeTheFirstComma)
{
    struct Case {
        const char* Rest;
        const char* Field;
        const char* RestAfter;
    } const cases[] = {
        {"1,6,b.mp3", "1", "6,b.mp3"},
        {",x", "", "x"},
        {"x,", "x", ""},
        {"last", "last", ""},
        {"", "", ""},
        {",,", "", ","},
        {" 12 ,a", " 12 ", "a"},
    };
    for (const Case& c : cases) {
        // A leftover value shows that an empty field is really assigned, not just left alone.
        std::string field = "stale";
        std::string rest = c.Rest;
        NextField(field, rest);
        EXPECT_EQ(field, c.Field) << c.Rest;
        EXPECT_EQ(rest, c.RestAfter) << c.Rest;
    }
}

TEST(NextField, FindsACommaFarIntoALongLine)
{
    std::string rest = std::string(1000, 'a') + ",tail";
    std::string field;
    NextField(field, rest);
    EXPECT_EQ(field, std::string(1000, 'a'));
    EXPECT_EQ(rest, "tail");
}

// The record's text fields have a fixed capacity and cut what is longer, so a Rec built from a
// long string holds the shortened text, just as a loaded one does.
TLessonRec Rec(const char* voice, int32_t start, int32_t end, const char* title)
{
    TLessonRec rec;
    rec.VoiceFile = voice;
    rec.StartMs = start;
    rec.EndMs = end;
    rec.Title = title;
    return rec;
}

// The records are set out of order and Serialize sorts them by book, then slot. The record at 2,3
// has times and a title but no voice file, so it gets no line. The comma in a title is written as
// it stands, without quoting.
TEST(OptionsSerialize, WritesRecordsWithAVoiceFileInBookThenSlotOrder)
{
    LessonTable table;
    table.At(1, 6) = Rec("b.mp3", 250, 900, "");
    table.At(0, 95) = Rec("a.mp3", -5, -1, "Title, with comma");
    table.At(3, 0) = Rec("d.mp3", 0, 0, "Last");
    table.At(2, 3) = Rec("", 1, 2, "no voice, no line");
    EXPECT_EQ(OptionsFile::Serialize(table),
              "0,95,a.mp3,-5,-1,Title, with comma\r\n"
              "1,6,b.mp3,250,900,\r\n"
              "3,0,d.mp3,0,0,Last\r\n");
    EXPECT_EQ(OptionsFile::Serialize(LessonTable{}), "");
}

TEST(OptionsSerialize, LongestLineIsAHundredBytes)
{
    LessonTable table;
    // The voice file is cut to 23 bytes and the title to 47. With "3,95," (5), the voice and its
    // comma (24), two times of 11 characters with a comma each (24) and the title (47) that makes
    // 100, plus 2 for CR LF.
    table.At(3, 95) = Rec(std::string(30, 'v').c_str(), std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::min(), std::string(60, 't').c_str());
    EXPECT_EQ(OptionsFile::Serialize(table).size(), 100u + 2u);
}

class OptionsFileTest : public testing::Test {
protected:
    // Replaces the file and loads it into the shared table without clearing that first, so records
    // from before the call stay unless the text names them.
    OptionsLoadReport LoadText(const std::string& bytes)
    {
        dir.Write("prjqvl.ini", bytes);
        return options.Load(table);
    }

    // Must stay ahead of options: members are initialized in the order they are declared, and
    // options takes its folder from dir.
    TempDir dir;
    OptionsFile options{dir.Path()};
    LessonTable table;
};

// A first start without a file is a normal case, so the report stays Ok and its message empty.
TEST_F(OptionsFileTest, MissingFileReadsNothingAndReportsNothing)
{
    const OptionsLoadReport report = options.Load(table);
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Message(), "");
    EXPECT_EQ(table, LessonTable{});
}

TEST_F(OptionsFileTest, EmptyFileReadsNothing)
{
    EXPECT_TRUE(LoadText("").Ok());
    EXPECT_EQ(table, LessonTable{});
}

// Load lays the file's records over the table; it does not reset the slots the file leaves out.
TEST_F(OptionsFileTest, LoadKeepsRecordsTheFileDoesNotName)
{
    table.At(2, 2) = Rec("kept.mp3", 1, 2, "kept");
    ASSERT_TRUE(LoadText("1,6,b.mp3,250,900,\r\n").Ok());
    EXPECT_EQ(table.At(2, 2), Rec("kept.mp3", 1, 2, "kept"));
    EXPECT_EQ(table.At(1, 6), Rec("b.mp3", 250, 900, ""));
}

// LF ends a line and a CR is dropped wherever it stands, so "1\r0" reads as 10 and "O\rne" as One.
// Ctrl-Z ends reading, and a line break alone after it is not worth a report.
TEST_F(OptionsFileTest, LineBreaksAndEndOfFile)
{
    struct Case {
        const char* Name;
        std::string Bytes;
    } const cases[] = {
        {"CR LF", "0,1,a.mp3,10,20,One\r\n1,2,b.mp3,30,40,Two\r\n"},
        {"LF only", "0,1,a.mp3,10,20,One\n1,2,b.mp3,30,40,Two\n"},
        {"mixed", "0,1,a.mp3,10,20,One\n1,2,b.mp3,30,40,Two\r\n"},
        {"last line without break", "0,1,a.mp3,10,20,One\r\n1,2,b.mp3,30,40,Two"},
        {"lone CR dropped", "0,1,a.mp3,1\r0,20,O\rne\r\n1,2,b.mp3,30,40,Two\r"},
        {"Ctrl-Z at the end", "0,1,a.mp3,10,20,One\r\n1,2,b.mp3,30,40,Two\r\n\x1A"},
        {"Ctrl-Z ends the last line", "0,1,a.mp3,10,20,One\r\n1,2,b.mp3,30,40,Two\x1A\r\n"},
    };
    for (const Case& c : cases) {
        // Load keeps old records, so without this reset a case could pass on what the one before
        // it had read.
        table = LessonTable{};
        const OptionsLoadReport report = LoadText(c.Bytes);
        EXPECT_TRUE(report.Ok()) << c.Name << ": " << report.Message();
        LessonTable expected;
        expected.At(0, 1) = Rec("a.mp3", 10, 20, "One");
        expected.At(1, 2) = Rec("b.mp3", 30, 40, "Two");
        EXPECT_EQ(table, expected) << c.Name;
    }
}

// Ctrl-Z still ends reading, but what stands after it is not dropped without a word: it
// is a bad line, so the old file is kept before the next write.
TEST_F(OptionsFileTest, CtrlZBeforeTheEndIsReportedAndTheFileKeptBeforeTheNextWrite)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        int Line;
    } const cases[] = {
        {"at a line's start", "0,1,a.mp3,10,20,One\r\n1,2,b.mp3,30,40,Two\r\n\x1A" "1,3,c.mp3,1,2,\r\n", 3},
        {"inside the last read line", "0,1,a.mp3,10,20,One\r\n1,2,b.mp3,30,40,Two\x1A\r\n1,3,c.mp3,1,2,\r\n", 2},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that the backup checked below cannot come from the case
        // before.
        TempDir course;
        const std::string path = course.Write("prjqvl.ini", c.Bytes);
        OptionsFile file(course.Path());
        LessonTable read;
        const OptionsLoadReport report = file.Load(read);
        ASSERT_EQ(report.BadLines.size(), 1u) << c.Name;
        EXPECT_EQ(report.BadLines[0].LineNumber, c.Line) << c.Name;
        EXPECT_EQ(report.BadLines[0].What, BadOptionsLine::Kind::StoppedEarly) << c.Name;
        LessonTable expected;
        expected.At(0, 1) = Rec("a.mp3", 10, 20, "One");
        expected.At(1, 2) = Rec("b.mp3", 30, 40, "Two");
        EXPECT_EQ(read, expected) << c.Name;

        // The save succeeds and the backup holds every byte of the old file, including the part
        // after Ctrl-Z that was not read.
        ASSERT_EQ(file.Save(read), "") << c.Name;
        EXPECT_EQ(course.Read("prjqvl.ini.bak"), c.Bytes) << c.Name;
    }
}

TEST_F(OptionsFileTest, ReadsLinesOfAnyLength)
{
    const std::string title(5000, 't');
    ASSERT_TRUE(LoadText("2,3," + std::string(4000, 'v') + ",1,2," + title + "\r\n").Ok());
    // The line is read whole and the cut comes when the fields are stored: 4000 bytes of voice
    // name become 23 and 5000 of title become 47. If reading stopped early instead, the times and
    // the title would be lost.
    EXPECT_EQ(table.At(2, 3), Rec(std::string(23, 'v').c_str(), 1, 2, std::string(47, 't').c_str()));
}

TEST_F(OptionsFileTest, FieldRules)
{
    // The lines show in turn: a title ends at its first comma, the title may be missing, blanks
    // before a number are allowed, book 257 wraps to 1 (257 - 256), and both $ and 0x mark
    // hexadecimal, with a sign in front, so -$10 is -16.
    const OptionsLoadReport report = LoadText("1,1,comma.mp3,1,2,Before, after\r\n"
                                              "1,2,five.mp3,3,4\r\n"
                                              " 1, 3,blank.mp3, 5, -6,Padded\r\n"
                                              "257,4,wrap.mp3,7,8,Book 257 is book 1\r\n"
                                              "$1,0x5,hex.mp3,-$10,0x10,Hex\r\n"
                                              "1,6,first.mp3,1,1,First\r\n"
                                              "1,6,second.mp3,2,2,Second\r\n"
                                              "1,7,,9,9,No voice\r\n");
    // Read as they always were, but neither the first of two lines for a lesson nor a line
    // without a voice file is written back: both are told.
    EXPECT_EQ(report.Message(), "Line 6: book 1, slot 6 is given again on line 7, which counts\n"
                                "Line 8: no voice file, so the line is not written back");
    EXPECT_EQ(table.At(1, 1), Rec("comma.mp3", 1, 2, "Before"));
    EXPECT_EQ(table.At(1, 2), Rec("five.mp3", 3, 4, ""));
    EXPECT_EQ(table.At(1, 3), Rec("blank.mp3", 5, -6, "Padded"));
    EXPECT_EQ(table.At(1, 4), Rec("wrap.mp3", 7, 8, "Book 257 is book 1"));
    EXPECT_EQ(table.At(1, 5), Rec("hex.mp3", -16, 16, "Hex"));
    // Of two lines for one lesson the later one counts.
    EXPECT_EQ(table.At(1, 6), Rec("second.mp3", 2, 2, "Second"));
    // The record without a voice file is loaded all the same; it just gets no line on the next
    // save.
    EXPECT_EQ(table.At(1, 7), Rec("", 9, 9, "No voice"));
}

TEST_F(OptionsFileTest, BadLinesAreSkippedWholeAndReadingGoesOn)
{
    table.At(0, 3) = Rec("untouched.mp3", 11, 22, "Untouched");
    const OptionsLoadReport report = LoadText("0,0,good.mp3,1,2,Good\r\n"   // 1
                                              "0,3,bad.mp3,12 ,2,Bad\r\n"   // 2
                                              "0,1,four.mp3,1\r\n"          // 3
                                              "x,1,a.mp3,1,2,\r\n"          // 4
                                              "0,1,a.mp3,1,2147483648,\r\n" // 5
                                              "5,3,a.mp3,1,2,\r\n"          // 6
                                              "1,96,a.mp3,1,2,\r\n"         // 7
                                              "-1,0,a.mp3,1,2,\r\n"         // 8
                                              "0,2,after.mp3,3,4,After\r\n" // 9
                                              "\r\n");                      // 10
    ASSERT_FALSE(report.Ok());
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "'12 ' is not a valid integer value"},
        {3, "'' is not a valid integer value"},
        {4, "'x' is not a valid integer value"},
        {5, "'2147483648' is not a valid integer value"},
        {6, "book 5, slot 3 names no lesson"},
        {7, "book 1, slot 96 names no lesson"},
        {8, "book -1, slot 0 names no lesson"},
        {10, "'' is not a valid integer value"},
    };
    ASSERT_EQ(report.BadLines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report.BadLines[i].LineNumber, expected[i].first);
        EXPECT_EQ(report.BadLines[i].Message, expected[i].second);
    }
    EXPECT_EQ(report.Message(), "Line 2: '12 ' is not a valid integer value\n"
                                "Line 3: '' is not a valid integer value\n"
                                "Line 4: 'x' is not a valid integer value\n"
                                "Line 5: '2147483648' is not a valid integer value\n"
                                "Line 6: book 5, slot 3 names no lesson\n"
                                "Line 7: book 1, slot 96 names no lesson\n"
                                "Line 8: book -1, slot 0 names no lesson\n"
                                "Line 10: '' is not a valid integer value");

    LessonTable expectedTable;
    expectedTable.At(0, 0) = Rec("good.mp3", 1, 2, "Good");
    expectedTable.At(0, 3) = Rec("untouched.mp3", 11, 22, "Untouched");
    expectedTable.At(0, 2) = Rec("after.mp3", 3, 4, "After");
    EXPECT_EQ(table, expectedTable);
}

TEST_F(OptionsFileTest, RoundTripOfRandomTables)
{
    // A fixed seed makes a failing round repeat in the next run.
    std::mt19937 random(20240611);
    // Leaves out comma, CR, LF and Ctrl-Z, which have a meaning in the file and would not come
    // back from a load. The bytes above 0x7F check that text is carried through unchanged.
    const std::string alphabet = "abcXYZ019 ._-()'!\xB0\xA1\xD6\xD0\x7F\t";
    const auto randomText = [&](std::size_t maxLength) {
        std::string text(random() % (maxLength + 1), ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    std::uniform_int_distribution<int32_t> anyTime(std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
    for (int round = 0; round < 20; ++round) {
        LessonTable written;
        for (int book = 0; book < BookCount; ++book)
            for (int slot = 0; slot < SlotCount; ++slot) {
                // Leaves about a third of the slots at their defaults, so gaps are tested too;
                // they must read back as default records.
                if (random() % 3 == 0)
                    continue;
                TLessonRec& rec = written.At(book, slot);
                // May ask for up to 30 bytes where 23 fit. The cut happens here, before the save,
                // so the comparison after loading is still exact.
                rec.VoiceFile = randomText(30);
                // A record without a voice file would not be written, and the table read back
                // would differ.
                if (rec.VoiceFile.Empty())
                    rec.VoiceFile = "v.mp3";
                rec.Title = randomText(60);
                rec.StartMs = anyTime(random);
                // Half of the end times are zero or negative. The cast comes before the minus sign
                // because random() returns an unsigned value, whose negation would wrap round.
                rec.EndMs = random() % 2 ? anyTime(random) : -static_cast<int32_t>(random() % 100000);
            }
        ASSERT_EQ(options.Save(written), "");
        // The file still holds the round before, and its records must give way to the new table,
        // including those the new table no longer has.
        EXPECT_EQ(dir.Read("prjqvl.ini"), OptionsFile::Serialize(written));
        LessonTable read;
        const OptionsLoadReport report = options.Load(read);
        ASSERT_TRUE(report.Ok()) << report.Message();
        ASSERT_EQ(read, written) << "round " << round;
    }
}

// Nothing was loaded before this save, so the record on disk is replaced and not merged into the
// empty table.
TEST_F(OptionsFileTest, EmptyTableSavesAnEmptyFile)
{
    dir.Write("prjqvl.ini", "0,0,old.mp3,1,2,\r\n");
    LessonTable empty;
    EXPECT_EQ(options.Save(empty), "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "");
}

TEST_F(OptionsFileTest, TitleWithoutVoiceFileIsNotKept)
{
    table.At(1, 0).Title = "Only a title";
    ASSERT_EQ(options.Save(table), "");
    LessonTable read;
    ASSERT_TRUE(options.Load(read).Ok());
    EXPECT_EQ(read, LessonTable{});
}

TEST_F(OptionsFileTest, FileIsFoundAndRewrittenUnderItsOwnName)
{
    // The fixture built options before this file existed, so the name must be looked up
    // afterwards, without regard to case.
    dir.Write("PrjQVL.INI", "1,6,b.mp3,250,900,\r\n");
    EXPECT_EQ(options.Path(), dir.File("PrjQVL.INI"));
    ASSERT_TRUE(options.Load(table).Ok());
    EXPECT_EQ(table.At(1, 6), Rec("b.mp3", 250, 900, ""));

    table.At(1, 7) = Rec("c.mp3", 1, 2, "");
    ASSERT_EQ(options.Save(table), "");
    EXPECT_EQ(dir.Read("PrjQVL.INI"), "1,6,b.mp3,250,900,\r\n1,7,c.mp3,1,2,\r\n");
    // A second file in lower case would leave two candidates for the next load. The check needs a
    // file system that tells the two names apart.
    EXPECT_FALSE(fs::exists(dir.File("prjqvl.ini")));
}

TEST_F(OptionsFileTest, NewFileIsCreatedInLowerCase)
{
    EXPECT_EQ(options.Path(), dir.File("prjqvl.ini"));
    table.At(0, 0) = Rec("a.mp3", 1, 2, "");
    ASSERT_EQ(options.Save(table), "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,a.mp3,1,2,\r\n");
}

TEST_F(OptionsFileTest, ReadOnlyFileFailsWithTheMessageAndSavesAfterItIsWritable)
{
    const std::string path = dir.Write("prjqvl.ini", "0,0,old.mp3,1,2,\r\n");
    // File modes do not bind root, so the tests that take permissions away have to run as an
    // ordinary user.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    table.At(0, 0) = Rec("new.mp3", 3, 4, "");
    table.At(2, 1) = Rec("more.mp3", 5, 6, "");

    // Save returns the error text, and an empty string means success. After a failure the old file
    // must still be complete and the table ready for another try.
    EXPECT_EQ(options.Save(table), "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,old.mp3,1,2,\r\n");

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(options.Save(table), "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), OptionsFile::Serialize(table));
}

// Save reports a missing folder and does not create it.
TEST_F(OptionsFileTest, MissingFolderFailsWithTheMessage)
{
    OptionsFile missing(dir.File("gone"));
    EXPECT_EQ(missing.Save(table), "Cannot create file \"" + dir.File("gone/prjqvl.ini") +
                                       "\". No such file or directory");
}

TEST_F(OptionsFileTest, SkippedLinesAreBackedUpBeforeTheNextSuccessfulSave)
{
    const std::string original = "0,0,good.mp3,1,2,\r\nbroken line\r\n";
    const std::string path = dir.Write("prjqvl.ini", original);
    ASSERT_FALSE(options.Load(table).Ok());

    // A failed write does not forget that a backup is due.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_NE(options.Save(table), "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), original);
    // Clears away any backup the failed save may have made, so the one found below must come from
    // the save that succeeds.
    fs::remove(dir.File("prjqvl.ini.bak"));
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    ASSERT_EQ(options.Save(table), "");
    EXPECT_EQ(dir.Read("prjqvl.ini.bak"), original);
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,good.mp3,1,2,\r\n");

    // Only the first save after the skip keeps a backup.
    table.At(0, 1) = Rec("later.mp3", 1, 2, "");
    ASSERT_EQ(options.Save(table), "");
    // Had this save made a backup too, it would hold the single good line written just before, not
    // the original with its broken line.
    EXPECT_EQ(dir.Read("prjqvl.ini.bak"), original);
    EXPECT_EQ(dir.Read("prjqvl.ini"), OptionsFile::Serialize(table));
}

// Each backup holds what some write dropped: a later one moves it aside, never over it.
TEST_F(OptionsFileTest, ABackupIsNeverWrittenOver)
{
    const std::string earlier = "1,2,kept.mp3,5,6,Kept only in the backup\r\n";
    dir.Write("prjqvl.ini.bak", earlier);
    // Occupies the first free name, so the earlier backup has to move on to .bak.2.
    dir.Write("prjqvl.ini.bak.1", "taken");
    // Two lines for one lesson are enough to make a backup due, because the first is lost on the
    // next write.
    const std::string original = "0,0,a.mp3,1,2,First\r\n0,0,a.mp3,1,2,Second\r\n";
    ASSERT_FALSE(LoadText(original).Ok());
    ASSERT_EQ(options.Save(table), "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,a.mp3,1,2,Second\r\n");
    EXPECT_EQ(dir.Read("prjqvl.ini.bak"), original);
    EXPECT_EQ(dir.Read("prjqvl.ini.bak.1"), "taken");
    EXPECT_EQ(dir.Read("prjqvl.ini.bak.2"), earlier);

    // The same file dropped again keeps the backup it already has.
    OptionsFile again(dir.Path());
    dir.Write("prjqvl.ini", original);
    ASSERT_FALSE(again.Load(table).Ok());
    ASSERT_EQ(again.Save(table), "");
    EXPECT_EQ(dir.Read("prjqvl.ini.bak"), original);
    // A second backup would have pushed the existing one to .bak.3, the next free number. As .bak
    // already holds the same bytes, nothing moves.
    EXPECT_FALSE(fs::exists(dir.File("prjqvl.ini.bak.3")));
}

TEST_F(OptionsFileTest, CleanLoadMakesNoBackup)
{
    dir.Write("prjqvl.ini", "0,0,good.mp3,1,2,\r\n");
    ASSERT_TRUE(options.Load(table).Ok());
    ASSERT_EQ(options.Save(table), "");
    EXPECT_FALSE(fs::exists(dir.File("prjqvl.ini.bak")));
}

// Only a missing file is an empty table; one that is there and cannot be read is
// reported and is not written over until the user agrees.
TEST_F(OptionsFileTest, AnUnreadableFileIsReportedAndKeptUntilConsent)
{
    const std::string path = dir.Write("prjqvl.ini", "0,0,old.mp3,1,2,\r\n");
    // Write-only: reading fails while writing would succeed, so the refusal below comes from the
    // missing consent and not from the file mode.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    const OptionsLoadReport report = options.Load(table);
    ASSERT_TRUE(report.ReadFailure.has_value());
    EXPECT_EQ(report.ReadFailure->Text(), "Cannot open file \"" + path + "\". Permission denied");
    EXPECT_FALSE(report.Ok());
    EXPECT_TRUE(options.WriteNeedsConsent());

    table.At(0, 1) = Rec("new.mp3", 3, 4, "");
    EXPECT_NE(options.Save(table), "");
    // Readable again just so that the test can look at the content; the refusal is already in
    // force.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,old.mp3,1,2,\r\n");

    options.ConsentToReplace();
    // Write-only once more, so the agreed save must manage without reading the old file.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    EXPECT_EQ(options.Save(table), "");
    // A successful save settles the matter, and later saves need no new consent. The old record is
    // gone, since it could not be read and merged.
    EXPECT_FALSE(options.WriteNeedsConsent());
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,1,new.mp3,3,4,\r\n");
}

TEST_F(OptionsFileTest, AWriteMergesWhatAnotherProgramWroteMeanwhile)
{
    dir.Write("prjqvl.ini", "0,0,a.mp3,1,2,\r\n0,1,b.mp3,1,2,\r\n");
    ASSERT_TRUE(options.Load(table).Ok());
    // Both objects load the same state before either saves. That common state is what each later
    // compares with, to tell its own changes from the other's.
    OptionsFile other{dir.Path()};
    LessonTable otherTable;
    ASSERT_TRUE(other.Load(otherTable).Ok());

    otherTable.At(0, 1).EndMs = 20;
    otherTable.At(3, 0) = Rec("added.mp3", 5, 6, "");
    ASSERT_EQ(other.Save(otherTable), "");
    table.At(0, 0).EndMs = 10;
    ASSERT_EQ(options.Save(table), "");
    // This table still had 2 as the end of 0,1 but had not changed it, so the 20 on disk stands,
    // while its own 10 for 0,0 is written.
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,a.mp3,1,10,\r\n0,1,b.mp3,1,20,\r\n3,0,added.mp3,5,6,\r\n");
    // Save also brings the merged records into the caller's table.
    EXPECT_EQ(table.At(3, 0), Rec("added.mp3", 5, 6, ""));
    EXPECT_FALSE(fs::exists(dir.File("prjqvl.ini.bak")));

    // The other's next write takes this one's record: nothing stored is undone.
    ASSERT_EQ(other.Save(otherTable), "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "0,0,a.mp3,1,10,\r\n0,1,b.mp3,1,20,\r\n3,0,added.mp3,5,6,\r\n");
}

} // namespace
} // namespace qvl
