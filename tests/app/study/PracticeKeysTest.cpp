/*
 * Runs the study keys through a started main window and checks what they change. The parameterized
 * cases press each key map entry at four focus places: Observe() takes a snapshot before the
 * press, Expected() edits a copy of it for the one action, and a second snapshot has to equal that
 * copy, so a side effect fails as surely as a missing effect. Prepare() has to run after
 * StartOnLessons() and before the first snapshot, because it supplies the store that Observe()
 * reads. The plain tests after them cover focus, seek limits, text size, dragging the slider and
 * the key map window.
 */
#include "PracticeFixture.h"

#include "ListenAndDictate.h"
#include "Dictation.h"
#include "ProgressStore.h"
#include "ProgressWindow.h"
#include "TextCover.h"

#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "StudyKeyMap.h"
#include "StudyKeys.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <ostream>
#include <string>

namespace qvl {
namespace {

constexpr int32_t Playing = 7000; // where each case finds playback: after a sentence

// What the keys can change, in one comparable record.
struct Observed {
    PlayerMode Mode;
    // Milliseconds in the voice file; a five-second seek moves it by 5000.
    int32_t Position;
    int Row;
    // An offset from the panes' own font size, not a pixel size; one key press moves it by 2.
    int TextSize;
    bool ChineseHidden;
    bool KeyMapShown;
    // The loop's end counted from the start of the lesson, so a whole-lesson loop holds the
    // lesson's length and not a file position.
    int32_t LoopTo;
    bool Shadowing;
    // Rounded to an integer so that equality is exact: 1.25 becomes 125, and steps of 0.05 leave
    // no floating-point residue to compare.
    long Speed; // hundredths
    bool Blind;
    bool Revealed; // the words of a sentence over the covered pane
    bool Dictating;
    bool ProgressShown;
    std::size_t Reviews;
    // A field added above joins the comparison by itself, but Observe() fills the record by
    // position and PrintTo() lists it by hand, so both have to follow.
    bool operator==(const Observed&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Observed.
// Without it a failed comparison would print raw bytes instead of the two states.
void PrintTo(const Observed& o, std::ostream* os) {
    *os << "{mode " << static_cast<int>(o.Mode) << ", at " << o.Position << ", row " << o.Row
        << ", text " << o.TextSize << ", chinese hidden " << o.ChineseHidden << ", key map "
        << o.KeyMapShown << ", B " << o.LoopTo << ", shadowing " << o.Shadowing << ", speed "
        << o.Speed << ", blind " << o.Blind << ", revealed " << o.Revealed << ", dictating "
        << o.Dictating << ", progress " << o.ProgressShown << ", reviews " << o.Reviews << "}";
}

enum class Place { List, Button, Slider, Pane };

// Holds an index instead of a copied entry, because the index also serves as the unique part of
// the test's name.
struct KeyCase {
    Place Where;
    std::size_t Entry; // index into the key map
};

// The result goes into a test name, where GoogleTest takes only ASCII letters, digits and
// underscores.
std::string PlaceName(Place p) {
    switch (p) {
    case Place::List:
        return "List";
    case Place::Button:
        return "Button";
    case Place::Slider:
        return "Slider";
    case Place::Pane:
        return "Pane";
    }
    // Reached only for a value outside the enumerators; it gives the function a result on that
    // path too.
    return "?";
}

class KeyMapTest : public PracticeFixture, public ::testing::WithParamInterface<KeyCase> {
  protected:
    // The initializers follow the field order of Observed. The key map and progress windows may be
    // null, which counts as not shown. Store is used without a check, so Prepare() has to come
    // first.
    Observed Observe() const {
        return {Player->Mode(),
                Player->Position(),
                SelectedRow(),
                FormMain->Keys->TextSizeOffset(),
                FormMain->Memo2->isHidden(),
                FormMain->Keys->KeyMapWindow != nullptr && FormMain->Keys->KeyMapWindow->isVisible(),
                State->LoopTo,
                FormMain->Practice->Controller().Shadowing(),
                std::lround(FormMain->Practice->Controller().Speed() * 100),
                Study().Blind().On(),
                !Study().Blind().English()->ShownText().isEmpty(),
                Study().Dictating().Active(),
                Study().Progress() != nullptr && Study().Progress()->isVisible(),
                Store->DueReviews(CourseDir, 1 << 30).size()};
    }

    ListenAndDictate& Study() const { return FormMain->Practice->Study(); }

    QTemporaryDir DataDir; // the learner's own, apart from the course
    // Declared after DataDir so that it is destroyed first: the database is let go before its
    // temporary folder is removed. The study part gets only a raw pointer to it.
    std::unique_ptr<ProgressStore> Store;

    QWidget* Where(Place p) const {
        switch (p) {
        case Place::List:
            return FormMain->ListBox1;
        case Place::Button:
            return FormMain->Button4; // "End": Space must not take the loop's end
        case Place::Slider:
            return FormMain->TrackBar1;
        case Place::Pane:
            return FormMain->Memo1;
        }
        return nullptr;
    }

    // The state a key of this action must leave, from the one it found.
    Observed Expected(StudyAction action, Observed o) {
        // Each case edits only the fields its action may change; the others keep the values found
        // before the press, which is what makes stray effects show up.
        switch (action) {
        case StudyAction::PlayPause:
            // A fixed value and not a toggle, since Prepare() leaves playback running.
            o.Mode = PlayerMode::Paused;
            break;
        case StudyAction::Back5s:
            // From 7000 the long seeks land on 2000 and 12000. Both have to lie inside the first
            // lesson, because seeks stop at its bounds and the plain arithmetic here would no
            // longer hold.
            o.Position -= 5000;
            break;
        case StudyAction::Forward5s:
            o.Position += 5000;
            break;
        case StudyAction::Back1s:
            o.Position -= 1000;
            break;
        case StudyAction::Forward1s:
            o.Position += 1000;
            break;
        case StudyAction::PreviousLesson:
            o.Mode = PlayerMode::Playing;
            o.Position = FirstStart;
            // There is an earlier row only because Prepare() moved the selection to row 1 for this
            // action.
            o.Row -= 1;
            // Choosing a lesson also resets the loop to span that lesson.
            o.LoopTo = FirstEnd - FirstStart;
            break;
        case StudyAction::NextLesson:
            o.Mode = PlayerMode::Playing;
            o.Position = SecondStart;
            o.Row += 1;
            o.LoopTo = SecondEnd - SecondStart;
            break;
        case StudyAction::TextLarger:
            o.TextSize += 2;
            break;
        case StudyAction::TextSmaller:
            o.TextSize -= 2;
            break;
        case StudyAction::ChinesePane:
            o.ChineseHidden = !o.ChineseHidden;
            break;
        case StudyAction::KeyMap:
            o.KeyMapShown = true;
            break;
        case StudyAction::PreviousSentence:
            // At 7000 the second sentence still counts as the current one although it has just
            // ended, so the previous, repeat and next keys lead to Sentence0, Sentence1 and
            // Sentence2.
            o.Position = Sentence0;
            break;
        case StudyAction::RepeatSentence:
            o.Position = Sentence1;
            break;
        case StudyAction::NextSentence:
            o.Position = Sentence2;
            break;
        case StudyAction::LoopSentence:
            // The loop closes at 6950, 50 ms before the point where the key finds playback,
            // converted to an offset from the lesson's start. The position itself is expected to
            // stay.
            o.LoopTo = 6950 - FirstStart;
            break;
        case StudyAction::SpeedDown:
            o.Speed -= 5;
            break;
        case StudyAction::SpeedUp:
            o.Speed += 5;
            break;
        case StudyAction::SpeedReset:
            // Prepare() raised the speed to 1.25 first, so this is a real change from 125 and not
            // a key that did nothing.
            o.Speed = 100;
            break;
        case StudyAction::Shadowing:
            o.Shadowing = true;
            o.Position = Sentence1; // from the start of the sentence being heard
            break;
        case StudyAction::Blind:
            o.Blind = !o.Blind;
            break;
        case StudyAction::RevealSentence:
            // Blind stays as found: showing one sentence does not uncover the pane.
            o.Revealed = true;
            break;
        case StudyAction::Dictation:
            o.Dictating = true;
            o.Position = Sentence1; // the sentence being heard
            break;
        case StudyAction::MarkHard:
            // The snapshot before the press counts the same store, so one more is the whole
            // effect.
            o.Reviews += 1;
            break;
        case StudyAction::Progress:
            o.ProgressShown = true;
            break;
        default:
            // An action added to the map without a case here fails instead of passing as one that
            // changes nothing.
            ADD_FAILURE() << "no expectation for action " << static_cast<int>(action);
        }
        return o;
    }

    // The lesson a lesson key acts from, and the position every case starts at.
    void Prepare(StudyAction action) {
        GiveLevels();
        // The folder belongs to this one fixture object, so each case starts on a new database and
        // no reviews carry over from another case.
        Store = std::make_unique<ProgressStore>(
            DataDir.filePath(QStringLiteral("progress.sqlite")).toStdString());
        Study().SetStore(Store.get());
        // Four sentences heard, four in the text: dictation and T have words to go by.
        FormMain->Memo1->SetText("Lesson one\r\nOne. Two. Three.\r\n");
        FormMain->Memo1->moveCursor(QTextCursor::End); // a key typed goes after the text
        // These actions need a starting state in which their effect can be seen: a covered pane to
        // reveal, a changed speed to reset, a second lesson to go back from.
        if (action == StudyAction::RevealSentence) {
            Study().ToggleBlind();
        }
        if (action == StudyAction::SpeedReset) {
            FormMain->Practice->Controller().SetSpeed(1.25);
        }
        if (action == StudyAction::PreviousLesson) {
            FormMain->Button8Click();
            // A fatal assertion only leaves this function, so the caller wraps the call in
            // ASSERT_NO_FATAL_FAILURE to stop the test as well.
            ASSERT_EQ(SelectedRow(), 1);
            Player->SetStartPos(SecondStart);
        } else {
            Player->SetStartPos(Playing);
        }
        Player->Play();
    }
};

TEST_P(KeyMapTest, ActsOrTypes) {
    const KeyCase& c = GetParam();
    const StudyKey& entry = StudyKeyMap().at(c.Entry);
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    ASSERT_NO_FATAL_FAILURE(Prepare(entry.Action));
    QWidget* where = Where(c.Where);
    // Taken after Prepare(), whose own changes to blind mode, speed or row would otherwise look
    // like the key's work.
    const Observed before = Observe();

    if (c.Where != Place::Pane) {
        ASSERT_NO_FATAL_FAILURE(PressAt(where, entry.Key, entry.Modifiers));
        EXPECT_EQ(Observe(), Expected(entry.Action, before));
    } else {
        // TypingModifiers is optional, which gives three cases in the pane. Equal to Modifiers,
        // the key acts there as elsewhere; a different value means the plain key types and the
        // other form acts; empty means the key only types. An empty optional compares unequal to
        // any value, so it falls under typing here.
        const bool plainActsToo = entry.TypingModifiers == entry.Modifiers;
        if (!plainActsToo) {
            // The key's own form is the pane's: it types or edits, and nothing else happens.
            const std::string textBefore = FormMain->Memo1->Text();
            ASSERT_NO_FATAL_FAILURE(PressAt(where, entry.Key, entry.Modifiers));
            EXPECT_EQ(Observe(), before);
            // A key with no character gives an empty string, and control characters fail isPrint()
            // below. For both, only the unchanged state is checked and not the text.
            const QString typed =
                QTest::keyToAscii(static_cast<Qt::Key>(entry.Key)) != 0
                    ? QString(QLatin1Char(QTest::keyToAscii(static_cast<Qt::Key>(entry.Key))))
                    : QString();
            // A covered pane takes no typing at all.
            if (!typed.isEmpty() && typed.at(0).isPrint() && !Study().Blind().On()) {
                EXPECT_EQ(FormMain->Memo1->Text(), textBefore + typed.toStdString());
            }
        }
        if (entry.TypingModifiers) {
            if (entry.Action == StudyAction::Dictation) {
                // What the plain key typed is a sentence more than the lesson has heard.
                FormMain->Memo1->SetText("Lesson one\r\nOne. Two. Three.\r\n");
            }
            // A new snapshot, because the first press and the restored text may have moved things;
            // the second press is judged from here alone.
            const Observed now = Observe();
            ASSERT_NO_FATAL_FAILURE(PressAt(where, entry.Key, *entry.TypingModifiers));
            EXPECT_EQ(Observe(), Expected(entry.Action, now));
        }
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// Runs while tests are registered, before any fixture exists, so it may use only the key map. A
// new map entry gets its four cases without a change here.
std::vector<KeyCase> AllKeys() {
    std::vector<KeyCase> cases;
    for (Place where : {Place::List, Place::Button, Place::Slider, Place::Pane}) {
        for (std::size_t i = 0; i < StudyKeyMap().size(); ++i) {
            cases.push_back({where, i});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Everywhere, KeyMapTest, ::testing::ValuesIn(AllKeys()),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             const StudyKey& entry = StudyKeyMap().at(info.param.Entry);
                             // The index keeps names apart when two keys differ only in
                             // punctuation, which the loop below drops.
                             std::string name = PlaceName(info.param.Where) + "_" +
                                                std::to_string(info.param.Entry);
                             for (const QChar ch : KeyText(entry.Key, entry.Modifiers)) {
                                 // isLetterOrNumber() also accepts letters beyond ASCII, which
                                 // GoogleTest refuses in a name, hence the second condition.
                                 if (ch.isLetterOrNumber() && ch.unicode() < 128) {
                                     name += static_cast<char>(ch.unicode());
                                 }
                             }
                             return name;
                         });

using PracticeKeysTest = PracticeFixture;

TEST_F(PracticeKeysTest, StartsWithTheFocusOnTheLessonList) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    EXPECT_EQ(QApplication::focusWidget(), FormMain->ListBox1);
}

TEST_F(PracticeKeysTest, EnterPressesTheFocusedBoxOrButtonAndSpaceNeverDoes) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    QCheckBox* repeat = FormMain->CheckBox1;
    // Qt's own check box toggles on Space. Here the key has to pass it by and pause playback,
    // which the start left running.
    ASSERT_NO_FATAL_FAILURE(PressAt(repeat, Qt::Key_Space));
    EXPECT_FALSE(repeat->isChecked());
    EXPECT_EQ(Player->Mode(), PlayerMode::Paused);
    ASSERT_NO_FATAL_FAILURE(PressAt(repeat, Qt::Key_Return));
    EXPECT_TRUE(repeat->isChecked());

    Player->SetStartPos(4000);
    Player->Play();
    // Key_Enter is the keypad's key and Key_Return the main one; Qt gives them separate codes, so
    // the test uses one of each.
    ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->Button4, Qt::Key_Enter));
    EXPECT_EQ(State->LoopTo, 4000 - FirstStart) << "Enter on \"End\" takes the loop's end";
}

TEST_F(PracticeKeysTest, ButtonsOfTheStripTakeNoFocusFromAClick) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    // findChildren() searches nested widgets too, and check boxes are also QAbstractButtons.
    // TabFocus keeps them within reach of the keyboard while a click leaves the focus where the
    // learner had it.
    for (QAbstractButton* button : FormMain->Panel1->findChildren<QAbstractButton*>()) {
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->objectName().toStdString();
    }
    QTest::mouseClick(FormMain->Button7, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), FormMain->ListBox1);
}

TEST_F(PracticeKeysTest, TabLeavesATextPane) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    // A Qt text editor inserts a tab character by default; the empty text below shows that Tab
    // moved the focus instead.
    ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->Memo1, Qt::Key_Tab));
    EXPECT_NE(QApplication::focusWidget(), FormMain->Memo1);
    EXPECT_EQ(FormMain->Memo1->Text(), "");
}

