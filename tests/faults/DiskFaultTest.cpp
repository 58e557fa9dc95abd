/*
 * Runs the program's save actions while the disk refuses them, and checks that the course stays
 * byte for byte as it was, that the user is told the reason, and that the unsaved work survives
 * until it can be written. The tests share a pattern: lay out a small course, start the program on
 * it, make edits, bring on the fault, then compare a CourseSnapshot from before a write with one
 * from after it. Faults come from removed permission bits, a small tmpfs filled to the brim, or a
 * text folder that does not exist.
 */
#include "AppFixture.h"
#include "CourseSnapshot.h"
#include "TmpfsMount.h"

#include "ErrorGuard.h"
#include "FileAccess.h"
#include "MediaPlayer.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qvl {
namespace {

namespace fs = std::filesystem;

const std::string Options = "1,0,voice.mp3,500,1500,Lesson one\r\n"
                            "1,1,voice.mp3,1500,2500,Lesson two\r\n";
// Differs from Options only in the first lesson's end mark, 1600 instead of 1500.
const std::string OptionsAfterOk = "1,0,voice.mp3,500,1600,Lesson one\r\n"
                                   "1,1,voice.mp3,1500,2500,Lesson two\r\n";
const std::string English = "Lesson one\r\nThe first text.\r\n";
// "第一课" in GBK, as the course's Chinese texts are stored.
const std::string Chinese = "\xB5\xDA\xD2\xBB\xBF\xCE\r\n";

// What stands in the way of every write the program makes.
enum class DiskFault { ReadOnlyCourse, ReadOnlyOptionsFile, FullDisk };

struct DiskFaultCase {
    DiskFault Fault;
    const char* Name;
    int Reason;            // errno of the error shown
    bool TextsWritable;    // the text files can still be saved
};

// gtest prints a parameter through this operator; without it a failing case would show as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const DiskFaultCase& c) { return out << c.Name; }

// Removing takes the write bit from owner, group and others, but adding gives it back to the owner
// alone: 0664 becomes 0444 and then 0644. Read and search bits stay, so the walk still works once
// dir itself is read-only.
void SetWritable(const std::string& dir, bool writable)
{
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto option = writable ? fs::perm_options::add : fs::perm_options::remove;
    fs::permissions(dir, writable ? fs::perms::owner_write : writeBits, option);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        fs::permissions(entry.path(), writable ? fs::perms::owner_write : writeBits, option);
}

class DiskFaultTest : public AppFixture, public ::testing::WithParamInterface<DiskFaultCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        // The small disk is mounted inside the course folder and CourseDir then moved onto it,
        // before any course file is written. The files must fit in its 64k together.
        if (GetParam().Fault == DiskFault::FullDisk) {
            const std::string disk = CourseDir + "/disk";
            fs::create_directory(disk);
            Disk = std::make_unique<TmpfsMount>(disk, "64k");
            if (!Disk->Mounted())
                GTEST_SKIP() << "no small disk to fill: " << Disk->Error();
            CourseDir = disk;
        }
        ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "voice.mp3"));
        WriteFile("prjqvl.ini", Options);
        WriteFile("qvl2/english/01.txt", English);
        WriteFile("qvl2/chinese/01.txt", Chinese);
        WriteFile("qvl2/english/02.txt", "Lesson two\r\n");
    }

    // gtest calls this also after a SetUp that failed or skipped, hence the check that the folder
    // exists. Write permission comes back first, since entries of a read-only folder cannot be
    // deleted, and the disk is let go only after the base class has finished.
    void TearDown() override
    {
        if (fs::exists(CourseDir))
            SetWritable(CourseDir, true);
        AppFixture::TearDown();
        Disk.reset();
    }

    void ApplyFault()
    {
        switch (GetParam().Fault) {
        case DiskFault::ReadOnlyCourse:
            SetWritable(CourseDir, false);
            break;
        // The folder stays writable here, so replacing the file by a rename would be possible; the
        // test expects EACCES all the same, and expects the texts to be saved.
        case DiskFault::ReadOnlyOptionsFile:
            fs::permissions(CoursePath("prjqvl.ini"), fs::perms::owner_write | fs::perms::group_write,
                            fs::perm_options::remove);
            break;
        case DiskFault::FullDisk:
            Disk->Fill("filler");
            break;
        }
    }

    void LiftFault()
    {
        if (GetParam().Fault == DiskFault::FullDisk)
            fs::remove(CoursePath("filler"));
        else
            SetWritable(CourseDir, true);
    }

    CourseSnapshot Snapshot() const { return CourseSnapshot::Take(CourseDir); }

    // Null except in the FullDisk case, so only that branch of ApplyFault may use it.
    std::unique_ptr<TmpfsMount> Disk;
};

