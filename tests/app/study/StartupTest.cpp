/*
 * Builds the main window and the editor window on a prepared course folder, then checks program
 * state and widgets after the start and after simulated keys, clicks and selections. Course files
 * a test needs are written before the windows exist, since the windows read them while they are
 * being set up. Books, lessons and list rows count from zero in the state and the options lines,
 * but from one in captions and labels. Boxes gathers the messages shown to the user, so an empty
 * list means that nothing was complained about. Fixture steps are wrapped in
 * ASSERT_NO_FATAL_FAILURE, which ends the test before later lines use windows that were not made.
 */
#include "AppFixture.h"

#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "PracticeStrip.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>

namespace qvl {
namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, WithoutOptionsFileShowsTheSecondBookWithItsFirstLessonSelected) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(Start());

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(State->CurBook, 1);
    EXPECT_EQ(FormMain->ComboBox1->currentText(), QStringLiteral("Quorvel英语2"));
    const QStringList labels = ListLabels();
    // The size is asserted rather than expected, because front() and back() below need a list that
    // is not empty.
    ASSERT_EQ(labels.size(), 96);
    // The two blanks take the place of the "+ " that a lesson with marks gets, so the names line
    // up.
    EXPECT_EQ(labels.front(), QStringLiteral("  Lesson 1"));
    EXPECT_EQ(labels.back(), QStringLiteral("  Lesson 96"));
    EXPECT_EQ(SelectedRow(), 0);
    // Lesson selection ran for the first entry.
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 2 Lesson 01");
    EXPECT_EQ(FormSet->Label2->text(), QStringLiteral("Quorvel English Book 2 Lesson 01"));
    // The stored path is relative and uses backslashes. Its folder number is CurBook + 1, so book
    // index 1 gives qvl2.
    EXPECT_EQ(State->EnglishPath.Str(), "qvl2\\english\\01.txt");
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:00.000"));
    EXPECT_EQ(FormMain->Label2->text(), QString()) << "no recording: no playing time";
    // A timer pass without an open recording has to leave the playing time empty instead of
    // writing a zero.
    Tick();
    EXPECT_EQ(FormMain->Label2->text(), QString());
    EXPECT_FALSE(FormSet->isVisible());
    // Choosing the first lesson during the start must not count as an edit of the options.
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Quorvel English Learning"));
}

TEST_F(StartupTest, ThePlayingTimeNeverReadsAsATimeBeforeTheLesson) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3"));
    WriteOptions({"1,0,cbr-44k-mono.mp3,500,2500,"});
    // The windows are made without the full start here, which gives a moment when no lesson has
    // been chosen yet.
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    EXPECT_EQ(FormMain->Label2->text(), QString()) << "before the first lesson";
    ASSERT_NO_FATAL_FAILURE(Start());
    // The position a few ms before the start mark, as right after a start.
    State->MarkStart = Player->Position() + 5;
    // The position is now 5 ms before the mark, so plain subtraction would give -5 ms. The label
    // has to stop at zero.
    Tick();
    EXPECT_EQ(FormMain->Label2->text(), QStringLiteral("0:00.000"));
}