TEST_F(PracticeKeysTest, KeysWithoutAVoiceFileSayWhyAndRaiseNoBox) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(StartActive());
    ASSERT_FALSE(Player->IsOpen());
    for (const int key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Left}) {
        // Cleared before each press, so the message has to come from this key and not from the one
        // before.
        FormMain->Practice->PracticeStatus->clear();
        ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->ListBox1, key));
        EXPECT_EQ(FormMain->Practice->PracticeStatus->text(), QStringLiteral("No voice file is open."));
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeKeysTest, SeeksStayWithinTheLesson) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    // Five seconds back from 2000 ms into the lesson would pass its start, so the seek stops
    // there; the press near the end mirrors it.
    Player->SetStartPos(FirstStart + 2000);
    Player->Play();
    ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->ListBox1, Qt::Key_Left));
    EXPECT_EQ(Player->Position(), FirstStart);
    Player->SetStartPos(FirstEnd - 2000);
    Player->Play();
    ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->ListBox1, Qt::Key_Right));
    EXPECT_EQ(Player->Position(), FirstEnd);
    // A seek while paused plays on from the new place, and the button says so.
    FormMain->Button7Click();
    ASSERT_EQ(FormMain->Button7->text(), QStringLiteral("Play"));
    ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->ListBox1, Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(Player->Position(), FirstEnd - 1000);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(FormMain->Button7->text(), QStringLiteral("Pause"));
}

