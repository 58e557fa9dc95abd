#pragma once
#include "AppFixture.h"

#include "MediaPlayer.h"

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// The program on a long first lesson of the second book with a short second one, the
// study window active so that keys go where the focus is.
class PracticeFixture : public AppFixture {
  protected:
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

    void StartActive() {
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
