#include "AppFixture.h"

#include "ErrorGuard.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "TextPane.h"

#include <QCheckBox>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace qvl {
namespace {

namespace fs = std::filesystem;

const char* const Voice = "cbr-44k-mono.mp3"; // 3 s, about 8 KB a second

// What happens to the voice file on disk while the program plays it.
struct VoiceFault {
    const char* Name;
    void (*Apply)(const std::string& path);
    bool Reopens; // the next open of the file still succeeds
};

std::ostream& operator<<(std::ostream& out, const VoiceFault& f) { return out << f.Name; }

void Delete(const std::string& path) { fs::remove(path); }
void CutToOneSecond(const std::string& path) { fs::resize_file(path, 8000); }
void CutToNothing(const std::string& path) { fs::resize_file(path, 0); }
// In place, through the same inode the player reads, as a copy over the file would.
void OverwriteWithText(const std::string& path)
{
    const auto size = fs::file_size(path);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::string line = "Not a voice file at all.\r\n";
    for (std::uintmax_t done = 0; done < size; done += line.size())
        out.write(line.data(), std::streamsize(std::min<std::uintmax_t>(line.size(), size - done)));
    ASSERT_TRUE(out.good());
}

class VoiceFaultTest : public AppFixture, public ::testing::WithParamInterface<VoiceFault> {
protected:
    // The supervisor's ticks, with the position checked after each one.
    void RunChecked(int32_t ms)
    {
        for (int32_t done = 0; done < ms; done += 50) {
            Advance(50);
            Tick();
            if (Player->IsOpen()) {
                const int32_t position = Player->Position();
                ASSERT_GE(position, 0) << "at " << done << " ms";
                ASSERT_LE(position, Player->Length()) << "at " << done << " ms";
            }
        }
    }
};

TEST_P(VoiceFaultTest, PlaybackGoesOnOrStopsCleanlyAndTheNextOpenTellsTheTruth)
{
    const VoiceFault& fault = GetParam();
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice, "voice.mp3"));
    WriteOptions({"1,0,voice.mp3,200,2800,Lesson one", "1,1,voice.mp3,0,0,Lesson two"});
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    const int32_t length = Player->Length();
    ASSERT_EQ(length, 3000);
    // At the end mark, or at an end that came early, the lesson plays again from the file
    // that is open, so nothing opens it anew until the user selects a lesson.
    FormMain->CheckBox1->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(RunChecked(500));
    ASSERT_EQ(Player->Mode(), PlayerMode::Playing);
    const int32_t before = Player->Position();

    fault.Apply(CoursePath("voice.mp3"));

    ASSERT_NO_FATAL_FAILURE(RunChecked(300));
    if (fault.Apply == &Delete) {
        EXPECT_GT(Player->Position(), before) << "a deleted file is still there for who holds it open";
    }
    // A seek with the study window's slider, into what may be gone now.
    FormMain->TrackBar1->SetPosition(40);
    ASSERT_NO_FATAL_FAILURE(RunChecked(300));
    ASSERT_NO_FATAL_FAILURE(RunChecked(3500));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    ASSERT_TRUE(Player->IsOpen());
    EXPECT_EQ(Player->Length(), length);

    // Selecting the lesson again opens the file as it is now.
    UserSelectLesson(1);
    UserSelectLesson(0);
    EXPECT_EQ(Player->IsOpen(), fault.Reopens);
    if (fault.Reopens) {
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        EXPECT_GT(Player->Length(), 0);
        EXPECT_LT(Player->Length(), length);
    } else {
        ASSERT_EQ(Boxes.size(), 2) << "one box for each selection";
        EXPECT_TRUE(Boxes.front().startsWith(QStringLiteral("Cannot open voice file")))
            << Boxes.front().toStdString();
    }
    const qsizetype boxes = Boxes.size();
    ASSERT_NO_FATAL_FAILURE(RunChecked(1000));
    EXPECT_EQ(Boxes.size(), boxes) << "the supervisor rests while nothing is open";
}

INSTANTIATE_TEST_SUITE_P(Faults, VoiceFaultTest,
                         ::testing::Values(VoiceFault{"Deleted", &Delete, false},
                                           VoiceFault{"CutToOneSecond", &CutToOneSecond, true},
                                           VoiceFault{"CutToNothing", &CutToNothing, false},
                                           VoiceFault{"OverwrittenWithText", &OverwriteWithText, false}),
                         [](const ::testing::TestParamInfo<VoiceFault>& info) {
                             return std::string(info.param.Name);
                         });

// A voice file copied over in place while its frames are walked for the lesson chosen:
// the open fails with its box, and the program goes on with the edit the automatic save
// took before it.
TEST_F(AppFixture, AVoiceFileThatShrinksWhileItOpensIsAnOpenErrorAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice, "voice.mp3"));
    WriteOptions({"1,0,voice.mp3,200,2800,Lesson one", "1,1,book2.mp3,0,5000,Lesson two"});
    WriteFile("qvl2/english/01.txt", "Lesson one\r\n");
    WriteFile("qvl2/english/02.txt", "Lesson two\r\n");
    // A gigabyte that takes no room: its walk lasts far longer than the wait below.
    const int fd = ::open(CoursePath("book2.mp3").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    FormSet->CheckBox1->setChecked(true); // "Auto"
    FormMain->Memo1->SetText("Lesson one\r\nEdited.");
    FormMain->Memo1->SetModified(true);

    std::thread shrink([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        (void)::ftruncate(fd, 0);
    });
    UserSelectLesson(1);
    shrink.join();
    ::close(fd);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes.front(), QStringLiteral("Cannot open voice file \"%1\": it changed while it was read.")
                                 .arg(QString::fromStdString(CoursePath("book2.mp3"))));
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "Lesson one\r\nEdited.");
    UserSelectLesson(0);
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(FormMain->close());
}

} // namespace
} // namespace qvl
