#include "AppFixture.h"

#include "ErrorGuard.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QTest>

#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QVL_ADDRESS_SANITIZER 1
#endif

#ifdef QVL_ADDRESS_SANITIZER
// The sanitizer runtime's own interface; GCC does not install its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qvl {
namespace {

// Bytes the process holds. AddressSanitizer keeps freed memory in quarantine, so there
// its count of live heap bytes tells what resident size cannot.
std::size_t MemoryInUse()
{
#ifdef QVL_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0;
    std::size_t resident = 0;
    statm >> total >> resident;
    EXPECT_TRUE(statm.good()) << "no /proc/self/statm";
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
#endif
}

constexpr int Lessons = 12;
constexpr int Selections = 2000;
constexpr int WarmUp = 100;
constexpr std::size_t GrowthBound = 8u << 20;

class SoakTest : public AppFixture {
protected:
    void WriteCourse()
    {
        ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "one.mp3"));
        ASSERT_NO_FATAL_FAILURE(CopyVoice("vbr-44k-stereo.mp3", "two.mp3"));
        std::vector<std::string> options;
        for (int slot = 0; slot < Lessons; ++slot) {
            const int start = 100 * slot;
            options.push_back("1," + std::to_string(slot) + "," + (slot % 2 ? "two.mp3" : "one.mp3") + "," +
                              std::to_string(start) + "," + std::to_string(start + 700) + ",Lesson " +
                              std::to_string(slot + 1));
            const std::string number = (slot < 9 ? "0" : "") + std::to_string(slot + 1);
            WriteFile("qvl2/english/" + number + ".txt",
                      "Lesson " + std::to_string(slot + 1) + "\r\nA line that runs\r\non here.\r\n");
            WriteFile("qvl2/chinese/" + number + ".txt", "\xB5\xDA\xD2\xBB\r\n\xBF\xCE\r\n  \xD0\xC2\r\n");
        }
        WriteOptions(options);
    }

    // The position must always lie within the open file.
    void CheckPosition(int selection)
    {
        ASSERT_TRUE(Player->IsOpen()) << "selection " << selection;
        ASSERT_GE(Player->Position(), 0) << "selection " << selection;
        ASSERT_LE(Player->Position(), Player->Length()) << "selection " << selection;
    }

    // One round of what a learner does with a lesson: select it, listen, loop a span,
    // pause, seek, let it repeat or run on to the next one; now and then edit a text.
    void UseLesson(int i)
    {
        switch (i % 4) {
        case 0:
            UserSelectLesson(i % Lessons);
            break;
        case 1:
            Guarded([this] { FormMain->Button8Click(); });
            break;
        case 2:
            Guarded([this] { FormMain->Button6Click(); });
            break;
        default:
            UserSelectLesson((i * 7) % Lessons);
            break;
        }
        RunFor(100);
        Guarded([this] { FormMain->Button3Click(); });
        RunFor(150);
        Guarded([this] { FormMain->Button4Click(); });
        Guarded([this] { FormMain->BitBtn1Click(); });
        RunFor(200);
        Guarded([this] { FormMain->BitBtn1Click(); });
        Guarded([this] { FormMain->Button7Click(); });
        RunFor(50);
        Guarded([this] { FormMain->Button7Click(); });
        FormMain->TrackBar1->SetPosition(i % 12);
        FormSet->TrackBar1->SetPosition(i % 50);
        FormMain->CheckBox1->setChecked(i % 3 == 0);
        RunFor(800);
        if (i % 10 == 0) {
            FormMain->Memo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(FormMain->Memo1, QStringLiteral("x"));
        }
    }
};

TEST_F(SoakTest, ThousandsOfSelectionsLoopsAndSeeksKeepMemoryFlat)
{
    ASSERT_NO_FATAL_FAILURE(WriteCourse());
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    FormMain->CheckAMET->setChecked(true);
    FormSet->CheckBox1->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(Start());

    std::size_t afterWarmUp = 0;
    for (int i = 0; i < Selections; ++i) {
        if (i == WarmUp)
            afterWarmUp = MemoryInUse();
        ASSERT_NO_FATAL_FAILURE(UseLesson(i));
        ASSERT_NO_FATAL_FAILURE(CheckPosition(i));
    }
    const std::size_t atEnd = MemoryInUse();
    RecordProperty("BytesAfterWarmUp", std::to_string(afterWarmUp));
    RecordProperty("BytesAtEnd", std::to_string(atEnd));

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_LT(atEnd, afterWarmUp + GrowthBound)
        << "from " << afterWarmUp << " bytes after " << WarmUp << " selections to " << atEnd;
    // The edits were saved as the lessons changed, each to its own lesson's file.
    const std::string first = ReadFile("qvl2/english/01.txt");
    EXPECT_EQ(first.substr(0, 10), "Lesson 1\r\n") << first;
    EXPECT_NE(first.find("A line that runs on here.\r\nx"), std::string::npos) << first;
}

} // namespace
} // namespace qvl