TEST_F(PracticeKeysTest, TextSizeIsRememberedForTheNextWindow) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    const int english = FormMain->Memo1->font().pixelSize();
    const int chinese = FormMain->Memo2->font().pixelSize();
    // Three steps up and one down, at 2 each: 6 - 2 = 4. The last press comes from the list, which
    // shows that the offset is shared by both places and both panes.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->Memo1, Qt::Key_Plus, Qt::ControlModifier));
    }
    ASSERT_NO_FATAL_FAILURE(PressAt(FormMain->ListBox1, Qt::Key_Minus, Qt::ControlModifier));
    EXPECT_EQ(FormMain->Memo1->font().pixelSize(), english + 4);
    EXPECT_EQ(FormMain->Memo2->font().pixelSize(), chinese + 4);
    EXPECT_EQ(State->Settings.Int("Practice/TextSize", 0, -100, 100), 4);

    // The old window is gone before the new one is built over the same State, so the size can
    // reach it only through the settings.
    FormSet.reset();
    FormMain.reset();
    FormMain = std::make_unique<TFormMain>(*State, *Player);
    EXPECT_EQ(FormMain->Memo1->font().pixelSize(), english + 4);
    EXPECT_EQ(FormMain->Memo2->font().pixelSize(), chinese + 4);
}

