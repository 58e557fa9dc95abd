/*
 * Checks how the names of the folders and files for takes are built, from the data folder down
 * through course, lesson and sentence to a single take, and which takes go when a limited number
 * is kept. Expected paths are plain strings, and the tests create no folder or file. The first
 * test depends on the process environment, which it changes through a guard that puts the old
 * values back.
 */
#include "TakePlace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Sets an environment variable for a scope, as it was afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change below, because getenv's pointer may not
        // survive setenv. had_ tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(TakePlaceTest, TakesLiveInTheDesktopsDataFolder) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/d/data");
        EXPECT_EQ(DefaultTakesFolder(), "/d/data/PrjQVL/takes");
    }
    ScopedEnv home("HOME", "/home/learner");
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DefaultTakesFolder(), "/home/learner/.local/share/PrjQVL/takes");
    }
    ScopedEnv relative("XDG_DATA_HOME", "data"); // not absolute: ignored, as the rules say
    EXPECT_EQ(DefaultTakesFolder(), "/home/learner/.local/share/PrjQVL/takes");
}

TEST(TakePlaceTest, EachSentenceOfEachCourseHasAFolderOfItsOwn) {
    const TakePlace place{"/courses/Quorvel", 2, 5, 12340, 15670};
    const std::string course = CourseTakesName(place.CourseFolder);
    EXPECT_EQ(course.rfind("Quorvel-", 0), 0U) << course;
    // Eight characters follow the hyphen, and they depend on the folder's path, not just its last
    // part.
    EXPECT_EQ(course.size(), std::string("Quorvel-").size() + 8);
    EXPECT_EQ(CourseTakesName("/courses/Quorvel/"), course)
        << "a trailing slash is the same folder";
    EXPECT_NE(CourseTakesName("/other/Quorvel"), course) << "courses of one name stay apart";

    EXPECT_EQ(LessonTakesFolder("/t", place), "/t/" + course + "/book2-lesson005");
    // Times are padded to nine digits, 12340 becoming 000012340, so the names sort by start time
    // as text.
    EXPECT_EQ(SentenceTakesFolder("/t", place),
              "/t/" + course + "/book2-lesson005/sentence-000012340-000015670");
    TakePlace other = place;
    other.SentenceStartMs = 15670;
    other.SentenceEndMs = 19000;
    EXPECT_NE(SentenceTakesFolder("/t", other), SentenceTakesFolder("/t", place));
    EXPECT_EQ(LessonTakesFolder("/t", other), LessonTakesFolder("/t", place));
}

TEST(TakePlaceTest, TakeNamesSortByTimeAndTheOldestGo) {
    EXPECT_EQ(TakeFileName(0), "19700101-000000-000.flac");
    EXPECT_EQ(TakeFileName(1798200000123), "20261225-120000-123.flac");
    EXPECT_LT(TakeFileName(1798200000999), TakeFileName(1798200001000));

    // Deliberately out of order: the result must come oldest first whatever the input order.
    const std::vector<std::string> names{"20261225-120000-500.flac", "20261224-090000-000.flac",
                                         "20261225-120000-123.flac"};
    struct Case {
        int Keep;
        std::vector<std::string> Gone;
    };
    const Case cases[] = {
        {5, {}},
        {3, {}},
        {2, {"20261224-090000-000.flac"}},
        {1, {"20261224-090000-000.flac", "20261225-120000-123.flac"}},
        {0, {"20261224-090000-000.flac", "20261225-120000-123.flac", "20261225-120000-500.flac"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TakesBeyond(names, c.Keep), c.Gone) << "keeping " << c.Keep;
    }
}

} // namespace
} // namespace qvl
