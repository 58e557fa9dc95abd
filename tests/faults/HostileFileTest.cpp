#include "AppFixture.h"
#include "CourseSnapshot.h"

#include "ErrorGuard.h"
#include "MediaPlayer.h"
#include "OptionsFile.h"
#include "SaveOptions.h"
#include "TextCodec.h"
#include "TextPane.h"

#include <QListWidget>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvl {
namespace {

namespace fs = std::filesystem;

QString Reason(int error) { return QString::fromUtf8(std::strerror(error)); }

// A file of that many bytes that takes no room on the disk.
void MakeSparse(const std::string& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Something at a course path that is no readable options file or text.
struct Hostile {
    const char* Name;
    std::function<void(const std::string& path)> Make;
    QString Why;
};

std::ostream& operator<<(std::ostream& out, const Hostile& h) { return out << h.Name; }

const Hostile Hostiles[] = {
    {"NoReadPermission",
     [](const std::string& path) {
         std::ofstream(path) << "1,0,voice.mp3,500,1500,Kept\r\n";
         ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
     },
     Reason(EACCES)},
    {"DanglingLink",
     [](const std::string& path) { ASSERT_EQ(::symlink("shared/gone", path.c_str()), 0); },
     QStringLiteral("It is a link to a file that is not there")},
    {"Folder",
     [](const std::string& path) {
         fs::create_directory(path);
         std::ofstream(path + "/inside") << "x";
     },
     Reason(EISDIR)},
    {"Fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
     QStringLiteral("It is not a regular file")},
    {"LinkToDevZero",
     [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
     QStringLiteral("It is not a regular file")},
};

class HostileOptionsFileTest : public AppFixture, public ::testing::WithParamInterface<Hostile> {};

// Only a missing options file is an empty table. Anything else that cannot be read is
// said at start-up, and nothing writes over it unless the user agrees.
TEST_P(HostileOptionsFileTest, IsReportedAndNeverWrittenOverWithoutAsking)
{
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "voice.mp3"));
    WriteFile("qvl2/english/01.txt", "Lesson one\r\n");
    ASSERT_NO_FATAL_FAILURE(GetParam().Make(CoursePath("prjqvl.ini")));
    const CourseSnapshot before = CourseSnapshot::Take(CourseDir);

    ASSERT_NO_FATAL_FAILURE(Start()); // a FIFO must not block here
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_EQ(Boxes.front(), QStringLiteral("Cannot open file \"%1\". %2.")
                                 .arg(QString::fromStdString(CoursePath("prjqvl.ini")), GetParam().Why));
    EXPECT_EQ(ListLabels().size(), 96);
    // The first lesson's title followed its text, so the table is due to be written.
    ASSERT_TRUE(State->OptionsDirty);
    FormSet->SetVoiceFileText("voice.mp3");
    Guarded([this] { FormSet->BitBtn4Click(); });

    QuestionAnswer = false;
    Guarded([this] { FormSet->Button8Click(); });
    // Declined again at the close, the window closes all the same, writing nothing.
    EXPECT_TRUE(FormMain->close());
    ASSERT_EQ(Questions.size(), 2) << Questions.join(u'\n').toStdString();
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("could not be read when the program started")));
    EXPECT_EQ(Questions[1], Questions[0]);
    EXPECT_EQ(CourseSnapshot::Take(CourseDir).DifferencesFrom(before), "");
    EXPECT_TRUE(State->OptionsDirty);
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileOptionsFileTest, ::testing::ValuesIn(Hostiles),
                         [](const auto& info) { return std::string(info.param.Name); });

class OptionsFileTestBase : public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "voice.mp3"));
        WriteFile("qvl2/english/01.txt", "Lesson one\r\n");
    }

    void Ok(int32_t endMs)
    {
        FormSet->SetVoiceFileText("voice.mp3");
        State->MarkEnd = endMs;
        Guarded([this] { FormSet->BitBtn4Click(); });
    }
};

using ConsentTest = OptionsFileTestBase;

