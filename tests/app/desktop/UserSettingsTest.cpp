#include "UserSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include <sys/stat.h>
#include <string>

namespace qvl {
namespace {

std::string PathIn(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name)).toStdString();
}

TEST(UserSettings, ValuesSurviveTheNextRun) {
    QTemporaryDir dir;
    const std::string path = PathIn(dir, "PrjQVL.conf");
    {
        UserSettings settings;
        settings.OpenFile(path);
        settings.SetDouble("Listening/Speed", 0.75);
        settings.SetBool("Study/Title", true);
        settings.SetInt("Study/Book", 3);
        settings.SetString("Course/Folder", "/tmp/\xe8\xaf\xbe");
        settings.SetBytes("Windows/Main", std::string("\0\x01\xff", 3));
    }
    UserSettings next;
    next.OpenFile(path);
    EXPECT_DOUBLE_EQ(next.Double("Listening/Speed", 1.0, 0.5, 1.5), 0.75);
    EXPECT_TRUE(next.Bool("Study/Title", false));
    EXPECT_EQ(next.Int("Study/Book", 1, 0, 3), 3);
    EXPECT_EQ(next.String("Course/Folder"), "/tmp/\xe8\xaf\xbe");
    EXPECT_EQ(next.Bytes("Windows/Main"), std::string("\0\x01\xff", 3));
    next.Remove("Study/Book");
    EXPECT_FALSE(next.Contains("Study/Book"));
}

TEST(UserSettings, MissingBrokenOrOutOfRangeValuesGiveTheFallback) {
    QTemporaryDir dir;
    const std::string path = PathIn(dir, "broken.conf");
    std::ofstream(path) << "\x01\x02 garbage [[[\n=\nListening/Speed=fast\n[Study]\nBook=9\n"
                           "Title=maybe\n";
    UserSettings settings;
    settings.OpenFile(path);
    EXPECT_DOUBLE_EQ(settings.Double("Listening/Speed", 1.0, 0.5, 1.5), 1.0);
    EXPECT_EQ(settings.Int("Study/Book", 1, 0, 3), 1);
    EXPECT_TRUE(settings.Bool("Study/Title", true));
    EXPECT_FALSE(settings.Bool("Nothing/Here", false));
}

// Something at the settings path that is no regular file: defaults, and no hang in open.
TEST(UserSettings, AFifoOrFolderInPlaceOfTheFileMeansDefaults) {
    QTemporaryDir dir;
    for (const char* name : {"fifo.conf", "folder.conf"}) {
        const std::string path = PathIn(dir, name);
        if (std::string(name) == "fifo.conf") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        }
        UserSettings settings;
        settings.OpenFile(path);
        EXPECT_EQ(settings.Int("Study/Book", 1, 0, 3), 1) << name;
        settings.SetInt("Study/Book", 2);
        EXPECT_EQ(settings.Int("Study/Book", 1, 0, 3), 2) << name;
        EXPECT_TRUE(settings.FilePath().empty()) << name;
    }
}

TEST(UserSettings, InMemoryWritesNoFile) {
    UserSettings settings;
    settings.SetInt("Study/Book", 2);
    EXPECT_EQ(settings.Int("Study/Book", 1, 0, 3), 2);
    EXPECT_TRUE(settings.FilePath().empty());
}

} // namespace
} // namespace qvl