TEST_F(StartupTest, ALessonWithoutMarksPlaysFromTheStartAndTheNoteSaysHowToMarkIt) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3"));
    // Start and end both zero mean "no marks". The second lesson has marks at 500 and 1500, so the
    // two lines cover both sides of the rule.
    WriteOptions({"1,0,cbr-44k-mono.mp3,0,0,", "1,1,cbr-44k-mono.mp3,500,1500,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(Player->Position(), 0);
    const QString note = QStringLiteral(
        "This lesson has no marks yet, so it plays from the start of its voice file. "
        "\"Propose\" in Datum Setting (\"Set\") can find them.");
    EXPECT_EQ(FormMain->Practice->PracticeStatus->text(), note);
    // The note is emptied by hand, so text found after the next step can only have been put there
    // by the second lesson.
    FormMain->Practice->PracticeStatus->clear();
    FormMain->Button8Click(); // a lesson with marks says nothing
    EXPECT_EQ(FormMain->Practice->PracticeStatus->text(), QString());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(StartupTest, GoodOptionsFileFillsTheTableAndOpensTheFirstLessonsVoice) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3"));
    // The fields are book, lesson, voice file, start and end in milliseconds, and title. The line
    // "0,71" is therefore the last of book one's 72 lessons, which shows that lines for a book not
    // on display are stored too.
    WriteOptions({"1,0,cbr-44k-mono.mp3,500,2500,", "1,2,cbr-44k-mono.mp3,0,0,Third",
                  "0,71,cbr-44k-mono.mp3,1,2,Last of book one"});
    ASSERT_NO_FATAL_FAILURE(Start());

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(State->Table.At(0, 71).Title.Str(), "Last of book one");
    const QStringList labels = ListLabels();
    ASSERT_EQ(labels.size(), 96);
    EXPECT_EQ(labels[0], QStringLiteral("+ Lesson 1"));
    // Lesson 3 has a voice file and a title but zero marks, and that is not enough for the plus.
    EXPECT_EQ(labels[2], QStringLiteral("  Lesson 3"));
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    // Playback begins at the start mark of 500 ms, not at the beginning of the file.
    EXPECT_EQ(Player->Position(), 500);
    EXPECT_EQ(State->VoiceLength, 3000);
    EXPECT_EQ(FormSet->Label7->text(), QStringLiteral("0:03.000"));
    EXPECT_EQ(FormSet->TrackBar1->Max(), 60);
    // The lesson's length comes from its marks and not from the file: 2500 - 500 = 2000 ms, shown
    // as 0:02.000, while the whole file lasts 3000 ms.
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:02.000"));
}

TEST_F(StartupTest, BadLinesAreListedInOneBoxAndTheBookIsStillApplied) {
    // The second line has a start that is no number, and the fourth breaks off after the file
    // name. The first and third are good and must survive their neighbours.
    WriteOptions(
        {"1,0,a.mp3,0,100,One", "1,1,b.mp3,x,100,Two", "1,3,d.mp3,0,300,Four", "1,4,e.mp3"});
    ASSERT_NO_FATAL_FAILURE(Start());

    // Two bad lines share one box. The count is asserted because both entries are read by index
    // below.
    ASSERT_EQ(Boxes.size(), 2) << Boxes.join(u'\n').toStdString();
    const QString listing = Boxes.front();
    EXPECT_TRUE(listing.contains(QString::fromStdString(CoursePath("prjqvl.ini"))))
        << listing.toStdString();
    // Lines are numbered from one in the listing, so the bad ones are 2 and 4.
    EXPECT_TRUE(listing.contains(QStringLiteral("2"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("4"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("'x' is not a valid integer value")))
        << listing.toStdString();
    // The other box is the first lesson's voice file, which does not exist.
    EXPECT_TRUE(Boxes[1].contains(QStringLiteral("a.mp3"))) << Boxes[1].toStdString();

    const QStringList labels = ListLabels();
    ASSERT_EQ(labels.size(), 96);
    EXPECT_EQ(labels[0], QStringLiteral("+ Lesson 1"));
    EXPECT_EQ(labels[1], QStringLiteral("  Lesson 2")); // the bad line stored nothing
    EXPECT_EQ(labels[3], QStringLiteral("+ Lesson 4"));
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_TRUE(State->Table.At(1, 1).VoiceFile.Empty());
}

TEST_F(StartupTest, ChoosingTheFourthBookRebuildsTheListAndSelectsItsFirstLesson) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(Start());
    // Row 80 exists in book two with its 96 lessons, but not in the books of 60 and 48 chosen
    // next. A selection carried over would point past the end of the list.
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(80));
    ASSERT_EQ(State->LessonCaption.Str(), "Quorvel English Book 2 Lesson 81");

    // The user steps through the chooser's entries with the keyboard.
    FormMain->ComboBox1->setFocus();
    // Each key press moves one entry and applies that book at once, so the third book is loaded on
    // the way to the fourth.
    QTest::keyClick(FormMain->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(State->CurBook, 2);
    EXPECT_EQ(ListLabels().size(), 60);
    QTest::keyClick(FormMain->ComboBox1, Qt::Key_Down);

    EXPECT_EQ(State->CurBook, 3);
    EXPECT_EQ(ListLabels().size(), 48);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 4 Lesson 01");
    EXPECT_EQ(State->EnglishPath.Str(), "qvl4\\english\\01.txt");
}

TEST_F(StartupTest, TypedChooserTextSelectsABookOnlyWhenItSpellsAnEntry) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(5));
    QLineEdit* edit = FormMain->ComboBox1->lineEdit();

    edit->setFocus();
    edit->end(false);
    // The added letter makes a text that matches no entry. Book, list and selected row must then
    // stay as they were, although the text has changed.
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("Quorvel英语2x"));
    EXPECT_EQ(State->CurBook, 1);
    EXPECT_EQ(ListLabels().size(), 96);
    EXPECT_EQ(SelectedRow(), 5);
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 2 Lesson 06");

    QTest::keyClick(edit, Qt::Key_Backspace);
    // The first Backspace removed the "x" and this one removes the "2". Typing "1" afterwards
    // completes the name of the first book.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(State->CurBook, 0);
    EXPECT_EQ(ListLabels().size(), 72);
    EXPECT_EQ(SelectedRow(), 0);
    // Book one's captions write the lesson number with three digits, where the other books'
    // captions checked here use two.
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 1 Lesson 001");
    EXPECT_EQ(FormMain->ComboBox1->count(), 4) << "typed text must not become an entry";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(StartupTest, TitleBoxRelabelsTheListKeepingTheSelectionAndTheTexts) {
    // Lesson 4 has a title but no marks, and lesson 5 has marks but no title, so each label rule
    // can be seen by itself.
    WriteOptions({"1,3,a.mp3,0,0,Fourth title", "1,4,a.mp3,0,900,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(4));
    // This is a copy of the text, so it keeps the old caption for comparison even if the state
    // changes.
    const std::string caption = State->LessonCaption.Str();
    // Typed text serves as a tracer: reloading the lesson would replace it and reset the modified
    // flag.
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("typed"));
    ASSERT_TRUE(FormMain->Memo1->Modified());

    struct Case {
        bool titles;
        QString third, fourth, fifth;
    };
    // With titles on, a titled lesson reads "4. Fourth title" and the others lose their
    // two-character prefix, so lesson 5 shows no plus. With titles off, titles vanish and the plus
    // returns.
    const Case cases[] = {
        {true, QStringLiteral("Lesson 3"), QStringLiteral("4. Fourth title"),
         QStringLiteral("Lesson 5")},
        {false, QStringLiteral("  Lesson 3"), QStringLiteral("  Lesson 4"),
         QStringLiteral("+ Lesson 5")},
    };
    // The order of the cases matters, because each click flips the box: the first turns titles on,
    // the second turns them off again.
    for (const Case& c : cases) {
        QTest::mouseClick(FormMain->CheckBox2, Qt::LeftButton);
        ASSERT_EQ(FormMain->CheckBox2->isChecked(), c.titles);
        const QStringList labels = ListLabels();
        ASSERT_EQ(labels.size(), 96);
        EXPECT_EQ(labels[2], c.third);
        EXPECT_EQ(labels[3], c.fourth);
        EXPECT_EQ(labels[4], c.fifth);
        EXPECT_EQ(SelectedRow(), 4);
        EXPECT_EQ(State->LessonCaption.Str(), caption);
        EXPECT_EQ(FormMain->Memo1->Text(), "typed") << "the texts are not reloaded";
        EXPECT_TRUE(FormMain->Memo1->Modified());
        // The flag has to be down again after the list is refilled.
        EXPECT_FALSE(State->Updating);
    }
}

TEST_F(StartupTest, SetShowsTheOneEditorAndClosingItOnlyHidesIt) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(Start());
    // The same pointer is used to the end, so the checks after closing also show that the window
    // object was hidden and not replaced.
    TFormSet* editor = FormSet.get();
    // The second press comes while the editor is already open and must leave it open rather than
    // toggle it.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(FormMain->Button1, Qt::LeftButton);
        EXPECT_TRUE(editor->isVisible());
    }
    EXPECT_TRUE(editor->close());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    QTest::mouseClick(FormMain->Button1, Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Label2->text(), QStringLiteral("Quorvel English Book 2 Lesson 01"));
}