TEST_F(ConsentTest, AYesWritesOverAnUnreadableFileOrThroughADanglingLink)
{
    for (const char* name : {"NoReadPermission", "DanglingLink"}) {
        SCOPED_TRACE(name);
        fs::remove(CoursePath("prjqvl.ini"));
        fs::remove_all(CoursePath("shared"));
        fs::create_directory(CoursePath("shared"));
        for (const Hostile& h : Hostiles) {
            if (std::string(h.Name) == name) {
                ASSERT_NO_FATAL_FAILURE(h.Make(CoursePath("prjqvl.ini")));
            }
        }
        FormSet.reset();
        FormMain.reset();
        Boxes.clear();
        Questions.clear();
        ASSERT_NO_FATAL_FAILURE(Start());
        Ok(1200);
        QuestionAnswer = true;
        EXPECT_TRUE(FormMain->close());
        EXPECT_EQ(Questions.size(), 1);
        const std::string expected = "1,0,voice.mp3,0,1200,Lesson one\r\n";
        if (std::string(name) == "DanglingLink") {
            EXPECT_TRUE(fs::is_symlink(CoursePath("prjqvl.ini")));
            EXPECT_EQ(ReadFile("shared/gone"), expected);
        } else {
            ASSERT_EQ(::chmod(CoursePath("prjqvl.ini").c_str(), 0600), 0);
            EXPECT_EQ(ReadFile("prjqvl.ini"), expected);
        }
    }
}

using LinkedFilesTest = OptionsFileTestBase;

