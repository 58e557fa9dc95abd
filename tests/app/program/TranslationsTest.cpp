#include "AppFixture.h"

#include "ErrorGuard.h"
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
    FormMain->CheckBox2->click();
    EXPECT_EQ(ListLabels().front(), QStringLiteral("1. A new friend"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(TranslationsTest, TheCoresAndThePlayersErrorsReadChineseToo) {
    const QString raised = QStringLiteral("Cannot create file \"/c/qvl2/english/01.txt\". "
                                          "Permission denied");
    ErrorBox::Show(raised);
    ErrorBox::Show(QStringLiteral("Something else went wrong"));
    ASSERT_TRUE(Translations::Install(QLocale(QStringLiteral("zh_CN"))));
    ErrorBox::Show(raised);
    ErrorBox::Show(QStringLiteral("No MCI device open"));
    ErrorBox::Show(QStringLiteral("Cannot open voice file \"a.mp3\": not an MP3 file"));
    ErrorBox::Show(QStringLiteral("Something else went wrong"));
    EXPECT_EQ(Boxes, (QStringList{raised + u'.', QStringLiteral("Something else went wrong."),
                                  QStringLiteral("无法创建文件“/c/qvl2/english/01.txt”。权限不够。"),
                                  QStringLiteral("没有打开的录音文件。"),
                                  QStringLiteral("无法打开录音文件“a.mp3”：不是 MP3 文件。"),
                                  QStringLiteral("Something else went wrong.")}));
}

TEST_F(TranslationsTest, EveryOtherLanguageReadsAsWritten) {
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
