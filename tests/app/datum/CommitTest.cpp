/*
 * Presses the editor's storing and saving buttons in a real course folder and checks the lesson
 * table, the files on disk and the lesson list. "Ok" (BitBtn4) takes the chooser's name and the
 * marks in State into the table and sets OptionsDirty; Button8 then writes the table to prjqvl.ini
 * and clears the flag. The English and Chinese buttons write their pane straight to a text file,
 * and English also brings the lesson's title into line. Boxes collects the messages shown, so an
 * empty Boxes means that nothing was reported.
 */
#include "AppFixture.h"

#include "IntegerField.h"
#include "MediaPlayer.h"
#include "OptionsFile.h"
#include "PositionSlider.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace qvl {
namespace {

namespace fs = std::filesystem;

constexpr const char* VoiceFixture = "cbr-44k-mono.mp3";
// Book and lesson count from 0, so this is the second book's first lesson. Then come the voice
// file, start and end in milliseconds, and a title, which is empty here.
const std::string FirstLessonLine = "1,0,voice.mp3,1000,2500,";

class CommitTest : public AppFixture {
  protected:
    // The second book's first lesson, with its voice file and marks, selected.
    void StartWithLesson(const std::vector<std::string>& extraLines = {}) {
        // The voice file and the options have to be on disk before Start, which selects the lesson
        // and opens its voice.
        ASSERT_NO_FATAL_FAILURE(CopyVoice(VoiceFixture, "voice.mp3"));
        std::vector<std::string> lines{FirstLessonLine};
        lines.insert(lines.end(), extraLines.begin(), extraLines.end());
        WriteOptions(lines);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        ASSERT_EQ(SelectedRow(), 0);
        ASSERT_TRUE(Player->IsOpen());
    }

    // A reference into the live table, so tests can also plant values in it without going through
    // the editor.
    TLessonRec& FirstLesson() { return State->Table.At(1, 0); }

