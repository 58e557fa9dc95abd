#include "AppFixture.h"

#include "IntegerField.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "TimeValue.h"

#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {
namespace {

// The frames of an untagged CBR fixture (about 3 s each) join into a voice file long
// enough to mark from the playing position, which needs 50 s; 44.1 kHz keeps every
// position exact.
constexpr const char* VoiceFixture = "cbr-44k-mono-untagged.mp3";
constexpr int LongCopies = 17;
constexpr int ShortCopies = 3;

constexpr int32_t FirstStart = 1000;
constexpr int32_t FirstEnd = 3000;

class MarksTest : public AppFixture {
  protected:
        // The second book: lesson 1 with marks, lesson 2 without, lesson 3 unplayable.
    void StartWithLessons(int copies = LongCopies) {
        ASSERT_NO_FATAL_FAILURE(CopyVoice(VoiceFixture, "voice.mp3", copies));
        WriteOptions({
            "1,0,voice.mp3," + std::to_string(FirstStart) + "," + std::to_string(FirstEnd) + ",",
            "1,1,voice.mp3,0,0,",
            "1,2,missing.mp3,500,800,",
        });
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        ASSERT_TRUE(Player->IsOpen());
        ASSERT_EQ(State->MarkStart, FirstStart);
        ASSERT_EQ(State->MarkEnd, FirstEnd);
    }

    void PlayFrom(int32_t ms) {
        Player->SetStartPos(ms);
        Player->Play();
    }

    std::vector<IntegerField*> StartFields() const {
        return {FormSet->SpinEdit1, FormSet->SpinEdit2, FormSet->SpinEdit3};
    }
    std::vector<IntegerField*> EndFields() const {
        return {FormSet->SpinEdit4, FormSet->SpinEdit5, FormSet->SpinEdit6};
    }

    static void Type(const std::vector<IntegerField*>& fields, const std::vector<QString>& texts) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i]->SetText(texts[i]);
        }
    }
    static void TypeTime(const std::vector<IntegerField*>& fields, int32_t t) {
        const TimeFields f = SplitTime(t);
        Type(fields,
             {QString::number(f.Minutes), QString::number(f.Seconds), QString::number(f.Millis)});
    }
    static std::vector<QString> Texts(const std::vector<IntegerField*>& fields) {
        std::vector<QString> texts;
        for (IntegerField* field : fields) {
            texts.push_back(field->Text());
        }
        return texts;
    }
    static std::vector<QString> TextsOf(int32_t minutes, int32_t seconds, int32_t millis) {
        return {QString::number(minutes), QString::number(seconds), QString::number(millis)};
    }
    static std::vector<QString> TextsOf(int32_t t) {
        const TimeFields f = SplitTime(t);
        return TextsOf(f.Minutes, f.Seconds, f.Millis);
    }

    PositionSlider& EditorSlider() { return *FormSet->TrackBar1; }
};

// Times relative to the voice file's end are written as negative offsets from it.
struct NudgeCase {
    const char* Name;
    QPushButton* TFormSet::*Button;
    bool EndGroup;
    int32_t Before; // the group's value before the click
    bool BeforeFromEnd;
    int32_t After; // the mark the click sets
    bool AfterFromEnd;
};

void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << c.Name;
}

