#include "LessonAlign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

// A recording made of lessons, each a list of sentence lengths with its own pauses.
struct SpokenLesson {
    std::vector<int32_t> Sentences; // ms of speech each
    int32_t PauseMs = 500;          // between its sentences
    // Pauses that differ from PauseMs: after sentence i (0-based), this long.
    std::vector<std::pair<std::size_t, int32_t>> LongPauses = {};
};

struct Recording {
    std::vector<MsSpan> Runs;
    int32_t FileMs = 0;
    // Each lesson's speech, as the runs it was made of.
    std::vector<MsSpan> LessonSpeech;
};

Recording Speak(const std::vector<SpokenLesson>& lessons, int32_t lessonGapMs,
                int32_t leadMs = 1000) {
    Recording rec;
    int32_t pos = leadMs;
    for (std::size_t l = 0; l < lessons.size(); ++l) {
        if (l > 0) {
            pos += lessonGapMs;
        }
        const SpokenLesson& lesson = lessons[l];
        const int32_t start = pos;
        for (std::size_t s = 0; s < lesson.Sentences.size(); ++s) {
            if (s > 0) {
                int32_t pause = lesson.PauseMs;
                for (const auto& [after, ms] : lesson.LongPauses) {
                    if (after + 1 == s) {
                        pause = ms;
                    }
                }
                pos += pause;
            }
            rec.Runs.push_back({pos, pos + lesson.Sentences[s]});
            pos += lesson.Sentences[s];
        }
        rec.LessonSpeech.push_back({start, pos});
    }
    rec.FileMs = pos + 1000;
    return rec;
}

// Letters for a lesson read at 70 ms a letter, off by the factor a real text is.
int64_t LettersFor(const SpokenLesson& lesson, double factor) {
    int64_t speech = 0;
    for (int32_t s : lesson.Sentences) {
        speech += s;
    }
    return static_cast<int64_t>(double(speech) / 70.0 * factor);
}

const std::vector<double> TextFactors{1.0, 0.88, 1.12, 0.93, 1.07, 0.9, 1.1, 1.0};

// Six lessons of four to seven sentences of varied length.
std::vector<SpokenLesson> PlainLessons(int32_t pauseMs) {
    std::vector<SpokenLesson> lessons;
    const std::vector<int32_t> lengths{2100, 3400, 1800, 2600, 3900, 1500, 2900};
    for (std::size_t l = 0; l < 6; ++l) {
        SpokenLesson lesson;
        lesson.PauseMs = pauseMs;
        for (std::size_t s = 0; s < 4 + l % 4; ++s) {
            lesson.Sentences.push_back(lengths[(s + 2 * l) % lengths.size()]);
        }
        lessons.push_back(lesson);
    }
    return lessons;
}

std::vector<int64_t> LettersOf(const std::vector<SpokenLesson>& lessons) {
    std::vector<int64_t> letters;
    for (std::size_t l = 0; l < lessons.size(); ++l) {
        letters.push_back(LettersFor(lessons[l], TextFactors[l % TextFactors.size()]));
    }
    return letters;
}

// Every lesson index in expected, placed exactly on the speech given for it.
void ExpectPlaced(const std::vector<AlignedLesson>& got,
                  const std::vector<std::pair<std::size_t, MsSpan>>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("placed lesson " + std::to_string(i));
        EXPECT_EQ(got[i].Lesson, expected[i].first);
        EXPECT_EQ(got[i].SpeechStartMs, expected[i].second.StartMs);
        EXPECT_EQ(got[i].SpeechEndMs, expected[i].second.EndMs);
    }
}

std::vector<std::pair<std::size_t, MsSpan>> AllOf(const Recording& rec,
                                                  std::size_t firstIndex = 0) {
    std::vector<std::pair<std::size_t, MsSpan>> all;
    for (std::size_t l = 0; l < rec.LessonSpeech.size(); ++l) {
        all.emplace_back(firstIndex + l, rec.LessonSpeech[l]);
    }
    return all;
}

TEST(AlignLessons, PlacesEveryLessonOnItsSpeechAtAnySpeakingRate) {
    for (const double rate : {0.6, 1.0, 1.7}) {
        SCOPED_TRACE("speech time per letter x" + std::to_string(rate));
        std::vector<SpokenLesson> lessons = PlainLessons(500);
        std::vector<int64_t> letters = LettersOf(lessons);
        for (int64_t& l : letters) {
            l = static_cast<int64_t>(double(l) / rate);
        }
        const Recording rec = Speak(lessons, 1500);
        const std::vector<AlignedLesson> got = AlignLessons(rec.Runs, rec.FileMs, letters);
        ExpectPlaced(got, AllOf(rec));
        for (const AlignedLesson& lesson : got) {
            EXPECT_GT(lesson.Sure, 0.5) << "lesson " << lesson.Lesson;
        }
    }
}

TEST(AlignLessons, TitleReadThenALongPauseStaysWithItsLesson) {
    // "Lesson 5. My family." then a pause twice a sentence pause, then the text.
    std::vector<SpokenLesson> lessons = PlainLessons(400);
    for (SpokenLesson& lesson : lessons) {
        lesson.Sentences.insert(lesson.Sentences.begin(), 1300);
        lesson.LongPauses = {{0, 1100}};
    }
    const Recording rec = Speak(lessons, 2000);
    const std::vector<AlignedLesson> got = AlignLessons(rec.Runs, rec.FileMs, LettersOf(lessons));
    ExpectPlaced(got, AllOf(rec));
    // The title's pause inside each lesson makes its boundaries less clear-cut.
    for (const AlignedLesson& lesson : got) {
        EXPECT_LT(lesson.Sure, 1.0);
    }
}

