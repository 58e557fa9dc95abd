#include "ModelPitch.h"
#include "PitchCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace qvl {
namespace {

TEST(ModelPitchTest, ASentencesPitchIsTrackedOnceThenReadFromTheCacheUntilTheFileChanges) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("qvl-model-pitch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string voice = (dir / "voice.mp3").string();
    const std::string cache = (dir / "cache").string();
    // Silence, then a second at 220 Hz, made by sox as the demo course's tools are.
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 '" + voice +
                           "' synth 0.5 sine 220 vol 0 : synth 1 sine 220 vol 0.5 2>/dev/null")
                              .c_str()),
              0);
    const MsSpan sentence{300, 1300};

    const PitchTrack pitch = ModelPitch(voice, sentence, cache);
    ASSERT_EQ(pitch.Semitones.size(), 100U);
    for (std::size_t i = 0; i < 100; ++i) {
        const bool tone = i >= 28; // the encoder may delay the tone by about 25 ms
        const bool silence = i <= 17;
        if (tone) {
            ASSERT_TRUE(IsVoiced(pitch.Semitones[i])) << "frame " << i;
            EXPECT_NEAR(SemitonesToHz(pitch.Semitones[i]), 220.0, 2.2) << "frame " << i;
        } else if (silence) {
            EXPECT_FALSE(IsVoiced(pitch.Semitones[i])) << "frame " << i;
        }
    }

    // What the cache holds is what comes back: nothing is decoded again.
    const std::optional<VoiceFileKey> key = KeyOfFile(voice);
    ASSERT_TRUE(key);
    const PitchCache entries(cache);
    ASSERT_EQ(entries.Load(*key, sentence), pitch);
    EXPECT_FALSE(entries.Load(*key, {300, 1200})) << "another sentence has an entry of its own";
    PitchTrack marked = pitch;
    marked.Semitones[0] = 12.0F;
    ASSERT_TRUE(entries.Store(*key, sentence, marked));
    EXPECT_EQ(ModelPitch(voice, sentence, cache), marked);

    // The voice file changed: its entry is stale and the pitch is tracked again.
    fs::last_write_time(voice, fs::last_write_time(voice) + std::chrono::seconds(5));
    EXPECT_EQ(ModelPitch(voice, sentence, cache), pitch);
    EXPECT_EQ(ModelPitch(voice, sentence, ""), pitch) << "no cache folder: tracked every time";
    fs::remove_all(dir);
}

} // namespace
} // namespace qvl