class NudgeTest : public MarksTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgeTest, SetsTheMarkClampedAndMakesItAudible) {
    const NudgeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLessons(ShortCopies));
    const int32_t voiceLength = State->VoiceLength;
    ASSERT_EQ(voiceLength, Player->Length());
    const int32_t before = c.BeforeFromEnd ? voiceLength + c.Before : c.Before;
    const int32_t after = c.AfterFromEnd ? voiceLength + c.After : c.After;
    const std::vector<IntegerField*> fields = c.EndGroup ? EndFields() : StartFields();
    const std::vector<QString> otherFields = Texts(c.EndGroup ? StartFields() : EndFields());
    TypeTime(fields, before);

    (FormSet.get()->*c.Button)->click();

    EXPECT_EQ(c.EndGroup ? State->MarkEnd : State->MarkStart, after);
    EXPECT_EQ(c.EndGroup ? State->MarkStart : State->MarkEnd, c.EndGroup ? FirstStart : FirstEnd);
    EXPECT_EQ(Texts(fields), TextsOf(after));
    EXPECT_EQ(Texts(c.EndGroup ? StartFields() : EndFields()), otherFields);
    EXPECT_EQ(c.EndGroup ? EditorSlider().SelEnd() : EditorSlider().SelStart(), after / 50);
    EXPECT_EQ(c.EndGroup ? EditorSlider().SelStart() : EditorSlider().SelEnd(),
              (c.EndGroup ? FirstStart : FirstEnd) / 50);
    // A new start plays from itself; a new end previews the two seconds before it.
    const int32_t heard = c.EndGroup ? std::max(after - 2000, 0) : after;
    EXPECT_EQ(Player->Position(), heard);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Nudges, NudgeTest,
    ::testing::Values(
        NudgeCase{"StartSecondForward", &TFormSet::BitBtn2, false, 1000, false, 2000, false},
        NudgeCase{"StartSecondBackStopsAtZero", &TFormSet::BitBtn1, false, 500, false, 0, false},
        NudgeCase{"StartStepBack", &TFormSet::BitBtn5, false, 1234, false, 1184, false},
        NudgeCase{"StartStepStopsAtTheEnd", &TFormSet::BitBtn6, false, -20, true, 0, true},
        NudgeCase{"StartAtTheEndStaysThere", &TFormSet::BitBtn2, false, 0, true, 0, true},
        NudgeCase{"StartAtZeroStaysThere", &TFormSet::BitBtn5, false, 0, false, 0, false},
        NudgeCase{"EndSecondForward", &TFormSet::BitBtn8, true, 1500, false, 2500, false},
        NudgeCase{"EndSecondBackPreviewsFromZero", &TFormSet::BitBtn7, true, 2500, false, 1500,
                  false},
        NudgeCase{"EndStepForward", &TFormSet::BitBtn12, true, 2950, false, 3000, false},
        NudgeCase{"EndStepBackAtZeroStaysThere", &TFormSet::BitBtn11, true, 0, false, 0, false},
        NudgeCase{"EndSecondStopsAtTheEnd", &TFormSet::BitBtn8, true, -300, true, 0, true},
        NudgeCase{"EndAtTheEndStaysThere", &TFormSet::BitBtn12, true, 0, true, 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MarksTest, NudgesWithoutVoiceFileSetZeroAndReportThePlay) {
    // Marks without a voice file: nothing has been opened, so the bound is 0.
    WriteOptions({"1,0,,1000,3000,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(State->VoiceLength, 0);
    ASSERT_EQ(EditorSlider().SelStart(), 20);
    ASSERT_EQ(EditorSlider().SelEnd(), 60);
    const qsizetype startBoxes = Boxes.size();

    FormSet->BitBtn2->click();
    EXPECT_EQ(State->MarkStart, 0);
    EXPECT_EQ(EditorSlider().SelStart(), 0);
    EXPECT_EQ(Texts(StartFields()), TextsOf(1000)) << "the failed play ends the click first";
    ASSERT_EQ(Boxes.size(), startBoxes + 1);
    EXPECT_EQ(Boxes.last(), QStringLiteral("No MCI device open."));

    FormSet->BitBtn11->click();
    EXPECT_EQ(State->MarkEnd, 0);
    EXPECT_EQ(EditorSlider().SelEnd(), 0);
    EXPECT_EQ(Texts(EndFields()), TextsOf(0));
    ASSERT_EQ(Boxes.size(), startBoxes + 2);
    EXPECT_EQ(Boxes.last(), QStringLiteral("No MCI device open."));
}

struct TypedCase {
    const char* Name;
    QPushButton* TFormSet::*Button;
    bool TypeIntoEnd; // which group's fields are typed
    std::vector<QString> Typed;
    bool SetsEnd; // which mark and fields the button writes
    int32_t Mark;
    std::vector<QString> Written;
    std::optional<int> Selection; // none: the selection stays
    std::optional<int32_t> Heard; // none: beyond the voice file
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.Name;
}

class TypedFieldsTest : public MarksTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedFieldsTest, TakesTheGroupValueAsTyped) {
    const TypedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLessons(ShortCopies));
    const int selectionBefore = c.SetsEnd ? EditorSlider().SelEnd() : EditorSlider().SelStart();
    Type(c.TypeIntoEnd ? EndFields() : StartFields(), c.Typed);

    (FormSet.get()->*c.Button)->click();

    EXPECT_EQ(c.SetsEnd ? State->MarkEnd : State->MarkStart, c.Mark);
    EXPECT_EQ(c.SetsEnd ? State->MarkStart : State->MarkEnd, c.SetsEnd ? FirstStart : FirstEnd);
    EXPECT_EQ(Texts(c.SetsEnd ? EndFields() : StartFields()), c.Written);
    EXPECT_EQ(c.SetsEnd ? EditorSlider().SelEnd() : EditorSlider().SelStart(),
              c.Selection.value_or(selectionBefore));
    if (c.Heard) {
        EXPECT_EQ(Player->Position(), *c.Heard);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

QString S(const char* text) {
    return QString::fromLatin1(text);
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedFieldsTest,
                         ::testing::Values(TypedCase{"AtEndNormalizesTheFields",
                                                     &TFormSet::Button9,
                                                     true,
                                                     {S("1"), S("75"), S("0")},
                                                     true,
                                                     135000,
                                                     {S("2"), S("15"), S("0")},
                                                     2700,
                                                     std::nullopt},
                                           TypedCase{"AtEndKeepsNegativeParts",
                                                     &TFormSet::Button9,
                                                     true,
                                                     {S("0"), S("-1"), S("-500")},
                                                     true,
                                                     -1500,
                                                     {S("0"), S("-1"), S("-500")},
                                                     -30,
                                                     0},
                                           TypedCase{"AtEndPreviewBelowTwoSecondsStartsAtZero",
                                                     &TFormSet::Button9,
                                                     true,
                                                     {S("0"), S("1"), S("500")},
                                                     true,
                                                     1500,
                                                     {S("0"), S("1"), S("500")},
                                                     30,
                                                     0},
                                           TypedCase{"TextThatIsNoNumberCountsAsZero",
                                                     &TFormSet::Button9,
                                                     true,
                                                     {S("x"), S("3"), S("1.5")},
                                                     true,
                                                     3000,
                                                     {S("0"), S("3"), S("0")},
                                                     60,
                                                     1000},
                                           TypedCase{"ThrCopiesTheEndIntoTheStart",
                                                     &TFormSet::BitBtn9,
                                                     true,
                                                     {S("0"), S("2"), S("345")},
                                                     false,
                                                     2345,
                                                     {S("0"), S("2"), S("345")},
                                                     46,
                                                     2345},
                                           TypedCase{"ThrKeepsNegativeParts",
                                                     &TFormSet::BitBtn9,
                                                     true,
                                                     {S("0"), S("-1"), S("-500")},
                                                     false,
                                                     -1500,
                                                     {S("0"), S("-1"), S("-500")},
                                                     -30,
                                                     0},
                                           TypedCase{"IntStartRoundsDownToAStep",
                                                     &TFormSet::BitBtn10,
                                                     false,
                                                     {S("0"), S("1"), S("234")},
                                                     false,
                                                     1200,
                                                     {S("0"), S("1"), S("200")},
                                                     std::nullopt,
                                                     1200},
                                           TypedCase{"IntEndRoundsDownToAStep",
                                                     &TFormSet::BitBtn13,
                                                     true,
                                                     {S("0"), S("3"), S("777")},
                                                     true,
                                                     3750,
                                                     {S("0"), S("3"), S("750")},
                                                     std::nullopt,
                                                     1750},
                                           TypedCase{"IntEndRoundsNegativeTowardZero",
                                                     &TFormSet::BitBtn13,
                                                     true,
                                                     {S("0"), S("0"), S("-75")},
                                                     true,
                                                     -50,
                                                     {S("0"), S("0"), S("-50")},
                                                     std::nullopt,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MarksTest, AtStartPlaysOnlyThroughTheSlider) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    PlayFrom(1234);
    FormSet->Button3->click(); // "Mark Start" at 1234
    ASSERT_EQ(State->MarkStart, 1234);

    Advance(500);
    FormSet->BitBtn3->click();
    EXPECT_EQ(EditorSlider().Position(), 24);
    EXPECT_EQ(Player->Position(), 1200) << "played from the mark's slider step";

    // The thumb already stands there: only the pending start changes.
    // Playing from the mark while playing: the old sound's 5 ms fade-out comes first.
    Advance(100);
    FormSet->BitBtn3->click();
    EXPECT_EQ(Player->Position(), 1295);
    Player->Play();
    EXPECT_EQ(Player->Position(), 1234);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

struct MarkFromPositionCase {
    const char* Name;
    int Copies;
    bool FailedOpen;
    bool Taken;
};

void PrintTo(const MarkFromPositionCase& c, std::ostream* os) {
    *os << c.Name;
}

class MarkFromPositionTest : public MarksTest,
                             public ::testing::WithParamInterface<MarkFromPositionCase> {};

TEST_P(MarkFromPositionTest, TakesThePlayingPositionOrIgnoresTheClick) {
    const MarkFromPositionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLessons(c.Copies));
    if (c.FailedOpen) {
        ASSERT_NO_FATAL_FAILURE(UserSelectLesson(2));
        ASSERT_EQ(Boxes.size(), 1);
        ASSERT_FALSE(Player->IsOpen());
        Boxes.clear();
    } else {
        PlayFrom(1234);
        // No tick runs here to act at the end mark; once the play has reached the output,
        // the player must not stop there either.
        Advance(0);
        Player->ClearSpan();
    }
    ASSERT_EQ(EditorSlider().Max() >= 1000, c.Copies == LongCopies);
    const std::vector<QString> startFields = Texts(StartFields());
    const std::vector<QString> endFields = Texts(EndFields());
    const int selStart = EditorSlider().SelStart();
    const int selEnd = EditorSlider().SelEnd();
    const int32_t markStart = State->MarkStart;
    const int32_t markEnd = State->MarkEnd;

    FormSet->Button3->click();
    if (!c.FailedOpen) {
        Advance(4450);
    }
    FormSet->Button4->click();

    if (c.Taken) {
        EXPECT_EQ(State->MarkStart, 1234);
        EXPECT_EQ(State->MarkEnd, 5684);
        EXPECT_EQ(Texts(StartFields()), TextsOf(0, 1, 234));
        EXPECT_EQ(Texts(EndFields()), TextsOf(0, 5, 684));
        EXPECT_EQ(EditorSlider().SelStart(), 24);
        EXPECT_EQ(EditorSlider().SelEnd(), 113);
        EXPECT_EQ(Player->Position(), 5684) << "marking plays nothing";
    } else {
        EXPECT_EQ(State->MarkStart, markStart);
        EXPECT_EQ(State->MarkEnd, markEnd);
        EXPECT_EQ(Texts(StartFields()), startFields);
        EXPECT_EQ(Texts(EndFields()), endFields);
        EXPECT_EQ(EditorSlider().SelStart(), selStart);
        EXPECT_EQ(EditorSlider().SelEnd(), selEnd);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MarkFromPosition, MarkFromPositionTest,
    ::testing::Values(MarkFromPositionCase{"LongVoiceFile", LongCopies, false, true},
                      MarkFromPositionCase{"VoiceFileUnderFiftySeconds", ShortCopies, false, false},
                      MarkFromPositionCase{"AfterAFailedOpen", LongCopies, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MarksTest, ThrAfterALessonWithoutMarksStartsWhereThePreviousEnded) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons(ShortCopies));
    FormSet->Button7->click(); // "Next Lesson": the second lesson has no marks
    ASSERT_EQ(SelectedRow(), 1);
    ASSERT_EQ(State->MarkStart, 0);
    ASSERT_EQ(State->MarkEnd, 0);
    ASSERT_EQ(Texts(EndFields()), TextsOf(FirstEnd)) << "fields keep the previous lesson's";

    FormSet->BitBtn9->click();
    EXPECT_EQ(State->MarkStart, FirstEnd);
    EXPECT_EQ(State->MarkEnd, 0);
    EXPECT_EQ(Texts(StartFields()), TextsOf(FirstEnd));
    EXPECT_EQ(EditorSlider().SelStart(), FirstEnd / 50);
    EXPECT_EQ(Player->Position(), FirstEnd);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(MarksTest, WhileEditingNothingPlaysPastTheEndMark) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons(ShortCopies));
    FormSet->show();

    // A later end previews up to itself and stops there.
    FormSet->BitBtn8->click();
    ASSERT_EQ(State->MarkEnd, FirstEnd + 1000);
    ASSERT_EQ(Player->Position(), FirstEnd - 1000);
    RunFor(1950);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    RunFor(50);
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), FirstEnd + 1000);

    // A start beyond the end plays, and the next tick stops it where it stands.
    TypeTime(StartFields(), 5000);
    FormSet->BitBtn6->click();
    ASSERT_EQ(State->MarkStart, 5050);
    ASSERT_EQ(Player->Mode(), PlayerMode::Playing);
    Tick();
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), 5050);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

} // namespace
} // namespace qvl
