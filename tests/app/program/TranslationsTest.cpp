/*
 * Checks which texts change when the Chinese translation is installed and which stay as written:
 * the program's own words and known error messages are translated, while the course's titles and
 * names, file names and unknown messages are not. Install picks the translation by locale and
 * returns false when there is none. It comes before Start, so the windows are built with the
 * translated texts. CountedTextsTest goes on to run the proposal of lesson marks in both
 * languages, to compare sentences that contain a number.
 */
#include "AppFixture.h"

#include "ErrorGuard.h"
#include "StudyKeyMap.h"
#include "Translations.h"

#include "UqvlPropose.h"
#include "UqvlSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace qvl {
namespace {

class TranslationsTest : public AppFixture {
  protected:
    // An installed translation applies to the whole application and would carry over into the
    // tests that follow, so it is removed after every test.
    void TearDown() override {
        AppFixture::TearDown();
        Translations::Remove();
    }
    // The first line of the text file serves as the lesson's title, which gives the tests a piece
    // of course text to find untranslated.
    void StartWithTitledLesson() {
        MakeBookFolders();
        WriteFile("qvl2/english/01.txt", "A new friend\r\n");
        ASSERT_NO_FATAL_FAILURE(Start());
    }
};

TEST_F(TranslationsTest, AChineseDesktopReadsChineseButTheCourseStaysAsItIs) {
    ASSERT_TRUE(Translations::Install(QLocale(QStringLiteral("zh_CN"))));
    ASSERT_NO_FATAL_FAILURE(StartWithTitledLesson());

    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Quorvel 英语学习"));
    EXPECT_EQ(FormMain->Button2->text(), QStringLiteral("退出"));
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("选定"));
    EXPECT_EQ(FormMain->CheckBox1->text(), QStringLiteral("重复"));
    EXPECT_EQ(FormSet->windowTitle(), QStringLiteral("课程数据设置"));
    EXPECT_EQ(FormSet->BitBtn4->text(), QStringLiteral("确定"));
    EXPECT_EQ(FormSet->Button8->text(), QStringLiteral("PrjQVL.ini")) << "a file name";
    EXPECT_EQ(FormSet->BitBtn9->text(), QStringLiteral("接续")) << "it copies the end into the start";
    // The program's words around the course's: the list and the heading.
    EXPECT_EQ(ListLabels().at(1), QStringLiteral("  第 2 课"));
    EXPECT_EQ(FormSet->Label2->text(), QStringLiteral("Quorvel 英语第 2 册 第 01 课"));
    // A key that works unchanged in a text pane says so, not "as above".
    EXPECT_TRUE(KeyMapTable().contains(QStringLiteral("<td><b>F1</b></td><td>同一按键</td>")))
        << KeyMapTable().toStdString();
    // The course's own: the book's name, the lessons' titles, the heading.
    EXPECT_EQ(FormMain->ComboBox1->currentText(), QStringLiteral("Quorvel英语2"));
    // Switches the list from lesson numbers to titles; the title comes from the course's text file
    // and so stays English.
    FormMain->CheckBox2->click();
    EXPECT_EQ(ListLabels().front(), QStringLiteral("1. A new friend"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(TranslationsTest, TheCoresAndThePlayersErrorsReadChineseToo) {
    // Two messages in one: the program's own sentence with a path in it, then the system's reason.
    // Both parts have to be translated while the path is kept.
    const QString raised = QStringLiteral("Cannot create file \"/c/qvl2/english/01.txt\". "
                                          "Permission denied");
    // Shown before Install, these two set the baseline: the text is unchanged except for the full
    // stop that the box adds.
    ErrorBox::Show(raised);
    ErrorBox::Show(QStringLiteral("Something else went wrong"));
    ASSERT_TRUE(Translations::Install(QLocale(QStringLiteral("zh_CN"))));
    ErrorBox::Show(raised);
    ErrorBox::Show(QStringLiteral("No MCI device open"));
    ErrorBox::Show(QStringLiteral("Cannot open voice file \"a.mp3\": not an MP3 file"));
    // A message without a translation passes through as it is, even with Chinese installed.
    ErrorBox::Show(QStringLiteral("Something else went wrong"));
    // Boxes holds the messages in the order of the Show calls: two before Install, four after it.
    EXPECT_EQ(Boxes, (QStringList{raised + u'.', QStringLiteral("Something else went wrong."),
                                  QStringLiteral("无法创建文件“/c/qvl2/english/01.txt”。权限不够。"),
                                  QStringLiteral("没有打开的录音文件。"),
                                  QStringLiteral("无法打开录音文件“a.mp3”：不是 MP3 文件。"),
                                  QStringLiteral("Something else went wrong.")}));
}

TEST_F(TranslationsTest, EveryOtherLanguageReadsAsWritten) {
    // Matching the language alone is not enough: zh_TW is Chinese as well, yet gets no
    // translation, and the texts stay English.
    for (const char* name : {"en_US", "de_DE", "zh_TW", "C"}) {
        EXPECT_FALSE(Translations::Install(QLocale(QString::fromLatin1(name)))) << name;
    }
    ASSERT_NO_FATAL_FAILURE(StartWithTitledLesson());
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Quorvel English Learning"));
    EXPECT_EQ(FormMain->Button2->text(), QStringLiteral("Exit"));
    EXPECT_EQ(FormSet->windowTitle(), QStringLiteral("Datum Setting"));
    EXPECT_EQ(ListLabels().at(1), QStringLiteral("  Lesson 2"));
    EXPECT_EQ(FormSet->Label2->text(), QStringLiteral("Quorvel English Book 2 Lesson 01"));
}

// What the review of proposed marks says of one lesson and of three: book 2's lessons in
// lessons.mp3, proposed from the third and from the first, stored one and then all three.
class CountedTextsTest : public TranslationsTest {
  protected:
    // Goes through the whole review once and returns its four summaries, one per line: two from
    // proposing, then two from storing. The result of Install is not checked, since it is false
    // for English by design.
    std::string Summaries(const char* locale) {
        Translations::Install(QLocale(QString::fromLatin1(locale)));
        // ASSERT macros return without a value, which a function returning a string does not
        // allow; inside this lambda they can be used, and a failure ends the preparation alone.
        [this] {
            ASSERT_NO_FATAL_FAILURE(CopyVoice("lessons.mp3"));
            MakeBookFolders();
            // About as many letters as 70 ms each of the lessons' sounds take.
            for (const auto& [name, words] : {std::pair{"01", 16}, {"02", 14}, {"03", 19}}) {
                // Five letters to a word: 16 words make 80 letters, which at 70 ms each come to
                // 5.6 s; 14 words give 4.9 s and 19 give 6.65 s.
                WriteFile(std::string("qvl2/english/") + name + ".txt",
                          QStringLiteral("words ").repeated(words).toStdString() + "\r\n");
            }
            WriteOptions({"1,0,lessons.mp3,0,0,"});
            ASSERT_NO_FATAL_FAILURE(Start());
            FormMain->Button1Click();
            // The proposal works on the analysed voice, so the levels have to be there before the
            // button is clicked.
            ASSERT_TRUE(WaitForLevels());
            FormSet->ButtonPropose->click();
        }();
        TFormPropose* review = FormSet->FormPropose;
        // The text returned here matches no expected summary, so the test fails with a readable
        // difference and does not crash on a null pointer.
        if (review == nullptr) {
            return "no review";
        }
        QStringList said;
        // Starting from row 2, the third lesson, leaves one lesson to propose; starting from row 0
        // gives three. The order matters: the last run leaves its three rows in the table for the
        // storing below.
        for (const int row : {2, 0}) {
            review->ComboFirst->setCurrentIndex(row);
            review->ButtonRun->click();
            said.append(review->LabelSummary->text());
        }
        // Every row is set, whatever it was before: with ticked at 1 just row 0 is checked, with 3
        // all three rows are.
        for (const int ticked : {1, 3}) {
            for (int row = 0; row < review->TableProposals->rowCount(); ++row) {
                review->TableProposals->item(row, TFormPropose::ColumnLesson)
                    ->setCheckState(row < ticked ? Qt::Checked : Qt::Unchecked);
            }
            review->ButtonApply->click();
            said.append(review->LabelSummary->text());
        }
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        return said.join(u'\n').toStdString();
    }
};

// English has to switch between "lesson" and "lessons" for both kinds of summary.
TEST_F(CountedTextsTest, OneLessonAndSeveralReadRightInEnglish) {
    EXPECT_EQ(Summaries("en_US"),
              "1 lesson proposed in lessons.mp3.\n"
              "3 lessons proposed in lessons.mp3.\n"
              "Marks of 1 lesson stored; \"PrjQVL.ini\" writes them.\n"
              "Marks of 3 lessons stored; \"PrjQVL.ini\" writes them.");
}

// The Chinese sentence has the same form for one and for several, so the number is all that
// differs.
TEST_F(CountedTextsTest, OneLessonAndSeveralReadRightInChinese) {
    EXPECT_EQ(Summaries("zh_CN"),
              "已从 lessons.mp3 建议了 1 课的标记。\n"
              "已从 lessons.mp3 建议了 3 课的标记。\n"
              "已存入 1 课的标记；按“PrjQVL.ini”写入文件。\n"
              "已存入 3 课的标记；按“PrjQVL.ini”写入文件。");
}

} // namespace
} // namespace qvl