// A course whose options file and texts are links to shared copies keeps the links; the
// copies get what is saved.
TEST_F(LinkedFilesTest, SavesWriteTheSharedCopiesAndTheLinksStayLinks)
{
    WriteFile("shared/prjqvl.ini", "1,0,voice.mp3,500,1500,Lesson one\r\n");
    WriteFile("shared/01.txt", "Lesson one\r\n");
    fs::remove(CoursePath("qvl2/english/01.txt"));
    ASSERT_EQ(::symlink("shared/prjqvl.ini", CoursePath("prjqvl.ini").c_str()), 0);
    ASSERT_EQ(::symlink("../../shared/01.txt", CoursePath("qvl2/english/01.txt").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();

    FormMain->Memo1->SetText("Lesson one\r\nMore.");
    Guarded([this] { FormSet->Button1Click(); });
    Ok(1600);
    EXPECT_TRUE(FormMain->close()) << (Boxes + Questions).join(u'\n').toStdString();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();

    const CourseSnapshot after = CourseSnapshot::Take(CourseDir);
    EXPECT_EQ(after.Entries().at("prjqvl.ini").Bytes, "link to shared/prjqvl.ini");
    EXPECT_EQ(after.Entries().at("qvl2/english/01.txt").Bytes, "link to ../../shared/01.txt");
    EXPECT_EQ(ReadFile("shared/prjqvl.ini"), "1,0,voice.mp3,500,1600,Lesson one\r\n");
    EXPECT_EQ(ReadFile("shared/01.txt"), "Lesson one\r\nMore.");
}

// Links out of the course (an archive from the net keeps its links): read as any file,
// written only when the learner agrees, asked once per link for the run; a "No" keeps
// the edit unsaved and the file outside as it was.
TEST_F(LinkedFilesTest, ASaveThroughALinkOutOfTheCourseAsksFirst)
{
    const std::string outside = CourseDir + "-outside";
    fs::create_directory(outside);
    const auto cleanup = qScopeGuard([&] { fs::remove_all(outside); });
    std::ofstream(outside + "/english.txt", std::ios::binary) << "Lesson one\r\n";
    std::ofstream(outside + "/chinese.txt", std::ios::binary) << "Chinese\r\n";
    std::ofstream(outside + "/prjqvl.ini", std::ios::binary) << "1,0,voice.mp3,500,1500,Lesson one\r\n";
    fs::remove(CoursePath("qvl2/english/01.txt"));
    fs::create_directories(CoursePath("qvl2/chinese"));
    ASSERT_EQ(::symlink((outside + "/english.txt").c_str(), CoursePath("qvl2/english/01.txt").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/chinese.txt").c_str(), CoursePath("qvl2/chinese/01.txt").c_str()), 0);
    ASSERT_EQ(::symlink(("../" + fs::path(outside).filename().string() + "/prjqvl.ini").c_str(),
                        CoursePath("prjqvl.ini").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(FormMain->Memo1->toPlainText(), QStringLiteral("Lesson one\n"));
    const auto readOutside = [&](const char* name) {
        std::ifstream in(outside + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // No: the save fails, saying why, and is not asked again.
    FormMain->Memo1->SetText("Lesson one\r\nMore.");
    FormMain->Memo1->SetModified(true);
    QuestionAnswer = false;
    for (int press = 0; press < 2; ++press)
        Guarded([this] { FormSet->Button1Click(); });
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.front().contains(QString::fromStdString(outside + "/english.txt")))
        << Questions.front().toStdString();
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_TRUE(Boxes.front().contains(QStringLiteral("outside the course folder"))) << Boxes.front().toStdString();
    EXPECT_EQ(readOutside("english.txt"), "Lesson one\r\n");
    EXPECT_TRUE(FormMain->Memo1->Modified());

    // The lesson table behind a link out of the course: the same.
    Ok(1600);
    Guarded([this] { FormSet->Button8Click(); });
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(readOutside("prjqvl.ini"), "1,0,voice.mp3,500,1500,Lesson one\r\n");
    EXPECT_TRUE(State->OptionsDirty);

    // Yes: written through the link, which stays a link.
    QuestionAnswer = true;
    FormMain->Memo2->SetText("Chinese\r\nMore.");
    FormMain->Memo2->SetModified(true);
    Guarded([this] { FormSet->Button2Click(); });
    EXPECT_EQ(Questions.size(), 3);
    EXPECT_EQ(readOutside("chinese.txt"), "Chinese\r\nMore.");
    EXPECT_TRUE(fs::is_symlink(CoursePath("qvl2/chinese/01.txt")));
}

// Two programs open on one course: each close keeps what the other stored.
using TwoProgramsTest = OptionsFileTestBase;

TEST_F(TwoProgramsTest, EachWriteKeepsTheOthersRecordsAndAClashKeepsTheLoserInTheBackup)
{
    const std::string original = "1,0,voice.mp3,500,1500,Lesson one\r\n"
                                 "1,1,voice.mp3,1500,2500,Lesson two\r\n";
    WriteFile("prjqvl.ini", original);
    ASSERT_NO_FATAL_FAILURE(Start());
    ProgramState other(CourseDir);
    ASSERT_TRUE(other.Options.Load(other.Table).Ok());

    // The other program stores new marks for both lessons and writes first.
    other.Table.At(1, 0).EndMs = 1700;
    other.Table.At(1, 1).EndMs = 2700;
    other.OptionsDirty = true;
    ASSERT_TRUE(SaveOptions(other));
    const std::string othersFile = ReadFile("prjqvl.ini");

    // This one stores the first lesson's marks too and closes last: its record wins,
    // the other's second lesson stays, and the other's first lesson is in the backup.
    Ok(1600);
    EXPECT_TRUE(FormMain->close());
    const std::string merged = "1,0,voice.mp3,500,1600,Lesson one\r\n"
                               "1,1,voice.mp3,1500,2700,Lesson two\r\n";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    const CourseSnapshot after = CourseSnapshot::Take(CourseDir);
    EXPECT_EQ(after.Entries().at("prjqvl.ini").Bytes, merged);
    EXPECT_EQ(after.Entries().at("prjqvl.ini.bak").Bytes, othersFile);
    EXPECT_EQ(State->Table.At(1, 1).EndMs, 2700);

    // Without a clash nothing goes to the backup: the other program's next write merges
    // this one's records in.
    fs::remove(CoursePath("prjqvl.ini.bak"));
    other.Table.At(1, 1).StartMs = 1400;
    ASSERT_TRUE(SaveOptions(other));
    EXPECT_EQ(ReadFile("prjqvl.ini"), "1,0,voice.mp3,500,1600,Lesson one\r\n"
                                      "1,1,voice.mp3,1400,2700,Lesson two\r\n");
    EXPECT_FALSE(FileExists("prjqvl.ini.bak"));
}

// A lesson text that is there but is no readable regular file is an open error: the
// pane stays empty and the stored title is left alone.
class HostileTextTest : public AppFixture, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileTextTest, IsAnOpenErrorAndTheTitleIsLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "voice.mp3"));
    WriteFile("prjqvl.ini", "1,0,voice.mp3,500,1500,Stored title\r\n");
    fs::create_directories(CoursePath("qvl2/english"));
    fs::create_directories(CoursePath("shared"));
    ASSERT_NO_FATAL_FAILURE(GetParam().Make(CoursePath("qvl2/english/01.txt")));
    const CourseSnapshot before = CourseSnapshot::Take(CourseDir);

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Cannot open file \"%1\". %2.")
                                     .arg(QString::fromStdString(CoursePath("qvl2/english/01.txt")),
                                          GetParam().Why)});
    EXPECT_EQ(FormMain->Memo1->Text(), "");
    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), "Stored title");
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(FormMain->close());
    EXPECT_EQ(CourseSnapshot::Take(CourseDir).DifferencesFrom(before), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileTextTest, ::testing::ValuesIn(Hostiles),
                         [](const auto& info) { return std::string(info.param.Name); });

