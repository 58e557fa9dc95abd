#include "SentenceAlign.h"
#include "SpeechLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

// A lesson read aloud: its sentences' syllables in the text, and how they were said.
struct Reading {
    const char* Name;
    std::vector<int> Syllables;
    std::vector<Piece> Pieces;
    // Where each sentence's speech lies, by text sentence; a sentence not read is absent.
    std::vector<std::pair<int, MsSpan>> Said;
};

// Every said sentence is found, in order, its boundaries in the pauses around its speech.
void ExpectInPauses(const std::vector<AlignedSentence>& got, const Reading& r, int32_t endMs) {
    ASSERT_EQ(got.size(), r.Said.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("sentence " + std::to_string(i));
        const MsSpan speech = r.Said[i].second;
        const int32_t earliest = i == 0 ? 0 : r.Said[i - 1].second.EndMs;
        const int32_t latest = i + 1 == got.size() ? endMs : r.Said[i + 1].second.StartMs;
        EXPECT_EQ(got[i].Text, r.Said[i].first);
        EXPECT_GE(got[i].Span.StartMs, earliest);
        EXPECT_LE(got[i].Span.StartMs, speech.StartMs);
        EXPECT_GE(got[i].Span.EndMs, speech.EndMs);
        EXPECT_LE(got[i].Span.EndMs, latest);
        EXPECT_TRUE(got[i].Sure);
        if (i > 0) {
            EXPECT_LE(got[i - 1].Span.EndMs, got[i].Span.StartMs);
        }
    }
}

// 160 ms a syllable and a little more for each sentence, give or take what real
// sentences vary by.
int32_t Said(int syllables, double factor = 1.0) {
    return static_cast<int32_t>((syllables + 2) * 160 * factor) / 10 * 10;
}

std::vector<Reading> Readings() {
    std::vector<Reading> readings;
    {
        // A comma's pause longer than every pause between sentences: the lengths decide.
        Reading r{"comma pause longer than the sentence pauses", {6, 12, 9, 14}, {}, {}};
        const int32_t s0 = Said(6), s1a = Said(5, 1.05), s1b = Said(7, 0.95), s2 = Said(9, 1.1),
                      s3 = Said(14, 0.92);
        r.Pieces = {Quiet(800), Talk(s0),  Quiet(300), Talk(s1a), Quiet(750), Talk(s1b),
                    Quiet(260), Talk(s2),  Quiet(320), Talk(s3),  Quiet(800)};
        int32_t at = 800;
        r.Said.push_back({0, {at, at + s0}});
        at += s0 + 300;
        r.Said.push_back({1, {at, at + s1a + 750 + s1b}});
        at += s1a + 750 + s1b + 260;
        r.Said.push_back({2, {at, at + s2}});
        at += s2 + 320;
        r.Said.push_back({3, {at, at + s3}});
        readings.push_back(r);
    }
    {
        // Pauses from 250 ms to a second, and a pause inside a sentence between them.
        Reading r{"natural pauses", {5, 8, 15, 6, 11, 9}, {}, {}};
        const int32_t pauses[] = {1000, 250, 480, 270, 640};
        const double factors[] = {1.1, 0.9, 1.0, 1.15, 0.88, 1.0};
        int32_t at = 600;
        r.Pieces.push_back(Quiet(600));
        for (std::size_t i = 0; i < r.Syllables.size(); ++i) {
            if (i > 0) {
                r.Pieces.push_back(Quiet(pauses[i - 1]));
                at += pauses[i - 1];
            }
            const int32_t ms = Said(r.Syllables[i], factors[i]);
            if (i == 2) {
                r.Pieces.push_back(Talk(ms / 2));
                r.Pieces.push_back(Quiet(400));
                r.Pieces.push_back(Talk(ms - ms / 2));
                r.Said.push_back({2, {at, at + ms + 400}});
                at += ms + 400;
            } else {
                r.Pieces.push_back(Talk(ms));
                r.Said.push_back({static_cast<int>(i), {at, at + ms}});
                at += ms;
            }
        }
        r.Pieces.push_back(Quiet(700));
        readings.push_back(r);
    }
    {
        // The reader left sentence 2 out.
        Reading r{"a sentence not read", {6, 10, 4, 8, 14}, {}, {}};
        const int32_t s[] = {Said(6), Said(10, 1.05), Said(8, 0.95), Said(14)};
        r.Pieces = {Quiet(700), Talk(s[0]), Quiet(500), Talk(s[1]), Quiet(450),
                    Talk(s[2]), Quiet(550), Talk(s[3]), Quiet(700)};
        int32_t at = 700;
        const int texts[] = {0, 1, 3, 4};
        const int32_t after[] = {500, 450, 550, 0};
        for (int i = 0; i < 4; ++i) {
            r.Said.push_back({texts[i], {at, at + s[i]}});
            at += s[i] + after[i];
        }
        readings.push_back(r);
    }
    return readings;
}

