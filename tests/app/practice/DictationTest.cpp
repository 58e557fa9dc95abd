/*
 * Drives the study window by key presses and checks dictation, listening with the text hidden, and
 * marking a sentence as hard. The set-up writes a small course, opens the lesson, hands the study
 * code a progress store and then takes a snapshot of the course folder. Keys go to whichever
 * widget has the focus, so a test sets the focus before its first key. What the learner did is
 * read back from the store, while the dictation and hidden-text tests compare the snapshot to
 * prove that the course files did not change.
 */
#include "PracticeFixture.h"

#include "CourseSnapshot.h"
#include "Dictation.h"
#include "ListenAndDictate.h"
#include "PracticeStrip.h"
#include "ProgressStore.h"
#include "ProgressWindow.h"
#include "TextCover.h"
#include "TextPane.h"
#include "UqvlMain.h"

#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

namespace qvl {
namespace {

// The first lesson's text: its title and three sentences, for the four sentences heard.
const std::string English =
    "Lesson one\r\nWhere is the station? It is near the old\r\nbridge. Thank you, Mr. Green.\r\n";

class DictationTest : public PracticeFixture {
  protected:
    // The order matters: the texts must be on disk before the lesson is opened, and the snapshot
    // comes last so that the files written here do not count as differences.
    void SetUp() override {
        PracticeFixture::SetUp();
        MakeBookFolders();
        WriteFile("qvl2/english/01.txt", English);
        WriteFile("qvl2/chinese/01.txt", "\xB5\xDA\xD2\xBB\xBF\xCE\r\n");
        ASSERT_NO_FATAL_FAILURE(StartOnLessons());
        store = std::make_unique<ProgressStore>(
            DataDir.filePath(QStringLiteral("progress.sqlite")).toStdString());
        // Study gets a plain pointer; the fixture keeps the ownership.
        Study().SetStore(store.get());
        GiveLevels();
        before = CourseSnapshot::Take(CourseDir);
    }

    ListenAndDictate& Study() { return FormMain->Practice->Study(); }
    QLineEdit* Line() { return Study().Dictating().Line; }
    QString Score() { return Study().Dictating().Score->text(); }
    QString Marks() { return Study().Dictating().Marks->text(); }