TEST_F(StartupTest, TheChooserKeepsItsMarginsWhenTheColumnIsResized) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const int width : {240, 120}) {
        const int total = FormMain->Splitter2->width() - FormMain->Splitter2->handleWidth();
        // The two sizes add up to the splitter's width without its handle. With any other sum
        // QSplitter would share out the difference, and the column would not get the exact width
        // asked for.
        FormMain->Splitter2->setSizes({width, total - width});
        QCoreApplication::sendPostedEvents(); // the column's layout follows
        EXPECT_EQ(FormMain->Panel4->width(), width);
        // The chooser leaves 16 pixels of the column free in total: 224 of 240, then 104 of 120.
        EXPECT_EQ(FormMain->ComboBox1->width(), width - 16);
    }
}

TEST_F(StartupTest, EditorListsTheVoiceFilesSortedWithAnEmptyChooser) {
    // One recording is copied under four names, created out of order, so the sorted result cannot
    // come from the order of creation.
    for (const char* name : {"b.mp3", "A.MP3", "c.mp3", ".hidden.mp3"}) {
        ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", name));
    }
    WriteFile("notes.txt", "not a voice");
    // Without the full start no lesson is selected, which is why the chooser, both labels and the
    // player are still empty below.
    ASSERT_NO_FATAL_FAILURE(CreateWindows());

    QStringList listed;
    for (int i = 0; i < FormSet->ComboBox1->count(); ++i) {
        listed.append(FormSet->ComboBox1->itemText(i));
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral(".hidden.mp3"), QStringLiteral("A.MP3"),
                                   QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));
    EXPECT_TRUE(FormSet->ComboBox1->currentText().isEmpty());
    EXPECT_TRUE(FormSet->Label7->text().isEmpty());
    EXPECT_TRUE(FormSet->Label8->text().isEmpty());
    EXPECT_FALSE(Player->IsOpen());
}

