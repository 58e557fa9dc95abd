/*
 * Checks which folder contents count as a course, and which folder a start without an argument
 * picks. The second decision builds on the first: a folder is preferred only if it holds a course.
 * Each case gets fresh temporary folders, so nothing carries over.
 */
#include "CourseFolder.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qvl {
namespace {

namespace fs = std::filesystem;

TEST(CourseFolder, AnyOneOfTheCoursesPartsMakesACourse)
{
    struct Case {
        const char* what;
        const char* file;   // written when not null
        const char* folder; // made when not null
        bool course;
    };
    // Name and kind must both fit: a folder called prjqvl.ini or a file called qvl2 does not
    // count. Letter case is ignored, and book folders go no further than the fourth.
    const Case cases[] = {
        {"nothing", nullptr, nullptr, false},
        {"an unrelated file and folder", "notes.txt", "music", false},
        {"the options file", "prjqvl.ini", nullptr, true},
        {"the options file in other case", "PrjQVL.INI", nullptr, true},
        {"an empty options file", "prjqvl.ini", nullptr, false},
        {"a voice file", "Book2.MP3", nullptr, true},
        {"a book folder", nullptr, "qvl3", true},
        {"a book folder in other case", nullptr, "QVL1", true},
        {"a folder named like the options file", nullptr, "prjqvl.ini", false},
        {"a folder named like a voice file", nullptr, "a.mp3", false},
        {"a file named like a book folder", "qvl2", nullptr, false},
        {"a book folder out of range", nullptr, "qvl5", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The wording of the case decides the contents: a description beginning with "an empty"
        // gives an empty file, any other gives one byte. That byte is no valid options line, so
        // being non-empty is enough.
        if (c.file != nullptr)
            dir.Write(c.file, std::string_view(c.what).starts_with("an empty") ? "" : "x");
        if (c.folder != nullptr)
            fs::create_directory(dir.File(c.folder));
        EXPECT_EQ(HoldsCourse(dir.Path()), c.course) << c.what;
    }
}

TEST(CourseFolder, AMissingFolderHoldsNoCourse)
{
    TempDir dir;
    EXPECT_FALSE(HoldsCourse(dir.File("gone")));
}

} // namespace
} // namespace qvl

namespace qvl {
namespace {

TEST(CourseFolder, AStartWithoutArgumentPrefersTheWorkingFolderThenTheRememberedOne)
{
    TempDir course, other, empty;
    course.Write("prjqvl.ini", "1,0,a.mp3,0,0,\r\n");
    other.Write("book1.mp3", "x");
    // File only forms the path here; nothing is created under it.
    const std::string gone = empty.File("gone");

    // Both folders hold a course, so this shows that the working folder goes first.
    EXPECT_EQ(StartFolder(course.Path(), other.Path()), course.Path());
    EXPECT_EQ(StartFolder(empty.Path(), other.Path()), other.Path());
    // With nothing remembered, a vanished folder or one without a course, the answer falls back to
    // the working folder, though it holds no course either.
    EXPECT_EQ(StartFolder(empty.Path(), ""), empty.Path());
    EXPECT_EQ(StartFolder(empty.Path(), gone), empty.Path());
    EXPECT_EQ(StartFolder(empty.Path(), empty.Path()), empty.Path());
}

} // namespace
} // namespace qvl