TEST_P(DiskFaultTest, FailedWritesLoseNothingAndTheWorkIsSavedOnceTheyCan)
{
    const DiskFaultCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    ASSERT_EQ(FormMain->Memo1->Text(), English);

    // The user's unsaved work: an edited English text and new end mark taken with "Ok".
    FormSet->CheckBox1->setChecked(true);
    // At the end, so that the lesson's title stays what it was.
    FormMain->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited"));
    const std::string edited = FormMain->Memo1->Text();
    ASSERT_NE(edited, English);
    // The end mark is set directly and taken into the table by the click, which turns 500-1500
    // into 500-1600. OptionsDirty then shows that the table still has to be written.
    State->MarkEnd = 1600;
    Guarded([this] { FormSet->BitBtn4Click(); });
    ASSERT_TRUE(State->OptionsDirty);
    // Comes only now, so that loading and editing ran on a healthy disk and the writes below are
    // the first to meet the fault.
    ASSERT_NO_FATAL_FAILURE(ApplyFault());

    struct Write {
        const char* Name;
        std::function<void()> Run;
        bool Fails;
    };
    // Next comes last because it moves the list's selection, which the checks after the loop rely
    // on.
    const Write writes[] = {
        {"PrjQVL.ini button", [this] { Guarded([this] { FormSet->Button8Click(); }); }, true},
        {"closing, answered No",
         [this] {
             QuestionAnswer = false;
             EXPECT_FALSE(FormMain->close());
         },
         true},
        {"English button", [this] { Guarded([this] { FormSet->Button1Click(); }); }, !c.TextsWritable},
        {"automatic save at Next", [this] { Guarded([this] { FormMain->Button8Click(); }); },
         !c.TextsWritable},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.Name);
        // Taken anew for each write, so that a save that succeeded earlier, or the filler on the
        // full disk, does not count as a difference.
        const CourseSnapshot before = Snapshot();
        const qsizetype boxes = Boxes.size();
        write.Run();
        const CourseSnapshot after = Snapshot();
        if (write.Fails) {
            EXPECT_EQ(after.DifferencesFrom(before), "");
            // Fatal on a mismatch, because the next check reads the last box.
            ASSERT_EQ(Boxes.size(), boxes + 1);
            EXPECT_TRUE(Boxes.back().contains(QString::fromUtf8(std::strerror(c.Reason))))
                << Boxes.back().toStdString();
        } else {
            // Holds for both text saves: the first puts the edited text in place, and at the
            // second the snapshot from before already has it, so With changes nothing.
            EXPECT_EQ(after.DifferencesFrom(before.With("qvl2/english/01.txt", edited)), "");
            EXPECT_EQ(Boxes.size(), boxes) << Boxes.join(u'\n').toStdString();
        }
    }
    // Nothing the user did is forgotten: the table is still due and the pane still edited.
    EXPECT_TRUE(State->OptionsDirty);
    EXPECT_TRUE(FormMain->isVisible());
    if (!c.TextsWritable) {
        // The list shows the entry Next went to; the panes and paths are still the lesson's.
        EXPECT_EQ(SelectedRow(), 1);
        EXPECT_EQ(State->EnglishPath.Str(), "qvl2\\english\\01.txt");
        EXPECT_EQ(FormMain->Memo1->Text(), edited);
        EXPECT_TRUE(FormMain->Memo1->Modified());
    }

    ASSERT_NO_FATAL_FAILURE(LiftFault());
    // Nothing is typed again: what the panes and the table kept through the failures must be
    // enough for these two calls to save everything.
    Guarded([this] { FormMain->Button8Click(); });
    EXPECT_TRUE(FormMain->close());

    // The one question belongs to the refused closing. QuestionAnswer is still false, yet this
    // last close succeeds without asking.
    EXPECT_EQ(Questions.size(), 1) << Questions.join(u'\n').toStdString();
    EXPECT_EQ(ReadFile("prjqvl.ini"), OptionsAfterOk);
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), edited);
    EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), Chinese);
    EXPECT_FALSE(State->OptionsDirty);
    std::vector<std::string> names;
    const CourseSnapshot final = Snapshot();
    for (const auto& entry : final.Entries())
        names.push_back(entry.first);
    // The exact list, in the map's sorted order, catches a temporary file left behind as well as a
    // lost one.
    EXPECT_EQ(names, (std::vector<std::string>{"prjqvl.ini", "qvl2", "qvl2/chinese",
                                               "qvl2/chinese/01.txt", "qvl2/english",
                                               "qvl2/english/01.txt", "qvl2/english/02.txt",
                                               "voice.mp3"}));
}

// The EACCES cases need an ordinary user, since root is not held back by permission bits.
INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFaultTest,
    ::testing::Values(DiskFaultCase{DiskFault::ReadOnlyCourse, "ReadOnlyCourse", EACCES, false},
                      DiskFaultCase{DiskFault::ReadOnlyOptionsFile, "ReadOnlyOptionsFile", EACCES, true},
                      DiskFaultCase{DiskFault::FullDisk, "FullDisk", ENOSPC, false}),
    [](const ::testing::TestParamInfo<DiskFaultCase>& info) { return std::string(info.param.Name); });