TEST_F(PracticeKeysTest, TextSizeStopsAtItsLimits) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    // Forty steps ask for 80 pixels less, meant to run well past the lower limit. Qt rejects a
    // pixel size of zero or below, so the offset has to stop earlier, and one more step must leave
    // it unchanged.
    for (int i = 0; i < 40; ++i) {
        FormMain->Keys->ChangeTextSize(-1);
    }
    EXPECT_GT(FormMain->Memo1->font().pixelSize(), 0);
    const int smallest = FormMain->Keys->TextSizeOffset();
    FormMain->Keys->ChangeTextSize(-1);
    EXPECT_EQ(FormMain->Keys->TextSizeOffset(), smallest);
}

TEST_F(PracticeKeysTest, HeldSliderHandleStaysUnderTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    PositionSlider& slider = *FormMain->TrackBar1;
    RunFor(2000);
    // Two seconds of playback make 40 units, so one slider unit is 50 ms; the sums below rest on
    // that.
    ASSERT_EQ(slider.Position(), 40);
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    // The press has to hit the handle itself, so its x is the position scaled to the width: 40 /
    // Max of it.
    const QPoint handle(slider.width() * 40 / slider.Max(), slider.height() / 2);
    QTest::mousePress(&slider, Qt::LeftButton, {}, handle);
    ASSERT_TRUE(slider.isSliderDown());
    const int held = slider.Position();
    // Without the hold, this second would carry the handle 20 units further.
    RunFor(1000);
    EXPECT_EQ(slider.Position(), held) << "the handle ran away from the mouse";
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, handle);
    EXPECT_FALSE(slider.isSliderDown());
    EXPECT_EQ(Player->Position(), FirstStart + 50 * held) << "the release seeks to the handle";
    // The seek while playing is heard after a 5 ms fade-out of the sound before it.
    Advance(5);
    RunFor(100);
    EXPECT_EQ(slider.Position(), held + 2) << "the slider follows playback again";
}

TEST_F(PracticeKeysTest, KeyMapButtonShowsEveryKey) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    QTest::mouseClick(FormMain->Practice->KeyMapButton, Qt::LeftButton);
    ASSERT_NE(FormMain->Keys->KeyMapWindow, nullptr);
    EXPECT_TRUE(FormMain->Keys->KeyMapWindow->isVisible());
    const auto* table = FormMain->Keys->KeyMapWindow->findChild<QLabel*>(QStringLiteral("KeyMapTable"));
    ASSERT_NE(table, nullptr);
    for (const StudyKey& entry : StudyKeyMap()) {
        // The table is rich text, so a key such as "<" stands in it as "&lt;" and has to be
        // escaped before the search.
        EXPECT_TRUE(table->text().contains(KeyText(entry.Key, entry.Modifiers).toHtmlEscaped()))
            << KeyText(entry.Key, entry.Modifiers).toStdString();
    }
}

} // namespace
} // namespace qvl
