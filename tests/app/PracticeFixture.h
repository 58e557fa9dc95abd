#pragma once
#include "AppFixture.h"

#include "../platform/audio/AudioTestSupport.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "ProgramState.h"
#include "VoiceLevels.h"

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvl {

// The program on a long first lesson of the second book with a short second one, the
// study window active so that keys go where the focus is. The lesson's levels are the
// test's own (the program's analysis is not running); with FrameNumbers the voice file
// is one whose every sample tells which frame of the file it is.
class PracticeFixture : public AppFixture {
  protected:
    bool FrameNumbers = false;
    static constexpr int Rate = 44100;
    static constexpr int64_t FrameNumberLength = 20 * Rate;

    void CreatePracticeWindows() {
        State = std::make_unique<ProgramState>(CourseDir);
        Sink = std::make_shared<ManualClockSink>();
        FrameReaderFactory readers;
        if (FrameNumbers) {
            readers = [](const std::string&) {
                return std::make_unique<test::FrameNumberReader>(FrameNumberLength, Rate);
            };
        }
        Player = std::make_unique<MediaPlayer>(Sink, readers);
        FormMain = std::make_unique<TFormMain>(*State, *Player);
        FormSet = std::make_unique<TFormSet>(*State, *Player, *FormMain);
        FormMain->SetFormSet(FormSet.get());
        FormMain->Timer1->stop();
    }

    static constexpr const char* VoiceFixture = "cbr-44k-mono-untagged.mp3";
    static constexpr int VoiceCopies = 6; // about 18 s
    static constexpr int32_t FirstStart = 1000;
    static constexpr int32_t FirstEnd = 15000;
    static constexpr int32_t SecondStart = 15000;
    static constexpr int32_t SecondEnd = 17000;

    void StartOnLessons() {
        ASSERT_NO_FATAL_FAILURE(CopyVoice(VoiceFixture, "voice.mp3", VoiceCopies));
        WriteOptions({
            "1,0,voice.mp3," + std::to_string(FirstStart) + "," + std::to_string(FirstEnd) + ",",
            "1,1,voice.mp3," + std::to_string(SecondStart) + "," + std::to_string(SecondEnd) + ",",
        });
        ASSERT_NO_FATAL_FAILURE(StartActive());
        ASSERT_TRUE(Player->IsOpen());
        ASSERT_GE(Player->Length(), SecondEnd) << "the voice fixture is too short";
        ASSERT_EQ(Player->Position(), FirstStart);
    }

    // Speech in the first lesson, and one sentence's worth in the second.
    static std::vector<std::pair<int32_t, int32_t>> Speech() {
        return {{2000, 4000}, {5000, 6800}, {7500, 10000}, {11000, 13500}, {15300, 16500}};
    }
    // Their sentences reach 150 ms into the pauses around them.
    static constexpr int32_t Sentence0 = 1850, Sentence1 = 4850, Sentence2 = 7350,
                             Sentence3 = 10850, Sentence3End = 13650;

    // The 10 ms levels of a voice file holding speech in these stretches, faint noise
    // elsewhere.
    static std::shared_ptr<const VoiceLevels>
    LevelsOf(const std::vector<std::pair<int32_t, int32_t>>& speech, int32_t lengthMs) {
        auto levels = std::make_shared<VoiceLevels>();
        levels->SampleRate = 44100;
        levels->Frames = int64_t{lengthMs} * 441 / 10;
        levels->Rms10ms.assign(static_cast<std::size_t>(lengthMs / 10), 0.0005F);
        for (const auto& [from, to] : speech) {
            for (int32_t t = from; t < to; t += 10) {
                levels->Rms10ms[static_cast<std::size_t>(t / 10)] =
                    (t / 10) % 7 == 0 ? 0.12F : 0.2F;
            }
        }
        return levels;
    }

    void GiveLevels() { FormMain->Practice->Controller().SetVoiceLevels(LevelsOf(Speech(), Player->Length())); }

    void PlayAt(int32_t ms) {
        Player->SetStartPos(ms);
        Player->Play();
    }

    void StartActive() {
        if (!FormMain) {
            CreatePracticeWindows();
        }
        ASSERT_NO_FATAL_FAILURE(Start());
        FormMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain.get()));
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    }

    // Gives the focus to a control of the study window and presses a key there.
    void PressAt(QWidget* where, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        where->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), where) << "the focus did not go there";
        QTest::keyClick(where, static_cast<Qt::Key>(key), modifiers);
    }
};

} // namespace qvl