TEST(AlignSentences, EverySentenceOfTheTextLandsInThePausesAroundIt) {
    for (const Reading& r : Readings()) {
        SCOPED_TRACE(r.Name);
        for (const double noiseDb : {DigitalSilence, -40.0}) {
            SCOPED_TRACE(noiseDb);
            const std::vector<float> levels = Levels(r.Pieces, 0.0, noiseDb);
            const int32_t end = LengthOf(r.Pieces);
            ExpectInPauses(AlignSentences(levels, 0, end, r.Syllables), r, end);
        }
    }
}

TEST(AlignSentences, PausesAloneGetTheseWrong) {
    // What the text mends: without it, the comma splits a sentence and short pauses join two.
    const Reading r = Readings()[0];
    const std::vector<float> levels = Levels(r.Pieces);
    EXPECT_NE(FindSentences(levels, 0, LengthOf(r.Pieces)).size(), r.Said.size());
}

TEST(AlignSentences, TwoSentencesWithoutAPauseAreSplitAtTheQuietestPointNearTheirJunction) {
    const int32_t s0 = Said(7), s1 = Said(9), s2 = Said(12), s3 = Said(8);
    const std::vector<int> syllables{7, 9, 12, 8};
    struct Case {
        const char* Name;
        Piece Between; // what lies between sentences 1 and 2
        int32_t Within; // the split lies this near the junction
    };
    const Case cases[] = {
        {"a breath too short for a pause", Quiet(120), 60},
        {"straight on", Talk(0), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Piece> pieces{Quiet(700), Talk(s0), Quiet(500), Talk(s1), c.Between,
                                        Talk(s2),   Quiet(450), Talk(s3), Quiet(700)};
        const int32_t junction = 700 + s0 + 500 + s1 + c.Between.Ms / 2;
        for (const double noiseDb : {DigitalSilence, -40.0}) {
            SCOPED_TRACE(noiseDb);
            const std::vector<AlignedSentence> got =
                AlignSentences(Levels(pieces, 0.0, noiseDb), 0, LengthOf(pieces), syllables);
            ASSERT_EQ(got.size(), 4U);
            EXPECT_NEAR(got[1].Span.EndMs, junction, c.Within);
            EXPECT_EQ(got[1].Span.EndMs, got[2].Span.StartMs);
            EXPECT_EQ(std::vector<bool>({got[0].Sure, got[1].Sure, got[2].Sure, got[3].Sure}),
                      std::vector<bool>({true, false, false, true}));
        }
    }
}

TEST(AlignSentences, TextAndSoundThatDoNotFitGiveNothing) {
    const std::vector<Piece> pieces{Quiet(500), Talk(2000), Quiet(500), Talk(1500), Quiet(500)};
    const std::vector<float> levels = Levels(pieces);
    const int32_t end = LengthOf(pieces);
    // A text far longer than the sound, and far shorter.
    EXPECT_TRUE(AlignSentences(levels, 0, end, std::vector<int>(20, 12)).empty());
    EXPECT_TRUE(AlignSentences(levels, 0, end, {1, 1}).empty());
    // No text, no speech.
    EXPECT_TRUE(AlignSentences(levels, 0, end, {}).empty());
    EXPECT_TRUE(AlignSentences(Levels({Quiet(4000)}), 0, 4000, {10, 10}).empty());
    // A sentence per run fits, at the edges of a span cut into the speech too.
    const std::vector<AlignedSentence> got = AlignSentences(levels, 1000, 4000, {10, 8});
    ASSERT_EQ(got.size(), 2U);
    EXPECT_EQ(got[0].Span, (MsSpan{1000, 2650}));
    EXPECT_EQ(got[1].Span, (MsSpan{2850, 4000}));
}

} // namespace
} // namespace qvl