// A sink nobody hears, as when no sound server answers.
class UnheardSink : public ManualClockSink {
  public:
    // Just this answer is changed. The clock still comes from the base class, so playback works as
    // in the other tests.
    bool IsSilent() const override { return true; }
};

TEST_F(StartupTest, CaptionSaysWhenThereIsNoSoundOutput) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3"));
    WriteOptions({"1,0,cbr-44k-mono.mp3,0,1000,"});
    // The objects are built by hand to give the player the silent sink. The order is fixed, as
    // each constructor takes references to the objects made before it.
    State = std::make_unique<ProgramState>(CourseDir);
    Player = std::make_unique<MediaPlayer>(std::make_shared<UnheardSink>());
    FormMain = std::make_unique<TFormMain>(*State, *Player);
    FormSet = std::make_unique<TFormSet>(*State, *Player, *FormMain);
    // The editor needs the main window in its constructor, so the link back can be set only
    // afterwards.
    FormMain->SetFormSet(FormSet.get());
    // The timer is stopped so that no timeout changes the windows during the checks.
    FormMain->Timer1->stop();
    FormMain->show();

    // Missing sound output does not keep the voice file from being opened; the title alone tells
    // the user.
    ASSERT_TRUE(Player->IsOpen());
    EXPECT_EQ(FormMain->windowTitle(),
              QStringLiteral("Quorvel English Learning (no sound output)"));
}

} // namespace
} // namespace qvl