// Files larger than any real one of their kind are refused before they are read.
TEST_F(OptionsFileTestBase, OversizedOptionsFileAndTextAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(MakeSparse(CoursePath("prjqvl.ini"), (off_t{16} << 20) + 1));
    fs::remove(CoursePath("qvl2/english/01.txt"));
    ASSERT_NO_FATAL_FAILURE(MakeSparse(CoursePath("qvl2/english/01.txt"), (off_t{64} << 20) + 1));
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString why = QStringLiteral("It is larger than %1 MB, more than any file of its kind.");
    EXPECT_EQ(Boxes, (QStringList{QStringLiteral("Cannot open file \"%1\". ")
                                          .arg(QString::fromStdString(CoursePath("prjqvl.ini"))) +
                                      why.arg(16),
                                  QStringLiteral("Cannot open file \"%1\". ")
                                          .arg(QString::fromStdString(
                                              CoursePath("qvl2/english/01.txt"))) +
                                      why.arg(64)}));
    EXPECT_TRUE(FormMain->Memo1->Text().empty());
}

TEST_F(OptionsFileTestBase, AVoiceFileThatIsAFifoDoesNotBlockTheOpen)
{
    fs::remove(CoursePath("voice.mp3"));
    ASSERT_EQ(::mkfifo(CoursePath("voice.mp3").c_str(), 0644), 0);
    WriteFile("prjqvl.ini", "1,0,voice.mp3,500,1500,Lesson one\r\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(Boxes.size(), 1) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Boxes.front().contains(QStringLiteral("not an MP3 file"))) << Boxes.front().toStdString();
}

// A Ctrl-Z at the end of an English first line never reaches the stored title, so the
// next start reads every record.
TEST_F(OptionsFileTestBase, ACtrlZInAFirstLineDoesNotCutTheCourseShort)
{
    std::string options;
    for (int slot = 0; slot < 9; ++slot)
        options += "1," + std::to_string(slot) + ",voice.mp3,0,1000,Title " + std::to_string(slot) + "\r\n";
    WriteFile("prjqvl.ini", options);
    WriteFile("qvl2/english/05.txt", "Fifth\x1A\r\nThe text.\r\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    UserSelectLesson(4);
    EXPECT_EQ(State->Table.At(1, 4).Title.Str(), "Fifth");
    EXPECT_TRUE(FormMain->close());

    LessonTable read;
    OptionsFile again(CourseDir);
    const OptionsLoadReport report = again.Load(read);
    EXPECT_TRUE(report.Ok()) << report.Message();
    int records = 0;
    for (int slot = 0; slot < SlotCount; ++slot)
        records += read.At(1, slot).VoiceFile.Empty() ? 0 : 1;
    EXPECT_EQ(records, 9);
    EXPECT_EQ(read.At(1, 4).Title.Str(), "Fifth");
    EXPECT_EQ(read.At(1, 8).Title.Str(), "Title 8");
}

// What the reader leaves out of the table is said at start-up and kept in the backup
// before the first write drops it: lines past a Ctrl-Z (here inside a title) and lines
// whose lesson a later line gives again.
TEST_F(OptionsFileTestBase, WhatTheReaderLeavesOutIsReportedAndKeptBeforeAWriteDropsIt)
{
    std::string lines;
    for (int slot = 0; slot < 5; ++slot)
        lines += "1," + std::to_string(slot) + ",voice.mp3,0,1000,Title " + std::to_string(slot) + "\r\n";
    std::string duplicates = lines;
    for (int i = 0; i < 100000; ++i)
        duplicates += "1,2,voice.mp3,0,1000,Title " + std::to_string(i) + "\r\n";
    // What an earlier run kept: a later backup moves it aside.
    const std::string earlier = "1,7,voice.mp3,0,1000,Only in the earlier backup\r\n";
    const struct {
        const char* Name;
        std::string Bytes;
        QString Reported; // the box's second line
        int Records;      // what the table holds
    } cases[] = {
        {"Ctrl-Z in a title", "1,0,voice.mp3,0,1000,Title 0\r\n1,1,voice.mp3,0,1000,Ti\x1Atle 1\r\n" + lines.substr(60),
         QStringLiteral("Line 2: a Ctrl-Z byte ends the file here; the rest of it was not read"), 2},
        {"duplicates", duplicates,
         QStringLiteral("Line 3: book 1, slot 2 is given again on line 6, which counts"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FormSet.reset();
        FormMain.reset();
        Boxes.clear();
        fs::remove(CoursePath("prjqvl.ini.bak.1"));
        WriteFile("prjqvl.ini.bak", earlier);
        WriteFile("prjqvl.ini", c.Bytes);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_EQ(Boxes.size(), 1);
        const QStringList box = Boxes.front().split(u'\n');
        ASSERT_GE(box.size(), 2);
        EXPECT_EQ(box[1].endsWith(u'.') ? box[1].chopped(1) : box[1], c.Reported);
        int records = 0;
        for (int slot = 0; slot < SlotCount; ++slot)
            records += State->Table.At(1, slot).VoiceFile.Empty() ? 0 : 1;
        EXPECT_EQ(records, c.Records);
        Ok(1200);
        EXPECT_TRUE(FormMain->close());
        EXPECT_EQ(ReadFile("prjqvl.ini.bak"), c.Bytes);
        EXPECT_EQ(ReadFile("prjqvl.ini.bak.1"), earlier);
    }
}

// Notepad's "Unicode": the title is the line in the code page, never UTF-16.
TEST_F(OptionsFileTestBase, AUtf16TextGivesACodePageTitle)
{
    WriteFile("qvl2/english/01.txt",
              EncodeText(QString::fromUtf8("第一课 One\r\nThe text.\r\n"), TextEncoding::Utf16Le));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(FormMain->Memo1->toPlainText(), QString::fromUtf8("第一课 One\nThe text.\n"));
    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), "\xB5\xDA\xD2\xBB\xBF\xCE One");
}

// The box of a broken options file stays small however broken the file is.
TEST_F(OptionsFileTestBase, HugeNumbersOfBadLinesAndHugeFieldsMakeASmallBox)
{
    std::string options = "1,0,voice.mp3," + std::string(1 << 20, '7') + "x,1500,Lesson one\r\n";
    for (int i = 0; i < 100000; ++i)
        options += "bad\r\n";
    WriteFile("prjqvl.ini", options);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_FALSE(Boxes.isEmpty());
    const QStringList lines = Boxes.front().split(u'\n');
    EXPECT_EQ(lines.size(), 1 + 20 + 1);
    for (const QString& line : lines)
        EXPECT_LT(line.size(), 200) << line.left(300).toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Line 1: '") + QString(40, u'7') + QChar(0x2026) +
                            QStringLiteral("' is not a valid integer value"));
    EXPECT_EQ(lines.back(), QStringLiteral("and 99981 more."));
}

// A voice-file name with a NUL byte: the whole error shows, the NUL escaped.
TEST_F(OptionsFileTestBase, AnErrorTextWithANulShowsWhole)
{
    WriteFile("prjqvl.ini", std::string("1,0,a\0b.mp3,500,1500,Lesson one\r\n", 33));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_FALSE(Boxes.isEmpty());
    EXPECT_TRUE(Boxes.front().contains(QStringLiteral("a\\x00b.mp3\": no such file")))
        << Boxes.front().toStdString();
}

} // namespace
} // namespace qvl