    // Typed where the focus is, as the learner types.
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    // Declared before the store, so it is destroyed after it: the database file is closed before
    // its folder is removed.
    QTemporaryDir DataDir; // the learner's, apart from the course
    std::unique_ptr<ProgressStore> store;
    CourseSnapshot before;
};

TEST_F(DictationTest, ASentenceHeardTypedCheckedAndTheNextOne) {
    FormMain->ListBox1->setFocus();
    Key(Qt::Key_D);
    ASSERT_TRUE(Study().Dictating().Active());
    EXPECT_EQ(QApplication::focusWidget(), Line());
    EXPECT_EQ(Player->Position(), Sentence0); // the title is heard first
    // Longer than the sentence lasts, so the player has to stop by itself; 4150 is the sentence's
    // end.
    RunFor(4000);
    EXPECT_FALSE((Player->Mode() == PlayerMode::Playing)) << "the sentence plays once, then the line waits";
    EXPECT_EQ(Player->Position(), 4150);

    // One of the two words is right, hence 50 %. The capital in "Lesson" does not count, and the
    // marks strike out the wrong word and put the right one after it.
    Type(QStringLiteral("lesson won"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Score(), QStringLiteral("50 %"));
    EXPECT_TRUE(Marks().contains(QStringLiteral("<s>won</s> one"))) << Marks().toStdString();
    EXPECT_EQ(Line()->text(), QStringLiteral("lesson won")); // stays for another try

    Key(Qt::Key_R, Qt::ControlModifier); // hear it again
    EXPECT_EQ(Player->Position(), Sentence0);
    EXPECT_TRUE((Player->Mode() == PlayerMode::Playing));
    // Tab is a hint here: it puts the right word in place of the wrong one and must not move the
    // focus off the line, as it would in an ordinary form.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Line()->text(), QStringLiteral("lesson one"));
    EXPECT_EQ(QApplication::focusWidget(), Line());
    Key(Qt::Key_Return);
    EXPECT_EQ(Score(), QStringLiteral("100 %"));
    // The same key has two meanings: after a check that passed it goes on, otherwise it checks
    // what was typed.
    Key(Qt::Key_Return); // a pass: on to the next sentence
    EXPECT_EQ(Player->Position(), Sentence1);
    EXPECT_TRUE(Line()->text().isEmpty());

    RunFor(3000);
    // Typed without the question mark and still 100 %, so punctuation is not scored.
    Type(QStringLiteral("Where is the station"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Score(), QStringLiteral("100 %"));

    const auto kept = store->Dictations({CourseDir, State->CurBook, 1});
    // One record for each check: 50 %, then 100 % with one hint, then the second sentence. The
    // Return that went on to the next sentence adds none.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].Typed, "lesson won");
    EXPECT_EQ(kept[0].Percent, 50);
    EXPECT_EQ(kept[1].Hints, 1);
    EXPECT_EQ(kept[2].Sentence, 1);
    // Both under review; the one missed at first comes back tomorrow.
    const auto title = store->Review({CourseDir, State->CurBook, 1}, 0);
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->Card.DueDay - title->Card.LastDay, 1);
    EXPECT_EQ(title->Text, "Lesson one");
    EXPECT_TRUE(store->Review({CourseDir, State->CurBook, 1}, 1).has_value());

    EXPECT_EQ(CourseSnapshot::Take(CourseDir).DifferencesFrom(before), "");
}

TEST_F(DictationTest, BlindHidesTheTextWithoutTouchingIt) {
    const QString english = FormMain->Memo1->toPlainText();
    FormMain->Memo1->setFocus();
    Key(Qt::Key_B, Qt::ControlModifier); // in a pane, the key takes Ctrl
    ASSERT_TRUE(Study().Blind().On());
    EXPECT_TRUE(FormMain->Practice->BlindBox->isChecked());
    EXPECT_TRUE(Study().Blind().English()->Covering());
    EXPECT_TRUE(Study().Blind().Chinese()->Covering());
    // Neither these keys nor the paste after them may reach the covered pane; the comparison of
    // the text and the Modified flags below would show it.
    Type(QStringLiteral("typed into hidden text"));
    Key(Qt::Key_V, Qt::ControlModifier);

    PlayAt(Sentence2 + 100);
    Tick();
    // Sentences count from 0 with the title as 0, so 2 is "It is near the old bridge." In the file
    // a line break splits it before "bridge", and the cover shows it joined by a space.
    EXPECT_EQ(Study().Blind().English()->Lit(), 2);
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Study().Blind().English()->ShownText(), QStringLiteral("It is near the old bridge."));
    RunFor(3600); // into the next sentence: the words go
    EXPECT_EQ(Study().Blind().English()->Lit(), 3);
    EXPECT_TRUE(Study().Blind().English()->ShownText().isEmpty());

    EXPECT_EQ(FormMain->Memo1->toPlainText(), english);
    EXPECT_FALSE(FormMain->Memo1->Modified());
    EXPECT_FALSE(FormMain->Memo2->Modified());
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(Study().Blind().English()->Covering());
    EXPECT_EQ(CourseSnapshot::Take(CourseDir).DifferencesFrom(before), "");
}

TEST_F(DictationTest, ASentenceMarkedHardIsDueTomorrowAndProgressShowsIt) {
    PlayAt(Sentence1 + 200);
    Tick();
    FormMain->ListBox1->setFocus();
    // Marks the sentence being heard without any dictation, so the review card is made from the
    // position alone.
    Key(Qt::Key_K);
    const auto item = store->Review({CourseDir, State->CurBook, 1}, 1);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->Text, "Where is the station?");
    EXPECT_EQ(item->StartMs, Sentence1);
    Key(Qt::Key_P);
    ASSERT_NE(Study().Progress(), nullptr);
    EXPECT_TRUE(Study().Progress()->isVisible());
    EXPECT_TRUE(Study().Progress()->Due->text().startsWith(QStringLiteral("0 sentence")))
        << Study().Progress()->Due->text().toStdString(); // marked hard today, due tomorrow
}

} // namespace
} // namespace qvl