TEST(AlignLessons, LessonMissingFromTheRecordingIsLeftOut) {
    std::vector<SpokenLesson> spoken = PlainLessons(500);
    std::vector<int64_t> letters = LettersOf(spoken);
    // The list has a lesson between the second and third that nobody recorded.
    letters.insert(letters.begin() + 2, 600);
    const Recording rec = Speak(spoken, 1500);
    std::vector<std::pair<std::size_t, MsSpan>> expected;
    for (std::size_t l = 0; l < spoken.size(); ++l) {
        expected.emplace_back(l < 2 ? l : l + 1, rec.LessonSpeech[l]);
    }
    ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, letters), expected);
}

TEST(AlignLessons, RecordingStartingMidLessonLeavesThatSpeechUnplaced) {
    std::vector<SpokenLesson> spoken = PlainLessons(500);
    // The tail of the lesson before the first one listed, from the file's very start.
    SpokenLesson tail;
    tail.Sentences = {2500, 1900, 3100};
    spoken.insert(spoken.begin(), tail);
    const Recording rec = Speak(spoken, 1500, 0);
    const std::vector<SpokenLesson> listed(spoken.begin() + 1, spoken.end());
    std::vector<std::pair<std::size_t, MsSpan>> expected;
    for (std::size_t l = 1; l < spoken.size(); ++l) {
        expected.emplace_back(l - 1, rec.LessonSpeech[l]);
    }
    ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, LettersOf(listed)), expected);
}

TEST(AlignLessons, PausesInsideALessonLongerThanBetweenLessons) {
    std::vector<SpokenLesson> lessons = PlainLessons(450);
    // Two lessons hold a pause longer than the 1.2 s between lessons.
    lessons[1].LongPauses = {{1, 2600}};
    lessons[4].LongPauses = {{2, 2000}, {0, 1800}};
    const Recording rec = Speak(lessons, 1200);
    const std::vector<AlignedLesson> got = AlignLessons(rec.Runs, rec.FileMs, LettersOf(lessons));
    ExpectPlaced(got, AllOf(rec));
    EXPECT_LT(got[1].Sure, got[0].Sure);
}

TEST(AlignLessons, ListLongerThanTheRecordingPlacesWhatItHolds) {
    std::vector<SpokenLesson> all = PlainLessons(500);
    const std::vector<SpokenLesson> recorded(all.begin(), all.begin() + 3);
    const Recording rec = Speak(recorded, 1500);
    ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, LettersOf(all)), AllOf(rec));
}

TEST(AlignLessons, RecordingLongerThanTheListPlacesTheListedOnesFirst) {
    // Two lessons are not two halves of one read slowly.
    const std::vector<SpokenLesson> all = PlainLessons(500);
    const std::vector<int64_t> letters = LettersOf(all);
    const Recording rec = Speak(all, 1500);
    const std::vector<int64_t> firstThree(letters.begin(), letters.begin() + 3);
    std::vector<std::pair<std::size_t, MsSpan>> expected = AllOf(rec);
    expected.resize(3);
    ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, firstThree), expected);
    // From the third on, with the first two claimed by the lesson table.
    const std::vector<int64_t> fromThird(letters.begin() + 2, letters.end());
    const std::vector<MsSpan> claimed{{rec.LessonSpeech[0].StartMs, rec.LessonSpeech[1].EndMs}};
    std::vector<std::pair<std::size_t, MsSpan>> rest;
    for (std::size_t l = 2; l < all.size(); ++l) {
        rest.emplace_back(l - 2, rec.LessonSpeech[l]);
    }
    ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, fromThird, claimed), rest);
}

TEST(AlignLessons, LessonWithoutTextIsNeverPlaced) {
    const std::vector<SpokenLesson> lessons = PlainLessons(500);
    std::vector<int64_t> letters = LettersOf(lessons);
    letters.push_back(0);
    const Recording rec = Speak(lessons, 1500);
    ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, letters), AllOf(rec));
}

TEST(AlignLessons, SpeechOfALessonWithoutTextStaysItsOwn) {
    // The lesson is recorded but its text cannot be read: the lessons after it keep
    // their own speech, none is pulled onto its place.
    const std::vector<SpokenLesson> spoken = PlainLessons(500);
    const Recording rec = Speak(spoken, 1500);
    for (const std::size_t unread : {std::size_t{0}, std::size_t{2}, std::size_t{4}}) {
        SCOPED_TRACE("no text for lesson " + std::to_string(unread));
        std::vector<int64_t> letters = LettersOf(spoken);
        letters[unread] = 0;
        std::vector<std::pair<std::size_t, MsSpan>> expected = AllOf(rec);
        expected.erase(expected.begin() + std::ptrdiff_t(unread));
        ExpectPlaced(AlignLessons(rec.Runs, rec.FileMs, letters), expected);
    }
}

TEST(AlignLessons, NothingToAlign) {
    EXPECT_TRUE(AlignLessons({}, 10000, {100, 200}).empty());
    EXPECT_TRUE(AlignLessons({{1000, 3000}}, 10000, {}).empty());
    EXPECT_TRUE(AlignLessons({{1000, 3000}}, 10000, {0, 0}).empty());
}

TEST(SpokenLetters, CountsLettersAndDigitsOnly) {
    EXPECT_EQ(SpokenLetters("Lesson 1  Good morning\r\n\r\nHow are you?"), 27);
    EXPECT_EQ(SpokenLetters(""), 0);
    EXPECT_EQ(SpokenLetters("\xc4\xe3\xba\xc3, ...!"), 0); // GBK bytes are no English
}

} // namespace
} // namespace qvl
