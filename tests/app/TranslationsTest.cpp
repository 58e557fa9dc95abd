/*
 * Starts the application under a chosen locale and checks which texts on its two windows change.
 * Install runs before Start, so the translation is in place by the time the windows are read. The
 * course's own names and titles have to come through untouched.
 */
#include "AppFixture.h"

#include "Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>

namespace qvl {
namespace {

class TranslationsTest : public AppFixture {
  protected:
    void TearDown() override {
        AppFixture::TearDown();
        // Also reached when Install returned false, as in the second test, so it runs with nothing
        // installed too.
        Translations::Remove();
    }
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
    // The course's own: the book's name, the lessons' titles, the heading.
    EXPECT_EQ(FormMain->ComboBox1->currentText(), QStringLiteral("Quorvel英语2"));
    // Switches the list to titles: row 0 becomes "1. " and the first line of 01.txt.
    FormMain->CheckBox2->click();
    EXPECT_EQ(ListLabels().front(), QStringLiteral("1. A new friend"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(TranslationsTest, EveryOtherLanguageReadsAsWritten) {
    // zh_TW is refused like the non-Chinese names, so Chinese as a language is not enough to get
    // the zh_CN texts.
    for (const char* name : {"en_US", "de_DE", "zh_TW", "C"}) {
        EXPECT_FALSE(Translations::Install(QLocale(QString::fromLatin1(name)))) << name;
    }
    ASSERT_NO_FATAL_FAILURE(StartWithTitledLesson());
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Quorvel English Learning"));
    EXPECT_EQ(FormMain->Button2->text(), QStringLiteral("Exit"));
    EXPECT_EQ(FormSet->windowTitle(), QStringLiteral("Datum Setting"));
}

} // namespace
} // namespace qvl