    // The whole message is compared, so the path must be the full one that the program tried to
    // open.
    static QString CannotCreate(const std::string& path, const char* reason) {
        return QStringLiteral("Cannot create file \"%1\". %2.")
            .arg(QString::fromStdString(path), QString::fromLatin1(reason));
    }
};

TEST_F(CommitTest, OkStoresChooserNameAndMarksWithoutRefreshing) {
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    const QString label = ListLabels().at(0);
    const QString duration = FormMain->Label1->text();
    // Planted in the table alone, to show that "Ok" leaves the title as it is.
    FirstLesson().Title = "Kept";
    State->OptionsDirty = false;

    // Marks taken in the editor: an end typed and placed with "At", a start copied from it.
    FormSet->SpinEdit4->SetValue(0);
    FormSet->SpinEdit5->SetValue(2);
    FormSet->SpinEdit6->SetValue(900);
    FormSet->Button9->click();
    // These fields hold seconds and milliseconds: 2 and 100 make the end mark of 2100 expected
    // below.
    FormSet->SpinEdit6->SetValue(100);
    FormSet->BitBtn13->click();
    ASSERT_EQ(State->MarkEnd, 2100);
    State->MarkStart = 2800; // reversed marks are stored unchecked

    // The second press stores the same values again and must still set the flag, which is cleared
    // in between.
    for (int press = 0; press < 2; ++press) {
        FormSet->BitBtn4->click();
        EXPECT_EQ(FirstLesson().VoiceFile.Str(), "voice.mp3");
        EXPECT_EQ(FirstLesson().StartMs, 2800);
        EXPECT_EQ(FirstLesson().EndMs, 2100);
        EXPECT_EQ(FirstLesson().Title.Str(), "Kept");
        EXPECT_TRUE(State->OptionsDirty);
        State->OptionsDirty = false;
    }
    EXPECT_EQ(ListLabels().at(0), label) << "the list is not rebuilt";
    EXPECT_NE(FormMain->Label1->text(), duration) << "the lesson studied takes its new marks";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(CommitTest, TheListShowsAStoredLessonAndANewTitleAtOnceKeepingTheSelection) {
    MakeBookFolders();
    WriteFile("qvl2/english/04.txt", "Fourth lesson\r\nText\r\n");
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(3));
    ASSERT_EQ(ListLabels().at(3), QStringLiteral("  Lesson 4"));

    // The lesson had no voice file. Storing one turns the two blanks before its label into "+ ".
    FormSet->SetVoiceFileText("voice.mp3");
    State->MarkStart = 500;
    State->MarkEnd = 1500;
    FormSet->BitBtn4->click();
    EXPECT_EQ(ListLabels().at(3), QStringLiteral("+ Lesson 4"));
    EXPECT_EQ(SelectedRow(), 3);

    // Switches the list from numbered lessons to titles.
    FormMain->CheckBox2->click();
    EXPECT_EQ(ListLabels().at(3), QStringLiteral("4. Fourth lesson"));
    // A title changed by saving the English text shows at once too.
    FormMain->Memo1->SetText("Lesson four\r\nText");
    FormSet->Button1->click();
    EXPECT_EQ(ListLabels().at(3), QStringLiteral("4. Lesson four"));
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 2 Lesson 04") << "no selection ran";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(CommitTest, TheLessonStudiedTakesItsNewMarksAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(3)); // no marks yet
    ASSERT_EQ(FormMain->Label1->text(), QStringLiteral("0:00.000"));
    FormSet->SetVoiceFileText("voice.mp3");
    State->MarkStart = 500;
    State->MarkEnd = 1800;
    FormSet->BitBtn4->click(); // "Ok"
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:01.300"));
    // The slider counts in steps of 50 ms, so 1300 ms gives 26.
    EXPECT_EQ(FormMain->TrackBar1->Max(), 1300 / 50);
    // Measured from the start mark, not from the start of the file: 1800 - 500 = 1300.
    EXPECT_EQ(State->LoopTo, 1300);

    // Proposed marks applied to it do the same; the study window then plays within them.
    FormSet->ApplyProposal(3, "voice.mp3", 1000, 2000);
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:01.000"));
    EXPECT_EQ(FormMain->TrackBar1->Max(), 1000 / 50);
    FormSet->hide();
    // 1900 is past the old end of 1800 and 100 ms short of the new end of 2000. Running for 300 ms
    // therefore crosses the new end, and the selection moves on to row 4.
    Player->SetStartPos(1900);
    Player->Play();
    RunFor(300);
    EXPECT_EQ(SelectedRow(), 4) << "the new end ends the lesson";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(CommitTest, OkWithAnEmptyChooserStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(FormSet->ComboBox1->currentText().isEmpty());
    // Marks alone are not enough: without a voice file name the record stays at its defaults.
    State->MarkStart = 700;
    State->MarkEnd = 900;
    FormSet->BitBtn4->click();
    EXPECT_EQ(State->Table.At(1, 0), TLessonRec{});
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(CommitTest, OkWithoutASelectedLessonStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    const LessonTable before = State->Table;
    State->OptionsDirty = false;
    // Differs from the stored start of 1000, so a wrongful store would show when the tables are
    // compared.
    State->MarkStart = 5;
    FormMain->SelectListRow(-1);
    ASSERT_EQ(SelectedRow(), -1);
    FormSet->BitBtn4->click();
    EXPECT_EQ(State->Table, before);
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// A name put into the chooser and the bytes the record should keep of it, at most 23.
struct NameCase {
    const char* Name;
    std::string Chooser; // the bytes the chooser's text stands for
    std::string Stored;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes, some
// of which are not UTF-8.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.Name;
}

class OkNameTest : public CommitTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OkNameTest, StoresTheNameAsBytesCutToTheRecord) {
    const NameCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    FormSet->SetVoiceFileText(c.Chooser);
    FormSet->BitBtn4->click();
    EXPECT_EQ(FirstLesson().VoiceFile.Str(), c.Stored);
    EXPECT_TRUE(State->OptionsDirty);
}

// The cut counts bytes and ignores characters and extensions. The GBK name has 24 bytes and
// ".mp3", 28 in all; the 23 kept are eleven whole characters and the first byte of the twelfth.
INSTANTIATE_TEST_SUITE_P(
    Names, OkNameTest,
    ::testing::Values(
        NameCase{"ThirtyBytesKeepTwentyThree", "abcdefghijklmnopqrstuvw-cut.mp3",
                 "abcdefghijklmnopqrstuvw"},
        NameCase{"NotAFileThatOpened", "missing.mp3", "missing.mp3"},
        NameCase{"Utf8NameKeepsItsBytes", "\xe4\xb8\xad\xe6\x96\x87.mp3",
                 "\xe4\xb8\xad\xe6\x96\x87.mp3"},
        // Twelve GBK characters: the cut falls inside the twelfth.
        NameCase{"GbkNameCutInsideACharacter",
                 "\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4"
                 "\xd6\xd0\xce\xc4.mp3",
                 "\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4\xd6\xd0\xce\xc4"
                 "\xd6\xd0\xce"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CommitTest, OkStoresANamePickedFromTheListAsItsBytes) {
    const std::string gbkName = "\xbf\xce\xce\xc4.mp3"; // not UTF-8
    ASSERT_NO_FATAL_FAILURE(CopyVoice(VoiceFixture, gbkName));
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    // Looked up by the item's data, which holds the raw name, because bytes that are not UTF-8
    // cannot be relied on to survive in the displayed text.
    const int entry = FormSet->ComboBox1->findData(QByteArray::fromStdString(gbkName));
    ASSERT_GE(entry, 0) << "the voice file is listed";
    FormSet->ComboBox1->setCurrentIndex(entry);
    FormSet->BitBtn4->click();
    EXPECT_EQ(FirstLesson().VoiceFile.Str(), gbkName);
}

TEST_F(CommitTest, ACutNameFailsToOpenAtTheNextSelection) {
    // The second lesson gives the test somewhere to go and come back from. Its own voice file
    // opens, so the one message expected belongs to the cut name.
    ASSERT_NO_FATAL_FAILURE(StartWithLesson({"1,1,voice.mp3,0,0,"}));
    FormSet->SetVoiceFileText("abcdefghijklmnopqrstuvwxyz.mp3");
    FormSet->BitBtn4->click();
    FormMain->Button8->click();
    FormMain->Button6->click();
    ASSERT_EQ(SelectedRow(), 0);
    EXPECT_EQ(Boxes.size(), 1) << "opening the cut name fails";
    EXPECT_FALSE(Player->IsOpen());
}

TEST_F(CommitTest, EnglishSavesThePaneAndTheTitleFollows) {
    MakeBookFolders();
    WriteFile("qvl2/english/01.txt", "Lesson one\r\nbody");
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    // The options line has no title, so this one came from the first line of the text.
    ASSERT_EQ(FirstLesson().Title.Str(), "Lesson one");
    State->OptionsDirty = false;

    // Saved although the program's own edit left the pane unmodified.
    FormMain->Memo1->SetText("  New first line\r\nmore");
    ASSERT_FALSE(FormMain->Memo1->Modified());
    FormSet->Button1->click();
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "  New first line\r\nmore");
    // The title loses the leading blanks, while the file keeps them.
    EXPECT_EQ(FirstLesson().Title.Str(), "New first line");
    EXPECT_TRUE(State->OptionsDirty);
    EXPECT_FALSE(FormMain->Memo1->Modified());

    // A title that already matches: the file is written, the table stays unchanged.
    State->OptionsDirty = false;
    FormMain->Memo1->SetModified(true);
    // Spoils the file on disk, so finding the pane's text there again proves that it was written.
    WriteFile("qvl2/english/01.txt", "stale");
    FormSet->Button1->click();
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "  New first line\r\nmore");
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(FormMain->Memo1->Modified()) << "saving keeps the modified flag";

    // An empty pane writes an empty file and empties the title.
    FormMain->Memo1->Clear();
    // An empty title differs from the stored one, so the table counts as changed again.
    FormSet->Button1->click();
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "");
    EXPECT_EQ(FirstLesson().Title.Str(), "");
    EXPECT_TRUE(State->OptionsDirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(CommitTest, TextUndoneAfterEnglishIsSavedAgainByAuto) {
    MakeBookFolders();
    WriteFile("qvl2/english/01.txt", "Lesson one");
    ASSERT_NO_FATAL_FAILURE(StartWithLesson({"1,1,voice.mp3,0,0,"}));
    TextPane& pane = *FormMain->Memo1;
    pane.setFocus();
    // Real key presses are used so that the pane has an edit to undo.
    QTest::keyClick(&pane, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&pane, QStringLiteral(" again"));
    FormSet->Button1->click();
    ASSERT_EQ(ReadFile("qvl2/english/01.txt"), "Lesson one again");

    // The pane is back to the text it was loaded with, but the file now holds the longer one. It
    // must still count as modified, although nothing differs from the loaded text.
    pane.undo(); // the user takes the edit back
    ASSERT_EQ(pane.Text(), "Lesson one");
    EXPECT_TRUE(pane.Modified());
    FormSet->CheckBox1->setChecked(true);
    // Leaving the lesson is what sets off the automatic save.
    FormMain->Button8->click();

    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "Lesson one");
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(CommitTest, ChineseSavesThePaneOnly) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    FirstLesson().Title = "Kept";
    State->OptionsDirty = false;
    // GBK bytes that are not valid UTF-8; they have to reach the file unchanged.
    const std::string gbkText = "\xd6\xd0\xce\xc4\r\n\xbf\xce\xce\xc4";
    FormMain->Memo2->SetText(gbkText);
    // A new first line in the English pane, to show that this button neither saves it nor takes a
    // title from it.
    FormMain->Memo1->SetText("Other first line");
    FormSet->Button2->click();
    EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), gbkText);
    EXPECT_FALSE(FileExists("qvl2/english/01.txt"));
    EXPECT_EQ(FirstLesson().Title.Str(), "Kept");
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// The button and pane are member pointers because the cases are set up before a window exists;
// each test applies them to its own windows.
struct MissingFolderCase {
    const char* Name;
    QPushButton* TFormSet::*Button;
    TextPane* TFormMain::*Pane;
    const char* File;
};

void PrintTo(const MissingFolderCase& c, std::ostream* os) {
    *os << c.Name;
}

class MissingFolderTest : public CommitTest,
                          public ::testing::WithParamInterface<MissingFolderCase> {};

TEST_P(MissingFolderTest, ReportsAndLeavesTheTableAlone) {
    const MissingFolderCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    // The book folders were deliberately not created, and saving must not create them.
    ASSERT_FALSE(fs::exists(CoursePath("qvl2")));
    State->OptionsDirty = false;
    TextPane& pane = *(FormMain.get()->*c.Pane);
    pane.SetText("Typed first line");

    (FormSet.get()->*c.Button)->click();

    EXPECT_EQ(Boxes, QStringList{CannotCreate(CoursePath(c.File), "No such file or directory")});
    EXPECT_FALSE(FileExists(c.File));
    EXPECT_EQ(pane.Text(), "Typed first line");
    EXPECT_EQ(FirstLesson().Title.Str(), "") << "a failed save does not sync the title";
    EXPECT_FALSE(State->OptionsDirty);
}

INSTANTIATE_TEST_SUITE_P(
    SaveText, MissingFolderTest,
    ::testing::Values(
        MissingFolderCase{"English", &TFormSet::Button1, &TFormMain::Memo1, "qvl2/english/01.txt"},
        MissingFolderCase{"Chinese", &TFormSet::Button2, &TFormMain::Memo2, "qvl2/chinese/01.txt"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CommitTest, OptionsButtonReportsAReadOnlyFileAndWritesOnceWritable) {
    ASSERT_NO_FATAL_FAILURE(StartWithLesson());
    const std::string before = ReadFile("prjqvl.ini");
    // Starting does not rewrite the file, and its lines end in CR LF.
    ASSERT_EQ(before, FirstLessonLine + "\r\n");
    State->MarkEnd = 2700;
    FormSet->BitBtn4->click();
    ASSERT_TRUE(State->OptionsDirty);

    const fs::path file = CoursePath("prjqvl.ini");
    // The save is refused only for a user bound by permission bits, which root is not.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    FormSet->Button8->click();
    EXPECT_EQ(Boxes, QStringList{CannotCreate(file.string(), "Permission denied")});
    EXPECT_TRUE(State->OptionsDirty) << "the unsaved table stays marked";
    EXPECT_EQ(ReadFile("prjqvl.ini"), before);

    // Adds the write permission and keeps the read permissions set above.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    FormSet->Button8->click();
    // Still the one message from the first press: the second save reported nothing.
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_EQ(ReadFile("prjqvl.ini"), "1,0,voice.mp3,1000,2700,\r\n");
    EXPECT_EQ(ReadFile("prjqvl.ini"), OptionsFile::Serialize(State->Table));
}

} // namespace
} // namespace qvl