// A full disk under a folder that takes no new file: the options file is written in
// place, and a write that does not fit leaves the old file whole and names the copy.
TEST_F(AppFixture, AnInPlaceWriteThatDoesNotFitKeepsTheOldFileAndSaysWhereItsCopyIs)
{
    const std::string disk = CourseDir + "/disk";
    fs::create_directory(disk);
    TmpfsMount mount(disk, "64k");
    if (!mount.Mounted())
        GTEST_SKIP() << "no small disk to fill: " << mount.Error();
    CourseDir = disk;
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "voice.mp3"));
    WriteFile("prjqvl.ini", Options);
    WriteFile("qvl2/english/01.txt", English);
    ASSERT_NO_FATAL_FAILURE(Start());
    mount.Fill("filler");
    // Only the folder loses its write bits, after the filler has been created in it: no new file
    // can be made there, while the options file itself can still be opened for writing.
    fs::permissions(disk, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const CourseSnapshot before = CourseSnapshot::Take(CourseDir);

    // More lines than the page the file has on the disk can take.
    for (int book = 0; book < BookCount; ++book)
        for (int slot = 0; slot < SlotCount; ++slot)
            State->Table.At(book, slot) = State->Table.At(1, 0);
    // The two lines on the disk take 71 bytes, so a slightly longer table would still fit in the
    // page they occupy and the write would succeed despite the full disk.
    Guarded([this] { FormSet->Button8Click(); });
    // Given back before the first assertion, so that a failure does not leave a locked folder to
    // the teardown.
    fs::permissions(disk, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(Boxes.size(), 1) << Boxes.join(u'\n').toStdString();
    const QString kept = QString::fromStdString(KeptCopyFolder());
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("%1. The old file is kept as \"%2/prjqvl.ini.")
                                        .arg(QString::fromUtf8(std::strerror(ENOSPC)), kept)))
        << Boxes[0].toStdString();
    // The snapshot holds what is below the folder, not the folder itself, so its changed mode does
    // not show here.
    EXPECT_EQ(CourseSnapshot::Take(CourseDir).DifferencesFrom(before), "");
    // The path is what stands between the first two quotation marks of the message.
    const QString keptPath = Boxes[0].section(u'"', 1, 1);
    std::ifstream in(keptPath.toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Options);
    // The comparison above found no new path in the course, so the copy lies elsewhere and has to
    // be removed here.
    fs::remove(keptPath.toStdString());
}

// A book folder without its english or chinese folder.
class MissingFolderTest : public AppFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingFolderTest, ALessonWithoutItReadsTheOtherTextAndItsSaveFailsCleanly)
{
    const std::string missing = GetParam();
    const bool englishMissing = missing == "english";
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "voice.mp3"));
    WriteFile("prjqvl.ini", Options);
    const std::string present = englishMissing ? "qvl2/chinese/01.txt" : "qvl2/english/01.txt";
    const std::string presentText = englishMissing ? Chinese : English;
    WriteFile(present, presentText);
    // Guards the premise: writing the other language's text must not have created this folder.
    ASSERT_FALSE(FileExists("qvl2/" + missing));

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    TextPane* typedPane = englishMissing ? FormMain->Memo1 : FormMain->Memo2;
    TextPane* loadedPane = englishMissing ? FormMain->Memo2 : FormMain->Memo1;
    EXPECT_EQ(typedPane->Text(), "");
    EXPECT_EQ(loadedPane->Text(), presentText);

    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(typedPane, QStringLiteral("Typed"));
    const CourseSnapshot before = CourseSnapshot::Take(CourseDir);
    // ENOENT, as it is the folder on the way to the file that does not exist.
    const QString reason = QStringLiteral("Cannot create file \"%1\". %2.")
                               .arg(QString::fromStdString(CoursePath("qvl2/" + missing + "/01.txt")),
                                    QString::fromUtf8(std::strerror(ENOENT)));

    // Two attempts, the pane's own save button and the automatic save at Next, must each show the
    // same message once.
    Guarded([&] { englishMissing ? FormSet->Button1Click() : FormSet->Button2Click(); });
    Guarded([this] { FormMain->Button8Click(); });

    EXPECT_EQ(Boxes, (QStringList{reason, reason}));
    EXPECT_EQ(CourseSnapshot::Take(CourseDir).DifferencesFrom(before), "");
    EXPECT_EQ(typedPane->Text(), "Typed");
    EXPECT_EQ(loadedPane->Text(), presentText);

    fs::create_directory(CoursePath("qvl2/" + missing));
    Guarded([this] { FormMain->Button8Click(); });
    // The failed Next had already moved the selection from 0 to 1, and this one moves it to 2. The
    // typed text still goes to 01.txt, the lesson whose texts stayed in the panes.
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(ReadFile("qvl2/" + missing + "/01.txt"), "Typed");
    EXPECT_EQ(ReadFile(present), presentText);
    EXPECT_EQ(Boxes.size(), 2);
}

// Each value is both the folder left out and the part of the path the test builds from it.
INSTANTIATE_TEST_SUITE_P(Folders, MissingFolderTest, ::testing::Values("english", "chinese"));

} // namespace
} // namespace qvl
